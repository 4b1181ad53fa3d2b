/*
 * Holds a program's main window against its own menu table: the rights on its items, the windows
 * they open, the status bar, the ending and the toolbar keys. SetUp puts user 5 into the shared
 * login context, and a case writes its rows before makeMain, because rights and company are read
 * while the window loads. Commands are then given by triggering an item or passing a button's key,
 * and judged by the actions' state, the modal shows, the scripted messages and the logged errors.
 * Flags of the program given as parameter choose between the behaviours that differ.
 */
#include "testing/ProgramMainWindow.h"

#include "platform/ui/Form.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "testing/MenuRights.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>

namespace tervian::testing {

// A call to this from a test program makes the linker take this object, with the registrations of
// the cases below, even out of a static library.
bool programMainWindowCases() { return true; }

using runtime::loginContext;
using runtime::MenuEntry;
using runtime::ToolEntry;

// Registers a plain form under each form name of the table, so that a command has something to
// open. The makers run long after this returns, so they hold copies of the name and of madeAs;
// whatever madeAs refers to must live as long as they do. An empty madeAs is allowed.
void registerStandIns(const runtime::ProgramMenu& table, const std::function<void(ui::Form& form)>& madeAs) {
    for (const QString& name : table.formNames()) {
        // An entry may open no form and then has an empty form name.
        if (name.isEmpty())
            continue;
        ui::FormRegistry::add(name, [name, madeAs](QWidget* parent) {
            auto* form = new ui::Form(parent);
            // The cases find an open window by this name with findChild, so it must equal the form
            // name in the table.
            form->setObjectName(name);
            if (madeAs)
                madeAs(*form);
            return form;
        });
    }
}

void ProgramMainWindowTest::SetUp() {
    DatabaseTest::SetUp();
    // A skip in the base SetUp returns only from that function, so without this check the lines
    // below would go on to use the database.
    if (IsSkipped())
        return;
    // The state is shared by the whole process, so it is emptied before a case makes its window.
    runtime::programState() = {};
    addUser(5, "clerk", "pass5", {program().module});
    runtime::LoginContext& ctx = loginContext();
    // The status bar case expects these values back: Clerk, shift 2 as Second Shift, and year 3.
    ctx.UserCode = 5;
    ctx.UserName = "Clerk";
    ctx.YearCode = 3;
    ctx.ShiftCode = 2;
    // Comes last, so a program can change the user and context set above.
    if (program().prepare)
        program().prepare();
}

// Throws instead of returning null, as item and panelText do: googletest reports the exception as
// a failure of the running case, so callers can use the result at once.
runtime::MenuShell& ProgramMainWindowTest::shell(const QMainWindow& main) {
    auto* shell = main.findChild<runtime::MenuShell*>();
    if (!shell)
        throw std::runtime_error("the main window has no menu shell");
    return *shell;
}

QAction* ProgramMainWindowTest::item(const QMainWindow& main, const QString& name) {
    QAction* action = shell(main).item(name);
    if (!action)
        throw std::runtime_error("no item named " + name.toStdString());
    return action;
}

// Calls the window's handler by its name, past the button itself, so a key that no button has gets
// there too. invokeMethod returns false when the window has no such invokable method taking a
// QString.
void ProgramMainWindowTest::click(QMainWindow& main, const QString& key) {
    if (!QMetaObject::invokeMethod(&main, "Toolbar2_ButtonClick", Q_ARG(QString, key)))
        throw std::runtime_error("the main window takes no toolbar click");
}

QString ProgramMainWindowTest::panelText(const QMainWindow& main, int panel) {
    auto* label = main.findChild<QLabel*>(QStringLiteral("StatusBar1Panel%1").arg(panel));
    if (!label)
        throw std::runtime_error("no status bar panel " + std::to_string(panel));
    return label->text();
}

// An action's own visible flag says nothing of the menus above it, so the walk goes up the
// parents: an item that is visible inside a hidden menu gives "hidden". A name without an entry in
// the table ends the walk as a top menu does.
QString ProgramMainWindowTest::seenState(const QMainWindow& main, const QString& name) const {
    const auto& menu = table().menu;
    for (QString at = name; !at.isEmpty();) {
        if (!item(main, at)->isVisible())
            return "hidden";
        const auto entry = std::find_if(menu.begin(), menu.end(), [&](const MenuEntry& e) { return e.name == at; });
        at = entry == menu.end() ? QString() : entry->parent;
    }
    return actionState(item(main, name));
}

// Module 0 in a row stands for the program's own module, so a row for another module has to name
// it.
void ProgramMainWindowTest::addRow(int code, const MenuRow& row) {
    addMenuRight(db(), row.user, code, row.name, row.visible, row.enabled, row.module ? row.module : program().module);
}

// Grants to user 5, whom SetUp signed in; a case that changes the user gets nothing from it.
void ProgramMainWindowTest::grant(const QString& form) { grantForm(db(), 5, form); }

int ProgramMainWindowTest::logged(const QString& procedure) {
    return loggedErrors(db(), program().mainWindow, procedure);
}

namespace {

bool names(const std::vector<std::pair<QString, QString>>& expected, const QString& item) {
    return std::any_of(expected.begin(), expected.end(), [&](const auto& e) { return e.first.compare(item, Qt::CaseInsensitive) == 0; });
}

QString exitItem(const runtime::ProgramMenu& table) {
    for (const MenuEntry& e : table.menu)
        if (e.kind == MenuEntry::Kind::Exit)
            return e.name;
    return {};
}

QString closeButton(const runtime::ProgramMenu& table) {
    for (const ToolEntry& t : table.toolbar)
        if (t.kind == ToolEntry::Kind::Exit)
            return t.key;
    return {};
}

}  // namespace

TEST_P(ProgramMainWindowTest, MenuRightsHideAndDisableAsTheRowsSay) {
    // Counts on through all the cases, so no menu code is used twice.
    int code = 0;
    for (const MenuRightsCase& c : program().menuRights) {
        SCOPED_TRACE(c.title);
        db().exec("DELETE FROM USERMENURIGHTS");
        db().exec("DELETE FROM MENUSMASTER");
        for (const MenuRow& row : c.rows)
            addRow(++code, row);
        addRow(++code, {program().otherModulesItem, 0, 0, program().otherModule});  // another program's row
        // Hides and disables every item for user 6: if the rights were read without regard to the
        // user, the items would vanish here.
        db().exec("INSERT INTO USERMENURIGHTS (UserCode, MenuCode, MenuVisible, MenuEnabled) "
                  "SELECT 6, MenuCode, 0, 0 FROM MENUSMASTER");  // another user's rows
        const auto main = makeMain();
        for (const auto& [name, want] : c.own)
            EXPECT_EQ(actionState(item(*main, name)), want) << name.toStdString();
        for (const auto& [name, want] : c.seen)
            EXPECT_EQ(seenState(*main, name), want) << name.toStdString();
        // The other module's row must leave the item shown. That can be asked only when the case
        // has rows of its own and does not itself say how the item looks.
        if (!c.rows.empty() && !names(c.own, program().otherModulesItem) && !names(c.seen, program().otherModulesItem)) {
            EXPECT_EQ(actionState(item(*main, program().otherModulesItem)), "shown");
        }
        // The toolbar is never governed by menu rights.
        for (QAction* button : shell(*main).toolbar()->actions())
            EXPECT_TRUE(button->isVisible()) << button->objectName().toStdString();
        for (const ToolEntry& t : table().toolbar)
            if (t.kind == ToolEntry::Kind::Opens) {
                // A button's state depends on its form alone: enabled when the form is registered,
                // disabled when not.
                EXPECT_EQ(shell(*main).button(t.key)->isEnabled(), ui::FormRegistry::has(t.opening.formName))
                    << t.key.toStdString();
            }
        EXPECT_EQ(logged("MDIForm_Load"), 0);
    }

    // The rows of the last case are still in the tables.
    loginContext().UserCode = 1;  // sees every item whatever the rows say
    const auto main = makeMain();
    for (const MenuEntry& e : table().menu)
        if (e.kind != MenuEntry::Kind::Separator) {
            // seenState also says hidden for an item below a hidden menu, so a table that hides a
            // menu must mark the items in it hidden as well.
            EXPECT_EQ(seenState(*main, e.name), e.hidden ? "hidden" : "shown") << e.name.toStdString();
        }
}

TEST_P(ProgramMainWindowTest, RightsThatCannotBeReadHideTheMenusAndEndTheLoad) {
    addRow(1, {"mnuMaster", 1, 1});
    // This name would reach panel 1 if the load went on after the failed read.
    db().exec(QString("INSERT INTO %1 (Companycode, Companyname) VALUES (1, 'City Hospital')").arg(program().companyTable));
    // With the table gone the read fails, where an empty table would only give no rows.
    db().exec("DROP TABLE USERMENURIGHTS");
    const auto main = makeMain();
    for (const MenuEntry& e : table().menu) {
        if (e.kind == MenuEntry::Kind::Menu && e.parent.isEmpty()) {
            EXPECT_EQ(item(*main, e.name)->isVisible(), !program().unreadableRightsHideMenus) << e.name.toStdString();
        }
    }
    // Asks for the item's own flag only; with its menu hidden, seenState would say hidden.
    EXPECT_TRUE(item(*main, exitItem(table()))->isVisible());
    EXPECT_EQ(panelText(*main, 1), "Company Name") << "the rest of the load is not applied";
    EXPECT_EQ(logged("MDIForm_Load"), 1);
    EXPECT_TRUE(messages.shown().empty());
}

// Every item and button that opens a window: refused without its right, opening
// nothing; with it the window shown as its row says.
TEST_P(ProgramMainWindowTest, EveryItemAndButtonAsksItsRightFirst) {
    addRow(1, {"mnuMaster", 1, 1});  // rows exist, so the menus stay
    const auto main = makeMain();
    // Runs a command twice, first without its right and then with it. It leaves no window and no
    // right behind, so the next command starts from the same state even if it opens the same form.
    const auto check = [&](const QString& command, const runtime::MenuOpening& opening, const std::function<void()>& run) {
        SCOPED_TRACE(command.toStdString());
        const QString form = opening.formName;
        // The list of modal shows grows over all the commands, so only what comes after this mark
        // counts: with 3 shown before, mid(3) holds just the window of this command.
        const qsizetype before = modals.shown().size();
        messages.clear();
        if (program().beforeCommand)
            program().beforeCommand(command);
        run();
        ASSERT_EQ(messages.texts(), QStringList{"Access Deneid"});
        EXPECT_EQ(messages.last().title, program().messageTitle);
        EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);
        EXPECT_EQ(modals.shown().size(), before) << "nothing opens";
        EXPECT_FALSE(main->findChild<QWidget*>(form));
        if (program().afterCommand)
            program().afterCommand(command, opening, false);

        // The right goes by rightsName, which may differ from the form name the window is found
        // by.
        grant(opening.rightsName);
        messages.clear();
        if (program().beforeCommand)
            program().beforeCommand(command);
        run();
        EXPECT_TRUE(messages.shown().empty()) << messages.texts().join(" | ").toStdString();
        if (opening.show == runtime::ShowAs::Modal) {
            EXPECT_EQ(modals.shown().mid(before), QStringList{form});
        } else {
            QWidget* open = main->findChild<QWidget*>(form);
            ASSERT_TRUE(open);
            EXPECT_TRUE(open->isVisible()) << "shown without blocking";
            EXPECT_EQ(modals.shown().size(), before);
            // A window left open would fail the check that nothing opens when a later command has
            // the same form.
            delete open;
        }
        if (program().afterCommand)
            program().afterCommand(command, opening, true);
        // Withdrawn so that a later command sharing this right is still refused at first.
        db().exec("DELETE FROM FORMRIGHTS");
    };
    for (const MenuEntry& e : table().menu)
        if (e.kind == MenuEntry::Kind::Item && !e.opening.formName.isEmpty() && !e.hidden)
            check(e.name, e.opening, [&] { item(*main, e.name)->trigger(); });
    for (const ToolEntry& t : table().toolbar)
        if (t.kind == ToolEntry::Kind::Opens && !t.opening.formName.isEmpty())
            check(t.key, t.opening, [&] { click(*main, t.key); });
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
}

