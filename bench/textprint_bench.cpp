// A bill printed through its text print format: the whole document laid out to the
// bytes that go to the dot-matrix printer, beside the bare engine reading the same rows
// in the same run. The document's data is read once per document and every field is
// read from memory, so the cost grows with the lines and the ratio stays flat.
// The rows come from an in-memory source (a recursive query); the output goes to a
// device file (/dev/null), so the figure is the engine's own.

#include "platform/report/NamedQueries.h"
#include "kit/textprint/PrintJob.h"
#include "kit/textprint/PrintJobState.h"
#include "runtime/LoginContext.h"
#include "testing/TestDatabase.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <benchmark/benchmark.h>
#include <memory>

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

Bench& bench() {
    static Bench b;
    return b;
}

void BM_Bill_LaidOutToBytes(benchmark::State& state) {
    bench();
    const QString lines = QString::number(state.range(0));
    for (auto _ : state) {
        qint16 size = 0;
        textprint::Make_PrintPreFormat(lines, 1, "OP BILLING", size, 0, 0, "");
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Bill_LaidOutToBytes)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_Bill_BareEngine(benchmark::State& state) {
    bench();
    for (auto _ : state) {
        QSqlQuery q = runtime::dbConn().exec(LinesQuery, {int(state.range(0))});
        while (q.next())
            for (int c = 0; c < 7; ++c)
                benchmark::DoNotOptimize(q.value(c));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Bill_BareEngine)->Arg(250)->Arg(500)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
