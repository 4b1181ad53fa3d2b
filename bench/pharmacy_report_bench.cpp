// The pharmacy's collection report over a month of a busy year: 600 bills and 40 due
// receipts a day through 2025 (219,000 bills), March run as the report form runs it (its
// template, its named query with the form's values: company, year, the month's days as
// "YYYY-MM-DD") until every page is laid out and the first is drawn. Printed beside the
// bare engine reading the same rows with the same statement, prepared once. The figure
// is bare time / our time; it must stay at 0.5 or above.
//
//   tervian-bench-pharmacy-report [--bills-a-day N] [--repeat R]
//
// PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BenchSupport.h"
#include "bench/ReportBench.h"
#include "platform/db/Transaction.h"
#include "programs/pharmacy/reports/PharmaReportTypes.h"
#include "runtime/Application.h"
#include "runtime/LoginContext.h"
#include "testing/TestDatabase.h"

#include <QApplication>
#include <algorithm>
#include <cstdio>

using namespace tervian;

namespace {

constexpr double MinimumRatio = 0.5;
constexpr qint16 CollectionReport = 10;
constexpr int ReceiptsADay = 40;
const QDate March(2025, 3, 1);

void generate(db::Database& db, int billsADay) {
    const QString numbers = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) ");
    db::Transaction unit(db);
    db.exec("INSERT INTO Pharma_Company (Companycode, Companyname) VALUES (1, 'CITY PHARMACY')");
    int bill = 0;
    int receipt = 0;
    for (QDate day(2025, 1, 1); day.year() == 2025; day = day.addDays(1)) {
        db.exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, PatientName, SalesType, TotalAmt, NetAmt, "
                "AmountReceived, DueAmt, Billdate, Active) " + numbers +
                    "SELECT 1, 1, ? + i, 'PATIENT ' || CAST(? + i AS VARCHAR(10)), 'Cash', 100 + i % 50, "
                    "100 + i % 50, 100 + i % 50 - i % 7, i % 7, ?, 1 - i / ? FROM n",
                {billsADay, bill, bill, QDateTime(day, QTime(9, 30)), billsADay});
        db.exec("INSERT INTO Phtr_ReceiptMaster (Companycode, Yearcode, Receiptno, Receiptdt, Paymode, TotalAmount, "
                "Activeflag) " + numbers + "SELECT 1, 1, ? + i, ?, 'Cash', 5 + i % 3, 1 FROM n",
                {ReceiptsADay, receipt, day});
        bill += billsADay;
        receipt += ReceiptsADay;
    }
    unit.commit();
    db.exec("ANALYZE");
}

reports::CatalogueEntry collectionEntry(const reports::ReportChoice& choice) {
    const pharma::PharmaReportType& type = *pharma::pharmaReportType(CollectionReport);
    pharma::PharmaReportChoice values;
    values.companyCode = 1;
    values.yearCode = 1;
    values.from = choice.from;
    values.to = choice.to;
    return {QString::fromLatin1(type.templateName), QString::fromLatin1(type.procedure),
            pharma::pharmaReportParameters(type, values), false, std::nullopt};
}

bool runEngine(const char* engine, int billsADay, int repeat) {
    return bench::runMonthReport(
        "pharmacy-report", engine, [&](db::Database& db) { generate(db, billsADay); }, March, collectionEntry,
        pharma::pharmaReport(CollectionReport), repeat, MinimumRatio);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tervian::runtime::Application app(argc, argv);  // fonts and painting need the application
    const int billsADay = std::max(1, bench::option(app.arguments(), "--bills-a-day", 600));
    const int repeat = std::max(1, bench::option(app.arguments(), "--repeat", 5));
    pharma::registerPharmaReportQueries();
    std::printf("pharmacy collection report: March of a year of %d bills a day, median of %d runs\n", billsADay,
                repeat);
    std::printf("%-10s %7s %6s %10s %10s %7s\n", "engine", "rows", "pages", "ours ms", "bare ms", "ratio");
    return bench::onBothEngines([&](const char* name) { return runEngine(name, billsADay, repeat); });
}
