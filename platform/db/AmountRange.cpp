/*
 * Turns a value outside an AmountRange into the words that refuse it, or into an empty string when
 * the range holds it, which is what holds() tests.
 */
#include "platform/db/AmountRange.h"

namespace tervian::db {

namespace {

QString figure(Money value, bool whole) {
    return whole ? QString::number(value.paise() / 100) : value.toString();
}

QString worded(const QString& what, const QString& rest) {
    return what.isEmpty() ? rest : what + QLatin1Char(' ') + rest;
}

}  // namespace

QString AmountRange::refusal(Money value, const QString& what) const {
    // A least of 0.01 refuses -5 as negative and 0 as not more than 0; a least of -999 names its
    // limit.
    if (value < least) {
        if (value < Money() && least >= Money())
            return worded(what, QStringLiteral("must not be negative"));
        if (least == Money::fromPaise(whole ? 100 : 1))
            return worded(what, QStringLiteral("must be more than 0"));
        return worded(what, QStringLiteral("must not be less than ") + figure(least, whole));
    }
    if (value > most)
        return worded(what, QStringLiteral("must not be more than ") + figure(most, whole));
    if (whole && value.paise() % 100 != 0)
        return worded(what, QStringLiteral("must be a whole number"));
    return {};
}

}  // namespace tervian::db
