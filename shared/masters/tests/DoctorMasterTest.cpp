// The doctor master: its record, departments, visiting hours, list and preview.
#include "MasterFixture.h"

#include "platform/db/Dialect.h"
#include "kit/forms/EntryGrid.h"
#include "shared/masters/Frm_Appoint.h"
#include "shared/masters/frmdoctor.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTimeEdit>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::masters::testing;
using masters::frmdoctor;
using Answer = ui::Messages::Answer;
using Icon = ui::Messages::Icon;

namespace {

// Gives each doctor test the same small world: the form registered without a program's setup, one
// area in one city, and two blood groups. The helpers fill the form through its own widgets and
// read the results straight from the tables.
class DoctorMasterTest : public MasterTest {
protected:
    void SetUp() override {
        MasterTest::SetUp();
        if (IsSkipped())
            return;
        // The setup is shared by the whole program, so it is emptied before a form is opened, and
        // the layout then follows from the test alone.
        masters::setDoctorFormSetup({});
        masters::registerDoctorMaster();
        addStateAndCity(true);
        db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode, IsDefault) "
                  "VALUES (1, 'MAIN ROAD', '678001', 1, 0)");
        db().exec("INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc, IsDefault) VALUES (1, 'A+', 0)");
        db().exec("INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc, IsDefault) VALUES (2, 'O+', 0)");
    }
    void TearDown() override {
        // Emptied again because a test may leave a setup whose functions refer to its own local
        // variables, which are gone once the test body ends.
        masters::setDoctorFormSetup({});
        MasterTest::TearDown();
    }

    // Opens the form by its name and hands it over under its real type. Ownership moves along:
    // release() gives the window up and the new pointer takes it.
    std::unique_ptr<frmdoctor> openDoctor() {
        auto form = open("frmdoctor");
        return std::unique_ptr<frmdoctor>(qobject_cast<frmdoctor*>(form.release()));
    }

    // Looks the group up by the code kept as the item's data, not by its text. For a code that is
    // not in the box findData gives -1, which leaves nothing chosen.
    static void chooseBloodGroup(FormDriver& form, int code) {
        auto& combo = form.find<QComboBox>("cboBloodGrp");
        combo.setCurrentIndex(combo.findData(code));
    }

    // New, a name and a blood group: what a doctor needs to be saved.
    static void enterDoctor(FormDriver& form, const QString& name, int bloodGroup = 1) {
        form.click("btnNew");
        form.type("txtname", name);
        chooseBloodGroup(form, bloodGroup);
    }

    static ui::EntryGrid& depts(FormDriver& form) { return form.find<ui::EntryGrid>("spDeptdetails"); }
    // Fills a grid row directly with code, name and first fee, without going through the look-up.
    // The code need not exist in Gen_DrDept at the time of the save.
    static void setDept(FormDriver& form, int row, int code, const QString& name, double first) {
        depts(form).setNumber(row, frmdoctor::DeptCode, code);
        depts(form).setText(row, frmdoctor::DeptName, name);
        depts(form).setNumber(row, frmdoctor::FirstVisitFees, first);
    }

    static void tick(FormDriver& form, const char* box) { form.find<QCheckBox>(box).setChecked(true); }
    // The time is given as hours and minutes, such as "09:00"; the pickers are found by object
    // name.
    static void setTime(FormDriver& form, const char* picker, const QString& time) {
        form.find<QTimeEdit>(picker).setTime(QTime::fromString(time, "HH:mm"));
    }

    // Makes departments 1 to count named DEPT 1, DEPT 2 and so on, so code and name can be told
    // from each other's number.
    void addDepartments(int count) {
        for (int code = 1; code <= count; ++code)
            db().exec("INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (?, ?)",
                      {code, QString("DEPT %1").arg(code)});
    }

    // Writes the doctor without the form. Area and blood group may be codes that have no row,
    // which some tests need. The slot is 20 Mins and not the form's own 15 Mins, so a loaded slot
    // can be told from a default.
    void insertDoctor(int code, const QString& name, int area = 1, int bloodGroup = 1) {
        db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname, Areacode, BloodGroupcode, IsDefault, Slottime) "
                  "VALUES (?, ?, ?, ?, 0, '20 Mins')",
                  {code, name, area, bloodGroup});
    }

    QString doctorName(int code) {
        return db().scalar("SELECT Doctorname FROM Gen_Doctor WHERE Doctorcode = ?", {code}).toString();
    }

    // The doctor's periods as "day from-to" in Sno order.
    QStringList periods(int doctor) {
        // Besides returning the periods it checks that Sno runs 1, 2, 3 without a gap, so each
        // caller tests the numbering as well. The day number counts from Sunday as 1: Tuesday is
        // 3, Saturday is 7.
        QSqlQuery rows = db().exec("SELECT Sno, Visitingdays, VisitFrom, VisitTo FROM Gen_DrVisitingdays "
                                   "WHERE Doctorcode = ? ORDER BY Sno",
                                   {doctor});
        QStringList out;
        int expectedSno = 1;
        while (rows.next()) {
            EXPECT_EQ(rows.value(0).toInt(), expectedSno++);
            out << QString("%1 %2-%3").arg(rows.value(1).toString(), rows.value(2).toString(), rows.value(3).toString());
        }
        return out;
    }

    // The doctor's departments as "dept:active:first" in department order.
    QStringList departments(int doctor) {
        // Rows taken off are listed too, with a 0 in the middle: "2:0:101.00" is department 2, no
        // longer active, with its last first-visit fee of 101.
        QSqlQuery rows = db().exec("SELECT DrDeptcode, Activeflag, Firstvisitfees FROM Gen_Doctor_Dept "
                                   "WHERE Doctorcode = ? ORDER BY DrDeptcode",
                                   {doctor});
        QStringList out;
        while (rows.next())
            out << QString("%1:%2:%3")
                       .arg(rows.value(0).toInt())
                       .arg(rows.value(1).toInt())
                       .arg(db::Money::fromVariant(rows.value(2)).toString());
        return out;
    }
};

