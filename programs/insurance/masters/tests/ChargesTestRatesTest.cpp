/*
 * Drives the insurance charges form and the test rates form through typed text, list clicks and
 * function keys, then checks the messages shown and the rows left in Ins_Charges and
 * Ins_TestMaster. Both fixtures put the categories in before a test opens its form. Rows written
 * by SQL stand for data that comes from elsewhere, before the form opens or while it is already
 * open. The messages are cleared just before the key under test, so that what remains belongs to
 * that key alone.
 */
#include "programs/insurance/masters/tests/InsuranceFixture.h"

#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"
#include "shared/lab/LabNumbering.h"
#include "testing/TestMain.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::ins::testing;

namespace {

class ChargesTest : public InsuranceTest {
protected:
    void SetUp() override {
        InsuranceTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this level has to stop by
        // itself before it touches the database.
        if (IsSkipped())
            return;
        addCategory(1, "GOLD");
        addCategory(2, "SILVER");
    }
    // Types a charge of the type with its three amounts and presses F10; the messages.
    QStringList enter(FormDriver& driver, ScriptedMessages& messages, const QString& desc, const QString& type,
                      const QString& amount, const QString& min, const QString& max, const QString& category = "GOLD") {
        driver.click("btnNew");
        driver.type("txtname", desc);
        // choose selects nothing when the box has no such text, because findText then gives -1; a
        // misspelt type shows up only as an unexpected message.
        choose(driver, "cboType", type);
        choose(driver, "cboCategory", category);
        // setText sends no keystrokes, so a value such as "-1" gets past any key filter and
        // reaches the check made on saving. It also fills boxes that the layout of the chosen type
        // hides.
        driver.find<QLineEdit>("txtAmount").setText(amount);
        driver.find<QLineEdit>("txtMinval").setText(min);
        driver.find<QLineEdit>("txtMaxval").setText(max);
        messages.clear();
        driver.press(Qt::Key_F10);
        return messages.texts();
    }
};

// Runs the cases in turn on one form and one table. Fixed and Hourly need an amount above zero,
// while Input accepts 0. A Range needs a minimum of at least 0 and a maximum above zero that is
// not below the minimum. Values the type has no use for are stored as 0: ROOM given 250, 5 and 9
// keeps 250, 0, 0, and ICU given 75, 0 and 1 keeps 0, 0, 1.
TEST_F(ChargesTest, EachChargeTypeStoresWhatItsLayoutShows) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    auto form = open("frmInsChargesSetup");
    FormDriver driver(*form);
    const QString saved = "Data Saved Successfully";
    const struct {
        const char *desc, *type, *amount, *min, *max;
        QString message;
        // Read only for the cases that are saved; the refused ones leave them out, and they are
        // then zero.
        int storedAmount, storedMin, storedMax;
    } cases[] = {
        {"DRESSING", "Fixed", "0", "", "", "Enter valid charges amount "},
        {"DRESSING", "Hourly", "-1", "", "", "Enter valid charges amount "},
        {"DRESSING", "Fixed", "", "", "", "Enter valid charges amount "},
        {"OXYGEN", "Input", "0", "", "", saved, 0, 0, 0},
        {"ROOM", "Fixed", "250", "5", "9", saved, 250, 0, 0},
        {"ICU", "Range", "", "-1", "10", "Enter valid minimum amount "},
        {"ICU", "Range", "", "0", "0", "Enter valid maximum amount "},
        {"ICU", "Range", "", "5", "2", "Enter valid maximum amount "},
        {"ICU", "Range", "75", "0", "1", saved, 0, 0, 1},
    };
    int stored = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.amount + " " + c.min + "-" + c.max);
        const QStringList shown = enter(driver, messages, c.desc, c.type, c.amount, c.min, c.max);
        // Must be an ASSERT, since front() on an empty list is undefined.
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_EQ(shown.front(), c.message);
        if (c.message != saved)
            continue;
        ++stored;
        // The description is enough to find the row, because each one is saved only once in this
        // table of cases.
        QSqlQuery row = db().exec("SELECT ChargesAmount, MinRange, MaxRange, ChargesType, Categorycode FROM Ins_Charges "
                                  "WHERE ChargesDesc = ?",
                                  {QString::fromLatin1(c.desc)});
        ASSERT_TRUE(row.next());
        EXPECT_EQ(row.value(0).toInt(), c.storedAmount);
        EXPECT_EQ(row.value(1).toInt(), c.storedMin);
        EXPECT_EQ(row.value(2).toInt(), c.storedMax);
        EXPECT_EQ(row.value(3).toString(), QString::fromLatin1(c.type));
        // Category 1 is GOLD, the default of enter.
        EXPECT_EQ(row.value(4).toInt(), 1);
    }
    // Three cases are saved, so a total of three also proves that the refused ones left no row
    // behind.
    EXPECT_EQ(rows("Ins_Charges"), stored);

    // A range shows its limits; the label follows the layout.
    pick(driver, db().scalar("SELECT Chargescode FROM Ins_Charges WHERE ChargesDesc = 'ICU'").toString());
    // isHidden reports the box's own hide flag, so the check holds even if the window itself is
    // never shown.
    EXPECT_TRUE(driver.find<QLineEdit>("txtAmount").isHidden());
    EXPECT_FALSE(driver.find<QLineEdit>("txtMaxval").isHidden());
    EXPECT_EQ(driver.find<QLabel>("lblAmount").text(), "Min. range");
    EXPECT_EQ(driver.text("txtMaxval"), "1");
    driver.click("btnView");
    EXPECT_EQ(cell(driver, 0, 2), "ICU");
    // The "-1" looked for is the dash followed by the maximum 1, not a negative amount.
    EXPECT_TRUE(cell(driver, 0, 4).startsWith("0") && cell(driver, 0, 4).contains("-1"));
}

