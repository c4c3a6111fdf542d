// A clean game state per test: a fresh in-memory store, a virtual clock, no
// host (desktop), every module at its initial values, and a running scene.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameSystem/ResetAll.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/settings_store.h"
#include "host/host.h"

namespace statetest {

// 2026-12-23 12:00:00 UTC.
constexpr double kStart = 1798027200;

// SetUp swaps the process-wide store, clock, host and director for fresh ones and TearDown swaps
// them out again, so tests can run in any order.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>());
        clock = std::make_shared<engine::VirtualClock>(kStart);
        engine::Clock::setInstance(clock);
        engine::Device::overridePlatform(engine::PlatformKind::Linux);
        host::reset();
        // The store, clock and platform are in place before the modules reset and the scene is
        // made, so anything those steps read comes from this test.
        resetAllModules();
        engine::Director::reset();
        scene = engine::Scene::create();
        engine::Director::getInstance().runWithScene(scene);
    }
    void TearDown() override {
        // The director goes first, while the test's store, clock and host are still installed for
        // anything its reset may run.
        engine::Director::reset();
        host::reset();
        engine::Device::clearPlatformOverride();
        engine::Clock::setInstance(nullptr);
        engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>());
    }

    // The phone with the fake host.
    std::shared_ptr<host::FakeHost> onPhone() {
        // The caller can keep the returned pointer to work with the installed fake; TearDown
        // undoes both the host and the platform.
        auto f = std::make_shared<host::FakeHost>();
        host::install(f);
        engine::Device::overridePlatform(engine::PlatformKind::Android);
        return f;
    }

    static engine::SettingsStore &store() { return engine::SettingsStore::instance(); }
    static std::string text(const std::string &key) { return store().getString(key, "<absent>"); }
    static bool has(const std::string &key) { return store().all().count(key) != 0; }
    static void frames(int n) {
        // Only frame time is passed here. frames(61) steps just over one second, enough for a
        // one-second timer, while wall time needs clock->advance.
        for (int i = 0; i < n; ++i) engine::Director::getInstance().mainLoop(1.0f / 60.0f);
    }

    std::shared_ptr<engine::VirtualClock> clock;
    engine::ScenePtr scene;
};

}  // namespace statetest