// One form lives through the whole life of two doctors. The default mark is followed all the way,
// since setting it on one doctor has to take it from the other.
TEST_F(DoctorMasterTest, AddsChangesAndDeletesDoctorsAndTheDefaultMoves) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    // The area comes from its look-up.
    ScriptedModals modals([](QDialog& window) {
        // Runs while the look-up is open: Return on its list picks the current row, and the result
        // goes back to the form as if a user had closed the window.
        FormDriver search(window);
        search.focus("lstSearch");
        search.press(Qt::Key_Return);
        return window.result();
    });
    auto form = openDoctor();
    FormDriver driver(*form);
    // "A" is the mode for adding and "C", seen further down, the one for changing.
    EXPECT_EQ(form->mode(), "A");
    // The window opens with the defaults every save leaves it with.
    EXPECT_EQ(driver.text("cboSlot"), "15 Mins");
    EXPECT_EQ(driver.text("cboBloodGrp"), "Not Required") << "no blood group is guessed";
    // Nothing is shown yet, so there is nothing to delete.
    EXPECT_FALSE(driver.find<QPushButton>("btnDelete").isEnabled());

    // Typed in small letters; the stored name is expected in capitals. The blood group is 1 by the
    // helper's default.
    enterDoctor(driver, "ravi kumar");
    EXPECT_EQ(driver.text("cboSlot"), "15 Mins");
    driver.type("txtArea", "main");
    // "main" is only the beginning of the name. Return opens the look-up, whose pick fills area,
    // city, state and pincode.
    driver.press(Qt::Key_Return);
    EXPECT_EQ(driver.text("txtArea"), "MAIN ROAD");
    EXPECT_EQ(driver.text("txtCity"), "PALAKKAD");
    EXPECT_EQ(driver.text("txtState"), "KERALA");
    EXPECT_EQ(driver.text("txtPincode"), "678001");
    driver.type("txtPhoneno", " 0491-25 ");
    driver.find<QCheckBox>("chkDefault").setChecked(true);
    driver.press(Qt::Key_F10);
    ASSERT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join('|').toStdString();
    EXPECT_EQ(driver.text("cboSlot"), "15 Mins");
    EXPECT_EQ(driver.text("cboBloodGrp"), "Not Required");
    EXPECT_EQ(rows("Gen_Doctor"), 1);
    QSqlQuery row = db().exec("SELECT Doctorcode, Doctorname, Areacode, Phoneno, Slottime, BloodGroupcode, IsDefault, "
                              "Createdby, Normalcharge FROM Gen_Doctor");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 1);  // the first doctor of an empty table
    EXPECT_EQ(row.value(1).toString(), "RAVI KUMAR");
    EXPECT_EQ(row.value(2).toInt(), 1);
    // Typed with a blank on either side and stored without them.
    EXPECT_EQ(row.value(3).toString(), "0491-25");
    EXPECT_EQ(row.value(4).toString(), "15 Mins");
    EXPECT_EQ(row.value(5).toInt(), 1);
    EXPECT_EQ(row.value(6).toInt(), 1);
    EXPECT_EQ(row.value(7).toInt(), 1);
    EXPECT_EQ(row.value(8).toString(), "");  // no IC charges outside the laboratory
    // The boxes left empty must arrive as empty text; a NULL in any of these four columns would be
    // counted.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Doctor WHERE Email IS NULL OR Street IS NULL OR Mobileno IS NULL "
                    "OR Normalcharge IS NULL"),
              0);
    EXPECT_EQ(actions("frmDoctor", 2), 1);
    // After the save the form is ready for the next doctor, unlike a change that fails, which
    // keeps its entry.
    EXPECT_EQ(form->mode(), "A");
    EXPECT_EQ(listed(driver), QStringList{"1"});

    enterDoctor(driver, "ASHA MENON", 2);
    driver.find<QCheckBox>("chkDefault").setChecked(true);
    driver.press(Qt::Key_F10);
    // Two saves asked for the default. One row in all carries it, and the next line says it is the
    // later one, doctor 2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Doctor WHERE IsDefault = 1"), 1);
    EXPECT_EQ(count("SELECT Doctorcode FROM Gen_Doctor WHERE IsDefault = 1"), 2);

    // A change of the first doctor, picked from the list.
    display(driver, "1");
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver.text("btnSave"), "&Update");
    EXPECT_EQ(driver.text("txtArea"), "MAIN ROAD");
    EXPECT_EQ(driver.text("cboBloodGrp"), "A+");
    EXPECT_TRUE(driver.find<QPushButton>("btnDelete").isEnabled());
    driver.type("txtname", "RAVI KUMAR K");
    driver.find<QCheckBox>("chkDefault").setChecked(true);
    messages.clear();
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Updated Successfully"));
    EXPECT_EQ(doctorName(1), "RAVI KUMAR K");
    // Ticking it on doctor 1 moves the mark back, this time through a change instead of an add.
    EXPECT_EQ(count("SELECT Doctorcode FROM Gen_Doctor WHERE IsDefault = 1"), 1);
    EXPECT_EQ(count("SELECT Modifiedby FROM Gen_Doctor WHERE Doctorcode = 1"), 1);
    EXPECT_EQ(actions("frmDoctor", 3), 1);

    // The delete asks (No by default) and then removes the doctor.
    display(driver, "2");
    messages.clear();
    // The user declines. The doctor must still be there, and the form must say that nothing was
    // deleted.
    messages.answer(Answer::No);
    driver.click("btnDelete");
    EXPECT_TRUE(messages.saw("Deletion Ignored"));
    EXPECT_EQ(rows("Gen_Doctor"), 2);
    display(driver, "2");
    messages.clear();
    // No answer is scripted for this round, and the question is taken as agreed.
    driver.click("btnDelete");
    EXPECT_EQ(messages.texts(), QStringList({"Are You Sure To Delete This Doctor", "Data Deleted Successfully"}));
    EXPECT_EQ(rows("Gen_Doctor"), 1);
    EXPECT_EQ(actions("frmDoctor", 4), 1);
    EXPECT_EQ(form->mode(), "A");
    EXPECT_EQ(errors(), 0);
}

// The blood group starts on the master's "Not Required" row, at opening and after New, and
// a doctor saves without choosing one.
TEST_F(DoctorMasterTest, TheBloodGroupStartsOnNotRequired) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    auto form = openDoctor();
    FormDriver driver(*form);
    EXPECT_EQ(driver.text("cboBloodGrp"), "Not Required");
    driver.click("btnNew");
    EXPECT_EQ(driver.text("cboBloodGrp"), "Not Required");
    driver.type("txtname", "ravi kumar");
    driver.press(Qt::Key_F10);
    ASSERT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join('|').toStdString();
    // "Not Required" is stored as group 0 and passes the check for a blank group; only a box with
    // nothing chosen at all is refused, as the NO GROUP case of the next test shows.
    EXPECT_EQ(count("SELECT BloodGroupcode FROM Gen_Doctor"), 0);
    EXPECT_EQ(driver.text("cboBloodGrp"), "Not Required") << "ready for the next doctor";
}

