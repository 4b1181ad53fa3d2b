/*
 * Drives the admin windows by widget name, as a user would, and compares the messages, the boxes
 * and the database rows that result. The fixture stores an administrator with code 1 and logs it
 * in; further users, forms and rights are added by the tests that need them. Message boxes are
 * answered and recorded by the scripted messages, and the search dialogs by scripted modals, so an
 * answer or handler has to be in place before the click that opens the box. Several tests clear
 * the recorded messages between steps, because a text from an earlier step would otherwise satisfy
 * a later check.
 */
#include "runtime/LoginContext.h"
#include "runtime/Password.h"
#include "runtime/Rights.h"
#include "shared/admin/FormRecords.h"
#include "shared/admin/frmFormMaster.h"
#include "shared/admin/frmFormRights.h"
#include "shared/admin/frmMenuMaster.h"
#include "shared/admin/frmUser.h"
#include "testing/DatabaseFaults.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace tervian;
using namespace tervian::admin;
namespace tt = tervian::testing;
using runtime::loginContext;
using ui::Messages;

namespace {

class UserAdminFormsTest : public tt::DatabaseTest {
protected:
    // The base set-up has to run first, since the administrator is written to its database. A
    // skipped base has no database to write to, so the rest is left out.
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // Module 9 is the only module given here, which is why unticking it alone is enough to
        // provoke the refusal about the Administration module.
        addUser(1, "ADMIN", "admin-pass", {9});
        loginContext().UserCode = 1;
    }
    // Shows the user of the list row whose name is given.
    static void showListed(tt::FormDriver& form, const QString& name) { form.pickListed("lvwSearch", name, 1); }
    // Rows are matched by the module code kept under Qt::UserRole, not by position or caption. A
    // code that is not in the list changes nothing and raises no failure, so callers must pass a
    // listed module.
    static void tick(tt::FormDriver& form, int module, bool on = true) {
        auto& modules = form.find<QListWidget>("lstModule");
        for (int i = 0; i < modules.count(); ++i)
            if (modules.item(i)->data(Qt::UserRole).toInt() == module)
                modules.item(i)->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    }
    // Fills just the three entries the save insists on. The user type and the modules keep
    // whatever the window shows.
    static void fillUser(tt::FormDriver& form, const QString& name, const QString& login, const QString& password) {
        form.type("txtName", name);
        form.type("txtLogin", login);
        form.type("txtPassword", password);
    }
    // Picks the first row the multi-column search lists for the text.
    static int pickFirst(QDialog& dialog, const QString& firstText) {
        // The dialog must own a line edit named txtId, since the pointer is used unchecked. The
        // returned result is what the scripted modal hands back, so the opening window sees the
        // choice as accepted or not.
        dialog.findChild<QLineEdit*>("txtId")->setText(firstText);
        tt::FormDriver search(dialog);
        search.click("cmdOk");
        return dialog.result();
    }
    // Lives in the fixture, so it is built before the windows of a test body and destroyed after
    // them; no window opens a message box without it.
    tt::ScriptedMessages messages;
};

}  // namespace

