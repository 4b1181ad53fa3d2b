#pragma once

#include "platform/report/Report.h"

#include <QString>
#include <memory>

class QWidget;

namespace tervian::pharma {

// The named queries of the main window's two stock reports: SP_Rpt_Totalstock (the
// batches on hand, "@companycode" for the heading) and Vw_Rpt_ROL (the drugs at or
// below their reorder level).
void registerStockReportQueries();

// The two report templates, made once and reused.
std::shared_ptr<report::Report> crpPharmaTotalStockReport();
std::shared_ptr<report::Report> crpPharmaROLReport();

// The total stock report for the login's company in the report viewer; failures are
// told (titled MsgTitle), not logged.
void gfnTotalStockReport(QWidget* parent);
// The reorder-level report in the report viewer, its company left empty.
void gfnROLReport(QWidget* parent);
// The same for the login's company.
void gfnCompanyROLReport(QWidget* parent);

// The stock list on the text printer: two "Stock Report" boxes ask the first and last
// letters of the drugs (empty or cancelled: "A" and "Z"); the list is written to
// RPT_Stockreport.txt in the program folder (the owner's alone) and sent raw to the
// text printer. An empty selection leaves the file empty and says "No stock to print".
// Failures are told as "Errno: n  Desc:..." titled with the main window's caption.
void gfnTextStockReport(QWidget& mainWindow);

// Where the text stock report is written.
QString stockReportFile();

}  // namespace tervian::pharma
