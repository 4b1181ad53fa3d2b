/*
 * Spells an amount of money in Indian groups, crore, lakh, thousand and hundred, by cutting a
 * zero-padded nine-digit text of the rupees into its groups. The rupees come first, closed by
 * "Only", and the paise follow. The text grows in w, and the helpers trim and add blanks as they
 * go, so the exact spacing, double blanks included, depends on the order of the steps.
 */
#include "kit/textprint/AmountWords.h"

namespace tervian::textprint {

QString amountInWords(db::Money amount) {
    static const char* const units[] = {"",        "One",     "Two",       "Three",    "Four",
                                        "Five",    "Six",     "Seven",     "Eight",    "Nine",
                                        "Ten",     "Eleven",  "Twelve",    "Thirteen", "Fourteen",
                                        "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
    // Indexed by the tens digit. It is used from 20 up; 10 to 19 have words of their own in units.
    static const char* const tens[] = {"", "Ten", "Twenty", "Thirty", "Forty", "Fifty", "Sixty", "Seventy", "Eighty",
                                       "Ninety"};
    if (amount.paise() <= 0)
        return {};
    auto rtrim = [](const QString& s) {
        int n = s.size();
        while (n > 0 && s.at(n - 1) == QLatin1Char(' '))
            --n;
        return s.left(n);
    };
    auto U = [&](int n) { return QString::fromLatin1(units[n]); };
    auto T = [&](int n) { return QString::fromLatin1(tens[n]); };
    // Leading zeros keep each group at its fixed place: 1200 becomes "000001200", with the
    // thousands at positions 5 and 6.
    auto nine = [](qint64 rupees) { return QStringLiteral("%1").arg(rupees, 9, 10, QLatin1Char('0')); };

    // The groups of a nine-digit picture ("000000000": crore, lakh, thousand, hundred,
    // the rest), appended to w.
    auto groups = [&](const QString& pic, QString w) {
        // Positions count from 1, as in the picture; the minus 1 turns them into string indexes.
        auto digit = [&](int pos) { return pic.at(pos - 1).digitValue(); };
        auto num = [&](int pos, int len) { return pic.mid(pos - 1, len).toInt(); };
        // Crore and lakh join their first word straight to the text.
        auto highGroup = [&](int value, int firstPos, const char* word) {
            if (value == 0)
                return;
            // For 45 lakh the first digit gives "Forty" and the second " Five ", then the word is
            // added: "Forty Five Lakh ". No blank is put in front, so this relies on w being empty
            // or ending in one.
            if (value >= 20) {
                w = rtrim(w + T(digit(firstPos)));
                if (digit(firstPos + 1) != 0)
                    w = rtrim(w) + QLatin1Char(' ') + U(digit(firstPos + 1)) + QLatin1Char(' ');
            } else {
                w = rtrim(w + U(value));
            }
            w = rtrim(w) + QLatin1Char(' ') + QString::fromLatin1(word) + QLatin1Char(' ');
        };
        auto pair = [&](int value, int firstPos) {
            if (value >= 20) {
                w = rtrim(w) + QLatin1Char(' ') + T(digit(firstPos)) + QLatin1Char(' ');
                if (digit(firstPos + 1) != 0)
                    w = rtrim(w) + QLatin1Char(' ') + U(digit(firstPos + 1)) + QLatin1Char(' ');
            } else {
                w = rtrim(w) + QLatin1Char(' ') + U(value) + QLatin1Char(' ');
            }
        };
        highGroup(num(1, 2), 1, "Crore");
        highGroup(num(3, 2), 3, "Lakh");
        if (const int t = num(5, 2); t != 0) {
            pair(t, 5);
            w = rtrim(w) + QStringLiteral(" Thousand ");
        }
        if (const int h = num(7, 1); h != 0) {
            w = rtrim(w) + QLatin1Char(' ') + U(h);
            // trimmed() also drops a blank that pair() left at the very front: for 1200, " One
            // Thousand Two" becomes "One Thousand Two Hundred ".
            w = w.trimmed() + QStringLiteral(" Hundred ");
        }
        if (const int r = num(8, 2); r != 0)
            pair(r, 8);
        return w;
    };

    const qint64 rupees = amount.paise() / 100;
    const int paise = int(amount.paise() % 100);
    QString w;
    QString pic = nine(rupees);
    constexpr qint64 Crore = 10'000'000;
    // 12345678901 rupees are 1234 crore and 5678901: the first part is spelt "One Thousand Two
    // Hundred Thirty Four Crore ", and the rest goes through the groups as "005678901".
    if (rupees >= 100 * Crore) {
        // A hundred crore and more: the crores are spelt as a number of their own.
        w = groups(nine(rupees / Crore), QString()).trimmed() + QStringLiteral(" Crore ");
        pic = nine(rupees % Crore);
    }
    w = groups(pic, w);
    // Below one rupee w is still empty, so neither "Only" nor the "and" before the paise is
    // written.
    if (!w.trimmed().isEmpty())
        w += QStringLiteral(" Only");
    if (paise != 0) {
        if (!w.trimmed().isEmpty())
            w = rtrim(w) + QStringLiteral(" and ");
        if (paise >= 20) {
            w = rtrim(w) + QLatin1Char(' ') + T(paise / 10) + QLatin1Char(' ');
            if (paise % 10 != 0)
                w = rtrim(w) + QLatin1Char(' ') + U(paise % 10) + QLatin1Char(' ');
        } else {
            w = rtrim(w) + QLatin1Char(' ') + U(paise) + QLatin1Char(' ');
        }
        w = rtrim(w) + QStringLiteral(" Paise  ");
    }
    return QStringLiteral("Rupees ") + w;
}

}  // namespace tervian::textprint
