/*
 * Builds the definition of a list report from plain column and grouping data, without touching a
 * database. Small helpers make one item, one section and one footer of totals, and
 * listReportDefinition() places them by adding up column widths from the left. The captions, the
 * detail fields and the sums in the footers walk the same column list with the same arithmetic,
 * which is what keeps them lined up. All positions and sizes are in twips, 20 to a point.
 */
#include "shared/reports/ReportTemplates.h"

#include "platform/report/ReportDefinition.h"
#include "shared/reports/ReportCatalogue.h"

namespace tervian::reports {

using report::Align;
using report::ReportItem;
using report::SectionDefinition;
using report::SectionKind;

namespace {

// An A4 sheet is 11906 twips wide, so 1440 are left for the two side margins together.
constexpr int PageWidth = 10466;  // A4 less the margins, in twips
// Text of 9 points is 180 twips high, which leaves 100 for spacing.
constexpr int RowHeight = 280;

// Each item is one row high; a caller that needs more changes the height afterwards. A font is
// attached only when it differs from plain 9 points, so the default here has to stay equal to the
// report font set in listReportDefinition(): with only that one changed, the bold items would keep
// 9.
ReportItem item(ReportItem::Kind kind, int x, int y, int width, const QString& value, Align align = Align::Left,
                bool bold = false, double points = 9) {
    ReportItem it;
    it.kind = kind;
    it.x = x;
    it.y = y;
    it.width = width;
    it.height = RowHeight;
    it.value = value;
    it.align = align;
    if (bold || points != 9) {
        it.hasFont = true;
        it.font.points = points;
        it.font.bold = bold;
    }
    return it;
}

// Group 0 stands for a section outside any grouping. The default name can be replaced by the
// caller, as the page header and footer do.
SectionDefinition section(SectionKind kind, int height, int group = 0) {
    SectionDefinition s;
    s.kind = kind;
    s.group = group;
    s.height = height;
    s.name = report::ReportDefinition::defaultName(kind, group);
    return s;
}

// A footer line of totals: a caption and the count of rows, then each total under its column.
SectionDefinition totals(SectionKind kind, int group, const QString& caption, const QList<ListColumn>& columns) {
    // The caption and the count take the first 2000 twips of the line, so a summed column should
    // start at 2000 or further right to stay clear of them.
    SectionDefinition s = section(kind, RowHeight + 120, group);
    s.items << item(ReportItem::Kind::Line, 0, 20, PageWidth, {});
    s.items << item(ReportItem::Kind::Text, 0, 80, 1400, caption, Align::Left, true)
            << item(ReportItem::Kind::Count, 1400, 80, 600, {}, Align::Left, true);
    int x = 0;
    for (const ListColumn& c : columns) {
        if (c.total) {
            ReportItem sum = item(ReportItem::Kind::Sum, x, 80, c.width - 60, QString::fromLatin1(c.field),
                                  Align::Right, true);
            sum.format = QString::fromLatin1(c.format);
            s.items << sum;
        }
        // Moves on for columns without a total too. With widths 2400, 1500 and 1200 and only the
        // last one summed, the sum starts at 3900 and is 1140 wide.
        x += c.width;
    }
    return s;
}

// Only strings and dates are told apart; a value of another type, an empty QVariant included, is
// declared a number.
report::ParameterType typeOf(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::QString:
        return report::ParameterType::Text;
    case QMetaType::QDate:
        return report::ParameterType::Date;
    default:
        return report::ParameterType::Number;
    }
}

}  // namespace

