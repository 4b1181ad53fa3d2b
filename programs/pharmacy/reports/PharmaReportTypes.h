#pragma once

#include "platform/report/Report.h"
#include "runtime/ReportLogon.h"
#include "shared/reports/ReportStatement.h"
#include "shared/reports/ReportTemplates.h"

#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace tervian::pharma {

// What a run of the pharmacy report form takes from its panels, after its check.
struct PharmaReportChoice {
    qint16 companyCode = 0;
    qint16 yearCode = 0;
    QString startLetters = QStringLiteral("0");  // blank box: "0"
    QString endLetters = QStringLiteral("z");    // blank box: "z"
    double startNo = 0;  // the numbers the boxes' texts begin with, 0 for none
    double endNo = 0;
    bool detail = false;
    qint32 chosenCode = 0;  // the list's code, 0 until an entry is chosen
    QDate from, to;
};

// Where a parameter's value comes from.
enum class PharmaValue {
    Company,      // the login's company; empty for 0
    Year,         // the active year; empty for 0
    StartLetter,  // the start letters as text
    EndLetter,
    StartNo,      // the start number; empty for 0
    EndNo,        // the end number; the start number in its place for 0, never empty
    Detail,       // 1 with detail, 0 without
    ChosenCode,   // the list's code; empty for 0
    FromDay,      // the picker's calendar day as text
    ToDay,
    FromIso,      // the picker's day as "YYYY-MM-DD", whatever the machine's date format
    ToIso,
};

// A parameter field of a template: its exact formula name (letter case counts) and value.
struct PharmaParameter {
    const char* formula;
    PharmaValue value;
};

// The panels the form shows for a type (a caption of nullptr: the panel stays hidden).
struct PharmaPanels {
    const char* letters = nullptr;    // fraLetters, the start and end letters
    const char* numbers = nullptr;    // fraNo, the start and end numbers
    const char* dates = nullptr;      // fraDate with both pickers
    const char* oneDate = nullptr;    // fraDate with the from-date picker alone
    const char* fromLabel = nullptr;  // lblFromdate's caption for one date; nullptr keeps "From Date"
    const char* listLabel = nullptr;  // fraType: lblType's caption ...
    const char* listQuery = nullptr;  // ... and the statement that fills cboType (code, then name)
    bool detail = false;              // chkDetail shown
    int fromDateLeft = 0;             // dtpFromdate's left in twips; 0 keeps its place
};

// The check "&Execute" makes before it runs a type.
enum class PharmaCheck {
    None,
    Numbers,  // "Invalid end no " when an end number above 0 is below the start number
    Dates,    // "Invalid date" when the from date is after the to date
};

struct PharmaReportType;

// Makes the layout of a type's template.
using PharmaLayout = std::function<report::ReportDefinition(const PharmaReportType&)>;

// One report type of the report form.
struct PharmaReportType {
    qint16 type;
    const char* title;  // lblHeading, exactly; after the purchase kind when purchaseKindTitle
    const char* templateName;
    const char* procedure;  // the named query the template reads
    QList<PharmaParameter> parameters;
    PharmaPanels panels;
    PharmaCheck check = PharmaCheck::None;
    bool purchaseKindTitle = false;
    // The named query registered under `procedure`; none where another type registers
    // the same procedure.
    std::function<reports::ReportStatement()> query;
    PharmaLayout layout;
};

// The types of each file of rows: up to 20 in PharmaReportTypesUpTo20.cpp, from 21 on in
// PharmaReportTypesFrom21.cpp.
QList<PharmaReportType> typesUpTo20();
QList<PharmaReportType> typesFrom21();

// Every report type of the form, in type order; made once.
const QList<PharmaReportType>& pharmaReportTypes();
// The row of a type; nullptr for a type the form does not run.
const PharmaReportType* pharmaReportType(qint16 type);

// The title lblHeading shows for a type.
QString pharmaReportTitle(const PharmaReportType& type, const QString& purchaseKind);

// The values a type's template receives for a choice, in the order of its row.
QList<runtime::ReportParameter> pharmaReportParameters(const PharmaReportType& type, const PharmaReportChoice& choice);

// A list layout over the type's query: the company and the title, the columns, an
// optional grouping and the totals; the template's parameter fields are the row's.
PharmaLayout listLayout(const char* title, reports::ListGrouping group, QList<reports::ListColumn> columns);

// Pieces of the types' queries, each value bound by the parameter's short name (matched
// without regard to case, so "@companycode" binds the value of "{?@Companycode}" too).
// The heading's company: the pharmacy's firm of the company given, company 1 for none.
reports::ReportStatement& pharmaCompanyName(reports::ReportStatement& statement,
                                       const QString& company = QStringLiteral("@Companycode"));
// A statement begun as "SELECT <the heading's company>": its columns follow after a comma.
reports::ReportStatement pharmaSelect(const QString& company = QStringLiteral("@Companycode"));
// The name from the start letters to the end letters, compared in capitals; a name that
// begins with the end letters counts. The blank boxes' "0" and "z" leave that end open,
// so names in every script are listed.
reports::ReportStatement& nameLetters(reports::ReportStatement& statement, const QString& nameColumn);
// The number from the start number to the end number; every number for an empty start.
reports::ReportStatement& numberRange(reports::ReportStatement& statement, const QString& numberColumn);
// The calendar day of a date or moment column: an expression served by a day index.
QString dayOf(const QString& column);

// The type's template, made on first use and reused by every later run. Throws
// report::ReportError for a type the form does not run.
std::shared_ptr<report::Report> pharmaReport(qint16 type);

// Registers the named query of every type.
void registerPharmaReportQueries();

}  // namespace tervian::pharma
