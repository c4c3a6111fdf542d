// Frames of the real game as a player's machine draws them (release build,
// software renderer at 720 x 1280, every frame drawn, each case on a fresh
// store whose login bonus of the day was received): the idle menu, tracing
// on a six-letter plate, the level list dragged, a level's end and a dialog
// opening. Each timed frame is followed by one bare frame (clear, then copy
// one opaque full-screen texture) in the same process, so both sides see
// the same machine; the median, p95 and max of each are printed, and the
// ratio of the medians.
//
//   build/release/tests/bench/bench_screens [--rounds N] [--shots DIR] [--whole]
//
// --shots writes a screenshot of a frame each case times (look at them: a
// case must time the screen it names). --whole draws every frame whole (the
// output's damage tracking off), as before it drew only what changed; run
// both, one after the other, to compare. "redrawn" is the mean share of the
// output a frame cleared and drew again.
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "GameProgram.h"
#include "dialog/HelpDialog.h"
#include "driver/Driver.h"
#include "driver/Runner.h"
#include "engine/application.h"
#include "engine/renderer.h"
#include "engine/settings_store.h"
#include "entity/Tishi.h"
#include "entity/Word.h"
#include "trace_start.h"
#include "views/MainScene.h"

namespace {

using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The floor of the software renderer: what any frame costs at least.
struct BareCopy {
    SDL_Surface *out = nullptr;
    SDL_Renderer *r = nullptr;
    SDL_Texture *t = nullptr;

    BareCopy() {
        out = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
        r = out ? SDL_CreateSoftwareRenderer(out) : nullptr;
        t = r ? SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 720, 1280)
              : nullptr;
        if (!t) {
            std::fprintf(stderr, "bare frame: %s\n", SDL_GetError());
            std::exit(1);
        }
        std::vector<Uint32> px(720 * 1280);
        for (size_t i = 0; i < px.size(); ++i)
            px[i] = 0xFF000000u | static_cast<Uint32>(i * 2654435761u >> 8);
        SDL_UpdateTexture(t, nullptr, px.data(), 720 * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);
    }
    ~BareCopy() {
        SDL_DestroyTexture(t);
        SDL_DestroyRenderer(r);
        SDL_FreeSurface(out);
    }
    double frame() {
        auto t0 = Clock::now();
        SDL_RenderClear(r);
        SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_RenderFlush(r);
        return msSince(t0);
    }
};

struct Stats {
    double median = 0, p95 = 0, max = 0;
};

Stats stats(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p95 = v[std::min(v.size() - 1, v.size() * 95 / 100)];
    s.max = v.back();
    return s;
}

[[noreturn]] void fail(const std::string &why) {
    std::fprintf(stderr, "bench_screens: %s\n", why.c_str());
    std::exit(1);
}

bool whole = false;

// Each case's store, removed at the end.
std::vector<std::string> stores;

// A fresh store whose login bonus of the clock's day was received: the menu
// stands bare, as a player sees it after a day's first start, instead of
// under the login bonus dialog.
std::string storeOfTheDay() {
    const std::string path =
        (std::filesystem::temp_directory_path() /
         ("ww_bench_screens_" + std::to_string(::getpid()) + "_" +
          std::to_string(stores.size()) + ".db"))
            .string();
    stores.push_back(path);
    engine::SettingsStore(path).putString("LoginReceiveTime", "20261223,20261223");
    return path;
}

void removeStores() {
    std::error_code ec;
    for (const std::string &p : stores)
        for (const char *tail : {"", "-wal", "-shm", ".lock"})
            std::filesystem::remove(p + tail, ec);
}

std::unique_ptr<driver::Session> startGame() {
    std::vector<std::string> errors;
    auto opts = driver::parseOptions({"--headless", "--draw", "--frame", "720x1280", "--clock",
                                      "2026-12-23T10:00:00", "--seed", "1", "--store",
                                      storeOfTheDay()},
                                     errors);
    auto s = std::make_unique<driver::Session>(opts, makeGameProgram(opts));
    if (!s->start()) fail("the game did not start");
    if (whole) engine::Application::getInstance()->backend()->setDamageTracking(false);
    return s;
}

void run(driver::Session &s, const std::string &script) {
    int status = 0;
    s.run(script, &status);
    if (status != 0) fail("script failed: " + script);
}

// One case: `setup` once, then per round `prepare` (untimed) and `frames`
// timed frames, each drawn by `frame(i)`.
struct Case {
    const char *name;
    std::function<void(driver::Session &)> setup;
    std::function<void(driver::Session &)> prepare;
    std::function<void(driver::Session &, int)> frame;
    int frames;
};

