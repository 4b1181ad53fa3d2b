/*
 * Drives the menu administration windows against a test database and checks the stored rows as
 * well as what the grids show. The fixture seeds menus and rights directly, and its readers fold a
 * whole table into one short text, so a single comparison catches changed, extra and lost rows.
 * ScriptedMessages gathers what a window tells, and ScriptedModals answers the dialogs it opens,
 * so both must exist before the click that needs them. The failure tests put a refusing trigger in
 * place, click, and then expect the old rows unchanged.
 */
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/admin/MenuRecords.h"
#include "shared/admin/frmMenuMaster.h"
#include "shared/admin/frmFormMaster.h"
#include "shared/admin/frmFormRights.h"
#include "shared/admin/frmMenuOrderSetup.h"
#include "shared/admin/frmMenuRights.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <thread>

using namespace tervian;
using namespace tervian::admin;
namespace tt = tervian::testing;
using runtime::loginContext;
using ui::Messages;

namespace {

// Column positions in grdAllForms, used to read cells and to aim the cursor. They have to follow
// the window's own column order, since nothing ties the two together.
enum RightsColumn { RCode = 1, RLevel = 2, RName = 3, RDisplay = 4, RVisible = 5, REnabled = 6 };

// Logs in as user 1 and supplies two ordinary users, 5 and 6, whose rights the tests change and
// copy. The tests name these codes as plain numbers, so changing one here changes their
// expectations.
class MenuAdminTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // The base SetUp may skip the test, which ends only that call. Without this return,
        // addUser would still run.
        if (IsSkipped())
            return;
        addUser(1, "ADMIN", "admin-pass", {9});
        addUser(5, "clerk", "p5", {3});
        addUser(6, "nurse", "p6", {3});
        loginContext().UserCode = 1;
    }
    // The default order is a Null, stored as such, which the windows list before any number. The
    // level goes into menuSubOrder, and the display name is the name plus " item", so the two can
    // be told apart in a grid.
    void menu(int code, const QString& name, int module = 3, QVariant order = QVariant(), QVariant level = 0) {
        db().exec("INSERT INTO MENUSMASTER (MenuCode, MenuName, MenuDisplayName, MenuType, ModuleCode, menuOrder, "
                  "menuSubOrder) VALUES (?, ?, ?, 1, ?, ?, ?)",
                  {code, name, name + " item", module, order, level});
    }
    // Nothing here asks whether the menu exists, which lets a test seed rights for a code without
    // a menu.
    void rights(int user, int code, int visible, int enabled) {
        db().exec("INSERT INTO USERMENURIGHTS (UserCode, MenuCode, MenuVisible, MenuEnabled) VALUES (?, ?, ?, ?)",
                  {user, code, visible, enabled});
    }
    // One "menu:visible enabled" group for each row, in code order: "1:10 2:00" means menu 1
    // visible but disabled and menu 2 neither. A user without rows gives an empty text.
    QString storedRights(int user) {
        QStringList out;
        QSqlQuery rows = db().exec("SELECT MenuCode, MenuVisible, MenuEnabled FROM USERMENURIGHTS WHERE UserCode = ? "
                                   "ORDER BY MenuCode",
                                   {user});
        while (rows.next())
            out << QString("%1:%2%3").arg(rows.value(0).toInt()).arg(rows.value(1).toInt()).arg(rows.value(2).toInt());
        return out.join(' ');
    }
    // Writes each menu as code@order/level. A Null reads as 0, so a menu that has no order yet and
    // has level 4 appears as "40@0/4".
    QString order() {
        QStringList out;
        QSqlQuery rows = db().exec("SELECT MenuCode, menuOrder, menuSubOrder FROM MENUSMASTER ORDER BY MenuCode");
        while (rows.next())
            out << QString("%1@%2/%3").arg(rows.value(0).toInt()).arg(rows.value(1).toInt()).arg(rows.value(2).toInt());
        return out.join(' ');
    }
    // A trigger that refuses the statement when the condition (over NEW) holds.
    void refuse(const QString& table, const QString& event, const QString& condition) {
        // A DELETE has no NEW row, so a refusal of deletes must pass a condition that names no
        // column, such as 1 = 1.
        tt::refuseWrites(db(), event, table, condition);
    }
    // Fills the entry and presses Save. In a window that has a menu loaded for changing, the same
    // button updates that menu instead of adding one.
    static void addMenu(tt::FormDriver& form, const QString& display, const QString& name, int module, int type = 1) {
        form.type("txtDescription", display);
        form.type("txtMenuName", name);
        auto& modules = form.find<QComboBox>("cmbModule");
        // Chosen by the code kept as item data, not by the shown text. A code the box does not
        // hold gives -1, which leaves nothing selected.
        modules.setCurrentIndex(modules.findData(module));
        auto& types = form.find<QComboBox>("cmbMenuType");
        types.setCurrentIndex(types.findData(type));
        form.click("btnSave");
    }
    // Returns -1 when no row carries the code. The null test is needed because item() returns null
    // for a cell that was never filled.
    static int rowOf(const QTableWidget& grid, int codeColumn, int code) {
        for (int r = 0; r < grid.rowCount(); ++r)
            if (grid.item(r, codeColumn) && grid.item(r, codeColumn)->text().toInt() == code)
                return r;
        return -1;
    }
    // Picks the first row the multi-column search lists for the text.
    static int pickFirst(QDialog& dialog, const QString& firstText) {
        // Setting the text narrows the list before OK is pressed. The dialog's result is handed
        // back, so the window sees the same outcome as after a real choice.
        dialog.findChild<QLineEdit*>("txtId")->setText(firstText);
        tt::FormDriver search(dialog);
        search.click("cmdOk");
        return dialog.result();
    }
    tt::ScriptedMessages messages;
};

}  // namespace

