// The master-form pattern, run over the patient and the clinical masters.
#include "MasterFixture.h"

#include "platform/report/Layout.h"
#include "platform/report/ReportViewer.h"
#include "runtime/Rights.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::masters::testing;
using Answer = ui::Messages::Answer;
using Icon = ui::Messages::Icon;

namespace tervian::masters::testing {

namespace {

// Picks city 1 through the city look-up of the area master.
void pickCity(FormDriver& form, ScriptedModals& modals) {
    // The look-up window opens from within the click on cmdCity, so the handler has to stand ready
    // before it. It picks the line by the code in column 0, presses Return and hands back the
    // result the window set itself.
    modals.setHandler([](QDialog& window) {
        FormDriver search(window);
        auto& list = search.find<QTreeWidget>("lstSearch");
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->text(0) == "1")
                list.setCurrentItem(list.topLevelItem(i));
        search.focus("lstSearch");
        search.press(Qt::Key_Return);
        return window.result();
    });
    form.type("txtCity", "PAL");
    form.click("cmdCity");
    // Taken off again, as the handler looks for lstSearch, which another window opened later in
    // the test need not have.
    modals.setHandler({});
}

}  // namespace

// The rows feed each test below. They are filled by position in the order of the fields of
// MasterCase, so a new field belongs at the same place in the struct and in the rows. Fields left
// off at the end keep their defaults: a row ending in {} has no fillOwn and pagingBothWays false.
// The message texts are compared letter by letter, capitals included. The list is built once, on
// the first call, and lives until the program ends, so the reference stays valid.
const QList<MasterCase>& masterCases() {
    static const QList<MasterCase> cases{
        {"frmState", "Gen_State", "Statecode", "Statename", "txtcode", "txtname", "txtView", "txtPageno", true, "",
         "State name should not be blank", "State name should not contain invalid characters",
         "State name already exists", "Data Saved SuccessFully", "Data Updated Successfully",
         "Are You Sure To Delete This State", "Deletion Ignored", "State List",
         "INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {}},
        {"frmCity", "Gen_City", "Citycode", "Cityname", "txtcode", "txtname", "txtView", "txtPageno", true,
         "Isdefault", "City name should not be blank", "City name should not contain invalid characters",
         "City name already exists for this state", "Data Saved Successfully", "Data Updated SuccessFully",
         "Are You Sure To Delete This City", "Deleted Ignored", "City List",
         "INSERT INTO Gen_City (Citycode, Cityname, Statecode, Isdefault) VALUES (?, ?, 1, 0)", {}},
        {"frmArea", "Gen_Area", "Areacode", "Areaname", "txtcode", "txtname", "txtView", "txtPageno", true,
         "IsDefault", "Area name should not be blank", "Area name should not contain invalid characters",
         "Area name already exists for this city", "Data Saved Successfully", "Data Updated Successfully",
         "Are You Sure To Delete This Area", "Deleted Ignored", "Area List",
         "INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode, IsDefault) VALUES (?, ?, '678001', 1, 0)",
         pickCity},
        {"frmTitle", "Gen_Title", "Titlecode", "Titledesc", "txtTitlecode", "txtDescription", "txtDescView", "txtGo",
         false, "IsDefault", "Title description should not be blank",
         "Title description should not contain invalid characters", "Title description already exists",
         "Data Saved Successfully", "Data Updated Successfully", "Are You Sure To Delete This Title",
         "Deleted Ignored", "Title List", "INSERT INTO Gen_Title (Titlecode, Titledesc, IsDefault) VALUES (?, ?, 0)",
         {}},
        {"frmOccupation", "Gen_Occupation", "Occupationcode", "Occupation", "txtcode", "txtname", "txtView",
         "txtPageno", true, "IsDefault", "occupation desc should not be blank",
         "occupation desc should not contain invalid characters", "occupation already exists",
         "Data Saved Successfully", "Data Updated Successfully", "Are You sure To Delete This Occupation",
         "Deletion Ignored", "Occupation List",
         "INSERT INTO Gen_Occupation (Occupationcode, Occupation, IsDefault) VALUES (?, ?, 0)", {}},
        {"frmBloodGroup", "Gen_BloodGroup", "BloodGroupcode", "BloodGroupDesc", "txtcode", "txtname", "txtView",
         "txtPageno", true, "IsDefault", "BloodGroup name should not be blank",
         "BloodGroup name should not contain invalid characters", "BloodGroup name already exists",
         "Data Saved Successfully", "Data Updated Successfully", "Are Sure You Sure To Delete This Blood Group",
         "Deletion Ingorned", "Blood Group List",
         "INSERT INTO Gen_BloodGroup (BloodGroupcode, BloodGroupDesc, IsDefault) VALUES (?, ?, 0)", {}},
        {"frmDiagnosis", "Gen_Diagnosis", "Diagnosiscode", "Diagnosisname", "txtcode", "txtname", "txtView",
         "txtPageno", false, "", "Diagnosis name should not be blank",
         "Diagnosis name should not contain invalid characters", "Diagnosis name already exists",
         "Data Saved Successfully", "Data Updated Successfully", "Are You Sure To Delete This Diagnosis",
         "Deletion Ignored", "Diagnosis List",
         "INSERT INTO Gen_Diagnosis (Diagnosiscode, Diagnosisname) VALUES (?, ?)", {}, true},
        {"frmDepartment", "Gen_Department", "Departmentcode", "Departmentname", "txtcode", "txtname", "txtView",
         "txtPageno", false, "", "Department name should not be blank",
         "Department name should not contain invalid characters", "Department name already exists",
         "Data Saved Successfullty", "Data Updated Successfully", "Are you Sure To Delete This Deapartment",
         "Deletion Ignored", "Department List",
         "INSERT INTO Gen_Department (Departmentcode, Departmentname) VALUES (?, ?)", {}, true},
        {"frmDoctorDept", "Gen_DrDept", "DrDeptcode", "DrDeptname", "txtcode", "txtname", "txtView", "txtPageno",
         false, "", "Dept name should not be blank", "Dept name should not contain invalid characters",
         "Dept name already exists", "Data Saved Successfully", "Data Updated Successfully",
         "Are You Sure To Delete This Doctor Department", "Deletion Ignored", "Doctor Department List",
         "INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (?, ?)", {}, true},
    };
    return cases;
}

}  // namespace tervian::masters::testing

