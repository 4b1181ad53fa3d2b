#include "programs/insurance/InsMenu.h"
#include "programs/insurance/frmMainINS.h"

#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "testing/MenuRights.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenuBar>
#include <QTimer>
#include <QToolBar>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;
using runtime::MenuEntry;
using runtime::ProgramState;

namespace {

// How each window the main window opened saw the program's switches.
struct Seen {
    QStringList opened;  // name, + ":modal" when shown through the modal hook
    QHash<QString, ProgramState> state;
};
Seen& seen() {
    static Seen s;
    return s;
}

// Every window of the table as a plain form that notes the switches it was made under.
void registerForms() {
    for (const QString& name : ins::insMenu().formNames())
        ui::FormRegistry::add(name, [name](QWidget* parent) {
            auto* form = new ui::Form(parent);
            form->setObjectName(name);
            seen().state.insert(name, runtime::programState());
            return form;
        });
}

class InsMainWindowTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        registerForms();
        seen() = {};
        runtime::programState() = {};
        modals.setHandler([](QDialog& dialog) {
            seen().opened << dialog.objectName() + ":modal";
            return int(QDialog::Rejected);
        });
        addUser(5, "clerk", "pass5", {8});
        loginContext().UserCode = 5;
        loginContext().UserName = "Clerk";
        loginContext().YearCode = 3;
        loginContext().ShiftCode = 2;
        loginContext().ShiftDate = "09/03/2026";
    }

    void menuRow(int code, const QVariant& name, const QVariant& visible, const QVariant& enabled, int module = 8) {
        tt::addMenuRight(db(), 5, code, name, visible, enabled, module);
    }
    void grant(const QString& form) { tt::grantForm(db(), 5, form); }
    int logged(const QString& procedure) { return tt::loggedErrors(db(), "frmMainINS", procedure); }
    // What the user sees of an item: hidden also when a menu above it is hidden.
    static QString state(const ins::frmMainINS& main, const QString& name) {
        for (QString at = name; !at.isEmpty();) {
            if (!main.item(at)->isVisible())
                return "hidden";
            const auto& menu = ins::insMenu().menu;
            const auto entry = std::find_if(menu.begin(), menu.end(), [&](const MenuEntry& e) { return e.name == at; });
            at = entry->parent;
        }
        return main.item(name)->isEnabled() ? "shown" : "shown,off";
    }

    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

TEST_F(InsMainWindowTest, MenuRightsHideAndDisableAsTheRowsSay) {
    const QVariant none;
    const QStringList masters = {"mnuCategoryMaster", "mnuCompanyMaster", "mnuServiceHeads", "mnuLabTestMaster",
                                 "mnuTestDetailsDownLoadFromLab"};
    const struct {
        const char* title;
        std::vector<std::tuple<QVariant, QVariant, QVariant>> rows;  // name, visible, enabled
        std::vector<std::pair<QString, const char*>> expected;
    } cases[] = {
        {"no rows: only Exit", {}, {{"mnuMaster", "hidden"}, {"mnuTransactions", "hidden"}, {"mnuExit", "shown"}}},
        {"a hidden Master hides its five items",
         {{"mnuMaster", 0, 1}, {"mnuCategoryMaster", 1, 1}, {"mnuCompanyMaster", 1, 1}},
         {{masters[0], "hidden"}, {masters[1], "hidden"}, {masters[2], "hidden"}, {masters[3], "hidden"},
          {masters[4], "hidden"}, {"mnuTransactions", "shown"}, {"mnuRegistration", "shown"}}},
        {"visible but disabled", {{"mnuFollowUp", 1, 0}, {"mnuServiceHeads", 1, 0}},
         {{"mnuFollowUp", "shown,off"}, {"mnuServiceHeads", "shown,off"}, {"mnuRegistration", "shown"}}},
        {"two rows: the first that hides wins, else the later decides",
         {{"mnuAdmission", 0, 1}, {"mnuAdmission", 1, 1}, {"mnuIPBilling", 1, 0}, {"mnuIPBilling", 1, 1},
          {"mnuReceiptEntry", 1, 1}, {"mnuReceiptEntry", 0, 1}},
         {{"mnuAdmission", "hidden"}, {"mnuIPBilling", "shown"}, {"mnuReceiptEntry", "hidden"}}},
        {"other case and blanks name the item", {{"  MNUFINALBILLING ", 1, 0}, {"mnulabtestmaster", 0, 1}},
         {{"mnuFinalBilling", "shown,off"}, {"mnuLabTestMaster", "hidden"}}},
        {"empty, unknown, ungoverned and other modules' names change nothing",
         {{"", 0, 0}, {none, 0, 0}, {"mnuNoSuchItem", 0, 0}, {"mnuExit", 0, 0}, {"mnuLine2", 0, 0}},
         {{"mnuExit", "shown"}, {"mnuMaster", "shown"}, {"mnuTransactions", "shown"}, {"mnuRegistration", "shown"}}},
    };
    int code = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        db().exec("DELETE FROM USERMENURIGHTS");
        db().exec("DELETE FROM MENUSMASTER");
        for (const auto& [name, visible, enabled] : c.rows)
            menuRow(++code, name, visible, enabled);
        menuRow(++code, "mnuRegistration", 0, 0, 2);  // another program's row
        ins::frmMainINS main;
        for (const auto& [name, want] : c.expected)
            EXPECT_EQ(state(main, name), want) << name.toStdString();
        // The toolbar is never governed by menu rights.
        for (QAction* button : main.shell().toolbar()->actions())
            EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
        EXPECT_EQ(logged("MDIForm_Load"), 0);
    }

    loginContext().UserCode = 1;  // sees every item whatever the rows say
    ins::frmMainINS main;
    for (const MenuEntry& e : ins::insMenu().menu) {
        if (e.kind != MenuEntry::Kind::Separator) {
            EXPECT_EQ(state(main, e.name), "shown") << e.name.toStdString();
        }
    }
}

