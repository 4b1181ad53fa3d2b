#include "platform/db/Money.h"
#include "platform/db/DbError.h"

#include <gtest/gtest.h>

using tervian::db::Money;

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
        bool ok = false;
        const Money m = Money::fromString(QString::fromUtf8(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(m.paise(), c.paise) << c.text;
        EXPECT_EQ(m.toString().toStdString(), c.printed) << c.text;
    }
}

// Used to wrap round silently: 100000000000000000 became -84467440737095520.
TEST(Money, RefusesWhatAnAmountColumnCannotHold) {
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
        bool ok = true;
        const Money m = Money::fromString(QString::fromLatin1(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_EQ(Money::tooLarge(QString::fromLatin1(c.text)), c.tooLarge) << c.text;
        EXPECT_EQ(m.toString().toStdString(), c.printed) << c.text;
    }
}

TEST(Money, SumsOfTenthsDoNotDrift) {
    Money total;
    for (int i = 0; i < 1000; ++i)
        total += Money::fromString("0.10");
    EXPECT_EQ(total.toString(), "100.00");
    EXPECT_EQ(Money::fromVariant(QVariant(0.1 + 0.2)).toString(), "0.30");
    EXPECT_EQ(Money::fromVariant(QVariant(QStringLiteral("12.50"))).paise(), 1250);
    EXPECT_EQ(Money::fromString("200").percent(12.5).toString(), "25.00");
}

TEST(Money, WholeUnitsAndStoredAmountsStayWithinTheRange) {
    const Money top = Money::fromPaise(Money::MaxPaise);
    EXPECT_EQ(Money::fromString("12.50").timesUnits(3)->toString(), "37.50");
    EXPECT_EQ(top.timesUnits(1), top);
    EXPECT_FALSE(top.timesUnits(2)) << "a line beyond the range is nothing, never wrapped";
    EXPECT_FALSE(Money::fromString("9999999999.98").timesUnits(999999)) << "well past 64 bits of paise";
    EXPECT_FALSE((top + Money::fromPaise(1)).inRange());
    EXPECT_TRUE((-top).inRange());

    EXPECT_EQ(Money::fromStored(QVariant(QStringLiteral("80.25")), "NetAmt").toString(), "80.25");
    EXPECT_EQ(Money::fromStored(QVariant(), "NetAmt").toString(), "0.00") << "an empty column is its default";
    EXPECT_THROW(Money::fromStored(QVariant(QStringLiteral("99999999999999.00")), "NetAmt"), tervian::db::DbError);
    EXPECT_THROW(Money::fromStored(QVariant(QStringLiteral("abc")), "NetAmt"), tervian::db::DbError);
}
