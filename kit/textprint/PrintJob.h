#pragma once

#include "runtime/DocumentPrint.h"

#include <QString>

namespace tervian::textprint {

// Prints a document through a text print format (a PRINTINGPREFORMAT row): for every
// page the header, one body section per row of the document and the footer; the last
// page is filled with blank rows up to the body lines per page. Port mode sends the
// text with its control codes to the text printer, printer mode draws it on the system
// printer in the format's fixed-pitch font. The font size argument takes the format's
// size; the two options have no effect. Failures are logged ("modPreFormat") and
// told, and the output is closed; nothing is thrown. True only when the document went to
// the printer (a job refused, a printer missing, a failure give false).
bool Make_PrintPreFormat(const QString& docNo, qint32 formatNo, const QString& docKind, qint16& fontSize,
                         qint16 option1, qint16 option2, const QString& ipNo);

// The same pages as plain text in the preview file, shown in a preview window; nothing
// is printed. PortMode is as before afterwards. True when the preview was shown.
bool Make_PreviewPreFormat(const QString& docNo, qint32 formatNo, const QString& docKind, qint16 fontSize,
                           qint16 option, const QString& ipNo);

// Prints one section ("PHeaderText", "PBodyText" or "PFooterText") of the format for
// the current PrintJobState into its OutputFile; font size 0 is 10.
void Print_Page(qint32 formatNo, const QString& sectionColumn, qint16 fontSize);
// The document preview's twin of Print_Page: plain text, no control codes.
void Print_Page_Dup(qint32 formatNo, const QString& sectionColumn);

// The stored format with sample values (a row of X per data field, the body repeated
// for its body lines), written to the preview file and shown.
void Priview_Page(qint32 formatNo);
// The same sample page printed in PortMode: on the text printer or the system printer.
void Print_Priview_Page(qint32 formatNo);

// Small readers of the format row; 0 or empty for no row, failures logged.
qint16 Get_BodyLines(qint32 formatNo);
// The body rows of the current document (its argument is not used).
qint16 Get_RecCount(const QString& docNo);
// A column of the format as text: "FontName", "FontSize" or a template column.
QString Get_Font(qint32 formatNo, const QString& column);
// The blank body row of the template in that column.
QString Get_EmptyLine(qint32 formatNo, const QString& column);
// The lines one blank body row takes.
qint16 Get_BrCount(qint32 formatNo);

// The front door of the printing forms: prints or previews a document through the text
// print format that the PRINTSETTINGS row of its print code names, when that row
// chooses one (PrintType 1) and its format passes Data_Check_Preformat. The print sets
// PortMode from PrinterType first; the preview only shows the pages, it never prints.
// The kind is its name ("OP Billing"), passed on in capitals. False when nothing was
// laid out this way (the form then uses its other print types), or when the print or
// preview was not made (told already). Throws DbError when the
// settings cannot be read.
bool printThroughFormat(qint16 printFormCode, const QString& docNo, const QString& kindName, const QString& ipNo,
                        bool preview);

// The text print-format branch of the document forms' print dispatch (print type 1):
// prints or previews the request as printThroughFormat does; true only when the document
// was printed or shown, so that a print not made is never recorded. Installed into the
// runtime's dispatch when this library is loaded; a program may call it again.
void installTextPrintFormat();
bool printTextRequest(const runtime::TextPrintRequest& request);

// The preview file: Print3.txt in the program folder.
QString previewFilePath();

}  // namespace tervian::textprint
