// One working day of a 500-bed hospital played through the suite's records code from
// several counters at once, each a process with its own connection and user: the
// registrations (a third follow-ups), out-patient bills with their vouchers, laboratory
// invoices with their result entries, admissions with a bed transfer, in-patient charge
// bills and receipts, final bills with their collection and due entry, over five years
// of generated history (fixed seed). The same day by the bare engine runs the same
// statements (the same locks, numbering reads, tests, inserts and updates) straight on
// the driver with statements prepared once, on a database of the same history. The two
// sides take turns, --rounds days each (suite, bare, bare, suite …).
// Prints per operation the count, throughput, mean, median and p95 latency of both sides
// (every round's saves pooled) and the ratios of their medians and means, then the checks
// of the books and the numbers, with the goals as RESULT lines.
//
//   tervian-bench-hospital-day [--engine sqlite|postgres|both] [--counters N]
//       [--registrations N] [--op-bills N] [--lab-invoices N] [--admissions N]
//       [--charges N] [--receipts N] [--final-bills N] [--seed S] [--years Y]
//       [--history-per-day V] [--beds B] [--occupied O] [--suite-only] [--cold] [--pinned]
//       [--server-pinned] [--accounting]
//       [--kills K [--kill-every MS]] [--pace-ms P] [--rounds R] [--p95-goal-ms G]
//
// The history is analysed and written out before the day, and before it opens every
// counter plays each kind of step of its list once in a transaction it rolls back, as a
// program open since the shift began has its statements prepared and its caches filled
// (--cold: not, and a hundred programs make their first saves in the same second).
// --pinned: the day runs on the cores it was pinned to (taskset), the server with it, and
// its figures' names say how many (".cores4").
// --server-pinned: the server alone on the cores it was pinned to, the counters on this
// process's cores, none shared and at least 4 of them; the figures' names say the
// server's (".server4"), and no figure is called otherwise.
// --accounting: where the time goes, printed beside the figures: the server's processor
// time an operation (its processes' counters read before and after the day) beside the
// counters' own, the waits on locks by table (the lock view sampled every 100 ms), the
// voucher table's lock, and the statements by the server's time in them (when the server
// loads its statement statistics).
// With --pace-ms each counter starts a step every P ms (a clerk's pace, only faster)
// and a step started late is timed from when it was due: the latencies at that load.
// Without it the counters save as fast as they can: the throughput.
// With --kills the day is a soak: every few seconds (about MS) a random counter is
// killed with SIGKILL and started again where its log ends, K times; the checks then
// show that a killed save left its document whole or absent. PostgreSQL runs when
// TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/hospital_day/Day.h"
#include "bench/hospital_day/ServerTime.h"

#include "bench/BenchSupport.h"

#include "runtime/Dates.h"
#include "runtime/LoginContext.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>
#include <random>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

using namespace tervian;
using namespace tervian::bench::day;

namespace {

struct Figures {
    int count = 0;
    double perSecond = 0;
    double medianMs = 0;
    double p95Ms = 0;
    double meanMs = 0;
};

struct DayRun {
    bool sound = true;  // every counter finished, every check held
    double seconds = 0;
    double cpuSeconds = 0;  // the counters' own processor time, start-up included
    int kills = 0;
    // Server-pinned: the cores of each side of the day, and why no figure is called.
    int serverCores = 0;
    int counterCores = 0;
    QString refusal;
    ServerAccount account;  // with --accounting
    Figures ops[OpCount];
    Figures total;
    double trips[OpCount] = {};  // the side's round trips a save, on the average
};

QString option(const QStringList& args, const char* name, const QString& fallback) {
    const int at = args.indexOf(QLatin1String(name));
    return at >= 0 && at + 1 < args.size() ? args[at + 1] : fallback;
}

class Counters {
public:
    Counters(Side side, const Options& o, const QString& logs) : side_(side), o_(o), logs_(logs) {}

    QString log(int k) const { return QStringLiteral("%1/counter-%2.log").arg(logs_).arg(k); }

    std::unique_ptr<QProcess> start(int k, int from, bool restarted) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QStringList args{QStringLiteral("--counter"), QString::number(k), QStringLiteral("--side"),
                         side_ == Side::Suite ? QStringLiteral("suite") : QStringLiteral("bare"),
                         QStringLiteral("--from"), QString::number(from), QStringLiteral("--log"), log(k)};
        if (restarted)
            args << QStringLiteral("--restarted");
        p->start(QCoreApplication::applicationFilePath(), args + o_.toArguments());
        return p;
    }

    // The steps a counter's log holds whole: it restarts after them.
    int stepsLogged(int k) const {
        QFile f(log(k));
        if (!f.open(QIODevice::ReadOnly))
            return 0;
        int last = -1;
        for (const QByteArray& line : f.readAll().split('\n')) {
            const QList<QByteArray> fields = line.split(' ');
            if (fields.size() == 4)
                last = std::max(last, fields[0].toInt());
        }
        return last + 1;
    }

