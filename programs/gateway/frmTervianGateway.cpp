/*
 * Shows the module buttons and starts module programs as separate processes. The constructor
 * builds the buttons disabled, then Form_Load copies the login context into the hand-over and
 * enables what the user's Adm_UserModule rows grant. Button clicks and the single-module shortcut
 * both go through startModule, which uses that copy. When the shortcut succeeds, a flag makes
 * setVisible end the launcher instead of showing the window.
 */
#include "programs/gateway/frmTervianGateway.h"

#include "platform/db/SaveOutcome.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace tervian::gateway {

using runtime::ErrorInfo;
using runtime::loginContext;
using ui::Messages;

namespace {

const QString FormName = QStringLiteral("frmTervianGateway");

// Where a module's button stands in the grid. A code placed here must also be in gatewayModules(),
// because the constructor uses the module it looks up without a null check.
struct ButtonPlace {
    int moduleCode;
    const char* caption;
    int row, column;
};
// Two columns, three rows: OP and IP, pharmacy and insurance, laboratory and setup.
const ButtonPlace places[] = {
    {runtime::Module::OutPatient, "Out-Patient", 0, 0},    {runtime::Module::InPatient, "In-Patient", 0, 1},
    {runtime::Module::Pharmacy, "Pharmacy", 1, 0},         {runtime::Module::Insurance, "Insurance", 1, 1},
    {runtime::Module::Laboratory, "Laboratory", 2, 0},     {runtime::Module::Administration, "Administration", 2, 1},
};

// Null for a code without a program; Adm_UserModule may hold such codes, so callers that take
// codes from the table must expect it.
const GatewayModule* moduleOf(int moduleCode) {
    for (const GatewayModule& module : gatewayModules())
        if (module.moduleCode == moduleCode)
            return &module;
    return nullptr;
}

// The full file name is needed, suffix included, because startModule checks that the file exists
// before it starts it.
QString programPath(const char* program) {
    QString file = QLatin1String(program);
#ifdef Q_OS_WIN
    file += QStringLiteral(".exe");
#endif
    return QDir(runtime::programFolder()).filePath(file);
}

}  // namespace

// Joins the database's module code, the button's object name and the program's file name. Buttons
// are found by that object name, so a module added here also needs a place in the grid and a click
// connection.
const std::vector<GatewayModule>& gatewayModules() {
    static const std::vector<GatewayModule> modules = {
        {runtime::Module::InPatient, "cmdIP", "TervianIP"},
        {runtime::Module::OutPatient, "cmdOP", "TervianOP"},
        {runtime::Module::Pharmacy, "cmdPharmacy", "TervianPharma"},
        {runtime::Module::Laboratory, "cmdLab", "TervianLab"},
        {runtime::Module::Insurance, "cmdInsurance", "TervianIns"},
        {runtime::Module::Administration, "cmdSetup", "TervianSetup"},
    };
    return modules;
}

frmTervianGateway::frmTervianGateway(QWidget* parent) : QWidget(parent, Qt::FramelessWindowHint) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Tervian Gateway"));
    setWindowState(Qt::WindowMaximized);
    setStyleSheet(QStringLiteral("frmTervianGateway { background-color: #1f4e79; }"
                                 " QPushButton { font-size: 18pt; min-width: 260px; min-height: 90px; }"));
    setAttribute(Qt::WA_StyledBackground);

    imgClose = new QToolButton(this);
    imgClose->setObjectName(QStringLiteral("imgClose"));
    imgClose->setText(QStringLiteral("X"));
    imgClose->setToolTip(QStringLiteral("Close"));
    imgClose->setCursor(Qt::PointingHandCursor);
    imgClose->setAutoRaise(true);
    connect(imgClose, &QToolButton::clicked, this, &frmTervianGateway::imgClose_Click);

    auto* grid = new QGridLayout;
    grid->setSpacing(30);
    for (const ButtonPlace& place : places) {
        const GatewayModule* module = moduleOf(place.moduleCode);
        auto* button = new QPushButton(QLatin1String(place.caption), this);
        // buttonOf finds the button by this name, so it has to be set before the connections below
        // and before Form_Load.
        button->setObjectName(QLatin1String(module->button));
        button->setEnabled(false);
        grid->addWidget(button, place.row, place.column);
    }
    connect(buttonOf(runtime::Module::InPatient), &QPushButton::clicked, this, &frmTervianGateway::cmdIP_Click);
    connect(buttonOf(runtime::Module::OutPatient), &QPushButton::clicked, this, &frmTervianGateway::cmdOP_Click);
    connect(buttonOf(runtime::Module::Pharmacy), &QPushButton::clicked, this, &frmTervianGateway::cmdPharmacy_Click);
    connect(buttonOf(runtime::Module::Laboratory), &QPushButton::clicked, this, &frmTervianGateway::cmdLab_Click);
    connect(buttonOf(runtime::Module::Insurance), &QPushButton::clicked, this,
            &frmTervianGateway::cmdInsurance_Click);
    connect(buttonOf(runtime::Module::Administration), &QPushButton::clicked, this,
            &frmTervianGateway::cmdSetup_Click);

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(imgClose);
    auto* centre = new QHBoxLayout;
    centre->addStretch();
    centre->addLayout(grid);
    centre->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addStretch();
    layout->addLayout(centre);
    layout->addStretch();

    // Runs last because it enables buttons that must already exist. If reading the rights fails,
    // the error is logged and the chooser still opens, with the buttons not yet reached left
    // disabled.
    try {
        Form_Load();
    } catch (...) {
        runtime::Log_Error(FormName, QStringLiteral("Form_Load"), ErrorInfo::current());
    }
}

