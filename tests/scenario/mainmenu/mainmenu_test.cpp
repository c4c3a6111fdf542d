// The main menu's buttons, its back key and the exit flow, the settings
// switches and the help pages, played through the driver commands in
// process.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver_output.h"
#include "login_bonus.h"

#include "GameProgram.h"
#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "dialog/HelpDialog.h"
#include "dialog/SettingDialog.h"
#include "driver/Runner.h"
#include "engine/settings_store.h"
#include "engine/texture_cache.h"
#include "packages/mvc/AppBase.h"
#include "util/UtilLanguage.h"
#include "views/MainScene.h"
#include "views/MenuScene.h"

using nlohmann::json;

namespace {

using drivertest::find;
using drivertest::lines;

// Every text shown under a node.
void texts(const json &node, std::vector<std::string> &out) {
    if (node.contains("text")) out.push_back(node["text"]);
    for (const auto &c : node["children"]) texts(c, out);
}

// A stand-in for a view that a later part of the game builds: opening it
// by name works and can be seen in the tree.
class StandIn : public ViewBase {
public:
    using ViewBase::ViewBase;
};

class Menu : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> errors;
        opts = driver::parseOptions(
            {"--headless", "--clock", "2026-03-07T10:00:00", "--strict", "--seed", "1"}, errors);
        ASSERT_TRUE(errors.empty());
        storeDir = loginbonus::receivedToday(opts);
        session = std::make_unique<driver::Session>(opts, makeGameProgram(opts));
        ASSERT_TRUE(session->start());
    }
    // Registers stand-ins for the named views (screens or dialogs).
    static void standIns(std::initializer_list<const char *> names) {
        for (const char *n : names) AppBase::registry("app.dialog").add<StandIn>(n);
    }
    std::vector<json> run(const std::string &script, int *status = nullptr) {
        return lines(session->run(script, status));
    }
    // Saves a value and starts the game again on it.
    void restartWith(const std::string &key, const std::string &value) {
        engine::SettingsStore::instance().putString(key, value);
        run("restart\n");
    }
    long long now() const { return static_cast<long long>(*opts.clock); }

    driver::Options opts;
    std::unique_ptr<storefiles::TempDir> storeDir;
    std::unique_ptr<driver::Session> session;
};

const char *const kBg = "MenuScene.Scene.bg";
const char *const kSetting = "MenuScene.SettingGame.Layer.bg.bg";
const char *const kHelp = "MenuScene.HelpDialog.Layer.Panel.bg";

TEST_F(Menu, LockedDailyButtonIsGreyAndTellsHowManyLevelsAreLeft) {
    // Tapped twice: the second notice replaces the first.
    auto out =
        run(std::string("frames 2\ndump ") + kBg + ".dailybtn\ntap " + kBg +
            ".dailybtn\nwait 0.5\ntap " + kBg + ".dailybtn\nframes 2\ndump MenuScene\nstate\n");
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0]["image"], "MenuScene/daily_button_grey.png");
    std::vector<std::string> shown;
    texts(out[1], shown);
    bool toast = false;
    for (const auto &t : shown) toast = toast || t.find("15") != std::string::npos;
    EXPECT_TRUE(toast) << "no bubble with the 15 levels to go";
    int notices = 0;
    for (const auto &c : out[1]["children"]) notices += c["name"] == "dailyLocked" ? 1 : 0;
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(out[2]["Game_mode"], 1);
    EXPECT_EQ(out[2]["scene"], "MenuScene");
}

TEST_F(Menu, PlayWithoutEnergyOpensTheEnergyShopAndSpendsNothing) {
    standIns({"BuyEnergy"});
    restartWith("EnergySystem", std::to_string(now()) + ",300,0");
    auto out = run(std::string("tap ") + kBg + ".playbtn\nwait 1\nstate\ndump MenuScene\n");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]["curEnergy"], 0);
    EXPECT_EQ(out[0]["scene"], "MenuScene");
    EXPECT_FALSE(find(out[1], "BuyEnergy").is_null());
    // The counter is hidden while the shop is up (the shop shows it again).
    EXPECT_FALSE(find(find(out[1], "systempanel"), "energy")["visible"]);
}

