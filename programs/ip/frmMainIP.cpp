/*
 * Builds the in-patient home window and runs it until exit. The constructor creates the menu
 * shell, the day counters and the status bar, starts a timer, then runs the load step, which uses
 * the shell and the status bar and so has to follow them. The shell's exit signal leads to
 * endProgram, while closing by the frame goes through closeEvent. The load step's block and the
 * timer's work run inside Handle with the log-only setting.
 */
#include "programs/ip/frmMainIP.h"

#include "programs/ip/IpMenu.h"
#include "runtime/CommandLine.h"
#include "runtime/DayCounts.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/MainWindowParts.h"
#include "runtime/ProgramMenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace tervian::ip {

using namespace tervian::runtime;

const QString frmMainIP::FormName = QStringLiteral("frmMainIP");

frmMainIP::frmMainIP(QWidget* parent) : QMainWindow(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Tervian IP"));
    resize(1024, 700);
    shell_ = new MenuShell(*this, ipMenu());
    connect(shell_, &MenuShell::exitRequested, this, &frmMainIP::endProgram);
    buildCounters();
    statusBar_ = std::make_unique<MainStatusBar>(*this, QStringLiteral("UserName"));
    statusBar()->setStyleSheet(QStringLiteral("font-family: \"Verdana\";"));

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // In milliseconds: the first refresh of the counts comes about five seconds after the start,
    // not at once.
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &frmMainIP::Timer1_Timer);
    Timer1->start();

    MDIForm_Load();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Defined here because the header only forward-declares MainStatusBar, and unique_ptr needs the
// complete type to delete it.
frmMainIP::~frmMainIP() = default;

void frmMainIP::buildCounters() {
    QWidget* counters = addDayCounters(*this, QStringLiteral("Picture1"),
                                       {QStringLiteral("Registration count"), QStringLiteral("Followup count"),
                                        QStringLiteral("Admission count")});
    counters->setAutoFillBackground(true);
    counters->setStyleSheet(QStringLiteral("#Picture1 { background-color: #1D5787; } "
                                           "QLabel { color: #FFFF00; font: bold 9pt \"Arial\"; }"));
}

void frmMainIP::MDIForm_Load() {
    Handle(FormName, QStringLiteral("MDIForm_Load"), OnFailure::LogOnly, [&] {
        // When this throws, the rest of the block is skipped: the status bar is not filled and
        // ShiftDate keeps its value.
        applyMenuRights();
        statusBar_->fill();
        // The working date of this run, for the documents and the counters.
        LoginContext& ctx = loginContext();
        if (!ctx.LoginDate.isEmpty())
            ctx.ShiftDate = ctx.LoginDate;
    });
    // Stands outside the block above, so it does not depend on those steps having finished.
    shell_->enableRegisteredForms();
}

void frmMainIP::applyMenuRights() {
    try {
        shell_->applyMenuRights();
    } catch (...) {
        // Rights that could not be read grant nothing: only Exit stays on the bar.
        for (const MenuEntry& e : shell_->table().menu)
            if (e.kind == MenuEntry::Kind::Menu && e.parent.isEmpty())
                shell_->item(e.name)->setVisible(false);
        // Passed on so that Handle in MDIForm_Load gets the failure, with the top-level menus
        // already hidden.
        throw;
    }
}

QString frmMainIP::panelText(int panel) const { return statusBar_->text(panel); }

QAction* frmMainIP::item(const QString& name) const { return shell_->item(name); }
QAction* frmMainIP::button(const QString& buttonKey) const { return shell_->button(buttonKey); }

void frmMainIP::Toolbar2_ButtonClick(const QString& buttonKey) { shell_->buttonClick(buttonKey); }

void frmMainIP::Timer1_Timer() {
    Handle(FormName, QStringLiteral("Timer1_Timer"), OnFailure::LogOnly, [] { Show_DayCounts(); });
}

void frmMainIP::closeEvent(QCloseEvent* event) {
    shell_->releaseOpenWindows();
    event->accept();
}

void frmMainIP::endProgram() {
    // No open window is asked to close: the program ends here.
    emit programEnding();
    // Tells the event loop to return with code 0; slots connected directly to programEnding have
    // already run.
    QCoreApplication::exit(0);
}

}  // namespace tervian::ip
