/*
 * Walks the windows of a fixed table of programs through one shared form registry and one
 * laboratory context. Both are emptied and refilled for each program, so only one program's
 * windows can be created at a time. Listing the names and walking the windows both start from that
 * refill and leave the registry cleared.
 */
#include "programs/tests/ProgramWindows.h"

#include "programs/insurance/InsShell.h"
#include "programs/ip/IpShell.h"
#include "programs/lab/shell/LabShell.h"
#include "programs/op/OpShell.h"
#include "programs/pharmacy/PharmaForms.h"
#include "programs/setup/SetupShell.h"

#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/LoginContext.h"
#include "shared/lab/LabRoutines.h"

#include <QApplication>
#include <QMainWindow>
#include <QPointer>
#include <QStringList>

namespace tervian::testing {

namespace {

struct Program {
    const char* name;
    std::function<void()> registerForms;
    bool standAloneLab = false;
};

const Program Programs[] = {
    {"TervianOP", op::registerOpForms},
    {"TervianIP", ip::registerIpForms},
    {"TervianLab", [] { lab::registerLabForms(lab::Edition::Suite); }},
    {"Pathlex", [] { lab::registerLabForms(lab::Edition::StandAlone); }, true},
    {"TervianSetup", setup::registerSetupForms},
    {"TervianIns", ins::registerInsuranceForms},
    {"TervianPharma", pharma::registerPharmacyForms},
};

}  // namespace

void ProgramWindowsTest::SetUp() {
    DatabaseTest::SetUp();
    // The base set-up may have skipped the test, and a skip there does not stop this function by
    // itself.
    if (IsSkipped())
        return;
    runtime::LoginContext& login = runtime::loginContext();
    login.UserCode = 1;
    login.UserName = "Admin";
    login.CompanyCode = 1;
    login.YearCode = 1;
    login.ShiftDate = "09/03/2026";
    login.MsgTitle = "Tervian";
}

void ProgramWindowsTest::TearDown() {
    ui::FormRegistry::clear();
    lab::resetLabContext();
    DatabaseTest::TearDown();
}

namespace {

// The registry as the program fills it, alone.
void registerProgram(const Program& program) {
    ui::FormRegistry::clear();
    lab::resetLabContext();
    // Set after the reset and before the forms register, so that registration runs with this
    // program's flag in place.
    lab::labContext().StandAloneLab = program.standAloneLab;
    program.registerForms();
}

}  // namespace

QStringList programWindowNames() {
    QStringList names;
    for (const Program& program : Programs) {
        registerProgram(program);
        names << ui::FormRegistry::names();
    }
    ui::FormRegistry::clear();
    lab::resetLabContext();
    // Drops exact repeats only: names that differ in case both stay, while the walk below compares
    // without case.
    names.removeDuplicates();
    return names;
}

void forEachProgramWindow(const WindowVisit& visit, bool onceByName) {
    QStringList reached;
    for (const Program& program : Programs) {
        registerProgram(program);
        QMainWindow main;
        main.setObjectName("frmMain");
        main.show();
        for (const QString& name : ui::FormRegistry::names()) {
            if (onceByName && reached.contains(name, Qt::CaseInsensitive))
                continue;
            // Noted before the window is made, so with `onceByName` a name whose creation gives
            // nothing is not tried again under a later program.
            reached << name;
            QPointer<QWidget> window = ui::FormRegistry::create(name, &main);
            if (!window)
                continue;
            window->setWindowFlag(Qt::Window, true);
            visit(program.name, name, *window);
            // The visit may itself have deleted the window; the QPointer is then null and nothing
            // is deleted twice.
            if (window) {
                if (auto* form = qobject_cast<ui::Form*>(window.data()))
                    form->closeWithoutAsking();
                delete window.data();
            }
            QApplication::processEvents();
        }
    }
    ui::FormRegistry::clear();
    lab::resetLabContext();
}

void reach(QWidget& window, QWidget& control) {
    // Climbs from the control and stops below the window, whose own state is left alone. For a box
    // in a group on a hidden tab page, the box, the group and the page are each enabled and shown,
    // since a disabled or hidden parent would keep the box out of reach.
    for (QWidget* w = &control; w && w != &window; w = w->parentWidget()) {
        w->setEnabled(true);
        w->setVisible(true);
    }
}

}  // namespace tervian::testing
