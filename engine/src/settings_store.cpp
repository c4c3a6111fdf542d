// Settings store on one SQLite table. Every put is its own committed
// statement in WAL mode with synchronous=NORMAL: a put that has returned
// survives the process being killed, and a kill mid-put leaves the old value.
// Reads come from a memory copy that is only changed together with the file.
#include "engine/settings_store.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <system_error>
#include <type_traits>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Stored kinds (the `kind` column); never renumber, files keep them.
enum Kind : int { KindInteger = 0, KindText = 1, KindBool = 2 };

const char *kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, tval TEXT)";
const char *kUpsert =
    "INSERT INTO settings(key, kind, ival, tval) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, "
    "tval = excluded.tval";
const char *kSelectAll = "SELECT key, kind, ival, tval FROM settings";

enum class OpenResult { Ok, Corrupt, Unusable };

bool isCorruptionCode(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

std::string columnText(sqlite3_stmt *st, int col) {
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, col));
    const int n = sqlite3_column_bytes(st, col);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

std::unique_ptr<SettingsStore> &globalStore() {
    static std::unique_ptr<SettingsStore> store;
    return store;
}

}  // namespace

struct SettingsStore::Impl {
    std::string path;
    sqlite3 *db = nullptr;
    sqlite3_stmt *upsert = nullptr;
    std::map<std::string, Value> cache;

    ~Impl() { closeDb(); }

    void closeDb() {
        if (upsert) sqlite3_finalize(upsert);
        upsert = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string dbError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    // Runs a statement without results; returns the SQLite code.
    int exec(const char *sql) {
        char *err = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        sqlite3_free(err);
        return rc;
    }

    // Runs a pragma that answers one text row.
    int pragmaText(const char *sql, std::string &out) {
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        if (rc != SQLITE_OK) return rc;
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
            out = columnText(st, 0);
            rc = SQLITE_OK;
        } else if (rc == SQLITE_DONE) {
            rc = SQLITE_OK;
        }
        sqlite3_finalize(st);
        return rc;
    }

    OpenResult fail(int rc, const std::string &what) {
        logWarn("settings store " + path + ": " + what + ": " + dbError());
        closeDb();
        return isCorruptionCode(rc) ? OpenResult::Corrupt : OpenResult::Unusable;
    }

