// Salvage of a damaged settings file. SQLite reads what it still can on a
// private copy; what it cannot reach (a damaged interior page hides every
// leaf below it) is found by scanning the file's pages, and its log's
// frames, for records shaped like settings rows.
#include "store_salvage.h"

#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <system_error>
#include <utility>

#include "engine/log.h"
#include "sqlite_handles.h"
#include "store_wal.h"

namespace engine::store {
namespace {

namespace fs = std::filesystem;

// Reads every row it can: the table in rowid order both ways (each scan
// stops at a damaged page), then every row the key index or the rowid
// range names that the scans missed.
void collectRows(sqlite3 *db, FileRead &fr) {
    std::map<int64_t, Row> byRowid;
    bool complete = true;
    for (const char *order : {" ORDER BY rowid", " ORDER BY rowid DESC"}) {
        const std::string sql = std::string(kColumns) + order;
        int rc = SQLITE_OK;
        {
            sqlite::StmtPtr st;
            if (sqlite::prepare(db, sql.c_str(), st) != SQLITE_OK) {
                complete = false;
                if (fr.why.empty()) fr.why = sqlite3_errmsg(db);
                break;
            }
            while ((rc = sqlite3_step(st.get())) == SQLITE_ROW)
                byRowid.emplace(sqlite3_column_int64(st.get(), 0), readRow(st.get(), 1));
        }
        if (rc == SQLITE_DONE) break;  // the whole table in one scan
        complete = false;
        if (fr.why.empty()) fr.why = sqlite3_errmsg(db);
    }
    if (!complete) {
        // Keys the index still knows, and their rows.
        std::map<std::string, int64_t> indexed;
        {
            sqlite::StmtPtr st;
            if (sqlite::prepare(db,
                                "SELECT key, rowid FROM settings INDEXED BY "
                                "sqlite_autoindex_settings_1",
                                st) == SQLITE_OK) {
                while (sqlite3_step(st.get()) == SQLITE_ROW)
                    indexed.emplace(sqlite::columnText(st.get(), 0),
                                    sqlite3_column_int64(st.get(), 1));
            }
        }
        int64_t last = 0;
        for (const auto &[rowid, row] : byRowid) last = std::max(last, rowid);
        for (const auto &[key, rowid] : indexed) last = std::max(last, rowid);
        const std::string one = std::string(kColumns) + " WHERE rowid = ?1";
        sqlite::StmtPtr st;
        if (sqlite::prepare(db, one.c_str(), st) == SQLITE_OK) {
            auto lookUp = [&](int64_t rowid) {
                if (byRowid.count(rowid)) return;
                sqlite3_reset(st.get());
                sqlite3_bind_int64(st.get(), 1, rowid);
                if (sqlite3_step(st.get()) == SQLITE_ROW)
                    byRowid.emplace(rowid, readRow(st.get(), 1));
            };
            // Rowids are handed out from 1 up, one per new key: a few more
            // than the rows known, never a damaged count's worth.
            const auto known = static_cast<int64_t>(byRowid.size() + indexed.size());
            for (int64_t r = 1; r <= std::min<int64_t>(last + 64, 2 * known + 1000); ++r) lookUp(r);
            for (const auto &[key, rowid] : indexed) lookUp(rowid);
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
    sqlite::DbPtr conn;
    int rc = sqlite::open(file, flags, conn);
    sqlite3 *db = conn.get();
    if (rc != SQLITE_OK) {
        fr.why = db ? sqlite3_errmsg(db) : "out of memory";
        return fr;
    }
    sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    sqlite3_busy_timeout(db, 500);
    std::string tables;
    rc =
        sqlite::queryText(db, "SELECT count(*) FROM sqlite_schema WHERE name = 'settings'", tables);
    if (rc != SQLITE_OK) {
        fr.why = sqlite3_errmsg(db);
    } else if (tables == "0") {
        std::string others, check;
        if (sqlite::queryText(db, "SELECT count(*) FROM sqlite_schema", others) == SQLITE_OK &&
            others == "0") {
            // An empty schema on a file with pages in use is a damaged
            // schema page: the page scan finds the rows.
            rc = sqlite::queryText(db, "PRAGMA integrity_check(1)", check);
            fr.healthy = rc == SQLITE_OK && check == "ok";
            if (!fr.healthy) fr.why = rc != SQLITE_OK ? sqlite3_errmsg(db) : check;
        } else {
            fr.why = "holds other tables, not settings";
        }
    } else {
        std::string check;
        rc = sqlite::queryText(db, "PRAGMA integrity_check(1)", check);
        collectRows(db, fr);
        if (rc != SQLITE_OK || check != "ok") {
            fr.healthy = false;
            if (fr.why.empty()) fr.why = rc != SQLITE_OK ? sqlite3_errmsg(db) : check;
        }
    }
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
        if (payload <= 0 || static_cast<size_t>(payload) > usable_ - 35 || payload > end - p)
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
            if (isText)
                len = static_cast<size_t>((t - 13) / 2);
            else if (t >= 1 && t <= 4)
                len = static_cast<size_t>(t);
            else if (t == 5)
                len = 6;
            else if (t == 6)
                len = 8;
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
    bool folded = false;
    {
        sqlite::DbPtr db;
        if (sqlite::open(copy.string(), SQLITE_OPEN_READWRITE, db) == SQLITE_OK)
            folded = sqlite::exec(db.get(), "PRAGMA wal_checkpoint(TRUNCATE)") == SQLITE_OK;
    }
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

}  // namespace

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
            fs::copy_file(path + "-wal", copy.string() + "-wal",
                          fs::copy_options::overwrite_existing, e);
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

bool rowsPastLogDamage(const std::string &fileName, const std::string &path,
                       std::map<std::string, Row> &rows) {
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
            (check.stopFrame ? "frame " + std::to_string(check.stopFrame) : "its header") + "; " +
            std::to_string(check.frames.size()) +
            " frames after it hold commits SQLite would drop");
    PageScanner(rows).scanFrames(log, check.frames, check.pageSize, h[20]);
    return true;
}

void removeWithLogs(const std::string &file) {
    std::error_code ec;
    for (const char *suffix : {"", "-wal", "-shm", "-journal"}) fs::remove(file + suffix, ec);
}

bool buildReplacement(const std::string &file, const std::map<std::string, Row> &rows,
                      std::string &error) {
    removeWithLogs(file);
    sqlite::DbPtr out;
    bool ok = sqlite::open(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, out) == SQLITE_OK;
    {
        sqlite::StmtPtr st;
        ok = ok && sqlite::exec(out.get(), kCreateTable) == SQLITE_OK;
        ok = ok && sqlite::exec(out.get(), "BEGIN IMMEDIATE") == SQLITE_OK;
        ok = ok && sqlite::prepare(out.get(), kInsertRow, st) == SQLITE_OK;
        for (auto it = rows.begin(); ok && it != rows.end(); ++it)
            ok = bindRow(st.get(), it->second) && sqlite::stepDone(st.get());
    }
    ok = ok && sqlite::exec(out.get(), "COMMIT") == SQLITE_OK;
    if (!ok && out) error = sqlite3_errmsg(out.get());
    // Closed here, not at the end of the scope: its result counts.
    ok = sqlite::closeNow(out) == SQLITE_OK && ok;
    return ok;
}

}  // namespace engine::store
