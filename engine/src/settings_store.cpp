// Settings store on one SQLite table, in WAL mode with synchronous=NORMAL:
// each put is a committed transaction, so a put that has returned survives
// the process being killed (not a power cut, which may take the last puts),
// and a kill mid-put leaves the old value.
//
// Reads come from a memory copy. A put changes the copy first and then
// writes every value that is not in the file yet; when the file does not
// take the write (disk full, locked, read-only), the values wait in memory
// and the next put tries again, reopening the file when needed. A damaged
// file is salvaged (store_salvage.cpp) and replaced here.
#include "engine/settings_store.h"

#include <sqlite3.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <type_traits>
#include <vector>

#include "engine/app_folders.h"
#include "engine/clock.h"
#include "engine/log.h"
#include "engine/platform.h"
#include "errno_text.h"
#include "sqlite_handles.h"
#include "store_row.h"
#include "store_salvage.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using namespace store;

// SQLite's own limit on a file name (unix), less room for "-wal".
constexpr size_t kMaxPath = 500;

const char *kUpsert =
    "INSERT INTO settings(key, kind, ival, tval) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, "
    "tval = excluded.tval";

const char *kDelete = "DELETE FROM settings WHERE key = ?1";

enum class OpenResult { Ok, Corrupt, Unusable };

bool isCorruptionCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::unique_ptr<SettingsStore> &globalStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

std::optional<SettingsStore::Value> decode(const Row &r) {
    using Value = SettingsStore::Value;
    if (r.kind == KindInteger && r.itype == SQLITE_INTEGER)
        return Value(std::in_place_type<int64_t>, r.ival);
    if (r.kind == KindBool && r.itype == SQLITE_INTEGER) return Value(r.ival != 0);
    if (r.kind == KindText && r.ttype == SQLITE_TEXT)
        return Value(std::in_place_type<std::string>, r.tval);
    return std::nullopt;
}

}  // namespace

struct SettingsStore::Impl {
    std::string path;      // as given
    std::string fileName;  // absolute: never read as a URI or ":memory:"
    sqlite::DbPtr db;
    sqlite::StmtPtr upsert;
    sqlite::StmtPtr insertRow;
    sqlite::StmtPtr deleteRow;
    std::map<std::string, Value> cache;
    std::set<std::string> pending;           // in memory only (a key gone from cache: to delete)
    std::map<std::string, Row> foreign;      // rows this version cannot read
    std::map<std::string, Row> pendingRows;  // foreign rows to carry into a new file
    bool foreignCopied = false;
    bool repairPending = false;  // the damaged file is still in place
    bool quiet = false;          // retries within a failure streak log nothing new

    void warn(const std::string &msg) const {
        if (!quiet) logWarn(msg);
    }
    bool failing = false;
    int failed = 0;
    // While another program holds the write lock, puts wait here and are
    // tried again between frames; the player is told once it has lasted
    // kLockPatience seconds.
    std::optional<double> lockedSince;
    static constexpr double kLockPatience = 2.0;
    bool closing = false;  // the last flush may wait for a lock
    int lockFd = -1;
    Problem problem = Problem::None;
    std::deque<Notice> notices;

    ~Impl() {
        // What is still waiting goes in before the last checkpoint; leaving
        // is no frame, so a lock may be waited for.
        closing = true;
        if (!path.empty()) flush();
        closeDb();
        platform::unlockStore(lockFd);
    }

    // The statements go before the connection they were prepared on.
    void closeDb() {
        upsert.reset();
        insertRow.reset();
        deleteRow.reset();
        db.reset();
    }

    std::string dbError() const { return db ? sqlite3_errmsg(db.get()) : "out of memory"; }

    int exec(const char *sql) { return sqlite::exec(db.get(), sql); }

    OpenResult fail(int rc, const std::string &what) {
        warn("settings store " + path + ": " + what + ": " + dbError());
        closeDb();
        return isCorruptionCode(rc) ? OpenResult::Corrupt : OpenResult::Unusable;
    }