// ---- menu master ----------------------------------------------------------------------

TEST_F(MenuAdminTest, TheMenuMasterRegistersAMenuAndRefusesOnlyADuplicateOfTheSameModule) {
    frmMenuMaster window;
    tt::FormDriver form(window);
    addMenu(form, "Doctor Master", "mnuDoctorMaster", 3);
    ASSERT_TRUE(messages.saw("New Menu Name Added!")) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(db().scalar("SELECT MenuCode FROM MENUSMASTER WHERE MenuName = 'mnuDoctorMaster' AND ModuleCode = 3").toInt(), 1)
        << "the first menu of an empty table gets code 1";
    // The record carries the new menu's code as its reference, so it can be written only once the
    // code has been drawn.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmMenuMaster' AND UserAction = 2 "
                          "AND RefNumber = '1'")
                  .toInt(),
              1);
    struct Case {
        const char* display;
        const char* name;
        int module;
        bool refused;
    };
    const Case cases[] = {
        {"Doctor again", "mnuDoctorMaster", 3, true},
        {"Doctor again", "  MNUDOCTORMASTER ", 3, true},   // case and blanks do not matter
        {"Doctor in IP", "mnuDoctorMaster", 2, false},     // another module may carry it
        {"  State Master ", " mnuStateMaster  ", 3, false},  // stored trimmed
    };
    for (const Case& c : cases) {
        // saw() searches everything gathered so far, so a refusal from the previous case would
        // otherwise count for this one.
        messages.clear();
        addMenu(form, c.display, c.name, c.module);
        EXPECT_EQ(messages.saw("Menu already Exist"), c.refused) << c.name << " " << c.module;
    }
    // The first menu, the same name in module 2 and mnuStateMaster. The two refused entries added
    // nothing.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MENUSMASTER").toInt(), 3);
    EXPECT_EQ(db().scalar("SELECT MenuDisplayName FROM MENUSMASTER WHERE MenuName = 'mnuStateMaster'").toString(),
              "State Master");

    // Each pair leaves one box blank, and the exact list comparison shows that one message is told
    // and no save follows.
    const auto blanks = std::vector<std::pair<QString, QString>>{{"  ", "mnuX"}, {"X", "  "}};
    const char* expected[] = {"Description is Empty", "Menu Name is Empty"};
    for (int i = 0; i < 2; ++i) {
        messages.clear();
        addMenu(form, blanks[i].first, blanks[i].second, 3);
        EXPECT_EQ(messages.texts(), QStringList{expected[i]});
    }

    // Changing a menu without changing its name is no duplicate; its order stays.
    db().exec("UPDATE MENUSMASTER SET menuOrder = 7, menuSubOrder = 2 WHERE MenuName = 'mnuStateMaster'");
    auto& grid = form.find<QTableWidget>("grdMenuMaster");
    const int state = rowOf(grid, 1, db().scalar("SELECT MenuCode FROM MENUSMASTER WHERE MenuName = 'mnuStateMaster'").toInt());
    ASSERT_GE(state, 0);
    // The signal is emitted by hand in place of a mouse click. It loads the row into the entry and
    // turns the window to change mode.
    emit grid.cellClicked(state, 2);
    EXPECT_EQ(window.mode(), "C");
    EXPECT_EQ(form.find<QPushButton>("btnSave").text(), "&Update");
    messages.clear();
    form.type("txtDescription", "State");
    form.click("btnSave");
    EXPECT_TRUE(messages.saw("Menu Details Modified!!")) << messages.texts().join(" | ").toStdString();
    // Order 7 and level 2 were written behind the window's back, after it had listed the menu. An
    // update that wrote those columns from the window's older values would lose them.
    EXPECT_EQ(db().scalar("SELECT MenuDisplayName || '/' || menuOrder || '/' || menuSubOrder FROM MENUSMASTER "
                          "WHERE MenuName = 'mnuStateMaster'")
                  .toString(),
              "State/7/2");
}

