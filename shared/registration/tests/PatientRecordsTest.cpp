#include "RegistrationFixture.h"

#include "platform/db/Database.h"
#include "platform/db/SchemaUpgrade.h"
#include "schema/Schema.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"
#include "testing/OtherDesk.h"
#include "testing/PgRelay.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlRecord>
#include <QSqlQuery>
#include <functional>
#include <iostream>

using namespace tervian;
using namespace tervian::registration;
using tervian::db::Money;

namespace {

class PatientRecordsTest : public registration::testing::RegistrationTest {};

QDate day(int offset) { return QDate(2026, 3, 10).addDays(offset); }

TEST_F(PatientRecordsTest, NumbersFollowTheirSeries) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_EQ(PatientRecords::nextPatientCode(), 1);
    PatientRecords::setClock([] { return day(0); });
    struct Step {
        int company, year, dayOffset;
        int patient, billNo, dayCount;
    };
    // First of the table, of the day, of the company and year; a new day restarts the
    // day numbers but not the visit numbers; another company or year counts apart.
    const Step steps[] = {
        {1, 1, 0, 1, 1, 1}, {1, 1, 0, 2, 2, 2}, {1, 1, 1, 3, 3, 1}, {1, 1, 1, 4, 4, 2},
        {2, 1, 1, 5, 1, 1}, {1, 2, 1, 6, 1, 1}, {1, 1, 1, 7, 5, 3},
    };
    for (const Step& s : steps) {
        runtime::loginContext().CompanyCode = qint16(s.company);
        runtime::loginContext().YearCode = qint16(s.year);
        PatientRecords::setClock([s] { return day(s.dayOffset); });
        const PatientParticulars p = patient(QStringLiteral("P%1").arg(s.patient));
        const SaveOutcome saved = PatientRecords::saveNewPatient(p, false, visitOf(p));
        EXPECT_EQ(saved.patientCode, s.patient);
        EXPECT_EQ(saved.visit, VisitOutcome::Registered);
        EXPECT_EQ(saved.billNo, s.billNo) << s.patient;
        EXPECT_EQ(saved.dayCount, s.dayCount) << s.patient;
    }
    // The machine's date for the visit, the working date for the counters.
    runtime::loginContext().ShiftDate = QStringLiteral("09/03/2026");
    runtime::loginContext().CompanyCode = 1;
    runtime::loginContext().YearCode = 1;
    const PatientParticulars p = patient(QStringLiteral("LATE"));
    const SaveOutcome saved = PatientRecords::saveNewPatient(p, false, visitOf(p));
    const QVariantMap visit = row("SELECT Regndate, Shiftdate, Shift, Createdby FROM Gtr_Registration WHERE Patientcode = ?",
                                  {saved.patientCode});
    EXPECT_EQ(visit.value("regndate").toDate(), day(1));
    EXPECT_EQ(visit.value("shiftdate").toDate(), QDate(2026, 3, 9));
    EXPECT_EQ(visit.value("shift").toInt(), 1);
}

