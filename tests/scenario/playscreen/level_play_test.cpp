// Level mode played through the driver: a whole level on a fresh store, the
// judging outcomes, combos, hints, the take-back of a trace and the shuffle.
#include "play_fixture.h"

#include "GameSystem/EnergySystem.h"
#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "engine/director.h"
#include "engine/settings_store.h"
#include "entity/Tishi.h"

using namespace playtest;

namespace {

// The play commands take only the arguments they use: anything more is a
// script error, and nothing of the command is carried out.
TEST(LevelPlay, PlayCommandsRefuseArgumentsTheyDoNotTake) {
    Game g;
    g.startLevel(1);
    const std::pair<const char *, const char *> cases[] = {
        {"trace OR junk", "trace wants WORD or WORD hold, got \"junk\""},
        {"trace OR hold extra more", "trace takes 1 to 2 arguments, got 4"},
        {"level 7 8 9", "level takes 1 argument, got 3"},
        {"store junk", "store takes 0 arguments, got 1"},
    };
    for (const auto &[script, reason] : cases) {
        std::istringstream in(std::string(script) + "\n");
        std::ostringstream out, err;
        EXPECT_EQ(g.drv().run(in, out, err, false), 2) << script;
        EXPECT_NE(err.str().find(reason), std::string::npos) << err.str();
        EXPECT_EQ(out.str(), "") << script;
    }
    EXPECT_EQ(cur_level, 1);
    EXPECT_FALSE(g.screen()->findRow("OR")->isShow);
}

TEST(LevelPlay, TracingLevelOneFinishesItAndStoresTheResult) {
    Game g;
    // Two energy short of full, so the one that comes back shows.
    g.run("frames 1");
    curEnergy = 3;
    g.startLevel(1);
    auto s = g.screen();
    EXPECT_EQ(s->Words, (std::vector<std::string>{"OR", "OUR"}));
    EXPECT_EQ(s->GoalScore, 150 + 200);

    g.run("trace OR\nwait 0.5");
    EXPECT_TRUE(s->findRow("OR")->isShow);
    EXPECT_FALSE(s->findRow("OUR")->isShow);
    EXPECT_EQ(s->Score, 150 + 20);
    g.run("trace OUR\nwait 2");

    EXPECT_EQ(s->Score, (150 + 20) + (200 + 40));
    EXPECT_FALSE(s->GameIng);
    auto store = g.one("store");
    EXPECT_EQ(store["Open_level"]["value"], 2);
    EXPECT_EQ(store["chaplevelstar1"]["value"], "3,0,0,0,0");
    EXPECT_EQ(store["levelscore1"]["value"], 410);
    EXPECT_EQ(curEnergy, 4);
    EXPECT_EQ(Open_level, 2);
    EXPECT_TRUE(contains(s->requestedViews(), "GameEnd"));
    const auto &end = s->lastEnd();
    EXPECT_EQ(end.score, 410);
    EXPECT_EQ(end.stars, 3);
    EXPECT_EQ(end.best, 410);
    // ceil(410 / 20 * 1.005) = ceil(20.6025)
    EXPECT_EQ(end.award, 21);
    EXPECT_DOUBLE_EQ(end.delay, 1);
    // The star icons are all lit and the bar is full.
    auto bar = std::dynamic_pointer_cast<engine::ui::LoadingBar>(MainScene::ScoreLoadBar.lock());
    ASSERT_TRUE(bar);
    EXPECT_FLOAT_EQ(bar->getPercent(), 100);
    for (const char *star : {"stars1", "stars2", "stars3"}) {
        auto icon = std::dynamic_pointer_cast<engine::ui::ImageView>(
            MainScene::WordBgP.lock()->getChildByName(star));
        ASSERT_TRUE(icon);
        EXPECT_EQ(icon->getImagePath(), "LevelScene/stars_level_yellow.png") << star;
    }

    // A second finish (finish-now while the result is on its way) changes nothing.
    s->gameFinish(0.1);
    EXPECT_EQ(Open_level, 2);
    EXPECT_EQ(curEnergy, 4);
    EXPECT_EQ(std::count(s->requestedViews().begin(), s->requestedViews().end(), "GameEnd"), 1);

    // Tracing after the end does nothing: the plate refuses the finger.
    g.run("wait 1");
    EXPECT_EQ(s->curLetters.size(), 0u);
}

TEST(LevelPlay, EnergyBackIsCappedAndReplayKeepsTheBest) {
    Game g;
    g.startLevel(1);
    auto s = g.screen();
    g.run("trace OR\ntrace OUR\nwait 2");
    EXPECT_EQ(curEnergy, EnergyMax);
    // Replay from the result dialog: a lower score pays 1 and leaves the best alone.
    g.run("wait 1\ntap GameLevel.GameEnd.Layer.bg.bg.replaybtn");
    EXPECT_EQ(s->tishiPrice, -60);
    EXPECT_TRUE(s->GameIng);
    g.run("wait 0.5\ntrace OUR\nwait 0.3\ntrace RU\nwait 0.3\ntrace OR\nwait 2");
    EXPECT_EQ(s->Score, 220 + 170);
    EXPECT_EQ(s->lastEnd().award, 1);
    EXPECT_EQ(s->lastEnd().best, 410);
    EXPECT_EQ(g.one("store")["levelscore1"]["value"], 410);
    EXPECT_EQ(Open_level, 2);  // replaying an older level opens nothing
}

struct Outcome {
    const char *trace;
    int comboAfter;
    const char *sound;  // "" for none
    const char *lineImage;
};

TEST(LevelPlay, JudgingOutcomesColourTheLineAndSetTheCombo) {
    // Level 15 as the open level: answers EYE, SEE, YES, EYES; bonus word YE.
    Game g;
    g.run("frames 1");
    Open_level = 15;
    g.startLevel(15);
    auto s = g.screen();
    ASSERT_EQ(s->Bounds, (std::set<std::string>{"YE"}));
    g.effects();
    const Outcome cases[] = {
        {"SEE", 1, "sound/wordright.mp3", "main/fire_green.png"},
        {"YE", 1, "sound/extraword.mp3", "main/fire_blue.png"},  // bonus keeps the combo
        {"YES", 2, "sound/Good.mp3", "main/fire_green.png"},     // combo 2 cheers
        {"SEE", 0, "", "main/fire_yellow.png"},                  // repeat
        {"YE", 0, "", "main/fire_yellow.png"},                   // bonus again
        {"ESY", 0, "sound/wordwrong.mp3", "main/fire_red.png"},  // wrong
    };
    auto line = s->line.lock();
    ASSERT_TRUE(line);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.trace);
        // Half-way: the finger is still down on the last tile.
        g.run(std::string("trace ") + c.trace);
        auto seg = std::dynamic_pointer_cast<engine::Sprite>(line->getChildByTag(1));
        ASSERT_TRUE(seg);
        EXPECT_EQ(s->comboNum, c.comboAfter);
        auto fx = g.effects();
        if (*c.sound) {
            EXPECT_TRUE(contains(fx, c.sound));
        } else {
            EXPECT_FALSE(contains(fx, "sound/wordright.mp3") ||
                         contains(fx, "sound/wordwrong.mp3") ||
                         contains(fx, "sound/extraword.mp3"));
        }
        auto tex = engine::TextureCache::getInstance().addImage(c.lineImage);
        EXPECT_EQ(seg->getTexture(), tex);
        g.run("wait 0.5");
        // After the fade the line is hidden and white again.
        EXPECT_FALSE(line->isVisible());
        EXPECT_EQ(seg->getTexture(), line->fire_white);
    }
    // The bonus word went into the jar once and is saved with the level.
    EXPECT_EQ(BoundsWordNum, 1);
    EXPECT_EQ(g.one("store")["BoundsData"]["value"], "15,YE");
    EXPECT_EQ(s->Score, (200 + 20) + (200 + 40));
}

