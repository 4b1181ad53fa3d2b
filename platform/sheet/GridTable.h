#pragma once

#include "platform/sheet/Sheet.h"

class QTableWidget;

namespace tervian::sheet {

// The grid as a table to export: its header labels as row 0 (bold), then its rows with
// each cell's text and boldness, number and date columns marked as such; columns hidden
// or 0 wide count as hidden.
Table tableOf(const QTableWidget& grid);

// tableOf in parts, for a long grid read a slice at a time: the header row alone (the
// columns' hidden marks with it), then the grid's rows first..end-1 added to it. The
// kinds of the columns are left to markColumnKinds.
Table gridHeader(const QTableWidget& grid);
void appendGridRows(const QTableWidget& grid, Table& table, int first, int end);

// What a grid is exported as.
enum class GridFile { Workbook, Html };

// Exports the grid as a workbook or an HTML page beside the window's thread, as
// writeWorkbookBeside does, from the start: the progress window ("dlgExportProgress")
// shows at once, the grid is copied a slice at a time between the window's events
// ("Reading the list"), then the file is written on a thread of its own; Cancel, Esc or
// the close box stop it at any point, leaving no file. Returns false with the reason
// (Cancelled for a stop) when nothing was written.
bool exportGridBeside(QWidget* window, const QTableWidget& grid, const QString& fileName, const QString& heading,
                      const QString& title, GridFile kind, QString* error = nullptr);

}  // namespace tervian::sheet
