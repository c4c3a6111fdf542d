// The settings store: values survive reopening, kinds stay apart, damaged
// files are moved aside, and an unusable location leaves the game running.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "engine/app_folders.h"
#include "engine/settings_store.h"
#include "store_files.h"
#include "fault_vfs.h"

namespace fs = std::filesystem;
using engine::SettingsStore;

namespace {

using storefiles::readAll;
using storefiles::TempDir;
using storefiles::writeAll;




std::string valueOf(int i) { return std::string(200, static_cast<char>('a' + i % 26)); }

void execSql(const std::string &path, const std::string &sql) {
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char *err = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err), SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

bool endsWith(const std::string &s, const std::string &tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Files named "<name><tag>-<time>" (their -wal and -shm left out unless asked).
std::vector<fs::path> asideFiles(const std::string &dir, const std::string &tag = ".corrupt-",
                                 bool withLogs = false) {
    std::vector<fs::path> out;
    for (const auto &e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.find(tag) == std::string::npos) continue;
        if (!withLogs && (endsWith(name, "-wal") || endsWith(name, "-shm"))) continue;
        out.push_back(e.path());
    }
    return out;
}

// A store of `n` text values "key<i>" = 200 letters, closed.
void fillStore(const std::string &path, int n) {
    SettingsStore s(path);
    for (int i = 0; i < n; ++i) s.putString("key" + std::to_string(i), valueOf(i));
}

}  // namespace