TEST_P(ProgramMainWindowTest, AWindowOpensOnce) {
    // User 1 opens the window although no right is granted in this case.
    loginContext().UserCode = 1;
    const auto main = makeMain();
    click(*main, program().windowButton);
    click(*main, program().windowButton);
    EXPECT_EQ(main->findChildren<QWidget*>(program().window).size(), 1) << "each window once";
    // The item shows the same window modally while it is already open. A program that raises the
    // open window logs nothing; in the others the show fails and is logged once, under the item's
    // click.
    item(*main, program().windowItem)->trigger();
    EXPECT_TRUE(modals.shown().isEmpty()) << "the open window is not shown a second time";
    EXPECT_EQ(main->findChildren<QWidget*>(program().window).size(), 1);
    EXPECT_TRUE(main->findChild<QWidget*>(program().window)->isVisible());
    EXPECT_EQ(logged(program().windowItem + "_Click"), program().raiseOpenWindowOnModal ? 0 : 1)
        << "a modal show of the open window fails unless it comes to the front";
    // The total equals the count above, so no other procedure logged an error.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), program().raiseOpenWindowOnModal ? 0 : 1);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_P(ProgramMainWindowTest, TheStatusBarShowsTheCompanyUserShiftAndYear) {
    {
        const auto main = makeMain();
        EXPECT_EQ(panelText(*main, 1), "Company Name") << "an empty company table keeps the design text";
    }
    // Code 2 is inserted first, so taking the first row inserted would show Second.
    db().exec(QString("INSERT INTO %1 (Companycode, Companyname) VALUES (2, 'Second'), (1, 'City Hospital')")
                  .arg(program().companyTable));
    const auto main = makeMain();
    EXPECT_EQ(main->windowTitle(), program().caption);
    EXPECT_EQ(panelText(*main, 1), "City Hospital") << "the first company by its code";
    EXPECT_EQ(panelText(*main, 2), "Clerk");
    EXPECT_EQ(panelText(*main, 3), "Second Shift");
    EXPECT_EQ(panelText(*main, 4), "3");
}