// A registration whose commit's answer was lost with the connection while the commit went
// through was told as not stored; it is told saved, with the numbers the rows it wrote
// hold (read back from them, not the largest of the table), and a visit another counter
// registered first stays told as there.
TEST_F(PatientRecordsTest, ASaveWhoseCommitsAnswerIsLostTellsTheNumbersItStored) {
    TERVIAN_REQUIRE_ENGINE();
    if (tervian::testing::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "the relay stands between the program and a PostgreSQL server";
    PatientRecords::setClock([] { return day(0); });
    tervian::testing::RelayedDbConn relayed(database().settings());
    tervian::testing::PgRelay& relay = relayed.relay();
    db::Database& direct = relayed.direct();
    const auto storedVisit = [&](qint32 code, int dayOffset) {
        return QVariantList{
            direct.scalar("SELECT Billno FROM Gtr_Registration WHERE Patientcode = ? AND Regndate = ?",
                          {code, day(dayOffset)}),
            direct.scalar("SELECT RegnDayCount FROM Gtr_Registration WHERE Patientcode = ? AND Regndate = ?",
                          {code, day(dayOffset)})};
    };
    const PatientParticulars first = patient(QStringLiteral("FIRST"));
    PatientRecords::saveNewPatient(first, false, visitOf(first));

    const PatientParticulars p = patient(QStringLiteral("ANSWER LOST"));
    relay.dropAnswerOfCommit();
    const SaveOutcome saved = PatientRecords::saveNewPatient(p, false, visitOf(p));
    EXPECT_EQ(relay.faultsDone(), 1);
    const qint32 code = direct.scalar("SELECT Patientcode FROM Gen_Patient WHERE Patientname = ?", {p.firstName}).toInt();
    EXPECT_EQ(saved.patientCode, code);
    EXPECT_EQ(saved.visit, VisitOutcome::Registered);
    EXPECT_EQ((QVariantList{saved.billNo, saved.dayCount}), storedVisit(code, 0));

    const PatientParticulars alone = patient(QStringLiteral("ALONE"));
    relay.dropAnswerOfCommit();
    const SaveOutcome aloneSaved = PatientRecords::saveNewPatient(alone, false, std::nullopt);
    EXPECT_EQ(relay.faultsDone(), 2);
    EXPECT_EQ(aloneSaved.patientCode,
              direct.scalar("SELECT Patientcode FROM Gen_Patient WHERE Patientname = ?", {alone.firstName}).toInt());

    PatientRecords::setClock([] { return day(1); });
    PatientRecords::registerVisit(1, visitOf(first));  // another counter's visit of the day first
    relay.dropAnswerOfCommit();
    const SaveOutcome visit = PatientRecords::registerVisit(code, visitOf(p));
    EXPECT_EQ(relay.faultsDone(), 3);
    EXPECT_EQ(visit.visit, VisitOutcome::Registered);
    EXPECT_EQ((QVariantList{visit.billNo, visit.dayCount}), storedVisit(code, 1));
    relay.dropAnswerOfCommit();
    EXPECT_EQ(PatientRecords::registerVisit(code, visitOf(p)).visit, VisitOutcome::AlreadyRegistered);
    EXPECT_EQ(direct.scalar("SELECT COUNT(*) FROM Gtr_Registration WHERE Patientcode = ?", {code}).toInt(), 2);
}

TEST_F(PatientRecordsTest, WritesEveryColumnAndKeepsTheFeeExact) {
    TERVIAN_REQUIRE_ENGINE();
    PatientParticulars p = patient(QStringLiteral("ANU"));
    p.fee = Money::fromString(QStringLiteral("12.50"));
    p.isFree = true;
    p.insCmpCode = 1;
    p.ageType = 2;
    p.category = QStringLiteral("M");
    const SaveOutcome saved = PatientRecords::saveNewPatient(p, true, VisitDetails::of(p, true, true));
    const QVariantMap stored = row("SELECT * FROM Gen_Patient WHERE Patientcode = ?", {saved.patientCode});
    EXPECT_EQ(Money::fromVariant(stored.value("regnfees")).toString(), "12.50");
    EXPECT_EQ(stored.value("patientname").toString(), "ANU");
    EXPECT_EQ(stored.value("dob").toDate(), p.dob);
    EXPECT_EQ(stored.value("isfree").toInt(), 1);
    EXPECT_EQ(stored.value("iscompany").toInt(), 1);
    EXPECT_EQ(stored.value("inscmpcode").toInt(), 1);
    EXPECT_EQ(stored.value("agetype").toInt(), 2);
    EXPECT_EQ(stored.value("pat_category").toString(), "M");
    EXPECT_EQ(stored.value("activeflag").toInt(), 1);
    const QVariantMap visit = row("SELECT * FROM Gtr_Registration WHERE Patientcode = ?", {saved.patientCode});
    EXPECT_EQ(Money::fromVariant(visit.value("regnfees")).toString(), "12.50");
    EXPECT_EQ(visit.value("isfree").toInt(), 1);
    EXPECT_EQ(visit.value("iscompany").toInt(), 1);
    EXPECT_EQ(visit.value("inscmpcode").toInt(), 1);
    EXPECT_EQ(visit.value("isfollowup").toInt(), 1);
    EXPECT_EQ(visit.value("doctorcode").toInt(), 1);
    EXPECT_EQ(visit.value("drdeptcode").toInt(), 1);

    // A change keeps how and when the patient was created.
    p.firstName = QStringLiteral("ANU MARY");
    p.insCmpCode = 0;
    EXPECT_TRUE(PatientRecords::updatePatient(saved.patientCode, p));
    // A patient removed at another counter is not reported as changed.
    EXPECT_FALSE(PatientRecords::updatePatient(saved.patientCode + 1, p));
    const QVariantMap changed = row("SELECT * FROM Gen_Patient WHERE Patientcode = ?", {saved.patientCode});
    EXPECT_EQ(changed.value("patientname").toString(), "ANU MARY");
    EXPECT_EQ(changed.value("iscompany").toInt(), 1);
    EXPECT_EQ(changed.value("inscmpcode").toInt(), 0);
    EXPECT_EQ(changed.value("modifiedby").toInt(), 1);
    EXPECT_EQ(changed.value("shift").toInt(), 1);
}

TEST_F(PatientRecordsTest, LoadGivesBackWhatWasSaved) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Citycode) VALUES (2, 'KALPATHY', 1)");
    PatientParticulars p = patient(QStringLiteral("ശ്രീദേവി"));
    p.titleCode = 1;
    p.lastName = QStringLiteral("NAIR");
    p.age = QStringLiteral("41");
    p.ageType = 3;
    p.gender = QStringLiteral("FEMALE");
    p.maritalStatus = QStringLiteral("Married");
    p.occupationCode = 2;
    p.fatherSpouse = QStringLiteral("RAMAN");
    p.fatherOccupationCode = 1;
    p.doorNo = QStringLiteral("12/B");
    p.street = QStringLiteral("TEMPLE ROAD");
    p.areaCode = 2;
    p.phone = QStringLiteral("0491 22");
    p.mobile = QStringLiteral("98470");
    p.email = QStringLiteral("a@b.in");
    p.doctorCode = 2;
    p.drDeptCode = 2;
    p.isFree = true;
    p.fee = Money::fromString(QStringLiteral("1234.05"));
    p.insCmpCode = 1;
    p.category = QStringLiteral("Os");
    const qint32 code = PatientRecords::saveNewPatient(p, true, std::nullopt).patientCode;
    const std::optional<PatientParticulars> loaded = PatientRecords::load(code);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(*loaded == p);
    EXPECT_EQ(loaded->firstName, p.firstName);
    EXPECT_EQ(loaded->fee, p.fee);

    // Nulls stored by other writers arrive as the form expects them.
    db().exec("UPDATE Gen_Patient SET RegnFees = NULL, Pat_Category = NULL, AgeType = NULL, DOB = NULL, "
              "Doctorcode = NULL WHERE Patientcode = ?",
              {code});
    const std::optional<PatientParticulars> nulls = PatientRecords::load(code);
    ASSERT_TRUE(nulls);
    EXPECT_FALSE(nulls->hasFee);
    EXPECT_TRUE(nulls->fee.isZero());
    EXPECT_TRUE(nulls->category.isNull());
    EXPECT_EQ(nulls->ageType, 0);
    EXPECT_FALSE(nulls->dob.isValid());
    EXPECT_EQ(nulls->doctorCode, 0);

    EXPECT_FALSE(PatientRecords::load(code + 1)) << "no such patient";
}

