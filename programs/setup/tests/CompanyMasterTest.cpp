// The administration program carries the hospital company master of the in-patient program.
#include "programs/setup/SetupShell.h"
#include "programs/setup/frmMainSetup.h"

#include "runtime/LoginContext.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAction>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

class SetupCompanyMasterTest : public tt::DatabaseTest {
protected:
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

// Opens one form by two routes. The menu item is first refused for want of a right and then opens
// modally; the toolbar button opens the form as a child of the main window.
TEST_F(SetupCompanyMasterTest, TheItemAndTheButtonOpenTheCompanyMasterAfterItsRight) {
    setup::registerSetupForms();
    addUser(5, "admin2", "pass5", {9});
    loginContext().UserCode = 5;
    // The grant is for the parent menu mnuTools only; the item has no row of its own and is still
    // expected to be enabled.
    db().exec("INSERT INTO MENUSMASTER (MenuCode, MenuName, ModuleCode, menuOrder) VALUES (1, 'mnuTools', 9, 1)");
    db().exec("INSERT INTO USERMENURIGHTS (UserCode, MenuCode, MenuVisible, MenuEnabled) VALUES (5, 1, 1, 1)");
    setup::frmMainSetup main;
    ASSERT_TRUE(main.item("mnuGeneralCompanyMaster")->isEnabled());
    ASSERT_TRUE(main.button("GeneralCompanyMst")->isEnabled());

    main.item("mnuGeneralCompanyMaster")->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid"});
    EXPECT_TRUE(modals.shown().isEmpty());

    // Added while the main window is already open: the form right is looked up at the click, not
    // when the window loads.
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (5, 'frmAdmCompany', 1)");
    // Drops the refusal, so the next comparison sees only what the second click reports.
    messages.clear();
    main.item("mnuGeneralCompanyMaster")->trigger();
    EXPECT_EQ(modals.shown(), QStringList{"frmAdmCompany"}) << "the menu shows it modally";
    EXPECT_EQ(messages.texts(), QStringList{"Record not found"}) << "no company 1 yet";
    main.Toolbar2_ButtonClick("GeneralCompanyMst");
    // A modeless window does not pass through the scripted modals, so it is looked up by its
    // object name.
    QWidget* open = main.findChild<QWidget*>("frmAdmCompany");
    ASSERT_TRUE(open);
    EXPECT_TRUE(open->isVisible()) << "the button shows it without blocking";
}
