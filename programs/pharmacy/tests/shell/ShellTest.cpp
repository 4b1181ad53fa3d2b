// The program as it starts: what it registers against what its menu table names. A test
// program of its own, so no stand-in window of the other tests is registered here.
#include "programs/pharmacy/PharmaForms.h"
#include "programs/pharmacy/shell/PharmaMenu.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "programs/pharmacy/shell/frmMainPHARMA.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/Templates.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/LoginContext.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <memory>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

// Fixture for the tests of the started program: it sets the process-wide contexts before each
// test, and its scripted messages live as long as the test, so a test can ask afterwards what was
// shown.
class PharmaShellTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // A skip raised in the base's SetUp only returns from that function, so it has to be asked
        // about here before going on.
        if (IsSkipped())
            return;
        // The reset comes first: done after the next line, it could undo the mode just set.
        pharma::resetPharmaContext();
        pharma::pharmaContext().StandaloneMode = true;
        loginContext().UserCode = 1;
    }
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

// Items the main window answers with a report of its own, so the form registry can't tell whether
// they should be enabled.
bool ownCommand(const QString& name) {
    return name == pharma::TotalStockReportItem || name == pharma::ReorderReportItem;
}

}  // namespace

TEST_F(PharmaShellTest, WhatIsBuiltOpensAndTheRestStaysOff) {
    const runtime::ProgramInfo info = pharma::pharmaProgramInfo();
    EXPECT_EQ(info.name, "TervianPharma");
    EXPECT_EQ(info.title, "Tervian PHARMACY");
    EXPECT_EQ(info.moduleCode, 4);
    EXPECT_EQ(info.splashMilliseconds, 1500);
    EXPECT_EQ(info.login.formName, "frmLoginPHARMA");
    EXPECT_FALSE(info.login.readsDiscount);
    EXPECT_TRUE(info.login.escapeEndsAnywhere);
    EXPECT_FALSE(info.afterConnection) << "no SMS readers";
    // Has to run before the loops below, which work out what they expect from the registry.
    std::unique_ptr<QWidget> first(info.mainWindow());  // registers the program's windows
    pharma::frmMainPHARMA main;
    const runtime::ProgramMenu& table = pharma::pharmaMenu();
    for (const runtime::MenuEntry& e : table.menu)
        if (e.kind == runtime::MenuEntry::Kind::Item) {
            // Worked out from the registry, not from a fixed list: an item naming an unregistered
            // form must be off, and registering that form turns the expectation to on.
            const bool expected = ownCommand(e.name) || ui::FormRegistry::has(e.opening.formName);
            EXPECT_EQ(main.item(e.name)->isEnabled(), expected) << e.name.toStdString();
        }
    for (const runtime::ToolEntry& t : table.toolbar) {
        // Only a button that opens a form depends on the registry; one of another kind is expected
        // on whatever its form name holds.
        const bool expected = t.kind != runtime::ToolEntry::Kind::Opens || ui::FormRegistry::has(t.opening.formName);
        EXPECT_EQ(main.button(t.key)->isEnabled(), expected) << t.key.toStdString();
    }
    EXPECT_FALSE(main.button(pharma::ReportsButton)->isEnabled());

    // What this program carries from the shared masters and the administration.
    for (const char* item : {"mnuDoctorMaster", "mnuPharmacyConfigurations", "mnuPharmaCompanyMaster", "mnuBackUp",
                             "mnuUserMaster", "mnuUserRights", "mnuPrintSettings", "mnuPreFormat", "mnuMenuRights"})
        EXPECT_TRUE(main.item(item)->isEnabled()) << item;
    EXPECT_TRUE(ui::FormRegistry::has("frmAdmin")) << "registered, though no item opens it";

    // The doctor master takes the pharmacy's layout: no appointment duration, no IC charges.
    {
        std::unique_ptr<QWidget> doctor(ui::FormRegistry::create("frmdoctor", nullptr));
        ASSERT_TRUE(doctor);
        // The form is never shown, so isVisible() would be false for every control; isHidden() is
        // true only for one hidden explicitly.
        EXPECT_TRUE(doctor->findChild<QWidget*>("cmdchangeICcharge")->isHidden());
        EXPECT_TRUE(doctor->findChild<QWidget*>("cboSlot")->isHidden());
    }

    // Each registered window is made under the name the table opens it by.
    for (const QString& name : table.formNames()) {
        if (!ui::FormRegistry::has(name))
            continue;
        std::unique_ptr<QWidget> form(ui::FormRegistry::create(name, nullptr));
        ASSERT_TRUE(form) << name.toStdString();
        // Letter case is ignored: a form named frmdoctor passes for a table entry frmDoctor.
        EXPECT_EQ(form->objectName().toLower(), name.toLower());
    }
    // The main window's own reports read queries the program registered.
    for (const char* name : {"PharmaTotalStock", "PharmaROL"}) {
        const report::ReportDefinition definition = report::builtinTemplate(name);
        ASSERT_FALSE(definition.tables.isEmpty()) << name;
        // Goes from the template's first table to its location, and from there to the query name
        // that must be registered.
        const QString query = report::NamedQueries::nameOfLocation(definition.tables.first());
        EXPECT_TRUE(report::NamedQueries::find(query)) << name << ": " << query.toStdString();
    }
}

TEST_F(PharmaShellTest, ClosingTheMainWindowByItsFrameAsksNothingAndKeepsOpenWork) {
    pharma::registerPharmacyForms();
    auto* main = new pharma::frmMainPHARMA;
    main->show();
    main->item("mnuPrintSettings")->trigger();  // a window beside the main window
    // Guarded, so that it turns null if the close destroys the window.
    QPointer<QWidget> settings = main->findChild<QWidget*>("frmPrintSettings");
    ASSERT_TRUE(settings && settings->isVisible());
    // Any box a user could type in will do; its text stands for the open work.
    QLineEdit* box = nullptr;
    for (QLineEdit* edit : settings->findChildren<QLineEdit*>())
        if (edit->isEnabled() && !edit->isReadOnly() && edit->isVisible()) {
            box = edit;
            break;
        }
    ASSERT_TRUE(box);
    box->setText("typed");

    // With this on, Qt may end exec() with 0 once it counts the last window closed, the outcome
    // this test must be able to catch.
    QApplication::setQuitOnLastWindowClosed(true);
    // Queued, so that the close happens inside the event loop started below.
    QTimer::singleShot(0, main, [main] { main->close(); });
    QTimer running;  // still running after the close: as it should
    running.setSingleShot(true);
    // The 3 tells the two endings apart: a quit caused by the close returns 0 before the 300 ms
    // are up, while a loop still alive then returns 3.
    QObject::connect(&running, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    running.start(300);
    EXPECT_EQ(QApplication::exec(), 3) << "the program ended with a window open";
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join(" | ").toStdString();
    // Checked before `box` is read, since that plain pointer is dead once its window is.
    ASSERT_TRUE(settings);
    EXPECT_TRUE(settings->isVisible());
    EXPECT_EQ(box->text(), "typed");
    // The window is a descendant of the main window, so it goes first; deleting it also takes it
    // off its parent's list, and nothing is deleted twice.
    delete settings.data();
    delete main;
}
