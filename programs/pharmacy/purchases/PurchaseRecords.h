#pragma once

#include "platform/db/AmountRange.h"
#include "platform/db/Money.h"
#include "platform/db/SaveOutcome.h"
#include "platform/db/Transaction.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "runtime/Vouchers.h"

#include <QDate>
#include <QString>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

class QSqlQuery;

namespace tervian::pharma {

// The ledgers of a purchase voucher besides cash and the supplier's own.
namespace PurchaseLedger {
constexpr qint32 Goods = 33;
constexpr qint32 InputVat = 55;
constexpr qint32 Charges = 25;  // other charges and rounding
constexpr qint32 Discount = 57;
}  // namespace PurchaseLedger

// The worked-out figures of a line: input VAT value, item total (with that VAT), the VAT
// payable in its MRP and the sales rate of one unit.
struct LineFigures {
    db::Money inputVatValue, itemTotal, vatPayable, outputVatValue, salesRate;
    bool withinRange = true;  // false when a figure lies beyond Money's range (it is then 0)
};

// A purchase's and its returns' VAT figures and values go to the paisa, a half away from
// zero, as the supplier's invoice works them out.
constexpr db::Money::Rounding PurchaseRounding{db::Money::Half::AwayFromZero, 1};

// The most units a batch row holds: the stock column is a 32-bit integer on both engines.
constexpr qint64 MaxStockUnits = 2'147'483'647;

// The refusals of a purchase that others stand on, as the user is told them.
namespace PurchaseTexts {
// A line the purchase's returns sent back units of, taken below them (or away).
QString returnedBelow(const QString& drug, const QString& batch, qint64 units);
// Payments on the bill: a change below them, to cash, to another supplier, or a removal.
QString paidOn(db::Money paid);
// Returns of the bill, with or without payments, that a change takes its net amount below.
QString settledOn(db::Money paid, db::Money returned);
inline const QString ReturnedRemoval =
    QStringLiteral("Goods of this purchase were returned to the supplier; remove the return first");
inline const QString ReturnedSupplier =
    QStringLiteral("Goods of this purchase were returned to the supplier; its supplier cannot change");
inline const QString NetBelowZero = QStringLiteral("Net amount should not be less than zero");
inline const QString DiscountBelowZero = QStringLiteral("Discount should not be less than zero");
inline const QString DiscountOverAll = QStringLiteral("Discount percentage should not be more than 100");
inline const QString ChargesBelowZero = QStringLiteral("Other charges should not be less than zero");
inline const QString UnitsBeyondStock =
    QStringLiteral("The units of a line are more than a batch of the stock can hold, Please check");
}  // namespace PurchaseTexts

// A stored amount read back: refused in words (db::SaveRefused) when it is no
// amount or lies beyond Money's range, never taken as 0.
db::Money storedAmount(const QVariant& value);

// What the active payments of the login's company paid on a bill: a direct purchase, or
// one against an order.
db::Money paidOnBill(bool againstOrder, qint32 billNo, qint16 companyCode, qint16 yearCode);
// What the active returns of a bill took back (their stored values), the return given by
// its year and number left out. Returns are made against direct purchases only (their
// header refers to the direct purchase's row), so a bill against an order has none.
db::Money returnedOnBill(bool againstOrder, qint32 billNo, qint16 companyCode, qint16 yearCode,
                         qint16 exceptReturnYear = 0, qint32 exceptReturnNo = 0);


// A drug line of a purchase: packs of one batch, rate and MRP per pack, VATs in per cent.
struct PurchaseLine {
    qint32 sno = 0;  // its number in the stored purchase, which returns name; set by the save
    qint32 itemCode = 0;
    QString itemName;
    QString batch;
    QDate expiryDate;
    qint32 packing = 0;
    qint32 receivedQty = 0;
    qint32 freeQty = 0;
    db::Money purchaseRate, inputVat, mrp, outputVat;
    qint32 orderLineNo = 0;  // the order line a purchase against an order receives on; 0 for none

