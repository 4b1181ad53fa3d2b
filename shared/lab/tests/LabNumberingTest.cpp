/*
 * Checks the laboratory number series against a real database: which number comes next, when the
 * counter moves, and what a rollback restores. Numbers taken outside a transaction are only shown,
 * so the tests open one wherever the counter has to change. The last two tests belong together:
 * one starts two worker processes, and the other is the body each worker runs. Both sides work on
 * series 5 in year 24 and meet only in the database.
 */
#include "platform/db/Transaction.h"
#include "runtime/IniFile.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/StartUp.h"
#include "shared/lab/LabNumbering.h"
#include "testing/TestDatabase.h"
#include "testing/Workstations.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::runtime;

namespace {

// Gives each test company 1 and year 24, and helpers that write records straight into the tables
// without touching the counter.
class LabNumberingTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip in the base set-up only returns from that function, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        loginContext().CompanyCode = 1;
        loginContext().YearCode = 24;
    }
    // Gives an invalid value when the year has no row, which the tests use to tell a missing row
    // from a counter of 0.
    QVariant counter(int year, int formId) {
        return db().scalar("SELECT Currentvalue FROM Lab_Serialkey WHERE Yearcode = ? AND Formid = ?", {year, formId});
    }
    void addDepartment(int code) {
        db().exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (?, ?, 1)",
                  {code, QString("Dept %1").arg(code)});
    }
    void addInvoice(int year, int number) {
        db().exec("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo) VALUES (1, ?, ?)", {year, number});
    }
};

}  // namespace

// The cases run in order on one database and build on each other: rows and the year code set by
// one are still there for the next.
TEST_F(LabNumberingTest, NextNumberIsTheCounterOrTheRecordsWhicheverIsAhead) {
    struct Case {
        const char* what;
        int formId;
        std::function<void()> arrange;
        qint32 expected;
    };
    // With the counter at 2 and a department 7, the records win and 8 comes next. For documents
    // the year is still 25 from the case before, so invoice 90 of year 24 is passed over and 3
    // leads to 4. The doctor tables hold 12 and 30, giving 31.
    const Case cases[] = {
        {"no row, no records", 5, [] {}, 1},
        {"counter ahead of the records", 5, [&] { db().exec("INSERT INTO Lab_Serialkey VALUES (24, 5, 40)"); }, 41},
        {"records ahead of the counter (rows typed in or a counter set back)", 5, [&] {
             db().exec("UPDATE Lab_Serialkey SET Currentvalue = 2 WHERE Formid = 5");
             addDepartment(7);
         }, 8},
        {"a master keeps counting in a new year", 5, [&] { loginContext().YearCode = 25; }, 8},
        {"the fixed samples lie below the first new sample", 6, [] {}, 17},
        {"a document starts again in a new year", 101, [&] {
             addInvoice(24, 90);
             addInvoice(25, 3);
         }, 4},
        {"the doctor series looks at both doctor tables", 10, [&] {
             db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (12, 'A')");
             db().exec("INSERT INTO lab_Doctor (Doctorcode, Doctorname) VALUES (30, 'B')");
         }, 31},
    };
    for (const Case& c : cases) {
        c.arrange();
        EXPECT_EQ(lab::Take_SerialKey(c.formId), c.expected) << c.what;
    }
    EXPECT_FALSE(counter(25, 5).isValid()) << "a number only shown writes no row";
}

// Follows a series from no row at all: taking a number inside a transaction both makes the row and
// moves it.
TEST_F(LabNumberingTest, SavingCreatesTheMissingYearRowAndMovesIt) {
    {
        db::Transaction save(db());
        const qint32 code = lab::Take_SerialKey(5);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(counter(24, 5).toInt(), 1) << "the row appears under the lock with the number taken";
        addDepartment(code);
        lab::Update_SerialKey(5, code);
        save.commit();
    }
    EXPECT_EQ(counter(24, 5).toInt(), 1);
    // The counter stands at 1 and the records now reach 9, so the next save must take 10. No
    // Update_SerialKey follows there, which shows that the taking alone moves the counter.
    addDepartment(9);  // typed in past the counter
    {
        db::Transaction save(db());
        EXPECT_EQ(lab::Take_SerialKey(5), 10) << "a saved number is never given again";
        save.commit();
    }
    EXPECT_EQ(counter(24, 5).toInt(), 10);
    lab::Update_SerialKey(14, 9);  // no row yet: the update adds it
    EXPECT_EQ(counter(24, 14).toInt(), 9);
    EXPECT_EQ(counter(23, 14).isValid(), false) << "other years stay as they are";
}

