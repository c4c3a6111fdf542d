// One row of the settings table as it is stored, whatever its kind, shared
// by the store and the salvage of a damaged file: rows a newer version wrote
// are carried over unchanged when a damaged file is rebuilt.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

#include "sqlite_handles.h"

namespace engine::store {

// Stored kinds (the `kind` column); never renumber, files keep them.
enum Kind : int { KindInteger = 0, KindText = 1, KindBool = 2 };

inline constexpr const char *kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, tval TEXT)";
inline constexpr const char *kColumns = "SELECT rowid, key, kind, ival, tval FROM settings";
// A whole row as it is, whatever the row under its key held.
inline constexpr const char *kInsertRow =
    "INSERT OR REPLACE INTO settings(key, kind, ival, tval) VALUES(?1, ?2, ?3, ?4)";

struct Row {
    std::string key;
    int64_t kind = 0;
    int itype = SQLITE_NULL;
    int64_t ival = 0;
    int ttype = SQLITE_NULL;
    std::string tval;
};

// The row in the columns from `first` on (key, kind, ival, tval).
inline Row readRow(sqlite3_stmt *st, int first) {
    Row r;
    r.key = sqlite::columnText(st, first);
    r.kind = sqlite3_column_int64(st, first + 1);
    r.itype = sqlite3_column_type(st, first + 2);
    r.ival = sqlite3_column_int64(st, first + 2);
    r.ttype = sqlite3_column_type(st, first + 3);
    if (r.ttype != SQLITE_NULL) r.tval = sqlite::columnText(st, first + 3);
    return r;
}

// Binds a row to a statement taking (key, kind, ival, tval) as ?1..?4.
inline bool bindRow(sqlite3_stmt *st, const Row &r) {
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    int rc = sqlite::bindText(st, 1, r.key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 2, r.kind);
    if (rc == SQLITE_OK && r.itype == SQLITE_INTEGER) rc = sqlite3_bind_int64(st, 3, r.ival);
    if (rc == SQLITE_OK && r.ttype != SQLITE_NULL) rc = sqlite::bindText(st, 4, r.tval);
    return rc == SQLITE_OK;
}

}  // namespace engine::store
