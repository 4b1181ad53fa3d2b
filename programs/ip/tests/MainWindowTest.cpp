#include "programs/ip/IpMenu.h"
#include "programs/ip/frmMainIP.h"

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
#include <QTimer>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;
using runtime::MenuEntry;
using runtime::ToolEntry;

namespace {

// How each window the main window opened saw the program's values.
struct Seen {
    QStringList opened;      // name + ":modal" (shown through the modal hook)
    qint16 reportType = -1;  // as the report form saw it
    QHash<QString, bool> insuranceMode;
};
Seen& seen() {
    static Seen s;
    return s;
}

// Every window of the table as a plain form that notes what it saw when it was made.
void registerForms() {
    for (const QString& name : ip::ipMenu().formNames())
        ui::FormRegistry::add(name, [name](QWidget* parent) {
            auto* form = new ui::Form(parent);
            form->setObjectName(name);
            if (name == "frmReports")
                seen().reportType = runtime::programState().ReportType;
            seen().insuranceMode.insert(name, runtime::programState().InsuranceMode);
            return form;
        });
}

class IpMainWindowTest : public tt::DatabaseTest {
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
        addUser(5, "nurse", "pass5", {2});
        loginContext().UserCode = 5;
        loginContext().UserName = "Nurse";
        loginContext().YearCode = 3;
        loginContext().ShiftCode = 1;
        loginContext().LoginDate = "09/03/2026";
    }

    void menuRow(int code, const QVariant& name, const QVariant& visible, const QVariant& enabled, int module = 2) {
        tt::addMenuRight(db(), 5, code, name, visible, enabled, module);
    }
    void grant(const QString& form) { tt::grantForm(db(), 5, form); }
    int logged(const QString& procedure) { return tt::loggedErrors(db(), "frmMainIP", procedure); }
    static QString state(const QAction* a) { return tt::actionState(a); }

    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

TEST_F(IpMainWindowTest, MenuRightsHideAndDisableAsTheRowsSay) {
    const QVariant none;
    const struct {
        const char* title;
        std::vector<std::tuple<QVariant, QVariant, QVariant>> rows;  // name, visible, enabled
        std::vector<std::pair<const char*, const char*>> expected;
    } cases[] = {
        {"no rows: only Exit", {}, {{"mnuMaster", "hidden"}, {"mnuTransactions", "hidden"}, {"mnuReports", "hidden"},
                                    {"mnuExit", "shown"}}},
        {"a hidden menu hides all of it", {{"mnuTransactions", 0, 1}, {"mnuFinalBill", 1, 1}},
         {{"mnuTransactions", "hidden"}, {"mnuMaster", "shown"}, {"mnuReports", "shown"}}},
        {"visible but disabled", {{" mnubedmaster ", 1, 0}, {"mnuConsolidatedReportServicesIP", 1, 0}},
         {{"mnuBedMaster", "shown,off"}, {"mnuConsolidatedReportServicesIP", "shown,off"}, {"mnuWardMaster", "shown"}}},
        {"two rows: the first that hides wins, else the later decides",
         {{"mnuBedStatus", 0, 1}, {"mnuBedStatus", 1, 1}, {"mnuBillStatus", 1, 0}, {"mnuBillStatus", 1, 1}},
         {{"mnuBedStatus", "hidden"}, {"mnuBillStatus", "shown"}}},
        {"unknown, empty, ungoverned and other modules' names change nothing",
         {{"mnuNoSuchItem", 0, 0}, {"", 0, 0}, {none, 0, 0}, {"mnuExit", 0, 0}, {"mnuline3", 0, 0}},
         {{"mnuExit", "shown"}, {"mnuMaster", "shown"}, {"mnuTransactions", "shown"}}},
        {"an empty flag counts as 0", {{"mnuCaseSheet", none, 1}, {"mnuEnquiry", 1, none}},
         {{"mnuCaseSheet", "hidden"}, {"mnuEnquiry", "shown,off"}}},
    };
    int code = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        db().exec("DELETE FROM USERMENURIGHTS");
        db().exec("DELETE FROM MENUSMASTER");
        for (const auto& [name, visible, enabled] : c.rows)
            menuRow(++code, name, visible, enabled);
        if (c.rows.empty())
            menuRow(++code, "mnuWardMaster", 0, 0, 4);  // another program's row
        ip::frmMainIP main;
        for (const auto& [name, want] : c.expected)
            EXPECT_EQ(state(main.item(name)), want) << name;
        // The toolbar is never governed by menu rights.
        EXPECT_TRUE(main.button("FinalBill")->isVisible());
        EXPECT_EQ(logged("MDIForm_Load"), 0);
    }

