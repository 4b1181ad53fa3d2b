/*
 * Builds a program's main window from a table of menu and toolbar entries and opens the windows
 * they name. The MenuShell constructor turns the table into actions; the login's rights and the
 * registered forms then narrow what can be used. Menu items and opening buttons meet in open,
 * which checks the right, sets the shared program state and hands over to openForm. Exits travel
 * as the exitRequested signal, which ProgramMainWindow turns into the end of the process.
 */
#include "runtime/ProgramMenu.h"

#include "platform/ui/FormRegistry.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Conversions.h"
#include "runtime/DayCounts.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/MainWindowParts.h"
#include "runtime/ProgramShell.h"
#include "runtime/Rights.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QMenuBar>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTimer>
#include <QToolBar>

namespace tervian::runtime {

using ui::Messages;

namespace {

// Folds a menu name for lookup, so that " mnuFile" and "MNUFILE" are one entry. The names in the
// table and those read from the database both pass through it; toolbar keys do not and must match
// exactly.
QString key(const QString& name) { return name.trimmed().toUpper(); }

// The calculators a Linux desktop usually has, tried in this order.
const char* const Calculators[] = {"gnome-calculator", "kcalc", "qalculate-qt", "qalculate-gtk", "galculator",
                                   "mate-calc", "xcalc"};

}  // namespace

MenuEntry ProgramMenu::menuOf(const QString& parent, const QString& name, const QString& caption) {
    MenuEntry e;
    e.kind = MenuEntry::Kind::Menu;
    e.parent = parent;
    e.name = name;
    e.caption = caption;
    return e;
}

MenuEntry ProgramMenu::item(const QString& parent, const QString& name, const QString& caption,
                            const MenuOpening& opening, const QKeySequence& shortcut) {
    // The kind and the governed flag stay at MenuEntry's defaults here, so changing those defaults
    // changes these items.
    MenuEntry e;
    e.parent = parent;
    e.name = name;
    e.caption = caption;
    e.opening = opening;
    e.shortcut = shortcut;
    return e;
}

// A separator is added to its parent menu and has no form on the bar, so it needs a parent name.
MenuEntry ProgramMenu::separator(const QString& parent, const QString& name) {
    MenuEntry e;
    e.kind = MenuEntry::Kind::Separator;
    e.parent = parent;
    e.name = name;
    e.governed = false;
    return e;
}

// No parent is set, so the entry lands directly on the menu bar, where it stays visible when
// hideBarMenus hides the menus.
MenuEntry ProgramMenu::exitItem(const QString& name, const QString& caption) {
    MenuEntry e;
    e.kind = MenuEntry::Kind::Exit;
    e.name = name;
    e.caption = caption;
    e.governed = false;
    return e;
}

MenuOpening ProgramMenu::modeless(const QString& rightsName, const QString& formName) {
    return MenuOpening{rightsName, formName, ShowAs::Modeless};
}

MenuOpening ProgramMenu::modal(const QString& rightsName, const QString& formName) {
    return MenuOpening{rightsName, formName, ShowAs::Modal};
}

ToolEntry ProgramMenu::button(const QString& key, const QString& tooltip, const MenuOpening& opening) {
    return ToolEntry{ToolEntry::Kind::Opens, key, tooltip, opening};
}

// Gives the distinct window names, menu first and then toolbar, in table order. The comparison
// minds case, unlike openForm, so two spellings of one form would both be listed.
QStringList ProgramMenu::formNames() const {
    QStringList names;
    for (const MenuEntry& e : menu)
        if (e.kind == MenuEntry::Kind::Item && !names.contains(e.opening.formName))
            names << e.opening.formName;
    for (const ToolEntry& t : toolbar)
        if (t.kind == ToolEntry::Kind::Opens && !names.contains(t.opening.formName))
            names << t.opening.formName;
    return names;
}

MenuShell::MenuShell(QMainWindow& window, ProgramMenu table)
    : QObject(&window), window_(window), table_(std::move(table)) {
    QMenuBar* bar = window_.menuBar();
    // One pass in table order: a menu must stand before the entries that name it as parent, or the
    // constructor throws.
    for (const MenuEntry& e : table_.menu) {
        QMenu* parent = e.parent.isEmpty() ? nullptr : menuNamed(e.parent);
        if (!e.parent.isEmpty() && !parent)
            throw AppError(AppError::InvalidCall, QStringLiteral("The menu %1 of %2 is not in the table before it.")
                                                      .arg(e.parent, e.name));
        QAction* action = nullptr;
        switch (e.kind) {
        case MenuEntry::Kind::Menu: {
            QMenu* menu = parent ? parent->addMenu(e.caption) : bar->addMenu(e.caption);
            menu->setObjectName(e.name);
            // A menu is kept twice: here as a parent for later entries, and below through its
            // action in items_, so that rights can hide it like an item.
            menus_.insert(key(e.name), menu);
            action = menu->menuAction();
            break;
        }
        case MenuEntry::Kind::Separator:
            parent->addSeparator()->setObjectName(e.name);
            // Skips the registration below, so item() finds no separator.
            continue;
        case MenuEntry::Kind::Exit:
            action = parent ? parent->addAction(e.caption) : bar->addAction(e.caption);
            connect(action, &QAction::triggered, this, &MenuShell::exitRequested);
            break;
        case MenuEntry::Kind::Item:
            action = parent ? parent->addAction(e.caption) : bar->addAction(e.caption);
            if (!e.shortcut.isEmpty())
                action->setShortcut(e.shortcut);
            openings_.insert(key(e.name), e.opening);
            connect(action, &QAction::triggered, this, [this, name = e.name] { itemClick(name); });
            break;
        }
        action->setObjectName(e.name);
        // Hidden by the table is final as far as rights go: applyMenuRights passes over actions
        // that are not visible.
        if (e.hidden)
            action->setVisible(false);
        items_.insert(key(e.name), action);
    }

    if (table_.toolbar.empty())
        return;
    toolbar_ = window_.addToolBar(table_.toolbarName);
    toolbar_->setObjectName(table_.toolbarName);
    toolbar_->setMovable(false);
    toolbar_->setIconSize(QSize(32, 32));
    for (const ToolEntry& t : table_.toolbar) {
        QAction* action = toolbar_->addAction(t.tooltip);
        action->setObjectName(t.key);
        action->setToolTip(t.tooltip);
        buttons_.insert(t.key, action);
        // A disabled action sends no triggered signal; buttonClick still has a case for this kind
        // because it can also be called directly with a key.
        if (t.kind == ToolEntry::Kind::Idle)
            action->setEnabled(false);
        connect(action, &QAction::triggered, this, [this, k = t.key] { buttonClick(k); });
    }
}

QMenu* MenuShell::menuNamed(const QString& name) const { return menus_.value(key(name)); }

// Applies the user's rows of the module to the built menu. An entry without a row keeps the state
// the constructor gave it, provided the user has at least one row.
void MenuShell::applyMenuRights() {
    const LoginContext& ctx = loginContext();
    // This user keeps the menu as built, and no rights are read.
    if (ctx.UserCode == 1)
        return;
    QSqlQuery rows = dbConn().read(
        QStringLiteral("SELECT m.MenuName, u.MenuVisible, u.MenuEnabled FROM MENUSMASTER m "
                       "INNER JOIN USERMENURIGHTS u ON m.MenuCode = u.MenuCode "
                       "WHERE u.UserCode = ? AND m.ModuleCode = ? ORDER BY m.menuOrder, m.MenuCode"),
        {ctx.UserCode, table_.moduleCode});
    // No row at all hides the bar's menus. Otherwise the result already stands on its first row,
    // which is why the loop below tests next() at its end.
    if (!rows.next()) {
        hideBarMenus();
        return;
    }
    QSet<QString> governed;
    for (const MenuEntry& e : table_.menu)
        if (e.governed && e.kind != MenuEntry::Kind::Separator && e.kind != MenuEntry::Kind::Exit)
            governed.insert(key(e.name));
    do {
        const QString name = key(rows.value(0).toString());
        if (name.isEmpty())
            continue;
        // With emptyRightIsOff, a Null or blank right counts as 0 before any conversion; without
        // it the value goes to toWholeNumber as it is.
        const auto flag = [&](int column) {
            const QVariant value = rows.value(column);
            if (table_.emptyRightIsOff && (value.isNull() || value.toString().trimmed().isEmpty()))
                return qint16(0);
            return toWholeNumber<qint16>(value);
        };
        const qint16 visible = flag(1);
        const qint16 enabled = flag(2);
        if (!governed.contains(name))
            continue;
        QAction* action = items_.value(name);
        // The first row that hides an item wins.
        if (!action || !action->isVisible())
            continue;
        // Only exactly 1 switches on. For rows of one item with visible 1, 0, 1, the first leaves
        // it shown, the second hides it and the third is skipped. While it stays visible, the last
        // row decides whether it is enabled.
        action->setVisible(visible == 1);
        action->setEnabled(enabled == 1);
    } while (rows.next());
}

void MenuShell::hideBarMenus() {
    // Submenus need no hiding of their own, as they cannot be reached once their top menu is gone.
    for (const MenuEntry& e : table_.menu)
        if (e.kind == MenuEntry::Kind::Menu && e.parent.isEmpty())
            items_.value(key(e.name))->setVisible(false);
}

// Call this after applyMenuRights, whose setEnabled could switch an unregistered item on again.
// Menu items are only ever switched off here, so a right that disabled one is kept; opening
// buttons are set both ways.
void MenuShell::enableRegisteredForms() {
    // A window not built into this program yet cannot be opened.
    for (auto it = openings_.cbegin(); it != openings_.cend(); ++it)
        if (!ui::FormRegistry::has(it->formName))
            items_.value(it.key())->setEnabled(false);
    for (const ToolEntry& t : table_.toolbar)
        if (t.kind == ToolEntry::Kind::Opens)
            buttons_.value(t.key)->setEnabled(ui::FormRegistry::has(t.opening.formName));
}

QAction* MenuShell::item(const QString& name) const { return items_.value(key(name)); }
QAction* MenuShell::button(const QString& buttonKey) const { return buttons_.value(buttonKey); }

// A window deleted since it was opened leaves a null pointer behind, which is passed over. Windows
// run as modal dialogs are not recorded and do not appear.
QList<QWidget*> MenuShell::openWindows() const {
    QList<QWidget*> windows;
    for (const QPointer<QWidget>& w : open_)
        if (w)
            windows << w.data();
    return windows;
}

// Detaches the open windows from the main window, which as their parent would destroy them along
// with itself.
void MenuShell::releaseOpenWindows() {
    for (QWidget* w : openWindows()) {
        if (w->parentWidget() != &window_)
            continue;
        // Read before setParent, which hides the widget and can move it; both are restored
        // afterwards.
        const bool visible = w->isVisible();
        const QRect frame = w->geometry();
        w->setParent(nullptr, w->windowFlags());
        w->setGeometry(frame);
        if (visible)
            w->show();
    }
}

void MenuShell::itemClick(const QString& name) {
    const auto it = openings_.constFind(key(name));
    if (it != openings_.cend())
        open(*it, name + QStringLiteral("_Click"));
}

void MenuShell::buttonClick(const QString& buttonKey) {
    for (const ToolEntry& t : table_.toolbar) {
        if (t.key != buttonKey)
            continue;
        const QString procedure = table_.toolbarName + QStringLiteral("_ButtonClick");
        switch (t.kind) {
        case ToolEntry::Kind::Calculator:
            Handle(table_.formName, procedure, OnFailure::LogOnly, [] { startCalculator(); });
            break;
        case ToolEntry::Kind::Exit:
            emit exitRequested();
            break;
        case ToolEntry::Kind::Opens:
            open(t.opening, procedure);
            break;
        case ToolEntry::Kind::Idle:
            break;
        }
        return;
    }
}

// The right is checked before any state is touched, so a refused opening leaves the program state
// as it was. An empty rights name skips the check.
void MenuShell::open(const MenuOpening& opening, const QString& procedure) {
    Handle(table_.formName, procedure, OnFailure::LogOnly, [&] {
        if (!opening.rightsName.isEmpty() && !Get_UserRights(opening.rightsName, RightAccess)) {
            Messages::show(AccessDeniedMenu, window_.windowTitle(), Messages::Icon::Critical);
            return;
        }
        ProgramState& state = programState();
        // Registration 0 leaves the three flags alone; 2 marks a follow-up, 3 a short
        // registration, and any other value clears both. A missing insurance mode counts as false
        // here, while InsuranceMode below keeps its former value.
        if (opening.registration != 0) {
            state.IsInsuranceRegistration = opening.insuranceMode.value_or(false);
            state.IsFollowUpRegistration = opening.registration == 2;
            state.IsShortRegistration = opening.registration == 3;
        }
        if (opening.insuranceMode)
            state.InsuranceMode = *opening.insuranceMode;
        if (opening.reportType != 0)
            state.ReportType = static_cast<qint16>(opening.reportType);
        // The report form sets it back when it closes; so does a failed opening.
        struct ResetReportType {
            bool active;
            // Runs whether openForm returns or throws. For a modal window that is after it closes,
            // for a modeless one right after it is shown, so such a form has to take ReportType
            // while being created or shown.
            ~ResetReportType() {
                if (active)
                    programState().ReportType = 0;
            }
        } reset{opening.reportType != 0};
        openForm(opening.formName, opening.show);
    });
}

// Keeps one modeless window per form name, whatever its case: a second request brings the open one
// to the front.
void MenuShell::openForm(const QString& formName, ShowAs show) {
    const QString openKey = formName.toLower();
    if (QWidget* open = open_.value(openKey)) {
        // A window already open modeless cannot become modal, so the request fails unless the
        // table allows raising it instead.
        if (show == ShowAs::Modal && !table_.raiseOpenWindowOnModal)
            throw AppError(400, QStringLiteral("Form already displayed; can't show modally"));
        open->show();
        open->raise();
        open->activateWindow();
        return;
    }
    QWidget* form = ui::FormRegistry::create(formName, &window_);
    if (!form)
        throw AppError(AppError::InvalidCall, QStringLiteral("The window %1 is not part of this program.").arg(formName));
    // The form has the main window as parent and would be drawn inside it without the window flag.
    form->setWindowFlag(Qt::Window, true);
    auto* dialog = qobject_cast<QDialog*>(form);
    // A form that is not a dialog is shown modeless even when modal was asked for.
    if (show == ShowAs::Modal && dialog) {
        // The dialog may be destroyed while it runs; the guard is then null and the delete does
        // nothing.
        QPointer<QWidget> guard(form);
        ui::Modal::exec(*dialog);
        delete guard.data();
        return;
    }
    // Closing destroys the form and so empties its pointer in open_, and the next request creates
    // a fresh one.
    form->setAttribute(Qt::WA_DeleteOnClose);
    open_.insert(openKey, form);
    form->show();
}

ProgramMainWindow::ProgramMainWindow(const ProgramMenu& table, const QString& caption, const QString& userPanelText,
                                     QWidget* parent)
    : QMainWindow(parent) {
    setObjectName(table.formName);
    setWindowTitle(caption);
    resize(1024, 700);
    // The shell takes this window as its QObject parent and is deleted with it.
    shell_ = new MenuShell(*this, table);
    connect(shell_, &MenuShell::exitRequested, this, &ProgramMainWindow::endProgram);
    statusBar_ = std::make_unique<MainStatusBar>(*this, userPanelText);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    // In milliseconds: the counts are first refreshed five seconds after the window is built, not
    // at once.
    Timer1->setInterval(5000);
    connect(Timer1, &QTimer::timeout, this, &ProgramMainWindow::Timer1_Timer);
    Timer1->start();
    setWindowState(windowState() | Qt::WindowMaximized);
}

ProgramMainWindow::~ProgramMainWindow() = default;

QString ProgramMainWindow::panelText(int panel) const { return statusBar_->text(panel); }
QAction* ProgramMainWindow::item(const QString& name) const { return shell_->item(name); }
QAction* ProgramMainWindow::button(const QString& buttonKey) const { return shell_->button(buttonKey); }

void ProgramMainWindow::Toolbar2_ButtonClick(const QString& buttonKey) { shell_->buttonClick(buttonKey); }

void ProgramMainWindow::Timer1_Timer() {
    Handle(shell_->table().formName, QStringLiteral("Timer1_Timer"), OnFailure::LogOnly, [] { Show_DayCounts(); });
}

void ProgramMainWindow::addDayCounters(const QString& pictureName, const QString& background) {
    QWidget* counters = runtime::addDayCounters(*this, pictureName,
                                                {QStringLiteral("Registration count"), QStringLiteral("Followup count"),
                                                 QStringLiteral("Admission count")});
    counters->setAutoFillBackground(true);
    // Both texts enter the style sheet unchanged, so background must be a colour in style sheet
    // syntax.
    counters->setStyleSheet(QStringLiteral("#%1 { background-color: %2; } "
                                           "QLabel { color: #FFFF00; font: bold 9pt \"Arial\"; }")
                                .arg(pictureName, background));
}

void ProgramMainWindow::closeEvent(QCloseEvent* event) {
    // Must come before the close is accepted, so that the other windows outlive this one.
    shell_->releaseOpenWindows();
    event->accept();
}

void ProgramMainWindow::endProgram() {
    // No open window is asked to close: the program ends here.
    emit programEnding();
    // Only asks the event loop to end and then returns; receivers of programEnding connected
    // directly have run by then.
    QCoreApplication::exit(0);
}

void startCalculator() {
    // The program named in the settings goes first; the list is searched only when that is blank.
    // The text is taken whole as a program name, so "xcalc -rpn" would be looked for as one file,
    // not as a program and an option.
    QString program = dbConn().readValue(QStringLiteral("SELECT CalculatorProgram FROM SETTINGS")).toString().trimmed();
    if (program.isEmpty()) {
        for (const char* name : Calculators) {
            program = QStandardPaths::findExecutable(QString::fromLatin1(name));
            if (!program.isEmpty())
                break;
        }
    }
    if (program.isEmpty())
        throw AppError(53, QStringLiteral("No calculator program was found."));
    // The program is started directly, never through a shell.
    if (!QProcess::startDetached(program, {}))
        throw AppError(53, QStringLiteral("The calculator %1 cannot be started.").arg(program));
}

}  // namespace tervian::runtime
