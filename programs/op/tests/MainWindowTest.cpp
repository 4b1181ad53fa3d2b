#include "programs/op/OpMenu.h"
#include "programs/op/appointments/frmGenerateApp.h"
#include "programs/op/frmMainOP.h"

#include "platform/ui/Form.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "testing/MenuRights.h"
#include "testing/ProgramMainWindow.h"
#include "testing/TestMain.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;
using tt::actionState;

namespace {

// Holds copies, because the program state changes again after a form was opened; ReportType, for
// one, is back at 0 once the report form is done.
struct Seen {
    qint16 reportType = -1;  // as the report form saw it
    runtime::ProgramState registration;
};
// One record for the whole test run, reached by both the form callbacks and the tests; it keeps
// its values from test to test until prepare clears it.
Seen& seen() {
    static Seen s;
    return s;
}

// Every window the main window opens, as a plain form that records what it saw.
void registerForms() {
    tt::registerStandIns(op::opMenu(), [](ui::Form& form) {
        if (form.objectName() == "frmReports")
            seen().reportType = runtime::programState().ReportType;
        if (form.objectName() == "FrmRegistration")
            seen().registration = runtime::programState();
    });
}

// In a rights row the first number shows or hides the item and the second enables or disables it.
// The row " mnuopbilling ", 1, 0 therefore leaves mnuOPBilling shown but off, which also proves
// that names match without regard to case or outer spaces. The two rows for mnuOPDiagnosis, hidden
// and then shown, leave it hidden.
tt::MainWindowProgram opMain() {
    const QVariant none;
    return {
        .name = "op",
        .makeMain = [] { return std::make_unique<op::frmMainOP>(); },
        .menu = op::opMenu,
        .prepare =
            [] {
                registerForms();
                // Puts reportType back to -1 and clears the flags, so no earlier test's state can
                // satisfy a check.
                seen() = {};
            },
        .module = runtime::Module::OutPatient,
        .otherModule = runtime::Module::InPatient,
        .mainWindow = "frmMainOP",
        .caption = "Tervian OP",
        .messageTitle = "Tervian OP",
        .companyTable = "Gen_Company",
        .otherModulesItem = "mnuCityMaster",
        .menuRights =
            {
                {"no rows: only Exit",
                 {},
                 {{"mnuMaster", "hidden"}, {"mnuTransactions", "hidden"}, {"mnuReports", "hidden"}, {"mnuExit", "shown"}}},
                {"the rows hide and disable exactly what they say",
                 {
                     {" mnuopbilling ", 1, 0},
                     {"mnuOPDiagnosis", 0, 1},
                     {"mnuOPDiagnosis", 1, 1},  // cannot bring a hidden item back
                     {"mnuOPDueEntry", 0, 0},   // not governed
                     {"mnuExit", 0, 0},         // not governed
                     {"mnuNoSuchItem", 0, 0},
                     {"", 0, 0},
                     {"mnuMaster", 0, 1},
                     {"mnuStateMaster", 1, 0},  // its menu is hidden, its own state still set
                     {"mnuCityMaster", 0, 0, runtime::Module::InPatient},       // another program's row
                     {"mnuAreaMaster", 0, 0, runtime::Module::OutPatient, 6},  // another user's row
                     {none, 0, 0},
                 },
                 {
                     {"mnuOPBilling", "shown,off"}, {"mnuOPDiagnosis", "hidden"},      {"mnuOPDueEntry", "shown"},
                     {"mnuExit", "shown"},          {"mnuMaster", "hidden"},           {"mnuStateMaster", "shown,off"},
                     {"mnuCityMaster", "shown"},    {"mnuAreaMaster", "shown"},        {"mnuTransactions", "shown"},
                     {"mnuReports", "shown"},       {"mnuDepartmentMaster", "hidden"}, {"mnuDateWise", "shown"},
                 }},
            },
        .windowButton = "OPBilling",
        .window = "frmOPBilling",
        .windowItem = "mnuOPBilling",
        .unreadableRightsHideMenus = false,  // the load ends with every menu still shown
        .raiseOpenWindowOnModal = false,
        .exitKeepsOpenWindows = true,
    };
}

// A fixture of its own keeps the tests below out of the shared suite while they still use its
// helpers; it needs its own instantiation to get a parameter.
class OpMainWindowTest : public tt::ProgramMainWindowTest {};

}  // namespace

using tt::ProgramMainWindowTest;
INSTANTIATE_TEST_SUITE_P(Op, ProgramMainWindowTest, ::testing::Values(opMain()), tt::programName);
INSTANTIATE_TEST_SUITE_P(Op, OpMainWindowTest, ::testing::Values(opMain()), tt::programName);