// The table below is run through adds, then the same checks are tried on a change. A value that
// comes by typing is filtered in the box, while a pasted one has to be caught by the save.
TEST_F(DoctorMasterTest, ChecksTheFieldsOfANewAndOfAChangedDoctor) {
    TERVIAN_REQUIRE_ENGINE();
    // Owns the name that the last case tries in small letters and with a trailing blank.
    insertDoctor(5, "EXISTING DOCTOR");
    struct Case {
        const char* name;
        const char* phone;
        const char* mobile;
        const char* email;
        int bloodGroup;  // -1: none selected
        const char* message;  // empty: saved
    } cases[] = {
        {"  ", "", "", "", 1, "Doctor name should not be blank"},
        {"DR. NAIR (SENIOR), M.D.-1", "", "", "", 1, ""},
        {"JOHN & SONS", "", "", "", 1, "Doctor name should not contain invalid characters: &"},
        {"JOHN/SONS", "", "", "", 1, "Doctor name should not contain invalid characters: /"},
        {"PHONE OK", "0491 25-1,2/3", "98-95 1", "a.b_c@x.in", 1, ""},
        {"PHONE BAD", "0491x", "", "", 1, "Invalid phone no: x"},
        {"MOBILE BAD", "", "98.95", "", 1, "Invalid mobile no: ."},
        {"MAIL HASH", "", "", "a#b@x.in", 1, "Email should not contain invalid characters: #"},
        {"MAIL BANG", "", "", "a!b@x.in", 1, "Email should not contain invalid characters: !"},
        {"NO GROUP", "", "", "", -1, "Blood group should not be blank"},
        {"existing doctor ", "", "", "", 1, "Doctor name already exists"},
    };
    // Each case has a new window and a new message list, but the doctors saved by earlier cases
    // stay in the table.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedMessages messages;
        auto form = openDoctor();
        FormDriver driver(*form);
        // Counted anew for each case, because the cases that save leave one more row for those
        // that follow.
        const int before = rows("Gen_Doctor");
        enterDoctor(driver, c.name);
        driver.find<QLineEdit>("txtPhoneno").setText(c.phone);  // pasted: the key filter does not see it
        driver.find<QLineEdit>("txtMobileno").setText(c.mobile);
        // The email is typed, yet its # still arrives at the check, so this box has no key filter
        // to do the work.
        driver.type("txtEmail", c.email);
        // Undoes the choice enterDoctor has just made; -1 means no entry at all, not the "Not
        // Required" one.
        if (c.bloodGroup < 0)
            driver.find<QComboBox>("cboBloodGrp").setCurrentIndex(-1);
        driver.click("btnSave");
        if (QString(c.message).isEmpty()) {
            EXPECT_EQ(rows("Gen_Doctor"), before + 1);
            EXPECT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join('|').toStdString();
        } else {
            EXPECT_EQ(rows("Gen_Doctor"), before);
            ASSERT_FALSE(messages.shown().empty());
            // The first message is compared, so the refusal must come before anything else is
            // said.
            EXPECT_EQ(messages.shown().front().text, c.message);
        }
    }

    // A change passes the same checks, after its code check.
    ScriptedMessages messages;
    auto form = openDoctor();
    FormDriver driver(*form);
    display(driver, "5");
    driver.find<QLineEdit>("txtPhoneno").setText("04x");
    driver.click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Invalid phone no: x"});
    // Typed keys the phone box does not take never reach it.
    driver.type("txtPhoneno", "04a9-1 b");
    // From "04a9-1 b" the letters are dropped, and digits, dash and blank remain.
    EXPECT_EQ(driver.text("txtPhoneno"), "049-1 ");
    driver.type("txtname", "O'BRIEN");
    EXPECT_EQ(driver.text("txtname"), "O`BRIEN");
    // A blood group removed meanwhile is not saved.
    db().exec("UPDATE Gen_Doctor SET BloodGroupcode = 0 WHERE Doctorcode = 5");
    // The form still has group 1 from loading the doctor, so the save sends a code whose row has
    // just gone.
    db().exec("DELETE FROM Gen_BloodGroup WHERE BloodGroupcode = 1");
    messages.clear();
    driver.find<QLineEdit>("txtPhoneno").clear();
    driver.click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"Blood Group name not found"});
    // The name box says O`BRIEN, so the old stored name shows that the refusal came before the
    // write.
    EXPECT_EQ(doctorName(5), "EXISTING DOCTOR");
}

