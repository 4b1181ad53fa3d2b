/*
 * Lays out the out-patient reports in code. A table gives each type its title, grouping and
 * columns, and listReportDefinition turns these into sections: headings, column captions, an
 * optional group, the detail row, totals, page footer and a line for empty results. The helpers
 * item, section and totals place the parts in twips, and captions, details and sums walk the same
 * column widths, so they line up. opReportDefinition adds the parameters from the catalogue entry,
 * and opReport builds a type's Report once and shares it afterwards.
 */
#include "programs/op/reports/ReportTemplates.h"

#include "platform/report/ReportDefinition.h"
#include "programs/op/reports/ReportCatalogue.h"

#include <QHash>

namespace tervian::op {

using report::Align;
using report::ReportItem;
using report::SectionDefinition;
using report::SectionKind;

namespace {

// A4 is 11906 twips wide, so 1440 twips, one inch, are left for both margins together. The columns
// of a type must fit in this width.
constexpr int PageWidth = 10466;  // A4 less the margins, in twips
// 280 twips are 14 points, enough for one line of the 9 point text.
constexpr int RowHeight = 280;
const char* const MoneyFormat = "#,##0.00";

// What a type prints; which query it runs and with which parameters comes from its catalogue
// entry.
struct Layout {
    qint16 type;
    const char* title;
    ListGrouping group;
    QList<ListColumn> columns;
};

// Field to group on, label, field to show and format. Areas and doctors group on the code and show
// the name, so equal names do not merge.
const ListGrouping ByRegistrationDay{"Regndate", "Registration Date :", "Regndate", "dd/MM/yyyy"};
const ListGrouping ByArea{"Areacode", "Area :", "Areaname"};
const ListGrouping ByDoctor{"Doctorcode", "Doctor :", "Doctorname"};
const ListGrouping ByEntryDay{"Createddt", "Entry Date :", "Createddt", "dd/MM/yyyy"};

// Caption, field, width in twips, format and total flag, in that order. The lists are copied by
// the first call of layouts(), which therefore must not come from another file's static
// initializer.
const QList<ListColumn> RegistrationsByDay = {
    {"Bill No", "Billno", 800},     {"Patient No", "Patientcode", 1200}, {"Patient Name", "Patientname", 2700},
    {"Age", "Age", 500},            {"Sex", "Gender", 700},              {"Area", "Areaname", 1700},
    {"Doctor", "Doctorname", 1800}, {"Visit", "Visit", 1000}};
const QList<ListColumn> RegistrationsByArea = {
    {"Date", "Regndate", 1200, "dd/MM/yyyy"}, {"Bill No", "Billno", 800}, {"Patient No", "Patientcode", 1200},
    {"Patient Name", "Patientname", 2900},     {"Age", "Age", 500},         {"Sex", "Gender", 700},
    {"Doctor", "Doctorname", 2000},            {"Visit", "Visit", 1000}};
const QList<ListColumn> RegistrationsByDoctor = {
    {"Date", "Regndate", 1200, "dd/MM/yyyy"}, {"Bill No", "Billno", 800}, {"Patient No", "Patientcode", 1200},
    {"Patient Name", "Patientname", 2900},     {"Age", "Age", 500},         {"Sex", "Gender", 700},
    {"Area", "Areaname", 2000},                {"Visit", "Visit", 1000}};
// Used by types 8 and 9; the blood group or occupation itself is printed in the group heading, not
// as a column.
const QList<ListColumn> PatientsByMaster = {
    {"Entry Date", "Createddt", 1200, "dd/MM/yyyy"}, {"Patient No", "Patientcode", 1200},
    {"Patient Name", "Patientname", 3200},            {"Age", "Age", 700},
    {"Sex", "Gender", 900},                           {"Area", "Areaname", 1600},
    {"Mobile No", "Mobileno", 1600}};

// The widest types use 10400 of the 10466 twips: type 2 has 1000 + 2900 + 5 x 1300. Columns with a
// last value of true are summed in the footers. Every field must be a column or alias of the
// type's query.
const QList<Layout>& layouts() {
    static const QList<Layout> all = {
        {1, "Registration Collection Report - Datewise", ByRegistrationDay,
         {{"Bill No", "Billno", 1200},
          {"Patient No", "Patientcode", 1300},
          {"Patient Name", "Patientname", 3200},
          {"Doctor", "Doctorname", 2600},
          {"", "Free", 700},
          {"Fees", "Regnfees", 1400, MoneyFormat, true}}},
        {2, "OP Billing Collection Report - Datewise", {"Billdate", "Bill Date :", "Billdate", "dd/MM/yyyy"},
         {{"Bill No", "Billno", 1000},
          {"Patient Name", "Patientname", 2900},
          {"Total", "TotalAmt", 1300, MoneyFormat, true},
          {"Discount", "DiscountAmount", 1300, MoneyFormat, true},
          {"Net Amount", "NetAmount", 1300, MoneyFormat, true},
          {"Received", "AmountRecvd", 1300, MoneyFormat, true},
          {"Balance", "Balance", 1300, MoneyFormat, true}}},
        {3, "Patient Registration Report - Datewise", ByRegistrationDay, RegistrationsByDay},
        {4, "Patient Registration Report - Areawise", ByArea, RegistrationsByArea},
        {5, "Patient Registration Report - Doctorwise", ByDoctor, RegistrationsByDoctor},
        {6, "Patient List Report - Datewise", ByEntryDay,
         {{"Patient No", "Patientcode", 1200},
          {"Patient Name", "Patientname", 3400},
          {"Age", "Age", 700},
          {"Sex", "Gender", 900},
          {"Area", "Areaname", 2400},
          {"Mobile No", "Mobileno", 1800}}},
        // Runs the area-wise registration query, so its rows are the visits of the range.
        {7, "Patient List Report - Areawise", ByArea,
         {{"Date", "Regndate", 1200, "dd/MM/yyyy"},
          {"Patient No", "Patientcode", 1200},
          {"Patient Name", "Patientname", 3400},
          {"Age", "Age", 700},
          {"Sex", "Gender", 900},
          {"Mobile No", "Mobileno", 1700},
          {"Visit", "Visit", 1000}}},
        {8, "Patient List Report - BloodGroupwise", {"BloodGroupCode", "Blood Group :", "BloodGroupDesc"},
         PatientsByMaster},
        {9, "Patient List Report - Occupationwise", {"Occupationcode", "Occupation :", "Occupation"},
         PatientsByMaster},
        {12, "OP Segmentation Report - Datewise", {},
         {{"Code", "Chargescode", 1200},
          {"Service", "ChargesDesc", 4600},
          {"Entries", "Lines", 1500, "0", true},
          {"Quantity", "Quantity", 1500, "0.00", true},
          {"Amount", "Amount", 1600, MoneyFormat, true}}},
        {16, "Follow-up Registration Report - Datewise", ByRegistrationDay, RegistrationsByDay},
        {17, "Follow-up Registration Report - Areawise", ByArea, RegistrationsByArea},
        {18, "Follow-Up Registration Report - Doctorwise", ByDoctor, RegistrationsByDoctor},
        {19, "OP Diagnosis", {"Diagnosiscode", "Diagnosis :", "Diagnosisname"},
         {{"Date", "Shiftdate", 1200, "dd/MM/yyyy"},
          {"Entry No", "Entryno", 1000},
          {"Patient No", "Patientcode", 1200},
          {"Patient Name", "Patientname", 2900},
          {"Age", "Age", 600},
          {"Sex", "Gender", 800},
          {"Doctor", "Doctorname", 2700}}},
        {21, "Appointment Report - Datewise", {"AppDate", "Appointment Date :", "AppDate", "dd/MM/yyyy"},
         {{"Time", "AppSlot", 1200},
          {"Doctor", "Doctorname", 2800},
          {"Patient Name", "Patientname", 3200},
          {"Mobile No", "Mobileno", 1800},
          {"Booked On", "Bookingdate", 1400, "dd/MM/yyyy"}}},
        {50, "Patient Next Consulting Reports",
         {"NextConsulatingDate", "Consulting Date :", "NextConsulatingDate", "dd/MM/yyyy"},
         {{"Patient No", "Patientcode", 1200},
          {"Patient Name", "Patientname", 3200},
          {"Mobile No", "Mobileno", 1600},
          {"Doctor", "Doctorname", 2600},
          {"Last Visit", "Entrydate", 1800, "dd/MM/yyyy"}}},
        {51, "Consolidated Collection Report (OP) - Datewise", {},
         {{"Date", "Collectiondate", 2000, "dd/MM/yyyy"},
          {"Registration", "Registration", 2100, MoneyFormat, true},
          {"OP Billing", "Billing", 2100, MoneyFormat, true},
          {"Due Collection", "Due", 2100, MoneyFormat, true},
          {"Total", "Total", 2100, MoneyFormat, true}}},
    };
    return all;
}

// Makes one item, a single row high; a caller that needs a taller one changes the height after
// adding it.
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
    // An own font is set only when the item differs from the report's font. The 9 here must stay
    // equal to d.font.points in listReportDefinition, or items asking for 9 points would take on
    // the report's other size.
    if (bold || points != 9) {
        it.hasFont = true;
        it.font.points = points;
        it.font.bold = bold;
    }
    return it;
}

// Group 0 stands for a section outside any group; the first group has number 1. The default name
// can be replaced afterwards, as the page header and footer do.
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
    // The 400 twips hold a rule at 20 and a row of text from 80 to 360.
    SectionDefinition s = section(kind, RowHeight + 120, group);
    s.items << item(ReportItem::Kind::Line, 0, 20, PageWidth, {});
    // Caption and count fill the first 2000 twips, so a summed column must not start before that.
    // Type 51 just fits: its first sum starts at 2000.
    s.items << item(ReportItem::Kind::Text, 0, 80, 1400, caption, Align::Left, true)
            << item(ReportItem::Kind::Count, 1400, 80, 600, {}, Align::Left, true);
    int x = 0;
    for (const ListColumn& c : columns) {
        // Columns without a total print nothing but still move x on, which puts the next sum under
        // its own column. For type 1 the fees start at 1200 + 1300 + 3200 + 2600 + 700 = 9000.
        if (c.total) {
            ReportItem sum = item(ReportItem::Kind::Sum, x, 80, c.width - 60, QString::fromLatin1(c.field),
                                  Align::Right, true);
            // The sum takes the column's own format, so a count stays a whole number and an amount
            // keeps its two decimals.
            sum.format = QString::fromLatin1(c.format);
            s.items << sum;
        }
        x += c.width;
    }
    return s;
}

