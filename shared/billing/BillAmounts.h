#pragma once

#include "platform/db/AmountRange.h"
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

// The count of a service line by count ("FIXED", "HOURLY") in a charge bill's grid (the
// out-patient bill's and the stay's): a Nos./Hourly cell, more than 0, since a line of no
// count is no service given. Its amount is an Amount cell (db::GridAmounts).
inline constexpr db::AmountRange LineCounts = db::GridAmounts.aboveZero();

// Why a service line of a charge bill cannot be saved: its count (more than 0 for a line
// by count) or its amount outside its cell's range, "Line 2: the count must be more than 0";
// empty when it can.
QString serviceLineRefusal(int lineNo, const QString& type, db::Money count, db::Money amount);

}  // namespace tervian::billing
