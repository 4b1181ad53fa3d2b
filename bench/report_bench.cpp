// The report layer over a large list, on SQLite and on PostgreSQL: how long until the
// first page shows, and the whole PDF of 100,000 rows (its time per page beside it),
// beside Qt's engine drawing the same pages. The patients' names are a hospital's
// (bench/ListReportBench.h), 48,000 different ones, so no name is laid out once for many
// rows. The bare side reads the same rows with the same statement; the report's PDF must
// be written in under two seconds. Then the same list with four-part names made of each
// script's syllables (bench::fourPartName), 100,000 different ones whose words almost never
// come twice, in Latin, Devanagari, Tamil and the three mixed row by row: each script's PDF
// in under two seconds, beside Qt's engine on the same rows.
//
//   tervian-bench-report [--rows N] [--repeat R] [--qt 0] [--four 0] [--only K] [--keep DIR]
//   (--qt 0: without Qt's engine; --four 0: without the four-part names; --only K: the
//   four-part list K alone, 0 Latin, 1 Devanagari, 2 Tamil, 3 mixed, without the bills;
//   --keep DIR: each four-part list's PDF kept there, to hold two builds' files side by side)

#include "bench/BenchSupport.h"
#include "bench/ListReportBench.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/report/Layout.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QDir>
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

const char* const FourPartSql = "SELECT Billno, Billdate, Patient, Amount FROM Bench_FourPart "
                                "WHERE Billno <= CAST(? AS INTEGER) ORDER BY Billno";

struct FourPartList {
    const char* tag;
    QString (*name)(int row);
};

// Every row its own name: one script's, or the three scripts' in turn.
const FourPartList fourPartLists[] = {
    {"latin", [](int i) { return bench::fourPartName(bench::NameScript::Latin, i); }},
    {"devanagari", [](int i) { return bench::fourPartName(bench::NameScript::Devanagari, i); }},
    {"tamil", [](int i) { return bench::fourPartName(bench::NameScript::Tamil, i); }},
    {"mixed",
     [](int i) {
         const bench::NameScript scripts[] = {bench::NameScript::Latin, bench::NameScript::Devanagari,
                                              bench::NameScript::Tamil};
         return bench::fourPartName(scripts[i % 3], i / 3);
     }},
};

// One four-part list to PDF: the suite's writer `repeat` times, then Qt's engine once on
// the same rows.
QString keptIn;  // --keep

bool runFourPart(db::Database& db, const char* tag, const FourPartList& list, int rows, int repeat, bool withQt) {
    db.exec("DROP TABLE IF EXISTS Bench_FourPart");
    bench::fillPatientList(db, QStringLiteral("Bench_FourPart"), rows, list.name);
    // A wider name column than the bills' list.
    const QString layout = bench::patientListTemplate(QStringLiteral("SP_Rpt_BenchFourPart"), 5000);
    const auto report = [&] { return bench::listReport(db, layout, rows); };
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("four.pdf"));
    std::vector<double> suite;
    int pages = 0;
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer clock;
        clock.start();
        report()->exportToPdf(path, [&](int page) {
            pages = page;
            return true;
        });
        suite.push_back(clock.nsecsElapsed() / 1e6);
    }
    const qint64 bytes = QFileInfo(path).size();
    if (!keptIn.isEmpty()) {
        const QString kept = QDir(keptIn).filePath(QStringLiteral("%1-%2.pdf").arg(QLatin1String(tag), QLatin1String(list.tag)));
        QFile::remove(kept);
        QFile::copy(path, kept);
    }
    const QString suiteLoad = bench::load();
    const bench::QtPdfFigures qt = withQt ? bench::timedQtPdf(*report(), out.filePath(QStringLiteral("four-qt.pdf")))
                                          : bench::QtPdfFigures{};
    const double ms = bench::median(suite);
    std::printf("four-part names, %-10s PDF %.0f ms for %d pages (%.1f MB; each run %s; load %s); Qt's engine %.0f ms "
                "(%.1f MB; load %s)\n",
                list.tag, ms, pages, bytes / 1e6, qPrintable(bench::eachRun(suite)), qPrintable(suiteLoad), qt.ms,
                qt.bytes / 1e6, qPrintable(bench::load()));
    QSqlQuery distinct = db.exec("SELECT COUNT(DISTINCT Patient) FROM Bench_FourPart");
    const int names = distinct.next() ? distinct.value(0).toInt() : 0;
    distinct.finish();  // the next list drops the table
    const QString figure = QStringLiteral("report.%1.fourpart_%2_pdf_%3rows").arg(QLatin1String(tag), QLatin1String(list.tag)).arg(rows);
    const bool real = bench::result(figure + QStringLiteral("_names"), names, "names", ">=", rows);
    return bench::result(figure + QStringLiteral("_ms"), ms, "ms", "<", PdfGoalMs) && real;
}