TEST_F(InsMainWindowTest, RightsThatCannotBeReadHideTheMenusAndEndTheLoad) {
    menuRow(1, "mnuMaster", 1, 1);
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
    db().exec("DROP TABLE USERMENURIGHTS");
    loginContext().LoginDate = "01/01/2026";
    ins::frmMainINS main;
    EXPECT_FALSE(main.item("mnuMaster")->isVisible());
    EXPECT_FALSE(main.item("mnuTransactions")->isVisible());
    EXPECT_TRUE(main.item("mnuExit")->isVisible());
    EXPECT_EQ(main.panelText(1), "Company Name") << "the rest of the load is not applied";
    EXPECT_EQ(logged("MDIForm_Load"), 1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(InsMainWindowTest, EveryItemAndButtonAsksItsRightAndSetsTheSwitches) {
    menuRow(1, "mnuMaster", 1, 1);  // rows exist, so the menus stay
    const QKeySequence none;
    const struct {
        const char* name;  // a menu item, or a toolbar key
        const char* caption;
        QKeySequence shortcut;
        const char* rights;
        const char* form;
        bool modal, insurance, insuranceRegistration, followUp;
    } cases[] = {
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
    ins::frmMainINS main;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const bool menu = QString::fromLatin1(c.name).startsWith("mnu");
        QAction* action = menu ? main.item(c.name) : main.button(c.name);
        ASSERT_TRUE(action);
        EXPECT_EQ(menu ? action->text() : action->toolTip(), c.caption);
        EXPECT_EQ(action->shortcut(), c.shortcut);
        const auto run = [&] {
            if (menu)
                action->trigger();
            else
                main.Toolbar2_ButtonClick(c.name);
        };
        // Each opening starts from a fresh run: the first one sets the switches too.
        runtime::programState() = {};
        messages.clear();
        seen() = {};
        run();
        ASSERT_EQ(messages.texts(), QStringList{"Access Deneid"});
        EXPECT_EQ(messages.last().title, "Tervian INS");
        EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);
        EXPECT_TRUE(seen().opened.isEmpty() && seen().state.isEmpty()) << "nothing opens";
        EXPECT_FALSE(runtime::programState().InsuranceMode) << "a refusal sets nothing";

        grant(c.rights);
        messages.clear();
        run();
        EXPECT_TRUE(messages.shown().empty());
        ASSERT_TRUE(seen().state.contains(c.form));
        const ProgramState& saw = seen().state.value(c.form);
        EXPECT_EQ(saw.InsuranceMode, c.insurance);
        EXPECT_EQ(saw.IsInsuranceRegistration, c.insuranceRegistration);
        EXPECT_EQ(saw.IsFollowUpRegistration, c.followUp);
        EXPECT_FALSE(saw.IsShortRegistration);
        EXPECT_EQ(runtime::programState().InsuranceMode, c.insurance) << "never set back";
        if (c.modal) {
            EXPECT_EQ(seen().opened, QStringList{QString::fromLatin1(c.form) + ":modal"});
        } else {
            QWidget* open = main.findChild<QWidget*>(c.form);
            ASSERT_TRUE(open);
            EXPECT_TRUE(open->isVisible()) << "shown without blocking";
            EXPECT_TRUE(seen().opened.isEmpty());
            delete open;
        }
        db().exec("DELETE FROM FORMRIGHTS");
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);

    // A master opened after a registration leaves the switch on.
    loginContext().UserCode = 1;
    main.item("mnuRegistration")->trigger();
    main.item("mnuCompanyMaster")->trigger();
    EXPECT_TRUE(seen().state.value("frmInsCompany").InsuranceMode);
    EXPECT_TRUE(runtime::programState().InsuranceMode);
}

TEST_F(InsMainWindowTest, AnOpenWindowComesToTheFrontForItsModalItem) {
    loginContext().UserCode = 1;
    ins::frmMainINS main;
    main.Toolbar2_ButtonClick("FinalBilling");
    main.Toolbar2_ButtonClick("IPBilling");  // the same final bill
    EXPECT_EQ(main.findChildren<QWidget*>("frmIPFinalBill").size(), 1) << "each window once";
    main.item("mnuFinalBilling")->trigger();
    EXPECT_TRUE(seen().opened.isEmpty()) << "the open window is not shown a second time";
    EXPECT_TRUE(main.findChild<QWidget*>("frmIPFinalBill")->isVisible());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
}

TEST_F(InsMainWindowTest, CalculatorAndTheIdleLabBillingButton) {
    loginContext().UserCode = 1;
    ins::frmMainINS main;
    EXPECT_FALSE(main.button("LabBilling")->isEnabled());
    EXPECT_EQ(main.button("LabBilling")->toolTip(), "Lab Billing");
    main.Toolbar2_ButtonClick("LabBilling");
    EXPECT_TRUE(seen().state.isEmpty() && messages.shown().empty());

    db().exec("INSERT INTO SETTINGS (CalculatorProgram) VALUES ('/nonexistent/calculator')");
    main.Toolbar2_ButtonClick("Calc");
    EXPECT_EQ(logged("Toolbar2_ButtonClick"), 1) << "a calculator that does not start is logged";
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 1);
}

