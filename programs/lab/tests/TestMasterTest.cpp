// The test master with its sub-test editor and look-ups, and the profile master.
#include "CatalogueFixture.h"

#include "platform/db/DbError.h"
#include "kit/forms/EntryGrid.h"
#include "programs/lab/catalogue/FrmTestCreate.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QDate>
#include <QSqlQuery>
#include <QTreeWidget>
#include <functional>

using namespace tervian;
using namespace tervian::lab::testing;
using Answer = ui::Messages::Answer;
using lab::FrmTestCreate;

namespace {

// Drives the test master through its widgets and then reads the tables directly, so both what the
// user sees and what is stored are checked. The helpers leave the form in the state a user would,
// and the tests build on that.
class TestMasterTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // A skip raised in the base SetUp ends just that function, so without this check the rows
        // below would be added for a test that is not going to run.
        if (IsSkipped())
            return;
        addDept(1, "BIOCHEMISTRY", 1);
        addDept(2, "ULTRASOUND", 2);
        addSample(1, "SERUM");
    }
    // Picks the row of the code through the look-up's search button.
    void pick(tt::FormDriver& form, const char* box, const char* button, const QString& typed, const QString& code) {
        // The answer is arranged before the click because the look-up is modal: the click does not
        // return until the window is closed. The handler is dropped afterwards so that it cannot
        // answer a later window.
        pickWith(code);
        form.type(box, typed);
        form.click(button);
        modals.setHandler({});
    }
    // A new test with its name, rate, department and sample.
    void enterTest(tt::FormDriver& form, const QString& name, const QString& rate = "100") {
        // Starts from btnNew, so a second call drops the entry before it. The result is an entry
        // that can be saved, which lets a test spoil or change one thing at a time.
        form.click("btnNew");
        form.type("TxtTestName", name);
        form.type("TxtRate", rate);
        pick(form, "TxtDept", "CmdDept", "BIO", "1");
        pick(form, "txtsample", "CmdSample", "SER", "1");
    }
    // Chooses a type of test and leaves the list, as the user does.
    static void chooseType(tt::FormDriver& form, const QString& type) {
        // The form reacts to the list being left, so focus goes in, the type is set and focus
        // moves on to TxtUnits. A type missing from the list gives index -1, which clears the
        // choice instead of failing here.
        form.focus("CboTypeOfTest");
        auto& list = form.find<QComboBox>("CboTypeOfTest");
        list.setCurrentIndex(list.findText(type));
        form.focus("TxtUnits");
    }
    // Both bounds are typed even when empty, so values left in the boxes by an earlier property do
    // not carry over into this one.
    static void addProperty(tt::FormDriver& form, const QString& name, const QString& lower = {},
                            const QString& upper = {}) {
        form.type("txtpropertydesc", name);
        form.type("TxtLowerBound", lower);
        form.type("TxtUpperBound", upper);
        form.click("cmdAddsubtest");
    }
    // Gives each stored property as "code:name", sorted by code, so that one comparison checks
    // names, codes and gaps between codes.
    QStringList propertyCodes(int test) {
        QSqlQuery rows = db().exec("SELECT propertycode, propertyname FROM LAB_SubTest WHERE testcode = ? "
                                   "ORDER BY propertycode",
                                   {test});
        QStringList out;
        while (rows.next())
            out << rows.value(0).toString() + ":" + rows.value(1).toString();
        return out;
    }
};

}  // namespace