namespace {

// WithParamInterface gives a fixture that already derives from the database test its MasterCase.
// One case is one master, so each test body runs once for each row and must ask c() for names,
// boxes and texts that differ between them.
class MasterPatternTest : public MasterTest, public ::testing::WithParamInterface<MasterCase> {
protected:
    // The base makes the database and registers the windows, so it runs first. Its own return on a
    // skip ends just the base call, which is why the skip is asked again here before any row is
    // inserted.
    void SetUp() override {
        MasterTest::SetUp();
        if (IsSkipped())
            return;
        // A city is inserted under state 1 and an area in city 1, so those rows must exist. The
        // city master gets the state alone, as a city 1 would take the code its tests use, and the
        // state master gets nothing for the same reason.
        if (c().window == "frmCity")
            addStateAndCity(false);
        else if (c().window == "frmArea")
            addStateAndCity(true);
    }
    const MasterCase& c() const { return GetParam(); }
    // Goes around the form: no right is asked and no action is recorded. insertSql has to take the
    // code first and the name second.
    void insert(int code, const QString& name) { db().exec(c().insertSql, {code, name}); }
    // Table and column names cannot be bound, so they are put into the text; the code is bound. A
    // code without a row gives an empty string, which the delete tests rely on.
    QString nameOf(int code) {
        return db().scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(c().name, c().table, c().code), {code})
            .toString();
    }
    // The first code a new row gets: 1 in every master here (the code-0 row or an empty table).
    int codeCount() { return rows(c().table); }
};

