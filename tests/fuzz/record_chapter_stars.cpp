// The best stars of a chapter "chaplevelstar3": read a fuzzed text, raise a
// level to three stars, and check the stars, the chapter total and the
// player's total agree.
#include <numeric>

#include "GameSystem/GameData.h"
#include "GameSystem/LevelData.h"
#include "engine/settings_store.h"
#include "fuzz_state.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzstate::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzstate::fresh();
    engine::SettingsStore::instance().putString("chaplevelstar3", fuzzstate::text(data, size));
    const auto before = LevelData::getLevelsStars(3);
    for (int v : before) fuzzstate::check(v >= 0 && v <= 3, "stars 0..3");
    const int level = 11 + (size > 0 ? data[size - 1] % 5 : 0);
    LevelData::saveLevelsStars(level, 3);
    const auto after = LevelData::getLevelsStars(3);
    fuzzstate::check(after[static_cast<size_t>(level - 11)] == 3, "the new best is kept");
    const int rise = 3 - before[static_cast<size_t>(level - 11)];
    fuzzstate::check(GameData::get(ID_Stars) == rise, "the total grows by the rise");
    if (rise > 0) {
        fuzzstate::check(
            LevelData::ChapterData[2] == std::accumulate(after.begin(), after.end(), 0),
            "the chapter total is the sum of its bests");
    }
    return 0;
}
