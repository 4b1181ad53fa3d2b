/*
 * Drives the company window the way a user does, by keys, clicks and pasted text, and then
 * compares the messages shown, the state of the window and the rows in the tables. The fixture
 * fills the login, registers the master and makes the laboratory and pharmacy tables where the
 * database lacks them. Rows that the window should open on must be in place before it is
 * constructed, since it loads company 1 at that moment. The message list gathers until cleared, so
 * a test clears it right before the step whose messages it compares.
 */
#include "shared/masters/frmAdmCompany.h"

#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <atomic>
#include <thread>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

class CompanyTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // The base SetUp may have skipped the test; its return does not stop this function, and
        // the statements below need the database.
        if (IsSkipped())
            return;
        masters::registerGeneralCompanyMaster();
        loginContext().UserCode = 1;
        loginContext().YearCode = 3;
        loginContext().MsgTitle = "Tervian";
        // The laboratory and pharmacy company tables come with their own master; the
        // copies need only the columns the company master writes.
        for (const char* table : {"Lab_Company", "Pharma_Company"})
            if (!db().hasTable(table))
                db().exec(QString("CREATE TABLE %1 (Companycode INTEGER NOT NULL PRIMARY KEY, "
                                  "Companyname VARCHAR(60) NOT NULL DEFAULT '', Phy_cmpname VARCHAR(50), "
                                  "DLNO VARCHAR(50), VAT VARCHAR(10), Cst VARCHAR(10), Doorno VARCHAR(50), "
                                  "Street VARCHAR(50), Area VARCHAR(50), City VARCHAR(50), State VARCHAR(50), "
                                  "Pincode VARCHAR(10), Phoneno VARCHAR(30), Mobileno VARCHAR(30), "
                                  "Email VARCHAR(30), Remarks VARCHAR(100), Modifiedby VARCHAR(50), "
                                  "Modifieddt TIMESTAMP)")
                              .arg(table));
    }
    // Puts a row in behind the window's back, with code and name only; the other columns keep what
    // the table gives them. The table defaults to Gen_Company, the one the window edits.
    void company(int code, const QString& name, const char* table = "Gen_Company") {
        db().exec(QString("INSERT INTO %1 (Companycode, Companyname) VALUES (?, ?)").arg(table), {code, name});
    }
    // Reads one stored value of one company. Table and column names cannot be bound, so they are
    // put into the text, while the code is bound.
    QVariant column(const char* table, const char* name, int code = 1) {
        return db().scalar(QString("SELECT %1 FROM %2 WHERE Companycode = ?").arg(name, table), {code});
    }
    // Counts the logged actions of this window. In these tests action 1 is logged by opening it, 2
    // by saving a new company and 3 by a change.
    int actions(int action) {
        return db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmAdmCompany' AND UserAction = ?",
                           {action})
            .toInt();
    }
    static void set(tt::FormDriver& form, const char* box, const QString& text) {
        form.find<QLineEdit>(box).setText(text);  // as pasted: the key filters do not see it
    }
    // Both are members, so they stand before a test body constructs its window and also catch what
    // the window says while opening.
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

