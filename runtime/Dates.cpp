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
    // A save reads the login's shift date from its text each time; parsing by a pattern
    // costs microseconds, so the last text read on this thread is kept with its date.
    struct LastRead {
        QString text;
        QString pattern;
        QDate date;
    };
    thread_local LastRead last;
    const QString& pattern = patternStore();
    if (text == last.text && pattern == last.pattern && !last.text.isNull())
        return last.date;
    QDate date = QDate::fromString(text.trimmed(), pattern);
    if (!date.isValid())  // single-digit days and months as typed by hand
        date = QDate::fromString(text.trimmed(), QStringLiteral("d/M/yyyy"));
    last = {text, pattern, date};
    return date;
}

}  // namespace tervian::runtime
