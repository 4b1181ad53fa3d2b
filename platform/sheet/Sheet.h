#pragma once

#include <QList>
#include <QString>
#include <atomic>

class QWidget;

namespace tervian::sheet {

// What a cell holds: text, or a number or date written as one in the sheet.
enum class CellKind { Text, Number, Date };

// One cell of a table to export. A number is the text as shown ("1,234.50", "-7"); a date
// is "dd/MM/yyyy", optionally with "hh:mm" or "hh:mm:ss". The sheet shows it in the same
// form; a text that does not read as its kind is written as text.
struct Cell {
    QString text;
    bool bold = false;
    CellKind kind = CellKind::Text;
};

// A table as a list grid shows it: row 0 is its header row; hidden columns are left
// out of the sheet.
struct Table {
    QList<QList<Cell>> rows;
    QList<bool> hidden;  // per column; missing entries count as shown
    int columnCount() const;
};

// The most columns a sheet holds.
constexpr int MaxSheetColumns = 16384;

// Marks the cells below the header row of every column whose filled cells all read as
// numbers (no leading zeros, at most 15 digits) as Number, or all as dates as Date.
void markColumnKinds(Table& table);

// Writes a workbook of one sheet: rows 1 to 3 merged across one column more than the
// table has (at most to the sheet's last column) and bold (row 1 empty, row 2 the heading,
// row 3 the title), then the table from row 4 with its hidden columns left out and no gap
// for them, carriage returns of a cell as commas, the header row bold in the palette's
// blue, numbers and dates as such in the form the cell's text shows, everything in
// Tahoma 10 and every column as wide as its longest text. The file is written whole under
// a temporary name (owner-only) in the same folder and then put in place, so a failure
// leaves an earlier file of that name as it was. Returns false with the reason in error
// when the file cannot be written or more than MaxSheetColumns columns are shown.
// With progress, the rows of the table written so far are told there as they go, and a
// stop asked there ends the writing with no file left ("The export was cancelled.").
struct WritingProgress {
    std::atomic<qsizetype> rowsWritten{0};
    std::atomic<bool> stop{false};
};
bool writeWorkbook(const QString& fileName, const QString& heading, const QString& title, const Table& table,
                   QString* error = nullptr, WritingProgress* progress = nullptr);

// The reason writeWorkbook gives for a writing stopped on request.
extern const QString Cancelled;

// Writes the workbook as writeWorkbook does, beside the interface's thread, so that a long
// list does not freeze the windows: a window over `window` ("dlgExportProgress",
// window-modal; over every window without one) shows the rows written on its progress bar
// ("prgExport") and its Cancel ("cmdCancel"), Esc or close box stop the writing, which then
// leaves no file. The window stays until the writing has ended; the focus returns where it
// was. Returns as writeWorkbook does.
bool writeWorkbookBeside(QWidget* window, const QString& fileName, const QString& heading, const QString& title,
                         const Table& table, QString* error = nullptr);

// Writes the same table as an HTML file (UTF-8): the heading and the title as bold
// centred rows across the table, the header row bold, hidden columns left out, every
// text escaped. Returns false with the reason in error when the file cannot be written.
// With progress, the rows put together so far are told there, and a stop asked there
// ends the writing with no file left (Cancelled).
bool writeHtmlTable(const QString& fileName, const QString& heading, const QString& title, const Table& table,
                    QString* error = nullptr, WritingProgress* progress = nullptr);

}  // namespace tervian::sheet
