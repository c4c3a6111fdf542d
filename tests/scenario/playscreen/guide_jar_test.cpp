// The first-play guide, the first-visit help, the jar button, the banner
// placement of the button bar and the moves between levels.
#include "play_fixture.h"

#include <cmath>

#include "entity/Tishi.h"

using namespace playtest;

namespace {

engine::NodePtr hand(const std::shared_ptr<GameLevel> &s) {
    return s->Letterbg.lock()->getChildByName("guide_hand");
}

TEST(Guide, ShowsAfterEightIdleSecondsOnTheFirstUnfoundWord) {
    Game g;
    g.startLevel(1);
    auto s = g.screen();
    g.run("wait 7");
    EXPECT_FALSE(hand(s));
    g.run("wait 1.2");
    ASSERT_TRUE(hand(s));
    EXPECT_TRUE(hand(s)->isVisible());
    // Half-way along OR the line runs from O towards the finger.
    g.run("wait 0.5");
    auto line = s->line.lock();
    EXPECT_TRUE(line->isVisible());
    // The guide draws with points of its own: the trace's list stays empty.
    EXPECT_TRUE(s->pointArray.empty());
    ASSERT_FALSE(s->guidePoints().empty());
    EXPECT_EQ(s->guidePoints().front(), MainScene::slotsFor(3)[2]);  // the O tile
    // The hint button does not stop it.
    g.run("tap GameLevel.Scene.bg.btnpanel.tishi");
    EXPECT_TRUE(hand(s)->isVisible());
    // 1.8 x 1/2 + 0.5 s after it began the hand is gone again.
    g.run("wait 1");
    EXPECT_FALSE(hand(s)->isVisible());
    EXPECT_FALSE(line->isVisible());
    EXPECT_TRUE(s->guidePoints().empty());
}

TEST(Guide, ATouchOnThePlateStopsItAndStartsATrace) {
    Game g;
    g.startLevel(1);
    auto s = g.screen();
    g.run("wait 8.4");
    ASSERT_TRUE(hand(s) && hand(s)->isVisible());
    g.run("trace OU hold");
    EXPECT_FALSE(hand(s)->isVisible());
    EXPECT_EQ(s->getCurWord(), "OU");
    EXPECT_EQ(s->pointArray.size(), 2u);
    g.run("up 0 0\nwait 1");
    // The idle count starts again from the touch: nothing for 7 s more.
    g.run("wait 6.5");
    EXPECT_FALSE(hand(s)->isVisible());
}

// A finger resting on a tile is not idle: the hand stays away however long it
// rests, the trace keeps its line, and taking a letter back still works.
TEST(Guide, AFingerHeldStillIsNotIdleAndKeepsItsTrace) {
    Game g;
    g.startLevel(1);
    auto s = g.screen();
    g.run("down 540 270\nmove 450 375\nmove 360 480");
    ASSERT_EQ(s->getCurWord().size(), 2u);
    g.run("wait 9");
    EXPECT_FALSE(hand(s) && hand(s)->isVisible());
    g.run("wait 2");
    // Fatal: with the trace's points gone the take-back below pops an empty list.
    ASSERT_EQ(s->pointArray.size(), 2u);
    EXPECT_TRUE(s->line.lock()->isVisible());
    g.run("move 450 375\nmove 540 270");
    EXPECT_EQ(s->getCurWord().size(), 1u);
    EXPECT_EQ(s->pointArray.size(), 1u);
    g.run("move 365 270\nmove 190 270");
    EXPECT_EQ(s->pointArray.size(), 2u);
    g.run("up 190 270\nwait 1");
    EXPECT_TRUE(s->pointArray.empty());
    // The count starts from the lift: 8 idle seconds later the hand shows.
    g.run("wait 5.5");
    EXPECT_FALSE(hand(s) && hand(s)->isVisible());
    g.run("wait 2");
    ASSERT_TRUE(hand(s));
    EXPECT_TRUE(hand(s)->isVisible());
    EXPECT_TRUE(s->pointArray.empty());
}

TEST(Guide, NeverOnLevelEleven) {
    Game g;
    g.startLevel(11);
    g.run("wait 20");
    EXPECT_FALSE(hand(g.screen()));
}

TEST(Guide, FirstVisitOpensTheHelpAndTheCountWaitsForItToClose) {
    Game g;
    g.run("level 1\nwait 1");
    auto s = g.screen();
    ASSERT_TRUE(s);
    EXPECT_TRUE(contains(s->requestedViews(), "HelpDialog"));
    EXPECT_EQ(g.one("store")["GameLevelFist"]["value"], false);
    auto help = s->getChildByName("HelpDialog");
    if (help) {
        g.run("wait 10");
        EXPECT_FALSE(hand(s));
        g.run("back\nwait 1");
        EXPECT_FALSE(s->getChildByName("HelpDialog"));
    }
    g.run("wait 8.2");
    ASSERT_TRUE(hand(s));
    EXPECT_TRUE(hand(s)->isVisible());
}

TEST(LevelMoves, HelpPagesComeWithTheLevelsThatCallForThem) {
    EXPECT_EQ(GameLevel::helpPageFor(3), 2);
    EXPECT_EQ(GameLevel::helpPageFor(4), 4);
    EXPECT_EQ(GameLevel::helpPageFor(11), 5);
    EXPECT_EQ(GameLevel::helpPageFor(5), 0);
    Game g;
    g.run("frames 1");
    Open_level = 2;
    g.startLevel(2);
    auto s = g.screen();
    auto helps = [&] {
        return std::count(s->requestedViews().begin(), s->requestedViews().end(), "HelpDialog");
    };
    EXPECT_EQ(helps(), 0);
    // Ending level 2 early with 2 stars: nothing opens, but next still opens 3.
    s->Score = 0;
    s->addScore(s->GoalScore * 6 / 10);
    ASSERT_TRUE(s->isPassLevel());
    s->gameFinish(0.1);
    EXPECT_EQ(s->lastEnd().stars, 2);
    EXPECT_EQ(Open_level, 2);
    EXPECT_EQ(g.one("store")["chaplevelstar1"]["value"], "0,2,0,0,0");
    ASSERT_TRUE(s->nextLevel());
    EXPECT_EQ(cur_level, 3);
    EXPECT_EQ(Open_level, 3);
    EXPECT_EQ(g.one("store")["Open_level"]["value"], 3);
    EXPECT_EQ(helps(), 1);
    EXPECT_TRUE(s->GameIng);
    EXPECT_EQ(s->Words, (std::vector<std::string>{"OF", "OFF"}));
    EXPECT_EQ(s->gridRows().size(), 2u);
    EXPECT_EQ(s->Letters.size(), 3u);
}

TEST(LevelMoves, FinishingTheLastLevelRemembersWhereToResume) {
    Game g;
    g.run("frames 1");
    Open_level = 150;
    g.startLevel(150);
    auto s = g.screen();
    for (const auto &w : std::vector<std::string>(s->Words)) g.run("trace " + w + "\nwait 0.3");
    g.run("wait 2");
    EXPECT_EQ(s->lastEnd().stars, 3);
    EXPECT_TRUE(contains(s->requestedViews(), "SlotDialog"));  // 150 is a multiple of 5
    auto store = g.one("store");
    EXPECT_EQ(store["Open_level"]["value"], 151);
    EXPECT_EQ(store["lastplay"]["value"], 1);
    EXPECT_FALSE(s->nextLevel());
    EXPECT_EQ(cur_level, 150);
}

TEST(Jar, ABonusWordGlowsAFullJarOnceAndTheButtonComesBack) {
    Game g;
    g.run("frames 1");
    Open_level = 11;
    // One word in the jar: one short of the first capacity, 2.
    engine::SettingsStore::instance().putInteger("BoundsDataNum", 1);
    g.startLevel(11);
    auto s = g.screen();
    auto jar = s->BoundsBtn.lock();
    ASSERT_TRUE(jar);
    EXPECT_TRUE(jar->isVisible());
    EXPECT_FALSE(jar->getChildByName("light"));
    // Level 11 reached for the first time brings its help page; close it.
    EXPECT_TRUE(contains(s->requestedViews(), "HelpDialog"));
    g.run("back\nwait 0.5");
    g.run("trace AW");
    EXPECT_EQ(BoundsWordNum, 2);
    EXPECT_TRUE(jar->getChildByName("light"));
    EXPECT_EQ(jar->getOpacity(), 0);
    g.run("wait 1.5");
    EXPECT_EQ(jar->getOpacity(), 255);
    EXPECT_FALSE(jar->getChildByName("guanzi"));
    // A new level start finds the jar still full and keeps one glow.
    s->playCurLevelGame();
    g.run("wait 0.5");
    int glows = 0;
    for (auto &c : jar->getChildren()) glows += c->getName() == "light";
    EXPECT_EQ(glows, 1);
    EXPECT_EQ(s->curFindBounds, (std::set<std::string>{"AW"}));
    // Releasing the button opens the jar dialog and takes the glow off.
    g.run("tap GameLevel.Scene.bg.bounds");
    EXPECT_TRUE(contains(s->requestedViews(), "BoundsDialog"));
    EXPECT_FALSE(jar->getChildByName("light"));
}

TEST(Jar, HiddenWhenTheLevelHasNoBonusWords) {
    Game g;
    g.startLevel(11);  // replaying: Open_level is 1
    EXPECT_FALSE(g.screen()->BoundsBtn.lock()->isVisible());
}

TEST(ButtonBar, FollowsTheBannerEverySecond) {
    std::vector<std::string> errors;
    auto opts = driver::parseOptions({"--headless", "--host", "fake", "--strict"}, errors);
    driver::Session session(opts, makeGameProgram(opts));
    ASSERT_TRUE(session.start());
    engine::SettingsStore::instance().putBool("GameLevelFist", false);
    session.run("frames 2\nlevel 1\nwait 1\n");
    auto s = GameLevel::self_.lock();
    ASSERT_TRUE(s);
    auto bar = s->BtnPanel.lock();
    EXPECT_EQ(bar->getPositionY(), 10);
    session.run("hostanswer getBannerLayer true\nwait 1.1\n");
    EXPECT_EQ(bar->getPositionY(), 120);
}

TEST(Tracing, TheTileLineAndBubbleFollowInTheSameFrame) {
    Game g;
    g.startLevel(1);
    auto s = g.screen();
    auto plate = s->Letterbg.lock();
    auto line = s->line.lock();
    auto bubble = s->tishiWord.lock();
    const auto &slots = MainScene::slotsFor(3);
    auto &d = g.drv();
    d.down(plate->convertToWorldSpace(slots[0]));
    EXPECT_TRUE(s->Letters[0]->isSelected);
    EXPECT_TRUE(bubble->isVisible());
    // One frame of moving: the line already ends under the finger.
    const engine::Vec2 mid = (slots[0] + slots[1]) / 2;
    d.move(plate->convertToWorldSpace(mid));
    ASSERT_TRUE(line->isVisible());
    engine::NodePtr last;
    for (int j = LineNode::kSegments; j >= 1 && !last; --j)
        if (line->getChildByTag(j)->isVisible()) last = line->getChildByTag(j);
    ASSERT_TRUE(last);
    EXPECT_NEAR(last->getPositionX(), mid.x, 0.5);
    EXPECT_NEAR(last->getPositionY(), mid.y, 0.5);
    // The frame that reaches the next tile lights it and spells it.
    d.move(plate->convertToWorldSpace(slots[1]));
    EXPECT_TRUE(s->Letters[1]->isSelected);
    EXPECT_GT(s->Letters[1]->getScale(), 1.0f);
    EXPECT_GE(bubble->getContentSize().width, 80 * 2 + 40);
    int shown = 0;
    for (auto &c : bubble->getChildren()) shown += c->isVisible() && c->getOpacity() == 255;
    EXPECT_EQ(shown, 2);
    d.up(plate->convertToWorldSpace(slots[1]));
}

}  // namespace

