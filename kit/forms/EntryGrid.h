#pragma once

#include "platform/db/AmountRange.h"
#include "platform/db/Money.h"
#include "platform/ui/Form.h"
#include "kit/forms/LookupField.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QStringList>
#include <QTableWidget>
#include <functional>

namespace tervian::ui {

// What a cell of an entry-grid column holds.
enum class CellKind {
    Number,  // a number with the column's decimals, within its range
    Text,
    Combo,  // one of the column's items
    Check,
};

// One column of an entry grid, as a form declares it.
struct GridColumn {
    QString header = {};
    CellKind kind = CellKind::Text;
    double widthTwips = 1500;  // 0 hides the column (a code kept beside the name)
    int decimals = 2;          // Number: digits after the point
    double minimum = 0;        // Number: the range a typed value must keep (db::GridAmounts
    double maximum = db::GridAmounts.mostAsDouble();  // unless declared; saves check the same)
    int maxLength = 0;  // Text: 0 for no limit
    QStringList items = {};  // Combo
    bool locked = false;  // filled by the form; Enter and Tab pass it over
};

// The entry grid of the document forms (bill lines, results, purchases): a table of
// declared columns whose cells are entered in place. Keys while it has the focus:
//   Enter, Tab   the next open cell of the row, then the first of the next row (a new
//                row after the last); Shift+Tab goes back. A column may have a rule of its
//                own for Enter, and a name cell opens its look-up instead.
//   F2           the look-up of a name cell
//   Insert       an empty row above the current one
//   Delete       removes the current row (not while a cell is being edited)
//   End          leaves the grid for the next field of the form
//   F6           the master of the current column, when it has one
// Rows and columns are counted from 0.
class EntryGrid : public QTableWidget, public KeyClaimer {
    Q_OBJECT
public:
    // A grid named as the form names it, with its columns and a number of empty rows.
    EntryGrid(QWidget* parent, const QString& name, QList<GridColumn> columns, int rows = 0);

    // Called with the row for a cell of the column (look-ups, masters, own Enter rules).
    using CellAction = std::function<void(int row)>;
    // A form's own Enter rule for a column: true when it has moved the cursor itself.
    using EnterRule = std::function<bool(int row)>;

    // Enter and F2 in the column run the look-up (the name cell of a line).
    void setLookup(int column, CellAction openLookup);
    // The same with a declared look-up: its search starts from the cell's text, and a
    // pick writes the code into codeColumn and the name into the cell, emits lookedUp
    // with the row read (code, name, further columns) and moves on; a code without a
    // row shows "Invalid code".
    void setLookup(int nameColumn, int codeColumn, LookupSpec spec);
    // F6 in the column opens its master.
    void setMaster(int column, CellAction openMaster);
    // Enter in the column runs the rule first; the grid moves on when it answers false.
    void setEnterRule(int column, EnterRule rule);

    const GridColumn& column(int column) const { return columns_.at(column); }

    // The cell's text as shown ("" for a check cell).
    QString text(int row, int column) const;
    // Writes the cell's text as it stands.
    void setText(int row, int column, const QString& text);
    // The number a cell's text begins with, 0 for none.
    double number(int row, int column) const;
    // Writes a number with the column's decimals.
    void setNumber(int row, int column, double value);
    // The cell's amount to the paisa, its text read by the one reader of typed amounts
    // (db::readTypedAmount: "1,234.50"; an empty cell is 0). ok is false for a text that
    // is no amount or one beyond the amounts that can be stored (the result is then 0,
    // which the caller must not take). The editable number columns are amount columns
    // of the form's check before a save (ui::markAmountColumn): a cell that holds no
    // number is refused there, at the cell, in the reader's words.
    db::Money money(int row, int column, bool* ok = nullptr) const;
    // Writes an amount up to a number column's maximum; a larger one leaves the cell as
    // it was and answers false.
    bool setMoney(int row, int column, db::Money amount);
    bool isChecked(int row, int column) const;
    void setChecked(int row, int column, bool checked);

    // The sum of a column's amounts over every row.
    db::Money total(int column) const;
    // How many rows up to the last one that holds any value (0 for an empty grid).
    int filledRowCount() const;
    // True when the row holds no value in any cell.
    bool isRowEmpty(int row) const;

    // Background of a whole row, or of one cell (drawn over the row's).
    void setRowColour(int row, const QColor& colour);
    void setCellColour(int row, int column, const QColor& colour);

    // Empties the grid to the number of empty rows.
    void resetRows(int rows);
    // An empty row at the position; removes the row at the position.
    void insertEmptyRow(int row);
    void removeRowAt(int row);
    // Puts the cursor on a cell and gives the grid the focus.
    void moveTo(int row, int column);
    // The next open cell after the current one (a new row after the last row).
    void moveToNextCell();
    // Hands the focus to the form's next field.
    void leaveGrid();

    bool claimKey(QKeyEvent& event) override;

signals:
    // A cell was changed by typing (its editor closed with a new value).
    void cellEdited(int row, int column);
    void rowInserted(int row);
    void rowRemoved(int row);
    // The grid gave the focus away with End.
    void left();
    // A declared look-up picked a row for the line.
    void lookedUp(int row, const QVariantList& values);

private:
    void prepareRow(int row);
    QTableWidgetItem* cell(int row, int column) const;
    bool isOpen(int column) const;
    void moveToPreviousCell();
    bool editing() const;
    void commitEditor();

    QList<GridColumn> columns_;
    QHash<int, CellAction> lookups_;
    QHash<int, CellAction> masters_;
    QHash<int, EnterRule> enterRules_;
};

}  // namespace tervian::ui
