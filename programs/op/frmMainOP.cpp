/*
 * Puts the home window together from shared parts: MenuShell makes menus and toolbar from
 * opMenu(), and the item, button and click calls go straight to it. The constructor creates shell,
 * counters and status bar before MDIForm_Load() uses them, then a timer keeps the day counts
 * going.
 */
#include "programs/op/frmMainOP.h"

#include "programs/op/OpMenu.h"
#include "runtime/CommandLine.h"
#include "runtime/DayCounts.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/MainWindowParts.h"
#include "runtime/ProgramMenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace tervian::op {

using namespace tervian::runtime;

const QString frmMainOP::FormName = QStringLiteral("frmMainOP");

frmMainOP::frmMainOP(QWidget* parent) : QMainWindow(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Tervian OP"));
    resize(1024, 700);
    shell_ = new MenuShell(*this, opMenu());
    connect(shell_, &MenuShell::exitRequested, this, &frmMainOP::endProgram);
    buildCounters();
    statusBar_ = std::make_unique<MainStatusBar>(*this);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // In milliseconds: the first tick comes five seconds after start().
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &frmMainOP::Timer1_Timer);
    Timer1->start();

    MDIForm_Load();
    setWindowState(windowState() | Qt::WindowMaximized);
}

frmMainOP::~frmMainOP() = default;

void frmMainOP::buildCounters() {
    addDayCounters(*this, QStringLiteral("picCounts"),
                   {QStringLiteral("Registration count"), QStringLiteral("Followup count"),
                    QStringLiteral("Admission count")});
}

void frmMainOP::MDIForm_Load() {
    // Both steps share one handler, so when the rights fail with an exception the status bar is
    // not filled.
    Handle(FormName, QStringLiteral("MDIForm_Load"), OnFailure::LogOnly, [&] {
        shell_->applyMenuRights();
        statusBar_->fill();
    });
    shell_->enableRegisteredForms();
}

QString frmMainOP::panelText(int panel) const { return statusBar_->text(panel); }

QAction* frmMainOP::item(const QString& name) const { return shell_->item(name); }
QAction* frmMainOP::button(const QString& buttonKey) const { return shell_->button(buttonKey); }

void frmMainOP::Toolbar2_ButtonClick(const QString& buttonKey) { shell_->buttonClick(buttonKey); }

// Failures are only logged; a message box would come back with every failing tick.
void frmMainOP::Timer1_Timer() {
    Handle(FormName, QStringLiteral("Timer1_Timer"), OnFailure::LogOnly, [] { Show_DayCounts(); });
}

void frmMainOP::closeEvent(QCloseEvent* event) {
    shell_->releaseOpenWindows();
    event->accept();
}

void frmMainOP::endProgram() {
    // No open window is asked to close: the program ends here.
    emit programEnding();
    // exit() sends no close events, so closeEvent() does not run on this road. The signal goes out
    // first, while the event loop is still running.
    QCoreApplication::exit(0);
}

}  // namespace tervian::op
