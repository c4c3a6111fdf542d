// The salvage of a damaged settings file: every value it still holds is
// read (through SQLite where it can, on a private copy, with a mended header
// when need be, then by scanning its pages cell by cell), and written into a
// fresh file that takes its place. The store decides when, and moves the
// damaged file aside.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "store_row.h"

namespace engine::store {

// What a file still holds, read on a connection of its own.
struct FileRead {
    bool healthy = false;               // every row read, no damage found
    std::map<std::string, Row> rows;    // by key
    std::vector<std::string> lostKeys;  // named by the key index, row unreadable
    std::string why;                    // the first problem found
};

// Reads a file SQLite may refuse in place: first a private copy (so the
// original is never touched), then, when the copy yields nothing, copies
// with a mended header for each possible page size; as a last resort (no
// room for a copy) the file itself, read-only. A file already known to be
// damaged (`damage` names how) is page-scanned even when SQLite reads it
// without complaint.
FileRead readFile(const std::string &path, const char *damage);

// The rows of the commits a damaged frame of the log beside `fileName`
// would hide from SQLite, newest winning; false when the log is whole (or
// absent). `path` names the store in the log.
bool rowsPastLogDamage(const std::string &fileName, const std::string &path,
                       std::map<std::string, Row> &rows);

// Writes every row into a new file at `file`, in one transaction. On a
// failure SQLite can name, `error` says what it was.
bool buildReplacement(const std::string &file, const std::map<std::string, Row> &rows,
                      std::string &error);

// Removes a file with its log, shared-memory and journal files.
void removeWithLogs(const std::string &file);

}  // namespace engine::store
