#include "programs/setup/SetupShell.h"
#include "programs/setup/frmLoginSetup.h"
#include "programs/setup/frmMainSetup.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/CommandLine.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramMenu.h"
#include "runtime/Rights.h"
#include "testing/FormDriver.h"
#include "testing/ProgramRun.h"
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

class SetupTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        setup::registerSetupForms();
        addUser(1, "ADMIN", "admin-pass", {});
        db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
        loginContext().YearCode = 4;
    }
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

TEST_F(SetupTest, MenuRightsOfModuleNineApplyAsTheRowsSay) {
    addUser(5, "clerk", "p", {9});
    struct Item {
        const char* name;
        bool visible;
        bool enabled;
    };
    struct Case {
        const char* what;
        qint32 user;
        std::function<void()> rows;
        std::vector<Item> expected;
    };
    const std::vector<Case> cases = {
        {"user 1 sees every item; unbuilt windows stay disabled", 1, [] {},
         {{"mnuTools", true, true}, {"mnuUserMaster", true, true}, {"mnuGeneralSettings", true, true},
          {"mnuRestore", true, ui::FormRegistry::has("frmRestore")},
          {"mnuBackUp", true, true}, {"mnuRegistrationConfiguration", true, true}}},
        {"no rows: only Exit stays", 5, [] {},
         {{"mnuOpandIp", false, false}, {"mnuLab", false, false}, {"mnuPharmacy", false, false},
          {"mnuTools", false, false}, {"mnuExit", true, true}}},
        {"rows hide, grey and match in any case", 5,
         [this] {
             menuRow(1, "mnutools ", 1, 0);
             menuRow(2, "mnuUserMaster", 0, 1);
             menuRow(3, "mnuUserMaster", 1, 1);  // a first row that hides wins
             menuRow(4, "mnuFormMaster", 1, 1);
             menuRow(5, "mnuExit", 0, 0);
         },
         {{"mnuTools", true, false}, {"mnuUserMaster", false, false}, {"mnuFormMaster", true, true},
          {"mnuExit", true, true}, {"mnuLab", true, true}}},
    };
    for (const Case& c : cases) {
        db().exec("DELETE FROM USERMENURIGHTS");
        db().exec("DELETE FROM MENUSMASTER");
        c.rows();
        loginContext().UserCode = c.user;
        setup::frmMainSetup main;
        for (const Item& item : c.expected) {
            QAction* action = main.item(item.name);
            ASSERT_NE(action, nullptr) << item.name;
            EXPECT_EQ(action->isVisible(), item.visible) << c.what << ": " << item.name;
            if (item.visible) {
                EXPECT_EQ(action->isEnabled(), item.enabled) << c.what << ": " << item.name;
            }
        }
    }
}

TEST_F(SetupTest, EveryWindowOfTheMenuIsRegisteredOrItsItemDisabled) {
    loginContext().UserCode = 1;
    setup::frmMainSetup main;
    const runtime::ProgramMenu& table = main.shell().table();
    for (const runtime::MenuEntry& entry : table.menu) {
        if (entry.kind != runtime::MenuEntry::Kind::Item)
            continue;
        EXPECT_EQ(main.item(entry.name)->isEnabled(), ui::FormRegistry::has(entry.opening.formName)) << qPrintable(entry.name);
    }
    for (const char* form : {"FrmReg_Config", "frmConfigPhy", "frmBackUp", "frmUser", "frmFormMaster", "frmFormRights"})
        EXPECT_TRUE(ui::FormRegistry::has(form)) << form;
    EXPECT_EQ(table.toolbar.size(), 23u);
    EXPECT_TRUE(main.button("GeneralCompanyMst") != nullptr);
}

TEST_F(SetupTest, TheBackupItemAndButtonAskTheSameRightInEitherSpelling) {
    addUser(5, "clerk", "p", {9});
    menuRow(1, "mnuTools", 1, 1);
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (5, 'frmBackup', 1)");
    loginContext().UserCode = 5;
    loginContext().ModuleCode = 9;
    EXPECT_TRUE(runtime::Get_UserRights("frmBackUp", runtime::RightAccess));
    EXPECT_TRUE(runtime::Get_UserRights("frmBackup", runtime::RightAccess));
    EXPECT_FALSE(runtime::Get_UserRights("frmUser", runtime::RightAccess));
}

TEST_F(SetupTest, TheProgramTakesTheLaunchersUserOnlyWithTicketAndModuleNine) {
    addUser(5, "clerk", "p", {9});
    addUser(6, "nurse", "p", {3});
    database().writeDbConfig();
    const auto start = [this](const QStringList& tail, const QString& ticket) {
        return tt::firstWindowOf(QStringLiteral("TervianSetup"), database(), tail, ticket);
    };
    const QStringList clerk = {"5", "4", "0", "19/12/2026", "clerk"};
    EXPECT_EQ(start(clerk, runtime::issueSignInTicket({5, 4, 0, "19/12/2026", "clerk"}, 9)), "frmMainSetup");
    EXPECT_EQ(start(clerk, {}), "frmLoginSetup") << "no ticket";
    EXPECT_EQ(start({"6", "4", "0", "19/12/2026", "nurse"}, runtime::issueSignInTicket({6, 4, 0, "19/12/2026", "nurse"}, 9)),
              "frmLoginSetup")
        << "a user without module 9";
    EXPECT_EQ(start({"  "}, {}), "frmLoginSetup") << "a tail of blanks";
}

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
