// The experience bar fill, the level-up dialog it opens and the coin rain,
// on the main menu's screen.
#include <algorithm>

#include "data/bs_level.h"
#include "dialog/GameEnd.h"
#include "dialog/LevelUp.h"
#include "engine/settings_store.h"
#include "rewards_fixture.h"
#include "util/UtilReward.h"
#include "views/MenuScene.h"

namespace rewards {
namespace {

// A level panel as the result dialogs hold it.
engine::NodePtr makePanel() {
    auto panel = engine::Node::create();
    auto lvnum = engine::ui::Text::create();
    lvnum->setName("lvnum");
    auto bar = engine::ui::LoadingBar::create();
    bar->setName("LoadingBar");
    auto text = engine::ui::Text::create();
    text->setName("Text");
    panel->addChild(lvnum);
    panel->addChild(bar);
    panel->addChild(text);
    return panel;
}

struct FillCase {
    const char *what;
    int level;
    long long exp;
    long long gain;
    std::vector<std::string> shownLevels;  // lvnum after each change
    std::string finalText;
    float finalPercent;
    int levelUpTo;  // 0: no level-up dialog
    long long coinsAfter;
};

void PrintTo(const FillCase &c, std::ostream *os) { *os << c.what; }

class BarFill : public RewardsTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(BarFill, RisesLevelByLevelAndEndsOnTheStoredValue) {
    const FillCase &c = GetParam();
    GameData::set(ID_LV, c.level);
    GameData::set(ID_ExpLv, c.exp);
    GameData::set(ID_CoinNum, 500);
    auto panel = makePanel();
    screen()->addChild(panel);
    GameData::addGameExp(c.gain);
    int done = 0;
    Util::lvloadAction(panel, c.exp, c.exp + c.gain, c.level, [&done] { ++done; });

    std::vector<std::string> levels;
    auto lvnum = panel->getChildByName("lvnum");
    for (int f = 0; f < 240 && panel->isScheduled(Util::kLvLoadTimerKey); ++f) {
        frames(1);
        const std::string t = textOf(lvnum);
        if (!t.empty() && (levels.empty() || levels.back() != t)) levels.push_back(t);
    }
    EXPECT_FALSE(panel->isScheduled(Util::kLvLoadTimerKey));
    EXPECT_EQ(done, 1);
    EXPECT_EQ(levels, c.shownLevels);
    EXPECT_EQ(textOf(panel->getChildByName("Text")), c.finalText);
    auto bar =
        std::dynamic_pointer_cast<engine::ui::LoadingBar>(panel->getChildByName("LoadingBar"));
    EXPECT_NEAR(bar->getPercent(), c.finalPercent, 0.01);

