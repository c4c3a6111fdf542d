// A headless game on a fresh store, driven by script lines, with the live
// play screen at hand.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "driver_output.h"
#include "login_bonus.h"

#include "GameProgram.h"
#include "GameSystem/EnergySystem.h"
#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "driver/Driver.h"
#include "driver/Runner.h"
#include "engine/settings_store.h"
#include "engine/texture_cache.h"
#include "engine/widgets.h"
#include "entity/LevelWord.h"
#include "entity/LineNode.h"
#include "entity/Word.h"
#include "util/core.h"
#include "views/GameLevel.h"
#include "views/MainScene.h"

namespace playtest {

using nlohmann::json;

using drivertest::lines;

// Script-based helpers all go through run(), so a script error in any of them fails the test;
// drv() hands out the driver directly and skips that check.
class Game {
public:
    explicit Game(const std::string &frame = "720x1280") {
        std::vector<std::string> errors;
        // The fixed clock and seed keep date-dependent and random behaviour the same from run to
        // run; only the frame size varies by test.
        opts_ = driver::parseOptions({"--headless", "--frame", frame, "--clock",
                                      "2026-03-07T10:00:00", "--seed", "7", "--strict"},
                                     errors);
        EXPECT_TRUE(errors.empty());
        storeDir_ = loginbonus::receivedToday(opts_);
        session_ = std::make_unique<driver::Session>(opts_, makeGameProgram(opts_));
        // EXPECT rather than ASSERT, since gtest's fatal macros cannot be used in a constructor; a
        // failed start is recorded and construction carries on.
        EXPECT_TRUE(session_->start());
        run("frames 2");
    }
    // Runs script lines; fails the test on a script error.
    std::vector<json> run(const std::string &script) {
        // Starts at -1 so that a run which never sets the status also counts as failed.
        int status = -1;
        auto out = session_->run(script + "\n", &status);
        EXPECT_EQ(status, 0) << script;
        return lines(out);
    }
    // Keeps only the last output line; with no output the result is a null json, on which value()
    // throws.
    json one(const std::string &command) {
        auto v = run(command);
        return v.empty() ? json() : v.back();
    }
    driver::Driver &drv() { return session_->driver(); }
    // Null when no level is alive. Fetch it again after startLevel(), because a pointer kept from
    // before still holds the earlier screen.
    std::shared_ptr<GameLevel> screen() const { return GameLevel::self_.lock(); }
    // Starts level n after the first-visit help has been seen.
    void startLevel(int n) {
        run("frames 1");
        // Must come before the level command, or the first-visit help opens over the level; a test
        // that wants the help runs "level" itself.
        engine::SettingsStore::instance().putBool("GameLevelFist", false);
        run("level " + std::to_string(n) + "\nwait 0.6");
        // A failure here returns from this helper only, so the calling test continues with a null
        // screen().
        ASSERT_TRUE(screen());
    }
    std::vector<std::string> effects() {
        auto s = one("sounds");
        return s["effects"].get<std::vector<std::string>>();
    }

private:
    driver::Options opts_;
    // Declared before session_ so that it is destroyed after it: the store directory outlasts the
    // running game.
    std::unique_ptr<storefiles::TempDir> storeDir_;
    std::unique_ptr<driver::Session> session_;
};

inline bool contains(const std::vector<std::string> &v, const std::string &s) {
    return std::find(v.begin(), v.end(), s) != v.end();
}

}  // namespace playtest