TEST_F(CompanyTest, TheFirstCompanyIsCodeOneAndStaysShownForChanges) {
    // Two counters of year 3, the year of the login, both at 0. The save must move the one of form
    // 802 to 1 and leave 801 alone, which is checked after it.
    db().exec("INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (3, 802, 0)");
    db().exec("INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (3, 801, 0)");
    masters::frmAdmCompany window;
    tt::FormDriver form(window);
    // An empty Gen_Company is told at once, and the window goes on in Add mode.
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"});
    EXPECT_EQ(window.mode(), masters::DocumentMode::Add);
    EXPECT_EQ(form.find<QPushButton>("btnSave").text(), "&Save");
    EXPECT_EQ(form.text("txtTitle"), "M/s");
    EXPECT_EQ(actions(1), 1);

    set(form, "txtPhyname", "  City Trust ");
    set(form, "txtPhoneno", "0484-2345678");
    set(form, "txtArea", " Kaloor ");
    form.type("txtname", "city hospital ");
    messages.clear();
    form.press(Qt::Key_F10);  // F10 leaves the name box first: stored in the capitals it shows, trimmed
    EXPECT_EQ(messages.texts(), QStringList{"Data Saved Successfully"});
    EXPECT_EQ(column("Gen_Company", "Companyname").toString(), "CITY HOSPITAL");
    EXPECT_EQ(column("Gen_Company", "Phy_cmpname").toString(), "City Trust") << "the second name is kept";
    EXPECT_EQ(column("Gen_Company", "Area").toString(), " Kaloor ") << "the area is stored untrimmed";
    EXPECT_EQ(column("Gen_Company", "Activeflag").toInt(), 1);
    EXPECT_EQ(column("Gen_Company", "Createdby").toInt(), 1);
    EXPECT_EQ(column("Gen_Company", "Createddt").toDate(), QDate::currentDate());
    // In SQL a comparison with NULL is not true, so the row is counted only if both columns hold
    // real empty text.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_Company WHERE Remarks = '' AND Email = ''").toInt(), 1)
        << "empty boxes are stored as empty text";
    EXPECT_EQ(db().scalar("SELECT Currentvalue FROM Phma_Serialkey WHERE Formid = 802").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT Currentvalue FROM Phma_Serialkey WHERE Formid = 801").toInt(), 0);
    EXPECT_EQ(actions(2), 1);

    // Shown as saved: a corrected name is a change of the same company.
    EXPECT_EQ(window.mode(), masters::DocumentMode::Change);
    // The window took over the code it had just given out. Without that the next F10 would add a
    // second company instead of changing this one.
    EXPECT_EQ(window.currentCode(), 1);
    EXPECT_EQ(form.find<QPushButton>("btnSave").text(), "&Update");
    form.type("txtname", "City General Hospital");
    messages.clear();
    form.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"});
    // Still one row: the second F10 wrote over company 1.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_Company").toInt(), 1);
    EXPECT_EQ(column("Gen_Company", "Companyname").toString(), "CITY GENERAL HOSPITAL");
    EXPECT_EQ(column("Gen_Company", "Modifiedby").toInt(), 1);
    EXPECT_EQ(actions(3), 1);
}

// Until the hospital's own firm is saved, the general company master opens on the firm
// the company information holds, to be saved as company 1.
TEST_F(CompanyTest, UntilSavedItOpensOnTheFirmTheCompanyInformationHolds) {
    db().exec("INSERT INTO Lab_Company (Companycode, Companyname, Doorno, Street, City, Pincode, Phoneno) "
              "VALUES (1, 'SUNRISE HOSPITAL', '12', 'MAIN ROAD', 'COIMBATORE', '641002', '0422 2551234')");
    {
        // The inner block closes this window before the laboratory row is changed, so the window
        // below has to load everything afresh.
        masters::frmAdmCompany window;
        tt::FormDriver form(window);
        EXPECT_EQ(messages.texts(), QStringList{}) << "no \"Record not found\"";
        EXPECT_EQ(window.mode(), masters::DocumentMode::Add);
        EXPECT_EQ(form.text("txtname"), "SUNRISE HOSPITAL");
        EXPECT_EQ(form.text("txtStreet"), "MAIN ROAD");
        EXPECT_EQ(form.text("txtPincode"), "641002");
        form.press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), QStringList{"Data Saved Successfully"});
    }
    EXPECT_EQ(column("Gen_Company", "Companyname").toString(), "SUNRISE HOSPITAL");
    EXPECT_EQ(column("Gen_Company", "City").toString(), "COIMBATORE");
    // From here the two tables disagree, which shows which one the window reads: SUNRISE CLINIC
    // would come from Lab_Company, SUNRISE HOSPITAL from the saved company 1.
    db().exec("UPDATE Lab_Company SET Companyname = 'SUNRISE CLINIC'");
    messages.clear();
    masters::frmAdmCompany window;
    tt::FormDriver form(window);
    EXPECT_EQ(form.text("txtname"), "SUNRISE HOSPITAL") << "saved here, it keeps its own";
}

