#include "shared/reports/ReportCatalogue.h"

namespace tervian::reports {

qint16 fnShiftCode(const QString& shiftText, qint16 current) {
    static const std::pair<const char*, qint16> codes[] = {
        {"First Shift", 1}, {"Second Shift", 2}, {"Third Shift", 3}, {"General Shift", 0}, {"All", 4}};
    for (const auto& [text, code] : codes)
        if (shiftText == QLatin1String(text))
            return code;
    return current;
}

runtime::ReportParameter catalogueParameter(const char* formula, const QVariant& value) {
    QString shortName = QString::fromLatin1(formula);
    shortName.remove(QLatin1Char('{')).remove(QLatin1Char('}')).remove(QLatin1Char('?'));
    return {QString::fromLatin1(formula), shortName, value};
}

}  // namespace tervian::reports