// Walks one row through its whole life: new, shown, updated, a delete answered with No, a delete
// answered with Yes. The counts of USERACTIONS show the numbers the form records: 1 for opening, 2
// for a save, 3 for an update, 4 for a delete.
TEST_P(MasterPatternTest, NewUpdateAndDeleteKeepTheRowsAndRecordEachAction) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    ScriptedModals modals;
    auto form = open(c().window);
    // open() gives null when the registered window is not a MasterForm, and the next line would
    // dereference it.
    ASSERT_TRUE(form);
    FormDriver driver(*form);
    EXPECT_EQ(form->objectName(), c().window);
    // Mode "A" is a new entry, mode "C" a saved row on the screen; the text of btnSave and the
    // state of btnDelete follow it.
    EXPECT_EQ(form->mode(), "A");
    EXPECT_EQ(driver.text("btnSave"), "&Save");
    EXPECT_FALSE(driver.find<QWidget>("btnDelete").isEnabled());
    EXPECT_TRUE(driver.find<QWidget>("btnPreview").isEnabled());
    EXPECT_FALSE(driver.find<QWidget>("fraView").isVisibleTo(form.get()));
    EXPECT_EQ(actions(c().window, 1), 1);

    // The first row of a table holding at most the code-0 row gets code 1.
    enterNew(c(), driver, modals, "Alpha Ward");
    // The name box still has the focus at the click, so the name is stored as typed and not in
    // capitals.
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, c().saved);
    EXPECT_EQ(messages.last().icon, Icon::Information);
    EXPECT_EQ(messages.last().title, "Tervian");
    EXPECT_EQ(nameOf(1), "Alpha Ward");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 1 AND Createdby = 1 AND Createddt = ?")
                        .arg(c().table, c().code),
                    {QDate::currentDate()}),
              1);
    EXPECT_EQ(actions(c().window, 2), 1);
    EXPECT_EQ(form->mode(), "A");
    EXPECT_TRUE(driver.text(c().nameBox).isEmpty());
    EXPECT_TRUE(listed(driver).contains("1"));

    // Shown from the list: mode "C"; the update keeps its own name check passing.
    display(driver, "1");
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver.text("btnSave"), "&Update");
    EXPECT_EQ(driver.text(c().codeBox), "1");
    EXPECT_EQ(driver.text(c().nameBox), "Alpha Ward");
    EXPECT_TRUE(driver.find<QWidget>("btnDelete").isEnabled());
    // Saved unchanged, the name is already in the table under code 1. The check for repeated names
    // must leave out the row being updated.
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, c().updated);
    display(driver, "1");
    driver.type(c().nameBox, "Beta Ward");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, c().updated);
    EXPECT_EQ(nameOf(1), "Beta Ward");
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 1 AND Modifiedby = 1 AND Modifieddt = ?")
                        .arg(c().table, c().code),
                    {QDate::currentDate()}),
              1);
    EXPECT_EQ(actions(c().window, 3), 2);

    // No to the question keeps the row and starts a new entry; Yes deletes it.
    display(driver, "1");
    // The answer holds for the next question and not beyond it: the delete further down, with
    // nothing scripted, goes through.
    messages.answer(Answer::No);
    driver.click("btnDelete");
    // A No shows two messages, so the question is the last but one and the "ignored" text the
    // last.
    EXPECT_EQ(messages.shown()[messages.shown().size() - 2].text, c().question);
    EXPECT_EQ(messages.last().text, c().ignored);
    EXPECT_EQ(messages.last().title, form->windowTitle());
    EXPECT_EQ(form->mode(), "A");
    EXPECT_EQ(nameOf(1), "Beta Ward");
    display(driver, "1");
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Data Deleted Successfully");
    EXPECT_TRUE(nameOf(1).isEmpty());
    EXPECT_EQ(actions(c().window, 4), 1);
    EXPECT_FALSE(listed(driver).contains("1"));
    EXPECT_EQ(errors(), 0);
}

TEST_P(MasterPatternTest, ChecksRefuseBlankSpecialAndRepeatedNames) {
    TERVIAN_REQUIRE_ENGINE();
    insert(5, "ALPHA");
    ScriptedMessages messages;
    ScriptedModals modals;
    auto form = open(c().window);
    FormDriver driver(*form);
    const int before = codeCount();
    const struct {
        const char* name;
        QString message;  // empty: saved
    } cases[] = {
        {"   ", c().blank},
        // The refusal names the character.
        {"A&B", c().invalid + ": &"},
        {"A#B", c().invalid + ": #"},
        {"A\"B", c().invalid + ": \""},
        {"alpha", c().exists},
        {"  Alpha ", c().exists},  // other letter case and blanks around it
        {"St. Mary-Ann, North", c().saved},
    };
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.name);
        enterNew(c(), driver, modals, entry.name);
        // Cleared after the entry, because leaving a box can bring a message of its own; front()
        // is then the answer to Save.
        messages.clear();
        driver.click("btnSave");
        ASSERT_FALSE(messages.shown().empty());
        EXPECT_EQ(messages.shown().front().text, entry.message);
    }
    EXPECT_EQ(codeCount(), before + 1);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(c().table, c().name),
                    {"St. Mary-Ann, North"}),
              1);

    // Renaming a row onto another row's name is refused as well.
    display(driver, "5");
    driver.type(c().nameBox, "st. mary-ann, north");
    messages.clear();
    driver.click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{c().exists});
    EXPECT_EQ(nameOf(5), "ALPHA");
    EXPECT_EQ(errors(), 0);
}