    LineFigures figures() const;
    qint64 units() const { return StockRecords::unitsOf(receivedQty, freeQty, packing); }
};

// The line's figures, received quantity Q, rate R, MRP M, input VAT i: V = Q x R x i / 100,
// item total Q x R + V, VAT payable M x Q - M x Q / (1 + i / 100) - V, each to the paisa
// (half away from zero); output VAT value and sales rate only when Q and the packing are
// not 0.
LineFigures lineFigures(qint64 qty, db::Money rate, db::Money mrp, db::Money inputVat, db::Money outputVat,
                        qint64 packing);

// What the purchase windows' boxes take, by the characters they hold: the packing, the
// quantities received and free of six digits, a rate, an M.R.P, the discount and the
// other charges of ten characters, a VAT of six, the rounding of eight with its sign. The
// boxes are made with these widths and a save refuses a value beyond them.
namespace PurchaseBoxes {
inline constexpr int QuantityDigits = 6;
inline constexpr int AmountCharacters = 10;
inline constexpr int VatCharacters = 6;
inline constexpr int RoundingCharacters = 8;
inline constexpr db::AmountRange Quantities = db::digitsBoxOf(QuantityDigits);
inline constexpr db::AmountRange Amounts = db::amountBoxOf(AmountCharacters);
inline constexpr db::AmountRange Vats = db::amountBoxOf(VatCharacters);
inline constexpr db::AmountRange Roundings = db::amountBoxOf(RoundingCharacters, true);
}  // namespace PurchaseBoxes

// The discount options of a purchase.
inline const QString DiscountAmount = QStringLiteral("Rs.");
inline const QString DiscountPercent = QStringLiteral("%");

// A direct purchase as it is saved, changed, deleted and read back.
struct Purchase {
    qint32 purchaseNo = 0;
    qint16 companyCode = 0, yearCode = 0;  // the stored purchase's; 0 for a new one
    QString paymentType = QStringLiteral("Credit");  // "Credit" or "Cash"
    qint32 supplierCode = 0;
    QString invoiceNo;
    QDate invoiceDate, dueDate, entryDate;
    QString discountOption;  // "Rs.", "%" or empty
    db::Money discount, otherCharges, roundedOff;
    db::Money grossAmount, vatAmount, netAmount;  // the totals the save stores
    QString remarks;
    qint32 vchNo = 0;
    std::vector<PurchaseLine> lines;

