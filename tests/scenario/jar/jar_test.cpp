// The bonus-word jar dialog over the current screen, driven in process: the
// count and its bar, emptying a full jar into a bigger one, and the word boxes.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver_output.h"

#include "GameProgram.h"
#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "data/Constants.h"
#include "dialog/BoundsDialog.h"
#include "driver/Runner.h"
#include "engine/settings_store.h"
#include "packages/mvc/AppBase.h"

using nlohmann::json;

namespace {

using drivertest::find;
using drivertest::lines;

const std::string kBox = "MenuScene.BoundsDialog.Layer.Panel.bg";

class JarTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        auto opts = driver::parseOptions({"--headless", "--strict"}, errors);
        ASSERT_TRUE(errors.empty());
        session_ = std::make_unique<driver::Session>(opts, makeGameProgram(opts));
        ASSERT_TRUE(session_->start());
        run("frames 2\n");
    }

    // Opens the jar as the play screen does, over the current screen.
    void open(long long count, int stage, const std::vector<std::string> &found, int total) {
        BoundsWordNum = count;
        BoundsNumIndex = stage;
        BoundsWords = found;
        auto view = AppBase::currentScreen()->addView("BoundsDialog");
        std::static_pointer_cast<BoundsDialog>(view)->initData(static_cast<int>(count), found,
                                                               total);
        run("wait 1\n");
    }

    std::string run(const std::string &script) { return drivertest::runScript(*session_, script); }
    json one(const std::string &script) { return drivertest::oneAnswer(*session_, script); }
    json box() { return one("dump " + kBox + "\n"); }
    json store() { return one("store\n"); }

    // What the jar shows, in one place for the table below.
    struct Look {
        std::string title2, barText;
        double percent;
        bool collectable;
    };
    void expectLook(const Look &want) {
        json b = box();
        EXPECT_EQ(find(b, "titlenum2")["text"], want.title2);
        EXPECT_EQ(find(find(b, "loadingbar"), "Text")["text"], want.barText);
        EXPECT_DOUBLE_EQ(find(b, "LoadingBar")["percent"].get<double>(), want.percent);
        json coin = find(b, "coin");
        EXPECT_EQ(coin["touch"], want.collectable);
        bool glow = false, light = false;
        std::string image;
        for (const auto &c : coin["children"]) {
            if (c["name"] == "guang") glow = true;
            if (c["name"] == "light") light = true;
            if (c["name"] == "coin") image = c["image"];
        }
        EXPECT_EQ(glow, want.collectable);
        EXPECT_EQ(light, want.collectable);
        EXPECT_EQ(image, want.collectable ? "MainScene/collect_bottles1.png"
                                          : "BoundsDialog/word_letter_box.png");
    }
    void tapJar() { run("tap " + kBox + ".coin\nframes 2\n"); }

    std::unique_ptr<driver::Session> session_;
};

TEST_F(JarTest, ANewPlayersFullJarEmptiesIntoTheNextSize) {
    open(2, 1, {"AT", "TO"}, 3);
    EXPECT_EQ(find(box(), "titlenum")["text"], "Jar progress");
    expectLook({"2/2", "2/2", 100, true});
    const long long coins = GameData::get(ID_CoinNum);
    tapJar();
    // Redrawn against the size just emptied; the next size is 5.
    expectLook({"0/2", "0/2", 0, false});
    EXPECT_EQ(BoundsWordNum, 0);
    EXPECT_EQ(BoundsNumIndex, 2);
    json st = store();
    EXPECT_EQ(st["BoundsDataNum"]["value"], 0);
    EXPECT_EQ(st["BoundsNumIndex"]["value"], 2);
    // The payout is in the saved statistics before the coin flies.
    EXPECT_EQ(GameData::get(ID_CoinNum), coins + 2 * BoundsDialog::kCoinsPerWord);
    EXPECT_EQ(st["GameData"]["value"], GameData::record());

    // A plain jar takes no touch.
    tapJar();
    EXPECT_EQ(BoundsWordNum, 0);

    // Closed, then reopened: 0 of 5.
    run("tap " + kBox + ".closebtn\nwait 0.5\n");
    EXPECT_EQ(AppBase::currentScreen()->getChildByName("BoundsDialog"), nullptr);
    open(BoundsWordNum, BoundsNumIndex, BoundsWords, 3);
    expectLook({"0/5", "0/5", 0, false});
}

