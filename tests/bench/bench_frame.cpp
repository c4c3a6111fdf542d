// Cost of one busy frame in the software renderer at 720 x 1280, and of a
// headless start up to the first drawn frame.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/action.h"
#include "engine/application.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/layer_color.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/sprite.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

// Passed as a second data folder, so kLatin is a path relative to it and the font must be
// installed there.
const char *kFontRoot = "/usr/share/fonts";
const char *kLatin = "truetype/comfortaa/Comfortaa-Bold.ttf";

// A scratch folder with a 64 x 64 biscuit: an SVG the texture cache rasterises.
fs::path makeImages() {
    // The process id keeps two runs at the same time out of each other's folder.
    fs::path dir = fs::temp_directory_path() / ("ww_bench_" + std::to_string(::getpid()));
    fs::create_directories(dir / "res");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anything loads it. The sprites ask for it as tile.png, so the two base names must
    // stay the same.
    std::ofstream(dir / "res/tile.svg")
        << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1">
<stop offset="0" stop-color="#f2c27a"/><stop offset="1" stop-color="#c98a3e"/></linearGradient></defs>
<circle cx="32" cy="32" r="30" fill="url(#g)"/></svg>)svg";
    return dir;
}

// The busy screen shared by two benchmarks. Its constructor does all the building and warm-up, so
// a benchmark that makes one before its loop times only the frames.
struct Busy {
    std::unique_ptr<Application> app;
    std::vector<std::shared_ptr<Label>> counters;
    fs::path dir;

