// Laboratory numbering under several workstations at once: each workstation is a process
// with its own connection and saves invoices into LABInvoice. The suite takes each
// number from the invoice series (Lab_Serialkey, form id 101) inside the saving
// transaction; the bare engine reads and moves one locked counter row and writes the
// same LABInvoice row, with its indexes, in the same transaction. On one database the
// two take turns round by round (each round the other first); the figure is the ratio of
// the medians of the rounds' documents a second, its goal 0.5, and the numbers of every
// round must have no duplicate and no gap.
//
//   tervian-bench-lab-numbering [--documents N] [--workstations 4,8] [--years Y] [--per-day V]
//       [--rounds R]

#include "bench/numbering/Workstation.h"

#include "bench/BenchSupport.h"
#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "shared/lab/LabNumbering.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <cstdio>

using namespace tervian;
using tervian::bench::Numbering;

namespace {

constexpr int Year = 24;
constexpr qint32 InvoiceSeries = 101;
constexpr double Goal = 0.5;

const QString InsertInvoice = QStringLiteral("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, "
                                             "InvoiceDate) VALUES (1, ?, ?, ?, CURRENT_DATE)");

// The suite's way: the series under its lock, the invoice, the counter, one transaction.
void saveWithTheSeries(int documents) {
    db::Database& db = runtime::dbConn();
    for (int i = 0; i < documents; ++i) {
        db::Transaction save(db);
        const qint32 number = lab::Take_SerialKey(InvoiceSeries);
        db.exec(InsertInvoice, {Year, number, number});
        lab::Update_SerialKey(InvoiceSeries, number);
        save.commit();
    }
}

// Earlier years' invoices and this year's so far, with the counters they left.
void generateInvoices(const bench::NumberingOptions& o) {
    db::Database& db = runtime::dbConn();
    const QString insert = QStringLiteral(
        "INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) SELECT 1, ?, i, i FROM n");
    for (int y = 0; y < o.years; ++y) {
        const int year = Year - o.years + 1 + y;
        const int invoices = o.perDay * (year == Year ? 180 : 365);
        db.exec(insert, {invoices, year});
        db.exec(QStringLiteral("INSERT INTO Lab_Serialkey (Yearcode, Formid, Currentvalue) VALUES (?, ?, ?)"),
                {year, InvoiceSeries, invoices});
    }
}

// The invoices' series, for measureNumbering.
bench::NumberedSeries invoices() {
    return {generateInvoices,
            QStringLiteral("SELECT MAX(InvoiceNo) FROM LABInvoice WHERE CompanyCode = 1 AND Yearcode = %1").arg(Year),
            QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT InvoiceNo), MAX(InvoiceNo) FROM LABInvoice "
                           "WHERE CompanyCode = 1 AND Yearcode = 24 AND InvoiceNo > ?"),
            QStringLiteral("lab")};
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("--worker")) {
        const int documents = args[3].toInt();
        if (args[2] == QLatin1String("bare"))
            return bench::runBareWorkstation(documents, InsertInvoice);
        return bench::runAsWorkstation([&] { saveWithTheSeries(documents); });
    }

    bench::NumberingOptions defaults;
    defaults.perDay = 200;
    const bench::NumberingOptions o = bench::parseNumberingOptions(args, defaults);
    QList<db::Engine> engines = {db::Engine::Sqlite};
    if (tervian::testing::postgresConfigured())
        engines << db::Engine::Postgres;
    else
        std::printf("PostgreSQL: skipped (no TERVIAN_TEST_PG_HOST/PORT/USER)\n");
    std::printf("laboratory numbering: %d invoices a workstation in %d rounds a side, over %d years of invoices "
                "(%d a day)\n",
                o.documents, o.rounds, o.years, o.perDay);
    std::printf("%-9s %6s %14s %14s %7s %11s %8s\n", "engine", "wkst", "lab doc/s", "bare doc/s", "ratio",
                "duplicates", "missing");
    bool sound = true;
    for (db::Engine engine : engines) {
        const char* name = engine == db::Engine::Sqlite ? "sqlite" : "postgres";
        qputenv("TERVIAN_TEST_ENGINE", name);
        for (int workstations : o.workstations)
            sound = bench::reportComparison("lab-numbering", name, workstations, bench::measureNumbering(workstations, o, invoices()), Goal)
                    && sound;
    }
    return sound ? 0 : 1;
}
