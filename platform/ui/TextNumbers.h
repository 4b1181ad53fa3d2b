#pragma once

#include <QString>
#include <limits>

namespace tervian::ui {

// The number a typed text begins with, read the way the entry forms read their boxes:
// blanks anywhere are skipped, a sign may lead, then digits with at most one decimal
// point; reading stops at any other character ("2 pages" is 2, "12.5kg" is 12.5). Empty
// text when the text begins with no number.
inline QString leadingNumberText(const QString& text) {
    QString number;
    bool digits = false;
    bool point = false;
    for (const QChar c : text) {
        if (c.isSpace())
            continue;
        if ((c == QLatin1Char('+') || c == QLatin1Char('-')) && number.isEmpty()) {
            number += c;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            number += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            number += c;
            point = true;
        } else {
            break;
        }
    }
    return digits ? number : QString();
}

// The same as a number; 0 when the text begins with none.
inline double leadingNumber(const QString& text) {
    const QString number = leadingNumberText(text);
    return number.isEmpty() ? 0.0 : number.toDouble();
}

// The whole number a text begins with (the digits before any point: "12.7" is 12,
// "4 OR 1=1" is 4); 0 when it begins with none or the number does not fit 32 bits.
inline qint32 leadingWholeNumber(const QString& text) {
    QString number = leadingNumberText(text);
    if (const qsizetype point = number.indexOf(QLatin1Char('.')); point >= 0)
        number.truncate(point);
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    return ok && value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max()
               ? qint32(value)
               : 0;
}

}  // namespace tervian::ui
