// Cost of one committed settings put of each kind, on a file in a temporary
// folder (WAL, synchronous=NORMAL, one transaction per put).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/settings_store.h"

namespace {

// A filled store in a temporary folder of its own, which is removed together with the object.
class StoreFile {
public:
    StoreFile() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "wwbench-store-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so it needs the string's writable buffer.
        dir_ = mkdtemp(tmpl.data());
        store = std::make_unique<engine::SettingsStore>(dir_ + "/settings.db");
        // A store of the game's size: a few hundred keys.
        for (int i = 0; i < 300; ++i) store->putInteger("levelscore" + std::to_string(i), i);
    }
    ~StoreFile() {
        // Closes the database before its folder is deleted.
        store.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::unique_ptr<engine::SettingsStore> store;

private:
    std::string dir_;
};

void BM_StorePutInteger(benchmark::State &state) {
    StoreFile f;
    // A store that is not on disk would give times for something else. After SkipWithError the
    // loop below runs no passes.
    if (!f.store->persistent()) state.SkipWithError("store is not persistent");
    int64_t i = 0;
    // Each put writes a new value, so none repeats what is already stored.
    for (auto _ : state) f.store->putInteger("Open_level", ++i);
}
BENCHMARK(BM_StorePutInteger);

void BM_StorePutText(benchmark::State &state) {
    StoreFile f;
    if (!f.store->persistent()) state.SkipWithError("store is not persistent");
    std::string record = "1,500,0,0,0,0,0,10,0,0";
    int64_t i = 0;
    for (auto _ : state) {
        // Changes only the last digit (1, 2, up to 9, then 0), so the text differs at each put
        // while its length stays the same.
        record.back() = static_cast<char>('0' + (++i % 10));
        f.store->putString("GameData", record);
    }
}
BENCHMARK(BM_StorePutText);

void BM_StorePutBool(benchmark::State &state) {
    StoreFile f;
    if (!f.store->persistent()) state.SkipWithError("store is not persistent");
    bool on = false;
    // Flips the flag before storing it, so the first put writes true and no two in a row are
    // equal.
    for (auto _ : state) f.store->putBool("IsMusic", on = !on);
}
BENCHMARK(BM_StorePutBool);

}  // namespace

BENCHMARK_MAIN();
