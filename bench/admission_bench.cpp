// Admitting a patient: one transaction each, as the admission window's Save does it
// (the lock, the test for a current stay, the patient's name, the doctor and bed held, the
// admission, ledger and history numbers under their locks, the bed taken only while vacant,
// then the ledger, the admission row and the first history row with the commit). Printed
// beside the bare engine doing the same locks, holds, numbering, test, three inserts and
// bed update on the connection's own prepared statements, in the suite's two round trips
// (compared on PostgreSQL), in the same run; the ratio must stay at 0.5 or more.
//
//   tervian-bench-admissions [--admissions N] [--stays S]
//
// The database first holds S earlier, ended stays. PostgreSQL runs when
// TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "programs/ip/wards/StayRecords.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "bench/BenchSupport.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

using namespace tervian;
using db::Money;

namespace {

struct Options {
    int admissions = 1000;
    int stays = 20000;
};

// Beds and new patients enough for both sides' admissions, with the four of the round
// trips' comparison.
int admitted(const Options& o) { return 2 * o.admissions + 6; }

// Wards of 50 beds, enough beds and registered patients for every admission of the run,
// and earlier years of ended stays.
void generate(db::Database& db, const Options& o) {
    const int beds = admitted(o);
    db.exec(QStringLiteral("INSERT INTO IP_Wardsetup (Wardcode, Wardname) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT i, 'WARD ' || i FROM n"),
            {beds / 50 + 1});
    db.exec(QStringLiteral("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT i, 'B' || i, i / 50 + 1 FROM n"),
            {beds});
    db.exec(QStringLiteral("INSERT INTO Gen_Patient (Patientcode, Patientname, Activeflag) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT i, 'PATIENT ' || i, 1 FROM n"),
            {o.stays + beds});
    db.exec(QStringLiteral("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, DOA, IPNo, PatientCode, "
                           "Doctorcode, BedCode, Remarks, Activeflag, IsCompany, InsCmpCode, AdmissionStatus, "
                           "Ledgercode) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT 1, 2020, i, ?, i || '/2020-21', i, 1, i % 50 + 1, '', 1, 0, 0, 0, 0 FROM n"),
            {o.stays, QDateTime(QDate(2020, 6, 1), QTime(10, 0))});
}

double recordsRate(int admissions, int& next) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < admissions; ++i, ++next) {
        ip::AdmissionEntry e;
        e.patientCode = 1000000 + next;  // beyond the earlier stays
        e.patientName = QStringLiteral("PATIENT %1").arg(next);
        e.doctorCode = 1;
        e.bedCode = next;
        e.admittedAt = QDateTime::currentDateTime();
        ip::StayRecords::admit(e);
    }
    return bench::perSecond(admissions, timer);
}