    // Ok when the table has exactly our columns, or does not exist yet and
    // the file holds no other table (a new file).
    OpenResult checkSchema() {
        std::vector<std::string> cols;
        int rc;
        {
            sqlite::StmtPtr st;
            rc = sqlite::prepare(db.get(), "SELECT name FROM pragma_table_info('settings')", st);
            if (rc != SQLITE_OK) return fail(rc, "reading the table layout");
            while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
                cols.push_back(sqlite::columnText(st.get(), 0));
        }
        if (rc != SQLITE_DONE) return fail(rc, "reading the table layout");
        if (cols.empty()) {
            std::string tables;
            rc = sqlite::queryText(db.get(), "SELECT count(*) FROM sqlite_schema", tables);
            if (rc != SQLITE_OK) return fail(rc, "reading the schema");
            if (tables != "0") {
                warn("settings store " + path + ": holds other tables, not settings");
                closeDb();
                return OpenResult::Corrupt;
            }
            return OpenResult::Ok;  // a new file: the table is created next
        }
        const std::vector<std::string> expected = {"key", "kind", "ival", "tval"};
        if (cols != expected) {
            warn("settings store " + path + ": the settings table has other columns");
            closeDb();
            return OpenResult::Corrupt;
        }
        return OpenResult::Ok;
    }

    void takeRows(const std::map<std::string, Row> &rows) {
        cache.clear();
        foreign.clear();
        for (const auto &[key, row] : rows) {
            if (auto v = decode(row)) {
                cache[key] = std::move(*v);
            } else {
                // Most likely written by a newer version: kept in the file,
                // read as the default, and copied aside before it is replaced.
                warn("settings store " + path + ": key '" + key + "' holds a value of kind " +
                     std::to_string(row.kind) + " this version cannot read; it is kept");
                foreign[key] = row;
            }
        }
    }

    OpenResult loadAll() {
        std::map<std::string, Row> rows;
        int rc;
        {
            sqlite::StmtPtr st;
            rc = sqlite::prepare(db.get(), kColumns, st);
            if (rc != SQLITE_OK) return fail(rc, "reading values");
            while ((rc = sqlite3_step(st.get())) == SQLITE_ROW) {
                Row r = readRow(st.get(), 1);
                rows[r.key] = std::move(r);
            }
        }
        if (rc != SQLITE_DONE) return fail(rc, "reading values");
        takeRows(rows);
        return OpenResult::Ok;
    }

    // False for a non-empty file that does not start like a database. Seen
    // before SQLite touches it, since SQLite may drop the WAL next to a file
    // it cannot read, and that WAL must go aside with it.
    bool hasDatabaseHeader() const {
        std::error_code ec;
        if (!fs::is_regular_file(fileName, ec) || fs::file_size(fileName, ec) == 0 || ec)
            return true;
        std::ifstream in(fileName, std::ios::binary);
        if (!in) return true;  // unreadable: SQLite reports why
        char header[16] = {};
        in.read(header, sizeof header);
        return in.gcount() == 16 && std::memcmp(header, "SQLite format 3", 16) == 0;
    }