TEST_F(PatientRecordsTest, AVisitTodayOrAnAdmissionInForceRefusesTheNextVisit) {
    TERVIAN_REQUIRE_ENGINE();
    PatientRecords::setClock([] { return day(0); });
    const PatientParticulars p = patient(QStringLiteral("RAVI"));
    const qint32 code = PatientRecords::saveNewPatient(p, false, visitOf(p)).patientCode;
    EXPECT_EQ(PatientRecords::registerVisit(code, visitOf(p)).visit, VisitOutcome::AlreadyRegistered);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gtr_Registration WHERE Patientcode = ?", {code}), 1);

    PatientRecords::setClock([] { return day(1); });
    db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, PatientCode, AdmissionStatus, IsDischarge) "
              "VALUES (1, 1, 1, ?, 1, 0)", {code});
    EXPECT_EQ(PatientRecords::registerVisit(code, visitOf(p)).visit, VisitOutcome::AlreadyRegistered);

    // Discharged: registered again, and every admission of the patient becomes admissible.
    db().exec("UPDATE IP_Admission SET AdmissionStatus = 0, IsDischarge = 1 WHERE PatientCode = ?", {code});
    db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, PatientCode, AdmissionStatus, IsDischarge) "
              "VALUES (2, 5, 1, ?, 0, 1)", {code});
    const SaveOutcome again = PatientRecords::registerVisit(code, visitOf(p));
    EXPECT_EQ(again.visit, VisitOutcome::Registered);
    EXPECT_EQ(again.dayCount, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission WHERE PatientCode = ? AND IsDischarge = 0", {code}), 2);
}

// A follow-up of a patient who has no discharged stay used to send the clearing of the
// stays' marks anyway: finding no row, it still waited for the admissions' table while an
// admission or a transfer held it, and held the patient table, which every registration
// and laboratory counter needs, all that while. It now clears marks only where there are
// some, and a discharged patient's marks still go (the test above).
TEST_F(PatientRecordsTest, AFollowUpWithoutADischargedStayNeverWaitsForTheAdmissionsTable) {
    TERVIAN_REQUIRE_ENGINE();
    if (db().engine() != db::Engine::Postgres)
        GTEST_SKIP() << "SQLite takes one writer at a time";
    PatientRecords::setClock([] { return day(0); });
    const PatientParticulars p = patient(QStringLiteral("NEVER ADMITTED"));
    const qint32 code = PatientRecords::saveNewPatient(p, false, std::nullopt).patientCode;
    tervian::testing::OtherDesk admission(
        database(), {QStringLiteral("IP_Admission")}, [](db::Database&) {}, 400, [code](db::Database& d) {
            // The visit below is saved while this desk still holds the table.
            if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM Gtr_Registration WHERE Patientcode = ?"), {code})
                    .toInt()
                != 1)
                throw std::runtime_error("the visit waited for the admissions' table");
        });
    EXPECT_EQ(PatientRecords::registerVisit(code, visitOf(p)).visit, VisitOutcome::Registered);
    EXPECT_EQ(admission.finish(), "");
    PatientRecords::setClock({});
}

