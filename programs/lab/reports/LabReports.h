#pragma once

// The laboratory's twelve transaction reports: which filter each needs, the view it
// reads, the parameters a run binds and the template it is drawn with.

#include "platform/report/Report.h"
#include "runtime/ReportLogon.h"

#include <QDate>
#include <QList>
#include <QString>
#include <memory>

namespace tervian::lab {

// The report chosen last in the transaction reports; it outlives the window and
// nothing clears it. Empty fields: no report has been chosen since the program started.
struct ReportSelectionRecord {
    QString Heading;
    QString FilterKind;  // "NONE", "DATE", "FILTER" or "PATIENT"
    QString Template;    // names one row of labReportTable()
};
ReportSelectionRecord& ReportSelection();

// One report of the menu.
struct LabReportRow {
    QString menuItem;  // mnuCollectionDaily ...
    QString caption;
    QString filterKind;
    QString templateName;
    QString view;
    bool subHeading = true;   // hands the sub-heading to the template
    bool standAlone = false;  // offered only by the edition that runs on its own
    QString listCaption = QString();  // "Doctor", "Department" or "Mobile No"
};

// The twelve reports in menu order.
const QList<LabReportRow>& labReportTable();
// The row of a template name; nullptr for none.
const LabReportRow* labReportRow(const QString& templateName);

// The heading of a report chosen on a day (reports 1 and 8 name the day or month).
QString reportHeading(const LabReportRow& row, const QDate& today);

// What the filter frame holds when a report runs.
struct ReportFilter {
    QDate from;
    QDate to;
    qint32 code = 0;   // the chosen doctor or department
    QString mobileNo;  // the chosen mobile number, as shown
    QString subHeading;
    QDate today;       // the day the daily and monthly reports cover
};

// The parameters a run binds: the company, the date range (the day for the daily
// collection, the month of `today` for the consolidated tests), the doctor or
// department, the mobile number, the result flag, and the sub-heading where the report
// takes one.
QList<runtime::ReportParameter> reportParameters(const LabReportRow& row, const ReportFilter& filter);

// The template of a report, made on first use and kept for the life of the process.
std::shared_ptr<report::Report> labReportTemplate(const QString& templateName);
// The template text of a report (the same for every run).
QString labReportTemplateText(const LabReportRow& row);

}  // namespace tervian::lab
