// A month's daily progress "DailyLevelData20263": read a fuzzed text, finish
// grade 2 on the 7th, and check only that day changed.
#include "GameSystem/LevelData.h"
#include "engine/settings_store.h"
#include "fuzz_state.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzstate::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzstate::fresh();
    const std::string march = LevelData::monthSuffix(2026, 3);
    engine::SettingsStore::instance().putString("DailyLevelData" + march,
                                                fuzzstate::text(data, size));
    const auto before = LevelData::getDailyLevelData(march);
    for (int v : before) fuzzstate::check(v >= 0 && v <= MaxDailyLevel, "grades 0..3");
    LevelData::saveDailyLevelData(march, 7, 2);
    const auto after = LevelData::getDailyLevelData(march);
    for (size_t i = 0; i < after.size(); ++i) {
        fuzzstate::check(i == 6 ? after[i] == 2 : after[i] == before[i], "only day 7 changes");
    }
    return 0;
}
