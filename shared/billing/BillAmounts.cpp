#include "shared/billing/BillAmounts.h"

#include "shared/masters/AmountText.h"

namespace tervian::billing {

using db::Money;

QString twoDecimalText(Money amount) { return amount.toString(); }

QString plainNumberText(Money amount) { return masters::plainAmountText(amount); }

Money amountOfText(const QString& text) { return masters::requireAmount(text); }

QString serviceLineRefusal(int lineNo, const QString& type, Money count, Money amount) {
    const QString kind = type.trimmed().toUpper();
    // A line by amount keeps its Nos./Hourly cell empty, but a count it holds is a cell's.
    const db::AmountRange& counts =
        kind == QLatin1String("FIXED") || kind == QLatin1String("HOURLY") ? LineCounts : db::GridAmounts;
    if (QString why = counts.refusal(count, QStringLiteral("Line %1: the count").arg(lineNo)); !why.isEmpty())
        return why;
    return db::GridAmounts.refusal(amount, QStringLiteral("Line %1: the amount").arg(lineNo));
}

}  // namespace tervian::billing