    // Starts the counters, lets them go together and waits for the last; kills and
    // restarts counters on the way when the day is a soak.
    bool play(DayRun& run) {
        const double cpuBefore = childrenCpuSeconds();
        ServerProcesses server;
        std::vector<std::unique_ptr<QProcess>> workers;
        for (int k = 0; k < o_.counters; ++k)
            workers.push_back(start(k, 0, false));
        for (auto& w : workers) {
            while (!w->canReadLine())
                if (!w->waitForReadyRead(120000))
                    return false;
            w->readLine();  // "ready"
        }
        // The server's account opens as the day does: its time and its statements so far
        // (the history, the counters' rehearsals) are left out.
        double serverCpuBefore = 0;
        std::pair<double, double> walBefore;
        if (o_.accounting) {
            walBefore = walFlushes();
            server = ServerProcesses::find();
            run.account.measured = server.postmaster != 0;
            run.account.statementsMeasured = clearStatementStatistics();
            serverCpuBefore = server.cpuSeconds();
        }
        QElapsedTimer timer;
        timer.start();
        for (auto& w : workers)
            w->write("go\n");
        qint64 sampledAt = 0;

        std::mt19937 random(static_cast<unsigned>(o_.seed));
        const auto nextKillAt = [&] {
            return timer.elapsed() + o_.killEveryMs / 2
                   + static_cast<qint64>(random() % static_cast<unsigned>(std::max(1, o_.killEveryMs)));
        };
        qint64 killAt = nextKillAt();
        std::vector<bool> done(workers.size(), false);
        bool failed = false;
        for (;;) {
            int running = 0;
            for (size_t k = 0; k < workers.size(); ++k) {
                if (done[k])
                    continue;
                if (workers[k]->state() == QProcess::NotRunning || workers[k]->waitForFinished(0)) {
                    done[k] = true;
                    if (workers[k]->exitStatus() != QProcess::NormalExit || workers[k]->exitCode() != 0) {
                        std::printf("counter %zu ended with %d\n", k, workers[k]->exitCode());
                        failed = true;
                    }
                } else {
                    ++running;
                }
            }
            if (running == 0)
                break;
            if (o_.accounting && server.postmaster && timer.elapsed() - sampledAt >= SampleMs) {
                sampledAt = timer.elapsed();
                sampleLocks(run.account);
            }
            if (run.kills < o_.kills && timer.elapsed() >= killAt) {
                std::vector<int> alive;
                for (size_t k = 0; k < workers.size(); ++k)
                    if (!done[k])
                        alive.push_back(int(k));
                const int k = alive[random() % alive.size()];
                workers[k]->kill();  // SIGKILL
                workers[k]->waitForFinished(10000);
                ++run.kills;
                const int from = stepsLogged(k);
                workers[k] = start(k, from, true);
                workers[k]->closeWriteChannel();
                killAt = nextKillAt();
            }
            QThread::msleep(20);
        }
        run.seconds = double(timer.nsecsElapsed()) / 1e9;
        run.cpuSeconds = childrenCpuSeconds() - cpuBefore;
        if (o_.accounting) {
            ServerAccount& a = run.account;
            a.days = 1;
            a.seconds = run.seconds;
            a.sampleSeconds = a.samples > 0 ? run.seconds / a.samples : 0;
            if (server.postmaster) {
                ServerProcesses::waitForOtherSessions();
                a.serverCpuSeconds = server.cpuSeconds() - serverCpuBefore;
                a.serverCores = Cores::ofProcess(server.backend).count();
            }
            a.counterCores = Cores::ofProcess(0).count();
            const std::pair<double, double> walAfter = walFlushes();
            a.walSyncs = walAfter.first - walBefore.first;
            a.walSyncMs = walAfter.second - walBefore.second;
            if (a.statementsMeasured)
                readStatementStatistics(a);
        }
        return !failed;
    }

    // The processor time of the counters that have ended (user and system).
    static double childrenCpuSeconds() {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        const auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
        return seconds(usage.ru_utime) + seconds(usage.ru_stime);
    }

    // Every latency the counters logged, per operation, and the mean of the round trips
    // of its saves into `trips`; the counters' processor time over the day into `cpu`.
    std::vector<std::vector<double>> latencies(double (&trips)[OpCount], double& cpu) const {
        std::vector<std::vector<double>> out(OpCount);
        double sum[OpCount] = {};
        for (int k = 0; k < o_.counters; ++k) {
            QFile f(log(k));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            for (const QByteArray& line : f.readAll().split('\n')) {
                const QList<QByteArray> fields = line.split(' ');
                if (fields.size() == 2 && fields[0] == "cpu")
                    cpu += fields[1].toDouble() / 1e6;
                if (fields.size() != 4)
                    continue;
                const int op = fields[1].toInt();
                if (op >= 0 && op < OpCount) {
                    out[op].push_back(fields[2].toDouble() / 1000.0);
                    sum[op] += fields[3].toDouble();
                }
            }
        }
        for (int op = 0; op < OpCount; ++op)
            trips[op] = out[op].empty() ? 0 : sum[op] / double(out[op].size());
        return out;
    }

