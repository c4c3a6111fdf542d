// The result dialogs on the main menu's screen: their look for each result,
// the wait for the slot machine and the coin rain, the experience bar and
// the buttons that come after it.
#include "data/Constants.h"
#include "dialog/GameDailyEnd.h"
#include "dialog/GameEnd.h"
#include "dialog/LevelUp.h"
#include "dialog/SlotDialog.h"
#include "engine/sprite.h"
#include "rewards_fixture.h"
#include "util/UtilLanguage.h"
#include "util/UtilReward.h"

namespace rewards {
namespace {

// Opens result dialogs in the order the game uses and reads their nodes through the class-wide box
// handle. That handle belongs to the newest dialog, which the tests with two screens rely on.
class Result : public RewardsTest {
protected:
    // The hooks are global and a test may fill them with lambdas that refer to its own local
    // variables. Left in place, they would be called by a later result after those variables are
    // gone.
    void TearDown() override { Util::receiveHooks() = {}; }

    // As the level's end opens it: the award paid, then the dialog.
    std::shared_ptr<GameEnd> openGameEnd(int stars, long long coin = 30, double delay = 1) {
        // The level is read before the award is added, because adding can raise it and the bar has
        // to start from the old one. With 600 from level 1 the stored level is already 3 when the
        // dialog still shows 1.
        auto d = open<GameEnd>("GameEnd");
        const auto start = ResultDialog::levelNow();
        GameData::addGameExp(coin);
        d->initData(900, stars, 1200, coin, delay, start);
        return d;
    }
    engine::NodePtr boxChild(const std::string &path) {
        return get_child(GameEnd::box.lock(), path);
    }
    // Tells the stars by their image, so other children of the title are not counted.
    int starsOnTitle() {
        int n = 0;
        for (const auto &c : boxChild("title")->getChildren()) {
            auto s = std::dynamic_pointer_cast<engine::Sprite>(c);
            n += s && s->getImagePath() == "Dialog/win_stars.png" ? 1 : 0;
        }
        return n;
    }
};

// What depends on the stars alone. Replay and main sit at 530 and 210 beside a video button, and
// at 370 and 150 in a row with next.
struct LookCase {
    int stars;
    const char *title;
    bool light;
    const char *nextImage;  // "" when the next button is gone
    float mainX, replayX;
};

void PrintTo(const LookCase &c, std::ostream *os) { *os << c.stars << " stars"; }

class ResultLook : public Result, public ::testing::WithParamInterface<LookCase> {};

TEST_P(ResultLook, FollowsTheStars) {
    const LookCase &c = GetParam();
    auto d = openGameEnd(c.stars);
    EXPECT_EQ(d->getTag(), kTagModalDialog);
    // The default delay of 1 s has not passed yet; the 3 s below cover it, the stars and the
    // filling bar.
    EXPECT_FALSE(d->isVisible());
    wait(3);
    EXPECT_TRUE(d->isVisible());
    auto title = std::dynamic_pointer_cast<engine::ui::ImageView>(boxChild("title"));
    EXPECT_EQ(title->getImagePath(), c.title);
    EXPECT_EQ(starsOnTitle(), c.stars);
    EXPECT_EQ(boxChild("light") != nullptr, c.light);
    auto next = std::dynamic_pointer_cast<engine::ui::Button>(boxChild("nextbtn"));
    ASSERT_TRUE(next);
    EXPECT_EQ(next->getImagePath(), c.nextImage);
    // A poor result turns next into the video button and moves it out of the row.
    if (c.stars < 2) {
        EXPECT_EQ(next->getPositionX(), 150);
        EXPECT_EQ(next->getPositionY(), 650);
    }
    EXPECT_EQ(boxChild("mainbtn")->getPositionX(), c.mainX);
    EXPECT_EQ(boxChild("replaybtn")->getPositionX(), c.replayX);
    EXPECT_EQ(textOf(boxChild("score")), "900");
    EXPECT_EQ(textOf(boxChild("bestscore")), "1200");
    EXPECT_EQ(textOf(boxChild("cointext")), "+30");
    EXPECT_EQ(textOf(boxChild("exptext")), "+30");
    // The stars come to rest at their places, scales and turns.
    float turns[3] = {-18, 0, 18};
    // Counts sprites only, so i stays the star's index even when the title holds other children.
    // One star checks just the first place, turned by -18.
    int i = 0;
    for (const auto &s : boxChild("title")->getChildren()) {
        if (!std::dynamic_pointer_cast<engine::Sprite>(s)) continue;
        EXPECT_NEAR(s->getRotation(), turns[i], 0.01);
        EXPECT_NEAR(s->getScale(), GameEnd::kStarScale[i], 0.01);
        EXPECT_EQ(s->getPositionX(), GameEnd::kStarX[i]);
        ++i;
    }
}

// Both sides of the step between losing and winning are covered: 1 star still gets the lose
// banner, 2 stars the win banner with its light.
INSTANTIATE_TEST_SUITE_P(
    Stars, ResultLook,
    ::testing::Values(
        LookCase{0, "Dialog/lose_banner.png", false, "MenuScene/video_button.png", 210, 530},
        LookCase{1, "Dialog/lose_banner.png", false, "MenuScene/video_button.png", 210, 530},
        LookCase{2, "Dialog/win_banner.png", true, "Dialog/btn_next.png", 150, 370},
        LookCase{3, "Dialog/win_banner.png", true, "Dialog/btn_next.png", 150, 370}),
    [](const auto &info) { return std::to_string(info.param.stars) + "stars"; });

TEST_F(Result, ASecondResultForTheSameDialogShowsNothingNew) {
    GameData::set(ID_CoinNum, 100);
    auto d = openGameEnd(3, 30, 0.1);
    // The screen opens the dialog by name again: the same dialog comes back.
    auto again = open<GameEnd>("GameEnd");
    ASSERT_EQ(again, d);
    // Every number differs from the first result's, so whatever the second call changed would
    // show. Coins stay at 100 + 30: the award is paid by addGameExp in the helper, not by
    // initData.
    again->initData(5000, 3, 5000, 400, 0.1, ResultDialog::levelNow());
    EXPECT_EQ(GameData::get(ID_CoinNum), 130);
    EXPECT_EQ(GameData::get(ID_ExpLv), 30);
    wait(3);
    EXPECT_EQ(textOf(boxChild("score")), "900");
}

TEST_F(Result, PoorResultWithoutAVideoKeepsReplayAndMainOnly) {
    startGame({"--host", "fake"});
    // Set before the dialog opens, which is when the choice between a video button and none
    // matters.
    run("hostanswer isRadioLoaded false\n");
    openGameEnd(1);
    wait(3);
    // The button is removed, not just hidden, so the lookup gives null.
    EXPECT_FALSE(boxChild("nextbtn"));
    EXPECT_TRUE(boxChild("replaybtn")->isVisible());
    EXPECT_TRUE(boxChild("mainbtn")->isVisible());
}

TEST_F(Result, VideoButtonAsksForTheVideoAndMakesWayForTheOthers) {
    startGame({"--host", "fake"});
    run("hostanswer isRadioLoaded true\n");
    openGameEnd(0);
    wait(3);
    tapNode(*session, boxChild("nextbtn"));
    // Once the video is asked for, the button goes and replay stands at its place for two buttons,
    // 530.
    EXPECT_FALSE(boxChild("nextbtn"));
    EXPECT_EQ(boxChild("replaybtn")->getPositionX(), 530);
    auto calls = nlohmann::json::parse(run("hostcalls\n"));
    bool asked = false;
    // Looks through the whole list, since the host may have been called for other things as well.
    for (const auto &c : calls) asked = asked || c["method"] == "showRewardedVideoAd";
    EXPECT_TRUE(asked);
}

TEST_F(Result, WaitsForTheSlotMachineAndTheRainThenComesWithinAThirdOfASecond) {
    GameData::set(ID_CoinNum, 100);
    auto slot = open<SlotDialog>("SlotDialog");
    slot->show(120);
    auto d = openGameEnd(3, 30, 1);
    wait(1);
    tapNode(*session, SlotDialog::btn_spin.lock());
    // Lets the reels come to rest; the second tap on the same button then takes the prize.
    wait(7);
    EXPECT_FALSE(d->isVisible());
    tapNode(*session, SlotDialog::btn_spin.lock());
    // Coins: the award (added at once) and the prize, once.
    EXPECT_EQ(GameData::get(ID_CoinNum), 100 + 30 + 120);
    // Starts at -1 so that the first frame without an overlay counts as 0. The value is then the
    // number of frames the dialog lags behind the end of the rain, and it stays -1 if the rain
    // never ended.
    int sinceGone = -1;
    // Gives up after 360 frames, 6 s at 60 a second, so a dialog that never shows fails the test
    // instead of hanging it.
    for (int f = 0; f < 60 * 6 && !d->isVisible(); ++f) {
        frames(1);
        if (countTagged(screen(), kTagOverlay) == 0) ++sinceGone;
        // Checked on every frame, so even a single frame with the dialog over the rain is caught.
        EXPECT_FALSE(d->isVisible() && countTagged(screen(), kTagOverlay) > 0);
    }
    ASSERT_TRUE(d->isVisible());
    EXPECT_GE(sinceGone, 0);
    // 0.3 s is 18 frames; the small addition only absorbs rounding in the division.
    EXPECT_LE(sinceGone / 60.0, 0.3 + 1e-6);
}

TEST_F(Result, ButtonsFadeInOnlyAfterTheBarHasFilled) {
    // 90 stays below the 100 that level 1 asks for, so no level-up dialog comes between the bar
    // and the buttons.
    auto d = openGameEnd(3, 90, 0.1);
    wait(0.5);
    ASSERT_TRUE(d->isVisible());
    EXPECT_FALSE(boxChild("nextbtn")->isVisible());
    EXPECT_TRUE(boxChild("lv")->isScheduled(Util::kLvLoadTimerKey));
    // Stops on the very frame the bar's timer ends, so the buttons are seen at the start of their
    // fade; 0.25 s later they are fully opaque.
    for (int f = 0; f < 300 && boxChild("lv")->isScheduled(Util::kLvLoadTimerKey); ++f) frames(1);
    for (const char *b : {"nextbtn", "replaybtn", "mainbtn"})
        EXPECT_TRUE(boxChild(b)->isVisible()) << b;
    wait(0.25);
    EXPECT_EQ(boxChild("nextbtn")->getOpacity(), 255);
    EXPECT_EQ(textOf(boxChild("lv.Text")), "90/100");
}

// A new level replaces a screen whose result dialog is about to show, and
// the new screen opens its own during the slide: the old dialog's callbacks
// end with it (no use after free), it leaves the new dialog's nodes alone,
// and the new dialog comes up whole with its own result.
TEST_F(Result, ADialogGoneWithItsScreenRunsNoMoreCallbacks) {
    // Both old results have a delay of 1 s, and the script waits just that long before changing
    // the level, so the old dialog is caught as it is about to show. No stars and three stars take
    // its two different looks.
    for (const char *oldResult : {"gameend 0 69 74 1 1", "gameend 3 900 900 40 1"}) {
        SCOPED_TRACE(oldResult);
        startGame({});
        run(std::string("level 3\nwait 1\n") + oldResult +
            "\nwait 1\nlevel 4\nframes 1\ngameend 1 318 313 1 0.3\nwait 0.5\n");
        wait(3);
        auto d = GameEnd::self_.lock();
        ASSERT_TRUE(d);
        EXPECT_TRUE(d->isDescendantOf(screen().get()));
        EXPECT_TRUE(d->isVisible());
        // 318 belongs to the new result alone; the old ones scored 69 and 900.
        EXPECT_EQ(textOf(boxChild("score")), "318");
        // One star differs from both old results, so stars put on the new title by the old dialog
        // would change the count.
        EXPECT_EQ(starsOnTitle(), 1);
        // The next button is left out, as after one star it depends on whether the host has a
        // video.
        for (const char *b : {"replaybtn", "mainbtn"}) EXPECT_TRUE(boxChild(b)->isVisible()) << b;
    }
}

// The same for the daily result: the new one shows its own day, with its
// buttons.
TEST_F(Result, ADailyDialogGoneWithItsScreenLeavesTheNewOneWhole) {
    // The two results differ in day, grade and delay, so a value left by the old dialog can be
    // told from the new one's.
    run("level 3\nwait 1\ndailyend 450 3 March 1\nwait 1\nlevel 4\nframes 1\n"
        "dailyend 300 1 April 0.3\nwait 3.5\n");
    auto d = GameDailyEnd::self_.lock();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isDescendantOf(screen().get()));
    EXPECT_TRUE(d->isVisible());
    auto b = GameDailyEnd::box.lock();
    EXPECT_EQ(textOf(get_child(b, "daily.date")), "April");
    for (const char *n : {"nextbtn", "mainbtn"}) EXPECT_TRUE(get_child(b, n)->isVisible()) << n;
}

TEST_F(Result, GainOverTwoLevelsShowsTheLevelUpOverTheHiddenResult) {
    GameData::set(ID_CoinNum, 500);
    auto d = openGameEnd(3, 600, 0.1);
    // The opening text has a space after the dot, the text written by the filling bar has none, so
    // the two forms also tell which code wrote last.
    EXPECT_EQ(textOf(boxChild("lv.lvnum")), "Lv. 1");
    wait(2);
    auto up = std::dynamic_pointer_cast<LevelUp>(screen()->getChildByName("LevelUp"));
    ASSERT_TRUE(up);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(textOf(boxChild("lv.lvnum")), "Lv.3");
    // The level-up dialog first shows the old level and changes to the new one within this time.
    wait(0.9);
    EXPECT_EQ(textOf(get_child(LevelUp::box.lock(), "lvnum")), "3");
    // 600 earned and the gold of levels 2 and 3, with the stored level and
    // again from the dialog.
    EXPECT_EQ(GameData::get(ID_CoinNum), 500 + 600 + 30 + 40 + 70);
    EXPECT_EQ(textOf(get_child(LevelUp::box.lock(), "goldnum")), "/70");
    tapNode(*session, get_child(LevelUp::box.lock(), "btn"));
    wait(0.3);
    EXPECT_FALSE(screen()->getChildByName("LevelUp"));
    EXPECT_TRUE(d->isVisible());
    EXPECT_TRUE(boxChild("nextbtn")->isVisible());
}

TEST_F(Result, CaptionsOfTheResultAndTheLevelUpAreInThePlayersLanguage) {
    struct Case {
        int lang;
        const char *score, *best, *title, *ok;
    };
    const Case cases[] = {
        {Util::Language_EN, "SCORE", "BEST", "LEVEL UP!", "OK"},
        {Util::Language_CH, "得分", "最高分", "升级！", "确定"},
        {Util::Language_TW, "得分", "最高分", "升級！", "確定"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lang);
        // Set before the dialogs open, since the captions are expected to be right at once.
        Util::CurrentLanguageType = c.lang;
        auto d = openGameEnd(3);
        EXPECT_EQ(textOf(boxChild("scorecaption")), c.score);
        EXPECT_EQ(textOf(boxChild("bestcaption")), c.best);
        // Removed at once, because opening by the same name would hand back this dialog with the
        // last language's captions.
        d->removeFromParent();
        auto up = open<LevelUp>("LevelUp");
        EXPECT_EQ(textOf(get_child(LevelUp::box.lock(), "title.Text")), c.title);
        EXPECT_EQ(textOf(get_child(LevelUp::box.lock(), "btn.Text")), c.ok);
        up->removeFromParent();
    }
    // The language is global and would otherwise stay Chinese for the tests that follow.
    Util::resetLanguage();
}

TEST_F(Result, AchievementBannerStartsWithTheLastStarAndNeverWithoutStars) {
    int banners = 0, shown = 0;
    // Counts the banners made and gives the dialog an empty node to hold; showing one is counted
    // apart, since the two happen at different times.
    Util::receiveHooks().checkNewReceive = [&banners](engine::Node &dialog) {
        ++banners;
        auto b = engine::Node::create();
        dialog.addChild(b);
        return b;
    };
    Util::receiveHooks().showFirst = [&shown](engine::Node &) { ++shown; };
    auto d = openGameEnd(3, 30, 0.1);
    EXPECT_EQ(banners, 1);
    // The banner must appear between 1.25 s and 1.35 s after the opening, so these two waits fix
    // its start to within a tenth of a second.
    wait(0.4 + 0.85);
    EXPECT_EQ(shown, 0);
    wait(0.1);
    EXPECT_EQ(shown, 1);
    d->close();
    wait(0.5);

    openGameEnd(0, 30, 0.1);
    wait(3);
    // Without stars the banner is still made on opening, but it is never shown.
    EXPECT_EQ(banners, 2);
    EXPECT_EQ(shown, 1);
}

// The values fit a twentieth of the score taken to the next whole number above: 22.5 gives 23, but
// an exact 1 also gives 2 and an exact 20 gives 21. Plain rounding up would fail the last two.
TEST_F(Result, DailyAwardRoundsUpAndIsAtLeastOne) {
    EXPECT_EQ(GameDailyEnd::award(450, 1), 23);
    EXPECT_EQ(GameDailyEnd::award(0, 1), 1);
    EXPECT_EQ(GameDailyEnd::award(20, 1), 2);
    EXPECT_EQ(GameDailyEnd::award(400, 10), 21);
}

TEST_F(Result, DailyResultShowsTheDayCrownsAndEqualCoinAndExperience) {
    for (int grade : {1, 3}) {
        // The dialog takes grade and day from these globals, so they have to be set before it
        // opens.
        Daily_level = grade;
        Daily_mon = "March 7";
        auto d = open<GameDailyEnd>("GameDailyEnd");
        d->initData(450, 0.1, true);
        auto box = GameDailyEnd::box.lock();
        EXPECT_EQ(textOf(get_child(box, "daily.date")), "March 7");
        for (int i = 1; i <= 3; ++i) {
            auto crown = get_child<engine::ui::ImageView>(box, "daily.star" + std::to_string(i));
            // With grade 1 only the first crown is coloured, with grade 3 all of them.
            EXPECT_EQ(crown->getImagePath(), i <= grade ? "LevelScene/crown_small.png"
                                                        : "LevelScene/crown_small_grey.png");
        }
        EXPECT_EQ(textOf(get_child(box, "cointext")), "+23");
        EXPECT_EQ(textOf(get_child(box, "exptext")), "+23");
        EXPECT_FALSE(d->isVisible());
        wait(3);
        EXPECT_TRUE(d->isVisible());
        EXPECT_TRUE(get_child(box, "nextbtn")->isVisible());
        d->close();
        // The second close must do no harm. After the wait the name is free again, so the next
        // grade gets a new dialog instead of this one.
        d->close();
        wait(0.5);
        EXPECT_FALSE(screen()->getChildByName("GameDailyEnd"));
    }
}

}  // namespace
}  // namespace rewards
