/*
 * Drives an EntryGrid inside a small form with real key presses and checks the cursor, the cell
 * texts, the row count and the signals that follow. GridTest builds a new form for each test, so
 * no cell text or cursor carries over from one test to the next. Most tests place the cursor with
 * moveTo(), send keys to the control that has the focus and then read the grid back; the money
 * tests call the grid's setters and readers directly. Messages are caught by a script, so a
 * refusal can be checked by its words.
 */
#include "kit/forms/EntryGrid.h"
#include "platform/db/TypedAmount.h"
#include "platform/ui/Form.h"
#include "platform/ui/Layout.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace tervian;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedMessages;
using ui::CellKind;
using ui::EntryGrid;

namespace {

// The values are used as grid column indexes, so their order must stay that of the column list in
// LinesForm: Code is 0 and Paid is 5.
enum Column { Code, Service, Type, Nos, Amount, Paid };

// A bill-like form: a grid of service lines with a hidden code, a locked type and two
// number columns, and a field after the grid.
class LinesForm : public ui::Form {
public:
    LinesForm() {
        setObjectName("frmLines");
        setConfirmClose(false);
        auto* layout = new QVBoxLayout(this);
        grid = new EntryGrid(this, "sprDetails",
                             {{.header = "Ch.Code", .kind = CellKind::Number, .widthTwips = 0, .decimals = 0},
                              {.header = "Service charges desc", .widthTwips = 3000, .maxLength = 30},
                              {.header = "Type", .kind = CellKind::Combo, .widthTwips = 900,
                               .items = {"FIXED", "INPUT"}, .locked = true},
                              {.header = "Nos./Hourly", .kind = CellKind::Number, .widthTwips = 1200},
                              {.header = "Amount", .kind = CellKind::Number, .widthTwips = 1500},
                              {.header = "Paid", .kind = CellKind::Check, .widthTwips = 600}},
                             3);
        layout->addWidget(grid);
        after = new QLineEdit(this);
        after->setObjectName("txtRemarks");
        layout->addWidget(after);
    }
    EntryGrid* grid = nullptr;
    QLineEdit* after = nullptr;
};

// Members are built in this order and destroyed in reverse: the message script is in place before
// the form exists and outlasts it, and the driver can refer to a finished form.
struct GridTest : ::testing::Test {
    ScriptedMessages messages;
    LinesForm form;
    FormDriver driver{form};
    EntryGrid& grid() { return *form.grid; }
    // Types as a user would. Pending events are handled first so that the focus has settled, and
    // driver.focused() is asked again for each character because the cell's editor takes the focus
    // after the first one.
    void typeInCell(int row, int column, const QString& text) {
        grid().moveTo(row, column);
        QApplication::processEvents();
        // Key by key to the control with the focus: the first key opens the cell's editor.
        for (const QChar c : text)
            QTest::keyClicks(driver.focused(), QString(c));
    }
    std::pair<int, int> cursor() { return {grid().currentRow(), grid().currentColumn()}; }
};

}  // namespace

TEST_F(GridTest, EnterAndTabPassOverHiddenAndLockedCellsAndGrowTheGrid) {
    // Row 0 is walked from Service to Nos, Amount and Paid, then on to Service of row 1; Shift+Tab
    // from there must step back to Paid of row 0, again past the hidden column.
    grid().moveTo(0, Service);
    driver.press(Qt::Key_Return);
    EXPECT_EQ(cursor(), std::make_pair(0, int(Nos))) << "the locked type column is passed over";
    driver.press(Qt::Key_Tab);
    EXPECT_EQ(cursor(), std::make_pair(0, int(Amount)));
    driver.press(Qt::Key_Return);
    driver.press(Qt::Key_Return);
    EXPECT_EQ(cursor(), std::make_pair(1, int(Service))) << "the hidden code column is passed over";
    driver.press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(cursor(), std::make_pair(0, int(Paid)));

    // Row 2 is the last of the three the grid starts with, so Enter on its last column has nowhere
    // to go unless a row is added.
    grid().moveTo(2, Paid);
    driver.press(Qt::Key_Return);
    EXPECT_EQ(grid().rowCount(), 4) << "Enter after the last cell opens a new row";
    EXPECT_EQ(cursor(), std::make_pair(3, int(Service)));
    EXPECT_TRUE(grid().hasFocus()) << "Enter inside the grid does not leave it for the next field";
}