    static constexpr int SampleMs = 100;  // between two looks at the server's locks

private:
    Side side_;
    Options o_;
    QString logs_;
};

Figures figures(std::vector<double> ms, double seconds) {
    Figures f;
    f.count = int(ms.size());
    if (ms.empty())
        return f;
    std::sort(ms.begin(), ms.end());
    f.perSecond = seconds > 0 ? f.count / seconds : 0;
    f.medianMs = ms[ms.size() / 2];
    double sum = 0;
    for (double v : ms)
        sum += v;
    f.meanMs = sum / double(ms.size());
    f.p95Ms = ms[std::min(ms.size() - 1, static_cast<size_t>(double(ms.size()) * 0.95))];
    return f;
}

// Where the server and the counters run, for a server-pinned day: the server this
// machine's, on cores of its own, with at least 4 others left to the counters (this
// process's cores, which the counters inherit). Empty when so; else why no figure is called.
QString placeServer(DayRun& run) {
    const ServerProcesses server = ServerProcesses::find();
    const Cores counters = Cores::ofProcess(0);
    run.counterCores = counters.count();
    if (server.postmaster == 0)
        return QStringLiteral("the server is not on this machine, so its cores cannot be told");
    const Cores cores = Cores::ofProcess(server.backend);
    run.serverCores = cores.count();
    std::printf("the server on %d cores (%s), the counters on %d cores (%s) of the machine's %d\n", cores.count(),
                qPrintable(cores.text()), counters.count(), qPrintable(counters.text()), Cores::machine());
    if (cores.count() >= Cores::machine())
        return QStringLiteral("the server is not pinned (taskset) to cores of its own");
    if (cores.overlaps(counters))
        return QStringLiteral("the server shares cores with the counters");
    if (counters.count() < 4)
        return QStringLiteral("fewer than 4 cores remain for the counters");
    return {};
}

DayRun playDay(Side side, const Options& o, const char* engine, std::vector<std::vector<double>>& ms) {
    DayRun run;
    tervian::testing::FreshDatabase fresh;
    fresh.writeDbConfig();
    runtime::resetLoginContext();
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.DbConn = fresh.connect();
    ctx.CompanyCode = 1;
    ctx.YearCode = static_cast<qint16>(currentYear());
    ctx.UserCode = 1;
    ctx.ShiftCode = 1;
    ctx.ShiftDate = runtime::dateText(QDate::currentDate());
    if (o.serverPinned) {
        run.refusal = placeServer(run);
        if (!run.refusal.isEmpty()) {
            std::printf("%-10s %s: no figure is called: %s\n", engine,
                        side == Side::Suite ? "records code" : "bare engine", qPrintable(run.refusal));
            run.sound = false;
            ms.assign(OpCount, {});
            runtime::resetLoginContext();
            return run;
        }
    }
    QElapsedTimer generation;
    generation.start();
    generateHistory(o);
    settleHistory();
    const std::vector<qint64> above = seriesReached();
    std::printf("%-10s %s: history of %d years generated in %.1f s; %d counters play the day\n", engine,
                side == Side::Suite ? "records code" : "bare engine", o.years, generation.elapsed() / 1000.0,
                o.counters);
    std::fflush(stdout);

    const QString logs = fresh.programFolder() + QStringLiteral("/day-logs");
    QDir().mkpath(logs);
    Counters counters(side, o, logs);
    run.sound = counters.play(run);
    ms = counters.latencies(run.trips, run.account.countersCpuSeconds);
    std::vector<double> all;
    std::vector<int> expected(OpCount, 0);
    for (int op = 0; op < OpCount; ++op) {
        run.ops[op] = figures(ms[op], run.seconds);
        expected[op] = run.ops[op].count;
        all.insert(all.end(), ms[op].begin(), ms[op].end());
    }
    run.total = figures(all, run.seconds);
    run.sound = checkBooks(o, above, expected, run.kills, engine) && run.sound;
    if (run.kills)
        std::printf("%-10s soak   %d counters killed and restarted%s\n", engine, run.kills,
                    run.kills < o.kills ? " (the day ended before every kill)" : "");
    runtime::resetLoginContext();
    return run;
}

