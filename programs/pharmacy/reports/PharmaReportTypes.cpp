/*
 * Joins the rows of both type lists into one sorted table and turns a row into what a run needs:
 * parameter values, layout and registered query. A run's parameters and the parameter fields of
 * its layout both come from pharmaReportParameters, the first with the user's choice and the
 * second with a probe, so they agree in name and order. pharmaReport builds a layout once per type
 * and keeps it. The SQL helpers append text to a statement together with one parameter name for
 * each "?", in the order the marks appear.
 */
#include "programs/pharmacy/reports/PharmaReportTypes.h"

#include "platform/db/Dialect.h"
#include "platform/report/ReportDefinition.h"
#include "shared/reports/ReportCatalogue.h"

#include <QHash>
#include <algorithm>

namespace tervian::pharma {

namespace {

// The default letters "0" and "z" pass through unchanged, because nameLetters looks for exactly
// these two values to leave an end open.
QVariant valueOf(PharmaValue value, const PharmaReportChoice& c) {
    switch (value) {
    case PharmaValue::Company:
        return runtime::reportValue(c.companyCode);
    case PharmaValue::Year:
        return runtime::reportValue(c.yearCode);
    case PharmaValue::StartLetter:
        return c.startLetters;
    case PharmaValue::EndLetter:
        return c.endLetters;
    case PharmaValue::StartNo:
        // numberRange tests for this empty value to list every number, whatever the end number is.
        return c.startNo == 0 ? QVariant() : QVariant(c.startNo);
    case PharmaValue::EndNo:
        // A start of 12 without an end gives 12 to 12, so a single number can be asked for by
        // filling one box.
        return c.endNo == 0 ? c.startNo : c.endNo;
    case PharmaValue::Detail:
        return QVariant(qint16(c.detail ? 1 : 0));
    case PharmaValue::ChosenCode:
        return runtime::reportValue(c.chosenCode);
    case PharmaValue::FromDay:
    case PharmaValue::FromIso:
        // Both names of the from date give the same text; with the year first, comparing such
        // texts also orders the days.
        return c.from.toString(QStringLiteral("yyyy-MM-dd"));
    case PharmaValue::ToDay:
    case PharmaValue::ToIso:
        return c.to.toString(QStringLiteral("yyyy-MM-dd"));
    }
    return {};
}

// showDays clears the report header from this height down, so a header item that is to stay must
// lie above it.
constexpr int RangeTop = 900;  // the heading's line of days, below the company and title

// The heading's days are the type's own date parameters, whatever their letter case:
// "From :" and "To :" for a range, "Date :" for a type of one date.
void showDays(report::ReportDefinition& d, const PharmaReportType& type) {
    // An empty "from" means that no days are shown; an empty "to" beside a filled "from" means a
    // single date.
    QString from, to;
    for (const PharmaParameter& p : type.parameters) {
        if (p.value == PharmaValue::FromDay || p.value == PharmaValue::FromIso)
            from = QString::fromLatin1(p.formula);
        else if (p.value == PharmaValue::ToDay || p.value == PharmaValue::ToIso)
            to = QString::fromLatin1(p.formula);
    }
    // Only captions get the bold font; a parameter item keeps the font settings a new ReportItem
    // has.
    const auto item = [](report::ReportItem::Kind kind, int x, int width, const QString& value) {
        report::ReportItem it;
        it.kind = kind;
        it.x = x;
        it.y = RangeTop;
        it.width = width;
        it.height = 280;
        it.value = value;
        if (kind == report::ReportItem::Kind::Text) {
            it.hasFont = true;
            it.font.points = 9;
            it.font.bold = true;
        }
        return it;
    };
    for (report::SectionDefinition& section : d.sections) {
        if (section.kind != report::SectionKind::ReportHeader)
            continue;
        // This has to come before the new items are added: they sit at RangeTop themselves and
        // would be removed with the old ones.
        section.items.removeIf([](const report::ReportItem& it) { return it.y >= RangeTop; });
        if (from.isEmpty())
            continue;
        // The value is the caption for a text item but the formula name for a parameter item. The
        // four items cover 0 to 1200, 1200 to 3000, 3200 to 4000 and 4000 to 5800, so widening one
        // means moving those after it.
        section.items << item(report::ReportItem::Kind::Text, 0, 1200,
                              to.isEmpty() ? QStringLiteral("Date :") : QStringLiteral("From :"))
                      << item(report::ReportItem::Kind::Parameter, 1200, 1800, from);
        if (!to.isEmpty())
            section.items << item(report::ReportItem::Kind::Text, 3200, 800, QStringLiteral("To :"))
                          << item(report::ReportItem::Kind::Parameter, 4000, 1800, to);
    }
}

}  // namespace

const QList<PharmaReportType>& pharmaReportTypes() {
    // The list never changes once built, so pointers to its rows stay valid for the rest of the
    // run.
    static const QList<PharmaReportType> all = [] {
        QList<PharmaReportType> types = typesUpTo20();
        types += typesFrom21();
        // std::sort does not keep the order of equal elements, so a type number should occur in
        // one row only.
        std::sort(types.begin(), types.end(),
                  [](const PharmaReportType& a, const PharmaReportType& b) { return a.type < b.type; });
        return types;
    }();
    return all;
}

// The pointer leads into the shared list and must not be deleted.
const PharmaReportType* pharmaReportType(qint16 type) {
    for (const PharmaReportType& t : pharmaReportTypes())
        if (t.type == type)
            return &t;
    return nullptr;
}

// No space is put between the two parts: the kind "Credit" needs the title " Report" to give
// "Credit Report".
QString pharmaReportTitle(const PharmaReportType& type, const QString& purchaseKind) {
    const QString title = QString::fromUtf8(type.title);
    return type.purchaseKindTitle ? purchaseKind + title : title;
}

// The formula name is passed on exactly as the row spells it.
QList<runtime::ReportParameter> pharmaReportParameters(const PharmaReportType& type,
                                                       const PharmaReportChoice& choice) {
    QList<runtime::ReportParameter> parameters;
    for (const PharmaParameter& p : type.parameters)
        parameters << reports::catalogueParameter(p.formula, valueOf(p.value, choice));
    return parameters;
}

// The returned function holds copies of the grouping and the columns but only the pointer to the
// title, which must therefore outlive it, as a string literal does.
PharmaLayout listLayout(const char* title, reports::ListGrouping group, QList<reports::ListColumn> columns) {
    return [title, group, columns](const PharmaReportType& type) {
        // A choice with every value set, so each parameter field gets the type of its value.
        PharmaReportChoice probe;
        // A start number of 0 would become an empty value without a type. The letters and the
        // detail flag need no setting, as their defaults already give typed values.
        probe.companyCode = probe.yearCode = 1;
        probe.startNo = probe.endNo = 1;
        probe.chosenCode = 1;
        probe.from = probe.to = QDate(2000, 1, 1);
        reports::CatalogueEntry entry{QString::fromLatin1(type.templateName), QString::fromLatin1(type.procedure),
                                 pharmaReportParameters(type, probe), false, std::nullopt};
        report::ReportDefinition d = reports::listReportDefinition(QString::fromUtf8(title), entry, group, columns);
        // The days go in last because they replace items of the header that the finished
        // definition holds.
        showDays(d, type);
        return d;
    };
}

// As a subselect in the column list, an unknown company gives an empty name and takes no rows from
// the report.
reports::ReportStatement& pharmaCompanyName(reports::ReportStatement& statement, const QString& company) {
    return statement.bound(QStringLiteral("(SELECT pc.Companyname FROM Pharma_Company pc "
                                          "WHERE pc.Companycode = COALESCE(CAST(? AS INTEGER), 1)) AS Companyname"),
                           {company});
}

reports::ReportStatement pharmaSelect(const QString& company) {
    reports::ReportStatement s;
    s.text(QStringLiteral("SELECT "));
    pharmaCompanyName(s, company);
    return s;
}

// The text begins with " AND ", so the statement must already have a WHERE condition. The start
// compares the whole name, the end only as many characters as were typed: with the end "B",
// "BETADINE" is cut to "B" and counts, though the whole name sorts after "B".
reports::ReportStatement& nameLetters(reports::ReportStatement& statement, const QString& nameColumn) {
    const QString name = db::Dialect::caseKey(nameColumn);
    const QString typed = db::Dialect::caseKey(QStringLiteral("CAST(? AS VARCHAR(15))"));
    const QString start = QStringLiteral("@StartLetter"), end = QStringLiteral("@EndLetter");
    return statement
        .bound(QStringLiteral(" AND (CAST(? AS VARCHAR(15)) = '0' OR %1 >= %2)").arg(name, typed),
               {start, start})
        .bound(QStringLiteral(" AND (CAST(? AS VARCHAR(15)) = 'z' OR SUBSTR(%1, 1, LENGTH(CAST(? AS VARCHAR(15)))) "
                              "<= %2)")
                   .arg(name, typed),
               {end, end, end});
}

// An empty start makes the first test true and the range is not looked at. The names follow the
// three marks: the start for the test, then the start and the end of the range; this also needs a
// WHERE condition before it.
reports::ReportStatement& numberRange(reports::ReportStatement& statement, const QString& numberColumn) {
    return statement.bound(QStringLiteral(" AND (CAST(? AS NUMERIC(18,2)) IS NULL OR (%1 >= CAST(? AS NUMERIC(18,2)) "
                                          "AND %1 <= CAST(? AS NUMERIC(18,2))))")
                               .arg(numberColumn),
                           {QStringLiteral("@Fromno"), QStringLiteral("@Fromno"), QStringLiteral("@Tono")});
}

// date() is the day of a moment on both engines, and indexes may be built on it.
QString dayOf(const QString& column) { return QStringLiteral("date(%1)").arg(column); }

// Every caller of a type gets the same Report object, so a change made to it shows in later runs
// too. The table of made reports has no lock, so calls have to come from one thread at a time.
std::shared_ptr<report::Report> pharmaReport(qint16 type) {
    static QHash<qint16, std::shared_ptr<report::Report>> made;
    if (auto found = made.constFind(type); found != made.cend())
        return *found;
    const PharmaReportType* row = pharmaReportType(type);
    // A row without a layout counts as an unknown type. The exception leaves before the insert, so
    // a failed call stores nothing.
    if (!row || !row->layout)
        throw report::ReportError(QStringLiteral("The program carries no pharmacy report of type %1.").arg(type));
    auto report = std::make_shared<report::Report>(row->layout(*row));
    made.insert(type, report);
    return report;
}

// A row without a query is passed over because another row registers the same procedure name; the
// statements themselves are built here, once for each remaining row.
void registerPharmaReportQueries() {
    for (const PharmaReportType& t : pharmaReportTypes())
        if (t.query)
            t.query().add(QString::fromLatin1(t.procedure));
}

}  // namespace tervian::pharma
