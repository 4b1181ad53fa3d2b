#pragma once
// The main window of a program, tested once for every program: built from the program's
// menu table, driven by the names of its items, buttons and panels, its menu rights
// read from MENUSMASTER and USERMENURIGHTS. A program's test file describes the program
// (its window, its start values, its texts and its table of menu-rights cases) and
// instantiates the cases:
//
//   INSTANTIATE_TEST_SUITE_P(Op, ProgramMainWindowTest, ::testing::Values(opMain()), tt::programName);

#include "runtime/ProgramMenu.h"
#include "testing/ProgramName.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QMainWindow>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace tervian::ui {
class Form;
}

namespace tervian::testing {

// A menu item's row in MENUSMASTER with a user's row for it in USERMENURIGHTS.
struct MenuRow {
    QVariant name, visible, enabled;
    int module = 0;   // 0: the program's own module
    qint32 user = 5;  // the signed-in user of the cases
};

// Menu-rights rows and what the items show under them: "hidden", "shown" or "shown,off".
struct MenuRightsCase {
    std::string title;
    std::vector<MenuRow> rows;
    std::vector<std::pair<QString, QString>> own;   // the action's own state
    std::vector<std::pair<QString, QString>> seen;  // hidden also when a menu above it is
};

// What the main-window cases need to know of a program.
struct MainWindowProgram {
    std::string name;  // names the instantiated cases
    std::function<std::unique_ptr<QMainWindow>()> makeMain;
    std::function<const runtime::ProgramMenu&()> menu;  // the table the window is built from
    // After the fixture's start values (user 5 "Clerk" of the program's module signed in,
    // year 3, shift 2): the program's own, and its stand-in windows registered.
    std::function<void()> prepare;
    int module = 0;
    int otherModule = 0;
    QString mainWindow;    // the name its failures are logged under
    QString caption;       // the window's title
    QString messageTitle;  // the title of its refusals
    QString companyTable;  // where the status bar reads the company name
    // An item that a row of the other module names: it stays as it is.
    QString otherModulesItem;
    std::vector<MenuRightsCase> menuRights;
    // A button that opens a window without blocking, that window, and a modal item of it.
    QString windowButton, window, windowItem;
    bool unreadableRightsHideMenus = true;  // menu rights that cannot be read hide the bar's menus (else they stay)
    bool raiseOpenWindowOnModal = false;  // else the modal show of the open window fails, logged
    bool exitKeepsOpenWindows = false;    // else Exit and Close delete them
    bool calculatorFailureTold = false;   // else only logged
    // Around every item and button that asks its right: before it runs, and after it
    // was refused (false) or opened its window (true).
    std::function<void(const QString& command)> beforeCommand;
    std::function<void(const QString& command, const runtime::MenuOpening& opening, bool opened)> afterCommand;
};

inline void PrintTo(const MainWindowProgram& program, std::ostream* os) { *os << program.name; }

class ProgramMainWindowTest : public DatabaseTest, public ::testing::WithParamInterface<MainWindowProgram> {
protected:
    void SetUp() override;

    const MainWindowProgram& program() const { return GetParam(); }
    const runtime::ProgramMenu& table() const { return program().menu(); }
    std::unique_ptr<QMainWindow> makeMain() const { return program().makeMain(); }

    // The window's menu shell, an item by its name, a button by its key.
    static runtime::MenuShell& shell(const QMainWindow& main);
    static QAction* item(const QMainWindow& main, const QString& name);
    // Clicks a toolbar button through the window, as its toolbar does.
    static void click(QMainWindow& main, const QString& key);
    static QString panelText(const QMainWindow& main, int panel);
    // What the user sees of an item: hidden also when a menu above it is hidden.
    QString seenState(const QMainWindow& main, const QString& name) const;

    void addRow(int code, const MenuRow& row);
    void grant(const QString& form);
    int logged(const QString& procedure);

    ScriptedMessages messages;
    ScriptedModals modals;  // every modal window rejected at once, its name recorded
};

// Registers a plain form for every window the table opens, named as the window; madeAs
// notes what the form saw of the program's values when it was made.
void registerStandIns(const runtime::ProgramMenu& table, const std::function<void(ui::Form& form)>& madeAs = {});

// Links the cases into every test program that includes this header.
bool programMainWindowCases();
inline const bool programMainWindowCasesLinked = programMainWindowCases();

}  // namespace tervian::testing