// Follows the department rows through save, reload, removal and return. A removed department is
// not deleted but marked inactive, and picking it again revives the same row.
TEST_F(DoctorMasterTest, SevenDepartmentsAreSavedReloadedAndTakenOff) {
    TERVIAN_REQUIRE_ENGINE();
    addDepartments(8);
    ScriptedMessages messages;
    auto form = openDoctor();
    FormDriver driver(*form);
    enterDoctor(driver, "MANY DEPTS");
    EXPECT_EQ(depts(driver).rowCount(), frmdoctor::DeptRows);
    // Row 0 gets department 1 with a fee of 100, row 6 department 7 with 106, so a row mixed up
    // with another shows in its fee.
    for (int row = 0; row < 7; ++row) {
        // The empty grid has fewer rows than the seven wanted, so the missing ones are added as
        // they are reached.
        if (row >= depts(driver).rowCount())
            depts(driver).insertEmptyRow(row);
        setDept(driver, row, row + 1, QString("DEPT %1").arg(row + 1), 100 + row);
    }
    depts(driver).setNumber(0, frmdoctor::NextVisitFees, 50.25);
    // Fees without a department are no department.
    depts(driver).insertEmptyRow(7);
    // This row has a fee but no department code. The save has to pass over it, so the list below
    // ends at department 7 and has no 999.
    depts(driver).setNumber(7, frmdoctor::FirstVisitFees, 999);
    driver.press(Qt::Key_F10);
    ASSERT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join('|').toStdString();
    EXPECT_EQ(departments(1), QStringList({"1:1:100.00", "2:1:101.00", "3:1:102.00", "4:1:103.00", "5:1:104.00",
                                           "6:1:105.00", "7:1:106.00"}));
    // The amount is compared as money: 50.25 rupees are 5025 paise, with no rounding on the way
    // through the grid and the table.
    EXPECT_EQ(db::Money::fromVariant(db().scalar("SELECT Nextvisitfees FROM Gen_Doctor_Dept WHERE DrDeptcode = 1")),
              db::Money::fromPaise(5025));
    EXPECT_EQ(depts(driver).rowCount(), frmdoctor::DeptRows);  // New empties the grid to five rows

    // Reloaded, all seven are shown; a row deleted with Delete is taken off on the next save.
    display(driver, "1");
    // The grid grows past its starting size to show all the stored departments.
    ASSERT_EQ(depts(driver).rowCount(), 7);
    EXPECT_EQ(depts(driver).text(6, frmdoctor::DeptName), "DEPT 7");
    EXPECT_EQ(depts(driver).money(0, frmdoctor::NextVisitFees), db::Money::fromPaise(5025));
    // Delete works on the row that holds the current cell, so the cell is moved into row 1,
    // department 2, first.
    depts(driver).moveTo(1, frmdoctor::FirstVisitFees);
    driver.press(Qt::Key_Delete);
    EXPECT_EQ(depts(driver).rowCount(), 6);
    driver.press(Qt::Key_F10);
    // Department 2 keeps its row and its fee of 101 and only turns to 0. The others are written
    // again unchanged.
    EXPECT_EQ(departments(1), QStringList({"1:1:100.00", "2:0:101.00", "3:1:102.00", "4:1:103.00", "5:1:104.00",
                                           "6:1:105.00", "7:1:106.00"}));

    // Picked again through the look-up, the department gets its row back with new fees.
    ScriptedModals modals([](QDialog& window) {
        // The look-up is narrowed to DEPT 2 before Return, so the pick does not depend on the
        // order of its list.
        FormDriver search(window);
        search.type("txtSearch", "DEPT 2");
        search.focus("lstSearch");
        search.press(Qt::Key_Return);
        return window.result();
    });
    display(driver, "1");
    // Inactive rows are not loaded: seven are stored and six are shown.
    ASSERT_EQ(depts(driver).rowCount(), 6);
    depts(driver).insertEmptyRow(6);
    depts(driver).moveTo(6, frmdoctor::DeptName);
    // Return in the name column opens the look-up, which writes the picked department into this
    // row.
    driver.press(Qt::Key_Return);
    EXPECT_EQ(depts(driver).text(6, frmdoctor::DeptName), "DEPT 2");
    depts(driver).setNumber(6, frmdoctor::FirstVisitFees, 222);
    driver.press(Qt::Key_F10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Doctor_Dept WHERE Doctorcode = 1 AND Activeflag = 1"), 7);
    // Departments come back in code order, so index 1 is department 2: active again and with the
    // new fee, not the old 101.
    EXPECT_EQ(departments(1).at(1), "2:1:222.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Doctor_Dept"), 7);  // one row per department
    EXPECT_EQ(errors(), 0);
}

// A department removed at another counter after it was picked is told in words, at the
// grid, and nothing is stored; a stored row whose department is gone stays correctable.
TEST_F(DoctorMasterTest, ADepartmentRemovedMeanwhileIsRefusedInWords) {
    TERVIAN_REQUIRE_ENGINE();
    addDepartments(2);
    ScriptedMessages messages;
    auto form = openDoctor();
    FormDriver driver(*form);
    enterDoctor(driver, "DR GONE DEPT");
    setDept(driver, 0, 1, "DEPT 1", 100);
    setDept(driver, 1, 2, "DEPT 2", 200);
    // Removed after the grid had taken it, so only the check inside the save can notice.
    db().exec("DELETE FROM Gen_DrDept WHERE DrDeptcode = 2");
    driver.press(Qt::Key_F10);
    EXPECT_TRUE(messages.saw("The doctor's department was removed at another counter meanwhile: pick it again. "
                             "Nothing was saved."))
        << messages.texts().join('|').toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Doctor WHERE Doctorname = 'DR GONE DEPT'"), 0);
    // Department 1 was still valid, but its row is missing too: doctor and departments are stored
    // together or not at all.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Doctor_Dept"), 0);
    EXPECT_EQ(driver.find<QLineEdit>("txtname").text(), "DR GONE DEPT");  // the entry stays to be corrected
    // A refusal told in words is an expected answer and leaves no entry in the error log.
    EXPECT_EQ(errors(), 0);

    // Its row taken off, the doctor is stored with the department still there.
    depts(driver).moveTo(1, frmdoctor::FirstVisitFees);
    driver.press(Qt::Key_Delete);
    driver.press(Qt::Key_F10);
    ASSERT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join('|').toStdString();
    EXPECT_EQ(departments(1), QStringList({"1:1:100.00"}));

    // A stored department removed since is shown without a name and kept as stored.
    db().exec("DELETE FROM Gen_DrDept WHERE DrDeptcode = 1");
    display(driver, "1");
    driver.type("txtPhoneno", "0442345");
    messages.clear();
    driver.press(Qt::Key_F10);
    // The loaded row for department 1 does not stop the save although its master row is gone. Only
    // a department newly put in is refused for that, or no later change of this doctor could be
    // stored.
    EXPECT_TRUE(messages.saw("Data Updated Successfully")) << messages.texts().join('|').toStdString();
    EXPECT_EQ(errors(), 0);
}