// A side's days put together: every save of every round, the rounds' lengths added.
DayRun pooled(const std::vector<DayRun>& runs, const std::vector<std::vector<std::vector<double>>>& ms) {
    DayRun out;
    std::vector<std::vector<double>> perOp(OpCount);
    std::vector<double> all;
    for (size_t r = 0; r < runs.size(); ++r) {
        out.sound = out.sound && runs[r].sound;
        out.serverCores = std::max(out.serverCores, runs[r].serverCores);
        out.counterCores = std::max(out.counterCores, runs[r].counterCores);
        if (out.refusal.isEmpty())
            out.refusal = runs[r].refusal;
        out.account.add(runs[r].account);
        out.seconds += runs[r].seconds;
        out.cpuSeconds += runs[r].cpuSeconds;
        out.kills += runs[r].kills;
        for (int op = 0; op < OpCount; ++op) {
            if (const size_t n = ms[r][op].size(); n > 0)
                out.trips[op] = (out.trips[op] * double(perOp[op].size()) + runs[r].trips[op] * double(n))
                                / double(perOp[op].size() + n);
            perOp[op].insert(perOp[op].end(), ms[r][op].begin(), ms[r][op].end());
            all.insert(all.end(), ms[r][op].begin(), ms[r][op].end());
        }
    }
    for (int op = 0; op < OpCount; ++op)
        out.ops[op] = figures(perOp[op], out.seconds);
    out.total = figures(all, out.seconds);
    return out;
}

// A name for the RESULT lines: "registration, new patient" -> "registration-new-patient".
QString slug(const char* text) {
    QString out;
    for (const QChar c : QString::fromLatin1(text).toLower())
        if (c.isLetterOrNumber())
            out += c;
        else if (!out.endsWith(QLatin1Char('-')))
            out += QLatin1Char('-');
    return out;
}

// The cores this process may run on, when fewer than the machine's (taskset): 0 otherwise.
int pinnedCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) != 0)
        return 0;
    const int cores = CPU_COUNT(&set);
    return cores < int(sysconf(_SC_NPROCESSORS_ONLN)) ? cores : 0;
}

// The operations whose saves post a voucher, each waiting for the voucher table's lock
// that keeps its series without gaps.
bool postsVoucher(int op) {
    return op == OPBillOp || op == ChargeOp || op == ReceiptOp || op == FinalBillOp || op == CollectionOp
           || op == DueEntryOp || op == SaleOp;
}

