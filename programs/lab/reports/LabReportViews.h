#pragma once

// The laboratory's report views as named queries: the due receipt (Rpt_dueEntry), the
// eleven views of the transaction reports and the three result views of the result
// searches. Every value a view is narrowed by is a bound, typed parameter; date ranges
// include both bounds.

#include <QString>
#include <QStringList>

namespace tervian::lab {

// The parameters' short names, as the templates declare them ("{?@Fromdate}").
namespace ViewParameter {
inline const QString Companycode = QStringLiteral("@Companycode");
inline const QString Yearcode = QStringLiteral("@Yearcode");
inline const QString EntryNo = QStringLiteral("@EntryNo");
inline const QString Fromdate = QStringLiteral("@Fromdate");
inline const QString Todate = QStringLiteral("@Todate");
inline const QString Code = QStringLiteral("@Code");  // the chosen doctor or department
inline const QString MobileNo = QStringLiteral("@MobileNo");
inline const QString IsResultRec = QStringLiteral("@IsResultRec");
}  // namespace ViewParameter

// The names of the views the transaction reports read.
QStringList labReportViewNames();

// Registers all fifteen views (the result searches' three included).
void registerLabReportViews();

}  // namespace tervian::lab
