#include "platform/sheet/SheetCells.h"

#include <QDate>
#include <QRegularExpression>
#include <QTime>

namespace tervian::sheet {

namespace {

constexpr int MaxNumberDigits = 15;  // what a sheet's number keeps exactly

}  // namespace

namespace detail {

QString commas(QString text) { return text.replace(QLatin1Char('\r'), QLatin1Char(',')); }

// A number as a grid shows it: a sign, digits (in groups of three with commas, or none),
// decimals; no leading zeros, so codes such as "007" stay text.
const QRegularExpression& numberPattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^-?(0|[1-9][0-9]{0,2}(,[0-9]{3})+|[1-9][0-9]*)(\.([0-9]+))?$)"));
    return pattern;
}

const QRegularExpression& datePattern() {
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([0-9]{2})/([0-9]{2})/([0-9]{4})( ([0-9]{2}):([0-9]{2})(:([0-9]{2}))?)?$)"));
    return pattern;
}

// The value of a number text and the sheet's format that shows it the same way.
bool readNumber(const QString& text, double* value, QByteArray* format) {
    const QRegularExpressionMatch match = numberPattern().match(text);
    if (!match.hasMatch())
        return false;
    QString digits = text;
    digits.remove(QLatin1Char(','));
    if (digits.count(QRegularExpression(QStringLiteral("[0-9]"))) > MaxNumberDigits)
        return false;
    bool ok = false;
    *value = digits.toDouble(&ok);
    if (!ok)
        return false;
    const qsizetype decimals = match.captured(4).size();
    *format = (text.contains(QLatin1Char(',')) ? "#,##0" : "0")
              + (decimals > 0 ? '.' + QByteArray(decimals, '0') : QByteArray());
    return true;
}

bool readDate(const QString& text, lxw_datetime* value, QByteArray* format) {
    const QRegularExpressionMatch match = datePattern().match(text);
    if (!match.hasMatch())
        return false;
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    const bool hasTime = match.hasCaptured(4);
    const bool hasSeconds = match.hasCaptured(7);
    const QTime time(hasTime ? match.captured(5).toInt() : 0, hasTime ? match.captured(6).toInt() : 0,
                     hasSeconds ? match.captured(8).toInt() : 0);
    // A sheet's dates begin on 01/01/1900: an earlier one would be a serial of 0 or less,
    // which readers show as a time of day or a negative number. Such a date stays text.
    if (!date.isValid() || !time.isValid() || date < QDate(1900, 1, 1))
        return false;
    *value = lxw_datetime{date.year(), date.month(), date.day(), time.hour(), time.minute(), double(time.second())};
    *format = QByteArray("dd/mm/yyyy") + (hasSeconds ? " hh:mm:ss" : hasTime ? " hh:mm" : "");
    return true;
}

}  // namespace detail

}  // namespace tervian::sheet
