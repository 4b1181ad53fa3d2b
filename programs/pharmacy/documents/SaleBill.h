#pragma once

// What the pharmacy's other documents know of a sales bill: the sales ledger, the units a
// line may hold, the bill's standing under its returns and receipts, the refusal of a
// change below what its returns paid back and the voucher of a return's refund. The sale
// itself (its save, change and removal) is the sales area's (sales/SalesRecords.h).

#include "platform/db/Money.h"
#include "runtime/Vouchers.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>
#include <vector>

namespace tervian::pharma {

// The ledger every sales bill credits.
constexpr qint32 SalesLedger = 37;

// The most units a line, a return or a batch can hold: the stock columns' range.
constexpr qint64 MaxUnits = 2147483647;
// The refusal of a quantity beyond MaxUnits.
QString unitsTooLargeMessage();

// The amount of a line: the price times its units, exactly; nothing beyond Money's range.
std::optional<db::Money> lineAmountOf(db::Money mrp, qint64 units);

// A stored bill as the documents on it see it, read inside a save under the returns'
// and receipts' locks: what it came to, what was paid on it at the counter and by
// receipts, and what its active returns took back and paid back (the rest of a return
// lowered what the bill owes).
struct BillStanding {
    qint32 salesCode = 0;
    qint16 yearCode = 0;
    QString patientType, ipNo;
    db::Money net, counter, dueReceived, returned, refunded;

    bool isInPatient() const { return patientType.trimmed() == QLatin1String("IP"); }
    // What stays paid on the bill: at the counter and by receipts.
    db::Money paid() const { return counter + dueReceived; }
    // What is still owed on the bill: its net less what was paid and what was returned
    // without being paid back.
    db::Money open() const { return net - counter - dueReceived - (returned - refunded); }
    // The bill's rules with what leans on it (docs/forms.md, "Rules of the sales
    // documents"): its returns paid back no more than stays paid on it ...
    bool paidBackWithinPaid() const { return refunded >= db::Money() && refunded <= paid(); }
    // ... and what was paid, with what the returns took off the due, stays within the
    // net; once the returns paid back all that was paid, what they took back beyond the
    // due was the bill's discount or round-off and is owed to nobody.
    bool settledWithinNet() const { return paid() <= net && (refunded == paid() || open() >= db::Money()); }
    // What a return of the value, added to the bill as it stands, pays back: what it takes
    // back beyond what is still owed, never more than stays paid and was not paid back yet.
    db::Money refundFor(db::Money value) const;
    // What a return of the value takes off what an "IP" bill stands for on its stay's
    // ledger: what it lowers the due by and what it pays back (both credited to the stay);
    // a value beyond both (a discount's or round-off's share) is owed to nobody.
    db::Money takenOffStayFor(db::Money value) const;
};

// The active bill of the login's company with the sums of its active returns (the return
// given by year and number left out); nothing when it is not there. A stored amount that
// cannot be read is an error.
std::optional<BillStanding> billStanding(qint32 salesCode, qint16 yearCode, qint32 exceptReturnNo = 0,
                                         qint16 exceptReturnYear = 0);

// What a return against a bill shows of it: its number and year, what it came to and what
// was left due, its date, its kind and its patient.
struct BillShown {
    qint32 salesCode = 0;
    qint16 yearCode = 0;
    db::Money totalAmt, dueAmt;
    QDateTime billDate;
    QString salesType, patientName;
    qint64 serial = 0;  // the bill's serial (Phtr_Sales.BillSerial), never another bill's; 0 for none
};

// The bill of the login's company in the year; nothing when it is not there.
std::optional<BillShown> billShown(qint32 salesCode, qint16 yearCode);

namespace SaleTexts {
// "Returns of this bill paid back 30.00: what stays paid on it cannot be less; remove the
// return first" (a bill made credit or paid less, a receipt lowered, moved or removed)
QString paidBack(db::Money refunded);
}  // namespace SaleTexts

// The narration of a sales return's voucher, and its lines: the sales ledger debited, the
// ledger of the bill's payer credited: cash with what was paid back, or the stay's of an
// "IP" bill with all the return took off the bill (takenOffStayFor), since the stay's
// ledger carries the bill's whole net (shared/accounts/StayAccount.h). Every return's
// share is worked out again by postReturnsOf whenever anything under the bill changes.
QString salesReturnNarration(qint32 returnNo);
std::vector<runtime::VoucherLine> refundVoucherLines(db::Money refund, qint32 payerLedger);
// Posts the voucher of a return whose header is written, of the amount to the payer, and
// stores its number there; the number.
qint32 postReturnVoucher(qint32 returnNo, qint16 yearCode, db::Money amount, qint32 payerLedger);

// What a return stands at once its bill's shares are worked out again: its part paid
// back and its voucher (0 for none).
struct ReturnShare {
    qint16 yearCode = 0;
    qint32 returnNo = 0;
    db::Money refund;
    qint32 vchNo = 0;
};

// Works out again what each active return of the bill took off it, in the order the
// returns were made, from the bill as it now stands, and posts their vouchers to match:
// the one rule of every save that changes anything under a bill (a return made, changed or
// removed, the bill's lines, discount or payer changed). On an "IP" bill nothing is handed
// over at the counter: each return's part paid back (Refundvalue) and its part taken off
// the stay (takenOffStayFor) are worked out again as if the returns were made now one
// after the other, so the stay's ledger holds what its final bill shows. On any other bill
// what a return paid back was cash handed over and stands; its voucher follows the bill's
// payer. `check` is given the bill's standing as worked out before anything is written,
// to refuse it. A voucher whose amount and payer stay is left as it is; one with nothing
// left to post is removed, one that now posts is made. Voucher work: call it last in the
// save, under the returns' locks (db::SaveRefused NoLedger for a stay without a ledger).
// The bill's returns as they now stand.
std::vector<ReturnShare> postReturnsOf(qint32 salesCode, qint16 yearCode, bool payerChanged = false,
                                       const std::function<void(const BillStanding&)>& check = {});

// One bill's amount on a customer receipt.
struct ReceiptAmount {
    qint32 salesCode = 0;
    qint16 salesYearCode = 0;
    db::Money amount;
};
// The credit lines of a receipt's voucher, one a ledger in the order of the bills: the
// sales ledger, which a bill credits with what it is paid; for an "IP" bill its stay's,
// which the bill charged with its whole net (shared/accounts/StayAccount.h). Read from the
// bills as they stand.
std::vector<runtime::VoucherLine> receiptCreditLines(const std::vector<ReceiptAmount>& amounts);
// The vouchers of the active receipts that name the bill posted again (a bill whose payer
// changed): each keeps its debit line, its credits follow its bills.
void repostReceiptsOf(qint32 salesCode, qint16 yearCode);

}  // namespace tervian::pharma