// A follow-up takes the visits' table only in its commit's round trip: a visit of the same
// patient that another counter is saving at that moment, unseen by the follow-up's tests,
// is found there, and the follow-up writes nothing and tells the visit as there.
TEST_F(PatientRecordsTest, AFollowUpCrossingAVisitOfTheSamePatientAtAnotherCounterWritesNone) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    PatientRecords::setClock([] { return day(0); });
    const PatientParticulars p = patient(QStringLiteral("TWO DESKS"));
    const qint32 code = PatientRecords::saveNewPatient(p, false, std::nullopt).patientCode;
    db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, PatientCode, AdmissionStatus, IsDischarge) "
              "VALUES (1, 1, 1, ?, 0, 1)", {code});
    tervian::testing::OtherDesk other(database(), {QStringLiteral("Gtr_Registration")}, [code](db::Database& d) {
        d.exec(QStringLiteral("INSERT INTO Gtr_Registration (Companycode, Yearcode, Patientcode, Billno, Regndate, "
                              "RegnDayCount) VALUES (1, 1, ?, 1, ?, 1)"),
               {code, day(0)});
    });
    EXPECT_EQ(PatientRecords::registerVisit(code, visitOf(p)).visit, VisitOutcome::AlreadyRegistered);
    EXPECT_EQ(other.finish(), "");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gtr_Registration WHERE Patientcode = ?", {code}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission WHERE PatientCode = ? AND IsDischarge = 0", {code}), 0)
        << "the stay's mark is cleared by a visit written alone";
    const SaveOutcome next = [&] {
        PatientRecords::setClock([] { return day(1); });
        return PatientRecords::registerVisit(code, visitOf(p));
    }();
    EXPECT_EQ(next.visit, VisitOutcome::Registered);
    EXPECT_EQ(next.billNo, 2);
    EXPECT_EQ(next.dayCount, 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission WHERE PatientCode = ? AND IsDischarge = 0", {code}), 1);
    PatientRecords::setClock({});
}

// Used to wait for a counter numbering a new patient: the follow-up took the patient table
// whole, and its visit's reference to its patient waited for the table's lock too.
TEST_F(PatientRecordsTest, AFollowUpDoesNotWaitForACounterNumberingAPatient) {
    TERVIAN_REQUIRE_ENGINE();
    if (db().engine() != db::Engine::Postgres)
        GTEST_SKIP() << "SQLite takes one writer at a time";
    PatientRecords::setClock([] { return day(0); });
    const PatientParticulars p = patient(QStringLiteral("RETURNING"));
    const qint32 code = PatientRecords::saveNewPatient(p, false, std::nullopt).patientCode;
    tervian::testing::OtherDesk numbering(
        database(), {},
        [](db::Database& d) {
            // The patient table's lock as a new patient's numbering takes it.
            db::Transaction unit(d);
            std::vector<db::Database::Statement> lock;
            unit.addTableLock(lock, QStringLiteral("Gen_Patient"), runtime::numberingLock(QStringLiteral("Gen_Patient")));
            d.execTogether(lock);
            unit.commit();
        },
        400,
        [code](db::Database& d) {
            if (d.scalar(QStringLiteral("SELECT COUNT(*) FROM Gtr_Registration WHERE Patientcode = ?"), {code}).toInt()
                != 1)
                throw std::runtime_error("the follow-up waited for the patient table");
        });
    EXPECT_EQ(PatientRecords::registerVisit(code, visitOf(p)).visit, VisitOutcome::Registered);
    EXPECT_EQ(numbering.finish(), "");
    PatientRecords::setClock({});
}

// The tables a registration numbers are held from the round trip that takes their locks
// to the commit: for the server's own work in the commit's round trip, a new patient's
// tables and a follow-up's visits' table alike (they used to be held over a second one,
// waiting for the client).
TEST_F(PatientRecordsTest, ARegistrationsTablesAreHeldForNoClientRoundTrip) {
    TERVIAN_REQUIRE_ENGINE();
    if (db().engine() != db::Engine::Postgres)
        GTEST_SKIP() << "round trips are counted on PostgreSQL";
    const struct {
        const char* what;
        std::function<void(int)> save;
        qint64 locked;
    } saves[] = {
        {"a new patient with a visit",
         [this](int round) {
             const PatientParticulars p = patient(QStringLiteral("WITH VISIT %1").arg(round));
             EXPECT_GT(PatientRecords::saveNewPatient(p, false, visitOf(p)).billNo, 0);
         },
         1},
        {"a new patient alone",
         [this](int round) {
             EXPECT_GT(PatientRecords::saveNewPatient(patient(QStringLiteral("ALONE %1").arg(round)), false, std::nullopt)
                           .patientCode,
                       0);
         },
         1},
        {"a follow-up",
         [this](int round) {
             PatientRecords::setClock([round] { return day(10 + round); });
             EXPECT_EQ(PatientRecords::registerVisit(1, visitOf(patient("ALONE 0"))).visit, VisitOutcome::Registered);
             PatientRecords::setClock({});
         },
         1},
    };
    for (const auto& s : saves) {
        for (int round = 0; round < 2; ++round) {  // the first prepares the statements
            s.save(round);
            if (round == 1) {
                EXPECT_EQ(db().lockedTrips(), s.locked) << s.what;
            }
        }
    }
}

