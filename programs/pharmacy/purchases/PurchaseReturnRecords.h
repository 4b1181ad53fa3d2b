#pragma once

#include "platform/db/Money.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "runtime/Vouchers.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tervian::pharma {

// The messages of a purchase return, as the user is told them.
namespace PurchaseReturnTexts {
inline const QString OverLine = QStringLiteral("Returned qty should less than or equal to purchase qty");
inline const QString OverLimit = QStringLiteral(" Return qty should not be greater than purchased qty");
inline const QString ZeroValue = QStringLiteral("Return value should not be equal to zero");
inline const QString NoPurchase = QStringLiteral("Record not found");
// A return that takes more off the purchase's bill than its payments and other returns
// leave of its net.
QString overBalance(db::Money taken, db::Money left);
}  // namespace PurchaseReturnTexts

// The kind of purchase a return is stored with: returns are made against direct purchases.
inline const QString DirectPurchaseKind = QStringLiteral("Direct");

// A purchase line as a return shows and stores it: packs of one batch at the purchase's
// rate and input VAT (per cent), with the units sent back. Quantities returned are units.
// What the purchase return window's Ret. Qty cells take: whole units up to 999,999,999
// (0: the line is not returned).
inline constexpr db::AmountRange PurchaseReturnQuantities = db::wholeUpTo(999999999, true);

struct PurchaseReturnLine {
    qint32 sno = 0;  // the line's number in the purchase
    qint32 itemCode = 0;
    QString itemName;  // read back, not stored
    QString batch;
    QDate expiryDate;
    qint32 packing = 0;
    qint32 receivedQty = 0, freeQty = 0;
    db::Money purchaseRate, inputVat, mrp;
    qint64 returnQty = 0;
    // Units of the line's drug and batch that the purchase's other returns sent back.
    qint64 alreadyReturned = 0;

    // The units bought, free ones left out: packing x received (received for packing 0).
    qint64 purchasedUnits() const;
    // What the user may still send back of the line.
    qint64 limit() const { return purchasedUnits() - alreadyReturned; }
};

// The purchase a return is made against, as the return shows it.
struct ReturnedPurchase {
    qint32 purchaseNo = 0;
    qint16 yearCode = 0;
    qint32 supplierCode = 0;
    QString supplierName;
    QString invoiceNo;
    QDate invoiceDate;
    qint16 transType = 1;  // 1 credit, anything else cash
    qint32 noOfItems = 0;
    QString discountOption;  // as stored
    db::Money discount, otherCharges, roundedOff;
    QString remarks;
    std::vector<PurchaseReturnLine> lines;  // the purchase's, in order, nothing returned
};

// A purchase return as it is saved, changed, deleted and read back.
struct PurchaseReturn {
    qint32 returnNo = 0;
    qint16 yearCode = 0;  // the year it was made in; 0 for a new return
    QDate returnDate;
    qint32 purchaseNo = 0;
    qint16 purchaseYearCode = 0;
    qint32 noOfItems = 0;
    db::Money returnValue;  // worked out from the lines by the save
    qint32 vchNo = 0;       // its voucher; 0 for none
    QString purchaseType = DirectPurchaseKind;  // read back; the save stores its purchase's kind
    QString remarks;
    std::vector<PurchaseReturnLine> lines;
};

// The return value of q units of a line: q x rate x (1 + VAT / 100) / packing (no division
// for packing 0), to the paisa, half away from zero; nothing when it does not fit.
std::optional<db::Money> returnValueOf(const PurchaseReturnLine& line, qint64 units);

// The purchase value of a line: received x rate, with its input VAT when that is above 0.
db::Money purchaseAmountOf(const PurchaseReturnLine& line);

// The narration of a return's voucher.
QString purchaseReturnNarration(qint32 returnNo);

// The goods' part of a return's value: the value less its share of the purchase's VAT
// (its VAT above 0 of its gross), which the return's voucher credits to input VAT.
db::Money returnedGoodsOf(db::Money value, const PurchaseFigures& purchase);

