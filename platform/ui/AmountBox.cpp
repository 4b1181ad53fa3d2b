/*
 * Keeps the rule for an amount box in dynamic properties of the QLineEdit itself, so that any code
 * holding the widget can read it back and no subclass is needed. makeAmountBox writes the rule;
 * readAmountBox applies it and picks the words of a refusal, and amountIn and refusedAmountBox
 * both read through it. Grids follow the same scheme with one map property, filled by
 * markAmountColumn and walked by refusedAmountCell.
 */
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
constexpr char Wording[] = "tervianAmountWording";

// The box's own wording of a refused text, kept by the box as a child.
class AmountWording : public QObject {
public:
    AmountWording(QLineEdit& box, std::function<QString(const QString&)> words)
        : QObject(&box), words(std::move(words)) {
        setObjectName(QString::fromLatin1(Wording));
    }
    std::function<QString(const QString&)> words;
};

// Goes by the object name among the direct children; the class has no Q_OBJECT macro, so the cast
// is a dynamic_cast and not a qobject_cast.
const AmountWording* wordingOf(const QLineEdit& box) {
    for (QObject* child : box.children())
        if (child->objectName() == QLatin1String(Wording))
            return dynamic_cast<const AmountWording*>(child);
    return nullptr;
}
}  // namespace

void makeAmountBox(QLineEdit& box, const AmountRule& rule) {
    box.setProperty(Marked, true);
    box.setProperty(Negative, rule.negativeAllowed);
    box.setProperty(Required, rule.required);
    box.setProperty(TooLarge, rule.tooLarge);
    box.setProperty(NotAnAmount, rule.notAnAmount);
    // Drops the wording of an earlier call, which wordingOf would otherwise still find; deleting
    // null does nothing.
    delete wordingOf(box);
    if (rule.notAnAmountOf)
        new AmountWording(box, rule.notAnAmountOf);
    // Every text of these characters is acceptable to the validator, so that leaving the
    // box is never held back; more than one point is refused by the reading instead.
    const QString pattern = rule.negativeAllowed ? QStringLiteral("-?[0-9.]*") : QStringLiteral("[0-9.]*");
    box.setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), &box));
    box.setAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool isAmountBox(const QLineEdit& box) { return box.property(Marked).toBool(); }

db::TypedAmount readAmountBox(const QLineEdit& box) {
    // Comes before the reader, which takes an empty text as 0; spaces alone count as empty here.
    if (box.property(Required).toBool() && box.text().trimmed().isEmpty())
        return {std::nullopt, QStringLiteral("Type the amount: the box is empty (type 0 for none)")};
    db::TypedAmount read =
        db::readTypedAmount(box.text(), box.property(Negative).toBool(), box.property(TooLarge).toString());
    // Just the general refusal is reworded: an amount, or a refusal in other words, goes out as
    // the reader gave it.
    if (read.amount || read.refusal != db::notAnAmountMessage())
        return read;
    if (const AmountWording* wording = wordingOf(box))
        read.refusal = wording->words(box.text());
    else if (const QString own = box.property(NotAnAmount).toString(); !own.isEmpty())
        read.refusal = own;
    return read;
}

db::Money amountIn(const QLineEdit& box) { return readAmountBox(box).amount.value_or(db::Money()); }

QLineEdit* refusedAmountBox(const QWidget& root, QString* refusal) {
    for (QLineEdit* box : root.findChildren<QLineEdit*>()) {
        // isVisibleTo asks whether the box would show once root does, so the check also works
        // before root itself is on the screen.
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
    // toMap gives a copy, so the changed map has to be stored again. The key is the column number
    // as text: marking column 3 twice leaves one entry "3" with the later rule.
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
                // A position with no item has no text to read and is passed over, unlike an empty
                // editable item, which goes to the reader.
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
