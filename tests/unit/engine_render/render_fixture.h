// Shared set-up for the rendering tests: a headless output, a scratch
// resource folder, and helpers to write small images and draw a node.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/file_utils.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "headless_fixture.h"

namespace rt {

namespace fs = std::filesystem;
using wwtest::kBlack;
using wwtest::kBlue;
using wwtest::kGreen;
using wwtest::kRed;
using wwtest::near;
using wwtest::str;
using wwtest::writePng;
using wwtest::writeSolidPng;
using wwtest::writeText;

inline fs::path makeScratchDir() { return wwtest::makeScratchDir("ww_render"); }

// A headless output of the given size with design units = pixels, the
// texture cache bound to it and a scratch folder as the only search root.
class RenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeScratchDir();
        wwtest::useSearchRoot(dir.string());
        setUpOutput(100, 100);
    }

    void setUpOutput(int w, int h) { wwtest::bindHeadlessOutput(backend, w, h); }

    void TearDown() override {
        engine::TextureCache::getInstance().bindBackend(nullptr);
        engine::TextureCache::getInstance().setPixelScale(1);
        engine::FileUtils::getInstance().reset();
        backend.reset();
        wwtest::removeScratchDir(dir);
    }

    // Draws the node as the root of a frame and reads the picture back.
    engine::Image draw(const engine::NodePtr &node) { return wwtest::drawFrame(*backend, node); }

    // Pixel at design point (x, y) with y up, for a 1:1 viewport.
    static engine::Color4B at(const engine::Image &img, int x, int yUp) {
        return wwtest::pixelAt(img, x, yUp);
    }

    std::unique_ptr<engine::RenderBackend> backend;
    fs::path dir;
};

}  // namespace rt
