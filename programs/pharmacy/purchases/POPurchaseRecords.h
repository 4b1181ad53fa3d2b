#pragma once

#include "programs/pharmacy/purchases/PurchaseRecords.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tervian::pharma {

// A supplier's invoice for goods received against a purchase order: a purchase (its own
// number, company and year, each line naming the order line it receives on) and the
// order it receives against.
struct POPurchase : Purchase {
    qint32 orderNo = 0;
    qint16 orderCompanyCode = 0, orderYearCode = 0;
    bool active = true;  // false once deleted
};

// A line of an order as the purchase against it offers it.
struct OpenOrderLine {
    qint32 lineNo = 0;  // OrderLineno: the line for good, whatever its place in the order
    qint32 itemCode = 0;
    QString itemName;
    qint32 taxCode = 0;
    QVariant taxRate;  // the item's tax row's percentage; null without one
    qint64 orderQty = 0, receivedQty = 0;

    qint64 balance() const { return orderQty - receivedQty; }
};

// An order's head as a purchase against it takes it.
struct PurchaseOrderHead {
    qint32 orderNo = 0;
    qint16 companyCode = 0, yearCode = 0;
    QDate orderDate;
    qint32 supplierCode = 0;
    QString supplierName;
    qint32 ledgerCode = 0;  // the supplier's
    bool open = false;      // active and pending
};

// The order (number, company, year) with its supplier; nothing when there is none.
std::optional<PurchaseOrderHead> Load_PurchaseOrderHead(qint32 orderNo, qint16 companyCode, qint16 yearCode);

// The narration of the voucher of a purchase against an order.
QString poPurchaseNarration(qint32 purchaseNo);

// The lines of the purchase's order that it may still receive on, in their places: those
// with a balance, counting what the stored purchase itself received as open (its change
// takes that out first).
std::vector<OpenOrderLine> openOrderLines(const POPurchase& purchase);

// How many packs a line of the purchase as the form holds it may still receive on its
// order line: the order line's balance, plus what the stored purchase itself received on
// it (its change takes that out first), less what the purchase's other lines receive on
// it. `exceptLine` is the line being entered again (-1 for a new one).
qint64 receivableQty(const POPurchase& purchase, qint32 orderLineNo, int exceptLine);

// The refusal of a received quantity above the bound.
QString overOrderText(qint64 left);

// Whether an active purchase against an order other than the given one has the invoice
// number, of any supplier (in capitals).
bool poInvoiceTaken(const QString& invoiceNo, const Purchase& except);

// Saves a new purchase in one transaction: the number under the lock, header, lines, the
// receipts on their order lines checked under the order's lock, the order closed when
// nothing is left open on it, the stock, then the "Purchase" voucher.
// Returns the number. Refused (db::SaveRefused, nothing written) as checkPurchase refuses,
// for a line without its order line, an order no longer open, or a line above what its
// order line has left.
qint32 Save_NewPOPurchase(POPurchase& purchase);

// Writes a changed purchase back: its stored receipts come off the order first (which is
// pending again), header and lines are rewritten, the new receipts go on with the same
// checks, the order closes when nothing is left open, the stock moves by the difference
// and the voucher is rewritten in its own year. False when it is no longer there or was
// deleted.
bool Update_POPurchase(POPurchase& purchase);

// Marks the purchase deleted, keeping its header and lines: its receipts come off the
// order, which is pending again, its units leave the stock and its voucher is removed.
// False when it is not there or already deleted; refused (db::SaveRefused) when its units
// were sold.
bool Delete_POPurchase(qint32 purchaseNo, qint16 companyCode, qint16 yearCode);

// The stored purchase with its lines in order, deleted or not.
std::optional<POPurchase> Load_POPurchase(qint32 purchaseNo, qint16 companyCode, qint16 yearCode);

}  // namespace tervian::pharma