    // Opens the file for reading and writing; with `load`, its values
    // replace the memory copy.
    OpenResult openFile(bool load) {
        if (!hasDatabaseHeader()) {
            warn("settings store " + path + ": not a settings file");
            return OpenResult::Corrupt;
        }
        // A file made now (none, or empty, with no log beside it) holds
        // nothing that its switch to WAL could lose.
        std::error_code ec;
        const bool fresh = (!fs::exists(fileName, ec) || fs::file_size(fileName, ec) == 0) &&
                           !fs::exists(fileName + "-wal", ec);
        int rc = sqlite::open(fileName, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, db);
        if (rc != SQLITE_OK) return fail(rc, "cannot open");
        sqlite3_extended_result_codes(db.get(), 1);
        // Until it is known to be sound, closing must not fold the WAL into
        // the file: a file found damaged goes aside exactly as it was.
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (sqlite3_db_readonly(db.get(), "main") == 1) {
            warn("settings store " + path + ": the file is read-only");
            closeDb();
            return OpenResult::Unusable;
        }
        sqlite3_busy_timeout(db.get(), 2000);
        std::string check;
        rc = sqlite::queryText(db.get(), "PRAGMA integrity_check", check);
        if (rc != SQLITE_OK) return fail(rc, "checking integrity");
        if (check != "ok") {
            // The first lines name the damage; the rest repeats it page by page.
            size_t cut = check.find('\n');
            if (cut != std::string::npos) cut = check.find('\n', cut + 1);
            std::string first = check.substr(0, cut);
            std::replace(first.begin(), first.end(), '\n', ' ');
            warn("settings store " + path + ": integrity check: " + first);
            closeDb();
            return OpenResult::Corrupt;
        }
        const OpenResult schema = checkSchema();
        if (schema != OpenResult::Ok) return schema;
        std::string mode;
        // Switching a new file to WAL writes its first page through a rollback
        // journal: three syncs (the journal, its folder, its header) guarding
        // an empty file. Without the journal the page is written and synced
        // once; torn by a crash, the file reads as damaged next time and is
        // replaced, with nothing in it lost.
        if (fresh) exec("PRAGMA journal_mode=OFF");
        rc = sqlite::queryText(db.get(), "PRAGMA journal_mode=WAL", mode);
        if (rc != SQLITE_OK) return fail(rc, "setting the journal mode");
        if (mode != "wal") warn("settings store " + path + ": journal mode is " + mode);
        rc = exec("PRAGMA synchronous=NORMAL");
        if (rc != SQLITE_OK) return fail(rc, "setting synchronous");
        rc = exec(kCreateTable);
        if (rc != SQLITE_OK) return fail(rc, "creating the table");
        if (load) {
            const OpenResult loaded = loadAll();
            if (loaded != OpenResult::Ok) return loaded;
        }
        rc = sqlite::prepare(db.get(), kUpsert, upsert, SQLITE_PREPARE_PERSISTENT);
        if (rc != SQLITE_OK) return fail(rc, "preparing the write");
        rc = sqlite::prepare(db.get(), kInsertRow, insertRow, SQLITE_PREPARE_PERSISTENT);
        if (rc != SQLITE_OK) return fail(rc, "preparing the write");
        rc = sqlite::prepare(db.get(), kDelete, deleteRow, SQLITE_PREPARE_PERSISTENT);
        if (rc != SQLITE_OK) return fail(rc, "preparing the write");
        sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        return OpenResult::Ok;
    }

    // A free name "<path><tag>-<time>[.n]".
    std::string freeName(const std::string &tag) const {
        const std::string stem = fileName + tag + "-" + std::to_string(std::time(nullptr));
        std::string name = stem;
        std::error_code ec;
        for (int n = 2; fs::exists(name, ec) || fs::exists(name + "-wal", ec); ++n)
            name = stem + "." + std::to_string(n);
        return name;
    }

    // Renames the damaged file (and its WAL and shared-memory files, which
    // belong to it) to "<path>.corrupt-<time>" so nothing is lost.
    bool moveAside() {
        const std::string aside = freeName(".corrupt");
        std::error_code ec;
        // A log may be left without its file: it goes aside alone.
        if (fs::exists(fileName, ec) || ec) fs::rename(fileName, aside, ec);
        if (ec) {
            logError("settings store: cannot move " + path + " aside: " + ec.message());
            return false;
        }
        for (const char *suffix : {"-wal", "-shm"}) {
            const std::string from = fileName + suffix;
            if (fs::exists(from, ec)) fs::rename(from, aside + suffix, ec);
        }
        logWarn("settings store: the damaged file " + path + " was moved to " + aside);
        return true;
    }

