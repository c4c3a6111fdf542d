// The found bonus words "BoundsData": read a fuzzed text at open level 12,
// save them again and read the same words back.
#include "GameSystem/LevelData.h"
#include "engine/settings_store.h"
#include "fuzz_state.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzstate::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzstate::fresh();
    engine::SettingsStore::instance().putString("BoundsData", fuzzstate::text(data, size));
    Open_level = 12;
    LevelData::getBoundsData();
    const auto words = BoundsWords;
    bool plain = true;
    for (const auto &w : words) plain = plain && !w.empty();
    cur_level = 12;
    LevelData::saveBoundsData();
    LevelData::getBoundsData();
    if (plain) fuzzstate::check(BoundsWords == words, "the saved words read back");
    return 0;
}
