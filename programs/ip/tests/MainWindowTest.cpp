/*
 * Runs the shared main window tests on the inpatient program and adds tests for what is particular
 * to it: report numbers, the insurance switch, blocking and shortcuts, and the admission counter.
 * ipMain() describes the program to the fixture, and its prepare step registers plain forms in
 * place of the real windows. When such a form is made it notes the program state in seen(), which
 * the tests read after triggering an item. That record is one static object, so prepare has to
 * empty it.
 */
#include "programs/ip/IpMenu.h"
#include "programs/ip/frmMainIP.h"

#include "platform/ui/Form.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "testing/ProgramMainWindow.h"
#include "testing/TestMain.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;
using runtime::MenuEntry;
using runtime::ToolEntry;

namespace {

// How each window the main window opened saw the program's values.
struct Seen {
    // Starts at -1, so a report form that was never made cannot be mistaken for one that saw 0,
    // the value the state goes back to.
    qint16 reportType = -1;  // as the report form saw it
    // Keyed by form name; a second opening of the same form replaces the first note, so a test
    // reads the latest one.
    QHash<QString, bool> insuranceMode;
};
// A function static, because the callback given to registerStandIns() runs later, when a form is
// made, and needs a record that is still alive then.
Seen& seen() {
    static Seen s;
    return s;
}

// Every window of the table as a plain form that notes what it saw when it was made.
void registerForms() {
    tt::registerStandIns(ip::ipMenu(), [](ui::Form& form) {
        if (form.objectName() == "frmReports")
            seen().reportType = runtime::programState().ReportType;
        seen().insuranceMode.insert(form.objectName(), runtime::programState().InsuranceMode);
    });
}

tt::MainWindowProgram ipMain() {
    // A null value, standing for an empty database cell in the rights rows below.
    const QVariant none;
    // Each menuRights case holds a title, the rights rows as item name, visible flag and enabled
    // flag, and the state expected of some items. For example {" mnubedmaster ", 1, 0} must leave
    // mnuBedMaster "shown,off", so the name is matched without regard to case or outer spaces.
    return {
        .name = "ip",
        .makeMain = [] { return std::make_unique<ip::frmMainIP>(); },
        .menu = ip::ipMenu,
        .prepare =
            [] {
                registerForms();
                seen() = {};
                // Day first: 9 March 2026. The counter test below expects this same text as
                // ShiftDate and dates its admissions by it.
                loginContext().LoginDate = "09/03/2026";
            },
        .module = runtime::Module::InPatient,
        .otherModule = runtime::Module::Pharmacy,
        .mainWindow = "frmMainIP",
        .caption = "Tervian IP",
        .messageTitle = "Tervian IP",
        .companyTable = "Gen_Company",
        .otherModulesItem = "mnuWardMaster",
        .menuRights =
            {
                {"no rows: only Exit",
                 {},
                 {{"mnuMaster", "hidden"}, {"mnuTransactions", "hidden"}, {"mnuReports", "hidden"}, {"mnuExit", "shown"}}},
                {"a hidden menu hides all of it",
                 {{"mnuTransactions", 0, 1}, {"mnuFinalBill", 1, 1}},
                 {{"mnuTransactions", "hidden"}, {"mnuMaster", "shown"}, {"mnuReports", "shown"}}},
                {"visible but disabled",
                 {{" mnubedmaster ", 1, 0}, {"mnuConsolidatedReportServicesIP", 1, 0}},
                 {{"mnuBedMaster", "shown,off"}, {"mnuConsolidatedReportServicesIP", "shown,off"},
                  {"mnuWardMaster", "shown"}}},
                {"two rows: the first that hides wins, else the later decides",
                 {{"mnuBedStatus", 0, 1}, {"mnuBedStatus", 1, 1}, {"mnuBillStatus", 1, 0}, {"mnuBillStatus", 1, 1}},
                 {{"mnuBedStatus", "hidden"}, {"mnuBillStatus", "shown"}}},
                {"unknown, empty, ungoverned and other modules' names change nothing",
                 {{"mnuNoSuchItem", 0, 0}, {"", 0, 0}, {none, 0, 0}, {"mnuExit", 0, 0}, {"mnuline3", 0, 0}},
                 {{"mnuExit", "shown"}, {"mnuMaster", "shown"}, {"mnuTransactions", "shown"}}},
                {"an empty flag counts as 0",
                 {{"mnuCaseSheet", none, 1}, {"mnuEnquiry", 1, none}},
                 {{"mnuCaseSheet", "hidden"}, {"mnuEnquiry", "shown,off"}}},
            },
        .windowButton = "FinalBill",
        .window = "frmIPFinalBill",
        .windowItem = "mnuFinalBill",
        .raiseOpenWindowOnModal = true,
        .exitKeepsOpenWindows = true,
        // Every window's right is asked under the window's own name.
        .afterCommand = [](const QString&, const runtime::MenuOpening& opening,
                           bool) { EXPECT_EQ(opening.rightsName, opening.formName); },
    };
}

// A suite name of its own, so the tests below run for this program only while using the shared
// fixture.
class IpMainWindowTest : public tt::ProgramMainWindowTest {};

}  // namespace

using tt::ProgramMainWindowTest;
INSTANTIATE_TEST_SUITE_P(Ip, ProgramMainWindowTest, ::testing::Values(ipMain()), tt::programName);
// A parameterised suite runs only where it is instantiated, so the program's own suite needs this
// line beside the shared one.
INSTANTIATE_TEST_SUITE_P(Ip, IpMainWindowTest, ::testing::Values(ipMain()), tt::programName);