TEST_F(MenuAdminTest, RemovingAMenuTakesItsRightsAlongAndIsRecordedAfterTheDelete) {
    menu(4, "mnuCityMaster");
    menu(5, "mnuAreaMaster");
    rights(5, 4, 1, 1);
    rights(6, 4, 0, 1);
    // A right on the menu that stays, so that removing too much would show as well as removing too
    // little.
    rights(5, 5, 1, 1);
    frmMenuMaster window;
    tt::FormDriver form(window);
    auto& grid = form.find<QTableWidget>("grdMenuMaster");
    ASSERT_EQ(grid.rowCount(), 2);
    // mnuAreaMaster has the higher code 5 but comes first, so row order must not be taken for code
    // order. That is why rows are looked up with rowOf.
    EXPECT_EQ(grid.item(0, 3)->text(), "mnuAreaMaster") << "listed by menu name";

    emit grid.cellClicked(rowOf(grid, 1, 4), 2);
    // The scripted No serves one question. The second click gets no scripted answer, and the
    // removal goes through.
    messages.answer(Messages::Answer::No);
    form.click("btnRemove");
    EXPECT_TRUE(messages.saw("Deletion Ignored!"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MENUSMASTER").toInt(), 2);

    form.click("btnRemove");
    EXPECT_TRUE(messages.saw("Menu Item Removed!!")) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MENUSMASTER WHERE MenuCode = 4").toInt(), 0);
    EXPECT_EQ(storedRights(5), "5:11");
    EXPECT_EQ(storedRights(6), "") << "a menu that reuses the code inherits nothing";
    EXPECT_EQ(grid.rowCount(), 1);
    // Column 0 is a running number, not the code, and is counted anew when the list shrinks.
    EXPECT_EQ(grid.item(0, 0)->text(), "1");
    // One record although Remove was clicked twice: the deletion answered with No is not recorded.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmMenuMaster' AND UserAction = 4").toInt(), 1);

    // A delete that the database refuses keeps the menu, its rights, and records nothing.
    refuse("MENUSMASTER", "DELETE", "1 = 1");
    emit grid.cellClicked(0, 2);
    messages.clear();
    form.click("btnRemove");
    EXPECT_FALSE(messages.saw("Menu Item Removed!!"));
    // The rights are deleted together with the menu, so when the menu's own delete is refused they
    // must come back too.
    EXPECT_EQ(storedRights(5), "5:11");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmMenuMaster' AND UserAction = 4").toInt(), 1);
}

TEST_F(MenuAdminTest, TwoConnectionsAddingMenusAtOnceGetDistinctCodes) {
    menu(1, "mnuFirst");
    // Another workstation holds the numbering lock while the form saves here.
    std::atomic<bool> holding = false;
    // The other workstation needs a connection of its own: a lock holds between sessions, and a Qt
    // database connection may be used only in the thread that opened it.
    std::thread other([&] {
        auto connection = database().connect();
        db::Transaction tx(*connection);
        // The lock comes before the maximum is read. Taken afterwards, both sides could read 1 and
        // both draw 2.
        tx.lockTable("MENUSMASTER");
        const int next = connection->scalar("SELECT MAX(MenuCode) + 1 FROM MENUSMASTER").toInt();
        // Set only once the lock is held and the number drawn, so the main thread cannot get in
        // first.
        holding = true;
        // Gives insertMenu time to arrive while the new row is still unwritten. A version that did
        // not wait for the lock would then see 1 as the highest code and return 2.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        connection->exec("INSERT INTO MENUSMASTER (MenuCode, MenuName, ModuleCode) VALUES (?, 'mnuOther', 3)", {next});
        tx.commit();
    });
    while (!holding)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // The code passed in is 0; the real one is drawn inside and returned. The other side takes 2,
    // so 3 is due here.
    const qint32 mine = insertMenu({0, "mnuMine", "Mine", 1, 3, {}});
    // Joined before the count so that the other insert is committed. Destroying a thread that was
    // never joined would also end the program.
    other.join();
    EXPECT_EQ(mine, 3);
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT MenuCode) FROM MENUSMASTER").toInt(), 3);
}

// ---- menu rights ----------------------------------------------------------------------

TEST_F(MenuAdminTest, MenuRightsListEveryItemStyledByLevelAndFlipOnEntry) {
    // Levels 0, 1 and 3 cover the differing styles. With the Null order first, grid rows 0, 1 and
    // 2 hold menus 3, 1 and 2.
    menu(1, "mnuMaster", 3, 1, 0);
    menu(2, "mnuStateMaster", 3, 2, 1);
    menu(3, "mnuLabMaster", 5, QVariant(), 3);  // no order: listed first
    frmMenuRights window;
    tt::FormDriver form(window);
    auto& grid = form.find<QTableWidget>("grdAllForms");
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.item(0, RCode)->text(), "3");
    EXPECT_TRUE(grid.item(0, RDisplay)->font().italic());
    EXPECT_TRUE(grid.item(1, RDisplay)->font().bold());
    EXPECT_EQ(grid.item(1, RDisplay)->background().color(), QColor(41, 137, 254));
    EXPECT_EQ(grid.item(2, RDisplay)->background().color(), QColor(153, 156, 44));
    // An empty switch is a third state beside 0 and 1. It flips to 1 when first entered.
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(grid.item(r, RVisible)->text(), "") << "no user: empty switches";

    struct Step {
        int row, column;
        const char* visible;  // column 5, rows 0..2
        const char* enabled;
    };
    // The steps build on each other. Row 1's visible switch goes from empty to 1, and when entered
    // again after a visit to the next column, from 1 to 0.
    const Step steps[] = {
        {0, RVisible, "1  ", "   "},
        {1, RVisible, "11 ", "   "},  // the arrow down enters and flips the next
        {1, REnabled, "11 ", " 1 "},
        {1, RVisible, "10 ", " 1 "},
        {2, RDisplay, "10 ", " 1 "},  // other columns never flip
        {0, REnabled, "10 ", "11 "},
    };
    auto column = [&](int c) {
        QString s;
        for (int r = 0; r < 3; ++r)
            s += grid.item(r, c)->text().isEmpty() ? QString(" ") : grid.item(r, c)->text();
        return s;
    };
    for (const Step& s : steps) {
        // Stands for an arrow key or a click. Qt signals only a real change of the current cell,
        // so each step has to go to a different cell than the one before.
        grid.setCurrentCell(s.row, s.column);
        EXPECT_EQ(column(RVisible), s.visible) << s.row << "," << s.column;
        EXPECT_EQ(column(REnabled), s.enabled) << s.row << "," << s.column;
    }
    // Green marks a 1 and orange a 0; after the steps, rows 0 and 1 show one of each.
    EXPECT_EQ(grid.item(0, RVisible)->background().color(), QColor(192, 255, 192));
    EXPECT_EQ(grid.item(1, RVisible)->background().color(), QColor(255, 128, 0));

    // A double-click on row 0 fills its column from what row 0 showed before it: with 1
    // there every row becomes 0, else 1. Its first click enters the cell and turns it;
    // that turn does not count.
    grid.setCurrentCell(0, RVisible);  // 1 -> 0
    grid.setCurrentCell(0, REnabled);  // 1 -> 0
    EXPECT_EQ(column(REnabled), "01 ");
    grid.setCurrentCell(0, RVisible);  // the first click: 0 -> 1
    emit grid.cellDoubleClicked(0, RVisible);
    EXPECT_EQ(column(RVisible), "111") << "row 0 showed 0";
    grid.setCurrentCell(0, REnabled);  // 0 -> 1
    emit grid.cellDoubleClicked(0, REnabled);
    EXPECT_EQ(column(REnabled), "111");
    // No cell is entered between the two double-clicks, so there is no turn to discount. The 1 now
    // shown is the starting value, and every row becomes 0.
    emit grid.cellDoubleClicked(0, REnabled);  // on the cell already entered, which shows 1
    EXPECT_EQ(column(REnabled), "000");
    grid.setCurrentCell(1, REnabled);  // 0 -> 1; a double-click off row 0 does nothing
    emit grid.cellDoubleClicked(1, REnabled);
    EXPECT_EQ(column(REnabled), "010");
}

