// Settings store on one SQLite table, in WAL mode with synchronous=NORMAL:
// each put is a committed transaction, so a put that has returned survives
// the process being killed (not a power cut, which may take the last puts),
// and a kill mid-put leaves the old value.
//
// Reads come from a memory copy. A put changes the copy first and then
// writes every value that is not in the file yet; when the file does not
// take the write (disk full, locked, read-only), the values wait in memory
// and the next put tries again, reopening the file when needed.
#include "engine/settings_store.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/file.h>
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
#include "store_wal.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Stored kinds (the `kind` column); never renumber, files keep them.
enum Kind : int { KindInteger = 0, KindText = 1, KindBool = 2 };

// SQLite's own limit on a file name (unix), less room for "-wal".
constexpr size_t kMaxPath = 500;

const char *kCreateTable =
    "CREATE TABLE IF NOT EXISTS settings ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, ival INTEGER, tval TEXT)";
const char *kUpsert =
    "INSERT INTO settings(key, kind, ival, tval) VALUES(?1, ?2, ?3, ?4) "
    "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, ival = excluded.ival, "
    "tval = excluded.tval";
const char *kColumns = "SELECT rowid, key, kind, ival, tval FROM settings";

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

// One row as stored, whatever its kind: rows a newer version wrote are
// carried over unchanged when a damaged file is rebuilt.
struct Row {
    std::string key;
    int64_t kind = 0;
    int itype = SQLITE_NULL;
    int64_t ival = 0;
    int ttype = SQLITE_NULL;
    std::string tval;
};

Row readRow(sqlite3_stmt *st, int first) {
    Row r;
    r.key = columnText(st, first);
    r.kind = sqlite3_column_int64(st, first + 1);
    r.itype = sqlite3_column_type(st, first + 2);
    r.ival = sqlite3_column_int64(st, first + 2);
    r.ttype = sqlite3_column_type(st, first + 3);
    if (r.ttype != SQLITE_NULL) r.tval = columnText(st, first + 3);
    return r;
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

// Runs a statement that answers one text row.
int queryText(sqlite3 *db, const char *sql, std::string &out) {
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

// What a file still holds, read on a connection of its own.
struct FileRead {
    bool healthy = false;                // every row read, no damage found
    std::map<std::string, Row> rows;     // by key
    std::vector<std::string> lostKeys;   // named by the key index, row unreadable
    std::string why;                     // the first problem found
};

// Reads every row it can: the table in rowid order both ways (each scan
// stops at a damaged page), then every row the key index or the rowid
// range names that the scans missed.
void collectRows(sqlite3 *db, FileRead &fr) {
    std::map<int64_t, Row> byRowid;
    bool complete = true;
    for (const char *order : {" ORDER BY rowid", " ORDER BY rowid DESC"}) {
        sqlite3_stmt *st = nullptr;
        const std::string sql = std::string(kColumns) + order;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) {
            complete = false;
            if (fr.why.empty()) fr.why = sqlite3_errmsg(db);
            break;
        }
        int rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            byRowid.emplace(sqlite3_column_int64(st, 0), readRow(st, 1));
        sqlite3_finalize(st);
        if (rc == SQLITE_DONE) break;  // the whole table in one scan
        complete = false;
        if (fr.why.empty()) fr.why = sqlite3_errmsg(db);
    }
    if (!complete) {
        // Keys the index still knows, and their rows.
        std::map<std::string, int64_t> indexed;
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db,
                               "SELECT key, rowid FROM settings INDEXED BY "
                               "sqlite_autoindex_settings_1",
                               -1, &st, nullptr) == SQLITE_OK) {
            while (sqlite3_step(st) == SQLITE_ROW)
                indexed.emplace(columnText(st, 0), sqlite3_column_int64(st, 1));
            sqlite3_finalize(st);
        }
        int64_t last = 0;
        for (const auto &[rowid, row] : byRowid) last = std::max(last, rowid);
        for (const auto &[key, rowid] : indexed) last = std::max(last, rowid);
        const std::string one = std::string(kColumns) + " WHERE rowid = ?1";
        if (sqlite3_prepare_v2(db, one.c_str(), -1, &st, nullptr) == SQLITE_OK) {
            auto lookUp = [&](int64_t rowid) {
                if (byRowid.count(rowid)) return;
                sqlite3_reset(st);
                sqlite3_bind_int64(st, 1, rowid);
                if (sqlite3_step(st) == SQLITE_ROW) byRowid.emplace(rowid, readRow(st, 1));
            };
            // Rowids are handed out from 1 up, one per new key: a few more
            // than the rows known, never a damaged count's worth.
            const auto known = static_cast<int64_t>(byRowid.size() + indexed.size());
            for (int64_t r = 1; r <= std::min<int64_t>(last + 64, 2 * known + 1000); ++r)
                lookUp(r);
            for (const auto &[key, rowid] : indexed) lookUp(rowid);
            sqlite3_finalize(st);
        }
        for (const auto &[rowid, row] : byRowid) fr.rows.emplace(row.key, row);
        for (const auto &[key, rowid] : indexed)
            if (!fr.rows.count(key)) fr.lostKeys.push_back(key);
    } else {
        for (const auto &[rowid, row] : byRowid) fr.rows.emplace(row.key, row);
    }
    if (complete) fr.healthy = true;
}

