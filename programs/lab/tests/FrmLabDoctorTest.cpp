/*
 * Drives the doctor form as a user would, typing into widgets found by object name and pressing
 * keys or buttons, then checks both the screen and the rows left in the database. The fixture sets
 * the laboratory and login contexts that the form works from, and scripted messages and modals
 * take the place of real dialogs. Answers and modal handlers therefore have to be set before the
 * click or key that needs them. Rows a test expects to see listed are inserted before the form is
 * built.
 */
#include "programs/lab/doctor/frmLabDoctor.h"

#include "platform/report/Layout.h"
#include "platform/report/ReportViewer.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "shared/masters/FrmDrICCharge.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;
using ui::Messages;

namespace {

class FrmLabDoctorTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // A skip raised in the base `SetUp` only returns from that function, so this one has to
        // check for it and stop as well.
        if (IsSkipped())
            return;
        // The context is reached through a global accessor, so values left by an earlier test
        // would otherwise carry over into this one.
        lab::resetLabContext();
        lab::labContext().CreatedByText = "3";
        // The first entry is the normal charge, which the first test expects to find as RS.100 on
        // a doctor saved without opening the charges dialog.
        lab::labContext().DoctorCharges.Defaults = {"RS.100", "RS.50", "10%", "5%"};
        loginContext().CompanyCode = 1;
        loginContext().YearCode = 24;
        // Each test starts as user 1, so one that switches to user 5 or 6 does not pass that user
        // on to the next.
        loginContext().UserCode = 1;
        loginContext().MsgTitle = "Laboratory";
    }
    void TearDown() override {
        lab::resetLabContext();
        tt::DatabaseTest::TearDown();
    }
    QVariant value(const QString& sql) { return db().scalar(sql); }
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

TEST_F(FrmLabDoctorTest, NewDoctorsTakeTheSeriesAndTheChargesInUse) {
    lab::frmLabDoctor form;
    tt::FormDriver driver(form);
    driver.type("txtName", "ravi kumar");
    // Only the letter goes; the hyphen is kept.
    driver.type("txtPhoneno", "98a47-1");
    EXPECT_EQ(driver.text("txtPhoneno"), "9847-1") << "letters are dropped";
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    // The name is stored in capitals whatever was typed, and the first doctor in an empty table
    // gets code 1.
    EXPECT_EQ(value("SELECT Doctorname FROM lab_Doctor WHERE Doctorcode = 1").toString(), "RAVI KUMAR");
    EXPECT_EQ(value("SELECT Normalcharge FROM lab_Doctor WHERE Doctorcode = 1").toString(), "RS.100")
        << "a doctor saved without the dialog gets the defaults";
    EXPECT_EQ(value("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmLabDoctor' AND UserAction = 2").toInt(), 1);
    EXPECT_EQ(form.mode(), masters::DocumentMode::Add);
    EXPECT_EQ(driver.text("txtName"), "") << "a save starts a new entry";

    // Loaded, charged anew through the dialog, and changed.
    auto& list = driver.find<QTableWidget>("flgSearch");
    ASSERT_EQ(list.rowCount(), 1);
    // Moving the current cell is not a click, so the click handler is called directly to load the
    // doctor.
    list.setCurrentCell(0, 1);
    form.flgSearch_Click();
    EXPECT_EQ(form.mode(), masters::DocumentMode::Change);
    EXPECT_EQ(driver.find<QPushButton>("btnSave").text(), "&Update");
    // The handler runs while the click on `cmdchangeICcharge` is still in progress, with the
    // charges dialog as its argument. The plain 250 typed there is stored as RS.250.
    modals.setHandler([](QDialog& dialog) {
        tt::FormDriver charges(dialog);
        charges.type("Normal_Test", "250");
        charges.click("ICChargeUpdate");
        return int(QDialog::Accepted);
    });
    driver.click("cmdchangeICcharge");
    driver.find<QCheckBox>("chkDefault").setChecked(true);
    driver.click("btnSave");
    // The trailing space is part of the expected text.
    EXPECT_EQ(messages.last().text, "Data Updated Successfully ");
    EXPECT_EQ(value("SELECT Normalcharge FROM lab_Doctor WHERE Doctorcode = 1").toString(), "RS.250");
    EXPECT_EQ(value("SELECT IsDefault FROM lab_Doctor WHERE Doctorcode = 1").toInt(), 1);

    // After New the next doctor gets the defaults again, not the loaded doctor's charges.
    driver.type("txtName", "sita");
    driver.press(Qt::Key_F10);
    EXPECT_EQ(value("SELECT Normalcharge FROM lab_Doctor WHERE Doctorcode = 2").toString(), "RS.100");
    // The stored name is RAVI KUMAR, so the duplicate check has to ignore case to refuse this one.
    driver.type("txtName", "Ravi Kumar");
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Doctor name already exists");
    EXPECT_EQ(driver.focused()->objectName(), "txtName");
    EXPECT_EQ(driver.text("txtName"), "Ravi Kumar") << "a refused entry keeps what was typed";
}