    bool isCash() const { return paymentType.trimmed().toUpper() == QLatin1String("CASH"); }
    qint16 transType() const { return isCash() ? 2 : 1; }
};

// What a direct purchase posted, as its returns share it: the gross (the lines' totals with
// their VAT), the VAT, the discount, the other charges with the rounding, and the net.
struct PurchaseFigures {
    db::Money gross, vat, discount, charges, net;
};
PurchaseFigures figuresOf(const Purchase& purchase);
// The figures of a stored header: its discount is what its gross and charges leave above
// its net, whichever way it was entered.
PurchaseFigures storedFigures(db::Money gross, db::Money vat, db::Money charges, db::Money net);

// What the purchase's returns take off the supplier's bill once their values (rate and
// VAT, as the lines price them) come to `returned`: the values less their share of the
// discount, plus their share of the charges (shares of the gross, to the paisa, half away
// from zero), so that the whole purchase sent back comes to its net.
db::Money settledOf(const PurchaseFigures& purchase, db::Money returned);

// Refuses a change of a bill that payments and returns stand on: with payments, its
// removal (no new figures), a switch to cash or another supplier (PurchaseTexts::paidOn);
// with either, a net amount below what is paid on it and what its returns take off it at
// its new figures (settledOf; paidOn, settledOn).
// Read under the bill's own table lock, which a payment waits for (it locks the rows of
// the bills it pays) and a return takes first.
void refuseBelowPayments(bool againstOrder, qint32 billNo, qint16 companyCode, qint16 yearCode,
                         qint32 storedSupplier, const Purchase* changed);

// The discount amount: the figure for "Rs.", gross x figure / 100 for "%", else none.
db::Money discountOf(const Purchase& purchase);

// Sets gross (the lines' item totals), VAT (their VAT payable) and net (gross + other
// charges - discount + rounded off) from the lines and the header's figures. False (the
// totals then 0) when a line, a sum or the voucher's figures leave Money's range.
bool workOutTotals(Purchase& purchase);

// The narration of a purchase's voucher.
QString purchaseNarration(qint32 purchaseNo);

// The voucher amount: gross + other charges + rounded off.
db::Money voucherAmountOf(const Purchase& purchase);

// Adds a line debiting the amount to the ledger, crediting it when below 0; none for 0.
void debitSigned(std::vector<runtime::VoucherLine>& lines, qint32 ledger, db::Money amount);

// The voucher lines, always balanced: goods (gross less VAT) and VAT debited, other
// charges with rounding debited (credited when below 0), the discount credited, the net
// credited to the payable ledger (cash 8 or the supplier's).
std::vector<runtime::VoucherLine> purchaseVoucherLines(const Purchase& purchase, qint32 payableLedger);

// The next purchase number of the login's company and year (shown; the save takes it again
// under the lock).
qint32 nextPurchaseNo();

// Whether another stored purchase of the supplier has the invoice number (in capitals).
bool invoiceTaken(qint32 supplierCode, const QString& invoiceNo, const Purchase& except);

// The pieces the purchase against an order shares with the direct purchase.
//
// Refuses a purchase without supplier ("Invalid supplier") or lines ("Drug detail not
// found"), a line the purchase window would refuse (packs, rate, MRP, VATs) or with more
// units than a batch holds, a discount or other charges below 0 or a discount above 100 %,
// then works its totals out from the lines, so that what is stored is what the lines make
// (refused with Money::totalTooLargeMessage() beyond Money's range), and refuses a net
// amount below 0.
void checkPurchase(Purchase& purchase);
// Shares the supplier's row and the drugs' rows (by code, each named as the caller shows
// it) until the save ends, so that neither is removed under it, and refuses one that is
// gone already, naming it and what to do on the document ("purchase", "order"). Taken
// first, before the document's tables: a master's removal takes its row before it looks
// for the rows that name it.
void lockPurchaseMasters(db::Transaction& unit, qint32 supplierCode,
                         const std::vector<std::pair<qint32, QString>>& drugs, const QString& document);
// The ledger the net is owed to: cash 8, or the supplier's own; a credit purchase from a
// supplier without one is refused rather than posted to no ledger.
qint32 payableLedgerOf(const Purchase& purchase);
// Invoiceno, Invoicedt, Suppliercode, Transtype, Noofitems, Grossamount, DiscountIsrs,
// Discount, Othercharges, Roundedoff, Netamount, Vatamount, Paystatus, Duedate, Remarks.
QVariantList purchaseHeaderValues(const Purchase& purchase);
// A stored header read back: its first columns are these, in this order.
extern const QString PurchaseHeaderColumns;
void readPurchaseHeader(const QSqlQuery& row, Purchase& purchase);
// A stored line read back from its lines table "d" joined with Phma_Item "i": its first
// columns are these, in this order.
extern const QString PurchaseLineColumns;
PurchaseLine readPurchaseLine(const QSqlQuery& row);
// A line's values for its lines table: the purchase's company, year and number, the line
// number, Itemcode, Batchno, Expirydate, Packing, ReceivedQty, FreeQty, Prate, MRP,
// InputVat, Outputvat.
QVariantList purchaseLineValues(const Purchase& purchase, qint32 sno, const PurchaseLine& line);
// Moves the batch stock from what the stored lines received (from their supplier) to what
// the new ones receive, by the difference of each batch: the units that go out first, then
// those that come in. Takes the stock lock.
void movePurchaseStock(const std::vector<PurchaseLine>& storedLines, qint32 storedSupplier,
                       const std::vector<PurchaseLine>& newLines, qint32 newSupplier);

// Save and change work the totals out from the lines first (workOutTotals) and refuse a
// purchase without supplier ("Invalid supplier") or lines ("Drug detail not found"), a
// line without received packs or with negative ones, and, under the header lock, an
// invoice number the supplier has on another purchase.
//
// Saves a new purchase in one transaction: the number under the lock, header, lines and
// their stock, then the "Purchase" voucher. Returns the number. Refused
// (nothing written) for a credit purchase from a supplier without a ledger.
qint32 Save_NewPurchase(Purchase& purchase);

// Writes a changed purchase back with its voucher and lines; the stock moves by the
// difference between the stored and the new lines. False when it is no longer there.
bool Update_Purchase(Purchase& purchase);

// Removes the purchase with its lines and voucher and takes its units out of the stock.
// False when it is not there; refused (db::SaveRefused) when its units were sold.
bool Delete_Purchase(qint32 purchaseNo, qint16 companyCode, qint16 yearCode);

// The stored purchase with its lines in order.
std::optional<Purchase> Load_Purchase(qint32 purchaseNo, qint16 companyCode, qint16 yearCode);

}  // namespace tervian::pharma
