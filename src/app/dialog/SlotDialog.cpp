/*
 * Runs the slot machine that pays out a prize already chosen by the caller; the reels only act it
 * out. show stores the amount and its three digits, and spin_touch starts the reels. The per-frame
 * scheduleSlot then recycles the items and stops the reels from right to left, each on its digit.
 * When reel 1 has stopped, reelStopped turns the button into the collect button, and spin_touchend
 * credits the coins. started_ and collected_ let each of the two presses count once.
 */
#include "dialog/SlotDialog.h"

#include <cstdio>

#include "GameSystem/GameData.h"
#include "data/Constants.h"
#include "engine/action.h"
#include "engine/layout_reader.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/widgets.h"
#include "packages/mvc/AppBase.h"
#include "util/AudioUtil.h"
#include "util/UI.h"
#include "util/Util.h"
#include "util/UtilReward.h"
#include "util/core.h"

namespace {

constexpr int kReels = 3;
constexpr int kItems = 10;
constexpr int kLamps = 20;
// Tag of a reel's running movement, stopped when the reel begins to stop.
constexpr int kRunTag = 7;

// Gives a zero size when the reel window is gone.
engine::Size windowSize() {
    auto node = SlotDialog::slot_node.lock();
    return node ? node->getContentSize() : engine::Size{};
}

}  // namespace

// Gives exactly three digits, one for each reel, which scheduleSlot relies on when it indexes the
// text: 50 becomes "050", and anything above 999 becomes "999".
std::string SlotDialog::prizeText(int prize) {
    if (prize < 0) prize = 0;
    if (prize > 999) prize = 999;
    char buf[8];
    std::snprintf(buf, sizeof buf, "%03d", prize);
    return buf;
}

void SlotDialog::onCreate() {
    claim(self_, {&bg, &box, &slot_node, &btn_spin});
    auto machine = boxChild("box");
    auto reels = boxChild("box.slot_node");
    auto button = boxChild("box.btn_spin");
    bg = boxNode();
    box = machine;
    slot_node = reels;
    btn_spin = button;
    // This dialog's own references to its nodes; the spin, the stops and the coin burst reach them
    // through own_.
    own_ = {machine, reels, button};

    // 1. Hidden for half a second, then the pop-in.
    setTag(kTagOverlay);
    // The overlay tag is already set while the dialog is hidden, so a result dialog waiting for
    // overlays also waits through this half second.
    setVisible(false);
    centrePanel();
    scheduleOnce(
        bind([this](float) {
            setVisible(true);
            popIn();
        }),
        0.5f, "slotShow");

    // 2.-3. Idle lamps and the start button.
    setLamps(Lamps::Idle);
    Util::setNodeText(boxChild("box.btn_spin.Text").get(), Util::textOrEnglish(161));
    set_touch_end(button, bind([this](engine::ui::Widget *) { spin_touch(); }));

    // 4. Three reels of ten items each, one window height apart.
    auto item = viewChild("Layer.item");
    if (item) item->setVisible(false);
    // windowSize reads slot_node, so this must come after its assignment above.
    const engine::Size win = windowSize();
    if (reels && item) {
        for (int r = 1; r <= kReels; ++r) {
            auto reel = engine::Node::create();
            reel->setTag(r);
            reels->addChild(reel);
            for (int j = 1; j <= kItems; ++j) {
                auto copy = engine::cloneNode(*item);
                copy->setVisible(true);
                // Tags 0 to 9 are both the index into kStrip and the item's place in the ring that
                // scheduleSlot keeps closed.
                copy->setTag(j - 1);
                if (auto num = get_child(copy, "num")) {
                    Util::setNodeText(num.get(), std::to_string(kStrip[j - 1]));
                }
                copy->setCascadeOpacityEnabled(false);
                // With a window of 300 by 100, the reels stand at x 50, 150 and 250, and the items
                // of each at y 50, 150, 250 and so on, so the first item starts centred in the
                // window.
                copy->setPosition(win.width / 3 / 2 * (2 * r - 1), win.height / 2 * (2 * j - 1));
                reel->addChild(copy);
            }
        }
    } else {
        engine::logWarn("SlotDialog: the layout has no reel window or item template");
    }

    // 5. The per-frame update.
    schedule(bind([this](float dt) { scheduleSlot(dt); }), 0, kUpdateKey);
}

void SlotDialog::show(int prize) {
    // The prize is fixed once the reels run.
    if (started_) {
        engine::logWarn("SlotDialog: the reels already run; the new prize is ignored");
        return;
    }
    // The range is only warned about: a prize of 5 still plays as "005" and pays 5.
    if (prize < 10 || prize > 150)
        engine::logWarn("SlotDialog: prize " + std::to_string(prize) + " is outside 10 to 150");
    prizeCoins_ = prize < 0 ? 0 : prize;
    prize_ = prizeText(prize);
    started_ = false;
    // Counts down from 2 to -1: reel 3 stops first and reel 1 last.
    stopIndex_ = 2;
    spinTime_ = 0;
    pauseTime_ = 0;
}

