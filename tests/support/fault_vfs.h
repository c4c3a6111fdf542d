// A file layer over SQLite's own that plays a disk gone wrong for the files
// under one folder: a disk that is full (writes fail with SQLITE_FULL), a
// disk with only so many bytes left (a write that would grow a file past
// them fails; truncating or deleting a file gives its bytes back) or a
// folder that can be read but not written (files open read-only, none can
// be made). Installed as the default for the test process.
#pragma once

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>

namespace faultvfs {

// The process has one of these, read afresh on each call, so a test can turn a fault on or off
// while a database is open.
struct State {
    std::string dir;        // files below this folder are affected
    bool full = false;      // every write fails with SQLITE_FULL
    bool readOnly = false;  // opens are read-only and new files cannot be made
    int64_t spaceLeft = -1;  // bytes files may still grow by; -1: no limit
    // Counts writes turned away by xWrite for either reason, full or out of space; errors from the
    // real layer are not counted.
    int writesRefused = 0;
    int64_t sleptUs = 0;  // time SQLite spent waiting (for a lock) in this process
    int syncs = 0;        // syncs of files below the folder
};

// A static local of an inline function is one object for the whole program, so every source file
// that includes this header sees the same faults.
inline State &state() {
    static State s;
    return s;
}

// SQLite allocates this block and passes it around as a sqlite3_file pointer, so base must stay
// the first member for the casts to hold. The real layer's handle lives in memory of its own.
// Whether a file is affected is settled when it opens and does not follow later changes of the
// folder.
struct File {
    sqlite3_file base;
    sqlite3_file *real;
    bool affected;
};

// Filled in by install() before the layer is registered; the functions below use it without a
// check.
inline sqlite3_vfs *&realVfs() {
    static sqlite3_vfs *v = nullptr;
    return v;
}

inline sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<File *>(f)->real; }

// Frees the handle that xOpen allocated, after the real layer has closed it. The outer block
// belongs to SQLite and is left alone.
inline int xClose(sqlite3_file *f) {
    const int rc = real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    sqlite3_free(real(f));
    return rc;
}
inline int xRead(sqlite3_file *f, void *p, int n, sqlite3_int64 off) {
    return real(f)->pMethods->xRead(real(f), p, n, off);
}
inline bool limited(sqlite3_file *f) {
    return reinterpret_cast<File *>(f)->affected && state().spaceLeft >= 0;
}
inline sqlite3_int64 sizeOf(sqlite3_file *f) {
    sqlite3_int64 size = 0;
    real(f)->pMethods->xFileSize(real(f), &size);
    return size;
}
inline int xWrite(sqlite3_file *f, const void *p, int n, sqlite3_int64 off) {
    const bool affected = reinterpret_cast<File *>(f)->affected;
    sqlite3_int64 growth = 0;
    // Measured before the write, which changes the size. With a 4096-byte file, 4096 bytes written
    // at offset 4096 grow it by 4096, while the same write at offset 0 grows it by 0 and passes
    // even when no space is left.
    if (limited(f)) growth = std::max<sqlite3_int64>(0, off + n - sizeOf(f));
    // A full disk refuses overwriting too; a limited one refuses only growth beyond what is left.
    // Either way the real file is not touched.
    if (affected && (state().full || (limited(f) && growth > state().spaceLeft))) {
        ++state().writesRefused;
        return SQLITE_FULL;
    }
    const int rc = real(f)->pMethods->xWrite(real(f), p, n, off);
    // Space is charged only for a write that succeeded, so a failed one costs nothing.
    if (rc == SQLITE_OK && limited(f)) state().spaceLeft -= growth;
    return rc;
}
inline int xTruncate(sqlite3_file *f, sqlite3_int64 size) {
    // The old size has to be read before the cut. Going from 8192 to 4096 bytes gives 4096 back.
    const sqlite3_int64 before = limited(f) ? sizeOf(f) : 0;
    const int rc = real(f)->pMethods->xTruncate(real(f), size);
    if (rc == SQLITE_OK && limited(f) && before > size) state().spaceLeft += before - size;
    return rc;
}
inline int xSync(sqlite3_file *f, int flags) {
    // Counted before the call, so a sync that fails in the real layer counts as well.
    if (reinterpret_cast<File *>(f)->affected) ++state().syncs;
    return real(f)->pMethods->xSync(real(f), flags);
}
inline int xFileSize(sqlite3_file *f, sqlite3_int64 *size) {
    return real(f)->pMethods->xFileSize(real(f), size);
}
inline int xLock(sqlite3_file *f, int l) { return real(f)->pMethods->xLock(real(f), l); }
inline int xUnlock(sqlite3_file *f, int l) { return real(f)->pMethods->xUnlock(real(f), l); }
inline int xCheckReservedLock(sqlite3_file *f, int *out) {
    return real(f)->pMethods->xCheckReservedLock(real(f), out);
}
inline int xFileControl(sqlite3_file *f, int op, void *arg) {
    return real(f)->pMethods->xFileControl(real(f), op, arg);
}
inline int xSectorSize(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
inline int xDeviceCharacteristics(sqlite3_file *f) {
    return real(f)->pMethods->xDeviceCharacteristics(real(f));
}
inline int xShmMap(sqlite3_file *f, int pg, int sz, int extend, void volatile **pp) {
    return real(f)->pMethods->xShmMap(real(f), pg, sz, extend, pp);
}
inline int xShmLock(sqlite3_file *f, int off, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), off, n, flags);
}
inline void xShmBarrier(sqlite3_file *f) { real(f)->pMethods->xShmBarrier(real(f)); }
inline int xShmUnmap(sqlite3_file *f, int del) {
    return real(f)->pMethods->xShmUnmap(real(f), del);
}
inline int xFetch(sqlite3_file *f, sqlite3_int64 off, int n, void **pp) {
    return real(f)->pMethods->xFetch(real(f), off, n, pp);
}
inline int xUnfetch(sqlite3_file *f, sqlite3_int64 off, void *p) {
    return real(f)->pMethods->xUnfetch(real(f), off, p);
}

