// The desktop window (on SDL's dummy video driver): its size and place kept
// between runs, fullscreen on F11 and Alt+Enter, and the icon's pixels.
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/layer_color.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/texture_cache.h"
#include "engine/window_place.h"
#include "render_fixture.h"

namespace {

using engine::ScreenRect;
using engine::WindowPlace;

TEST(WindowPlace, ReadsWhatWasWrittenAndRefusesDamagedFiles) {
    const rt::fs::path dir = rt::makeScratchDir();
    const std::string file = (dir / "sub" / "window.json").string();
    EXPECT_FALSE(engine::readWindowPlace(file));  // none yet
    const WindowPlace p{{-40, 30, 450, 800}, true};
    ASSERT_TRUE(engine::writeWindowPlace(file, p));
    EXPECT_EQ(engine::readWindowPlace(file), p);
    EXPECT_FALSE(rt::fs::exists(file + ".tmp"));

    for (const char *text : {"", "{", "[1,2]", "{\"x\":1,\"y\":2,\"width\":3}",
                             "{\"x\":1,\"y\":2,\"width\":0,\"height\":5}",
                             "{\"x\":1,\"y\":2,\"width\":\"300\",\"height\":5}",
                             "{\"x\":1.5,\"y\":2,\"width\":300,\"height\":500}",
                             "{\"x\":1,\"y\":2,\"width\":300,\"height\":99999999999}"}) {
        rt::writeText(file, text);
        EXPECT_FALSE(engine::readWindowPlace(file)) << text;
    }
    // A flag of the wrong kind is only not set.
    rt::writeText(file, "{\"x\":1,\"y\":2,\"width\":300,\"height\":500,\"maximised\":\"yes\"}");
    EXPECT_EQ(engine::readWindowPlace(file), (WindowPlace{{1, 2, 300, 500}, false}));
    // A directory in the file's way: nothing written, nothing thrown.
    rt::fs::create_directories(dir / "blocked" / "window.json");
    EXPECT_FALSE(engine::writeWindowPlace((dir / "blocked" / "window.json").string(), p));
    wwtest::removeScratchDir(dir);
}

TEST(WindowPlace, FitsTheDisplaysThereAreNow) {
    const std::vector<ScreenRect> two{{0, 0, 1920, 1040}, {1920, 0, 1280, 1024}};
    struct Case {
        ScreenRect saved;
        std::vector<ScreenRect> displays;
        ScreenRect want;
    };
    const Case cases[] = {
        // wholly on the first or the second display: kept
        {{100, 50, 450, 800}, two, {100, 50, 450, 800}},
        {{2000, 100, 450, 800}, two, {2000, 100, 450, 800}},
        // half off the bottom right of the second: moved onto it
        {{3000, 900, 450, 800}, two, {2750, 224, 450, 800}},
        // that second display is gone: centred on the primary
        {{2000, 100, 450, 800}, {{0, 0, 1920, 1040}}, {735, 120, 450, 800}},
        // larger than the display: shrunk to it
        {{0, 0, 3000, 2000}, two, {0, 0, 1920, 1040}},
        // a sliver only on screen counts as off it
        {{1900, 1000, 450, 800}, {{0, 0, 1920, 1040}}, {735, 120, 450, 800}},
        // tiny windows grow to a usable size
        {{10, 10, 20, 30}, two, {10, 10, 120, 120}},
    };
    for (const Case &c : cases) {
        auto got = engine::fitWindowPlace({c.saved, false}, c.displays);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->rect, c.want) << c.saved.x << "," << c.saved.y;
    }
    EXPECT_FALSE(engine::fitWindowPlace({{0, 0, 100, 100}, false}, {}));
    EXPECT_TRUE(engine::fitWindowPlace({{0, 0, 400, 400}, true}, two)->maximised);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        dir = rt::makeScratchDir();
        placeFile = (dir / "window.json").string();
    }
    void TearDown() override {
        app.reset();
        engine::Director::reset();
        engine::FileUtils::getInstance().reset();
        wwtest::removeScratchDir(dir);
    }
    // A window on the dummy display (1024 x 768), software drawn.
    void open(bool restoreSize = true) {
        engine::AppOptions o;
        o.software = true;
        o.frameWidth = 200;
        o.frameHeight = 300;
        o.dataDirs = dir.string();
        o.placeFile = placeFile;
        o.restoreSize = restoreSize;
        app = std::make_unique<engine::Application>(o);
        ASSERT_TRUE(app->start());
        engine::Director::getInstance().runWithScene(engine::Scene::create());
    }
    static ScreenRect rectOf(SDL_Window *w) {
        ScreenRect r;
        SDL_GetWindowPosition(w, &r.x, &r.y);
        SDL_GetWindowSize(w, &r.width, &r.height);
        return r;
    }
    static void pushKey(SDL_Keycode k, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = k;
        e.key.keysym.mod = mod;
        ASSERT_EQ(SDL_PushEvent(&e), 1);
    }
    // Runs the window's loop for a few frames, as a session would end.
    void runBriefly() {
        int frames = 0;
        engine::Director::getInstance().getRunningScene()->schedule(
            [&frames](float) {
                if (++frames == 3) engine::Director::getInstance().end(0);
            },
            0, "end");
        EXPECT_EQ(app->run(), 0);
    }

    rt::fs::path dir;
    std::string placeFile;
    std::unique_ptr<engine::Application> app;
};

