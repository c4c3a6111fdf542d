// The play screen's jar of bonus words: its button, the word flying in and
// the jar's animation.
#include "views/MainScene.h"

#include <algorithm>
#include <string>

#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "engine/action.h"
#include "engine/armature.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/widgets.h"
#include "util/AudioUtil.h"
#include "util/DefaultUtil.h"
#include "util/UI.h"
#include "util/core.h"
#include "views/PlayDialogs.h"

namespace {

constexpr const char *kGlowName = "light";
constexpr const char *kJarAnimName = "guanzi";

}  // namespace

// Prepares the jar button from the saved stage. The stage goes through boundsStage before use, so
// an index it does not accept is replaced and logged, and the rest of the code works with the
// corrected value.
void MainScene::initBoundsBtn() {
    const int stored = DefaultUtil::getInteger("BoundsNumIndex", 1);
    BoundsNumIndex = boundsStage(stored);
    if (stored != BoundsNumIndex)
        engine::logOnce("jar-stage", "saved \"BoundsNumIndex\" " + std::to_string(stored) +
                                         " is no jar stage; using " +
                                         std::to_string(BoundsNumIndex));
    auto btn = BoundsBtn.lock();
    if (!btn) return;
    // A puzzle without bonus words hides the button and leaves before touch handling and the glow
    // are set up.
    if (Bounds.empty()) {
        btn->setVisible(false);
        return;
    }
    btn->setVisible(true);
    btn->setPosition(Screen_Size.width - 90 * ScaleDialog,
                     Screen_Size.height - 200 - 500 * ScaleDialog);
    set_touch(
        btn,
        [](engine::ui::Widget *w) {
            AudioUtil::btnpressEffect();
            w->stopAllActions();
            w->setScale(1.1f);
            w->runAction(engine::ScaleTo::create(0.5f, 1));
        },
        nullptr,
        bind([this](engine::ui::Widget *w) {
            // The press may still be running its half-second ScaleTo; it is stopped first, or it
            // would go on changing the scale that is reset here.
            w->stopAllActions();
            w->setRotation(0);
            w->setScale(1);
            stopGuide();
            PlayDialogs::boundsInitData(openDialog("BoundsDialog"), static_cast<int>(BoundsWordNum),
                                        BoundsWords, static_cast<int>(Bounds.size()));
            // Opening the dialog takes the glow away. It comes back through checkBoundsFull, which
            // adds one when no child has this name.
            w->removeChildByName(kGlowName);
        }));
    checkBoundsFull();
}

// Records a bonus word once: a repeated word leaves the count, the list and the saved data
// untouched. The count and the list must grow together, and both are updated before saving and
// before the check for a full jar.
void MainScene::addBoundWord(const std::string &word) {
    if (std::find(BoundsWords.begin(), BoundsWords.end(), word) != BoundsWords.end()) return;
    ++BoundsWordNum;
    BoundsWords.push_back(word);
    LevelData::saveBoundsData();
    checkBoundsFull();
}

void MainScene::checkBoundsFull() {
    auto btn = BoundsBtn.lock();
    if (!btn) return;
    if (BoundsWordNum < boundsSize(BoundsNumIndex)) return;
    // This check runs at setup and after each new word, so the child's name keeps a second glow
    // from being stacked on the first.
    if (btn->getChildByName(kGlowName)) return;
    auto glow = engine::Sprite::create("main/flash.png");
    const engine::Size s = btn->getContentSize();
    glow->setPosition(s.width / 2, s.height / 2);
    // The negative order draws the glow behind the button. Its two endless actions run side by
    // side: a turn of 40 degrees a second, and a fade out and in that takes one second.
    btn->addChild(glow, -1, kGlowName);
    glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, 40)));
    glow->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(0.5f, 0), engine::FadeTo::create(0.5f, 255))));
}

void MainScene::addParticle() {
    auto bg = Bg.lock();
    auto panel = WordBgP.lock();
    auto btn = BoundsBtn.lock();
    if (!bg || !panel || !btn) return;
    // The start is a point in the panel's space, taken through world space into the background's,
    // because the particle becomes a child of the background.
    const engine::Vec2 start = bg->convertToNodeSpace(panel->convertToWorldSpace({349, -20}));
    if (auto p = engine::ParticleSystem::create("Default/defaultParticle.plist")) {
        p->setPosition(start);
        bg->addChild(p, 50);
        engine::BezierConfig c;
        c.control1 = start;
        c.control2 = {540, 800};
        c.end = btn->getPosition();
        UI::getBezierAction(1, c, p);
    }
    // The button turns transparent before playGuanzi, which has to bring it back: at once when the
    // armature cannot be created, otherwise when its animation ends.
    btn->setOpacity(0);
    playGuanzi();
}

void MainScene::playGuanzi() {
    auto btn = BoundsBtn.lock();
    if (!btn) return;
    // A jar animation already playing is left alone; its own end restores the button's opacity.
    if (btn->getChildByName(kJarAnimName)) return;
    auto &armatures = engine::ArmatureDataManager::getInstance();
    if (!armatures.getArmatureData(kJarAnimName))
        armatures.addArmatureFileInfo("res/main/guanzi/guanzi");
    auto anim = engine::Armature::create(kJarAnimName);
    if (!anim) {
        btn->setOpacity(255);
        return;
    }
    // The button is see-through while the jar animation plays over it.
    btn->setCascadeOpacityEnabled(false);
    anim->setPosition(80, 56);
    anim->setName(kJarAnimName);
    btn->addChild(anim, 2);
    if (auto stars = engine::ParticleSystem::create("main/stars_shankai.plist")) {
        stars->setPosition(80, 56);
        stars->setAutoRemoveOnFinish(true);
        btn->addChild(stars, 1);
    }
    auto flash = engine::Sprite::create("main/flash.png");
    flash->setPosition(80, 56);
    btn->addChild(flash, 0);
    flash->runAction(
        engine::Sequence::create(engine::RotateTo::create(0.2f, 20), engine::RemoveSelf::create()));
    // The button owns the armature and the armature holds these callbacks, so a strong pointer
    // here would form a cycle that keeps both alive.
    engine::NodeWeak btnWeak = btn;
    auto done = [btnWeak](engine::Armature *a) {
        auto b = btnWeak.lock();
        if (b) {
            b->setOpacity(255);
            b->setCascadeOpacityEnabled(true);
        }
        // Removing the armature also frees its name, which lets the next word start a new
        // animation.
        if (a) a->removeFromParent();
    };
    // The animation's "finish" event marks the moment the word has dropped in;
    // completion covers an animation without that event.
    anim->getAnimation()->setFrameEventCallFunc(
        [done](engine::Armature *a, const std::string &ev, const std::string &, int) {
            if (ev == "finish") done(a);
        });
    anim->getAnimation()->setMovementEventCallFunc(
        [done](engine::Armature *a, engine::MovementEventType type, const std::string &) {
            if (type == engine::MovementEventType::Complete) done(a);
        });
    anim->getAnimation()->play(kJarAnimName, 0);
}
