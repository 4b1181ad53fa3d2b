/*
 * These tests pin down how money behaves as a whole number of paise: reading text, printing,
 * scaling, rounding and loading stored values. Most of them walk a table of cases and stream the
 * input into the failure message, so a broken row names itself. The same limit, MaxPaise, runs
 * through the tests, and what happens beyond it depends on the call: a false flag, an empty
 * optional, a refusal text, a DbError, or a value for which inRange is false. The rounding test
 * also compares the library against two small reference roundings written out in the test.
 */
#include "platform/db/Money.h"
#include "platform/db/DbError.h"
#include "platform/db/TypedAmount.h"

#include <gtest/gtest.h>

using tervian::db::Money;
using tervian::db::RupeeHalfToEven;

// Commas are dropped wherever they stand, so ",-1,0" reads as -10. Spaces are accepted only at the
// ends, and a third decimal is rounded with the half going up in size: 2.345 becomes 235 paise.
// The row with Devanagari digits fixes that only ASCII digits count. A failed parse must also
// leave the amount at zero.
TEST(Money, ParsesAndPrintsToThePaisa) {
    const struct {
        const char* text;
        bool ok;
        std::int64_t paise;
        const char* printed;
    } cases[] = {
        {"12.50", true, 1250, "12.50"}, {"12.5", true, 1250, "12.50"},   {"0.1", true, 10, "0.10"},
        {"-3", true, -300, "-3.00"},    {"1,234.5", true, 123450, "1234.50"}, {".75", true, 75, "0.75"},
        {"2.345", true, 235, "2.35"},   {"-0.05", true, -5, "-0.05"},    {"", false, 0, "0.00"},
        {"12a", false, 0, "0.00"},      {"1.2.3", false, 0, "0.00"},
        {",-1,0", true, -1000, "-10.00"}, {"+.5", true, 50, "0.50"},  {" 7. ", true, 700, "7.00"},
        {"-", false, 0, "0.00"},        {".", false, 0, "0.00"},       {"1 2", false, 0, "0.00"},
        {"+-1", false, 0, "0.00"},      {"\u0967\u0968", false, 0, "0.00"},
    };
    for (const auto& c : cases) {
        // Starts false so that a true can only have come from the call.
        bool ok = false;
        // The Devanagari row lies outside Latin-1, so this table has to be decoded as UTF-8.
        const Money m = Money::fromString(QString::fromUtf8(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(m.paise(), c.paise) << c.text;
        EXPECT_EQ(m.toString().toStdString(), c.printed) << c.text;
    }
}

// Used to wrap round silently: 100000000000000000 became -84467440737095520.
TEST(Money, RefusesWhatAnAmountColumnCannotHold) {
    // The limit applies to the value after rounding and not to the length of the text. Twenty-odd
    // leading zeros are harmless, while 9999999999999.995 would round up to 10000000000000.00 and
    // is refused.
    const struct {
        const char* text;
        bool ok;
        bool tooLarge;
        const char* printed;
    } cases[] = {
        {"9999999999999.99", true, false, "9999999999999.99"},
        {"-9999999999999.99", true, false, "-9999999999999.99"},
        {"0000000000000000000012.5", true, false, "12.50"},
        {"9999999999999.995", false, true, "0.00"},
        {"10000000000000", false, true, "0.00"},
        {"100000000000000000", false, true, "0.00"},
        {"-100000000000000000", false, true, "0.00"},
        {"99999999999999999999", false, true, "0.00"},
        {"abc", false, false, "0.00"},
    };
    for (const auto& c : cases) {
        // Starts true, the reverse of the parsing test, so that a refusal has to clear the flag
        // itself.
        bool ok = true;
        const Money m = Money::fromString(QString::fromLatin1(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        // Being too large is a separate answer from being unreadable: "abc" fails to parse, yet
        // tooLarge must be false for it, so that a caller can give the right reason.
        EXPECT_EQ(Money::tooLarge(QString::fromLatin1(c.text)), c.tooLarge) << c.text;
        EXPECT_EQ(m.toString().toStdString(), c.printed) << c.text;
    }
}

// A typed amount is the whole text or refused with what to change: never 0 for text
// that is no amount, never a negative where none is taken.
TEST(Money, ATypedAmountIsReadAsTypedOrRefused) {
    // The expected refusals come from the same functions the program uses, so rewording one of
    // them does not break the table.
    const QString notAnAmount = tervian::db::notAnAmountMessage();
    const QString negative = tervian::db::negativeAmountMessage();
    // Empty text is accepted here as 0.00, although Money::fromString reports false for it.
    // Exponent forms such as "1e1" are refused rather than read as 10.
    const struct {
        const char* text;
        bool negativeAllowed;
        const char* amount;  // nullptr: refused
        QString refusal;
    } cases[] = {
        {"", false, "0.00", {}},
        {" 12.5 ", false, "12.50", {}},
        {"1,250", false, "1250.00", {}},
        {"9999999999999.99", false, "9999999999999.99", {}},
        {"-50", false, nullptr, negative},
        {"-50", true, "-50.00", {}},
        {"abc", false, nullptr, notAnAmount},
        {"1.2.3", false, nullptr, notAnAmount},
        {".", false, nullptr, notAnAmount},
        {"NaN", false, nullptr, notAnAmount},
        {"9e16", false, nullptr, notAnAmount},
        {"1e1", false, nullptr, notAnAmount},
        {"99999999999999.99", false, nullptr, Money::tooLargeMessage()},
        {"-99999999999999.99", true, nullptr, Money::tooLargeMessage()},
    };
    for (const auto& c : cases) {
        const tervian::db::TypedAmount read = tervian::db::readTypedAmount(QString::fromLatin1(c.text), c.negativeAllowed);
        EXPECT_EQ(read.amount.has_value(), c.amount != nullptr) << c.text;
        // Both sides are tested before they are dereferenced. A mismatch has already been reported
        // by the line above, and the loop can go on to the next row instead of crashing.
        if (read.amount && c.amount) {
            EXPECT_EQ(read.amount->toString().toStdString(), c.amount) << c.text;
        }
        // An accepted amount must carry an empty refusal; a row's {} stands for that.
        EXPECT_EQ(read.refusal, c.refusal) << c.text;
    }
    // The optional third argument replaces the wording used for an amount that is too large. This
    // check spells the sentence out, so a change to the total's message shows up here.
    EXPECT_EQ(tervian::db::readTypedAmount("99999999999999.99", false, Money::totalTooLargeMessage()).refusal,
              "The total is too large: at most 9999999999999.99 can be stored");
}

// A thousand additions of 10 paise give exactly 10000 paise, because the sum is kept in integers;
// adding 0.1 as a double would pick up an error.
TEST(Money, SumsOfTenthsDoNotDrift) {
    Money total;
    for (int i = 0; i < 1000; ++i)
        total += Money::fromString("0.10");
    EXPECT_EQ(total.toString(), "100.00");
    // As a double 0.1 + 0.2 is slightly more than 0.3, so the conversion has to round to the
    // nearest paisa rather than expect an exact value.
    EXPECT_EQ(Money::fromVariant(QVariant(0.1 + 0.2)).toString(), "0.30");
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("12.50"))).paise(), 1250);
    // 12.5 % is written as 1250 over 10000: 20000 paise x 1250 / 10000 = 2500 paise.
    EXPECT_EQ(Money::fromString("200").scaled(1250, 10000, {})->toString(), "25.00");
}

TEST(Money, ScalesExactlyAndRoundsOnceByTheRuleNamed) {
    using Half = Money::Half;
    constexpr std::int64_t top = Money::MaxPaise;
    const struct {
        // Each row stands for paise x numerator / denominator - less, rounded once to a multiple
        // of step. For 25, 1, 10 that is 2.5, which becomes 3 away from zero and 2 to even.
        std::int64_t paise, numerator, denominator;
        Half half;
        // The step is in paise, so 1 rounds to the paisa and 100 to the rupee. The amount in less
        // is taken off before rounding, which can change the result at a half.
        std::int64_t step, less;
        std::optional<std::int64_t> expected;  // nothing: refused
    } cases[] = {
        // Halves: away from zero, or to the even neighbour, on both sides of zero.
        {25, 1, 10, Half::AwayFromZero, 1, 0, 3},    {25, 1, 10, Half::ToEven, 1, 0, 2},
        {35, 1, 10, Half::ToEven, 1, 0, 4},          {-25, 1, 10, Half::AwayFromZero, 1, 0, -3},
        {-25, 1, 10, Half::ToEven, 1, 0, -2},        {-35, 1, 10, Half::ToEven, 1, 0, -4},
        {25, -1, 10, Half::AwayFromZero, 1, 0, -3},  {25, 1, -10, Half::ToEven, 1, 0, -2},
        // Off the half both rules go to the nearest.
        {26, 1, 10, Half::ToEven, 1, 0, 3},          {-24, 1, 10, Half::AwayFromZero, 1, 0, -2},
        {1, 1, 3, Half::AwayFromZero, 1, 0, 0},      {-2, 1, 3, Half::ToEven, 1, 0, -1},
        // 12.5 % of 37.50 is 4.6875; 5 % VAT of 19.99 is 0.9995.
        {3750, 1250, 10000, Half::AwayFromZero, 1, 0, 469}, {1999, 500, 10000, Half::ToEven, 1, 0, 100},
        // To the rupee: 10 % of 1005.00 is 100.50, 10 % of 1015.00 is 101.50.
        {100500, 1000, 10000, Half::ToEven, 100, 0, 10000},  {101500, 1000, 10000, Half::ToEven, 100, 0, 10200},
        {100500, 1000, 10000, Half::AwayFromZero, 100, 0, 10100}, {-100500, 1000, 10000, Half::ToEven, 100, 0, -10000},
        // Less an amount before the one rounding: 0.5 - 1 is -0.5, away from zero -1, not 0.
        {5, 1, 10, Half::AwayFromZero, 1, 1, -1},    {15, 1, 10, Half::ToEven, 1, 1, 0},
        // The range either way, wide products that come back within it, and what leaves it.
        {top, 1, 1, Half::AwayFromZero, 1, 0, top},  {-top, 1, 1, Half::ToEven, 1, 0, -top},
        {top, 2, 2, Half::AwayFromZero, 1, 0, top},  {top, 3, 1, Half::AwayFromZero, 1, 0, std::nullopt},
        {top, -2, 1, Half::ToEven, 1, 0, std::nullopt}, {top, 1000001, 1000000, Half::AwayFromZero, 1, 0, std::nullopt},
        {top, INT64_MAX, INT64_MAX, Half::ToEven, 1, 0, top},
        {INT64_MIN, INT64_MIN, INT64_MAX, Half::AwayFromZero, 1, 0, std::nullopt},
        {INT64_MIN, 1, INT64_MIN, Half::AwayFromZero, 1, 0, 1},
        {top, 1, 1, Half::AwayFromZero, 100, 0, std::nullopt},  // rounded up to the rupee it leaves
        {top, 1, 1, Half::AwayFromZero, 1, -1, std::nullopt},
        // What no scaling is.
        {100, 1, 0, Half::AwayFromZero, 1, 0, std::nullopt}, {100, 1, 1, Half::ToEven, 0, 0, std::nullopt},
        {100, 1, 1, Half::ToEven, 1, top + 1, std::nullopt},
    };
    for (const auto& c : cases) {
        // fromPaise takes any 64-bit count, even INT64_MIN; it is scaled that must refuse a result
        // outside the range. The products in the table need more than 64 bits on the way.
        const std::optional<Money> got = Money::fromPaise(c.paise).scaled(
            c.numerator, c.denominator, {c.half, c.step}, Money::fromPaise(c.less));
        // Wrapped as an optional so that one comparison covers both a refused row and the value of
        // an accepted one.
        const std::optional<Money> expected =
            c.expected ? std::optional<Money>(Money::fromPaise(*c.expected)) : std::nullopt;
        EXPECT_EQ(got, expected) << c.paise << " x " << c.numerator << " / " << c.denominator << " step " << c.step
                                 << " less " << c.less;
    }
    // The marker for an amount beyond the range still compares as larger than the largest valid
    // one, so ordering checks against a limit keep working on it.
    EXPECT_FALSE(Money::beyondRange().inRange());
    EXPECT_GT(Money::beyondRange(), Money::fromPaise(top));
}

// The bills' roundings of an amount itself: the net to the rupee, a half to the even
// rupee (the sales bill, the laboratory invoice), and the round-off to the nearest half
// rupee, a quarter towards zero (the return without a bill); at the halves, below zero
// and at the ends of the range, where a rounding past MaxPaise reads as just past it.
TEST(Money, RoundsAnAmountToTheRupeeAndTheHalfRupee) {
    using Half = Money::Half;
    constexpr std::int64_t top = Money::MaxPaise;
    // With a step of 50 the ties fall at 25 and 75 paise: 99.25 goes down to 99.00, 99.26 goes to
    // 99.50, and 99.75 goes back to 99.50.
    const Money::Rounding half{Half::TowardZero, 50};
    const struct {
        std::int64_t paise;
        Money::Rounding rounding;
        // Unlike scaled, rounded returns a plain Money. MaxPaise ends in 99 paise, so rounding it
        // to the rupee gives top + 1, which the caller must catch with inRange.
        std::int64_t expected;
    } cases[] = {
        {150, RupeeHalfToEven, 200},     {250, RupeeHalfToEven, 200},    {50, RupeeHalfToEven, 0},
        {-50, RupeeHalfToEven, 0},       {-150, RupeeHalfToEven, -200},  {-250, RupeeHalfToEven, -200},
        {149, RupeeHalfToEven, 100},     {151, RupeeHalfToEven, 200},    {-151, RupeeHalfToEven, -200},
        {-149, RupeeHalfToEven, -100},   {0, RupeeHalfToEven, 0},        {top, RupeeHalfToEven, top + 1},
        {-top, RupeeHalfToEven, -(top + 1)}, {top - 99, RupeeHalfToEven, top - 99},
        {9925, half, 9900},              {9926, half, 9950},             {9975, half, 9950},
        {9976, half, 10000},             {-9925, half, -9900},           {-9975, half, -9950},
        {-9976, half, -10000},           {25, half, 0},                  {-25, half, 0},
        {75, half, 50},                  {-75, half, -50},               {top, half, top + 1},
        {-top, half, -(top + 1)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Money::fromPaise(c.paise).rounded(c.rounding), Money::fromPaise(c.expected))
            << c.paise << " step " << c.rounding.step;
    // Over a sweep on both sides of zero, the same as the hand-written roundings each bill
    // had of its own before.
    auto toEvenRupee = [](std::int64_t p) {
        // Division truncates towards zero, so a negative remainder is shifted to 0..99 first. For
        // -150 this starts as -1 and -50, becomes -2 and 50, and since -2 is even the result is
        // -200.
        std::int64_t rupees = p / 100;
        std::int64_t rest = p % 100;
        if (rest < 0) {
            rest += 100;
            rupees -= 1;
        }
        // The test is against 0 and not 1 because an odd negative number gives -1 as its
        // remainder.
        if (rest > 50 || (rest == 50 && rupees % 2 != 0))
            rupees += 1;
        return rupees * 100;
    };
    // Returns the difference to add and not the rounded amount: 30 gives +20, 75 gives -25.
    // Working on the size and restoring the sign mirrors the rule below zero.
    auto halfRupeeOff = [](std::int64_t p) {
        const std::int64_t sign = p < 0 ? -1 : 1;
        const std::int64_t fraction = (p < 0 ? -p : p) % 100;
        return sign * (fraction <= 25 ? -fraction : fraction <= 75 ? 50 - fraction : 100 - fraction);
    };
    // Ten rupees either way meet every remainder with both odd and even rupees, which the to-even
    // rule depends on.
    for (std::int64_t p = -1000; p <= 1000; ++p) {
        EXPECT_EQ(Money::fromPaise(p).rounded(RupeeHalfToEven).paise(), toEvenRupee(p)) << p;
        EXPECT_EQ(Money::fromPaise(p).rounded(half).paise() - p, halfRupeeOff(p)) << p;
    }
    // The sweep stays near zero, so the ends of the range are compared separately, including
    // values that round just past them.
    for (std::int64_t p : {top, top - 1, top - 50, -top, -top + 1, -top + 50}) {
        EXPECT_EQ(Money::fromPaise(p).rounded(RupeeHalfToEven).paise(), toEvenRupee(p)) << p;
        EXPECT_EQ(Money::fromPaise(p).rounded(half).paise() - p, halfRupeeOff(p)) << p;
    }
}

TEST(Money, WholeUnitsAndStoredAmountsStayWithinTheRange) {
    const Money top = Money::fromPaise(Money::MaxPaise);
    // timesUnits gives an optional, empty when the product leaves the range.
    EXPECT_EQ(Money::fromString("12.50").timesUnits(3)->toString(), "37.50");
    EXPECT_EQ(top.timesUnits(1), top);
    EXPECT_FALSE(top.timesUnits(2)) << "a line beyond the range is nothing, never wrapped";
    EXPECT_FALSE(Money::fromString("9999999999.98").timesUnits(999999)) << "well past 64 bits of paise";
    // Addition does not refuse anything by itself: the sum is held one paisa past the limit and
    // inRange has to be asked.
    EXPECT_FALSE((top + Money::fromPaise(1)).inRange());
    EXPECT_TRUE((-top).inRange());

    EXPECT_EQ(Money::fromStored(QVariant(QStringLiteral("80.25")), "NetAmt").toString(), "80.25");
    EXPECT_EQ(Money::fromStored(QVariant(), "NetAmt").toString(), "0.00") << "an empty column is its default";
    // A stored value that is too large or unreadable throws instead of becoming zero, so a damaged
    // column cannot pass for an empty one.
    EXPECT_THROW(Money::fromStored(QVariant(QStringLiteral("99999999999999.00")), "NetAmt"), tervian::db::DbError);
    EXPECT_THROW(Money::fromStored(QVariant(QStringLiteral("abc")), "NetAmt"), tervian::db::DbError);
}
