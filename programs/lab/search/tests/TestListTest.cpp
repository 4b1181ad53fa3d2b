/*
 * Checks the dialog that picks a laboratory test or profile for an invoice: which rows it lists,
 * at which rates, and what it leaves in testPick(). The inputs, such as the insurance category,
 * the outside laboratory and the search text, are set in shared records before the dialog is
 * built, because it fills its list on opening. Codes already on the invoice grid are passed to the
 * constructor as exclusions. Choosing or cancelling writes back to testPick(), which is read once
 * the dialog is done.
 */
#include "programs/lab/search/frmTestList.h"
#include "programs/lab/search/tests/LabSearchFixture.h"

#include "testing/TestMain.h"

#include <QLineEdit>
#include <QTableWidget>
#include <QTreeView>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::lab;
using lab::testing::LabSearchTest;
namespace tt = tervian::testing;

namespace {

using TestListTest = LabSearchTest;

// The list as "name rate1/rate2".
QStringList listed(const frmTestList& dialog) {
    // Reads the view's model, so the rows are seen without the dialog being shown. Columns 1, 6
    // and 7 hold the name and the two rates as display text.
    const QAbstractItemModel* rows = dialog.findChild<QTreeView*>("lvwLabInvoiceList")->model();
    QStringList out;
    for (int i = 0; i < rows->rowCount(); ++i) {
        const auto text = [&](int column) { return rows->index(i, column).data().toString(); };
        out << text(1) + " " + text(6) + "/" + text(7);
    }
    return out;
}

TEST_F(TestListTest, RatesFollowThePatientAndTheEdition) {
    // Own rates differ between the two columns, as in 100.00/120.00 for GLUCOSE, while a category
    // or outside laboratory puts one rate in both. When both apply, the category's rate wins:
    // GLUCOSE is 90.00, not the outside laboratory's 80.00. Category 8 shares no test with that
    // laboratory, so only the profiles remain.
    const struct {
        const char* why;
        bool insured;
        int category;
        bool standAlone;
        int outsideLab;
        QStringList rows;
    } cases[] = {
        {"own rates",
         false, 0, false, 0,
         {"HAEMOGLOBIN 0.50/60.00", "GLOBULIN 200.00/220.00", "GLUCOSE 100.00/120.00", "GLUCOSE PROFILE 500.00/550.00",
          "LIPID 700.00/750.00", "USG ABDOMEN 800.00/900.00", "USG PELVIS 700.00/750.00", "CHEST PA 300.00/350.00"}},
        {"insured: the category's tests at its rate, profiles at their own first rate",
         true, 7, false, 0,
         {"HAEMOGLOBIN 45.00/45.00", "GLUCOSE 90.00/90.00", "GLUCOSE PROFILE 500.00/500.00", "LIPID 700.00/700.00"}},
        {"outside laboratory in the stand-alone edition: what it does above 0, at its rate",
         false, 0, true, 5,
         {"HAEMOGLOBIN 40.00/40.00", "GLUCOSE 80.00/80.00", "GLUCOSE PROFILE 500.00/500.00", "LIPID 700.00/700.00"}},
        {"an outside laboratory does not change the list of the suite's laboratory program",
         false, 0, false, 5,
         {"HAEMOGLOBIN 0.50/60.00", "GLOBULIN 200.00/220.00", "GLUCOSE 100.00/120.00", "GLUCOSE PROFILE 500.00/550.00",
          "LIPID 700.00/750.00", "USG ABDOMEN 800.00/900.00", "USG PELVIS 700.00/750.00", "CHEST PA 300.00/350.00"}},
        {"insured with an outside laboratory: the tests of both, at the category's rate",
         true, 8, true, 5, {"GLUCOSE PROFILE 500.00/500.00", "LIPID 700.00/700.00"}},
        {"insured with an outside laboratory, category 7",
         true, 7, true, 5,
         {"HAEMOGLOBIN 45.00/45.00", "GLUCOSE 90.00/90.00", "GLUCOSE PROFILE 500.00/500.00", "LIPID 700.00/700.00"}},
    };
    for (const auto& c : cases) {
        // Starts each case from cleared picks, so no category or laboratory carries over from the
        // case before. The settings must be in place before the dialog is constructed.
        resetLabPicks();
        testPick().IsInsured = c.insured ? 1 : 0;
        testPick().CategoryCode = quint8(c.category);
        testPick().OutsideLabCode = c.outsideLab;
        labContext().StandAloneLab = c.standAlone;
        frmTestList dialog({}, {});
        EXPECT_EQ(listed(dialog), c.rows) << c.why;
    }
}

TEST_F(TestListTest, SearchAndExclusionsAreBound) {
    // Most cells are never given an item, and QTableWidget returns null for those; they must count
    // as no code.
    QTableWidget grid(3, 5);
    grid.setItem(0, 3, new QTableWidgetItem(" 10 "));
    grid.setItem(1, 4, new QTableWidgetItem("1"));
    grid.setItem(2, 3, new QTableWidgetItem("10); DROP TABLE LAB_TestMaster; --"));
    // The blanks around " 10 " are ignored, row 1 has no item in this column, and row 2 is not a
    // number as a whole, so 10 is the only code.
    EXPECT_EQ(invoiceGridCodes(grid, 3), QList<qint64>({10})) << "a text that is no code is no exclusion";

    testPick().SearchText = "gl";
    // The first list excludes tests and the second profiles. Test 10 is GLUCOSE and profile 1 is
    // GLUCOSE PROFILE, which leaves GLOBULIN for "gl".
    frmTestList dialog(invoiceGridCodes(grid, 3), invoiceGridCodes(grid, 4));
    tt::FormDriver driver(dialog);
    EXPECT_EQ(listed(dialog), QStringList({"GLOBULIN 200.00/220.00"}))
        << "Glucose and its profile are on the invoice already; the inactive GLUTEN never shows";
    // The search text is already in the box with the cursor behind its two letters, so the user
    // can type on.
    EXPECT_EQ(driver.find<QLineEdit>("txtName").cursorPosition(), 2);
    const struct {
        const char* typed;
        QStringList rows;
    } cases[] = {
        {"LIP", {"LIPID 700.00/750.00"}},
        {"li%", {}},   // "%" stands for itself
        {"usg_", {}},  // and "_" too
        {"ucose", {}},  // from the first character only
        {"x'", {}},
    };
    for (const auto& c : cases) {
        driver.type("txtName", c.typed);
        EXPECT_EQ(listed(dialog), c.rows) << c.typed;
    }
    // The table still has its seven tests, the six seen in the own-rate list and the inactive
    // GLUTEN, so the grid text was never run as SQL.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LAB_TestMaster").toInt(), 7);
}

TEST_F(TestListTest, PickingATestAProfileOrNothing) {
    {
        // Return in the box takes the first row without a move into the list. The dialog is
        // destroyed at the end of the block, and the pick outlives it.
        testPick().SearchText = "glo";
        frmTestList dialog({}, {});
        tt::FormDriver driver(dialog);
        driver.press(Qt::Key_Return);
    }
    TestPick& pick = testPick();
    EXPECT_EQ(pick.TestCode, 11);
    EXPECT_EQ(pick.TestName, "GLOBULIN");
    EXPECT_EQ(pick.SampleNo, 1);
    EXPECT_EQ(pick.DeptNo, 1);
    EXPECT_EQ(pick.DeptName, "BIOCHEMISTRY");
    // Money is compared in whole paise: 20000 is 200.00.
    EXPECT_EQ(pick.Rate1, db::Money::fromPaise(20000));
    EXPECT_EQ(pick.Rate2, db::Money::fromPaise(22000));
    EXPECT_EQ(pick.ProfileNo, 0);

    {
        testPick().SearchText = "glu";
        frmTestList dialog({}, {});
        tt::FormDriver driver(dialog);
        // "glu" lists GLUCOSE and then its profile. Down enters the list on row 0, the next Down
        // reaches row 1, and Up returns to row 0 and the box. The last two Downs therefore end on
        // the profile.
        driver.press(Qt::Key_Down);
        EXPECT_EQ(driver.focused()->objectName(), "lvwLabInvoiceList");
        driver.press(Qt::Key_Down);
        driver.press(Qt::Key_Up);
        EXPECT_EQ(driver.focused()->objectName(), "txtName") << "Up onto the first row goes back to the box";
        driver.press(Qt::Key_Down);
        driver.press(Qt::Key_Down);
        driver.press(Qt::Key_Return);
    }
    EXPECT_EQ(pick.ProfileNo, 1);
    // The test code 11 and sample 1 of the previous pick must go, since a record holding both a
    // test and a profile would be ambiguous.
    EXPECT_EQ(pick.TestCode, 0);
    EXPECT_EQ(pick.SampleNo, 0);
    EXPECT_EQ(pick.Rate1, db::Money::fromPaise(50000));

    for (const int how : {0, 1, 2}) {  // Esc, Enter on an empty list, the close command
        testPick().SearchText = how == 1 ? "nothing" : "";
        // Both codes are filled first, so that zeros afterwards prove the dialog cleared them.
        testPick().TestCode = 11;
        testPick().ProfileNo = 1;
        frmTestList dialog({}, {});
        tt::FormDriver driver(dialog);
        if (how == 2)
            dialog.close();
        else
            driver.press(how == 0 ? Qt::Key_Escape : Qt::Key_Return);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(pick.TestCode, 0) << how;
        EXPECT_EQ(pick.ProfileNo, 0) << how;
        EXPECT_EQ(pick.TestName, "") << how;
    }
}

// A refill whose read fails is told and leaves no row of the text before it to pick; it
// used to be logged alone, the list shown empty as if no test matched.
TEST_F(TestListTest, AFailedRefillIsToldAndLeavesNothingToPick) {
    testPick().SearchText = "gl";
    frmTestList dialog({}, {});
    tt::FormDriver driver(dialog);
    ASSERT_FALSE(listed(dialog).isEmpty());
    ASSERT_TRUE(messages.shown().empty());
    // Renaming the table makes the next read fail.
    db().exec("ALTER TABLE LAB_PROFILE RENAME TO LAB_PROFILE_away");
    // setText changes the text in a single step, so there is one refill and exactly one message to
    // count.
    dialog.findChild<QLineEdit*>("txtName")->setText("glo");
    // The name is restored before the checks, because the last refill needs the table again.
    db().exec("ALTER TABLE LAB_PROFILE_away RENAME TO LAB_PROFILE");
    EXPECT_EQ(messages.shown().size(), 1u) << "the failed read is told";
    EXPECT_TRUE(listed(dialog).isEmpty());
    dialog.findChild<QLineEdit*>("txtName")->setText("glu");
    EXPECT_FALSE(listed(dialog).isEmpty()) << "the next refill reads again";
}

TEST(TestRateText, TwoDecimalsWithTheirLeadingZero) {
    // A rate has no thousands separator, and a number stored as text is formatted like any other.
    EXPECT_EQ(testRateText(QVariant(0.5)), "0.50");
    EXPECT_EQ(testRateText(QVariant(0)), "0.00");
    EXPECT_EQ(testRateText(QVariant(1234567.5)), "1234567.50");
    EXPECT_EQ(testRateText(QVariant("12")), "12.00");
}

}  // namespace