TEST_F(FrmLabDoctorTest, RightsDeleteQuestionAndTheQuitQuestion) {
    db().exec("INSERT INTO lab_Doctor (Doctorcode, Doctorname) VALUES (4, 'RAVI')");
    loginContext().UserCode = 6;
    // User 6 is granted access and deletion but no right to add, so the save is refused while the
    // delete further down goes through.
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, DataDelete) VALUES (6, 'frmLabDoctor', 1, 1)");
    lab::frmLabDoctor form;
    tt::FormDriver driver(form);
    driver.type("txtName", "SITA");
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Access Deneid");
    EXPECT_EQ(messages.last().title, "Doctor");
    EXPECT_EQ(driver.text("txtName"), "") << "a refused save starts a new entry";
    EXPECT_EQ(value("SELECT COUNT(*) FROM lab_Doctor").toInt(), 1);

    auto& list = driver.find<QTableWidget>("flgSearch");
    list.setCurrentCell(0, 1);
    form.flgSearch_Click();
    // The question is asked inside the click, so its answer is queued first.
    messages.answer(Messages::Answer::No);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Deletion Ignored");
    EXPECT_EQ(value("SELECT COUNT(*) FROM lab_Doctor").toInt(), 1);
    // The doctor is selected and loaded afresh, so the second attempt does not depend on what the
    // form kept after the No.
    list.setCurrentCell(0, 1);
    form.flgSearch_Click();
    messages.answer(Messages::Answer::Yes);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Data Deleted Successfully");
    EXPECT_EQ(value("SELECT COUNT(*) FROM lab_Doctor").toInt(), 0);

    // A form that was never shown is not visible either, so without this the last check would pass
    // even if `btnExit` did nothing.
    form.show();
    messages.answer(Messages::Answer::No);
    driver.press(Qt::Key_Escape);
    EXPECT_EQ(messages.last().text, "Quit (Y/N)");
    EXPECT_TRUE(form.isVisible());
    messages.answer(Messages::Answer::Yes);
    driver.click("btnExit");
    EXPECT_FALSE(form.isVisible());
}

