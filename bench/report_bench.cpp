// The report layer over a large list, on SQLite and on PostgreSQL: how long until the
// first page shows, and the whole PDF of 100,000 rows (its time per page beside it),
// beside Qt's engine drawing the same pages. The patients' names are a hospital's
// (bench/ListReportBench.h), 48,000 different ones, so no name is laid out once for many
// rows. The bare side reads the same rows with the same statement; the report's PDF must
// be written in under two seconds.
//
//   tervian-bench-report [--rows N] [--repeat R] [--qt 0]  (0: without Qt's engine)

#include "bench/BenchSupport.h"
#include "bench/ListReportBench.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/report/Layout.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace tervian;

namespace {

constexpr double PdfGoalMs = 2000;

const char* listTemplate = R"([Report]
Title = Bills
Source = SP_Rpt_BenchBills
Parameter = {?@Rows}, number
[Group]
Field = Dept
[PageHeader]
Height = 400
Text = 0, 0, 3000, 300, "Bills"
Special = 6000, 0, 4000, 300, PageNumber; align = right
[GroupHeader 1]
Height = 300
Field = 0, 0, 3000, 300, Dept; font = DejaVu Sans, 10, bold
[Detail]
Height = 260
Field = 0, 0, 1500, 260, Billno
Field = 1600, 0, 1500, 260, Billdate
Field = 3200, 0, 4000, 260, Patient
Field = 7400, 0, 2000, 260, Amount; format = #,##0.00; align = right
[GroupFooter 1]
Height = 300
Sum = 7400, 0, 2000, 300, Amount; format = #,##0.00; align = right
[ReportFooter]
Height = 300
Sum = 7400, 0, 2000, 300, Amount; format = #,##0.00; align = right
)";

const char* const BillsSql = "SELECT Billno, Dept, Billdate, Patient, Amount FROM Bench_Bill "
                             "WHERE Billno <= CAST(? AS INTEGER) ORDER BY Dept, Billno";

void generateBills(db::Database& db, int rows) {
    db.exec("CREATE TABLE Bench_Bill (Billno INTEGER PRIMARY KEY, Dept VARCHAR(20), Billdate DATE, "
            "Patient VARCHAR(60), Amount NUMERIC(18,2))");
    db.exec("CREATE INDEX ix_bench_bill_dept ON Bench_Bill (Dept, Billno)");
    db::Transaction tx(db);
    for (int i = 1; i <= rows; ++i)
        db.exec("INSERT INTO Bench_Bill (Billno, Dept, Billdate, Patient, Amount) VALUES (?, ?, ?, ?, ?)",
                {i, QStringLiteral("DEPT %1").arg(i / 5000), QDate(2024, 1, 1), bench::patientName(bench::NameScript::Latin, i),
                 QStringLiteral("%1.%2").arg(i % 900).arg(i % 100, 2, 10, QLatin1Char('0'))});
    tx.commit();
    db.exec(db.engine() == db::Engine::Sqlite ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE Bench_Bill"));
}

std::shared_ptr<report::Report> billsReport(db::Database& db, int rows) {
    auto r = std::make_shared<report::Report>(report::parseTemplate(listTemplate));
    r->table(1).setConnection(&db);
    r->parameterFieldByName("@Rows").addCurrentValue(rows);
    return r;
}

bool runOn(const char* engine, int rows, int repeat, bool withQt) {
    tervian::testing::FreshDatabase fresh;
    std::unique_ptr<db::Database> db = fresh.connect();
    generateBills(*db, rows);
    std::printf("report to PDF, %d rows on %s\n", rows, engine);
    const char* tag = db->engine() == db::Engine::Sqlite ? "sqlite" : "pg";

    std::vector<double> firstPage, pdf, bare;
    int pages = 0;
    qint64 bytes = 0;
    QTemporaryDir out;
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer clock;
        clock.start();
        {
            std::unique_ptr<report::ReportLayout> layout = billsReport(*db, rows)->layout();
            QImage page = layout->renderPage(0, 96);
            firstPage.push_back(clock.nsecsElapsed() / 1e6);
        }

        const QString path = out.filePath(QStringLiteral("bills.pdf"));
        pages = 0;
        clock.restart();
        billsReport(*db, rows)->exportToPdf(path, [&](int page) {
            pages = page;
            return true;
        });
        pdf.push_back(clock.nsecsElapsed() / 1e6);
        bytes = QFileInfo(path).size();

        clock.restart();
        QSqlQuery q = db->exec(QString::fromLatin1(BillsSql), {rows});
        int read = 0;
        while (q.next())
            read += q.value(3).isNull() ? 0 : 1;
        bare.push_back(clock.nsecsElapsed() / 1e6);
    }
    const QString pdfLoad = bench::load();
    double qtMs = 0;
    qint64 qtBytes = 0;
    if (withQt) {
        const QString path = out.filePath(QStringLiteral("bills-qt.pdf"));
        QElapsedTimer clock;
        clock.start();
        bench::qtPdf(*billsReport(*db, rows), path);  // once: it takes a while
        qtMs = clock.nsecsElapsed() / 1e6;
        qtBytes = QFileInfo(path).size();
    }
    const double pdfMs = bench::median(pdf);
    std::printf("first page shown %.1f ms; PDF %.0f ms for %d pages (%.2f ms a page, %.1f MB; each run %s; load %s); "
                "Qt's engine %.0f ms (%.1f MB; load %s); bare read %.0f ms\n",
                bench::median(firstPage), pdfMs, pages, pages ? pdfMs / pages : 0.0, bytes / 1e6,
                qPrintable(bench::eachRun(pdf)), qPrintable(pdfLoad), qtMs, qtBytes / 1e6, qPrintable(bench::load()),
                bench::median(bare));
    QSqlQuery distinct = db->exec("SELECT COUNT(DISTINCT Patient) FROM Bench_Bill");
    const int names = distinct.next() ? distinct.value(0).toInt() : 0;
    const bool real = bench::result(QStringLiteral("report.%1.pdf_%2rows_names").arg(QLatin1String(tag)).arg(rows), names,
                                    "names", ">=", qMin(rows, bench::distinctNames(bench::NameScript::Latin)));
    return bench::result(QStringLiteral("report.%1.pdf_%2rows_ms").arg(QLatin1String(tag)).arg(rows), pdfMs, "ms", "<",
                         PdfGoalMs)
           && real;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // fonts and painting need the application
    const QStringList args = app.arguments();
    const int rows = bench::option(args, "--rows", 100000);
    const int repeat = qMax(1, bench::option(args, "--repeat", 3));
    const bool withQt = bench::option(args, "--qt", 1) != 0;
    report::NamedQueries::add({"SP_Rpt_BenchBills", {"@Rows"}, BillsSql});
    return bench::onBothEngines([&](const char* engine) { return runOn(engine, rows, repeat, withQt); });
}