// The same description may stand once in GOLD and once in SILVER. The third entry is refused
// although it is written " dressing ", so outer spaces and letter case do not make a name
// different.
TEST_F(ChargesTest, ADescriptionIsUniqueWithinItsCategory) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    auto form = open("frmInsChargesSetup");
    FormDriver driver(*form);
    EXPECT_EQ(enter(driver, messages, "DRESSING", "Fixed", "100", "", "", "GOLD").front(), "Data Saved Successfully");
    EXPECT_EQ(enter(driver, messages, "DRESSING", "Fixed", "120", "", "", "SILVER").front(), "Data Saved Successfully");
    EXPECT_EQ(enter(driver, messages, " dressing ", "Fixed", "130", "", "", "SILVER").front(),
              "Charges desc already exists for this category");
    // Two distinct codes show that each saved row got its own, and that the refused entry added
    // none.
    EXPECT_EQ(count("SELECT COUNT(DISTINCT Chargescode) FROM Ins_Charges"), 2);

    // A change keeps its own name, and says so in its own words.
    pick(driver, "2");
    // Only the amount changes. The row's own description is still in the table, and the duplicate
    // check must not count it against itself.
    driver.find<QLineEdit>("txtAmount").setText("125");
    messages.clear();
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Data Updeated Successfully"});
    EXPECT_EQ(count("SELECT ChargesAmount FROM Ins_Charges WHERE Chargescode = 2"), 125);
}

TEST_F(ChargesTest, F11AsksThePreviewRightWithItsButtonHidden) {
    TERVIAN_REQUIRE_ENGINE();
    // The clerk may save but holds neither the preview nor the update right; the first half of the
    // test needs the one missing, the second half the other.
    signInClerk("frmInsChargesSetup", {"DataSave"});
    ScriptedMessages messages;
    ScriptedModals modals;
    auto form = open("frmInsChargesSetup");
    FormDriver driver(*form);
    ASSERT_TRUE(driver.find<QPushButton>("btnPreview").isHidden());
    QStringList panels;
    // The text of the time panel changes from run to run, so a fixed marker replaces it. F11 is
    // not among the hints, yet the key is still answered below.
    for (QLabel* panel : driver.find("StatusBar1").findChildren<QLabel*>())
        panels << (panel->objectName() == "StatusBarTime" ? QString("<time>") : panel->text());
    EXPECT_EQ(panels, (QStringList{"F1 - Help", "F3 - New", "F4 - Close", "F7 - Search", "F10 - Save", "<time>"}));
    driver.press(Qt::Key_F11);
    EXPECT_EQ(messages.texts(), QStringList{runtime::AccessDenied});
    EXPECT_EQ(messages.last().title, "Insurance Charges Setup");
    EXPECT_EQ(actions("frmInsChargesSetup", 8), 0);
    // The right is granted while the form is open, and the next F11 already obeys it, so it is
    // looked up at each press and not remembered from the opening.
    db().exec("UPDATE FORMRIGHTS SET DataPreview = 1");
    messages.clear();
    driver.press(Qt::Key_F11);
    EXPECT_TRUE(messages.texts().isEmpty());
    // Ins_Charges is still empty here: the permitted preview opens nothing and says nothing, but
    // it is counted as an action, which the refused one was not.
    EXPECT_TRUE(modals.shown().isEmpty());
    EXPECT_EQ(actions("frmInsChargesSetup", 8), 1);

    // A refused update empties the entry.
    db().exec("INSERT INTO Ins_Charges (Chargescode, ChargesDesc, ChargesType, Categorycode, ChargesAmount) "
              "VALUES (1, 'ROOM', 'Fixed', 2, 300)");
    // The row was inserted behind the open form; the search text brings it into the list, where
    // pick can find it.
    driver.type("txtSearch", "R");
    pick(driver, "1");
    messages.clear();
    driver.press(Qt::Key_F10);
    // Saving a picked row is an update, so DataSave alone does not cover it. The form then drops
    // the row and is back in mode "A".
    EXPECT_EQ(messages.texts(), QStringList{runtime::AccessDenied});
    EXPECT_EQ(driver.text("txtname"), "");
    EXPECT_EQ(form->mode(), "A");
}

