/*
 * Checks the laboratory's shared routines against a test database, with message boxes and modal
 * windows replaced by scripted ones. Options are written as rows of lab_property and loaded, and
 * the two contexts are then compared with what the rows say. Both contexts outlive a single test,
 * so the fixture puts the laboratory's one back before and after each. Where a routine builds SQL,
 * its statement is also run, so that text and bound values are proved to fit.
 */
#include "shared/lab/LabRoutines.h"

#include "runtime/LoginContext.h"
#include "runtime/SetupRoutines.h"
#include "runtime/StartUp.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <QDialog>
#include "platform/ui/FormRegistry.h"
#include <QDate>
#include <QLabel>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::lab;
using tervian::runtime::loginContext;

namespace {

// Starts each test with an empty laboratory context, company 1 and year 24; the messages member
// records what would have been shown to the user.
class LabRoutinesTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        resetLabContext();
        loginContext().CompanyCode = 1;
        loginContext().YearCode = 24;
    }
    // The context is one per process, so charges or flags left here would reach the next test.
    void TearDown() override {
        resetLabContext();
        DatabaseTest::TearDown();
    }
    // Adds a row and never replaces one, so calling it twice with the same name gives two rows, as
    // the checking list needs.
    void option(const QString& type, const QString& name, const QVariant& value) {
        db().exec("INSERT INTO lab_property (typeofproperty, Propertyname, Propertyvalue) VALUES (?, ?, ?)",
                  {type, name, value});
    }
    tervian::testing::ScriptedMessages messages;
};

}  // namespace

// Runs the whole set-up once and checks that names and groups must match to the letter: "focusin"
// and the group "general" are passed over.
TEST_F(LabRoutinesTest, SetUpReadsTheLaboratoryOptionsExactly) {
    database().writeDbConfig();
    db().exec("INSERT INTO Gen_Year (Yearcode, Companycode, Activeflag) VALUES (7, 1, 1)");
    option("General", "FocusIn", "12632256");
    option("General", "focusin", "1");  // another name: ignored
    option("general", "Discount", "Yes");  // another group: ignored
    option("Doctor", "Normal_Test", "RS.100");
    option("Doctor", "special_test", "10%");
    option("Doctor", "scan_test", "RS.50");
    option("Doctor", "X_Ray_Test", "5%");
    option("Report", "txtreportFooter", "Checked by");
    option("Report", "txtCheckingList", "A");
    option("Report", "txtCheckingList", "B");
    // Drops the fixture's connection, so that Open_Connection has to open its own from the file
    // written above.
    loginContext().DbConn.reset();

    lab::Open_Connection();
    const auto& ctx = loginContext();
    const LabContext& lab = labContext();
    EXPECT_EQ(ctx.CompanyCode, 1);
    // The fixture had set 24; the 7 comes from the active row of Gen_Year.
    EXPECT_EQ(ctx.YearCode, 7);
    EXPECT_EQ(ctx.MsgTitle, "Laboratory");
    EXPECT_EQ(lab.CreatedByText, "3");
    EXPECT_EQ(ctx.FocusIn, "12632256");
    EXPECT_FALSE(ctx.DiscountAllowed);
    // The fields stand in the order Normal, Scan, Special, Xray, so RS.50 of the scans comes
    // before the 10% of the special tests.
    EXPECT_EQ(lab.DoctorCharges.Defaults, (ICCharges{"RS.100", "RS.50", "10%", "5%"}));
    EXPECT_FALSE(lab.DoctorCharges.ChargesSet);
    EXPECT_EQ(lab.ReportFooterText, "Checked by");
    EXPECT_EQ(lab.CheckingList, (QStringList{"A", "B", ""})) << "n rows give n entries and an empty one";
    // The year's message would be recorded here if no active year had been found.
    EXPECT_TRUE(messages.shown().empty());
}

