// The users, rights and menus the administration program writes, as another program
// (the out-patient one) then applies them.

#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "programs/op/OpShell.h"
#include "programs/op/frmLoginOP.h"
#include "programs/op/frmMainOP.h"
#include "programs/setup/SetupShell.h"
#include "programs/setup/frmLoginSetup.h"
#include "programs/setup/frmMainSetup.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTableWidget>
#include <map>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

// Runs the administration program's windows against a test database, then builds the out-patient
// program's windows on the same database, so that rows written through the one decide what the
// other shows or opens. The fixture seeds the users and the company and acts as user 1. The tests
// trigger menu items of a main window, and the modal windows these open are filled by scripted
// drivers. The process-wide login context says who is acting, so a test sets it, or signs in,
// before it builds the main window it checks.
class MenuAdminShellTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // A skip in the base SetUp returns only from that function, so without this return the
        // seeding below would still run.
        if (IsSkipped())
            return;
        setup::registerSetupForms();
        // The out-patient windows the two governed items open.
        for (const char* name : {"frmdoctor", "frmState"})
            ui::FormRegistry::add(name, [name = QString(name)](QWidget* parent) {
                // A bare form under the registered name is enough here. The name is captured as
                // its own QString, since the factory is kept after the loop has ended.
                auto* form = new ui::Form(parent);
                form->setObjectName(name);
                return form;
            });
        addUser(1, "ADMIN", "admin-pass", {});
        // The clerk holds module 3, the out-patient program; user 1 is given no module at all.
        addUser(5, "clerk", "p5", {3});
        db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
        loginContext().UserCode = 1;
        loginContext().YearCode = 4;
    }
    static QString state(const QAction* a) {
        // Visibility is asked first, so a hidden item reads "hidden" whatever its enabled flag;
        // "shown,off" is an item seen but greyed.
        if (!a->isVisible())
            return "hidden";
        return a->isEnabled() ? "shown" : "shown,off";
    }
    tt::ScriptedMessages messages;
};

// Answers each modal window by its name; windows without a driver are closed.
class ModalDrivers {
public:
    using Driver = std::function<int(QDialog&)>;
    // The handler looks the window up each time one opens, so a driver added with on() after
    // construction still counts. It captures this, so the object must stay where it was built.
    ModalDrivers()
        : modals_([this](QDialog& dialog) {
              const auto it = drivers_.find(dialog.objectName());
              return it == drivers_.end() ? int(QDialog::Rejected) : it->second(dialog);
          }) {}
    // A second driver for the same name replaces the first.
    void on(const QString& name, Driver driver) { drivers_[name] = std::move(driver); }
    const QStringList& shown() const { return modals_.shown(); }

private:
    // Declared before modals_, whose handler reads it: members are built in this order and
    // destroyed in reverse, so the map is there as long as the handler is.
    std::map<QString, Driver> drivers_;
    tt::ScriptedModals modals_;
};

// Picks the first row the multi-column search lists for the texts.
ModalDrivers::Driver pickFirst(const QString& firstText) {
    // The text is captured by value because the driver runs long after pickFirst has returned.
    return [firstText](QDialog& dialog) {
        dialog.findChild<QLineEdit*>("txtId")->setText(firstText);
        tt::FormDriver search(dialog);
        search.click("cmdOk");
        // The search's own result is passed on, so a search that cmdOk did not accept does not
        // count as a pick.
        return dialog.result();
    };
}

// The administrator's fixture above, and a sign-in through a login window.
class SetupTest : public MenuAdminShellTest {
protected:
    bool signInTo(runtime::LoginWindow& login, const QString& name, const QString& password) {
        // Stays false when the login refuses and leaves its window open, as finished is then not
        // emitted.
        bool accepted = false;
        QObject::connect(&login, &QDialog::finished, [&](int r) { accepted = r == QDialog::Accepted; });
        tt::FormDriver form(login);
        form.type("Txt_User", name);
        form.type("Txt_Pass", password);
        form.click("cmdLogin");
        // The slot writes to a local of this call, so it must be gone before the return. This
        // drops every connection to the window's finished signal.
        QObject::disconnect(&login, &QDialog::finished, nullptr, nullptr);
        return accepted;
    }
};

}  // namespace