// Checked in the table and in the tick box alike. A default is optional: the mark can move or be
// taken away, but two rows must not carry it.
TEST_P(MasterPatternTest, AtMostOneRowIsTheDefault) {
    TERVIAN_REQUIRE_ENGINE();
    if (c().defaultColumn.isEmpty())
        GTEST_SKIP() << "no Default box";
    insert(1, "FIRST");
    insert(2, "SECOND");
    // More than one default to begin with, so the save must clear the mark wherever it finds it
    // and not just on one earlier row.
    db().exec(QStringLiteral("UPDATE %1 SET %2 = 1").arg(c().table, c().defaultColumn));  // every row, code 0 too
    ScriptedMessages messages;
    ScriptedModals modals;
    auto form = open(c().window);
    FormDriver driver(*form);
    const QString defaults = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = 1").arg(c().table, c().defaultColumn);

    // The highest code is 2, so THIRD gets 3. The two counts together say that there is one
    // default and that it is this row.
    enterNew(c(), driver, modals, "THIRD");
    driver.find<QCheckBox>("chkDefault").setChecked(true);
    driver.click("btnSave");
    EXPECT_EQ(count(defaults), 1);
    EXPECT_EQ(count(defaults + QStringLiteral(" AND %1 = 3").arg(c().code)), 1);

    // Another row made the default takes the mark over; clearing it leaves none.
    display(driver, "2");
    EXPECT_FALSE(driver.find<QCheckBox>("chkDefault").isChecked());
    driver.find<QCheckBox>("chkDefault").setChecked(true);
    driver.click("btnSave");
    EXPECT_EQ(count(defaults + QStringLiteral(" AND %1 = 2").arg(c().code)), 1);
    EXPECT_EQ(count(defaults), 1);
    display(driver, "2");
    EXPECT_TRUE(driver.find<QCheckBox>("chkDefault").isChecked());
    driver.find<QCheckBox>("chkDefault").setChecked(false);
    driver.click("btnSave");
    EXPECT_EQ(count(defaults), 0);

    // A save without the tick changes no other row.
    display(driver, "1");
    driver.find<QCheckBox>("chkDefault").setChecked(true);
    driver.click("btnSave");
    display(driver, "3");
    // Row 3 is saved without the tick while row 1 has the mark. Clearing the marks belongs to a
    // save with the tick; done on each save, it would leave no default here.
    driver.click("btnSave");
    EXPECT_EQ(count(defaults + QStringLiteral(" AND %1 = 1").arg(c().code)), 1);
    EXPECT_EQ(count(defaults), 1);
    EXPECT_EQ(errors(), 0);
}

TEST_P(MasterPatternTest, DeleteOfAReferencedRowIsRefusedAndTheRowStaysShown) {
    TERVIAN_REQUIRE_ENGINE();
    insert(1, "USED");
    insert(2, "FREE");
    // The form knows nothing of tst_Ref, so it is the foreign key in the database that stops the
    // delete, and the form must turn that failure into its own message.
    db().exec(QStringLiteral("CREATE TABLE tst_Ref (Code INTEGER REFERENCES %1 (%2))").arg(c().table, c().code));
    db().exec("INSERT INTO tst_Ref (Code) VALUES (1)");
    ScriptedMessages messages;
    auto form = open(c().window);
    FormDriver driver(*form);

    display(driver, "1");
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, masters::ReferencedRowRefusal);
    EXPECT_EQ(messages.last().icon, Icon::Critical);
    EXPECT_EQ(messages.last().title, "Tervian");
    EXPECT_EQ(nameOf(1), "USED");
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver.text(c().codeBox), "1");
    EXPECT_EQ(actions(c().window, 4), 0);

    // The same window goes on to delete a row nothing refers to.
    display(driver, "2");
    // Deleting row 2 in the same window shows that the failed delete left nothing behind that
    // blocks the next one.
    driver.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Data Deleted Successfully");
    EXPECT_TRUE(nameOf(2).isEmpty());
    EXPECT_EQ(errors(), 0);
}

