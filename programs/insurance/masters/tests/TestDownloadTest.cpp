/*
 * Checks how laboratory tests that a category has no rate for are offered in a grid, priced and
 * stored as rows of Ins_TestMaster. Most tests go through the form: choose a category, press F5 to
 * load, fill in rates and press F10 to save. Others call saveDownloadedRates and testsNotPriced
 * directly, to check rules that hold without the form. Refused inserts, a removed category and a
 * second connection show what a save does when the database changes or fails under it.
 */
#include "programs/insurance/masters/tests/InsuranceFixture.h"

#include "kit/forms/EntryGrid.h"
#include "programs/insurance/masters/TestDownloadRecords.h"
#include "programs/insurance/masters/frmInsTestsetupDownload.h"
#include "platform/db/SaveOutcome.h"
#include "runtime/MasterRows.h"
#include "testing/TestMain.h"

#include <QMap>
#include <QTest>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::ins::testing;

namespace {

class TestDownloadTest : public InsuranceTest {
protected:
    void SetUp() override {
        InsuranceTest::SetUp();
        if (IsSkipped())
            return;
        addCategory(1, "GOLD");
        addCategory(2, "SILVER");
        // The laboratory tests and categories go in before the form is created, so they are there
        // for whatever it reads on opening.
        db().exec("INSERT INTO LAB_depart (DeptCode, DeptName) VALUES (1, 'BIOCHEMISTRY')");
        db().exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')");
        db().exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, DeptNo, SampleNo) VALUES "
                  "(1, 'UREA', 80, 1, 1), (2, 'ALBUMIN', 50, 1, 1), (3, 'CREATININE', 90, 1, 1), "
                  "(4, 'BILIRUBIN', 70, 1, 1)");
        form = std::unique_ptr<QWidget>(ui::FormRegistry::create("frmInsTestsetupDownload"));
        driver = std::make_unique<FormDriver>(*form);
    }
    // The driver refers to the form, so it goes first, and both go before the base class tears
    // down. This also runs after a skipped SetUp, when both pointers are still empty and reset
    // does nothing.
    void TearDown() override {
        driver.reset();
        form.reset();
        InsuranceTest::TearDown();
    }

    // Columns are 0 the test code, 1 its name, 2 the laboratory's rate and 3 the rate to store for
    // the category.
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("sprDetails"); }
    QStringList offered() {
        QStringList tests;
        for (int row = 0; row < grid().rowCount(); ++row)
            tests << grid().text(row, 0) + ":" + grid().text(row, 1);
        return tests;
    }
    // Loads the category's tests and prices those named.
    void loadAndPrice(const QString& category, const QMap<QString, QString>& rates) {
        // Choosing a category only empties the grid; F5 loads it. Rows whose names are not in the
        // map keep column 3 as loaded.
        choose(*driver, "cboCategory", category);
        driver->press(Qt::Key_F5);
        for (int row = 0; row < grid().rowCount(); ++row)
            if (rates.contains(grid().text(row, 1)))
                grid().setText(row, 3, rates[grid().text(row, 1)]);
    }
    int rates(int category) { return count("SELECT COUNT(*) FROM Ins_TestMaster WHERE Categorycode = ?", {category}); }

    // Declared before the form and the driver, so it exists before they are made and is destroyed
    // after them.
    ScriptedMessages messages;
    std::unique_ptr<QWidget> form;
    std::unique_ptr<FormDriver> driver;
};

