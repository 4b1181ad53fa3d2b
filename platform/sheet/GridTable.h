#pragma once

#include "platform/sheet/Sheet.h"

class QTableWidget;

namespace tervian::sheet {

// The grid as a table to export: its header labels as row 0 (bold), then its rows with
// each cell's text and boldness, number and date columns marked as such; columns hidden
// or 0 wide count as hidden.
Table tableOf(const QTableWidget& grid);

}  // namespace tervian::sheet
