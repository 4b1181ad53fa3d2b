#include "programs/setup/frmMainSetup.h"

#include "platform/ui/Layout.h"
#include "programs/setup/SetupMenu.h"
#include "runtime/CommandLine.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramMenu.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QLabel>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTimer>

namespace tervian::setup {

using namespace tervian::runtime;

const QString frmMainSetup::FormName = QStringLiteral("frmMainSetup");

frmMainSetup::frmMainSetup(QWidget* parent) : QMainWindow(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Tervian Setup"));
    resize(1024, 700);
    shell_ = new MenuShell(*this, setupMenu());
    connect(shell_, &MenuShell::exitRequested, this, &frmMainSetup::endProgram);
    buildStatusBar();
    MDIForm_Load();
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmMainSetup::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    const struct {
        const char* text;
        int twips;
    } panels[] = {{"Company Name", 3440}, {"UserName", 2440}, {"", 2440}, {"", 1440}, {"", 2440}, {"", 1440}};
    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel(QString::fromLatin1(panels[i].text), bar);
        panels_[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        panels_[i]->setMinimumWidth(ui::twipsToPixels(panels[i].twips, this));
        if (i < 4)
            bar->addWidget(panels_[i]);
        else
            bar->addPermanentWidget(panels_[i]);
    }
    // The date and time panels keep themselves current.
    auto* clock = new QTimer(this);
    const auto tick = [this] {
        const QDateTime now = QDateTime::currentDateTime();
        panels_[4]->setText(now.date().toString(QStringLiteral("dd/MM/yyyy")));
        panels_[5]->setText(now.time().toString(QStringLiteral("hh:mm AP")));
    };
    connect(clock, &QTimer::timeout, this, tick);
    tick();
    clock->start(1000);
}

void frmMainSetup::MDIForm_Load() {
    Handle(FormName, QStringLiteral("MDIForm_Load"), OnFailure::LogOnly, [&] {
        shell_->applyMenuRights();
        const LoginContext& ctx = loginContext();
        QSqlQuery company = dbConn().exec(QStringLiteral("SELECT Companyname FROM Gen_Company ORDER BY Companycode"));
        if (company.next())
            panels_[0]->setText(company.value(0).toString());
        panels_[1]->setText(ctx.UserName);
        fngateShift(ctx.ShiftCode);
        panels_[2]->setText(ctx.ShiftName);
        panels_[3]->setText(QString::number(ctx.YearCode));
    });
    shell_->enableRegisteredForms();
}

QString frmMainSetup::panelText(int panel) const {
    return panel >= 1 && panel <= 6 ? panels_[panel - 1]->text() : QString();
}

QAction* frmMainSetup::item(const QString& name) const { return shell_->item(name); }
QAction* frmMainSetup::button(const QString& key) const { return shell_->button(key); }

void frmMainSetup::Toolbar2_ButtonClick(const QString& key) { shell_->buttonClick(key); }

void frmMainSetup::closeEvent(QCloseEvent* event) {
    shell_->releaseOpenWindows();
    event->accept();
}

void frmMainSetup::endProgram() {
    // Open windows are closed without their questions: the program ends here.
    emit programEnding();
    QCoreApplication::exit(0);
}

}  // namespace tervian::setup
