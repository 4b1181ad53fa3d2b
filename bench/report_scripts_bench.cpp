// The report's PDF of a long list whose name column is in Devanagari and Tamil, on SQLite
// and on PostgreSQL: the suite's writer (each name shaped and written with its text) beside
// Qt's engine drawing the same pages, the way such a report used to be written. The names
// are a hospital's four-part names (bench::fourPartName in bench/ListReportBench.h, as
// report_bench writes them), every row its own and almost no word twice, so no name or word
// is shaped once for many rows. The suite's PDF of 100,000 rows must be written in under
// two seconds.
//
//   tervian-bench-report-scripts [--rows N] [--repeat R] [--qt 0]  (0: without Qt's engine)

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

const char* const PatientsSql = "SELECT Billno, Billdate, Patient, Amount FROM Bench_Patient "
                                "WHERE Billno <= CAST(? AS INTEGER) ORDER BY Billno";

// Every other row in Tamil, the rest in Devanagari: every row a name of its own.
QString patientName(int i) {
    return bench::fourPartName(i % 2 == 0 ? bench::NameScript::Tamil : bench::NameScript::Devanagari, i / 2);
}

bool runOn(const char* engine, int rows, int repeat, bool withQt) {
    tervian::testing::FreshDatabase fresh;
    std::unique_ptr<db::Database> db = fresh.connect();
    bench::fillPatientList(*db, QStringLiteral("Bench_Patient"), rows, patientName);
    // The name column of report_bench's four-part lists.
    const QString layout = bench::patientListTemplate(QStringLiteral("SP_Rpt_BenchPatients"), 5000);
    const auto patientsReport = [&](db::Database& on, int count) { return bench::listReport(on, layout, count); };
    std::printf("report with names in Devanagari and Tamil to PDF, %d rows on %s\n", rows, engine);
    const char* tag = db->engine() == db::Engine::Sqlite ? "sqlite" : "pg";

    std::vector<double> suite, qt;
    int pages = 0;
    qint64 suiteBytes = 0, qtBytes = 0;
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("patients.pdf"));
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer clock;
        clock.start();
        patientsReport(*db, rows)->exportToPdf(path, [&](int page) {
            pages = page;
            return true;
        });
        suite.push_back(clock.nsecsElapsed() / 1e6);
        suiteBytes = QFileInfo(path).size();
    }
    const QString suiteLoad = bench::load();
    if (withQt) {
        QElapsedTimer clock;
        clock.start();
        bench::qtPdf(*patientsReport(*db, rows), path);  // once: it takes a while
        qt.push_back(clock.nsecsElapsed() / 1e6);
        qtBytes = QFileInfo(path).size();
    }
    const QString qtLoad = bench::load();
    const double suiteMs = bench::median(suite);
    std::printf("suite's PDF %.0f ms for %d pages (%.1f MB; load %s; each run %s); Qt's engine %.0f ms (%.1f MB; load %s)\n",
                suiteMs, pages, suiteBytes / 1e6, qPrintable(suiteLoad), qPrintable(bench::eachRun(suite)), bench::median(qt),
                qtBytes / 1e6, qPrintable(qtLoad));
    QSqlQuery distinct = db->exec("SELECT COUNT(DISTINCT Patient) FROM Bench_Patient");
    const int names = distinct.next() ? distinct.value(0).toInt() : 0;
    const int expected = rows;
    const bool real = bench::result(QStringLiteral("report.%1.scripts_pdf_%2rows_names").arg(QLatin1String(tag)).arg(rows),
                                    names, "names", ">=", expected);
    return bench::result(QStringLiteral("report.%1.scripts_pdf_%2rows_ms").arg(QLatin1String(tag)).arg(rows), suiteMs,
                         "ms", "<", PdfGoalMs)
           && real;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // the fonts and Qt's engine need the application
    report::NamedQueries::add({"SP_Rpt_BenchPatients", {"@Rows"}, PatientsSql});
    const QStringList args = app.arguments();
    return bench::onBothEngines([rows = bench::option(args, "--rows", 100000),
                                 repeat = qMax(1, bench::option(args, "--repeat", 3)),
                                 withQt = bench::option(args, "--qt", 1) != 0](const char* engine) {
        return runOn(engine, rows, repeat, withQt);
    });
}
