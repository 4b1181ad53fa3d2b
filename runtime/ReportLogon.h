#pragma once

#include "platform/report/Report.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class QWidget;

namespace tervian::runtime {

// Logs the current report's first table on to the program's database (the server,
// database and user of dbconfig.ini; the rows are read through the program's open
// connection, so the password is never handed to the report) and makes the report
// read its rows afresh. A failure is logged and the caller goes on.
void Get_ReportConnectionString();

// Walks the body of a text print format, reading the caption at every "[". True when
// the walk ends; false after an error, which is logged.
bool Data_Check_Preformat(const QString& body);

// The caption of the placeholder that starts at a position of a print-format body:
// the characters after it up to the next comma; empty when no comma follows.
QString placeholderCaption(const QString& body, int position);

// One entry of a form's parameter list.
struct ReportParameter {
    QString formulaName;  // "{?@Companycode}"
    QString shortName;    // "@Companycode"
    QVariant value;       // an invalid QVariant is the empty value
};

// The value rule of the standard entries (company, year, document number): the value
// itself, or the empty value when it is 0 or empty text.
QVariant reportValue(const QVariant& value);

// What a printing form hands to the report run.
struct ReportRun {
    QString formName;       // errors are logged under it
    QString procedureName;  // ... and this label
    QString formCaption;    // title of the "File  Not found" box
    QWidget* parent = nullptr;

    bool reportFromFile = false;
    QString reportFileName;  // trimmed PrintFormatFileName when reportFromFile
    // The form's template carried in the program (made once, reused by every run).
    std::function<std::shared_ptr<report::Report>()> builtin;

    QString procedure;  // the named query that feeds the template
    QList<ReportParameter> parameters;
    QString selectionFormula;          // empty: every row the query gives
    std::optional<qint16> printCode;   // sets the TervianHeader/TervianFooter heights
    // A failure is shown to the user (its description, titled MsgTitle) as well as
    // logged: for forms whose user runs the report and must know why it did not show.
    bool tellFailures = false;
    // Not empty: the form holds nothing the report can show; the text is shown (no icon,
    // titled MsgTitle) in place of the report.
    QString refusal;

    // Changes the prepared report before it goes out (sections the form shows or hides).
    std::function<void(report::Report&)> adjust;
    // Hands the prepared report on instead of printing or showing it (an e-mail); true
    // when it went.
    std::function<bool()> deliver;
};

// The report run: takes the template (a missing file shows "File  Not found"), makes it
// the current report, logs it on, points its first table at the named query, clears and
// fills its parameters by exact formula name, switches prompting off, sets the
// selection, sets the section heights of a template in the program from PRINTSETTINGS,
// and then prints at once on the configured printer (no dialog, one copy) or shows the
// viewer modally (or hands it to run.deliver). Failures are logged (and told, see
// tellFailures) and never thrown to the caller. True only when the report was printed
// (the print service took the job), shown or delivered: a print the service refused, a
// missing print module or printer, a preview cancelled while its pages were laid out
// before the first showed, and a failed delivery give false, and the caller must
// not record them as done.
bool runReport(bool printNow, const ReportRun& run);

// Sends the report layer's own failures (viewer, printing) to the error log.
void installReportErrorLog();

}  // namespace tervian::runtime