// Where the time goes, beside the figures: each side's server and counter processor
// time an operation, the waits on locks by table, the voucher lock's share, and the
// statements that take most of the server's time.
void printAccount(const char* engine, const DayRun& suite, const DayRun* bare) {
    const DayRun* sides[2] = {&suite, bare};
    const int n = bare ? 2 : 1;
    const auto perOp = [](const DayRun& r, double seconds) {
        return r.total.count ? seconds * 1000 / r.total.count : std::numeric_limits<double>::quiet_NaN();
    };
    std::printf("\n%-10s where the time goes (records code%s)\n", engine, bare ? " | bare engine" : "");
    QString line = QStringLiteral("%1").arg(QStringLiteral("server's processor time"), -32);
    for (int i = 0; i < n; ++i) {
        const ServerAccount& a = sides[i]->account;
        line += i ? QStringLiteral(" | ") : QString();
        line += a.measured ? QStringLiteral("%1 ms an operation (%2% of its %3 cores)")
                                 .arg(perOp(*sides[i], a.serverCpuSeconds), 0, 'f', 2)
                                 .arg(a.seconds > 0 && a.serverCores ? 100 * a.serverCpuSeconds / a.seconds / a.serverCores
                                                                     : 0,
                                      0, 'f', 0)
                                 .arg(a.serverCores)
                           : QStringLiteral("not measured (the server is not this machine's)");
    }
    std::printf("%s\n", qPrintable(line));
    line = QStringLiteral("%1").arg(QStringLiteral("counters' processor time"), -32);
    for (int i = 0; i < n; ++i) {
        const ServerAccount& a = sides[i]->account;
        line += (i ? QStringLiteral(" | ") : QString())
                + QStringLiteral("%1 ms an operation (%2% of their %3 cores)")
                      .arg(perOp(*sides[i], a.countersCpuSeconds), 0, 'f', 2)
                      .arg(a.seconds > 0 && a.counterCores ? 100 * a.countersCpuSeconds / a.seconds / a.counterCores : 0,
                           0, 'f', 0)
                      .arg(a.counterCores);
    }
    std::printf("%s\n", qPrintable(line));

    // The commits' flushes, which every lock a save holds to its commit is held over.
    line = QStringLiteral("%1").arg(QStringLiteral("write-ahead log flushes"), -32);
    for (int i = 0; i < n; ++i) {
        const ServerAccount& a = sides[i]->account;
        line += (i ? QStringLiteral(" | ") : QString())
                + QStringLiteral("%1 a second, %2")
                      .arg(a.seconds > 0 ? a.walSyncs / a.seconds : 0, 0, 'f', 0)
                      .arg(a.walSyncMs > 0 && a.walSyncs > 0
                               ? QStringLiteral("%1 ms each").arg(a.walSyncMs / a.walSyncs, 0, 'f', 3)
                               : QStringLiteral("not timed (track_wal_io_timing)"));
    }
    std::printf("%s\n", qPrintable(line));

    // The locks: sessions seen waiting times the time between samples is the time waited.
    std::printf("time waited on locks, by table (sampled every %.0f ms, %.0f samples a side): ms waited a save over "
                "every save; held: the share of the day one session held the table whole\n",
                suite.account.sampleSeconds * 1000, suite.account.samples);
    std::map<QString, bool> tables;
    for (int i = 0; i < n; ++i)
        for (const auto& [name, f] : sides[i]->account.locks)
            tables[name] = true;
    const auto waitedMs = [&](const DayRun& r, const QString& table) {
        const auto it = r.account.locks.find(table);
        return it == r.account.locks.end() ? 0.0 : perOp(r, it->second.waiting * r.account.sampleSeconds);
    };
    const auto heldShare = [](const DayRun& r, const QString& table) {
        const auto it = r.account.locks.find(table);
        return it == r.account.locks.end() || r.account.samples == 0 ? 0.0 : 100 * it->second.held / r.account.samples;
    };
    std::vector<QString> order;
    for (const auto& [name, _] : tables)
        order.push_back(name);
    std::sort(order.begin(), order.end(),
              [&](const QString& a, const QString& b) { return waitedMs(suite, a) > waitedMs(suite, b); });
    for (const QString& table : order) {
        line = QStringLiteral("  %1").arg(table, -30);
        for (int i = 0; i < n; ++i)
            line += (i ? QStringLiteral(" | ") : QString())
                    + QStringLiteral("%1 ms waited, held %2%").arg(waitedMs(*sides[i], table), 6, 'f', 2).arg(
                          heldShare(*sides[i], table), 3, 'f', 0);
        std::printf("%s\n", qPrintable(line));
    }

    // The voucher lock: its waits over the voucher-posting saves and over the day's time
    // in saves (every save's latency added).
    line = QStringLiteral("%1").arg(QStringLiteral("the voucher table's lock"), -32);
    for (int i = 0; i < n; ++i) {
        const DayRun& r = *sides[i];
        int posting = 0;
        for (int op = 0; op < OpCount; ++op)
            if (postsVoucher(op))
                posting += r.ops[op].count;
        const auto it = r.account.locks.find(QStringLiteral("acc_voucher"));
        const double waited = it == r.account.locks.end() ? 0 : it->second.waiting * r.account.sampleSeconds;
        const double inSaves = r.total.meanMs * r.total.count / 1000;
        line += (i ? QStringLiteral(" | ") : QString())
                + QStringLiteral("%1 ms waited a voucher-posting save (%2 saves), %3% of the day's time in saves, "
                                 "held %4% of the day")
                      .arg(posting ? waited * 1000 / posting : 0, 0, 'f', 2)
                      .arg(posting)
                      .arg(inSaves > 0 ? 100 * waited / inSaves : 0, 0, 'f', 1)
                      .arg(heldShare(r, QStringLiteral("acc_voucher")), 0, 'f', 0);
    }
    std::printf("%s\n", qPrintable(line));

    // The statements, by the server's time in them (a lock's wait is its statement's time).
    for (int i = 0; i < n; ++i) {
        const DayRun& r = *sides[i];
        const char* name = i ? "bare engine" : "records code";
        if (!r.account.statementsMeasured) {
            std::printf("statements (%s): not measured\n", name);
            continue;
        }
        std::vector<std::pair<QString, StatementFigures>> list(r.account.statements.begin(), r.account.statements.end());
        std::sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.second.totalMs > b.second.totalMs; });
        double all = 0;
        for (const auto& [_, f] : list)
            all += f.totalMs;
        std::printf("statements taking most of the server's time (%s; %.2f ms an operation in all): ms an operation, "
                    "share, calls an operation, mean ms\n",
                    name, r.total.count ? all / r.total.count : 0);
        for (size_t k = 0; k < list.size() && k < 12; ++k) {
            const StatementFigures& f = list[k].second;
            std::printf("  %6.3f %5.1f%% %6.2f %7.3f  %s\n", r.total.count ? f.totalMs / r.total.count : 0,
                        all > 0 ? 100 * f.totalMs / all : 0, r.total.count ? f.calls / r.total.count : 0,
                        f.calls ? f.totalMs / f.calls : 0, qPrintable(list[k].first.left(150)));
        }
    }
    // What the records code sends that the bare engine does not: statements of a kind
    // (their verb and first table: "SELECT IP_Admission") more often an operation than the
    // bare engine sends them, the two sides' texts differing in how values are written.
    if (bare && suite.account.statementsMeasured && bare->account.statementsMeasured && suite.total.count
        && bare->total.count) {
        const auto kinds = [](const DayRun& r) {
            static const QRegularExpression table(QStringLiteral("\\b(?:FROM|INTO|UPDATE|TABLE)\\s+(\\w+)"),
                                                  QRegularExpression::CaseInsensitiveOption);
            // A statement prepared by name, or one under a WITH, is of its inner kind.
            static const QRegularExpression wrapper(
                QStringLiteral("^(?:PREPARE\\s+\\S+(?:\\s*\\([^)]*\\))?\\s+AS\\s+|WITH\\s+\\w+\\s+AS\\s+\\()"),
                QRegularExpression::CaseInsensitiveOption);
            std::map<QString, double> out;
            for (const auto& [whole, f] : r.account.statements) {
                const QString text = QString(whole).remove(wrapper);
                const QRegularExpressionMatch m = table.match(text);
                const QString kind = text.section(QLatin1Char(' '), 0, 0).toUpper() + QLatin1Char(' ')
                                     + (m.hasMatch() ? m.captured(1).toLower() : QStringLiteral("-"));
                out[kind] += f.calls / r.total.count;
            }
            return out;
        };
        const std::map<QString, double> ours = kinds(suite), theirs = kinds(*bare);
        double oursAll = 0, theirsAll = 0;
        for (const auto& [_, c] : ours)
            oursAll += c;
        for (const auto& [_, c] : theirs)
            theirsAll += c;
        std::printf("statements an operation: %.2f (records code), %.2f (bare engine); the kinds the two send unlike "
                    "(calls an operation, records code against bare engine):\n",
                    oursAll, theirsAll);
        int shown = 0;
        std::map<QString, bool> every;
        for (const auto& [kind, _] : ours)
            every[kind] = true;
        for (const auto& [kind, _] : theirs)
            every[kind] = true;
        for (const auto& [kind, _] : every) {
            const auto a = ours.find(kind), b = theirs.find(kind);
            const double calls = a == ours.end() ? 0 : a->second, other = b == theirs.end() ? 0 : b->second;
            if (std::abs(calls - other) >= 0.01) {
                std::printf("  %-40s %6.2f %6.2f\n", qPrintable(kind), calls, other);
                ++shown;
            }
        }
        if (shown == 0)
            std::printf("  none\n");
    }
}

