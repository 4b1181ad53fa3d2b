#include "programs/insurance/InsMenu.h"
#include "programs/insurance/frmMainINS.h"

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
using runtime::ProgramState;
using runtime::ToolEntry;

namespace {

// The switches each window the main window opened was made under.
struct Seen {
    // Keyed by the form's object name, so a second window of the same name overwrites the first
    // one's switches.
    QHash<QString, ProgramState> state;
};
// One record for the whole test process, built at first use. It outlives a single test, which is
// why the hooks in insMain() empty it.
Seen& seen() {
    static Seen s;
    return s;
}

// Every window of the table as a plain form that notes the switches it was made under.
void registerForms() {
    // The callback stores a copy of the switches, so what the program changes after the form is
    // made does not alter the record.
    tt::registerStandIns(ins::insMenu(),
                         [](ui::Form& form) { seen().state.insert(form.objectName(), runtime::programState()); });
}

// One expected command. The name decides where it is looked up: those starting with "mnu" are menu
// items, the others toolbar keys.
struct Command {
    const char* name;  // a menu item, or a toolbar key
    const char* caption;
    QKeySequence shortcut;
    const char* rights;
    const char* form;
    // modal is the way the window is shown. The other three are the values expected in
    // InsuranceMode, IsInsuranceRegistration and IsFollowUpRegistration when the command is the
    // first one of a run.
    bool modal, insurance, insuranceRegistration, followUp;
};

// Every item and button that opens a window, with the switches its window sees.
const std::vector<Command>& commands() {
    // An empty sequence compares equal to the shortcut of an action that has none, so these rows
    // also prove that no shortcut was set.
    const QKeySequence none;
    // Menu and toolbar rows for the same window may differ. Registration and FollowUP are modal
    // from both, while the other buttons open without blocking. The IPBilling button leads to
    // frmIPFinalBill, but the item mnuIPBilling leads to frmIPChargesEntry.
    static const std::vector<Command> all = {
        {"mnuCategoryMaster", "&Category Master", none, "frmInsCmpCategory", "frmInsCmpCategory", true, false, false, false},
        {"mnuCompanyMaster", "&Company Master", none, "frmInsCompany", "frmInsCompany", true, false, false, false},
        {"mnuServiceHeads", "&Service Heads", none, "frmInsChargesSetup", "frmInsChargesSetup", true, false, false, false},
        {"mnuLabTestMaster", "&Lab Test Master", none, "frmInsTestmaster", "frmInsTestmaster", true, false, false, false},
        {"mnuTestDetailsDownLoadFromLab", "&Test Details DownLoad From Lab", none, "frmInsTestsetupDownload",
         "frmInsTestsetupDownload", true, false, false, false},
        {"mnuRegistration", "&Registration", QKeySequence("Ctrl+R"), "FrmRegistration", "FrmRegistration", true, true,
         true, false},
        {"mnuFollowUp", "&Follow-Up", QKeySequence("Ctrl+F"), "FrmRegistration", "FrmRegistration", true, true, true, true},
        {"mnuAdmission", "&Admission", QKeySequence("Ctrl+A"), "FrmIPAdmission", "FrmIPAdmission", true, true, false, false},
        {"mnuIPBilling", "&IP Billing", none, "frmIPChargesEntry", "frmIPChargesEntry", true, true, false, false},
        {"mnuReceiptEntry", "&Receipt Entry", none, "frmIPReceipt", "frmIPReceipt", true, true, false, false},
        {"mnuFinalBilling", "&Final Billing", none, "frmIPFinalBill", "frmIPFinalBill", true, true, false, false},
        {"CategoryMaster", "Category Master", none, "frmInsCmpCategory", "frmInsCmpCategory", false, false, false, false},
        {"CompanyMaster", "Company Master", none, "frmInsCompany", "frmInsCompany", false, false, false, false},
        {"ServiceHeads", "Service Heads", none, "frmInsChargesSetup", "frmInsChargesSetup", false, false, false, false},
        {"LabTestMaster", "Lab Test Master", none, "frmInsTestmaster", "frmInsTestmaster", false, false, false, false},
        {"DownloadLab", "Download Lab", none, "frmInsTestsetupDownload", "frmInsTestsetupDownload", false, false, false,
         false},
        {"Registration", "Registration", none, "FrmRegistration", "FrmRegistration", true, true, true, false},
        {"FollowUP", "Follow UP", none, "FrmRegistration", "FrmRegistration", true, true, true, true},
        {"Admission", "Admission", none, "FrmIPAdmission", "FrmIPAdmission", false, true, false, false},
        {"IPBilling", "IP Billing", none, "frmIPFinalBill", "frmIPFinalBill", false, true, false, false},
        {"ReceiptEntry", "Receipt Entry", none, "frmIPReceipt", "frmIPReceipt", false, true, false, false},
        {"FinalBilling", "Final Billing", none, "frmIPFinalBill", "frmIPFinalBill", false, true, false, false},
    };
    // The list is static, so the pointers commandNamed() hands out stay valid for the whole run.
    return all;
}

// Searches in list order with an exact, case-sensitive match. A name that is not listed gives
// null, which the caller has to test before use.
const Command* commandNamed(const QString& name) {
    for (const Command& c : commands())
        if (name == c.name)
            return &c;
    return nullptr;
}

// Builds the description the shared main-window tests run on; both suites below call it for a copy
// of their own.
tt::MainWindowProgram insMain() {
    // A null QVariant, used as the item name of a rights row to show that a row without a name
    // changes nothing.
    const QVariant none;
    const QStringList masters = {"mnuCategoryMaster", "mnuCompanyMaster", "mnuServiceHeads", "mnuLabTestMaster",
                                 "mnuTestDetailsDownLoadFromLab"};
    // In a rights row the first number is visible and the second enabled: {"mnuFollowUp", 1, 0} is
    // expected as "shown,off". With two rows for one item, 0,1 then 1,1 leaves mnuAdmission
    // hidden, while 1,0 then 1,1 leaves mnuIPBilling shown and enabled.
    return {
        .name = "ins",
        .makeMain = [] { return std::make_unique<ins::frmMainINS>(); },
        .menu = ins::insMenu,
        .prepare =
            [] {
                registerForms();
                seen() = {};
                // Day, month, year: 9 March 2026. The counter test below relies on this working
                // date for its rows and its expected login date.
                loginContext().ShiftDate = "09/03/2026";
            },
        .module = runtime::Module::Insurance,
        .otherModule = runtime::Module::InPatient,
        .mainWindow = "frmMainINS",
        .caption = "Tervian INS",
        .messageTitle = "Tervian INS",
        .companyTable = "Gen_Company",
        .otherModulesItem = "mnuRegistration",
        .menuRights =
            {
                {"no rows: only Exit",
                 {},
                 {},
                 {{"mnuMaster", "hidden"}, {"mnuTransactions", "hidden"}, {"mnuExit", "shown"}}},
                {"a hidden Master hides its five items",
                 {{"mnuMaster", 0, 1}, {"mnuCategoryMaster", 1, 1}, {"mnuCompanyMaster", 1, 1}},
                 {},
                 {{masters[0], "hidden"}, {masters[1], "hidden"}, {masters[2], "hidden"}, {masters[3], "hidden"},
                  {masters[4], "hidden"}, {"mnuTransactions", "shown"}, {"mnuRegistration", "shown"}}},
                {"visible but disabled",
                 {{"mnuFollowUp", 1, 0}, {"mnuServiceHeads", 1, 0}},
                 {},
                 {{"mnuFollowUp", "shown,off"}, {"mnuServiceHeads", "shown,off"}, {"mnuRegistration", "shown"}}},
                {"two rows: the first that hides wins, else the later decides",
                 {{"mnuAdmission", 0, 1}, {"mnuAdmission", 1, 1}, {"mnuIPBilling", 1, 0}, {"mnuIPBilling", 1, 1},
                  {"mnuReceiptEntry", 1, 1}, {"mnuReceiptEntry", 0, 1}},
                 {},
                 {{"mnuAdmission", "hidden"}, {"mnuIPBilling", "shown"}, {"mnuReceiptEntry", "hidden"}}},
                {"other case and blanks name the item",
                 {{"  MNUFINALBILLING ", 1, 0}, {"mnulabtestmaster", 0, 1}},
                 {},
                 {{"mnuFinalBilling", "shown,off"}, {"mnuLabTestMaster", "hidden"}}},
                {"empty, unknown, ungoverned and other modules' names change nothing",
                 {{"", 0, 0}, {none, 0, 0}, {"mnuNoSuchItem", 0, 0}, {"mnuExit", 0, 0}, {"mnuLine2", 0, 0}},
                 {},
                 {{"mnuExit", "shown"}, {"mnuMaster", "shown"}, {"mnuTransactions", "shown"},
                  {"mnuRegistration", "shown"}}},
            },
        .windowButton = "FinalBilling",
        .window = "frmIPFinalBill",
        .windowItem = "mnuFinalBilling",
        .raiseOpenWindowOnModal = true,
        .exitKeepsOpenWindows = true,
        // Each opening starts from a fresh run: the first one sets the switches too.
        .beforeCommand =
            [](const QString&) {
                // InsuranceMode is not set back after an opening. Without this reset a
                // registration tried earlier would make a later master see true where its row
                // expects false.
                runtime::programState() = {};
                // Emptied so that a window found in the record afterwards must have been made by
                // this very command.
                seen() = {};
            },
        .afterCommand =
            [](const QString& command, const runtime::MenuOpening& opening, bool opened) {
                const Command* c = commandNamed(command);
                // A failed ASSERT returns from this hook only, which is enough to keep the null
                // pointer from being used below.
                ASSERT_TRUE(c) << "a command of the table the cases do not list";
                if (!opened) {
                    // The record was emptied before the command, so one entry here would mean a
                    // window was made in spite of the refusal.
                    EXPECT_TRUE(seen().state.isEmpty()) << "nothing opens";
                    EXPECT_FALSE(runtime::programState().InsuranceMode) << "a refusal sets nothing";
                    return;
                }
                // Needed before value(), which returns a default ProgramState for a missing name
                // and could then pass for rows that expect false.
                ASSERT_TRUE(seen().state.contains(opening.formName));
                // value() returns a copy; binding it to a const reference keeps that copy alive to
                // the end of the hook.
                const ProgramState& saw = seen().state.value(opening.formName);
                // These are the switches as the window found them while being made, so setting
                // them only after the form exists would fail here.
                EXPECT_EQ(saw.InsuranceMode, c->insurance);
                EXPECT_EQ(saw.IsInsuranceRegistration, c->insuranceRegistration);
                EXPECT_EQ(saw.IsFollowUpRegistration, c->followUp);
                EXPECT_FALSE(saw.IsShortRegistration);
                // Read from the live state after the command is over, unlike the checks above,
                // which read the noted copy.
                EXPECT_EQ(runtime::programState().InsuranceMode, c->insurance) << "never set back";
            },
    };
}

// A separate fixture type keeps the cases below out of the shared suite, which would otherwise
// gain tests that only fit this program.
class InsMainWindowTest : public tt::ProgramMainWindowTest {};

}  // namespace

