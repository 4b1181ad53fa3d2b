#pragma once

#include "platform/db/Money.h"

#include <QString>

namespace tervian::billing {

// The amounts of the bill windows as their boxes and grids show and read them.

// A whole amount in the bill's two-decimal form: no thousands separators, a leading
// minus, a zero before the point under 1 ("0.50", "0.00": a bare ".00" reads as a
// fault or a cut-off figure at the counter).
QString twoDecimalText(db::Money amount);
// An amount as plain number text (1250, 12.5).
QString plainNumberText(db::Money amount);
// The amount a box or cell text begins with, 0 for none; one beyond the range is
// refused as masters::requireAmount refuses it.
db::Money amountOfText(const QString& text);

}  // namespace tervian::billing
