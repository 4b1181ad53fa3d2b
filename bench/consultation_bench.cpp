// Saving a consultation: the diagnosis entry's header and three diagnosis lines, one
// transaction each, the number taken under the table lock as the form's Save does it.
// Printed beside the bare engine writing the same rows with the same locked numbering
// (the lock and the read of the largest number in one round trip, as the suite's
// numbering sends them) in the same run; the ratio is the records code's own cost and
// must stay at 0.5 or more.
//
//   tervian-bench-consultation [--entries N] [--earlier E]
//
// The database first holds E earlier entries of the year. PostgreSQL runs when
// TERVIAN_TEST_PG_HOST/PORT/USER name a server (./test and bench/run-numbering start one).

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "programs/op/consultation/ConsultationRecords.h"
#include "runtime/Dates.h"
#include "runtime/LoginContext.h"
#include "bench/BenchSupport.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

using namespace tervian;
using namespace tervian::op;
using namespace tervian::clinical;

namespace {

struct Options {
    int entries = 2000;
    int earlier = 20000;
};

ConsultationEntry entry(int i) {
    ConsultationEntry e;
    e.entryDate = QDateTime::currentDateTime();
    e.patientCode = 1 + i % 500;
    e.doctorCode = 1;
    e.drDeptCode = 1;
    e.nextDays = 5;
    e.nextDate = QDate::currentDate().addDays(5);
    e.lines = {{1 + i % 7, {}, {}}, {8, {}, {}}, {9, {}, {}}};
    return e;
}

void generate(db::Database& db, int earlier) {
    bench::seedDayMasters(db);
    bench::seedPatients(db, 500);
    // The diagnoses the entries name.
    db.exec(QStringLiteral("INSERT INTO Gen_Diagnosis (Diagnosiscode, Diagnosisname, ICDcode) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 9) "
                           "SELECT i, 'DIAGNOSIS ' || i, 'R' || i FROM n"));
    db.exec(QStringLiteral("INSERT INTO OP_Diagnosis (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, "
                           "Doctorcode, DrDeptcode, Activeflag) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT 1, 1, i, ?, i % 500 + 1, 1, 1, 1 FROM n"),
            {earlier, QDateTime(QDate::currentDate().addDays(-200), QTime(9, 0))});
}

double recordsRate(db::Database&, int entries) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < entries; ++i) {
        ConsultationEntry e = entry(i);
        Save_NewConsultation(e);
    }
    return bench::perSecond(entries, timer);
}

// The same rows written straight against the engine, statements prepared once.
double bareRate(db::Database& db, int entries) {
    QSqlDatabase handle = db.handle();
    const auto prepare = [&](const char* sql) {
        QSqlQuery q(handle);
        if (!q.prepare(QString::fromLatin1(sql)))
            throw std::runtime_error(q.lastError().text().toStdString());
        return q;
    };
    const QString largest = bench::largestNumberSql(db, "OP_Diagnosis", "Entryno", true);
    QSqlQuery insertHeader = prepare(
        "INSERT INTO OP_Diagnosis (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, Doctorcode, DrDeptcode, "
        "Activeflag, Shift, Shiftdate, Createdby, Createddt, NextConsulatingDays, NextConsulatingDate) "
        "VALUES (1, 1, ?, ?, ?, ?, ?, 1, 1, ?, 1, ?, ?, ?)");
    QSqlQuery insertLine = prepare(
        "INSERT INTO OP_Diagnosisdtl (Companycode, Yearcode, Entryno, Entrydate, Sno, Diagnosiscode) "
        "VALUES (1, 1, ?, ?, ?, ?)");
    const auto run = [](QSqlQuery& q, const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    };
    const QDate today = QDate::currentDate();
    const QString lock = db.dialect().lockTable(QStringLiteral("OP_Diagnosis"));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < entries; ++i) {
        const ConsultationEntry e = entry(i);
        db::Transaction unit(db);
        // The table's lock and the read of its largest number in one round trip, as the
        // suite's numbering sends them.
        std::vector<db::Database::Statement> numbering;
        if (!lock.isEmpty())
            numbering.push_back({lock, {}});
        numbering.push_back({largest, {1, 1}});
        std::vector<QSqlQuery> read = db.execTogether(numbering);
        const int number = (read.back().next() ? read.back().value(0).toInt() : 0) + 1;
        read.clear();
        run(insertHeader, {number, e.entryDate, e.patientCode, e.doctorCode, e.drDeptCode, today, today, e.nextDays,
                           e.nextDate});
        int sno = 0;
        for (const ConsultationLine& l : e.lines)
            run(insertLine, {number, today, ++sno, l.diagnosisCode});
        unit.commit();
    }
    return bench::perSecond(entries, timer);
}

bool runEngine(const char* name, const Options& o) {
    tervian::testing::FreshDatabase fresh;
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.DbConn = fresh.connect();
    ctx.UserCode = 1;
    ctx.CompanyCode = 1;
    ctx.YearCode = 1;
    ctx.ShiftCode = 1;
    ctx.ShiftDate = runtime::dateText(QDate::currentDate());
    db::Database& db = *ctx.DbConn;
    generate(db, o.earlier);

    const bench::Rates rates = bench::alternatedRates(
        o.entries, [&](int n) { return recordsRate(db, n); }, [&](int n) { return bareRate(db, n); });
    ctx.DbConn.reset();
    return bench::reportRates(name, "consultations", rates, 0.5, "consultation");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
    o.entries = bench::option(args, "--entries", o.entries);
    o.earlier = bench::option(args, "--earlier", o.earlier);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, o); });
}
