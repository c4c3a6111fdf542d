// The main menu on a fresh store and across a restart, played through the
// driver commands in process.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "driver_output.h"

#include "GameProgram.h"
#include "driver/Runner.h"
#include "engine/settings_store.h"

using nlohmann::json;

namespace {

using drivertest::find;
using drivertest::lines;

driver::Options headless(const std::string &frame = "720x1280") {
    std::vector<std::string> errors;
    auto o = driver::parseOptions(
        {"--headless", "--frame", frame, "--clock", "2026-03-07T10:00:00", "--strict"}, errors);
    EXPECT_TRUE(errors.empty());
    return o;
}

TEST(MenuScene, FreshStoreShowsStartingValuesAndWritesTheEnergyRecord) {
    auto opts = headless();
    driver::Session s(opts, makeGameProgram(opts));
    ASSERT_TRUE(s.start());
    int status = -1;
    auto out =
        lines(s.run("frames 2\ndump MenuScene.Scene.bg.systempanel\nstore\nstate\n", &status));
    ASSERT_EQ(status, 0);
    ASSERT_EQ(out.size(), 3u);
    const json &bar = out[0];
    EXPECT_EQ(find(find(bar, "coinnum"), "num")["text"], "500");
    EXPECT_EQ(find(find(bar, "energy"), "num")["text"], "5");
    EXPECT_EQ(find(find(bar, "energy"), "time")["text"], "full");
    EXPECT_EQ(find(find(bar, "Level"), "num")["text"], "Lv.1");
    EXPECT_EQ(find(bar, "LoadingBar")["percent"], 0.0);
    EXPECT_FALSE(find(bar, "loadtext")["visible"]);

    // Full energy: the clock of now, a countdown of 720 and 5 units.
    const json &store = out[1];
    ASSERT_TRUE(store.contains("EnergySystem"));
    EXPECT_EQ(store["EnergySystem"]["kind"], "text");
    std::string rec = store["EnergySystem"]["value"];
    EXPECT_EQ(rec.substr(rec.find(',')), ",720,5");
    EXPECT_EQ(out[2]["scene"], "MenuScene");
}

TEST(MenuScene, EnergySpentWhileClosedRefillsOnReturn) {
    auto opts = headless();
    driver::Session s(opts, makeGameProgram(opts));
    ASSERT_TRUE(s.start());
    // Energy 3 with 100 s left when the game is closed for 1000 s: one unit
    // for the whole 720 s, the other 280 s run the countdown below zero, a
    // second unit comes and 540 s are left.
    long long now = static_cast<long long>(*opts.clock);
    engine::SettingsStore::instance().putString("EnergySystem", std::to_string(now) + ",100,3");
    auto out =
        lines(s.run("clock advance 1000\nrestart\nstate\n"
                    "dump MenuScene.Scene.bg.systempanel.energy\nwait 1\nstate\n"));
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0]["curEnergy"], 5);
    EXPECT_EQ(out[0]["CountdownTime"], 540);
    EXPECT_EQ(find(out[1], "time")["text"], "09:00");
    // On the next second the display finds energy full.
    EXPECT_EQ(out[2]["CountdownTime"], 720);
    EXPECT_EQ(find(out[1], "num")["text"], "5");
}

TEST(MenuScene, TallFramesFitByHeightAndMoveTheButtonsUp) {
    auto opts = headless("1080x2340");
    driver::Session s(opts, makeGameProgram(opts));
    ASSERT_TRUE(s.start());
    auto out = lines(s.run("frames 1\nstate\ndump MenuScene.Scene.bg.playbtn\n"));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_NEAR(out[0]["Screen_Size"][0].get<double>(), 590.77, 0.01);
    EXPECT_NEAR(out[0]["ScaleWidth"].get<double>(), 0.8205, 1e-3);
    EXPECT_EQ(out[0]["ScaleHeight"], 1.0);
    // The play button sits 60 higher than its layout place, at the screen's centre line.
    EXPECT_EQ(out[1]["y"], 540.0);
    EXPECT_NEAR(out[1]["x"].get<double>(), 590.77 / 2, 0.01);
}

}  // namespace

namespace {

TEST(MenuScene, FinishedCoinPurchaseCountsTheCoinLabelUp) {
    std::vector<std::string> errors;
    auto opts = driver::parseOptions({"--headless", "--host", "fake", "--strict"}, errors);
    driver::Session s(opts, makeGameProgram(opts));
    ASSERT_TRUE(s.start());
    auto out =
        lines(s.run("frames 2\nhost buyCoinFinish 3\nframes 3\n"
                    "dump MenuScene.Scene.bg.systempanel.coinnum.num\nwait 2\n"
                    "host buyCoinFinish 7\nhost buyCoinFinish \"-1\"\nframes 1\n"
                    "dump MenuScene.Scene.bg.systempanel.coinnum.num\nstate\n"));
    ASSERT_EQ(out.size(), 3u);
    // 500 + 1375: three ticks of 96 on the way, then the full count.
    EXPECT_EQ(out[0]["text"], "596");
    EXPECT_EQ(out[1]["text"], "1875");
    // Pack 7 and -1 are not packs: nothing more is credited.
    EXPECT_EQ(out[2]["GameData"][1], 1875);
}

}  // namespace
