#pragma once

// The sales bill through the print settings of print code 25: the named query of its
// rows, the template carried in the program, and the report run of a bill.

#include "platform/report/Report.h"
#include "runtime/ReportLogon.h"

#include <QString>
#include <memory>

namespace tervian::pharma {

inline constexpr qint16 SalesBillPrintCode = 25;

// Registers SP_Rpt_SalesBill: the active lines of one bill (company, year, bill number,
// bound as values) in line order, each with the bill's and the pharmacy's columns.
void registerSalesBillQuery();

// The sales bill report carried in the program, over SP_Rpt_SalesBill.
std::shared_ptr<report::Report> crpPharmaSalesbill();

// True when the login's company has that bill in that year.
bool salesBillExists(qint32 salesCode, qint16 yearCode);

// The report run of the bill shown: its number as typed in the bill number box, its
// year; a bill that is not there is refused with "Invalid bill no".
runtime::ReportRun salesBillReportRun(const QString& billNoText, qint16 yearCode);

}  // namespace tervian::pharma