    loginContext().UserCode = 1;  // sees every item whatever the rows say
    ip::frmMainIP main;
    for (const char* name : {"mnuMaster", "mnuTransactions", "mnuReports", "mnuCaseSheet", "mnuBedStatus"})
        EXPECT_EQ(state(main.item(name)), "shown") << name;
}

TEST_F(IpMainWindowTest, RightsThatCannotBeReadHideTheMenus) {
    menuRow(1, "mnuFinalBill", 1, 1);
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
    db().exec("DROP TABLE USERMENURIGHTS");
    ip::frmMainIP main;
    for (const char* menu : {"mnuMaster", "mnuTransactions", "mnuReports"})
        EXPECT_FALSE(main.item(menu)->isVisible()) << menu;
    EXPECT_TRUE(main.item("mnuExit")->isVisible());
    EXPECT_EQ(logged("MDIForm_Load"), 1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(IpMainWindowTest, EveryItemAndButtonAsksRightOneUnderItsFormName) {
    loginContext().UserCode = 5;
    menuRow(1, "mnuMaster", 1, 1);  // rows exist, so the menus stay
    ip::frmMainIP main;
    const auto check = [&](const QString& what, const QString& form, bool modal, const std::function<void()>& run) {
        SCOPED_TRACE(what.toStdString());
        messages.clear();
        seen().opened.clear();
        run();
        ASSERT_EQ(messages.texts(), QStringList{"Access Deneid"});
        EXPECT_EQ(messages.last().title, "Tervian IP");
        EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);
        EXPECT_TRUE(seen().opened.isEmpty());
        EXPECT_FALSE(main.findChild<QWidget*>(form));
        grant(form);
        messages.clear();
        run();
        EXPECT_TRUE(messages.shown().empty());
        if (modal) {
            EXPECT_EQ(seen().opened, QStringList{form + ":modal"});
        } else {
            QWidget* open = main.findChild<QWidget*>(form);
            ASSERT_TRUE(open);
            EXPECT_TRUE(open->isVisible()) << "shown without blocking";
            open->close();
            delete open;
        }
        db().exec("DELETE FROM FORMRIGHTS");
    };
    for (const MenuEntry& e : ip::ipMenu().menu)
        if (e.kind == MenuEntry::Kind::Item)
            check(e.name, e.opening.formName, e.parent != "mnuMaster", [&] { main.item(e.name)->trigger(); });
    for (const ToolEntry& t : ip::ipMenu().toolbar)
        if (t.kind == ToolEntry::Kind::Opens)
            check(t.key, t.opening.formName, false, [&] { main.Toolbar2_ButtonClick(t.key); });
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
}

TEST_F(IpMainWindowTest, ReportNumbersAndTheInsuranceSwitch) {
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
        runtime::programState().InsuranceMode = true;
        main.item(e.name)->trigger();
        const bool clears = QStringList{"mnuIPAdmission", "mnuAdvanceReceiptEntry", "mnuChargesEntry", "mnuFinalBill"}
                                .contains(e.name);
        EXPECT_EQ(seen().insuranceMode.value(e.opening.formName), !clears) << e.name.toStdString();
        if (QWidget* open = main.findChild<QWidget*>(e.opening.formName))
            delete open;
    }
    runtime::programState().InsuranceMode = true;
    main.Toolbar2_ButtonClick("IPAdmission");
    EXPECT_TRUE(seen().insuranceMode.value("FrmIPAdmission"));
}