// Days are ticked out of order, saved, replaced by untidy stored rows, loaded and saved again.
// What is written must come out by weekday, with no more than two periods a day and numbered from
// 1.
TEST_F(DoctorMasterTest, PeriodsAreWrittenInWeekdayOrderAndReloaded) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    auto form = openDoctor();
    FormDriver driver(*form);
    enterDoctor(driver, "VISITING");
    // Friday is ticked before Tuesday and Sunday, so an order by entry would put it first in the
    // table.
    tick(driver, "Chk_Fri");
    setTime(driver, "DTP_Fr_Fri", "10:00");
    setTime(driver, "DTP_To_Fri", "13:30");
    tick(driver, "Chk_Tue");
    EXPECT_TRUE(driver.find<QCheckBox>("Chk_Visit_Tue").isEnabled());
    // The second period of a day opens in two steps: the day's tick frees Chk_Visit_Tue, and only
    // that box frees the second pair of pickers.
    EXPECT_FALSE(driver.find<QTimeEdit>("DTP_Fr_Tue1").isEnabled());
    tick(driver, "Chk_Visit_Tue");
    EXPECT_TRUE(driver.find<QTimeEdit>("DTP_Fr_Tue1").isEnabled());
    setTime(driver, "DTP_Fr_Tue", "09:00");
    setTime(driver, "DTP_To_Tue", "12:00");
    setTime(driver, "DTP_Fr_Tue1", "17:00");
    setTime(driver, "DTP_To_Tue1", "19:00");
    // Monday ticked with two periods, then unticked: it forgets the second and saves nothing.
    tick(driver, "Chk_Monday");
    tick(driver, "Chk_Visit_Mon");
    setTime(driver, "DTP_To_Mon", "08:00");
    // Taking the day away also clears and locks the box of its second period, so ticking the day
    // again starts with one period.
    driver.find<QCheckBox>("Chk_Monday").setChecked(false);
    EXPECT_FALSE(driver.find<QCheckBox>("Chk_Visit_Mon").isChecked());
    EXPECT_FALSE(driver.find<QCheckBox>("Chk_Visit_Mon").isEnabled());
    tick(driver, "Chk_Sun");
    setTime(driver, "DTP_Fr_Sun", "07:15");
    setTime(driver, "DTP_To_Sun", "08:45");
    driver.press(Qt::Key_F10);
    ASSERT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join('|').toStdString();
    // Sunday is 1, Tuesday 3 with its two periods in order of time, and Friday 6. Monday is absent
    // although its times had been set.
    EXPECT_EQ(periods(1), QStringList({"1 07:15:00-08:45:00", "3 09:00:00-12:00:00", "3 17:00:00-19:00:00",
                                       "6 10:00:00-13:30:00"}));
    // New resets the frame.
    for (const char* box : {"Chk_Sun", "Chk_Tue", "Chk_Visit_Tue", "Chk_Fri"})
        EXPECT_FALSE(driver.find<QCheckBox>(box).isChecked()) << box;
    // The pickers go back to midnight, not only the tick boxes, so no hours of the last doctor
    // reach the next one.
    EXPECT_EQ(driver.find<QTimeEdit>("DTP_To_Fri").time(), QTime(0, 0));

    // Stored rows out of order, a third period of a day and a day that is no weekday.
    db().exec("DELETE FROM Gen_DrVisitingdays");
    const struct {
        int sno, day;
        const char* from;
        const char* to;
    } stored[] = {{4, 2, "09:00:00", "12:00:00"}, {7, 2, "17:00:00", "19:00:00"}, {9, 2, "20:00:00", "21:00:00"},
                  {2, 8, "09:00:00", "10:00:00"}, {1, 7, "11:00:30", "12:00:00"}};
    // Read by Sno, Saturday comes first, then day 8, then Monday's three periods from 4, 7 and 9.
    for (const auto& r : stored)
        db().exec("INSERT INTO Gen_DrVisitingdays (Doctorcode, Sno, Visitingdays, VisitFrom, VisitTo) "
                  "VALUES (1, ?, ?, ?, ?)",
                  {r.sno, r.day, r.from, r.to});
    display(driver, "1");
    EXPECT_TRUE(driver.find<QCheckBox>("Chk_Monday").isChecked());
    EXPECT_TRUE(driver.find<QCheckBox>("Chk_Visit_Mon").isChecked());
    EXPECT_EQ(driver.find<QTimeEdit>("DTP_Fr_Mon").time(), QTime(9, 0));
    EXPECT_EQ(driver.find<QTimeEdit>("DTP_To_Mon").time(), QTime(12, 0));
    EXPECT_EQ(driver.find<QTimeEdit>("DTP_Fr_Mon1").time(), QTime(20, 0));  // the third replaced the second
    EXPECT_TRUE(driver.find<QTimeEdit>("DTP_To_Mon1").isEnabled());
    EXPECT_EQ(driver.find<QTimeEdit>("DTP_Fr_Sat").time(), QTime(11, 0));  // seconds dropped
    // Day 8 is left out and does not wrap round to Sunday.
    EXPECT_FALSE(driver.find<QCheckBox>("Chk_Sun").isChecked());
    driver.press(Qt::Key_F10);
    // Five stored rows become three: day 8 and Monday's middle period are gone, and Saturday
    // starts at 11:00:00 instead of 11:00:30. The numbers 1, 4, 7 and 9 are replaced by 1 to 3.
    EXPECT_EQ(periods(1), QStringList({"2 09:00:00-12:00:00", "2 20:00:00-21:00:00", "7 11:00:00-12:00:00"}));

    // A ticked period must end after it starts: the save refuses and writes nothing.
    display(driver, "1");
    setTime(driver, "DTP_Fr_Sat", "12:00");  // equal to its end
    messages.clear();
    driver.press(Qt::Key_F10);
    ASSERT_FALSE(messages.shown().empty());
    // The text begins with a blank, which is part of the message and has to match.
    EXPECT_EQ(messages.shown().front().text, " Enter The Correct Time");
    EXPECT_EQ(messages.shown().front().title, "Doctor");
    // The end picker of the day at fault gets the focus, so the user knows which of the seven is
    // meant.
    EXPECT_EQ(driver.focused()->objectName(), "DTP_To_Sat");
    // Monday's two periods were in order, yet they too are left as stored.
    EXPECT_EQ(periods(1), QStringList({"2 09:00:00-12:00:00", "2 20:00:00-21:00:00", "7 11:00:00-12:00:00"}));
    EXPECT_EQ(form->mode(), "C");

    // Leaving a to-picker at or before its start says so and keeps the focus there.
    messages.clear();
    driver.focus("DTP_To_Sat");
    // Leaving Saturday's end picker runs the check at once, with 12:00 to 12:00, and the focus is
    // sent back.
    driver.focus("txtStreet");
    EXPECT_TRUE(messages.saw(" Enter The Correct Time"));
    EXPECT_EQ(driver.focused()->objectName(), "DTP_To_Sat");
    setTime(driver, "DTP_To_Sat", "12:30");
    messages.clear();
    // With 12:00 to 12:30 the same move goes through quietly.
    driver.focus("txtStreet");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(errors(), 0);
}