TEST_P(OpMainWindowTest, AFailingRowEndsTheLoadButTheWindowOpens) {
    addRow(1, {"mnuOPBilling", 1, 0});
    // The NULL in place of the show flag makes the load fail at this row: row 1 has been applied
    // by then, and row 3 is not reached.
    addRow(2, {"mnuEnquiry", QVariant(), 1});
    addRow(3, {"mnuPrescription", 0, 0});
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
    op::frmMainOP main;
    EXPECT_EQ(actionState(main.item("mnuOPBilling")), "shown,off");
    EXPECT_EQ(actionState(main.item("mnuPrescription")), "shown") << "a row after the failure was applied";
    EXPECT_EQ(main.panelText(1), "Company Name");
    EXPECT_EQ(main.panelText(2), "") << "the status bar was filled after the failure";
    EXPECT_EQ(logged("MDIForm_Load"), 1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_P(OpMainWindowTest, WithoutRowsTheToolbarStillOpensWithTheFormRight) {
    op::frmMainOP main;
    // The right is granted after the window is built, so it has to be looked up at the click.
    grant("frmState");
    main.Toolbar2_ButtonClick("StateMaster");
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_TRUE(main.findChild<QWidget*>("frmState")->isVisible());
}

TEST_P(OpMainWindowTest, TheRegistrationItemsSetTheirModeAndTheReportItemsTheirNumber) {
    loginContext().UserCode = 1;
    op::frmMainOP main;
    // Each opening overwrites the recorded state, so the checks come before the next item is
    // triggered.
    main.item("mnuFollowUpRegistration")->trigger();
    EXPECT_TRUE(seen().registration.IsFollowUpRegistration);
    EXPECT_FALSE(seen().registration.IsShortRegistration);
    main.item("mnuShortRegistration")->trigger();
    EXPECT_TRUE(seen().registration.IsShortRegistration);
    EXPECT_FALSE(seen().registration.IsFollowUpRegistration);
    // The toolbar button follows a short registration and must not inherit its mode.
    main.Toolbar2_ButtonClick("Registration");
    EXPECT_FALSE(seen().registration.IsShortRegistration || seen().registration.IsFollowUpRegistration
                 || seen().registration.IsInsuranceRegistration);
    EXPECT_EQ(modals.shown().last(), "FrmRegistration");

    main.item("mnuNewPatientBloodGroupWise")->trigger();
    // The form sees 8 while it opens, and the number is back at 0 afterwards, so it does not carry
    // over to a later opening.
    EXPECT_EQ(seen().reportType, 8);
    EXPECT_EQ(runtime::programState().ReportType, 0);
    EXPECT_TRUE(messages.shown().empty());
}

// The real forms are registered before the window is built, as an item is enabled only when the
// registry knows its form.
TEST_P(OpMainWindowTest, TheAppointmentItemsEnableWithTheirWindows) {
    // Every window of the menu is registered now; the appointment windows are the real ones.
    op::registerAppointmentForms();
    loginContext().UserCode = 1;
    op::frmMainOP main;
    EXPECT_EQ(actionState(main.item("mnuGenerateAppointment")), "shown");
    EXPECT_EQ(actionState(main.item("mnuAppointmentEntry")), "shown");
    EXPECT_TRUE(main.button("OPDueEntry")->isEnabled());
    EXPECT_TRUE(main.button("Calc")->isEnabled());
}

TEST_P(OpMainWindowTest, TheCountersFollowTheWorkingDate) {
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
    loginContext().ShiftDate = "09/03/2026";
    // Adds one registration row. A follow-up counts in its own label only, so the three rows of 9
    // March give 2 and 1, and the single row of 10 March gives 1 and 0.
    const auto visit = [&](int no, const QDate& day, int followUp) {
        db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Shiftdate, IsFollowup) "
                  "VALUES (1, 3, ?, ?, ?)",
                  {no, day, followUp});
    };
    visit(1, QDate(2026, 3, 9), 0);
    visit(2, QDate(2026, 3, 9), 0);
    visit(3, QDate(2026, 3, 9), 1);
    visit(4, QDate(2026, 3, 10), 0);
    op::frmMainOP main;
    loginContext().MainWindow = &main;
    auto* registrations = main.findChild<QLabel*>("lblRegCount");
    auto* followUps = main.findChild<QLabel*>("lblFollowupCount");
    EXPECT_EQ(registrations->text(), "Registration count") << "no count before the first tick";
    auto* timer = main.findChild<QTimer*>("Timer1");
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_TRUE(timer->isActive());

    // Called directly, so the test does not wait five seconds for a tick.
    main.Timer1_Timer();
    EXPECT_TRUE(registrations->text().endsWith(": 2")) << registrations->text().toStdString();
    EXPECT_TRUE(followUps->text().endsWith(": 1")) << followUps->text().toStdString();
    loginContext().ShiftDate = "10/03/2026";
    main.Timer1_Timer();
    EXPECT_TRUE(registrations->text().endsWith(": 1")) << registrations->text().toStdString();
    EXPECT_TRUE(followUps->text().endsWith(": 0")) << followUps->text().toStdString();

    // A failing count is logged and the timer goes on.
    db().exec("DROP TABLE Gtr_Registration");
    main.Timer1_Timer();
    EXPECT_EQ(logged("Timer1_Timer"), 1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(messages.shown().empty());
    // The context still points at a local window, so it is cleared before that window goes out of
    // scope.
    loginContext().MainWindow = nullptr;
}