// One window goes through all the cases. Each pastes a single value into otherwise valid boxes,
// saves, and expects either the refusal with the focus on the box at fault or a saved change of
// company 1.
TEST_F(CompanyTest, WhatASaveRefuses) {
    company(1, "CITY HOSPITAL");
    // Company 2 owns the name the second case tries. It is stored as "Lake Clinic" and tried as "
    // lake CLINIC ", so the comparison has to look past both the outer blanks and the case.
    company(2, "Lake Clinic");
    const struct {
        const char* box;
        const char* value;
        const char* message;  // nullptr: saved
    } cases[] = {
        {"txtname", "   ", "Company should not be blank"},
        {"txtname", "  lake CLINIC ", "A company of this name already exists"},
        {"txtname", "city hospital", nullptr},  // its own name in other case
        {"txtPhoneno", "0484-23 45/67,8", nullptr},
        {"txtPhoneno", "0484-2a", "Invalid phone no: a"},
        {"txtMobileno", "98470x", "Invalid mobile no: x"},
        {"txtEmail", "ward_1.office-a @city.in", nullptr},
        {"txtEmail", "ward#1@city.in", "Email should not contain invalid characters: #"},
        {"txtEmail", "ward(1)@city.in", "Email should not contain invalid characters: ( )"},
    };
    masters::frmAdmCompany window;
    tt::FormDriver form(window);
    // Company 1 exists, so the window opens on it and the saves below are changes, not adds.
    ASSERT_EQ(window.mode(), masters::DocumentMode::Change);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " = " + c.value);
        set(form, "txtname", "CITY HOSPITAL");
        // A refused value stays in its box, so the boxes are put back to valid contents first;
        // otherwise the bad phone of one case would also refuse the next one.
        for (const char* box : {"txtPhoneno", "txtMobileno", "txtEmail"})
            set(form, box, "");
        set(form, c.box, c.value);
        messages.clear();
        form.click("btnSave");
        if (c.message) {
            // The whole list is compared, so a second message after the refusal would fail the
            // case too.
            EXPECT_EQ(messages.texts(), QStringList{c.message});
            EXPECT_EQ(messages.last().title, "Tervian");
            EXPECT_EQ(form.focused()->objectName(), c.box);
        } else {
            EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"});
        }
    }
    // Company 2 lent its name to a refusal only; none of the saves wrote to it.
    EXPECT_EQ(column("Gen_Company", "Companyname", 2).toString(), "Lake Clinic");

    // Half of a UTF-16 pair pasted into the name used to be refused by the database in the
    // check of the name, under a handler that only logs: F10 told nothing.
    set(form, "txtname", QStringLiteral("CITY HOSPITAL ") + QChar(0xD83D));
    messages.clear();
    form.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"A field holds a broken character (half of a UTF-16 pair), which cannot "
                                            "be saved. Remove it and save again."});
    // The focus goes to the box that holds the broken character, so the user sees where to remove
    // it.
    EXPECT_EQ(form.focused()->objectName(), "txtname");
    EXPECT_EQ(column("Gen_Company", "Companyname").toString(), "CITY HOSPITAL");

    set(form, "txtEmail", "");
    // Typed letters never reach the phone; the name turns to capitals on leaving.
    form.type("txtPhoneno", "12a-3 b");
    // Of "12a-3 b" the digits, the dash and the blank pass, while a and b are dropped.
    EXPECT_EQ(form.text("txtPhoneno"), "12-3 ");
    form.type("txtname", "o'brien clinic");
    // Moving to another box makes the name box lose the focus, and that is when its text is turned
    // to capitals.
    form.focus("txtPhyname");
    EXPECT_EQ(form.text("txtname"), "O`BRIEN CLINIC") << "an apostrophe is typed as a backquote";

    // Another user needs the update right.
    addUser(5, "clerk", "pass5", {9});
    // The login is read at the save, not only at opening: the window stays open while the user
    // changes from 1 to 5, and the click is refused.
    loginContext().UserCode = 5;
    messages.clear();
    form.click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid "});
    EXPECT_EQ(messages.last().title, "Company");
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);
    // The name box holds O`BRIEN CLINIC by now, so the stored name shows that the refused save
    // wrote nothing.
    EXPECT_EQ(column("Gen_Company", "Companyname").toString(), "CITY HOSPITAL");
}