TEST(LevelPlay, ComboCheersGrowAndAWrongWordStartsAgain) {
    // Level 11: AS, SAW, WAS.
    Game g;
    g.startLevel(11);
    auto s = g.screen();
    g.effects();
    g.run("trace AS\nwait 0.5\ntrace SAW\nwait 0.5");
    EXPECT_TRUE(contains(g.effects(), "sound/Good.mp3"));
    EXPECT_EQ(GameData::get(ID_Combo), 2);
    g.run("trace SWA\nwait 0.5\ntrace WAS\nwait 2");
    auto fx = g.effects();
    EXPECT_FALSE(contains(fx, "sound/Nice.mp3"));
    EXPECT_EQ(s->Score, (150 + 20) + (200 + 40) + (200 + 20));

    // All three in a row: +20, +40, +60 and the second voice at the third.
    g.run("wait 1\ntap GameLevel.GameEnd.Layer.bg.bg.replaybtn");
    g.run("wait 0.5");
    g.effects();
    g.run("trace AS\nwait 0.3\ntrace SAW\nwait 0.3\ntrace WAS\nwait 2");
    fx = g.effects();
    EXPECT_TRUE(contains(fx, "sound/Good.mp3"));
    EXPECT_TRUE(contains(fx, "sound/Nice.mp3"));
    EXPECT_EQ(s->Score, (150 + 20) + (200 + 40) + (200 + 60));
    EXPECT_EQ(GameData::get(ID_Combo), 3);
}