TEST_F(Menu, PlayAfterTheLastLevelStartsTheLastPlayedLevelAndSavesTheEnergy) {
    standIns({"GameLevel"});
    engine::SettingsStore::instance().putInteger("lastplay", 37);
    engine::SettingsStore::instance().putInteger("Open_level", 151);
    run("restart\n");
    auto out = run(std::string("tap ") + kBg + ".playbtn\nframes 1\nstate\ntap " + kBg +
                   ".playbtn\nwait 1.5\nstate\nstore\n");
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0]["cur_level"], 37);
    EXPECT_EQ(out[0]["Game_mode"], 1);
    EXPECT_EQ(out[0]["curEnergy"], 4);
    // A second press while the start is under way spends nothing more.
    EXPECT_EQ(out[1]["curEnergy"], 4);
    EXPECT_EQ(out[1]["scene"], "GameLevel");
    // Leaving the menu wrote the energy spent.
    std::string rec = out[2]["EnergySystem"]["value"];
    EXPECT_EQ(rec.substr(rec.rfind(',')), ",4");
}

// A closed dialog's pictures are let go of once it is gone; the menu's stay.
TEST_F(Menu, ClosedSettingsLetGoOfTheirPicturesAndTheMenuKeepsItsOwn) {
    auto &cache = engine::TextureCache::getInstance();
    run(std::string("tap ") + kBg + ".setbtn\nwait 1\n");
    ASSERT_TRUE(cache.hasTexture("Dialog/icon_music.png"));
    run("back\nwait 1\n");
    EXPECT_FALSE(cache.hasTexture("Dialog/icon_music.png"));
    EXPECT_TRUE(cache.hasTexture("MenuScene/play_button.png"));
    // Opened again, it shows its pictures as before.
    auto out = run(std::string("tap ") + kBg + ".setbtn\nwait 1\ndump " + kSetting + "\n");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(cache.hasTexture("Dialog/icon_music.png"));
}

TEST_F(Menu, BackKeyClosesTheSettingsOnlyThenOpensTheExitDialog) {
    auto out = run(std::string("tap ") + kBg + ".setbtn\nwait 1\nback\nwait 1\ndump MenuScene\n");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_TRUE(find(out[0], "SettingGame").is_null());
    EXPECT_TRUE(find(out[0], "ExitDialog").is_null());

    testing::internal::CaptureStderr();
    out = run("back\nwait 1\ndump MenuScene.ExitDialog.Layer.layer.bg\n");
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("exitDialog"), std::string::npos);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(find(out[0], "content")["text"], "Do you want to quit the game?");

    // A tap on the box itself keeps it; one on the dim layer beside it is "no",
    // and so is the no button.
    out =
        run("tap MenuScene.ExitDialog.Layer.layer.bg.content\nwait 1\ndump MenuScene\n"
            "down 360 1200\nup 360 1200\nwait 1\ndump MenuScene\n");
    EXPECT_FALSE(find(out[0], "ExitDialog").is_null());
    EXPECT_TRUE(find(out[1], "ExitDialog").is_null());
    out =
        run("back\nwait 1\ntap MenuScene.ExitDialog.Layer.layer.bg.nobtn\nwait 1\n"
            "dump MenuScene\n");
    EXPECT_TRUE(find(out[0], "ExitDialog").is_null());
    int status = -1;
    std::string printed = session->run(
        "back\nwait 1\ntap MenuScene.ExitDialog.Layer.layer.bg.yesbtn\necho after\n", &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(printed.find("after"), std::string::npos);
}

TEST_F(Menu, SoundSwitchClicksOnlyWhenSwitchedOn) {
    std::string sw = std::string(kSetting) + ".sound";
    auto out =
        run(std::string("tap ") + kBg + ".setbtn\nwait 1\nsounds\ntap " + sw +
            "\nwait 0.3\nsounds\ndump " + sw + "\ntap " + sw + "\nframes 1\nsounds\ntap " +
            kSetting + ".musicbtn\nwait 0.3\nsounds\nstore\ndump " + kSetting + ".musicbtn\n");
    ASSERT_EQ(out.size(), 7u);
    const std::string click = "sound/btnpress.mp3";
    // Switched off: no click at all.
    EXPECT_EQ(out[1]["effects"], json::array());
    EXPECT_EQ(out[2]["image"], "Dialog/off_dikuang.png");
    EXPECT_EQ(find(out[2], "icon")["x"].get<double>(),
              find(out[2], "sound")["x"].get<double>() - 118 + 40);
    // Switched on: the click right after.
    EXPECT_EQ(out[3]["effects"], json::array({click}));
    // Music: the click on touch-down, the switch saved.
    EXPECT_EQ(out[4]["effects"], json::array({click}));
    EXPECT_EQ(out[5]["IsMusic"]["value"], false);
    EXPECT_EQ(out[5]["IsSound"]["value"], true);
    EXPECT_EQ(out[6]["image"], "Dialog/off_dikuang.png");
}