// Two kinds of incomplete copy are kept apart here. A table without the company's row is named to
// the user and the rest is saved, while a copy that fails in the database undoes the rest as well.
TEST_F(CompanyTest, ACopyGoesOnlyWhereItsRowIsAndAllOrNothing) {
    company(1, "CITY HOSPITAL");
    // Only the laboratory gets a row 1. The pharmacy table stays empty, yet both boxes are ticked
    // below.
    company(1, "CITY HOSPITAL", "Lab_Company");
    masters::frmAdmCompany window;
    tt::FormDriver form(window);
    form.find<QCheckBox>("chkLab").setChecked(true);
    form.find<QCheckBox>("chkPharma").setChecked(true);
    set(form, "txtname", "CITY HOSPITAL AND RESEARCH");
    set(form, "txtDLNO", "DL-77");
    messages.clear();
    form.press(Qt::Key_F10);
    // One message must carry both facts, that the change was stored and that a copy is missing.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_NE(messages.last().text, "Data Updated Successfully") << "the pharmacy had no row to copy into";
    EXPECT_TRUE(messages.last().text.contains("Pharma")) << messages.last().text.toStdString();
    EXPECT_FALSE(messages.last().text.contains("Lab")) << messages.last().text.toStdString();
    EXPECT_EQ(column("Lab_Company", "Companyname").toString(), "CITY HOSPITAL AND RESEARCH");
    EXPECT_EQ(column("Lab_Company", "DLNO").toString(), "DL-77");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Pharma_Company").toInt(), 0) << "no copy is inserted";

    // A copy the database refuses takes the whole change back.
    company(1, "CITY HOSPITAL", "Pharma_Company");
    // Set up after the pharmacy row is added, so that this time the copy has a row to write and it
    // is the UPDATE itself that fails.
    tervian::testing::refuseWrites(db(), "UPDATE", "Pharma_Company");
    set(form, "txtname", "LAKESIDE HOSPITAL");
    messages.clear();
    form.press(Qt::Key_F10);
    EXPECT_FALSE(messages.saw("Data Updated Successfully"));
    EXPECT_EQ(messages.shown().size(), 1u) << "the failure is told";
    EXPECT_EQ(column("Gen_Company", "Companyname").toString(), "CITY HOSPITAL AND RESEARCH");
    // The laboratory copy itself was not refused. It keeps the earlier name because it belongs to
    // the same unit as the failed pharmacy copy.
    EXPECT_EQ(column("Lab_Company", "Companyname").toString(), "CITY HOSPITAL AND RESEARCH");
    EXPECT_EQ(column("Pharma_Company", "Companyname").toString(), "CITY HOSPITAL");
    // The failure is logged under the save button's name although F10 started the save.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'frmAdmCompany' AND "
                          "ModuleName = 'btnSave_Click'")
                  .toInt(),
              1);
}

TEST_F(CompanyTest, TheListAndTheCodeBox) {
    company(1, "CITY HOSPITAL");
    company(2, "LAKE CLINIC");
    company(3, "ÉLITE CARE");
    masters::frmAdmCompany window;
    tt::FormDriver form(window);
    // The list is one widget that is refilled by each search, so this reference stays good for the
    // whole test.
    auto& list = form.find<QTableWidget>("flgSearch");
    EXPECT_EQ(list.rowCount(), 3);
    // Column 0 may be hidden outright or given no width; either counts as not shown.
    EXPECT_TRUE(list.isColumnHidden(0) || list.columnWidth(0) == 0);
    set(form, "txtSearch", "é");
    ASSERT_EQ(list.rowCount(), 1) << "a name with an accent is found by its first letters";
    EXPECT_EQ(list.item(0, 1)->text(), "ÉLITE CARE");
    form.type("txtSearch", "la");
    ASSERT_EQ(list.rowCount(), 1);
    // The handler is called directly with the row number. Row 0 is the only hit for "la", LAKE
    // CLINIC, so code 2 must follow.
    window.flgSearch_Click(0);
    EXPECT_EQ(window.currentCode(), 2);
    EXPECT_EQ(form.text("txtname"), "LAKE CLINIC");
    form.type("txtSearch", "zz");
    // A search without hits still leaves one row, which carries the notice in column 0. A row
    // count of 1 alone therefore does not prove a hit.
    ASSERT_EQ(list.rowCount(), 1);
    EXPECT_EQ(list.item(0, 0)->text(), "No Records to display");
    messages.clear();
    window.flgSearch_Click(0);
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"});
    // Clicking the notice row lets go of the company shown before; code 0 stands for none.
    EXPECT_EQ(window.currentCode(), 0);
    form.press(Qt::Key_F7);
    EXPECT_EQ(list.rowCount(), 3);
    EXPECT_EQ(form.text("txtSearch"), "");

    // Enter in the code box shows its company again; any other key empties the entry,
    // so a save that follows names no company.
    window.flgSearch_Click(1);
    // The code is read back instead of being written as a number, so the test does not depend on
    // where the list sorts ÉLITE CARE.
    const int code = window.currentCode();
    form.focus("txtcode");
    form.press(Qt::Key_Return);
    EXPECT_EQ(form.text("txtcode"), QString::number(code));
    EXPECT_FALSE(form.text("txtname").isEmpty());
    form.focus("txtcode");
    form.press(Qt::Key_X);
    EXPECT_EQ(form.text("txtname"), "");
    EXPECT_EQ(form.text("txtcode"), "");
    // The window still remembers the company although the boxes are empty. The save must go by the
    // empty code box, or it would write blanks over this company.
    EXPECT_EQ(window.currentCode(), code);
    messages.clear();
    form.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Invalid Company code"});
    EXPECT_EQ(form.find<QCheckBox>("chkLab").isChecked(), false);
}