    auto up = std::dynamic_pointer_cast<LevelUp>(screen()->getChildByName("LevelUp"));
    ASSERT_EQ(up != nullptr, c.levelUpTo != 0);
    if (up) {
        auto box = LevelUp::box.lock();
        EXPECT_EQ(textOf(get_child(box, "lvnum")), std::to_string(c.level));
        wait(0.9);
        EXPECT_EQ(textOf(get_child(box, "lvnum")), std::to_string(c.levelUpTo));
        EXPECT_EQ(textOf(get_child(box, "goldnum")),
                  "/" + std::to_string(Util::levelUpGold(c.level, c.levelUpTo)));
    }
    EXPECT_EQ(GameData::get(ID_CoinNum), c.coinsAfter);
}

INSTANTIATE_TEST_SUITE_P(Gains, BarFill,
                         ::testing::Values(
                             // 600 from level 1 passes 100 and 400: two crossings, one a tick, and
                             // the stored level 3 with 100 over; levels 2 and 3 pay 30 + 40 as the
                             // stored level rises, and the dialog pays them again.
                             FillCase{"two levels",
                                      1,
                                      0,
                                      600,
                                      {"Lv.2", "Lv.3"},
                                      "100/900",
                                      100.0f / 9,
                                      3,
                                      500 + 600 + 30 + 40 + 70},
                             // Ending exactly on the requirement fills the bar and leaves the
                             // level, shown and stored, as it was (100 of 100 at level 1).
                             FillCase{"exact", 1, 50, 50, {}, "100/100", 100, 0, 500 + 50},
                             // One past it is the level-up.
                             FillCase{
                                 "one past", 1, 100, 1, {"Lv.2"}, "1/400", 0.25f, 2, 500 + 1 + 30 + 30},
                             FillCase{"within", 2, 10, 25, {}, "35/400", 8.75f, 0, 525},
                             // The last row: the bar ends full and nothing more happens.
                             FillCase{"level 30", 30, 89950, 200, {}, "90000/90000", 100, 0, 700}),
                         [](const auto &info) {
                             std::string n = info.param.what;
                             std::replace(n.begin(), n.end(), ' ', '_');
                             return n;
                         });

TEST(LevelUpGold, SumsTheLevelsGainedWithinTheTable) {
    EXPECT_EQ(Util::levelUpGold(1, 3), 30 + 40);
    EXPECT_EQ(Util::levelUpGold(4, 6), 60 + 70);
    EXPECT_EQ(Util::levelUpGold(29, 31), 310);  // no row past 30
    EXPECT_EQ(Util::levelUpGold(3, 3), 0);
    EXPECT_EQ(Util::levelUpGold(5, 2), 0);
}

TEST_F(RewardsTest, BarFillWithSoundsOffIsSilentAndEnds) {
    sounds();
    AudioUtil::changeSound();
    ASSERT_FALSE(IsSound);
    auto panel = makePanel();
    screen()->addChild(panel);
    bool done = false;
    Util::lvloadAction(panel, 0, 80, 1, [&done] { done = true; });
    wait(2);
    AudioUtil::changeSound();
    EXPECT_TRUE(done);
    EXPECT_TRUE(sounds().empty());

    Util::lvloadAction(panel, 0, 5, 1);
    wait(1);
    EXPECT_EQ(sounds(), std::vector<std::string>{Sound_loadbar});
}

TEST_F(RewardsTest, LevelUpHidesTheResultDialogAndShowsItAgainOnClose) {
    auto result = engine::Node::create();
    result->setTag(kTagModalDialog);
    screen()->addChild(result);
    GameData::set(ID_CoinNum, 100);
    Util::showLevelUp(4, 6);
    auto up = std::dynamic_pointer_cast<LevelUp>(screen()->getChildByName("LevelUp"));
    ASSERT_TRUE(up);
    EXPECT_FALSE(result->isVisible());
    EXPECT_EQ(textOf(get_child(LevelUp::box.lock(), "goldnum")), "/130");
    EXPECT_EQ(GameData::get(ID_CoinNum), 100 + 60 + 70);
    wait(1);
    tapNode(*session, get_child(LevelUp::box.lock(), "btn"));
    tapNode(*session, get_child(LevelUp::box.lock(), "btn"));  // a second press changes nothing
    wait(0.5);
    EXPECT_FALSE(screen()->getChildByName("LevelUp"));
    EXPECT_TRUE(result->isVisible());
    EXPECT_EQ(GameData::get(ID_CoinNum), 230);
    // The menu's coin label counts up to the new total.
    wait(1);
    EXPECT_EQ(textOf(MenuScene::CoinNum.lock()), "230");
}

// Two level ends in a row, the first ending exactly on level 1's 100: one
// level-up in all, shown once, paid once, and the stored level is the one
// the bar shows after each.
TEST_F(RewardsTest, ALevelUpOnTheRequirementIsShownAndPaidOnce) {
    int levelUps = 0;
    for (long long award : {100, 1}) {
        run("gameend 3 900 900 " + std::to_string(award) + " 0.1\nwait 3\n");
        auto box = GameEnd::box.lock();
        ASSERT_TRUE(box);
        std::string shown = textOf(get_child(box, "lv.lvnum"));  // "Lv. 1" or "Lv.2"
        std::erase_if(shown, [](char c) { return c < '0' || c > '9'; });
        auto stored = core::Split(engine::SettingsStore::instance().getString("GameData", ""), ",");
        ASSERT_TRUE(stored && stored->size() == 10);
        EXPECT_EQ(shown, (*stored)[0]) << award;
        if (auto up = screen()->getChildByName("LevelUp")) {
            ++levelUps;
            tapNode(*session, get_child(LevelUp::box.lock(), "btn"));
            wait(0.5);
        }
        screen()->getChildByName("GameEnd")->removeFromParent();
        frames(1);
    }
    EXPECT_EQ(levelUps, 1);
    EXPECT_EQ(GameData::get(ID_LV), 2);
    EXPECT_EQ(GameData::get(ID_ExpLv), 1);
    // Level 2's gold once with the stored level and once by the one dialog.
    EXPECT_EQ(GameData::get(ID_CoinNum), 500 + 100 + 1 + 30 + 30);
}

TEST_F(RewardsTest, TwoCoinRainsOverlapAndEachRemovesItself) {
    // A button under the rain must not be reachable while it falls.
    int pressed = 0;
    auto button = engine::ui::Button::create("Dialog/btn_next.png");
    button->setPosition(360, 640);
    screen()->addChild(button);
    set_touch_end(button, [&pressed](engine::ui::Widget *) { ++pressed; });

    sounds();
    Util::BonusAnimalScene();
    EXPECT_EQ(countTagged(screen(), kTagOverlay), 1);
    wait(0.3);
    Util::BonusAnimalScene();
    EXPECT_EQ(countTagged(screen(), kTagOverlay), 2);
    EXPECT_EQ(sounds(), (std::vector<std::string>{Sound_coin, Sound_coin}));
    tapNode(*session, button);
    EXPECT_EQ(pressed, 0);
    wait(0.8);
    // Each overlay holds its two coin falls once the second has started.
    for (const auto &c : screen()->getChildren()) {
        if (c->getTag() == kTagOverlay) {
            EXPECT_EQ(c->getChildrenCount(), 2u);
        }
    }

    // The first rain ends 0.7 s + the fall after it began, the second 0.3 s later.
    wait(1.7);
    EXPECT_EQ(countTagged(screen(), kTagOverlay), 1);
    wait(0.3);
    EXPECT_EQ(countTagged(screen(), kTagOverlay), 0);
    tapNode(*session, button);
    EXPECT_EQ(pressed, 1);
}

TEST_F(RewardsTest, FinishedCoinPurchaseRainsOnTheMenu) {
    startGame({"--host", "fake"});
    run("host buyCoinFinish 2\nframes 1\n");
    EXPECT_EQ(countTagged(screen(), kTagOverlay), 1);
    EXPECT_EQ(GameData::get(ID_CoinNum), 500 + 750);
    wait(3);
    EXPECT_EQ(countTagged(screen(), kTagOverlay), 0);
}

}  // namespace
}  // namespace rewards