// What a return of the value takes off the purchase's bill after its earlier returns worth
// `before`: the difference of their running settledOf (what the header's Settledvalue and
// the voucher's debit to the supplier hold).
db::Money settledBy(db::Money value, db::Money before, const PurchaseFigures& purchase);

// The voucher of a return of the value, the purchase's earlier returns (by year and
// number) worth `before`, always balanced: the ledger the purchase was owed to (the
// supplier's, or cash 8 for a cash purchase) debited what the return takes off the bill
// (settledOf, the running share less the earlier returns'); the goods (33) and input VAT
// (55) credited the value in the shares the purchase posted them; the discount (57)
// debited and the charges (25) credited their running shares, so that the purchase sent
// back whole leaves nothing on any of its ledgers.
std::vector<runtime::VoucherLine> purchaseReturnVoucherLines(db::Money value, db::Money before,
                                                              const PurchaseFigures& purchase, qint32 debitLedger);

// Posts the vouchers of the purchase's active returns again, in their order, for its
// figures as they stand: the debit to the ledger it is now owed to, goods and VAT in the
// shares of its gross and VAT, the discount and charges shared from the first return on.
// As the last work of a change of the purchase or of one of its returns (it takes the
// voucher table).
void Repost_PurchaseReturnVouchers(qint32 purchaseNo, qint16 companyCode, qint16 yearCode,
                                   const PurchaseFigures& purchase, qint32 debitLedger);
// The discount option a return shows for the purchase's stored one: "Rs." or "%" as
// stored; otherwise, for a discount above 0, "Rs." above 30 and "%" up to 30; else none.
QString shownDiscountOption(const QString& stored, db::Money discount);

// The number the next return of the login's company and year is likely to get; the save
// takes it again under the lock.
qint32 nextPurchaseReturnNo();

// The purchase of the login's company with its lines; nothing when it is not there.
std::optional<ReturnedPurchase> Load_ReturnedPurchase(qint32 purchaseNo, qint16 yearCode);

// Sets each line's already-returned units: what the purchase's active returns (of any year)
// sent back of its drug and batch, the return given by number and year left out.
void countReturned(std::vector<PurchaseReturnLine>& lines, qint32 purchaseNo, qint16 purchaseYearCode,
                   qint32 exceptReturnNo = 0, qint16 exceptYearCode = 0);

// Save, change and delete each run in one transaction, under the purchase's and the return
// tables' locks, then the stock's. A save or change keeps the lines with units above 0,
// copies each from its purchase line, checks every drug and batch against what was bought
// less the other returns (OverLimit), works the value out (ZeroValue when it is 0) and
// takes the units out of the batch row of the drug, the purchase's supplier and the batch;
// a batch that no longer holds them refuses (naming drug and batch). Every refusal is a
// db::SaveRefused with the text to show; nothing is written then. Of the return the caller
// gives only the purchase, the lines' numbers and drugs (to find them), the units and the
// remarks count: the rest is the purchase's, its kind too.
//
// What a save or change takes off the purchase's bill (settledOf, the other returns'
// values counted first) must fit in its net amount less what is paid on it
// (PurchaseReturnTexts::overBalance).
//
// Each posts, changes or removes its "Purchase Return" voucher (purchaseReturnVoucherLines)
// as its last work, and a change or removal posts the later returns' again; a credit
// purchase from a supplier without a ledger refuses.
//
// A new return: the number under the lock, the purchase's number of items. Returns the
// number.
qint32 Save_NewPurchaseReturn(PurchaseReturn& purchaseReturn);

// A changed return: its units put back first, the lines replaced, the number of items the
// lines handed in. False when it is gone.
bool Update_PurchaseReturn(PurchaseReturn& purchaseReturn);

// Removes the return with its lines, its units put back first. False when it is not there.
bool Delete_PurchaseReturn(qint32 returnNo, qint16 yearCode);

// The return of the login's company in the year with its lines in order, each with what
// the purchase's other returns sent back.
std::optional<PurchaseReturn> Load_PurchaseReturn(qint32 returnNo, qint16 yearCode);

}  // namespace tervian::pharma
