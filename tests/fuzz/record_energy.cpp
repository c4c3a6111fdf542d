// The energy record "EnergySystem": read a fuzzed text, bring the refill up
// to a clock hours later, spend, save, and read the saved record back.
#include "GameSystem/EnergySystem.h"
#include "engine/clock.h"
#include "engine/settings_store.h"
#include "fuzz_state.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzstate::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzstate::fresh();
    auto clock = std::make_shared<engine::VirtualClock>(1798027200.0);
    engine::Clock::setInstance(clock);
    engine::SettingsStore::instance().putString("EnergySystem", fuzzstate::text(data, size));
    EnergySystem::getData();
    const long long before = curEnergy;
    EnergySystem::coutTime();
    fuzzstate::check(curEnergy >= before || before > EnergyMax, "the refill never takes energy");
    clock->advance(5000);
    EnergySystem::coutTime();
    EnergySystem::useEnergy();
    EnergySystem::saveData();
    const std::string saved = EnergySystem::record();
    EnergySystem::reset();
    EnergySystem::getData();
    fuzzstate::check(EnergySystem::record() == saved, "the saved record reads back");
    return 0;
}
