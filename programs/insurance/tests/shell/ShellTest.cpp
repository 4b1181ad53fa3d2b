// The program as it starts: what it registers against what its menu table names. A test
// program of its own, so no stand-in window of the other tests is registered here.
#include "programs/insurance/InsMenu.h"
#include "programs/insurance/InsShell.h"
#include "programs/insurance/frmLoginINS.h"
#include "programs/insurance/frmMainINS.h"

#include "platform/ui/FormRegistry.h"
#include "runtime/CommandLine.h"
#include "runtime/Dates.h"
#include "runtime/LoginContext.h"
#include "shared/registration/tests/RegistrationFixture.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAction>
#include <QDialog>
#include <QLineEdit>
#include <memory>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// For checks that need a database but none of the registration's master rows.
class InsShellTest : public tt::DatabaseTest {
protected:
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

// The registration's masters, with an insurance company, for a run of the program.
class InsRunTest : public registration::testing::RegistrationTest {
protected:
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

}  // namespace

// Compares the start-up record with fixed values, then holds every menu item and button against
// the form registry: a command is enabled exactly when its window is registered.
TEST_F(InsShellTest, WhatIsBuiltOpensAndTheRestStaysOff) {
    const runtime::ProgramInfo info = ins::insProgramInfo();
    EXPECT_EQ(info.name, "TervianIns");
    EXPECT_EQ(info.title, "Tervian INS");
    EXPECT_EQ(info.moduleCode, 8);
    EXPECT_EQ(info.splashMilliseconds, 1500);
    // An empty function object tests as false, so this and the next check say that no such step is
    // given.
    EXPECT_FALSE(info.afterConnection) << "no SMS readers at start";
    EXPECT_FALSE(info.setUp) << "the general set-up";
    EXPECT_EQ(info.login.formName, "frmLoginINS");
    EXPECT_FALSE(info.login.readsDiscount);
    EXPECT_TRUE(info.login.escapeEndsAnywhere);
    // The factory returns a raw pointer, and the caller owns the widget.
    std::unique_ptr<QWidget> splash(info.splash());
    EXPECT_EQ(splash->objectName(), "frmSplashINS");

    // Has to come before the registry is read and before the window below is made, because the
    // enabled state compared there depends on what is registered by then.
    std::unique_ptr<QWidget> first(info.mainWindow());  // registers the program's windows
    EXPECT_EQ(first->objectName(), "frmMainINS");
    runtime::loginContext().UserCode = 1;
    ins::frmMainINS main;
    const runtime::ProgramMenu& table = ins::insMenu();
    for (const runtime::MenuEntry& e : table.menu)
        if (e.kind == runtime::MenuEntry::Kind::Item) {
            EXPECT_EQ(main.item(e.name)->isEnabled(), ui::FormRegistry::has(e.opening.formName)) << e.name.toStdString();
        }
    // Three cases: a button that opens a window follows the registry, an idle one is off, and any
    // other kind, which needs no window, is on.
    for (const runtime::ToolEntry& t : table.toolbar)
        EXPECT_EQ(main.button(t.key)->isEnabled(),
                  t.kind == runtime::ToolEntry::Kind::Opens ? ui::FormRegistry::has(t.opening.formName)
                                                            : t.kind != runtime::ToolEntry::Kind::Idle)
            << t.key.toStdString();
    for (const char* form : {"FrmRegistration", "FrmIPAdmission", "frmIPChargesEntry", "frmIPReceipt", "frmIPFinalBill",
                             "frmArea", "frmBackup"})
        EXPECT_TRUE(ui::FormRegistry::has(form)) << form;
    EXPECT_FALSE(main.button("LabBilling")->isEnabled());
    EXPECT_FALSE(ui::FormRegistry::has("Frm_status")) << "nothing opens it";

    // Each registered window is made under the name the table opens it by.
    for (const QString& name : table.formNames()) {
        // Names without a window are skipped here; the loops above have already required their
        // commands to be off.
        if (!ui::FormRegistry::has(name))
            continue;
        // Made without a parent, so the unique_ptr is the only owner and no second delete can
        // happen.
        std::unique_ptr<QWidget> form(ui::FormRegistry::create(name, nullptr));
        ASSERT_TRUE(form) << name.toStdString();
        // Compared without regard to case, so a form may spell its name with other capitals than
        // the table does.
        EXPECT_EQ(form->objectName().toLower(), name.toLower());
    }
}

// Follows shift 2 from the launcher's hand-over through the main window's panel into the saved
// registration row.
TEST_F(InsRunTest, TheLaunchersShiftIsTheShiftOfTheRunsRegistrations) {
    // Module 8 is the code insProgramInfo() reports; the ticket below is issued for the same one.
    addUser(5, "clerk", "pass5", {8});
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, DataSave) "
              "VALUES (5, 'FrmRegistration', 1, 1)");
    setConfig("RegFees", 0);
    const QString today = runtime::dateText(QDate::currentDate());
    // The ticket and the hand-over text carry the same five values in the same order. The third is
    // the shift, which comes back as "Second Shift" and as 2 in the saved row.
    const QString ticket = runtime::issueSignInTicket({5, 1, 2, today, "clerk"}, 8);
    // Must succeed before the main window is made, since the window shows the shift taken over
    // here.
    ASSERT_TRUE(runtime::acceptHandOver("5 1 2 " + today + " clerk", ticket, ins::insSignIn()));
    std::unique_ptr<QWidget> window(ins::insProgramInfo().mainWindow());
    // A cast to a reference throws if the factory returned another type, so the test stops here
    // and not on a null pointer.
    auto& main = dynamic_cast<ins::frmMainINS&>(*window);
    EXPECT_EQ(main.panelText(3), "Second Shift");

    bool insuranceFrame = false;
    // Runs while the registration is on show, so the form has to be inspected and filled in here.
    // The captured flag carries the finding out to the checks below.
    modals.setHandler([&](QDialog& dialog) {
        tt::FormDriver d(dialog);
        insuranceFrame = !d.find("fraInsurance").isHidden();
        d.find<QLineEdit>("txtInsCompany").setText("SAFE LIFE");
        // The tag holds the company's code, which the saved row must show as inscmpcode 1.
        d.find("txtInsCompany").setProperty("tag", "1");
        d.type("TxtFirstName", "lakshmi");
        d.type("TxtAge", "30");
        d.focus("CboMarital");
        d.find<QLineEdit>("TxtRegFees").setText("12.50");
        d.press(Qt::Key_F10);
        // The dialog is reported as rejected whatever happened before, so the row counted below
        // has to come from the F10 press.
        return int(QDialog::Rejected);
    });
    main.item("mnuRegistration")->trigger();
    EXPECT_EQ(modals.shown(), QStringList{"FrmRegistration"});
    EXPECT_TRUE(insuranceFrame) << "the registration opens as an insurance one";
    // Stops the test before row() is read, and prints the messages shown, which tell why a save
    // was turned down.
    ASSERT_EQ(rows("Gtr_Registration"), 1) << messages.texts().join(" / ").toStdString();
    const QVariantMap visit = row("SELECT * FROM Gtr_Registration");
    EXPECT_EQ(visit.value("shift").toInt(), 2);
    EXPECT_EQ(visit.value("iscompany").toInt(), 1);
    EXPECT_EQ(visit.value("inscmpcode").toInt(), 1);
}
