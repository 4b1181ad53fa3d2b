/*
 * Builds the charge type box with its amount boxes and carries their contents from a stored row to
 * the window and on to the column values of a save. The type drives the rest: layOut hides the
 * boxes that do not belong to it, and fault goes by that hidden state to choose which amounts to
 * check. values reads all three boxes, hidden or not, so fault and trimHidden have to come before
 * it.
 */
#include "shared/masters/ChargeAmounts.h"

#include "platform/ui/AmountBox.h"
#include "platform/ui/Layout.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/AmountText.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

namespace tervian::masters {

using db::Money;

namespace {

// A box's amount once the checks have passed it: they refuse one that is no amount first.
Money amountIn(const QLineEdit* box) { return ui::amountIn(*box); }

}  // namespace

ChargeAmounts::ChargeAmounts(QWidget& owner, ui::FieldRows& fields) {
    cboType = new QComboBox(&owner);
    cboType->setObjectName(QStringLiteral("cboType"));
    // The last two items are the constants that the layout, the checks and the trimming compare
    // with; another spelling here would switch those rules off.
    cboType->addItems({QStringLiteral("Fixed"), QStringLiteral("Hourly"), TypeInput, TypeRange});
    txtMinval = entryBox(&owner, QStringLiteral("txtMinval"), 7);
    txtAmount = entryBox(&owner, QStringLiteral("txtAmount"), 7);
    txtMaxval = entryBox(&owner, QStringLiteral("txtMaxval"), 7);
    // A negative amount is the charge type's to refuse (an input charge may be one).
    for (QLineEdit* box : {txtMinval, txtAmount, txtMaxval})
        ui::makeAmountBox(*box, {.negativeAllowed = true});
    lblAmount = new QLabel(QStringLiteral("Charges amount"), &owner);
    lblAmount->setObjectName(QStringLiteral("lblAmount"));
    lblMax = new QLabel(QStringLiteral("Max"), &owner);
    lblMax->setObjectName(QStringLiteral("lblMax"));

    // The minimum and the amount share one place and one label.
    auto* amountsBox = new QWidget(&owner);
    auto* amounts = new QHBoxLayout(amountsBox);
    amounts->setContentsMargins(0, 0, 0, 0);
    amounts->addWidget(txtMinval);
    amounts->addWidget(txtAmount);
    amounts->addWidget(lblMax);
    amounts->addWidget(txtMaxval);
    fields.add(QStringLiteral("Charges Type"), cboType);
    fields.add(lblAmount, amountsBox);
    // Qt passes over hidden boxes when tabbing, so this one chain serves both layouts: from the
    // type to the minimum for a range, to the amount otherwise.
    QWidget::setTabOrder(cboType, txtMinval);
    QWidget::setTabOrder(txtMinval, txtAmount);
    QWidget::setTabOrder(txtAmount, txtMaxval);
}

// Any type other than Range, even a blank one, gets the single amount box.
void ChargeAmounts::layOut(const QString& type, Label label) {
    const bool range = type.trimmed() == TypeRange;
    txtAmount->setHidden(range);
    txtMinval->setHidden(!range);
    txtMaxval->setHidden(!range);
    lblMax->setHidden(!range);
    if (range)
        lblAmount->setText(label == Label::Chosen ? QStringLiteral("Min Range") : QStringLiteral("Min. range"));
    else
        lblAmount->setText(QStringLiteral("Charges amount"));
}

void ChargeAmounts::show(const QSqlQuery& row) {
    const QString type = row.value(QStringLiteral("ChargesType")).toString();
    // The items of the list carry no blanks, so a stored type padded with them is trimmed before
    // it is selected.
    cboType->setCurrentText(type.trimmed());
    txtAmount->setText(plainAmountText(Money::fromVariant(row.value(QStringLiteral("ChargesAmount")))));
    txtMinval->setText(plainAmountText(Money::fromVariant(row.value(QStringLiteral("MinRange")))));
    txtMaxval->setText(plainAmountText(Money::fromVariant(row.value(QStringLiteral("MaxRange")))));
    layOut(type, Label::Shown);
}

void ChargeAmounts::clearAmounts() {
    for (QLineEdit* box : {txtMinval, txtAmount, txtMaxval})
        box->clear();
}

// isHidden tells what layOut set and stays false for a box whose window is merely not on screen;
// isVisible would skip the checks there.
std::optional<ChargeAmounts::Fault> ChargeAmounts::fault(const QString& maximumBelowMinimum) const {
    const QString type = cboType->currentText().trimmed();
    if (type.isEmpty())
        return Fault{QStringLiteral("Charges type should not be blank"), cboType};
    for (QLineEdit* box : {txtAmount, txtMinval, txtMaxval}) {
        const db::TypedAmount read = ui::readAmountBox(*box);
        if (!box->isHidden() && !read.amount)
            return Fault{read.refusal, box};
    }
    // An Hourly charge of 0 stops here, while an Input charge of 0 or -50 passes.
    if (!txtAmount->isHidden() && type != TypeInput && amountIn(txtAmount) <= Money())
        return Fault{QStringLiteral("Enter valid charges amount "), txtAmount};
    // A range may start at 0 but must end above it: 0 to 100 passes, 0 to 0 stops at the maximum.
    // Equal ends such as 50 to 50 pass.
    if (!txtMinval->isHidden() && amountIn(txtMinval) < Money())
        return Fault{QStringLiteral("Enter valid minimum amount "), txtMinval};
    if (!txtMaxval->isHidden() && amountIn(txtMaxval) <= Money())
        return Fault{QStringLiteral("Enter valid maximum amount "), txtMaxval};
    // A range whose maximum lies below its minimum admits no amount at all.
    if (!txtMaxval->isHidden() && amountIn(txtMinval) > amountIn(txtMaxval))
        return Fault{maximumBelowMinimum, txtMaxval};
    return std::nullopt;
}

// Someone who typed 100 to 500 for Range and then switched to Fixed still has both numbers in the
// hidden boxes, where fault does not look; without this step they would be stored.
void ChargeAmounts::trimHidden() {
    if (cboType->currentText().trimmed() == TypeRange) {
        txtAmount->clear();
    } else {
        txtMinval->clear();
        txtMaxval->clear();
    }
}

// The amount columns are written whatever the type, so after a change of type the old type's
// amounts are overwritten.
QList<ColumnValue> ChargeAmounts::values() const {
    return {{QStringLiteral("ChargesType"), cboType->currentText()},
            {QStringLiteral("ChargesAmount"), amountIn(txtAmount).toVariant()},
            {QStringLiteral("MinRange"), amountIn(txtMinval).toVariant()},
            {QStringLiteral("MaxRange"), amountIn(txtMaxval).toVariant()}};
}

}  // namespace tervian::masters
