/*
 * Exercises the form master and the user rights stored against its forms, by calling the record
 * functions directly without a window. Forms are added first, blankRights turns the forms of a
 * module into lines, tick marks rights on copies of them, and saveRights and storedRights carry
 * them to and from FORMRIGHTS. Results are checked both through these functions and by SQL on the
 * tables. The logged-in user matters: it fills the audit columns and decides whose rights
 * Get_UserRights answers for.
 */
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/admin/FormRecords.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::admin;
using tervian::runtime::loginContext;

namespace {

// Logs in as user 1, while the rights under test are mostly given to user 5, so the editor and the
// owner of the rights stay apart.
class FormRecordsTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A fatal failure or a skip in the base SetUp does not stop this function by itself, so
        // both are asked for before going on.
        if (HasFatalFailure() || IsSkipped())
            return;
        loginContext().UserCode = 1;
    }
    // Passes 0 as the code because insertForm chooses the number and returns it; the form type is
    // fixed at 1.
    qint32 addForm(const QString& name, const QString& description, qint32 module) {
        return insertForm({0, name, description, 1, module});
    }
    // The condition is pasted into the SQL as it stands; the default 1=1 counts the whole table.
    int rightsRows(const QString& condition = "1=1") {
        return db().scalar("SELECT COUNT(*) FROM FORMRIGHTS WHERE " + condition).toInt();
    }
    // Takes the line by value and returns the changed copy, so the caller's list keeps its blank
    // lines and can be ticked differently later. The columns are indexes into rights, counted from
    // 0.
    static FormRightsLine tick(FormRightsLine line, std::initializer_list<int> columns) {
        for (int c : columns)
            line.rights[c] = true;
        return line;
    }
    // Refuses only the insert of one form's row, so the rows before it in the same save still go
    // in and a failure midway can be staged.
    void refuseRightsOfForm(qint32 formCode) {
        tervian::testing::refuseWrites(db(), "INSERT", "FORMRIGHTS", QString("NEW.FormCode = %1").arg(formCode));
    }
    tervian::testing::ScriptedMessages messages;
};

}  // namespace

TEST_F(FormRecordsTest, FormsAreNumberedAndStoredWithTheirAuditColumns) {
    EXPECT_EQ(addForm("frmState", "State Master", 3), 1);
    EXPECT_EQ(addForm("frmCity", "City Master", 3), 2);
    QSqlQuery row = db().exec("SELECT FormType, CreatedUserCode, ModifiedUserCode, Approved, ApprovedBy, "
                              "ActiveStatus, StatusDoneBy, ModuleType, CreatedDateTime FROM FORMMASTER "
                              "WHERE FormCode = 2");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 1);
    EXPECT_EQ(row.value(1).toInt(), 1);
    // The modifying user stays 0 on a new form; only an update fills it.
    EXPECT_EQ(row.value(2).toInt(), 0);
    EXPECT_EQ(row.value(3).toInt(), 1);
    EXPECT_EQ(row.value(4).toInt(), 1);
    EXPECT_EQ(row.value(5).toInt(), 1);
    EXPECT_EQ(row.value(6).toInt(), 1);
    EXPECT_EQ(row.value(7).toInt(), 3);
    EXPECT_FALSE(row.value(8).isNull());

    // Deleting code 2 leaves 1 as the largest, so the next form gets 1 + 1 = 2 again. Codes are
    // therefore reused, and anything still pointing at a deleted code would attach itself to the
    // new form.
    ASSERT_TRUE(deleteForm(2));
    EXPECT_EQ(addForm("frmArea", "Area Master", 3), 2) << "the largest code plus one";
    QStringList names;
    for (const FormEntry& f : allForms())
        names << f.formName;
    // frmArea comes first although its code 2 is higher than the 1 of frmState: the list is not in
    // code order.
    EXPECT_EQ(names, (QStringList{"frmArea", "frmState"}));
}

