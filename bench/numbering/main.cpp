// Numbering under several workstations at once: each workstation is a process of its
// own with its own connection, and saves documents that take their number inside the
// saving transaction. Printed beside the bare engine's locked counter row doing the same
// saves in the same run; duplicate and missing numbers must both be 0.
//
//   tervian-bench-numbering [--documents N] [--workstations 4,8] [--years Y] [--per-day V]
//
// PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server (bench/run-numbering
// starts a private one).

#include "bench/numbering/Workstation.h"

#include "runtime/LoginContext.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <cstdio>
#include <memory>
#include <vector>

using namespace tervian;
using tervian::bench::Numbering;

namespace {

struct Options {
    int documents = 2000;
    QList<int> workstations = {4, 8};
    int years = 5;
    int perDay = 300;
};

struct Outcome {
    double perSecond = 0;
    qint64 duplicates = 0;
    qint64 missing = 0;
    bool failed = false;
};

// A busy hospital's earlier years of visits, numbered per year, and this year so far.
void generateVisits(const Options& o) {
    db::Database& db = runtime::dbConn();
    const QString insert = QStringLiteral(
        "INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, IsFollowup, Regnfees) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
        "SELECT 1, ?, i, i % 3, 50 FROM n");
    for (int y = 0; y < o.years; ++y) {
        const int year = 24 - o.years + 1 + y;
        const int visits = o.perDay * (year == 24 ? 180 : 365);
        db.exec(insert, {visits, year});
    }
}

// Starts the workstations, lets them go together and times them until the last is done.
double runWorkstations(Numbering numbering, int count, int documents, bool* failed) {
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < count; ++i) {
        auto worker = std::make_unique<QProcess>();
        worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker->start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--worker"), numbering == Numbering::Suite ? QStringLiteral("suite")
                                                                                 : QStringLiteral("bare"),
                       QString::number(documents)});
        workers.push_back(std::move(worker));
    }
    for (auto& worker : workers) {
        while (!worker->canReadLine())
            if (!worker->waitForReadyRead(60000)) {
                *failed = true;
                return 0;
            }
        worker->readLine();  // "ready"
    }
    QElapsedTimer timer;
    timer.start();
    for (auto& worker : workers)
        worker->write("go\n");
    for (auto& worker : workers) {
        worker->closeWriteChannel();
        if (!worker->waitForFinished(30 * 60 * 1000) || worker->exitStatus() != QProcess::NormalExit
            || worker->exitCode() != 0)
            *failed = true;
    }
    return double(count) * documents / (double(timer.nsecsElapsed()) / 1e9);
}

// Duplicates and gaps among this year's numbers above the generated ones.
void checkNumbers(const QString& table, int above, qint64 expected, Outcome& out) {
    QSqlQuery q = runtime::dbConn().exec(
        QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Billno), MAX(Billno) FROM %1 WHERE Companycode = 1 AND "
                       "Yearcode = 24 AND Billno > ?")
            .arg(table),
        {above});
    q.next();
    const qint64 rows = q.value(0).toLongLong();
    const qint64 distinct = q.value(1).toLongLong();
    out.duplicates = rows - distinct;
    // Every number from above+1 to above+expected must be there exactly once.
    const qint64 highest = q.value(2).isNull() ? above : q.value(2).toLongLong();
    out.missing = std::max<qint64>(0, expected - distinct) + std::max<qint64>(0, highest - above - expected);
}

Outcome measure(Numbering numbering, int workstations, const Options& o) {
    tervian::testing::FreshDatabase fresh;
    fresh.writeDbConfig();
    runtime::resetLoginContext();
    runtime::loginContext().DbConn = fresh.connect();
    generateVisits(o);
    bench::createBareTables();
    const int generated = runtime::dbConn()
                              .scalar(QStringLiteral("SELECT MAX(Billno) FROM Gtr_Registration WHERE Yearcode = 24"))
                              .toInt();
    runtime::dbConn().exec(QStringLiteral("INSERT INTO bench_counter (Id, Currentvalue) VALUES (1, ?)"), {generated});

    Outcome out;
    out.perSecond = runWorkstations(numbering, workstations, o.documents, &out.failed);
    checkNumbers(numbering == Numbering::Suite ? QStringLiteral("Gtr_Registration") : QStringLiteral("bench_documents"),
                 generated, qint64(workstations) * o.documents, out);
    runtime::resetLoginContext();
    return out;
}

Options parse(const QStringList& args) {
    Options o;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        const QString& value = args[i + 1];
        if (key == QLatin1String("--documents"))
            o.documents = value.toInt();
        else if (key == QLatin1String("--years"))
            o.years = value.toInt();
        else if (key == QLatin1String("--per-day"))
            o.perDay = value.toInt();
        else if (key == QLatin1String("--workstations")) {
            o.workstations.clear();
            for (const QString& n : value.split(QLatin1Char(',')))
                o.workstations << n.toInt();
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("--worker"))
        return bench::runWorkstation(args[2] == QLatin1String("bare") ? Numbering::Bare : Numbering::Suite,
                                     args[3].toInt());

    const Options o = parse(args);
    QList<db::Engine> engines = {db::Engine::Sqlite};
    if (tervian::testing::postgresConfigured())
        engines << db::Engine::Postgres;
    else
        std::printf("PostgreSQL: skipped (no TERVIAN_TEST_PG_HOST/PORT/USER)\n");

    std::printf("numbering: %d documents a workstation, Get_MaxNo in the saving transaction, over %d years of "
                "visits (%d a day)\n",
                o.documents, o.years, o.perDay);
    std::printf("%-9s %6s %14s %14s %7s %11s %8s\n", "engine", "wkst", "suite doc/s", "bare doc/s", "ratio",
                "duplicates", "missing");
    bool sound = true;
    for (db::Engine engine : engines) {
        qputenv("TERVIAN_TEST_ENGINE", engine == db::Engine::Sqlite ? "sqlite" : "postgres");
        for (int workstations : o.workstations) {
            const Outcome suite = measure(Numbering::Suite, workstations, o);
            const Outcome bare = measure(Numbering::Bare, workstations, o);
            std::printf("%-9s %6d %14.0f %14.0f %7.2f %11lld %8lld%s\n",
                        engine == db::Engine::Sqlite ? "sqlite" : "postgres", workstations, suite.perSecond,
                        bare.perSecond, bare.perSecond > 0 ? suite.perSecond / bare.perSecond : 0.0,
                        static_cast<long long>(suite.duplicates), static_cast<long long>(suite.missing),
                        suite.failed || bare.failed ? "  (a workstation failed)" : "");
            std::fflush(stdout);
            sound = sound && !suite.failed && !bare.failed && suite.duplicates == 0 && suite.missing == 0
                    && bare.duplicates == 0 && bare.missing == 0;
        }
    }
    return sound ? 0 : 1;
}
