#pragma once

#include "platform/db/Money.h"

#include <QString>
#include <optional>

namespace tervian::masters {

// The amount a typed text begins with, 0 for none (blanks skipped, "12.5kg" is 12.50);
// nothing when that number lies beyond the amounts that can be stored.
std::optional<db::Money> leadingAmount(const QString& text);
// The same for a reader that has no way to refuse: an amount beyond the range is
// refused (db::SaveRefused) with the message of Money::tooLargeMessage, never read as 0.
db::Money requireAmount(const QString& text);
// An amount as plain number text, no decimals added (1250, 12.5).
QString plainAmountText(db::Money amount);

}  // namespace tervian::masters
