#pragma once

#include <QColor>

class QTableWidget;

namespace tervian::ui {

// A colour written as the suite stores colours: red in the lowest byte, then green, then blue.
QColor colourFromBgr(quint32 value);

// Paints every cell of one row of the grid (fixed rows counted, from 0) in the back
// colour, makes the row's first cell the current cell and selects the row to its last
// column. Throws std::out_of_range for a
// row outside the grid and std::invalid_argument without a grid; nothing is painted then.
void Set_GridRowBackColor(QTableWidget* grid, const QColor& colour, int row);

}  // namespace tervian::ui