// Every registration checks the patient's visits of the day: the check must read that
// patient's rows through the index that starts with the patient, not the whole day's
// visits of the company and year.
TEST_F(PatientRecordsTest, TheDaysVisitCheckReadsThePatientsOwnRows) {
    TERVIAN_REQUIRE_ENGINE();
    PatientRecords::setClock([] { return day(0); });
    const bool sqlite = db().engine() == db::Engine::Sqlite;
    const char* numbers = "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) ";
    db().exec(QString::fromLatin1(numbers) + "INSERT INTO Gen_Patient (Patientcode, Patientname, Activeflag) "
              "SELECT 1000 + i, 'P' || i, 1 FROM n");
    db().exec(QString::fromLatin1(numbers) + "INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, "
              "Regndate, RegnDayCount) SELECT 1, 1, i, 1000 + i, ?, i FROM n", {day(0)});
    // SQLite as the hospitals' files are, without statistics, where the day's index won;
    // PostgreSQL with the statistics its autovacuum gathers.
    if (!sqlite)
        db().exec("ANALYZE Gtr_Registration");
    const QString sql = PatientRecords::visitOrAdmissionStatement();
    QSqlQuery rows = db().exec((sqlite ? "EXPLAIN QUERY PLAN " : "EXPLAIN ") + sql,
                               PatientRecords::visitOrAdmissionValues(1500));
    QString plan;
    while (rows.next())
        plan += rows.value(sqlite ? 3 : 0).toString() + "\n";
    std::cout << plan.toStdString();
    EXPECT_TRUE(plan.contains("ix_gtr_registration_patientday")) << plan.toStdString();
    EXPECT_FALSE(plan.contains("ix_gtr_registration_daycount")) << plan.toStdString();
    // And it still finds the visit, in the login's company and year only.
    EXPECT_TRUE(PatientRecords::hasVisitOrAdmission(1500));
    runtime::loginContext().YearCode = 2;
    EXPECT_FALSE(PatientRecords::hasVisitOrAdmission(1500));
}

