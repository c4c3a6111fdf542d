// The settings store when its file stops taking writes: a full disk, a lock
// held by another connection, a folder that cannot be written. Nothing saved
// before the fault is lost, a value whose write failed is never reported as
// saved, and saving resumes by itself once the file takes writes again.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "engine/clock.h"
#include "engine/settings_store.h"
#include "fault_vfs.h"
#include "store_files.h"

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {


using Folder = storefiles::TempDir;
using V = SettingsStore::Value;
using storefiles::integer;

}  // namespace

// A first start makes the file with one sync of it and one of its log, not
// the three more a rollback journal costs to guard an empty file; the file
// is a WAL store as any other, and one that was there already is opened as
// it always was.
TEST(StoreFaults, ANewFileCostsTwoSyncsAndIsAnOrdinaryStore) {
    Folder f;
    faultvfs::Scope faults(f.dir());
    {
        SettingsStore s(f.db());
        ASSERT_TRUE(s.persistent());
        s.putAll({{"coins", V{int64_t{500}}}, {"Daily", V{std::string("20261223")}}});
        EXPECT_LE(faultvfs::state().syncs, 2);
    }
    sqlite3 *raw = nullptr;
    ASSERT_EQ(sqlite3_open(f.db().c_str(), &raw), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(raw, "PRAGMA journal_mode", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "wal");
    sqlite3_finalize(st);
    sqlite3_close(raw);
    SettingsStore again(f.db());
    EXPECT_EQ(again.getInteger("coins", 0), 500);
    EXPECT_EQ(again.getString("Daily", ""), "20261223");
}

// A hundred coin purchases on a disk that is full from the 38th to the 60th:
// every purchase is in the file in the end, and while the disk is full the
// store says which values are only in memory.
TEST(StoreFaults, FullDiskThenFreeLosesNothing) {
    Folder f;
    faultvfs::Scope faults(f.dir());
    auto s = std::make_unique<SettingsStore>(f.db());
    ASSERT_TRUE(s->persistent());
    s->putString("Daily", "kept from before");
    int unsavedAnswers = 0;
    for (int i = 1; i <= 100; ++i) {
        faultvfs::state().full = i >= 38 && i <= 60;
        const std::string key = "purchase" + std::to_string(i);
        s->putAll({{"COIN", integer(500 + i * 10)}, {key, integer(i)}});
        const bool full = faultvfs::state().full;
        EXPECT_EQ(s->persistent(), !full) << i;
        EXPECT_EQ(s->unsavedKeys().count(key), full ? 1u : 0u) << i;
        EXPECT_EQ(s->getInteger(key, 0), i);  // the run goes on with the value
        if (!s->persistent()) ++unsavedAnswers;
    }
    EXPECT_EQ(unsavedAnswers, 23);
    EXPECT_EQ(s->failedWrites(), 23);
    // Told once for the whole streak.
    EXPECT_EQ(s->takeNotice(), SettingsStore::Notice::NotSaving);
    EXPECT_EQ(s->takeNotice(), SettingsStore::Notice::None);
    EXPECT_TRUE(s->unsavedKeys().empty());
    s.reset();

    SettingsStore again(f.db());
    EXPECT_EQ(again.getString("Daily", ""), "kept from before");
    EXPECT_EQ(again.getInteger("COIN", 0), 1500);
    for (int i = 1; i <= 100; ++i)
        EXPECT_EQ(again.getInteger("purchase" + std::to_string(i), 0), i) << i;
}

// A disk that fills and then frees some room: the log must not grow back
// into that room and fill it again. Every purchase after the freeing is
// saved, and one still waiting in memory when the run ends is written
// before the store closes.
TEST(StoreFaults, FullDiskThatFreesRoomKeepsEveryLaterPurchase) {
    Folder f;
    faultvfs::Scope faults(f.dir());
    {
        SettingsStore earlier(f.db());  // a game saved by an earlier run
        for (int i = 0; i < 300; ++i) earlier.putInteger("levelscore" + std::to_string(i), i);
        earlier.putAll({{"COIN", integer(500)}, {"purchases", integer(0)}});
    }
    auto s = std::make_unique<SettingsStore>(f.db());
    auto buy = [&](int n) {
        s->putAll({{"COIN", integer(500 + n * 10)}, {"purchases", integer(n)}});
        return s->persistent();
    };
    faultvfs::state().spaceLeft = 0;
    EXPECT_FALSE(buy(1));
    faultvfs::state().spaceLeft = 150 * 1024;
    int saved = 0;
    for (int n = 2; n <= 200; ++n) saved += buy(n);
    EXPECT_EQ(saved, 199);
    faultvfs::state().full = true;
    EXPECT_FALSE(buy(201));
    faultvfs::state().full = false;
    s.reset();  // the run ends before another put

    SettingsStore again(f.db());
    EXPECT_EQ(again.getInteger("purchases", 0), 201);
    EXPECT_EQ(again.getInteger("COIN", 0), 2510);
    EXPECT_EQ(again.getInteger("levelscore299", 0), 299);
}

// Values that go together reach the file together or not at all.
TEST(StoreFaults, ABatchIsWrittenWholeOrNotAtAll) {
    Folder f;
    faultvfs::Scope faults(f.dir());
    {
        SettingsStore s(f.db());
        s.putAll({{"DailyChoice", integer(3)}, {"DailyCount", integer(1)}});
        faultvfs::state().full = true;
        s.putAll({{"DailyChoice", integer(4)}, {"DailyCount", integer(2)}});
        EXPECT_EQ(s.unsavedKeys().size(), 2u);
    }  // the run ends while the disk is still full
    faultvfs::state().full = false;
    SettingsStore s(f.db());
    EXPECT_EQ(s.getInteger("DailyChoice", 0), 3);
    EXPECT_EQ(s.getInteger("DailyCount", 0), 1);
}

// A replaced state the disk does not take leaves the old one whole in the
// file: no key removed, no value of the new state in.
TEST(StoreFaults, AReplacedStateIsWrittenWholeOrNotAtAll) {
    Folder f;
    faultvfs::Scope faults(f.dir());
    {
        SettingsStore s(f.db());
        s.putAll({{"Open_level", integer(30)}, {"levelscore1", integer(800)}});
        faultvfs::state().full = true;
        s.replaceAll({{"Open_level", integer(2)}}, nullptr);
        EXPECT_FALSE(s.unsavedKeys().empty());
    }
    faultvfs::state().full = false;
    SettingsStore s(f.db());
    EXPECT_EQ(s.getInteger("Open_level", 0), 30);
    EXPECT_EQ(s.getInteger("levelscore1", 0), 800);
}

// Another connection holds the write lock longer than the store waits: the
// put is kept in memory and goes in with the next one.
TEST(StoreFaults, BusyLockDelaysButDoesNotDropAWrite) {
    Folder f;
    auto s = std::make_unique<SettingsStore>(f.db());
    s->putInteger("COIN", 500);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(f.db().c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    s->putInteger("COIN", 600);
    EXPECT_FALSE(s->persistent());
    EXPECT_EQ(s->unsavedKeys().count("COIN"), 1u);
    EXPECT_EQ(s->getInteger("COIN", 0), 600);
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    s->putInteger("key", 9);
    EXPECT_TRUE(s->persistent());
    s.reset();
    SettingsStore again(f.db());
    EXPECT_EQ(again.getInteger("COIN", 0), 600);
    EXPECT_EQ(again.getInteger("key", 0), 9);
}

// Another program holds the write lock for a while: no put waits for it
// (the frame goes on), the player is told once it has lasted two seconds,
// and once it is let go the queued values are written between frames in
// the order they were put, without waiting for another put.
TEST(StoreFaults, AHeldLockNeverHoldsUpAPut) {
    Folder f;
    faultvfs::Scope faults(f.dir());
    auto clock = std::make_shared<engine::VirtualClock>(1'000'000.0);
    engine::Clock::setInstance(clock);
    auto s = std::make_unique<SettingsStore>(f.db());
    s->putInteger("COIN", 500);
    sqlite3 *other = nullptr;
    ASSERT_EQ(sqlite3_open(f.db().c_str(), &other), SQLITE_OK);
    for (int streak = 0; streak < 2; ++streak) {
        SCOPED_TRACE(streak);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        s->putInteger("COIN", 600);
        s->putAll({{"COIN", integer(700)}, {"purchases", integer(streak + 1)}});
        for (int frame = 0; frame < 150; ++frame) {
            clock->advance(1.0 / 60);
            s->retryQueued();
            if (frame % 30 == 0) s->putInteger("EnergyTick", frame);
        }
        EXPECT_EQ(faultvfs::state().sleptUs, 0);
        EXPECT_FALSE(s->persistent());
        EXPECT_EQ(s->unsavedKeys().count("purchases"), 1u);
        EXPECT_EQ(s->getInteger("COIN", 0), 700);
        // Told once for the streak.
        EXPECT_EQ(s->takeNotice(), SettingsStore::Notice::NotSaving);
        EXPECT_EQ(s->takeNotice(), SettingsStore::Notice::None);
        ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
        s->retryQueued();
        EXPECT_TRUE(s->persistent());
    }
    sqlite3_close(other);
    s.reset();
    engine::Clock::setInstance(std::make_shared<engine::RealClock>());
    SettingsStore again(f.db());
    EXPECT_EQ(again.getInteger("COIN", 0), 700);
    EXPECT_EQ(again.getInteger("purchases", 0), 2);
    EXPECT_EQ(again.getInteger("EnergyTick", 0), 120);
}

// A store whose folder cannot be written at start (or whose disk is full
// before the first put) shows what the file holds, keeps new values in
// memory, and writes them all once the folder can be written again.
TEST(StoreFaults, ReadableButNotWritableAtStartShowsTheSavedValues) {
    for (bool readOnly : {true, false}) {
        SCOPED_TRACE(readOnly ? "read-only folder" : "full disk");
        Folder f;
        faultvfs::Scope faults(f.dir());
        {
            SettingsStore s(f.db());
            s.putInteger("COIN", 1234);
            s.putString("GameData", "7,1234");
        }
        faultvfs::state().readOnly = readOnly;
        faultvfs::state().full = !readOnly;
        {
            SettingsStore s(f.db());
            EXPECT_EQ(s.problem(), SettingsStore::Problem::None);
            EXPECT_EQ(s.getInteger("COIN", 500), 1234);
            EXPECT_EQ(s.getString("GameData", ""), "7,1234");
            s.putInteger("COIN", 1300);
            EXPECT_FALSE(s.persistent());
            EXPECT_EQ(s.takeNotice(), SettingsStore::Notice::NotSaving);
            faultvfs::state().readOnly = faultvfs::state().full = false;
            s.putInteger("Open_level", 3);
            EXPECT_TRUE(s.persistent());
            EXPECT_EQ(s.takeNotice(), SettingsStore::Notice::None);
        }
        SettingsStore s(f.db());
        EXPECT_EQ(s.getInteger("COIN", 0), 1300);
        EXPECT_EQ(s.getInteger("Open_level", 0), 3);
        EXPECT_EQ(s.getString("GameData", ""), "7,1234");
        EXPECT_TRUE(fs::exists(f.db()));
    }
}

// A damaged file found while the disk is full stays where it is (nothing
// readable in it is given up) until a file holding all its values can be
// written; then it goes aside and saving resumes.
TEST(StoreFaults, DamagedFileOnAFullDiskIsRepairedOnceThereIsRoom) {
    Folder f;
    faultvfs::Scope faults(f.dir());
    {
        SettingsStore s(f.db());
        for (int i = 0; i < 300; ++i) s.putInteger("levelscore" + std::to_string(i), i);
    }
    {
        std::fstream file(f.db(), std::ios::binary | std::ios::in | std::ios::out);
        file.seekp(47);
        file.put(9);  // a schema format this version does not know
    }
    faultvfs::state().full = true;
    auto s = std::make_unique<SettingsStore>(f.db());
    EXPECT_EQ(s->getInteger("levelscore299", 0), 299);
    EXPECT_EQ(s->takeNotice(), SettingsStore::Notice::NotSaving);
    EXPECT_TRUE(fs::exists(f.db()));
    s->putInteger("COIN", 900);
    EXPECT_FALSE(s->persistent());
    faultvfs::state().full = false;
    s->putInteger("Open_level", 5);
    EXPECT_TRUE(s->persistent());
    EXPECT_EQ(s->takeNotice(), SettingsStore::Notice::Repaired);
    s.reset();
    SettingsStore again(f.db());
    EXPECT_EQ(again.takeNotice(), SettingsStore::Notice::None);
    EXPECT_EQ(again.getInteger("COIN", 0), 900);
    EXPECT_EQ(again.getInteger("Open_level", 0), 5);
    EXPECT_EQ(again.getInteger("levelscore299", 0), 299);
    EXPECT_EQ(again.all().size(), 302u);
}