TEST_F(IpMainWindowTest, AnOpenWindowComesToTheFrontOnceAndTheShortcutsRunTheirItems) {
    loginContext().UserCode = 1;
    ip::frmMainIP main;
    main.Toolbar2_ButtonClick("FinalBill");
    main.Toolbar2_ButtonClick("FinalBill");
    EXPECT_EQ(main.findChildren<QWidget*>("frmIPFinalBill").size(), 1) << "each window once";
    main.item("mnuFinalBill")->trigger();
    EXPECT_TRUE(seen().opened.isEmpty()) << "the open window is not shown a second time";
    EXPECT_EQ(main.findChildren<QWidget*>("frmIPFinalBill").size(), 1);
    EXPECT_TRUE(main.findChild<QWidget*>("frmIPFinalBill")->isVisible());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);

    const std::pair<const char*, QKeySequence> shortcuts[] = {
        {"mnuIPAdmission", QKeySequence(Qt::CTRL | Qt::Key_I)}, {"mnuAdvanceReceiptEntry", QKeySequence(Qt::CTRL | Qt::Key_A)},
        {"mnuEnquiry", QKeySequence(Qt::CTRL | Qt::Key_E)},     {"mnuBillStatus", QKeySequence(Qt::CTRL | Qt::Key_B)},
        {"mnuFinalBill", QKeySequence(Qt::CTRL | Qt::Key_F)},   {"mnuDischargeSummary", QKeySequence(Qt::CTRL | Qt::Key_D)},
        {"mnuMedicalCertificate", QKeySequence(Qt::CTRL | Qt::Key_M)},
    };
    for (const auto& [name, keys] : shortcuts)
        EXPECT_EQ(main.item(name)->shortcut(), keys) << name;
}

TEST_F(IpMainWindowTest, StatusBarAndCounters) {
    {
        ip::frmMainIP main;
        EXPECT_EQ(main.panelText(1), "Company Name") << "an empty company table keeps the design text";
    }
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
    const auto admit = [&](int no, const QDate& day) {
        db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, Shiftdate) VALUES (1, 3, ?, ?)",
                  {no, day});
    };
    admit(1, QDate(2026, 3, 9));
    admit(2, QDate(2026, 3, 9));
    admit(3, QDate(2026, 3, 8));
    ip::frmMainIP main;
    loginContext().MainWindow = &main;
    EXPECT_EQ(main.windowTitle(), "Tervian IP");
    EXPECT_EQ(main.panelText(1), "City Hospital");
    EXPECT_EQ(main.panelText(2), "Nurse");
    EXPECT_EQ(main.panelText(3), "First Shift");
    EXPECT_EQ(main.panelText(4), "3");
    EXPECT_EQ(loginContext().ShiftDate, "09/03/2026") << "the working date of the run";
    auto* admissions = main.findChild<QLabel*>("lblAdmissioncount");
    EXPECT_EQ(admissions->text(), "Admission count") << "no count before the first tick";
    auto* timer = main.findChild<QTimer*>("Timer1");
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_TRUE(timer->isActive());
    main.Timer1_Timer();
    EXPECT_EQ(admissions->text(), "Admission Count    : 2");

    db().exec("DROP TABLE IP_Admission");
    main.Timer1_Timer();
    EXPECT_EQ(logged("Timer1_Timer"), 1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(IpMainWindowTest, ExitEndsAtOnceWithAMasterOpen) {
    loginContext().UserCode = 1;
    ip::frmMainIP main;
    main.Toolbar2_ButtonClick("WardMaster");
    auto* ward = qobject_cast<ui::Form*>(main.findChild<QWidget*>("frmWardsetup"));
    ASSERT_TRUE(ward);
    ward->setConfirmClose(true);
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
    EXPECT_TRUE(messages.shown().empty()) << "the open master was asked to close";
}