TEST_F(PatientRecordsTest, AFailedVisitLeavesNoPatientBehind) {
    TERVIAN_REQUIRE_ENGINE();
    // The visit's statements fail after the patient row went in.
    tervian::testing::refuseWrites(db(), "INSERT", "Gtr_Registration");
    const PatientParticulars p = patient(QStringLiteral("LOST"));
    EXPECT_THROW(PatientRecords::saveNewPatient(p, false, visitOf(p)), std::exception);
    EXPECT_EQ(rows("Gen_Patient"), 0);
    EXPECT_EQ(rows("Gtr_Registration"), 0);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// A new patient's save waits for its own client once under the patient table's lock: its
// start with both tables' locks, the code, the masters' check, the visit's bill number and
// day's count, then the patient's row and the visit with the commit; a row refused in that
// batch takes the whole save back.
TEST_F(PatientRecordsTest, ANewPatientsRowsTravelWithTheCommitAndFailWhole) {
    TERVIAN_REQUIRE_ENGINE();
    if (db().engine() == db::Engine::Postgres) {
        for (int round = 0; round < 2; ++round) {  // the first prepares the statements
            const PatientParticulars p = patient(QStringLiteral("COUNTED %1").arg(round));
            const qint64 before = db().roundTrips();
            PatientRecords::saveNewPatient(p, false, visitOf(p));
            if (round == 1) {
                EXPECT_EQ(db().roundTrips() - before, 2);
            }
        }
    }
    const int patients = rows("Gen_Patient"), visits = rows("Gtr_Registration");
    tervian::testing::refuseWrites(db(), "INSERT", "Gen_Patient");
    const PatientParticulars p = patient(QStringLiteral("REFUSED"));
    EXPECT_THROW(PatientRecords::saveNewPatient(p, false, visitOf(p)), std::exception);
    EXPECT_EQ(rows("Gen_Patient"), patients);
    EXPECT_EQ(rows("Gtr_Registration"), visits);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// An earlier patient's visit takes both locks, reads its numbers and makes both of its
// tests in one round trip, with its start: that, and the visit with the stays' mark and the
// commit.
TEST_F(PatientRecordsTest, AFollowUpsLocksAndTestsTravelTogether) {
    TERVIAN_REQUIRE_ENGINE();
    if (db().engine() != db::Engine::Postgres)
        GTEST_SKIP() << "round trips are counted on PostgreSQL";
    for (int round = 0; round < 2; ++round) {  // the first prepares the statements
        PatientRecords::setClock([round] { return day(round); });
        const PatientParticulars p = patient(QStringLiteral("RETURNING %1").arg(round));
        const qint32 code = PatientRecords::saveNewPatient(p, false, std::nullopt).patientCode;
        const qint64 before = db().roundTrips();
        EXPECT_EQ(PatientRecords::registerVisit(code, visitOf(p)).visit, VisitOutcome::Registered);
        if (round == 1) {
            EXPECT_EQ(db().roundTrips() - before, 2);
        }
    }
    PatientRecords::setClock({});
}

// Used to write a visit of a patient who did not exist (code 0, a mistyped code, or a
// patient removed meanwhile at another counter).
TEST_F(PatientRecordsTest, AVisitNamesAnExistingPatient) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 code = PatientRecords::saveNewPatient(patient("GONE"), false, std::nullopt).patientCode;
    ASSERT_EQ(PatientRecords::deletePatient(code), DeleteOutcome::Deleted);
    for (const qint32 missing : {0, code, 999}) {
        SCOPED_TRACE(missing);
        EXPECT_EQ(PatientRecords::registerVisit(missing, visitOf(patient("GONE"))).visit, VisitOutcome::NoSuchPatient);
    }
    EXPECT_EQ(rows("Gtr_Registration"), 0);
    // The table refuses it too, whoever writes it.
    EXPECT_THROW(db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode) "
                           "VALUES (1, 1, 1, 999)"),
                 db::DbError);
}

// Visits written before the reference existed keep their rows; those of no patient
// stop naming one.
TEST(RegistrationUpgrade, KeepsEarlierVisitsAndClearsCodesOfNoPatient) {
    TERVIAN_REQUIRE_ENGINE();
    tervian::testing::FreshDatabase fresh;
    auto db = fresh.connect(false);
    std::vector<tervian::db::SchemaStep> earlier;
    for (const auto& step : tervian::schema::steps())
        if (step.version < 80)
            earlier.push_back(step);
    tervian::db::SchemaUpgrade::apply(*db, earlier);
    db->exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Areacode, Occupationcode, Father_SpouseOccupation, "
             "BloodGroupCode) VALUES (7, 'KNOWN', NULL, NULL, NULL, NULL)");
    db->exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, RegnDayCount) "
             "VALUES (1, 1, 1, 7, 1), (1, 1, 2, 0, 2), (1, 1, 3, 999, 3)");
    tervian::schema::upgrade(*db);
    QStringList visits;
    for (QSqlQuery q = db->exec("SELECT Billno, Patientcode FROM Gtr_Registration ORDER BY Billno"); q.next();)
        visits << q.value(0).toString() + "=" + (q.value(1).isNull() ? QString("null") : q.value(1).toString());
    EXPECT_EQ(visits, (QStringList{"1=7", "2=null", "3=null"}));
    EXPECT_THROW(db->exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode) "
                          "VALUES (1, 1, 4, 999)"),
                 tervian::db::DbError);
}

TEST_F(PatientRecordsTest, ADeleteIsRefusedWhileOtherRecordsNameThePatient) {
    TERVIAN_REQUIRE_ENGINE();
    const PatientParticulars p = patient(QStringLiteral("GONE"));
    const qint32 kept = PatientRecords::saveNewPatient(p, false, visitOf(p)).patientCode;
    const qint32 removed = PatientRecords::saveNewPatient(p, false, visitOf(p)).patientCode;
    db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, PatientCode, AdmissionStatus) "
              "VALUES (1, 1, 1, ?, 0)", {kept});
    EXPECT_EQ(PatientRecords::deletePatient(kept), DeleteOutcome::Refused);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gtr_Registration WHERE Patientcode = ?", {kept}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Patient WHERE Patientcode = ?", {kept}), 1);

    EXPECT_EQ(PatientRecords::deletePatient(removed), DeleteOutcome::Deleted);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gtr_Registration WHERE Patientcode = ?", {removed}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Patient WHERE Patientcode = ?", {removed}), 0);

    // A master that a patient names is held by the patient too.
    EXPECT_THROW(db().exec("DELETE FROM Gen_Area WHERE Areacode = 1"), db::DbError);
}

// ---- two counters at once: separate processes, each with its own connection ----

