/*
 * Builds a table widget from declared columns and handles typing, key moves and amounts in its
 * cells. The delegate turns an editor's text into the stored cell text, and the resulting
 * itemChanged goes out as cellEdited. The grid's own setters block the grid's signals while they
 * write, so a form filling cells does not set off its own edit handlers. claimKey decides what a
 * key does: it commits an open editor before an Enter rule or a look-up reads the cell, then moves
 * the cursor. Cell access relies on prepareRow having put an item into each cell of a new row.
 */
#include "kit/forms/EntryGrid.h"

#include "platform/db/TypedAmount.h"
#include "platform/ui/AmountBox.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "platform/ui/TextNumbers.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStyledItemDelegate>
#include <cmath>

namespace tervian::ui {

namespace {

// The digits a number of the column may have before its point.
int wholeDigits(const GridColumn& column) {
    // The bound further from zero decides: a range of -5 to 99.5 gives floor 99, hence two digits.
    // The validator limits digits, not value, so 99.9 can be typed here and is brought down to
    // 99.5 in setModelData.
    const double largest = std::max(std::fabs(column.maximum), std::fabs(column.minimum));
    return std::max(1, int(QString::number(std::floor(largest), 'f', 0).size()));
}

// A negative count of decimals is taken as 0.
QString numberText(double value, int decimals) { return QString::number(value, 'f', std::max(0, decimals)); }

// Editors of the declared cells: numbers keep their digits and range, texts their
// length, combos their items.
class CellDelegate : public QStyledItemDelegate {
public:
    // Keeps a reference to the grid's list, not a copy, so the list must outlive the delegate's
    // use of it, and the model's column numbers must match its positions.
    CellDelegate(const QList<GridColumn>& columns, QObject* parent) : QStyledItemDelegate(parent), columns_(columns) {}

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override {
        const GridColumn& column = columns_.at(index.column());
        switch (column.kind) {
        case CellKind::Number: {
            auto* edit = new QLineEdit(parent);
            const QString sign = column.minimum < 0 ? QStringLiteral("-?") : QString();
            // With decimals 2, a minimum of -10 and a maximum of 999.99, the pattern becomes
            // ^-?\d{0,3}(\.\d{0,2})?$. With decimals 0 no point can be typed. An empty text
            // matches too, so a cell can be cleared.
            const QString decimals =
                column.decimals > 0 ? QStringLiteral("(\\.\\d{0,%1})?").arg(column.decimals) : QString();
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("^%1\\d{0,%2}%3$").arg(sign).arg(wholeDigits(column)).arg(decimals)),
                edit));
            edit->setAlignment(Qt::AlignRight);
            return edit;
        }
        case CellKind::Text: {
            auto* edit = new QLineEdit(parent);
            if (column.maxLength > 0)
                edit->setMaxLength(column.maxLength);
            return edit;
        }
        case CellKind::Combo: {
            auto* combo = new QComboBox(parent);
            combo->addItems(column.items);
            return combo;
        }
        // A check cell has no editor; the view toggles its box through the item's checkable flag.
        case CellKind::Check:
            return nullptr;
        }
        return QStyledItemDelegate::createEditor(parent, option, index);
    }

    void setEditorData(QWidget* editor, const QModelIndex& index) const override {
        const QString text = index.data(Qt::EditRole).toString();
        // findText answers -1 for a text that is not among the items, which leaves the combo with
        // nothing selected.
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            combo->setCurrentIndex(combo->findText(text));
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            edit->setText(text);
    }

    // Runs when the view commits an editor. An empty number stays empty instead of becoming 0.00,
    // so that isRowEmpty still sees the cell as blank.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
        const GridColumn& column = columns_.at(index.column());
        QString text;
        if (auto* combo = qobject_cast<QComboBox*>(editor))
            text = combo->currentText();
        else if (auto* edit = qobject_cast<QLineEdit*>(editor))
            text = edit->text();
        // A number is read as typed: a text that is none (a lone point) stays as typed, for
        // the form's check to refuse at the cell, never read as 0.
        if (column.kind == CellKind::Number && !text.isEmpty() && db::readTypedAmount(text, column.minimum < 0).amount) {
            double value = leadingNumber(text);
            // With a range of 0 to 100 and two decimals, a typed 250 is stored as 100.00 and 7.5
            // as 7.50. The form is not told that a value was moved into the range.
            value = std::min(std::max(value, column.minimum), column.maximum);
            text = numberText(value, column.decimals);
        }
        model->setData(index, text, Qt::EditRole);
    }

private:
    const QList<GridColumn>& columns_;
};

}  // namespace

