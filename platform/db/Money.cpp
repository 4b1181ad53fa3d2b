/*
 * Holds amounts as whole paise and computes with them in integers, so that sums and products stay
 * exact until a stated rounding. Typed text comes in through parse, and values read from the
 * database through fromVariant, which picks a reading by the value's type. Arithmetic is done in
 * 128 bits and passes through ofWide, which gives nothing beyond MaxPaise instead of wrapping.
 * scaled carries the multiplying, dividing and rounding for the methods built on it, and MoneySql
 * builds the matching roundings as SQL text.
 */
#include "platform/db/Money.h"

#include "platform/db/DbError.h"

#include <cmath>

namespace tervian::db {

// "-1,234.565" gives whole 1234 and fraction digits 5, 6, 5: 123400 + 50 + 6 + 1 for the rounding
// digit, so -123457 paise. On any outcome but Ok the result stays a default Money.
Money::Parse Money::parse(const QString& text, Money& result) {
    // [+|-]digits[.digits] in ASCII digits, commas anywhere ignored, blanks around it;
    // read by hand, as the reports convert every amount of every row through here.
    result = Money();
    QString clean = text.trimmed();
    if (clean.contains(QLatin1Char(',')))
        clean.remove(QLatin1Char(','));
    const qsizetype n = clean.size();
    qsizetype i = 0;
    bool negative = false;
    if (i < n && (clean.at(i) == QLatin1Char('+') || clean.at(i) == QLatin1Char('-')))
        negative = clean.at(i++) == QLatin1Char('-');
    constexpr int MaxWholeDigits = 13;  // more would wrap the 64-bit arithmetic below
    std::int64_t whole = 0;
    int wholeDigits = 0;  // significant ones, leading zeros left out
    bool anyWhole = false;
    bool tooManyDigits = false;
    for (; i < n && clean.at(i) != QLatin1Char('.'); ++i) {
        const char16_t c = clean.at(i).unicode();
        if (c < u'0' || c > u'9')
            return Parse::NotAnAmount;
        anyWhole = true;
        const int digit = c - u'0';
        if (wholeDigits == 0 && digit == 0)
            continue;
        // Only noted here, because a later stray character must still make the text NotAnAmount
        // and not TooLarge.
        if (++wholeDigits > MaxWholeDigits)
            tooManyDigits = true;
        else
            whole = whole * 10 + digit;
    }
    int fraction[3] = {0, 0, 0};  // tenths, hundredths, and the digit that rounds
    int fractionDigits = 0;
    if (i < n) {
        // The first step passes the full stop; a second one fails the digit test, so "1.2.3" is
        // refused.
        for (++i; i < n; ++i) {
            const char16_t c = clean.at(i).unicode();
            if (c < u'0' || c > u'9')
                return Parse::NotAnAmount;
            if (fractionDigits < 3)
                fraction[fractionDigits] = c - u'0';
            ++fractionDigits;
        }
    }
    // ".5" and "5." are amounts, while an empty text, a lone sign or a lone full stop is not.
    if (!anyWhole && fractionDigits == 0)
        return Parse::NotAnAmount;
    if (tooManyDigits)
        return Parse::TooLarge;
    // The third decimal and beyond round half away from zero.
    std::int64_t paise = whole * 100 + fraction[0] * 10 + fraction[1] + (fraction[2] >= 5 ? 1 : 0);
    if (paise > MaxPaise)
        return Parse::TooLarge;
    result = Money(negative ? -paise : paise);
    return Parse::Ok;
}

Money Money::fromString(const QString& text, bool* ok) {
    Money result;
    const Parse outcome = parse(text, result);
    if (ok)
        *ok = outcome == Parse::Ok;
    return result;
}

bool Money::tooLarge(const QString& text) {
    Money ignored;
    return parse(text, ignored) == Parse::TooLarge;
}

QString Money::tooLargeMessage() { return tooLargeMessage(fromPaise(MaxPaise)); }

QString Money::tooLargeMessage(Money largest) {
    return QStringLiteral("The amount is too large: at most %1 can be stored").arg(largest.toString());
}

QString Money::totalTooLargeMessage() {
    return QStringLiteral("The total is too large: at most %1 can be stored").arg(fromPaise(MaxPaise).toString());
}

// The limits are compared in 128 bits before narrowing, so the cast cannot change the value.
std::optional<Money> Money::ofWide(__int128 paise) {
    if (paise > MaxPaise || paise < -MaxPaise)
        return std::nullopt;
    return Money(static_cast<std::int64_t>(paise));
}

std::optional<Money> Money::plus(Money other) const {
    return ofWide(static_cast<__int128>(paise_) + other.paise_);
}

// Computes paise * numerator / denominator - less, rounded to a multiple of rounding.step.
// Everything is brought over one divisor first, so rounding happens once: 12350 paise by 1/1 with
// step 100 is 123 remainder 50, a tie that AwayFromZero takes to 124, giving 12400.
std::optional<Money> Money::scaled(std::int64_t numerator, std::int64_t denominator, Rounding rounding,
                                  Money less) const {
    // A zero denominator or step would make the divisor below zero-valued, and an unbounded less
    // could break the size limits the products rely on.
    if (denominator == 0 || rounding.step < 1 || !less.inRange())
        return std::nullopt;
    // Each product is below 2^126 and the less one below 2^113, so nothing here wraps.
    __int128 n = static_cast<__int128>(paise_) * numerator - static_cast<__int128>(less.paise_) * denominator;
    __int128 d = static_cast<__int128>(denominator) * rounding.step;
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // The quotient rounded down and a remainder 0 <= r < d, then the half decided.
    __int128 q = n / d;
    __int128 r = n % d;
    // C++ division cuts toward zero, so a negative remainder is moved up: -5250 / 100 gives -52
    // and -50, which become -53 and 50.
    if (r < 0) {
        r += d;
        q -= 1;
    }
    const __int128 above = d - r;  // r against d / 2 without doubling r
    // On a tie q is the lower neighbour, so adding one moves up. For -52.5, with q = -53,
    // AwayFromZero stays at -53, while ToEven and the remaining mode go to -52.
    if (r > above)
        q += 1;
    else if (r == above && (rounding.half == Half::AwayFromZero ? q >= 0
                            : rounding.half == Half::ToEven   ? q % 2 != 0
                                                              : q < 0))
        q += 1;
    // Bounding q before the multiplication keeps q * step within 128 bits.
    if (q > MaxPaise || q < -MaxPaise)
        return std::nullopt;
    return ofWide(q * rounding.step);
}

std::optional<Money> Money::scaled(std::int64_t numerator, std::int64_t denominator, Rounding rounding) const {
    return scaled(numerator, denominator, rounding, Money());
}

// Returns a plain Money, so a result scaled refuses becomes beyondRange() with the sign of the
// amount.
Money Money::rounded(Rounding rounding) const {
    return scaled(1, 1, rounding).value_or(paise_ < 0 ? -beyondRange() : beyondRange());
}

// The quantity is itself a Money, so 1.50 units is held as 150: 250 paise times that is 37500 /
// 100 = 375 paise.
std::optional<Money> Money::timesQuantity(Money quantity) const {
    // Paise times hundredths of a unit: dividing by 100 gives paise.
    return scaled(quantity.paise_, 100, {Half::AwayFromZero, 1});
}

// An empty list sums to zero. A running total past the limit ends the sum, even if later negative
// amounts would bring it back.
std::optional<Money> Money::sum(const std::vector<Money>& amounts) {
    __int128 total = 0;
    for (Money amount : amounts) {
        total += amount.paise_;
        // Each step is checked, so the wide sum itself never wraps.
        if (total > MaxPaise || total < -MaxPaise)
            return std::nullopt;
    }
    return ofWide(total);
}

std::optional<Money> Money::timesUnits(std::int64_t units) const { return scaled(units, 1, {}); }

// A null reads as a default amount and does not throw; text that is no amount and values beyond
// the limit do.
Money Money::fromStored(const QVariant& value, const QString& column) {
    bool ok = false;
    const Money amount = fromVariant(value, &ok);
    if (!ok)
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("The amount stored in %1 cannot be read as an amount").arg(column));
    return amount;
}

