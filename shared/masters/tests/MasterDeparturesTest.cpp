// Where a patient master departs from the master-form pattern.
#include "MasterFixture.h"

#include "runtime/Rights.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::masters::testing;
using Answer = ui::Messages::Answer;

namespace {

// The base SetUp puts in a company, the start-up rows and user 1, but no state or city, so a test
// here that needs one inserts it before opening its form. Each test scripts the message boxes
// through ScriptedMessages and works the form by control name through FormDriver.
class MasterDeparturesTest : public MasterTest {
protected:
    // A patients table for the masters that look at patients before a delete, unless
    // registration already made the real one.
    void ensurePatients() {
        // The check keeps CREATE TABLE from failing on a table that is already there. Apart from
        // the key the columns take NULL, so a test can insert a patient with just the codes it
        // cares about.
        if (!db().hasTable("Gen_Patient"))
            db().exec("CREATE TABLE Gen_Patient (Patientcode INTEGER PRIMARY KEY, Titlecode INTEGER, "
                      "BloodGroupcode INTEGER, Occupationcode INTEGER, Father_SpouseOccupation INTEGER)");
    }
    QString text(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toString(); }
};

TEST_F(MasterDeparturesTest, BloodGroupsKeepTheirSignAndOtherSpecialCharactersAreEmptiedOnLeaving) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    auto form = open("frmBloodGroup");
    FormDriver driver(*form);
    for (const char* group : {"A+", "O-", "AB+"}) {
        driver.click("btnNew");
        driver.type("txtname", group);
        driver.click("btnSave");
        EXPECT_EQ(messages.last().text, "Data Saved Successfully") << group;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_BloodGroup WHERE BloodGroupDesc IN ('A+', 'O-', 'AB+')"), 3);

    // Leaving the name box checks it at once and empties a refused name.
    driver.click("btnNew");
    // No Save is clicked in this step: the refusal has to come from the box losing the focus to
    // txtSearch on the next line.
    driver.type("txtname", "b*");
    driver.focus("txtSearch");
    EXPECT_EQ(messages.last().text, "BloodGroup name should not contain invalid characters: *");
    EXPECT_EQ(driver.text("txtname"), "");
    // A name that passes is only turned into capitals.
    driver.type("txtname", "b+");
    driver.focus("txtSearch");
    EXPECT_EQ(driver.text("txtname"), "B+");
    // errors() counts the rows of ERRENTRY. A refused name is a normal answer to the user and must
    // leave no row there.
    EXPECT_EQ(errors(), 0);
}

TEST_F(MasterDeparturesTest, TitleAndBloodGroupRefuseToDeleteWhatPatientsCarry) {
    TERVIAN_REQUIRE_ENGINE();
    ensurePatients();
    db().exec("INSERT INTO Gen_Title (Titlecode, Titledesc, IsDefault) VALUES (1, 'MR', 0), (2, 'DR', 0)");
    db().exec("INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc, IsDefault) VALUES (1, 'A+', 0)");
    // One patient carries both title 1 and blood group 1, so code "1" is refused in both windows,
    // while title 2 stays free for the delete at the end.
    db().exec("INSERT INTO Gen_Patient (Patientcode, Titlecode, BloodGroupcode) VALUES (1, 1, 1)");
    const struct {
        const char* window;
        const char* refusal;
        const char* caption;
    } cases[] = {
        {"frmTitle", "Cannot Remove This Tittle. Because it contains one or more of your Entries!", "Title"},
        {"frmBloodGroup", "Cannot Remove This BloodGorup. Because it contains one or more of your Entries!",
         "Blood Group Details"},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.window);
        ScriptedMessages messages;
        auto form = open(entry.window);
        FormDriver driver(*form);
        display(driver, "1");
        driver.click("btnDelete");
        ASSERT_EQ(messages.shown().size(), 1u);  // refused before the question
        EXPECT_EQ(messages.last().text, entry.refusal);
        EXPECT_EQ(messages.last().title, entry.caption);
        EXPECT_EQ(form->mode(), "C");
    }
    // Gen_Title holds the two titles inserted above. Gen_BloodGroup holds the inserted A+ and the
    // code-0 row from the start-up, which also makes 2.
    EXPECT_EQ(rows("Gen_Title"), 2);
    EXPECT_EQ(rows("Gen_BloodGroup"), 2);