// The goals on PostgreSQL: paced, every operation's p95 under the goal (25 ms by
// default) and the whole day's p95 within 1.25 times the bare engine's; as fast as the counters can go, the day's throughput at least half the bare
// engine's. (Unpaced, the counters queue for the shared numbering, and their mean wait
// is the counters over the throughput, whatever the code.) Every figure is printed as a
// RESULT line, the goals checked only on PostgreSQL.
bool report(const char* engine, const Options& o, const DayRun& suite, const DayRun* bare) {
    const bool goals = QByteArray(engine) == "postgres";
    const bool paced = o.paceMs > 0;
    bool met = true;
    std::printf("\n%-10s %d counters%s, %d round(s) a side in turn, days played in %.1f s (records code)%s\n", engine,
                o.counters, paced ? qPrintable(QStringLiteral(" each starting a step every %1 ms").arg(o.paceMs)) : "",
                o.rounds, suite.seconds,
                bare ? qPrintable(QStringLiteral(", %1 s (bare engine)").arg(bare->seconds, 0, 'f', 1)) : "");
    // "trips": each side's round trips to the server a save (PostgreSQL), what a save's
    // locked stretch is made of; the bare side sends every statement through the same
    // counted connection.
    std::printf("%-28s %6s %8s %7s %7s %7s %5s | %8s %7s %7s %7s %5s | %6s %6s\n", "operation", "count", "docs/s",
                "mean", "median", "p95", "trips", "bare/s", "mean", "median", "p95", "trips", "med x", "mean x");
    // A day pinned to fewer cores (the counters, and the server with them) has figures of
    // its own, and so has a day with the server alone on its cores.
    const int cores = o.pinned && !o.serverPinned ? pinnedCores() : 0;
    const QString prefix = QStringLiteral("hospital-day.%1.c%2%3%4")
                               .arg(QLatin1String(engine))
                               .arg(o.counters)
                               .arg(paced ? QStringLiteral(".paced%1").arg(o.paceMs) : QString())
                               .arg(o.serverPinned ? QStringLiteral(".server%1").arg(suite.serverCores)
                                    : cores        ? QStringLiteral(".cores%1").arg(cores)
                                                   : QString());
    if (o.serverPinned)
        std::printf("%-10s the server on %d cores, the counters on %d cores%s\n", engine, suite.serverCores,
                    suite.counterCores,
                    suite.refusal.isEmpty() ? "" : qPrintable(QStringLiteral(": no figure called, ") + suite.refusal));
    // An operation's ratios are the bare engine's median and mean time over the records
    // code's (the counters interleave the operations, so their throughputs share the
    // day's length); the whole day's is the throughput's.
    const auto line = [&](const char* name, const Figures& s, const Figures* b, bool whole, double trips,
                          double bareTrips) {
        const double medianRatio = b && s.medianMs > 0 ? b->medianMs / s.medianMs : 0;
        const double meanRatio = b && s.meanMs > 0 ? b->meanMs / s.meanMs : 0;
        if (b)
            std::printf(
                "%-28s %6d %8.1f %5.1fms %5.1fms %5.1fms %5.1f | %8.1f %5.1fms %5.1fms %5.1fms %5.1f | %6.2f %6.2f\n",
                name, s.count, s.perSecond, s.meanMs, s.medianMs, s.p95Ms, trips, b->perSecond, b->meanMs, b->medianMs,
                b->p95Ms, bareTrips, medianRatio, meanRatio);
        else
            std::printf("%-28s %6d %8.1f %5.1fms %5.1fms %5.1fms %5.1f\n", name, s.count, s.perSecond, s.meanMs,
                        s.medianMs, s.p95Ms, trips);
        if (!goals)
            return;
        const QString figure = prefix + QLatin1Char('.') + slug(name);
        // A figure over no saves, or over a bare side that saved nothing, is not a number
        // and misses: an operation dropped from the day is never a pass.
        const double none = std::numeric_limits<double>::quiet_NaN();
        if (paced && !whole && !o.p95Shown)
            met = bench::result(figure + QStringLiteral(".p95"), s.count ? s.p95Ms : none, "ms", "<", o.p95GoalMs)
                  && met;
        if (paced && whole && b)
            met = bench::result(figure + QStringLiteral(".p95-over-bare"),
                                s.count && b->count && b->p95Ms > 0 ? s.p95Ms / b->p95Ms : none, "x", "<=", 1.25)
                  && met;
        if (!paced && whole && b)
            met = bench::result(figure + QStringLiteral(".throughput-ratio"),
                                s.count && b->count && b->perSecond > 0 ? s.perSecond / b->perSecond : none, "x",
                                ">=", 0.5)
                  && met;
    };
    // Every operation of the mix, also one that neither side saved.
    for (int op = 0; op < OpCount; ++op)
        line(opName(op), suite.ops[op], bare ? &bare->ops[op] : nullptr, false, suite.trips[op],
             bare ? bare->trips[op] : 0);
    double trips = 0, bareTrips = 0;
    for (int op = 0; op < OpCount; ++op) {
        trips += suite.trips[op] * suite.ops[op].count;
        if (bare)
            bareTrips += bare->trips[op] * bare->ops[op].count;
    }
    line("the whole day", suite.total, bare ? &bare->total : nullptr, true,
         suite.total.count ? trips / suite.total.count : 0,
         bare && bare->total.count ? bareTrips / bare->total.count : 0);
    // What a save costs the counter's own process: the records code's work beside the
    // driver's, where the cores are few the first thing the server waits for.
    const auto cpuMs = [](const DayRun& run) { return run.total.count ? run.cpuSeconds * 1000 / run.total.count : 0; };
    if (bare)
        std::printf("%-28s %.2f ms an operation (records code), %.2f ms (bare engine)\n", "counters' processor time",
                    cpuMs(suite), cpuMs(*bare));
    else
        std::printf("%-28s %.2f ms an operation (records code)\n", "counters' processor time", cpuMs(suite));
    if (o.accounting)
        printAccount(engine, suite, bare);
    met = bench::holds(prefix + QStringLiteral(".books"), suite.sound && (!bare || bare->sound)) && met;
    std::fflush(stdout);
    return met;
}

}  // namespace

