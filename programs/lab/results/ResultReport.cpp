/*
 * Hands out the built-in result templates and switches a template between the plain layout and the
 * one with units and reference range. The templates are shared objects, so showReferenceValues
 * works on whatever the last print left and must reach either layout from the other. It finds its
 * columns by item kind and value text, which makes those texts part of the contract between this
 * code and the templates.
 */
#include "programs/lab/results/ResultReport.h"

#include "platform/report/ReportDefinition.h"
#include "platform/report/Templates.h"

namespace tervian::lab {

std::shared_ptr<report::Report> resultTemplate(const QString& name) {
    // All three are built at the first call, whichever name is asked for.
    static const std::shared_ptr<report::Report> verdana = report::builtinReport(QStringLiteral("LabResultVerdana"));
    static const std::shared_ptr<report::Report> courier = report::builtinReport(QStringLiteral("LabResultCourier"));
    static const std::shared_ptr<report::Report> arial = report::builtinReport(QStringLiteral("LabResultArial"));
    if (name == QLatin1String("crpVerdana_Report"))
        return verdana;
    if (name == QLatin1String("crpCourier_Report"))
        return courier;
    if (name == QLatin1String("crpArial_Report"))
        return arial;
    return nullptr;
}

namespace {

// The columns of the detail and of the heading above them, in twips.
constexpr int ValueX = 4100, ValueWidth = 3000, ShortValueWidth = 1600;
constexpr int UnitsX = 5800, UnitsWidth = 1300;

// The pointer leads into section.items and holds only until that list is changed.
report::ReportItem* itemOf(report::SectionDefinition& section, report::ReportItem::Kind kind, const QString& value) {
    for (report::ReportItem& item : section.items)
        if (item.kind == kind && item.value == value)
            return &item;
    return nullptr;
}

// Puts the item in the section when shown, and takes it out when not.
void placeItem(report::SectionDefinition& section, const report::ReportItem& item, bool shown) {
    // Removing first keeps one copy of the item however often it is shown.
    section.items.removeIf([&](const report::ReportItem& it) { return it.kind == item.kind && it.value == item.value; });
    if (shown)
        section.items.append(item);
}

}  // namespace

void showReferenceValues(report::Report& result, bool shown) {
    using Kind = report::ReportItem::Kind;
    report::SectionDefinition& detail = result.section(QStringLiteral("Detail"));
    report::SectionDefinition& heading = result.section(QStringLiteral("TervianHeader"));
    report::ReportItem* valueField = itemOf(detail, Kind::Field, QStringLiteral("ValueEntered"));
    report::ReportItem* valueHeading = itemOf(heading, Kind::Text, QStringLiteral("VALUE"));
    if (!valueField || !valueHeading)
        throw report::ReportError(QStringLiteral("The result template has no VALUE column"));
    // The wide value spans 4100 to 7100, which is where the units column ends (5800 + 1300); the
    // short one stops at 5700, clear of it.
    valueField->width = valueHeading->width = shown ? ShortValueWidth : ValueWidth;
    valueField->x = valueHeading->x = ValueX;

    report::ReportItem units = *valueField;
    units.x = UnitsX;
    units.width = UnitsWidth;
    units.value = QStringLiteral("Units");
    placeItem(detail, units, shown);
    report::ReportItem unitsHeading = *valueHeading;
    unitsHeading.x = UnitsX;
    unitsHeading.width = UnitsWidth;
    unitsHeading.value = QStringLiteral("UNITS");
    placeItem(heading, unitsHeading, shown);

    // Looked up after placeItem has changed the detail's list, and under either name, because an
    // earlier call may have turned NormalValue into ReferenceRange.
    report::ReportItem* normal = itemOf(detail, Kind::Field, QStringLiteral("NormalValue"));
    if (!normal)
        normal = itemOf(detail, Kind::Field, QStringLiteral("ReferenceRange"));
    if (!normal)
        throw report::ReportError(QStringLiteral("The result template has no NORMAL VALUE column"));
    normal->value = shown ? QStringLiteral("ReferenceRange") : QStringLiteral("NormalValue");
}

}  // namespace tervian::lab