TEST_F(FormRecordsTest, UpdateAndDeleteTouchOnlyTheRowShown) {
    const qint32 state = addForm("frmState", "State Master", 3);
    const qint32 city = addForm("frmCity", "City Master", 3);
    // Another user than the creator, so that the 4 found in ModifiedUserCode can only come from
    // the update.
    loginContext().UserCode = 4;
    EXPECT_TRUE(updateForm({state, "frmState", "States", 2, 2}));
    const FormEntry changed = *loadForm(state);
    EXPECT_EQ(changed.description, "States");
    EXPECT_EQ(changed.formType, 2);
    EXPECT_EQ(changed.moduleType, 2);
    EXPECT_EQ(db().scalar("SELECT ModifiedUserCode FROM FORMMASTER WHERE FormCode = ?", {state}).toInt(), 4);
    EXPECT_EQ(loadForm(city)->description, "City Master");

    // Codes 0 and 99 match no row. Both calls report false, and the later count shows that neither
    // fell back to inserting a form.
    EXPECT_FALSE(updateForm({0, "frmState", "Zero", 1, 3}));
    EXPECT_FALSE(updateForm({99, "frmGhost", "Ghost", 1, 3}));
    EXPECT_FALSE(deleteForm(0));
    EXPECT_FALSE(deleteForm(99));
    EXPECT_EQ(allForms().size(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FORMMASTER WHERE FormDescription IN ('Zero', 'Ghost')").toInt(), 0);
}

TEST_F(FormRecordsTest, ADeletedFormsRightsGoWithIt) {
    const qint32 state = addForm("frmState", "State Master", 3);
    const qint32 city = addForm("frmCity", "City Master", 3);
    // Lines come by description, so lines[0] is the City form and lines[1] the State form, the
    // reverse of the order they were added in.
    const QList<FormRightsLine> lines = blankRights(3);
    saveRights(5, 3, {tick(lines[0], {0}), tick(lines[1], {0})});
    // A row from before rights carried form codes.
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (6, 'frmCity', 1)");
    // Two rows of user 5 plus the one of user 6 that has a form name but no code.
    ASSERT_EQ(rightsRows(), 3);

    ASSERT_TRUE(deleteForm(city));
    // Only the State row of user 5 is left, so the delete found the City rows by code and, for
    // user 6, by name as well.
    EXPECT_EQ(rightsRows(), 1);
    EXPECT_EQ(rightsRows(QString("FormCode = %1").arg(state)), 1);

    // The next form takes the deleted code and starts without grants.
    EXPECT_EQ(addForm("frmTax", "Tax Master", 3), city);
    EXPECT_EQ(storedRights(5, 3).size(), 1);
    // Get_UserRights takes the user and the module from the login, so both have to be set before
    // asking.
    loginContext().UserCode = 5;
    loginContext().ModuleCode = 3;
    EXPECT_FALSE(runtime::Get_UserRights("frmTax", runtime::RightAccess));
    EXPECT_FALSE(runtime::Get_UserRights("frmCity", runtime::RightAccess));
    EXPECT_TRUE(runtime::Get_UserRights("frmState", runtime::RightAccess));
}

// A save replaces what the user had in that one module: the old rows go, the given lines come in,
// and rows of other modules are not touched.
TEST_F(FormRecordsTest, RightsReplaceTheUsersRowsOfTheModule) {
    addForm("frmState", "State Master", 3);
    addForm("frmCity", "City Master", 3);
    addForm("frmWard", "Ward Master", 2);
    EXPECT_TRUE(storedRights(5, 3).isEmpty());
    QList<FormRightsLine> lines = blankRights(3);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0].description, "City Master") << "by display name";
    // Index 0 is the access right and index 4 the preview right. The second line is saved without
    // ticks and still gets a row, with its rights at 0.
    ASSERT_TRUE(saveRights(5, 3, {tick(lines[0], {0, 4}), lines[1]}));
    ASSERT_TRUE(saveRights(5, 2, {tick(blankRights(2)[0], {0})}));

    QList<FormRightsLine> stored = storedRights(5, 3);
    ASSERT_EQ(stored.size(), 2);
    EXPECT_TRUE(stored[0].rights[0] && stored[0].rights[4]) << "access and preview";
    // Counting the ticks as well makes sure that no right beyond the two was switched on.
    EXPECT_EQ(std::count(stored[0].rights.begin(), stored[0].rights.end(), true), 2);
    EXPECT_EQ(std::count(stored[1].rights.begin(), stored[1].rights.end(), true), 0) << "untouched is 0";
    EXPECT_EQ(db().scalar("SELECT DataPreview FROM FORMRIGHTS WHERE DataFormName = 'frmCity'").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT DataPrint FROM FORMRIGHTS WHERE DataFormName = 'frmCity'").toInt(), 0);

    // One line replaces the two stored before, so the count falls from 2 to 1 and does not rise to
    // 3.
    ASSERT_TRUE(saveRights(5, 3, {tick(lines[1], {1})}));
    EXPECT_EQ(rightsRows("UserCode = 5 AND ModuleCode = 3"), 1);
    EXPECT_EQ(rightsRows("UserCode = 5 AND ModuleCode = 2"), 1) << "another module's rows stay";

    EXPECT_FALSE(saveRights(5, 3, {})) << "an empty grid saves nothing";
    EXPECT_EQ(rightsRows("UserCode = 5 AND ModuleCode = 3"), 1) << "and removes nothing";

    deleteRights(5, 3);
    // The row left over is the one saved for module 2.
    EXPECT_EQ(rightsRows("UserCode = 5"), 1);
}

// The rights row was saved under module 3 and the form then moves to module 2. Saving there must
// also remove the old row, or the user would hold two rows for one form.
TEST_F(FormRecordsTest, AFormMovedToAnotherModuleIsReplacedNotDoubled) {
    const qint32 state = addForm("frmState", "State Master", 3);
    saveRights(5, 3, {tick(blankRights(3)[0], {0})});
    updateForm({state, "frmState", "State Master", 1, 2});
    // storedRights goes by the module the form has now, not by the one that was current when the
    // row was saved.
    ASSERT_EQ(storedRights(5, 2).size(), 1) << "shown under the form's module now";
    saveRights(5, 2, {blankRights(2)[0]});
    EXPECT_EQ(rightsRows("UserCode = 5"), 1);
    // The line saved last had no ticks, so an access of 0 shows that the new row survived and not
    // the old one.
    EXPECT_EQ(rightsRows("UserCode = 5 AND ModuleCode = 2 AND DataAccess = 0"), 1);
}

TEST_F(FormRecordsTest, AFailureAtTheThirdRowKeepsTheOldRights) {
    // mid(3) drops the "frm", so frmA is described as "A Master" and the lines come back in the
    // order A, B, C, D.
    for (const char* name : {"frmA", "frmB", "frmC", "frmD"})
        addForm(name, QString(name).mid(3) + " Master", 3);
    const QList<FormRightsLine> lines = blankRights(3);
    ASSERT_TRUE(saveRights(5, 3, {tick(lines[0], {0}), tick(lines[1], {0})}));
    refuseRightsOfForm(lines[2].formCode);
    // Lines A and B can be written before C is refused, so the delete of the old rows and both
    // inserts have to be undone together.
    EXPECT_THROW(saveRights(5, 3, {lines[0], lines[1], lines[2], lines[3]}), db::DbError);
    EXPECT_EQ(rightsRows("UserCode = 5"), 2);
    // The lines of the failed save carried no ticks; two rows with access 1 can only be the old
    // ones.
    EXPECT_EQ(rightsRows("UserCode = 5 AND DataAccess = 1"), 2);
    // The failed save must also close its transaction, or later work on this connection would run
    // inside it.
    EXPECT_EQ(db().transactionDepth(), 0);
}
