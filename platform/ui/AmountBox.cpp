#include "platform/ui/AmountBox.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVariant>

namespace tervian::ui {

namespace {
constexpr char Negative[] = "tervianAmountNegative";
constexpr char Required[] = "tervianAmountRequired";
constexpr char TooLarge[] = "tervianAmountTooLarge";
constexpr char NotAnAmount[] = "tervianAmountNotAnAmount";
constexpr char Marked[] = "tervianAmountBox";
constexpr char AmountColumns[] = "tervianAmountColumns";  // column -> negative allowed
}  // namespace

void makeAmountBox(QLineEdit& box, const AmountRule& rule) {
    box.setProperty(Marked, true);
    box.setProperty(Negative, rule.negativeAllowed);
    box.setProperty(Required, rule.required);
    box.setProperty(TooLarge, rule.tooLarge);
    box.setProperty(NotAnAmount, rule.notAnAmount);
    // Every text of these characters is acceptable to the validator, so that leaving the
    // box is never held back; more than one point is refused by the reading instead.
    const QString pattern = rule.negativeAllowed ? QStringLiteral("-?[0-9.]*") : QStringLiteral("[0-9.]*");
    box.setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), &box));
    box.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool isAmountBox(const QLineEdit& box) { return box.property(Marked).toBool(); }

db::TypedAmount readAmountBox(const QLineEdit& box) {
    if (box.property(Required).toBool() && box.text().trimmed().isEmpty())
        return {std::nullopt, QStringLiteral("Type the amount: the box is empty (type 0 for none)")};
    db::TypedAmount read =
        db::readTypedAmount(box.text(), box.property(Negative).toBool(), box.property(TooLarge).toString());
    const QString own = box.property(NotAnAmount).toString();
    if (!read.amount && read.refusal == db::notAnAmountMessage() && !own.isEmpty())
        read.refusal = own;
    return read;
}

db::Money amountIn(const QLineEdit& box) { return readAmountBox(box).amount.value_or(db::Money()); }

QLineEdit* refusedAmountBox(const QWidget& root, QString* refusal) {
    for (QLineEdit* box : root.findChildren<QLineEdit*>()) {
        if (!isAmountBox(*box) || !box->isEnabled() || box->isReadOnly() || !box->isVisibleTo(&root))
            continue;
        const db::TypedAmount read = readAmountBox(*box);
        if (read.amount)
            continue;
        if (refusal)
            *refusal = read.refusal;
        return box;
    }
    return nullptr;
}

void markAmountColumn(QTableWidget& grid, int column, bool negativeAllowed) {
    QVariantMap columns = grid.property(AmountColumns).toMap();
    columns.insert(QString::number(column), negativeAllowed);
    grid.setProperty(AmountColumns, columns);
}

RefusedCell refusedAmountCell(const QWidget& root) {
    for (QTableWidget* grid : root.findChildren<QTableWidget*>()) {
        const QVariantMap columns = grid->property(AmountColumns).toMap();
        if (columns.isEmpty() || !grid->isEnabled() || !grid->isVisibleTo(&root))
            continue;
        for (int row = 0; row < grid->rowCount(); ++row)
            for (auto it = columns.cbegin(); it != columns.cend(); ++it) {
                const int column = it.key().toInt();
                const QTableWidgetItem* cell = grid->item(row, column);
                if (!cell || grid->isColumnHidden(column) || !(cell->flags() & Qt::ItemIsEditable))
                    continue;
                const db::TypedAmount read = db::readTypedAmount(cell->text(), it.value().toBool());
                if (!read.amount)
                    return {grid, row, column, read.refusal};
            }
    }
    return {};
}

}  // namespace tervian::ui
