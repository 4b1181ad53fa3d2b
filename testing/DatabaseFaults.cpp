#include "testing/DatabaseFaults.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <sqlite3.h>

namespace tervian::testing {

namespace {

// The disk the tests fill: SQLite's own file layer, but for writes, which fail as a full
// disk makes them fail (SQLITE_FULL, "database or disk is full") while it is full. The
// file size a page count allows (PRAGMA max_page_count) would let a save through that fits
// in the room left in its tables' pages; a full disk refuses the commit's log write itself.
std::atomic<bool> diskFull{false};
sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs fillableVfs;

struct FillableFile {
    sqlite3_file base;
    sqlite3_file* real;  // the real layer's file, which follows this struct
};

sqlite3_file* real(sqlite3_file* file) { return reinterpret_cast<FillableFile*>(file)->real; }

int fileClose(sqlite3_file* f) { return real(f)->pMethods->xClose(real(f)); }
int fileRead(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    if (diskFull.load())
        return SQLITE_FULL;
    return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) { return real(f)->pMethods->xTruncate(real(f), size); }
int fileSync(sqlite3_file* f, int flags) { return real(f)->pMethods->xSync(real(f), flags); }
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return real(f)->pMethods->xFileSize(real(f), size); }
int fileLock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
int fileCheckLock(sqlite3_file* f, int* out) { return real(f)->pMethods->xCheckReservedLock(real(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
int fileDevice(sqlite3_file* f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }
int fileShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
    return real(f)->pMethods->xShmMap(real(f), page, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
int fileShmUnmap(sqlite3_file* f, int remove) { return real(f)->pMethods->xShmUnmap(real(f), remove); }
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return real(f)->pMethods->xFetch(real(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return real(f)->pMethods->xUnfetch(real(f), offset, page);
}

// The methods of a file as the real layer gives them (its version), with the write's.
sqlite3_io_methods methodsLike(const sqlite3_io_methods& given) {
    sqlite3_io_methods m{};
    m.iVersion = given.iVersion;
    m.xClose = fileClose;
    m.xRead = fileRead;
    m.xWrite = fileWrite;
    m.xTruncate = fileTruncate;
    m.xSync = fileSync;
    m.xFileSize = fileSize;
    m.xLock = fileLock;
    m.xUnlock = fileUnlock;
    m.xCheckReservedLock = fileCheckLock;
    m.xFileControl = fileControl;
    m.xSectorSize = fileSectorSize;
    m.xDeviceCharacteristics = fileDevice;
    if (given.iVersion >= 2) {
        m.xShmMap = fileShmMap;
        m.xShmLock = fileShmLock;
        m.xShmBarrier = fileShmBarrier;
        m.xShmUnmap = fileShmUnmap;
    }
    if (given.iVersion >= 3) {
        m.xFetch = fileFetch;
        m.xUnfetch = fileUnfetch;
    }
    return m;
}

int vfsOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* file, int flags, int* outFlags) {
    auto* wrapped = reinterpret_cast<FillableFile*>(file);
    wrapped->real = reinterpret_cast<sqlite3_file*>(wrapped + 1);
    const int rc = realVfs->xOpen(realVfs, name, wrapped->real, flags, outFlags);
    if (wrapped->real->pMethods == nullptr) {
        file->pMethods = nullptr;
        return rc;
    }
    // One table of methods a version of the real layer's: they do not change while the
    // process runs.
    static const sqlite3_io_methods methods = methodsLike(*wrapped->real->pMethods);
    file->pMethods = &methods;
    return rc;
}

int vfsDelete(sqlite3_vfs*, const char* name, int syncDir) { return realVfs->xDelete(realVfs, name, syncDir); }
int vfsAccess(sqlite3_vfs*, const char* name, int flags, int* out) {
    return realVfs->xAccess(realVfs, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return realVfs->xFullPathname(realVfs, name, size, out);
}

bool install() {
    if (realVfs)
        return true;
    if (sqlite3_initialize() != SQLITE_OK)
        return false;
    realVfs = sqlite3_vfs_find(nullptr);
    if (!realVfs)
        return false;
    // Everything else as the real layer does it, the open (and so the writes) through here.
    fillableVfs = *realVfs;
    fillableVfs.szOsFile = int(sizeof(FillableFile)) + realVfs->szOsFile;
    fillableVfs.zName = "tervian-fillable";
    fillableVfs.pNext = nullptr;
    fillableVfs.pAppData = nullptr;
    fillableVfs.xOpen = vfsOpen;
    fillableVfs.xDelete = vfsDelete;
    fillableVfs.xAccess = vfsAccess;
    fillableVfs.xFullPathname = vfsFullPathname;
    fillableVfs.xDlOpen = [](sqlite3_vfs*, const char* name) { return realVfs->xDlOpen(realVfs, name); };
    fillableVfs.xDlError = [](sqlite3_vfs*, int n, char* out) { realVfs->xDlError(realVfs, n, out); };
    fillableVfs.xDlSym = [](sqlite3_vfs*, void* handle, const char* symbol) {
        return realVfs->xDlSym(realVfs, handle, symbol);
    };
    fillableVfs.xDlClose = [](sqlite3_vfs*, void* handle) { realVfs->xDlClose(realVfs, handle); };
    fillableVfs.xRandomness = [](sqlite3_vfs*, int n, char* out) { return realVfs->xRandomness(realVfs, n, out); };
    fillableVfs.xSleep = [](sqlite3_vfs*, int us) { return realVfs->xSleep(realVfs, us); };
    fillableVfs.xCurrentTime = [](sqlite3_vfs*, double* out) { return realVfs->xCurrentTime(realVfs, out); };
    fillableVfs.xGetLastError = [](sqlite3_vfs*, int n, char* out) { return realVfs->xGetLastError(realVfs, n, out); };
    if (realVfs->iVersion >= 2 && realVfs->xCurrentTimeInt64)
        fillableVfs.xCurrentTimeInt64 = [](sqlite3_vfs*, sqlite3_int64* out) {
            return realVfs->xCurrentTimeInt64(realVfs, out);
        };
    // The system calls' overrides are the real layer's own business.
    fillableVfs.xSetSystemCall = nullptr;
    fillableVfs.xGetSystemCall = nullptr;
    fillableVfs.xNextSystemCall = nullptr;
    if (fillableVfs.iVersion > 2)
        fillableVfs.iVersion = 2;
    return sqlite3_vfs_register(&fillableVfs, 1) == SQLITE_OK;
}

// Installed when the program starts, before any test opens its database.
const bool installed = install();

}  // namespace

bool fillableDiskInstalled() { return installed && sqlite3_vfs_find(nullptr) == &fillableVfs; }

bool DatabaseFault::possible(const db::Database& db, Kind kind) {
    if (kind == Kind::DiskFull)
        return db.dialect().engine() == db::Engine::Sqlite && fillableDiskInstalled();
    return true;
}

QString DatabaseFault::name(Kind kind) {
    return kind == Kind::DiskFull ? QStringLiteral("disk full") : QStringLiteral("read-only");
}

DatabaseFault::DatabaseFault(db::Database& db, Kind kind) : db_(db), kind_(kind) {
    if (kind == Kind::DiskFull) {
        if (!possible(db, kind))
            throw db::DbError(db::DbError::Kind::Other, QStringLiteral("No disk to fill under this connection"));
        diskFull = true;
    } else if (db.dialect().engine() == db::Engine::Sqlite) {
        db.exec(QStringLiteral("PRAGMA query_only = 1"));
    } else {
        db.exec(QStringLiteral("SET default_transaction_read_only = on"));
    }
    held_ = true;
}

DatabaseFault::~DatabaseFault() {
    try {
        lift();
    } catch (...) {
        // The connection went with the test.
    }
}

void DatabaseFault::lift() {
    if (!held_)
        return;
    held_ = false;
    if (kind_ == Kind::DiskFull)
        diskFull = false;
    else if (db_.dialect().engine() == db::Engine::Sqlite)
        db_.exec(QStringLiteral("PRAGMA query_only = 0"));
    else
        db_.exec(QStringLiteral("SET default_transaction_read_only = off"));
}

}  // namespace tervian::testing
