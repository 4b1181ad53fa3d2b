#pragma once
// Faults of what holds the database, put under a test's connection and lifted again: the
// disk full and the database read-only. A test holds one while it drives a window, and
// compares what was told with the tables once the fault is lifted.

#include "platform/db/Database.h"

#include <QString>

namespace tervian::testing {

// A fault under one connection until lifted (or the object goes).
class DatabaseFault {
public:
    enum class Kind {
        DiskFull,  // every write to the database's files fails as on a full disk
        ReadOnly,  // the database takes no write
    };

    // Whether the engine of `db` can be given the fault in a test: the full disk on
    // SQLite only (a server's disk cannot be filled from here); the read-only database on
    // both (PostgreSQL's read-only transactions, as a standby refuses writes).
    static bool possible(const db::Database& db, Kind kind);

    // Puts the fault under the connection.
    DatabaseFault(db::Database& db, Kind kind);
    ~DatabaseFault();
    DatabaseFault(const DatabaseFault&) = delete;
    DatabaseFault& operator=(const DatabaseFault&) = delete;

    // Takes the fault away; the connection takes writes again at once.
    void lift();
    bool held() const { return held_; }
    Kind kind() const { return kind_; }
    // "disk full" or "read-only", for the names of cases.
    static QString name(Kind kind);

private:
    db::Database& db_;
    Kind kind_;
    bool held_ = false;
};

// True when SQLite's files of this process are written through the disk the tests can
// fill (installed before the first connection opens, by the program that links this).
bool fillableDiskInstalled();

}  // namespace tervian::testing