// The exception leaves the block before commit, so the transaction's destructor rolls back the
// department and the counter together. The counter is 41 again and 42 is offered a second time.
TEST_F(LabNumberingTest, AFailedSaveLeavesTheCounterAndTakesTheSameNumberAgain) {
    db().exec("INSERT INTO Lab_Serialkey VALUES (24, 5, 41)");
    try {
        db::Transaction save(db());
        const qint32 code = lab::Take_SerialKey(5);
        addDepartment(code);
        lab::Update_SerialKey(5, code);
        throw std::runtime_error("the save fails after its insert");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(counter(24, 5).toInt(), 41);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LAB_depart").toInt(), 0);
    EXPECT_EQ(lab::Take_SerialKey(5), 42);
}

// The inserts name no Paymentid, so two distinct values that are not NULL can only come from the
// table itself.
TEST_F(LabNumberingTest, PaymentIdsComeFromTheDatabase) {
    db().exec("INSERT INTO LAB_OtherLab (OLabcode, OLabname) VALUES (1, 'CITY LAB')");
    for (int no = 1; no <= 2; ++no)
        db().exec("INSERT INTO Lab_PaymentMaster (Companycode, Yearcode, Paymentno, OLabcode) VALUES (1, 24, ?, 1)", {no});
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT Paymentid) FROM Lab_PaymentMaster WHERE Paymentid IS NOT NULL").toInt(),
              2);
}

// Two workstations take series 5 at once, each on its own connection in its own
// process, on a year that has no row yet: every department gets its own number.
TEST_F(LabNumberingTest, TwoWorkstationsTakingASeriesGetDistinctNumbers) {
    constexpr int perWorker = 40;
    // A fatal failure inside a helper ends only the helper; this wrapper stops the test before it
    // compares numbers from workers that did not finish.
    ASSERT_NO_FATAL_FAILURE(
        tervian::testing::runTwoWorkstations(database(), "TERVIAN_LAB_NUMBERING_WORKER", perWorker, "LabNumberingWorker.*"));
    tervian::testing::expectDistinctNumbers(db(), "SELECT DeptCode FROM LAB_depart",
                                            2 * perWorker, true);
    // Two workers with 40 saves each must leave exactly 80: a number lost or taken twice would
    // show here. The single row proves that the two did not each add one for the new year.
    EXPECT_EQ(counter(24, 5).toInt(), 2 * perWorker);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Lab_Serialkey WHERE Formid = 5").toInt(), 1);
}

// One workstation of the test above; runs only when started by it.
TEST(LabNumberingWorker, SavesDepartments) {
    // The variable reads as 0 when it is not set, so an ordinary run of the tests skips this one.
    const int documents = qEnvironmentVariableIntValue("TERVIAN_LAB_NUMBERING_WORKER");
    if (documents <= 0)
        GTEST_SKIP() << "started by TwoWorkstationsTakingASeriesGetDistinctNumbers";
    resetLoginContext();
    // The connection settings are built from the context, so the ini file has to be read into it
    // first.
    Get_IniValue("dbconfig.ini");
    LoginContext& ctx = loginContext();
    ctx.DbConn = std::make_unique<db::Database>(connectionSettingsFromContext());
    ctx.DbConn->open();
    ctx.CompanyCode = 1;
    ctx.YearCode = 24;
    for (int i = 0; i < documents; ++i) {
        // One transaction for each department: the row's lock is let go at every commit, which
        // gives the other process its turn between two numbers.
        db::Transaction save(dbConn());
        const qint32 code = lab::Take_SerialKey(5);
        dbConn().exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (?, 'D', 1)", {code});
        lab::Update_SerialKey(5, code);
        save.commit();
    }
    resetLoginContext();
}