TEST_F(Menu, HelpFromTheMenuStartsOnPageOneAndADoubleTapTurnsOnePage) {
    auto out = run(std::string("tap ") + kBg + ".setbtn\nwait 1\ntap " + kSetting +
                   ".helpbtn\nwait 1\ndump MenuScene\ntap " + kHelp + ".nextbtn\ntap " + kHelp +
                   ".nextbtn\nwait 1\ndump " + kHelp + "\n");
    ASSERT_EQ(out.size(), 2u);
    // The settings are hidden under the help.
    EXPECT_FALSE(find(out[0], "SettingGame")["visible"]);
    json box = find(out[0], "HelpDialog");
    EXPECT_EQ(find(box, "point_1")["image"], "Dialog/page_point_green.png");
    EXPECT_EQ(find(box, "point_2")["image"], "Dialog/page_point.png");
    EXPECT_FALSE(find(box, "prenext")["bright"]);
    EXPECT_FALSE(find(box, "prenext")["touch"]);
    EXPECT_EQ(find(box, "PageView")["children"].size(), 7u);

    EXPECT_EQ(find(out[1], "point_2")["image"], "Dialog/page_point_green.png");
    EXPECT_EQ(find(out[1], "point_3")["image"], "Dialog/page_point.png");
    EXPECT_TRUE(find(out[1], "prenext")["bright"]);
    EXPECT_TRUE(find(out[1], "nextbtn")["touch"]);

    // A swipe to the left turns to page 3; the points follow.
    out = run("down 600 700\nmove 450 700\nmove 300 700\nup 250 700\nwait 1\ndump " +
              std::string(kHelp) + "\n");
    EXPECT_EQ(find(out[0], "point_3")["image"], "Dialog/page_point_green.png");
    EXPECT_EQ(find(out[0], "point_2")["image"], "Dialog/page_point.png");

    // Closing the help shows the settings again.
    out = run(std::string("tap ") + kHelp + ".closebtn\nwait 1\ndump MenuScene\n");
    EXPECT_TRUE(find(out[0], "HelpDialog").is_null());
    EXPECT_TRUE(find(out[0], "SettingGame")["visible"]);
}

TEST_F(Menu, HelpDemonstrationTracesTheWordAgainAndAgain) {
    // Built twice (a second opener asking again): still one demonstration.
    run(std::string("tap ") + kBg + ".setbtn\nwait 1\ntap " + kSetting + ".helpbtn\n");
    auto help = std::dynamic_pointer_cast<HelpDialog>(
        AppBase::currentScreen()->getChildByName("HelpDialog"));
    ASSERT_TRUE(help);
    help->initData(2);
    std::string plate = std::string(kHelp) + ".PageView.page1.plate";
    // The hand reaches O 2.1 s into each 5.3 s round and D at 3.7 s.
    auto out = run("wait 2.5\ndump " + plate + "\nwait 5.3\ndump " + plate + "\nwait 1.7\ndump " +
                   plate + "\n");
    ASSERT_EQ(out.size(), 3u);
    int tilesW = 0, bubbles = 0;
    for (const auto &c : out[0]["children"]) {
        tilesW += c["name"] == "W" ? 1 : 0;
        bubbles += c["name"] == "bubble" ? 1 : 0;
    }
    EXPECT_EQ(tilesW, 1);
    EXPECT_EQ(bubbles, 1);
    auto shownSegments = [](const json &line) {
        int n = 0;
        for (const auto &seg : line["children"]) n += seg["visible"].get<bool>() ? 1 : 0;
        return n;
    };
    for (int i : {0, 1}) {
        EXPECT_TRUE(find(out[i], "line")["visible"]) << i;
        EXPECT_GT(shownSegments(find(out[i], "line")), 1) << i;
        json bubble = find(out[i], "bubble");
        EXPECT_TRUE(bubble["visible"]) << i;
        auto shown = [&](const char *letter) {
            json l = find(bubble, letter);
            return l["visible"].get<bool>() && l["opacity"].get<int>() > 0;
        };
        EXPECT_TRUE(shown("W")) << i;
        EXPECT_TRUE(shown("O")) << i;
        EXPECT_FALSE(shown("R")) << i;
        EXPECT_EQ(find(out[i], "W")["sx"], 1.2) << i;
    }
    // After the word is played: the line is gone and the tiles are back.
    EXPECT_FALSE(find(out[2], "line")["visible"]);
    EXPECT_EQ(find(out[2], "D")["sx"], 1.0);
}

