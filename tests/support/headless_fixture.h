// Set-up shared by the engine tests: a fresh director per test with a running
// scene and frames of 1/60 s; a headless output bound to the texture cache; a
// scratch folder per test as the only resource root; small image and text
// files written on demand; colour comparisons for pictures read back.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/texture_cache.h"

namespace wwtest {

namespace fs = std::filesystem;

constexpr float kFrame = 1.0f / 60.0f;

constexpr engine::Color4B kRed{255, 0, 0, 255};
constexpr engine::Color4B kGreen{0, 255, 0, 255};
constexpr engine::Color4B kBlue{0, 0, 255, 255};
constexpr engine::Color4B kBlack{0, 0, 0, 255};

// ------------------------------------------------------------------ files

inline void writeText(const fs::path &file, const std::string &text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// Writes a w x h PNG filled by `pixel(x, y)` (y from the top).
template <class F>
inline void writePng(const fs::path &file, int w, int h, F pixel) {
    fs::create_directories(file.parent_path());
    SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = pixel(x, y);
            auto *p = static_cast<uint8_t *>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

// A w x h PNG of one colour.
inline void writeSolidPng(const fs::path &file, int w, int h, engine::Color4B c) {
    writePng(file, w, h, [c](int, int) { return c; });
}

// An empty folder of the running test's own: <tmp>/<prefix>_<pid>_<test name>.
inline fs::path makeScratchDir(const std::string &prefix) {
    fs::path p = fs::temp_directory_path() /
                 (prefix + "_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
}

inline void removeScratchDir(const fs::path &dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
}

// Resource look-ups see only `root`, through its src/ and res/ folders.
inline void useSearchRoot(const std::string &root) {
    auto &fu = engine::FileUtils::getInstance();
    fu.reset();
    fu.addSearchRoot(root);
    fu.addSearchPath("src/");
    fu.addSearchPath("res/");
}

// ----------------------------------------------------------------- output

// Replaces `out` by a w x h headless output with design units = pixels and
// binds the texture cache to it at pixel scale 1.
inline void bindHeadlessOutput(std::unique_ptr<engine::RenderBackend> &out, int w, int h) {
    out.reset();
    out = engine::RenderBackend::createHeadless(w, h);
    ASSERT_NE(out, nullptr);
    out->setViewport(1, 0, 0);
    engine::TextureCache::getInstance().bindBackend(out.get());
    engine::TextureCache::getInstance().setPixelScale(1);
}

// Draws the node as the root of a frame on a black ground and reads the
// picture back.
inline engine::Image drawFrame(engine::RenderBackend &out, const engine::NodePtr &node) {
    out.beginFrame(kBlack);
    node->visit(out, engine::DrawState{});
    out.endFrame();
    return out.readPixels();
}

// Pixel at design point (x, y) with y up, for a 1:1 viewport.
inline engine::Color4B pixelAt(const engine::Image &img, int x, int yUp) {
    return img.at(x, img.height - 1 - yUp);
}

// A w x h headless output with design units = pixels, the texture cache bound
// to it, and a scratch folder of the test's own as the only search root.
class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest(std::string prefix, int w, int h) : prefix_(std::move(prefix)), w_(w), h_(h) {}

    void SetUp() override {
        dir = makeScratchDir(prefix_);
        useSearchRoot(dir.string());
        setUpOutput(w_, h_);
    }

    void setUpOutput(int w, int h) { bindHeadlessOutput(backend, w, h); }

    void TearDown() override {
        engine::TextureCache::getInstance().bindBackend(nullptr);
        engine::TextureCache::getInstance().setPixelScale(1);
        engine::FileUtils::getInstance().reset();
        backend.reset();
        removeScratchDir(dir);
    }

    // Draws the node as the root of a frame and reads the picture back.
    engine::Image draw(const engine::NodePtr &node) { return drawFrame(*backend, node); }

    // Pixel at design point (x, y) with y up, for a 1:1 viewport.
    static engine::Color4B at(const engine::Image &img, int x, int yUp) {
        return pixelAt(img, x, yUp);
    }

    std::unique_ptr<engine::RenderBackend> backend;
    fs::path dir;

private:
    std::string prefix_;
    int w_, h_;
};

// --------------------------------------------------------------- colours

inline bool nearRgb(engine::Color4B a, engine::Color4B b, int tol = 8) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

inline bool near(engine::Color4B a, engine::Color4B b, int tol = 8) {
    return nearRgb(a, b, tol) && std::abs(a.a - b.a) <= tol;
}

inline std::string str(engine::Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// --------------------------------------------------------------- director

// A fresh director per test, running an empty scene; the director goes
// again after the test.
class DirectorTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        scene = engine::Scene::create();
        dir().runWithScene(scene);
    }
    void TearDown() override { engine::Director::reset(); }

    static engine::Director &dir() { return engine::Director::getInstance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) dir().mainLoop(kFrame);
    }

    engine::ScenePtr scene;
};

}  // namespace wwtest
