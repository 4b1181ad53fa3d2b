/*
 * Reads typed text as either an amount or a refusal message, checking first for blank text, then
 * for text that does not parse, and last for the sign.
 */
#include "platform/db/TypedAmount.h"

namespace tervian::db {

QString notAnAmountMessage() { return QStringLiteral("Type the amount in digits, with at most one decimal point"); }

QString negativeAmountMessage() {
    return QStringLiteral("An amount cannot be negative: type it without a minus sign");
}

TypedAmount readTypedAmount(const QString& text, bool negativeAllowed, const QString& tooLarge) {
    if (text.trimmed().isEmpty())
        return {Money(), {}};
    bool ok = false;
    const Money amount = Money::fromString(text, &ok);
    // A failed parse does not say why, so the text is asked again whether it was too large.
    if (!ok)
        return {std::nullopt, !Money::tooLarge(text) ? notAnAmountMessage()
                              : tooLarge.isEmpty()   ? Money::tooLargeMessage()
                                                     : tooLarge};
    if (amount < Money() && !negativeAllowed)
        return {std::nullopt, negativeAmountMessage()};
    return {amount, {}};
}

}  // namespace tervian::db