using tt::ProgramMainWindowTest;
// The macro builds identifiers from the suite name, so it needs the unqualified name that the
// using line above provides.
INSTANTIATE_TEST_SUITE_P(Ins, ProgramMainWindowTest, ::testing::Values(insMain()), tt::programName);
// A derived fixture does not inherit the instantiation of its base; without this line the cases
// below would have no parameter to run with.
INSTANTIATE_TEST_SUITE_P(Ins, InsMainWindowTest, ::testing::Values(insMain()), tt::programName);

// Works in two directions: the count shows that the table has no more and no fewer opening
// commands than the list, then each listed command is compared with its action and its table
// entry.
TEST_P(InsMainWindowTest, EveryItemAndButtonHasItsCaptionShortcutRightAndWindow) {
    ins::frmMainINS main;
    int opening = 0;
    // Each comparison adds 0 or 1. Entries without a form name are left out, so only commands that
    // lead to a window count towards the 22 listed ones.
    for (const MenuEntry& e : ins::insMenu().menu)
        opening += e.kind == MenuEntry::Kind::Item && !e.opening.formName.isEmpty();
    for (const ToolEntry& t : ins::insMenu().toolbar)
        opening += t.kind == ToolEntry::Kind::Opens && !t.opening.formName.isEmpty();
    EXPECT_EQ(size_t(opening), commands().size()) << "every command that opens a window is listed";
    for (const Command& c : commands()) {
        SCOPED_TRACE(c.name);
        // Chooses between item() and button(), and between the two table searches below, since a
        // menu item and a button are held in different lists.
        const bool menu = QString::fromLatin1(c.name).startsWith("mnu");
        QAction* action = menu ? main.item(c.name) : main.button(c.name);
        ASSERT_TRUE(action);
        // A button carries its caption as tool tip, a menu item as its text, including the & that
        // marks the access key.
        EXPECT_EQ(menu ? action->text() : action->toolTip(), c.caption);
        EXPECT_EQ(action->shortcut(), c.shortcut);
        // Hides the counter of the same name inside the loop. If neither search finds the command
        // it stays as constructed, and the comparisons below are made against that.
        runtime::MenuOpening opening;
        for (const MenuEntry& e : ins::insMenu().menu)
            if (menu && e.name == c.name)
                opening = e.opening;
        for (const ToolEntry& t : ins::insMenu().toolbar)
            if (!menu && t.key == c.name)
                opening = t.opening;
        EXPECT_EQ(opening.rightsName, c.rights);
        EXPECT_EQ(opening.formName, c.form);
        EXPECT_EQ(opening.show == runtime::ShowAs::Modal, c.modal);
    }

    // A master opened after a registration leaves the switch on.
    loginContext().UserCode = 1;
    // A second window, made after the user code is set, so that the commands are triggered for
    // user 1.
    ins::frmMainINS opened;
    opened.item("mnuRegistration")->trigger();
    opened.item("mnuCompanyMaster")->trigger();
    // The list expects false for mnuCompanyMaster on a fresh run. Here it follows a registration
    // in the same run with no reset between them, so the same master sees true.
    EXPECT_TRUE(seen().state.value("frmInsCompany").InsuranceMode);
    EXPECT_TRUE(runtime::programState().InsuranceMode);
}

