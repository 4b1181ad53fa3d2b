// Saving a registration: a new patient with the day's visit, one transaction each, as
// the counter's Save does it. Both sides run the same statements on the same tables:
// the masters' check, the patient's number from the top of Gen_Patient's key under its
// lock, the patient, the visit's bill number and day count from the top of their keys
// under the lock of Gtr_Registration, and the visit (a patient just written has no visit,
// stay or removal to check); on PostgreSQL the numbers are kept by the server with the
// rows and the commit. The suite goes through PatientRecords, the bare side through the
// same statement texts with the same values bound, in the same round trips. The sides take 15 turns of 300 registrations; the ratio,
// the median of the turns' ratios, is the records code's own cost and its goal is 0.95 or
// more on PostgreSQL, 0.9 on SQLite.
//
//   tervian-bench-registration [--registrations N] [--patients P]
//
// The database first holds P earlier patients with a visit each. PostgreSQL runs when
// TERVIAN_TEST_PG_HOST/PORT/USER name a server (./test and bench/run-numbering start one).

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "runtime/Dates.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "shared/registration/PatientRecords.h"
#include "bench/BenchSupport.h"
#include "bench/hospital_day/BareRegistration.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>
#include <vector>

using namespace tervian;
using namespace tervian::registration;

namespace {

struct Options {
    int registrations = 4500;
    int patients = 50000;
};

registration::PatientParticulars particulars(int i) {
    PatientParticulars p;
    p.titleCode = 1;
    p.firstName = QStringLiteral("PATIENT %1").arg(i);
    p.lastName = QStringLiteral("FAMILY");
    p.age = QString::number(20 + i % 60);
    p.dob = QDate::currentDate().addYears(-(20 + i % 60));
    p.gender = i % 2 ? QStringLiteral("MALE") : QStringLiteral("FEMALE");
    p.maritalStatus = QStringLiteral("Single");
    p.mobile = QStringLiteral("98%1").arg(i, 8, 10, QLatin1Char('0'));
    p.doctorCode = 1 + i % 5;
    p.drDeptCode = 1;
    p.fee = db::Money::fromPaise(5000);
    return p;
}

// Earlier years of patients, each with one visit in an earlier year.
void generatePatients(db::Database& db, int patients) {
    db.exec(QStringLiteral("INSERT INTO Gen_Patient (Patientcode, Titlecode, Patientname, Age, Gender, Areacode, "
                           "Occupationcode, BloodGroupCode, Father_SpouseOccupation, Activeflag, IsCompany) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT i, 1, 'EARLIER PATIENT', '40', 'MALE', 0, 0, 0, 0, 1, 0 FROM n"),
            {patients});
    db.exec(QStringLiteral("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, "
                           "RegnDayCount, IsFollowup, Regnfees) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT 1, 0, i, i, ?, i % 300 + 1, 0, 50 FROM n"),
            {patients, QDate::currentDate().addYears(-1)});
}

double recordsRate(int registrations) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < registrations; ++i) {
        const PatientParticulars p = particulars(i);
        const SaveOutcome saved = PatientRecords::saveNewPatient(p, false, VisitDetails::of(p, false, false));
        if (saved.missing != PickedMaster::None || saved.patientCode <= 0)
            throw std::runtime_error("the registration was refused: it saved nothing");
    }
    return bench::perSecond(registrations, timer);
}

// The same unit of work written straight against the engine, in the statements and round
// trips the records code sends (bench/hospital_day/BareRegistration.h).
double bareRate(db::Database& db, int registrations) {
    bench::BareRegistration bare(db);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < registrations; ++i) {
        const PatientParticulars p = particulars(i);
        bench::BareVisitValues v;
        v.today = v.shiftDate = QDate::currentDate();  // a save's day is read as it saves, as the suite's is
        v.doctor = p.doctorCode;
        v.dept = p.drDeptCode;
        v.fee = p.fee;
        if (bare.saveNew(p, v) <= 0)
            throw std::runtime_error("the registration saved nothing");
    }
    return bench::perSecond(registrations, timer);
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
    runtime::Create_DefaultMasters();
    db.exec(QStringLiteral("INSERT INTO Gen_Title (Titlecode, Titledesc, IsDefault) VALUES (1, 'Mr.', 1)"));
    // The doctors and the department the registrations pick.
    db.exec(QStringLiteral("INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (1, 'GENERAL MEDICINE')"));
    for (int d = 1; d <= 5; ++d)
        db.exec(QStringLiteral("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (?, ?)"),
                {d, QStringLiteral("DOCTOR %1").arg(d)});
    generatePatients(db, o.patients);
    const double goal = db.engine() == db::Engine::Postgres ? 0.95 : 0.9;

    const bench::Rates rates = bench::alternatedRates(
        o.registrations, [&](int n) { return recordsRate(n); }, [&](int n) { return bareRate(db, n); }, 15);
    ctx.DbConn.reset();
    return bench::reportRates(name, "registrations", rates, goal, "registration");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
    o.registrations = bench::option(args, "--registrations", o.registrations);
    o.patients = bench::option(args, "--patients", o.patients);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, o); });
}