report::ReportDefinition listReportDefinition(const QString& title, const CatalogueEntry& entry,
                                              const ListGrouping& group, const QList<ListColumn>& columns) {
    report::ReportDefinition d;
    d.title = title;
    d.tables = {entry.procedure};
    d.font.points = 9;
    bool range = false;
    for (const runtime::ReportParameter& p : entry.parameters) {
        d.parameters << report::ParameterDefinition{p.formulaName, typeOf(p.value)};
        // Only the start of the range is looked for, by its exact name, yet the heading then
        // prints {?@Todate} as well, so an entry with one needs both.
        range = range || p.formulaName == QLatin1String("{?@Fromdate}");
    }

    SectionDefinition heading = section(SectionKind::ReportHeader, 1300);
    heading.items << item(ReportItem::Kind::Field, 0, 0, PageWidth, QStringLiteral("Companyname"), Align::Center,
                          true, 14);
    // 14 points are already 280 twips, the whole of a normal row, so the larger lines get more
    // height.
    heading.items.last().height = 400;
    heading.items << item(ReportItem::Kind::Text, 0, 450, PageWidth, d.title, Align::Center, true, 12);
    heading.items.last().height = 350;
    if (range)
        heading.items << item(ReportItem::Kind::Text, 0, 900, 1200, QStringLiteral("From :"), Align::Left, true)
                      << item(ReportItem::Kind::Parameter, 1200, 900, 1800, QStringLiteral("{?@Fromdate}"))
                      << item(ReportItem::Kind::Text, 3200, 900, 800, QStringLiteral("To :"), Align::Left, true)
                      << item(ReportItem::Kind::Parameter, 4000, 900, 1800, QStringLiteral("{?@Todate}"));
    d.sections << heading;

    SectionDefinition captions = section(SectionKind::PageHeader, RowHeight + 80);
    captions.name = QStringLiteral("TervianHeader");
    SectionDefinition detail = section(SectionKind::Detail, RowHeight);
    int x = 0;
    for (const ListColumn& c : columns) {
        // Caption and value share the alignment, so a summed column has its heading over the right
        // edge of its numbers. The 60 twips taken off each width keep neighbours apart. Nothing
        // checks that the widths together stay within PageWidth.
        const Align align = c.total ? Align::Right : Align::Left;
        captions.items << item(ReportItem::Kind::Text, x, 0, c.width - 60, QString::fromUtf8(c.caption), align, true);
        ReportItem field = item(ReportItem::Kind::Field, x, 0, c.width - 60, QString::fromLatin1(c.field), align);
        field.format = QString::fromLatin1(c.format);
        detail.items << field;
        x += c.width;
    }
    captions.items << item(ReportItem::Kind::Line, 0, RowHeight + 40, PageWidth, {});
    d.sections << captions;

    if (group.field) {
        // The group's header and footer both carry number 1, the one group added here.
        d.groups << report::GroupDefinition{QString::fromLatin1(group.field), false};
        SectionDefinition head = section(SectionKind::GroupHeader, RowHeight + 60, 1);
        head.items << item(ReportItem::Kind::Text, 0, 40, 2200, QString::fromUtf8(group.label), Align::Left, true);
        // The column shown may differ from the one grouped by, such as a name shown for a code.
        ReportItem shown = item(ReportItem::Kind::Field, 2200, 40, PageWidth - 2200, QString::fromLatin1(group.shown),
                                Align::Left, true);
        shown.format = QString::fromLatin1(group.format);
        head.items << shown;
        d.sections << head;
    }
    d.sections << detail;
    if (group.field)
        d.sections << totals(SectionKind::GroupFooter, 1, QStringLiteral("Total :"), columns);
    d.sections << totals(SectionKind::ReportFooter, 0, QStringLiteral("Grand Total :"), columns);

    SectionDefinition footer = section(SectionKind::PageFooter, 400);
    footer.name = QStringLiteral("TervianFooter");
    footer.items << item(ReportItem::Kind::Special, 0, 80, 5000, QStringLiteral("PrintDate"))
                 << item(ReportItem::Kind::Special, PageWidth - 5000, 80, 5000, QStringLiteral("PageNofM"),
                         Align::Right);
    d.sections << footer;
    SectionDefinition none = section(SectionKind::NoData, 400);
    none.items << item(ReportItem::Kind::Text, 0, 50, PageWidth, QStringLiteral("No Records Found"), Align::Center);
    d.sections << none;
    return d;
}

}  // namespace tervian::reports