TEST_P(IpMainWindowTest, ReportNumbersAndTheInsuranceSwitch) {
    loginContext().UserCode = 1;
    ip::frmMainIP main;
    main.item("mnuServiceChargesListTotal")->trigger();
    EXPECT_EQ(seen().reportType, 11);
    EXPECT_EQ(runtime::programState().ReportType, 0) << "set back when the report form closed";
    main.item("mnuServiceChargesListIndividual")->trigger();
    EXPECT_EQ(seen().reportType, 22);
    main.item("mnuNextConsulatingReport")->trigger();
    EXPECT_EQ(seen().reportType, 53);

    // The four document items work on the hospital's own admissions; the others and the
    // toolbar leave the switch as it is.
    for (const MenuEntry& e : ip::ipMenu().menu) {
        if (e.kind != MenuEntry::Kind::Item)
            continue;
        // Switched on again before each item, since an item that clears it would otherwise decide
        // the result of the next.
        runtime::programState().InsuranceMode = true;
        main.item(e.name)->trigger();
        const bool clears = QStringList{"mnuIPAdmission", "mnuAdvanceReceiptEntry", "mnuChargesEntry", "mnuFinalBill"}
                                .contains(e.name);
        // After mnuFinalBill the noted value must be false, after mnuEnquiry true. A form that was
        // never made reads as false, so for the items that keep the switch this also proves that
        // their window opened.
        EXPECT_EQ(seen().insuranceMode.value(e.opening.formName), !clears) << e.name.toStdString();
        // A window opened without blocking is still there after trigger(); it is deleted so that a
        // later item naming the same form makes a new one, which notes the switch afresh.
        if (QWidget* open = main.findChild<QWidget*>(e.opening.formName))
            delete open;
    }
    // The toolbar's admission button must leave the switch on, where the menu item mnuIPAdmission
    // clears it.
    runtime::programState().InsuranceMode = true;
    main.Toolbar2_ButtonClick("IPAdmission");
    EXPECT_TRUE(seen().insuranceMode.value("FrmIPAdmission"));
}

TEST_P(IpMainWindowTest, MastersOpenWithoutBlockingAndTheShortcutsRunTheirItems) {
    // The masters and the toolbar show their window without blocking, the rest modally.
    for (const MenuEntry& e : ip::ipMenu().menu)
        if (e.kind == MenuEntry::Kind::Item) {
            // One comparison covers both directions: an item under mnuMaster must not be modal,
            // and an item under another parent must be.
            EXPECT_EQ(e.opening.show == runtime::ShowAs::Modal, e.parent != "mnuMaster") << e.name.toStdString();
        }
    for (const ToolEntry& t : ip::ipMenu().toolbar)
        if (t.kind == ToolEntry::Kind::Opens) {
            EXPECT_EQ(t.opening.show, runtime::ShowAs::Modeless) << t.key.toStdString();
        }

    ip::frmMainIP main;
    const std::pair<const char*, QKeySequence> shortcuts[] = {
        {"mnuIPAdmission", QKeySequence(Qt::CTRL | Qt::Key_I)}, {"mnuAdvanceReceiptEntry", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"mnuEnquiry", QKeySequence(Qt::CTRL | Qt::Key_E)},     {"mnuBillStatus", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"mnuFinalBill", QKeySequence(Qt::CTRL | Qt::Key_F)},   {"mnuDischargeSummary", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"mnuMedicalCertificate", QKeySequence(Qt::CTRL | Qt::Key_M)},
    };
    for (const auto& [name, keys] : shortcuts)
        EXPECT_EQ(main.item(name)->shortcut(), keys) << name;
}

TEST_P(IpMainWindowTest, TheAdmissionCounterOfTheWorkingDate) {
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
    const auto admit = [&](int no, const QDate& day) {
        db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, Shiftdate) VALUES (1, 3, ?, ?)",
                  {no, day});
    };
    // Two admissions on the working date and one the day before, so a count of 2 proves that the
    // date is applied; without it the label would show 3.
    admit(1, QDate(2026, 3, 9));
    admit(2, QDate(2026, 3, 9));
    admit(3, QDate(2026, 3, 8));
    ip::frmMainIP main;
    loginContext().MainWindow = &main;
    EXPECT_EQ(loginContext().ShiftDate, "09/03/2026") << "the working date of the run";
    auto* admissions = main.findChild<QLabel*>("lblAdmissioncount");
    EXPECT_EQ(admissions->text(), "Admission count") << "no count before the first tick";
    auto* timer = main.findChild<QTimer*>("Timer1");
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_TRUE(timer->isActive());
    // The tick is called directly, so the test does not wait out the 5000 milliseconds.
    main.Timer1_Timer();
    EXPECT_EQ(admissions->text(), "Admission Count    : 2");

    // Without the table the next tick fails. The failure must be logged once, show no message and
    // leave the timer running, so that a passing fault neither interrupts the user nor ends the
    // counter.
    db().exec("DROP TABLE IP_Admission");
    main.Timer1_Timer();
    EXPECT_EQ(logged("Timer1_Timer"), 1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(messages.shown().empty());
    // The window lives on this function's stack, so the shared context must let go of it before
    // the test returns.
    loginContext().MainWindow = nullptr;
}