// The most counters, stepping up by o.kneeStep to the day's own, at which every
// operation's p95 stays under the goal: a day of each side at each step, the sides in turn
// (one day each, the day's own mix), on the cores the day runs on. The records code's is
// printed beside the bare engine's, and its figure's goal is four fifths of the bare
// engine's (the whole day's p95 may be 1.25 times the bare engine's). A side that missed
// at a step is not played further.
bool findKnee(const char* engine, const Options& o) {
    struct Step {
        int counters;
        double worst[2];  // the largest p95 of an operation: records code, bare engine
        const char* worstOp[2];
    };
    std::vector<Step> steps;
    int knee[2] = {0, 0};
    bool carried[2] = {true, true};
    bool sound = true;
    int serverCores = 0;
    for (int c = o.kneeStep; c <= o.counters && (carried[0] || carried[1]); c += o.kneeStep) {
        Options at = o;
        at.counters = c;
        at.rounds = 1;
        Step step{c, {std::nan(""), std::nan("")}, {"", ""}};
        for (int k = 0; k < 2; ++k) {
            const int side = (steps.size() % 2 == 0) ? k : 1 - k;  // suite first, then bare first
            if (!carried[side])
                continue;
            std::vector<std::vector<double>> ms;
            const DayRun run = playDay(side == 0 ? Side::Suite : Side::Bare, at, engine, ms);
            sound = sound && run.sound;
            serverCores = run.serverCores;
            double worst = 0;
            const char* worstOp = "";
            for (int op = 0; op < OpCount; ++op)
                if (run.ops[op].count && run.ops[op].p95Ms >= worst) {
                    worst = run.ops[op].p95Ms;
                    worstOp = opName(op);
                }
            step.worst[side] = worst;
            step.worstOp[side] = worstOp;
            if (run.sound && worst < o.p95GoalMs)
                knee[side] = c;
            else
                carried[side] = false;
        }
        steps.push_back(step);
        std::printf("%-10s %4d counters: the largest p95 %6.1f ms (%s, records code), %6.1f ms (%s, bare engine)\n",
                    engine, c, step.worst[0], step.worstOp[0], step.worst[1], step.worstOp[1]);
        std::fflush(stdout);
    }
    const QString prefix = QStringLiteral("hospital-day.%1.paced%2%3.knee")
                               .arg(QLatin1String(engine))
                               .arg(o.paceMs)
                               .arg(o.serverPinned ? QStringLiteral(".server%1").arg(serverCores) : QString());
    std::printf("%-10s every p95 under %d ms up to %d counters (records code), %d counters (bare engine)\n", engine,
                o.p95GoalMs, knee[0], knee[1]);
    bench::result(prefix + QStringLiteral(".bare-counters"), knee[1], "counters", ">=", 0);
    const bool met = bench::result(prefix + QStringLiteral(".counters"), knee[0], "counters", ">=", 0.8 * knee[1]);
    return bench::holds(prefix + QStringLiteral(".books"), sound) && met;
}

