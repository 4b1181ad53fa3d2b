#include "programs/op/OpShell.h"
#include "programs/op/frmLoginOP.h"
#include "programs/op/frmMainOP.h"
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

// Answers each modal window by its name; windows without a driver are closed.
class ModalDrivers {
public:
    using Driver = std::function<int(QDialog&)>;
    ModalDrivers()
        : modals_([this](QDialog& dialog) {
              const auto it = drivers_.find(dialog.objectName());
              return it == drivers_.end() ? int(QDialog::Rejected) : it->second(dialog);
          }) {}
    void on(const QString& name, Driver driver) { drivers_[name] = std::move(driver); }
    const QStringList& shown() const { return modals_.shown(); }

private:
    std::map<QString, Driver> drivers_;
    tt::ScriptedModals modals_;
};

// Picks the first row the multi-column search lists for the texts.
ModalDrivers::Driver pickFirst(const QString& firstText) {
    return [firstText](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("txtId")->setText(firstText);
        tt::FormDriver search(dialog);
        search.click("cmdOk");
        return dialog.result();
    };
}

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
    bool signInTo(runtime::LoginWindow& login, const QString& name, const QString& password) {
        bool accepted = false;
        QObject::connect(&login, &QDialog::finished, [&](int r) { accepted = r == QDialog::Accepted; });
        tt::FormDriver form(login);
        form.type("Txt_User", name);
        form.type("Txt_Pass", password);
        form.click("cmdLogin");
        QObject::disconnect(&login, &QDialog::finished, nullptr, nullptr);
        return accepted;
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

using tt::ProgramLoginTest;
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

TEST_F(SetupTest, AUserMadeInSetupOpensOnlyTheFormsGrantedInTheOutPatientProgram) {
    ModalDrivers modals;
    // The administrator signs in to the administration program.
    setup::frmLoginSetup adminLogin;
    ASSERT_TRUE(signInTo(adminLogin, "admin", "admin-pass"));
    EXPECT_EQ(loginContext().UserCode, 1);
    setup::frmMainSetup main;
    EXPECT_EQ(main.panelText(1), "City Hospital");

    // A user with the out-patient module.
    modals.on("frmUser", [](QDialog& dialog) {
        tt::FormDriver user(dialog);
        user.type("txtName", "Nurse Mary");
        user.type("txtLogin", "mary");
        user.type("txtPassword", "m-secret");
        auto& modules = user.find<QListWidget>("lstModule");
        for (int i = 0; i < modules.count(); ++i)
            if (modules.item(i)->data(Qt::UserRole).toInt() == 3)
                modules.item(i)->setCheckState(Qt::Checked);
        user.click("btnSave");
        return int(QDialog::Accepted);
    });
    main.item("mnuUserMaster")->trigger();
    ASSERT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join(" | ").toStdString();
    const qint32 mary = db().scalar("SELECT Usercode FROM Adm_user WHERE Loginname = 'mary'").toInt();
    ASSERT_GT(mary, 1);

    // The out-patient masters in the form master.
    modals.on("frmFormMaster", [](QDialog& dialog) {
        tt::FormDriver forms(dialog);
        auto& module = forms.find<QComboBox>("cmbModule");
        for (const auto& [name, description] : {std::pair{"frmState", "State Master"}, {"frmCity", "City Master"}}) {
            forms.type("txtDescription", description);
            forms.type("txtFormName", name);
            module.setCurrentIndex(module.findData(3));
            forms.click("btnSave");
        }
        return int(QDialog::Accepted);
    });
    main.item("mnuFormMaster")->trigger();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FORMMASTER WHERE ModuleType = 3").toInt(), 2);

    // Right 1 of the State master only.
    modals.on("frmSearch1", pickFirst("mary"));
    modals.on("frmFormRights", [](QDialog& dialog) {
        tt::FormDriver rights(dialog);
        auto& module = rights.find<QComboBox>("cmbModule");
        module.setCurrentIndex(module.findData(3));
        rights.click("cmdSearchUserID");
        auto& grid = rights.find<QTableWidget>("FpFormRights");
        for (int row = 0; row < grid.rowCount(); ++row)
            if (grid.item(row, 2)->text() == "frmState")
                grid.item(row, 4)->setCheckState(Qt::Checked);
        rights.click("cmdSave");
        return int(QDialog::Accepted);
    });
    main.item("mnuUserRights")->trigger();
    ASSERT_TRUE(messages.saw("Save Successfully")) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(db().scalar("SELECT DataAccess FROM FORMRIGHTS WHERE UserCode = ? AND DataFormName = 'frmState' "
                          "AND ModuleCode = 3", {mary}).toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FORMRIGHTS WHERE UserCode = ? AND DataAccess = 1", {mary}).toInt(), 1);

    // The user signs in to the out-patient program and opens the State master only.
    runtime::resetLoginContext();
    loginContext().DbConn = database().connect();
    loginContext().CompanyCode = 1;
    op::registerOpForms();
    op::frmLoginOP opLogin;
    ASSERT_TRUE(signInTo(opLogin, "MARY", "m-secret"));
    EXPECT_EQ(loginContext().UserCode, mary);
    op::frmMainOP opMain;
    messages.clear();
    opMain.item("mnuStateMaster")->trigger();
    EXPECT_FALSE(messages.saw(runtime::AccessDeniedMenu));
    QWidget* state = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmState" && w->isVisible())
            state = w;
    EXPECT_NE(state, nullptr) << "the State master is open";
    opMain.item("mnuCityMaster")->trigger();
    EXPECT_TRUE(messages.saw(runtime::AccessDeniedMenu)) << "no right on the City master";
    if (state)
        state->deleteLater();

    // Without module 9 the administration program refuses the user.
    messages.clear();
    setup::frmLoginSetup maryInSetup;
    EXPECT_FALSE(signInTo(maryInSetup, "mary", "m-secret"));
    EXPECT_TRUE(messages.saw("Invalid login and password "));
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