// Walks through the checks in their order: name, login, password, then whether the login is taken.
// Each refusal must also put the focus on the entry to correct.
TEST_F(UserAdminFormsTest, TheUserChecksStopTheSaveAtTheFirstFailure) {
    // The stored login is "Taken" and the last case types " TAKEN ", so the comparison has to
    // ignore both the case and the outer blanks.
    addUser(7, "Taken", "p", {3});
    struct Case {
        const char* name;
        const char* login;
        const char* password;
        const char* message;
        const char* focus;
    };
    // In each row the entries checked before the bad one are valid, so the expected message can
    // only come from the check the row is about. The third row, for example, has a good name and
    // an empty login.
    const Case cases[] = {
        {"  ", "new", "p", "Name should not be blank", "txtName"},
        {"Ann #2", "new", "p", "Name should not contain invalid characters: #", "txtName"},
        {"Ann", "", "p", "Login name should not be blank", "txtLogin"},
        {"Ann", "a@b", "p", "Login name should not contain invalid characters: @", "txtLogin"},
        {"Ann", "ann", "  ", "Login password should not be blank", "txtPassword"},
        {"Ann", " TAKEN ", "p", "Login name already exists", "txtLogin"},
    };
    for (const Case& c : cases) {
        frmUser window;
        tt::FormDriver form(window);
        messages.clear();
        fillUser(form, c.name, c.login, c.password);
        form.click("btnSave");
        // An assertion, not an expectation, because front() on an empty list is undefined.
        ASSERT_FALSE(messages.shown().empty()) << c.message;
        EXPECT_EQ(messages.shown().front().text, c.message);
        EXPECT_EQ(form.focused()->objectName(), c.focus) << c.message;
        // The refused entries are still in the boxes, so the window is closed by the call that
        // puts no question.
        window.closeWithoutAsking();
    }
    // The two users are the administrator and user 7; none of the six attempts added a third.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Adm_user").toInt(), 2);
}

// Follows one window from adding to changing: the save stores the user and empties the boxes, and
// picking the new row from the list turns the same window to change mode.
TEST_F(UserAdminFormsTest, ANewUserIsSavedWithItsModulesAndAnUpdateShowsNoPassword) {
    frmUser window;
    tt::FormDriver form(window);
    EXPECT_TRUE(form.find<QListWidget>("lstModule").isVisible());
    EXPECT_EQ(form.text("cboUser"), "User") << "a new user starts with the least rights";
    fillUser(form, "ann o'neil", "ann", "secret");
    EXPECT_EQ(form.text("txtName"), "ANN O`NEIL") << "a typed apostrophe becomes a backquote, capitals on leaving";
    tick(form, 3);
    form.click("btnSave");
    ASSERT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(window.mode(), masters::DocumentMode::Add);
    EXPECT_EQ(form.text("txtName"), "");
    // The administrator holds code 1, so the new user gets code 2. The type shown as "User" is
    // stored as 2.
    EXPECT_EQ(db().scalar("SELECT Usertype FROM Adm_user WHERE Usercode = 2").toInt(), 2);
    EXPECT_EQ(form.text("cboUser"), "User") << "and the next one too";

    // The row is looked up by the stored spelling, in capitals and with the backquote, not by what
    // was typed.
    showListed(form, "ANN O`NEIL");
    EXPECT_EQ(window.mode(), masters::DocumentMode::Change);
    EXPECT_EQ(form.text("txtcode"), "2");
    EXPECT_EQ(form.text("txtPassword"), "") << "the password is never shown";
    EXPECT_EQ(form.find<QPushButton>("btnSave").text(), "&Update");
    const auto& modules = form.find<QListWidget>("lstModule");
    // Adds up the codes of the ticked modules instead of counting them, so the total says which
    // module is ticked: 3 for module 3, while module 9 left ticked as well would give 12.
    int ticked = 0;
    for (int i = 0; i < modules.count(); ++i)
        ticked += modules.item(i)->checkState() == Qt::Checked ? modules.item(i)->data(Qt::UserRole).toInt() : 0;
    EXPECT_EQ(ticked, 3);

    // Read before the update and compared as a whole string afterwards. A check that the old
    // password still fits would not notice a new hash made from the same password.
    const QString stored = db().scalar("SELECT Password FROM Adm_user WHERE Usercode = 2").toString();
    form.type("txtRemarks", "night");
    form.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Updated Successfully"));
    EXPECT_EQ(db().scalar("SELECT Password FROM Adm_user WHERE Usercode = 2").toString(), stored);
    EXPECT_EQ(db().scalar("SELECT Remarks FROM Adm_user WHERE Usercode = 2").toString(), "night");
}