int play(const QStringList& args);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return play(app.arguments());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "hospital day failed: %s\n", e.what());
        return 1;
    }
}

int play(const QStringList& args) {
    const Options o = Options::parse(args);
    if (args.contains(QLatin1String("--counter"))) {
        const Side side = option(args, "--side", QStringLiteral("suite")) == QLatin1String("bare") ? Side::Bare
                                                                                                    : Side::Suite;
        return runCounter(side, o, option(args, "--counter", QStringLiteral("0")).toInt(),
                          option(args, "--from", QStringLiteral("0")).toInt(),
                          args.contains(QLatin1String("--restarted")), option(args, "--log", QString()));
    }

    const QString engines = option(args, "--engine", QStringLiteral("both"));
    QList<QByteArray> names;
    if (engines != QLatin1String("postgres"))
        names << "sqlite";
    if (engines != QLatin1String("sqlite")) {
        if (tervian::testing::postgresConfigured())
            names << "postgres";
        else
            std::printf("postgres   skipped: no server (TERVIAN_TEST_PG_HOST/PORT/USER)\n");
    }
    std::printf("hospital day: %d registrations, %d OP bills, %d laboratory invoices with results, %d admissions "
                "with transfers, %d charge bills, %d receipts, %d final bills with collections and dues; seed %d%s\n",
                o.registrations, o.opBills, o.labInvoices, o.admissions, o.charges, o.receipts, o.finalBills, o.seed,
                o.kills ? qPrintable(QStringLiteral("; soak with %1 kills").arg(o.kills)) : "");
    bool sound = true;
    for (const QByteArray& engine : names) {
        qputenv("TERVIAN_TEST_ENGINE", engine);
        const bool withBare = !o.suiteOnly && o.kills == 0;
        if (o.kneeStep > 0 && o.paceMs > 0 && withBare && engine == "postgres")
            sound = findKnee(engine.constData(), o) && sound;
        const int rounds = o.kills ? 1 : std::max(1, o.rounds);
        std::vector<DayRun> suiteRuns, bareRuns;
        std::vector<std::vector<std::vector<double>>> suiteMs, bareMs;
        const auto day = [&](Side side) {
            std::vector<std::vector<double>> ms;
            DayRun run = playDay(side, o, engine.constData(), ms);
            (side == Side::Suite ? suiteRuns : bareRuns).push_back(run);
            (side == Side::Suite ? suiteMs : bareMs).push_back(std::move(ms));
        };
        // Suite, bare, bare, suite …: neither side always plays on the warmer server.
        for (int r = 0; r < rounds; ++r) {
            const bool suiteFirst = r % 2 == 0 || !withBare;
            day(suiteFirst ? Side::Suite : Side::Bare);
            if (withBare)
                day(suiteFirst ? Side::Bare : Side::Suite);
        }
        const DayRun suite = pooled(suiteRuns, suiteMs);
        std::optional<DayRun> bare;
        if (withBare)
            bare = pooled(bareRuns, bareMs);
        const bool met = report(engine.constData(), o, suite, bare ? &*bare : nullptr);
        sound = sound && suite.sound && (!bare || bare->sound) && met;
    }
    return sound ? 0 : 1;
}
