// Shared set-up of the record fuzz targets: quiet logs, no host, and a fresh
// in-memory store with every module at its initial values for each input.
#pragma once

#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "GameSystem/ResetAll.h"
#include "engine/clock.h"
#include "engine/device.h"
#include "engine/log.h"
#include "engine/settings_store.h"

namespace fuzzstate {

inline void init() {
    engine::setLogLevel(engine::LogLevel::Error);
    engine::Device::overridePlatform(engine::PlatformKind::Linux);
    engine::Clock::setInstance(std::make_shared<engine::VirtualClock>(1798027200.0));
}

inline void fresh() {
    engine::SettingsStore::setInstance(std::make_unique<engine::SettingsStore>());
    resetAllModules();
}

inline std::string text(const uint8_t *data, size_t size) {
    return std::string(reinterpret_cast<const char *>(data), size);
}

using fuzzcheck::check;

}  // namespace fuzzstate
