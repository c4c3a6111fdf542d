// Shared set-up for the effect tests: a fresh director with a running scene,
// a headless output bound to the texture cache, and a scratch resource root
// (files go under <scratch>/res/).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/armature.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/particles.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/texture_cache.h"
#include "headless_fixture.h"

namespace fxtest {

namespace fs = std::filesystem;
using wwtest::kFrame;
using wwtest::writeSolidPng;
using wwtest::writeText;

class FxTest : public wwtest::DirectorTest {
protected:
    void SetUp() override {
        DirectorTest::SetUp();
        scratch = wwtest::makeScratchDir("ww_fx");
        fs::create_directories(scratch / "res");
        useRoot(scratch.string());
        ASSERT_NO_FATAL_FAILURE(wwtest::bindHeadlessOutput(backend, 200, 200));
        engine::ArmatureDataManager::getInstance().clear();
        engine::ParticleSystem::resetSeedCounter();
        dir().mainLoop(0);  // the scene enters
    }

    void TearDown() override {
        scene.reset();
        DirectorTest::TearDown();
        engine::ArmatureDataManager::getInstance().clear();
        engine::TextureCache::getInstance().bindBackend(nullptr);
        engine::FileUtils::getInstance().reset();
        backend.reset();
        wwtest::removeScratchDir(scratch);
    }

    static void useRoot(const std::string &root) { wwtest::useSearchRoot(root); }

    // Draws the node as the root of a frame and reads the picture back.
    engine::Image draw(const engine::NodePtr &node) { return wwtest::drawFrame(*backend, node); }

    fs::path res(const std::string &name) const { return scratch / "res" / name; }

    fs::path scratch;
    std::unique_ptr<engine::RenderBackend> backend;
};

}  // namespace fxtest