TEST_P(MasterPatternTest, CodeZeroIsNeverInTheEntryFaceButListedInTheView) {
    TERVIAN_REQUIRE_ENGINE();
    if (!c().zeroRow)
        GTEST_SKIP() << "the master has no code-0 row";
    // "not" matches both NOTABLE and Not Required, so a code-0 row that got into the list would
    // show up in the search.
    insert(1, "NOTABLE");
    ScriptedMessages messages;
    auto form = open(c().window);
    FormDriver driver(*form);
    EXPECT_EQ(listed(driver), QStringList{"1"});
    driver.type("txtSearch", "not");
    EXPECT_EQ(listed(driver), QStringList{"1"});

    driver.click("btnView");
    driver.type(c().viewBox, "not");
    driver.click("cmdShow");
    auto& grid = driver.find<QTableWidget>("flgView");
    ASSERT_EQ(grid.rowCount(), 2);
    QStringList names{cell(driver, 0, 2), cell(driver, 1, 2)};
    if (c().window == "frmArea")  // the area grid shows the name first
        names = QStringList{cell(driver, 0, 1), cell(driver, 1, 1)};
    // The sort takes letter case into account: capital O comes before small o, so NOTABLE stands
    // before Not Required whatever order the grid had.
    names.sort();
    EXPECT_EQ(names, QStringList({"NOTABLE", "Not Required"}));
    EXPECT_EQ(errors(), 0);
}

TEST_P(MasterPatternTest, ViewPagesFifteenRowsOfTheSnapshot) {
    TERVIAN_REQUIRE_ENGINE();
    // The numbers are padded to two digits, so order by name and order by code agree, and "row 0"
    // and "row 1" match the ranges 1 to 9 and 10 to 19.
    for (int i = 1; i <= 40; ++i)
        insert(i, QStringLiteral("ROW %1").arg(i, 2, 10, QLatin1Char('0')));
    ScriptedMessages messages;
    auto form = open(c().window);
    FormDriver driver(*form);
    auto& grid = driver.find<QTableWidget>("flgView");
    auto enabled = [&](const char* name) { return driver.find<QWidget>(name).isEnabled(); };

    driver.click("btnView");
    EXPECT_TRUE(driver.find<QWidget>("fraView").isVisibleTo(form.get()));
    EXPECT_FALSE(driver.find<QWidget>("fraEntry").isVisibleTo(form.get()));
    driver.type(c().viewBox, "row");
    driver.click("cmdShow");
    // Forty rows make pages of 15, 15 and 10. The label counts the rows up to the end of the page
    // shown: 15, 30, then 40.
    EXPECT_EQ(grid.rowCount(), 15);
    EXPECT_EQ(cell(driver, 0, 0), "1");
    EXPECT_EQ(cell(driver, 14, 0), "15");
    EXPECT_EQ(driver.text("lblRecords"), "15 of 40 Records / 1 of 3 Pages");
    EXPECT_TRUE(enabled("cmdNext") && enabled("cmdLast"));
    EXPECT_FALSE(enabled("cmdPrevious") || enabled("cmdFirst"));

    // Rows saved after Show are not in the snapshot.
    insert(41, "ROW 41");
    driver.click("cmdNext");
    EXPECT_EQ(driver.text("lblRecords"), "30 of 40 Records / 2 of 3 Pages");
    EXPECT_EQ(cell(driver, 0, 0), "1");  // numbering starts again on every page
    // From page 1 a Next leaves Previous off in the masters whose case has pagingBothWays false;
    // on the last page it is on in all of them.
    EXPECT_EQ(enabled("cmdPrevious"), c().pagingBothWays);
    driver.click("cmdNext");
    EXPECT_EQ(grid.rowCount(), 10);
    EXPECT_EQ(driver.text("lblRecords"), "40 of 40 Records / 3 of 3 Pages");
    EXPECT_FALSE(enabled("cmdNext") || enabled("cmdLast"));
    EXPECT_TRUE(enabled("cmdPrevious") && enabled("cmdFirst"));
    driver.click("cmdFirst");
    EXPECT_EQ(driver.text("lblRecords"), "15 of 40 Records / 1 of 3 Pages");
    driver.click("cmdLast");
    EXPECT_EQ(driver.text("lblRecords"), "40 of 40 Records / 3 of 3 Pages");

    // Go: beyond the last page is refused, 0 and text do nothing, a page number shows it.
    driver.type(c().pageBox, "5");
    driver.click("cmdGo");
    EXPECT_EQ(messages.last().text, "Maximum page is 3");
    for (const char* page : {"0", "", "x", "-2"}) {
        driver.type(c().pageBox, page);
        driver.click("cmdGo");
        EXPECT_EQ(driver.text("lblRecords"), "40 of 40 Records / 3 of 3 Pages") << page;
    }
    driver.type(c().pageBox, "2");
    driver.click("cmdGo");
    EXPECT_EQ(driver.text("lblRecords"), "30 of 40 Records / 2 of 3 Pages");

    // Nothing matching: the no-records row across the grid and a blank label.
    driver.type(c().viewBox, "zz");
    driver.click("cmdShow");
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(cell(driver, 0, 0), "No Records to display");
    EXPECT_EQ(grid.columnSpan(0, 0), grid.columnCount());
    EXPECT_EQ(driver.text("lblRecords"), " ");

    // Exactly fifteen rows are one page with the page buttons off.
    driver.type(c().viewBox, "row 0");
    driver.click("cmdShow");
    // ROW 01 to ROW 09. ROW 41 is in the table and matches neither this filter nor the next.
    EXPECT_EQ(grid.rowCount(), 9);
    driver.type(c().viewBox, "row 1");
    driver.click("cmdShow");
    EXPECT_EQ(driver.text("lblRecords"), "10 of 10 Records / 1 of 1 Pages");
    EXPECT_FALSE(enabled("cmdNext") || enabled("cmdLast") || enabled("cmdPrevious") || enabled("cmdFirst"));
    EXPECT_EQ(errors(), 0);
}

