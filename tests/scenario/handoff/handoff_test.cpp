// Hand-offs to the host through the interstitial advert: every button that
// hands off does so once, an answer for a screen that is gone is dropped, a
// host that never answers is waited for 30 s, and the main menu's start
// guard covers play, daily and the back key.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver_output.h"
#include "login_bonus.h"

#include "GameProgram.h"
#include "driver/Runner.h"
#include "engine/settings_store.h"

using nlohmann::json;

namespace {

using drivertest::find;
using drivertest::lines;

const std::string kMenu = "MenuScene.Scene.bg.";
const std::string kSettings = "GameLevel.SettingDialog.Layer.bg.bg.";
const std::string kResult = "GameLevel.GameEnd.Layer.bg.bg.";

class HandOff : public ::testing::Test {
public:  // the table of buttons drives the fixture
    void SetUp() override {
        std::vector<std::string> errors;
        opts = driver::parseOptions({"--headless", "--clock", "2026-03-07T10:00:00", "--strict",
                                     "--seed", "1", "--host", "fake"},
                                    errors);
        ASSERT_TRUE(errors.empty());
        storeDir = loginbonus::receivedToday(opts);
        session = std::make_unique<driver::Session>(opts, makeGameProgram(opts));
        ASSERT_TRUE(session->start());
        // Daily mode open, the first-play help seen.
        engine::SettingsStore::instance().putInteger("Open_level", 16);
        engine::SettingsStore::instance().putBool("GameLevelFist", false);
        run("restart\nframes 2\n");
    }

    std::vector<json> run(const std::string &script) {
        return lines(drivertest::runScript(*session, script));
    }
    // The fake host invokes the last interstitial handle it holds; false
    // when it holds none.
    bool answerAdvert() {
        int status = -1;
        session->run("host showInterstitialAdvRun\n", &status);
        return status == 0;
    }
    json state() { return run("state\n").at(0); }
    // What a hand-off's continuation may change.
    json outcome() {
        json s = state();
        return {s["scene"],     s["cur_level"], s["Game_mode"],
                s["curEnergy"], s["GameData"],  has(s["scene"].get<std::string>(), "GameEnd")};
    }
    int callsOf(const std::string &method) {
        const json calls = run("hostcalls\n").at(0);
        int n = 0;
        for (const auto &c : calls) n += c["method"] == method ? 1 : 0;
        return n;
    }
    bool has(const std::string &path, const std::string &name) {
        return !find(run("dump " + path + "\n").at(0), name).is_null();
    }

    // The screens the hand-off buttons sit on.
    void onSettings() {
        run("level 3\nwait 1\ntap GameLevel.Scene.bg.menupanel.setting\nwait 1\n");
    }
    // A result dialog with its buttons shown.
    void onResult() { run("level 3\nwait 1\ngameend 3 300 300 10\nwait 4\n"); }

