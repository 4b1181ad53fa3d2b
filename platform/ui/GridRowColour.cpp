#include "platform/ui/GridRowColour.h"

#include <QTableWidget>
#include <stdexcept>

namespace tervian::ui {

QColor colourFromBgr(quint32 value) {
    return QColor(int(value & 0xff), int((value >> 8) & 0xff), int((value >> 16) & 0xff));
}

void Set_GridRowBackColor(QTableWidget* grid, const QColor& colour, int row) {
    if (!grid)
        throw std::invalid_argument("Object variable not set");
    if (row < 0 || row >= grid->rowCount())
        throw std::out_of_range("Invalid Row value");
    for (int column = 0; column < grid->columnCount(); ++column) {
        QTableWidgetItem* item = grid->item(row, column);
        if (!item) {
            item = new QTableWidgetItem;
            grid->setItem(row, column, item);
        }
        item->setBackground(colour);
    }
    if (grid->columnCount() == 0)
        return;
    // The row's first cell is the current one and the selection runs to its last column;
    // neither is restored afterwards.
    grid->setCurrentCell(row, 0);
    grid->setRangeSelected(QTableWidgetSelectionRange(row, 0, row, grid->columnCount() - 1), true);
}

}  // namespace tervian::ui