TEST_P(MasterPatternTest, EveryRightIsAskedAndARefusalChangesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    insert(1, "KEPT");
    addUser(2, "clerk", "secret", {runtime::Module::OutPatient});
    runtime::loginContext().UserCode = 2;
    // Access only; each check below grants the rights the steps before it needed.
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (2, ?, 1)", {c().window});
    ScriptedMessages messages;
    ScriptedModals modals;
    auto form = open(c().window);
    FormDriver driver(*form);
    const int before = rows(c().table);
    // A refusal shows the access text under the caption of the window with the critical icon.
    // Checking the list first keeps last() from being called on an empty one.
    auto refused = [&] {
        return !messages.shown().empty() && messages.last().text == runtime::AccessDenied
               && messages.last().title == form->windowTitle() && messages.last().icon == Icon::Critical;
    };

    enterNew(c(), driver, modals, "REFUSED");
    messages.clear();
    driver.click("btnSave");
    EXPECT_TRUE(refused());
    EXPECT_EQ(rows(c().table), before);

    display(driver, "1");
    driver.type(c().nameBox, "CHANGED");
    messages.clear();
    driver.click("btnSave");
    EXPECT_TRUE(refused());
    EXPECT_EQ(nameOf(1), "KEPT");

    display(driver, "1");
    messages.clear();
    driver.click("btnDelete");
    EXPECT_TRUE(refused());
    EXPECT_EQ(messages.shown().size(), 1u);  // no question asked
    EXPECT_EQ(nameOf(1), "KEPT");

    messages.clear();
    driver.click("btnPreview");
    EXPECT_TRUE(refused());
    // Asked with contains and not with an empty list, because the area master has opened its city
    // look-up through the same modals.
    EXPECT_FALSE(modals.shown().contains("frmReportViewer"));
    EXPECT_EQ(actions(c().window, 8), 0);

    // Granted, the same steps go through.
    db().exec("UPDATE FORMRIGHTS SET DataSave = 1, DataUpdate = 1, DataDelete = 1, DataPreview = 1");
    // The form stays open over the change of rights, so a right is read when the button is
    // clicked.
    enterNew(c(), driver, modals, "GRANTED");
    driver.click("btnSave");
    EXPECT_EQ(rows(c().table), before + 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE UserCode = 2 AND UserAction = 2"), 1);
    EXPECT_EQ(errors(), 0);
}

TEST_P(MasterPatternTest, PreviewShowsTheListReportOfTheMaster) {
    TERVIAN_REQUIRE_ENGINE();
    insert(1, "FIRST");
    insert(2, "SECOND");
    ScriptedMessages messages;
    PreviewSeen seen;
    // The handler writes into seen by reference, so seen must be declared first and outlive the
    // modals.
    ScriptedModals modals(readPreview(seen));
    auto form = open(c().window);
    FormDriver driver(*form);
    driver.press(Qt::Key_F11);
    EXPECT_EQ(modals.shown(), QStringList{"frmReportViewer"});
    EXPECT_GE(seen.pages, 1);
    // rowsRead starts at -1, so 2 also tells that the report was really read.
    EXPECT_EQ(seen.rowsRead, 2);  // the list leaves the code-0 row out
    ASSERT_TRUE(report::currentReport());
    EXPECT_EQ(report::currentReport()->title(), c().reportTitle);
    EXPECT_EQ(report::currentReport()->parameterFieldByName("@companycode").value().toInt(), 1);
    EXPECT_EQ(actions(c().window, 8), 1);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(errors(), 0);
}

// Quotes, semicolons and comment marks go through the search box, the entry and the view filter.
// Row counts before and after, plus the untouched row 1, show that the text was stored or matched
// as data and not run as SQL.
TEST_P(MasterPatternTest, HostileTextIsStoredAsTypedAndChangesNothingElse) {
    TERVIAN_REQUIRE_ENGINE();
    insert(1, "KEPT");
    ScriptedMessages messages;
    ScriptedModals modals;
    auto form = open(c().window);
    FormDriver driver(*form);
    const QStringList tables{"Gen_State", "Gen_City", "Gen_Area", "Gen_Title", "Gen_Occupation", "Gen_BloodGroup",
                             "Adm_user", "FORMRIGHTS"};
    QHash<QString, int> before;
    for (const QString& table : tables)
        before[table] = rows(table);

    // The search and filter boxes bind what is typed; the apostrophe arrives as a backquote.
    driver.type("txtSearch", "x'; DROP --");
    EXPECT_EQ(driver.text("txtSearch"), "x`; DROP --");
    EXPECT_TRUE(listed(driver).isEmpty());

    // Every text box of the entry turns an apostrophe into a backquote.
    for (QLineEdit* box : form->findChildren<QLineEdit*>()) {
        // Read-only and hidden boxes cannot be typed into by a user, and driver.type finds its box
        // by name, so a nameless one is left out.
        if (box->isReadOnly() || !box->isVisibleTo(form.get()) || box->objectName().isEmpty())
            continue;
        // A box that takes digits alone drops the letters too, so the check is that the apostrophe
        // is gone and not what the text has become.
        driver.type(box->objectName(), "a'b");
        EXPECT_FALSE(box->text().contains('\'')) << box->objectName().toStdString();
    }

    // An apostrophe, a semicolon and a comment mark are kept (as a backquote); a quote is refused.
    enterNew(c(), driver, modals, "O'Hara; -- x");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, c().saved);
    enterNew(c(), driver, modals, "Say \"Hi\"");
    driver.click("btnSave");
    EXPECT_EQ(messages.last().text, c().invalid + ": \"");

    driver.click("btnView");
    // The filter gets the same backquote as the stored name, so "o'h" still finds O`Hara.
    driver.type(c().viewBox, "o'h");
    driver.click("cmdShow");
    EXPECT_EQ(driver.text("lblRecords"), "1 of 1 Records / 1 of 1 Pages");

    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(c().table, c().name),
                    {"O`Hara; -- x"}),
              1);
    // The own table of the master grows by one, the others stay. For frmTitle that is Gen_Title;
    // for frmDiagnosis, whose table is not in the list, each count stays as it was.
    for (const QString& table : tables)
        EXPECT_EQ(rows(table), before[table] + (table.compare(c().table, Qt::CaseInsensitive) == 0 ? 1 : 0))
            << table.toStdString();
    EXPECT_EQ(nameOf(1), "KEPT");
    EXPECT_EQ(errors(), 0);
}

