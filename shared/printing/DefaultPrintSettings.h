#pragma once

#include <QVector>

namespace tervian::printing {

// One of the printed documents of the suite: a row of the print settings each. A new
// printed document adds its row here (its code the next number), and the first start
// gives it a settings row and, where it has text formats, a standard format.
struct PrintFormCode {
    int code;
    const char* formatName;  // PrintFormatName
    const char* formName;    // PrintFormName
    int formatFamily;        // PRINTINGPREFORMAT.FormatCode of its text formats, 0 for none
};
const QVector<PrintFormCode>& printFormCodes();

// Gives every document that prints through the print settings a way to print on a
// fresh database: a document with text print formats gets a standard text format of
// its kind (marked the kind's default) on the text printer, the others the template in
// the program. A document that has its settings row already, and a kind that has a
// format already, keep theirs; the administrator changes them in the print settings
// and the designer. Returns the settings rows added.
int ensureDefaultPrintSettings();

}  // namespace tervian::printing