// Takes one test through three saves: a new table test, the same test saved again unchanged, and
// the same test turned into a single value. Later steps rely on the rows left by the earlier ones.
TEST_F(TestMasterTest, ATableTestKeepsItsPropertiesByGridRowUntilItBecomesASingleValue) {
    auto form = open("FrmTestCreate");
    tt::FormDriver driver(*form);
    enterTest(driver, "LIPID PANEL", "150.50");
    chooseType(driver, "Table");
    driver.find<QCheckBox>("chksubhead").setChecked(true);
    addProperty(driver, "CHOLESTEROL", "-0.5", "200");
    addProperty(driver, "HDL", "40", "60");
    addProperty(driver, "LDL");
    auto& grid = driver.find<ui::EntryGrid>("FpsProperty");
    EXPECT_EQ(grid.rowCount(), 3) << "the first property went into the empty row";
    EXPECT_EQ(grid.text(0, FrmTestCreate::Num), "Yes");
    driver.focus("FpsProperty");
    // Cells count from 0, so this is the row of LDL. Insert acts on the current row, which is why
    // the grid gets the focus first.
    grid.setCurrentCell(2, 0);
    driver.press(Qt::Key_Insert);  // an empty third row: LDL moves to row 4
    EXPECT_EQ(driver.text("cmdAddsubtest"), "Update Sub Test") << "the new row is loaded for filling";
    EXPECT_EQ(grid.text(3, FrmTestCreate::Property), "LDL");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    // The empty row is not stored but still uses up its number. A code is the row index plus one,
    // so LDL at index 3 gets 4 and there is no 3.
    EXPECT_EQ(propertyCodes(1), (QStringList{"1:CHOLESTEROL", "2:HDL", "4:LDL"}));
    // All columns are tested in one condition, so a single wrong value turns the count to 0. Rate2
    // and MinValue were not entered, and since NULL does not equal 0, the row must hold real
    // zeros.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_TestMaster WHERE TestCode = 1 AND IsSubTest = 1 AND InputType = 'Table' "
                    "AND Rate1 = 150.50 AND Rate2 = 0 AND DeptNo = 1 AND SampleNo = 1 AND MethodType = 0 "
                    "AND Activeflag = 1 AND CreatedBy = '3' AND ModifiedBy = '3' AND UOM = '' AND MinValue = 0"),
              1);
    // In a table test the bounds belong to the property: -0.5 and 200 stand here, while MinValue
    // in the master row stays 0.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_SubTest WHERE testcode = 1 AND propertycode = 1 AND minvalue = -0.5 "
                    "AND maxvalue = 200 AND inputtype = 'Numeric' AND ispicklist = 0 AND createdby = '3'"),
              1);
    // The counter stands at the code just given out, 1. The test with a failing property expects
    // it back at 0, so it has to move in the same transaction as the rows.
    EXPECT_EQ(counter(14), 1);

    // Shown again: the rows stand where they were, rate and bound as typed.
    display(driver, "1");
    EXPECT_EQ(driver.text("TxtRate"), "150.50");
    EXPECT_TRUE(driver.find<QCheckBox>("chksubhead").isChecked());
    EXPECT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.text(0, FrmTestCreate::Min), "-0.5");
    // Codes 1, 2 and 4 are put back at indexes 0, 1 and 3, which leaves index 2 blank. Closing the
    // gap on loading would turn LDL into 3 at the next save.
    EXPECT_EQ(grid.text(2, FrmTestCreate::Property), "");
    EXPECT_EQ(driver.text("cmdAddsubtest"), "Add Sub Test");
    driver.click("btnSave");
    EXPECT_EQ(propertyCodes(1), (QStringList{"1:CHOLESTEROL", "2:HDL", "4:LDL"})) << "saving again keeps the codes";

    // A single value now: the properties go, the bounds stay as typed.
    display(driver, "1");
    chooseType(driver, "Only Numbers");
    driver.type("TxtLowerBound", "-0.5");
    driver.type("TxtUpperBound", "1.5");
    // The point is not accepted and the digits on both sides join, so 3.2 becomes 32, the
    // Fldlength looked for below.
    driver.type("Txtdigits", "3.2");
    EXPECT_EQ(driver.text("Txtdigits"), "32") << "digits stay whole";
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Updated Successfully");
    EXPECT_TRUE(propertyCodes(1).isEmpty());
    // The bounds now stand in the master row itself, and IsSubTest has gone back to 0 along with
    // the removed property rows.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_TestMaster WHERE TestCode = 1 AND IsSubTest = 0 AND MinValue = -0.5 "
                    "AND MaxValue = 1.5 AND Fldlength = 32 AND CreatedBy = '3'"),
              1);
    display(driver, "1");
    EXPECT_EQ(driver.text("TxtLowerBound"), "-0.5");
    EXPECT_EQ(driver.text("TxtUpperBound"), "1.5");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