TEST_F(FrmLabDoctorTest, TheViewPagesFifteenDoctorsAtATime) {
    // Forty doctors at fifteen a page make pages of 15, 15 and 10. The zero-padded numbers make
    // name order the same as number order, and no area 9 is inserted to match the doctors' area
    // code.
    for (int n = 1; n <= 40; ++n)
        db().exec("INSERT INTO lab_Doctor (Doctorcode, Doctorname, Areacode) VALUES (?, ?, 9)",
                  {n, QString("DR %1").arg(n, 2, 10, QChar('0'))});
    lab::frmLabDoctor form;
    tt::FormDriver driver(form);
    driver.click("btnView");
    auto& grid = driver.find<QTableWidget>("flgView");
    const auto records = [&] { return driver.find<QLabel>("lblRecords").text(); };
    EXPECT_EQ(grid.rowCount(), 15) << "a doctor whose area is gone is listed all the same";
    EXPECT_EQ(records(), "15 of 40 Records / 1 of 3 Pages");
    driver.click("cmdLast");
    EXPECT_EQ(grid.rowCount(), 10);
    EXPECT_EQ(records(), "40 of 40 Records / 3 of 3 Pages");
    EXPECT_EQ(grid.item(0, 0)->text(), "1") << "numbered within the page";
    // Two full pages come before this one, so its first row is doctor 2 * 15 + 1 = 31.
    EXPECT_EQ(grid.item(0, 1)->text(), "DR 31");
    driver.type("txtPageno", "4");
    driver.click("cmdGo");
    EXPECT_EQ(messages.last().text, "Maximum page is 3");
    driver.type("txtPageno", "2");
    driver.click("cmdGo");
    // The first figure counts the records up to the end of the page, 2 * 15 = 30, not the rows on
    // it.
    EXPECT_EQ(records(), "30 of 40 Records / 2 of 3 Pages");
    // Matches DR 01 to DR 09 whatever the case; DR 10 has no 0 straight after the space. Nine
    // records fit one page, so there is no next one.
    driver.type("txtView", "dr 0");
    driver.click("cmdShow");
    EXPECT_EQ(records(), "9 of 9 Records / 1 of 1 Pages");
    EXPECT_FALSE(driver.find<QPushButton>("cmdNext").isEnabled());
}

// The Preview used to be built disabled and never connected, and F11 was swallowed while
// the status bar offered "F11 - Preview". It now asks right 8, shows the doctor list and
// records action 8; F11 previews even while the button is disabled.
TEST_F(FrmLabDoctorTest, PreviewShowsTheDoctorListByButtonOrF11AfterItsRight) {
    TERVIAN_REQUIRE_ENGINE();
    lab::registerLabDoctorForm();
    db().exec("INSERT INTO lab_Doctor (Doctorcode, Doctorname, Department, Mobileno, Areacode, IsDefault) VALUES "
              "(1, 'RAVI', 'MEDICINE', '9847000001', 0, 0), (2, 'ANU', 'SURGERY', '9847000002', 0, 0)");
    // Starts at -1 so that a handler that never ran cannot be mistaken for a report with no rows.
    int rowsRead = -1;
    modals.setHandler([&rowsRead](QDialog& dialog) {
        // The cast is valid only while the report viewer is the one modal this test opens.
        // `pageCount()` is called for its effect alone, before the rows read are counted.
        auto layout = static_cast<report::frmReportViewer&>(dialog).viewer().reportSource()->layout();
        layout->pageCount();
        rowsRead = layout->rowsRead();
        return 0;
    });
    const auto previews = [this] {
        return value("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmLabDoctor' AND UserAction = 8").toInt();
    };
    lab::frmLabDoctor form;
    tt::FormDriver driver(form);
    ASSERT_FALSE(driver.find<QPushButton>("btnPreview").isEnabled()) << "no doctor loaded yet";
    driver.press(Qt::Key_F11);
    EXPECT_EQ(modals.shown(), QStringList{"frmReportViewer"});
    EXPECT_EQ(rowsRead, 2) << "every doctor, whichever is loaded";
    ASSERT_TRUE(report::currentReport());
    EXPECT_EQ(report::currentReport()->title(), "Doctor List");
    EXPECT_EQ(previews(), 1);
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();

    // A loaded doctor enables the button, which previews the same list.
    auto& list = driver.find<QTableWidget>("flgSearch");
    list.setCurrentCell(0, 1);
    form.flgSearch_Click();
    ASSERT_TRUE(driver.find<QPushButton>("btnPreview").isEnabled());
    driver.click("btnPreview");
    EXPECT_EQ(modals.shown().size(), 2);
    EXPECT_EQ(previews(), 2);

    // Without right 8: refused under the caption, nothing shown or recorded.
    loginContext().UserCode = 5;
    // Drops earlier messages so the list compared below holds only what this F11 caused. The form
    // stays open across the change of user, so the right has to be checked at the key press, not
    // when the form is built.
    messages.clear();
    driver.press(Qt::Key_F11);
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid"});
    EXPECT_EQ(messages.last().title, "Doctor");
    EXPECT_EQ(modals.shown().size(), 2);
    EXPECT_EQ(previews(), 2);
}
