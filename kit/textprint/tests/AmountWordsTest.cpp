// The amount in words of the bills and receipts, across the Indian groups (lakh, crore)
// and beyond nine digits, with the paise.
#include "kit/textprint/AmountWords.h"

#include <gtest/gtest.h>

using tervian::db::Money;
using tervian::textprint::amountInWords;

// The last three digits are read as hundreds, then two digits each for thousand and lakh, and the
// rest is crore: 12345678.05 splits into 1, 23, 45, 678 and paise 05. For 12345678901.50 the crore
// part is 1234, spelled with its own thousand and hundred.
TEST(AmountInWords, SpellsRupeesAndPaiseInIndianGroups) {
    const struct {
        const char* amount;
        // Blanks count. In these rows two follow "Rupees" when the amount has no hundreds, lakh or
        // crore (1005), one otherwise (150). Paise end in two blanks, and an amount of paise alone
        // has no "Only". Zero gives an empty text.
        const char* text;
    } spelled[] = {
        {"0", ""},
        {"5", "Rupees  Five  Only"},
        {"19", "Rupees  Nineteen  Only"},
        {"70", "Rupees  Seventy  Only"},
        {"100", "Rupees One Hundred  Only"},
        {"150", "Rupees One Hundred Fifty  Only"},
        {"1000", "Rupees  One Thousand  Only"},
        {"1005", "Rupees  One Thousand Five  Only"},
        {"1234.50", "Rupees One Thousand Two Hundred Thirty Four  Only and Fifty Paise  "},
        {"21000", "Rupees  Twenty One Thousand  Only"},
        {"100000", "Rupees One Lakh  Only"},
        {"200000.20", "Rupees Two Lakh  Only and Twenty Paise  "},
        {"1000000", "Rupees Ten Lakh  Only"},
        {"12345678.05",
         "Rupees One Crore Twenty Three Lakh Forty Five Thousand Six Hundred Seventy Eight  Only and Five Paise  "},
        {"250000000", "Rupees Twenty Five Crore  Only"},
        {"0.5", "Rupees  Fifty Paise  "},
        {"999999999.99", "Rupees Ninety Nine Crore Ninety Nine Lakh Ninety Nine Thousand Nine Hundred Ninety Nine  "
                         "Only and Ninety Nine Paise  "},
        // Beyond nine digits the crores are a number of their own.
        {"1000000000", "Rupees One Hundred Crore  Only"},
        {"12345678901.50", "Rupees One Thousand Two Hundred Thirty Four Crore Fifty Six Lakh Seventy Eight Thousand "
                           "Nine Hundred One  Only and Fifty Paise  "},
        {"9999999999999.99", "Rupees Nine Lakh Ninety Nine Thousand Nine Hundred Ninety Nine Crore Ninety Nine Lakh "
                             "Ninety Nine Thousand Nine Hundred Ninety Nine  Only and Ninety Nine Paise  "},
    };
    // EXPECT lets the loop go on after a mismatch, and the amount printed with it tells which row
    // failed.
    for (const auto& c : spelled)
        EXPECT_EQ(amountInWords(Money::fromString(QString::fromLatin1(c.amount))), QString::fromLatin1(c.text)) << c.amount;
}
