/*
 * Runs the administration program through the shared login and main window suites and adds cases
 * of its own. The shared suites are driven by descriptions that name the program's factories,
 * captions and expected behaviour, so a change in the program may need a change in these values.
 * The cases below use the real form registrations and a test database.
 */
#include "programs/setup/SetupMenu.h"
#include "programs/setup/SetupShell.h"
#include "programs/setup/frmLoginSetup.h"
#include "programs/setup/frmMainSetup.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramMenu.h"
#include "runtime/Rights.h"
#include "testing/FormDriver.h"
#include "testing/ProgramLogin.h"
#include "testing/ProgramMainWindow.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;
using ui::Messages;

namespace {

// Starts each case with the real forms registered, user 1 and one company, but with no menu rows.
class SetupTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // After a skip in the base class nothing below may touch the database.
        if (IsSkipped())
            return;
        setup::registerSetupForms();
        addUser(1, "ADMIN", "admin-pass", {});
        db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
        loginContext().YearCode = 4;
    }
    // Adds a menu of module 9 and one user's rights to it. The code also serves as the menu order,
    // and the name as the display name, so each call in a test needs its own code.
    void menuRow(int code, const QString& name, QVariant visible, QVariant enabled, int user = 5) {
        db().exec("INSERT INTO MENUSMASTER (MenuCode, MenuName, MenuDisplayName, MenuType, ModuleCode, menuOrder) "
                  "VALUES (?, ?, ?, 1, 9, ?)",
                  {code, name, name, code});
        db().exec("INSERT INTO USERMENURIGHTS (UserCode, MenuCode, MenuVisible, MenuEnabled) VALUES (?, ?, ?, ?)",
                  {user, code, visible, enabled});
    }
    tt::ScriptedMessages messages;
};

}  // namespace

using tt::ProgramLoginTest;
// The configuration function itself is passed on, not a copy of its values, so the suite checks
// the same rules the program signs in with.
INSTANTIATE_TEST_SUITE_P(Setup, ProgramLoginTest,
                         ::testing::Values(tt::LoginProgram{
                             .name = "setup",
                             .makeLogin = [] { return std::make_unique<setup::frmLoginSetup>(); },
                             .handOverRules = setup::setupSignIn,
                             .module = runtime::Module::Administration,
                             .otherModule = runtime::Module::OutPatient,
                             .executable = "TervianSetup",
                             .loginWindow = "frmLoginSetup",
                             .mainWindow = "frmMainSetup",
                             .readsDiscount = false,
                             .escapeEndsAnywhere = false,
                         }),
                         tt::programName);

// The main window's cases on stand-ins of every window its table opens.
tt::MainWindowProgram setupMain() {
    return {
        .name = "setup",
        .makeMain = [] { return std::make_unique<setup::frmMainSetup>(); },
        .menu = setup::setupMenu,
        .prepare = [] { tt::registerStandIns(setup::setupMenu()); },
        .module = runtime::Module::Administration,
        .otherModule = runtime::Module::OutPatient,
        .mainWindow = "frmMainSetup",
        .caption = "Tervian Setup",
        .messageTitle = "Tervian Setup",
        .companyTable = "Gen_Company",
        .otherModulesItem = "mnuGeneralSettings",
        .menuRights =
            {
                {"no rows: only Exit stays",
                 {},
                 {{"mnuOpandIp", "hidden"}, {"mnuLab", "hidden"}, {"mnuPharmacy", "hidden"}, {"mnuTools", "hidden"},
                  {"mnuExit", "shown"}}},
                {"rows hide, grey and match in any case",
                 {{"mnutools ", 1, 0},
                  {"mnuUserMaster", 0, 1},
                  {"mnuUserMaster", 1, 1},  // a first row that hides wins
                  {"mnuFormMaster", 1, 1},
                  {"mnuExit", 0, 0}},
                 {{"mnuTools", "shown,off"}, {"mnuUserMaster", "hidden"}, {"mnuFormMaster", "shown"}, {"mnuExit", "shown"},
                  {"mnuLab", "shown"}}},
            },
        .windowButton = "RegConfig",
        .window = "FrmReg_Config",
        .windowItem = "mnuRegistrationConfiguration",
        .unreadableRightsHideMenus = false,  // the load ends with every menu still shown
        .exitKeepsOpenWindows = true,
    };
}

using tt::ProgramMainWindowTest;
INSTANTIATE_TEST_SUITE_P(Setup, ProgramMainWindowTest, ::testing::Values(setupMain()), tt::programName);

// Compares the menu table with the registry, so an item can never be enabled without a form behind
// it.
TEST_F(SetupTest, EveryWindowOfTheMenuIsRegisteredOrItsItemDisabled) {
    loginContext().UserCode = 1;
    setup::frmMainSetup main;
    const runtime::ProgramMenu& table = main.shell().table();
    for (const runtime::MenuEntry& entry : table.menu) {
        // Menus, separators and Exit have no form to look up.
        if (entry.kind != runtime::MenuEntry::Kind::Item)
            continue;
        // Works in both directions: a registered form with a disabled item fails just as an
        // unregistered one with an enabled item does.
        EXPECT_EQ(main.item(entry.name)->isEnabled(), ui::FormRegistry::has(entry.opening.formName)) << qPrintable(entry.name);
    }
    for (const char* form : {"FrmReg_Config", "frmConfigPhy", "frmBackUp", "frmUser", "frmFormMaster", "frmFormRights"})
        EXPECT_TRUE(ui::FormRegistry::has(form)) << form;
    // Calc, Close and 21 buttons that open forms. Adding a button to the table means raising this
    // number.
    EXPECT_EQ(table.toolbar.size(), 23u);
    EXPECT_TRUE(main.button("GeneralCompanyMst") != nullptr);
}

// The menu item asks for "frmBackup" and the toolbar button for "frmBackUp". One stored row has to
// satisfy both, otherwise a user could back up by one route and be refused by the other. The
// lookup is called directly; nothing is clicked.
TEST_F(SetupTest, TheBackupItemAndButtonAskTheSameRightInEitherSpelling) {
    addUser(5, "clerk", "p", {9});
    menuRow(1, "mnuTools", 1, 1);
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (5, 'frmBackup', 1)");
    loginContext().UserCode = 5;
    loginContext().ModuleCode = 9;
    EXPECT_TRUE(runtime::Get_UserRights("frmBackUp", runtime::RightAccess));
    EXPECT_TRUE(runtime::Get_UserRights("frmBackup", runtime::RightAccess));
    // A form without a row is refused, which shows that the two answers above come from the stored
    // row and not from a general grant.
    EXPECT_FALSE(runtime::Get_UserRights("frmUser", runtime::RightAccess));
}

// User 7 may open the form rights window but has no row for frmUserAction. The click must be
// refused, so the right of one window in the User menu does not carry over to another.
TEST_F(SetupTest, TheUserActionReportItemAsksTheReportsOwnRight) {
    addUser(7, "auditor", "p7", {9});
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, ModuleCode) VALUES (7, 'frmFormRights', 1, 9)");
    loginContext().UserCode = 7;
    loginContext().ModuleCode = 9;
    tt::ScriptedModals modals;
    setup::frmMainSetup main;
    main.item("mnuUserActionReport")->trigger();
    EXPECT_TRUE(messages.saw("Access Deneid")) << "the form-rights right alone does not open it";
}
