// Owning handles for SQLite objects, each closed, finalized or finished by
// its own SQLite call when the handle goes, on every way out of a scope; and
// the few calls the store makes the same way everywhere.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <memory>
#include <string>

namespace engine::sqlite {

struct Free {
    // The _v2 close never leaves a connection open behind a statement still
    // alive; it closes once the last one is finalized.
    void operator()(sqlite3 *db) const { sqlite3_close_v2(db); }
    void operator()(sqlite3_stmt *st) const { sqlite3_finalize(st); }
    void operator()(sqlite3_backup *b) const { sqlite3_backup_finish(b); }
};

using DbPtr = std::unique_ptr<sqlite3, Free>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, Free>;
using BackupPtr = std::unique_ptr<sqlite3_backup, Free>;

// SQLite hands back a connection even when the open fails (it carries the
// error message): it is held, and closed, either way.
inline int open(const std::string &file, int flags, DbPtr &db) {
    sqlite3 *raw = nullptr;
    const int rc = sqlite3_open_v2(file.c_str(), &raw, flags, nullptr);
    db.reset(raw);
    return rc;
}

// Closes now, for a caller that must know the close went through.
inline int closeNow(DbPtr &db) { return sqlite3_close_v2(db.release()); }

inline int prepare(sqlite3 *db, const char *sql, StmtPtr &st, unsigned flags = 0) {
    sqlite3_stmt *raw = nullptr;
    const int rc = sqlite3_prepare_v3(db, sql, -1, flags, &raw, nullptr);
    st.reset(raw);
    return rc;
}

inline int exec(sqlite3 *db, const char *sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

inline std::string columnText(sqlite3_stmt *st, int col) {
    const auto *p = reinterpret_cast<const char *>(sqlite3_column_text(st, col));
    const int n = sqlite3_column_bytes(st, col);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

inline int bindText(sqlite3_stmt *st, int col, const std::string &text) {
    return sqlite3_bind_text(st, col, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// Runs a statement that answers no rows and leaves it ready for the next
// binding; true when it ran to the end.
inline bool stepDone(sqlite3_stmt *st) {
    const int rc = sqlite3_step(st);
    sqlite3_reset(st);
    return rc == SQLITE_DONE;
}

// Runs a statement that answers one text row (left as it is when there is
// no row).
inline int queryText(sqlite3 *db, const char *sql, std::string &out) {
    StmtPtr st;
    int rc = prepare(db, sql, st);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(st.get());
    if (rc == SQLITE_ROW) {
        out = columnText(st.get(), 0);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
    }
    return rc;
}

}  // namespace engine::sqlite