SDL_Window *theWindow() {
    SDL_Window *found = nullptr;
    for (Uint32 id = 1; id < 64 && !found; ++id) found = SDL_GetWindowFromID(id);
    return found;
}

TEST_F(WindowTest, OpensWhereItWasLeftAndKeepsItsWindowedPlaceAtExit) {
    ASSERT_TRUE(engine::writeWindowPlace(placeFile, {{120, 60, 360, 640}, false}));
    open();
    SDL_Window *w = theWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(rectOf(w), (ScreenRect{120, 60, 360, 640}));

    // Fullscreen and back by the two keys; the place kept is the window's own.
    pushKey(SDLK_F11);
    app->stepFrame(1.0f / 60);
    EXPECT_TRUE(app->isFullscreen());
    runBriefly();
    EXPECT_EQ(engine::readWindowPlace(placeFile), (WindowPlace{{120, 60, 360, 640}, false}));

    pushKey(SDLK_RETURN, KMOD_LALT);
    app->stepFrame(1.0f / 60);
    EXPECT_FALSE(app->isFullscreen());
    pushKey(SDLK_RETURN);  // Enter alone is no switch
    app->stepFrame(1.0f / 60);
    EXPECT_FALSE(app->isFullscreen());
    // The player resizes it (the dummy display cannot move windows).
    SDL_SetWindowSize(w, 300, 500);
    app->stepFrame(1.0f / 60);
    engine::Director::getInstance().clearEnded();
    runBriefly();
    EXPECT_EQ(engine::readWindowPlace(placeFile)->rect, (ScreenRect{120, 60, 300, 500}));
}

TEST_F(WindowTest, AnAskedForSizeWinsAndADamagedFileIsIgnored) {
    ASSERT_TRUE(engine::writeWindowPlace(placeFile, {{120, 60, 360, 640}, false}));
    open(false);
    EXPECT_EQ(rectOf(theWindow()), (ScreenRect{120, 60, 200, 300}));
    app.reset();
    engine::Director::reset();

    rt::writeText(placeFile, "{\"x\": 1, garbage");
    open();
    const ScreenRect r = rectOf(theWindow());
    EXPECT_EQ(r.width, 200);
    EXPECT_EQ(r.height, 300);
}

// The software window draws into its own surface (no hidden GL texture),
// which keeps the last frame: a frame that moves one square draws only what
// changed and shows what a whole redraw shows, also after a resize.
TEST_F(WindowTest, SoftwareWindowDrawsOnlyWhatChangedIntoItsOwnSurface) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
    open(false);
    EXPECT_STREQ(SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION), "0");
    engine::RenderBackend &out = *app->backend();
    ASSERT_TRUE(out.damageTracking());
    auto scene = engine::Director::getInstance().getRunningScene();
    scene->addChild(engine::LayerColor::create({250, 236, 210, 255}, {720, 1280}));
    auto square = engine::LayerColor::create({200, 60, 60, 200}, {90, 90});
    scene->addChild(square);
    auto expectWhole = [&](const char *when) {
        SCOPED_TRACE(when);
        app->renderFrame();
        const float share = out.redrawnShare();
        const engine::Image tracked = app->capture();
        out.forgetLastFrame();
        EXPECT_EQ(app->capture().rgba, tracked.rgba);
        return share;
    };
    expectWhole("first frame");
    for (int i = 1; i <= 5; ++i) {
        square->setPosition(static_cast<float>(40 * i), static_cast<float>(70 * i));
        EXPECT_LT(expectWhole("square moved"), 0.2f);
    }
    SDL_SetWindowSize(theWindow(), 300, 500);
    app->stepFrame(1.0f / 60);
    EXPECT_EQ(out.redrawnShare(), 1.0f);
    square->setPosition(10, 10);
    expectWhole("after a resize");
}

TEST(WindowIcon, AnSvgIsDrawnAtTheAskedSize) {
    const rt::fs::path dir = rt::makeScratchDir();
    rt::writeText(dir / "icon.svg",
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\">"
                  "<rect width=\"10\" height=\"5\" fill=\"#FF0000\"/></svg>");
    engine::FileUtils::getInstance().setSearchRoots(dir.string());
    auto &tc = engine::TextureCache::getInstance();
    tc.setDiskCacheDir((dir / "cache").string());
    for (int pass = 0; pass < 2; ++pass) {  // rasterised, then from the disk cache
        engine::Image img = tc.svgPixels("icon.svg", 64, 64);
        ASSERT_EQ(img.width, 64);
        ASSERT_EQ(img.height, 64);
        EXPECT_TRUE(rt::near(img.at(32, 10), rt::kRed)) << pass;
        EXPECT_EQ(img.at(32, 50).a, 0) << pass;
    }
    EXPECT_EQ(tc.svgPixels("icon.png", 16, 16).width, 16);  // named as images are
    EXPECT_TRUE(tc.svgPixels("missing.svg", 64, 64).rgba.empty());
    EXPECT_TRUE(tc.svgPixels("icon.svg", 0, 64).rgba.empty());
    tc.setDiskCacheDir("");
    engine::FileUtils::getInstance().reset();
    wwtest::removeScratchDir(dir);
}

}  // namespace