void SlotDialog::setLamps(Lamps pattern) {
    auto frame = boxChild("slots_box");
    if (!frame) return;
    using namespace engine;
    for (int i = 1; i <= kLamps; ++i) {
        auto lamp = frame->getChildByName("point" + std::to_string(i));
        if (!lamp) continue;
        // The old pattern must end first, or its endless actions would go on changing the opacity
        // alongside the new ones.
        lamp->stopAllActions();
        switch (pattern) {
            case Lamps::Idle: {
                // The two halves blink in turn.
                const bool even = i % 2 == 0;
                const uint8_t from = even ? 0 : 255;
                const uint8_t to = even ? 255 : 0;
                lamp->setOpacity(from);
                lamp->runAction(RepeatForever::create(
                    Sequence::create(FadeTo::create(0.07f, to), DelayTime::create(0.2f),
                                     FadeTo::create(0.07f, from), DelayTime::create(0.2f))));
                break;
            }
            case Lamps::Spinning: {
                // The light runs along the frame.
                lamp->setOpacity(0);
                Node *raw = lamp.get();
                // Lamp i lights after 0.06 s times i, so lamp 20 follows at 1.2 s. That is also
                // the length of one loop (0.5 + 0.6 + 0.1), so lamp 1 comes round again just after
                // lamp 20 and the light runs on without a gap.
                lamp->runAction(Sequence::create(
                    DelayTime::create(0.06f * static_cast<float>(i)),
                    CallFunc::create(raw->bind([raw] {
                        raw->setOpacity(255);
                        raw->runAction(RepeatForever::create(Sequence::create(
                            FadeOut::create(0.5f), DelayTime::create(0.6f), FadeIn::create(0.1f))));
                    }))));
                break;
            }
            case Lamps::Winning:
                lamp->setOpacity(255);
                lamp->runAction(RepeatForever::create(
                    Sequence::create(FadeOut::create(0.5f), FadeIn::create(0.1f))));
                break;
        }
    }
}

void SlotDialog::coinBurst() {
    auto machine = own_.box.lock();
    if (!machine) return;
    if (auto p = engine::ParticleSystem::create("main/coins_1.plist")) {
        p->setPosition(307, 250);
        p->setGlobalZOrder(10);
        // The burst is played more than once, so each one removes itself when finished.
        p->setAutoRemoveOnFinish(true);
        machine->addChild(p);
    }
}

void SlotDialog::spin_touch() {
    if (started_) return;
    // From now on show refuses a new prize and scheduleSlot starts its clock.
    started_ = true;
    setLamps(Lamps::Spinning);
    if (auto reels = own_.slot_node.lock()) {
        for (int r = 1; r <= kReels; ++r) {
            auto reel = reels->getChildByTag(r);
            if (!reel) continue;
            // After 0.1 s the reel draws back a little and drops 300 in 0.7 s, then falls at a
            // steady speed of about 2140 units a second. The 7000 s only stand for "until
            // stopped": scheduleSlot ends the run by its tag.
            auto run = engine::Sequence::create(
                engine::DelayTime::create(0.1f),
                engine::EaseBackIn::create(engine::MoveBy::create(0.7f, {0, -300})),
                engine::MoveBy::create(7000, {0, -15000000}));
            run->setTag(kRunTag);
            reel->runAction(run);
        }
    }
    if (auto button = std::dynamic_pointer_cast<engine::ui::Button>(own_.btn_spin.lock())) {
        button->setTouchEnabled(false);
        button->setBright(false);
        if (auto label = get_child<engine::ui::Text>(button, "Text"))
            label->enableShadow({200, 200, 200, 255}, {0, -3});
    }
    AudioUtil::playEffect(Sound_slotrun);
    // 0.8 s is the reels' delay plus their wind-up (0.1 + 0.7), so the loop sound and the coins
    // start with the steady fall.
    runAction(
        engine::Sequence::create(engine::DelayTime::create(0.8f),
                                 engine::CallFunc::create(bind([this] {
                                     spinSound_ = AudioUtil::playEffectLoops(Sound_slotAction);
                                     coinBurst();
                                 }))));
}

