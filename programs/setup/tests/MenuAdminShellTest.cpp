/*
 * Follows menu rights from where they are entered to where they take effect. Menus are registered
 * and granted through the administration program's own dialogs, and the out-patient main window is
 * then built for two users to see what is left of its menus. The dialogs are driven by scripts in
 * place of a user, and the database carries the result from one program to the other.
 */
#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "programs/op/frmMainOP.h"
#include "programs/setup/SetupShell.h"
#include "programs/setup/frmMainSetup.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

class MenuAdminShellTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it is checked here before the
        // database is used.
        if (IsSkipped())
            return;
        setup::registerSetupForms();
        // The out-patient windows the two governed items open.
        for (const char* name : {"frmdoctor", "frmState"})
            ui::FormRegistry::add(name, [name = QString(name)](QWidget* parent) {
                // An empty form with the right object name is enough: the registry then knows the
                // name, and the item can be enabled.
                auto* form = new ui::Form(parent);
                form->setObjectName(name);
                return form;
            });
        addUser(1, "ADMIN", "admin-pass", {});
        addUser(5, "clerk", "p5", {3});
        db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
        loginContext().UserCode = 1;
        loginContext().YearCode = 4;
    }
    // Visibility is tested first, so a hidden item reads "hidden" whether or not it is enabled.
    static QString state(const QAction* a) {
        if (!a->isVisible())
            return "hidden";
        return a->isEnabled() ? "shown" : "shown,off";
    }
    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(MenuAdminShellTest, MenusRegisteredAndGrantedInSetupGovernTheOutPatientMainWindow) {
    // Declared before the scripted modals, which hold it by reference, and replaced before each
    // step. With no script set, a dialog is rejected.
    std::function<int(QDialog&)> driver;
    tt::ScriptedModals modals([&](QDialog& dialog) {
        // The user search opens from inside the rights dialog, so it is answered here while the
        // outer script is still running.
        if (dialog.objectName() == "frmSearch1") {
            dialog.findChild<QLineEdit*>("txtId")->setText("clerk");
            tt::FormDriver search(dialog);
            search.click("cmdOk");
            return dialog.result();
        }
        return driver ? driver(dialog) : int(QDialog::Rejected);
    });
    setup::frmMainSetup main;

    driver = [](QDialog& dialog) {
        tt::FormDriver menus(dialog);
        auto& module = menus.find<QComboBox>("cmbModule");
        // Two menus are saved in one visit to the dialog, which gives the count of 2 checked
        // below. The module is chosen by its stored value 3, not by its position in the list.
        for (const auto& [display, name] : {std::pair{"Doctor Master", "mnuDoctorMaster"}, {"State Master", "mnuStateMaster"}}) {
            menus.type("txtDescription", display);
            menus.type("txtMenuName", name);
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
        rights.click("cmdSearchUserID");
        auto& grid = rights.find<QTableWidget>("grdAllForms");
        // Column 3 holds the menu name. Only the row of mnuStateMaster is touched, so
        // mnuDoctorMaster is saved without a grant.
        for (int r = 0; r < grid.rowCount(); ++r)
            if (grid.item(r, 3)->text() == "mnuStateMaster")
                grid.setCurrentCell(r, 5);  // visible; enabled stays off
        rights.click("cmdSave");
        return int(QDialog::Accepted);
    };
    main.item("mnuMenuRights")->trigger();
    ASSERT_TRUE(messages.saw("Save Successfully")) << messages.texts().join(" | ").toStdString();

    // For user 5 the ungranted doctor item is hidden and the state item is visible but off. User 1
    // sees both in full although no rights were saved for that user. The window is built anew
    // after each change of user.
    for (const auto& [user, doctor, stateItem] :
         {std::tuple{5, "hidden", "shown,off"}, std::tuple{1, "shown", "shown"}}) {
        loginContext().UserCode = user;
        op::frmMainOP op;
        EXPECT_EQ(state(op.item("mnuDoctorMaster")), doctor) << user;
        EXPECT_EQ(state(op.item("mnuStateMaster")), stateItem) << user;
        EXPECT_EQ(state(op.item("mnuMaster")), "shown") << user;
    }
}

// The user holds the right for frmFormRights only, while the item opens frmUserAction and asks for
// that name.
TEST_F(MenuAdminShellTest, TheUserActionReportItemAsksTheReportsOwnRight) {
    addUser(7, "auditor", "p7", {9});
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, ModuleCode) VALUES (7, 'frmFormRights', 1, 9)");
    loginContext().UserCode = 7;
    loginContext().ModuleCode = 9;
    tt::ScriptedModals modals;
    setup::frmMainSetup main;
    main.item("mnuUserActionReport")->trigger();
    EXPECT_TRUE(messages.saw("Access Deneid")) << "the form-rights right alone does not open it";
}