TEST_F(JarTest, AnOverfullJarEmptiesTwiceAndTheLastSizeStays) {
    open(12, 1, {}, 0);
    expectLook({"12/2", "12/2", 100, true});
    tapJar();
    expectLook({"10/2", "10/2", 100, true});
    EXPECT_EQ(BoundsNumIndex, 2);
    tapJar();
    expectLook({"5/5", "5/5", 100, false});
    EXPECT_EQ(BoundsWordNum, 5);
    EXPECT_EQ(BoundsNumIndex, 3);
    run("tap " + kBox + ".closebtn\nwait 0.5\n");

    // At the last size (and from a damaged stage past it) the size stays 25.
    for (int stage : {6, 9}) {
        SCOPED_TRACE("stage " + std::to_string(stage));
        open(55, stage, {}, 0);
        expectLook({"55/25", "55/25", 100, true});
        tapJar();
        expectLook({"30/25", "30/25", 100, true});
        EXPECT_EQ(BoundsNumIndex, 6);
        EXPECT_EQ(store()["BoundsNumIndex"]["value"], 6);
        run("tap " + kBox + ".closebtn\nwait 0.5\n");
    }
}

TEST_F(JarTest, FoundWordsAreSpelledAndMissingOnesAreEmptyBoxesInWrappedRows) {
    open(1, 1, {"ABCD", "EFGH", "IJK"}, 5);
    json words = find(box(), "wordNode");
    ASSERT_EQ(words["children"].size(), 5u);
    const double ox = words["x"], oy = words["y"];
    struct Want {
        std::string name;
        double x, y, w;
        size_t letters;
    };
    // Widths 30 + 35 per letter; a 100-wide empty box would pass 525 after
    // 380 + 135 + 20, so it starts the next row, 80 lower.
    const std::vector<Want> want{{"ABCD", 0, 0, 170, 4},
                                 {"EFGH", 190, 0, 170, 4},
                                 {"IJK", 380, 0, 135, 3},
                                 {"empty", 0, -80, 100, 0},
                                 {"empty", 120, -80, 100, 0}};
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("box " + std::to_string(i));
        const json &b = words["children"][i];
        EXPECT_EQ(b["name"], want[i].name);
        EXPECT_EQ(b["type"], "Scale9Sprite");
        EXPECT_NEAR(b["x"].get<double>() - ox, want[i].x, 0.01);
        EXPECT_NEAR(b["y"].get<double>() - oy, want[i].y, 0.01);
        EXPECT_NEAR(b["w"].get<double>(), want[i].w, 0.01);
        EXPECT_NEAR(b["h"].get<double>(), 46, 0.01);
        ASSERT_EQ(b["children"].size(), want[i].letters);
        for (size_t k = 0; k < want[i].letters; ++k) {
            const json &l = b["children"][k];
            EXPECT_EQ(l["image"], "words/biscuit_" + want[i].name.substr(k, 1) + ".png");
            EXPECT_NEAR(l["sx"].get<double>(), 0.4, 1e-6);
        }
    }
    // Not full: the bar shows half.
    expectLook({"1/2", "1/2", 50, false});
}