TEST_F(Menu, DailyButtonStartsTodaysNextGradeOrTheCalendarWhenTodayIsDone) {
    standIns({"GameDaily", "DailyScene"});
    engine::SettingsStore::instance().putInteger("Open_level", 16);
    run("restart\n");
    auto out = run(std::string("tap ") + kBg + ".dailybtn\nwait 1\nstate\n");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]["Daily_data"], "20263");
    EXPECT_EQ(out[0]["Daily_day"], 7);
    EXPECT_EQ(out[0]["Daily_mon"], "March 7");
    EXPECT_EQ(out[0]["Daily_level"], 1);
    EXPECT_EQ(out[0]["Game_mode"], 2);
    EXPECT_EQ(out[0]["scene"], "GameDaily");
    // Daily mode costs no energy.
    EXPECT_EQ(out[0]["curEnergy"], 5);

    LevelData::saveDailyLevelData("20263", 7, 3);
    out = run(std::string("restart\ntap ") + kBg + ".dailybtn\nwait 1\nstate\n");
    EXPECT_EQ(out[0]["Daily_level"], 4);
    EXPECT_EQ(out[0]["Game_mode"], 1);
    EXPECT_EQ(out[0]["scene"], "DailyScene");
}

TEST_F(Menu, BadgeCountsWaitingRewardsAndFlightsCountTheCountersUp) {
    engine::SettingsStore::instance().putInteger("Open_level", 6);
    auto out = run("restart\nframes 1\ndump " + std::string(kBg) + ".achibtn\n");
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(find(out[0], "num")["text"], "1");
    EXPECT_TRUE(find(out[0], "red")["visible"]);

    // What the gift box does: the coins are paid, then five coins fly in.
    GameData::addCoin(120, true);
    MenuScene::addCoinAction({360, 400});
    out = run("frames 3\ndump " + std::string(kBg) + ".systempanel\nwait 2\ndump " +
              std::string(kBg) + ".systempanel\n");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(find(out[0], "coinnum")["children"].size(), 1u);  // flights ride on the bar
    EXPECT_EQ(find(find(out[0], "coinnum"), "num")["text"], "500");
    EXPECT_EQ(find(find(out[1], "coinnum"), "num")["text"], "620");
    EXPECT_EQ(out[1]["children"].size(), out[0]["children"].size() - 5);
}

// The in-game settings on a daily play screen (a stand-in here): no finish
// button, the level button leads to the calendar, the help opens on page 7.
TEST_F(Menu, InGameSettingsInDailyMode) {
    standIns({"GameDaily", "DailyScene"});
    engine::SettingsStore::instance().putInteger("Open_level", 16);
    run(std::string("restart\ntap ") + kBg + ".dailybtn\nwait 1\n");
    auto screen = AppBase::currentScreen();
    ASSERT_TRUE(screen);
    auto dialog = std::dynamic_pointer_cast<SettingDialog>(screen->addView("SettingDialog"));
    ASSERT_TRUE(dialog);
    dialog->initbtn2();
    const std::string box = "GameDaily.SettingDialog.Layer.bg.bg";
    const std::string help = "GameDaily.HelpDialog.Layer.Panel.bg";
    auto out = run("wait 1\ndump " + box + "\ntap " + box + ".helpbtn\nwait 1\ndump " + help +
                   "\ntap " + help + ".prenext\nwait 1\ndump " + help + "\n");
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(find(out[0], "exitbtn").is_null());
    EXPECT_EQ(find(out[0], "levelbtn")["image"], "Dialog/daily_button.png");
    EXPECT_EQ(find(out[0], "levelbtn")["x"], 360.0);
    EXPECT_EQ(find(out[0], "homebtn")["x"], 155.0);
    EXPECT_EQ(find(out[0], "countionbtn")["x"], 555.0);

    EXPECT_EQ(find(out[1], "point_7")["image"], "Dialog/page_point_green.png");
    EXPECT_EQ(find(out[1], "point_1")["image"], "Dialog/page_point.png");
    EXPECT_FALSE(find(out[1], "nextbtn")["bright"]);
    EXPECT_FALSE(find(out[1], "nextbtn")["touch"]);
    // Previous turns to page 6 and brings next back.
    EXPECT_EQ(find(out[2], "point_6")["image"], "Dialog/page_point_green.png");
    EXPECT_TRUE(find(out[2], "nextbtn")["bright"]);
    EXPECT_TRUE(find(out[2], "nextbtn")["touch"]);

    out = run("tap " + help + ".closebtn\nwait 1\ntap " + box + ".levelbtn\nwait 1\nstate\n");
    EXPECT_EQ(out[0]["scene"], "DailyScene");
}