TEST_P(InsMainWindowTest, IPBillingOpensTheFinalBillToo) {
    loginContext().UserCode = 1;
    ins::frmMainINS main;
    main.Toolbar2_ButtonClick("FinalBilling");
    main.Toolbar2_ButtonClick("IPBilling");  // the same final bill
    // Two different buttons name one window, so the second click must reuse the form the first one
    // made instead of adding a child with the same name.
    EXPECT_EQ(main.findChildren<QWidget*>("frmIPFinalBill").size(), 1) << "each window once";
    // An empty error table shows that the second click was no hidden failure that merely left one
    // window behind.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
}

TEST_P(InsMainWindowTest, TheLabBillingButtonIsIdle) {
    loginContext().UserCode = 1;
    ins::frmMainINS main;
    EXPECT_FALSE(main.button("LabBilling")->isEnabled());
    EXPECT_EQ(main.button("LabBilling")->toolTip(), "Lab Billing");
    // Calls the handler directly, past the disabled action, so the handler itself has to ignore
    // this key and neither open a window nor show a message.
    main.Toolbar2_ButtonClick("LabBilling");
    EXPECT_TRUE(seen().state.isEmpty() && messages.shown().empty());
}

TEST_P(InsMainWindowTest, TheCountersFollowTheWorkingDate) {
    // Deliberately another day than the working date, so the check below can only pass if making
    // the main window replaces it with 09/03/2026.
    loginContext().LoginDate = "01/01/2026";
    {
        // Lives in its own block so that it is gone before the company row and the counted rows
        // are added.
        ins::frmMainINS main;
        EXPECT_EQ(main.panelText(1), "Company Name") << "an empty company table keeps the design text";
        EXPECT_EQ(loginContext().LoginDate, "09/03/2026") << "the working date of the run";
    }
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
    // The company and year are fixed at 1 and 3, so the rows differ only in number, day and
    // follow-up mark.
    const auto visit = [&](int no, const QDate& day, int followUp) {
        db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Shiftdate, IsFollowup) "
                  "VALUES (1, 3, ?, ?, ?)",
                  {no, day, followUp});
    };
    const auto admit = [&](int no, const QDate& day) {
        db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, Shiftdate) VALUES (1, 3, ?, ?)",
                  {no, day});
    };
    // On 9 March the registrations come to 1: visit 1 counts, visit 2 is a follow-up and visit 3
    // belongs to the next day. The admissions are one on the 9th and two on the 10th.
    visit(1, QDate(2026, 3, 9), 0);
    visit(2, QDate(2026, 3, 9), 1);
    visit(3, QDate(2026, 3, 10), 0);
    admit(1, QDate(2026, 3, 9));
    admit(2, QDate(2026, 3, 10));
    admit(3, QDate(2026, 3, 10));
    ins::frmMainINS main;
    loginContext().MainWindow = &main;
    auto* registrations = main.findChild<QLabel*>("lblRegCount");
    auto* admissions = main.findChild<QLabel*>("lblAdmissioncount");
    ASSERT_TRUE(main.findChild<QWidget*>("Picture1"));
    EXPECT_EQ(admissions->text(), "Admission count") << "no count before the first tick";
    auto* timer = main.findChild<QTimer*>("Timer1");
    // In milliseconds, so a tick comes every five seconds.
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_TRUE(timer->isActive());
    // The tick is called by hand, so the test neither waits for the timer nor depends on the event
    // loop.
    main.Timer1_Timer();
    const QString firstDay = admissions->text();
    EXPECT_TRUE(firstDay.endsWith(": 1")) << firstDay.toStdString();
    EXPECT_TRUE(registrations->text().endsWith(": 1")) << registrations->text().toStdString();
    // Only the working date changes, not the rows. The next tick must read the date afresh and
    // find admissions 2 and 3.
    loginContext().ShiftDate = "10/03/2026";
    main.Timer1_Timer();
    EXPECT_TRUE(admissions->text().endsWith(": 2")) << admissions->text().toStdString();

    // Makes the count query fail. The tick is expected to log this once, show no message and leave
    // the timer running for the next try.
    db().exec("DROP TABLE IP_Admission");
    main.Timer1_Timer();
    EXPECT_EQ(logged("Timer1_Timer"), 1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(messages.shown().empty());
}