TEST_F(ChargesTest, ARowOfACategoryAddedLaterKeepsItsCategory) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    auto form = open("frmInsChargesSetup");
    FormDriver driver(*form);
    // Added after the form was opened, so the category box has to cope with a code that was not
    // there at that time. If it lost the category, the save below would overwrite 9.
    addCategory(9, "PLATINUM");
    db().exec("INSERT INTO Ins_Charges (Chargescode, ChargesDesc, ChargesType, Categorycode, ChargesAmount) "
              "VALUES (4, 'ROOM', 'Fixed', 9, 300)");
    driver.type("txtSearch", "RO");
    pick(driver, "4");
    EXPECT_EQ(driver.find<QComboBox>("cboCategory").currentText(), "PLATINUM");
    driver.find<QLineEdit>("txtAmount").setText("350");
    driver.press(Qt::Key_F10);
    EXPECT_EQ(count("SELECT Categorycode FROM Ins_Charges WHERE Chargescode = 4"), 9);
    EXPECT_EQ(count("SELECT ChargesAmount FROM Ins_Charges WHERE Chargescode = 4"), 350);

    // A category removed before the save is refused, named, at its box.
    driver.click("btnNew");
    driver.type("txtname", "OXYGEN");
    choose(driver, "cboCategory", "SILVER");
    driver.find<QLineEdit>("txtAmount").setText("10");
    // Removed after it was chosen, so the box still holds it and only a check made during the save
    // can notice.
    db().exec("DELETE FROM Ins_CmpCategory WHERE Categorycode = 2");
    messages.clear();
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{runtime::removedMasterText("Ins_CmpCategory")});
    EXPECT_EQ(driver.focused()->objectName(), "cboCategory");
    EXPECT_EQ(driver.text("txtname"), "OXYGEN");
    // The one row is ROOM; OXYGEN was not stored, though its entry stays on the form for another
    // choice.
    EXPECT_EQ(rows("Ins_Charges"), 1);

    // So is a stored row changed to a category removed meanwhile; it keeps its own.
    driver.click("btnNew");
    driver.type("txtSearch", "RO");
    pick(driver, "4");
    choose(driver, "cboCategory", "GOLD");
    db().exec("DELETE FROM Ins_CmpCategory WHERE Categorycode = 1");
    messages.clear();
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{runtime::removedMasterText("Ins_CmpCategory")});
    EXPECT_EQ(count("SELECT Categorycode FROM Ins_Charges WHERE Chargescode = 4"), 9);
}

// Three categories let one test code carry three rates, so a rate is identified by code and
// category together.
class TestRatesTest : public InsuranceTest {
protected:
    void SetUp() override {
        InsuranceTest::SetUp();
        if (IsSkipped())
            return;
        addCategory(1, "GOLD");
        addCategory(2, "SILVER");
        addCategory(3, "BRONZE");
    }
};

