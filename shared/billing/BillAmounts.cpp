#include "shared/billing/BillAmounts.h"

#include "shared/masters/AmountText.h"

namespace tervian::billing {

using db::Money;

QString twoDecimalText(Money amount) { return amount.toString(); }

QString plainNumberText(Money amount) { return masters::plainAmountText(amount); }

Money amountOfText(const QString& text) { return masters::requireAmount(text); }

}  // namespace tervian::billing
