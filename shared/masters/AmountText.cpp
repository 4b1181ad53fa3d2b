/*
 * Converts between typed text and Money, keeping "no number typed" (an amount of 0) apart from
 * "too large to store" (no value). requireAmount builds on leadingAmount and turns the missing
 * value into a thrown refusal.
 */
#include "shared/masters/AmountText.h"

#include "platform/db/SaveOutcome.h"
#include "platform/ui/TextNumbers.h"

namespace tervian::masters {

using db::Money;

std::optional<Money> leadingAmount(const QString& text) {
    const QString number = ui::leadingNumberText(text);
    if (number.isEmpty())
        return Money();
    bool ok = false;
    const Money amount = Money::fromString(number, &ok);
    // A sign or a point without digits is no number: 0, as an empty text.
    if (!ok && !Money::tooLarge(number))
        return Money();
    return ok ? std::optional<Money>(amount) : std::nullopt;
}

Money requireAmount(const QString& text) {
    const std::optional<Money> amount = leadingAmount(text);
    if (!amount)
        throw db::SaveRefused(Money::tooLargeMessage());
    return *amount;
}

QString plainAmountText(Money amount) {
    QString text = amount.toString();
    // Zeros go only after a decimal point: 12.50 becomes 12.5 and 3.00 becomes 3, while 1250 keeps
    // its last zero.
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

}  // namespace tervian::masters
