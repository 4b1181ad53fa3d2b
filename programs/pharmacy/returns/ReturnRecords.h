#pragma once

#include "platform/db/AmountRange.h"
#include "platform/db/Money.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tervian::pharma {

// One returned line: whole units of one batch at the price of the bill line (or of the
// batch, without a bill).
struct ReturnLine {
    qint16 sno = 0;  // the line's row in the list the return was entered in
    qint32 itemCode = 0;
    QString itemName;  // read back, not stored
    QString batch;
    QDate expiryDate;
    qint64 soldQty = 0;  // without a bill: the quantity returned
    db::Money mrp;
    qint64 returnQty = 0;
    qint32 stockCode = 0;
};

// A sales return as it is saved, changed, deleted and read back. A return against a
// bill names the bill by number and year; one without a bill has bill number 0.
struct SalesReturn {
    qint32 returnNo = 0;
    qint16 yearCode = 0;  // the year the return was made in; 0 for a new return
    QDate returnDate;
    qint32 salesCode = 0;
    qint16 salesYearCode = 0;
    db::Money returnValue;  // without a bill: its net amount, as given
    QString remarks;        // without a bill: the patient's name
    std::vector<ReturnLine> lines;
    qint32 vchNo = 0;         // the voucher of what was paid back; 0 for none
    db::Money refundValue;    // the part of the value paid back; the rest lowered the bill's due
    // The bill as the window showed it, which a new return finds again by: its serial
    // (BillShown::serial, which no other bill has), its date and patient (a removed bill's
    // number, and on SQLite its second, may since name another bill). Not checked when
    // neither the date nor the serial is given.
    QDateTime shownBillDate;
    QString shownPatient;
    qint64 shownBillSerial = 0;

    bool againstBill() const { return salesCode > 0; }
};

// A bill line as the return against the bill shows it: what was sold and what other
// returns of the bill took back already of its batch and drug.
struct ReturnableLine {
    ReturnLine line;  // soldQty the bill line's quantity, returnQty 0
    qint64 alreadyReturned = 0;
    qint64 balance() const { return line.soldQty - alreadyReturned; }
};

// What the return window's Ret. Qty cells take: whole units up to 999,999 (0: the line is
// not returned).
inline constexpr db::AmountRange ReturnQuantities = db::wholeUpTo(999999, true);

// The return window's controls a save's refusal goes back to (db::SaveRefused::field):
// its lines and its value.
namespace ReturnFields {
inline const QString Lines = QStringLiteral("spDetails");
inline const QString Value = QStringLiteral("txtReturnAmt");
}  // namespace ReturnFields

// The refusals of a save, as the user is told them.
namespace ReturnTexts {
inline const QString OverBalance = QStringLiteral(" Return qty should not be greater than sold qty minux already returned qty");
inline const QString ZeroValue = QStringLiteral("Return value should not be equal to zero");
inline const QString NoBill = QStringLiteral("Record not found");
// A batch of a return without a bill that the stock no longer holds: "PARACETAMOL 500
// batch P1 was removed from the stock meanwhile: take it off the return".
QString batchGone(const QString& drug, const QString& batch);
inline const QString BillGone = QStringLiteral("The bill shown was removed or changed meanwhile: pick the bill again");
inline const QString CountedOn = QStringLiteral(
    "The bill's other returns were settled counting on this one: change or remove the later return first");
// "PARACETAMOL 500 batch P1 is valued at 10.00: enter its line again at that price" (a
// line's price that is not its bill line's, or without a bill its batch's)
QString pricedAt(const QString& drug, const QString& batch, db::Money mrp);
// "The return's value should be 99.50: its lines' amounts with the round-off"
QString valueShouldBe(db::Money value);
}  // namespace ReturnTexts

// The amount of a line: its quantity times its price; nothing when it does not fit.
std::optional<db::Money> returnAmountOf(qint64 qty, db::Money mrp);

// The value of a return against a bill: the sum of the amounts of its lines with a
// quantity above 0; nothing when it does not fit.
std::optional<db::Money> returnValueOf(const std::vector<ReturnLine>& lines);

// The number the next return of the login's company and year is likely to get; the
// number stored is taken again under the lock when it is saved.
qint32 nextReturnNo();

// The lines of the bill of the login's company in that year, in their order, each with
// the units of its batch and drug that the bill's other returns took back (the return
// being changed, given by number and year, left out). Empty when the bill is not there.
std::vector<ReturnableLine> returnableLines(qint32 salesCode, qint16 salesYearCode, qint32 exceptReturnNo = 0,
                                            qint16 exceptYearCode = 0);

// Saves a new return in one transaction: its number under the lock, the header, its lines
// with a quantity above 0 and the units put back into their batches. A return against a
// bill is checked there against what was sold less the bill's other returns (the bill
// found again by what the window showed), each line valued at its bill line's price, and
// its value is the sum of its lines. What the bill no longer owes is lowered first; what
// is left is paid back, never more than stays paid on the bill less what its returns paid
// back before, and posts a "Sales Return" voucher last (Dr sales 37, Cr cash 8, or the
// stay's ledger of an "IP" bill). A return without a bill is valued at its batches'
// prices with the half round-off and pays back its whole value. Refused
// (db::SaveRefused with the text to show), nothing written: a bill's
// stay with its final bill made, a price or value that is not the stored one, amounts
// beyond Money's range, quantities beyond MaxUnits. Returns the number.
qint32 Save_NewReturn(SalesReturn& salesReturn);

// Writes a changed return back: value, remarks and modifier, its lines replaced, the
// batches moved by the difference, its refund worked out again and its voucher changed,
// posted or removed to match; checked as a new one. Against a bill, the shares of the
// bill's other returns are worked out again with it (postReturnsOf). False when it is gone.
bool Update_Return(SalesReturn& salesReturn);

// Removes the return with its lines and voucher, works out the bill's other returns'
// shares again without it (postReturnsOf), and takes its units out of the batches
// again (db::SaveRefused when a batch no longer holds them, and on a stay whose final
// bill is made, or when the bill's later returns were settled counting on this one).
// False when it is not there.
bool Delete_Return(qint32 returnNo, qint16 yearCode);

// The return of the login's company in the year with its lines in order.
std::optional<SalesReturn> Load_Return(qint32 returnNo, qint16 yearCode);

}  // namespace tervian::pharma
