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
#include <vector>

#include "GameProgram.h"
#include "dialog/HelpDialog.h"
#include "driver/Driver.h"
#include "driver/Runner.h"
#include "entity/Tishi.h"
#include "entity/Word.h"
#include "views/MainScene.h"

namespace {

struct Tracing {
    driver::Options opts;
    std::unique_ptr<driver::Session> session;
    engine::Vec2 a, b, c;

    Tracing() {
        std::vector<std::string> errors;
        opts = driver::parseOptions({"--headless", "--draw", "--frame", "720x1280", "--seed", "1"},
                                    errors);
        session = std::make_unique<driver::Session>(opts, makeGameProgram(opts));
        if (!session->start()) std::abort();
        // Level 106: six letters, eight answer words.
        session->run("frames 2\nlevel 106\nwait 2\n");
        // A fresh store shows the first visit's help over the plate.
        if (!HelpDialog::self_.expired()) session->run("back\nwait 1\n");
        if (!HelpDialog::self_.expired()) std::abort();
        auto screen = MainScene::self_.lock();
        if (!screen || screen->Letters.size() != 6 || screen->Words.size() != 8) std::abort();
        auto plate = screen->Letterbg.lock();
        auto at = [&](size_t i) {
            return plate->convertToWorldSpace(screen->Letters[i]->getPosition());
        };
        a = at(0);
        b = at(1);
        c = at(2);
        auto &d = session->driver();
        d.down(a);
        d.move(b);
        d.move(c);
        // The bubble spells the three tiles under the finger.
        auto bubble = screen->tishiWord.lock();
        int shown = 0;
        if (bubble)
            for (auto &ch : bubble->getChildren()) shown += ch->isVisible() ? 1 : 0;
        if (!bubble || !bubble->isVisibleInTree() || shown != 3) std::abort();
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