TEST_F(MenuAdminTest, MenuRightsSaveTheUsersSwitchesAndCopyThoseOfAnother) {
    menu(1, "mnuDoctorMaster", 3, 1);
    menu(2, "mnuStateMaster", 3, 2);
    menu(3, "mnuCityMaster", 3, 3);
    rights(6, 1, 1, 0);
    rights(6, 2, 0, 0);
    // Menu 99 is not in the master. Neither the copy nor the save may carry this row over to user
    // 5.
    rights(6, 99, 1, 1);  // a deleted menu's row
    // The search is modal and would wait for a choice, so the handler is in place before any
    // search is clicked. Later steps replace it to pick someone else.
    tt::ScriptedModals modals([&](QDialog& dialog) { return pickFirst(dialog, "clerk"); });
    frmMenuRights window;
    tt::FormDriver form(window);
    auto& grid = form.find<QTableWidget>("grdAllForms");

    form.click("cmdSave");
    EXPECT_TRUE(messages.saw("*Select the User"));

    form.click("cmdSearchUserID");
    ASSERT_EQ(window.selectedUser(), 5);
    EXPECT_EQ(form.text("txtUserId"), "clerk");

    // Copying: the panel, a source without rows changes nothing and says nothing.
    form.click("chkCopyFromAnother");
    // isVisibleTo asks whether the panel would show along with its window, so the answer does not
    // depend on the window being on screen.
    EXPECT_TRUE(form.find<QWidget>("shpCopy").isVisibleTo(&window));
    modals.setHandler([&](QDialog& dialog) { return pickFirst(dialog, "admin"); });
    form.click("cmdSearchCopy");
    EXPECT_EQ(window.copySource(), 0) << "user 1 is never offered";
    modals.setHandler([&](QDialog& dialog) { return pickFirst(dialog, "nurse"); });
    form.click("cmdSearchCopy");
    ASSERT_EQ(window.copySource(), 6);
    EXPECT_EQ(form.text("txtUserIDCopy"), "nurse");
    messages.clear();
    form.click("chkCopy");
    EXPECT_TRUE(messages.saw(" Copied Successfully "));
    EXPECT_EQ(grid.item(0, RVisible)->text() + grid.item(0, REnabled)->text(), "10");
    EXPECT_EQ(grid.item(1, RVisible)->text() + grid.item(1, REnabled)->text(), "00");
    EXPECT_EQ(grid.item(2, RVisible)->text(), "") << "an item the source has no right on stays";

    messages.clear();
    form.click("cmdSave");
    ASSERT_TRUE(messages.saw("Save Successfully")) << messages.texts().join(" | ").toStdString();
    // Menu 3 was still empty on the grid and is written as 00, and menu 99 does not appear,
    // because the save goes by the listed items.
    EXPECT_EQ(storedRights(5), "1:10 2:00 3:00") << "an untouched item is stored hidden and disabled";
    EXPECT_EQ(window.selectedUser(), 0) << "New after the save";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmMenuRights' AND UserAction = 2").toInt(), 1);

    // Copying from a user without rows says nothing.
    modals.setHandler([&](QDialog& dialog) { return pickFirst(dialog, "clerk"); });
    // The save cleared the selection, so a user has to be chosen again before copying.
    form.click("cmdSearchUserID");
    db().exec("DELETE FROM USERMENURIGHTS WHERE UserCode = 6");
    form.click("chkCopyFromAnother");
    modals.setHandler([&](QDialog& dialog) { return pickFirst(dialog, "nurse"); });
    form.click("cmdSearchCopy");
    messages.clear();
    form.click("chkCopy");
    EXPECT_FALSE(messages.saw(" Copied Successfully "));
}

