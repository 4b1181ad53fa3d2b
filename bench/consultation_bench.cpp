// Saving a consultation: the diagnosis entry's header and three diagnosis lines, one
// transaction each, the number taken under the table lock as the form's Save does it.
// Printed beside the bare engine writing the same rows with the same locked numbering
// and prepared statements in the same run; the ratio is the records code's own cost
// and must stay at 0.5 or more.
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
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

using namespace tervian;
using namespace tervian::op;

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
    db.exec(QStringLiteral("INSERT INTO OP_Diagnosis (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, "
                           "Doctorcode, DrDeptcode, Activeflag) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT 1, 1, i, ?, i % 500 + 1, 1, 1, 1 FROM n"),
            {earlier, QDateTime(QDate::currentDate().addDays(-200), QTime(9, 0))});
}

double recordsRate(db::Database& db, int entries) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < entries; ++i) {
        ConsultationEntry e = entry(i);
        db::Transaction unit(db);
        Save_Consultation(e, nextConsultationNo());
        unit.commit();
    }
    return entries * 1000.0 / std::max<qint64>(1, timer.elapsed());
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
    QSqlQuery maxEntry = prepare("SELECT MAX(Entryno) FROM OP_Diagnosis WHERE Yearcode = ? AND Companycode = ?");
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
        if (!lock.isEmpty())
            db.exec(lock);
        run(maxEntry, {1, 1});
        maxEntry.next();
        const int number = maxEntry.value(0).toInt() + 1;
        maxEntry.finish();
        run(insertHeader, {number, e.entryDate, e.patientCode, e.doctorCode, e.drDeptCode, today, today, e.nextDays,
                           e.nextDate});
        int sno = 0;
        for (const ConsultationLine& l : e.lines)
            run(insertLine, {number, today, ++sno, l.diagnosisCode});
        unit.commit();
    }
    return entries * 1000.0 / std::max<qint64>(1, timer.elapsed());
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

    // Alternate halves so that neither side profits from a warmer cache or a shorter table.
    const int half = std::max(1, o.entries / 2);
    double records = recordsRate(db, half);
    double bare = bareRate(db, half);
    records = (records + recordsRate(db, half)) / 2;
    bare = (bare + bareRate(db, half)) / 2;
    const double ratio = bare > 0 ? records / bare : 0;
    std::printf("%-10s consultations/s  records %8.1f   bare engine %8.1f   ratio %.2f %s\n", name, records, bare,
                ratio, ratio >= 0.5 ? "" : "(below 0.5)");
    std::fflush(stdout);
    ctx.DbConn.reset();
    return ratio >= 0.5;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--entries"))
            o.entries = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--earlier"))
            o.earlier = args[i + 1].toInt();
    }
    bool ok = true;
    qputenv("TERVIAN_TEST_ENGINE", "sqlite");
    ok = runEngine("sqlite", o) && ok;
    if (tervian::testing::postgresConfigured()) {
        qputenv("TERVIAN_TEST_ENGINE", "postgres");
        ok = runEngine("postgres", o) && ok;
    } else {
        std::printf("postgres   skipped: no server (TERVIAN_TEST_PG_HOST/PORT/USER)\n");
    }
    return ok ? 0 : 1;
}