    // Before the first write over a value this version cannot read, the
    // file as it is goes aside once, so a newer version's values survive.
    void copyAsideBeforeReplacingForeign() {
        if (foreignCopied || foreign.empty()) return;
        const bool replaces = std::any_of(pending.begin(), pending.end(),
                                          [&](const std::string &k) { return foreign.count(k); });
        if (!replaces) return;
        foreignCopied = true;
        const std::string copy = freeName(".newer");
        int rc;
        {
            sqlite::DbPtr dest;
            rc = sqlite::open(copy, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, dest);
            if (rc == SQLITE_OK) {
                const sqlite::BackupPtr b(
                    sqlite3_backup_init(dest.get(), "main", db.get(), "main"));
                rc = b ? sqlite3_backup_step(b.get(), -1) : sqlite3_errcode(dest.get());
            }
        }
        if (rc == SQLITE_DONE)
            logWarn("settings store " + path +
                    ": holds values this version cannot read; the file was copied to " + copy +
                    " before replacing them");
        else
            logError("settings store " + path + ": could not copy the file aside to " + copy +
                     " before replacing values this version cannot read");
    }

    void noteFailure(const std::string &why) {
        ++failed;
        if (failing) return;
        failing = true;
        notices.push_back(Notice::NotSaving);
        logError("settings store " + path + ": " + why +
                 "; values are kept in memory and written by the next put");
    }

