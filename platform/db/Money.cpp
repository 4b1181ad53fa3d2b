#include "platform/db/Money.h"

#include <QRegularExpression>
#include <cmath>

namespace tervian::db {

Money::Parse Money::parse(const QString& text, Money& result) {
    static const QRegularExpression pattern(QStringLiteral("^([+-]?)(\\d*)(?:\\.(\\d*))?$"));
    result = Money();
    QString clean = text.trimmed();
    clean.remove(QLatin1Char(','));
    const auto match = pattern.match(clean);
    if (!match.hasMatch() || (match.captured(2).isEmpty() && match.captured(3).isEmpty()))
        return Parse::NotAnAmount;
    QString digits = match.captured(2);
    while (digits.size() > 1 && digits.startsWith(QLatin1Char('0')))
        digits.remove(0, 1);
    // More whole digits than MaxPaise has would wrap the 64-bit arithmetic below.
    constexpr int MaxWholeDigits = 13;
    if (digits.size() > MaxWholeDigits)
        return Parse::TooLarge;
    const std::int64_t whole = digits.isEmpty() ? 0 : digits.toLongLong();
    QString fraction = match.captured(3);
    // Round the third decimal and beyond half away from zero.
    const bool roundUp = fraction.size() > 2 && fraction.at(2) >= QLatin1Char('5');
    fraction = (fraction + QStringLiteral("00")).left(2);
    std::int64_t paise = whole * 100 + fraction.toLongLong() + (roundUp ? 1 : 0);
    if (paise > MaxPaise)
        return Parse::TooLarge;
    if (match.captured(1) == QLatin1String("-"))
        paise = -paise;
    result = Money(paise);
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

std::optional<Money> Money::ofWide(__int128 paise) {
    if (paise > MaxPaise || paise < -MaxPaise)
        return std::nullopt;
    return Money(static_cast<std::int64_t>(paise));
}

std::optional<Money> Money::plus(Money other) const {
    return ofWide(static_cast<__int128>(paise_) + other.paise_);
}

std::optional<Money> Money::timesQuantity(Money quantity) const {
    // Paise times hundredths of a unit: dividing by 100 gives paise, a half rounded away
    // from zero.
    const __int128 product = static_cast<__int128>(paise_) * quantity.paise_;
    const __int128 magnitude = product < 0 ? -product : product;
    const __int128 rounded = (magnitude + 50) / 100;
    return ofWide(product < 0 ? -rounded : rounded);
}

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

QString Money::toString() const {
    const std::int64_t magnitude = paise_ < 0 ? -paise_ : paise_;
    return QStringLiteral("%1%2.%3")
        .arg(paise_ < 0 ? QStringLiteral("-") : QString())
        .arg(magnitude / 100)
        .arg(magnitude % 100, 2, 10, QLatin1Char('0'));
}

Money Money::percent(double rate) const { return times(rate / 100.0); }

Money Money::times(double factor) const {
    return Money(static_cast<std::int64_t>(std::llround(static_cast<double>(paise_) * factor)));
}

}  // namespace tervian::db
