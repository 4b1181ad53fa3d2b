#pragma once

#include <QString>
#include <optional>

namespace tervian::report {

// A decimal number with nine places: amounts and their shares add, multiply and divide
// without binary drift. Arithmetic answers nothing on overflow or division by zero.
class Decimal {
public:
    static constexpr int Places = 9;

    constexpr Decimal() = default;
    static Decimal fromInteger(long long value);
    // "12.5", "-3", "+0.25", blanks around; more than nine places round half away from
    // zero. Nothing for any other text.
    static std::optional<Decimal> parse(const QString& text);

    std::optional<Decimal> plus(const Decimal& other) const;
    std::optional<Decimal> minus(const Decimal& other) const;
    std::optional<Decimal> times(const Decimal& other) const;
    std::optional<Decimal> dividedBy(const Decimal& other) const;
    Decimal negated() const;
    // Rounded to that many places (0 to 9), halves away from zero.
    Decimal rounded(int places) const;

    bool isZero() const { return units_ == 0; }
    int compare(const Decimal& other) const { return units_ < other.units_ ? -1 : (units_ > other.units_ ? 1 : 0); }
    bool operator==(const Decimal& other) const { return units_ == other.units_; }
    // Shortest plain text: a point, no grouping, no trailing zeros ("1075.5", "125", "-0.25").
    QString toString() const;
    double toDouble() const;

private:
    __int128 units_ = 0;
};

}  // namespace tervian::report