// A save replaces all of a user's switches, so the window has nothing to delete: its
// Delete button is there and stays disabled whatever the window does.
TEST_F(MenuAdminTest, MenuRightsKeepDeleteDisabledForTheWindowsLife) {
    menu(1, "mnuDoctorMaster", 3, 1);
    rights(5, 1, 1, 1);
    rights(6, 1, 0, 1);
    tt::ScriptedModals modals([&](QDialog& dialog) { return pickFirst(dialog, "clerk"); });
    frmMenuRights window;
    tt::FormDriver form(window);
    auto& remove = form.find<QPushButton>("cmdDelete");
    EXPECT_EQ(remove.text(), "&Delete");
    EXPECT_EQ(remove.toolTip(), "Click here to Delete Information");
    // Run in this order, since each step needs the state before it: the copy and the save require
    // the user picked in the second step. The empty first step checks the button as the window
    // opens.
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"load", [] {}},
        {"a user with rights", [&] { form.click("cmdSearchUserID"); }},
        {"process", [&] { form.click("cmdProcess"); }},
        {"copy", [&] {
             form.click("chkCopyFromAnother");
             modals.setHandler([&](QDialog& dialog) { return pickFirst(dialog, "nurse"); });
             form.click("cmdSearchCopy");
             form.click("chkCopy");
         }},
        {"save", [&] { form.click("cmdSave"); }},
        {"new", [&] { form.press(Qt::Key_F3); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        EXPECT_FALSE(remove.isEnabled()) << name;
    }
    // Proves that the save step really ran. A save refused for want of a user would leave the
    // button disabled just the same.
    EXPECT_TRUE(messages.saw("Save Successfully")) << messages.texts().join(" | ").toStdString();
}