TEST_F(MenuAdminShellTest, MenusRegisteredAndGrantedInSetupGovernTheOutPatientMainWindow) {
    // Reassigned before each menu item is triggered, to fill the window that item opens. The user
    // search is answered apart, because it opens from inside the rights window while that window's
    // driver is still running.
    std::function<int(QDialog&)> driver;
    tt::ScriptedModals modals([&](QDialog& dialog) {
        if (dialog.objectName() == "frmSearch1") {
            dialog.findChild<QLineEdit*>("txtId")->setText("clerk");
            tt::FormDriver search(dialog);
            search.click("cmdOk");
            return dialog.result();
        }
        // Calling an empty std::function would throw, so a window without a driver is rejected.
        return driver ? driver(dialog) : int(QDialog::Rejected);
    });
    setup::frmMainSetup main;

    driver = [](QDialog& dialog) {
        tt::FormDriver menus(dialog);
        auto& module = menus.find<QComboBox>("cmbModule");
        for (const auto& [display, name] : {std::pair{"Doctor Master", "mnuDoctorMaster"}, {"State Master", "mnuStateMaster"}}) {
            menus.type("txtDescription", display);
            menus.type("txtMenuName", name);
            // The module is chosen by its code and not by its place in the list.
            module.setCurrentIndex(module.findData(3));
            menus.click("btnSave");
        }
        return int(QDialog::Accepted);
    };
    main.item("mnuMenuMaster")->trigger();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MENUSMASTER WHERE ModuleCode = 3").toInt(), 2)
        << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(db().scalar("SELECT ModuleCode FROM MENUSMASTER WHERE MenuName = 'mnuDoctorMaster'").toInt(), 3);

    driver = [](QDialog& dialog) {
        tt::FormDriver rights(dialog);
        // Opens frmSearch1, which the handler above answers with the clerk, so the user is picked
        // before the grid is read.
        rights.click("cmdSearchUserID");
        auto& grid = rights.find<QTableWidget>("grdAllForms");
        for (int r = 0; r < grid.rowCount(); ++r)
            if (grid.item(r, 3)->text() == "mnuStateMaster")
                grid.setCurrentCell(r, 5);  // visible; enabled stays off
        rights.click("cmdSave");
        return int(QDialog::Accepted);
    };
    main.item("mnuMenuRights")->trigger();
    ASSERT_TRUE(messages.saw("Save Successfully")) << messages.texts().join(" | ").toStdString();

    // The clerk was granted State as visible but not enabled, hence "shown,off", and nothing for
    // Doctor, hence "hidden". User 1 has no grants either, yet sees both items enabled.
    for (const auto& [user, doctor, stateItem] :
         {std::tuple{5, "hidden", "shown,off"}, std::tuple{1, "shown", "shown"}}) {
        // Set before the window is built, and a new window is built for each user.
        loginContext().UserCode = user;
        op::frmMainOP op;
        EXPECT_EQ(state(op.item("mnuDoctorMaster")), doctor) << user;
        EXPECT_EQ(state(op.item("mnuStateMaster")), stateItem) << user;
        EXPECT_EQ(state(op.item("mnuMaster")), "shown") << user;
    }
}

TEST_F(MenuAdminShellTest, TheUserActionReportItemAsksTheReportsOwnRight) {
    addUser(7, "auditor", "p7", {9});
    // The only right user 7 holds is the one on frmFormRights; no row names the report.
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, ModuleCode) VALUES (7, 'frmFormRights', 1, 9)");
    loginContext().UserCode = 7;
    loginContext().ModuleCode = 9;
    tt::ScriptedModals modals;
    setup::frmMainSetup main;
    main.item("mnuUserActionReport")->trigger();
    EXPECT_TRUE(messages.saw("Access Deneid")) << "the form-rights right alone does not open it";
}

TEST_F(SetupTest, AUserMadeInSetupOpensOnlyTheFormsGrantedInTheOutPatientProgram) {
    ModalDrivers modals;
    // The administrator signs in to the administration program.
    setup::frmLoginSetup adminLogin;
    // Stored as "ADMIN" and typed in small letters: the login name is matched without regard to
    // case, as "MARY" for "mary" is below.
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
        // Ticks module 3 alone, which both the out-patient sign-in and the refusal at the end rest
        // on.
        for (int i = 0; i < modules.count(); ++i)
            if (modules.item(i)->data(Qt::UserRole).toInt() == 3)
                modules.item(i)->setCheckState(Qt::Checked);
        user.click("btnSave");
        return int(QDialog::Accepted);
    });
    main.item("mnuUserMaster")->trigger();
    ASSERT_TRUE(messages.saw("Data Saved Successfully")) << messages.texts().join(" | ").toStdString();
    const qint32 mary = db().scalar("SELECT Usercode FROM Adm_user WHERE Loginname = 'mary'").toInt();
    // Code 1 is the administrator's, so the checks on rights below must run with another.
    ASSERT_GT(mary, 1);

    // The out-patient masters in the form master.
    modals.on("frmFormMaster", [](QDialog& dialog) {
        tt::FormDriver forms(dialog);
        auto& module = forms.find<QComboBox>("cmbModule");
        // Both forms are registered but only State is granted later, so City is refused for want
        // of a right and not for want of a form master row.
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
        // Opens frmSearch1 within this driver; its own driver is already registered and picks
        // mary.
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
    // Counted over all modules: with the check above, the State right is the only one she has.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM FORMRIGHTS WHERE UserCode = ? AND DataAccess = 1", {mary}).toInt(), 1);

    // The user signs in to the out-patient program and opens the State master only.
    runtime::resetLoginContext();
    // The reset dropped the administrator's context, so the connection and the company are set
    // again before the sign-in.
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
    // The form opens as a window of its own and not as a modal one, so it is looked for by name
    // among the visible top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "frmState" && w->isVisible())
            state = w;
    // Not an ASSERT, so the City check still runs when no window was found; hence the null test
    // before the clean-up.
    EXPECT_NE(state, nullptr) << "the State master is open";
    opMain.item("mnuCityMaster")->trigger();
    EXPECT_TRUE(messages.saw(runtime::AccessDeniedMenu)) << "no right on the City master";
    if (state)
        state->deleteLater();

    // Without module 9 the administration program refuses the user.
    messages.clear();
    setup::frmLoginSetup maryInSetup;
    // The name and password are those the out-patient login took, so the module makes the
    // difference. The message shows that the login was refused and not merely left unfinished.
    EXPECT_FALSE(signInTo(maryInSetup, "mary", "m-secret"));
    EXPECT_TRUE(messages.saw("Invalid login and password "));
}
