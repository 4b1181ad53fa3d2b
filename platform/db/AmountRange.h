#pragma once

#include "platform/db/Money.h"

#include <QString>

namespace tervian::db {

// What a window's box or grid cell takes for an amount, a count or a quantity: its
// sign, its range and whether it takes fractions. The window declares its limit with
// one of these and its save checks what it stores against the same one, so the two
// cannot drift apart and no save stores a value its window could not show.
struct AmountRange {
    Money least;         // the smallest value taken: 0, or the smallest step for "more than 0"
    Money most;          // the largest
    bool whole = false;  // whole numbers only (a quantity, a count of units)

    // The words that refuse the value, empty when the range holds it. `what` names the
    // field as the window's messages do ("Line 2: the amount", "Received Amount"):
    //   "<what> must not be negative", "<what> must be more than 0",
    //   "<what> must not be more than <most>", "<what> must be a whole number".
    QString refusal(Money value, const QString& what) const;
    bool holds(Money value) const { return refusal(value, QString()).isEmpty(); }

    // The same range taking whole numbers only.
    constexpr AmountRange wholeOnly() const { return {least, most, true}; }
    // The same range from its smallest step on: zero refused.
    constexpr AmountRange aboveZero() const { return {Money::fromPaise(whole ? 100 : 1), most, whole}; }
    // What a grid column declares of it (its minimum and maximum are doubles).
    double leastAsDouble() const { return least.toDouble(); }
    double mostAsDouble() const { return most.toDouble(); }
};

// A number cell of an entry grid: 0 to 99,999,999.99, two decimals.
inline constexpr AmountRange GridAmounts{Money(), Money::fromPaise(9'999'999'999)};
// An amount box: 0 to the largest amount the database stores.
inline constexpr AmountRange BoxAmounts{Money(), Money::fromPaise(Money::MaxPaise)};
// A whole count of a grid cell of its own largest (a quantity of units).
constexpr AmountRange wholeUpTo(std::int64_t largest, bool zeroTaken = false) {
    return {Money::fromPaise(zeroTaken ? 0 : 100), Money::fromPaise(largest * 100), true};
}

// What a box of so many characters takes: the largest its characters write is all nines
// (a minus takes one of them). A box of digits takes whole numbers.
constexpr std::int64_t allNines(int digits) {
    std::int64_t n = 0;
    for (int i = 0; i < digits; ++i)
        n = n * 10 + 9;
    return n;
}
constexpr AmountRange amountBoxOf(int characters, bool negativeAllowed = false) {
    return {Money::fromPaise(negativeAllowed ? -allNines(characters - 1) * 100 : 0),
            Money::fromPaise(allNines(characters) * 100)};
}
constexpr AmountRange digitsBoxOf(int digits, bool zeroTaken = true) { return wholeUpTo(allNines(digits), zeroTaken); }

}  // namespace tervian::db
