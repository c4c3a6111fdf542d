// Cost of one tracing frame on the play screen in the software renderer at
// 720 x 1280: a six-letter plate with a grid of eight rows (the first
// visit's help closed, so the plate is what is drawn), the finger down
// and sliding between two tiles, so every frame lights or takes back a tile,
// redraws the line through the chosen tiles and the finger, and respells the
// bubble. Every frame is drawn, as in a window.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "GameProgram.h"
#include "dialog/HelpDialog.h"
#include "driver/Driver.h"
#include "driver/Runner.h"
#include "entity/Tishi.h"
#include "entity/Word.h"
#include "views/MainScene.h"
#include "trace_start.h"

namespace {

struct Tracing {
    driver::Options opts;
    std::unique_ptr<driver::Session> session;
    engine::Vec2 b, c;

    Tracing() {
        std::vector<std::string> errors;
        opts = driver::parseOptions({"--headless", "--draw", "--frame", "720x1280", "--seed", "1"},
                                    errors);
        session = std::make_unique<driver::Session>(opts, makeGameProgram(opts));
        if (!session->start()) std::abort();
        auto tiles = startTracingLevel106(*session);
        if (!tiles) std::abort();
        std::tie(b, c) = *tiles;
    }
};

void BM_TracingFrame(benchmark::State &state) {
    static Tracing t;
    auto &d = t.session->driver();
    bool onTile = false;
    for (auto _ : state) {
        // Onto the third tile and back to the second, which takes it off.
        d.move(onTile ? t.b : t.c);
        onTile = !onTile;
    }
}
BENCHMARK(BM_TracingFrame)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