EntryGrid::EntryGrid(QWidget* parent, const QString& name, QList<GridColumn> columns, int rows)
    : QTableWidget(parent), columns_(std::move(columns)) {
    setObjectName(name);
    setColumnCount(int(columns_.size()));
    QStringList headers;
    for (const GridColumn& column : columns_)
        headers << column.header;
    setHorizontalHeaderLabels(headers);
    for (int c = 0; c < columns_.size(); ++c) {
        if (columns_[c].widthTwips <= 0)
            setColumnHidden(c, true);
        else
            setColumnWidth(c, twipsToPixels(columns_[c].widthTwips, this));
    }
    // The delegate is handed the member columns_, not the constructor's argument, which has been
    // moved from by now.
    setItemDelegate(new CellDelegate(columns_, this));
    // The editor keeps a typed number to its column's range (no minus where the column
    // takes none); the check refuses what is no number, whoever put it in the cell.
    for (int c = 0; c < columns_.size(); ++c)
        if (columns_[c].kind == CellKind::Number && !columns_[c].locked)
            markAmountColumn(*this, c, true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked
                    | QAbstractItemView::SelectedClicked);
    // Qt's own Tab handling would stop at locked cells as well; claimKey moves past them.
    setTabKeyNavigation(false);
    resetRows(rows);
    // Reports typed values and ticked boxes. The grid's setters hold a QSignalBlocker, so their
    // writes do not arrive here.
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (item && !signalsBlocked())
            emit cellEdited(item->row(), item->column());
    });
}

// One action is kept for each column: a later call for the same column replaces the earlier one,
// and both forms of setLookup share this table.
void EntryGrid::setLookup(int column, CellAction openLookup) { lookups_.insert(column, std::move(openLookup)); }
void EntryGrid::setLookup(int nameColumn, int codeColumn, LookupSpec spec) {
    setLookup(nameColumn, [this, nameColumn, codeColumn, spec](int row) {
        if (!spec.search)
            return;
        const std::optional<QString> pick = spec.search(spec, text(row, nameColumn));
        // A cancelled search and the answer "0" both leave the line as it was, without a message.
        if (!pick || *pick == QLatin1String("0"))
            return;
        QSqlQuery query = runtime::dbConn().read(spec.readSql, {leadingWholeNumber(*pick)});
        if (!query.next()) {
            Messages::show(QStringLiteral("Invalid code"), runtime::loginContext().MsgTitle,
                           Messages::Icon::Information);
            return;
        }
        QVariantList values;
        for (int c = 0; c < query.record().count(); ++c)
            values << query.value(c);
        // readSql must select the code first and the name second. These writes emit no cellEdited,
        // so a form that fills the rest of the line does it in answer to lookedUp.
        setText(row, codeColumn, runtime::textOf(values.value(0)));
        setText(row, nameColumn, runtime::textOf(values.value(1)));
        emit lookedUp(row, values);
        // A handler of lookedUp may have moved the cursor itself; it then stays where the handler
        // put it.
        if (currentRow() == row && currentColumn() == nameColumn)
            moveToNextCell();
    });
}

void EntryGrid::setMaster(int column, CellAction openMaster) { masters_.insert(column, std::move(openMaster)); }
void EntryGrid::setEnterRule(int column, EnterRule rule) { enterRules_.insert(column, std::move(rule)); }

// Gives each cell of the row a fresh item with its flags. Without an item, setText, setChecked and
// the colour setters would silently do nothing, so each inserted row must pass through here.
void EntryGrid::prepareRow(int row) {
    const QSignalBlocker quiet(this);
    for (int c = 0; c < columns_.size(); ++c) {
        auto* item = new QTableWidgetItem;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        const GridColumn& column = columns_[c];
        if (column.kind == CellKind::Check) {
            flags |= Qt::ItemIsUserCheckable;
            item->setCheckState(Qt::Unchecked);
        } else if (!column.locked) {
            flags |= Qt::ItemIsEditable;
        }
        // A locked check cell still shows its box, since the check state is set, but the user
        // cannot toggle it.
        if (column.locked)
            flags &= ~Qt::ItemIsUserCheckable;
        if (column.kind == CellKind::Number)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setFlags(flags);
        setItem(row, c, item);
    }
}

// Answers null for a position outside the grid, which the readers turn into an empty or unchecked
// value and the writers ignore.
QTableWidgetItem* EntryGrid::cell(int row, int column) const {
    return row >= 0 && row < rowCount() && column >= 0 && column < columnCount() ? item(row, column) : nullptr;
}

QString EntryGrid::text(int row, int column) const {
    const QTableWidgetItem* c = cell(row, column);
    return c ? c->text() : QString();
}

void EntryGrid::setText(int row, int column, const QString& text) {
    if (QTableWidgetItem* c = cell(row, column)) {
        // Blocks the grid's signals, not the model's: itemChanged stays silent while the view
        // still hears of the change and repaints the cell.
        const QSignalBlocker quiet(this);
        c->setText(text);
    }
}

