// The report's PDF of a long list whose name column is in Devanagari and Tamil, on SQLite
// and on PostgreSQL: the suite's writer (each name shaped and written with its text) beside
// Qt's engine drawing the same pages, the way such a report used to be written. The
// suite's PDF of 100,000 rows must be written in under two seconds.
//
//   tervian-bench-report-scripts [--rows N] [--repeat R] [--qt 0]  (0: without Qt's engine)

#include "bench/BenchSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/report/Layout.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <cstdio>
#include <memory>

using namespace tervian;

namespace {

constexpr double PdfGoalMs = 2000;

const char* listTemplate = R"([Report]
Title = Patients
Source = SP_Rpt_BenchPatients
Parameter = {?@Rows}, number
[PageHeader]
Height = 400
Text = 0, 0, 3000, 300, "Patients"
Special = 6000, 0, 4000, 300, PageNumber; align = right
[Detail]
Height = 300
Field = 0, 0, 1500, 300, Billno
Field = 1600, 0, 1500, 300, Billdate
Field = 3200, 0, 4000, 300, Patient
Field = 7400, 0, 2000, 300, Amount; format = #,##0.00; align = right
[ReportFooter]
Height = 300
Sum = 7400, 0, 2000, 300, Amount; format = #,##0.00; align = right
)";

const char* const PatientsSql = "SELECT Billno, Billdate, Patient, Amount FROM Bench_Patient "
                                "WHERE Billno <= CAST(? AS INTEGER) ORDER BY Billno";

// Names as a hospital's list holds them: a given name, a father's name and a family name,
// every other row in Tamil, the rest in Devanagari; some eight thousand different names.
QString patientName(int i) {
    static const QStringList tamilGiven = QString::fromUtf8(
        "முருகன்|செல்வம்|லட்சுமி|கீதா|குமார்|பூங்கொடி|வைதேகி|கௌசல்யா|சுப்பிரமணியம்|தமிழ்செல்வி").split('|');
    static const QStringList tamilFamily = QString::fromUtf8(
        "ராமசாமி|கிருஷ்ணன்|சுந்தரம்|வேலு|நடராஜன்|பழனிசாமி|ஆறுமுகம்|சண்முகம்|கந்தசாமி|துரைசாமி").split('|');
    static const QStringList hindiGiven = QString::fromUtf8(
        "प्रिया|अमित|कृष्ण|विजय|लक्ष्मी|मित्रा|ज्ञानेश्वर|सूर्य|फ़ातिमा|श्रद्धा").split('|');
    static const QStringList hindiFamily = QString::fromUtf8(
        "शर्मा|वर्मा|त्रिपाठी|मिश्र|द्विवेदी|चतुर्वेदी|श्रीवास्तव|क्षत्रिय|पाण्डेय|सिंह").split('|');
    const bool tamil = i % 2 == 0;
    const QStringList& given = tamil ? tamilGiven : hindiGiven;
    const QStringList& family = tamil ? tamilFamily : hindiFamily;
    const int n = i / 2;
    return given[n % 10] + QLatin1Char(' ') + given[(n / 10) % 10] + QLatin1Char(' ') + family[(n / 100) % 10]
           + (n / 1000 % 4 ? QString() : QStringLiteral(" ") + family[(n / 4000) % 10]);
}

void generatePatients(db::Database& db, int rows) {
    db.exec("CREATE TABLE Bench_Patient (Billno INTEGER PRIMARY KEY, Billdate DATE, Patient VARCHAR(120), "
            "Amount NUMERIC(18,2))");
    db::Transaction tx(db);
    for (int i = 1; i <= rows; ++i)
        db.exec("INSERT INTO Bench_Patient (Billno, Billdate, Patient, Amount) VALUES (?, ?, ?, ?)",
                {i, QDate(2024, 1, 1).addDays(i % 365), patientName(i), QString::number(i % 900) + ".50"});
    tx.commit();
    db.exec(db.engine() == db::Engine::Sqlite ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE Bench_Patient"));
}

std::shared_ptr<report::Report> patientsReport(db::Database& db, int rows) {
    auto r = std::make_shared<report::Report>(report::parseTemplate(listTemplate));
    r->table(1).setConnection(&db);
    r->parameterFieldByName("@Rows").addCurrentValue(rows);
    return r;
}

// The same pages drawn by Qt's engine into its PDF writer.
void qtPdf(report::Report& r, const QString& path) {
    std::unique_ptr<report::ReportLayout> pages = r.layout();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw report::ReportError(QStringLiteral("cannot write ") + path);
    QPdfWriter writer(&file);
    writer.setResolution(600);
    writer.setPageLayout(QPageLayout(QPageSize(r.definition().paper), r.definition().orientation, QMarginsF()));
    pages->paint(writer, writer.resolution());
}

QString load() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()).section(QLatin1Char(' '), 0, 2)
                                          : QStringLiteral("?");
}

bool runOn(const char* engine, int rows, int repeat, bool withQt) {
    tervian::testing::FreshDatabase fresh;
    std::unique_ptr<db::Database> db = fresh.connect();
    generatePatients(*db, rows);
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
    const QString suiteLoad = load();
    if (withQt) {
        QElapsedTimer clock;
        clock.start();
        qtPdf(*patientsReport(*db, rows), path);  // once: it takes a while
        qt.push_back(clock.nsecsElapsed() / 1e6);
        qtBytes = QFileInfo(path).size();
    }
    const QString qtLoad = load();
    const double suiteMs = bench::median(suite);
    std::printf("suite's PDF %.0f ms for %d pages (%.1f MB; load %s); Qt's engine %.0f ms (%.1f MB; load %s)\n",
                suiteMs, pages, suiteBytes / 1e6, qPrintable(suiteLoad), bench::median(qt), qtBytes / 1e6,
                qPrintable(qtLoad));
    return bench::result(QStringLiteral("report.%1.scripts_pdf_%2rows_ms").arg(QLatin1String(tag)).arg(rows), suiteMs,
                         "ms", "<", PdfGoalMs);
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
