// Image loading tests: a headless output at design units = pixels, a scratch
// resource folder, and a scratch folder for the image cache on disk.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/file_utils.h"
#include "engine/renderer.h"
#include "engine/texture_cache.h"
#include "headless_fixture.h"

namespace rt = wwtest;

namespace imgtest {

namespace fs = std::filesystem;

class ImagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = wwtest::makeScratchDir("ww_images");
        wwtest::useSearchRoot(dir.string());
        wwtest::bindHeadlessOutput(backend, 64, 64);
    }

    void TearDown() override {
        auto &tc = engine::TextureCache::getInstance();
        tc.bindBackend(nullptr);
        tc.setPixelScale(1);
        engine::FileUtils::getInstance().reset();
        backend.reset();
        wwtest::removeScratchDir(dir);
    }

    engine::Image draw(const engine::NodePtr &node) { return wwtest::drawFrame(*backend, node); }
    static engine::Color4B at(const engine::Image &img, int x, int yUp) {
        return wwtest::pixelAt(img, x, yUp);
    }

    std::unique_ptr<engine::RenderBackend> backend;
    fs::path dir;
};

}  // namespace imgtest