double EntryGrid::number(int row, int column) const { return leadingNumber(text(row, column)); }

void EntryGrid::setNumber(int row, int column, double value) {
    // Uses value() and not at(), so a column out of range yields a default declaration and setText
    // then ignores the write. The number is not held to the column's range.
    setText(row, column, numberText(value, columns_.value(column).decimals));
}

db::Money EntryGrid::money(int row, int column, bool* ok) const {
    // Cells the form fills may hold a negative figure; a typed one is kept to its range
    // by the editor and refused by the form's check (markAmountColumn).
    const db::TypedAmount read = db::readTypedAmount(text(row, column), true);
    if (ok)
        *ok = read.amount.has_value();
    return read.amount.value_or(db::Money());
}

bool EntryGrid::setMoney(int row, int column, db::Money amount) {
    const GridColumn& declared = columns_.value(column);
    // The maximum is compared in paise, so one of 999.99 counts as 99,999. A maximum that reaches
    // MaxPaise sets no bound, and fromDouble is then not called with it. Only the upper end is
    // checked.
    const bool bounded = declared.kind == CellKind::Number && declared.maximum * 100 < double(db::Money::MaxPaise);
    if (bounded && amount > db::Money::fromDouble(declared.maximum))
        return false;
    setText(row, column, amount.toString());
    return true;
}

bool EntryGrid::isChecked(int row, int column) const {
    const QTableWidgetItem* c = cell(row, column);
    return c && c->checkState() == Qt::Checked;
}

void EntryGrid::setChecked(int row, int column, bool checked) {
    if (QTableWidgetItem* c = cell(row, column)) {
        const QSignalBlocker quiet(this);
        c->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    }
}

// A cell whose text is no amount adds 0, just as an empty one does.
db::Money EntryGrid::total(int column) const {
    db::Money sum;
    for (int row = 0; row < rowCount(); ++row)
        sum += money(row, column);
    return sum;
}

// Hidden and locked columns count as well: a code left in a hidden column keeps the row from being
// empty, and so does a text of 0.00. A check cell counts only when ticked.
bool EntryGrid::isRowEmpty(int row) const {
    for (int c = 0; c < columns_.size(); ++c) {
        if (columns_[c].kind == CellKind::Check ? isChecked(row, c) : !text(row, c).isEmpty())
            return false;
    }
    return true;
}

// Searches from the bottom, so gaps are included: with rows 0 and 2 filled the answer is 3, and a
// loop over the result still meets the empty row 1.
int EntryGrid::filledRowCount() const {
    for (int row = rowCount() - 1; row >= 0; --row)
        if (!isRowEmpty(row))
            return row + 1;
    return 0;
}

// Overwrites the background of each cell in the row, so a colour for a single cell must be set
// after the row's.
void EntryGrid::setRowColour(int row, const QColor& colour) {
    for (int c = 0; c < columns_.size(); ++c)
        setCellColour(row, c, colour);
}

void EntryGrid::setCellColour(int row, int column, const QColor& colour) {
    if (QTableWidgetItem* c = cell(row, column)) {
        const QSignalBlocker quiet(this);
        c->setBackground(colour);
    }
}

// Rebuilds the rows from nothing, which also drops ticks and colours. No rowInserted or rowRemoved
// is emitted, so a form keeping data beside the rows must reset it itself.
void EntryGrid::resetRows(int rows) {
    const QSignalBlocker quiet(this);
    clearContents();
    setRowCount(0);
    for (int row = 0; row < rows; ++row) {
        insertRow(row);
        prepareRow(row);
    }
}

void EntryGrid::insertEmptyRow(int row) {
    // A position outside the grid is brought to its nearest end: in a grid of 4 rows, -3 inserts
    // at 0 and 99 appends at 4.
    row = std::clamp(row, 0, rowCount());
    {
        const QSignalBlocker quiet(this);
        insertRow(row);
        prepareRow(row);
    }
    // The blocker's scope has to end before this line, or rowInserted would be swallowed too.
    emit rowInserted(row);
}

void EntryGrid::removeRowAt(int row) {
    if (row < 0 || row >= rowCount())
        return;
    removeRow(row);
    // The row is already gone when handlers run: the number is its former position, where the row
    // below it now stands.
    emit rowRemoved(row);
}

bool EntryGrid::isOpen(int column) const {
    return column >= 0 && column < columns_.size() && !columns_[column].locked && !isColumnHidden(column);
}

void EntryGrid::moveTo(int row, int column) {
    setFocus(Qt::OtherFocusReason);
    setCurrentCell(row, column);
}