namespace {

TEST(Jar, ABonusWordFoundOnAnEarlierVisitCountsAsFound) {
    Game g;
    g.run("frames 1");
    Open_level = 11;
    engine::SettingsStore::instance().putString("BoundsData", "11,AW");
    engine::SettingsStore::instance().putInteger("BoundsDataNum", 1);
    g.startLevel(11);
    auto s = g.screen();
    EXPECT_EQ(s->curFindBounds, (std::set<std::string>{"AW"}));
    g.run("back\nwait 0.5");  // the level's help page
    g.run("trace AS\nwait 0.3");
    ASSERT_EQ(s->comboNum, 1);
    g.effects();
    g.run("trace AW\nwait 0.3");
    EXPECT_EQ(s->comboNum, 0);  // the repeat resets the combo
    EXPECT_EQ(BoundsWordNum, 1);
    EXPECT_FALSE(contains(g.effects(), "sound/extraword.mp3"));
}

TEST(LevelMoves, TheOpenLevelThirteenPaysItsAwardAndOpensFourteen) {
    Game g;
    g.run("frames 1");
    Open_level = 13;
    g.startLevel(13);
    auto s = g.screen();
    g.run("trace DO\nwait 0.3\ntrace OLD\nwait 2");
    const long long score = (150 + 20) + (200 + 40);
    EXPECT_EQ(s->lastEnd().score, score);
    EXPECT_EQ(s->lastEnd().award,
              static_cast<long long>(std::ceil(static_cast<double>(score) / 20 * 1.065)));
    EXPECT_EQ(Open_level, 14);
}

}  // namespace