// Goes through the loaders step by step on one context; each check starts from the state the step
// before it left.
TEST_F(LabRoutinesTest, OptionReloadsAndTheirEdges) {
    // No active year: the message, year unchanged.
    runtime::Get_CurrentYear();
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "Current year is not set \r\nContact software group");
    EXPECT_EQ(loginContext().YearCode, 24);

    // No report rows: empty footer, no entries at all.
    Load_ReportProperties();
    EXPECT_TRUE(labContext().CheckingList.isEmpty());
    EXPECT_TRUE(labContext().ReportFooterText.isEmpty());

    option("General", "Discount", "yes");
    Load_LabProperties();
    EXPECT_FALSE(loginContext().DiscountAllowed) << "only \"Yes\" counts";
    // Without a WHERE this sets every row of the table, which is why the doctor's option is only
    // added after the last such update.
    db().exec("UPDATE lab_property SET Propertyvalue = 'Yes'");
    Load_LabProperties();
    EXPECT_TRUE(loginContext().DiscountAllowed);
    // An update with no entry chosen stores an empty value: it used to turn the switch off.
    for (const char* other : {"", " ", "yes"}) {
        // The switch is on when the loop starts, so each of these values has to leave it on;
        // starting from off would prove nothing.
        db().exec("UPDATE lab_property SET Propertyvalue = ?", {QString(other)});
        Load_LabProperties();
        EXPECT_TRUE(loginContext().DiscountAllowed) << "\"" << other << "\" leaves the switch as it was";
    }

    // The settings form changes the switch and the charges; the reload follows it.
    labContext().DoctorCharges.Current = {"RS.1", "RS.2", "RS.3", "RS.4"};
    // Stands for charges entered in the dialog: until the reload, inUse() would give these and not
    // the defaults.
    labContext().DoctorCharges.ChargesSet = true;
    db().exec("UPDATE lab_property SET Propertyvalue = 'No'");
    option("Doctor", "Normal_Test", "RS.200");
    Load_LabProperties();
    EXPECT_FALSE(loginContext().DiscountAllowed) << "\"No\" turns the switch off";
    EXPECT_FALSE(labContext().DoctorCharges.ChargesSet);
    EXPECT_EQ(labContext().DoctorCharges.Current, ICCharges{});
    // The flag is down again, so inUse() reads the default just loaded, RS.200.
    EXPECT_EQ(labContext().DoctorCharges.inUse().Normal, "RS.200") << "a doctor saved now gets the new default";
}

// Code 1 counts even with an empty login name, and code 2 does not count even when the login is
// "ADMIN".
TEST_F(LabRoutinesTest, AdministratorFlagsFollowUserOne) {
    struct Case {
        qint32 user;
        const char* login;
        bool admin;
    };
    for (const Case& c : {Case{1, "", true}, Case{1, "Admin", true}, Case{2, "ADMIN", false}, Case{0, "", false}}) {
        loginContext().UserCode = c.user;
        loginContext().LoginName = c.login;
        Set_AdminRights(5);
        for (bool flag : labContext().AdminRightFlags)
            EXPECT_EQ(flag, c.admin) << "user " << c.user << " login " << c.login;
    }
}

TEST_F(LabRoutinesTest, FormatAmountGroupsTheIndianWay) {
    struct Case {
        QVariant amount;
        const char* expected;
    };
    // 123456789 is the longest that is grouped; with ten figures the text comes back untouched.
    // 12345678 splits from the right into 678, 45, 23 and 1. The last case is a double and not a
    // text, and keeps its one decimal.
    const Case cases[] = {
        {"987", "987"},           {"0", "0"},
        {"1234", "1,234"},        {"12345", "12,345"},
        {"123456", "1,23,456"},   {"1234567.5", "12,34,567.5"},
        {"4567890.25", "45,67,890.25"}, {"12345678", "1,23,45,678"},
        {"123456789", "12,34,56,789"},  {"1234567890", "1234567890"},
        {"-1234", "-1,234"},      {"-123456", "-1,23,456"},
        {QVariant(2500.5), "2,500.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Format_Amount(c.amount), c.expected) << c.amount.toString().toStdString();
    EXPECT_TRUE(messages.shown().empty());
    // The message count was checked as empty just before, so the one message found belongs to this
    // call.
    EXPECT_EQ(Format_Amount("abc"), "");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith("Errno: "));
}

// Builds one insert from all the kinds, runs it and reads the row back, which shows the defaults
// as the table stores them.
TEST_F(LabRoutinesTest, InsertValuesAreBoundWithTheirBlankDefaults) {
    SqlValues list;
    QString code = "12";
    QString name = "   ";
    QString rate = "";
    QString date = "05/03/2026";
    QString noDate = "";
    QString expression = "1";
    QString typed = "x'); DELETE FROM LAB_SAMPLE; --";
    Add_SqlValue(list, "N", code, true, false);
    Add_SqlValue(list, "T", name, false, false);
    Add_SqlValue(list, "N", rate, false, false);
    // The text is already "0" from the call before, and the unknown kind must leave no stray comma
    // or placeholder behind.
    Add_SqlValue(list, "X", rate, false, false);  // unknown kind: nothing
    Add_SqlValue(list, "D", date, false, false);
    Add_SqlValue(list, "D", noDate, false, false);
    Add_SqlValue(list, "O", expression, false, true);
    EXPECT_EQ(name, " ");
    EXPECT_EQ(rate, "0");
    // Seven calls give six entries: five placeholders and the expression 1, for the six columns
    // named below.
    EXPECT_EQ(list.text, "(?,?,?,?,?,1)");
    db().exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName, Remarks, Createddt, Modifieddt, Createdby) VALUES "
                  + list.text,
              list.values);
    QSqlQuery row = db().exec("SELECT SampleName, Remarks, Createddt, Modifieddt FROM LAB_SAMPLE WHERE SampleCode = 12");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), " ");
    EXPECT_EQ(row.value(1).toString(), "0");
    // The day comes first in the text, so 05/03/2026 is 5 March and not 3 May.
    EXPECT_EQ(row.value(2).toDate(), QDate(2026, 3, 5));
    EXPECT_TRUE(row.value(3).isNull());
    SqlValues one;
    Add_SqlValue(one, "T", typed, true, true);
    // The same text is accepted as a bound value and refused as an expression: its quote alone is
    // enough to make the "O" kind throw.
    EXPECT_EQ(one.text, "(?)") << "a typed value is never statement text";
    EXPECT_THROW(Add_SqlValue(one, "O", typed, true, true), std::exception);
}

