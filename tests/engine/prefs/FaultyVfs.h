/*
 * Puts a thin layer between SQLite and its default file system so that a test can make reads,
 * writes or shared-memory mapping fail on demand and count syncs. The constructor registers the
 * layer as the default, so databases opened afterwards without naming a file system go through
 * Open. Open places the real file behind a small header and gives SQLite the kMethods table, whose
 * entries either return a fault code or forward to the real file. The callbacks find the live
 * object through sActive, so databases opened this way must be closed before it is destroyed.
 */
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <stdexcept>

namespace testutil {

// What the faulty file system does wrong; 0 means the call goes through.
struct Faults {
    int readError = 0;   // xRead of the database or its journal (e.g. SQLITE_IOERR_READ)
    int writeError = 0;  // xWrite and xTruncate (e.g. SQLITE_FULL)
    int shmError = 0;    // xShmMap, the first thing a write-ahead-log reader needs (e.g. SQLITE_IOERR_SHMSIZE)
    int syncs = 0;       // xSync calls that went through
};

// While it lives, the default SQLite file system is one that passes every call to the real one
// except those its Faults say to fail, as a full disk or a failing drive would. One at a time.
class FaultyVfs {
public:
    FaultyVfs() {
        // A second instance would take the first one as the real file system. Since Real() looks
        // at the newest object, the first one's callbacks would then call themselves without end.
        if (sActive) throw std::logic_error("one FaultyVfs at a time");
        mReal = sqlite3_vfs_find(nullptr);
        mVfs = *mReal;
        // Version 2 covers the methods up to xCurrentTimeInt64. The system-call hooks of version
        // 3, copied from the real table, stay out of use.
        mVfs.iVersion = 2;
        // SQLite allocates this many bytes for each open file, so it must hold the header and the
        // real file's own data behind it.
        mVfs.szOsFile = static_cast<int>(RealOffset() + static_cast<std::size_t>(mReal->szOsFile));
        mVfs.zName = "gyrell-faulty";
        mVfs.pAppData = this;
        mVfs.xOpen = &Open;
        // The real methods are given their own sqlite3_vfs, not the one passed in, because they
        // may read their private data from it. The lambdas capture nothing, which lets them
        // convert to C function pointers.
        mVfs.xDelete = [](sqlite3_vfs*, const char* name, int syncDir) { return Real()->xDelete(Real(), name, syncDir); };
        mVfs.xAccess = [](sqlite3_vfs*, const char* name, int flags, int* out) {
            return Real()->xAccess(Real(), name, flags, out);
        };
        mVfs.xFullPathname = [](sqlite3_vfs*, const char* name, int size, char* out) {
            return Real()->xFullPathname(Real(), name, size, out);
        };
        mVfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return Real()->xDlOpen(Real(), name); };
        mVfs.xDlError = [](sqlite3_vfs*, int size, char* out) { Real()->xDlError(Real(), size, out); };
        mVfs.xDlSym = [](sqlite3_vfs*, void* handle, const char* symbol) {
            return Real()->xDlSym(Real(), handle, symbol);
        };
        mVfs.xDlClose = [](sqlite3_vfs*, void* handle) { Real()->xDlClose(Real(), handle); };
        mVfs.xRandomness = [](sqlite3_vfs*, int size, char* out) { return Real()->xRandomness(Real(), size, out); };
        mVfs.xSleep = [](sqlite3_vfs*, int us) { return Real()->xSleep(Real(), us); };
        mVfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return Real()->xCurrentTime(Real(), out); };
        mVfs.xGetLastError = [](sqlite3_vfs*, int size, char* out) { return Real()->xGetLastError(Real(), size, out); };
        mVfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
            return Real()->xCurrentTimeInt64(Real(), out);
        };
        // Set before registering, since callbacks may run as soon as SQLite knows the layer.
        sActive = this;
        sqlite3_vfs_register(&mVfs, 1);
    }
    ~FaultyVfs() {
        sqlite3_vfs_unregister(&mVfs);
        // The real file system is still registered; registering it again with 1 makes it the
        // default.
        sqlite3_vfs_register(mReal, 1);
        sActive = nullptr;
    }
    // SQLite keeps the address of mVfs, and sActive that of the object, so it must stay in place.
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    // Read afresh on each call, so a test can set or reset values while a database is open.
    Faults faults;

