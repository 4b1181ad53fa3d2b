#pragma once

#include "shared/reports/frmReports.h"

#include <QList>
#include <optional>

namespace tervian::ip {

// The print settings that size the header and footer of one admission's service charges.
constexpr qint16 IPChargesDetailPrintCode = 27;

// The in-patient report of a number: its template, its named query and the values of the
// form's choice by exact formula name; none for a number the form does not run.
std::optional<reports::CatalogueEntry> ipCatalogueEntry(qint16 reportType, const reports::ReportChoice& choice);

// The number's template carried in the program, made on first use and kept; number 22
// shares the bed status board's template of one admission's charges.
std::shared_ptr<report::Report> ipReport(qint16 reportType);

// The report numbers of the in-patient report form, in menu order.
QList<qint16> ipReportTypes();

// The in-patient program's reports for the shared report form.
const reports::ReportBook& ipReportBook();

// Registers "frmReports" with the in-patient reports, and their named queries.
void registerIPReportForm();

}  // namespace tervian::ip
