#pragma once

// The general routines only the stand-alone laboratory edition carries.

#include <QString>

class QTableWidget;
class QWidget;

namespace tervian::lab {

// Writes the list grid (its header as the first row, hidden columns left out, bold
// cells bold) into a new workbook under the file name, below the heading and title.
// True when the file was saved; a failure is logged and gives false.
bool ExportToExcel(const QString& fileName, const QString& heading, const QString& title, QTableWidget& grid);

// Switches a form with cmdSave, cmdDelete and cmdNew between new (1) and edit (2)
// mode: its tag, the buttons and the caption; other modes change nothing.
void Form_ModeSettings(qint16 mode, QWidget& form, const QString& caption);

// The key's character code when it is a digit, a full stop or backspace, else 0.
qint16 Check_Numeric(qint16 keyAscii);

}  // namespace tervian::lab