    // Ok when the table has exactly our columns, or does not exist yet and
    // the file holds no other table (a new file).
    OpenResult checkSchema() {
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info('settings')", -1, &st,
                                    nullptr);
        if (rc != SQLITE_OK) return fail(rc, "reading the table layout");
        std::vector<std::string> cols;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) cols.push_back(columnText(st, 0));
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return fail(rc, "reading the table layout");
        if (cols.empty()) {
            std::string tables;
            rc = pragmaText("SELECT count(*) FROM sqlite_schema", tables);
            if (rc != SQLITE_OK) return fail(rc, "reading the schema");
            if (tables != "0") {
                logWarn("settings store " + path + ": holds other tables, not settings");
                closeDb();
                return OpenResult::Corrupt;
            }
            return OpenResult::Ok;  // a new file: the table is created next
        }
        const std::vector<std::string> expected = {"key", "kind", "ival", "tval"};
        if (cols != expected) {
            logWarn("settings store " + path + ": the settings table has other columns");
            closeDb();
            return OpenResult::Corrupt;
        }
        return OpenResult::Ok;
    }

    OpenResult loadAll() {
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(db, kSelectAll, -1, &st, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "reading values");
        std::map<std::string, Value> values;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::string key = columnText(st, 0);
            const int kind = sqlite3_column_int(st, 1);
            const int itype = sqlite3_column_type(st, 2);
            const int ttype = sqlite3_column_type(st, 3);
            if (kind == KindInteger && itype == SQLITE_INTEGER) {
                values[key] = static_cast<int64_t>(sqlite3_column_int64(st, 2));
            } else if (kind == KindBool && itype == SQLITE_INTEGER) {
                values[key] = sqlite3_column_int64(st, 2) != 0;
            } else if (kind == KindText && ttype == SQLITE_TEXT) {
                values[key] = columnText(st, 3);
            } else {
                // Only this program writes the file; a row it cannot read is
                // skipped so its key reads as the default.
                logWarn("settings store " + path + ": unreadable value for key '" + key +
                        "' ignored");
            }
        }
        sqlite3_finalize(st);
        if (rc != SQLITE_DONE) return fail(rc, "reading values");
        cache = std::move(values);
        return OpenResult::Ok;
    }

    // False for a non-empty file that does not start like a database. Seen
    // before SQLite touches it, since SQLite may drop the WAL next to a file
    // it cannot read, and that WAL must go aside with it.
    bool hasDatabaseHeader() const {
        std::error_code ec;
        if (!fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0 || ec) return true;
        std::ifstream in(path, std::ios::binary);
        if (!in) return true;  // unreadable: SQLite reports why
        char header[16] = {};
        in.read(header, sizeof header);
        return in.gcount() == 16 && std::memcmp(header, "SQLite format 3", 16) == 0;
    }

    OpenResult openFile() {
        std::error_code ec;
        const fs::path parent = fs::path(path).parent_path();
        if (!parent.empty()) {
            fs::create_directories(parent, ec);
            if (ec) {
                logWarn("settings store: cannot create " + parent.string() + ": " + ec.message());
                return OpenResult::Unusable;
            }
        }
        if (!hasDatabaseHeader()) {
            logWarn("settings store " + path + ": not a settings file");
            return OpenResult::Corrupt;
        }
        // Always a plain file name: an absolute path can never be read as a
        // "file:" URI (with its own options) or as ":memory:".
        const std::string fileName = fs::absolute(path, ec).string();
        if (ec) {
            logWarn("settings store: cannot resolve " + path + ": " + ec.message());
            return OpenResult::Unusable;
        }
        int rc = sqlite3_open_v2(fileName.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot open");
        sqlite3_extended_result_codes(db, 1);
        if (sqlite3_db_readonly(db, "main") == 1) {
            logWarn("settings store " + path + ": the file is read-only");
            closeDb();
            return OpenResult::Unusable;
        }
        sqlite3_busy_timeout(db, 2000);
        // Look before changing anything: a file found damaged or foreign is
        // moved aside exactly as it was.
        std::string check;
        rc = pragmaText("PRAGMA integrity_check", check);
        if (rc != SQLITE_OK) return fail(rc, "checking integrity");
        if (check != "ok") {
            // The first lines name the damage; the rest repeats it page by page.
            size_t cut = check.find('\n');
            if (cut != std::string::npos) cut = check.find('\n', cut + 1);
            std::string first = check.substr(0, cut);
            std::replace(first.begin(), first.end(), '\n', ' ');
            logWarn("settings store " + path + ": integrity check: " + first);
            closeDb();
            return OpenResult::Corrupt;
        }
        const OpenResult schema = checkSchema();
        if (schema != OpenResult::Ok) return schema;
        std::string mode;
        rc = pragmaText("PRAGMA journal_mode=WAL", mode);
        if (rc != SQLITE_OK) return fail(rc, "setting the journal mode");
        if (mode != "wal") logWarn("settings store " + path + ": journal mode is " + mode);
        rc = exec("PRAGMA synchronous=NORMAL");
        if (rc != SQLITE_OK) return fail(rc, "setting synchronous");
        rc = exec(kCreateTable);
        if (rc != SQLITE_OK) return fail(rc, "creating the table");
        const OpenResult loaded = loadAll();
        if (loaded != OpenResult::Ok) return loaded;
        rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "preparing the write");
        return OpenResult::Ok;
    }

    // Renames the damaged file (and its WAL and shared-memory files, which
    // belong to it) to "<path>.corrupt-<time>" so nothing is lost.
    void moveAside() {
        std::string aside = path + ".corrupt-" + std::to_string(std::time(nullptr));
        std::error_code ec;
        for (int n = 2; fs::exists(aside, ec); ++n) {
            aside =
                path + ".corrupt-" + std::to_string(std::time(nullptr)) + "." + std::to_string(n);
        }
        fs::rename(path, aside, ec);
        if (ec) {
            logError("settings store: cannot move " + path + " aside: " + ec.message());
            return;
        }
        for (const char *suffix : {"-wal", "-shm"}) {
            const std::string from = path + suffix;
            if (fs::exists(from, ec)) fs::rename(from, aside + suffix, ec);
        }
        logWarn("settings store: damaged file moved to " + aside + "; starting afresh");
    }

    void open() {
        OpenResult r = openFile();
        if (r == OpenResult::Corrupt) {
            moveAside();
            cache.clear();
            r = openFile();
        }
        if (r != OpenResult::Ok) {
            closeDb();
            cache.clear();
            logError("settings store " + path +
                     ": unusable; settings are kept in memory for this run only");
        }
    }

    void put(const std::string &key, Value value) {
        if (upsert) write(key, value);
        cache[key] = std::move(value);
    }

    void write(const std::string &key, const Value &value) {
        sqlite3_stmt *st = upsert;
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        int rc =
            sqlite3_bind_text(st, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (const auto *i = std::get_if<int64_t>(&value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, KindInteger);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 3, *i);
        } else if (const auto *b = std::get_if<bool>(&value)) {
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, KindBool);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 3, *b ? 1 : 0);
        } else {
            const auto &t = std::get<std::string>(value);
            if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 2, KindText);
            if (rc == SQLITE_OK)
                rc = sqlite3_bind_text(st, 4, t.data(), static_cast<int>(t.size()),
                                       SQLITE_TRANSIENT);
        }
        if (rc == SQLITE_OK) rc = sqlite3_step(st);
        sqlite3_reset(st);
        if (rc == SQLITE_DONE) return;
        // The file stopped taking writes (disk full, removed, locked): keep
        // the run consistent in memory rather than half in the file.
        logError("settings store " + path + ": writing '" + key + "' failed: " + dbError() +
                 "; settings are kept in memory for the rest of this run");
        closeDb();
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

std::map<std::string, SettingsStore::Value> SettingsStore::all() const { return impl_->cache; }

bool SettingsStore::persistent() const { return impl_->upsert != nullptr; }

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
    // Relative XDG paths are to be ignored.
    const char *xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && xdg[0] == '/') {
        base = xdg;
    } else {
        const char *home = std::getenv("HOME");
        if (home && home[0] == '/') {
            base = std::string(home) + "/.local/share";
        } else {
            struct passwd pw {};
            struct passwd *found = nullptr;
            char buf[4096];
            if (getpwuid_r(getuid(), &pw, buf, sizeof buf, &found) == 0 && found && found->pw_dir &&
                found->pw_dir[0] == '/')
                base = std::string(found->pw_dir) + "/.local/share";
        }
    }
    if (base.empty()) return "";
    return base + "/wordwheel/settings.db";
}

}  // namespace engine