inline const sqlite3_io_methods &methods() {
    // Entries follow the field order of sqlite3_io_methods. Version 3 tells SQLite that the
    // shared-memory calls, which write-ahead logging uses, and the fetch calls for mapped reads
    // are there.
    static const sqlite3_io_methods m = {
        3,         xClose,        xRead,          xWrite,     xTruncate,
        xSync,     xFileSize,     xLock,          xUnlock,    xCheckReservedLock,
        xFileControl, xSectorSize, xDeviceCharacteristics, xShmMap, xShmLock,
        xShmBarrier, xShmUnmap,   xFetch,         xUnfetch,
    };
    return m;
}

// Compares the start of the path, so a database's journal and log files beside it are affected as
// well. SQLite passes null for some temporary files, which are left alone. The empty-folder test
// is needed because comparing zero characters would match every name.
inline bool affected(const char *name) {
    const std::string &dir = state().dir;
    return name && !dir.empty() && std::strncmp(name, dir.c_str(), dir.size()) == 0;
}

inline int xOpen(sqlite3_vfs *, const char *name, sqlite3_file *f, int flags, int *outFlags) {
    File *file = reinterpret_cast<File *>(f);
    // SQLite calls xClose only when pMethods is set. Leaving it null until the real open succeeds
    // means each failing return here must free the real handle itself.
    file->base.pMethods = nullptr;
    file->affected = affected(name);
    file->real = static_cast<sqlite3_file *>(sqlite3_malloc(realVfs()->szOsFile));
    if (!file->real) return SQLITE_NOMEM;
    std::memset(file->real, 0, static_cast<size_t>(realVfs()->szOsFile));
    if (file->affected && state().readOnly) {
        if (flags & SQLITE_OPEN_CREATE) {
            // Only files that are there already can be opened.
            int exists = 0;
            realVfs()->xAccess(realVfs(), name, SQLITE_ACCESS_EXISTS, &exists);
            // An existing main database goes on to a read-only open. A new file, or a journal or
            // log asked for with the create flag, is refused.
            if (!exists || !(flags & SQLITE_OPEN_MAIN_DB)) {
                sqlite3_free(file->real);
                return SQLITE_CANTOPEN;
            }
        }
        flags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = realVfs()->xOpen(realVfs(), name, file->real, flags, outFlags);
    if (rc != SQLITE_OK) {
        // A failed open may still leave methods set on the real handle; it then has to be closed
        // before its memory goes.
        if (file->real->pMethods) file->real->pMethods->xClose(file->real);
        sqlite3_free(file->real);
        return rc;
    }
    file->base.pMethods = &methods();
    return SQLITE_OK;
}

inline int xDelete(sqlite3_vfs *, const char *name, int sync) {
    if (affected(name) && state().readOnly) return SQLITE_IOERR_DELETE;
    std::error_code ec;
    // Taken before the file is gone. The error code is checked later because the size means
    // nothing when the file could not be measured.
    const auto size = std::filesystem::file_size(name, ec);
    const int rc = realVfs()->xDelete(realVfs(), name, sync);
    if (rc == SQLITE_OK && !ec && affected(name) && state().spaceLeft >= 0)
        state().spaceLeft += static_cast<int64_t>(size);
    return rc;
}
inline int xAccess(sqlite3_vfs *, const char *name, int flags, int *out) {
    const int rc = realVfs()->xAccess(realVfs(), name, flags, out);
    // Only the question whether the file can be written gets a changed answer; existence is
    // reported as the real layer sees it.
    if (rc == SQLITE_OK && flags == SQLITE_ACCESS_READWRITE && affected(name) && state().readOnly)
        *out = 0;
    return rc;
}
inline int xFullPathname(sqlite3_vfs *, const char *name, int n, char *out) {
    return realVfs()->xFullPathname(realVfs(), name, n, out);
}
inline int xRandomness(sqlite3_vfs *, int n, char *out) {
    return realVfs()->xRandomness(realVfs(), n, out);
}
inline int xSleep(sqlite3_vfs *, int us) {
    // Adds the time asked for, whichever file the wait concerns.
    state().sleptUs += us;
    return realVfs()->xSleep(realVfs(), us);
}
inline int xCurrentTime(sqlite3_vfs *, double *t) {
    return realVfs()->xCurrentTime(realVfs(), t);
}
inline int xGetLastError(sqlite3_vfs *, int n, char *out) {
    // The method is optional in a file layer, so a missing one is answered with 0.
    return realVfs()->xGetLastError ? realVfs()->xGetLastError(realVfs(), n, out) : 0;
}
inline int xCurrentTimeInt64(sqlite3_vfs *, sqlite3_int64 *t) {
    return realVfs()->xCurrentTimeInt64(realVfs(), t);
}

// Makes the fault layer the default file layer (once per process).
inline void install() {
    // A second pass would find this layer as the default and store it as the real one, and every
    // call would then call itself without end.
    static bool done = false;
    if (done) return;
    done = true;
    // The built-in layers are registered by this call, so it must come before the search for the
    // default.
    sqlite3_initialize();
    realVfs() = sqlite3_vfs_find(nullptr);
    // SQLite keeps the pointer it is given, so the object has to outlive this function.
    static sqlite3_vfs vfs{};
    // Version 2 is the one that adds xCurrentTimeInt64.
    vfs.iVersion = 2;
    // This is how many bytes SQLite sets aside per open file, so it must be the size of File and
    // not of the real layer's handle.
    vfs.szOsFile = static_cast<int>(sizeof(File));
    vfs.mxPathname = realVfs()->mxPathname;
    vfs.zName = "faultvfs";
    vfs.xOpen = xOpen;
    vfs.xDelete = xDelete;
    vfs.xAccess = xAccess;
    vfs.xFullPathname = xFullPathname;
    vfs.xDlOpen = nullptr;
    vfs.xDlError = nullptr;
    vfs.xDlSym = nullptr;
    vfs.xDlClose = nullptr;
    vfs.xRandomness = xRandomness;
    vfs.xSleep = xSleep;
    vfs.xCurrentTime = xCurrentTime;
    vfs.xGetLastError = xGetLastError;
    vfs.xCurrentTimeInt64 = xCurrentTimeInt64;
    // The 1 makes it the default: databases opened from now on without naming a layer go through
    // it.
    sqlite3_vfs_register(&vfs, 1);
}

// Faults on for the files below `dir` while it lives.
struct Scope {
    explicit Scope(const std::string &dir) {
        // Counters start at zero and all faults are off; a test then sets the fault it wants
        // through state(). Scopes must not be nested, since they share one state and the inner
        // one's end clears the outer one's folder.
        install();
        state() = State{};
        state().dir = dir;
    }
    // The layer stays installed, but with no folder set it passes calls on for files opened
    // afterwards.
    ~Scope() { state() = State{}; }
};

}  // namespace faultvfs