TEST_F(TestDownloadTest, OffersTheMissingTestsAndStoresThePricedOnes) {
    TERVIAN_REQUIRE_ENGINE();
    // Test 3 is priced under another name than the laboratory's CREATININE. It is still left out
    // of the offer, so tests are matched by code and not by name.
    db().exec("INSERT INTO Ins_TestMaster (Testcode, Categorycode, Testname, Testrate) VALUES (3, 1, 'MY OWN', 10)");
    choose(*driver, "cboCategory", "GOLD");
    driver->press(Qt::Key_F5);
    EXPECT_EQ(offered(), (QStringList{"2:ALBUMIN", "4:BILIRUBIN", "1:UREA"}));
    EXPECT_EQ(grid().text(0, 2), "50.00");
    choose(*driver, "cboCategory", "SILVER");
    EXPECT_EQ(grid().rowCount(), 0);  // another category empties the grid

    // Nothing priced: nothing stored, and the grid stays for the rates.
    loadAndPrice("GOLD", {{"ALBUMIN", "0"}, {"UREA", "-5"}});
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Nothing to save"});
    EXPECT_EQ(grid().rowCount(), 3);

    // A removed row is not stored and is offered again.
    grid().moveTo(1, 3);
    // The cursor is on BILIRUBIN; once it is deleted, UREA moves up to row 1, which is why its
    // rate is set there below.
    QTest::keyClick(&grid(), Qt::Key_Delete);
    ASSERT_EQ(offered(), (QStringList{"2:ALBUMIN", "1:UREA"}));
    grid().setText(0, 3, "55.50");
    grid().setText(1, 3, "85");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Data Saved Successfully"});
    EXPECT_EQ(grid().rowCount(), 0);
    // The row stored at the start plus the two priced here.
    EXPECT_EQ(rates(1), 3);
    EXPECT_EQ(db().scalar("SELECT Testname FROM Ins_TestMaster WHERE Testcode = 2 AND Categorycode = 1").toString(),
              "ALBUMIN");
    EXPECT_EQ(db::Money::fromVariant(db().scalar("SELECT Testrate FROM Ins_TestMaster WHERE Testcode = 2")).toString(),
              "55.50");
    // One action for two presses of F10: the one that had nothing to save was not counted.
    EXPECT_EQ(actions("frmInsTestsetupDownload", 2), 1);
    driver->press(Qt::Key_F5);
    EXPECT_EQ(offered(), QStringList{"4:BILIRUBIN"});

    loadAndPrice("GOLD", {{"BILIRUBIN", "60"}});
    driver->press(Qt::Key_F10);
    // Drops the message of the save, so only the answer to F5 is compared.
    messages.clear();
    driver->press(Qt::Key_F5);
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"});
    EXPECT_EQ(errors(), 0);
}

TEST_F(TestDownloadTest, AFailureInTheMiddleStoresNone) {
    TERVIAN_REQUIRE_ENGINE();
    loadAndPrice("GOLD", {{"ALBUMIN", "50"}, {"BILIRUBIN", "60"}, {"CREATININE", "70"}, {"UREA", "80"}});
    // Makes the insert of CREATININE fail, the third of the four rows in the grid. None of the
    // other three may remain, so the rows must be stored as one unit.
    tervian::testing::refuseWrites(db(), "INSERT", "Ins_TestMaster", "NEW.Testcode = 3");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_FALSE(messages.saw("Data Saved Successfully"));
    EXPECT_EQ(rates(1), 0);
    // The grid keeps its rows and rates after the failure, which lets the second F10 below save
    // without loading again.
    EXPECT_EQ(grid().rowCount(), 4);
    EXPECT_EQ(actions("frmInsTestsetupDownload", 2), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'frmInsTestsetupDownload' "
                    "AND ModuleName = 'fnSaveDetails'"),
              1)
        << "the failure is logged under the routine that writes the rows";

    // Once the refusal is gone, the same grid stores every row.
    tervian::testing::allowWrites(db(), "INSERT", "Ins_TestMaster");
    driver->press(Qt::Key_F10);
    EXPECT_EQ(rates(1), 4);
}

// A category removed at another counter after it was chosen: the rates are refused, the
// category named at its box, and none is stored.
TEST_F(TestDownloadTest, RatesOfACategoryRemovedMeanwhileAreRefusedNamingTheCategory) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("DELETE FROM Ins_CmpCategory WHERE Categorycode = 2");
    try {
        // Called directly with 8000 paise, that is 80 rupees. Returning without an exception is
        // itself a failure, hence the line after it.
        ins::saveDownloadedRates(2, {{1, "UREA", db::Money::fromPaise(8000)}});
        ADD_FAILURE() << "stored the rates of a category that is not there";
    } catch (const db::SaveRefused& refused) {
        EXPECT_EQ(refused.text(), runtime::removedMasterText("Ins_CmpCategory"));
        // The refusal carries the name of the box it concerns along with its text.
        EXPECT_EQ(refused.field(), "cboCategory");
    }
    EXPECT_EQ(rows("Ins_TestMaster"), 0);
}

