#pragma once

#include "platform/db/Money.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tervian::pharma {

// What the order window's boxes take: a quantity of six digits, a rate of ten characters;
// the boxes are made with these widths and the save refuses a line beyond them.
inline constexpr int OrderQuantityDigits = 6;
inline constexpr int OrderRateCharacters = 10;
inline constexpr db::AmountRange OrderQuantities = db::digitsBoxOf(OrderQuantityDigits);
inline constexpr db::AmountRange OrderRates = db::amountBoxOf(OrderRateCharacters);

// A drug line of a purchase order: packs ordered at a rate per pack.
struct OrderLine {
    qint32 lineNo = 0;  // the line's lasting number within its order; 0 until it is stored
    qint32 itemCode = 0;
    QString itemName;
    qint32 orderQty = 0;
    db::Money orderRate;
    qint32 receivedQty = 0;  // received against the line so far; only receipts move it

    db::Money amount() const { return db::Money::fromPaise(orderRate.paise() * orderQty); }
};

// A purchase order to a supplier as it is saved, changed, deleted and read back.
struct PurchaseOrder {
    qint32 orderNo = 0;
    qint16 companyCode = 0, yearCode = 0;  // the stored order's; 0 for a new one
    QDate orderDate;
    qint32 supplierCode = 0;
    QString remarks;
    bool pending = true;  // goods are still expected on one of its lines
    std::vector<OrderLine> lines;

    // The sum of the line amounts: what the order stores as its total.
    db::Money totalAmount() const;
};

namespace OrderTexts {
// A change of the supplier of an order that goods were received against.
inline const QString ReceivedSupplier =
    QStringLiteral("Goods are received against this order, its supplier cannot be changed");
}  // namespace OrderTexts

// Why a stored line cannot become the changed one, in the words the user is told: a line
// with goods received keeps its drug and at least the packs received. Empty when it can.
QString receiptRefusal(const OrderLine& stored, const OrderLine& changed);

// Why the order cannot be deleted (goods received against it, or a purchase that still
// names it); empty when it can.
QString orderDeleteRefusal(qint32 orderNo, qint16 companyCode, qint16 yearCode);

// The next order number of the login's company and year (shown; the save takes it again
// under the lock).
qint32 nextOrderNo();

// Save and change refuse (db::SaveRefused, nothing written) an order without supplier
// ("Invalid supplier") or lines ("Drug detail not found") and a line of no packs or of no
// rate; the total and the number of items are those of the lines.
//
// Saves a new order in one transaction under the login's company and year, its number
// taken under the lock. Returns the number.
qint32 Save_NewOrder(PurchaseOrder& order);

// Writes a stored order back with its lines, in the grid's order. A line keeps its
// lasting number and what was received against it; under the order's lock a change is
// refused that takes away a line with goods received, gives it another drug or orders
// fewer packs than were received, or gives the order another supplier while goods are
// received against it (OrderTexts::ReceivedSupplier). The order stays pending while a line has a balance.
// False when the order is no longer there.
bool Update_Order(PurchaseOrder& order);

// Removes an order with its lines. Refused when goods were received against it or a
// purchase still names it; false when it is not there.
bool Delete_Order(qint32 orderNo, qint16 companyCode, qint16 yearCode);

// The stored order with its lines in order.
std::optional<PurchaseOrder> Load_Order(qint32 orderNo, qint16 companyCode, qint16 yearCode);

}  // namespace tervian::pharma