    // The title's delete question stands under the window's caption.
    ScriptedMessages messages;
    auto form = open("frmTitle");
    FormDriver driver(*form);
    display(driver, "2");
    // No answer is scripted, and the question then counts as Yes: title 2 goes and title 1 is
    // left. The question is read with front() because another message follows it.
    driver.click("btnDelete");
    EXPECT_EQ(messages.shown().front().text, "Are You Sure To Delete This Title");
    EXPECT_EQ(messages.shown().front().title, "Title");
    EXPECT_EQ(rows("Gen_Title"), 1);
}

TEST_F(MasterDeparturesTest, TitleHasNoNotRequiredRowAllowsASlashAndKeepsItsViewFilter) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Gen_Title (Titlecode, Titledesc, Remarks, IsDefault) VALUES (0, 'BABY', NULL, 0)");
    ScriptedMessages messages;
    auto form = open("frmTitle");
    FormDriver driver(*form);
    // A code-0 title is an ordinary row here.
    EXPECT_EQ(listed(driver), QStringList{"0"});
    display(driver, "0");
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver.text("txtRemarks"), "");

    driver.click("btnNew");
    driver.type("txtRemarks", "Wife of, keeps Case");
    driver.type("txtDescription", "W/O");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    EXPECT_EQ(text("SELECT Remarks FROM Gen_Title WHERE Titledesc = 'W/O'"), "Wife of, keeps Case");
    EXPECT_EQ(driver.find<QLineEdit>("txtDescription").maxLength(), 20);

    driver.click("btnView");
    // "w" matches W/O and not BABY, which gives the one record on one page.
    driver.type("txtDescView", "w");
    driver.type("txtGo", "1");
    driver.click("cmdShow");
    EXPECT_EQ(driver.text("lblRecords"), "1 of 1 Records / 1 of 1 Pages");
    driver.click("btnNew");
    driver.click("btnView");
    EXPECT_EQ(driver.text("txtDescView"), "w");
    EXPECT_EQ(driver.text("txtGo"), "1");
    EXPECT_EQ(driver.text("lblRecords"), "1 of 1 Records / 1 of 1 Pages");
    EXPECT_EQ(errors(), 0);
}

TEST_F(MasterDeparturesTest, CityNamesAreUniqueWithinTheirStateAndTheStateMustStillExist) {
    TERVIAN_REQUIRE_ENGINE();
    // With the code-0 row from the start-up the table now holds three states, and the box offers
    // two. They come by name: GOA with code 2 stands before KERALA with code 1.
    db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'KERALA'), (2, 'GOA')");
    db().exec("INSERT INTO Gen_City (Citycode, Cityname, Statecode, Isdefault) VALUES (1, 'SALEM', 1, 0)");
    ScriptedMessages messages;
    ScriptedModals modals;
    auto form = open("frmCity");
    FormDriver driver(*form);
    auto& states = driver.find<QComboBox>("cboState");
    EXPECT_EQ(states.count(), 2);  // "Not Required" is never offered
    EXPECT_EQ(states.itemText(0), "GOA");

    // The same name in another state is a city of its own.
    driver.click("btnNew");
    // states refers to the box inside the form and stays good while the form is open, but its
    // lines are refilled, so a state is looked up by text and not by a remembered index.
    states.setCurrentIndex(states.findText("GOA"));
    driver.type("txtTelephonecode", "0a8'32");  // only the digits go in
    EXPECT_EQ(driver.text("txtTelephonecode"), "0832");
    driver.type("txtname", "salem");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_City WHERE Statecode = 2 AND Telephonecode = '0832'"), 1);
    driver.click("btnNew");
    states.setCurrentIndex(states.findText("KERALA"));
    // SALEM already stands under KERALA. Letter case and the trailing blank do not make it another
    // name.
    driver.type("txtname", "Salem ");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "City name already exists for this state");

    // A pasted letter in the telephone code is refused.
    driver.find<QLineEdit>("txtTelephonecode").setText("04x");
    // setText goes around the key filter that dropped the a in "0a8'32", so the x gets as far as
    // the check made by Save.
    driver.type("txtname", "ERODE");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Telephone code should not contain invalid characters: x");

    // The chosen state deleted elsewhere: refused, the box refilled with its first state.
    db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (3, 'ASSAM')");
    driver.find<QLineEdit>("txtTelephonecode").clear();
    // No state has code 9, so this line looks to the form like a state deleted after the box was
    // filled.
    states.addItem("GONE", 9);
    states.setCurrentIndex(states.count() - 1);
    messages.clear();
    driver.click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{"State name not found"});
    // ASSAM was inserted after the box was filled and is first by name, so finding it chosen shows
    // that the box was read again from the table.
    EXPECT_EQ(states.currentText(), "ASSAM");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_City WHERE Cityname = 'ERODE'"), 0);

    // F3 in the state box: a new entry, then the state master to add a state on the spot.
    modals.setHandler([](QDialog& window) {
        // The handler plays the user of the state window: it saves BIHAR there and returns. The
        // city form must then list the new state without being reopened.
        FormDriver state(window);
        state.type("txtname", "BIHAR");
        state.click("btnSave");
        return 0;
    });
    driver.focus("cboState");
    driver.press(Qt::Key_F3);
    EXPECT_EQ(modals.shown(), QStringList{"frmState"});
    EXPECT_EQ(states.findText("BIHAR") >= 0, true);
    EXPECT_EQ(form->mode(), "A");
    EXPECT_EQ(errors(), 0);
}

