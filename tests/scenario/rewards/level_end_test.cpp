// The level end on the real play screen: the slot machine of every fifth open
// level, the result dialog that waits for it, next and replay taken once, and
// the last level.
#include <functional>

#include "GameSystem/LevelData.h"
#include "dialog/GameEnd.h"
#include "dialog/SlotDialog.h"
#include "engine/settings_store.h"
#include "rewards_fixture.h"
#include "util/UtilLanguage.h"
#include "views/MainScene.h"

namespace rewards {
namespace {

bool holdsText(const engine::NodePtr &n, const std::string &text) {
    if (textOf(n) == text) return true;
    for (const auto &c : n->getChildren())
        if (holdsText(c, text)) return true;
    return false;
}

class LevelEnd : public RewardsTest {
protected:
    // Starts level n with `open` as the highest open level, past the help.
    void play(int n, int open) {
        engine::SettingsStore::instance().putBool("GameLevelFist", false);
        Open_level = open;
        run("level " + std::to_string(n) + "\nwait 0.6\n");
        ASSERT_EQ(screen()->getName(), "GameLevel");
    }
    void traceAll(const std::vector<std::string> &words) {
        for (const auto &w : words) run("trace " + w + "\nwait 0.3\n");
    }
    std::shared_ptr<GameEnd> result() {
        return std::dynamic_pointer_cast<GameEnd>(screen()->getChildByName("GameEnd"));
    }
    engine::NodePtr resultButton(const char *name) { return get_child(GameEnd::box.lock(), name); }
};

TEST_F(LevelEnd, FifthOpenLevelSpinsTheSlotMachineBeforeTheResult) {
    play(5, 5);
    const long long before = GameData::get(ID_CoinNum);
    traceAll({"ME", "MEN"});
    auto slot = std::dynamic_pointer_cast<SlotDialog>(screen()->getChildByName("SlotDialog"));
    ASSERT_TRUE(slot);
    const int prize = slot->prize();
    auto end = result();
    ASSERT_TRUE(end);
    wait(1);
    tapNode(*session, SlotDialog::btn_spin.lock());
    wait(7);
    EXPECT_FALSE(end->isVisible());
    tapNode(*session, SlotDialog::btn_spin.lock());
    int framesAfterGone = -1;
    for (int f = 0; f < 60 * 6 && !end->isVisible(); ++f) {
        frames(1);
        if (countTagged(screen(), kTagOverlay) == 0) ++framesAfterGone;
    }
    ASSERT_TRUE(end->isVisible());
    EXPECT_GE(framesAfterGone, 0);
    EXPECT_LE(framesAfterGone / 60.0, 0.3 + 1e-6);
    // The award and the prize, each once.
    const long long award = std::stoll(textOf(resultButton("cointext")).substr(1));
    EXPECT_GE(prize, 10);
    EXPECT_LE(prize, 150);
    EXPECT_EQ(GameData::get(ID_CoinNum) - before, award + prize);
}

TEST_F(LevelEnd, SecondPressOfNextDoesNotAdvanceTwice) {
    play(1, 1);
    traceAll({"OR", "OUR"});
    wait(3.5);
    ASSERT_TRUE(resultButton("nextbtn")->isVisible());
    tapNode(*session, resultButton("nextbtn"));
    tapNode(*session, resultButton("nextbtn"));
    EXPECT_EQ(cur_level, 2);
    wait(0.5);
    EXPECT_FALSE(result());
    EXPECT_EQ(cur_level, 2);
}

TEST_F(LevelEnd, ReplayTakenOnceStartsTheSameLevelAgain) {
    play(2, 2);
    traceAll({"TO", "TOO"});
    wait(3.5);
    tapNode(*session, resultButton("replaybtn"));
    tapNode(*session, resultButton("replaybtn"));
    wait(0.5);
    EXPECT_FALSE(result());
    EXPECT_EQ(cur_level, 2);
    // The level is played again to its end on the same screen.
    traceAll({"TO", "TOO"});
    wait(1.5);
    EXPECT_TRUE(result());
}

TEST_F(LevelEnd, ReplayWaitsForTheInterstitialTheHostShows) {
    startGame({"--host", "fake"});
    run("hostanswer InterstitialAdvisLoad true\n");
    play(1, 1);
    traceAll({"OR", "OUR"});
    wait(3.5);
    tapNode(*session, resultButton("replaybtn"));
    wait(1);
    // The advert is up: nothing has happened to the level or the dialog yet.
    EXPECT_TRUE(result());
    auto s = MainScene::self_.lock();
    EXPECT_FALSE(s->GameIng);
    tapNode(*session, resultButton("replaybtn"));  // refused while leaving
    run("host showInterstitialAdvRun\nframes 2\n");
    EXPECT_TRUE(s->GameIng);
    wait(0.5);
    EXPECT_FALSE(result());
    // The handle was used up: a second invocation finds nothing to run.
    int status = -1;
    session->run("host showInterstitialAdvRun\n", &status);
    EXPECT_NE(status, 0);
}

TEST_F(LevelEnd, NextAtTheLastLevelKeepsTheDialogAndShowsTheNotice) {
    // Every level done (the open level past the last), level 150 replayed.
    // A seasoned player: the award crosses no experience level.
    play(150, MaxLevel + 1);
    GameData::set(ID_LV, 20);
    traceAll({"CONE", "CORE", "CORK", "CORN", "NECK", "ONCE", "ROCK", "RECKON"});
    wait(4);
    auto end = result();
    ASSERT_TRUE(end);
    ASSERT_TRUE(resultButton("nextbtn")->isVisible());
    tapNode(*session, resultButton("nextbtn"));
    wait(0.5);
    EXPECT_EQ(result(), end);
    EXPECT_TRUE(end->isVisible());
    EXPECT_EQ(cur_level, 150);
    EXPECT_TRUE(holdsText(screen(), Util::textOrEnglish(215)));
    // The buttons still work afterwards: main leaves for the menu.
    tapNode(*session, resultButton("mainbtn"));
    wait(1);
    EXPECT_EQ(screen()->getName(), "MenuScene");
}

}  // namespace
}  // namespace rewards
