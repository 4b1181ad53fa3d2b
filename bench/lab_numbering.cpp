// Laboratory numbering under several workstations at once: each workstation is a process
// with its own connection and saves invoices whose number it takes from the invoice
// series (Lab_Serialkey, form id 101) inside the saving transaction. Printed beside the
// bare engine's locked counter row doing the same saves in the same run; duplicate and
// missing numbers must both be 0.
//
//   tervian-bench-lab-numbering [--documents N] [--workstations 4,8] [--years Y] [--per-day V]

#include "bench/numbering/Workstation.h"

#include "platform/db/Transaction.h"
#include "runtime/IniFile.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/StartUp.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <cstdio>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

using namespace tervian;

namespace {

constexpr int Year = 24;
constexpr qint32 InvoiceSeries = 101;

struct Options {
    int documents = 2000;
    QList<int> workstations = {4, 8};
    int years = 5;
    int perDay = 200;
};

// The suite's way: the series under its lock, the invoice, the counter, one transaction.
int runLabWorkstation(int documents) {
    try {
        runtime::Get_IniValue(QStringLiteral("dbconfig.ini"));
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.CompanyCode = 1;
        ctx.YearCode = Year;
        ctx.DbConn = std::make_unique<db::Database>(runtime::connectionSettingsFromContext());
        ctx.DbConn->open();
        std::cout << "ready" << std::endl;
        std::string line;
        if (!std::getline(std::cin, line) || line != "go")
            return 2;
        db::Database& db = runtime::dbConn();
        for (int i = 0; i < documents; ++i) {
            db::Transaction save(db);
            const qint32 number = lab::Get_SerialKey(InvoiceSeries);
            db.exec(QStringLiteral("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, "
                                   "InvoiceDate) VALUES (1, ?, ?, ?, CURRENT_DATE)"),
                    {Year, number, number});
            lab::Update_SerialKey(InvoiceSeries, number);
            save.commit();
        }
    } catch (const std::exception& e) {
        std::cerr << "workstation failed: " << e.what() << std::endl;
        runtime::resetLoginContext();
        return 1;
    }
    runtime::resetLoginContext();
    return 0;
}

// Earlier years' invoices and this year's so far, with the counters they left.
int generateInvoices(const Options& o) {
    db::Database& db = runtime::dbConn();
    const QString insert = QStringLiteral(
        "INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo) "
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) SELECT 1, ?, i, i FROM n");
    int thisYear = 0;
    for (int y = 0; y < o.years; ++y) {
        const int year = Year - o.years + 1 + y;
        const int invoices = o.perDay * (year == Year ? 180 : 365);
        db.exec(insert, {invoices, year});
        db.exec(QStringLiteral("INSERT INTO Lab_Serialkey (Yearcode, Formid, Currentvalue) VALUES (?, ?, ?)"),
                {year, InvoiceSeries, invoices});
        thisYear = invoices;
    }
    return thisYear;
}

double runWorkstations(bool bare, int count, int documents, bool* failed) {
    std::vector<std::unique_ptr<QProcess>> workers;
    for (int i = 0; i < count; ++i) {
        auto worker = std::make_unique<QProcess>();
        worker->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        worker->start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--worker"), bare ? QStringLiteral("bare") : QStringLiteral("lab"),
                       QString::number(documents)});
        workers.push_back(std::move(worker));
    }
    for (auto& worker : workers) {
        while (!worker->canReadLine())
            if (!worker->waitForReadyRead(60000)) {
                *failed = true;
                return 0;
            }
        worker->readLine();
    }
    QElapsedTimer timer;
    timer.start();
    for (auto& worker : workers)
        worker->write("go\n");
    for (auto& worker : workers) {
        worker->closeWriteChannel();
        if (!worker->waitForFinished(30 * 60 * 1000) || worker->exitStatus() != QProcess::NormalExit
            || worker->exitCode() != 0)
            *failed = true;
    }
    return double(count) * documents / (double(timer.nsecsElapsed()) / 1e9);
}

struct Outcome {
    double perSecond = 0;
    qint64 duplicates = 0;
    qint64 missing = 0;
    bool failed = false;
};

void checkNumbers(const QString& sql, int above, qint64 expected, Outcome& out) {
    QSqlQuery q = runtime::dbConn().exec(sql, {above});
    q.next();
    const qint64 rows = q.value(0).toLongLong();
    const qint64 distinct = q.value(1).toLongLong();
    const qint64 highest = q.value(2).isNull() ? above : q.value(2).toLongLong();
    out.duplicates = rows - distinct;
    out.missing = std::max<qint64>(0, expected - distinct) + std::max<qint64>(0, highest - above - expected);
}