// Both refusals must leave the rows active: the user's own row and its row for module 9.
TEST_F(UserAdminFormsTest, TheAdministratorCannotBeDeletedOrLoseTheAdministration) {
    frmUser window;
    tt::FormDriver form(window);
    showListed(form, "ADMIN");
    tick(form, 9, false);
    form.click("btnSave");
    EXPECT_TRUE(messages.texts().join(" ").contains("keeps the Administration module"))
        << messages.texts().join(" | ").toStdString();
    // The user is shown afresh so that the deletion starts from the stored state and not from the
    // boxes with module 9 unticked.
    showListed(form, "ADMIN");
    messages.clear();
    form.click("btnDelete");
    EXPECT_TRUE(messages.texts().join(" ").contains("cannot be deleted"));
    EXPECT_FALSE(messages.saw("Are You Sure To Delete This User")) << "refused before the question";
    EXPECT_EQ(db().scalar("SELECT Activeflag FROM Adm_user WHERE Usercode = 1").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT Activeflag FROM Adm_userModule WHERE UserCode = 1 AND ModuleCode = 9").toInt(), 1);
}

// Covers a save refused for want of rights, then the paging and the filter of the view in the same
// window.
TEST_F(UserAdminFormsTest, ARefusedSaveEndsInANewEntryAndTheViewPagesFifteenUsers) {
    // Clerk has module 9 but no rights are stored for its forms, so belonging to the module does
    // not by itself allow a save.
    addUser(5, "clerk", "p", {9});
    // Codes 10 to 38 make 29 users; with users 1 and 5 there are 31. At 15 to a page that gives
    // pages of 15, 15 and 1, which the labels and row counts below rely on.
    for (int i = 0; i < 29; ++i)
        addUser(10 + i, QString("user%1").arg(i), "p", {});
    loginContext().UserCode = 5;
    frmUser window;
    tt::FormDriver form(window);
    fillUser(form, "Refused", "refused", "p");
    form.click("btnSave");
    EXPECT_TRUE(messages.saw(runtime::AccessDenied));
    // A refusal for missing rights empties the boxes, unlike a failed write, after which the
    // entries stay.
    EXPECT_EQ(form.text("txtName"), "") << "the typed values are gone";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Adm_user WHERE Loginname = 'refused'").toInt(), 0);

    form.click("btnView");
    auto& grid = form.find<QTableWidget>("flgView");
    EXPECT_EQ(grid.rowCount(), 15);
    EXPECT_EQ(form.find<QLabel>("lblRecords").text(), "15 of 31 Records / 1 of 3 Pages");
    form.click("cmdLast");
    EXPECT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.item(0, 0)->text(), "1");
    EXPECT_EQ(form.find<QLabel>("lblRecords").text(), "31 of 31 Records / 3 of 3 Pages");
    // One past the last page of 3 is the nearest number that has to be turned down.
    form.type("txtPageno", "4");
    form.click("cmdGo");
    EXPECT_TRUE(messages.saw("Maximum page is 3"));
    // A filter that matches nobody leaves a row carrying the notice, so the first cell exists and
    // can be read. The record label becomes a single blank, not an empty text.
    form.type("txtView", "nobody");
    form.click("cmdShow");
    EXPECT_EQ(grid.item(0, 0)->text(), "No Records to display");
    EXPECT_EQ(form.find<QLabel>("lblRecords").text(), " ");
}

TEST_F(UserAdminFormsTest, AHiddenModuleListKeepsTheModuleRows) {
    addUser(5, "clerk", "p", {3, 4});
    // The second argument hides the module list. The save must then leave the modules alone,
    // because the ticks in a hidden list say nothing about the user.
    frmUser window(nullptr, false);
    tt::FormDriver form(window);
    EXPECT_FALSE(form.find<QListWidget>("lstModule").isVisible());
    showListed(form, "clerk");
    form.find<QLineEdit>("txtSearch").setText("c");  // refills the hidden list unticked
    form.type("txtRemarks", "kept");
    form.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Updated Successfully"));
    // Modules 3 and 4 are both still active. Had the unticked list been taken at its word, the
    // count would be 0.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Adm_userModule WHERE UserCode = 5 AND Activeflag = 1").toInt(), 2);
}

