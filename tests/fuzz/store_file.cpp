// A settings file of any bytes: opening it never crashes, a value put into
// the store is read back after reopening, and the bytes given are kept
// (in place or moved aside), never lost.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/log.h"
#include "engine/settings_store.h"
#include "fuzz_check.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    engine::setLogLevel(engine::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    std::string tmpl = (fs::temp_directory_path() / "wwfuzz-store-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return 0;
    const std::string db = tmpl + "/settings.db";
    {
        std::ofstream out(db, std::ios::binary);
        out.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    {
        engine::SettingsStore s(db);
        fuzzcheck::check(s.problem() == engine::SettingsStore::Problem::None, "the path works");
        (void)s.all();
        s.putInteger("fuzz-marker", 42);
        fuzzcheck::check(s.persistent(), "a put on a fresh or repaired file is saved");
    }
    {
        engine::SettingsStore s(db);
        fuzzcheck::check(s.getInteger("fuzz-marker", 0) == 42, "the put reads back");
    }
    std::error_code ec;
    fs::remove_all(tmpl, ec);
    return 0;
}