TEST_F(JarTest, TheDimLayerClosesTheJarAndHelpNeedsAHelpPage) {
    open(0, 1, {}, 2);
    EXPECT_EQ(box()["name"], "bg");
    auto dialog = AppBase::currentScreen()->getChildByName("BoundsDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTag(), 888);

    // The help page opens over the screen while the jar hides.
    run("tap " + kBox + ".helpbtn\nframes 2\n");
    const bool hasHelp = AppBase::registry("app.dialog").find("HelpDialog") != nullptr;
    EXPECT_EQ(dialog->isVisible(), !hasHelp);
    if (hasHelp) {
        ASSERT_NE(AppBase::currentScreen()->getChildByName("HelpDialog"), nullptr);
        AppBase::currentScreen()->getChildByName("HelpDialog")->removeFromParent();
        dialog->setVisible(true);
    }

    // A touch on the dim layer, away from the box, closes the jar.
    run("down 360 20\nup 360 20\nwait 0.5\n");
    EXPECT_EQ(AppBase::currentScreen()->getChildByName("BoundsDialog"), nullptr);
}

// The jar as the level-mode play screen opens it: the open level's bonus
// word fills it, emptying pays coins that fly to the screen's counter, and
// the help page comes and goes over it.
TEST_F(JarTest, OnThePlayScreenAFoundBonusWordFillsTheJarAndEmptyingPaysTheCounter) {
    auto &store = engine::SettingsStore::instance();
    store.putInteger("Open_level", 11);
    store.putInteger("BoundsDataNum", 1);
    store.putBool("GameLevelFist", false);
    run("restart\nframes 2\nlevel 11\nwait 1\n");
    auto closeHelp = [&] {
        auto screen = AppBase::currentScreen();
        if (screen && screen->getChildByName("HelpDialog"))
            run("tap GameLevel.HelpDialog.Layer.Panel.bg.closebtn\nwait 0.6\n");
    };
    closeHelp();
    run("trace AW\nwait 1\n");
    closeHelp();
    ASSERT_EQ(BoundsWordNum, 2);
    run("tap GameLevel.Scene.bg.bounds\nwait 1\n");
    const std::string jar = "GameLevel.BoundsDialog.Layer.Panel.bg";
    json b = one("dump " + jar + "\n");
    EXPECT_EQ(find(b, "titlenum2")["text"], "2/2");
    json words = find(b, "wordNode");
    ASSERT_EQ(words["children"].size(), 1u);
    EXPECT_EQ(words["children"][0]["name"], "AW");

    const long long coins = GameData::get(ID_CoinNum);
    run("tap " + jar + ".coin\nwait 2.5\n");
    EXPECT_EQ(GameData::get(ID_CoinNum), coins + 2 * BoundsDialog::kCoinsPerWord);
    EXPECT_EQ(BoundsWordNum, 0);
    EXPECT_EQ(one("dump GameLevel.Scene.bg.menupanel.coinnum\n")["children"][0]["text"],
              std::to_string(coins + 2 * BoundsDialog::kCoinsPerWord));

    // Help: the jar hides under page 5 and shows again when it closes.
    run("tap " + jar + ".helpbtn\nwait 1\n");
    auto screen = AppBase::currentScreen();
    auto dialog = screen->getChildByName("BoundsDialog");
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_NE(screen->getChildByName("HelpDialog"), nullptr);
    run("tap GameLevel.HelpDialog.Layer.Panel.bg.closebtn\nwait 0.6\n");
    EXPECT_EQ(screen->getChildByName("HelpDialog"), nullptr);
    EXPECT_TRUE(dialog->isVisible());
}

}  // namespace

// A tap on a found word of the jar opens its card over the jar; a slide that
// starts on a word scrolls the list and opens nothing; an empty box is no word.
TEST_F(JarTest, ATapOnAFoundWordOpensItsCardOverTheJar) {
    open(2, 1, {"CAT", "SEA"}, 3);
    auto screen = AppBase::currentScreen();
    const std::string words = kBox + ".wordlist.wordItem.wordNode.";
    run("tap " + words + "empty\nwait 0.5\n");
    EXPECT_EQ(screen->getChildByName("WordCard"), nullptr);
    json sea = find(box(), "SEA");
    const double x = sea["x"].get<double>() + 30, y = sea["y"].get<double>();
    std::ostringstream slide;
    // 20 units along the word: still on it, but more than a tap's wobble.
    slide << "down " << x << " " << y << "\nmove " << x + 20 << " " << y << "\nup " << x + 20
          << " " << y << "\nwait 0.5\n";
    run(slide.str());
    EXPECT_EQ(screen->getChildByName("WordCard"), nullptr);
    run("tap " + words + "SEA\nwait 0.6\n");
    ASSERT_NE(screen->getChildByName("WordCard"), nullptr);
    json card = one("dump MenuScene.WordCard.Layer.layer.bg\n");
    EXPECT_EQ(find(card, "word")["text"], "SEA");
    EXPECT_EQ(find(card, "pos")["text"], "noun");
    // The card closes by a tap beside it; the jar stays open under it.
    run("down 360 20\nup 360 20\nwait 0.6\n");
    EXPECT_EQ(screen->getChildByName("WordCard"), nullptr);
    EXPECT_NE(screen->getChildByName("BoundsDialog"), nullptr);
}