constexpr int PerCounter = 25;

TEST(RegistrationCounter, SavesRegistrations) {
    const QString engine = qEnvironmentVariable("TERVIAN_REG_COUNTER");
    if (engine.isEmpty())
        GTEST_SKIP() << "runs as a counter of the concurrency test only";
    db::ConnectionSettings settings;
    settings.engine = engine == QLatin1String("postgres") ? db::Engine::Postgres : db::Engine::Sqlite;
    settings.server = qEnvironmentVariable("TERVIAN_REG_SERVER");
    settings.database = qEnvironmentVariable("TERVIAN_REG_DATABASE");
    settings.user = qEnvironmentVariable("TERVIAN_REG_USER");
    settings.programFolder = qEnvironmentVariable("TERVIAN_HOME");
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.DbConn = std::make_unique<db::Database>(settings);
    ctx.DbConn->open();
    ctx.UserCode = 1;
    ctx.CompanyCode = 1;
    ctx.YearCode = 1;
    ctx.ShiftCode = 1;
    ctx.ShiftDate = runtime::dateText(QDate::currentDate());
    // A follow-up counter registers visits of the patients there before; the others
    // save new patients with their visits.
    const int firstFollowUp = qEnvironmentVariableIntValue("TERVIAN_REG_FOLLOWUPS");
    for (int i = 0; i < PerCounter; ++i) {
        PatientParticulars p = registration::testing::RegistrationTest::patient(QStringLiteral("COUNTER %1").arg(i));
        if (firstFollowUp > 0)
            ASSERT_EQ(PatientRecords::registerVisit(firstFollowUp + i, VisitDetails::of(p, false, true)).visit,
                      VisitOutcome::Registered);
        else {
            const SaveOutcome saved = PatientRecords::saveNewPatient(p, false, VisitDetails::of(p, false, false));
            ASSERT_EQ(saved.visit, VisitOutcome::Registered);
            // The numbers told are the ones the rows hold, the server's own on PostgreSQL.
            QSqlQuery visit = ctx.DbConn->exec(QStringLiteral("SELECT Patientcode, RegnDayCount FROM Gtr_Registration "
                                                              "WHERE Companycode = 1 AND Yearcode = 1 AND Billno = ?"),
                                               {saved.billNo});
            ASSERT_TRUE(visit.next());
            ASSERT_EQ(visit.value(0).toInt(), saved.patientCode);
            ASSERT_EQ(visit.value(1).toInt(), saved.dayCount);
        }
    }
    ctx.DbConn.reset();
}

// Starts the counters of the concurrency tests; the first `followUps` of them register
// follow-up visits, each of PerCounter patients of its own from patient 1 on.
void startCounters(QProcess* counters, int count, int followUps, const tervian::testing::FreshDatabase& database) {
    const db::ConnectionSettings& s = database.settings();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TERVIAN_REG_COUNTER", s.engine == db::Engine::Postgres ? "postgres" : "sqlite");
    env.insert("TERVIAN_REG_SERVER", s.server);
    env.insert("TERVIAN_REG_DATABASE", s.database);
    env.insert("TERVIAN_REG_USER", s.user);
    env.insert("TERVIAN_HOME", database.programFolder());
    for (int i = 0; i < count; ++i) {
        QProcessEnvironment own = env;
        own.insert("TERVIAN_REG_FOLLOWUPS", i < followUps ? QString::number(i * PerCounter + 1) : QStringLiteral("0"));
        counters[i].setProcessEnvironment(own);
        counters[i].setProcessChannelMode(QProcess::MergedChannels);
        counters[i].start(QCoreApplication::applicationFilePath(), {"--gtest_filter=RegistrationCounter.*"});
    }
}

// A follow-up visit's reference to its patient waits for a counter that holds the
// patients' table for a new patient; the follow-up must not hold the visits' table
// meanwhile, or the two wait for each other.
TEST_F(PatientRecordsTest, FollowUpsBesideNewPatientsDoNotDeadlock) {
    TERVIAN_REQUIRE_ENGINE();
    for (int i = 1; i <= 2 * PerCounter; ++i) {
        const PatientParticulars p = patient(QStringLiteral("EARLIER %1").arg(i));
        PatientRecords::saveNewPatient(p, false, std::nullopt);
    }
    QProcess counters[4];
    startCounters(counters, 4, 2, database());
    for (QProcess& counter : counters) {
        ASSERT_TRUE(counter.waitForFinished(120000));
        EXPECT_EQ(counter.exitCode(), 0) << counter.readAll().toStdString();
    }
    EXPECT_EQ(rows("Gtr_Registration"), 4 * PerCounter);
    EXPECT_EQ(count("SELECT MAX(RegnDayCount) FROM Gtr_Registration"), 4 * PerCounter);
}