// Goes by the type of the value, not its content: an empty variant counts as a number. That is why
// the caller must pass an entry made with a code set; code 0 would turn the text doctor code of
// types 21 and 50 into a number.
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

// Sections are added from the top of the report to its end: the group header before the detail,
// the group footer after it. A group with a null field leaves out the group definition and both of
// its sections.
report::ReportDefinition listReportDefinition(const QString& title, const CatalogueEntry& entry,
                                              const ListGrouping& group, const QList<ListColumn>& columns) {
    report::ReportDefinition d;
    d.title = title;
    // The procedure name stands as the report's one table, and the fields below refer to its
    // columns.
    d.tables = {entry.procedure};
    d.font.points = 9;
    bool range = false;
    for (const runtime::ReportParameter& p : entry.parameters) {
        d.parameters << report::ParameterDefinition{p.formulaName, typeOf(p.value)};
        // The comparison is exact, case included, so a differently spelled start date would drop
        // the range line. The end date is not tested: an entry with {?@Fromdate} must have
        // {?@Todate} too.
        range = range || p.formulaName == QLatin1String("{?@Fromdate}");
    }

    // The 1300 twips hold the company from 0 to 400, the title from 450 to 800 and the date range
    // from 900 to 1180.
    SectionDefinition heading = section(SectionKind::ReportHeader, 1300);
    heading.items << item(ReportItem::Kind::Field, 0, 0, PageWidth, QStringLiteral("Companyname"), Align::Center,
                          true, 14);
    // The 14 point line needs more than the 280 twips item() gives it. last() is the item just
    // added, so this has to come before the next one.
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
        // Summed columns are right-aligned in caption and detail, to stand flush with their
        // right-aligned sums. The 60 twips taken off each width keep neighbouring columns apart.
        const Align align = c.total ? Align::Right : Align::Left;
        captions.items << item(ReportItem::Kind::Text, x, 0, c.width - 60, QString::fromUtf8(c.caption), align, true);
        ReportItem field = item(ReportItem::Kind::Field, x, 0, c.width - 60, QString::fromLatin1(c.field), align);
        field.format = QString::fromLatin1(c.format);
        detail.items << field;
        // x moves on by the full width, not the reduced one; totals() does the same, and the two
        // must stay in step.
        x += c.width;
    }
    captions.items << item(ReportItem::Kind::Line, 0, RowHeight + 40, PageWidth, {});
    d.sections << captions;

    // Groups form on group.field while group.shown is what the reader sees. The query has to sort
    // so that rows of one key stand together, or a key would head several groups.
    if (group.field) {
        d.groups << report::GroupDefinition{QString::fromLatin1(group.field), false};
        SectionDefinition head = section(SectionKind::GroupHeader, RowHeight + 60, 1);
        head.items << item(ReportItem::Kind::Text, 0, 40, 2200, QString::fromUtf8(group.label), Align::Left, true);
        // The label takes 2200 twips and the value the remaining 8266.
        ReportItem shown = item(ReportItem::Kind::Field, 2200, 40, PageWidth - 2200, QString::fromLatin1(group.shown),
                                Align::Left, true);
        shown.format = QString::fromLatin1(group.format);
        head.items << shown;
        d.sections << head;
    }
    d.sections << detail;
    // Tested a second time because the group's totals have to follow the detail section added just
    // above.
    if (group.field)
        d.sections << totals(SectionKind::GroupFooter, 1, QStringLiteral("Total :"), columns);
    // The grand total is printed with or without a group; for the ungrouped types 12 and 51 it is
    // the only totals line.
    d.sections << totals(SectionKind::ReportFooter, 0, QStringLiteral("Grand Total :"), columns);

    SectionDefinition footer = section(SectionKind::PageFooter, 400);
    footer.name = QStringLiteral("TervianFooter");
    // The date fills the left 5000 twips and the page number the last 5000, from 5466 to the right
    // edge at 10466.
    footer.items << item(ReportItem::Kind::Special, 0, 80, 5000, QStringLiteral("PrintDate"))
                 << item(ReportItem::Kind::Special, PageWidth - 5000, 80, 5000, QStringLiteral("PageNofM"),
                         Align::Right);
    d.sections << footer;
    // The text for a run whose query returns no rows.
    SectionDefinition none = section(SectionKind::NoData, 400);
    none.items << item(ReportItem::Kind::Text, 0, 50, PageWidth, QStringLiteral("No Records Found"), Align::Center);
    d.sections << none;
    return d;
}

