/*
 * Measures what a played day costs the database server, from two sources: the tick counts Linux
 * keeps under /proc and PostgreSQL's own statistics views, read through this process's database
 * session. ServerProcesses::find ties the session to server processes on this machine, and
 * cpuSeconds needs the pid it stores. Lock samples and statement figures add up in a
 * ServerAccount, and add pools the accounts of several days. The statement statistics are for the
 * whole server, so clearStatementStatistics has to run before the day and readStatementStatistics
 * after it.
 */
#include "bench/hospital_day/ServerTime.h"

#include "platform/db/Database.h"
#include "runtime/LoginContext.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QThread>
#include <unistd.h>

namespace tervian::bench::day {

using runtime::dbConn;

// An empty set overlaps nothing, so a set that ofProcess could not read looks apart from every
// other.
bool Cores::overlaps(const Cores& other) const {
    cpu_set_t both;
    CPU_AND(&both, &set, &other.set);
    return CPU_COUNT(&both) > 0;
}

// Runs of neighbouring cores are joined: cores 0, 1, 2 and 5 give "0-2,5", and an empty set gives
// an empty string.
QString Cores::text() const {
    QStringList parts;
    const int n = machine();
    for (int c = 0; c < n; ++c) {
        if (!CPU_ISSET(c, &set))
            continue;
        int last = c;
        while (last + 1 < n && CPU_ISSET(last + 1, &set))
            ++last;
        parts << (last == c ? QString::number(c) : QStringLiteral("%1-%2").arg(c).arg(last));
        // The loop's own step then goes to the core after the run, already known to be unset or
        // past the end.
        c = last;
    }
    return parts.join(QLatin1Char(','));
}

// A pid of 0 means the calling process. When the call fails, as for a process that has ended, the
// set comes back empty.
Cores Cores::ofProcess(int pid) {
    Cores cores;
    CPU_ZERO(&cores.set);
    if (sched_getaffinity(pid, sizeof cores.set, &cores.set) != 0)
        CPU_ZERO(&cores.set);
    return cores;
}

// Processors online in the machine, not those this process may run on, so text() can also show the
// cores of a process pinned elsewhere.
int Cores::machine() { return int(sysconf(_SC_NPROCESSORS_ONLN)); }

namespace {

// A process's /proc/<pid>/stat after its name: the fields from the state on (the name
// may hold spaces and parentheses).
QList<QByteArray> statFields(int pid) {
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray text = f.readAll();
    // The last parenthesis ends the name even if the name holds one: "42 (a) b) S 7" is cut after
    // "b)", and skipping the parenthesis and the space leaves "S" as field 0 and the parent, 7, as
    // field 1.
    const qsizetype end = text.lastIndexOf(')');
    return end < 0 ? QList<QByteArray>{} : text.mid(end + 2).split(' ');
}

QByteArray commandName(int pid) {
    QFile f(QStringLiteral("/proc/%1/comm").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed() : QByteArray();
}

// Fields after the name: 1 the parent, 11 and 12 the process's user and system ticks,
// 13 and 14 those of the children it has reaped.
constexpr int Parent = 1, UserTicks = 11, ReapedSystemTicks = 14;

}  // namespace

ServerProcesses ServerProcesses::find() {
    ServerProcesses out;
    if (dbConn().engine() != db::Engine::Postgres)
        return out;
    const int backend = dbConn().scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    const QList<QByteArray> fields = statFields(backend);
    // The pid is this machine's server only if the process and its parent are the server's.
    if (fields.size() <= Parent || commandName(backend) != "postgres")
        return out;
    const int parent = fields[Parent].toInt();
    if (commandName(parent) != "postgres")
        return out;
    out.postmaster = parent;
    out.backend = backend;
    return out;
}

// Ticks used since the server started, so the cost of a day is the difference of two readings. The
// postmaster's fields cover itself and the children it has reaped; its living children are added
// one by one. With 80 ticks of its own, 520 reaped and 260 in one living session, at 100 ticks a
// second, the result is 8.6 seconds.
double ServerProcesses::cpuSeconds() const {
    if (postmaster == 0)
        return 0;
    const double tick = double(sysconf(_SC_CLK_TCK));
    const auto ticks = [](const QList<QByteArray>& f, int from, int to) {
        double sum = 0;
        for (int i = from; i <= to && i < f.size(); ++i)
            sum += f[i].toDouble();
        return sum;
    };
    double total = ticks(statFields(postmaster), UserTicks, ReapedSystemTicks);
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number || pid == postmaster)
            continue;
        const QList<QByteArray> f = statFields(pid);
        // A process may end between the listing and this read; its fields are then empty, and the
        // size check keeps the index in range.
        if (f.size() > ReapedSystemTicks && f[Parent].toInt() == postmaster)
            total += ticks(f, UserTicks, ReapedSystemTicks);
    }
    return total / tick;
}

// Until a session is reaped, its ticks are missing from the postmaster's fields. The wait for
// other sessions on this database gives up after about ten seconds without reporting it.
void ServerProcesses::waitForOtherSessions() {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 10000
           && dbConn().scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE datname = current_database() "
                                             "AND pid <> pg_backend_pid()"))
                      .toInt()
                  > 0)
        QThread::msleep(20);
    QThread::msleep(100);  // the postmaster reaps a session a moment after it ends
}

