#include "programs/lab/shell/frmMainLab.h"

#include "runtime/MainWindowParts.h"

#include "programs/lab/shell/LabMenu.h"
#include "runtime/CommandLine.h"
#include "runtime/Errors.h"
#include "runtime/LabRoutines.h"
#include "runtime/LoginContext.h"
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

    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const char* const designTexts[] = {"Company Name", "UserName", "", "", "", ""};
    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel(QString::fromLatin1(designTexts[i]), bar);
        panels_[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        if (i < 4)
            bar->addWidget(panels_[i], i == 0 ? 3 : 1);
        else
            bar->addPermanentWidget(panels_[i]);
    }
    auto* clock = new QTimer(this);
    const auto tick = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        panels_[4]->setText(now.date().toString(QStringLiteral("dd/MM/yyyy")));
        panels_[5]->setText(now.time().toString(QStringLiteral("hh:mm AP")));
    };
    connect(clock, &QTimer::timeout, this, tick);
    tick();
    clock->start(1000);

    // The counters refresh every five seconds for the working date.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &frmMainLab::Timer1_Timer);
    Timer1->start();

    MDIForm_Load();
}

void frmMainLab::MDIForm_Load() {
    Handle(FormName, QStringLiteral("MDIForm_Load"), OnFailure::LogOnly, [&] {
        shell_->applyMenuRights();
        fillStatusBar();
    });
    // The edition is no right: it holds also when reading the rights failed.
    applyEdition();
    shell_->enableRegisteredForms();
}

void frmMainLab::fillStatusBar() {
    const LoginContext& ctx = loginContext();
    // The company table comes with the company master; until then panel 1 keeps its text.
    if (dbConn().hasTable(QStringLiteral("Lab_Company"))) {
        QSqlQuery company =
            dbConn().exec(QStringLiteral("SELECT CompanyName FROM Lab_Company ORDER BY Companycode"));
        if (company.next())
            panels_[0]->setText(company.value(0).toString());
    }
    panels_[1]->setText(ctx.UserName);
    fngateShift(ctx.ShiftCode);
    panels_[2]->setText(ctx.ShiftName);
    panels_[3]->setText(QString::number(ctx.YearCode));
}

void frmMainLab::applyEdition() {
    // Only the visibility of the four changes: what the rights did to their items stays.
    const bool standAlone = labContext().StandAloneLab;
    for (const QString& name : editionMenus())
        if (QAction* action = shell_->item(name))
            action->setVisible(standAlone);
}

QString frmMainLab::panelText(int panel) const {
    return panel >= 1 && panel <= 6 ? panels_[panel - 1]->text() : QString();
}

void frmMainLab::setPanelText(int panel, const QString& text) {
    if (panel >= 1 && panel <= 6)
        panels_[panel - 1]->setText(text);
}

QAction* frmMainLab::item(const QString& name) const { return shell_->item(name); }
QAction* frmMainLab::button(const QString& key) const { return shell_->button(key); }

void frmMainLab::Toolbar2_ButtonClick(const QString& key) { shell_->buttonClick(key); }

void frmMainLab::Timer1_Timer() {
    Handle(FormName, QStringLiteral("Timer1_Timer"), OnFailure::LogOnly, [] { lab::Show_DayCounts(); });
}

void frmMainLab::closeEvent(QCloseEvent* event) {
    shell_->releaseOpenWindows();
    event->accept();
}

}  // namespace tervian::lab