// Enter goes down the lab rates, whichever column it is pressed in, and stays on the last row.
TEST_F(TestDownloadTest, EnterGoesToTheNextRowsLabRateAndStaysOnTheLastRow) {
    TERVIAN_REQUIRE_ENGINE();
    loadAndPrice("GOLD", {});
    ASSERT_EQ(grid().rowCount(), 4);
    const struct {
        // From the last row Enter leaves the cursor where it is, column included: (3, 3) stays (3,
        // 3) and does not go to the lab rate.
        int row, column;
        int toRow, toColumn;
    } cases[] = {{0, 3, 1, 2}, {1, 2, 2, 2}, {2, 3, 3, 2}, {3, 3, 3, 3}, {3, 2, 3, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "from " << c.row << "," << c.column);
        grid().moveTo(c.row, c.column);
        QTest::keyClick(&grid(), Qt::Key_Return);
        EXPECT_EQ(grid().currentRow(), c.toRow);
        EXPECT_EQ(grid().currentColumn(), c.toColumn);
    }
    EXPECT_EQ(grid().rowCount(), 4) << "Enter adds no row";
    EXPECT_EQ(errors(), 0);
}

TEST_F(TestDownloadTest, TwoStationsDownloadingOneCategoryStoreEachTestOnce) {
    TERVIAN_REQUIRE_ENGINE();
    loadAndPrice("GOLD", {{"ALBUMIN", "50"}, {"UREA", "80"}});
    {
        // The form offered ALBUMIN while it was still free, and the other connection stores it at
        // 45 around the time of the save. The form's 50 must give way without an error, while UREA
        // is stored as usual.
        tervian::testing::OtherDesk other(database(), {"Ins_TestMaster"}, [](db::Database& connection) {
            connection.exec("INSERT INTO Ins_TestMaster (Testcode, Testname, Testrate, Categorycode) "
                            "VALUES (2, 'ALBUMIN', 45, 1)");
        });
        messages.clear();
        driver->press(Qt::Key_F10);
        EXPECT_EQ(other.finish(), "");
    }
    // Passing over the test already stored does not turn the save into a failure for the user.
    EXPECT_EQ(messages.texts(), QStringList{"Data Saved Successfully"});
    EXPECT_EQ(rates(1), 2);
    EXPECT_EQ(count("SELECT Testrate FROM Ins_TestMaster WHERE Testcode = 2"), 45);
    EXPECT_EQ(errors(), 0);
}

TEST_F(TestDownloadTest, RightsAndEmptyGrids) {
    TERVIAN_REQUIRE_ENGINE();
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Nothing to save"});
    // The clerk signs in after the form was created and has access only; the save is still
    // refused, so the right is checked when F10 is pressed.
    signInClerk("frmInsTestsetupDownload");
    loadAndPrice("GOLD", {{"UREA", "80"}});
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{runtime::AccessDenied});
    EXPECT_EQ(messages.last().title, "Test Setup Download");
    EXPECT_EQ(rates(1), 0);
}

// The records save takes only named tests priced above zero and each test once, whoever
// calls it; with nothing to store it keeps nothing.
TEST_F(TestDownloadTest, TheRecordsSavePassesOverWhatItMayNotStore) {
    TERVIAN_REQUIRE_ENGINE();
    const auto rupees = [](int amount) { return db::Money::fromPaise(amount * 100); };
    // One row for each reason to pass over: a zero rate, a negative rate and a name of spaces
    // only. The result is the number of rows stored.
    EXPECT_EQ(ins::saveDownloadedRates(1, {{2, "ALBUMIN", rupees(0)}, {1, "UREA", rupees(-5)}, {4, "  ", rupees(9)}}), 0);
    EXPECT_EQ(rates(1), 0);
    const QList<ins::DownloadedTest> offered = ins::testsNotPriced(1);
    ASSERT_EQ(offered.size(), 4);
    EXPECT_EQ(offered[0].name, "ALBUMIN");
    EXPECT_EQ(offered[0].rate.toString(), "50.00");
    EXPECT_EQ(ins::saveDownloadedRates(1, {{2, "ALBUMIN", rupees(55)}, {1, "UREA", rupees(0)}}), 1);
    // The second save neither adds a row nor changes the first rate, which stays 55 and does not
    // become 60.
    EXPECT_EQ(ins::saveDownloadedRates(1, {{2, "ALBUMIN", rupees(60)}}), 0) << "a test the category prices already";
    EXPECT_EQ(rates(1), 1);
    EXPECT_EQ(count("SELECT Testrate FROM Ins_TestMaster WHERE Testcode = 2"), 55);
    // UREA came with a rate of 0 and was not stored, so it is still among the three offered.
    EXPECT_EQ(ins::testsNotPriced(1).size(), 3);
}

}  // namespace