TEST_F(PatientRecordsTest, TwoCountersAtOnceTakeDistinctNumbers) {
    TERVIAN_REQUIRE_ENGINE();
    QProcess counters[2];
    startCounters(counters, 2, 0, database());
    for (QProcess& counter : counters) {
        ASSERT_TRUE(counter.waitForFinished(120000));
        EXPECT_EQ(counter.exitCode(), 0) << counter.readAll().toStdString();
    }
    EXPECT_EQ(rows("Gen_Patient"), 2 * PerCounter);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Patientcode) FROM Gtr_Registration"), 2 * PerCounter);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT RegnDayCount) FROM Gtr_Registration"), 2 * PerCounter);
    EXPECT_EQ(count("SELECT MAX(RegnDayCount) FROM Gtr_Registration"), 2 * PerCounter);
    EXPECT_EQ(count("SELECT MAX(Patientcode) FROM Gen_Patient"), 2 * PerCounter);
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Billno) FROM Gtr_Registration"), 2 * PerCounter);
    EXPECT_EQ(count("SELECT MAX(Billno) FROM Gtr_Registration"), 2 * PerCounter);
}

}  // namespace

// The save itself refuses a master that is not there (removed at another counter after it
// was picked), with the text the registration tells, and writes nothing of the patient:
// the four the window checks before the save and every other master the rows store.
TEST_F(PatientRecordsTest, APickedMasterThatIsNotThereRefusesTheSave) {
    TERVIAN_REQUIRE_ENGINE();
    const PatientParticulars shown = patient(QStringLiteral("SHOWN"));
    const qint32 code = PatientRecords::saveNewPatient(shown, false, std::nullopt).patientCode;
    const struct {
        qint32 PatientParticulars::*code;
        PickedMaster missing;
        QString text;
        bool windowChecks;  // among the four the window checks before the save
    } cases[] = {
        {&PatientParticulars::bloodGroupCode, PickedMaster::BloodGroup, "Invalid Blood group ", true},
        {&PatientParticulars::occupationCode, PickedMaster::Occupation, "Invalid patient Occupation ", true},
        {&PatientParticulars::doctorCode, PickedMaster::Doctor, "Invalid Doctor name ", true},
        {&PatientParticulars::drDeptCode, PickedMaster::Department, "Invalid doctor department ", true},
        {&PatientParticulars::titleCode, PickedMaster::Title, runtime::removedMasterText("Gen_Title"), false},
        {&PatientParticulars::areaCode, PickedMaster::Area, runtime::removedMasterText("Gen_Area"), false},
        {&PatientParticulars::fatherOccupationCode, PickedMaster::FatherOccupation,
         runtime::removedMasterText("Gen_Occupation"), false},
        {&PatientParticulars::insCmpCode, PickedMaster::InsuranceCompany, runtime::removedMasterText("Ins_Company"),
         false},
    };
    for (const auto& c : cases) {
        const std::string what = c.text.toStdString();
        PatientParticulars p = patient(QStringLiteral("REFUSED"));
        p.*c.code = 99;
        EXPECT_EQ(PatientRecords::missingMaster(p), c.windowChecks ? c.missing : PickedMaster::None) << what;
        EXPECT_EQ(missingMasterText(c.missing), c.text);
        const bool insurance = c.missing == PickedMaster::InsuranceCompany;
        const SaveOutcome saved = PatientRecords::saveNewPatient(p, insurance, VisitDetails::of(p, insurance, false));
        EXPECT_EQ(saved.missing, c.missing) << what;
        EXPECT_EQ(saved.visit, VisitOutcome::NotRegistered) << what;
        PickedMaster changed = PickedMaster::None;
        PatientRecords::updatePatient(code, p, &changed);
        EXPECT_EQ(changed, c.missing) << what;
    }
    // A follow-up's visit stores its doctor, department and insurance company the same.
    for (const auto& c : cases) {
        PatientParticulars p = patient(QStringLiteral("SHOWN"));
        p.*c.code = 99;
        const VisitDetails visit = VisitDetails::of(p, true, true);
        if (visit.doctorCode != 99 && visit.drDeptCode != 99 && visit.insCmpCode != 99)
            continue;
        const SaveOutcome saved = PatientRecords::registerVisit(code, visit);
        EXPECT_EQ(saved.missing, c.missing) << c.text.toStdString();
        EXPECT_EQ(saved.visit, VisitOutcome::NotRegistered) << c.text.toStdString();
    }
    EXPECT_EQ(rows("Gen_Patient"), 1);
    EXPECT_EQ(rows("Gtr_Registration"), 0);
    EXPECT_EQ(row("SELECT Patientname FROM Gen_Patient WHERE Patientcode = ?", {code}).value("patientname").toString(),
              "SHOWN");
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(PatientRecords::missingMaster(shown), PickedMaster::None);
}