TEST_F(MasterDeparturesTest, AnAreaIsSavedUnderTheCityOnTheScreen) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'KERALA')");
    db().exec("INSERT INTO Gen_City (Citycode, Cityname, Telephonecode, Statecode, Isdefault) "
              "VALUES (1, 'PALAKKAD', '0491', 1, 0), (2, 'THRISSUR', '0487', 1, 0)");
    db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode, IsDefault) VALUES (1, 'OLAVAKKODE', "
              "'678002', 1, 0)");
    ScriptedMessages messages;
    // The handler captures pick by reference, so giving it another code later in the test changes
    // which city the look-up window returns.
    QString pick = "2";
    ScriptedModals modals([&](QDialog& window) {
        FormDriver search(window);
        auto& list = search.find<QTreeWidget>("lstSearch");
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->text(0) == pick)
                list.setCurrentItem(list.topLevelItem(i));
        search.focus("lstSearch");
        search.press(Qt::Key_Return);
        return window.result();
    });
    auto form = open("frmArea");
    FormDriver driver(*form);

    // After showing an area, New forgets its city as well.
    display(driver, "1");
    EXPECT_EQ(driver.text("txtCity"), "PALAKKAD");
    EXPECT_EQ(driver.text("txtState"), "KERALA");
    driver.click("btnNew");
    EXPECT_EQ(driver.text("txtCity"), "");
    driver.type("txtname", "TOWN");
    driver.find<QLineEdit>("txtCity").setText("PALAKKAD");  // typed over, never looked up
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Select valid city");
    EXPECT_EQ(rows("Gen_Area"), 2);

    // Looked up, the city is held; editing the box drops it again.
    driver.type("txtCity", "THR");
    // F2 in the city box opens the same look-up as cmdCity below. The handler picks code 2, and
    // the form takes over the name and the telephone code 0487.
    driver.press(Qt::Key_F2);
    EXPECT_EQ(driver.text("txtCity"), "THRISSUR");
    EXPECT_EQ(driver.text("txtTelephonecode"), "0487");
    // The text is no longer the one looked up, so the held city code must go; otherwise the area
    // would be saved under THRISSUR while the box says something else.
    driver.type("txtCity", "THRISSUR X");
    driver.type("txtname", "TOWN");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Select valid city");
    driver.type("txtCity", "THR");
    driver.click("cmdCity");
    // The letter and the apostrophe are dropped, which leaves 6, 8, 0, 0, 1.
    driver.type("txtPincode", "68a0'01");
    EXPECT_EQ(driver.text("txtPincode"), "68001");
    driver.type("txtname", "olavakkode");  // the same name in another city
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Area WHERE Citycode = 2 AND Pincode = '68001'"), 1);

    // Picking the "Not Required" city changes nothing.
    pick = "0";
    driver.type("txtCity", "");
    driver.click("cmdCity");
    EXPECT_EQ(driver.text("txtCity"), "");

    // A refused save keeps the entry on the screen.
    addUser(2, "clerk", "secret", {runtime::Module::OutPatient});
    // The form was opened as user 1. User 2 has a module but no rights to this window, and the
    // refusal shows that the right is looked up at the save and not kept from the opening.
    runtime::loginContext().UserCode = 2;
    pick = "1";
    driver.click("btnNew");
    driver.type("txtCity", "PAL");
    driver.click("cmdCity");
    driver.type("txtname", "REFUSED");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, runtime::AccessDenied);
    EXPECT_EQ(driver.text("txtname"), "REFUSED");
    EXPECT_EQ(driver.text("txtCity"), "PALAKKAD");
    EXPECT_EQ(errors(), 0);
}

