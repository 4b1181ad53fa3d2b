#include "platform/sheet/GridTable.h"

#include <QTableWidget>

namespace tervian::sheet {

Table tableOf(const QTableWidget& grid) {
    Table table;
    const int columns = grid.columnCount();
    QList<Cell> header;
    for (int c = 0; c < columns; ++c) {
        const QTableWidgetItem* item = grid.horizontalHeaderItem(c);
        header << Cell{item ? item->text() : QString(), true};
        table.hidden << (grid.isColumnHidden(c) || grid.columnWidth(c) == 0);
    }
    table.rows << header;
    for (int r = 0; r < grid.rowCount(); ++r) {
        QList<Cell> cells;
        for (int c = 0; c < columns; ++c) {
            const QTableWidgetItem* item = grid.item(r, c);
            cells << Cell{item ? item->text() : QString(), item && item->font().bold()};
        }
        table.rows << cells;
    }
    markColumnKinds(table);
    return table;
}

}  // namespace tervian::sheet
