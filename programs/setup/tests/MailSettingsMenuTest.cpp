// The administration program opens the mail settings window after its right 1.
#include "programs/setup/SetupShell.h"
#include "programs/setup/frmMainSetup.h"

#include "runtime/LoginContext.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAction>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// Messages and modal dialogs are scripted here, so a click that would wait for a user returns and
// can be checked.
class SetupMailSettingsTest : public tt::DatabaseTest {
protected:
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

// Without a FORMRIGHTS row the click gives a message and no dialog; with the row the same item
// opens the form.
TEST_F(SetupMailSettingsTest, TheToolsItemOpensTheMailSettingsAfterRightOne) {
    setup::registerSetupForms();
    addUser(5, "admin2", "pass5", {9});
    runtime::loginContext().UserCode = 5;
    db().exec("INSERT INTO MENUSMASTER (MenuCode, MenuName, ModuleCode, menuOrder) VALUES (1, 'mnuTools', 9, 1)");
    db().exec("INSERT INTO USERMENURIGHTS (UserCode, MenuCode, MenuVisible, MenuEnabled) VALUES (5, 1, 1, 1)");
    setup::frmMainSetup main;
    QAction* item = main.item("mnuMailSettings");
    ASSERT_TRUE(item);
    // The text is compared with its shortcut mark, as the menu table writes it.
    EXPECT_EQ(item->text(), "&Mail Settings");
    ASSERT_TRUE(item->isEnabled()) << "the window is registered";

    item->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid"});
    EXPECT_TRUE(modals.shown().isEmpty());

    // The row names the form, not the menu item, since the item's right defaults to its form name.
    // The messages are not checked again after this click.
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (5, 'frmMailSettings', 1)");
    item->trigger();
    EXPECT_EQ(modals.shown(), QStringList{"frmMailSettings"});
}