TEST_P(ProgramMainWindowTest, ExitAndCloseEndAtOnceAskingNoOpenWindow) {
    loginContext().UserCode = 1;
    const auto main = makeMain();
    QSignalSpy ending(main.get(), SIGNAL(programEnding()));
    for (const bool fromMenu : {true, false}) {
        SCOPED_TRACE(fromMenu ? "Exit" : "Close");
        click(*main, program().windowButton);
        // The QPointer turns null when the window is destroyed, which is how the two endings are
        // told apart below.
        QPointer<QWidget> open = main->findChild<QWidget*>(program().window);
        ASSERT_TRUE(open);
        // Closing this form would now ask, so an ending that closes its windows in the ordinary
        // way would show a message.
        if (auto* form = qobject_cast<ui::Form*>(open.data()))
            form->setConfirmClose(true);
        // The timer fires only once exec() runs its loop. Asked before that, the exit would be
        // lost, since QCoreApplication::exit does nothing without a running loop.
        QTimer::singleShot(0, main.get(), [&] {
            if (fromMenu)
                item(*main, exitItem(table()))->trigger();
            else
                click(*main, closeButton(table()));
        });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        // A program that does not end leaves the loop after 10 seconds with 99, so the case fails
        // instead of hanging.
        QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
        watchdog.start(10000);
        EXPECT_EQ(QApplication::exec(), 0) << "the program did not end";
        if (program().exitKeepsOpenWindows) {
            ASSERT_TRUE(open);
            EXPECT_TRUE(open->isVisible()) << "the open window stays";
            // Removed by hand so that the second pass opens a new window and does not find this
            // one.
            delete open.data();
        } else {
            EXPECT_FALSE(open) << "the open window is gone, its destructor run";
        }
    }
    // One main window serves both passes, so the signal comes once for Exit and once for Close.
    EXPECT_EQ(ending.count(), 2);
    EXPECT_TRUE(messages.shown().empty()) << "an open window was asked to close";
}

TEST_P(ProgramMainWindowTest, TheCalculatorAndUnknownKeys) {
    // No program has this path, so the start is bound to fail.
    db().exec("INSERT INTO SETTINGS (CalculatorProgram) VALUES ('/nonexistent/calculator; rm -rf /')");
    const auto main = makeMain();
    click(*main, "Calc");
    if (program().calculatorFailureTold) {
        ASSERT_EQ(messages.shown().size(), 1u);
        EXPECT_TRUE(messages.last().text.contains("/nonexistent/calculator")) << messages.last().text.toStdString();
        EXPECT_EQ(messages.last().title, loginContext().MsgTitle);
        EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Information);
        // Cleared so that the check for no messages at the end speaks of the unknown keys alone.
        messages.clear();
    } else {
        EXPECT_EQ(logged("Toolbar2_ButtonClick"), 1) << "a calculator that does not start is logged";
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 1);
    }
    click(*main, "NoSuchKey");
    // Needs a key with a capital letter in it; one already in lower case would be the real key and
    // ask user 5 for a right.
    click(*main, program().windowButton.toLower());  // keys are compared exactly
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(main->findChild<QWidget*>(program().window));
}

}  // namespace tervian::testing
