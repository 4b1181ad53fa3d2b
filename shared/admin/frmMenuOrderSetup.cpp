/*
 * Shows the menus as an outline in a grid, one per row, where the row gives the position and the
 * column holding the name gives the level. The buttons and the W, S, A and D keys only move text
 * between cells; nothing reaches the database until Update turns the whole grid into a list of
 * places and saves it. Row 0 carries the level numbers and must never be moved or saved, so each
 * command starts its range at FirstMenuRow. Apart from the display names and codes in the cells,
 * the window keeps no copy of the menus.
 */
#include "shared/admin/frmMenuOrderSetup.h"
#include "platform/db/SaveOutcome.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "shared/admin/MenuRecords.h"
#include "shared/masters/SaveResult.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmMenuOrderSetup::FormName = QStringLiteral("frmMenuOrderSetup");

namespace {

const QString Caption = QStringLiteral("Menu Order Setup");
// Column 0 holds the menu code and columns 1 to 5 stand for levels 0 to 4, so a level is always
// the column less 1.
constexpr int ColumnCount = 6;
constexpr int LastColumn = ColumnCount - 1;
constexpr int FirstMenuRow = 1;  // row 0 holds the level numbers

}  // namespace

frmMenuOrderSetup::frmMenuOrderSetup(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);

    grdMenu = new QTableWidget(0, ColumnCount, this);
    grdMenu->setObjectName(QStringLiteral("grdMenu"));
    grdMenu->verticalHeader()->hide();
    grdMenu->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdMenu->setSelectionMode(QAbstractItemView::SingleSelection);
    cmdUp = ui::commandButton(this, QStringLiteral("cmdUp"), QStringLiteral("Up"));
    cmdDown = ui::commandButton(this, QStringLiteral("cmdDown"), QStringLiteral("Down"));
    cmdLeft = ui::commandButton(this, QStringLiteral("cmdLeft"), QStringLiteral("Left"));
    cmdRight = ui::commandButton(this, QStringLiteral("cmdRight"), QStringLiteral("Right"));
    cmdUpdate = ui::commandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("UPDATE"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grdMenu, 1);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {cmdUp, cmdDown, cmdLeft, cmdRight, cmdUpdate}));
    resize(ui::twipsSize(12000, 8000, this));

    connect(cmdUp, &QPushButton::clicked, this, &frmMenuOrderSetup::cmdUp_Click);
    connect(cmdDown, &QPushButton::clicked, this, &frmMenuOrderSetup::cmdDown_Click);
    connect(cmdLeft, &QPushButton::clicked, this, &frmMenuOrderSetup::cmdLeft_Click);
    connect(cmdRight, &QPushButton::clicked, this, &frmMenuOrderSetup::cmdRight_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmMenuOrderSetup::cmdUpdate_Click);

    // Comes last because it fills the grid created above.
    Form_Load();
}

// Failures are only logged unless the caller asks for them to be told.
bool frmMenuOrderSetup::handle(const QString& procedure, const std::function<void()>& work, bool tell) {
    return Handle(FormName, procedure, tell ? OnFailure::Tell : OnFailure::LogOnly, work);
}

// A table cell that was never set has no item; it reads as empty text instead of being
// dereferenced.
QString frmMenuOrderSetup::cellText(int row, int column) const {
    const QTableWidgetItem* cell = grdMenu->item(row, column);
    return cell ? cell->text() : QString();
}

// An existing item is reused, and a new one is created only where there is none; the table then
// owns it.
void frmMenuOrderSetup::setCell(int row, int column, const QString& text) {
    if (QTableWidgetItem* cell = grdMenu->item(row, column))
        cell->setText(text);
    else
        grdMenu->setItem(row, column, new QTableWidgetItem(text));
}

void frmMenuOrderSetup::Form_Load() {
    handle(QStringLiteral("Form_Load"), [&] {
        grdMenu->setRowCount(0);
        grdMenu->setHorizontalHeaderLabels({QStringLiteral("MenuCode"), QStringLiteral("MenuName"),
                                            QStringLiteral("Order 1"), QStringLiteral("Order 2"),
                                            QStringLiteral("Order 3"), QStringLiteral("Order 4")});
        grdMenu->setColumnWidth(0, ui::twipsToPixels(960, this));
        for (int c = 1; c < ColumnCount; ++c)
            grdMenu->setColumnWidth(c, ui::twipsToPixels(2100, this));
        grdMenu->insertRow(0);
        // Writes the level numbers into row 0: column 1 shows 0 and column 5 shows 4, with the
        // code column left blank.
        for (int c = 0; c < ColumnCount; ++c)
            setCell(0, c, c == 0 ? QString() : QString::number(c - 1));
        for (const MenuItem& item : orderedMenus()) {
            // A missing level becomes -1, which matches no column, so the row shows its code and
            // no name.
            const int level = item.level.isNull() ? -1 : item.level.toInt();
            // The level is later read back from the column that holds the name. An item with a
            // level but no name would leave no trace of its level in the grid, so it is refused
            // here.
            if (level >= 0 && level <= 4 && !item.named)
                throw db::SaveRefused(QStringLiteral("Menu %1 has no display name.").arg(item.code));
            const int row = grdMenu->rowCount();
            grdMenu->insertRow(row);
            setCell(row, 0, QString::number(item.code));
            for (int c = 1; c < ColumnCount; ++c)
                setCell(row, c, c - 1 == level ? item.displayName : QString());
        }
    });
}