// The bare engine's tables: its counter row, and a document table shaped as the invoice
// table with the same indexes, so both sides write the same pages for a document.
void createBareTables() {
    db::Database& db = runtime::dbConn();
    db.exec(QStringLiteral("CREATE TABLE bench_counter (Id INTEGER NOT NULL PRIMARY KEY, Currentvalue INTEGER)"));
    db.exec(QStringLiteral("CREATE TABLE bench_documents (Companycode SMALLINT NOT NULL, Yearcode SMALLINT NOT NULL, "
                           "Billno INTEGER NOT NULL, SortInvoiceNo INTEGER, InvoiceDate DATE DEFAULT CURRENT_DATE, "
                           "PatientName VARCHAR(70), DoctorName VARCHAR(70), LabCode INTEGER DEFAULT 0, "
                           "PRIMARY KEY (Companycode, Yearcode, Billno))"));
    for (const char* index : {"InvoiceDate", "SortInvoiceNo", "UPPER(PatientName)", "UPPER(DoctorName)", "LabCode"})
        db.exec(QStringLiteral("CREATE INDEX ix_bench_documents_%1 ON bench_documents (%2)")
                    .arg(QString::fromLatin1(index).remove(QLatin1Char('(')).remove(QLatin1Char(')')),
                         QString::fromLatin1(index)));
}

Outcome measure(bool bare, int workstations, const Options& o) {
    tervian::testing::FreshDatabase fresh;
    fresh.writeDbConfig();
    runtime::resetLoginContext();
    runtime::loginContext().DbConn = fresh.connect();
    const int generated = generateInvoices(o);
    createBareTables();
    runtime::dbConn().exec(QStringLiteral("INSERT INTO bench_counter (Id, Currentvalue) VALUES (1, ?)"), {generated});
    Outcome out;
    out.perSecond = runWorkstations(bare, workstations, o.documents, &out.failed);
    checkNumbers(bare ? QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT Billno), MAX(Billno) FROM bench_documents "
                                       "WHERE Yearcode = 24 AND Billno > ?")
                      : QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT InvoiceNo), MAX(InvoiceNo) FROM LABInvoice "
                                       "WHERE CompanyCode = 1 AND Yearcode = 24 AND InvoiceNo > ?"),
                 generated, qint64(workstations) * o.documents, out);
    runtime::resetLoginContext();
    return out;
}

Options parse(const QStringList& args) {
    Options o;
    for (int i = 1; i + 1 < args.size(); i += 2) {
        const QString& key = args[i];
        const QString& value = args[i + 1];
        if (key == QLatin1String("--documents"))
            o.documents = value.toInt();
        else if (key == QLatin1String("--years"))
            o.years = value.toInt();
        else if (key == QLatin1String("--per-day"))
            o.perDay = value.toInt();
        else if (key == QLatin1String("--workstations")) {
            o.workstations.clear();
            for (const QString& n : value.split(QLatin1Char(',')))
                o.workstations << n.toInt();
        }
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 4 && args[1] == QLatin1String("--worker"))
        return args[2] == QLatin1String("bare") ? bench::runWorkstation(bench::Numbering::Bare, args[3].toInt())
                                                : runLabWorkstation(args[3].toInt());

    const Options o = parse(args);
    QList<db::Engine> engines = {db::Engine::Sqlite};
    if (tervian::testing::postgresConfigured())
        engines << db::Engine::Postgres;
    else
        std::printf("PostgreSQL: skipped (no TERVIAN_TEST_PG_HOST/PORT/USER)\n");
    std::printf("laboratory numbering: %d invoices a workstation, the invoice series in the saving transaction, "
                "over %d years of invoices (%d a day)\n",
                o.documents, o.years, o.perDay);
    std::printf("%-9s %6s %14s %14s %7s %11s %8s\n", "engine", "wkst", "lab doc/s", "bare doc/s", "ratio",
                "duplicates", "missing");
    bool sound = true;
    for (db::Engine engine : engines) {
        qputenv("TERVIAN_TEST_ENGINE", engine == db::Engine::Sqlite ? "sqlite" : "postgres");
        for (int workstations : o.workstations) {
            const Outcome lab = measure(false, workstations, o);
            const Outcome bare = measure(true, workstations, o);
            std::printf("%-9s %6d %14.0f %14.0f %7.2f %11lld %8lld%s\n",
                        engine == db::Engine::Sqlite ? "sqlite" : "postgres", workstations, lab.perSecond,
                        bare.perSecond, bare.perSecond > 0 ? lab.perSecond / bare.perSecond : 0.0,
                        static_cast<long long>(lab.duplicates), static_cast<long long>(lab.missing),
                        lab.failed || bare.failed ? "  (a workstation failed)" : "");
            std::fflush(stdout);
            sound = sound && !lab.failed && !bare.failed && lab.duplicates == 0 && lab.missing == 0
                    && bare.duplicates == 0 && bare.missing == 0;
        }
    }
    return sound ? 0 : 1;
}
