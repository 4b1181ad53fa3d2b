#pragma once

#include <QString>
#include <map>
#include <sched.h>
#include <vector>

// Where a day's time goes on a PostgreSQL server of this machine: the processor time of
// its processes, the waits on locks sampled from its lock view while the day plays, and
// the statements that take its time. Read through the login's connection.
namespace tervian::bench::day {

// The cores a process may run on, and how they are written ("0-3", "4-14").
struct Cores {
    cpu_set_t set{};
    int count() const { return CPU_COUNT(&set); }
    bool overlaps(const Cores& other) const;
    QString text() const;
    static Cores ofProcess(int pid);  // 0: this process
    static int machine();             // the cores online
};

// The server's processes: found from the backend of the login's connection, when the
// server runs on this machine (postmaster 0 otherwise).
struct ServerProcesses {
    int postmaster = 0;
    int backend = 0;
    static ServerProcesses find();
    // The processor time of the postmaster, of every process it runs and of every one it
    // has reaped (user and system), in seconds.
    double cpuSeconds() const;
    // Waits (up to a few seconds) until the database has no session but the login's,
    // so that the day's sessions have ended and their time is the postmaster's.
    static void waitForOtherSessions();
};

// One table's (or one kind of lock's) samples: the sessions seen waiting on it, and the
// samples in which one session held it whole (EXCLUSIVE: one holder at a time).
struct LockFigures {
    double waiting = 0;
    double held = 0;
};

struct StatementFigures {
    double calls = 0;
    double totalMs = 0;
};

// What the server did during one day (or several pooled): the sums, to be divided by
// the saves and the seconds when printed.
struct ServerAccount {
    int days = 0;
    bool measured = false;  // the server is this machine's: its processor time is known
    double serverCpuSeconds = 0;
    double countersCpuSeconds = 0;  // the counters' own, from the opening of the day
    int serverCores = 0;
    int counterCores = 0;
    double seconds = 0;  // the days' length
    double samples = 0;
    double sampleSeconds = 0;  // the time between two samples, on the average
    std::map<QString, LockFigures> locks;
    bool statementsMeasured = false;
    std::map<QString, StatementFigures> statements;
    // The write-ahead log's flushes over the day, each a commit's (or several commits'
    // together) wait for the disk; their time when the server times them.
    double walSyncs = 0;
    double walSyncMs = 0;

    void add(const ServerAccount& other);
};

// One sample of the lock view: every waiting session counted against the table it waits
// on (a row's wait against its table), every table held whole counted as held.
void sampleLocks(ServerAccount& into);

// The statement statistics, when the server loads them: cleared before the day, read
// after it. False when the server does not keep them.
bool clearStatementStatistics();
// The write-ahead log's flushes so far and the milliseconds spent in them.
std::pair<double, double> walFlushes();
void readStatementStatistics(ServerAccount& into);

}  // namespace tervian::bench::day