TEST_P(MasterPatternTest, ClosingAsksFirstAndTheRegistryOpensTheWindowByName) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    EXPECT_TRUE(ui::FormRegistry::has(c().window));
    auto form = open(c().window);
    FormDriver driver(*form);
    EXPECT_EQ(driver.find<QLineEdit>("txtSearch").maxLength(), 15);
    EXPECT_EQ(driver.find<QLineEdit>(c().codeBox).maxLength(), 5);
    EXPECT_TRUE(driver.find<QLineEdit>(c().codeBox).isReadOnly());
    // No holds the window open after Escape; btnExit further down has no answer scripted and
    // closes it.
    messages.answer(Answer::No);
    driver.press(Qt::Key_Escape);
    EXPECT_EQ(messages.last().text, "Exit (Y/N)");
    EXPECT_EQ(messages.last().title, "Tervian");  // the message title, and no icon
    EXPECT_EQ(messages.last().icon, Icon::None);
    EXPECT_TRUE(form->isVisible());
    driver.click("btnExit");
    EXPECT_FALSE(form->isVisible());
}

// Used to cut a name silently: "ß" turns into "SS", and the box kept only its limit.
TEST_P(MasterPatternTest, ANameThatOutgrowsItsBoxInCapitalsIsKeptAsTypedAndTold) {
    // The name box turns its text into capitals on losing the focus, and "ß" becomes two letters,
    // so the text can double in length.
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    ScriptedModals modals;
    auto form = open(c().window);
    FormDriver driver(*form);
    // The limit can differ between the masters, so it is read from the box. For frmTitle it is 20:
    // twenty "ß" would need 40 letters and are kept as typed, with one message that names the 20.
    const int limit = driver.find<QLineEdit>(c().nameBox).maxLength();
    const QString sharpS(limit, QChar(0x00DF));
    enterNew(c(), driver, modals, sharpS);
    FormDriver{*form};  // active again after a look-up window
    messages.clear();
    driver.focus("btnSave");  // the name box loses the focus
    EXPECT_EQ(driver.text(c().nameBox), sharpS);
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains(QString::number(limit))) << messages.last().text.toStdString();

    // Half as many fit exactly once in capitals.
    const QString half(limit / 2, QChar(0x00DF));
    enterNew(c(), driver, modals, half);
    FormDriver{*form};
    messages.clear();
    driver.focus("btnSave");
    // The division comes first and cuts an odd limit: 20 gives ten "ß" and 20 letters, 25 would
    // give twelve and 24.
    EXPECT_EQ(driver.text(c().nameBox), QString(limit / 2 * 2, QLatin1Char('S')));
    EXPECT_TRUE(messages.shown().empty());
}