TEST(LevelPlay, HintsCostMoreEachTimeAndCompleteAWord) {
    Game g;
    g.startLevel(1);
    auto s = g.screen();
    auto hint = get_child(MainScene::Bg.lock(), "btnpanel.tishi");
    ASSERT_TRUE(hint);
    auto price = [&] {
        return std::dynamic_pointer_cast<engine::ui::Text>(get_child(hint, "num"))->getString();
    };
    EXPECT_EQ(price(), "60");
    g.run("tap GameLevel.Scene.bg.btnpanel.tishi");
    EXPECT_EQ(GameData::get(ID_CoinNum), 440);
    EXPECT_EQ(price(), "90");
    auto row = s->findRow("OR");
    EXPECT_EQ(row->tishiIndex, 2);
    EXPECT_FALSE(row->isShow);
    auto glyph = row->Letters[0]->getChildByTag(LevelWord::kLetterTag);
    EXPECT_TRUE(glyph->isVisible());
    EXPECT_EQ(glyph->getOpacity(), 125);
    g.run("wait 0.5\ntap GameLevel.Scene.bg.btnpanel.tishi");
    // The second hint completes OR: it scores like a find, combo 1.
    EXPECT_TRUE(row->isShow);
    EXPECT_EQ(s->Score, 170);
    EXPECT_EQ(s->comboNum, 1);
    EXPECT_EQ(GameData::get(ID_CoinNum), 350);
    // The third works on the next word not yet shown.
    g.run("wait 0.5\ntap GameLevel.Scene.bg.btnpanel.tishi");
    EXPECT_EQ(GameData::get(ID_CoinNum), 230);
    EXPECT_EQ(s->findRow("OUR")->tishiIndex, 2);
    EXPECT_EQ(price(), "150");
    // A level start sets the price back.
    s->playCurLevelGame();
    EXPECT_EQ(price(), "60");
}

TEST(LevelPlay, AHintWithoutEnoughCoinsOpensTheShopAndTakesNothing) {
    Game g;
    g.startLevel(1);
    auto s = g.screen();
    GameData::set(ID_CoinNum, 59);
    g.effects();
    g.run("tap GameLevel.Scene.bg.btnpanel.tishi");
    EXPECT_EQ(GameData::get(ID_CoinNum), 59);
    EXPECT_TRUE(contains(s->requestedViews(), "ShopDialog"));
    EXPECT_EQ(s->findRow("OR")->tishiIndex, 1);
    EXPECT_EQ(s->tishiPrice, -60);
    EXPECT_TRUE(contains(g.effects(), "sound/prop.mp3"));
}

TEST(LevelPlay, SlidingBackTakesOnlyTheLastTileOff) {
    // Level 1 plate: R, U, O on slots 1, 2, 3.
    Game g;
    g.startLevel(1);
    auto s = g.screen();
    auto at = [&](int slot) {
        auto p = MainScene::slotsFor(3)[static_cast<size_t>(slot - 1)];
        auto w = s->Letterbg.lock()->convertToWorldSpace(p);
        return std::to_string(w.x) + " " + std::to_string(w.y);
    };
    g.run("down " + at(1) + "\nmove " + at(2) + "\nmove " + at(1));
    EXPECT_EQ(s->getCurWord(), "R");
    g.run("move " + at(2) + "\nmove " + at(3) + "\nmove " + at(1));
    EXPECT_EQ(s->getCurWord(), "RUO");  // R is not the next-to-last tile
    g.run("move " + at(2));
    EXPECT_EQ(s->getCurWord(), "RU");
    g.run("up " + at(2));
    EXPECT_TRUE(s->curWord.empty());

    // A single tile dragged off: no judging, no sound, the bubble rests in brown.
    g.effects();
    g.run("down " + at(3) + "\nmove 360 60\nup 360 60");
    EXPECT_TRUE(g.effects().empty());
    EXPECT_EQ(s->comboNum, 0);

    // Down outside every tile starts an empty trace that can reach tiles.
    g.run("down 360 60\nmove " + at(3) + "\nmove " + at(2) + "\nmove " + at(1) + "\nup " + at(1));
    EXPECT_EQ(s->Score, 200 + 20);  // OUR
}

TEST(LevelPlay, ATraceCanUseBothTilesOfADoubledLetter) {
    // Level 3: F, F, O -> OF, OFF.
    Game g;
    g.startLevel(3);
    auto s = g.screen();
    g.run("trace OFF\nwait 0.5");
    EXPECT_TRUE(s->findRow("OFF")->isShow);
}

