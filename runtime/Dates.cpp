#include "runtime/Dates.h"

namespace tervian::runtime {

namespace {
QString& patternStore() {
    static QString pattern = QStringLiteral("dd/MM/yyyy");
    return pattern;
}
}  // namespace

QString datePattern() { return patternStore(); }
void Set_DateFormat(const QString& pattern) { patternStore() = pattern; }

QString dateText(const QDate& date) { return date.toString(patternStore()); }

QDate parseDateText(const QString& text) {
    QDate date = QDate::fromString(text.trimmed(), patternStore());
    if (!date.isValid())  // single-digit days and months as typed by hand
        date = QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy"));
    return date;
}

}  // namespace tervian::runtime
