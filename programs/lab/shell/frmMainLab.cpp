/*
 * Builds the laboratory's home window out of shared parts and passes its calls on to them: the
 * menu shell answers for items, buttons and toolbar clicks, the status bar object for the panels.
 * The constructor makes the parts, then loads rights, status bar and edition in that order. The
 * windows have to be registered before construction, because loading ends by enabling the items of
 * registered forms. From then on a timer refreshes the day's counters while the event loop runs.
 */
#include "programs/lab/shell/frmMainLab.h"

#include "runtime/MainWindowParts.h"

#include "programs/lab/shell/LabMenu.h"
#include "runtime/CommandLine.h"
#include "runtime/Errors.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramMenu.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace tervian::lab {

using namespace tervian::runtime;

const QString frmMainLab::FormName = QStringLiteral("frmMainLab");

frmMainLab::frmMainLab(QWidget* parent) : QMainWindow(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Tervian Lab"));
    resize(1024, 700);
    shell_ = new MenuShell(*this, labMenu());
    connect(shell_, &MenuShell::exitRequested, this, [] { QCoreApplication::exit(0); });

    QWidget* picture = runtime::addDayCounters(*this, QStringLiteral("Picture1"),
                                               {QStringLiteral("Test Registered"), QStringLiteral("Result Pending"),
                                                QStringLiteral("Result Completed")});
    for (QLabel* text : picture->findChildren<QLabel*>())
        text->setFont(QFont(QStringLiteral("Arial")));

    statusBar_ = std::make_unique<MainStatusBar>(*this, QStringLiteral("UserName"),
                                                 StatusBarCompany{QStringLiteral("Lab_Company"), QStringLiteral("CompanyName")});

    // The counters refresh every five seconds for the working date.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &frmMainLab::Timer1_Timer);
    Timer1->start();

    // Comes last: loading works through shell_ and statusBar_, which are null until the
    // constructor has made them.
    MDIForm_Load();
}

// Defined here and not in the header, where MainStatusBar is only declared: the unique_ptr needs
// the full type to delete it.
frmMainLab::~frmMainLab() = default;

void frmMainLab::MDIForm_Load() {
    Handle(FormName, QStringLiteral("MDIForm_Load"), OnFailure::LogOnly, [&] {
        shell_->applyMenuRights();
        fillStatusBar();
    });
    // The edition is no right: it holds also when reading the rights failed.
    applyEdition();
    shell_->enableRegisteredForms();
}

void frmMainLab::fillStatusBar() { statusBar_->fill(); }

void frmMainLab::applyEdition() {
    // Only the visibility of the four changes: what the rights did to their items stays.
    const bool standAlone = labContext().StandAloneLab;
    // Runs after the rights, so the edition has the last word on whether these menus show. A name
    // the shell has no item for is skipped.
    for (const QString& name : editionMenus())
        if (QAction* action = shell_->item(name))
            action->setVisible(standAlone);
}

QString frmMainLab::panelText(int panel) const { return statusBar_->text(panel); }

void frmMainLab::setPanelText(int panel, const QString& text) { statusBar_->setText(panel, text); }

QAction* frmMainLab::item(const QString& name) const { return shell_->item(name); }
QAction* frmMainLab::button(const QString& key) const { return shell_->button(key); }

void frmMainLab::Toolbar2_ButtonClick(const QString& key) { shell_->buttonClick(key); }

void frmMainLab::Timer1_Timer() {
    Handle(FormName, QStringLiteral("Timer1_Timer"), OnFailure::LogOnly, [] { lab::Show_DayCounts(); });
}

void frmMainLab::closeEvent(QCloseEvent* event) {
    // The open windows are released while the shell and this window still exist; the close is then
    // accepted without a question.
    shell_->releaseOpenWindows();
    event->accept();
}

}  // namespace tervian::lab
