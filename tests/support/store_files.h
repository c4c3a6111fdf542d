// Files for store tests: a scratch folder that goes with the test, whole-file
// reads and writes for damaging a saved file on purpose, and an integer value.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <utility>

#include "engine/settings_store.h"

namespace storefiles {

// A fresh folder under the system's temporary one, removed with everything
// in it when the test ends.
class TempDir {
public:
    explicit TempDir(const char *prefix = "wwstore") {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
        dir_ = mkdtemp(tmpl.data());
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    TempDir(const TempDir &) = delete;
    TempDir &operator=(const TempDir &) = delete;
    std::string path(const std::string &name) const {
        return (std::filesystem::path(dir_) / name).string();
    }
    const std::string &dir() const { return dir_; }
    std::string db() const { return path("settings.db"); }

private:
    std::string dir_;
};

inline std::string readAll(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void writeAll(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline engine::SettingsStore::Value integer(int64_t v) {
    return engine::SettingsStore::Value(std::in_place_type<int64_t>, v);
}

// The commits in a store's write-ahead log: frames of the log's current
// round (their salts are the header's) that end a transaction.
inline int walCommits(const std::string &db) {
    const std::string b = storefiles::readAll(db + "-wal");
    if (b.size() < 32) return 0;
    auto be32 = [&b](size_t o) {
        uint32_t v = 0;
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[o + i]);
        return v;
    };
    const uint32_t page = be32(8), salt1 = be32(16), salt2 = be32(20);
    int commits = 0;
    for (size_t o = 32; o + 24 + page <= b.size(); o += 24 + page)
        commits += be32(o + 8) == salt1 && be32(o + 12) == salt2 && be32(o + 4) != 0;
    return commits;
}

}  // namespace storefiles
