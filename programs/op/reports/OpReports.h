#pragma once

#include "platform/report/Report.h"
#include "shared/reports/ReportCatalogue.h"
#include "shared/reports/frmReports.h"

#include <QList>
#include <memory>
#include <optional>

namespace tervian::op {

// The report of a type; none for a type the out-patient report form does not run.
std::optional<reports::CatalogueEntry> catalogueEntry(qint16 reportType, const reports::ReportChoice& choice);

// The layout of an out-patient report type, built in code: the company and the title over
// the date range, the columns of its query, its groups and totals. Its parameter fields
// are the formula names of the type's catalogue row. Throws report::ReportError for a type
// the report form does not run.
report::ReportDefinition opReportDefinition(qint16 reportType);

// The type's template carried in the program: made on first use and kept, so every run
// reuses it (and clears what the last run left on it).
std::shared_ptr<report::Report> opReport(qint16 reportType);

// The report types the report form runs, in menu order.
QList<qint16> opReportTypes();

// The out-patient program's reports.
const reports::ReportBook& opReportBook();

// Registers the report form and the named queries of its reports.
void registerReportForm();

}  // namespace tervian::op
