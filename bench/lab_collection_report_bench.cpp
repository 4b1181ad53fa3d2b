// A month's laboratory collection report over a busy year's invoices: the report run of
// the transaction reports (its template, its view's typed date range bound, every row
// read and every page laid out), printed beside the bare engine running the same query
// with the same values and reading every column of every row, in the same run. The
// ratio must stay at 0.5 or more.
//
//   tervian-bench-lab-collection-report [--per-day N] [--runs N]
//
// PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BenchSupport.h"
#include "platform/db/Transaction.h"
#include "platform/report/Layout.h"
#include "platform/report/NamedQueries.h"
#include "programs/lab/reports/LabReportViews.h"
#include "programs/lab/reports/LabReports.h"
#include "runtime/Application.h"
#include "runtime/LoginContext.h"
#include "testing/TestDatabase.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

using namespace tervian;
using namespace tervian::lab;

namespace {

const QDate YearStart(2025, 4, 1);
const QDate MonthFrom(2025, 9, 1);
const QDate MonthTo(2025, 9, 30);

// A year of invoices, perDay a day, a third of them with a balance left.
void generate(db::Database& db, int perDay) {
    QSqlQuery insert(db.handle());
    insert.prepare(QStringLiteral(
        "INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, PatientName, MobileNo, "
        "DoctorID, DoctorName, TotalAmount, totalConcession, Netamount, Rcvdamount, duepayment, dueconcession, BillDue, "
        "LabCode, Activeflag, CreatedDate, payMode) VALUES (1, 1, ?, ?, ?, ?, ?, ?, 'DR RAO', ?, 0, ?, ?, 0, 0, ?, 0, "
        "1, ?, 'Cash')"));
    db::Transaction unit(db);
    int no = 0;
    for (QDate d = YearStart; d < YearStart.addYears(1); d = d.addDays(1))
        for (int i = 0; i < perDay; ++i) {
            ++no;
            const int total = 200 + (no % 17) * 50;
            const int received = no % 3 == 0 ? total / 2 : total;
            const QVariantList values{no,
                                      no,
                                      d,
                                      QStringLiteral("PATIENT %1").arg(no),
                                      QStringLiteral("9847%1").arg(no % 100000, 5, 10, QLatin1Char('0')),
                                      1 + no % 40,
                                      total,
                                      total,
                                      received,
                                      total - received,
                                      d};
            for (int v = 0; v < values.size(); ++v)
                insert.bindValue(v, values[v]);
            if (!insert.exec())
                throw std::runtime_error(insert.lastError().text().toStdString());
        }
    unit.commit();
    db.exec(QStringLiteral("ANALYZE"));
}

// Reports a second through the report run: parameters bound, rows read, pages laid out.
double reportRate(db::Database& db, int runs, int& rows) {
    const LabReportRow& row = *labReportRow(QStringLiteral("crpcollectionBillwiseReport"));
    ReportFilter filter;
    filter.from = MonthFrom;
    filter.to = MonthTo;
    filter.today = MonthTo;
    filter.subHeading = QStringLiteral(" From Date  01/09/2025 To 30/09/2025");
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < runs; ++r) {
        const auto report = labReportTemplate(row.templateName);
        report->table(1).setConnection(&db);
        report->table(1).setLocation(row.view);
        for (int i = 1; i <= report->parameterFieldCount(); ++i)
            report->parameterField(i).clearCurrentValueAndRange();
        for (const runtime::ReportParameter& p : reportParameters(row, filter))
            report->parameterFieldByName(p.shortName).addCurrentValue(p.value);
        report->discardSavedData();
        report::ReportLayout layout(*report);
        layout.pageCount();
        rows = layout.rowsRead();
    }
    return runs * 1000.0 / std::max<qint64>(1, timer.elapsed());
}

// The same query with the same values through a prepared statement, every column read.
double bareRate(db::Database& db, int runs, int& rows) {
    const report::NamedQuery query = *report::NamedQueries::find(QStringLiteral("rpt_billwiseCollection"));
    QSqlQuery q(db.handle());
    q.setForwardOnly(true);
    if (!q.prepare(query.sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    QElapsedTimer timer;
    timer.start();
    for (int r = 0; r < runs; ++r) {
        q.bindValue(0, 1);
        q.bindValue(1, MonthFrom);
        q.bindValue(2, MonthTo);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
        const int columns = q.record().count();
        int n = 0;
        qint64 sink = 0;
        while (q.next()) {
            ++n;
            for (int c = 0; c < columns; ++c)
                sink += q.value(c).toString().size();
        }
        rows = n + int(sink % 1);
        q.finish();
    }
    return runs * 1000.0 / std::max<qint64>(1, timer.elapsed());
}

bool runEngine(const char* name, int perDay, int runs) {
    tervian::testing::FreshDatabase fresh;
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.DbConn = fresh.connect();
    ctx.UserCode = 1;
    ctx.CompanyCode = 1;
    ctx.YearCode = 1;
    db::Database& db = *ctx.DbConn;
    registerLabReportViews();
    generate(db, perDay);
    int reportRows = 0;
    int bareRows = 0;
    const bench::Rates rates = bench::alternatedRates(
        runs, [&](int n) { return reportRate(db, n, reportRows); }, [&](int n) { return bareRate(db, n, bareRows); });
    std::printf("%-10s a month of %d invoices out of %d (report %d rows)\n", name, bareRows, perDay * 365, reportRows);
    ctx.DbConn.reset();
    const bool same = bench::holds(QStringLiteral("lab-collection-report.%1.rows").arg(QLatin1String(name)),
                                   reportRows == bareRows);
    return bench::reportRates(name, "month collection reports", rates, 0.5, "lab-collection-report") && same;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tervian::runtime::Application app(argc, argv);  // fonts and pages need the application
    const int perDay = bench::option(app.arguments(), "--per-day", 200);
    const int runs = bench::option(app.arguments(), "--runs", 20);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, perDay, runs); });
}