    bool bindValue(sqlite3_stmt *st, const std::string &key, const Value &value) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        int rc = sqlite::bindText(st, 1, key);
        if (const auto *i = std::get_if<int64_t>(&value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, KindInteger);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 3, *i);
        } else if (const auto *b = std::get_if<bool>(&value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, KindBool);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 3, *b ? 1 : 0);
        } else {
            const auto &t = std::get<std::string>(value);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, KindText);
            if (rc == SQLITE_OK) rc = sqlite::bindText(st, 4, t);
        }
        return rc == SQLITE_OK;
    }

    // Writes every value that is not in the file yet, in one transaction.
    void flush() {
        if (pending.empty() && pendingRows.empty()) return;
        if (problem != Problem::None) return;  // memory only by design
        if (repairPending) {
            quiet = failing;
            const bool repaired = repair();
            quiet = false;
            if (repaired) platform::storeCommitted();
            if (repaired && failing) {
                failing = false;
                logWarn("settings store " + path + ": saving again; every value is in the file");
            }
            return;
        }
        if (!upsert) {
            quiet = failing;
            const OpenResult reopened = openFile(false);
            quiet = false;
            if (reopened != OpenResult::Ok) {
                closeDb();
                noteFailure("the file cannot be opened for writing");
                return;
            }
        }
        copyAsideBeforeReplacingForeign();
        // A put never waits for a lock: the frame goes on, and the values
        // wait for the next put or the next gap between frames.
        sqlite3_busy_timeout(db.get(), closing ? 2000 : 0);
        int code = writePending();
        if ((code & 0xff) == SQLITE_FULL) {
            // Our own log may be what fills the disk: fold it into the file,
            // give its room back, and try once more.
            exec("PRAGMA wal_checkpoint(TRUNCATE)");
            code = writePending();
        }
        if (code != SQLITE_OK) {
            const std::string why = "writing failed: " + dbError();
            const int primary = code & 0xff;
            if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) {
                waitForLock(why);
                return;
            }
            lockedSince.reset();
            // A file that went away or went bad is opened afresh next time;
            // a full disk only needs another try.
            if (primary != SQLITE_FULL) closeDb();
            noteFailure(why);
            return;
        }
        lockedSince.reset();
        for (const auto &k : pending) foreign.erase(k);
        pending.clear();
        pendingRows.clear();
        platform::storeCommitted();
        if (failing) {
            failing = false;
            logWarn("settings store " + path + ": saving again; every value is in the file");
        }
    }

    // Writes every value not in the file yet, in one transaction; SQLITE_OK
    // or the error, with nothing of it left in the file.
    int writePending() {
        // One statement commits by itself; more go in one transaction.
        const bool batch = pending.size() + pendingRows.size() > 1;
        bool ok = !batch || exec("BEGIN IMMEDIATE") == SQLITE_OK;
        for (auto it = pendingRows.begin(); ok && it != pendingRows.end(); ++it)
            ok = bindRow(insertRow.get(), it->second) && sqlite::stepDone(insertRow.get());
        for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
            const auto v = cache.find(*it);
            if (v != cache.end()) {
                ok = bindValue(upsert.get(), *it, v->second) && sqlite::stepDone(upsert.get());
            } else {
                // Gone from memory: replaced by a whole new state (replaceAll).
                sqlite3_reset(deleteRow.get());
                sqlite3_clear_bindings(deleteRow.get());
                ok = sqlite::bindText(deleteRow.get(), 1, *it) == SQLITE_OK &&
                     sqlite::stepDone(deleteRow.get());
            }
        }
        if (ok && batch) ok = exec("COMMIT") == SQLITE_OK;
        if (ok) return SQLITE_OK;
        int code = sqlite3_extended_errcode(db.get());
        if (code == SQLITE_OK) code = SQLITE_ERROR;
        if (sqlite3_get_autocommit(db.get()) == 0) exec("ROLLBACK");
        return code;
    }

    // Another program holds the write lock: the values stay queued (in
    // order, behind any put before them) and the player hears of it once
    // the lock has lasted a while.
    void waitForLock(const std::string &why) {
        const double now = Clock::instance().now();
        if (!lockedSince || now < *lockedSince) lockedSince = now;
        if (closing || now - *lockedSince >= kLockPatience) {
            if (!failing) noteFailure(why);
        }
    }

    // Between frames: the queue behind a lock is tried again.
    void retryQueued() {
        if (lockedSince && db && upsert) flush();
    }

    // The lock that keeps a second process off this store. Without a place
    // for the lock file (a read-only folder) the store goes on unlocked:
    // it cannot write there anyway.
    bool takeLock() {
        std::string why;
        switch (platform::lockStore(fileName, lockFd, why)) {
            case platform::StoreLock::Held:
                return true;
            case platform::StoreLock::InUse:
                return false;
            case platform::StoreLock::Unavailable:
                logWarn("settings store " + path + ": " + why);
                return true;
        }
        return true;
    }

    void open() {
        std::error_code ec;
        fileName = fs::absolute(path, ec).lexically_normal().string();
        if (ec || fileName.size() > kMaxPath) {
            problem = Problem::BadPath;
            logError("settings store: the path " + path.substr(0, 200) +
                     (ec ? " cannot be resolved: " + ec.message() : " is too long"));
            return;
        }
        const fs::path parent = fs::path(fileName).parent_path();
        fs::create_directories(parent, ec);
        if (ec || !fs::is_directory(parent, ec)) {
            problem = Problem::BadPath;
            logError("settings store: cannot create the folder " + parent.string() +
                     (ec ? ": " + ec.message() : ""));
            return;
        }
        if (!takeLock()) {
            problem = Problem::InUse;
            logError("settings store " + path + " is in use by another copy of the game");
            return;
        }
        // Something at the path that can never be a database file.
        const auto status = fs::status(fileName, ec);
        if (fs::exists(status) && !fs::is_regular_file(status)) {
            logWarn("settings store " + path + ": not a file");
            if (moveAside()) notices.push_back(Notice::Repaired);
        }
        // The log is looked at before SQLite reads it: SQLite would drop
        // every commit past a damaged frame, and its next write would
        // overwrite them.
        std::map<std::string, Row> logRows;
        const bool logDamaged = rowsPastLogDamage(fileName, path, logRows);
        const OpenResult opened = logDamaged ? OpenResult::Corrupt : openFile(true);
        if (opened == OpenResult::Ok) return;
        closeDb();

        // It could not be opened for writing: read what it holds. A file the
        // writing open found damaged is salvaged, whatever a plain read says.
        const char *damage = nullptr;
        if (opened == OpenResult::Corrupt)
            damage = logDamaged ? "a damaged log" : "the integrity check failed";
        FileRead fr = readFile(fileName, damage);
        // The commits past the damage are newer than anything SQLite read.
        for (auto &[key, row] : logRows) fr.rows[key] = std::move(row);
        fr.lostKeys.erase(std::remove_if(fr.lostKeys.begin(), fr.lostKeys.end(),
                                         [&](const std::string &k) { return fr.rows.count(k); }),
                          fr.lostKeys.end());
        if (fr.healthy) {
            // The file is sound; only writing is impossible for now.
            takeRows(fr.rows);
            noteFailure("the file can be read but not written");
            return;
        }
        logWarn(
            "settings store " + path + ": damaged (" + fr.why + "); " +
            std::to_string(fr.rows.size()) + " values could be read" +
            (fr.lostKeys.empty() ? std::string() : ", these were lost: " + joinKeys(fr.lostKeys)));
        takeRows(fr.rows);
        repairPending = true;
        repair();
    }

    // Every value as a row: what this version holds and the rows it keeps
    // for a newer one.
    std::map<std::string, Row> rowsNow() const {
        std::map<std::string, Row> rows = foreign;
        for (const auto &[key, value] : cache) {
            Row r;
            r.key = key;
            if (const auto *i = std::get_if<int64_t>(&value)) {
                r.kind = KindInteger;
                r.itype = SQLITE_INTEGER;
                r.ival = *i;
            } else if (const auto *b = std::get_if<bool>(&value)) {
                r.kind = KindBool;
                r.itype = SQLITE_INTEGER;
                r.ival = *b ? 1 : 0;
            } else {
                r.kind = KindText;
                r.ttype = SQLITE_TEXT;
                r.tval = std::get<std::string>(value);
            }
            rows[key] = std::move(r);
        }
        return rows;
    }

    // Replaces the damaged file by one holding every value. The new file is
    // written in full beside it before they swap: until then the damaged
    // file stays where it is, and a later put (or the next start) tries
    // again. Returns true once the new file is open.
    bool repair() {
        std::error_code ec;
        const std::string fresh = fileName + ".new";
        std::string error;
        if (!buildReplacement(fresh, rowsNow(), error)) {
            if (!error.empty()) warn("settings store " + fresh + ": " + error);
            removeWithLogs(fresh);
            noteFailure("a file to replace the damaged one cannot be written");
            return false;
        }
        if (!moveAside()) {
            removeWithLogs(fresh);
            noteFailure("the damaged file cannot be replaced");
            return false;
        }
        repairPending = false;
        notices.push_back(Notice::Repaired);
        fs::rename(fresh, fileName, ec);
        if (ec) logError("settings store: cannot put the repaired file in place: " + ec.message());
        if (ec || openFile(false) != OpenResult::Ok) {
            // Everything is still in memory: the next put writes it all.
            closeDb();
            pendingRows = foreign;
            for (const auto &[key, value] : cache) pending.insert(key);
            noteFailure("the repaired file cannot be opened");
            return false;
        }
        pending.clear();
        pendingRows.clear();
        return true;
    }

    static std::string joinKeys(const std::vector<std::string> &keys) {
        std::string out;
        for (size_t i = 0; i < keys.size() && i < 20; ++i) out += (i ? ", " : "") + keys[i];
        if (keys.size() > 20) out += " and " + std::to_string(keys.size() - 20) + " more";
        return out;
    }

    void put(const std::string &key, Value value) {
        cache[key] = std::move(value);
        pending.insert(key);
        flush();
    }

    template <typename T>
    T get(const std::string &key, const T &def) const {
        const auto it = cache.find(key);
        if (it == cache.end()) return def;
        if (const auto *v = std::get_if<T>(&it->second)) return *v;
        if constexpr (std::is_same_v<T, std::string>) {
            // A text record kept as a bare number reads as the digits it spells.
            if (const auto *i = std::get_if<int64_t>(&it->second)) return std::to_string(*i);
        }
        return def;  // stored with another kind
    }
};

