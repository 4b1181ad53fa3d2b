#pragma once

#include <QList>
#include <QString>

namespace tervian::sheet {

// One cell of a table to export.
struct Cell {
    QString text;
    bool bold = false;
};

// A table as a list grid shows it: row 0 is its header row; hidden columns are left
// out of the sheet.
struct Table {
    QList<QList<Cell>> rows;
    QList<bool> hidden;  // per column; missing entries count as shown
    int columnCount() const;
};

// Writes a workbook of one sheet: rows 1 to 3 merged across one column more than the
// table has and bold (row 1 empty, row 2 the heading, row 3 the title), then the table
// from row 4 with its hidden columns left out and no gap for them, carriage returns of
// a cell as commas, the header row bold in the palette's blue, everything in Tahoma 10
// and every column as wide as its longest text. Returns false with the reason in error
// when the file cannot be written; any number of columns is taken.
bool writeWorkbook(const QString& fileName, const QString& heading, const QString& title, const Table& table,
                   QString* error = nullptr);

// Writes the same table as an HTML file (UTF-8): the heading and the title as bold
// centred rows across the table, the header row bold, hidden columns left out, every
// text escaped. Returns false with the reason in error when the file cannot be written.
bool writeHtmlTable(const QString& fileName, const QString& heading, const QString& title, const Table& table,
                    QString* error = nullptr);

}  // namespace tervian::sheet
