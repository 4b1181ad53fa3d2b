#include "programs/ip/frmMainIP.h"

#include "programs/ip/IpMenu.h"
#include "runtime/CommandLine.h"
#include "runtime/DayCounts.h"
#include "runtime/Errors.h"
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
    buildStatusBar();

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &frmMainIP::Timer1_Timer);
    Timer1->start();

    MDIForm_Load();
    setWindowState(windowState() | Qt::WindowMaximized);
}

void frmMainIP::buildCounters() {
    // The counters sit at the toolbar's right end in a bar of their own, so a narrow
    // window folds the buttons away but never the counts.
    QToolBar* countsBar = addToolBar(QStringLiteral("Counts"));
    countsBar->setObjectName(QStringLiteral("CountsBar"));
    countsBar->setMovable(false);
    auto* counters = new QWidget(countsBar);
    counters->setObjectName(QStringLiteral("Picture1"));
    counters->setAutoFillBackground(true);
    counters->setStyleSheet(QStringLiteral("#Picture1 { background-color: #1D5787; } "
                                           "QLabel { color: #FFFF00; font: bold 9pt \"Arial\"; }"));
    auto* column = new QVBoxLayout(counters);
    column->setContentsMargins(4, 0, 4, 0);
    column->setSpacing(0);
    const char* const labels[][2] = {{"lblRegCount", "Registration count"},
                                     {"lblFollowupCount", "Followup count"},
                                     {"lblAdmissioncount", "Admission count"}};
    for (const auto& label : labels) {
        auto* text = new QLabel(QString::fromLatin1(label[1]), counters);
        text->setObjectName(QString::fromLatin1(label[0]));
        column->addWidget(text);
    }
    countsBar->addWidget(counters);
}

void frmMainIP::buildStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setStyleSheet(QStringLiteral("font-family: \"Verdana\";"));
    const char* const designTexts[] = {"Company Name", "UserName", "", "", "", ""};
    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel(QString::fromLatin1(designTexts[i]), bar);
        panels_[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        panels_[i]->setFrameShape(QFrame::StyledPanel);
        panels_[i]->setMargin(2);
        if (i < 4)
            bar->addWidget(panels_[i], i == 0 ? 3 : 1);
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

void frmMainIP::MDIForm_Load() {
    Handle(FormName, QStringLiteral("MDIForm_Load"), OnFailure::LogOnly, [&] {
        applyMenuRights();
        fillStatusBar();
        // The working date of this run, for the documents and the counters.
        LoginContext& ctx = loginContext();
        if (!ctx.LoginDate.isEmpty())
            ctx.ShiftDate = ctx.LoginDate;
    });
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
        throw;
    }
}

void frmMainIP::fillStatusBar() {
    const LoginContext& ctx = loginContext();
    QSqlQuery company = dbConn().exec(QStringLiteral("SELECT Companyname FROM Gen_Company ORDER BY Companycode"));
    if (company.next())
        panels_[0]->setText(company.value(0).toString());
    panels_[1]->setText(ctx.UserName);
    fngateShift(ctx.ShiftCode);
    panels_[2]->setText(ctx.ShiftName);
    panels_[3]->setText(QString::number(ctx.YearCode));
}

QString frmMainIP::panelText(int panel) const {
    return panel >= 1 && panel <= 6 ? panels_[panel - 1]->text() : QString();
}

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
    QCoreApplication::exit(0);
}

}  // namespace tervian::ip
