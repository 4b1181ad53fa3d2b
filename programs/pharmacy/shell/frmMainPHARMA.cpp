/*
 * Builds the pharmacy's home window around a MenuShell and keeps for itself the commands that need
 * more than opening a window. The shell makes the menus and toolbar from pharmaMenu();
 * takeOverCommands then moves the direct purchase items, the two stock reports and the toolbar
 * buttons from the shell's handler to this window's. Direct purchases ask their right, set the
 * shared purchase kind and go back to the shell to open; the reports ask theirs and run from here.
 * A timer refreshes the day's counts.
 */
#include "programs/pharmacy/shell/frmMainPHARMA.h"

#include "platform/ui/Messages.h"
#include "programs/pharmacy/shell/PharmaMenu.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "programs/pharmacy/shell/StockReports.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/MainWindowParts.h"
#include "runtime/ProgramMenu.h"
#include "runtime/Rights.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <map>

namespace tervian::pharma {

using namespace tervian::runtime;
using ui::Messages;

const QString frmMainPHARMA::FormName = QStringLiteral("frmMainPHARMA");

namespace {

const QStringList TopMenus = {QStringLiteral("mnuMaster"), QStringLiteral("mnuTransactions"),
                              QStringLiteral("mnuReports"), QStringLiteral("mnuTools")};

// Null for a name the table lacks; takeOverCommands passes such a name over and menuClick ignores
// it.
const MenuEntry* entryNamed(const QString& name) {
    for (const MenuEntry& e : pharmaMenu().menu)
        if (e.name == name)
            return &e;
    return nullptr;
}

const ToolEntry* buttonKeyed(const QString& key) {
    for (const ToolEntry& t : pharmaMenu().toolbar)
        if (t.key == key)
            return &t;
    return nullptr;
}

// One count of the day: the rows whose date falls on the day, through the date's index.
void showCount(QMainWindow& window, const char* label, const QString& prefix, const QString& table,
               const QString& dateColumn, const QDate& day) {
    // The range is half open, from midnight of the day up to but not including the next midnight:
    // a bill dated 23:59:59 counts, one dated 00:00 tomorrow does not. Only the dates can be
    // bound; table and column names go into the text, and gfnDataCount passes fixed ones.
    const QVariant count = dbConn().readValue(
        QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 >= ? AND %2 < ?").arg(table, dateColumn), {day, day.addDays(1)});
    // Without a valid count the label keeps its last text.
    if (!count.isValid())
        return;
    if (auto* caption = window.findChild<QLabel*>(QString::fromLatin1(label)))
        caption->setText(prefix + count.toString());
}

}  // namespace

frmMainPHARMA::frmMainPHARMA(QWidget* parent) : QMainWindow(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Tervian PHARMACY"));
    resize(1024, 700);
    shell_ = new MenuShell(*this, pharmaMenu());
    connect(shell_, &MenuShell::exitRequested, this, &frmMainPHARMA::endProgram);
    // Needs the shell's actions, so the shell is made first; the status bar likewise has to exist
    // before MDIForm_Load fills it.
    takeOverCommands();
    buildCounters();
    statusBar_ = std::make_unique<MainStatusBar>(*this, QStringLiteral("UserName"),
                                                 StatusBarCompany{QStringLiteral("Pharma_Company"),
                                                                  QStringLiteral("Companyname")});

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(Timer1Interval);
    connect(Timer1, &QTimer::timeout, this, &frmMainPHARMA::Timer1_Timer);
    Timer1->start();

    MDIForm_Load();
    setWindowState(windowState() | Qt::WindowMaximized);
}

// Defined here, where MainStatusBar is a complete type: the header only declares it, and the
// unique_ptr needs the full type to delete it.
frmMainPHARMA::~frmMainPHARMA() = default;

void frmMainPHARMA::buildCounters() {
    QWidget* counters = addDayCounters(*this, QStringLiteral("Picture1"),
                                       {QStringLiteral("No Of Bills"), QStringLiteral("No Of Receipts"),
                                        QStringLiteral("No Of Purchases")});
    counters->setAutoFillBackground(true);
    counters->setStyleSheet(QStringLiteral("#Picture1 { background-color: #2d6a4f; } "
                                           "QLabel { color: #FFFF00; font: bold 9pt \"Arial\"; }"));
}

// The items that set the purchase kind or run a report of this window, and every
// toolbar button, are carried out here; the shell still builds them and opens for them.
void frmMainPHARMA::takeOverCommands() {
    QStringList items = directPurchaseCommands();
    items << TotalStockReportItem << ReorderReportItem;
    for (const QString& name : items) {
        QAction* action = shell_->item(name);
        // The direct purchase list is also matched against toolbar keys, so a name without a menu
        // action or table entry is passed over.
        if (!action || !entryNamed(name))
            continue;
        // Drops the shell's own connection; with both in place one click would be carried out
        // twice.
        disconnect(action, &QAction::triggered, shell_, nullptr);
        connect(action, &QAction::triggered, this, [this, name] { menuClick(name); });
    }
    for (const ToolEntry& t : pharmaMenu().toolbar) {
        QAction* action = shell_->button(t.key);
        disconnect(action, &QAction::triggered, shell_, nullptr);
        connect(action, &QAction::triggered, this, [this, key = t.key] { Toolbar2_ButtonClick(key); });
    }
}

void frmMainPHARMA::MDIForm_Load() {
    // When applyMenuRights throws, the rest of this block is skipped, so Tools stays hidden even
    // in StandaloneMode and the status bar is not filled.
    Handle(FormName, QStringLiteral("MDIForm_Load"), OnFailure::LogOnly, [&] {
        applyMenuRights();
        // The pharmacy runs on its own: its tools stay reachable whatever the rights say.
        if (pharmaContext().StandaloneMode)
            shell_->item(QStringLiteral("mnuTools"))->setVisible(true);
        statusBar_->fill();
    });
    enableRegisteredForms();
}

void frmMainPHARMA::applyMenuRights() {
    try {
        shell_->applyMenuRights();
    } catch (...) {
        // Rights that could not be read grant nothing: only Exit stays on the bar.
        for (const QString& name : TopMenus)
            shell_->item(name)->setVisible(false);
        // Passed on after the menus are hidden, so that the guard in MDIForm_Load still learns of
        // the failure.
        throw;
    }
}

void frmMainPHARMA::enableRegisteredForms() {
    // The window's own reports open no registered window: they keep what the rights gave.
    std::map<QString, bool> own;
    for (const QString& name : {TotalStockReportItem, ReorderReportItem})
        own[name] = shell_->item(name)->isEnabled();
    // The two states are read before this call and put back after it, because the shell decides by
    // registered windows, which the reports do not have.
    shell_->enableRegisteredForms();
    for (const auto& [name, enabled] : own)
        shell_->item(name)->setEnabled(enabled);
    // Comes after the shell's pass, so that the pass cannot leave the button enabled.
    shell_->button(ReportsButton)->setEnabled(false);
}

QString frmMainPHARMA::panelText(int panel) const { return statusBar_->text(panel); }

QAction* frmMainPHARMA::item(const QString& name) const { return shell_->item(name); }
QAction* frmMainPHARMA::button(const QString& buttonKey) const { return shell_->button(buttonKey); }

// An empty rights name counts as granted without asking; a refusal is told here, so callers just
// return.
bool frmMainPHARMA::granted(const QString& rightsName) {
    if (rightsName.isEmpty() || Get_UserRights(rightsName, RightAccess))
        return true;
    Messages::show(AccessDeniedMenu, windowTitle(), Messages::Icon::Critical);
    return false;
}

void frmMainPHARMA::menuClick(const QString& name) {
    const MenuEntry* entry = entryNamed(name);
    if (!entry)
        return;
    if (name == TotalStockReportItem || name == ReorderReportItem) {
        if (!granted(entry->opening.rightsName))
            return;
        // The reports tell their own failures.
        if (name == TotalStockReportItem)
            gfnTotalStockReport(this);
        else
            gfnROLReport(this);
        return;
    }
    openDirect(entry->opening, name + QStringLiteral("_Click"));
}

void frmMainPHARMA::openDirect(const MenuOpening& opening, const QString& procedure) {
    if (!granted(opening.rightsName))
        return;
    // Set after the right is granted, so a refusal leaves the earlier kind, and before the shell
    // opens the window, which may read it while it is being made.
    pharmaContext().PurchaseKind = QStringLiteral("Direct");
    MenuOpening asked = opening;
    // Clearing the name on a copy keeps the shell from asking a second time and leaves the table's
    // right in place for the next click.
    asked.rightsName.clear();  // asked above
    shell_->open(asked, procedure);
}

void frmMainPHARMA::Toolbar2_ButtonClick(const QString& buttonKey) {
    // Handled first because the calculator is not opened through the menu table.
    if (buttonKey == QLatin1String("Calc")) {
        // A calculator that cannot start is told, not logged.
        try {
            startCalculator();
        } catch (const std::exception& e) {
            Messages::show(ErrorInfo::from(e).description, loginContext().MsgTitle, Messages::Icon::Information);
        }
        return;
    }
    const ToolEntry* tool = buttonKeyed(buttonKey);
    // Direct purchases must set the purchase kind, which the shell's own buttonClick at the end is
    // not given.
    if (tool && directPurchaseCommands().contains(buttonKey)) {
        openDirect(tool->opening, pharmaMenu().toolbarName + QStringLiteral("_ButtonClick"));
        return;
    }
    shell_->buttonClick(buttonKey);
}

void frmMainPHARMA::Timer1_Timer() {
    Handle(FormName, QStringLiteral("Timer1_Timer"), OnFailure::LogOnly, [this] { gfnDataCount(); });
}

void frmMainPHARMA::gfnDataCount() {
    Handle(FormName, QStringLiteral("gfnDataCount"), OnFailure::LogOnly, [this] {
        // Read once for the three counts, so a refresh that runs across midnight does not mix two
        // days.
        const QDate day = serverToday();
        // The label names do not tell their content: lblRegCount carries bills, lblFollowupCount
        // receipts and lblAdmissioncount purchases. A throw in one count skips those after it.
        showCount(*this, "lblRegCount", QStringLiteral("No Of Bills            : "), QStringLiteral("Phtr_Sales"),
                  QStringLiteral("BillDate"), day);
        showCount(*this, "lblFollowupCount", QStringLiteral("No Of Receipts    : "),
                  QStringLiteral("Phtr_ReceiptMaster"), QStringLiteral("Receiptdt"), day);
        showCount(*this, "lblAdmissioncount", QStringLiteral("No Of Purchases : "),
                  QStringLiteral("Phtr_PurchaseMaster"), QStringLiteral("EntryDate"), day);
    });
}

void frmMainPHARMA::closeEvent(QCloseEvent* event) {
    shell_->releaseOpenWindows();
    event->accept();
}

void frmMainPHARMA::endProgram() {
    // Nothing is asked: the windows open beside this one go first, letting go of what
    // they hold (a sales bill's stock holds), then the program ends.
    for (QWidget* window : shell_->openWindows())
        delete window;
    // Sent once the other windows are deleted and before the event loop is told to stop, so a
    // receiver finds them already gone.
    emit programEnding();
    QCoreApplication::exit(0);
}

}  // namespace tervian::pharma
