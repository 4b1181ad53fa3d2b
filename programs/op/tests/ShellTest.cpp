// The program shell: the menu table against the windows and queries the program
// registers, and closing the main window by its frame.
#include "programs/op/OpMenu.h"
#include "programs/op/OpShell.h"
#include "programs/op/frmMainOP.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/ReportDefinition.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/LoginContext.h"
#include "shared/masters/MasterForm.h"
#include "shared/masters/frmChargesSetup.h"
#include "shared/masters/reports/ClinicalListReports.h"
#include "shared/masters/reports/MasterListReports.h"
#include "shared/registration/RegistrationPrint.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <QWindow>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

class ShellTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        op::registerOpForms();
        loginContext().UserCode = 1;
    }
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
};

// The query a report template reads its rows from.
QString queryOf(const QString& templateText) {
    const report::ReportDefinition definition = report::parseTemplate(templateText);
    return definition.tables.isEmpty() ? QString() : report::NamedQueries::nameOfLocation(definition.tables.first());
}

QString listTemplateOf(const QString& templateName) {
    if (templateName == QLatin1String("crpChargeslistReport"))
        return masters::chargesListTemplate();
    try {
        return masters::masterListTemplate(templateName);
    } catch (const report::ReportError&) {
        return masters::clinicalListTemplate(templateName);
    }
}

}  // namespace

TEST_F(ShellTest, EveryWindowTheMenuNamesIsRegisteredOrItsItemIsOff) {
    op::frmMainOP main;
    const runtime::ProgramMenu& table = op::opMenu();
    QStringList registered;
    for (const runtime::MenuEntry& e : table.menu) {
        if (e.kind != runtime::MenuEntry::Kind::Item || e.hidden)  // a hidden action reports itself off
            continue;
        const bool has = ui::FormRegistry::has(e.opening.formName);
        EXPECT_EQ(main.item(e.name)->isEnabled(), has) << e.name.toStdString();
        if (has)
            registered << e.opening.formName;
    }
    for (const runtime::ToolEntry& t : table.toolbar)
        if (t.kind == runtime::ToolEntry::Kind::Opens) {
            EXPECT_EQ(main.button(t.key)->isEnabled(), ui::FormRegistry::has(t.opening.formName)) << t.key.toStdString();
        }
    // The program carries its masters and the registration; a name the registry does not
    // know would leave them greyed out.
    for (const char* form : {"frmState", "frmCity", "frmArea", "frmTitle", "frmOccupation", "frmBloodGroup",
                             "frmDiagnosis", "frmDoctorDept", "frmdoctor", "FrmRegistration", "frmChargesSetup", "frmOPBilling",
                             "frmReports"})
        EXPECT_TRUE(registered.contains(form)) << form;

    // Each registered window is made under the name the menu opens it by, and the query of
    // its report is there from the start, before any preview.
    for (const QString& name : table.formNames()) {
        if (!ui::FormRegistry::has(name))
            continue;
        std::unique_ptr<QWidget> form(ui::FormRegistry::create(name, nullptr));
        ASSERT_TRUE(form) << name.toStdString();
        EXPECT_EQ(form->objectName().toLower(), name.toLower());
        if (auto* master = dynamic_cast<masters::MasterForm*>(form.get())) {
            const QString query = queryOf(listTemplateOf(master->config().reportTemplate));
            EXPECT_FALSE(query.isEmpty()) << name.toStdString();
            EXPECT_TRUE(report::NamedQueries::find(query)) << name.toStdString() << ": " << query.toStdString();
        }
    }
    const QString print = queryOf(registration::patientDetailTemplate());
    EXPECT_TRUE(report::NamedQueries::find(print)) << print.toStdString();
}

TEST_F(ShellTest, ClosingTheMainWindowByItsFrameAsksNothingAndKeepsOpenWork) {
    db().exec("INSERT INTO Gen_Company (Companycode, Companyname) VALUES (1, 'City Hospital')");
    auto* main = new op::frmMainOP;
    main->show();
    main->Toolbar2_ButtonClick("StateMaster");
    QPointer<QWidget> state = main->findChild<QWidget*>("frmState");
    ASSERT_TRUE(state && state->isVisible());
    auto* master = dynamic_cast<masters::MasterForm*>(state.data());
    ASSERT_TRUE(master);
    tt::FormDriver form(*state);
    form.type(master->config().nameBox, "KERALA");

    // Used to ask "Exit (Y/N)" in the master and end the program whatever the answer.
    QApplication::setQuitOnLastWindowClosed(true);
    QTimer::singleShot(0, main, [main] { main->close(); });
    QTimer running;  // still running after the close: as it should
    running.setSingleShot(true);
    QObject::connect(&running, &QTimer::timeout, [] { QCoreApplication::exit(3); });
    running.start(300);
    EXPECT_EQ(QApplication::exec(), 3) << "the program ended with the master open";
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join(" | ").toStdString();
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->isVisible());
    EXPECT_EQ(form.text(master->config().nameBox), "KERALA");

    // The master's own question: No keeps it and its text.
    messages.answer(ui::Messages::Answer::No);
    state->close();
    EXPECT_EQ(messages.texts(), QStringList{"Exit (Y/N)"});
    ASSERT_TRUE(state);
    EXPECT_TRUE(state->isVisible());
    EXPECT_EQ(form.text(master->config().nameBox), "KERALA");

    // Yes closes it, and with no window left open the program ends.
    QTimer::singleShot(0, [&] {
        messages.answer(ui::Messages::Answer::Yes);
        state->close();
    });
    QTimer watchdog;  // the program did not end; gone with the test, so no later loop meets it
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(2); });
    watchdog.start(5000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_FALSE(state) << "the closed master is deleted";
    delete main;
}
