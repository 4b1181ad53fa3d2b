#include "shared/billing/BillAmounts.h"

#include "shared/masters/AmountText.h"

namespace tervian::billing {

using db::Money;

QString twoDecimalText(Money amount) {
    QString text = amount.toString();
    if (text.startsWith(QLatin1String("0.")))
        text.remove(0, 1);
    else if (text.startsWith(QLatin1String("-0.")))
        text.remove(1, 1);
    return text;
}

QString plainNumberText(Money amount) { return masters::plainAmountText(amount); }

Money amountOfText(const QString& text) { return masters::requireAmount(text); }

}  // namespace tervian::billing