// The wizard returns an area, and the window fills city, pincode and state from it: area 11 leads
// to city 9, and city 9 to state 7.
TEST_F(CompanyTest, TheAreaComesFromTheWizardWithItsCityAndState) {
    db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (7, 'Kerala')");
    db().exec("INSERT INTO Gen_City (Citycode, Cityname, Telephonecode, Statecode) VALUES (9, 'Kochi', '0484', 7)");
    db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode) VALUES (11, 'Kaloor', '682017', 9)");
    // Listed first were it not for the typed letters, which the wizard narrows by.
    db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode) VALUES (12, 'Aluva', '683101', 9)");
    company(1, "CITY HOSPITAL");
    masters::frmAdmCompany window;
    tt::FormDriver form(window);
    // Caught by reference in the handler below, so switching it to false later turns the same
    // handler into a user who cancels.
    bool accept = true;
    // Stays -1 if the wizard never opens or has no list, which tells those cases apart from an
    // empty list.
    int listed = -1;
    QStringList titles;
    modals.setHandler([&](QDialog& dialog) {
        titles << dialog.objectName();
        // The area master is only noted by its name and closed at once; otherwise its turn would
        // go on to look for wizard controls.
        if (dialog.objectName() == "frmArea" || !accept)
            return int(QDialog::Rejected);
        dialog.show();
        // Lets the shown dialog work off its pending events before its list is counted.
        QApplication::processEvents();
        auto* grid = dialog.findChild<QTableView*>("FpsList");
        listed = grid ? grid->model()->rowCount() : -1;
        if (grid && grid->model()->rowCount() > 0)
            grid->selectRow(0);
        dialog.findChild<QPushButton*>("CmbSelect")->click();
        return dialog.result();
    });
    form.type("txtArea", "Kal");
    form.press(Qt::Key_Return);
    // "Kal" fits Kaloor but not Aluva. Without the narrowing the count would be 2 and row 0 could
    // be the wrong area.
    EXPECT_EQ(listed, 1) << "only the areas beginning with what was typed";
    EXPECT_EQ(form.text("txtArea"), "Kaloor");
    EXPECT_EQ(form.text("txtCity"), "Kochi");
    EXPECT_EQ(form.text("txtPincode"), "682017");
    EXPECT_EQ(form.text("txtState"), "Kerala");
    // The boxes the area has filled are passed over, and typing goes on at the phone number.
    EXPECT_EQ(form.focused()->objectName(), "txtPhoneno");

    accept = false;
    form.type("txtArea", "Ka");
    form.press(Qt::Key_F2);
    // A cancelled wizard leaves the typed letters and the focus as they were.
    EXPECT_EQ(form.text("txtArea"), "Ka");
    EXPECT_EQ(form.focused()->objectName(), "txtArea");
    form.press(Qt::Key_F6);
    EXPECT_EQ(titles.last(), "frmArea");
}

// The other desk holds the table lock with an uncommitted company 1. This desk's save has to wait
// for it and only then look for the next free code; numbering before the wait would give 1 twice.
TEST_F(CompanyTest, TwoWorkstationsAddingCompaniesGetTwoCodes) {
    std::atomic<bool> locked = false;
    std::thread other([&] {
        // The thread opens a connection of its own, because a Qt database connection may be used
        // only from the thread that created it.
        std::unique_ptr<db::Database> b = database().connect(false);
        db::Transaction unit(*b);
        unit.lockTable("Gen_Company");
        b->exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'OTHER DESK')");
        // Set after the lock and the insert, so the window cannot open before the table is held.
        locked = true;
        // Keeps the lock long enough for this desk to open its window and reach its save while the
        // row is still uncommitted.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        unit.commit();
    });
    while (!locked)
        std::this_thread::yield();
    {
        masters::frmAdmCompany window;  // opened while the other desk holds the table: no company 1 yet
        tt::FormDriver form(window);
        EXPECT_EQ(window.mode(), masters::DocumentMode::Add);
        form.type("txtname", "THIS DESK");
        messages.clear();
        form.press(Qt::Key_F10);
        // Only the last message counts.
        EXPECT_EQ(messages.texts().last(), "Data Saved Successfully");
    }
    // Joined before the counts, so the other desk's commit is certainly done.
    other.join();
    EXPECT_EQ(db().scalar("SELECT Companycode FROM Gen_Company WHERE Companyname = 'THIS DESK'").toInt(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_Company").toInt(), 2);
}