bool runOn(const char* engine, int rows, int repeat, bool withQt, bool fourPart, int only) {
    tervian::testing::FreshDatabase fresh;
    std::unique_ptr<db::Database> db = fresh.connect();
    if (only >= 0 && only < int(std::size(fourPartLists)))
        return runFourPart(*db, db->engine() == db::Engine::Sqlite ? "sqlite" : "pg", fourPartLists[only], rows, repeat,
                           withQt);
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
    const bench::QtPdfFigures qt = withQt ? bench::timedQtPdf(*billsReport(*db, rows), out.filePath(QStringLiteral("bills-qt.pdf")))
                                          : bench::QtPdfFigures{};
    const double qtMs = qt.ms;
    const qint64 qtBytes = qt.bytes;
    const double pdfMs = bench::median(pdf);
    std::printf("first page shown %.1f ms; PDF %.0f ms for %d pages (%.2f ms a page, %.1f MB; each run %s; load %s); "
                "Qt's engine %.0f ms (%.1f MB; load %s); bare read %.0f ms\n",
                bench::median(firstPage), pdfMs, pages, pages ? pdfMs / pages : 0.0, bytes / 1e6,
                qPrintable(bench::eachRun(pdf)), qPrintable(pdfLoad), qtMs, qtBytes / 1e6, qPrintable(bench::load()),
                bench::median(bare));
    QSqlQuery distinct = db->exec("SELECT COUNT(DISTINCT Patient) FROM Bench_Bill");
    const int names = distinct.next() ? distinct.value(0).toInt() : 0;
    distinct.finish();
    const bool real = bench::result(QStringLiteral("report.%1.pdf_%2rows_names").arg(QLatin1String(tag)).arg(rows), names,
                                    "names", ">=", qMin(rows, bench::distinctNames(bench::NameScript::Latin)));
    bool ok = bench::result(QStringLiteral("report.%1.pdf_%2rows_ms").arg(QLatin1String(tag)).arg(rows), pdfMs, "ms", "<",
                            PdfGoalMs)
              && real;
    if (fourPart)
        for (const FourPartList& list : fourPartLists)
            ok = runFourPart(*db, tag, list, rows, repeat, withQt) && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // fonts and painting need the application
    const QStringList args = app.arguments();
    const int rows = bench::option(args, "--rows", 100000);
    const int repeat = qMax(1, bench::option(args, "--repeat", 3));
    const bool withQt = bench::option(args, "--qt", 1) != 0;
    const bool fourPart = bench::option(args, "--four", 1) != 0;
    const int only = bench::option(args, "--only", -1);
    if (const qsizetype at = args.indexOf(QStringLiteral("--keep")); at >= 0 && at + 1 < args.size())
        keptIn = args[at + 1];
    report::NamedQueries::add({"SP_Rpt_BenchBills", {"@Rows"}, BillsSql});
    report::NamedQueries::add({"SP_Rpt_BenchFourPart", {"@Rows"}, FourPartSql});
    return bench::onBothEngines([&](const char* engine) { return runOn(engine, rows, repeat, withQt, fourPart, only); });
}
