/*
 * The main window builds its menus and toolbar from setupMenu() and hands item lookups, clicks and
 * rights to a MenuShell. Loading happens inside the constructor, so the signed-in user and the
 * registered forms must be in place before the window is created.
 */
#include "programs/setup/frmMainSetup.h"

#include "programs/setup/SetupMenu.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/MainWindowParts.h"
#include "runtime/ProgramMenu.h"

#include <QCloseEvent>
#include <QCoreApplication>

namespace tervian::setup {

using namespace tervian::runtime;

const QString frmMainSetup::FormName = QStringLiteral("frmMainSetup");

frmMainSetup::frmMainSetup(QWidget* parent) : QMainWindow(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Tervian Setup"));
    resize(1024, 700);
    shell_ = new MenuShell(*this, setupMenu());
    connect(shell_, &MenuShell::exitRequested, this, &frmMainSetup::endProgram);
    statusBar_ = std::make_unique<MainStatusBar>(*this, QStringLiteral("UserName"));
    // Needs both shell_ and statusBar_, so it comes after they are created.
    MDIForm_Load();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Defined here, where MainStatusBar is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
frmMainSetup::~frmMainSetup() = default;

void frmMainSetup::MDIForm_Load() {
    // If applying the rights throws, the status bar is not filled either. Enabling the registered
    // forms stands outside this block and does not depend on its success.
    Handle(FormName, QStringLiteral("MDIForm_Load"), OnFailure::LogOnly, [&] {
        shell_->applyMenuRights();
        statusBar_->fill();
    });
    shell_->enableRegisteredForms();
}

QString frmMainSetup::panelText(int panel) const { return statusBar_->text(panel); }

QAction* frmMainSetup::item(const QString& name) const { return shell_->item(name); }
QAction* frmMainSetup::button(const QString& key) const { return shell_->button(key); }

void frmMainSetup::Toolbar2_ButtonClick(const QString& key) { shell_->buttonClick(key); }

void frmMainSetup::closeEvent(QCloseEvent* event) {
    shell_->releaseOpenWindows();
    event->accept();
}

// The signal goes out before the event loop is told to stop, so directly connected listeners still
// run.
void frmMainSetup::endProgram() {
    // Open windows are closed without their questions: the program ends here.
    emit programEnding();
    QCoreApplication::exit(0);
}

}  // namespace tervian::setup