// Each case begins with a complete entry and spoils one thing, so the first message can be put
// down to that change. The second half leaves the saving aside and tries the checks of the
// property editor.
TEST_F(TestMasterTest, TheEntryIsCheckedBeforeASave) {
    auto form = open("FrmTestCreate");
    tt::FormDriver driver(*form);
    // A box typed over is not the same as an empty one: "BIOCHEM" is text without a pick behind it
    // and asks for a valid department, while a single space in the sample box counts as blank.
    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* message;
    } cases[] = {
        {"no rate", [&] { driver.type("TxtRate", ""); }, " Rate should not be blank"},
        {"no department", [&] { driver.type("TxtDept", ""); }, " Department should not be blank"},
        {"a department typed over", [&] { driver.type("TxtDept", "BIOCHEM"); }, "Select valid Department"},
        {"a sample typed over", [&] { driver.type("txtsample", "PLASMA"); }, "Select valid Sample"},
        {"no sample", [&] { driver.type("txtsample", " "); }, " Sample should not be blank"},
        {"a property test without properties", [&] { chooseType(driver, "MultiProperty"); },
         "Atleast One property required"},
    };
    // The order matters at the end: the checks after the loop look at the form as the last case,
    // the property test without properties, has left it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        enterTest(driver, "GLUCOSE");
        c.spoil();
        messages.clear();
        driver.click("btnSave");
        // This has to be an ASSERT, because front() on an empty list is undefined. The first
        // message is compared, so others may follow it.
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.shown().front().text, c.message);
    }
    EXPECT_TRUE(driver.find<QCheckBox>("chksubhead").isChecked()) << "the missing property opens the editor";
    EXPECT_EQ(driver.focused(), &driver.find<QWidget>("txtpropertydesc"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_TestMaster"), 0);

    // The editor's own checks.
    struct Bound {
        const char* lower;
        const char* upper;
        const char* message;  // nullptr: added
    } bounds[] = {{"5", "", "Upper bound is Mandatory"}, {"", "5", "Lower bound is Mandatory"},
                  {"20", "10", "Range Min must be less than Max"}, {"10", "10", nullptr}, {"", "", nullptr}};
    // One bound without the other is refused, and so is 20 to 10. Equal bounds such as 10 to 10
    // are accepted, and so is a property with no bounds.
    for (const Bound& b : bounds) {
        SCOPED_TRACE(std::string(b.lower) + ".." + b.upper);
        messages.clear();
        // The name stays the same in all five tries and two of them are added, so the editor
        // accepts a repeated property name.
        addProperty(driver, "FASTING", b.lower, b.upper);
        EXPECT_EQ(messages.texts(), b.message ? QStringList{b.message} : QStringList{});
    }
    messages.clear();
    addProperty(driver, "   ");
    EXPECT_EQ(messages.texts(), QStringList{"Property Desription is mandatory"});
    // The two rows come from the two accepted bounds above; neither the refused ones nor the blank
    // name left a row behind.
    EXPECT_EQ(driver.find<ui::EntryGrid>("FpsProperty").rowCount(), 2);
}

// Follows the sample box as the department changes. An imaging department fills in and locks the
// sample, and going back to a laboratory department unlocks and empties it.
TEST_F(TestMasterTest, AnImagingDepartmentForcesItsSampleUntilALaboratoryOneFreesIt) {
    auto form = open("FrmTestCreate");
    tt::FormDriver driver(*form);
    enterTest(driver, "USG ABDOMEN");
    // The entry already holds SERUM from enterTest, so this pick shows that the department
    // replaces a sample the user had chosen.
    pick(driver, "TxtDept", "CmdDept", "ULT", "2");
    EXPECT_EQ(driver.text("txtsample"), "SCAN");
    // The box shows the name while its tag holds the code; 15 is what the saved row must have as
    // SampleNo.
    EXPECT_EQ(driver.find<QLineEdit>("txtsample").property("tag").toString(), "15");
    EXPECT_FALSE(driver.find<QWidget>("txtsample").isEnabled());
    EXPECT_FALSE(driver.find<QWidget>("CmdSample").isEnabled());
    driver.click("btnSave");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_TestMaster WHERE DeptNo = 2 AND SampleNo = 15"), 1);

    enterTest(driver, "HB");
    pick(driver, "TxtDept", "CmdDept", "ULT", "2");
    pick(driver, "TxtDept", "CmdDept", "BIO", "1");
    EXPECT_TRUE(driver.find<QWidget>("txtsample").isEnabled());
    // SERUM, picked before the detour through ULTRASOUND, does not come back. The user has to pick
    // a sample again, and the save below is refused until that is done.
    EXPECT_EQ(driver.text("txtsample"), "") << "the forced sample is let go";
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, " Sample should not be blank");

    // Quick adds: Insert in the department and sample boxes opens their masters modally.
    driver.focus("TxtDept");
    driver.press(Qt::Key_Insert);
    driver.focus("txtsample");
    driver.press(Qt::Key_Insert);
    EXPECT_TRUE(driver.find<QWidget>("btnTestMethod").isEnabled()) << "the method master is registered";
    // The look-ups opened earlier in this test are in the list as well, so the last two windows
    // are cut out before comparing.
    EXPECT_EQ(modals.shown().mid(modals.shown().size() - 2), (QStringList{"frmTestDept", "frmSample"}));
}

