#pragma once

#include <QHash>
#include <QKeySequence>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QMenu;
class QTimer;
class QToolBar;
class QWidget;

namespace tervian::runtime {

// How an opened window is shown: masters without blocking, documents modally.
enum class ShowAs { Modeless, Modal };

// What a menu item or a toolbar button opens, and what it sets first.
struct MenuOpening {
    QString rightsName;  // asked with right 1 before the window opens; empty: nothing asked
    QString formName;    // the window's name in the form registry
    ShowAs show = ShowAs::Modeless;
    int reportType = 0;    // report items: ProgramState::ReportType while the report form is open
    // Registration items: 1 new, 2 follow-up, 3 short (the three mode flags); the
    // registration is an insurance one when insuranceMode is true.
    int registration = 0;
    std::optional<bool> insuranceMode;  // set into ProgramState::InsuranceMode before the window opens
};

// One row of a program's menu table.
struct MenuEntry {
    enum class Kind { Menu, Item, Separator, Exit };
    Kind kind = Kind::Item;
    QString name;     // object name, "mnuStateMaster"; the menu rights name the item by it
    QString parent;   // the menu it belongs to; empty for the menu bar
    QString caption;  // "&State Master"
    MenuOpening opening;
    QKeySequence shortcut;
    bool hidden = false;    // hidden from the start; no menu-rights row shows it
    bool governed = true;   // menu-rights rows may hide and disable it
};

// One button of a program's toolbar.
struct ToolEntry {
    // Idle: a button the program has no action for; it stays disabled.
    enum class Kind { Opens, Calculator, Exit, Idle };
    Kind kind = Kind::Opens;
    QString key;      // compared exactly, case included
    QString tooltip;
    MenuOpening opening;
};

// A program's menu bar and toolbar as data: the main window is built from it.
struct ProgramMenu {
    QString formName;     // the main window's name, the first label of its logged failures
    int moduleCode = 0;   // the MENUSMASTER module whose rows govern the items
    QString toolbarName;  // object name of the toolbar ("Toolbar2")
    std::vector<MenuEntry> menu;
    std::vector<ToolEntry> toolbar;
    // An empty MenuVisible or MenuEnabled counts as 0 (else it is a failure of the rows).
    bool emptyRightIsOff = false;
    // A modal item whose window is open without blocking brings that window to the
    // front (else the failed modal show is logged and nothing happens).
    bool raiseOpenWindowOnModal = false;

    // Row builders that keep the tables short.
    static MenuEntry menuOf(const QString& parent, const QString& name, const QString& caption);
    static MenuEntry item(const QString& parent, const QString& name, const QString& caption,
                          const MenuOpening& opening, const QKeySequence& shortcut = {});
    static MenuEntry separator(const QString& parent, const QString& name);
    static MenuEntry exitItem(const QString& name, const QString& caption);
    static MenuOpening modeless(const QString& rightsName, const QString& formName);
    static MenuOpening modal(const QString& rightsName, const QString& formName);
    static ToolEntry button(const QString& key, const QString& tooltip, const MenuOpening& opening);

    // The windows the table opens (menu and toolbar), each once.
    QStringList formNames() const;
};

// Builds a main window's menu bar and toolbar from its table and carries out what the
// items do: menu rights of MENUSMASTER/USERMENURIGHTS for the signed-in user (user 1
// sees all; without rows the menus of the bar are hidden, only Exit stays), items of
// windows not registered disabled, right 1 asked before a window opens (refused:
// "Access Deneid"), masters shown without blocking (each once) and documents modally
// through the modal hook, the calculator started. Failures are logged with the main
// window's name and the item's name + "_Click" or "<toolbar>_ButtonClick".
class MenuShell : public QObject {
    Q_OBJECT
public:
    MenuShell(QMainWindow& window, ProgramMenu table);

    // Applies the menu rights; throws on a failing row (the caller logs; the rows applied
    // so far stay applied).
    void applyMenuRights();
    // Hides the menus of the bar, so that only what the bar carries besides them (Exit)
    // stays: what a user without menu-rights rows sees.
    void hideBarMenus();
    // Disables the items and buttons whose window is not registered.
    void enableRegisteredForms();

    QAction* item(const QString& name) const;   // a menu item or menu by its name
    QAction* button(const QString& key) const;  // a toolbar button by its key
    QToolBar* toolbar() const { return toolbar_; }
    const ProgramMenu& table() const { return table_; }

    // Runs a toolbar button's action; a key that matches none does nothing.
    void buttonClick(const QString& key);
    // The window a menu or toolbar opening shows (after the right was asked), or the
    // already open one; nullptr when it was shown modally and is closed again.
    void open(const MenuOpening& opening, const QString& procedure);

    // The open windows that were shown without blocking.
    QList<QWidget*> openWindows() const;
    // The main window closes by its frame: the windows it opened without blocking become
    // windows of their own, so they stay open (nothing is asked, nothing typed is lost)
    // and the program ends when the last of them closes.
    void releaseOpenWindows();

signals:
    // Exit (menu or toolbar): the program is to end at once.
    void exitRequested();

private:
    QMenu* menuNamed(const QString& name) const;
    void itemClick(const QString& name);
    void openForm(const QString& formName, ShowAs show);

    QMainWindow& window_;
    ProgramMenu table_;
    QHash<QString, QAction*> items_;  // by name in capitals
    QHash<QString, MenuOpening> openings_;  // by item name in capitals
    QHash<QString, QMenu*> menus_;     // by name in capitals
    QHash<QString, QAction*> buttons_;
    QHash<QString, QPointer<QWidget>> open_;  // windows shown without blocking, by name in lower case
    QToolBar* toolbar_ = nullptr;
};

class MainStatusBar;

// A program's main window built from its menu table: menu bar and toolbar (MenuShell),
// the six-panel status bar, and Timer1 refreshing the day counters every 5000 ms (a
// failure logged, the timer going on). Exit and Close end the program at
// once, asking no open window; closing by the frame asks nothing and leaves the windows
// it opened without blocking open. The program's window adds its counters and its load.
class ProgramMainWindow : public QMainWindow {
    Q_OBJECT
public:
    // The status bar's second panel starts with userPanelText.
    ProgramMainWindow(const ProgramMenu& table, const QString& caption, const QString& userPanelText,
                      QWidget* parent = nullptr);
    ~ProgramMainWindow() override;

    QString panelText(int panel) const;          // a status bar panel, 1 to 6
    QAction* item(const QString& name) const;    // a menu item or menu by its name
    QAction* button(const QString& key) const;   // a toolbar button by its key
    MenuShell& shell() const { return *shell_; }

public slots:
    void Toolbar2_ButtonClick(const QString& key);
    void Timer1_Timer();

signals:
    // Exit or Close: the program ends at once.
    void programEnding();

protected:
    void closeEvent(QCloseEvent* event) override;
    MainStatusBar& statusPanels() const { return *statusBar_; }
    // The day counters in a picture of that name at the right end of the toolbar, in
    // yellow bold Arial on the given background.
    void addDayCounters(const QString& pictureName, const QString& background);

private:
    void endProgram();

    MenuShell* shell_ = nullptr;
    std::unique_ptr<MainStatusBar> statusBar_;
    QTimer* Timer1 = nullptr;
};

// Starts the configured calculator (SETTINGS.CalculatorProgram, else the first known
// calculator on PATH), directly and never through a shell. Throws when none starts.
void startCalculator();

}  // namespace tervian::runtime
