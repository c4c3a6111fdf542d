// The game while its window is away (focus lost or minimised): the menu's
// clocks and the music are held, the wall clock is not, so energy that came
// back meanwhile is there on return, as after the phone's background.
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "driver_output.h"

#include "GameProgram.h"
#include "driver/Runner.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/settings_store.h"

namespace {

using drivertest::find;
using drivertest::lines;

void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
}

TEST(Background, HoldsTheMenuAndItsMusicAndCatchesTheEnergyUpOnReturn) {
    std::vector<std::string> errors;
    auto opts =
        driver::parseOptions({"--headless", "--clock", "2026-03-07T10:00:00", "--strict"}, errors);
    ASSERT_TRUE(errors.empty());
    driver::Session s(opts, makeGameProgram(opts));
    ASSERT_TRUE(s.start());
    // Energy 4 with 100 s to the fifth unit.
    const long long now = static_cast<long long>(*opts.clock);
    engine::SettingsStore::instance().putString("EnergySystem", std::to_string(now) + ",100,4");
    const char *energy = "dump MenuScene.Scene.bg.systempanel.energy\n";
    auto before = lines(s.run(std::string("restart\nwait 2\nsounds\n") + energy));
    ASSERT_EQ(before.size(), 2u);
    ASSERT_EQ(before[0]["music"], "sound/music.mp3");
    EXPECT_EQ(find(before[1], "time")["text"], "01:39");

    auto &director = engine::Director::getInstance();
    for (Uint8 away : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED}) {
        SCOPED_TRACE(static_cast<int>(away));
        pushWindowEvent(away);
        s.run("frames 1\n");
        const double held = director.getTotalTime();
        const unsigned long frames = director.getTotalFrames();
        // 60 s away: nothing on the menu moves, the music waits.
        auto out = lines(s.run(std::string("wait 60\nstate\n") + energy));
        ASSERT_EQ(out.size(), 2u);
        EXPECT_EQ(director.getTotalTime(), held);
        EXPECT_EQ(director.getTotalFrames(), frames);
        EXPECT_TRUE(engine::AudioEngine::instance().isPaused());
        EXPECT_EQ(out[0]["curEnergy"], 4);
        EXPECT_EQ(find(out[1], "time")["text"], find(before[1], "time")["text"]);

        pushWindowEvent(away == SDL_WINDOWEVENT_FOCUS_LOST ? SDL_WINDOWEVENT_FOCUS_GAINED
                                                           : SDL_WINDOWEVENT_RESTORED);
        s.run("wait 1.5\n");
        EXPECT_FALSE(engine::AudioEngine::instance().isPaused());
        EXPECT_GT(director.getTotalFrames(), frames);
        before = lines(s.run(std::string("sounds\n") + energy));
    }
    // Two minutes away in all: the unit due after 100 s came in the meantime.
    auto back = lines(s.run(std::string("state\n") + energy));
    EXPECT_EQ(back[0]["curEnergy"], 5);
    EXPECT_EQ(find(back[1], "time")["text"], "full");
    // The track was held, not stopped: the same one plays on.
    EXPECT_EQ(before[0]["music"], "sound/music.mp3");
}

}  // namespace