SettingsStore::SettingsStore(const std::string &path) : impl_(std::make_unique<Impl>()) {
    impl_->path = path;
    if (path.empty()) {
        logWarn("settings store: no path; settings are kept in memory for this run only");
        return;
    }
    impl_->open();
}

SettingsStore::SettingsStore() : impl_(std::make_unique<Impl>()) {}

SettingsStore::~SettingsStore() = default;

void SettingsStore::putInteger(const std::string &key, int64_t value) {
    impl_->put(key, Value(std::in_place_type<int64_t>, value));
}

int64_t SettingsStore::getInteger(const std::string &key, int64_t def) const {
    return impl_->get<int64_t>(key, def);
}

void SettingsStore::putString(const std::string &key, const std::string &value) {
    impl_->put(key, Value(std::in_place_type<std::string>, value));
}

std::string SettingsStore::getString(const std::string &key, const std::string &def) const {
    return impl_->get<std::string>(key, def);
}

void SettingsStore::putBool(const std::string &key, bool value) {
    impl_->put(key, Value(std::in_place_type<bool>, value));
}

bool SettingsStore::getBool(const std::string &key, bool def) const {
    return impl_->get<bool>(key, def);
}

void SettingsStore::retryQueued() { impl_->retryQueued(); }

void SettingsStore::putAll(const std::vector<std::pair<std::string, Value>> &values) {
    for (const auto &[key, value] : values) {
        impl_->cache[key] = value;
        impl_->pending.insert(key);
    }
    impl_->flush();
}