// Takes one form through its whole life in a single window: added, brought up again by its display
// name, changed, then removed together with the rights that refer to it.
TEST_F(UserAdminFormsTest, FormMasterSavesBringsUpByDisplayNameAndDeletesWithTheRights) {
    frmFormMaster window;
    tt::FormDriver form(window);
    // Nothing is shown yet, so there is nothing to remove.
    EXPECT_FALSE(form.find<QPushButton>("btnRemove").isEnabled());
    form.type("txtDescription", "State Master");
    form.type("txtFormName", "frm'State");
    EXPECT_EQ(form.text("txtFormName"), "frmState") << "apostrophes are dropped";
    auto& module = form.find<QComboBox>("cmbModule");
    // Chosen by module code, so the test does not depend on the order of the box. A code that is
    // missing would give index -1 and leave no module chosen.
    module.setCurrentIndex(module.findData(3));
    form.click("btnSave");
    EXPECT_TRUE(messages.saw("New Form Name Added!"));
    auto& list = form.find<QTreeWidget>("lvwFormMaster");
    ASSERT_EQ(list.topLevelItemCount(), 1);
    EXPECT_TRUE(list.isColumnHidden(1));

    // Has to come after the form is saved, because the blank lines are built from the forms of the
    // module. It leaves a grant that the removal below must take away.
    saveRights(4, 3, blankRights(3));
    form.type("txtDescription", "State Master");
    form.focus("txtFormName");  // leaving the display name brings the form up
    EXPECT_EQ(window.mode(), "C");
    EXPECT_EQ(form.text("txtFormName"), "frmState");
    EXPECT_EQ(module.currentData().toInt(), 3);
    // Index 2 is the third entry of the box and is stored as 3, so the index itself must not be
    // what reaches the table.
    form.find<QComboBox>("cmbFormType").setCurrentIndex(2);
    form.click("btnSave");
    EXPECT_TRUE(messages.saw("Form Details Modified!!"));
    EXPECT_EQ(db().scalar("SELECT FormType FROM FORMMASTER WHERE FormCode = 1").toInt(), 3);

    // The signal is emitted by hand to stand for a click on the row, which brings the form up for
    // removal.
    emit list.itemClicked(list.topLevelItem(0), 0);
    // The question is asked while the click below is still running, so the answer must be waiting
    // beforehand.
    messages.answer(Messages::Answer::Yes);
    form.click("btnRemove");
    EXPECT_TRUE(messages.saw("Form Master Removed!!"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FORMMASTER").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FORMRIGHTS").toInt(), 0) << "no grant outlives its form";
}