namespace {

// Returns a reference into the static table, valid for the program's life; a type without a layout
// throws.
const Layout& layoutOf(qint16 reportType) {
    for (const Layout& l : layouts())
        if (l.type == reportType)
            return l;
    throw report::ReportError(QStringLiteral("The program carries no report of type %1.").arg(reportType));
}

}  // namespace

report::ReportDefinition opReportDefinition(qint16 reportType) {
    const Layout& l = layoutOf(reportType);
    ReportChoice probe;  // a choice with every value set tells which parameters are texts
    probe.from = probe.to = QDate(2000, 1, 1);
    probe.chosenCode = 1;
    const std::optional<CatalogueEntry> entry = catalogueEntry(l.type, probe);
    // Reached when a layout has no catalogue row; the two tables must list the same types.
    if (!entry)
        throw report::ReportError(QStringLiteral("The report catalogue holds no report %1.").arg(l.type));
    return listReportDefinition(QString::fromUtf8(l.title), *entry, l.group, l.columns);
}

std::shared_ptr<report::Report> opReport(qint16 reportType) {
    // One Report per type, shared by all callers, so what one run sets on it the next run finds.
    // The hash has no lock and is meant for one thread.
    static QHash<qint16, std::shared_ptr<report::Report>> made;
    if (auto found = made.constFind(reportType); found != made.cend())
        return *found;
    auto report = std::make_shared<report::Report>(opReportDefinition(reportType));
    // Comes after the build, so a definition that throws leaves no entry behind.
    made.insert(reportType, report);
    return report;
}

// Reads the types from the layout table, in its order, so a new layout row appears here without
// further change.
QList<qint16> opReportTypes() {
    QList<qint16> types;
    for (const Layout& l : layouts())
        types << l.type;
    return types;
}

}  // namespace tervian::op