// A doctor named by a patient or by a visit stays. A free one goes together with its department
// and period rows, which would otherwise pass to whoever gets the code next.
TEST_F(DoctorMasterTest, DeleteIsRefusedWhileNamedAndTakesTheDoctorsRowsAlong) {
    TERVIAN_REQUIRE_ENGINE();
    insertDoctor(1, "NAMED BY PATIENT");
    insertDoctor(2, "NAMED BY VISIT");
    insertDoctor(3, "FREE DOCTOR");
    db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Doctorcode) VALUES (1, 'P ONE', 1)");
    // The patient of the visit below names doctor 0, so doctor 2 is held by the registration alone
    // and the two reasons are tested apart.
    db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Doctorcode) VALUES (2, 'P TWO', 0)");
    db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Doctorcode) "
              "VALUES (1, 1, 1, 2, 2)");
    addDepartments(1);
    for (int doctor : {1, 2, 3}) {
        db().exec("INSERT INTO Gen_Doctor_Dept (Doctorcode, DrDeptcode, Activeflag) VALUES (?, 1, 1)", {doctor});
        db().exec("INSERT INTO Gen_DrVisitingdays (Doctorcode, Sno, Visitingdays, VisitFrom, VisitTo) "
                  "VALUES (?, 1, 2, '09:00:00', '10:00:00')",
                  {doctor});
    }
    ScriptedMessages messages;
    auto form = openDoctor();
    FormDriver driver(*form);
    for (const char* code : {"1", "2"}) {
        SCOPED_TRACE(code);
        display(driver, code);
        messages.clear();
        driver.click("btnDelete");
        // The refusal is the only message: a doctor in use is turned down before the question
        // whether to delete is asked.
        EXPECT_EQ(messages.texts(),
                  QStringList{"Cannot Remove This Doctor. Because it contains one or more of your Entries!"});
        EXPECT_EQ(messages.last().icon, Icon::Critical);
        EXPECT_EQ(messages.last().title, "Doctor");
        EXPECT_EQ(form->mode(), "C");  // the doctor stays shown
        EXPECT_EQ(driver.text("txtcode"), code);
    }
    display(driver, "3");
    driver.click("btnDelete");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Doctor"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Doctor_Dept WHERE Doctorcode = 3"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_DrVisitingdays WHERE Doctorcode = 3"), 0);
    // One row each for doctors 1 and 2; the delete took only those of doctor 3.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Doctor_Dept"), 2);

    // A new doctor under the freed code starts with no departments and no periods.
    enterDoctor(driver, "NEW THREE");
    driver.click("btnSave");
    // Codes 1 and 2 are in use, so the next one is 3 again.
    EXPECT_EQ(doctorName(3), "NEW THREE");
    // The new doctor was saved without departments, so a row here could only be a leftover of the
    // deleted one.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Doctor_Dept WHERE Doctorcode = 3"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_DrVisitingdays WHERE Doctorcode = 3"), 0);
    EXPECT_EQ(errors(), 0);
}

// The form has to cope with rows that have gone, whether those a doctor points to or the doctor
// itself, and a failed pick must not change which doctor a save writes to.
TEST_F(DoctorMasterTest, MissingMastersDoNotHideADoctorAndTheFormStaysOnTheDoctorShown) {
    TERVIAN_REQUIRE_ENGINE();
    insertDoctor(1, "NO AREA ROW", 77, 99);  // neither area 77 nor blood group 99 exists
    insertDoctor(2, "SECOND DOCTOR");
    ScriptedMessages messages;
    auto form = openDoctor();
    FormDriver driver(*form);
    display(driver, "1");
    EXPECT_FALSE(messages.saw("Record not found"));
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver.text("txtname"), "NO AREA ROW");
    // The missing area shows as an empty box and does not keep the doctor from being loaded.
    EXPECT_EQ(driver.text("txtArea"), "");
    EXPECT_EQ(driver.text("cboSlot"), "20 Mins");
    driver.click("btnView");
    // The list must take in doctors without a matching area or group as well, or this one could
    // never be found and corrected.
    EXPECT_EQ(cell(driver, 0, 1), "NO AREA ROW");  // listed too
    driver.click("btnSearch");

    // Doctor 2 removed at another desk: picking it finds nothing, and the form keeps
    // doctor 1 as the one a change writes to.
    display(driver, "2");
    display(driver, "1");
    // Deleted straight in the table after the form has shown it once, so the form is not told.
    db().exec("DELETE FROM Gen_Doctor WHERE Doctorcode = 2");
    display(driver, "2");
    EXPECT_TRUE(messages.saw("Record not found"));
    // The failed pick leaves the code at 1. Had it moved to 2, the update below would aim at a row
    // that is gone.
    EXPECT_EQ(form->currentCode(), 1);
    // Group 99 has no entry in the box, so a real one has to be chosen before this doctor can pass
    // the save.
    chooseBloodGroup(driver, 1);
    driver.type("txtname", "CHANGED ONE");
    messages.clear();
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Updated Successfully")) << messages.texts().join('|').toStdString();
    EXPECT_EQ(doctorName(1), "CHANGED ONE");
    EXPECT_EQ(rows("Gen_Doctor"), 1);

    // A doctor whose blood group row is gone can still be deleted.
    insertDoctor(3, "LOST GROUP", 1, 99);
    driver.click("btnSearch");
    display(driver, "3");
    // A group without a row leaves nothing chosen, and the form does not put "Not Required" in its
    // place. The delete does not ask for a group.
    EXPECT_EQ(driver.find<QComboBox>("cboBloodGrp").currentIndex(), -1);
    messages.clear();
    driver.click("btnDelete");
    EXPECT_EQ(messages.texts(), QStringList({"Are You Sure To Delete This Doctor", "Data Deleted Successfully"}));
    EXPECT_EQ(rows("Gen_Doctor"), 1);
}