void EntryGrid::moveToNextCell() {
    int row = std::max(currentRow(), 0);
    int column = currentColumn();
    // The bound on steps ends the search when no column is open. With three columns and column 1
    // locked, the cursor goes from (0,0) to (0,2) and then to (1,0).
    for (int steps = 0; steps <= columns_.size() * 2; ++steps) {
        if (++column >= columns_.size()) {
            column = 0;
            if (++row >= rowCount())
                insertEmptyRow(rowCount());
        }
        if (isOpen(column)) {
            moveTo(row, column);
            return;
        }
    }
}

void EntryGrid::moveToPreviousCell() {
    int row = currentRow();
    int column = currentColumn();
    for (int steps = 0; steps <= columns_.size() * 2; ++steps) {
        if (--column < 0) {
            column = int(columns_.size()) - 1;
            // Before the first open cell there is nowhere to go, so the cursor stays put; the same
            // happens when no cell is current.
            if (--row < 0)
                return;
        }
        if (isOpen(column)) {
            moveTo(row, column);
            return;
        }
    }
}

void EntryGrid::commitEditor() {
    if (!editing())
        return;
    QWidget* editor = QApplication::focusWidget();
    if (editor && isAncestorOf(editor)) {
        commitData(editor);
        // NoHint closes the editor without opening another or moving the cursor, which the caller
        // does itself.
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    } else {
        // An editor that has not taken the focus yet: leaving its cell commits it.
        const QModelIndex here = currentIndex();
        setCurrentIndex(QModelIndex());
        setCurrentIndex(here);
    }
    // Brings the focus back from the closed editor, so that the next key reaches the grid and
    // focusNextChild starts from it.
    setFocus(Qt::OtherFocusReason);
}

void EntryGrid::leaveGrid() {
    // Commits first, so that cellEdited comes before left and handlers of left read the final
    // text.
    commitEditor();
    focusNextChild();
    emit left();
}

bool EntryGrid::editing() const { return state() == QAbstractItemView::EditingState; }

bool EntryGrid::claimKey(QKeyEvent& event) {
    // Keypad keys carry a modifier of their own; dropping it lets the keypad's Enter count as
    // plain Enter.
    const auto mods = event.modifiers() & ~Qt::KeypadModifier;
    const int key = event.key();
    const int row = currentRow();
    const int column = currentColumn();
    // Tested before the check on modifiers, because Shift+Tab carries Shift and would be turned
    // away there.
    if (key == Qt::Key_Backtab || (key == Qt::Key_Tab && mods == Qt::ShiftModifier)) {
        moveToPreviousCell();
        return true;
    }
    if (mods != Qt::NoModifier)
        return false;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab: {
        // The open editor hands its value to the cell before any rule reads it.
        const bool typed = editing();
        commitEditor();
        if (key != Qt::Key_Tab) {
            // A rule that answers false falls through to the column's look-up, and without one to
            // the next cell. Tab skips both rule and look-up.
            if (const auto rule = enterRules_.constFind(column); rule != enterRules_.cend() && row >= 0 && (*rule)(row))
                return true;
            if (const auto lookup = lookups_.constFind(column); lookup != lookups_.cend() && row >= 0) {
                // What was just typed in the cell is what the look-up's list starts from.
                const TypedLookupScope scope(typed ? text(row, column) : QString());
                (*lookup)(row);
                return true;
            }
        }
        moveToNextCell();
        return true;
    }
    case Qt::Key_F2:
        if (const auto lookup = lookups_.constFind(column); lookup != lookups_.cend() && row >= 0) {
            const bool typed = editing();
            if (typed)
                commitEditor();
            // The scope must live until the look-up returns. A cell that was not being edited
            // passes no typed text, as its content was only shown.
            const TypedLookupScope scope(typed ? text(row, column) : QString());
            (*lookup)(row);
            return true;
        }
        return false;
    case Qt::Key_F6:
        // The master is opened even when no cell row is current, so the action can receive -1.
        if (const auto master = masters_.constFind(column); master != masters_.cend()) {
            (*master)(row);
            return true;
        }
        return false;
    case Qt::Key_Insert:
        // While a cell is edited, Insert, Delete and End are left unclaimed for the text editor.
        if (editing())
            return false;
        insertEmptyRow(std::max(row, 0));
        moveTo(std::max(row, 0), std::max(column, 0));
        return true;
    case Qt::Key_Delete:
        if (editing() || row < 0)
            return false;
        removeRowAt(row);
        // The cursor keeps its row number, now the row that moved up, or goes to the new last row:
        // deleting row 4 of five leaves it on row 3.
        if (rowCount() > 0)
            setCurrentCell(std::min(row, rowCount() - 1), std::max(column, 0));
        return true;
    case Qt::Key_End:
        if (editing())
            return false;
        leaveGrid();
        return true;
    default:
        return false;
    }
}

}  // namespace tervian::ui
