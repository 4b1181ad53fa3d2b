/*
 * Turns a list description into report template text, and that text into a parsed report kept for
 * reuse. The layout is computed from the column widths: the heading and detail lines are built
 * side by side from one running x position, and the footer takes its count position from the same
 * pass. Lookup by name and registration of the query work on the same description, so the query
 * name in the layout and the registered one agree.
 */
#include "shared/masters/reports/ListReport.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/ReportDefinition.h"

#include <QHash>

namespace tervian::masters {

namespace {

// The number column and the list's columns share this width; the state list takes 1200 + 1800 +
// 7466 = 10466.
constexpr int PageWidth = 10466;  // A4 less the margins, in twips

// The text goes in unescaped, so it must hold no double quote of its own.
QString quoted(const QString& text) { return QStringLiteral("\"%1\"").arg(text); }

}  // namespace

// As a subquery in the select list it gives null when no company matches, where an inner join
// would drop the rows.
QString companyNameColumn() {
    return QStringLiteral(
        "(SELECT g.Companyname FROM Gen_Company g WHERE g.Companycode = CAST(? AS INTEGER)) AS Companyname");
}

QString companyHeading(const QString& title) {
    return QStringLiteral("[ReportHeader]\nHeight = 900\nInclude = CompanyTitle; Title = %1\n\n").arg(title);
}

QString listReportLayout(const ListReportSpec& r) {
    QString text = QStringLiteral("[Report]\nTitle = %1\nSource = %2\nParameter = {?@companycode}, number\n"
                                  "Font = DejaVu Sans, 10\n\n")
                       .arg(r.title, r.query);
    text += companyHeading(r.title);
    QString header = QStringLiteral("[PageHeader]\nName = TervianHeader\nHeight = 400\n"
                                    "Text = 0, 40, %1, 300, \"Sl.\"; font = DejaVu Sans, 10, bold\n")
                         .arg(r.numberWidth);
    QString detail = QStringLiteral("[Detail]\nHeight = 300\nSpecial = 0, 0, %1, 300, RecordNumber\n").arg(r.numberWidth);
    int x = r.numberWidth;
    int countX = x;
    // For the city list x runs 1200, 2700, 6100, 7700 and ends at 10466.
    for (const ListColumn& column : r.columns) {
        header += QStringLiteral("Text = %1, 40, %2, 300, %3; font = DejaVu Sans, 10, bold\n")
                      .arg(x)
                      .arg(column.width)
                      .arg(quoted(column.caption));
        detail += QStringLiteral("Field = %1, 0, %2, 300, %3\n").arg(x).arg(column.width).arg(column.field);
        if (column.field == r.countField)
            countX = x;
        x += column.width;
    }
    header += QStringLiteral("Line = 0, 370, %1, 20\n\n").arg(PageWidth);
    text += header + detail + QLatin1Char('\n');
    // The caption stops 100 twips before the count, with minimums for a count field near the left
    // edge or not among the columns. With countX 1200 the caption is 2000 wide and the count
    // stands at 2100; with 4200 they would be 4100 and 4200.
    text += QStringLiteral("[ReportFooter]\nHeight = 500\nLine = 0, 60, %1, 20\n"
                           "Text = 0, 120, %2, 300, %3\nCount = %4, 120, 1800, 300, %5\n\n")
                .arg(PageWidth)
                .arg(std::max(countX - 100, 2000))
                .arg(quoted(r.countCaption))
                .arg(std::max(countX, 2100))
                .arg(r.countField);
    text += QStringLiteral("Include = PageFooter\nInclude = NoData\n");
    return text;
}

// Returns a reference into the given list, so the caller must keep that list alive. Names are
// compared case-sensitively.
const ListReportSpec& findListReport(const QList<ListReportSpec>& lists, const QString& templateName) {
    for (const ListReportSpec& list : lists)
        if (templateName == list.templateName)
            return list;
    throw report::ReportError(QStringLiteral("The program carries no report \"%1\".").arg(templateName));
}

void registerListQuery(const ListReportSpec& spec) {
    report::NamedQueries::add({spec.query, {QStringLiteral("@companycode")}, spec.sql});
}

std::shared_ptr<report::Report> listReportOf(const ListReportSpec& spec) {
    static QHash<QString, std::shared_ptr<report::Report>> made;
    if (auto found = made.constFind(spec.templateName); found != made.cend())
        return *found;
    // The query is registered with the masters, at start-up.
    auto report = std::make_shared<report::Report>(report::parseTemplate(listReportLayout(spec)));
    // Stored only after parsing has succeeded, so a layout that throws leaves no entry behind.
    made.insert(spec.templateName, report);
    return report;
}

}  // namespace tervian::masters
