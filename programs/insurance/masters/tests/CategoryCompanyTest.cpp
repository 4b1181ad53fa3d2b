/*
 * Drives the category and company windows as a user would, through typed text, clicks and function
 * keys, and then checks the messages shown, the focus, the database rows and the recorded actions.
 * Most tests put their rows straight into the database, open the form, clear the message log just
 * before the step of interest and compare what that step produced. Scripted messages and modal
 * windows answer in the user's place, so they have to exist before the step that opens one. The
 * last test checks that the insurance windows are registered and fit the screen.
 */
#include "programs/insurance/masters/tests/InsuranceFixture.h"

#include "platform/report/NamedQueries.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::ins::testing;

namespace {

// Reads the stored row directly, so a test checks what reached the table and not what the form
// shows.
class CategoryTest : public InsuranceTest {
protected:
    QString nameOf(int code) {
        return db().scalar("SELECT CategoryDesc FROM Ins_CmpCategory WHERE Categorycode = ?", {code}).toString();
    }
    int defaultOf(int code) {
        return count("SELECT IsDefault FROM Ins_CmpCategory WHERE Categorycode = ?", {code});
    }
};

TEST_F(CategoryTest, TheNameRules) {
    TERVIAN_REQUIRE_ENGINE();
    addCategory(1, "GOLD");
    ScriptedMessages messages;
    auto form = open("frmInsCmpCategory");
    FormDriver driver(*form);
    // The cases run in order on one form, and the last is the one that is stored. " gold "
    // collides with GOLD, so blanks at the ends and letter case do not make a new name; comma,
    // hyphen and full stop are allowed.
    const struct {
        const char* name;
        QString message;
    } cases[] = {
        {"", "Category description should not be blank"},
        {"  ", "Category description should not be blank"},
        {"A&B", "Category description should not contain invalid characters: &"},
        {"A/B", "Category description should not contain invalid characters: /"},
        {" gold ", "Category description already exists"},
        {"SILVER, PLUS-1.", "Data Saved Successfully"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts each case from an empty entry, so nothing of the case before is left in it.
        driver.click("btnNew");
        driver.type("txtname", c.name);
        // Cleared after the typing, so the first message in the log comes from F10.
        messages.clear();
        driver.press(Qt::Key_F10);
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.shown().front().text, c.message);
        EXPECT_EQ(messages.shown().front().title, "Tervian");
    }
    // GOLD and the one accepted name make two rows; the new one gets code 2, next above 1. Five
    // refusals and one save leave a single recorded action.
    EXPECT_EQ(rows("Ins_CmpCategory"), 2);
    EXPECT_EQ(nameOf(2), "SILVER, PLUS-1.");
    EXPECT_EQ(actions("frmInsCmpCategory", 2), 1);

    // A shown category keeps its own name.
    display(driver, "1");
    messages.clear();
    driver.press(Qt::Key_F10);
    // The whole list is compared, so an additional warning would fail the test as well.
    EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"});
}

TEST_F(CategoryTest, TheDefaultMovesWithItsChangeInOneTransaction) {
    // Three stages on one form: a failed move of the default, a move to a new category, and a
    // default given up.
    TERVIAN_REQUIRE_ENGINE();
    addCategory(1, "GOLD", 1);
    addCategory(2, "SILVER");
    ScriptedMessages messages;
    auto form = open("frmInsCmpCategory");
    FormDriver driver(*form);

    // The reset of the old default fails: the change of the new one is undone with it.
    tervian::testing::refuseWrites(db(), "UPDATE", "Ins_CmpCategory", "NEW.Categorycode = 1");
    // Just row 1 refuses updates, so the change of row 2 would succeed on its own. That row 2 is
    // still SILVER afterwards shows it was rolled back along with the failed reset.
    display(driver, "2");
    driver.type("txtname", "SILVER PLUS");
    driver.find<QCheckBox>("chkDefault").setChecked(true);
    driver.press(Qt::Key_F10);
    EXPECT_EQ(nameOf(2), "SILVER");
    EXPECT_EQ(defaultOf(1), 1);
    EXPECT_EQ(defaultOf(2), 0);
    // The failed change must not leave a recorded action either.
    EXPECT_EQ(actions("frmInsCmpCategory", 3), 0);
    // Lifted again, since the next save has to clear the flag on row 1.
    tervian::testing::allowWrites(db(), "UPDATE", "Ins_CmpCategory");

    driver.click("btnNew");
    driver.type("txtname", "BRONZE");
    driver.find<QCheckBox>("chkDefault").setChecked(true);
    driver.press(Qt::Key_F10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ins_CmpCategory WHERE IsDefault = 1"), 1);
    // Codes 1 and 2 are taken, so BRONZE is row 3; with a single flagged row in the table, GOLD
    // must have lost its flag.
    EXPECT_EQ(defaultOf(3), 1);

    // Saving the default unticked leaves no default at all.
    display(driver, "3");
    EXPECT_TRUE(driver.find<QCheckBox>("chkDefault").isChecked());
    driver.find<QCheckBox>("chkDefault").setChecked(false);
    driver.press(Qt::Key_F10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ins_CmpCategory WHERE IsDefault = 1"), 0);
}

TEST_F(CategoryTest, RightsAndTheListReport) {
    TERVIAN_REQUIRE_ENGINE();
    addCategory(1, "GOLD");
    // Signs in before the form is opened, as a user who starts without the save and preview
    // rights.
    signInClerk("frmInsCmpCategory");
    ScriptedMessages messages;
    masters::testing::PreviewSeen seen;
    ScriptedModals modals(masters::testing::readPreview(seen));
    auto form = open("frmInsCmpCategory");
    FormDriver driver(*form);

    // A refused save still empties the entry.
    driver.type("txtname", "SILVER");
    messages.clear();
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{runtime::AccessDenied});
    EXPECT_EQ(messages.last().title, "Category Details");
    EXPECT_EQ(driver.text("txtname"), "");
    EXPECT_EQ(rows("Ins_CmpCategory"), 1);

    // F11 runs the preview while its button is disabled, and asks its right first.
    ASSERT_FALSE(driver.find<QPushButton>("btnPreview").isEnabled());
    messages.clear();
    driver.press(Qt::Key_F11);
    EXPECT_EQ(messages.texts(), QStringList{runtime::AccessDenied});
    // A preview that is refused must not open the viewer at all.
    EXPECT_TRUE(modals.shown().isEmpty());
    // The right is granted while the same form stays open, so the next F11 passes only if rights
    // are read at each press and not kept from the opening.
    db().exec("UPDATE FORMRIGHTS SET DataPreview = 1");
    driver.press(Qt::Key_F11);
    EXPECT_TRUE(modals.shown().contains("frmReportViewer"));
    // The report read the one category there is; the refused SILVER never reached the table.
    EXPECT_EQ(seen.rowsRead, 1);
    EXPECT_EQ(actions("frmInsCmpCategory", 8), 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(CategoryTest, AUsedCategoryStaysAndARowGoneMeanwhileIsNotFound) {
    TERVIAN_REQUIRE_ENGINE();
    addCategory(1, "GOLD");
    addCategory(2, "SILVER");
    addCategory(3, "BRONZE");
    // Each of the two kinds of reference holds one category: a company names 1 and a test rate
    // names 2. Category 3 stays unused.
    db().exec("INSERT INTO Ins_Company (InsCmpcode, InsCmpname, Categorycode) VALUES (1, 'STAR', 1)");
    db().exec("INSERT INTO Ins_TestMaster (Testcode, Categorycode, Testname, Testrate) VALUES (5, 2, 'HB', 10)");
    ScriptedMessages messages;
    auto form = open("frmInsCmpCategory");
    FormDriver driver(*form);
    for (const char* used : {"1", "2"}) {
        SCOPED_TRACE(used);
        display(driver, used);
        messages.clear();
        driver.click("btnDelete");
        EXPECT_EQ(messages.last().text, masters::ReferencedRowRefusal);
        // The entry still shows the category after the refusal, so the user does not lose sight of
        // it.
        EXPECT_EQ(driver.text("txtcode"), used);
    }
    EXPECT_EQ(rows("Ins_CmpCategory"), 3);

    display(driver, "3");
    // Deleted behind the form's back after it was shown, as another desk might do; the save must
    // not pass an update of no rows off as a success.
    db().exec("DELETE FROM Ins_CmpCategory WHERE Categorycode = 3");
    driver.type("txtname", "COPPER");
    messages.clear();
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"});
    // Put back so that the row can be shown once more, this time for the delete.
    addCategory(3, "BRONZE");
    display(driver, "3");
    db().exec("DELETE FROM Ins_CmpCategory WHERE Categorycode = 3");
    messages.clear();
    driver.click("btnDelete");
    // The question comes first, as the loss of the row is found out when the delete itself runs.
    EXPECT_EQ(messages.texts(), (QStringList{"Are You Sure To Delete This Category", "Record not found"}));
    // Neither the failed change nor the failed delete may be recorded.
    EXPECT_EQ(actions("frmInsCmpCategory", 3), 0);
    EXPECT_EQ(actions("frmInsCmpCategory", 4), 0);

    // A category nothing names goes.
    display(driver, "2");
    // The last reference goes after the row was shown, so the delete succeeds only if references
    // are looked up at that moment.
    db().exec("DELETE FROM Ins_TestMaster");
    messages.clear();
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Data Deleted Successfuuly");
    // Of three categories, 3 was removed directly and 2 by the form; GOLD is left.
    EXPECT_EQ(rows("Ins_CmpCategory"), 1);
}

TEST_F(CategoryTest, TwoDesksAddingAtOnce) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    auto form = open("frmInsCmpCategory");
    FormDriver driver(*form);
    // The name is filled in by arg(), while the "?" is left for the code the other desk takes.
    const QString insert = "INSERT INTO Ins_CmpCategory (Categorycode, CategoryDesc, IsDefault) VALUES (?, %1, 0)";
    {
        // The other desk is at work on the same table while the form saves. The inner block ends
        // its life before the rows are counted.
        masters::testing::OtherDesk other(database(), "Ins_CmpCategory", "Categorycode", insert.arg("'SILVER'"));
        driver.type("txtname", "GOLD");
        driver.press(Qt::Key_F10);
        EXPECT_EQ(other.finish(), "");
    }
    // Two different codes show that the form did not take the number already used by the other
    // desk: SILVER has 1 and GOLD 2.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Categorycode) FROM Ins_CmpCategory"), 2);
    EXPECT_EQ(nameOf(2), "GOLD");

    // One name stored at two desks at once is stored once.
    {
        masters::testing::OtherDesk other(database(), "Ins_CmpCategory", "Categorycode", insert.arg("'BRONZE'"));
        driver.type("txtname", "BRONZE");
        messages.clear();
        driver.press(Qt::Key_F10);
        EXPECT_EQ(other.finish(), "");
    }
    // The form has to notice a name stored by the other desk during its own save. A name check
    // made just once beforehand would let both rows in.
    EXPECT_EQ(messages.texts(), QStringList{"Category description already exists"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ins_CmpCategory WHERE CategoryDesc = 'BRONZE'"), 1);
    EXPECT_EQ(errors(), 0);
}

class CompanyTest : public InsuranceTest {
protected:
    void SetUp() override {
        InsuranceTest::SetUp();
        // A skip in the base set-up returns from that function but not from this one, so without
        // the check the rows would be added with no database to take them.
        if (IsSkipped())
            return;
        // Two categories, so that picking one is a real choice; the entry tests pick SILVER, code
        // 2.
        addCategory(1, "GOLD");
        addCategory(2, "SILVER");
    }

    // A company that passes every check, typed into a new entry.
    static void enterCompany(FormDriver& driver, const QString& name) {
        // New comes first, as it would empty fields typed before it.
        driver.click("btnNew");
        choose(driver, "cboCategory", "SILVER");
        driver.type("txtContactperson", "RAVI");
        driver.type("txtname", name);
    }
};

TEST_F(CompanyTest, TheEntryRules) {
    TERVIAN_REQUIRE_ENGINE();
    // The series stands at 0 while company 1 already exists, so a code taken from the series alone
    // would collide.
    db().exec("INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (1, 802, 0)");
    db().exec("INSERT INTO Ins_Company (InsCmpcode, InsCmpname, Categorycode) VALUES (1, 'STAR HEALTH', 1)");
    ScriptedMessages messages;
    auto form = open("frmInsCompany");
    FormDriver driver(*form);
    // Each case names the field to spoil, the text put in it, the message expected and the box
    // that must then hold the focus. "star health" checks that the name comparison ignores case.
    const struct {
        const char* field;
        const char* text;
        QString message;
        const char* focused;
    } cases[] = {
        {"txtname", "", "Insurance company should not be blank", "txtname"},
        {"txtname", "A&B", "Insurance company should not contain invalid characters: &", "txtname"},
        {"txtname", "A/B", "Insurance company should not contain invalid characters: /", "txtname"},
        {"txtname", "star health", "Insurance company already exists", "txtname"},
        {"txtContactperson", " ", "Contactperson should not be blank", "txtContactperson"},
        {"txtContactperson", "R&K", "Contactperson should not contain invalid characters: &", "txtContactperson"},
        {"txtPhoneno1", "12a", "Invalid phone no: a", "txtPhoneno1"},
        {"txtPhoneno2", "12a", "Invalid phone no: a", "txtPhoneno2"},
        {"txtMobileno", "98a", "Invalid mobile no: a", "txtMobileno"},
        {"txtEmail", "a#b@c.com", "Email should not contain invalid characters: #", "txtEmail"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The entry is valid before one field is spoiled, so the message can come from that field
        // alone.
        enterCompany(driver, "UNITED, INDIA-1.");
        // Pasted text passes the key filter of the phone boxes.
        driver.find<QLineEdit>(c.field).setText(c.text);
        messages.clear();
        driver.press(Qt::Key_F10);
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.shown().front().text, c.message);
        EXPECT_EQ(driver.focused()->objectName(), c.focused);
    }
    // Ten refusals have stored nothing; the company added at the start is still the single row.
    EXPECT_EQ(rows("Ins_Company"), 1);

    enterCompany(driver, "UNITED, INDIA-1.");
    // The accepted texts go to the edge of what is allowed: comma and slash in a phone number, a
    // blank in the mobile number, underscore and full stop in the address.
    driver.find<QLineEdit>("txtPhoneno1").setText("0491-2,3/4");
    driver.find<QLineEdit>("txtMobileno").setText("98470 00001");
    driver.find<QLineEdit>("txtEmail").setText("desk_1.claims@united.in");
    driver.find<QLineEdit>("txtRemarks").setText("  CASHLESS  ");
    messages.clear();
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Data Saved Successfully"});
    QSqlQuery row = db().exec("SELECT Categorycode, Contactperson, Phoneno1, Phoneno2, Areacode, Remarks, Email "
                              "FROM Ins_Company WHERE InsCmpcode = 2");
    ASSERT_TRUE(row.next());
    // Code 2 is SILVER, the category that enterCompany picked.
    EXPECT_EQ(row.value(0).toInt(), 2);
    EXPECT_EQ(row.value(1).toString(), "RAVI");
    EXPECT_EQ(row.value(2).toString(), "0491-2,3/4");
    EXPECT_FALSE(row.value(3).isNull());  // an empty box is stored as empty text
    EXPECT_EQ(row.value(4).toInt(), 0);   // no area picked: the "Not Required" area
    EXPECT_EQ(row.value(5).toString(), "CASHLESS");
    // The table held code 1, so the new company got 2, and the series moved from 0 to 2 with it.
    // Left behind, it would offer codes already in use.
    EXPECT_EQ(count("SELECT Currentvalue FROM Phma_Serialkey WHERE Formid = 802"), 2);

    // Only digits, "-" and blanks can be typed into a phone box.
    driver.type("txtPhoneno2", "12a-3 b/");
    // The letters and the slash are dropped as they are typed, so "12a-3 b/" becomes "12-3 " with
    // its blank at the end. The same slash was accepted above because it was set as text, past the
    // key filter.
    EXPECT_EQ(driver.text("txtPhoneno2"), "12-3 ");
}

TEST_F(CompanyTest, TheAreaIsPickedFromTheAreaMaster) {
    TERVIAN_REQUIRE_ENGINE();
    // Supplies the city and state rows to which the area below belongs; the picked area brings in
    // their values.
    addStateAndCity(true);
    db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode) VALUES (5, 'PALAYAM', '695001', 1)");
    ScriptedMessages messages;
    // Plays the user in the search window: it takes the first line with Enter. Another window,
    // such as the area master opened by F6, gets 0 and is not operated.
    ScriptedModals modals([](QDialog& window) {
        if (window.objectName() != "frmSearch")
            return 0;
        FormDriver dialog(window);
        auto& list = dialog.find<QTreeWidget>("lstSearch");
        list.setFocus();
        list.setCurrentItem(list.topLevelItem(0));
        dialog.press(Qt::Key_Return);
        return window.result();
    });
    auto form = open("frmInsCompany");
    FormDriver driver(*form);
    enterCompany(driver, "STAR HEALTH");
    // The area button follows the text: hidden in a new entry, shown once "PAL" is typed, hidden
    // again after an area is picked.
    EXPECT_TRUE(driver.find("cmdArea").isHidden());
    driver.type("txtArea", "PAL");
    EXPECT_FALSE(driver.find("cmdArea").isHidden());
    driver.press(Qt::Key_Return);
    EXPECT_EQ(modals.shown(), QStringList{"frmSearch"});
    EXPECT_EQ(driver.text("txtArea"), "PALAYAM");
    // City, telephone code, pincode and state were not typed; they come along with the picked
    // area.
    EXPECT_EQ(driver.text("txtCity"), "PALAKKAD");
    EXPECT_EQ(driver.text("txtTelephonecode"), "0491");
    EXPECT_EQ(driver.text("txtPincode"), "695001");
    EXPECT_EQ(driver.text("txtState"), "KERALA");
    // The focus goes on to the first phone box, past the fields that were just filled.
    EXPECT_EQ(driver.focused()->objectName(), "txtPhoneno1");
    EXPECT_TRUE(driver.find("cmdArea").isHidden());
    // F6 in the area box opens the area master.
    driver.focus("txtArea");
    driver.press(Qt::Key_F6);
    // The log runs on over both steps, so the earlier search window stands in it as well.
    EXPECT_EQ(modals.shown(), (QStringList{"frmSearch", "frmArea"}));
    messages.clear();
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Data Saved Successfully"});
    // The company stores the area's code and not its name.
    EXPECT_EQ(count("SELECT Areacode FROM Ins_Company WHERE InsCmpname = 'STAR HEALTH'"), 5);
    // Showing the saved company again proves that area and state are found from the stored code
    // and are not just left in the boxes.
    pick(driver, "1", "flgSearch");
    EXPECT_EQ(driver.text("txtArea"), "PALAYAM");
    EXPECT_EQ(driver.text("txtState"), "KERALA");
}

TEST_F(CompanyTest, ACompanyWithoutItsAreaOrCategoryRowCanStillBeCorrected) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    auto form = open("frmInsCompany");
    FormDriver driver(*form);
    // Added after the form opened: a category, and a company in it whose area is gone.
    addCategory(7, "PLATINUM");
    // No area row has code 99, so a plain inner join would lose the company from the search and
    // the view.
    db().exec("INSERT INTO Ins_Company (InsCmpcode, InsCmpname, Categorycode, Contactperson, Areacode) "
              "VALUES (1, 'STAR HEALTH', 7, 'RAVI', 99)");
    driver.type("txtSearch", "ST");
    pick(driver, "1", "flgSearch");
    ASSERT_EQ(driver.text("txtname"), "STAR HEALTH");
    EXPECT_EQ(driver.find<QComboBox>("cboCategory").currentText(), "PLATINUM");
    // Changes a field that has nothing to do with the missing area, which must not block the save.
    driver.type("txtContactperson", "MEERA");
    messages.clear();
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"});
    // The category survives the update, so the box did not fall back to one of those listed when
    // the form opened.
    EXPECT_EQ(count("SELECT Categorycode FROM Ins_Company WHERE InsCmpcode = 1"), 7);
    EXPECT_EQ(db().scalar("SELECT Contactperson FROM Ins_Company WHERE InsCmpcode = 1").toString(), "MEERA");

    // The view lists it too.
    driver.click("btnView");
    EXPECT_EQ(cell(driver, 0, 1), "STAR HEALTH");
}

TEST_F(CompanyTest, TheCompanyListReportsEveryCompany) {
    TERVIAN_REQUIRE_ENGINE();
    // One whose category and area rows are missing is listed too.
    db().exec("INSERT INTO Ins_Company (InsCmpcode, InsCmpname, Categorycode, Areacode) VALUES (1, 'STAR', 1, 0), "
              "(2, 'UNITED', NULL, 99)");
    ScriptedMessages messages;
    masters::testing::PreviewSeen seen;
    ScriptedModals modals(masters::testing::readPreview(seen));
    auto form = open("frmInsCompany");
    FormDriver driver(*form);
    driver.press(Qt::Key_F11);
    EXPECT_EQ(modals.shown(), QStringList{"frmReportViewer"});
    // Both companies reach the report, so its joins do not drop a row for lack of a partner.
    EXPECT_EQ(seen.rowsRead, 2);
    EXPECT_EQ(actions("frmInsCompany", 8), 1);
    EXPECT_EQ(errors(), 0);
}

TEST_F(CompanyTest, ACompanyThatPatientsOrAdmissionsNameStays) {
    TERVIAN_REQUIRE_ENGINE();
    // Companies 1, 2 and 3 are each named in a different table: by a patient, a registration and
    // an admission. Nothing names 4, so it shows that the refusal is not general.
    db().exec("INSERT INTO Ins_Company (InsCmpcode, InsCmpname, Categorycode) VALUES (1, 'STAR', 1), (2, 'UNITED', 1), "
              "(3, 'NEW INDIA', 1), (4, 'ORIENTAL', 2)");
    db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, InsCmpCode) VALUES (1, 'RAVI', 1)");
    db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, InsCmpCode) "
              "VALUES (1, 1, 1, 1, 2)");
    db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, InsCmpCode) "
              "VALUES (1, 1, 1, 'IP/1', 1, 3)");
    ScriptedMessages messages;
    auto form = open("frmInsCompany");
    FormDriver driver(*form);
    for (const char* used : {"1", "2", "3"}) {
        SCOPED_TRACE(used);
        pick(driver, used, "flgSearch");
        messages.clear();
        driver.click("btnDelete");
        // The refusal is the sole message, so the reference is found before the user is asked to
        // confirm.
        EXPECT_EQ(messages.texts(), QStringList{masters::ReferencedRowRefusal});
    }
    EXPECT_EQ(rows("Ins_Company"), 4);
    pick(driver, "4", "flgSearch");
    messages.clear();
    driver.click("btnDelete");
    // An unused company gets the question first and is deleted on the scripted answer.
    EXPECT_EQ(messages.texts(),
              (QStringList{"Are You Sure To Delete This Insurance Company", "Data Deleted Successfully"}));
    EXPECT_EQ(rows("Ins_Company"), 3);
    EXPECT_EQ(errors(), 0);
}

}  // namespace

