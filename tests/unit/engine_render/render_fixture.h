// Shared set-up for the rendering tests: a headless output, a scratch
// resource folder, and helpers to write small images and draw a node.
#pragma once

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/file_utils.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"

namespace rt {

namespace fs = std::filesystem;

inline fs::path makeScratchDir() {
    fs::path p = fs::temp_directory_path() /
                 ("ww_render_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(p);
    fs::create_directories(p);
    return p;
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

inline void writeSolidPng(const fs::path &file, int w, int h, engine::Color4B c) {
    writePng(file, w, h, [c](int, int) { return c; });
}

inline void writeText(const fs::path &file, const std::string &text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

constexpr engine::Color4B kRed{255, 0, 0, 255};
constexpr engine::Color4B kBlue{0, 0, 255, 255};
constexpr engine::Color4B kGreen{0, 255, 0, 255};
constexpr engine::Color4B kBlack{0, 0, 0, 255};

inline bool near(engine::Color4B a, engine::Color4B b, int tol = 8) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

inline std::string str(engine::Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// A headless output of the given size with design units = pixels, the
// texture cache bound to it and a scratch folder as the only search root.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeScratchDir();
        auto &fu = engine::FileUtils::getInstance();
        fu.reset();
        fu.addSearchRoot(dir.string());
        fu.addSearchPath("src/");
        fu.addSearchPath("res/");
        setUpOutput(100, 100);
    }

    void setUpOutput(int w, int h) {
        backend.reset();
        backend = engine::RenderBackend::createHeadless(w, h);
        ASSERT_NE(backend, nullptr);
        backend->setViewport(1, 0, 0);
        engine::TextureCache::getInstance().bindBackend(backend.get());
        engine::TextureCache::getInstance().setPixelScale(1);
    }

    void TearDown() override {
        engine::TextureCache::getInstance().bindBackend(nullptr);
        engine::TextureCache::getInstance().setPixelScale(1);
        engine::FileUtils::getInstance().reset();
        backend.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Draws the node as the root of a frame and reads the picture back.
    engine::Image draw(const engine::NodePtr &node) {
        backend->beginFrame(kBlack);
        node->visit(*backend, engine::DrawState{});
        backend->endFrame();
        return backend->readPixels();
    }

    // Pixel at design point (x, y) with y up, for a 1:1 viewport.
    static engine::Color4B at(const engine::Image &img, int x, int yUp) {
        return img.at(x, img.height - 1 - yUp);
    }

    std::unique_ptr<engine::RenderBackend> backend;
    fs::path dir;
};

}  // namespace rt