TEST_F(InsMainWindowTest, StatusBarAndCountersFollowTheWorkingDate) {
    loginContext().LoginDate = "01/01/2026";
    {
        ins::frmMainINS main;
        EXPECT_EQ(main.panelText(1), "Company Name") << "an empty company table keeps the design text";
        EXPECT_EQ(loginContext().LoginDate, "09/03/2026") << "the working date of the run";
    }
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
    const auto visit = [&](int no, const QDate& day, int followUp) {
        db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Shiftdate, IsFollowup) "
                  "VALUES (1, 3, ?, ?, ?)",
                  {no, day, followUp});
    };
    const auto admit = [&](int no, const QDate& day) {
        db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, Shiftdate) VALUES (1, 3, ?, ?)",
                  {no, day});
    };
    visit(1, QDate(2026, 3, 9), 0);
    visit(2, QDate(2026, 3, 9), 1);
    visit(3, QDate(2026, 3, 10), 0);
    admit(1, QDate(2026, 3, 9));
    admit(2, QDate(2026, 3, 10));
    admit(3, QDate(2026, 3, 10));
    ins::frmMainINS main;
    loginContext().MainWindow = &main;
    EXPECT_EQ(main.windowTitle(), "Tervian INS");
    EXPECT_EQ(main.panelText(1), "City Hospital");
    EXPECT_EQ(main.panelText(2), "Clerk");
    EXPECT_EQ(main.panelText(3), "Second Shift");
    EXPECT_EQ(main.panelText(4), "3");
    auto* registrations = main.findChild<QLabel*>("lblRegCount");
    auto* admissions = main.findChild<QLabel*>("lblAdmissioncount");
    ASSERT_TRUE(main.findChild<QWidget*>("Picture1"));
    EXPECT_EQ(admissions->text(), "Admission count") << "no count before the first tick";
    auto* timer = main.findChild<QTimer*>("Timer1");
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_TRUE(timer->isActive());
    main.Timer1_Timer();
    const QString firstDay = admissions->text();
    EXPECT_TRUE(firstDay.endsWith(": 1")) << firstDay.toStdString();
    EXPECT_TRUE(registrations->text().endsWith(": 1")) << registrations->text().toStdString();
    loginContext().ShiftDate = "10/03/2026";
    main.Timer1_Timer();
    EXPECT_TRUE(admissions->text().endsWith(": 2")) << admissions->text().toStdString();

    db().exec("DROP TABLE IP_Admission");
    main.Timer1_Timer();
    EXPECT_EQ(logged("Timer1_Timer"), 1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(InsMainWindowTest, ExitAndCloseEndAtOnceWithWindowsOpen) {
    loginContext().UserCode = 1;
    ins::frmMainINS main;
    main.Toolbar2_ButtonClick("CompanyMaster");
    main.Toolbar2_ButtonClick("Admission");
    auto* company = qobject_cast<ui::Form*>(main.findChild<QWidget*>("frmInsCompany"));
    ASSERT_TRUE(company);
    company->setConfirmClose(true);
    int ending = 0;
    QObject::connect(&main, &ins::frmMainINS::programEnding, [&] { ++ending; });
    for (const bool fromMenu : {true, false}) {
        QTimer::singleShot(0, &main, [&] {
            if (fromMenu)
                main.item("mnuExit")->trigger();
            else
                main.Toolbar2_ButtonClick("Close");
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(10000);
        EXPECT_EQ(QApplication::exec(), 0) << (fromMenu ? "Exit" : "Close") << " did not end the program";
    }
    EXPECT_EQ(ending, 2);
    EXPECT_TRUE(messages.shown().empty()) << "an open window was asked to close";
}