// Saves two properties of which the second cannot be written, and checks that the test, its
// properties and its counter are undone together.
TEST_F(TestMasterTest, AFailingPropertyRowLeavesNeitherTestPropertiesNorCounter) {
    // The refusal hangs on the name BAD, so UREA in the row before it is still acceptable and the
    // save breaks off part-way instead of at its first property.
    tt::refuseWrites(db(), "INSERT", "LAB_SubTest", "NEW.propertyname = 'BAD'");
    auto form = open("FrmTestCreate");
    tt::FormDriver driver(*form);
    enterTest(driver, "RENAL PANEL");
    chooseType(driver, "MultiProperty");
    driver.find<QCheckBox>("chksubhead").setChecked(true);
    addProperty(driver, "UREA");
    addProperty(driver, "BAD");
    driver.click("btnSave");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_TestMaster"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_SubTest"), 0);
    EXPECT_EQ(counter(14), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'FrmTestCreate'"), 1);
    EXPECT_EQ(driver.text("TxtTestName"), "RENAL PANEL") << "the entry stays for another try";
    // The form is still in the mode for a new entry, so another save would add the test and not
    // look for a stored one to change.
    EXPECT_EQ(form->mode(), "A");
}

// The first delete is refused because a profile lists the test. Once that row is gone the same
// delete goes through and takes the properties with it.
TEST_F(TestMasterTest, ATestAProfileUsesCannotBeDeletedAndAnotherGoesWithItsProperties) {
    addTest(1, "HB");
    addTest(2, "ESR");
    db().exec("INSERT INTO LAB_SubTest (testcode, propertycode, propertyname) VALUES (2, 1, 'FIRST HOUR')");
    // The rows are written past the form, so the master row has to be brought in line by hand:
    // IsSubTest and InputType describe a test with properties, as a save would have stored them.
    db().exec("UPDATE LAB_TestMaster SET IsSubTest = 1, InputType = 'MultiProperty' WHERE TestCode = 2");
    db().exec("INSERT INTO LAB_PROFILE (ProfileNo, ProfileName) VALUES (1, 'CBC')");
    db().exec("INSERT INTO LAB_PROFILEDETAIL (ProfileNo, TestCode, Sort_seq_no) VALUES (1, 2, 1)");
    auto form = open("FrmTestCreate");
    tt::FormDriver driver(*form);
    display(driver, "2");
    EXPECT_EQ(driver.find<ui::EntryGrid>("FpsProperty").text(0, FrmTestCreate::Property), "FIRST HOUR");
    // Delete asks before it acts, and the click does not return until the question is answered, so
    // the answer has to be ready beforehand.
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Cannot Remove This Informations . Because It Contains One or More Of Your Enteries");
    EXPECT_EQ(propertyCodes(2), QStringList{"1:FIRST HOUR"});
    // The form is not loaded again: the refused delete left test 2 on display, and the second
    // click works on that same record.
    db().exec("DELETE FROM LAB_PROFILEDETAIL");
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Data Deleted Successfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_TestMaster WHERE TestCode = 2"), 0);
    EXPECT_TRUE(propertyCodes(2).isEmpty());

    // A name typed with Enter and left shows the test of that name.
    driver.click("btnNew");
    // The stored name is HB, so the match takes no notice of case. Return also moves the focus on
    // to the rate, and leaving the name box is what loads the test.
    driver.type("TxtTestName", "hb");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver.text("TxtTestCode"), "1");
    EXPECT_EQ(driver.focused(), &driver.find<QWidget>("TxtRate"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

// Works on the tables without a form, so the refusal tested here comes from the database and holds
// for whatever program sends the delete.
TEST_F(TestMasterTest, AMethodTestsUseCannotBeRemoved) {
    db().exec("INSERT INTO LAB_TestMethod (MethodCode, MethodName) VALUES (1, 'ELISA'), (2, 'CLIA')");
    addTest(1, "TSH");
    db().exec("UPDATE LAB_TestMaster SET MethodType = 1");
    try {
        db().exec("DELETE FROM LAB_TestMethod WHERE MethodCode = 1");
        // Reached when the database lets the delete pass; without it a missing refusal would go
        // unnoticed, as the check in the catch block would not run.
        ADD_FAILURE() << "the delete went through";
    } catch (const db::DbError& error) {
        EXPECT_EQ(error.kind(), db::DbError::Kind::IntegrityViolation);
    }
    // CLIA is used by no test and can go. This shows that the refusal above depends on use and is
    // not a general ban on deleting methods.
    db().exec("DELETE FROM LAB_TestMethod WHERE MethodCode = 2");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_TestMethod"), 1);
}

namespace {

// Two of the three tests begin with GLU and one with U, so a search can offer several tests, one
// that is left, or an unrelated one.
class ProfileTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        if (IsSkipped())
            return;
        addDept(1, "BIOCHEMISTRY");
        addSample(1, "SERUM");
        addTest(1, "GLUCOSE FASTING");
        addTest(2, "GLUCOSE PP");
        addTest(3, "UREA");
    }
    // Types the beginning of a name into the row and picks the test of the code; the
    // codes the search offered are kept.
    void pickTest(tt::FormDriver& form, int row, const QString& typed, const QString& code) {
        offered.clear();
        // Runs while the Return key press below is still waiting for the look-up to close. It
        // notes each code offered, makes the wanted one current and accepts it with Return; a code
        // that is not offered leaves the list's own current row.
        modals.setHandler([this, code](QDialog& window) {
            tt::FormDriver search(window);
            auto& list = search.find<QTreeWidget>("lstSearch");
            for (int i = 0; i < list.topLevelItemCount(); ++i) {
                offered << list.topLevelItem(i)->text(0);
                if (list.topLevelItem(i)->text(0) == code)
                    list.setCurrentItem(list.topLevelItem(i));
            }
            search.focus("lstSearch");
            search.press(Qt::Key_Return);
            return window.result();
        });
        auto& grid = form.find<ui::EntryGrid>("fpsprofile");
        // The text has to be in the cell and the cell has to be current before Return is pressed,
        // since the search starts from what the current row holds.
        grid.setText(row, 0, typed);
        grid.moveTo(row, 0);
        form.press(Qt::Key_Return);
        modals.setHandler({});
    }
    // Gives each row as "position:test code", so "1:2" means that test 2 stands first.
    QStringList details(int profile) {
        QSqlQuery rows = db().exec("SELECT Sort_seq_no, TestCode FROM LAB_PROFILEDETAIL WHERE ProfileNo = ? "
                                   "ORDER BY Sort_seq_no",
                                   {profile});
        QStringList out;
        while (rows.next())
            out << rows.value(0).toString() + ":" + rows.value(1).toString();
        return out;
    }
    // Codes in the order the last look-up showed them; pickTest empties the list at its start, so
    // picks do not add up.
    QStringList offered;
};

}  // namespace