// On the phone the host decides about the back key and the buttons reach it.
TEST(MenuOnThePhone, ButtonsAndTheBackKeyGoThroughTheHost) {
    std::vector<std::string> errors;
    auto opts = driver::parseOptions({"--headless", "--host", "fake", "--strict"}, errors);
    const auto storeDir = loginbonus::receivedToday(opts);
    driver::Session s(opts, makeGameProgram(opts));
    ASSERT_TRUE(s.start());
    auto methods = [](const json &calls) {
        std::vector<std::string> m;
        for (const auto &c : calls) m.push_back(c["method"]);
        return m;
    };
    using V = std::vector<std::string>;
    // No video ready at entry: the video button is hidden until the host says so.
    auto out = lines(s.run(std::string("frames 2\ndump ") + kBg +
                           ".radiobtn\nhostanswer isRadioLoaded true\nhost RadioLoaded\n"
                           "hostanswer getAppWallNum \"3\"\nhost GetAppNum\nwait 0.2\ndump " +
                           kBg + "\n"));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_FALSE(out[0]["visible"]);
    EXPECT_TRUE(find(out[1], "radiobtn")["visible"]);
    EXPECT_EQ(find(find(out[1], "giftbtn"), "Text")["text"], "3");
    EXPECT_TRUE(find(find(out[1], "giftbtn"), "red")["visible"]);

    struct Case {
        const char *button;
        V calls;
    };
    for (const auto &c : {Case{"giftbtn", {"appWallBtn", "getAppWallNum"}},
                          Case{"radiobtn", {"showRewardedVideoAd"}},
                          Case{"rankbtn", {"commit", "commit", "commit", "getAllLeaderboards"}}}) {
        auto calls = lines(s.run("hostcalls\n"));
        size_t before = calls[0].size();
        calls = lines(s.run(std::string("tap ") + kBg + "." + c.button + "\nhostcalls\n"));
        V m = methods(calls[0]);
        EXPECT_EQ(V(m.begin() + static_cast<long>(before), m.end()), c.calls) << c.button;
    }

    // With an advert ready, the level screen waits until the host is done with it.
    out = lines(s.run(std::string("hostanswer InterstitialAdvisLoad true\ntap ") + kBg +
                      ".playbtn\nwait 1\nstate\nhost showInterstitialAdvRun\nwait 1\nstate\n"));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]["scene"], "MenuScene");
    EXPECT_EQ(out[1]["scene"], "GameLevel");
    s.run("restart\nframes 2\n");

    // The back key hands the exit flow to the host, which runs it when it likes.
    out =
        lines(s.run("back\nframes 1\ndump MenuScene\nhost onKeyDownBack\nwait 1\n"
                    "dump MenuScene\nhostcalls\n"));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(find(out[0], "ExitDialog").is_null());
    EXPECT_FALSE(find(out[1], "ExitDialog").is_null());
    const json &last = out[2].back();
    EXPECT_EQ(last["method"], "scriptToLog");
    EXPECT_EQ(last["args"][0], "exitDialog");
}

// Finish now on the level-mode play screen: decided when the dialog opens.
TEST_F(Menu, FinishNowOnAPassedLevelAndOnTheOpenLevel) {
    struct Case {
        int openLevel, level;
        bool twoStars;  // the score has reached 2 stars before the dialog opens
        bool available;
    };
    const std::string box = "GameLevel.SettingDialog.Layer.bg.bg";
    for (const auto &c :
         {Case{5, 2, false, true}, Case{7, 7, false, false}, Case{7, 7, true, true}}) {
        SCOPED_TRACE("open " + std::to_string(c.openLevel) + " level " + std::to_string(c.level) +
                     (c.twoStars ? " two stars" : ""));
        engine::SettingsStore::instance().putInteger("Open_level", c.openLevel);
        engine::SettingsStore::instance().putBool("GameLevelFist", false);
        run("restart\nframes 1\nlevel " + std::to_string(c.level) + "\nwait 1\n");
        auto play = MainScene::self_.lock();
        ASSERT_TRUE(play);
        if (c.twoStars) play->Score = play->GoalScore;
        auto out = run("tap GameLevel.Scene.bg.menupanel.setting\nwait 1\ndump " + box +
                       ".exitbtn\ntap " + box + ".exitbtn\nwait 1\ndump GameLevel\n");
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(out[0]["image"], c.available ? "Dialog/next_level_button.png"
                                               : "Dialog/next_level_button_grey.png");
        EXPECT_EQ(find(out[1], "SettingDialog").is_null(), c.available);
        EXPECT_EQ(play->GameIng, !c.available);
        if (!c.available) {
            std::vector<std::string> shown;
            texts(find(out[1], "SettingDialog"), shown);
            EXPECT_NE(std::find(shown.begin(), shown.end(), Util::textOrEnglish(191)), shown.end());
        }
    }
}

}  // namespace
