#include "programs/op/appointments/frmGenerateApp.h"
#include "programs/op/frmMainOP.h"

#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAction>
#include <QLabel>
#include <QTimer>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

// Every window the main window opens, as a plain form that records how it was shown.
const char* const Forms[] = {"frmChargesSetup", "frmdoctor",      "frmDiagnosis",   "frmPrescriptionProfile",
                             "frmTitle",        "frmState",       "frmCity",        "frmArea",
                             "frmOccupation",   "frmDepartment",  "frmDoctorDept",  "frmBloodGroup",
                             "FrmRegistration", "FrmOPEnquiry",   "frmOPDiagnosis", "frmOPCasesheet",
                             "frmPrescription", "frmOPBilling",   "frmOPDue",       "frmAppointment",
                             "frmReports"};

struct Seen {
    QStringList opened;      // name, ":modal" or ":modeless"
    qint16 reportType = -1;  // as the report form saw it
    runtime::ProgramState registration;
};
Seen& seen() {
    static Seen s;
    return s;
}

void registerForms() {
    for (const char* name : Forms)
        ui::FormRegistry::add(name, [name = QString(name)](QWidget* parent) {
            auto* form = new ui::Form(parent);
            form->setObjectName(name);
            form->setConfirmClose(true);
            if (name == "frmReports")
                seen().reportType = runtime::programState().ReportType;
            if (name == "FrmRegistration")
                seen().registration = runtime::programState();
            return form;
        });
}

class MainWindowTest : public tt::DatabaseTest {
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
        addUser(5, "clerk", "pass5", {3});
        loginContext().UserCode = 5;
        loginContext().UserName = "Clerk";
        loginContext().YearCode = 3;
        loginContext().ShiftCode = 2;
    }

    void menuRow(int code, const QString& name, QVariant visible, QVariant enabled, int module = 3, int user = 5) {
        db().exec("INSERT INTO MENUSMASTER (MenuCode, MenuName, MenuDisplayName, MenuType, ModuleCode, menuOrder) "
                  "VALUES (?, ?, ?, 1, ?, ?)",
                  {code, name, name, module, code});
        db().exec("INSERT INTO USERMENURIGHTS (UserCode, MenuCode, MenuVisible, MenuEnabled) VALUES (?, ?, ?, ?)",
                  {user, code, visible, enabled});
    }

    static QString state(const QAction* a) {
        // A hidden action reports itself disabled as well.
        if (!a->isVisible())
            return "hidden";
        return a->isEnabled() ? "shown" : "shown,off";
    }

    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

TEST_F(MainWindowTest, MenuRightsHideAndDisableExactlyWhatTheRowsSay) {
    menuRow(1, " mnuopbilling ", 1, 0);
    menuRow(2, "mnuOPDiagnosis", 0, 1);
    menuRow(3, "mnuOPDiagnosis", 1, 1);          // cannot bring a hidden item back
    menuRow(4, "mnuOPDueEntry", 0, 0);           // not governed
    menuRow(5, "mnuExit", 0, 0);                 // not governed
    menuRow(6, "mnuNoSuchItem", 0, 0);
    menuRow(7, "", 0, 0);
    menuRow(8, "mnuMaster", 0, 1);
    menuRow(9, "mnuStateMaster", 1, 0);          // its menu is hidden, its own state still set
    menuRow(10, "mnuCityMaster", 0, 0, 2);       // another program's row
    menuRow(11, "mnuAreaMaster", 0, 0, 3, 6);    // another user's row
    db().exec("INSERT INTO MENUSMASTER (MenuCode, MenuName, ModuleCode, menuOrder) VALUES (12, NULL, 3, 12)");
    db().exec("INSERT INTO USERMENURIGHTS (UserCode, MenuCode, MenuVisible, MenuEnabled) VALUES (5, 12, 0, 0)");

    op::frmMainOP main;
    const std::pair<const char*, const char*> expected[] = {
        {"mnuOPBilling", "shown,off"}, {"mnuOPDiagnosis", "hidden"}, {"mnuOPDueEntry", "shown"},
        {"mnuExit", "shown"},          {"mnuMaster", "hidden"},          {"mnuStateMaster", "shown,off"},
        {"mnuCityMaster", "shown"},    {"mnuAreaMaster", "shown"},       {"mnuTransactions", "shown"},
        {"mnuReports", "shown"},       {"mnuDepartmentMaster", "hidden"}, {"mnuDateWise", "shown"},
    };
    for (const auto& [name, want] : expected)
        EXPECT_EQ(state(main.item(name)), want) << name;
    // The toolbar is never governed by menu rights.
    EXPECT_TRUE(main.button("OPBilling")->isEnabled());
    EXPECT_TRUE(main.button("StateMaster")->isVisible());
}