TEST_F(MenuAdminTest, AFailedRightsSaveKeepsTheOldRightsAndAnEmptyMasterSavesNothing) {
    menu(1, "mnuA", 3, 1);
    menu(2, "mnuB", 3, 2);
    menu(3, "mnuC", 3, 3);
    rights(5, 1, 1, 1);
    // An empty list would otherwise replace the user's rights with nothing, so it is refused
    // before the old rows are touched.
    EXPECT_FALSE(saveMenuRights(5, {})) << "nothing to save";
    EXPECT_EQ(storedRights(5), "1:11");

    // The save removes the old row and inserts three. The count is 0, then 1, then 2 as each
    // insert starts, so the third is refused when the delete and two inserts are already done.
    refuse("USERMENURIGHTS", "INSERT", "(SELECT COUNT(*) FROM USERMENURIGHTS WHERE UserCode = NEW.UserCode) >= 2");
    tt::ScriptedModals modals([&](QDialog& dialog) { return pickFirst(dialog, "clerk"); });
    frmMenuRights window;
    tt::FormDriver form(window);
    form.click("cmdSearchUserID");
    ASSERT_EQ(window.selectedUser(), 5);
    form.click("cmdSave");
    EXPECT_FALSE(messages.saw("Save Successfully"));
    EXPECT_EQ(storedRights(5), "1:11") << "the third insert failed: the old rights stay";
    EXPECT_EQ(window.selectedUser(), 5) << "the entry stays on the form";
}

