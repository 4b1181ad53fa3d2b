#pragma once

// The due receipt's print: its print settings row (21, "LAB DUE ENTRY"), the text print
// format kind "LAB Receipt", the receipt template carried in the program and the report
// run that holds exactly one receipt.

#include "platform/report/Report.h"
#include "runtime/ReportLogon.h"

#include <memory>

class QWidget;

namespace tervian::lab {

constexpr qint16 DueReceiptPrintCode = 21;

// The receipt template carried in the program (Rpt_dueEntry, sections TervianHeader
// and TervianFooter), made on first use.
std::shared_ptr<report::Report> crpDueEntry();
QString dueEntryTemplate();

// The report run of one receipt: its company, year and number as the view's bound
// parameters and, for a template file that declares none, as its selection formula.
runtime::ReportRun dueReceiptRun(qint16 receiptYear, qint32 entryNo);

// What a Print or Preview of a receipt did.
enum class ReceiptPrint {
    Refused,  // the right was refused ("Access Deneid")
    Nothing,  // nothing was printed or shown (no settings, no format, no file, a failure)
    Done,     // printed, or shown on the screen
};

// Prints (toPrinter) or previews the receipt through the print settings: type 1 the
// text print format (a preview is shown on the screen, never printed), 2 the template
// in the program, 3 the template file. Asks right 6 or 8 first; records action 6 or 8
// only when something was printed or shown.
ReceiptPrint printDueReceipt(bool toPrinter, qint16 receiptYear, qint32 entryNo, const QString& formName,
                             QWidget* parent);

}  // namespace tervian::lab