    driver::Options opts;
    std::unique_ptr<storefiles::TempDir> storeDir;
    std::unique_ptr<driver::Session> session;
};

// A button that hands off to the host, where it sits and what its
// continuation has done once it ran.
struct Button {
    const char *name;
    std::function<void(HandOff &)> reach;
    std::string path;
    std::function<bool(HandOff &)> done;
};

bool sceneIs(HandOff &t, const char *name) { return t.state()["scene"] == name; }

const std::vector<Button> &buttons() {
    static const std::vector<Button> b{
        {"menu play", [](HandOff &) {}, kMenu + "playbtn",
         [](HandOff &t) { return sceneIs(t, "GameLevel"); }},
        // The daily play screen comes later: the start is seen by its mode.
        {"menu daily", [](HandOff &) {}, kMenu + "dailybtn",
         [](HandOff &t) { return t.state()["Game_mode"] == 2; }},
        {"settings home", [](HandOff &t) { t.onSettings(); }, kSettings + "homebtn",
         [](HandOff &t) { return sceneIs(t, "MenuScene"); }},
        {"settings levels", [](HandOff &t) { t.onSettings(); }, kSettings + "levelbtn",
         [](HandOff &t) { return sceneIs(t, "LevelScene"); }},
        {"result next", [](HandOff &t) { t.onResult(); }, kResult + "nextbtn",
         [](HandOff &t) { return !t.has("GameLevel", "GameEnd"); }},
        {"result replay", [](HandOff &t) { t.onResult(); }, kResult + "replaybtn",
         [](HandOff &t) { return !t.has("GameLevel", "GameEnd"); }},
        {"result main", [](HandOff &t) { t.onResult(); }, kResult + "mainbtn",
         [](HandOff &t) { return sceneIs(t, "MenuScene"); }},
    };
    return b;
}

TEST_F(HandOff, EachButtonTappedTwiceHandsOffOnce) {
    for (const auto &b : buttons()) {
        SCOPED_TRACE(b.name);
        run("restart\nframes 2\nhostanswer InterstitialAdvisLoad true\n");
        b.reach(*this);
        // The second tap lands while the first waits for the advert (the
        // menu's play waits 0.6 s before it asks).
        run("tap " + b.path + "\nframes 1\ntap " + b.path + "\nwait 1\n");
        EXPECT_EQ(callsOf("showInterstitialAdvRun"), 1);
        EXPECT_TRUE(answerAdvert());
        run("wait 1\n");
        EXPECT_TRUE(b.done(*this));
        EXPECT_FALSE(answerAdvert()) << "a second hand-off is waiting";
    }
}

TEST_F(HandOff, AnAnswerForAScreenThatIsGoneIsDropped) {
    // Home asked for from one settings dialog, the level list from a second
    // one opened after the back key closed the first: the host answers the
    // level list, then home.
    run("hostanswer InterstitialAdvisLoad true\n");
    onSettings();
    run("tap " + kSettings + "homebtn\nwait 0.5\nback\nwait 0.5\n" +
        "tap GameLevel.Scene.bg.menupanel.setting\nwait 1\ntap " + kSettings +
        "levelbtn\nwait 0.5\n");
    ASSERT_TRUE(answerAdvert());
    run("wait 1\n");
    ASSERT_TRUE(sceneIs(*this, "LevelScene"));
    ASSERT_TRUE(answerAdvert());
    run("wait 1\n");
    EXPECT_TRUE(sceneIs(*this, "LevelScene"));

    // The back key handed to the host on one menu, answered on the next.
    run("restart\nframes 2\nback\nframes 1\ntap " + kMenu + "playbtn\nwait 2\n" +
        "tap GameLevel.Scene.bg.menupanel.setting\nwait 1\ntap " + kSettings +
        "homebtn\nwait 1\nhost onKeyDownBack\nwait 1\n");
    ASSERT_TRUE(sceneIs(*this, "MenuScene"));
    EXPECT_FALSE(has("MenuScene", "ExitDialog"));
}

TEST_F(HandOff, ALateSecondHomeDoesNotUndoAPlayStart) {
    run("hostanswer InterstitialAdvisLoad true\n");
    onSettings();
    run("tap " + kSettings + "homebtn\nframes 1\ntap " + kSettings + "homebtn\nwait 0.5\n");
    ASSERT_TRUE(answerAdvert());
    run("wait 1\nhostanswer InterstitialAdvisLoad false\ntap " + kMenu + "playbtn\nwait 0.2\n");
    answerAdvert();  // none is left to answer once home is once-only
    run("wait 2\n");
    json s = state();
    EXPECT_EQ(s["scene"], "GameLevel");
    EXPECT_EQ(s["curEnergy"], 4);
}

TEST_F(HandOff, AHostThatNeverAnswersIsWaitedForThirtySeconds) {
    for (const auto &b : buttons()) {
        if (std::string(b.name) == "menu daily") continue;  // no screen to reach yet
        SCOPED_TRACE(b.name);
        run("restart\nframes 2\nhostanswer InterstitialAdvisLoad true\n");
        b.reach(*this);
        testing::internal::CaptureStderr();
        // The menu's play asks 0.6 s after the tap, the others at once.
        run("tap " + b.path + "\nwait 29.9\n");
        const bool early = b.done(*this);
        run("wait 1.5\n");
        const std::string log = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(early);
        EXPECT_TRUE(b.done(*this));
        EXPECT_NE(log.find("did not report the end of the advert"), std::string::npos);
        // The answer that comes later changes nothing.
        const json before = outcome();
        answerAdvert();
        run("wait 1\n");
        EXPECT_EQ(outcome(), before);
        EXPECT_TRUE(b.done(*this));
    }
}

TEST_F(HandOff, PlayAndDailyShareOneStartGuard) {
    struct Case {
        const char *name;
        bool advert;
        std::string taps;
        int spent, mode, adverts;
    };
    const std::string play = "tap " + kMenu + "playbtn\nframes 1\n";
    const std::string daily = "tap " + kMenu + "dailybtn\nframes 1\n";
    for (const auto &c : {
             // Within the 0.6 s of a play start.
             Case{"play daily play", false, play + daily + play, 1, 1, 0},
             // While the daily start waits for its advert.
             Case{"daily play", true, daily + "wait 0.5\n" + play, 0, 2, 1},
         }) {
        SCOPED_TRACE(c.name);
        run(std::string("restart\nframes 2\nhostanswer InterstitialAdvisLoad ") +
            (c.advert ? "true" : "false") + "\n");
        const int energy = state()["curEnergy"];
        run(c.taps + "wait 1\n");
        json s = state();
        EXPECT_EQ(energy - s["curEnergy"].get<int>(), c.spent);
        EXPECT_EQ(s["Game_mode"], c.mode);
        EXPECT_EQ(callsOf("showInterstitialAdvRun"), c.adverts);
        if (c.mode == 1) {
            run("wait 1\n");
            EXPECT_TRUE(sceneIs(*this, "GameLevel"));
            EXPECT_EQ(state()["Game_mode"], 1);
        }
    }
}

TEST_F(HandOff, BackKeyDoesNothingDuringAPlayStart) {
    struct Case {
        const char *name;
        bool advert;
        double backAt;  // seconds after the tap
    };
    for (const auto &c : {Case{"in the flight", false, 0.1}, Case{"near its end", false, 0.45},
                          Case{"waiting for the advert", true, 1.0}}) {
        SCOPED_TRACE(c.name);
        run(std::string("restart\nframes 2\nhostanswer InterstitialAdvisLoad ") +
            (c.advert ? "true" : "false") + "\ntap " + kMenu + "playbtn\nwait " +
            std::to_string(c.backAt) + "\nback\nframes 1\n");
        EXPECT_FALSE(has("MenuScene", "ExitDialog"));
        EXPECT_EQ(callsOf("onKeyDownBack"), 0);
        if (c.advert) answerAdvert();
        run("wait 1.5\n");
        EXPECT_TRUE(sceneIs(*this, "GameLevel"));
    }
}

}  // namespace
