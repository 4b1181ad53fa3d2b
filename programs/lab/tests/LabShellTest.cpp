// The laboratory programs' start: the launcher's hand-over, the sign-in, the main
// window's menu rights and edition menus, and what each edition carries.
#include "programs/lab/shell/LabMenu.h"
#include "programs/lab/shell/LabShell.h"
#include "programs/lab/shell/frmLoginLab.h"
#include "programs/lab/shell/frmMainLab.h"

#include "platform/ui/FormRegistry.h"
#include "runtime/CommandLine.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "shared/masters/frmdoctor.h"
#include "testing/FormDriver.h"
#include "testing/ProgramLogin.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAction>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;
using runtime::Module::Laboratory;

namespace {

// Every test starts from the same login: company 1, YearCode 3 and four users, of whom 6 and 7
// hold the Laboratory module, and 5 holds OutPatient. Tests pick a user by setting UserCode in the
// login context, except the sign-in test, which goes through the login window.
class LabShellTest : public tt::DatabaseTest {
protected:
    // A skip raised in the base SetUp only leaves that function, so it is checked here before any
    // user is written to a database that may not be there.
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        // The laboratory context outlives a single test, and tests change its StandAloneLab.
        // Resetting it at both ends keeps one test's edition from reaching the next.
        lab::resetLabContext();
        loginContext().CompanyCode = 1;
        loginContext().YearCode = 3;
        addUser(1, "admin", "boss", {});
        addUser(5, "clerk", "pass5", {runtime::Module::OutPatient});
        addUser(6, "lab", "pass6", {Laboratory});
        addUser(7, "gone", "pass7", {Laboratory}, 0);
    }
    void TearDown() override {
        lab::resetLabContext();
        tt::DatabaseTest::TearDown();
    }
    // A menu-rights row of the laboratory module for user 6.
    void right(int code, const QString& menu, int visible, int enabled, int order) {
        // The code joins the two rows: the first names the menu item, the second gives user 6 the
        // rights to it. The order argument goes to menuOrder, which sets which row comes first
        // when two name the same item.
        db().exec("INSERT INTO MENUSMASTER (MenuCode, MenuName, ModuleCode, menuOrder) VALUES (?, ?, 5, ?)",
                  {code, menu, order});
        db().exec("INSERT INTO USERMENURIGHTS (UserCode, MenuCode, MenuVisible, MenuEnabled) VALUES (6, ?, ?, ?)",
                  {code, visible, enabled});
    }
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

using tt::ProgramLoginTest;
// Runs the shared sign-in tests against this program's login. makeLogin builds a new window at
// each call, so no typed text carries over between them.
INSTANTIATE_TEST_SUITE_P(Lab, ProgramLoginTest,
                         ::testing::Values(tt::LoginProgram{
                             .name = "lab",
                             .makeLogin = [] { return std::make_unique<lab::frmLoginLab>(); },
                             .handOverRules = lab::labSignIn,
                             .module = Laboratory,
                             .otherModule = runtime::Module::OutPatient,
                             .executable = "TervianLab",
                             .loginWindow = "frmLoginLab",
                             .mainWindow = "frmMainLab",
                             .readsDiscount = false,
                             .escapeEndsAnywhere = false,
                             .shiftDateFormat = "dd/MM/yyyy HH:mm:ss",
                         }),
                         tt::programName);

TEST_F(LabShellTest, TheSignInKeepsTheDateWithItsTimeAndSetsTheCountingDate) {
    lab::frmLoginLab login;
    tt::FormDriver form(login);
    form.type("Txt_User", "LAB");
    form.type("Txt_Pass", "pass6");
    // Return pressed in the date field is what completes the sign-in here; no button is clicked.
    form.focus("dtpDate");
    form.press(Qt::Key_Return);
    EXPECT_EQ(loginContext().UserCode, 6) << "the login name matches in any case";
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    // The same day is kept in two forms: ShiftDate carries a midnight time after it, LoginDate is
    // the date alone.
    EXPECT_EQ(loginContext().ShiftDate, today + " 00:00:00");
    EXPECT_EQ(loginContext().LoginDate, today);
    EXPECT_EQ(lab::countingDate(), QDate::currentDate());
}

TEST_F(LabShellTest, MenuRightsAndTheEditionDecideWhatShows) {
    right(1, "mnuInvoice", 0, 1, 1);
    // The spaces and the lower case still match mnuInvoice. The row of order 1 has already hidden
    // it, so visible = 1 at order 2 changes nothing and the first case below expects it hidden.
    right(2, " mnuinvoice ", 1, 1, 2);  // a later row cannot show it again
    right(3, "mnuDueEntry", 1, 0, 3);
    right(4, "mnuFormMaster", 0, 0, 4);  // not governed
    right(5, "mnuBackUp", 0, 0, 5);
    right(6, "mnuTools", 0, 0, 6);
    // An empty name and a name no menu item has must both be passed over without disturbing the
    // other rows.
    right(7, "", 0, 0, 7);
    right(8, "mnuNoSuchMenu", 0, 0, 8);
    struct Case {
        qint32 user;
        bool standAlone;
        const char* item;
        bool visible;
        bool enabled;
    };
    // User 6 follows the rows, while user 1 is held back only by the edition. For mnuTools, user 6
    // has 0 and 0: the stand-alone edition shows it again but leaves it disabled, and the suite
    // hides it for both users.
    const Case cases[] = {
        {6, true, "mnuInvoice", false, true},    {6, true, "mnuDueEntry", true, false},
        {6, true, "mnuResultEntry", true, true},  {6, true, "mnuFormMaster", true, true},
        {6, true, "mnuBackUp", false, false},     {6, true, "mnuTools", true, false},
        {6, true, "mnuOtherLab", true, true},     {6, false, "mnuTools", false, false},
        {6, false, "mnuOtherLabPayment", false, true}, {1, true, "mnuInvoice", true, true},
        {1, true, "mnuTools", true, true},        {1, false, "mnuTools", false, true},
        {1, false, "mnuOtherLab", false, true},   {1, false, "mnuMaster", true, true},
    };
    for (const Case& c : cases) {
        // User and edition are set before the window is built, because its items are examined
        // straight after construction.
        loginContext().UserCode = c.user;
        lab::labContext().StandAloneLab = c.standAlone;
        lab::frmMainLab main;
        QAction* action = main.item(c.item);
        ASSERT_TRUE(action) << c.item;
        EXPECT_EQ(action->isVisible(), c.visible) << c.item << " user " << c.user << " stand-alone " << c.standAlone;
        // An item whose window is not built yet is off whatever its rights say.
        QString form;
        // Looks up the window the item opens. An item with no entry or no form name leaves this
        // empty and counts as built, so its rights alone decide whether it is enabled.
        for (const runtime::MenuEntry& e : lab::labMenu().menu)
            if (e.name == c.item)
                form = e.opening.formName;
        const bool built = form.isEmpty() || ui::FormRegistry::has(form);
        if (c.visible) {  // a hidden action reports itself off
            EXPECT_EQ(action->isEnabled(), c.enabled && built) << c.item << " user " << c.user;
        }
    }

    // Without any row the menus of the bar hide; the stand-alone edition shows Tools again.
    db().exec("DELETE FROM USERMENURIGHTS");
    // The last case left user 1 logged in, whom missing rows do not limit, so the check goes back
    // to user 6.
    loginContext().UserCode = 6;
    for (bool standAlone : {true, false}) {
        lab::labContext().StandAloneLab = standAlone;
        lab::frmMainLab main;
        for (const char* menu : {"mnuMaster", "mnuTransactions", "mnuReports"})
            EXPECT_FALSE(main.item(menu)->isVisible()) << menu;
        EXPECT_EQ(main.item("mnuTools")->isVisible(), standAlone);
        EXPECT_TRUE(main.item("mnuExit")->isVisible());
    }
}

TEST_F(LabShellTest, TheStatusBarAndTheCountersOfTheWorkingDate) {
    loginContext().UserCode = 1;
    loginContext().UserName = "Anu";
    loginContext().ShiftCode = 2;
    loginContext().ShiftDate = "09/03/2026";
    lab::frmMainLab main;
    EXPECT_EQ(main.panelText(1), "Company Name") << "no company row keeps the design text";
    EXPECT_EQ(main.panelText(2), "Anu");
    EXPECT_EQ(main.panelText(3), "Second Shift");
    // Of the login values set here, only the YearCode from SetUp is 3.
    EXPECT_EQ(main.panelText(4), "3");
    EXPECT_TRUE(main.counterTimer()->isActive()) << "the counters refresh";
    // The window lives on the stack, so the pointer is cleared again before the test ends;
    // otherwise the login context would keep the address of a destroyed window. The timer's
    // handler is called directly to avoid waiting for a tick.
    loginContext().MainWindow = &main;
    main.Timer1_Timer();
    EXPECT_EQ(main.findChild<QLabel*>("lblRegCount")->text(), "Test Registered : 0");
    loginContext().MainWindow = nullptr;
}

// Runs before any test registers the stand-alone edition's windows in this process.
TEST_F(LabShellTest, TheSuiteEditionCarriesNoneOfTheLeftOutWindows) {
    lab::registerLabForms(lab::Edition::Suite);
    for (const char* form : {"frmCommMaster", "frmBackup", "frmBackUp", "frmRestore", "frmLabCompany", "TestReorder",
                             "frmPreFormat", "frmUser", "frmFormRights", "frmUserAction"})
        EXPECT_FALSE(ui::FormRegistry::has(form)) << form;
    for (const char* form : {"frmLabDoctor", "frmGeneralSetting", "frmLabAdmin", "frmReportSetting", "frmCompInf"})
        EXPECT_TRUE(ui::FormRegistry::has(form)) << form;
    // Registration adds to what is already there, so the absences had to be checked first.
    // frmBackup, missing above, is now found.
    lab::registerLabForms(lab::Edition::StandAlone);
    EXPECT_TRUE(ui::FormRegistry::has("frmBackup"));
    EXPECT_TRUE(ui::FormRegistry::has("TestReorder"));
}

// The doctor master used to be greyed in the suite's laboratory program: its menu item
// and toolbar button open frmdoctor, which that edition did not register.
TEST_F(LabShellTest, BothEditionsOpenTheDoctorMasterFromTheMenuAndTheToolbar) {
    loginContext().UserCode = 1;
    for (const lab::Edition edition : {lab::Edition::Suite, lab::Edition::StandAlone}) {
        const bool standAlone = edition == lab::Edition::StandAlone;
        SCOPED_TRACE(standAlone ? "Pathlex" : "TervianLab");
        // Without clearing, windows registered earlier in the process could make the doctor master
        // available and hide its absence from the edition under test.
        ui::FormRegistry::clear();
        lab::registerLabForms(edition);
        lab::labContext().StandAloneLab = standAlone;
        for (const bool byToolbar : {false, true}) {
            // A new main window for each way of opening, so the doctor master found below can only
            // come from this trigger.
            lab::frmMainLab main;
            main.show();
            QAction* opener = byToolbar ? main.button("DoctorMaster") : main.item("mnuDoctorMaster");
            ASSERT_TRUE(opener);
            EXPECT_TRUE(opener->isVisible());
            EXPECT_TRUE(opener->isEnabled());
            // Drops earlier messages, so that one shown in place of the window is caught right
            // after the trigger.
            messages.clear();
            opener->trigger();
            EXPECT_TRUE(messages.shown().empty()) << messages.texts().join('|').toStdString();
            auto* doctor = main.findChild<masters::frmdoctor*>();
            ASSERT_TRUE(doctor) << (byToolbar ? "the toolbar button" : "the menu item") << " opened no doctor master";
            // Laid out for the laboratory: its IC charges, no visiting hours.
            EXPECT_FALSE(doctor->findChild<QWidget*>("cmdchangeICcharge")->isHidden());
            // isHidden tells whether the widget itself was hidden, whatever the state of its
            // parents.
            EXPECT_TRUE(doctor->findChild<QWidget*>("Frm_Appoint")->isHidden());
            delete doctor;
        }
    }
}