// The row counts stand on and just past the edge of a page: 15 fills one page exactly, 16 needs a
// second for a single doctor, and 31 needs a third.
TEST_F(DoctorMasterTest, PagesOfFifteenDoctors) {
    TERVIAN_REQUIRE_ENGINE();
    const struct {
        int doctors;
        const char* firstLabel;
        bool nextEnabled;
        const char* lastLabel;
    } cases[] = {
        {15, "15 of 15 Records / 1 of 1 Pages", false, "15 of 15 Records / 1 of 1 Pages"},
        {16, "15 of 16 Records / 1 of 2 Pages", true, "16 of 16 Records / 2 of 2 Pages"},
        {31, "15 of 31 Records / 1 of 3 Pages", true, "31 of 31 Records / 3 of 3 Pages"},
        {37, "15 of 37 Records / 1 of 3 Pages", true, "37 of 37 Records / 3 of 3 Pages"},
    };
    // Kept outside the loop because the doctors add up over the cases: 15, then 1 more, then 15,
    // then 6.
    int inserted = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.doctors);
        // The number is padded to three digits, so DOCTOR 002 sorts before DOCTOR 010 and the
        // first row is DOCTOR 001 in each case.
        for (; inserted < c.doctors; ++inserted)
            insertDoctor(inserted + 1, QString("DOCTOR %1").arg(inserted + 1, 3, 10, QChar('0')));
        ScriptedMessages messages;
        auto form = openDoctor();
        FormDriver driver(*form);
        driver.click("btnView");
        // The first number is how many doctors have been passed by the end of the current page: 15
        // on page 1, and on the last page the full count.
        EXPECT_EQ(driver.text("lblRecords"), c.firstLabel);
        EXPECT_EQ(driver.find<QPushButton>("cmdNext").isEnabled(), c.nextEnabled);
        EXPECT_FALSE(driver.find<QPushButton>("cmdPrevious").isEnabled());
        EXPECT_EQ(cell(driver, 0, 1), "DOCTOR 001");
        if (c.nextEnabled) {
            driver.click("cmdLast");
            EXPECT_EQ(driver.text("lblRecords"), c.lastLabel);
            EXPECT_TRUE(driver.find<QPushButton>("cmdFirst").isEnabled());
            EXPECT_FALSE(driver.find<QPushButton>("cmdNext").isEnabled());
        }
        if (c.doctors == 37) {
            driver.click("cmdFirst");
            driver.click("cmdNext");
            // Page 2 ends at 2 times 15, so 30 of the 37.
            EXPECT_EQ(driver.text("lblRecords"), "30 of 37 Records / 2 of 3 Pages");
            EXPECT_FALSE(driver.find<QPushButton>("cmdPrevious").isEnabled());
            // One past the last page: 37 doctors make three, and the form names that limit.
            driver.type("txtPageno", "4");
            driver.click("cmdGo");
            EXPECT_TRUE(messages.saw("Maximum page is 3"));
            driver.type("txtView", "doctor 03");
            driver.click("cmdShow");
            // The text "doctor 03" fits DOCTOR 030 to DOCTOR 037, eight of them, whatever the
            // case. The page count follows the narrowed list.
            EXPECT_EQ(driver.text("lblRecords"), "8 of 8 Records / 1 of 1 Pages");
        }
    }
}

TEST_F(DoctorMasterTest, PreviewShowsTheDoctorList) {
    TERVIAN_REQUIRE_ENGINE();
    insertDoctor(1, "FIRST DOCTOR");
    // Area 77 has no row. The report must still read this doctor, so two rows are expected.
    insertDoctor(2, "SECOND DOCTOR", 77);
    ScriptedMessages messages;
    // Filled by the modal handler while the preview is open, and declared before it so that it
    // outlives it.
    PreviewSeen seen;
    ScriptedModals modals(readPreview(seen));
    auto form = openDoctor();
    FormDriver driver(*form);
    driver.press(Qt::Key_F11);
    EXPECT_EQ(modals.shown(), QStringList{"frmReportViewer"});
    EXPECT_GE(seen.pages, 1);
    EXPECT_EQ(seen.rowsRead, 2);
    ASSERT_TRUE(report::currentReport());
    EXPECT_EQ(report::currentReport()->title(), "Doctor List");
    // Opening the preview is logged as action 8.
    EXPECT_EQ(actions("frmDoctor", 8), 1);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(errors(), 0);
}

// Another desk holds the numbering lock of Gen_Doctor and adds a doctor; the form's add
// waits for it and then takes the next code.
TEST_F(DoctorMasterTest, TwoConnectionsAddingDoctorsGetDistinctCodes) {
    TERVIAN_REQUIRE_ENGINE();
    OtherDesk other(database(), "Gen_Doctor", "Doctorcode",
                    "INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (?, 'OTHER DESK')");
    ScriptedMessages messages;
    auto form = openDoctor();
    FormDriver driver(*form);
    enterDoctor(driver, "THIS DESK");
    driver.click("btnSave");
    // Ends the other desk and gives its error text, empty when all went well. It is waited for
    // before the rows are counted.
    ASSERT_EQ(other.finish(), "");
    EXPECT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join('|').toStdString();
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Doctorcode) FROM Gen_Doctor"), 2);
    // The other desk's doctor had code 1 by the time this save looked for a number. Taking the
    // number before the lock would have given 1 here too.
    EXPECT_EQ(count("SELECT Doctorcode FROM Gen_Doctor WHERE Doctorname = 'THIS DESK'"), 2);
}

// A removal used to ask for the doctor's references before it waited for the saves that
// held the doctor: a registration naming the doctor at that moment committed after the
// question, and the doctor went from under its patient. The removal now takes the doctors
// whole first, so the registration ends before the references are read.
TEST_F(DoctorMasterTest, ARemovalWaitsForASaveNamingTheDoctorAndIsRefusedByIt) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    insertDoctor(1, "BUSY DOCTOR");
    // The other desk takes a shared hold on the doctor, as a save that names it does, writes its
    // patient and keeps its transaction open for a while before committing.
    tervian::testing::OtherDesk registration(
        database(), {},
        [](db::Database& d) {
            db::Transaction joined(d);
            // The shared lock is what the removal has to wait for; it lasts until the commit, so
            // the patient is visible once the wait is over.
            ASSERT_TRUE(joined.lockRows("Gen_Doctor", "Doctorcode = ?", {1}, db::Transaction::RowLock::Share));
            d.exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Doctorcode) VALUES (1, 'P ONE', 1)");
            joined.commit();
        },
        400);
    ScriptedMessages messages;
    auto form = openDoctor();
    FormDriver driver(*form);
    display(driver, "1");
    messages.clear();
    // The first look at the references sees nothing, as the patient is not committed, so the
    // question is asked. The second look, inside the delete, finds the patient.
    driver.click("btnDelete");
    EXPECT_EQ(registration.finish(), "");
    // Asked first: the window's own look found no patient yet.
    EXPECT_EQ(messages.texts(), (QStringList{"Are You Sure To Delete This Doctor",
                                             "Cannot Remove This Doctor. Because it contains one or more of your Entries!"}));
    EXPECT_EQ(doctorName(1), "BUSY DOCTOR");
}

