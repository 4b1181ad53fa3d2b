#pragma once

// What the sheet library and its workbook writer module (XlsxBook.cpp) both use: how a
// cell's text reads as a number or a date in the sheet's own terms.
#include "platform/sheet/Sheet.h"

#include <QByteArray>
#include <QString>

#include <xlsxwriter.h>

namespace tervian::sheet::detail {

// Carriage returns of a cell's text as commas.
QString commas(QString text);
// The value of a number text and the sheet's format that shows it the same way.
bool readNumber(const QString& text, double* value, QByteArray* format);
// The value of a date text ("dd/MM/yyyy", optionally with a time) and its format.
bool readDate(const QString& text, lxw_datetime* value, QByteArray* format);

// Writes the workbook of fileName's table to path, telling progress as it goes (when
// given); false with the reason in error, also when progress asked for the stop.
using WriteBook = bool (*)(const QByteArray& path, const QString& fileName, const QString& heading,
                           const QString& title, const Table& table, QString* error, WritingProgress* progress);

}  // namespace tervian::sheet::detail

// The writer module's one exported function.
extern "C" tervian::sheet::detail::WriteBook tervianXlsxWriter();