QPushButton* frmTervianGateway::buttonOf(int moduleCode) const {
    const GatewayModule* module = moduleOf(moduleCode);
    return module ? findChild<QPushButton*>(QLatin1String(module->button)) : nullptr;
}

void frmTervianGateway::Form_Load() {
    const runtime::LoginContext& ctx = loginContext();
    // The tail is fixed for as long as the chooser is open.
    handOver_ = {ctx.UserCode, ctx.YearCode, ctx.ShiftCode, ctx.ShiftDate, ctx.UserName};
    // User 1 gets the full set without a look at Adm_UserModule, and no program is started for
    // them.
    if (ctx.UserCode == 1) {
        for (const GatewayModule& module : gatewayModules())
            buttonOf(module.moduleCode)->setEnabled(true);
        return;
    }
    QList<int> granted;
    QSqlQuery query = runtime::dbConn().read(
        QStringLiteral("SELECT ModuleCode FROM Adm_UserModule WHERE UserCode = ? AND Activeflag = 1"),
        {ctx.UserCode});
    while (query.next())
        granted << query.value(0).toInt();
    // Counts active rows before asking whether they have a program: one row for an unknown code
    // leaves the chooser open with nothing enabled, while an unknown code among several is merely
    // skipped below.
    if (granted.size() == 1) {
        if (!moduleOf(granted.first()))
            return;
        // The launcher ends only once the program runs; otherwise the user was told why
        // and may try again from the chooser.
        endAtOnce_ = startModule(granted.first());
        // The buttons start out disabled, so without this the user whose program failed to start
        // would have nothing to click.
        if (!endAtOnce_)
            buttonOf(granted.first())->setEnabled(true);
        return;
    }
    for (const int code : granted)
        if (QPushButton* button = buttonOf(code))
            button->setEnabled(true);
}

// Checks the file, prepares arguments and environment, then starts the process detached. Refusals
// and unexpected errors are caught here, so callers, including the constructor, get false rather
// than an exception.
bool frmTervianGateway::startModule(int moduleCode) {
    const GatewayModule* module = moduleOf(moduleCode);
    if (!module)
        return false;
    // The name used in the error log. It is built from the button, so a start made by Form_Load is
    // logged as, for example, cmdIP_Click too.
    const QString procedure = QLatin1String(module->button) + QStringLiteral("_Click");
    try {
        const QString path = programPath(module->program);
        const QFileInfo file(path);
        // A program missing from the folder, or one the system does not start, is told
        // with what to do; it is no fault of the launcher.
        if (!file.isFile() || !file.isExecutable())
            throw db::SaveRefused(QStringLiteral("File not found: %1").arg(path));
        QProcess process;
        process.setProgram(path);
        process.setArguments(runtime::handOverArguments(handOver_));
        process.setWorkingDirectory(runtime::programFolder());
        // The ticket goes to the started program alone, never into the launcher's environment.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Issued after the file check, so a missing program uses up no ticket. It is made for this
        // hand-over and this module, and a second start gets another.
        environment.insert(QLatin1String(runtime::SignInTicketVariable),
                           runtime::issueSignInTicket(handOver_, moduleCode));
        process.setProcessEnvironment(environment);
        // Detached, so the program outlives both this local QProcess and the launcher itself.
        if (!process.startDetached())
            throw db::SaveRefused(process.errorString());
        return true;
    } catch (const db::SaveRefused& refused) {
        // Has to stand before the catch-all, which would otherwise write a missing program to the
        // error log.
        Messages::show(QStringLiteral("%1 could not be started.\n%2\nContact software group")
                           .arg(QLatin1String(module->program), refused.text()),
                       {}, Messages::Icon::Critical);
        return false;
    } catch (...) {
        const ErrorInfo error = ErrorInfo::current();
        runtime::Log_Error(FormName, procedure, error);
        Messages::show(QStringLiteral("%1 could not be started.\n%2")
                           .arg(QLatin1String(module->program), runtime::withoutSecrets(error.description)),
                       {}, Messages::Icon::Critical);
        return false;
    }
}

// Form_Load has already run in the constructor, so the flag is settled by the time the window is
// first shown.
void frmTervianGateway::setVisible(bool visible) {
    // The quit is queued because the event loop may not be running yet, and a quit() called before
    // it runs has no effect.
    if (visible && endAtOnce_) {
        // The one program runs: the launcher leaves without showing the chooser.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::quit(); });
        return;
    }
    QWidget::setVisible(visible);
}

// The click slots drop startModule's result: the user has been told of a failure by then, and the
// chooser stays open either way.
void frmTervianGateway::cmdIP_Click() { startModule(runtime::Module::InPatient); }
void frmTervianGateway::cmdOP_Click() { startModule(runtime::Module::OutPatient); }
void frmTervianGateway::cmdPharmacy_Click() { startModule(runtime::Module::Pharmacy); }
void frmTervianGateway::cmdLab_Click() { startModule(runtime::Module::Laboratory); }
void frmTervianGateway::cmdInsurance_Click() { startModule(runtime::Module::Insurance); }
void frmTervianGateway::cmdSetup_Click() { startModule(runtime::Module::Administration); }

void frmTervianGateway::imgClose_Click() {
    close();
    // Ends the launcher itself rather than relying on the application quitting when its last
    // window closes.
    QCoreApplication::quit();
}

}  // namespace tervian::gateway