void SettingsStore::replaceAll(const std::vector<std::pair<std::string, Value>> &values,
                               const std::function<bool(const std::string &)> &keep) {
    for (auto it = impl_->cache.begin(); it != impl_->cache.end();) {
        if (keep && keep(it->first)) {
            ++it;
            continue;
        }
        impl_->pending.insert(it->first);
        it = impl_->cache.erase(it);
    }
    putAll(values);
}

std::map<std::string, SettingsStore::Value> SettingsStore::all() const { return impl_->cache; }

const std::set<std::string> &SettingsStore::unsavedKeys() const {
    // A store without a file keeps everything in memory by design; only a
    // store meant to write reports what it could not.
    static const std::set<std::string> none;
    return impl_->problem == Problem::None && !impl_->path.empty() ? impl_->pending : none;
}

bool SettingsStore::persistent() const {
    return impl_->upsert != nullptr && impl_->pending.empty();
}

int SettingsStore::failedWrites() const { return impl_->failed; }

SettingsStore::Notice SettingsStore::takeNotice() {
    if (impl_->notices.empty()) return Notice::None;
    const Notice n = impl_->notices.front();
    impl_->notices.pop_front();
    return n;
}

SettingsStore::Problem SettingsStore::problem() const { return impl_->problem; }

const std::string &SettingsStore::path() const { return impl_->path; }

SettingsStore &SettingsStore::instance() {
    auto &store = globalStore();
    if (!store) store = std::make_unique<SettingsStore>();
    return *store;
}

void SettingsStore::setInstance(std::unique_ptr<SettingsStore> store) {
    globalStore() = std::move(store);
}

std::string SettingsStore::defaultPath() {
    const std::string dir = app::dataDir();
    return dir.empty() ? std::string() : dir + "/settings.db";
}

}  // namespace engine