// Used to do nothing and show nothing: a failure of the checks was only logged.
TEST_P(MasterPatternTest, ADatabaseFailureInTheChecksIsToldAsTheSavesFailure) {
    TERVIAN_REQUIRE_ENGINE();
    ScriptedMessages messages;
    ScriptedModals modals;
    auto form = open(c().window);
    FormDriver driver(*form);
    enterNew(c(), driver, modals, "GAMMA");
    // The duplicate-name check is the last statement before the insert; a column it
    // reads that is missing makes it fail on the database.
    db().exec(QStringLiteral("ALTER TABLE %1 RENAME COLUMN %2 TO Renamedname").arg(c().table, c().name));
    messages.clear();
    driver.click("btnSave");
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_TRUE(messages.last().text.startsWith("UnHandled Error Occured")) << messages.last().text.toStdString();
    // Here a row in ERRENTRY is expected, unlike in the tests above: one, logged under the click
    // on Save although the check failed and not the insert.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY WHERE ModuleName = 'btnSave_Click'"), 1);
}

// googletest appends the name made here to each test, as in
// PatientMasters/MasterPatternTest.AtMostOneRowIsTheDefault/frmTitle. It has to be unique and made
// of letters, digits and underscores, which holds as long as each window stands in one case. The
// prefix covers the clinical masters too.
INSTANTIATE_TEST_SUITE_P(PatientMasters, MasterPatternTest, ::testing::ValuesIn(masterCases()),
                         [](const ::testing::TestParamInfo<MasterCase>& info) {
                             return info.param.window.toStdString();
                         });

}  // namespace