TEST_F(GridTest, TypedNumbersKeepTheColumnsDecimalsAndEnterCommitsTheEdit) {
    // The extra decimal of 12.345 is cut and not rounded, the letter in 1a2 is dropped, and a
    // ninth whole digit is not taken, which leaves 12345678.
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {{"5", "5.00"}, {"12.345", "12.34"}, {"1a2", "12.00"}, {"123456789", "12345678.00"}, {".5", "0.50"}};
    for (const auto& c : cases) {
        // The cell is emptied first so that the text of the previous case cannot mix with the keys
        // of this one.
        grid().setText(0, Nos, {});
        typeInCell(0, Nos, c.typed);
        driver.press(Qt::Key_Return);
        EXPECT_EQ(grid().text(0, Nos), c.shown) << c.typed;
        EXPECT_EQ(cursor(), std::make_pair(0, int(Amount))) << c.typed;
    }
    // A text column keeps blanks, quotes and the hyphen as typed; the 16 characters are within its
    // limit of 30.
    typeInCell(1, Service, "X-RAY CHEST 'PA'");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(grid().text(1, Service), "X-RAY CHEST 'PA'");
}

TEST_F(GridTest, TotalsAddMoneyExactly) {
    // Ten rows of 10 paise make 100, row 10 adds 123450 and the empty row 11 adds nothing: 123550
    // paise. The grouping comma must be read as part of the number.
    grid().resetRows(12);
    for (int row = 0; row < 10; ++row)
        grid().setText(row, Amount, "0.10");
    grid().setText(10, Amount, "1,234.50");
    grid().setText(11, Amount, "");
    EXPECT_EQ(grid().total(Amount), db::Money::fromPaise(123550)) << "ten times 0.10 is 1.00, not 0.9999";
    // Half a rupee less turns 1235.50 into 1235.00, so negative amounts written by code count in
    // the total.
    grid().setMoney(11, Amount, db::Money::fromPaise(-50));
    EXPECT_EQ(grid().total(Amount).toString(), "1235.00");
    grid().setNumber(0, Nos, 2.5);
    EXPECT_EQ(grid().text(0, Nos), "2.50");
    // Row 11 held an empty text until setMoney() wrote to it; now all twelve rows hold a value.
    EXPECT_EQ(grid().filledRowCount(), 12);
    grid().resetRows(3);
    EXPECT_EQ(grid().filledRowCount(), 0);
    EXPECT_TRUE(grid().total(Amount).isZero());
}

