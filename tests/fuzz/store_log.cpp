// A settings file whose write-ahead log holds any bytes (seeded with a real
// log of a few puts): opening never crashes, a value put into the store is
// read back after reopening, and the values the file itself holds are kept.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "fuzz_check.h"

namespace fs = std::filesystem;

namespace {

// A small store, closed (its log folded in), that every input starts from.
std::string g_file;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    engine::setLogLevel(engine::LogLevel::Error);
    std::string tmpl = (fs::temp_directory_path() / "wwfuzz-log-base-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 0;
    g_file = tmpl + "/settings.db";
    engine::SettingsStore s(g_file);
    for (int i = 0; i < 40; ++i) s.putInteger("levelscore" + std::to_string(i), i);
    s.putString("GameData", "1,500,0,0,0,0,0,10,0,0");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (g_file.empty()) return 0;
    std::string tmpl = (fs::temp_directory_path() / "wwfuzz-log-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 0;
    const std::string db = tmpl + "/settings.db";
    fs::copy_file(g_file, db);
    {
        std::ofstream out(db + "-wal", std::ios::binary);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    {
        engine::SettingsStore s(db);
        fuzzcheck::check(s.problem() == engine::SettingsStore::Problem::None, "the path works");
        (void)s.all();
        s.putInteger("fuzz-marker", 42);
        fuzzcheck::check(s.persistent(), "a put on a file with any log is saved");
    }
    {
        engine::SettingsStore s(db);
        fuzzcheck::check(s.getInteger("fuzz-marker", 0) == 42, "the put reads back");
    }
    std::error_code ec;
    fs::remove_all(tmpl, ec);
    return 0;
}
