#pragma once

#include <QString>
#include <QVariant>
#include <cstdint>
#include <optional>
#include <vector>

namespace tervian::db {

// An amount in paise: bills add up exactly. Stored as NUMERIC, bound as decimal text.
class Money {
public:
    constexpr Money() = default;
    static constexpr Money fromPaise(std::int64_t paise) { return Money(paise); }
    // The largest amount, in paise, that both engines store and read back exactly
    // (SQLite keeps a NUMERIC with a fraction as a double); far within NUMERIC(18,2)
    // and the 64-bit sums of a bill.
    static constexpr std::int64_t MaxPaise = 999'999'999'999'999;
    // "12.50", "-3", "1,234.5" (commas ignored); ok is false for anything else and for
    // an amount beyond MaxPaise either way (then the result is 0, never a wrapped value).
    static Money fromString(const QString& text, bool* ok = nullptr);
    // True when the text is an amount, but one beyond MaxPaise: what a form refuses
    // (a text that is no amount at all is not too large).
    static bool tooLarge(const QString& text);
    // The message for an amount beyond MaxPaise, or beyond a smaller limit of its own.
    static QString tooLargeMessage();
    static QString tooLargeMessage(Money largest);
    // The message for a sum of amounts (a bill's total) beyond MaxPaise.
    static QString totalTooLargeMessage();
    // A value read from the database: decimal text, integer or (SQLite) a double. ok is
    // false for a value that is no amount or lies beyond MaxPaise either way; the result
    // is then 0, which the caller must not take.
    static Money fromVariant(const QVariant& value, bool* ok = nullptr);
    // A stored amount that must be there to be right: what fromVariant reads, but a value
    // that is no amount or lies beyond MaxPaise throws a DbError naming the column (an
    // empty value reads as 0, as the column's default).
    static Money fromStored(const QVariant& value, const QString& column);
    // Rounds half away from zero to the paisa.
    static Money fromDouble(double value);

    constexpr std::int64_t paise() const { return paise_; }
    QString toString() const;   // "12.50"
    QVariant toVariant() const { return toString(); }
    double toDouble() const { return static_cast<double>(paise_) / 100.0; }

    constexpr Money operator+(Money o) const { return Money(paise_ + o.paise_); }
    constexpr Money operator-(Money o) const { return Money(paise_ - o.paise_); }
    constexpr Money operator-() const { return Money(-paise_); }
    Money& operator+=(Money o) { paise_ += o.paise_; return *this; }
    Money& operator-=(Money o) { paise_ -= o.paise_; return *this; }
    // How an exact share is rounded: to a multiple of step paise (1 the paisa, 100 the
    // rupee), a half going away from zero, to the even multiple or towards zero.
    enum class Half { AwayFromZero, ToEven, TowardZero };
    struct Rounding {
        Half half = Half::AwayFromZero;
        std::int64_t step = 1;
    };
    // The one scaling of an amount: amount x numerator / denominator, less an amount,
    // worked out exactly and rounded once. Nothing for a denominator 0, a step below 1 or
    // a less beyond MaxPaise, and nothing when the result leaves MaxPaise either way.
    std::optional<Money> scaled(std::int64_t numerator, std::int64_t denominator, Rounding rounding,
                                Money less) const;
    std::optional<Money> scaled(std::int64_t numerator, std::int64_t denominator, Rounding rounding) const;
    // The amount itself rounded by the rule (the rupee roundings of the bills); one that
    // rounds past MaxPaise reads as just past it (beyondRange, or its negative).
    Money rounded(Rounding rounding) const;
    // An amount just past MaxPaise: what a share beyond the range reads as where a later
    // check refuses it (inRange is false, and it is larger than any amount within).
    static constexpr Money beyondRange() { return Money(MaxPaise + 1); }
    // Amounts made by arithmetic, each within MaxPaise either way; nothing when the
    // result leaves that range (it is never wrapped or cut).
    std::optional<Money> plus(Money other) const;
    // A rate times a quantity of two decimals (hours, times), rounded half away from
    // zero to the paisa.
    std::optional<Money> timesQuantity(Money quantity) const;
    static std::optional<Money> sum(const std::vector<Money>& amounts);
    // A price times whole units, exactly; nothing when the result leaves MaxPaise.
    std::optional<Money> timesUnits(std::int64_t units) const;
    // True when the amount lies within MaxPaise either way (what arithmetic may leave).
    constexpr bool inRange() const { return paise_ <= MaxPaise && paise_ >= -MaxPaise; }
    constexpr auto operator<=>(const Money&) const = default;
    constexpr bool isZero() const { return paise_ == 0; }

private:
    static std::optional<Money> ofWide(__int128 paise);
    enum class Parse { Ok, NotAnAmount, TooLarge };
    static Parse parse(const QString& text, Money& result);
    constexpr explicit Money(std::int64_t paise) : paise_(paise) {}
    std::int64_t paise_ = 0;
};

// A bill's net to the rupee, a half to the even rupee: the sales bill and the laboratory
// invoice.
inline constexpr Money::Rounding RupeeHalfToEven{Money::Half::ToEven, 100};

// Money in a statement's own arithmetic. SQLite keeps a NUMERIC with a fraction as a
// double, so a stored amount moved by another (a due lowered by a receipt) or a sum of
// amounts may lie a hair off the paisa there (a due settled to the paisa reads 2.8e-14):
// a statement compares money in whole paise, on both engines alike, and an update that
// moves a stored amount stores it to the paisa. `expression` is SQL written in code.
namespace MoneySql {
// The amount of `expression` in whole paise, an integer on both engines: what a condition
// compares with 0 or with a bound amount's paise (Money::paise()).
QString paise(const QString& expression);
// `expression` rounded to the paisa, the value a bound amount of it would store.
QString toPaisa(const QString& expression);
}  // namespace MoneySql

}  // namespace tervian::db