// Used to write any amount into a money cell and read an unreadable one as 0: a line of
// 999999899900000.00 showed in a column of at most 99999999.99 and totalled ".00"; a
// cell's text that is no amount ("12.5kg", "abc") was read by the figures it began with.
TEST_F(GridTest, MoneyCellsHoldTheirColumnsRangeAndTellWhatTheyCannotRead) {
    grid().resetRows(2);
    // 99999999.99 is the greatest amount the column takes. One paisa more is refused by the return
    // value, and the cell is not touched.
    EXPECT_TRUE(grid().setMoney(0, Amount, db::Money::fromString("99999999.99")));
    EXPECT_FALSE(grid().setMoney(0, Amount, db::Money::fromString("100000000.00")));
    EXPECT_EQ(grid().text(0, Amount), "99999999.99") << "the cell keeps what it held";
    EXPECT_TRUE(grid().setMoney(1, Service, db::Money::fromString("100000000.00"))) << "a text cell has no range";
    const struct {
        const char* text;
        bool ok;
        const char* amount;
    } cases[] = {{"12.50", true, "12.50"},         {"1,234.50", true, "1234.50"}, {"", true, "0.00"},
                 {"12.5kg", false, "0.00"},        {"abc", false, "0.00"},        {".", false, "0.00"},
                 {"99999999999999", false, "0.00"}, {"99999999999999 Rs", false, "0.00"}};
    // An unreadable text and an empty cell both come back as 0.00, so the flag is what tells them
    // apart: true for the empty cell, false for "abc".
    for (const auto& c : cases) {
        grid().setText(1, Amount, c.text);
        // Starts as the opposite of the expected answer, so the case fails if money() does not
        // write the flag.
        bool ok = !c.ok;
        EXPECT_EQ(grid().money(1, Amount, &ok).toString(), c.amount) << c.text;
        EXPECT_EQ(ok, c.ok) << c.text;
    }
}

// A lone point typed in a number cell used to be written as 0.00: it stays as typed, and
// the form's check before a save refuses it at the cell in the words of the one reader
// of typed amounts; a cell that holds a number passes.
TEST_F(GridTest, ANumberCellHoldingNoNumberIsRefusedAtTheCellBeforeASave) {
    typeInCell(1, Amount, ".");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(grid().text(1, Amount), ".");
    // The cursor is moved away from the bad cell so that finding it there again proves the check
    // brought it back.
    grid().moveTo(0, Service);
    messages.clear();
    // True means that something was refused and the save must not go on.
    EXPECT_TRUE(form.refuseControlCharacters());
    EXPECT_EQ(messages.texts(), QStringList{db::notAnAmountMessage()});
    EXPECT_EQ(cursor(), std::make_pair(1, int(Amount)));
    EXPECT_TRUE(grid().hasFocus());

    // With the first bad cell mended, the check has to go on to the next one, in row 2.
    grid().setText(1, Amount, "12.50");
    grid().setText(2, Nos, "-");  // written by code where the editor takes no minus
    messages.clear();
    EXPECT_TRUE(form.refuseControlCharacters());
    EXPECT_EQ(cursor(), std::make_pair(2, int(Nos)));
    grid().setText(2, Nos, "2");
    EXPECT_FALSE(form.refuseControlCharacters());
}

