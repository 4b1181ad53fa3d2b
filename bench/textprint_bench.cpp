// A bill printed through its text print format: the whole document laid out to the
// bytes that go to the dot-matrix printer, beside the bare engine running the same
// statement and reading every value of its rows, the two taking turns, medians of the
// runs, for bills of 250 to 2,000 lines. The document's data is read once per document
// and every field is read from memory, so the cost grows with the lines: the goal is
// that a line of the 2,000-line bill costs at most 1.5 times a line of the 250-line one,
// and a bill of 1,000 lines is laid out in under 100 ms. The rows come from an in-memory
// source (a recursive query); the output goes to a device file (/dev/null), so the
// figure is the engine's own.
//
//   tervian-bench-textprint [--repeat R]

#include "platform/report/NamedQueries.h"
#include "kit/textprint/PrintJob.h"
#include "kit/textprint/PrintJobState.h"
#include "runtime/Application.h"
#include "runtime/LoginContext.h"
#include "testing/TestDatabase.h"

#include "bench/BenchSupport.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <cstdio>
#include <memory>
#include <vector>

using namespace tervian;

namespace {

const char* LinesQuery =
    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < CAST(? AS INTEGER)) "
    "SELECT i AS Sno, 'SERVICE NUMBER ' || CAST(i AS VARCHAR(10)) AS ChargesDesc, i * 10 AS ChargesAmt, "
    "'125' AS Billno, '18/12/2026' AS Billdate, 'RAMAN' AS PatientName, 5000 AS NetAmount FROM n ORDER BY i";

struct Bench {
    std::unique_ptr<tervian::testing::FreshDatabase> fresh;

    Bench() {
        fresh = std::make_unique<tervian::testing::FreshDatabase>();
        runtime::loginContext().DbConn = fresh->connect();
        QFile ini(QDir(fresh->programFolder()).filePath("dbconfig.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write("[Printer]\nTEXTPRINTER=/dev/null\n");
        ini.close();
        runtime::dbConn().exec(
            "INSERT INTO PRINTINGPREFORMAT (FormatNo, PHeaderText, PBodyText, PFooterText, PBodyLines, FontName, FontSize) "
            "VALUES (1, ?, ?, ?, 30, 'Normal Size', 3)",
            {"<PH>{CASH BILL,40,C}<BR>{Bill No : ,10,L}[Bill No,8,L]{Date : ,7,R}[Bill Date,10,R]<BR>"
             "{Patient : ,10,L}[Patient Name,30,L]<BR></PH>",
             "<PB>[Sno,5,R]{ ,1,L}[Charges Desc,30,L][Charges Amt,10,R,B,3]<BR></PB>",
             "<PF>[Net Amount,46,R]<BR>{Page ,5,L}[PAGE NO,3,L]{of ,3,L}[TOTAL PAGE COUNT,3,L]</PF>"});
        report::NamedQueries::add({"SP_RptOP_Billingdetail", {"@Billno"}, LinesQuery});
        textprint::PortMode() = true;
    }
};

// The medians of ours and of the bare engine for a bill of the given lines, in ms.
std::pair<double, double> measure(int lines, int repeat) {
    const QString count = QString::number(lines);
    std::vector<double> ours, bare;
    qsizetype width = 0;
    for (int r = 0; r < repeat; ++r) {
        QElapsedTimer timer;
        timer.start();
        qint16 size = 0;
        textprint::Make_PrintPreFormat(count, 1, "OP BILLING", size, 0, 0, "");
        ours.push_back(timer.nsecsElapsed() / 1e6);

        timer.restart();
        QSqlQuery q = runtime::dbConn().exec(LinesQuery, {lines});
        while (q.next())
            for (int c = 0; c < 7; ++c)
                width += q.value(c).toString().size();
        bare.push_back(timer.nsecsElapsed() / 1e6);
    }
    if (width < 0)
        std::printf("?");
    return {bench::median(ours), bench::median(bare)};
}

bool runEngine(const char* engine, int repeat) {
    Bench setup;
    std::printf("%-10s %7s %10s %10s %12s\n", "engine", "lines", "ours ms", "bare ms", "ours us/line");
    double perLine250 = 0, perLine2000 = 0, ms1000 = 0;
    for (int lines : {250, 500, 1000, 2000}) {
        const auto [ours, bare] = measure(lines, repeat);
        std::printf("%-10s %7d %10.2f %10.2f %12.2f\n", engine, lines, ours, bare, ours * 1000 / lines);
        if (lines == 250)
            perLine250 = ours / lines;
        if (lines == 1000)
            ms1000 = ours;
        if (lines == 2000)
            perLine2000 = ours / lines;
    }
    runtime::loginContext().DbConn.reset();
    const QString name = QStringLiteral("textprint.%1").arg(QLatin1String(engine));
    const bool flat = bench::result(name + QStringLiteral(".growth"), perLine250 > 0 ? perLine2000 / perLine250 : 0,
                                    "x", "<=", 1.5);
    return bench::result(name + QStringLiteral(".bill1000"), ms1000, "ms", "<", 100) && flat;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tervian::runtime::Application app(argc, argv);
    const int repeat = std::max(1, bench::option(app.arguments(), "--repeat", 9));
    return bench::onBothEngines([&](const char* engine) { return runEngine(engine, repeat); });
}
