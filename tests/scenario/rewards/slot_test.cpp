// The slot machine on the main menu's screen: reels that stop right to left
// on the prize digits, one spin, one collection.
#include <algorithm>
#include <cmath>

#include "data/Constants.h"
#include "dialog/SlotDialog.h"
#include "engine/settings_store.h"
#include "rewards_fixture.h"

namespace rewards {
namespace {

class Slot : public RewardsTest {
protected:
    std::shared_ptr<SlotDialog> openMachine(int prize) {
        auto slot = open<SlotDialog>("SlotDialog");
        slot->show(prize);
        return slot;
    }
    engine::NodePtr spinButton() { return SlotDialog::btn_spin.lock(); }
    // The digit in the middle of reel r's window (empty when none is there).
    std::string shownDigit(int r) {
        auto window = SlotDialog::slot_node.lock();
        auto reel = window->getChildByTag(r);
        const float mid = window->getContentSize().height / 2;
        for (const auto &item : reel->getChildren()) {
            if (std::fabs(item->getPositionY() + reel->getPositionY() - mid) < 0.5f)
                return textOf(item->getChildByName("num"));
        }
        return "";
    }
};

TEST_F(Slot, PrizeTextHasThreeDigits) {
    EXPECT_EQ(SlotDialog::prizeText(10), "010");
    EXPECT_EQ(SlotDialog::prizeText(99), "099");
    EXPECT_EQ(SlotDialog::prizeText(150), "150");
    EXPECT_EQ(SlotDialog::prizeText(7), "007");
}

TEST_F(Slot, AppearsAfterHalfASecondWithTheStripAndIdleLamps) {
    auto slot = openMachine(10);
    EXPECT_EQ(slot->getTag(), kTagOverlay);
    EXPECT_FALSE(slot->isVisible());
    EXPECT_TRUE(slot->isScheduled(SlotDialog::kUpdateKey));
    wait(0.45);
    EXPECT_FALSE(slot->isVisible());
    wait(0.1);
    EXPECT_TRUE(slot->isVisible());
    // Before the spin every window shows 7, the first item of the strip.
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(shownDigit(r), "7");
    EXPECT_EQ(textOf(get_child(spinButton(), "Text")), "Spin");
    // Idle: the two halves of the lamps blink in turn.
    wait(0.1);
    auto lamps = get_child(SlotDialog::bg.lock(), "slots_box");
    EXPECT_NE(lamps->getChildByName("point1")->getOpacity(),
              lamps->getChildByName("point2")->getOpacity());
}

struct PrizeCase {
    int prize;
    const char *digits[3];
};

void PrintTo(const PrizeCase &c, std::ostream *os) { *os << "prize " << c.prize; }

class SlotPrize : public Slot, public ::testing::WithParamInterface<PrizeCase> {};

TEST_P(SlotPrize, ReelsStopRightToLeftOnThePrizeAndPayItOnce) {
    const PrizeCase &c = GetParam();
    auto slot = openMachine(c.prize);
    wait(0.6);
    const long long coins = GameData::get(ID_CoinNum);
    sounds();
    tapNode(*session, spinButton());
    tapNode(*session, spinButton());      // the button takes no touch while spinning
    slot->show(c.prize == 99 ? 10 : 99);  // the prize is fixed once the reels run
    auto button = std::dynamic_pointer_cast<engine::ui::Button>(spinButton());
    EXPECT_FALSE(button->isBright());

    // Watch which reel comes to rest first; each stop takes 1.1 s and the
    // first cannot begin before 1.6 s.
    std::vector<int> order;
    std::vector<double> times;
    auto window = SlotDialog::slot_node.lock();
    std::vector<bool> moving(4, true);
    for (int f = 1; f <= 60 * 8 && order.size() < 3; ++f) {
        frames(1);
        for (int r = 1; r <= 3; ++r) {
            bool still = window->getChildByTag(r)->getNumberOfRunningActions() == 0;
            if (moving[r] && still) {
                moving[r] = false;
                order.push_back(r);
                times.push_back(f / 60.0);
            }
        }
    }
    ASSERT_EQ(order, (std::vector<int>{3, 2, 1}));
    EXPECT_GE(times[0], 1.6 + 1.1);
    EXPECT_GE(times[1] - times[0], 0.5);
    EXPECT_GE(times[2] - times[1], 0.5);
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(shownDigit(r), c.digits[r - 1]) << "reel " << r;

    auto played = sounds();
    EXPECT_EQ(std::count(played.begin(), played.end(), Sound_slotrun), 1);
    std::vector<std::string> stops;
    for (const auto &p : played)
        if (p.find("sound/slot") == 0 && p.size() == std::string("sound/slot1.mp3").size())
            stops.push_back(p);
    EXPECT_EQ(stops, (std::vector<std::string>{Sound_slot1, Sound_slot2, Sound_slot3}));
    EXPECT_EQ(played.back(), Sound_slotcoin);

    // The collect button: bright again, its own image and text.
    EXPECT_TRUE(button->isBright());
    EXPECT_EQ(button->getImagePath(), "Dialog/green_start_button_orange.png");
    EXPECT_EQ(textOf(get_child(spinButton(), "Text")), "Collect");
    tapNode(*session, spinButton());
    tapNode(*session, spinButton());
    EXPECT_EQ(GameData::get(ID_CoinNum), coins + c.prize);
    EXPECT_EQ(countTagged(screen(), kTagOverlay), 2);  // the machine and its coin rain
    wait(1.8);
    EXPECT_FALSE(slot->isScheduled(SlotDialog::kUpdateKey));
    wait(0.3);
    EXPECT_FALSE(screen()->getChildByName("SlotDialog"));
    EXPECT_EQ(GameData::get(ID_CoinNum), coins + c.prize);
}

INSTANTIATE_TEST_SUITE_P(Prizes, SlotPrize,
                         ::testing::Values(PrizeCase{10, {"0", "1", "0"}},
                                           PrizeCase{150, {"1", "5", "0"}},
                                           PrizeCase{99, {"0", "9", "9"}}),
                         [](const auto &info) { return std::to_string(info.param.prize); });

TEST_F(Slot, RunsSilentlyWithSoundsOff) {
    AudioUtil::changeSound();
    auto slot = openMachine(42);
    wait(0.6);
    sounds();
    tapNode(*session, spinButton());
    wait(7);
    AudioUtil::changeSound();
    EXPECT_TRUE(sounds().empty());
    EXPECT_EQ(shownDigit(1), "0");
    EXPECT_EQ(shownDigit(2), "4");
    EXPECT_EQ(shownDigit(3), "2");
}

// A machine collected on a screen that a new level replaces, while the new
// screen opens its own: the old machine pops itself out, not the new one,
// and the new one stays up and pays its own prize.
TEST_F(Slot, AMachineLeavingWithItsScreenLeavesTheNewOneAlone) {
    const std::string spin = "tap GameLevel.SlotDialog.Layer.Panel.bg.box.btn_spin\n";
    engine::SettingsStore::instance().putBool("GameLevelFist", false);  // no help first
    // Collected, the old machine hides 1.8 s later, during the slide.
    run("level 5\nwait 1\nslot 50\nwait 1\n" + spin + "wait 6\n" + spin + "wait 1.7\n");
    EXPECT_EQ(GameData::get(ID_CoinNum), 550);
    run("level 6\nframes 1\nslot 60\nwait 2\n");
    auto fresh = SlotDialog::self_.lock();
    ASSERT_TRUE(fresh);
    EXPECT_TRUE(fresh->isDescendantOf(screen().get()));
    EXPECT_TRUE(fresh->isVisible());
    EXPECT_NEAR(SlotDialog::bg.lock()->getScale(), ScaleDialog, 0.01);
    run(spin + "wait 6\n" + spin + "wait 3\n");
    EXPECT_EQ(GameData::get(ID_CoinNum), 610);
}

}  // namespace
}  // namespace rewards