TEST_F(LabRoutinesTest, ScalarAndRowReaders) {
    EXPECT_EQ(Get_ScalarValue("SELECT SampleCode FROM LAB_SAMPLE WHERE SampleName = ?", {"BLOOD"}), -1);
    // The row exists but its column is NULL, which gives 0; the query before it finds no row and
    // gives -1.
    EXPECT_EQ(Get_ScalarValue("SELECT NULL FROM LAB_SAMPLE WHERE SampleCode = ?", {15}), 0);
    EXPECT_EQ(Get_ScalarValue("SELECT SampleCode FROM LAB_SAMPLE WHERE SampleName = ?", {"X-RAY"}), 16);
    EXPECT_THROW(Get_ScalarValue("DELETE FROM LAB_SAMPLE"), std::exception);

    // The second department is named '5', the code of the first, so a look-up that mixes up number
    // and text finds the wrong row.
    db().exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (5, 'HAEMATOLOGY', 1), (6, '5', 2)");
    // The laboratory reads its tables through the runtime's look-up, naming the code, the
    // name and the extra column it wants (the department's type here).
    const runtime::LookupColumns department{"DeptCode", "DeptName", "DeptType"};
    const runtime::SearchResult& found = runtime::searchResult();
    // The column name is given in small letters with blanks around it and is still accepted. The
    // code 5 decides although the text says "6".
    EXPECT_TRUE(runtime::GetData("lab_depart", " deptcode ", 5, "6", department));
    EXPECT_EQ(found.Code, 5) << "a number other than 0 ignores the text";
    EXPECT_EQ(found.NameText, "HAEMATOLOGY");
    EXPECT_EQ(found.IdText, "1");
    EXPECT_TRUE(runtime::GetData("LAB_depart", "DeptName", 0, "5", department));
    EXPECT_EQ(found.Code, 6) << "0 compares the text";
    EXPECT_FALSE(runtime::GetData("LAB_depart", "DeptCode", 99, "", department));
    // Code 6 is left from the look-up before: a caller must go by the returned false and not by
    // the fields.
    EXPECT_EQ(found.Code, 6) << "no row keeps the fields";
    EXPECT_FALSE(runtime::GetData("LAB_depart; DROP TABLE LAB_depart", "DeptCode", 5, "", department));
    EXPECT_FALSE(runtime::GetData("LAB_depart", "NoSuchColumn", 5, "", department));
    // Two entries, for the bad table name and the unknown column. Finding no row for code 99 is an
    // ordinary answer and is not logged.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'Public_Dec' AND ModuleName = 'GetData'")
                  .toInt(),
              2);
}