namespace {

// Every window of the insurance masters is registered, fits a 1366x768 screen, and the
// queries of the list reports are there before any preview.
TEST_F(InsuranceTest, TheWindowsAreRegisteredAndFitTheScreen) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    // A window added to the insurance masters has to be added here too, or its registration and
    // size go unchecked.
    for (const char* window : {"frmInsCmpCategory", "frmInsCompany", "frmInsChargesSetup", "frmInsTestmaster",
                               "frmInsTestsetupDownload"}) {
        SCOPED_TRACE(window);
        std::unique_ptr<QWidget> form(ui::FormRegistry::create(window, nullptr));
        // An unknown name would give no form, so the test must stop here before the pointer is
        // used.
        ASSERT_TRUE(form);
        EXPECT_EQ(form->objectName(), window);
        // Takes the larger of the two hints in width and in height, so a window whose minimum
        // exceeds its preferred size is measured by the minimum.
        const QSize size = form->sizeHint().expandedTo(form->minimumSizeHint());
        EXPECT_LE(size.width(), 1366);
        EXPECT_LE(size.height(), 720);  // the screen less the title bar and the task bar
    }
    // Looks the queries up by name without opening a form, so they have to be registered at
    // start-up and not by a window.
    for (const char* query : {"SP_Rpt_Ins_CategoryList", "SP_Rpt_Ins_CompanyList"})
        EXPECT_TRUE(report::NamedQueries::find(query)) << query;
}

}  // namespace