void SlotDialog::scheduleSlot(float dt) {
    if (!started_) return;
    auto reels = own_.slot_node.lock();
    if (!reels) return;
    const engine::Size win = windowSize();
    spinTime_ += dt;
    // The pause clock starts 1.1 s into the spin and must pass 0.5 s, so the first stop comes
    // after about 1.6 s. Each stop resets it, which keeps at least half a second between reels.
    if (spinTime_ >= 1.1f) pauseTime_ += dt;

    if (stopIndex_ >= 0 && pauseTime_ > 0.5f) {
        const int r = stopIndex_ + 1;
        auto reel = reels->getChildByTag(r);
        // For "050", reel 3 looks for 0, reel 2 for 5 and reel 1 for 0.
        const int digit = prize_[static_cast<size_t>(r - 1)] - '0';
        engine::NodePtr target;
        if (reel) {
            for (const auto &item : reel->getChildren()) {
                if (kStrip[static_cast<size_t>(item->getTag() % kItems)] == digit) target = item;
            }
        }
        if (target) {
            // The item's height in the window: its place in the reel plus the reel's own offset,
            // which sinks further and further during the run.
            const float centre = target->getPositionY() + reel->getPositionY();
            // Waits until the item is at least seven window heights above the centre, so there is
            // room to slow down. In a window 100 high the centre is 50 and the item must be at 750
            // or more.
            if (centre >= win.height / 2 * 15) {
                // Moved on before the slow-down begins, so the next frame does not stop the same
                // reel again.
                stopIndex_ -= 1;
                pauseTime_ = 0;
                reel->stopActionByTag(kRunTag);
                reel->setPositionY(reel->getPositionY() - 200);
                // The jump of 200 above and this eased move together bring the item exactly to the
                // centre. At 760 in a window 100 high, 710 are needed: 200 at once and 510 over
                // 1.1 s.
                const float rest = (centre - win.height / 2) - 200;
                reel->runAction(engine::Sequence::create(
                    engine::EaseSineOut::create(engine::MoveBy::create(1.1f, {0, -rest})),
                    engine::CallFunc::create(bind([this, r] { reelStopped(r); }))));
            }
        } else {
            // No item shows the digit (a damaged layout): stop where it is.
            stopIndex_ -= 1;
            pauseTime_ = 0;
            if (reel) reel->stopActionByTag(kRunTag);
            // Still reported, so that the machine reaches its collect button even then.
            reelStopped(r);
        }
    }

    // The endless strip: an item that has fallen out below goes on top.
    for (const auto &reel : reels->getChildren()) {
        const float reelY = reel->getPositionY();
        for (const auto &item : reel->getChildren()) {
            if (item->getPositionY() + reelY >= -win.height) continue;
            // The neighbour below in the ring: tag 4 goes above tag 3, and tag 0 above tag 9.
            const int below = (item->getTag() + kItems - 1) % kItems;
            auto prev = reel->getChildByTag(below);
            if (!prev) continue;
            item->setPosition(item->getPositionX(),
                              prev->getPositionY() + item->getContentSize().height);
        }
    }
}

void SlotDialog::reelStopped(int reel) {
    AudioUtil::playEffect(soltSound[static_cast<size_t>(reel - 1)]);
    // The first reel to stop already ends the running sound.
    AudioUtil::stopEffect(spinSound_);
    // Reel 1 is the last to be stopped, so the win is shown only for it.
    if (reel != 1) return;
    coinBurst();
    setLamps(Lamps::Winning);
    if (auto button = std::dynamic_pointer_cast<engine::ui::Button>(own_.btn_spin.lock())) {
        button->setTouchEnabled(true);
        button->setBright(true);
        button->loadTextureNormal("Dialog/green_start_button_orange.png");
        if (auto label = get_child<engine::ui::Text>(button, "Text")) {
            label->enableShadow({140, 30, 20, 255}, {0, -3});
            label->setString(Util::textOrEnglish(162));
        }
        // The same button now collects. started_ stays true, so the machine cannot be spun again.
        set_touch_end(button, bind([this](engine::ui::Widget *) { spin_touchend(); }));
    }
    AudioUtil::playEffect(Sound_slotcoin);
}

void SlotDialog::spin_touchend() {
    // Only the first release pays; the button takes no more touches.
    if (collected_) return;
    collected_ = true;
    if (auto button = std::dynamic_pointer_cast<engine::ui::Button>(own_.btn_spin.lock()))
        button->setTouchEnabled(false);
    AudioUtil::playEffect(Sound_slotget);
    Util::BonusAnimalScene();
    // Credited at once rather than on closing, so the total that onClosing reads already holds the
    // prize.
    GameData::addCoin(prizeCoins_, true);
    scheduleOnce(bind([this](float) { hide(); }), 1.8f, "slotHide");
}

void SlotDialog::onClosing() {
    if (auto label = Util::screenCoinLabel()) {
        const long long total = GameData::get(ID_CoinNum);
        // The label counts from the number it shows to the stored total, for example from 100 to
        // 150 after a prize of 50. If it shows no number, the count starts at the total.
        UI::setNumChangeAction(label, Util::shownNumber(label.get()).value_or(total), total,
                               std::nullopt, true);
    }
    // The reels need no more updates while the dialog goes away.
    unschedule(kUpdateKey);
}

void SlotDialog::onDialogCleanup() {
    // The running sound loops, so it would play on if the dialog were removed in the middle of a
    // spin.
    AudioUtil::stopEffect(spinSound_);
    spinSound_ = -1;
}
