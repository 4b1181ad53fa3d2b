#pragma once
// A PostgreSQL server of the test's own, which the test may stop and start again while
// the program holds its connection: the server of ./test is shared by every test running
// at once and is never stopped.

#include "platform/db/ConnectionSettings.h"
#include "testing/PgRelay.h"

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <mutex>

namespace tervian::testing {

// A server made by the installed PostgreSQL's initdb in a temporary folder, on a free port
// of 127.0.0.1, with fsync off (its files are thrown away). Its log writer waits its
// longest (wal_writer_delay 10 s) and nothing runs on it of itself (no autovacuum), so what
// a transaction wrote stays in the server's memory until a commit writes the log, as a busy
// server's may: a crash then loses it, and the server gives its id again. A server stopped by a test
// is started again by it; at the end of the process it is stopped and its folder removed,
// and a watcher does the same should the process be killed first.
class PgServer {
public:
    // How the server stops: at once, taking back what was running (-m immediate, as the
    // power going), or after ending every session (-m fast, as an administrator stops it).
    enum class Stop { Immediate, Fast };

    // Whether this machine has a PostgreSQL server to make one with.
    static bool installed();
    // The one server of this test process, made and started on first use.
    static PgServer& shared();

    PgServer();
    ~PgServer();
    PgServer(const PgServer&) = delete;
    PgServer& operator=(const PgServer&) = delete;

    // How the server crashes: every server process stopped at once and the server started
    // again (-m immediate, then start), or one server process killed, after which the
    // server ends all the others and recovers by itself.
    enum class Crash { Immediate, KilledProcess };

    // Both wait until done; either may be called from another thread than the test's.
    void stop(Stop how = Stop::Immediate);
    void start();
    bool running() const;
    // The server crashes and recovers: returns once it takes connections again. May be
    // called from another thread than the test's.
    void crash(Crash how);
    // The server crashes while a save of another connection is open on the database named,
    // and after its return other sessions save, each by the write `otherSave(i)` ("INSERT
    // INTO … VALUES (…)"), until one is given the cut save's transaction id (or a later
    // one): the cut save's log never reached the disk, so the server gives its id again.
    // True when the id was given again; false when no save was open.
    bool crashUnderOpenSave(const QString& database, Crash how, const std::function<QString(int)>& otherSave);
    // The first value of the first row of a statement run on the database named, through a
    // connection of its own made on the calling thread (invalid when there is no row).
    QVariant value(const QString& database, const QString& sql);

    quint16 port() const { return port_; }
    QString user() const { return user_; }

    // A new empty database on the server, named for this process; settings to reach it,
    // in the program folder given.
    db::ConnectionSettings createDatabase(const QString& programFolder);
    void dropDatabase(const QString& name);

private:
    // Runs a PostgreSQL program as the user that owns the server's files; its exit code.
    int runAsOwner(const QString& program, const QStringList& arguments) const;
    void onMaintenance(const QString& sql);
    void waitUntilTakingConnections();

    QString folder_;
    QString bin_;
    QString user_;
    quint16 port_ = 0;
    bool running_ = false;
    mutable std::mutex mutex_;
};

// The program's connection (runtime::dbConn()) replaced by one to a fresh database on the
// test's own server, with the suite's schema, while the object lives; the first one is put
// back at the end. The program folder stays the test's. The connection passes through a
// relay (PgRelay), so that the test may stop the server at a statement it names.
class OwnServerDbConn {
public:
    OwnServerDbConn(PgServer& server, const db::ConnectionSettings& base);
    ~OwnServerDbConn();
    OwnServerDbConn(const OwnServerDbConn&) = delete;
    OwnServerDbConn& operator=(const OwnServerDbConn&) = delete;

    PgServer& server() { return server_; }
    PgRelay& relay() { return relay_; }
    const db::ConnectionSettings& settings() const { return settings_; }
    // A new connection of the test's own to the database, to look at the tables through
    // (the server running).
    std::unique_ptr<db::Database> look() const;

private:
    PgServer& server_;
    db::ConnectionSettings settings_;
    PgRelay relay_;
    std::unique_ptr<db::Database> first_;
};

}  // namespace tervian::testing