TEST_F(TestRatesTest, ATestInThreeCategoriesShowsEachRateAndChangesOnlyTheRowShown) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Ins_TestMaster (Testcode, Categorycode, Testname, Testrate) VALUES "
              "(10, 1, 'HAEMOGLOBIN', 100), (10, 2, 'HAEMOGLOBIN', 200), (10, 3, 'HAEMOGLOBIN', 300)");
    ScriptedMessages messages;
    auto form = open("frmInsTestmaster");
    FormDriver driver(*form);
    EXPECT_EQ(lines(driver), (QStringList{"10:HAEMOGLOBIN:1", "10:HAEMOGLOBIN:2", "10:HAEMOGLOBIN:3"}));
    const char* rates[] = {"100", "200", "300"};
    const char* categories[] = {"GOLD", "SILVER", "BRONZE"};
    for (int line = 0; line < 3; ++line) {
        // The lines are clicked by position, because all three carry code 10 and pick would stop
        // at the first of them.
        clickLine(driver, line);
        EXPECT_EQ(driver.text("txtTestRate"), rates[line]);
        EXPECT_EQ(driver.find<QComboBox>("cboCategory").currentText(), categories[line]);
    }
    // The category of the row shown stays until New.
    clickLine(driver, 1);
    EXPECT_FALSE(driver.find<QComboBox>("cboCategory").isEnabled());
    driver.type("txtTestRate", "250");
    messages.clear();
    driver.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"});
    // 100 + 250 + 300 = 650; the sum would differ if the save had also reached another category's
    // row.
    EXPECT_EQ(count("SELECT SUM(Testrate) FROM Ins_TestMaster"), 650);
    EXPECT_EQ(count("SELECT Testrate FROM Ins_TestMaster WHERE Categorycode = 2"), 250);

    clickLine(driver, 2);
    messages.clear();
    driver.click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Are You Sure To Delete This Ins Test Details", "Data Deleted Successfully"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Ins_TestMaster WHERE Categorycode = 3"), 0);
    EXPECT_EQ(rows("Ins_TestMaster"), 2);
    // With the row gone the form is ready for a new entry, so the category can be chosen again.
    EXPECT_TRUE(driver.find<QComboBox>("cboCategory").isEnabled());
}

TEST_F(TestRatesTest, AHandAddedTestTakesACodeNoLaboratoryTestGets) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO LAB_depart (DeptCode, DeptName) VALUES (1, 'BIOCHEMISTRY')");
    db().exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')");
    db().exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, DeptNo, SampleNo) VALUES (40, 'ALBUMIN', 50, 1, 1)");
    db().exec("INSERT INTO Ins_TestMaster (Testcode, Categorycode, Testname, Testrate) VALUES (10, 1, 'HB', 100)");
    ScriptedMessages messages;
    auto form = open("frmInsTestmaster");
    FormDriver driver(*form);
    // " hb " clashes with the stored HB in GOLD, but HB is free in SILVER. A blank rate is
    // accepted and stored as 0.
    const struct {
        const char *name, *rate, *category;
        QString message;
    } cases[] = {
        {"", "10", "GOLD", "Test name should not be blank"},
        {"A&B", "10", "GOLD", "Test name should not contain invalid characters: &"},
        {" hb ", "10", "GOLD", "Test name already exists for this state"},
        {"HB", "", "SILVER", "Data Saved Successfully"},
        {"LIPID-PROFILE, FULL.", "450", "GOLD", "Data Saved Successfully"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // New clears what a refused case left in the boxes, so the cases do not affect one
        // another.
        driver.click("btnNew");
        choose(driver, "cboCategory", c.category);
        driver.find<QLineEdit>("txtTestRate").setText(c.rate);
        driver.type("txtname", c.name);
        messages.clear();
        driver.press(Qt::Key_F10);
        ASSERT_FALSE(messages.texts().isEmpty());
        EXPECT_EQ(messages.texts().front(), c.message);
    }
    // Above the laboratory's tests, and the laboratory's next test comes after it.
    EXPECT_EQ(count("SELECT Testcode FROM Ins_TestMaster WHERE Testname = 'HB' AND Categorycode = 2"), 41);
    EXPECT_EQ(count("SELECT Testrate FROM Ins_TestMaster WHERE Testcode = 41"), 0);
    EXPECT_EQ(count("SELECT Testcode FROM Ins_TestMaster WHERE Testname = 'LIPID-PROFILE, FULL.'"), 42);
    // The highest codes at the start are 40 in the laboratory and 10 here, so the two saved tests
    // get 41 and 42. The laboratory's numbering must count those as well, or it would give out 41
    // again.
    EXPECT_EQ(lab::Take_SerialKey(14), 43);

    // Only digits reach the rate box.
    driver.type("txtTestRate", "1a2.5");
    // The letter and the point are both dropped, so "1a2.5" becomes 125 and not 12.5.
    EXPECT_EQ(driver.text("txtTestRate"), "125");
    EXPECT_EQ(errors(), 0);
}

}  // namespace