// The same unit of work written straight against the engine in the suite's round trips:
// under the admissions' lock, with the transaction's start, the test for a current stay,
// the patient's name for the ledger, the doctor and the bed held, the stay's number, the
// ledgers' lock with the ledger's number, the bed's update and the history's lock with its
// number; the ledger, the stay and the history's row with the commit.
double bareRate(db::Database& db, int admissions, int& next) {
    const bool postgres = db.engine() == db::Engine::Postgres;
    const QString current = QStringLiteral("SELECT COUNT(*) FROM IP_Admission WHERE PatientCode = ? AND AdmissionStatus = 1");
    const QString patientName = QStringLiteral("SELECT Patientname FROM Gen_Patient WHERE Patientcode = ?");
    const QString doctorThere = QStringLiteral("SELECT 1 FROM Gen_Doctor WHERE Doctorcode = ?");
    const QString bedThere =
        QStringLiteral("SELECT 1 FROM IP_BedSetup WHERE Bedcode = ?") + (postgres ? QStringLiteral(" FOR SHARE") : QString());
    const QString largestAdmission = bench::largestNumberSql(db, "IP_Admission", "Admission_No", true);
    const QString largestLedger = bench::largestNumberSql(db, "Acc_Ledger", "Ledgercode", false);
    const QString largestEntry = bench::largestNumberSql(db, "IP_BedTransfer", "Entryno", true);
    const auto& dialect = db.dialect();
    const QString lockAdmission = dialect.lockTable(QStringLiteral("IP_Admission"));
    const QString lockLedger = dialect.lockTable(QStringLiteral("Acc_Ledger"));
    const QString lockHistory = dialect.lockTable(QStringLiteral("IP_BedTransfer"));
    const QDate today = QDate::currentDate();
    // A lock where the engine takes one, then the read of the series' largest number: the
    // read's place in the batch.
    const auto numbered = [](std::vector<db::Database::Statement>& batch, const QString& lock, const QString& largest,
                             const QVariantList& values) {
        if (!lock.isEmpty())
            batch.push_back({lock, {}});
        batch.push_back({largest, values});
        return batch.size() - 1;
    };
    const auto nextAt = [](std::vector<QSqlQuery>& read, size_t at) {
        return (read[at].next() ? read[at].value(0).toInt() : 0) + 1;
    };
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < admissions; ++i, ++next) {
        const int patient = 1000000 + next;
        db::Transaction unit(db);
        // The admissions' lock leads the round trip, then the doctor's table shared, as every
        // save naming a doctor shares it.
        if (!lockAdmission.isEmpty())
            db.sendWithNext({{lockAdmission, {}}});
        if (postgres)
            db.shareWithNext(QStringLiteral("Gen_Doctor"));
        std::vector<db::Database::Statement> batch{
            {current, {patient}}, {patientName, {patient}}, {doctorThere, {1}}, {bedThere, {next}}};
        const size_t admission = numbered(batch, {}, largestAdmission, {1, 2024});
        const size_t ledgerAt = numbered(batch, lockLedger, largestLedger, {});
        batch.push_back({QStringLiteral("UPDATE IP_BedSetup SET OccupiedStatus = 1, Patientcode = ? "
                                        "WHERE Bedcode = ? AND OccupiedStatus = 0"),
                         {patient, next}});
        const size_t taken = batch.size() - 1;
        const size_t entryAt = numbered(batch, lockHistory, largestEntry, {1, 2024});
        std::vector<QSqlQuery> read = db.execTogether(batch);
        if (!read[0].next() || read[0].value(0).toInt() > 0)
            throw std::runtime_error("patient admitted");
        const QString name = read[1].next() ? read[1].value(0).toString() : QString();
        if (!read[2].next() || !read[3].next())
            throw std::runtime_error("doctor or bed gone");
        const int number = nextAt(read, admission);
        const QString ipNo = ip::ipNumber(number, 2024);
        const int ledger = nextAt(read, ledgerAt);
        if (read[taken].numRowsAffected() != 1)
            throw std::runtime_error("bed taken");
        const int entry = nextAt(read, entryAt);
        const QDateTime now = QDateTime::currentDateTime();
        db.sendWithNext(
            {{QStringLiteral("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Remarks, Groupcode, OP_Type, OP_Balance, "
                             "Activeflag, Createdby, Createddt) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?)"),
              {ledger, name + QStringLiteral("-") + ipNo,
               QStringLiteral("Patient code: %1IP No %2").arg(patient).arg(ipNo), 27, QStringLiteral("Dr."),
               Money().toVariant(), 1, today}},
             {QStringLiteral("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, DOA, IPNo, PatientCode, "
                             "Doctorcode, BedCode, Remarks, Activeflag, IsCompany, InsCmpCode, AdmissionStatus, Shift, "
                             "Shiftdate, Ledgercode, Createdby, Createddt) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, 1, ?, ?, ?, ?, ?)"),
              {1, 2024, number, now, ipNo, patient, 1, next, QStringLiteral(""), 0, 0, 1, today, ledger, 1, today}},
             {QStringLiteral("INSERT INTO IP_BedTransfer (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, IPno, "
                             "Tr_FromDate, Bedcode, OccupiedStatus, AdmissionStatus, Remarks, Activeflag, Shift, "
                             "Shiftdate, Createdby, Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, 1, ?, 1, ?, ?, ?, ?)"),
              {1, 2024, entry, today, patient, ipNo, now, next, QStringLiteral(""), 1, today, 1, today}}});
        unit.commit();
    }
    return bench::perSecond(admissions, timer);
}

bool runEngine(const char* name, const Options& o) {
    tervian::testing::FreshDatabase fresh;
    db::Database& db = bench::signIn(fresh, 2024);
    runtime::Create_DefaultMasters();
    bench::seedDayMasters(db);
    generate(db, o);
    // Patients 1000000 + n for the run's admissions.
    db.exec(QStringLiteral("INSERT INTO Gen_Patient (Patientcode, Patientname, Activeflag) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT 1000000 + i, 'PATIENT ' || i, 1 FROM n"),
            {admitted(o)});
    int next = 1;
    bench::sameRoundTrips(
        db, name, "an admission", [&] { recordsRate(1, next); }, [&] { bareRate(db, 1, next); });
    const bench::Rates rates = bench::alternatedRates(
        o.admissions, [&](int n) { return recordsRate(n, next); }, [&](int n) { return bareRate(db, n, next); });
    runtime::loginContext().DbConn.reset();
    return bench::reportRates(name, "admissions", rates, 0.5, "admission");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    o.admissions = bench::option(app.arguments(), "--admissions", o.admissions);
    o.stays = bench::option(app.arguments(), "--stays", o.stays);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, o); });
}