// Tab runs from the name through the type and the module to the buttons without stopping
// at the search and clear buttons, and an arrow on a button moves nowhere: Tab, Tab, Down
// from the name reaches the module box, never a button.
TEST_F(UserAdminFormsTest, TheCatalogueMastersTabThroughTheirFieldsAndKeepArrowsOffTheButtons) {
    // The windows are made by functions so that each one is created inside its own pass and is
    // gone before the next takes the focus.
    struct Case {
        std::function<std::unique_ptr<QWidget>()> make;
        const char* name;
        const char* type;
        const char* first;  // the first command button
    } cases[] = {
        {[] { return std::make_unique<frmFormMaster>(); }, "txtFormName", "cmbFormType", "btnNew"},
        {[] { return std::make_unique<frmMenuMaster>(); }, "txtMenuName", "cmbMenuType", "btnNew"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::unique_ptr<QWidget> window = c.make();
        tt::FormDriver form(*window);
        form.focus("txtDescription");
        form.press(Qt::Key_Tab);
        EXPECT_EQ(form.focused(), &form.find(c.name));
        form.press(Qt::Key_Tab);
        EXPECT_EQ(form.focused(), &form.find(c.type));
        form.press(Qt::Key_Tab);
        EXPECT_EQ(form.focused(), &form.find("cmbModule"));
        form.press(Qt::Key_Tab);
        // The arrow checks start from this button, so they would mean nothing if the focus were
        // elsewhere; hence the assertion.
        ASSERT_EQ(form.focused(), &form.find(c.first));
        for (int arrow : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left}) {
            form.press(arrow);
            EXPECT_EQ(form.focused(), &form.find(c.first));
        }
        // ClickFocus lets the mouse give the button focus but keeps it out of the Tab order, which
        // is why the third Tab above can reach the module box.
        EXPECT_EQ(form.find("btnSearchForm").focusPolicy(), Qt::ClickFocus);
        EXPECT_EQ(form.find("btnClearForm").focusPolicy(), Qt::ClickFocus);
    }
}