TEST_F(MenuAdminTest, CtrlInsertOpensTheMenuMasterOnlyWithItsRight) {
    addUser(7, "admin2", "p7", {9});
    // User 7 may open the rights window but not the menu master, so what happens on the key
    // depends on that one right alone.
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, ModuleCode) VALUES (7, 'frmMenuRights', 1, 9)");
    loginContext().UserCode = 7;
    loginContext().ModuleCode = 9;
    tt::ScriptedModals modals;
    frmMenuRights window;
    tt::FormDriver form(window);
    form.press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_TRUE(modals.shown().isEmpty());
    EXPECT_TRUE(messages.saw("Access Deneid "));
    // Granted while the window stays open. The second press succeeds, so the right is looked up at
    // each press and not remembered from opening.
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, ModuleCode) VALUES (7, 'frmMenuMaster', 1, 9)");
    form.press(Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(modals.shown(), QStringList{"frmMenuMaster"});
}

// ---- menu order -----------------------------------------------------------------------

TEST_F(MenuAdminTest, TheMenuOrderMovesRowsAndLevelsAndUpdateStoresThem) {
    menu(10, "mnuA", 3, 5, 0);
    menu(20, "mnuB", 3, 6, 1);
    menu(30, "mnuC", 3, 7, 9);  // a level outside 0-4: its code alone
    menu(40, "mnuD", 3, QVariant(), 4);  // no order yet: first
    frmMenuOrderSetup window;
    tt::FormDriver form(window);
    auto& grid = form.find<QTableWidget>("grdMenu");
    ASSERT_EQ(grid.rowCount(), 5);
    // Column c stands for level c - 1, with the menu code in column 0. Menu rows therefore start
    // at 1.
    EXPECT_EQ(grid.item(0, 3)->text(), "2") << "the first row holds the level numbers";
    // Renders the grid as code:level from the column that holds text: text in column 5 gives ":4".
    // A row with no level cell filled gives the code alone, as menu 30 does.
    auto layout = [&] {
        QStringList out;
        for (int r = 1; r < grid.rowCount(); ++r) {
            int level = -1;
            for (int c = 1; c < 6; ++c)
                if (!grid.item(r, c)->text().isEmpty())
                    level = c - 1;
            out << grid.item(r, 0)->text() + (level < 0 ? QString() : QString(":%1").arg(level));
        }
        return out.join(' ');
    };
    EXPECT_EQ(layout(), "40:4 10:0 20:1 30");

    struct Case {
        int row, column;
        const char* button;
        const char* after;
    };
    // Each case starts from the layout the last one left. The first six must change nothing: they
    // stand at an edge, on an empty cell or in the code column. The last four move rows and
    // levels.
    const Case cases[] = {
        {1, 0, "cmdUp", "40:4 10:0 20:1 30"},     // first menu row
        {4, 0, "cmdDown", "40:4 10:0 20:1 30"},   // last row
        {2, 1, "cmdLeft", "40:4 10:0 20:1 30"},   // already level 0
        {1, 5, "cmdRight", "40:4 10:0 20:1 30"},  // already level 4
        {4, 3, "cmdRight", "40:4 10:0 20:1 30"},  // empty cell
        {2, 0, "cmdRight", "40:4 10:0 20:1 30"},  // the code column
        {2, 0, "cmdDown", "40:4 20:1 10:0 30"},
        {3, 4, "cmdUp", "40:4 10:0 20:1 30"},     // any column moves the row
        {1, 5, "cmdLeft", "40:3 10:0 20:1 30"},
        {3, 2, "cmdRight", "40:3 10:0 20:2 30"},
    };
    for (const Case& c : cases) {
        grid.setCurrentCell(c.row, c.column);
        form.click(c.button);
        EXPECT_EQ(layout(), c.after) << c.button << " at " << c.row << "," << c.column;
    }
    // The keys W S A D do the same, whatever modifier is held.
    grid.setCurrentCell(4, 0);
    form.press(Qt::Key_W, Qt::ShiftModifier);
    EXPECT_EQ(layout(), "40:3 10:0 30 20:2");
    // The cursor goes along with the moved row, so pressing the key again carries the same menu
    // further.
    EXPECT_EQ(grid.currentRow(), 3);

    // Nothing is stored until Update.
    EXPECT_EQ(order(), "10@5/0 20@6/1 30@7/9 40@0/4");
    form.click("cmdUpdate");
    EXPECT_TRUE(messages.saw("Updated Sucessfully"));
    // The stored order is the grid row plus one, as the heading counts as row 1: menu 40 in grid
    // row 1 gets 2. Menu 30 has no level on the grid, so its old 9 becomes 0.
    EXPECT_EQ(order(), "10@3/0 20@5/2 30@4/0 40@2/3") << "the first menu row is row 2";

    // A failure half-way through changes no row.
    messages.clear();
    // Menu 20 stands in the last row, so a save going from top to bottom has already written the
    // others when it is refused. Order 2 must still belong to menu 40.
    refuse("MENUSMASTER", "UPDATE", "NEW.MenuCode = 20");
    grid.setCurrentCell(1, 0);
    form.click("cmdDown");
    form.click("cmdUpdate");
    EXPECT_FALSE(messages.saw("Updated Sucessfully"));
    EXPECT_EQ(order(), "10@3/0 20@5/2 30@4/0 40@2/3");
}

