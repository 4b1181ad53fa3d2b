// Saving a consultation: the diagnosis entry's header and three diagnosis lines, one
// transaction each, as the form's Save does it. Both sides send the same statements in
// the same round trips: the table's lock, the read of the largest number and the holds
// of the masters the entry names (its patient, doctor and department, and its diagnoses
// in one statement) in one, then the header and the lines (one statement) with the
// commit. The suite goes through ConsultationRecords, the bare side through the same
// statement texts with the same values bound; on PostgreSQL the round trips of one save
// of each side are counted and must be the same. The ratio is the records code's own
// cost and must stay at 0.9 or more: the sides do the same work.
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
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <vector>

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

// The same unit of work written straight against the engine, in the statements and round
// trips the records code sends.
class BareConsultation {
public:
    explicit BareConsultation(db::Database& db)
        : db_(db),
          lock_(db.dialect().lockTable(QStringLiteral("OP_Diagnosis"))),
          largest_(bench::largestNumberSql(db, "OP_Diagnosis", "Entryno", true)) {}

    int saveNew(const ConsultationEntry& e) {
        db::Transaction unit(db_);
        std::vector<db::Database::Statement> batch;
        if (!lock_.isEmpty())
            batch.push_back({lock_, {}});
        const size_t read = batch.size();
        batch.push_back({largest_, {1, 1}});
        const auto share = db::Transaction::RowLock::Share;
        batch.push_back(unit.rowLock(QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode = ?"), {e.patientCode},
                                     share));
        batch.push_back(unit.rowLock(QStringLiteral("Gen_Doctor"), QStringLiteral("Doctorcode = ?"), {e.doctorCode},
                                     share));
        batch.push_back(unit.rowLock(QStringLiteral("Gen_DrDept"), QStringLiteral("DrDeptcode = ?"), {e.drDeptCode},
                                     share));
        QVariantList codes;
        for (const ConsultationLine& l : e.lines)
            if (!codes.contains(l.diagnosisCode))
                codes << l.diagnosisCode;
        std::sort(codes.begin(), codes.end(), [](const QVariant& a, const QVariant& b) { return a.toInt() < b.toInt(); });
        batch.push_back({QStringLiteral("SELECT Diagnosiscode FROM Gen_Diagnosis WHERE Diagnosiscode IN (%1) ORDER BY "
                                        "Diagnosiscode")
                                 .arg(QStringLiteral("?, ").repeated(codes.size() - 1) + QStringLiteral("?"))
                             + unit.rowLockClauseFor(QStringLiteral("Gen_Diagnosis"), share),
                         codes});
        std::vector<QSqlQuery> results = db_.execTogether(batch);
        const int number = (results[read].next() ? results[read].value(0).toInt() : 0) + 1;
        for (size_t i = read + 1; i < read + 4; ++i)
            if (!results[i].next())
                throw std::runtime_error("a master the entry names is not there");
        int diagnoses = 0;
        while (results.back().next())
            ++diagnoses;
        if (diagnoses != codes.size())
            throw std::runtime_error("a diagnosis the entry names is not there");
        // The reads let go before the writes, as the suite's save lets go of its own.
        results.clear();
        const QDate today = QDate::currentDate();
        QDateTime at = e.entryDate;
        at.setTime(QTime(at.time().hour(), at.time().minute()));
        std::vector<db::Database::Statement> rows{
            {QStringLiteral("INSERT INTO OP_Diagnosis (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, "
                            "Doctorcode, DrDeptcode, Activeflag, Shift, Shiftdate, Createdby, Createddt, "
                            "NextConsulatingDays, NextConsulatingDate) "
                            "VALUES (?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?)"),
             {1, 1, number, at, e.patientCode, e.doctorCode, e.drDeptCode, 1, at.date(), 1, today, e.nextDays,
              e.nextDate}}};
        std::vector<QVariantList> lines;
        int sno = 0;
        for (const ConsultationLine& l : e.lines)
            lines.push_back({1, 1, number, at.date(), ++sno, l.diagnosisCode});
        db::Database::addRows(rows,
                              QStringLiteral("INSERT INTO OP_Diagnosisdtl (Companycode, Yearcode, Entryno, Entrydate, "
                                             "Sno, Diagnosiscode) VALUES "),
                              QStringLiteral("(?, ?, ?, ?, ?, ?)"), lines);
        db_.sendWithNext(rows);
        unit.commit();
        return number;
    }

private:
    db::Database& db_;
    QString lock_;
    QString largest_;
};

double bareRate(BareConsultation& bare, int entries) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < entries; ++i)
        if (bare.saveNew(entry(i)) <= 0)
            throw std::runtime_error("the consultation saved nothing");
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

    BareConsultation bare(db);
    bench::sameRoundTrips(
        db, name, "a consultation",
        [&] {
            ConsultationEntry e = entry(0);
            Save_NewConsultation(e);
        },
        [&] { bare.saveNew(entry(0)); });
    const bench::Rates rates = bench::alternatedRates(
        o.entries, [&](int n) { return recordsRate(db, n); }, [&](int n) { return bareRate(bare, n); });
    ctx.DbConn.reset();
    return bench::reportRates(name, "consultations", rates, 0.9, "consultation");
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
