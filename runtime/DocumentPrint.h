#pragma once

#include "runtime/ReportLogon.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace tervian::runtime {

// The PRINTSETTINGS row of a print code, as the document forms read it.
struct PrintSettingsRow {
    bool found = false;
    int printType = 0;       // 1 text print format, 2 template in the program, 3 template file
    QString designCode;      // the text print format's FormatNo (type 1)
    QString formatFileName;  // the template file (type 3), as stored
    int printerType = 0;     // 1 dot-matrix on the port, 2 other
};

// Reads the print settings of a print code; found is false without a row.
PrintSettingsRow Read_PrintSettings(qint16 printCode);

// What a document hands to the text print-format branch (print type 1).
struct TextPrintRequest {
    QString formName;
    QWidget* parent = nullptr;
    bool toPrinter = false;    // Print (true) sets the port mode from printerType; Preview does not
    PrintSettingsRow settings;
    QString documentNo;        // trimmed document number text
    QString documentKind;      // the document kind's name in capitals ("OP BILLING")
    QString admissionNo;       // or empty text
};
// True when the document was printed or shown.
using TextPrintFormat = std::function<bool(const TextPrintRequest&)>;

// Installs the branch that prints a document through its text print format; until one
// is installed, print type 1 prints nothing and shows nothing.
void setTextPrintFormat(TextPrintFormat branch);

// What Print and Preview say when the print settings give them nothing to print with.
inline const QString NoPrintSettings =
    QStringLiteral("This document has no print settings. Set them in Print Settings.");
inline const QString NoPrintType =
    QStringLiteral("The print settings of this document choose no print type. Set them in Print Settings.");
inline const QString NoTextPrintFormat =
    QStringLiteral("This document does not print through a text print format. Choose another print type in Print "
                   "Settings.");
inline const QString NoPrintFormat =
    QStringLiteral("The print format chosen for this document is not there. Choose one in Print Settings.");

// The print dispatch of a document's Preview (right 8) and Print (right 6) buttons:
// the right is asked ("Access Deneid " under the form's caption when refused, and
// nothing more happens); the print settings of run.printCode choose the text print
// format (1), the template in the program (2) or the trimmed template file (3). No row,
// another type, or type 1 for a document without a text print format prints nothing and
// says so (NoPrintSettings, NoPrintType, NoTextPrintFormat); a missing template file
// shows "File  Not found" and a missing format NoPrintFormat. The user action 8 or 6 is recorded
// for a print or preview made, and for the press of a button with no print code (a form,
// or a state of it, that prints nothing): not when the print settings gave nothing to print
// with, nor for a print tried that did not happen (a print the service refused, a missing
// template file or format, a failure). Returns false only when the right was refused.
bool Print_Document(bool toPrinter, ReportRun run, std::optional<TextPrintRequest> text);

}  // namespace tervian::runtime