private:
    struct File {
        // Must come first: SQLite handles the whole block as a sqlite3_file.
        sqlite3_file base;
    };

    // Rounds the header up to a multiple of 16 to keep the real file's data aligned: 8 bytes give
    // (8 + 15) & ~15 = 16.
    static std::size_t RealOffset() { return (sizeof(File) + 15) & ~std::size_t{15}; }
    static sqlite3_file* RealOf(sqlite3_file* file) {
        return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + RealOffset());
    }
    static sqlite3_vfs* Real() { return sActive->mReal; }
    static Faults& Now() { return sActive->faults; }

    static int Open(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        sqlite3_file* real = RealOf(file);
        const int rc = Real()->xOpen(Real(), name, real, flags, outFlags);
        // SQLite calls xClose whenever pMethods is set, even after a failed open, so this mirrors
        // what the real open left there.
        file->pMethods = real->pMethods ? &kMethods : nullptr;
        return rc;
    }

    // The entries are matched by position and must keep the order of sqlite3_io_methods. The
    // leading 3 is the version, which tells SQLite that the shared-memory and fetch entries are
    // present.
    static constexpr sqlite3_io_methods kMethods = {
        3,
        [](sqlite3_file* f) { return RealOf(f)->pMethods->xClose(RealOf(f)); },
        [](sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
            if (Now().readError) return Now().readError;
            return RealOf(f)->pMethods->xRead(RealOf(f), buffer, amount, offset);
        },
        [](sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
            // Returned before the real call, so a failed write leaves no partial data in the file.
            if (Now().writeError) return Now().writeError;
            return RealOf(f)->pMethods->xWrite(RealOf(f), buffer, amount, offset);
        },
        [](sqlite3_file* f, sqlite3_int64 size) {
            if (Now().writeError) return Now().writeError;
            return RealOf(f)->pMethods->xTruncate(RealOf(f), size);
        },
        [](sqlite3_file* f, int flags) {
            // Counted before the real sync runs, whatever its result.
            ++Now().syncs;
            return RealOf(f)->pMethods->xSync(RealOf(f), flags);
        },
        [](sqlite3_file* f, sqlite3_int64* size) { return RealOf(f)->pMethods->xFileSize(RealOf(f), size); },
        [](sqlite3_file* f, int level) { return RealOf(f)->pMethods->xLock(RealOf(f), level); },
        [](sqlite3_file* f, int level) { return RealOf(f)->pMethods->xUnlock(RealOf(f), level); },
        [](sqlite3_file* f, int* out) { return RealOf(f)->pMethods->xCheckReservedLock(RealOf(f), out); },
        [](sqlite3_file* f, int op, void* arg) { return RealOf(f)->pMethods->xFileControl(RealOf(f), op, arg); },
        [](sqlite3_file* f) { return RealOf(f)->pMethods->xSectorSize(RealOf(f)); },
        [](sqlite3_file* f) { return RealOf(f)->pMethods->xDeviceCharacteristics(RealOf(f)); },
        [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
            // Writes into mapped shared memory do not pass through xWrite, so a full disk needs
            // this separate fault.
            if (Now().shmError) return Now().shmError;
            return RealOf(f)->pMethods->xShmMap(RealOf(f), region, size, extend, out);
        },
        [](sqlite3_file* f, int offset, int n, int flags) {
            return RealOf(f)->pMethods->xShmLock(RealOf(f), offset, n, flags);
        },
        [](sqlite3_file* f) { RealOf(f)->pMethods->xShmBarrier(RealOf(f)); },
        [](sqlite3_file* f, int deleteFlag) { return RealOf(f)->pMethods->xShmUnmap(RealOf(f), deleteFlag); },
        // No memory-mapped reads: every read goes through xRead, where faults are injected.
        [](sqlite3_file*, sqlite3_int64, int, void** out) {
            *out = nullptr;
            // Success with a null pointer makes SQLite fall back to xRead; an error code would
            // fail the read itself.
            return SQLITE_OK;
        },
        [](sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; },
    };

    static inline FaultyVfs* sActive = nullptr;
    sqlite3_vfs* mReal = nullptr;
    sqlite3_vfs mVfs{};
};

} // namespace testutil