// Saves a profile of three tests, removes the first and saves again. The tests are picked out of
// code order so that the stored positions can be told apart from the codes.
TEST_F(ProfileTest, AProfileKeepsItsTestsInOrderAndEveryChangeWritesThemAgain) {
    auto form = open("frmProfile");
    tt::FormDriver driver(*form);
    // The search list reads as its fill names it, from the opening on.
    QTreeWidgetItem* header = driver.find<QTreeWidget>("flgSearch").headerItem();
    EXPECT_EQ((QStringList{header->text(0), header->text(1)}), (QStringList{"Profile No", "Profile name"}));
    driver.click("btnNew");
    EXPECT_EQ(driver.text("txtrate1"), "0.00");
    driver.type("txtProfileDesc", "Sugar Profile");
    driver.type("txtrate1", "250.75");
    pickTest(driver, 0, "glu", "2");
    EXPECT_EQ(offered, (QStringList{"1", "2"})) << "names beginning with the letters, in any case";
    auto& grid = driver.find<ui::EntryGrid>("fpsprofile");
    EXPECT_EQ(grid.text(0, 0), "GLUCOSE PP");
    EXPECT_EQ(grid.rowCount(), 2) << "a pick in the last row adds one";
    pickTest(driver, 1, "GLU", "1");
    EXPECT_EQ(offered, QStringList{"1"}) << "a test already entered is not offered again";
    pickTest(driver, 2, "U", "3");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    // The last pick added a spare empty row to the grid, and it is not stored: three details for
    // three tests, in the order of picking, 2, 1, 3.
    EXPECT_EQ(details(1), (QStringList{"1:2", "2:1", "3:3"}));
    // The name was typed as "Sugar Profile" and is stored in capitals.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_PROFILE WHERE ProfileNo = 1 AND ProfileName = 'SUGAR PROFILE' "
                    "AND Rate1 = 250.75 AND Rate2 = 0 AND Activeflag = 1 AND CreatedBy = '3' AND CreatedDate = ?",
                    {QDate::currentDate()}),
              1);
    EXPECT_EQ(counter(16), 1);

    // Changed: a row taken out, the others renumbered; the creation and second rate kept.
    db().exec("UPDATE LAB_PROFILE SET Rate2 = 99, CreatedDate = ? WHERE ProfileNo = 1", {QDate(2020, 1, 2)});
    display(driver, "1");
    EXPECT_EQ(driver.text("txtrate1"), "250.75");
    EXPECT_EQ(grid.rowCount(), 3);
    driver.focus("fpsprofile");
    // Row 0 holds test 2. With it gone, tests 1 and 3 move up and are written with positions 1 and
    // 2, leaving no gap, unlike the property codes of a test.
    grid.setCurrentCell(0, 0);
    driver.press(Qt::Key_Delete);
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Updated Successfully");
    EXPECT_EQ(details(1), (QStringList{"1:1", "2:3"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_PROFILE WHERE Rate2 = 99 AND CreatedDate = ? AND ModifiedDate = ?",
                    {QDate(2020, 1, 2), QDate::currentDate()}),
              1);
}

