// The settings store under the faults a player's device deals it, in
// figures: what a damaged schema page leaves of the values, what a disk
// that fills and then frees leaves of the purchases made after, what one
// damaged byte of the log leaves of the acknowledged purchases, and how
// long a frame takes at the longest while another program holds the
// write lock. Reports, checks nothing.
//
//   bench_store_faults [--runs N]     (damaged-log runs, default 300)
#include <sqlite3.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>

#include "../support/fault_vfs.h"
#include "../support/store_files.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/settings_store.h"

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

using Folder = storefiles::TempDir;
using storefiles::integer;
using storefiles::readAll;
using storefiles::writeAll;





// A saved game of `n` values, as records and scores look.
void saveGame(const std::string &db, int n) {
    SettingsStore s(db);
    for (int i = 0; i < n; ++i) {
        if (i % 3 == 0)
            s.putString("chaplevelstar" + std::to_string(i), "3,3,2,1,0");
        else
            s.putInteger("levelscore" + std::to_string(i), 100 + i);
    }
}

void damagedSchemaPage() {
    Folder f;
    saveGame(f.db(), 186);
    std::string bytes = readAll(f.db());
    bytes[103] = bytes[104] = '\0';  // the schema page's cell count
    writeAll(f.db(), bytes);
    size_t kept = 0;
    bool saved = false;
    {
        SettingsStore s(f.db());
        kept = s.all().size();
        s.putInteger("Open_level", 9);
        saved = s.persistent();
    }
    const bool readBack = SettingsStore(f.db()).getInteger("Open_level", 0) == 9;
    std::printf("damaged schema page: %zu of 186 values kept; a put afterwards %s\n", kept,
                saved && readBack ? "saved" : "NOT saved");
}

void fullDiskFreed() {
    Folder f;
    faultvfs::Scope faults(f.dir());
    saveGame(f.db(), 186);
    { SettingsStore(f.db()).putAll({{"COIN", integer(500)}, {"purchases", integer(0)}}); }
    auto s = std::make_unique<SettingsStore>(f.db());
    faultvfs::state().spaceLeft = 0;
    for (int n = 1; n <= 10; ++n)
        s->putAll({{"COIN", integer(500 + 10 * n)}, {"purchases", integer(n)}});
    faultvfs::state().spaceLeft = 150 * 1024;  // room is freed
    const int bought = 100;
    int acknowledged = 0;
    for (int n = 11; n <= 10 + bought; ++n) {
        s->putAll({{"COIN", integer(500 + 10 * n)}, {"purchases", integer(n)}});
        acknowledged += s->persistent();
    }
    s.reset();
    faultvfs::state() = faultvfs::State{};
    const int64_t last = SettingsStore(f.db()).getInteger("purchases", 0);
    std::printf(
        "full disk, then 150 KB freed: %lld of %d purchases after the freeing kept "
        "(%d saved when made); of the 10 made while full, %lld kept\n",
        static_cast<long long>(std::max<int64_t>(0, last - 10)), bought, acknowledged,
        static_cast<long long>(std::min<int64_t>(10, last)));
}

void damagedLogByte(int runs) {
    std::mt19937 rng(20);
    constexpr int kPurchases = 40;
    long long kept = 0, lostRuns = 0, told = 0;
    for (int r = 0; r < runs; ++r) {
        Folder f;
        saveGame(f.db(), 186);
        const std::string crash = f.dir() + "/crash.db";
        {
            SettingsStore s(f.db());
            for (int n = 1; n <= kPurchases; ++n)
                s.putAll(
                    {{"COIN", integer(500 + n)}, {"purchase" + std::to_string(n), integer(n)}});
            // The files as a run killed now leaves them.
            fs::copy_file(f.db(), crash);
            fs::copy_file(f.db() + "-wal", crash + "-wal");
        }
        std::string log = readAll(crash + "-wal");
        const size_t at = std::uniform_int_distribution<size_t>(0, log.size() - 1)(rng);
        log[at] = static_cast<char>(log[at] ^ (1 + rng() % 255));
        writeAll(crash + "-wal", log);
        SettingsStore s(crash);
        int here = 0;
        for (int n = 1; n <= kPurchases; ++n)
            here += s.getInteger("purchase" + std::to_string(n), 0) == n;
        kept += here;
        lostRuns += here < kPurchases;
        told += s.takeNotice() == SettingsStore::Notice::Repaired;
    }
    std::printf(
        "one damaged log byte, %d runs: %lld of %lld acknowledged purchases kept; %lld runs "
        "lost some; the player was told in %lld\n",
        runs, kept, static_cast<long long>(runs) * kPurchases, lostRuns, told);
}

// Five seconds of frames with (or, for reference, without) another
// program holding the write lock throughout.
void heldLock(bool locked) {
    Folder f;
    faultvfs::Scope faults(f.dir());
    saveGame(f.db(), 186);
    auto clock = std::make_shared<engine::VirtualClock>(1'000'000.0);
    engine::Clock::setInstance(clock);
    double longest = 0, total = 0;
    int unsavedAtEnd = 0;
    {
        SettingsStore s(f.db());
        sqlite3 *other = nullptr;
        sqlite3_open(f.db().c_str(), &other);
        if (locked) sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        // The energy record is written twice a
        // second, as the menu does, and a purchase lands in between.
        const int frames = 300;
        for (int i = 0; i < frames; ++i) {
            const auto start = std::chrono::steady_clock::now();
            clock->advance(1.0 / 60);
            if (i % 30 == 0) s.putString("EnergySystem", "1799000000," + std::to_string(i) + ",5");
            if (i == 45) s.putAll({{"COIN", integer(1000)}, {"purchases", integer(1)}});
            s.retryQueued();  // between frames, as the application does
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
            longest = std::max(longest, ms);
            total += ms;
        }
        if (locked) sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        s.putInteger("afterwards", 1);
        unsavedAtEnd = static_cast<int>(s.unsavedKeys().size());
        std::printf(
            "%s: longest frame %.2f ms, mean %.3f ms; faults %d, values unsaved "
            "afterwards: %d\n",
            locked ? "write lock held for 300 frames" : "300 frames, no lock (reference)", longest,
            total / frames, s.failedWrites(), unsavedAtEnd);
    }
    engine::Clock::setInstance(std::make_shared<engine::RealClock>());
}

}  // namespace

int main(int argc, char **argv) {
    int runs = 300;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::strcmp(argv[i], "--runs") == 0) runs = std::max(1, std::atoi(argv[i + 1]));
    engine::setLogLevel(engine::LogLevel::Error);
    damagedSchemaPage();
    fullDiskFreed();
    damagedLogByte(runs);
    heldLock(false);
    heldLock(true);
    return 0;
}
