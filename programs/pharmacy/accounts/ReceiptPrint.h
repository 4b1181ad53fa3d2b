#pragma once

// The customer receipt through the print settings of print code 30: the named query of
// its lines (which the text print kind "Pharma Receipt" reads too), the template carried
// in the program, and the report run of a receipt.

#include "platform/report/Report.h"
#include "platform/report/ReportDefinition.h"
#include "runtime/ReportLogon.h"

#include <memory>

namespace tervian::pharma {

inline constexpr qint16 ReceiptPrintCode = 30;

// Registers Sp_RptPharmaReceiptDetails: the lines of one active receipt (company, year,
// receipt number, bound as values) in line order, each with the receipt's, its bill's,
// its bank's and the pharmacy's columns as the text print kind names them (AmountReceived as
// the text "45.50"; Amount the number the template sums).
void registerReceiptQueries();

// The layout of the receipt carried in the program, over Sp_RptPharmaReceiptDetails:
// the pharmacy's heading, the receipt's number, date, mode and cheque, a line a bill,
// the total and the remarks.
report::ReportDefinition receiptDefinition();
std::shared_ptr<report::Report> crpPharmaReceiptdetails();

// The report run of a receipt of the year; a receipt that is not there (number 0
// included) is refused with " Please select valid record".
runtime::ReportRun receiptReportRun(qint32 receiptNo, qint16 yearCode);

}  // namespace tervian::pharma