TEST_F(ProfileTest, TheChecksCountTestsAndDuplicatesAndAProfileWithoutTestsCanGo) {
    // Serves twice: its name causes the clash in the last case, and being without tests it is the
    // profile shown and deleted at the end.
    db().exec("INSERT INTO LAB_PROFILE (ProfileNo, ProfileName) VALUES (5, 'KIDNEY')");
    auto form = open("frmProfile");
    tt::FormDriver driver(*form);
    auto& grid = driver.find<ui::EntryGrid>("fpsprofile");
    struct Case {
        const char* what;
        const char* name;
        QList<int> tests;  // one code per row, 0 for an empty row
        const char* message;
        int currentRow;  // the row made current, -1 for any
    } cases[] = {
        {"one test", "RENAL", {3}, "Atleast two Test required", 1},
        {"one test and empty rows", "RENAL", {0, 3, 0}, "Atleast two Test required", 2},
        {"the same test in the last row", "RENAL", {3, 1, 3}, "Delete duplicate Test Name (F2 to delete)", 2},
        {"a stored name", " kidney ", {1, 3}, "profile name already exists", -1},
    };
    // Empty rows do not count as tests, so {0, 3, 0} is still one test. The current row ends after
    // the last filled one: index 1 for {3}, index 2 for {0, 3, 0}.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        driver.click("btnNew");
        driver.type("txtProfileDesc", c.name);
        grid.resetRows(int(c.tests.size()));
        for (int row = 0; row < c.tests.size(); ++row)
            if (c.tests[row] != 0) {
                // Every filled row gets the same name, so duplicates must be found by code: in {3,
                // 1, 3} the rows 0 and 1 share a name, yet the cursor goes to row 2, where code 3
                // returns.
                grid.setText(row, 0, "T");
                grid.setText(row, 1, QString::number(c.tests[row]));
            }
        messages.clear();
        driver.click("btnSave");
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.shown().front().text, c.message);
        if (c.currentRow >= 0) {
            EXPECT_EQ(grid.currentRow(), c.currentRow);
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_PROFILE"), 1);

    // Shown although it holds no test, and deleted.
    display(driver, "5");
    EXPECT_EQ(form->mode(), "C");
    // A profile without details still gets one empty row, so there is a place to type a test.
    EXPECT_EQ(grid.rowCount(), 1);
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Data Deleted Successfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_PROFILE"), 0);
}

