#pragma once

#include "platform/db/Money.h"

#include <QString>
#include <optional>

namespace tervian::db {

// An amount read as a user typed it: the amount, or the words that refuse the text.
struct TypedAmount {
    std::optional<Money> amount;
    QString refusal;
};

// The one reading of a typed amount: the whole text must be one ([+|-]digits[.digits],
// commas ignored, blanks around it); an empty text is 0. Refused, with what to change, is
// a text that is no amount, a negative one where negatives are not taken, and one beyond
// Money::MaxPaise (told with tooLarge, else Money::tooLargeMessage()). Never read as 0.
TypedAmount readTypedAmount(const QString& text, bool negativeAllowed = false, const QString& tooLarge = {});

QString notAnAmountMessage();
QString negativeAmountMessage();

}  // namespace tervian::db