// The grid starts with four rows to show that setting the header clears them.
TEST_F(LabRoutinesTest, GridAndComboFillers) {
    QTableWidget grid;
    grid.setRowCount(4);
    Set_GridHeader("Code~Name", "800~3000", grid);
    EXPECT_EQ(grid.columnCount(), 2);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "Name");
    EXPECT_TRUE(grid.horizontalHeaderItem(0)->font().bold());
    EXPECT_TRUE(grid.horizontalHeaderItem(0)->textAlignment() & Qt::AlignLeft);

    QComboBox combo;
    Fill_Combo("SELECT SampleCode, SampleName FROM LAB_SAMPLE ORDER BY SampleCode", combo);
    ASSERT_EQ(combo.count(), 2);
    // The first column of the query becomes the item's data, the second its text.
    EXPECT_EQ(combo.itemData(1).toInt(), 16);
    EXPECT_EQ(combo.currentIndex(), -1) << "no item is selected";
}

// Uses one set of rows and changes only the two date texts, so each difference in the labels comes
// from the choice of date.
TEST_F(LabRoutinesTest, DayCountersFollowTheWorkingDateOnBothPaths) {
    QWidget window;
    // The counters find their labels by object name, so these names must match those in
    // Show_DayCounts.
    for (const char* name : {"lblRegCount", "lblFollowupCount", "lblAdmissioncount"})
        (new QLabel(&window))->setObjectName(name);
    loginContext().MainWindow = &window;
    const QDate day(2026, 3, 5);
    db().exec("INSERT INTO LAB_depart (DeptCode, DeptName) VALUES (1, 'D')");
    db().exec("INSERT INTO LAB_TestMaster (TestCode, TestName, DeptNo, SampleNo) VALUES (1, 'T', 1, 15)");
    // Invoices 1 and 2 fall on 5 March and invoice 3 on the day before.
    for (int n = 1; n <= 3; ++n)
        db().exec("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, InvoiceDate) VALUES (1, 24, ?, ?)",
                  {n, n < 3 ? day : day.addDays(-1)});
    for (int line = 1; line <= 3; ++line)
        db().exec("INSERT INTO labInvoiceDtl (CompanyCode, YearCode, InvoiceNo, Invoice_line_no, Testcode, "
                  "IsResultEntered, createdate) VALUES (1, 24, 1, ?, 1, ?, ?)",
                  {line, line == 1 ? 1 : 0, day});
    const auto text = [&](const char* name) { return window.findChild<QLabel*>(name)->text(); };

    Show_DayCounts();
    EXPECT_EQ(text("lblRegCount"), "Test Registered : 0") << "no working date matches no day";

    loginContext().ShiftDate = "05/03/2026 00:00:00";  // the launcher's date, no sign-in
    Show_DayCounts();
    EXPECT_EQ(text("lblRegCount"), "Test Registered : 2");
    EXPECT_EQ(text("lblFollowupCount"), "Result Pending : 2");
    EXPECT_EQ(text("lblAdmissioncount"), "Result Completed : 1");

    // With both dates set the sign-in's is used: 4 March has invoice 3 alone and no test lines, so
    // the pending count falls to 0.
    loginContext().LoginDate = "04/03/2026";  // the sign-in's date wins
    Show_DayCounts();
    EXPECT_EQ(text("lblRegCount"), "Test Registered : 1");
    EXPECT_EQ(text("lblFollowupCount"), "Result Pending : 0");
    // The window lives on this function's stack, so the context must not keep its address after
    // the test.
    loginContext().MainWindow = nullptr;
}

TEST_F(LabRoutinesTest, QuickAddOpensOnlyTheTwoMastersAndGridKeysMoveToTheList) {
    tervian::testing::ScriptedModals modals;
    // The form is registered under the name the routine asks for; the scripted modals note its
    // object name instead of waiting for a user.
    ui::FormRegistry::add("frmSample", [](QWidget* parent) {
        auto* dialog = new QDialog(parent);
        dialog->setObjectName("frmSample");
        return dialog;
    });
    // The first three match neither accepted kind to the letter, "sample" failing by its case
    // alone, so only the last one opens a window.
    for (const char* kind : {"DEPARTMENT", "sample", "AREA", "SAMPLE"})
        Open_MasterByType(kind);
    EXPECT_EQ(modals.shown(), QStringList{"frmSample"}) << "only the exact kinds open; the department is not built";

    QTableWidget grid(3, 2);
    // Starts on the last row, so that staying put on Left and jumping to row 0 on Down can be told
    // apart.
    grid.setCurrentCell(2, 1);
    Grid_KeyHelper(Qt::Key_Left, grid);
    EXPECT_EQ(grid.currentRow(), 2);
    Grid_KeyHelper(Qt::Key_Down, grid);
    EXPECT_EQ(grid.currentRow(), 0);
}