// A formula nested 8,000 deep was taken by the master and crashed result entry; one
// refused where it is typed, in a property's editor and in a single-value test's boxes.
TEST_F(TestMasterTest, AFormulaOrRuleNestedTooDeeplyIsRefusedWhereItIsTyped) {
    auto form = open("FrmTestCreate");
    tt::FormDriver driver(*form);
    // 8,000 brackets on each side of HB make 16,002 characters, far over the limit of 500 levels
    // that the message names.
    const QString deep = QString("(").repeated(8000) + "HB" + QString(")").repeated(8000);
    const QString told = "The formula is nested too deeply: at most 500 brackets, signs, NOTs and CASEs may stand "
                         "one inside another.";
    enterTest(driver, "LIPID");
    chooseType(driver, "MultiProperty");
    driver.find<QCheckBox>("chksubhead").setChecked(true);
    for (const char* box : {"txtformula", "txtValidation"}) {
        SCOPED_TRACE(box);
        // Both boxes are emptied on each turn, so the deep text stands in one of them alone and
        // the focus check tells which box was blamed.
        driver.find<QLineEdit>("txtformula").clear();
        driver.find<QLineEdit>("txtValidation").clear();
        driver.find<QLineEdit>(box).setText(deep);
        messages.clear();
        addProperty(driver, "CHOL");
        EXPECT_EQ(messages.texts(), QStringList{told});
        EXPECT_EQ(driver.focused(), &driver.find<QWidget>(box));
        // Filled rows are counted and not all rows, because the grid can hold an empty row waiting
        // for its first property.
        EXPECT_EQ(driver.find<ui::EntryGrid>("FpsProperty").filledRowCount(), 0);
    }
    driver.find<QLineEdit>("txtValidation").clear();
    // An ordinary formula with one level of brackets must still pass, or the check would be
    // refusing more than depth.
    driver.find<QLineEdit>("txtformula").setText("(HB + 2) * 3");
    messages.clear();
    addProperty(driver, "CHOL");
    EXPECT_EQ(messages.texts(), QStringList{});
    EXPECT_EQ(driver.find<ui::EntryGrid>("FpsProperty").filledRowCount(), 1);

    // A test of one value keeps its formula in the boxes themselves.
    enterTest(driver, "GLUCOSE");
    chooseType(driver, FrmTestCreate::typesOfTest().front());
    driver.find<QLineEdit>("txtformula").setText(deep);
    messages.clear();
    // There is no property to add here, so the save is the first point at which the formula can be
    // refused.
    driver.click("btnSave");
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().front().text, told);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_TestMaster"), 0);
}
