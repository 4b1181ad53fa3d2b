// The report layer over a large list: how long until the first page shows, and how
// the whole PDF grows with the rows. Each figure stands beside the bare engine reading
// the same rows, so the ratio is the layer's own cost.

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "platform/report/Layout.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/Report.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

using namespace tervian;

namespace {

constexpr int MaxRows = 100000;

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

struct BenchDatabase {
    QTemporaryDir dir;
    std::unique_ptr<db::Database> db;

    BenchDatabase() {
        db::ConnectionSettings settings;
        settings.engine = db::Engine::Sqlite;
        settings.database = dir.filePath("bench.db");
        settings.programFolder = dir.path();
        db = std::make_unique<db::Database>(settings);
        db->open();
        db->exec("CREATE TABLE Bench_Bill (Billno INTEGER PRIMARY KEY, Dept VARCHAR(20), Billdate DATE, "
                 "Patient VARCHAR(60), Amount NUMERIC(18,2))");
        db::Transaction tx(*db);
        for (int i = 1; i <= MaxRows; ++i)
            db->exec("INSERT INTO Bench_Bill VALUES (?, ?, ?, ?, ?)",
                     {i, QStringLiteral("DEPT %1").arg(i / 5000), QDate(2024, 1, 1).addDays(i % 365),
                      QStringLiteral("PATIENT NUMBER %1").arg(i), QStringLiteral("%1.%2").arg(i % 900).arg(i % 100)});
        tx.commit();
        report::NamedQueries::add({"SP_Rpt_BenchBills", {"@Rows"},
                                   "SELECT Billno, Dept, Billdate, Patient, Amount FROM Bench_Bill "
                                   "WHERE Billno <= CAST(? AS INTEGER) ORDER BY Dept, Billno"});
    }

    std::shared_ptr<report::Report> report(int rows) {
        auto r = std::make_shared<report::Report>(report::parseTemplate(listTemplate));
        r->table(1).setConnection(db.get());
        r->parameterFieldByName("@Rows").addCurrentValue(rows);
        return r;
    }
};

BenchDatabase& bench() {
    static BenchDatabase database;
    return database;
}

void BM_FirstPage_Report(benchmark::State& state) {
    auto report = bench().report(MaxRows);
    for (auto _ : state) {
        std::unique_ptr<report::ReportLayout> layout = report->layout();
        QImage page = layout->renderPage(0, 96);
        benchmark::DoNotOptimize(page);
    }
}
BENCHMARK(BM_FirstPage_Report)->Unit(benchmark::kMillisecond);

void BM_FirstPage_BareEngine(benchmark::State& state) {
    for (auto _ : state) {
        QSqlQuery q = bench().db->exec("SELECT Billno, Dept, Billdate, Patient, Amount FROM Bench_Bill "
                                       "WHERE Billno <= ? ORDER BY Dept, Billno", {MaxRows});
        for (int i = 0; i < 60 && q.next(); ++i)
            benchmark::DoNotOptimize(q.value(3));
    }
}
BENCHMARK(BM_FirstPage_BareEngine)->Unit(benchmark::kMillisecond);

void BM_WholePdf_Report(benchmark::State& state) {
    auto report = bench().report(int(state.range(0)));
    QTemporaryDir out;
    for (auto _ : state)
        report->exportToPdf(out.filePath("bills.pdf"));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WholePdf_Report)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_WholePdf_BareEngine(benchmark::State& state) {
    for (auto _ : state) {
        QSqlQuery q = bench().db->exec("SELECT Billno, Dept, Billdate, Patient, Amount FROM Bench_Bill "
                                       "WHERE Billno <= ? ORDER BY Dept, Billno", {int(state.range(0))});
        while (q.next())
            benchmark::DoNotOptimize(q.value(3));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_WholePdf_BareEngine)->Arg(25000)->Arg(50000)->Arg(100000)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);  // fonts and painting need the application
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
