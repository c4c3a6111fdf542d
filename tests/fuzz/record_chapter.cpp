// The chapter totals "chapterdata": read a fuzzed text with the open level,
// check every total is a chapter's possible stars, save and read back.
#include "GameSystem/LevelData.h"
#include "engine/settings_store.h"
#include "fuzz_state.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    fuzzstate::init();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzstate::fresh();
    engine::SettingsStore::instance().putString("chapterdata", fuzzstate::text(data, size));
    if (size > 0) engine::SettingsStore::instance().putInteger("Open_level", data[0] - 64);
    LevelData::getChapterData();
    for (int v : LevelData::ChapterData) fuzzstate::check(v >= 0 && v <= 15, "chapter total 0..15");
    fuzzstate::check(Open_level >= 1 && Open_level <= MaxLevel + 1, "open level 1..151");
    const auto before = LevelData::ChapterData;
    LevelData::saveChapterData();
    LevelData::ChapterData.fill(0);
    LevelData::getChapterData();
    fuzzstate::check(LevelData::ChapterData == before, "the saved record reads back");
    return 0;
}