TEST_F(MainWindowTest, AFailingRowEndsTheLoadButTheWindowOpens) {
    menuRow(1, "mnuOPBilling", 1, 0);
    menuRow(2, "mnuEnquiry", QVariant(), 1);
    menuRow(3, "mnuPrescription", 0, 0);
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
    op::frmMainOP main;
    EXPECT_EQ(state(main.item("mnuOPBilling")), "shown,off");
    EXPECT_EQ(state(main.item("mnuPrescription")), "shown") << "a row after the failure was applied";
    EXPECT_EQ(main.panelText(1), "Company Name");
    EXPECT_EQ(main.panelText(2), "") << "the status bar was filled after the failure";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'frmMainOP' AND ModuleName = "
                          "'MDIForm_Load'")
                  .toInt(),
              1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MainWindowTest, WithoutRowsOnlyExitStaysAndUserOneSeesAll) {
    {
        op::frmMainOP main;
        for (const char* menu : {"mnuMaster", "mnuTransactions", "mnuReports"})
            EXPECT_FALSE(main.item(menu)->isVisible()) << menu;
        EXPECT_TRUE(main.item("mnuExit")->isVisible());
        // The toolbar still opens forms, subject to the form right only.
        db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (5, 'frmState', 1)");
        main.Toolbar2_ButtonClick("StateMaster");
        EXPECT_TRUE(messages.shown().empty());
        EXPECT_TRUE(main.findChild<QWidget*>("frmState")->isVisible());
    }
    menuRow(1, "mnuOPBilling", 0, 0, 3, 1);
    loginContext().UserCode = 1;
    op::frmMainOP main;
    for (const char* name : {"mnuMaster", "mnuTransactions", "mnuReports", "mnuOPBilling", "mnuStateMaster"})
        EXPECT_EQ(state(main.item(name)), "shown") << name;
    EXPECT_FALSE(main.item("mnuDepartmentMaster")->isVisible()) << "hidden from design for everyone";
}