// Reads the file at `file` (which may be a private copy) as far as it can.
FileRead readDatabase(const std::string &file, int flags) {
    FileRead fr;
    sqlite3 *db = nullptr;
    int rc = sqlite3_open_v2(file.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        fr.why = db ? sqlite3_errmsg(db) : "out of memory";
        sqlite3_close_v2(db);
        return fr;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 500);
    std::string tables;
    rc = queryText(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'settings'", tables);
    if (rc != SQLITE_OK) {
        fr.why = sqlite3_errmsg(db);
    } else if (tables == "0") {
        std::string others, check;
        if (queryText(db, "SELECT count(*) FROM sqlite_schema", others) == SQLITE_OK &&
            others == "0") {
            // An empty schema on a file with pages in use is a damaged
            // schema page: the page scan finds the rows.
            rc = queryText(db, "PRAGMA integrity_check(1)", check);
            fr.healthy = rc == SQLITE_OK && check == "ok";
            if (!fr.healthy) fr.why = rc != SQLITE_OK ? sqlite3_errmsg(db) : check;
        } else {
            fr.why = "holds other tables, not settings";
        }
    } else {
        std::string check;
        rc = queryText(db, "PRAGMA integrity_check(1)", check);
        collectRows(db, fr);
        if (rc != SQLITE_OK || check != "ok") {
            fr.healthy = false;
            if (fr.why.empty()) fr.why = rc != SQLITE_OK ? sqlite3_errmsg(db) : check;
        }
    }
    sqlite3_close_v2(db);
    return fr;
}

// A private temporary folder, removed with everything in it.
struct ScratchDir {
    fs::path dir;
    ScratchDir() {
        std::error_code ec;
        std::string tmpl = (fs::temp_directory_path(ec) / "wwstore-XXXXXX").string();
        if (!ec && mkdtemp(tmpl.data())) dir = tmpl;
    }
    ~ScratchDir() {
        std::error_code ec;
        if (!dir.empty()) fs::remove_all(dir, ec);
    }
};

// Puts back the parts of a database header that say how to read the file
// (its name, versions, payload fractions, schema format, text encoding),
// with the given page size. The rest of the file is left alone.
bool patchHeader(const fs::path &file, int pageSize, bool wal) {
    std::fstream f(file, std::ios::binary | std::ios::in | std::ios::out);
    if (!f) return false;
    unsigned char h[100] = {};
    f.read(reinterpret_cast<char *>(h), sizeof h);
    if (f.gcount() != 100) return false;
    std::memcpy(h, "SQLite format 3", 16);
    h[16] = static_cast<unsigned char>((pageSize >> 8) & 0xff);
    h[17] = static_cast<unsigned char>(pageSize & 0xff);
    h[18] = h[19] = wal ? 2 : 1;
    if (h[20] > 64) h[20] = 0;
    h[21] = 64;
    h[22] = 32;
    h[23] = 32;
    h[44] = h[45] = h[46] = 0;
    h[47] = 4;
    if (h[56] != 0 || h[57] != 0 || h[58] != 0 || h[59] < 1 || h[59] > 3) {
        h[56] = h[57] = h[58] = 0;
        h[59] = 1;
    }
    f.seekp(0);
    f.write(reinterpret_cast<const char *>(h), sizeof h);
    return static_cast<bool>(f);
}

// The last resort for rows SQLite can no longer reach (a damaged interior
// page hides every leaf below it): every table leaf page of the file, and of
// its WAL, is read cell by cell, and each record shaped like a settings row
// (a text key, an integer kind, an integer or nothing, a text or nothing)
// is taken. Pages on the free list hold old rows and are skipped; a later
// WAL frame wins over the file.
class PageScanner {
public:
    explicit PageScanner(std::map<std::string, Row> &rows) : rows_(rows) {}

    void scanFile(const std::string &bytes) {
        if (bytes.size() < 100) return;
        const auto *h = reinterpret_cast<const unsigned char *>(bytes.data());
        int size = (h[16] << 8) | h[17];
        if (size == 1) size = 65536;
        if (size < 512 || (size & (size - 1)) != 0) size = 4096;
        pageSize_ = static_cast<size_t>(size);
        usable_ = pageSize_ - std::min<size_t>(h[20], 64);
        std::set<uint32_t> free = freePages(bytes);
        const size_t pages = bytes.size() / pageSize_;
        for (size_t n = 1; n <= pages; ++n)
            if (!free.count(static_cast<uint32_t>(n)))
                scanPage(bytes.data() + (n - 1) * pageSize_, n == 1 ? 100 : 0);
    }

    // WAL frames: a 32-byte file header, then a 24-byte header and one page each.
    void scanWal(const std::string &wal) {
        if (wal.size() < 32 || pageSize_ == 0) return;
        for (size_t at = 32; at + 24 + pageSize_ <= wal.size(); at += 24 + pageSize_)
            scanFrame(wal, at);
    }

    // The WAL frames at these offsets, oldest first, on pages of `pageSize`
    // bytes with `reserved` bytes unused at the end of each.
    void scanFrames(const std::string &wal, const std::vector<size_t> &frames, size_t pageSize,
                    size_t reserved) {
        pageSize_ = pageSize;
        usable_ = pageSize_ - std::min<size_t>(reserved, 64);
        for (size_t at : frames)
            if (at + 24 + pageSize_ <= wal.size()) scanFrame(wal, at);
    }

private:
    void scanFrame(const std::string &wal, size_t at) {
        const uint32_t page = be32(reinterpret_cast<const unsigned char *>(wal.data() + at));
        scanPage(wal.data() + at + 24, page == 1 ? 100 : 0);
    }

    static uint32_t be32(const unsigned char *p) {
        return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
    }

    std::set<uint32_t> freePages(const std::string &bytes) const {
        std::set<uint32_t> out;
        const auto *h = reinterpret_cast<const unsigned char *>(bytes.data());
        uint32_t trunk = be32(h + 32);
        const size_t pages = bytes.size() / pageSize_;
        for (int guard = 0; trunk != 0 && trunk <= pages && guard < 10000; ++guard) {
            if (!out.insert(trunk).second) break;
            const auto *t = h + (trunk - 1) * pageSize_;
            const uint32_t count = std::min<uint32_t>(be32(t + 4), (pageSize_ - 8) / 4);
            for (uint32_t i = 0; i < count; ++i) out.insert(be32(t + 8 + 4 * i));
            trunk = be32(t);
        }
        return out;
    }

    // A varint at p (at most 9 bytes, not past end); 0 bytes read on a fault.
    static size_t varint(const unsigned char *p, const unsigned char *end, int64_t &out) {
        uint64_t v = 0;
        for (size_t i = 0; i < 9; ++i) {
            if (p + i >= end) return 0;
            if (i == 8) {
                v = (v << 8) | p[i];
                out = static_cast<int64_t>(v);
                return 9;
            }
            v = (v << 7) | (p[i] & 0x7f);
            if (!(p[i] & 0x80)) {
                out = static_cast<int64_t>(v);
                return i + 1;
            }
        }
        return 0;
    }

    void scanPage(const char *raw, size_t headerAt) {
        const auto *page = reinterpret_cast<const unsigned char *>(raw);
        const unsigned char *end = page + usable_;
        const unsigned char *hdr = page + headerAt;
        const unsigned char type = hdr[0];
        // Interior and index pages hold no values.
        if (type == 0x05 || type == 0x02 || type == 0x0a) return;
        bool damaged = type != 0x0d;
        if (!damaged) {
            const size_t cells = (size_t{hdr[3]} << 8) | hdr[4];
            if (headerAt + 8 + cells * 2 > usable_) damaged = true;
            for (size_t c = 0; !damaged && c < cells; ++c) {
                const size_t at = (size_t{hdr[8 + 2 * c]} << 8) | hdr[9 + 2 * c];
                if (at < headerAt + 8 || at >= usable_ || !cell(page + at, end)) damaged = true;
            }
        }
        // A leaf whose header or cell list is damaged: every offset is tried
        // as the start of a cell.
        if (damaged) {
            for (const unsigned char *p = hdr + 8; p < end;) {
                const size_t used = cell(p, end);
                p += used ? used : 1;
            }
        }
    }

    // Takes the row in the cell at p; returns the cell's length, or 0 when
    // it is not a settings row.
    size_t cell(const unsigned char *p, const unsigned char *end) {
        const unsigned char *start = p;
        int64_t payload = 0, rowid = 0;
        size_t n = varint(p, end, payload);
        if (!n) return 0;
        p += n;
        n = varint(p, end, rowid);
        if (!n) return 0;
        p += n;
        // Rows of ours fit on their page; one that overflows is left out.
        if (payload <= 0 || static_cast<size_t>(payload) > usable_ - 35 ||
            payload > end - p)
            return 0;
        if (!record(p, p + payload)) return 0;
        return static_cast<size_t>(p + payload - start);
    }

    bool record(const unsigned char *p, const unsigned char *end) {
        int64_t headerLen = 0;
        size_t n = varint(p, end, headerLen);
        if (!n || headerLen < static_cast<int64_t>(n) || headerLen > end - p) return false;
        std::vector<int64_t> types;
        for (const unsigned char *q = p + n; q < p + headerLen && types.size() < 5;) {
            int64_t t = 0;
            const size_t m = varint(q, p + headerLen, t);
            if (!m) return false;
            types.push_back(t);
            q += m;
        }
        if (types.size() != 4) return false;
        const unsigned char *body = p + headerLen;
        Row r;
        for (size_t col = 0; col < 4; ++col) {
            const int64_t t = types[col];
            const bool isText = t >= 13 && t % 2 == 1;
            const bool isInt = (t >= 1 && t <= 6) || t == 8 || t == 9;
            if (col == 0 && !isText) return false;
            if (col == 1 && !isInt) return false;
            if (col == 2 && !isInt && t != 0) return false;
            if (col == 3 && !isText && t != 0) return false;
            size_t len = 0;
            if (isText) len = static_cast<size_t>((t - 13) / 2);
            else if (t >= 1 && t <= 4) len = static_cast<size_t>(t);
            else if (t == 5) len = 6;
            else if (t == 6) len = 8;
            if (static_cast<ptrdiff_t>(len) > end - body) return false;
            int64_t iv = t == 9 ? 1 : 0;
            if (t >= 1 && t <= 6) {
                uint64_t u = body[0] & 0x80 ? ~uint64_t{0} : 0;
                for (size_t i = 0; i < len; ++i) u = (u << 8) | body[i];
                iv = static_cast<int64_t>(u);
            }
            const std::string text(reinterpret_cast<const char *>(body), isText ? len : 0);
            if (col == 0) r.key = text;
            if (col == 1) r.kind = iv;
            if (col == 2 && t != 0) {
                r.itype = SQLITE_INTEGER;
                r.ival = iv;
            }
            if (col == 3 && isText) {
                r.ttype = SQLITE_TEXT;
                r.tval = text;
            }
            body += len;
        }
        // The record fills its payload exactly.
        if (body != end) return false;
        rows_[r.key] = std::move(r);
        return true;
    }

    std::map<std::string, Row> &rows_;
    size_t pageSize_ = 0, usable_ = 0;
};

std::string fileBytes(const fs::path &p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Adds the rows a page scan finds for keys SQLite could not read.
void addScannedRows(const fs::path &copy, FileRead &fr) {
    // Fold the WAL into the copy when SQLite still can; else read its frames.
    sqlite3 *db = nullptr;
    bool folded = false;
    if (sqlite3_open_v2(copy.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        folded = sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr,
                              nullptr) == SQLITE_OK;
    sqlite3_close_v2(db);
    std::map<std::string, Row> scanned;
    PageScanner scanner(scanned);
    scanner.scanFile(fileBytes(copy));
    if (!folded) scanner.scanWal(fileBytes(copy.string() + "-wal"));
    size_t added = 0;
    for (auto &[key, row] : scanned) {
        if (fr.rows.count(key)) continue;
        fr.rows.emplace(key, std::move(row));
        ++added;
    }
    if (added) {
        std::vector<std::string> still;
        for (const auto &k : fr.lostKeys)
            if (!fr.rows.count(k)) still.push_back(k);
        fr.lostKeys = std::move(still);
    }
}

// Reads a file SQLite may refuse in place: first a private copy (so the
// original is never touched), then, when the copy yields nothing, copies
// with a mended header for each possible page size; as a last resort (no
// room for a copy) the file itself, read-only. A file already known to be
// damaged (`damage` names how) is page-scanned even when SQLite reads it
// without complaint.
FileRead readFile(const std::string &path, const char *damage) {
    const bool damaged = damage != nullptr;
    std::error_code ec;
    if (!fs::exists(path, ec)) {
        FileRead fr;
        fr.healthy = !ec && !damaged;
        if (damaged) fr.why = damage;
        return fr;
    }
    ScratchDir scratch;
    const fs::path copy = scratch.dir / "copy.db";
    const bool hasWal = fs::exists(path + "-wal", ec);
    auto makeCopy = [&]() {
        std::error_code e;
        fs::copy_file(path, copy, fs::copy_options::overwrite_existing, e);
        if (!e && hasWal)
            fs::copy_file(path + "-wal", copy.string() + "-wal", fs::copy_options::overwrite_existing,
                          e);
        fs::remove(copy.string() + "-shm", e);
        return !scratch.dir.empty() && fs::exists(copy, e);
    };
    const int rw = SQLITE_OPEN_READWRITE;
    if (!makeCopy()) {
        FileRead fr = readDatabase(path, SQLITE_OPEN_READONLY);
        if (damaged) fr.healthy = false;
        return fr;
    }
    FileRead best = readDatabase(copy.string(), rw);
    if (best.healthy && !damaged) return best;
    if (best.healthy) {
        best.healthy = false;
        best.why = damage;
    }
    if (best.rows.empty()) {
        for (int pageSize : {4096, 1024, 512, 2048, 8192, 16384, 32768, 1}) {
            if (!makeCopy() || !patchHeader(copy, pageSize, hasWal)) break;
            FileRead fr = readDatabase(copy.string(), rw);
            if (fr.rows.size() > best.rows.size()) {
                fr.healthy = false;  // it needed mending
                if (fr.why.empty()) fr.why = best.why;
                best = std::move(fr);
            }
        }
    }
    if (makeCopy()) addScannedRows(copy, best);
    return best;
}

}  // namespace

struct SettingsStore::Impl {
    std::string path;      // as given
    std::string fileName;  // absolute: never read as a URI or ":memory:"
    sqlite3 *db = nullptr;
    sqlite3_stmt *upsert = nullptr;
    sqlite3_stmt *insertRow = nullptr;
    std::map<std::string, Value> cache;
    std::set<std::string> pending;              // in memory only
    std::map<std::string, Row> foreign;         // rows this version cannot read
    std::map<std::string, Row> pendingRows;     // foreign rows to carry into a new file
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
        if (lockFd >= 0) close(lockFd);
    }

    void closeDb() {
        if (upsert) sqlite3_finalize(upsert);
        if (insertRow) sqlite3_finalize(insertRow);
        upsert = insertRow = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    std::string dbError() const { return db ? sqlite3_errmsg(db) : "out of memory"; }

    int exec(const char *sql) {
        char *err = nullptr;
        const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &err);
        sqlite3_free(err);
        return rc;
    }

    OpenResult fail(int rc, const std::string &what) {
        warn("settings store " + path + ": " + what + ": " + dbError());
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
            rc = queryText(db, "SELECT count(*) FROM sqlite_schema", tables);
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
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(db, kColumns, -1, &st, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "reading values");
        std::map<std::string, Row> rows;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            Row r = readRow(st, 1);
            rows[r.key] = std::move(r);
        }
        sqlite3_finalize(st);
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
        int rc = sqlite3_open_v2(fileName.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc != SQLITE_OK) return fail(rc, "cannot open");
        sqlite3_extended_result_codes(db, 1);
        // Until it is known to be sound, closing must not fold the WAL into
        // the file: a file found damaged goes aside exactly as it was.
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        if (sqlite3_db_readonly(db, "main") == 1) {
            warn("settings store " + path + ": the file is read-only");
            closeDb();
            return OpenResult::Unusable;
        }
        sqlite3_busy_timeout(db, 2000);
        std::string check;
        rc = queryText(db, "PRAGMA integrity_check", check);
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
        rc = queryText(db, "PRAGMA journal_mode=WAL", mode);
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
        rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "preparing the write");
        rc = sqlite3_prepare_v3(db,
                                "INSERT OR REPLACE INTO settings(key, kind, ival, tval) "
                                "VALUES(?1, ?2, ?3, ?4)",
                                -1, SQLITE_PREPARE_PERSISTENT, &insertRow, nullptr);
        if (rc != SQLITE_OK) return fail(rc, "preparing the write");
        sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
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
        sqlite3 *dest = nullptr;
        int rc = sqlite3_open_v2(copy.c_str(), &dest, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                 nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_backup *b = sqlite3_backup_init(dest, "main", db, "main");
            rc = b ? sqlite3_backup_step(b, -1) : sqlite3_errcode(dest);
            if (b) sqlite3_backup_finish(b);
        }
        sqlite3_close_v2(dest);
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
        return rc == SQLITE_OK;
    }

    bool bindRow(sqlite3_stmt *st, const Row &r) {
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        int rc = sqlite3_bind_text(st, 1, r.key.data(), static_cast<int>(r.key.size()),
                                   SQLITE_TRANSIENT);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int64(st, 2, r.kind);
        if (rc == SQLITE_OK && r.itype == SQLITE_INTEGER) rc = sqlite3_bind_int64(st, 3, r.ival);
        if (rc == SQLITE_OK && r.ttype != SQLITE_NULL)
            rc = sqlite3_bind_text(st, 4, r.tval.data(), static_cast<int>(r.tval.size()),
                                   SQLITE_TRANSIENT);
        return rc == SQLITE_OK;
    }

    bool step(sqlite3_stmt *st) {
        const int rc = sqlite3_step(st);
        sqlite3_reset(st);
        return rc == SQLITE_DONE;
    }

    // Writes every value that is not in the file yet, in one transaction.
    void flush() {
        if (pending.empty() && pendingRows.empty()) return;
        if (problem != Problem::None) return;  // memory only by design
        if (repairPending) {
            quiet = failing;
            const bool repaired = repair();
            quiet = false;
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
        sqlite3_busy_timeout(db, closing ? 2000 : 0);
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
            ok = bindRow(insertRow, it->second) && step(insertRow);
        for (auto it = pending.begin(); ok && it != pending.end(); ++it) {
            const auto v = cache.find(*it);
            if (v != cache.end()) ok = bindValue(upsert, *it, v->second) && step(upsert);
        }
        if (ok && batch) ok = exec("COMMIT") == SQLITE_OK;
        if (ok) return SQLITE_OK;
        int code = sqlite3_extended_errcode(db);
        if (code == SQLITE_OK) code = SQLITE_ERROR;
        if (sqlite3_get_autocommit(db) == 0) exec("ROLLBACK");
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
        const std::string lockName = fileName + ".lock";
        lockFd = ::open(lockName.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (lockFd < 0) lockFd = ::open(lockName.c_str(), O_RDONLY | O_CLOEXEC);
        if (lockFd < 0) {
            logWarn("settings store " + path + ": no lock file (" + std::strerror(errno) + ")");
            return true;
        }
        if (flock(lockFd, LOCK_EX | LOCK_NB) == 0) return true;
        const int err = errno;
        close(lockFd);
        lockFd = -1;
        if (err != EWOULDBLOCK) {
            logWarn("settings store " + path + ": cannot lock (" + std::strerror(err) + ")");
            return true;
        }
        return false;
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
        const bool logDamaged = rowsPastLogDamage(logRows);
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
        logWarn("settings store " + path + ": damaged (" + fr.why + "); " +
                std::to_string(fr.rows.size()) + " values could be read" +
                (fr.lostKeys.empty() ? std::string()
                                     : ", these were lost: " + joinKeys(fr.lostKeys)));
        takeRows(fr.rows);
        repairPending = true;
        repair();
    }

    // The rows of the commits a damaged frame of the log would hide from
    // SQLite, newest winning; false when the log is whole (or absent).
    bool rowsPastLogDamage(std::map<std::string, Row> &rows) const {
        std::error_code ec;
        const std::string logName = fileName + "-wal";
        if (!fs::is_regular_file(logName, ec)) return false;
        unsigned char h[100] = {};
        {
            std::ifstream in(fileName, std::ios::binary);
            in.read(reinterpret_cast<char *>(h), sizeof h);
        }
        const size_t pageSize = h[16] == 0 && h[17] == 1 ? 65536 : (size_t{h[16]} << 8) | h[17];
        const std::string log = fileBytes(logName);
        const storewal::LogCheck check = storewal::checkLog(log, pageSize);
        if (!check.damaged) return false;
        logWarn("settings store " + path + ": the log is damaged at " +
                (check.stopFrame ? "frame " + std::to_string(check.stopFrame) : "its header") +
                "; " + std::to_string(check.frames.size()) +
                " frames after it hold commits SQLite would drop");
        PageScanner(rows).scanFrames(log, check.frames, check.pageSize, h[20]);
        return true;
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
        if (!buildReplacement(fresh, rowsNow())) {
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

    static void removeWithLogs(const std::string &file) {
        std::error_code ec;
        for (const char *suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file + suffix, ec);
    }

    // Writes every row into a new file at `file`, in one transaction.
    bool buildReplacement(const std::string &file, const std::map<std::string, Row> &rows) {
        removeWithLogs(file);
        sqlite3 *out = nullptr;
        bool ok = sqlite3_open_v2(file.c_str(), &out, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr) == SQLITE_OK;
        sqlite3_stmt *st = nullptr;
        ok = ok && sqlite3_exec(out, kCreateTable, nullptr, nullptr, nullptr) == SQLITE_OK;
        ok = ok && sqlite3_exec(out, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        ok = ok && sqlite3_prepare_v2(out,
                                      "INSERT OR REPLACE INTO settings(key, kind, ival, tval) "
                                      "VALUES(?1, ?2, ?3, ?4)",
                                      -1, &st, nullptr) == SQLITE_OK;
        for (auto it = rows.begin(); ok && it != rows.end(); ++it)
            ok = bindRow(st, it->second) && step(st);
        sqlite3_finalize(st);
        ok = ok && sqlite3_exec(out, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!ok && out) warn("settings store " + file + ": " + sqlite3_errmsg(out));
        ok = sqlite3_close(out) == SQLITE_OK && ok;
        return ok;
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

std::map<std::string, SettingsStore::Value> SettingsStore::all() const { return impl_->cache; }

const std::set<std::string> &SettingsStore::unsavedKeys() const {
    // A store without a file keeps everything in memory by design; only a
    // store meant to write reports what it could not.
    static const std::set<std::string> none;
    return impl_->problem == Problem::None && !impl_->path.empty() ? impl_->pending : none;
}

bool SettingsStore::persistent() const { return impl_->upsert != nullptr && impl_->pending.empty(); }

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
