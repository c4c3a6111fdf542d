// Shared set-up for the effect tests: a fresh director with a running scene,
// a headless output bound to the texture cache, and a scratch resource root
// (files go under <scratch>/res/).
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/armature.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/particles.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/texture_cache.h"

namespace fxtest {

namespace fs = std::filesystem;
// Step length in seconds for frames(), so frames(30) advances the director by half a second.
constexpr float kFrame = 1.0f / 60.0f;

inline void writeText(const fs::path &file, const std::string &text) {
    // An ofstream does not create folders, so missing parents are made first.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

// A w x h PNG of one colour.
inline void writeSolidPng(const fs::path &file, int w, int h, engine::Color4B c) {
    fs::create_directories(file.parent_path());
    SDL_Surface *s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    // ASSERT_ macros return only from the function they stand in, which must be void; after a
    // failure here the calling test runs on without the file.
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Rows lie pitch bytes apart, which may be more than w * 4, so the row offset must not
            // be worked out from the width. RGBA32 means bytes in the order r, g, b, a on either
            // endianness.
            auto *p = static_cast<uint8_t *>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

class FxTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::reset();
        // Process id and test name together keep test processes that run side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() /
              ("ww_fx_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "res");
        useRoot(dir.string());
        backend = engine::RenderBackend::createHeadless(200, 200);
        // A fatal failure in SetUp skips the test body, but TearDown still runs and has to cope
        // with a null backend.
        ASSERT_NE(backend, nullptr);
        backend->setViewport(1, 0, 0);
        // The cache gets a bare pointer while the fixture keeps ownership, so TearDown must unbind
        // it before the backend goes.
        engine::TextureCache::getInstance().bindBackend(backend.get());
        engine::TextureCache::getInstance().setPixelScale(1);
        engine::ArmatureDataManager::getInstance().clear();
        engine::ParticleSystem::resetSeedCounter();
        scene = engine::Scene::create();
        director().runWithScene(scene);
        director().mainLoop(0);  // the scene enters
    }

    // The order matters: the scene and the director let go of their nodes first, then the cache is
    // unbound, and only then is the backend destroyed.
    void TearDown() override {
        scene.reset();
        engine::Director::reset();
        engine::ArmatureDataManager::getInstance().clear();
        engine::TextureCache::getInstance().bindBackend(nullptr);
        engine::FileUtils::getInstance().reset();
        backend.reset();
        std::error_code ec;
        // The error_code overload does not throw, so a folder that cannot be removed does not fail
        // the test.
        fs::remove_all(dir, ec);
    }

    // Drops earlier roots before adding this one, so files of another test are not found. With
    // both search paths, <root>/res/a.png can be asked for as "a.png".
    static void useRoot(const std::string &root) {
        auto &fu = engine::FileUtils::getInstance();
        fu.reset();
        fu.addSearchRoot(root);
        fu.addSearchPath("src/");
        fu.addSearchPath("res/");
    }

    static engine::Director &director() { return engine::Director::getInstance(); }
    static void frames(int n) {
        for (int i = 0; i < n; ++i) director().mainLoop(kFrame);
    }

    // Draws the node as the root of a frame and reads the picture back.
    engine::Image draw(const engine::NodePtr &node) {
        // Cleared to opaque black, so half-transparent pixels read back as blended with black.
        backend->beginFrame({0, 0, 0, 255});
        node->visit(*backend, engine::DrawState{});
        backend->endFrame();
        return backend->readPixels();
    }

    fs::path res(const std::string &name) const { return dir / "res" / name; }

    fs::path dir;
    std::unique_ptr<engine::RenderBackend> backend;
    engine::ScenePtr scene;
};

}  // namespace fxtest