TEST(SettingsStore, ValuesSurviveReopeningWithTheirKinds) {
    TempDir tmp;
    const std::string db = tmp.path("nested/dir/settings.db");
    const std::string text = std::string("caf\xc3\xa9,1|2\n\0tail", 15);
    {
        SettingsStore s(db);
        ASSERT_TRUE(s.persistent());
        s.putInteger("max", std::numeric_limits<int64_t>::max());
        s.putInteger("min", std::numeric_limits<int64_t>::min());
        s.putInteger("zero", 0);
        s.putString("text", text);
        s.putString("empty", "");
        s.putBool("on", true);
        s.putBool("off", false);
        s.putInteger("changes", 1);
        s.putInteger("changes", 2);
        // A key holds one value: a put of another kind replaces it.
        s.putInteger("rekind", 7);
        s.putString("rekind", "seven");
    }
    SettingsStore s(db);
    ASSERT_TRUE(s.persistent());
    EXPECT_EQ(s.getInteger("max", 0), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(s.getInteger("min", 0), std::numeric_limits<int64_t>::min());
    EXPECT_EQ(s.getInteger("zero", 5), 0);
    EXPECT_EQ(s.getString("text", "x"), text);
    EXPECT_EQ(s.getString("empty", "x"), "");
    EXPECT_TRUE(s.getBool("on", false));
    EXPECT_FALSE(s.getBool("off", true));
    EXPECT_EQ(s.getInteger("changes", 0), 2);
    EXPECT_EQ(s.getString("rekind", ""), "seven");
    EXPECT_EQ(s.getInteger("rekind", -1), -1);

    // Absent keys and keys of another kind read as the caller's default.
    EXPECT_EQ(s.getInteger("absent", 42), 42);
    EXPECT_EQ(s.getString("absent", "d"), "d");
    EXPECT_TRUE(s.getBool("absent", true));
    EXPECT_EQ(s.getInteger("on", 9), 9);     // bool read as integer
    EXPECT_FALSE(s.getBool("zero", false));  // integer read as bool
    EXPECT_TRUE(s.getBool("zero", true));
    EXPECT_EQ(s.getString("min", "d"), "-9223372036854775808");  // integer read as its digits
    EXPECT_EQ(s.getString("on", "d"), "d");                      // bool read as text
    EXPECT_EQ(s.getInteger("text", 3), 3);    // text read as integer

    const auto all = s.all();
    EXPECT_EQ(all.size(), 9u);
    EXPECT_EQ(std::get<bool>(all.at("on")), true);
    EXPECT_EQ(std::get<std::string>(all.at("rekind")), "seven");
}

TEST(SettingsStore, KeysWithSqlCharactersAreJustKeys) {
    TempDir tmp;
    const std::string db = tmp.path("settings.db");
    const std::vector<std::string> keys = {
        "it's",
        "say \"hi\"",
        "a;b",
        "x'); DROP TABLE settings; --",
        "%",
        "_",
        "",
        "with space",
        "\xe5\xad\x97",
        "line\nbreak",
        "2026123",
        "DailyLevelData202612",
    };
    {
        SettingsStore s(db);
        for (size_t i = 0; i < keys.size(); ++i) s.putInteger(keys[i], static_cast<int64_t>(i));
    }
    SettingsStore s(db);
    ASSERT_TRUE(s.persistent());
    for (size_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(s.getInteger(keys[i], -1), static_cast<int64_t>(i)) << keys[i];
    EXPECT_EQ(s.all().size(), keys.size());
    // A LIKE pattern or a prefix never matches other keys.
    EXPECT_EQ(s.getInteger("x", -1), -1);
    EXPECT_EQ(s.getInteger("20261", -1), -1);
}

// Names SQLite would read as options or as a memory database are files too.
TEST(SettingsStore, PathIsAlwaysAFileName) {
    TempDir tmp;
    const fs::path cwd = fs::current_path();
    fs::current_path(tmp.dir());
    for (const std::string name : {":memory:", "file:x.db?mode=memory", "file:y.db?vfs=none"}) {
        SCOPED_TRACE(name);
        {
            SettingsStore s(name);
            EXPECT_TRUE(s.persistent());
            s.putInteger("k", 5);
        }
        EXPECT_TRUE(fs::is_regular_file(tmp.path(name)));
        SettingsStore s(name);
        EXPECT_EQ(s.getInteger("k", 0), 5);
    }
    fs::current_path(cwd);
}

// A damaged file is renamed aside with its bytes intact, every value it
// still holds is carried into a fresh file, and the player is told once.
TEST(SettingsStore, DamagedFileIsMovedAsideAndWhatItHoldsIsKept) {
    struct Case {
        const char *name;
        void (*make)(const std::string &path);
        size_t minKept, maxKept;
    };
    const Case cases[] = {
        {"garbage", [](const std::string &p) { writeAll(p, std::string(3000, '\x5a')); }, 0, 0},
        {"short garbage", [](const std::string &p) { writeAll(p, "not a database"); }, 0, 0},
        {"other tables",
         [](const std::string &p) {
             execSql(p, "CREATE TABLE scores(level INTEGER, best INTEGER)");
         },
         0, 0},
        {"other columns",
         [](const std::string &p) { execSql(p, "CREATE TABLE settings(key TEXT, value TEXT)"); },
         0, 0},
        // Overwrite the start of a leaf page (its cell list and first cells)
        // but keep the file header: the rest of its cells and the rows on the
        // other pages are still there.
        {"damaged page",
         [](const std::string &p) {
             fillStore(p, 400);
             std::string bytes = readAll(p);
             ASSERT_GT(bytes.size(), 8 * 4096u);
             for (size_t i = 5 * 4096 + 8; i < 5 * 4096 + 600; ++i) bytes[i] = '\xff';
             writeAll(p, bytes);
         },
         390, 399},
        // The table's root page: every leaf is still whole, though SQLite can
        // no longer find them.
        {"damaged root page",
         [](const std::string &p) {
             fillStore(p, 400);
             std::string bytes = readAll(p);
             ASSERT_EQ(bytes[4096], '\x05');  // the interior root of the table
             for (size_t i = 4096; i < 2 * 4096; ++i) bytes[i] = '\xff';
             writeAll(p, bytes);
         },
         400, 400},
        // The schema page's cell count zeroed: the schema reads as empty,
        // though every page of the table is whole.
        {"damaged schema page",
         [](const std::string &p) {
             fillStore(p, 400);
             std::string bytes = readAll(p);
             bytes[103] = bytes[104] = '\0';
             writeAll(p, bytes);
         },
         400, 400},
        // The header names a newer file format or is overwritten: it is
        // mended on a copy and every row is read back.
        {"unsupported schema format",
         [](const std::string &p) {
             fillStore(p, 400);
             std::string bytes = readAll(p);
             bytes[47] = 9;
             writeAll(p, bytes);
         },
         400, 400},
        {"overwritten header",
         [](const std::string &p) {
             fillStore(p, 400);
             std::string bytes = readAll(p);
             for (size_t i = 0; i < 100; ++i) bytes[i] = '\x00';
             writeAll(p, bytes);
         },
         400, 400},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const std::string db = tmp.path("settings.db");
        c.make(db);
        const std::string before = readAll(db);
        {
            SettingsStore s(db);
            EXPECT_TRUE(s.persistent());
            EXPECT_EQ(s.takeNotice(), SettingsStore::Notice::Repaired);
            EXPECT_EQ(s.takeNotice(), SettingsStore::Notice::None);
            const auto all = s.all();
            EXPECT_GE(all.size(), c.minKept);
            EXPECT_LE(all.size(), c.maxKept);
            for (const auto &[key, value] : all)
                EXPECT_EQ(std::get<std::string>(value), valueOf(std::stoi(key.substr(3)))) << key;
            s.putInteger("Open_level", 12);
        }
        const auto aside = asideFiles(tmp.dir());
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(readAll(aside[0].string()) == before) << "bytes differ";
        SettingsStore s(db);
        EXPECT_TRUE(s.persistent());
        EXPECT_EQ(s.takeNotice(), SettingsStore::Notice::None);
        EXPECT_EQ(s.getInteger("Open_level", 1), 12);
        EXPECT_GE(s.all().size(), c.minKept + 1);
        EXPECT_EQ(asideFiles(tmp.dir()).size(), 1u);
    }
}

// One damaged byte in the log: SQLite replays it only up to the damaged
// frame. The commits after it are recovered from their frames, the newest
// value of each key winning; the file goes aside with its log, and the
// player is told of the repair. A whole log is left alone.
TEST(SettingsStore, ADamagedByteInTheLogLosesNoLaterCommit) {
    constexpr size_t kFrame = 24 + 4096;
    struct Case {
        const char *name;
        long at;  // from the start of the middle frame; negative: from the log's start
        bool damaged;
    };
    const Case cases[] = {
        {"whole log", 0, false},
        {"page of a frame", 24 + 1000, true},
        {"checksum of a frame", 17, true},
        {"salt of a frame", 9, true},
        {"log header", -13, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        TempDir tmp;
        const std::string db = tmp.path("settings.db"), crash = tmp.path("crash/settings.db");
        fillStore(db, 50);  // an earlier run's values, in the file itself
        fs::create_directories(fs::path(crash).parent_path());
        {
            SettingsStore s(db);
            for (int n = 1; n <= 40; ++n)
                s.putAll({{"COIN", SettingsStore::Value(std::in_place_type<int64_t>, 500 + n)},
                          {"purchases", SettingsStore::Value(std::in_place_type<int64_t>, n)}});
            // The files as a killed run leaves them.
            fs::copy_file(db, crash);
            fs::copy_file(db + "-wal", crash + "-wal");
        }
        std::string log = readAll(crash + "-wal");
        const size_t frames = (log.size() - 32) / kFrame;
        ASSERT_GE(frames, 40u);
        const size_t at = c.at < 0 ? static_cast<size_t>(-c.at)
                                   : 32 + (frames / 2) * kFrame + static_cast<size_t>(c.at);
        if (c.damaged) log[at] = static_cast<char>(log[at] ^ 0x5a);
        writeAll(crash + "-wal", log);
        {
            SettingsStore s(crash);
            EXPECT_TRUE(s.persistent());
            EXPECT_EQ(s.takeNotice(),
                      c.damaged ? SettingsStore::Notice::Repaired : SettingsStore::Notice::None);
            EXPECT_EQ(s.getInteger("purchases", 0), 40);
            EXPECT_EQ(s.getInteger("COIN", 0), 540);
            EXPECT_EQ(s.getString("key49", ""), valueOf(49));
            EXPECT_EQ(s.all().size(), 52u);
        }
        const auto aside = asideFiles(tmp.path("crash"), ".corrupt-", true);
        EXPECT_EQ(aside.size(), c.damaged ? 2u : 0u);  // the file and its log
        SettingsStore again(crash);
        EXPECT_EQ(again.takeNotice(), SettingsStore::Notice::None);
        EXPECT_EQ(again.getInteger("purchases", 0), 40);
    }
}

// A damaged log whose file is gone: what its later commits hold is kept,
// the log goes aside, and the store saves again.
TEST(SettingsStore, ADamagedLogWithoutItsFileIsSalvagedToo) {
    TempDir tmp;
    const std::string db = tmp.path("settings.db"), crash = tmp.path("crash.db");
    {
        SettingsStore s(db);
        for (int n = 1; n <= 20; ++n) s.putInteger("purchases", n);
        fs::copy_file(db + "-wal", crash + "-wal");
    }
    std::string log = readAll(crash + "-wal");
    log[32 + 4 * (24 + 4096) + 500] ^= 0x5a;
    writeAll(crash + "-wal", log);
    {
        SettingsStore s(crash);
        EXPECT_EQ(s.takeNotice(), SettingsStore::Notice::Repaired);
        EXPECT_EQ(s.getInteger("purchases", 0), 20);
        s.putInteger("Open_level", 3);
        EXPECT_TRUE(s.persistent());
    }
    EXPECT_EQ(asideFiles(tmp.dir(), "crash.db.corrupt-", true).size(), 1u);
    EXPECT_EQ(SettingsStore(crash).getInteger("Open_level", 0), 3);
}

TEST(SettingsStore, WriteAheadLogOfADamagedFileGoesAsideWithIt) {
    TempDir tmp;
    const std::string db = tmp.path("settings.db");
    writeAll(db, std::string(5000, '\x01'));
    writeAll(db + "-wal", "wal bytes");
    {
        SettingsStore s(db);
        EXPECT_TRUE(s.persistent());
    }
    int mainFiles = 0, walFiles = 0;
    for (const auto &p : asideFiles(tmp.dir(), ".corrupt-", true)) {
        const std::string name = p.filename().string();
        if (name.size() > 4 && name.compare(name.size() - 4, 4, "-wal") == 0) {
            ++walFiles;
            EXPECT_EQ(readAll(p.string()), "wal bytes");
        } else {
            ++mainFiles;
        }
    }
    EXPECT_EQ(mainFiles, 1);
    EXPECT_EQ(walFiles, 1);
}

// A path that can never be a file is a problem the program reports at
// start; the store still keeps the run consistent in memory.
TEST(SettingsStore, PathThatCannotWorkIsAProblemAtStart) {
    TempDir tmp;
    writeAll(tmp.path("plainfile"), "x");
    const std::vector<std::string> paths = {
        "/proc/wordwheel-store-test/settings.db",  // cannot create the folder
        tmp.path("plainfile/settings.db"),         // parent is a file
        tmp.path(std::string(600, 'n') + ".db"),   // longer than SQLite takes
    };
    for (const auto &p : paths) {
        SCOPED_TRACE(p.substr(0, 80));
        SettingsStore s(p);
        EXPECT_EQ(s.problem(), SettingsStore::Problem::BadPath);
        EXPECT_FALSE(s.persistent());
        EXPECT_EQ(s.getInteger("Open_level", 1), 1);
        s.putInteger("Open_level", 3);
        s.putString("GameData", "1,500");
        s.putBool("IsMusic", false);
        EXPECT_EQ(s.getInteger("Open_level", 1), 3);
        EXPECT_EQ(s.getString("GameData", ""), "1,500");
        EXPECT_FALSE(s.getBool("IsMusic", true));
    }
    EXPECT_EQ(readAll(tmp.path("plainfile")), "x");
}

// A folder where the file should be goes aside like a damaged file.
TEST(SettingsStore, FolderAtThePathIsMovedAside) {
    TempDir tmp;
    fs::create_directories(tmp.path("settings.db/inside"));
    {
        SettingsStore s(tmp.path("settings.db"));
        EXPECT_EQ(s.problem(), SettingsStore::Problem::None);
        EXPECT_EQ(s.takeNotice(), SettingsStore::Notice::Repaired);
        s.putInteger("Open_level", 4);
        EXPECT_TRUE(s.persistent());
    }
    const auto aside = asideFiles(tmp.dir());
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::is_directory(aside[0] / "inside"));
    EXPECT_EQ(SettingsStore(tmp.path("settings.db")).getInteger("Open_level", 1), 4);
}

// Two stores on one file would each write their own stale copy over the
// other's: the second is refused until the first lets go.
TEST(SettingsStore, OneStoreAtATimeOnAFile) {
    TempDir tmp;
    const std::string db = tmp.path("settings.db");
    auto first = std::make_unique<SettingsStore>(db);
    first->putInteger("coins", 500);
    {
        SettingsStore second(db);
        EXPECT_EQ(second.problem(), SettingsStore::Problem::InUse);
        EXPECT_FALSE(second.persistent());
        second.putInteger("coins", 1);  // kept in memory, never written
    }
    first->putInteger("coins", 600);
    first.reset();
    SettingsStore third(db);
    EXPECT_EQ(third.problem(), SettingsStore::Problem::None);
    EXPECT_EQ(third.getInteger("coins", 0), 600);
}

// A row of a kind this version does not know (written by a newer one) is
// left as it is; before a put replaces it the file is copied aside once.
TEST(SettingsStore, ValuesOfANewerVersionAreCopiedAsideBeforeReplacing) {
    TempDir tmp;
    const std::string db = tmp.path("settings.db");
    { SettingsStore(db).putInteger("coins", 5); }
    execSql(db,
            "INSERT INTO settings VALUES('future', 3, NULL, 'x'), ('other', 9, 1, NULL);"
            "UPDATE settings SET tval = 'text' WHERE key = 'coins'");
    {
        SettingsStore s(db);
        EXPECT_EQ(s.getInteger("future", 7), 7);
        EXPECT_EQ(s.all().count("future"), 0u);
        s.putInteger("unrelated", 1);
        EXPECT_TRUE(asideFiles(tmp.dir(), ".newer-").empty());
        s.putInteger("future", 8);
        s.putInteger("other", 8);
        EXPECT_TRUE(s.persistent());
    }
    const auto copies = asideFiles(tmp.dir(), ".newer-");
    ASSERT_EQ(copies.size(), 1u);
    sqlite3 *h = nullptr;
    ASSERT_EQ(sqlite3_open(copies[0].c_str(), &h), SQLITE_OK);
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, "SELECT kind, tval FROM settings WHERE key = 'future'", -1,
                                 &st, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    EXPECT_EQ(sqlite3_column_int(st, 0), 3);
    sqlite3_finalize(st);
    sqlite3_close(h);
    SettingsStore s(db);
    EXPECT_EQ(s.getInteger("future", 0), 8);
    EXPECT_EQ(s.getInteger("coins", 0), 5);
}

TEST(SettingsStore, DefaultLocationFollowsTheDataHome) {
    engine::app::setName("wordwheel");
    const char *oldXdg = std::getenv("XDG_DATA_HOME");
    const char *oldHome = std::getenv("HOME");
    const std::string savedXdg = oldXdg ? oldXdg : "", savedHome = oldHome ? oldHome : "";

    setenv("HOME", "/home/player", 1);
    setenv("XDG_DATA_HOME", "/data/xdg", 1);
    EXPECT_EQ(SettingsStore::defaultPath(), "/data/xdg/wordwheel/settings.db");
    setenv("XDG_DATA_HOME", "relative/ignored", 1);
    EXPECT_EQ(SettingsStore::defaultPath(), "/home/player/.local/share/wordwheel/settings.db");
    unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(SettingsStore::defaultPath(), "/home/player/.local/share/wordwheel/settings.db");

    if (oldXdg) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    if (oldHome)
        setenv("HOME", savedHome.c_str(), 1);
    else
        unsetenv("HOME");
}

TEST(SettingsStore, SharedInstanceIsInMemoryUntilSet) {
    SettingsStore::setInstance(nullptr);
    SettingsStore &mem = SettingsStore::instance();
    EXPECT_FALSE(mem.persistent());
    mem.putInteger("k", 1);
    EXPECT_EQ(SettingsStore::instance().getInteger("k", 0), 1);

    TempDir tmp;
    SettingsStore::setInstance(std::make_unique<SettingsStore>(tmp.path("s.db")));
    EXPECT_TRUE(SettingsStore::instance().persistent());
    EXPECT_EQ(SettingsStore::instance().getInteger("k", 0), 0);
    SettingsStore::setInstance(nullptr);
}

// A whole new state (a restored save): what it lacks goes, unless kept, and
// the file holds exactly that after reopening.
TEST(SettingsStore, ReplaceAllRemovesWhatTheNewStateLacksAndKeepsWhatItIsTold) {
    TempDir tmp;
    const std::string db = tmp.path("settings.db");
    {
        SettingsStore s(db);
        s.putInteger("levelscore7", 900);
        s.putString("GameData", "3,100");
        s.putBool("IsMusic", false);
        s.replaceAll({{"GameData", SettingsStore::Value(std::string("9,2000"))},
                      {"Open_level", SettingsStore::Value(int64_t{12})}},
                     [](const std::string &k) { return k == "IsMusic"; });
        EXPECT_EQ(s.all().size(), 3u);
        EXPECT_TRUE(s.unsavedKeys().empty());
    }
    SettingsStore s(db);
    const auto all = s.all();
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(s.getInteger("levelscore7", -1), -1);
    EXPECT_EQ(s.getString("GameData", ""), "9,2000");
    EXPECT_EQ(s.getInteger("Open_level", 0), 12);
    EXPECT_FALSE(s.getBool("IsMusic", true));
}