TEST(LevelPlay, ShuffleWaitsForTilesAtRestAndKeepsEverySlot) {
    Game g;
    g.run("frames 1");
    engine::SettingsStore::instance().putBool("GameLevelFist", false);
    g.run("level 18\nframes 3");
    auto s = g.screen();
    ASSERT_TRUE(s);
    std::vector<engine::Vec2> before;
    for (auto &t : s->Letters) before.push_back(t->getPosition());
    // Still popping in: the sound plays, nothing moves.
    g.effects();
    s->rePutLetters();
    g.run("wait 0.7");
    EXPECT_TRUE(contains(g.effects(), "sound/change.mp3"));
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(s->Letters[i]->getPosition(), before[i]);

    // Several shuffles: the tiles always end on the four slots, upright.
    for (int k = 0; k < 4; ++k) {
        g.run(
            "tap GameLevel.Scene.bg.btnpanel.reset\nwait 0.3\n"
            "tap GameLevel.Scene.bg.btnpanel.reset\nwait 0.5");
        std::vector<engine::Vec2> slots = MainScene::slotsFor(4);
        for (auto &t : s->Letters) {
            auto it = std::find(slots.begin(), slots.end(), t->getPosition());
            ASSERT_NE(it, slots.end());
            slots.erase(it);
            EXPECT_EQ(t->getRotation(), 0);
        }
    }
}

TEST(LevelPlay, BackKeyOpensTheSettingsAndTheEndOfTheLastLevelStays) {
    Game g;
    g.run("frames 1");
    Open_level = 151;
    g.startLevel(150);
    auto s = g.screen();
    g.run("back\nwait 1");
    EXPECT_TRUE(contains(s->requestedViews(), "SettingDialog"));
    if (s->getChildByName("SettingDialog")) {
        // Pressed again it closes the open settings; a third time opens them.
        g.run("back\nwait 1");
        EXPECT_FALSE(s->getChildByName("SettingDialog"));
        g.run("back\nwait 1");
        EXPECT_TRUE(s->getChildByName("SettingDialog"));
    }
    // There is no level after the last: nothing changes.
    EXPECT_FALSE(s->nextLevel());
    EXPECT_EQ(cur_level, 150);
    EXPECT_TRUE(s->isPassLevel());
}

}  // namespace

namespace {

TEST(LevelPlay, ACancelledTouchDropsTheTraceUnjudged) {
    Game g;
    g.startLevel(1);
    auto s = g.screen();
    auto plate = s->Letterbg.lock();
    const auto &slots = MainScene::slotsFor(3);
    auto &d = g.drv();
    d.down(plate->convertToWorldSpace(slots[2]));
    d.move(plate->convertToWorldSpace(slots[0]));
    ASSERT_EQ(s->getCurWord(), "OR");
    g.effects();
    engine::Director::getInstance().queueTouch(engine::TouchPhase::Cancelled,
                                               plate->convertToWorldSpace(slots[0]));
    g.run("frames 1");
    EXPECT_TRUE(s->curLetters.empty());
    for (auto &t : s->Letters) EXPECT_FALSE(t->isSelected);
    EXPECT_FALSE(s->findRow("OR")->isShow);
    EXPECT_TRUE(g.effects().empty());
    g.run("wait 0.5\ntrace OR\nwait 0.3");
    EXPECT_TRUE(s->findRow("OR")->isShow);
}

TEST(LevelPlay, TheMenuPlayButtonSpendsOneEnergyAndOpensTheLevel) {
    Game g;
    g.run("tap MenuScene.Scene.bg.playbtn\nwait 2");
    auto st = g.one("state");
    EXPECT_EQ(st["scene"], "GameLevel");
    EXPECT_EQ(st["curEnergy"], EnergyMax - 1);
    ASSERT_TRUE(g.screen());
    EXPECT_EQ(g.screen()->Words, (std::vector<std::string>{"OR", "OUR"}));
}

}  // namespace

namespace {

TEST(LevelPlay, NextAndReplayFromTheResultDialogPlayOnTheSameScreen) {
    Game g;
    g.startLevel(1);
    auto s = g.screen();
    g.run("trace OR\nwait 0.3\ntrace OUR\nwait 5");
    ASSERT_TRUE(s->getChildByName("GameEnd"));
    g.run("tap GameLevel.GameEnd.Layer.bg.bg.nextbtn\nwait 1");
    EXPECT_EQ(g.screen(), s);
    EXPECT_EQ(cur_level, 2);
    EXPECT_FALSE(s->getChildByName("GameEnd"));
    EXPECT_TRUE(s->GameIng);
    EXPECT_EQ(s->Words, (std::vector<std::string>{"TO", "TOO"}));
    EXPECT_EQ(s->Score, 0);
    g.run("trace TO\nwait 0.3\ntrace TOO\nwait 5");
    EXPECT_EQ(Open_level, 3);
    ASSERT_TRUE(s->getChildByName("GameEnd"));
    g.run("tap GameLevel.GameEnd.Layer.bg.bg.replaybtn\nwait 1");
    EXPECT_EQ(cur_level, 2);
    EXPECT_TRUE(s->GameIng);
    EXPECT_FALSE(s->findRow("TO")->isShow);
    EXPECT_EQ(s->Letters.size(), 3u);
}

}  // namespace
