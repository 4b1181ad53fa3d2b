/*
 * Copies a QTableWidget's labels, texts and bold marks into a Table: the header first, then rows
 * in slices, and the column kinds last, because they depend on all filled cells of a column.
 */
#include "platform/sheet/GridTable.h"

#include <QTableWidget>

#include <algorithm>

namespace tervian::sheet {

Table gridHeader(const QTableWidget& grid) {
    Table table;
    const int columns = grid.columnCount();
    QList<Cell> header;
    for (int c = 0; c < columns; ++c) {
        // Null for a column whose label was never set; it still gets an empty cell, which keeps
        // the columns aligned.
        const QTableWidgetItem* item = grid.horizontalHeaderItem(c);
        header << Cell{item ? item->text() : QString(), true};
        table.hidden << (grid.isColumnHidden(c) || grid.columnWidth(c) == 0);
    }
    table.rows << header;
    return table;
}

void appendGridRows(const QTableWidget& grid, Table& table, int first, int end) {
    const int columns = grid.columnCount();
    // Rows 0 to 500 of a 120-row grid add 120.
    end = std::min(end, grid.rowCount());
    for (int r = first; r < end; ++r) {
        QList<Cell> cells;
        cells.reserve(columns);
        for (int c = 0; c < columns; ++c) {
            const QTableWidgetItem* item = grid.item(r, c);
            cells << Cell{item ? item->text() : QString(), item && item->font().bold()};
        }
        table.rows << cells;
    }
}

Table tableOf(const QTableWidget& grid) {
    Table table = gridHeader(grid);
    appendGridRows(grid, table, 0, grid.rowCount());
    markColumnKinds(table);
    return table;
}

}  // namespace tervian::sheet
