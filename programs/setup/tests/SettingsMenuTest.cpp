// The administration program's settings windows and the company information item.
#include "programs/setup/SetupMenu.h"
#include "programs/setup/SetupShell.h"
#include "programs/setup/frmMainSetup.h"

#include "platform/ui/FormRegistry.h"
#include "runtime/LoginContext.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAction>
#include <algorithm>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// Scripted messages and modals let the test compare exactly what a click shows.
class SetupSettingsMenuTest : public tt::DatabaseTest {
protected:
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

// Checks three things for the company information window: it is registered, its item has the
// expected place in the menu, and it opens only after its right is granted.
TEST_F(SetupSettingsMenuTest, TheCompanyInformationItemFollowsThePharmaCompanyMasterAndAsksRightOne) {
    setup::registerSetupForms();
    // Checked without a main window: this asks the registry alone whether the forms were added.
    for (const char* form : {"frmGeneralSetting", "frmLabAdmin", "frmReportSetting", "TestReorder", "frmCompInf"})
        EXPECT_TRUE(ui::FormRegistry::has(form)) << form;
    const auto& menu = setup::setupMenu().menu;
    // Gives the position in the flat menu list, or the list's size when the name is missing.
    const auto at = [&](const char* name) {
        return std::find_if(menu.begin(), menu.end(), [&](const auto& e) { return e.name == name; }) - menu.begin();
    };
    // In the current table this compares 16 with 15 + 1. An entry put between the two breaks the
    // test even if both still work.
    EXPECT_EQ(at("mnuCompanyInformation"), at("mnuPharmaCompanyMaster") + 1);

    addUser(5, "admin2", "pass5", {9});
    runtime::loginContext().UserCode = 5;
    // Opens the Tools menu for user 5. This governs only whether the item can be reached; the form
    // right is separate and still missing at the first click.
    db().exec("INSERT INTO MENUSMASTER (MenuCode, MenuName, ModuleCode, menuOrder) VALUES (1, 'mnuTools', 9, 1)");
    db().exec("INSERT INTO USERMENURIGHTS (UserCode, MenuCode, MenuVisible, MenuEnabled) VALUES (5, 1, 1, 1)");
    setup::frmMainSetup main;
    QAction* item = main.item("mnuCompanyInformation");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->text(), "Company &Information");
    ASSERT_TRUE(item->isEnabled());

    item->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid"});
    EXPECT_TRUE(modals.shown().isEmpty());

    // The open main window is used again, so the new right has to take effect without a reload.
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (5, 'frmCompInf', 1)");
    item->trigger();
    EXPECT_EQ(modals.shown(), QStringList{"frmCompInf"}) << "shown modally";
}