// Swaps the contents of two rows, code included, so that a menu moves as a whole and keeps its
// level. Both texts are read before either cell is written, otherwise the first write would
// destroy the text still to be moved.
void frmMenuOrderSetup::exchangeRows(int first, int second) {
    for (int c = 0; c < ColumnCount; ++c) {
        const QString a = c == 0 ? cellText(first, c) : cellText(first, c).trimmed();
        const QString b = c == 0 ? cellText(second, c) : cellText(second, c).trimmed();
        setCell(first, c, b);
        setCell(second, c, a);
    }
}

void frmMenuOrderSetup::cmdUp_Click() {
    handle(QStringLiteral("cmdUp_Click"), [&] {
        const int row = grdMenu->currentRow();
        // The first menu row stops here, since the row above it holds the level numbers. This also
        // covers -1, when no cell is current.
        if (row <= FirstMenuRow)
            return;
        exchangeRows(row, row - 1);
        // The current row follows the moved menu, so pressing Up again moves the same one further.
        // The current column becomes 0, where Left and Right do nothing until a name cell is
        // chosen.
        grdMenu->setCurrentCell(row - 1, 0);
        grdMenu->selectRow(row - 1);
    });
}

void frmMenuOrderSetup::cmdDown_Click() {
    handle(QStringLiteral("cmdDown_Click"), [&] {
        const int row = grdMenu->currentRow();
        // Keeps the level row and the last row in place; with 10 rows, row 9 has nothing below it
        // to change with.
        if (row < FirstMenuRow || row >= grdMenu->rowCount() - 1)
            return;
        exchangeRows(row, row + 1);
        grdMenu->setCurrentCell(row + 1, 0);
        grdMenu->selectRow(row + 1);
    });
}

void frmMenuOrderSetup::cmdLeft_Click() {
    handle(QStringLiteral("cmdLeft_Click"), [&] {
        const int row = grdMenu->currentRow();
        const int column = grdMenu->currentColumn();
        // Column 1 is level 0, the outermost, so a name there cannot go further left. A name in
        // column 3 (level 2) moves to column 2 (level 1).
        if (row < FirstMenuRow || column <= 1)
            return;
        const QString name = cellText(row, column).trimmed();
        // The current cell must be the one holding the name. Moving an empty cell would overwrite
        // the name when it stands in the next column.
        if (name.isEmpty())
            return;
        setCell(row, column - 1, name);
        setCell(row, column, QString());
        grdMenu->setCurrentCell(row, column - 1);
    });
}

void frmMenuOrderSetup::cmdRight_Click() {
    handle(QStringLiteral("cmdRight_Click"), [&] {
        const int row = grdMenu->currentRow();
        const int column = grdMenu->currentColumn();
        // Column 0 holds the code and must not be moved; column 5 is level 4, the deepest the grid
        // can show.
        if (row < FirstMenuRow || column <= 0 || column >= LastColumn)
            return;
        const QString name = cellText(row, column).trimmed();
        if (name.isEmpty())
            return;
        setCell(row, column + 1, name);
        setCell(row, column, QString());
        // The current cell goes along with the name, so repeated presses keep moving the same
        // menu.
        grdMenu->setCurrentCell(row, column + 1);
    });
}

// Collects a place for every menu row and saves them together, whether or not a row was moved,
// because a single move changes the position of other menus too.
void frmMenuOrderSetup::cmdUpdate_Click() {
    const auto saved = masters::runSave(*this, FormName, QStringLiteral("cmdUpdate_Click"), [&] {
        QList<MenuPlace> places;
        for (int row = FirstMenuRow; row < grdMenu->rowCount(); ++row) {
            // The leftmost column with text decides the level, and a row without any name counts
            // as level 0. For example, code 12 in grid row 1 with its name in column 3 gives the
            // place {12, 2, 2}.
            int level = 0;
            for (int c = 1; c < ColumnCount; ++c)
                if (!cellText(row, c).trimmed().isEmpty()) {
                    level = c - 1;
                    break;
                }
            bool ok = false;
            const qint32 code = cellText(row, 0).toInt(&ok);
            // Throwing here ends the work before saveMenuOrder is called, so one bad row keeps the
            // whole order from being written.
            if (!ok)
                throw db::SaveRefused(QStringLiteral("Row %1 holds no menu code.").arg(row + 1), QStringLiteral("grdMenu"));
            // The grid's own numbering: the first menu row is row 2.
            places.append({code, row + 1, level});
        }
        saveMenuOrder(places);
        return masters::SaveResult::saved();
    });
    if (saved && saved->isSaved())
        Messages::show(QStringLiteral("Updated Sucessfully"), Caption, Messages::Icon::Information);
}

// The letters act whatever modifier is held, as only the key itself is looked at. Returning true
// marks the key as handled, so it goes no further than this window.
bool frmMenuOrderSetup::previewKey(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_W:
        cmdUp_Click();
        return true;
    case Qt::Key_S:
        cmdDown_Click();
        return true;
    case Qt::Key_A:
        cmdLeft_Click();
        return true;
    case Qt::Key_D:
        cmdRight_Click();
        return true;
    case Qt::Key_Escape:
    case Qt::Key_F4:
        return true;  // no key closes this window
    default:
        return ui::Form::previewKey(event);
    }
}

}  // namespace tervian::admin