TEST_F(GridTest, InsertDeleteAndEndWorkOnRows) {
    int inserted = -1, removed = -1, left = 0;
    // The signals carry the row number; -1 stands for "not emitted", as no row has that number.
    QObject::connect(&grid(), &EntryGrid::rowInserted, [&](int row) { inserted = row; });
    QObject::connect(&grid(), &EntryGrid::rowRemoved, [&](int row) { removed = row; });
    QObject::connect(&grid(), &EntryGrid::left, [&] { ++left; });
    grid().setText(0, Service, "FIRST");
    grid().setText(1, Service, "SECOND");
    grid().moveTo(1, Service);
    // The new row goes in at the cursor and pushes the rest down: SECOND moves from row 1 to row
    // 2.
    driver.press(Qt::Key_Insert);
    EXPECT_EQ(grid().rowCount(), 4);
    EXPECT_EQ(inserted, 1);
    EXPECT_TRUE(grid().isRowEmpty(1));
    EXPECT_EQ(grid().text(2, Service), "SECOND");
    grid().setText(1, Service, "NEW");
    EXPECT_EQ(grid().text(1, Service), "NEW") << "the inserted row takes entries like the others";

    // Deleting row 0 takes FIRST away, and NEW moves up from row 1 to row 0.
    grid().moveTo(0, Service);
    driver.press(Qt::Key_Delete);
    EXPECT_EQ(removed, 0);
    EXPECT_EQ(grid().rowCount(), 3);
    EXPECT_EQ(grid().text(0, Service), "NEW");

    // While a cell is edited, Delete deletes a character and not the row.
    typeInCell(0, Service, "AB");
    // Backspace and Home go to the open editor; Home puts the caret before the text, so that
    // Delete has a character to remove.
    driver.press(Qt::Key_Backspace);
    driver.press(Qt::Key_Home);
    driver.press(Qt::Key_Delete);
    EXPECT_EQ(grid().rowCount(), 3);

    grid().moveTo(0, Amount);
    driver.press(Qt::Key_End);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(QApplication::focusWidget(), form.after) << "End hands the focus to the next field";
    // The form's own keys still reach it from the grid: Esc closes the form.
    grid().moveTo(0, Amount);
    driver.press(Qt::Key_Escape);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(GridTest, NameCellsOpenTheirLookupAndColumnsTheirRules) {
    QList<int> lookups, masters;
    // The handler fills the cells and moves the cursor itself. It goes to Amount and not to Nos,
    // the next open cell, so the test can see that Enter leaves the cursor where the handler put
    // it.
    grid().setLookup(Service, [&](int row) {
        lookups << row;
        grid().setText(row, Code, "7");
        grid().setText(row, Service, "ECG");
        grid().moveTo(row, Amount);
    });
    grid().setMaster(Service, [&](int row) { masters << row; });
    bool refuse = true;
    // A rule that returns true holds the cursor in the cell; false lets Enter move on.
    grid().setEnterRule(Nos, [&](int row) {
        if (!refuse)
            return false;
        grid().setText(row, Nos, {});  // the rule keeps the cursor where it is
        return true;
    });

    grid().moveTo(1, Service);
    driver.press(Qt::Key_Return);
    EXPECT_EQ(lookups, QList<int>{1});
    EXPECT_EQ(grid().text(1, Code), "7");
    EXPECT_EQ(cursor(), std::make_pair(1, int(Amount)));
    // F6 comes before F2 because the look-up handler moves the cursor to Amount, where the Service
    // column's master would no longer answer.
    grid().moveTo(2, Service);
    driver.press(Qt::Key_F6);
    driver.press(Qt::Key_F2);
    EXPECT_EQ(lookups, (QList<int>{1, 2}));
    EXPECT_EQ(masters, QList<int>{2});

    typeInCell(0, Nos, "3");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(cursor(), std::make_pair(0, int(Nos)));
    EXPECT_EQ(grid().text(0, Nos), "");
    // The cell is still empty here: it is the rule's answer, not the cell's content, that lets
    // Enter pass.
    refuse = false;
    driver.press(Qt::Key_Return);
    EXPECT_EQ(cursor(), std::make_pair(0, int(Amount)));
}

TEST_F(GridTest, RowAndCellColoursAndCheckCells) {
    grid().setRowColour(1, Qt::yellow);
    // Set after the row's colour, the cell's own colour replaces it in that one cell.
    grid().setCellColour(1, Amount, Qt::red);
    EXPECT_EQ(grid().item(1, Service)->background().color(), QColor(Qt::yellow));
    EXPECT_EQ(grid().item(1, Amount)->background().color(), QColor(Qt::red));
    EXPECT_FALSE(grid().item(0, Service)->background().style() != Qt::NoBrush);

    EXPECT_FALSE(grid().isChecked(0, Paid));
    grid().setChecked(0, Paid, true);
    EXPECT_TRUE(grid().isChecked(0, Paid));
    // Row 1 is coloured but holds no value, so it is not counted; the ticked row 0 is the one
    // filled row.
    EXPECT_EQ(grid().filledRowCount(), 1) << "a ticked check counts as a value";
    EXPECT_EQ(grid().columnWidth(Service), ui::twipsToPixels(3000, &grid()));
    // Its declared width of 0 is what hides the column.
    EXPECT_TRUE(grid().isColumnHidden(Code));
}