// Rounds instead of cutting, since 0.29 * 100 is slightly under 29 in a double and a plain cast
// would give 28. The range is not checked here, so callers bound the value first, as fromVariant
// does.
Money Money::fromDouble(double value) { return Money(static_cast<std::int64_t>(std::llround(value * 100.0))); }

Money Money::fromVariant(const QVariant& value, bool* ok) {
    if (ok)
        *ok = true;
    if (!value.isValid() || value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Within MaxPaise a double holds an amount to well below the paisa, so rounding
        // gives it exactly; beyond it, or not finite, it is refused.
        const double number = value.toDouble();
        // Finiteness is tested on its own because NaN compares false with any limit and would slip
        // past the second test.
        if (!std::isfinite(number) || std::fabs(number) * 100.0 >= double(MaxPaise) + 0.5) {
            if (ok)
                *ok = false;
            return {};
        }
        return fromDouble(number);
    }
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong: {
        // Whole numbers are units, not paise, so 5 becomes 500. Unsigned 64-bit values are read as
        // such because the upper half does not fit a signed one, and widening comes before the
        // multiplication by 100.
        const __int128 whole = value.typeId() == QMetaType::ULongLong ? static_cast<__int128>(value.toULongLong())
                                                                      : static_cast<__int128>(value.toLongLong());
        const std::optional<Money> amount = ofWide(whole * 100);
        if (ok)
            *ok = amount.has_value();
        return amount.value_or(Money());
    }
    default:
        return fromString(value.toString(), ok);
    }
}

// The sign is written apart from the digits because -5 / 100 is 0 and would lose it; -5 paise
// gives "-0.05".
QString Money::toString() const {
    const std::int64_t magnitude = paise_ < 0 ? -paise_ : paise_;
    return QStringLiteral("%1%2.%3")
        .arg(paise_ < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

// Rounding comes before the cast because SQLite's cast to an integer drops the fraction. The inner
// brackets keep an expression such as a + b whole under the multiplication.
QString MoneySql::paise(const QString& expression) {
    return QStringLiteral("CAST(ROUND((%1) * 100) AS BIGINT)").arg(expression);
}

QString MoneySql::toPaisa(const QString& expression) { return QStringLiteral("ROUND(%1, 2)").arg(expression); }

}  // namespace tervian::db
