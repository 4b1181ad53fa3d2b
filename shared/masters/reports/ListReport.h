#pragma once

#include "platform/report/Report.h"

#include <QList>
#include <QString>
#include <memory>

namespace tervian::masters {

// One column of a list report: its heading, the query's field and its width in twips.
struct ListColumn {
    QString caption;
    QString field;
    int width = 0;
};

// A list report of a master: the rows of its named query under the company's name and
// the title, numbered, with a count at the end.
struct ListReportSpec {
    QString templateName;  // "crpCitylistReport"
    QString title;         // "City List"
    QString query;         // the named query, given "@companycode"
    QString sql;           // its statement; selects companyNameColumn() beside the rows
    QList<ListColumn> columns;
    QString countField;
    QString countCaption;
    int numberWidth = 1200;  // the "Sl." column
};

// The select-list entry that gives the company's name for a heading. It holds one "?",
// the company code: a named query that selects it binds "@companycode" at its place among
// the text's placeholders (first, where it stands first in the select list).
QString companyNameColumn();
// The report header of the suite's printed documents: the company's name, then the title.
QString companyHeading(const QString& title);
// The report template text of a list report.
QString listReportLayout(const ListReportSpec& spec);
// The list of the template name among the lists; throws report::ReportError for a name
// the program does not carry.
const ListReportSpec& findListReport(const QList<ListReportSpec>& lists, const QString& templateName);
// Registers the list's named query.
void registerListQuery(const ListReportSpec& spec);
// The list report made from its description on first use and kept, so each preview
// reuses it; its query is registered at start-up with the masters.
std::shared_ptr<report::Report> listReportOf(const ListReportSpec& spec);

}  // namespace tervian::masters
