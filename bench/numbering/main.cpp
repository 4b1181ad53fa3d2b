// Numbering under several workstations at once: each workstation is a process of its
// own with its own connection, and saves registrations into Gtr_Registration that take
// their number inside the saving transaction. The suite numbers through Get_MaxNo under
// the table's lock; the bare engine reads and moves one locked counter row and writes the
// same row of Gtr_Registration, with its indexes, in the same transaction. On one
// database the two take turns round by round (each round the other first); the figure
// is the ratio of the medians of the rounds' documents a second, its goal 0.5, and the
// numbers of every round must have no duplicate and no gap.
//
//   tervian-bench-numbering [--documents N] [--workstations 4,8] [--years Y] [--per-day V]
//       [--rounds R]
//
// PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server (bench/run-numbering
// starts a private one).

#include "bench/numbering/Workstation.h"

#include "bench/BenchSupport.h"
#include "runtime/LoginContext.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>

using namespace tervian;
using tervian::bench::Numbering;

namespace {

constexpr double Goal = 0.5;

// A busy hospital's earlier years of visits, numbered per year, and this year so far.
void generateVisits(const bench::NumberingOptions& o) {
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

// The registrations' series, for measureNumbering.
bench::NumberedSeries registrations() {
    return {generateVisits,
            QStringLiteral("SELECT MAX(Billno) FROM Gtr_Registration WHERE Companycode = 1 AND Yearcode = 24"),
            QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Billno), MAX(Billno) FROM Gtr_Registration "
                           "WHERE Companycode = 1 AND Yearcode = 24 AND Billno > ?"),
            QStringLiteral("suite")};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("--worker"))
        return bench::runWorkstation(args[2] == QLatin1String("bare") ? Numbering::Bare : Numbering::Suite,
                                     args[3].toInt());

    const bench::NumberingOptions o = bench::parseNumberingOptions(args, {});
    QList<db::Engine> engines = {db::Engine::Sqlite};
    if (tervian::testing::postgresConfigured())
        engines << db::Engine::Postgres;
    else
        std::printf("PostgreSQL: skipped (no TERVIAN_TEST_PG_HOST/PORT/USER)\n");

    std::printf("numbering: %d documents a workstation in %d rounds a side, over %d years of visits (%d a day)\n",
                o.documents, o.rounds, o.years, o.perDay);
    std::printf("%-9s %6s %14s %14s %7s %11s %8s\n", "engine", "wkst", "suite doc/s", "bare doc/s", "ratio",
                "duplicates", "missing");
    bool sound = true;
    for (db::Engine engine : engines) {
        const char* name = engine == db::Engine::Sqlite ? "sqlite" : "postgres";
        qputenv("TERVIAN_TEST_ENGINE", name);
        for (int workstations : o.workstations)
            sound = bench::reportComparison("numbering", name, workstations, bench::measureNumbering(workstations, o, registrations()), Goal) && sound;
    }
    return sound ? 0 : 1;
}