TEST_F(MasterDeparturesTest, OccupationsAreListedByNameAndEnterInTheCodeBoxShowsTheRow) {
    TERVIAN_REQUIRE_ENGINE();
    // By name the order is CLERK, FARMER, TEACHER, which is codes 2, 3, 1. The code-0 row is left
    // out of the list.
    db().exec("INSERT INTO Gen_Occupation (Occupationcode, Occupation, IsDefault) VALUES (1, 'TEACHER', 0), "
              "(2, 'CLERK', 0), (3, 'FARMER', 0)");
    ScriptedMessages messages;
    auto form = open("frmOccupation");
    FormDriver driver(*form);
    EXPECT_EQ(listed(driver), QStringList({"2", "3", "1"}));

    display(driver, "3");
    driver.focus("txtcode");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver.text("txtname"), "FARMER");
    driver.click("btnNew");
    driver.focus("txtcode");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(messages.last().text, "Record not found");
    EXPECT_EQ(errors(), 0);
}

TEST_F(MasterDeparturesTest, NewRowsNeedTheNotRequiredRowAndTheSearchListMovesWithTheKeys) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'KERALA'), (2, 'GOA')");
    ScriptedMessages messages;
    auto form = open("frmState");
    FormDriver driver(*form);

    // Down from the search box into the list, Up from the first line back.
    driver.focus("txtSearch");
    driver.press(Qt::Key_Down);
    EXPECT_EQ(driver.focused()->objectName(), "lvwSearch");
    // The first Down brings the focus into the list at KERALA and the second moves on to GOA. This
    // list stands in code order, unlike that of the occupations.
    driver.press(Qt::Key_Down);
    EXPECT_EQ(form->currentCode(), 2);
    EXPECT_EQ(driver.text("txtname"), "GOA");
    driver.press(Qt::Key_Up);
    EXPECT_EQ(driver.text("txtname"), "KERALA");
    driver.press(Qt::Key_Up);
    EXPECT_EQ(driver.focused()->objectName(), "txtSearch");

    // A state removed at another desk is not reported as updated. (The update used to
    // change no row and say "Data Updated Successfully".)
    display(driver, "2");
    // The form still shows GOA at this moment, so Save goes out as an update of a row that is
    // gone.
    db().exec("DELETE FROM Gen_State WHERE Statecode = 2");
    driver.type("txtname", "GOA NORTH");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Record not found");
    EXPECT_EQ(actions("frmState", 3), 0);
    EXPECT_EQ(rows("Gen_State"), 2);

    // Without the code-0 row no state can be saved.
    db().exec("DELETE FROM Gen_Area WHERE Areacode = 0");
    // An area holds a Citycode and a city holds a Statecode, so the rows go in the order area,
    // city, state.
    db().exec("DELETE FROM Gen_City WHERE Citycode = 0");
    db().exec("DELETE FROM Gen_State WHERE Statecode = 0");
    driver.click("btnNew");
    driver.type("txtname", "ASSAM");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, "Invalid State code");
    EXPECT_EQ(rows("Gen_State"), 1);
    EXPECT_EQ(errors(), 0);
}

}  // namespace