TEST_F(MainWindowTest, ItemsAskTheRightAndShowTheirFormAsTheirRowSays) {
    menuRow(1, "mnuOPBilling", 1, 1);
    op::frmMainOP main;
    main.item("mnuOPBilling")->trigger();
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid"});
    EXPECT_EQ(messages.last().title, "Tervian OP");
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);
    EXPECT_TRUE(seen().opened.isEmpty());

    for (const char* form : {"frmOPBilling", "frmState", "FrmRegistration", "frmReports"})
        db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (5, ?, 1)", {QString(form)});
    messages.clear();
    main.item("mnuOPBilling")->trigger();
    EXPECT_EQ(seen().opened, QStringList{"frmOPBilling:modal"}) << "the menu blocks";
    main.Toolbar2_ButtonClick("OPBilling");
    auto* bill = main.findChild<QWidget*>("frmOPBilling");
    ASSERT_TRUE(bill && bill->isVisible()) << "the toolbar does not block";
    main.Toolbar2_ButtonClick("OPBilling");
    EXPECT_EQ(main.findChildren<QWidget*>("frmOPBilling").size(), 1) << "each form once";
    main.item("mnuOPBilling")->trigger();
    EXPECT_EQ(seen().opened.size(), 1) << "a modal show of an open form fails";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE ModuleName = 'mnuOPBilling_Click'").toInt(), 1);
    EXPECT_TRUE(bill->isVisible());

    main.item("mnuFollowUpRegistration")->trigger();
    EXPECT_TRUE(seen().registration.IsFollowUpRegistration);
    EXPECT_FALSE(seen().registration.IsShortRegistration);
    main.item("mnuShortRegistration")->trigger();
    EXPECT_TRUE(seen().registration.IsShortRegistration);
    EXPECT_FALSE(seen().registration.IsFollowUpRegistration);
    main.Toolbar2_ButtonClick("Registration");
    EXPECT_FALSE(seen().registration.IsShortRegistration || seen().registration.IsFollowUpRegistration
                 || seen().registration.IsInsuranceRegistration);
    EXPECT_EQ(seen().opened.last(), "FrmRegistration:modal");

    main.item("mnuNewPatientBloodGroupWise")->trigger();
    EXPECT_EQ(seen().reportType, 8);
    EXPECT_EQ(runtime::programState().ReportType, 0);
    EXPECT_TRUE(messages.shown().empty());
    main.Toolbar2_ButtonClick("NoSuchKey");
    main.Toolbar2_ButtonClick("opbilling");  // keys are compared exactly
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MainWindowTest, TheAppointmentItemsEnableWithTheirWindows) {
    // Every window of the menu is registered now; the appointment windows are the real ones.
    op::registerAppointmentForms();
    loginContext().UserCode = 1;
    op::frmMainOP main;
    EXPECT_EQ(state(main.item("mnuGenerateAppointment")), "shown");
    EXPECT_EQ(state(main.item("mnuAppointmentEntry")), "shown");
    EXPECT_TRUE(main.button("OPDueEntry")->isEnabled());
    EXPECT_TRUE(main.button("Calc")->isEnabled());
}

TEST_F(MainWindowTest, StatusBarAndCountersFollowTheLogin) {
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
    loginContext().ShiftDate = "09/03/2026";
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
    EXPECT_EQ(main.panelText(1), "City Hospital");
    EXPECT_EQ(main.panelText(2), "Clerk");
    EXPECT_EQ(main.panelText(3), "Second Shift");
    EXPECT_EQ(main.panelText(4), "3");
    auto* registrations = main.findChild<QLabel*>("lblRegCount");
    auto* followUps = main.findChild<QLabel*>("lblFollowupCount");
    EXPECT_EQ(registrations->text(), "Registration count") << "no count before the first tick";
    auto* timer = main.findChild<QTimer*>("Timer1");
    EXPECT_EQ(timer->interval(), 5000);
    EXPECT_TRUE(timer->isActive());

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
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'frmMainOP' AND ModuleName = "
                          "'Timer1_Timer'")
                  .toInt(),
              1);
    EXPECT_TRUE(timer->isActive());
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(MainWindowTest, ExitEndsAtOnceAndTheCalculatorFailureIsLogged) {
    loginContext().UserCode = 1;
    op::frmMainOP main;
    main.Toolbar2_ButtonClick("StateMaster");
    ASSERT_TRUE(main.findChild<QWidget*>("frmState"));
    int ended = 0;
    QObject::connect(&main, &op::frmMainOP::programEnding, [&] { ++ended; });
    // In the running event loop, as in the program: the loop ends at once, and the open
    // master is not asked to close.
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
    EXPECT_EQ(ended, 2);
    EXPECT_TRUE(messages.shown().empty()) << "an open form was asked to close";
    EXPECT_TRUE(main.findChild<QWidget*>("frmState")->isVisible());

    db().exec("INSERT INTO SETTINGS (CalculatorProgram) VALUES ('/nonexistent/calculator; rm -rf /')");
    main.Toolbar2_ButtonClick("Calc");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE ModuleName = 'Toolbar2_ButtonClick'").toInt(), 1);
    EXPECT_TRUE(messages.shown().empty());
}
