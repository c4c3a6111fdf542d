// Tests of the bare menu start on a store whose login bonus of the start day
// was received already, so the bonus dialog does not stand over the menu.
#pragma once

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>

#include "store_files.h"

#include "driver/Options.h"
#include "engine/clock.h"
#include "engine/settings_store.h"

namespace loginbonus {

// Points the options at a store of that kind (unless they name one) and
// returns its folder, which must outlive the session.
inline std::unique_ptr<storefiles::TempDir> receivedToday(driver::Options &opts) {
    auto dir = std::make_unique<storefiles::TempDir>("wwlogin");
    if (opts.storePath.empty()) opts.storePath = dir->db();
    const double now = opts.clock ? *opts.clock : static_cast<double>(std::time(nullptr));
    const engine::LocalDate d = engine::Clock::localDateOf(static_cast<int64_t>(now));
    const std::string day = std::to_string(d.year * 10000LL + d.month * 100 + d.day);
    engine::SettingsStore store(opts.storePath);
    store.putString("LoginReceiveTime", day + "," + day);
    return dir;
}

}  // namespace loginbonus