// Tracing on level 106 (six letters, eight words) with the first visit's
// help closed: the finger slides between the second and third tile, so
// every frame lights or takes back a tile, redraws the line and respells
// the bubble.
struct Trace {
    engine::Vec2 b, c;
    void setup(driver::Session &s) {
        auto tiles = startTracingLevel106(s);
        if (!tiles) fail("level 106 does not show the traced tiles under a closed help");
        std::tie(b, c) = *tiles;
    }
    void frame(driver::Session &s, int i) { s.driver().move(i % 2 ? b : c); }
};

}  // namespace

int main(int argc, char **argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    int rounds = 5;
    std::string shots;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--rounds") && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        else if (!std::strcmp(argv[i], "--shots") && i + 1 < argc)
            shots = argv[++i];
        else if (!std::strcmp(argv[i], "--whole"))
            whole = true;
        else
            fail(std::string("unknown option ") + argv[i]);
    }

    Trace trace;
    engine::Vec2 listAt;
    const std::vector<Case> cases = {
        {"idle menu", [](driver::Session &s) { run(s, "frames 120\n"); }, nullptr,
         [](driver::Session &s, int) { s.driver().frames(1); }, 240},
        {"tracing, 6-letter plate", [&](driver::Session &s) { trace.setup(s); }, nullptr,
         [&](driver::Session &s, int i) { trace.frame(s, i); }, 240},
        // Reached as a player does, from a level's settings; the finger drags
        // the chapter list up and down.
        {"level list dragged",
         [&](driver::Session &s) {
             run(s,
                 "frames 2\nlevel 1\nwait 1\nback\nwait 0.6\n"
                 "tap GameLevel.Scene.bg.menupanel.setting\nwait 1\n"
                 "tap GameLevel.SettingDialog.Layer.bg.bg.levelbtn\nwait 1.5\n");
             listAt =
                 driver::Driver::worldCentre(*driver::Driver::resolve("LevelScene.Scene.bg.list"));
             s.driver().down(listAt);
         },
         nullptr,
         [&](driver::Session &s, int i) {
             const float dy = static_cast<float>((i % 20) < 10 ? i % 10 : 10 - i % 10) * 12;
             s.driver().move({listAt.x, listAt.y + dy});
         },
         240},
        // Level 1 won with every word: the stars, the bar and the coins fly
        // for three seconds; replayed every round.
        {"level end", [](driver::Session &s) { run(s, "frames 2\n"); },
         [](driver::Session &s) {
             run(s, "level 1\nwait 1\n");
             if (!HelpDialog::self_.expired()) run(s, "back\nwait 0.5\n");
             run(s, "trace OR\ntrace OUR\n");
         },
         [](driver::Session &s, int) { s.driver().frames(1); }, 180},
        // The menu's settings popping in (half a second), closed between rounds.
        {"dialog opening", [](driver::Session &s) { run(s, "wait 2\n"); },
         [](driver::Session &s) { run(s, "tap MenuScene.Scene.bg.setbtn\n"); },
         [](driver::Session &s, int) { s.driver().frames(1); }, 30},
    };

    BareCopy bare;
    std::printf("%s\n", whole ? "every frame drawn whole" : "only what changed drawn");
    std::printf("%-26s %8s %8s %8s   %8s %8s %8s   %6s %8s\n", "frame (ms)", "median", "p95", "max",
                "bare med", "p95", "max", "ratio", "redrawn");
    for (const Case &c : cases) {
        auto session = startGame();
        c.setup(*session);
        std::vector<double> game, floor;
        double redrawn = 0;
        engine::RenderBackend *out = engine::Application::getInstance()->backend();
        for (int r = 0; r < rounds; ++r) {
            if (c.prepare) c.prepare(*session);
            for (int i = 0; i < c.frames; ++i) {
                auto t0 = Clock::now();
                c.frame(*session, i);
                game.push_back(msSince(t0));
                redrawn += out->redrawnShare();
                floor.push_back(bare.frame());
                if (r == 0 && i == c.frames / 2 && !shots.empty()) {
                    std::string name = c.name;
                    name = name.substr(0, name.find(','));
                    std::replace(name.begin(), name.end(), ' ', '-');
                    run(*session, "screenshot " + shots + "/" + name + ".png\n");
                }
            }
            // A dialog that opened is closed again before the next round.
            if (std::string(c.name) == "dialog opening") run(*session, "back\nwait 1\n");
        }
        const Stats g = stats(game), f = stats(floor);
        std::printf("%-26s %8.3f %8.3f %8.3f   %8.3f %8.3f %8.3f   %6.1fx %7.0f%%\n", c.name,
                    g.median, g.p95, g.max, f.median, f.p95, f.max, g.median / f.median,
                    100.0 * redrawn / static_cast<double>(game.size()));
        std::fflush(stdout);
    }
    removeStores();
    return 0;
}