    Busy() {
        // The Director is a singleton, so whatever an earlier benchmark left in it is dropped
        // before the new application starts.
        Director::reset();
        dir = makeImages();
        AppOptions o;
        o.headless = true;
        o.frameWidth = 720;
        o.frameHeight = 1280;
        o.dataDirs = dir.string() + ":" + kFontRoot;
        app = std::make_unique<Application>(o);
        // Stops the whole run, since timings without a started application would mean nothing.
        if (!app->start()) std::abort();
        // Lets the plain name tile.png be looked for in the res folder of the scratch directory.
        FileUtils::getInstance().addSearchPath("res/");
        Director &d = Director::getInstance();
        d.setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
        auto scene = Scene::create();
        scene->addChild(
            LayerColor::createGradient({250, 236, 210, 255}, {236, 200, 150, 255}, {720, 1280}));
        for (int i = 0; i < 300; ++i) {
            auto s = Sprite::create("tile.png");
            // Scatters the sprites the same way on every run: x stays within 40 to 679 and y
            // within 60 to 1219. For i = 20, 740 % 640 gives x = 140 and 1060 % 1160 gives y =
            // 1120.
            s->setPosition(static_cast<float>(40 + (i * 37) % 640),
                           static_cast<float>(60 + (i * 53) % 1160));
            // Five sizes from 0.6 to 1.4, so sprites are drawn scaled both down and up; i = 7
            // gives 0.6 + 2 * 0.2 = 1.0.
            s->setScale(0.6f + static_cast<float>(i % 5) * 0.2f);
            // The two moves cancel out, so each sprite is back at its start every 2 s and never
            // drifts off the screen, however long the benchmark runs.
            s->runAction(RepeatForever::create(Sequence::create(MoveBy::create(1.0f, {30, 20}),
                                                                MoveBy::create(1.0f, {-30, -20}))));
            s->runAction(RepeatForever::create(RotateBy::create(2.0f, 360)));
            // One fade cycle takes 1.6 s against 2 s for the move and the turn, so the combination
            // keeps changing from frame to frame.
            s->runAction(RepeatForever::create(
                Sequence::create(FadeTo::create(0.8f, 80), FadeTo::create(0.8f, 255))));
            scene->addChild(s);
        }
        for (int i = 0; i < 40; ++i) {
            auto l = Label::create(i % 2 ? "Level 12" : "Bonus words 3/5", kLatin, 28);
            // A grid of 4 columns and 10 rows: i = 13 is column 1, row 3, at x = 280 and y = 430.
            l->setPosition(static_cast<float>(120 + (i % 4) * 160),
                           static_cast<float>(100 + (i / 4) * 110));
            l->setTextColor({120, 60, 20, 255});
            if (i % 3 == 0) l->enableShadow();
            scene->addChild(l);
            // A quarter of them count up every frame, as coin counters do.
            if (i % 4 == 0) counters.push_back(l);
        }
        // Three fountains of 150 particles, one of them glowing (additive).
        for (int i = 0; i < 3; ++i) {
            ParticleConfig c;
            c.maxParticles = 150;
            // Shorter than the 2 s of warm-up below, so by the first timed frame the earliest
            // particles have died and new ones take their place.
            c.lifespan = 1.5f;
            c.angle = 90;
            c.angleVariance = 50;
            c.speed = 260;
            c.speedVariance = 60;
            c.gravity = {0, -200};
            c.startSize = 28;
            c.startSizeVariance = 8;
            c.finishSize = 8;
            c.rotationEnd = 360;
            c.startColor = {1, 0.9f, 0.5f, 1};
            c.finishColor = {1, 0.5f, 0.2f, 0};
            // Only the last fountain, at x = 540, is additive, so a frame has to switch between
            // blend modes.
            c.blend = i == 2 ? BlendMode::Additive : BlendMode::Normal;
            c.texture = "tile.png";
            auto ps = ParticleSystem::createWithConfig(c);
            ps->setPosition(static_cast<float>(180 + i * 180), 300);
            scene->addChild(ps);
        }
        d.runWithScene(scene);
        // Two seconds in, so the fountains are full.
        for (int i = 0; i < 120; ++i) app->stepFrame(1.0f / 60, false);
        // Draws one frame before the timing starts, so the work of a first draw is not counted.
        app->stepFrame(1.0f / 60);
    }
    // The order matters: the labels are let go before the application, the Director is reset after
    // it, and the folder goes last. The error_code form keeps a failed removal from throwing out
    // of the destructor.
    ~Busy() {
        counters.clear();
        app.reset();
        Director::reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

void BM_BusyFrame(benchmark::State &state) {
    Busy busy;
    int n = 0;
    for (auto _ : state) {
        ++n;
        // The number grows with each frame, from 1001 on, so each counter gets a text it does not
        // hold yet and its label has real work to do.
        for (auto &l : busy.counters) l->setString(std::to_string(1000 + n));
        busy.app->stepFrame(1.0f / 60);
    }
    // kIsRate divides the count by the measured time, so 240 frames in 2 s are reported as 120.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BusyFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Only the drawing part of the busy frame (no actions, nothing changes).
void BM_BusyRenderOnly(benchmark::State &state) {
    // No step runs in the loop, so each pass draws the same scene as the constructor left it.
    Busy busy;
    for (auto _ : state) busy.app->renderFrame();
}
BENCHMARK(BM_BusyRenderOnly)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Start SDL and the headless output, build a screen with a label and
// sprites, draw it once, and shut down again.
void BM_HeadlessStartToFirstFrame(benchmark::State &state) {
    // Written once outside the loop, so creating the file is not part of the start-up time.
    fs::path dir = makeImages();
    for (auto _ : state) {
        Director::reset();
        AppOptions o;
        o.headless = true;
        o.frameWidth = 720;
        o.frameHeight = 1280;
        o.dataDirs = dir.string() + ":" + kFontRoot;
        // Declared before the scene and the label, so it is destroyed after them. That happens at
        // the end of each pass, which puts the shut-down inside the measured time.
        Application app(o);
        if (!app.start()) std::abort();
        FileUtils::getInstance().addSearchPath("res/");
        Director::getInstance().setDesignResolutionSize(720, 1280, ResolutionPolicy::FixedWidth);
        auto scene = Scene::create();
        for (int i = 0; i < 20; ++i) {
            auto s = Sprite::create("tile.png");
            s->setPosition(static_cast<float>(50 + i * 30), 600);
            scene->addChild(s);
        }
        auto l = Label::create("wordwheel", kLatin, 48);
        l->setPosition(360, 900);
        scene->addChild(l);
        Director::getInstance().runWithScene(scene);
        app.stepFrame(1.0f / 60);
        // Uses the captured pixels, so the compiler cannot treat the result as unneeded; the
        // capture itself counts in the time.
        benchmark::DoNotOptimize(app.capture().rgba.data());
        Director::reset();
        // Keeps the next pass from starting with fonts that are already loaded.
        FontRegistry::getInstance().releaseFonts();
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}
BENCHMARK(BM_HeadlessStartToFirstFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
