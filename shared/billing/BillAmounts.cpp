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