// Keeps one window open through ticking, copying and saving, so each part starts from the grid the
// part before it left. The clerk is the user edited and the nurse the one copied from.
TEST_F(UserAdminFormsTest, RightsColumnTicksCopyAndTheEmptyGrid) {
    addUser(5, "clerk", "p", {3});
    addUser(6, "nurse", "p", {3});
    insertForm({0, "frmState", "State Master", 1, 3});
    insertForm({0, "frmCity", "City Master", 1, 3});
    // The first blank line belongs to frmCity, although frmState was stored first; the rights
    // check on frmCity further down depends on this.
    FormRightsLine city = blankRights(3)[0];
    // The rights start at grid column 4, so rights[1] is shown in column 5, the cell checked after
    // the copy.
    city.rights[1] = true;  // save
    saveRights(6, 3, {city});

    // The search opens as a modal dialog inside the button click, so the handler is installed
    // before the window is used.
    tt::ScriptedModals modals([](QDialog& dialog) { return pickFirst(dialog, "clerk"); });
    frmFormRights window;
    tt::FormDriver form(window);
    auto& grid = form.find<QTableWidget>("FpFormRights");
    auto& module = form.find<QComboBox>("cmbModule");
    module.setCurrentIndex(module.findData(3));

    form.click("cmdSave");
    EXPECT_TRUE(messages.saw("Enter the User Name to Save")) << "no picked user, no save";

    form.click("cmdSearchUserID");
    ASSERT_EQ(window.selectedUser(), 5);
    EXPECT_EQ(form.text("txtUserId"), "CLERK");
    ASSERT_EQ(grid.rowCount(), 2) << "a user without rows sees every form of the module";
    // The column box acts on all rows at once. The first click ticks column 4 in both rows and the
    // second takes the ticks away.
    form.find<QCheckBox>("ChkAccess").click();
    for (int row = 0; row < 2; ++row)
        EXPECT_EQ(grid.item(row, 4)->checkState(), Qt::Checked);
    form.find<QCheckBox>("ChkAccess").click();
    EXPECT_EQ(grid.item(0, 4)->checkState(), Qt::Unchecked);
    form.find<QCheckBox>("chkPreview").click();
    EXPECT_EQ(grid.item(1, 8)->checkState(), Qt::Checked);

    // Copy from the nurse: her one form replaces the grid; nothing is stored yet.
    form.find<QPushButton>("chkCopyFromAnother").click();
    EXPECT_TRUE(form.find<QWidget>("shpCopy").isVisible());
    // The handler must change before the next search; otherwise the clerk would be picked again as
    // the source.
    modals.setHandler([](QDialog& dialog) { return pickFirst(dialog, "nurse"); });
    form.click("cmdSearchCopy");
    EXPECT_EQ(window.copySource(), 6);
    form.find<QPushButton>("chkCopy").click();
    EXPECT_TRUE(messages.saw(" Copied Successfully "));
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.item(0, 5)->checkState(), Qt::Checked);
    // Copying fills only the grid. The clerk has no stored row until Save is pressed.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FORMRIGHTS WHERE UserCode = 5").toInt(), 0);
    form.focus("FpFormRights");
    // The key acts on the grid, so the focus is set there first. Of the two rows then shown only
    // the copied one reaches the table, which is why one row is counted after the save.
    form.press(Qt::Key_Insert);  // an empty row names no form and is not stored
    EXPECT_EQ(grid.rowCount(), 2);
    form.click("cmdSave");
    EXPECT_TRUE(messages.saw("Save Successfully"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FORMRIGHTS WHERE UserCode = 5").toInt(), 1);
    // The rights are asked for the logged-in user and module, so the context becomes the clerk's
    // for two questions. frmState is denied because the copy replaced its row instead of adding to
    // it.
    loginContext().UserCode = 5;
    loginContext().ModuleCode = 3;
    EXPECT_TRUE(runtime::Get_UserRights("frmCity", runtime::RightSave));
    EXPECT_FALSE(runtime::Get_UserRights("frmState", runtime::RightAccess));
    loginContext().UserCode = 1;

    // A module without forms: the empty grid saves nothing and removes nothing.
    modals.setHandler([](QDialog& dialog) { return pickFirst(dialog, "clerk"); });
    // Module 2 has no forms in this test. The one row counted at the end is the clerk's row saved
    // under module 3.
    module.setCurrentIndex(module.findData(2));
    form.click("cmdSearchUserID");
    EXPECT_EQ(grid.rowCount(), 0);
    form.click("cmdSave");
    EXPECT_TRUE(messages.saw("Save Process Ignored"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FORMRIGHTS WHERE UserCode = 5").toInt(), 1);
}

// The window was titled with the program's name, and a save emptied it: the user gone,
// the title "-New Mode", the column boxes still ticked over the cleared rows.
TEST_F(UserAdminFormsTest, UserRightsKeepTheUserShownAfterASave) {
    addUser(5, "clerk", "p", {3});
    insertForm({0, "frmState", "State Master", 1, 3});
    insertForm({0, "frmCity", "City Master", 1, 3});
    tt::ScriptedModals modals([](QDialog& dialog) { return pickFirst(dialog, "clerk"); });
    frmFormRights window;
    tt::FormDriver form(window);
    EXPECT_EQ(window.windowTitle(), "User Rights");
    auto& module = form.find<QComboBox>("cmbModule");
    module.setCurrentIndex(module.findData(3));
    form.click("cmdSearchUserID");
    ASSERT_EQ(window.selectedUser(), 5);
    auto& access = form.find<QCheckBox>("ChkAccess");
    // Ticks both rows; the second is then unticked by hand, so the grid and the column box
    // disagree. Only one ticked row may come back after the save.
    access.click();
    auto& grid = form.find<QTableWidget>("FpFormRights");
    grid.item(1, 4)->setCheckState(Qt::Unchecked);
    messages.clear();
    form.click("cmdSave");
    ASSERT_TRUE(messages.saw("Save Successfully")) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(window.windowTitle(), "User Rights-Edit Mode");
    EXPECT_EQ(window.selectedUser(), 5) << "the saved user stays";
    EXPECT_EQ(form.text("txtUserId"), "CLERK");
    ASSERT_EQ(grid.rowCount(), 2);
    int ticked = 0;
    for (int row = 0; row < 2; ++row)
        ticked += grid.item(row, 4)->checkState() == Qt::Checked;
    EXPECT_EQ(ticked, 1) << "the rights as stored";
    EXPECT_FALSE(access.isChecked()) << "no column box stays ticked over rows it did not tick";
    // F3 is the way to empty the window now that a save keeps the user: the title changes and the
    // selected user returns to 0.
    form.press(Qt::Key_F3);
    EXPECT_EQ(window.windowTitle(), "User Rights-New Mode");
    EXPECT_EQ(window.selectedUser(), 0);
}

TEST_F(UserAdminFormsTest, ARefusedModuleRowIsToldAndLeavesNoUser) {
    // Only the row for module 3 is refused, not the user's own row. Finding no user afterwards
    // shows that both belong to one transaction.
    tt::refuseWrites(db(), "INSERT", "Adm_userModule", "NEW.ModuleCode = 3");
    frmUser window;
    tt::FormDriver form(window);
    fillUser(form, "Ann", "ann", "secret");
    tick(form, 3);
    form.click("btnSave");
    EXPECT_FALSE(messages.saw("Data Saved Successfully"));
    EXPECT_TRUE(messages.texts().join(" ").contains("refused")) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Adm_user WHERE Loginname = 'ann'").toInt(), 0);
    EXPECT_EQ(form.text("txtLogin"), "ann") << "the entries stay in the boxes";
}

// A delete that the database refuses keeps the form and its grants and records no action.
TEST_F(UserAdminFormsTest, ARefusedFormDeleteRecordsNothing) {
    insertForm({0, "frmState", "State Master", 1, 3});
    // Gives the form a grant, so the test can tell whether the rights survive when the deletion of
    // the form fails.
    saveRights(4, 3, blankRights(3));
    // The condition holds for every row, so no deletion from FORMMASTER can succeed.
    tt::refuseWrites(db(), "DELETE", "FORMMASTER", "1 = 1");
    frmFormMaster window;
    tt::FormDriver form(window);
    auto& list = form.find<QTreeWidget>("lvwFormMaster");
    ASSERT_EQ(list.topLevelItemCount(), 1);
    emit list.itemClicked(list.topLevelItem(0), 0);
    messages.answer(Messages::Answer::Yes);
    form.click("btnRemove");
    EXPECT_FALSE(messages.saw("Form Master Removed!!"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FORMMASTER").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FORMRIGHTS").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmFormMaster' AND UserAction = 4").toInt(),
              0);
}

// Copying from a user who holds no rights in the module leaves the grid and says nothing.
TEST_F(UserAdminFormsTest, CopyingRightsFromAUserWithoutAnyIsNotToldAsCopied) {
    addUser(5, "clerk", "p", {3});
    addUser(6, "nurse", "p", {3});
    // No rights are saved for the nurse, so she can be picked as the source but has nothing to
    // copy.
    insertForm({0, "frmState", "State Master", 1, 3});
    tt::ScriptedModals modals([](QDialog& dialog) { return pickFirst(dialog, "nurse"); });
    frmFormRights window;
    tt::FormDriver form(window);
    auto& module = form.find<QComboBox>("cmbModule");
    module.setCurrentIndex(module.findData(3));
    form.find<QPushButton>("chkCopyFromAnother").click();
    form.click("cmdSearchCopy");
    ASSERT_EQ(window.copySource(), 6);
    form.find<QPushButton>("chkCopy").click();
    EXPECT_FALSE(messages.saw(" Copied Successfully "));
    EXPECT_FALSE(form.find<QPushButton>("cmdDelete").isEnabled());
}

// The user master's checks read the users under a handler that only logged: with the
// database failing under that read (the server down), Save ended with nothing told and
// nothing stored. Now the check's failure is the save's, told; and a save the database
// cannot take (read-only) says so in words, and the next one after it stores.
TEST_F(UserAdminFormsTest, ASaveWhoseChecksOrWriteFailOnTheDatabaseIsToldAndTheNextOneStores) {
    frmUser window;
    tt::FormDriver form(window);
    fillUser(form, "Ann", "ann", "secret");
    // With the table renamed, reading the users fails while the connection itself stays open. The
    // name is put back straight after the click because the count below reads the same table.
    db().exec("ALTER TABLE Adm_user RENAME TO Adm_user_away");
    form.click("btnSave");
    db().exec("ALTER TABLE Adm_user_away RENAME TO Adm_user");
    // Exactly one message: the failure is neither swallowed nor told twice.
    ASSERT_EQ(messages.shown().size(), 1u) << "the failed check is told";
    EXPECT_FALSE(messages.saw("Data Saved Successfully"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Adm_user WHERE Loginname = 'ann'").toInt(), 0);

    messages.clear();
    {
        // The fault lasts as long as this object, so the inner braces end it before the checks and
        // the last save.
        tt::DatabaseFault readOnly(db(), tt::DatabaseFault::Kind::ReadOnly);
        form.click("btnSave");
    }
    ASSERT_EQ(messages.shown().size(), 1u) << messages.texts().join(" | ").toStdString();
    EXPECT_TRUE(messages.last().text.startsWith("The database takes no changes at present (it is read-only): nothing "
                                                "was saved."))
        << messages.last().text.toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Adm_user WHERE Loginname = 'ann'").toInt(), 0);
    EXPECT_EQ(form.text("txtLogin"), "ann") << "the entries stay in the boxes";

    messages.clear();
    // The entries are not typed again. This save succeeds only if they outlived both failures in
    // the boxes.
    form.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Adm_user WHERE Loginname = 'ann'").toInt(), 1);
}

// Used to list no user from empty boxes (a letter had to be typed first), and to keep the
// screens of the module chosen before in the grid until Process was pressed.
TEST_F(UserAdminFormsTest, UserRightsListEveryUserFromEmptyBoxesAndTheGridFollowsTheModule) {
    addUser(5, "clerk", "p", {3});
    addUser(6, "nurse", "p", {2, 3});
    insertForm({0, "frmState", "State Master", 1, 3});
    insertForm({0, "frmCity", "City Master", 1, 3});
    insertForm({0, "frmTitle", "Title Master", 1, 2});
    // Gives the nurse a stored tick in module 2, so the grid can be seen to load her rights and
    // not just blank lines when the module changes.
    FormRightsLine title = blankRights(2)[0];
    title.rights[0] = true;
    saveRights(6, 2, {title});
    // Starts at -1 so that a dialog that never opened cannot pass for a count.
    int listed = -1;
    tt::ScriptedModals modals([&](QDialog& dialog) {
        tt::FormDriver search(dialog);
        // Counted before anything is typed, as typing would narrow the list. The three are the
        // administrator, the clerk and the nurse.
        listed = dialog.findChild<QTableWidget*>("grdSearch")->rowCount();
        search.type("txtId", "nurse");
        search.click("cmdOk");
        return dialog.result();
    });
    frmFormRights window;
    tt::FormDriver form(window);
    auto& module = form.find<QComboBox>("cmbModule");
    module.setCurrentIndex(module.findData(3));
    form.click("cmdSearchUserID");
    EXPECT_EQ(listed, 3) << "every user, the boxes empty";
    ASSERT_EQ(window.selectedUser(), 6);
    auto& grid = form.find<QTableWidget>("FpFormRights");
    ASSERT_EQ(grid.rowCount(), 2);
    // Another module chosen: its screens with the user's stored rights, at once.
    form.focus("cmbModule");
    module.setCurrentIndex(module.findData(2));
    // QComboBox sends activated only for a choice made by the user, not for setCurrentIndex, so
    // the signal is emitted here to stand for that choice.
    emit module.activated(module.currentIndex());
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.item(0, 2)->text(), "frmTitle");
    EXPECT_EQ(grid.item(0, 4)->checkState(), Qt::Checked);
    form.click("cmdSave");
    EXPECT_TRUE(messages.saw("Save Successfully")) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FORMRIGHTS WHERE UserCode = 6").toInt(), 1) << "stored under the module shown";
}
