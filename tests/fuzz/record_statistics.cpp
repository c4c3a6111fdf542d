// The statistics record "GameData": read a fuzzed text, reward, spend, save,
// and read the saved record back to the same values.
#include "GameSystem/GameData.h"
#include "engine/settings_store.h"
#include "fuzz_state.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzstate::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzstate::fresh();
    engine::SettingsStore::instance().putString("GameData", fuzzstate::text(data, size));
    GameData::getData();
    GameData::addGameExp(150, true);
    GameData::addCoin(-30, true);
    GameData::setCombo(4, true);
    const std::string saved = GameData::record();
    GameData::reset();
    GameData::getData();
    fuzzstate::check(GameData::record() == saved, "the saved record reads back");
    return 0;
}
