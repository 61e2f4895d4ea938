#pragma once

// A storage that fails on demand: an SQLite VFS over the system's own that, while a fault is set,
// makes writes fail with an I/O error, reports a full disk, fails the syncs, or writes half of a
// block and then fails (a torn write). Tests set it as the default VFS with a FaultyStorage
// object, so the preference store opened inside that object's life goes through it. Header-only
// so that every test binary that needs it just includes it. Not thread-safe: tests drive it from
// the thread that uses the store.

#include <sqlite3.h>

#include <cstring>
#include <stdexcept>

namespace Testing {

enum class StorageFault { None, IoError, DiskFull, FailedSync, TornWrite };

class FaultyStorage {
public:
    FaultyStorage() {
        base = sqlite3_vfs_find(nullptr);
        if (!base) throw std::runtime_error("no SQLite VFS");
        vfs = *base;
        vfs.zName = "quorvane-faulty";
        vfs.szOsFile = static_cast<int>(sizeof(File)) + base->szOsFile;
        vfs.pAppData = this;
        vfs.xOpen = &Open;
        Current() = this;
        sqlite3_vfs_register(&vfs, 1);
    }
    ~FaultyStorage() {
        sqlite3_vfs_unregister(&vfs);
        sqlite3_vfs_register(base, 1);
        Current() = nullptr;
    }
    FaultyStorage(const FaultyStorage&) = delete;
    FaultyStorage& operator=(const FaultyStorage&) = delete;

    /// From now on every write (or sync, for FailedSync) fails this way; None heals the storage.
    void Set(StorageFault value) { fault = value; }
    StorageFault Fault() const { return fault; }
    /// Writes and syncs refused (or torn) so far.
    int Injected() const { return injected; }

private:
    struct File {
        sqlite3_file header;        // methods: ours
        sqlite3_file* real;         // the system VFS's file, right after this struct
        FaultyStorage* storage;
    };

    static FaultyStorage*& Current() {
        static FaultyStorage* current = nullptr;
        return current;
    }
    static File* Of(sqlite3_file* file) { return reinterpret_cast<File*>(file); }

    static int Open(sqlite3_vfs* self, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
        auto* storage = static_cast<FaultyStorage*>(self->pAppData);
        File* f = Of(file);
        f->real = reinterpret_cast<sqlite3_file*>(f + 1);
        f->storage = storage;
        const int rc = storage->base->xOpen(storage->base, name, f->real, flags, outFlags);
        f->header.pMethods = rc == SQLITE_OK && f->real->pMethods ? &Methods(f->real->pMethods) : nullptr;
        return rc;
    }

    // One table of methods for the real files' methods (the system VFS uses one for all its files).
    static const sqlite3_io_methods& Methods(const sqlite3_io_methods* real) {
        static const sqlite3_io_methods* wrapped = nullptr;
        static sqlite3_io_methods methods;
        if (wrapped != real) {
            wrapped = real;
            methods = *real;
            methods.xClose = [](sqlite3_file* f) {
                const int rc = Of(f)->real->pMethods->xClose(Of(f)->real);
                f->pMethods = nullptr;
                return rc;
            };
            methods.xRead = [](sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
                return Of(f)->real->pMethods->xRead(Of(f)->real, data, amount, offset);
            };
            methods.xWrite = [](sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
                FaultyStorage& s = *Of(f)->storage;
                switch (s.fault) {
                case StorageFault::IoError: ++s.injected; return SQLITE_IOERR_WRITE;
                case StorageFault::DiskFull: ++s.injected; return SQLITE_FULL;
                case StorageFault::TornWrite:
                    ++s.injected;
                    // Half of the block reaches the file, then the device gives up.
                    Of(f)->real->pMethods->xWrite(Of(f)->real, data, amount / 2, offset);
                    return SQLITE_IOERR_WRITE;
                default: return Of(f)->real->pMethods->xWrite(Of(f)->real, data, amount, offset);
                }
            };
            methods.xTruncate = [](sqlite3_file* f, sqlite3_int64 size) {
                return Of(f)->real->pMethods->xTruncate(Of(f)->real, size);
            };
            methods.xSync = [](sqlite3_file* f, int flags) {
                FaultyStorage& s = *Of(f)->storage;
                if (s.fault == StorageFault::FailedSync) {
                    ++s.injected;
                    return SQLITE_IOERR_FSYNC;
                }
                return Of(f)->real->pMethods->xSync(Of(f)->real, flags);
            };
            methods.xFileSize = [](sqlite3_file* f, sqlite3_int64* size) {
                return Of(f)->real->pMethods->xFileSize(Of(f)->real, size);
            };
            methods.xLock = [](sqlite3_file* f, int lock) { return Of(f)->real->pMethods->xLock(Of(f)->real, lock); };
            methods.xUnlock = [](sqlite3_file* f, int lock) { return Of(f)->real->pMethods->xUnlock(Of(f)->real, lock); };
            methods.xCheckReservedLock = [](sqlite3_file* f, int* out) {
                return Of(f)->real->pMethods->xCheckReservedLock(Of(f)->real, out);
            };
            methods.xFileControl = [](sqlite3_file* f, int op, void* arg) {
                return Of(f)->real->pMethods->xFileControl(Of(f)->real, op, arg);
            };
            methods.xSectorSize = [](sqlite3_file* f) { return Of(f)->real->pMethods->xSectorSize(Of(f)->real); };
            methods.xDeviceCharacteristics = [](sqlite3_file* f) {
                return Of(f)->real->pMethods->xDeviceCharacteristics(Of(f)->real);
            };
            methods.xShmMap = [](sqlite3_file* f, int region, int size, int extend, void volatile** out) {
                return Of(f)->real->pMethods->xShmMap(Of(f)->real, region, size, extend, out);
            };
            methods.xShmLock = [](sqlite3_file* f, int offset, int n, int flags) {
                return Of(f)->real->pMethods->xShmLock(Of(f)->real, offset, n, flags);
            };
            methods.xShmBarrier = [](sqlite3_file* f) { Of(f)->real->pMethods->xShmBarrier(Of(f)->real); };
            methods.xShmUnmap = [](sqlite3_file* f, int deleteFlag) {
                return Of(f)->real->pMethods->xShmUnmap(Of(f)->real, deleteFlag);
            };
            methods.xFetch = [](sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
                return Of(f)->real->pMethods->xFetch(Of(f)->real, offset, amount, out);
            };
            methods.xUnfetch = [](sqlite3_file* f, sqlite3_int64 offset, void* page) {
                return Of(f)->real->pMethods->xUnfetch(Of(f)->real, offset, page);
            };
        }
        return methods;
    }

    sqlite3_vfs* base = nullptr;
    sqlite3_vfs vfs{};
    StorageFault fault = StorageFault::None;
    int injected = 0;
};

}  // namespace Testing