void ServerAccount::add(const ServerAccount& other) {
    // A fresh account takes the other's flag; after that, one unmeasured day leaves the whole pool
    // unmeasured. Both flags test the old count of days, so they must be set before it grows.
    measured = (days == 0 || measured) && other.measured;
    statementsMeasured = (days == 0 || statementsMeasured) && other.statementsMeasured;
    days += other.days;
    serverCpuSeconds += other.serverCpuSeconds;
    countersCpuSeconds += other.countersCpuSeconds;
    serverCores = std::max(serverCores, other.serverCores);
    counterCores = std::max(counterCores, other.counterCores);
    // Mean interval weighted by samples: 10 samples at 0.2 and 30 at 0.4 give 0.35. It needs the
    // old sample count, so it comes before the addition below; the condition avoids dividing zero
    // by zero.
    if (samples + other.samples > 0)
        sampleSeconds = (sampleSeconds * samples + other.sampleSeconds * other.samples) / (samples + other.samples);
    seconds += other.seconds;
    samples += other.samples;
    for (const auto& [name, f] : other.locks) {
        locks[name].waiting += f.waiting;
        locks[name].held += f.held;
    }
    walSyncs += other.walSyncs;
    walSyncMs += other.walSyncMs;
    for (const auto& [text, f] : other.statements) {
        statements[text].calls += f.calls;
        statements[text].totalMs += f.totalMs;
    }
}

void sampleLocks(ServerAccount& into) {
    // One read of the lock view: a session waiting for a row waits on the transaction
    // that holds it, with the row's tuple lock taken (or awaited) on its table. A table
    // is held whole in either of the numbering's modes (the patient series' lets its
    // rows be shared).
    QSqlQuery q = dbConn().exec(QStringLiteral(
        "WITH l AS MATERIALIZED (SELECT pid, locktype, relation, mode, granted FROM pg_locks), "
        "w AS (SELECT COALESCE(w.relation, (SELECT t.relation FROM l t WHERE t.pid = w.pid AND t.locktype = 'tuple' "
        "LIMIT 1)) AS rel, w.locktype FROM l w WHERE NOT w.granted) "
        "SELECT COALESCE(c.relname, w.locktype), COUNT(*), 0 FROM w LEFT JOIN pg_class c ON c.oid = w.rel GROUP BY 1 "
        "UNION ALL SELECT c.relname, 0, COUNT(*) FROM l JOIN pg_class c ON c.oid = l.relation WHERE l.granted AND "
        "l.locktype = 'relation' AND l.mode IN ('ExclusiveLock', 'ShareRowExclusiveLock') GROUP BY 1"));
    while (q.next()) {
        // A table both waited for and held comes back as two rows, one from each half of the
        // union, and they meet here under one name. A wait that leads to no table is entered under
        // its lock type.
        LockFigures& f = into.locks[q.value(0).toString().toLower()];
        f.waiting += q.value(1).toDouble();
        f.held += q.value(2).toDouble();
    }
    // Counted even when no row came back, so that quiet moments lower the averages taken over the
    // samples.
    into.samples += 1;
}

// Running totals of the server, the count first and then milliseconds, so a day's share is the
// difference of two calls. The time stays zero unless the server is set to time its WAL writes.
std::pair<double, double> walFlushes() {
    try {
        QSqlQuery q = dbConn().exec(QStringLiteral("SELECT wal_sync, wal_sync_time FROM pg_stat_wal"));
        if (q.next())
            return {q.value(0).toDouble(), q.value(1).toDouble()};
    } catch (const std::exception&) {
        // A server without the view tells nothing of its flushes.
    }
    return {0, 0};
}

bool clearStatementStatistics() {
    try {
        dbConn().exec(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_stat_statements"));
        // The extension can be created on a server that has not preloaded its library; it is this
        // call that then fails, so both statements must succeed before true is returned.
        dbConn().exec(QStringLiteral("SELECT pg_stat_statements_reset()"));
        return true;
    } catch (const std::exception& e) {
        std::printf("the server keeps no statement statistics (shared_preload_libraries=pg_stat_statements): %s\n",
                    e.what());
        return false;
    }
}

void readStatementStatistics(ServerAccount& into) {
    // The day's own statements; this process's looks at the server left out.
    try {
        QSqlQuery q = dbConn().exec(QStringLiteral(
            "SELECT query, calls, total_exec_time FROM pg_stat_statements WHERE dbid = (SELECT oid FROM pg_database "
            "WHERE datname = current_database()) AND query NOT LIKE '%pg_locks%' AND query NOT LIKE '%pg_stat_activity%' "
            "AND query NOT LIKE '%pg_stat_statements%'"));
        while (q.next()) {
            // Runs of white space are collapsed, so texts that differ only in line breaks or
            // indentation add up under one key.
            StatementFigures& f = into.statements[q.value(0).toString().simplified()];
            f.calls += q.value(1).toDouble();
            f.totalMs += q.value(2).toDouble();
        }
        // Set only after the last row, so a read that fails part-way does not mark the figures as
        // measured.
        into.statementsMeasured = true;
    } catch (const std::exception& e) {
        std::printf("the statement statistics could not be read: %s\n", e.what());
    }
}

}  // namespace tervian::bench::day