// used to keep the doctor row of a failed change while its periods were lost
TEST_F(DoctorMasterTest, ARefusedPeriodWriteLeavesTheDoctorAsItWas) {
    // The change touches the doctor, a department and the periods, and the database refuses the
    // last of them. The parts already written have to be taken back with it.
    TERVIAN_REQUIRE_ENGINE();
    addDepartments(2);
    insertDoctor(1, "STEADY DOCTOR");
    db().exec("INSERT INTO Gen_Doctor_Dept (Doctorcode, DrDeptcode, Firstvisitfees, Activeflag) VALUES (1, 1, 10, 1)");
    db().exec("INSERT INTO Gen_DrVisitingdays (Doctorcode, Sno, Visitingdays, VisitFrom, VisitTo) "
              "VALUES (1, 1, 2, '09:00:00', '10:00:00')");
    // Set after the period above is stored, since that insert would be refused as well.
    tervian::testing::refuseWrites(db(), "INSERT", "Gen_DrVisitingdays");
    ScriptedMessages messages;
    auto form = openDoctor();
    FormDriver driver(*form);
    display(driver, "1");
    driver.type("txtname", "CHANGED");
    setDept(driver, 1, 2, "DEPT 2", 20);
    tick(driver, "Chk_Fri");
    // Gives Friday an end after its start, so the form's own time check passes and the failure
    // comes from the database.
    setTime(driver, "DTP_To_Fri", "11:00");
    driver.click("btnSave");
    EXPECT_FALSE(messages.saw("Data Updated Successfully"));
    // Unlike a refused entry, a failing statement is logged.
    EXPECT_EQ(errors(), 1);
    EXPECT_EQ(doctorName(1), "STEADY DOCTOR");
    // Department 2 was new in this change and is not left behind.
    EXPECT_EQ(departments(1), QStringList{"1:1:10.00"});
    // The old period is back as well, so the rewriting of the periods was undone and not only the
    // insert that failed.
    EXPECT_EQ(periods(1), QStringList{"2 09:00:00-10:00:00"});
    EXPECT_EQ(driver.text("txtname"), "CHANGED");  // the entry stays on the form
}

// The setup names the program's splash window, and the form shows the appointment part or the
// charges button by it. The second half then follows the laboratory's charges through two adds and
// a change.
TEST_F(DoctorMasterTest, LaysItselfOutForItsProgramAndSavesTheLaboratoryCharges) {
    TERVIAN_REQUIRE_ENGINE();
    const struct {
        const char* splash;
        bool appointments;
        bool icCharge;
    } layouts[] = {{"", true, false}, {"frmSplashLab", false, true}, {"frmSplashPHARMA", false, false}};
    for (const auto& l : layouts) {
        SCOPED_TRACE(l.splash);
        // Given before the form is opened, which reads it to decide what to show. The other two
        // parts, the default charges and the charges dialog, stay empty here.
        masters::setDoctorFormSetup({l.splash, {}, {}});
        auto form = openDoctor();
        FormDriver driver(*form);
        EXPECT_EQ(driver.find<QWidget>("Frm_Appoint").isVisible(), l.appointments);
        EXPECT_EQ(driver.find<QWidget>("cboSlot").isVisible(), l.appointments);
        EXPECT_EQ(driver.find<QWidget>("cmdchangeICcharge").isVisible(), l.icCharge);
    }

    // The laboratory: new doctors get the defaults; the dialog's charges, then the save.
    int dialogs = 0;
    // The first function supplies the charges of a new doctor. The second stands for the dialog:
    // it changes only the scan charge and returns true, as if the user had confirmed.
    masters::setDoctorFormSetup({"frmSplashLab",
                                 [] { return masters::DoctorCharges{"RS.100", "RS.200", "10%", "5%"}; },
                                 [&](QWidget&, masters::DoctorCharges& charges) {
                                     ++dialogs;
                                     charges.Scan = "RS.250";
                                     return true;
                                 }});
    ScriptedMessages messages;
    auto form = openDoctor();
    FormDriver driver(*form);
    enterDoctor(driver, "LAB DEFAULTS");
    driver.click("btnSave");
    // Saved without opening the dialog, so the second of the four defaults is stored as it is.
    EXPECT_EQ(db().scalar("SELECT scancharge FROM Gen_Doctor WHERE Doctorcode = 1").toString(), "RS.200");
    enterDoctor(driver, "LAB OWN");
    messages.clear();
    driver.click("cmdchangeICcharge");  // Yes to "Do You Want To Save"
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(messages.saw("Do You Want To Save"));
    EXPECT_EQ(db().scalar("SELECT scancharge FROM Gen_Doctor WHERE Doctorcode = 2").toString(), "RS.250");
    // The dialog left this one alone, so the default is stored beside the changed scan charge.
    EXPECT_EQ(db().scalar("SELECT Normalcharge FROM Gen_Doctor WHERE Doctorcode = 2").toString(), "RS.100");
    // A changed doctor keeps the charges it was loaded with.
    db().exec("UPDATE Gen_Doctor SET xraycharge = '7%' WHERE Doctorcode = 1");
    // The form must carry the loaded 7% through a save that only changes the street; filling in
    // the defaults again would lose it.
    display(driver, "1");
    driver.type("txtStreet", "NEW STREET");
    driver.click("btnSave");
    EXPECT_EQ(db().scalar("SELECT xraycharge FROM Gen_Doctor WHERE Doctorcode = 1").toString(), "7%");
    EXPECT_EQ(errors(), 0);
    // Here a refused right reads without the trailing blank.
    runtime::loginContext().UserCode = 2;
    messages.clear();
    driver.press(Qt::Key_F11);
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid"});
    EXPECT_EQ(messages.last().title, "Doctor");
}

}  // namespace