TEST_F(MenuAdminTest, TheMenuOrderWithNoMenusStillSaysUpdated) {
    frmMenuOrderSetup window;
    tt::FormDriver form(window);
    // Only the heading row with the level numbers is left, and Update has nothing to write.
    EXPECT_EQ(form.find<QTableWidget>("grdMenu").rowCount(), 1);
    form.click("cmdUpdate");
    EXPECT_TRUE(messages.saw("Updated Sucessfully"));
}

TEST_F(MenuAdminTest, ATypedCharacterInAUserBoxStartsTheUserSearchWithIt) {
    QString searched;
    tt::ScriptedModals modals([&](QDialog& dialog) {
        // Read before pickFirst overwrites the box, so this is the text the window itself handed
        // to the search.
        searched = dialog.findChild<QLineEdit*>("txtId")->text();
        return pickFirst(dialog, "clerk");
    });
    frmMenuRights window;
    tt::FormDriver form(window);
    form.type("txtUserId", "'");
    EXPECT_TRUE(modals.shown().isEmpty()) << "an apostrophe is dropped";
    form.type("txtUserId", "c");
    EXPECT_EQ(searched, "c");
    EXPECT_EQ(window.selectedUser(), 5);
    EXPECT_EQ(form.text("txtUserName"), "clerk");
}

// What is missing from an entry (no module to choose, a row without its code) is told in
// the window's words, never as a fault of the program, and no error row is written.
TEST_F(MenuAdminTest, WhatAnEntryLacksIsToldInTheWindowsWordsNotAsAFault) {
    menu(10, "mnuA", 3, 5, 0);
    const auto errors = [&] { return db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(); };
    // Compares the whole list, so an additional message fails too, and checks that no error row
    // was written. It then clears the list, so each block starts from none.
    const auto toldInWords = [&](const QString& text) {
        EXPECT_EQ(messages.texts(), QStringList{text});
        for (const QString& shown : messages.texts())
            EXPECT_FALSE(shown.contains("UnHandled")) << shown.toStdString();
        EXPECT_EQ(errors(), 0);
        messages.clear();
    };
    {
        frmMenuOrderSetup window;
        tt::FormDriver form(window);
        // Grid row 1 is the first menu. The message calls it row 2 because it counts the heading
        // as row 1.
        form.find<QTableWidget>("grdMenu").item(1, 0)->setText("A1");
        form.click("cmdUpdate");
        toldInWords("Row 2 holds no menu code.");
        EXPECT_EQ(order(), "10@5/0");
    }
    db().exec("DELETE FROM Adm_Module");
    {
        frmFormMaster window;
        // Checked before anything is pressed: the window tells this while it is being built, and
        // New tells it again.
        toldInWords("There is no module to choose.");
        tt::FormDriver form(window);
        form.click("btnNew");
        toldInWords("There is no module to choose.");
    }
    {
        frmMenuMaster window;
        tt::FormDriver form(window);
        // Both texts are filled in, so the module is the only thing the entry lacks. Unlike the
        // form master, this window is silent on opening and speaks at Save.
        form.type("txtDescription", "Billing");
        form.type("txtMenuName", "mnuBill");
        form.click("btnSave");
        toldInWords("There is no module to choose.");
        EXPECT_EQ(order(), "10@5/0");
    }
    {
        frmFormRights window;
        toldInWords("No module is chosen.");
    }
}
