/*
 * Runs the reward effects: the experience bar that fills and crosses levels, the level-up dialog,
 * the coin rain over the current screen and the lookup of the visible coin label. lvloadAction()
 * keeps its state in a BarFill shared with a timer on the panel, and opens the level-up dialog at
 * the end if a level was crossed. The coin rain is an overlay that lives until its last coin fall
 * is over. Dialogs reach the receive functions through hooks, and installRewardHooks() connects
 * the rain to AppUtil.
 */
#include "util/UtilReward.h"

#include <algorithm>
#include <memory>

#include <engine/action.h>
#include <engine/armature.h>
#include <engine/director.h>
#include <engine/label.h>
#include <engine/layer_color.h>
#include <engine/log.h>
#include <engine/touch.h>
#include <engine/widgets.h>

#include "GameSystem/GameData.h"
#include "data/bs_level.h"
#include "dialog/LevelUp.h"
#include "packages/mvc/AppBase.h"
#include "util/AppUtil.h"
#include "util/AudioUtil.h"
#include "util/Util.h"
#include "util/core.h"
#include "views/MainScene.h"
#include "views/MenuScene.h"

namespace Util {

namespace {

// What one run of the bar fill keeps between ticks.
struct BarFill {
    // shown and goal both count from the start of the current level, so they are lowered together
    // when a level is crossed.
    long long shown = 0;
    long long goal = 0;
    int level = 1;
    int startLevel = 1;
    bool crossed = false;
    // Handle of the loading sound, kept so that the last tick can stop it; -1 once it has been
    // stopped.
    int sound = -1;
    std::function<void()> done;
};

// Experience needed to get past this level, taken from the level table.
long long need(int level) { return bs_level::row(level).Exp; }

void showBar(engine::Node &panel, const BarFill &f) {
    const long long req = need(f.level);
    if (auto bar =
            std::dynamic_pointer_cast<engine::ui::LoadingBar>(get_child(&panel, "LoadingBar")))
        bar->setPercent(
            static_cast<float>(static_cast<double>(f.shown) * 100.0 / static_cast<double>(req)));
    setNodeText(get_child(&panel, "Text").get(),
                std::to_string(f.shown) + "/" + std::to_string(req));
}

constexpr const char *kCoinFall = "jinbidiaoluo";
constexpr const char *kCoinFallFile = "res/main/jinbidiaoluo/jinbidiaoluo";
// Without the coin-fall animation the overlay still goes away after the
// time the animation would have taken.
constexpr float kCoinFallFallback = 2.0f;

// One coin fall on the overlay; the overlay goes with the last one.
void addCoinFall(const std::shared_ptr<engine::LayerColor> &layer, engine::Vec2 pos) {
    auto &armatures = engine::ArmatureDataManager::getInstance();
    // The animation data is loaded on first use; later falls find it already registered.
    if (!armatures.getArmatureData(kCoinFall)) armatures.addArmatureFileInfo(kCoinFallFile);
    engine::NodePtr fall = engine::Armature::create(kCoinFall);
    auto *raw = layer.get();
    auto finished = raw->bind([raw](engine::Node *one) {
        // With another fall still on the layer, only the finished one goes; the last one takes the
        // overlay with it. For two falls running together, the first ends at a count of 2 and the
        // second at a count of 1. Any other child added to the layer would be counted as a fall
        // and keep the overlay open.
        if (raw->getChildrenCount() > 1) {
            one->removeFromParent();
        } else {
            raw->removeAllChildren();
            raw->removeFromParent();
        }
    });
    if (auto arm = std::dynamic_pointer_cast<engine::Armature>(fall)) {
        arm->setPosition(pos);
        arm->getAnimation()->setMovementEventCallFunc(
            [finished](engine::Armature *a, engine::MovementEventType type, const std::string &) {
                if (type == engine::MovementEventType::Complete) finished(a);
            });
        arm->getAnimation()->play("Animation1", 0);
        layer->addChild(arm);
        return;
    }
    engine::logWarn("BonusAnimalScene: no coin-fall animation; the overlay times out");
    // An empty node stands in for the animation. As a child of the layer it is counted like a real
    // fall, so the same finishing code closes the overlay.
    fall = engine::Node::create();
    layer->addChild(fall);
    engine::Node *f = fall.get();
    fall->runAction(
        engine::Sequence::create(engine::DelayTime::create(kCoinFallFallback),
                                 engine::CallFunc::create(
                                     f->bind([f, finished] { finished(f); }))));
}

}  // namespace

long long levelUpGold(int before, int after) {
    long long gold = 0;
    // The level already held is not paid again: going from 3 to 5 adds the gold of rows 4 and 5.
    // Both ends are held within the table, and the sum is 0 when after is not above before.
    const int from = std::max(before + 1, 1);
    const int to = std::min(after, MaxExpLevel);
    for (int l = from; l <= to; ++l) gold += bs_level::row(l).Gold;
    return gold;
}

// Without a panel there is nothing to animate, but done still runs at once, so a caller that
// continues from it is not left waiting.
void lvloadAction(const engine::NodePtr &panel, long long startExp, long long goalExp, int startLv,
                  std::function<void()> done) {
    if (!panel) {
        engine::logWarn("lvloadAction: no level panel");
        if (done) done();
        return;
    }
    auto f = std::make_shared<BarFill>();
    f->shown = startExp;
    f->goal = goalExp;
    // Keeps the level inside the table, since each tick reads its row.
    f->level = std::clamp(startLv, 1, MaxExpLevel);
    f->startLevel = f->level;
    f->done = std::move(done);
    f->sound = AudioUtil::playEffect(Sound_loadbar);
    engine::Node *raw = panel.get();  // the timer belongs to the panel
    raw->schedule(
        raw->bind([raw, f](float) {
            long long &v = f->shown;
            long long &g = f->goal;
            // Taken before the step, so the tick that arrives at the goal still draws it and the
            // closing work waits for the next tick.
            const bool reached = v >= g;
            // The tests build on each other, so a tick adds up to 111. More than 150 away allows
            // the 100, and more than 20 away allows the 10, so the count cannot pass the goal.
            if (v < g - 150) v += 100;
            if (v < g - 20) v += 10;
            if (v < g) v += 1;
            if (reached) {
                // The bar finishes on the value stored in GameData, not on the counted one.
                v = GameData::get(ID_ExpLv);
                raw->unschedule(kLvLoadTimerKey);
                AudioUtil::stopEffect(f->sound);
                f->sound = -1;
                if (f->crossed) showLevelUp(f->startLevel, f->level);
                if (f->done) {
                    // Moved out and cleared before the call, so the callback can run only once.
                    auto done = std::move(f->done);
                    f->done = nullptr;
                    done();
                }
            }
            const long long req = need(f->level);
            // Lowering the goal along with the value lets the count finish once the bar is full,
            // instead of ticking on towards a goal it cannot show.
            if (f->level >= MaxExpLevel) {
                // The last row: no crossing, the bar ends full.
                g = std::min(g, req);
                v = std::min(v, req);
            } else if (v > req) {
                // Past the requirement, as the stored level rises: one that
                // ends exactly on it shows a full bar.
                v -= req;
                // Both numbers drop by the same amount, so the distance left is unchanged. With a
                // requirement of 200 and a goal of 230, a tick from 191 reaches 202; the bar then
                // shows 2 with a goal of 30, one level higher. At most one level is crossed per
                // tick.
                g -= req;
                f->level += 1;
                f->crossed = true;
                setNodeText(get_child(raw, "lvnum").get(), "Lv." + std::to_string(f->level));
            }
            showBar(*raw, *f);
        }),
        0.06f, kLvLoadTimerKey);
}

void showLevelUp(int before, int after) {
    auto root = AppBase::currentScreen();
    if (!root) {
        engine::logWarn("showLevelUp: no screen to show it on");
        return;
    }
    // The cast gives null if the view could not be made or is of another type, and then nothing is
    // initialised.
    auto view = std::dynamic_pointer_cast<LevelUp>(root->addView("LevelUp"));
    if (view) view->init(before, after);
}

// The sound comes before the screen check, so it plays even when there is no screen for the rain.
void BonusAnimalScene() {
    AudioUtil::playEffect(Sound_coin);
    auto root = AppBase::currentScreen();
    if (!root) {
        engine::logWarn("BonusAnimalScene: no screen to rain on");
        return;
    }
    const engine::Size win = engine::Director::getInstance().getWinSize();
    auto layer = engine::LayerColor::create(engine::Color4B{0, 0, 0, 128}, win);
    layer->setPosition(0, 0);
    // The dim is the layer's own; the coins keep their colour and opacity.
    layer->setCascadeColorEnabled(false);
    layer->setCascadeOpacityEnabled(false);
    // Everything under the rain is out of reach while it falls.
    auto swallow = engine::TouchListener::create();
    swallow->setSwallowTouches(true);
    // Returning true claims the touch; together with swallowing, this keeps it from listeners
    // below the layer.
    swallow->onTouchBegan = [](const engine::Touch &) { return true; };
    engine::Director::getInstance().getEventDispatcher().addListenerWithSceneGraphPriority(
        swallow, layer.get());
    layer->setTag(kTagOverlay);
    addCoinFall(layer, {win.width / 2 - 50, win.height});
    root->addChild(layer);
    std::weak_ptr<engine::LayerColor> weak = layer;
    // The second fall starts 0.7 s after the first, at a fixed point. The weak pointer keeps the
    // timer from owning the layer that owns it, and nothing is added if the layer has already
    // gone.
    layer->scheduleOnce(
        [weak](float) {
            if (auto l = weak.lock()) addCoinFall(l, {640, 360});
        },
        0.7f, "secondCoinFall");
}

engine::NodePtr screenCoinLabel() {
    auto root = AppBase::currentScreen();
    if (!root) return nullptr;
    // Both screens publish their label as a weak pointer, and one may outlive its turn on display.
    // The descendant test accepts only a label that belongs to the current screen.
    for (const auto &weak : {MainScene::CoinNum, MenuScene::CoinNum}) {
        auto label = weak.lock();
        if (label && label->isDescendantOf(root.get())) return label;
    }
    return nullptr;
}

// Reads a number back from the text on display; a null node or one of another kind gives no value.
std::optional<long long> shownNumber(const engine::Node *node) {
    if (const auto *label = dynamic_cast<const engine::Label *>(node))
        return core::toNumber(label->getString());
    if (const auto *text = dynamic_cast<const engine::ui::Text *>(node))
        return core::toNumber(text->getString());
    return std::nullopt;
}

ReceiveHooks &receiveHooks() {
    static ReceiveHooks hooks;
    return hooks;
}

// Gives null while no hook is installed, the same as when the hook itself returns nothing.
engine::NodePtr checkNewReceive(engine::Node &dialog) {
    if (!receiveHooks().checkNewReceive) return nullptr;
    return receiveHooks().checkNewReceive(dialog);
}

void showFirstReceive(const engine::NodePtr &banner) {
    if (banner && receiveHooks().showFirst) receiveHooks().showFirst(*banner);
}

void installRewardHooks() {
    // The node passed by the caller is ignored, because the rain covers the whole current screen.
    AppUtil::hooks().coinRain = [](engine::Node &) { BonusAnimalScene(); };
}

}  // namespace Util
