#pragma once

#include "platform/db/AmountRange.h"
#include "platform/db/Money.h"
#include "platform/db/SaveOutcome.h"
#include "runtime/Errors.h"
#include "runtime/Vouchers.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tervian::op {

// Payment modes of a bill, stored by their place in the bill type list.
enum PayType : qint16 { PayCash = 0, PayCredit = 1, PayCard = 2, PayChequeDD = 3 };

// One line of an out-patient bill: a service of the charges master. The caller gives the
// service picked, the count and, for an "INPUT" or "RANGE" service, the amount typed; the
// type, rate and minimum are what it showed, which the save holds against the master.
struct OPBillLine {
    qint32 chargesCode = 0;   // 0 or less: not a line (a row typed without a pick)
    QString chargesDesc;      // read with the line, not stored
    QString chargesType;      // "FIXED", "HOURLY", "INPUT" or "RANGE"
    db::Money minAmount;      // the range minimum of a "RANGE" service, else 0
    db::Money chargesAmt;     // the rate; the range maximum of a "RANGE" service
    db::Money noOfTimes;      // times or hours, two decimals
    db::Money lineAmount;     // worked out from the rate and count for "FIXED" and "HOURLY"
};

// The entry a bill's refusal goes back to, by its control's name.
namespace OPBillFields {
inline const QString Lines = QStringLiteral("sprDetails");
inline const QString Doctor = QStringLiteral("txtDoctor");
inline const QString Discount = QStringLiteral("txtDiscount");
inline const QString DiscountAmount = QStringLiteral("txtDiscountAmt");
inline const QString Received = QStringLiteral("txtAmountRec");
}  // namespace OPBillFields

// What a bill's save tells of a line whose service is no longer what the window showed,
// or is gone from the charges master.
QString serviceChangedRefusal(const QString& service);
QString serviceRemovedRefusal(const QString& service);
// A service of the in-patients only, which the window does not offer, on a bill.
QString inPatientServiceRefusal(const QString& service);
// The window's words for an amount of a "RANGE" service outside its range.
QString outOfRangeMessage(db::Money low, db::Money high);

// An out-patient bill as it is saved and read back.
struct OPBill {
    qint32 billNo = 0;
    QDate billDate;
    qint32 patientCode = 0;
    qint32 doctorCode = 0;
    db::Money totalAmt;          // worked out from the lines at save
    db::Money discountPercent;   // the percentage, two decimals (12.50 is 12.5 %)
    db::Money discountAmount;    // typed; worked out from the percentage when one is given
    db::Money netAmount;         // worked out at save
    db::Money amountRecvd;
    db::Money dueRecvd;          // collected later; never written by the bill
    qint16 payType = PayCash;
    QString chequeCardNo;
    QString otherDetails;
    QString remarks;
    qint32 vchNo = 0;
    std::optional<qint16> discountType;
    std::vector<OPBillLine> lines;

    // The ledger debited with the amount received, worked out by the save (the caller's
    // is not used): cash, or the bank ledger of a card or cheque payment (cash when there
    // is none, which the window tells before saving). Not stored.
    qint32 receiptLedger = 8;

    // Read with the bill for its display.
    QString patientName, age, gender, doctorName;
};

// The sum of the line amounts, exact to the paisa; nothing when it leaves the range of
// an amount.
std::optional<db::Money> fnCalcTotal(const std::vector<db::Money>& lineAmounts);

// What the discount fields come to.
struct NetFigures {
    db::Money discountAmount;
    db::Money net;
    db::Money due;
};
// With a percentage above 0 the discount is that share of the total, rounded to a whole
// unit (a half to the even neighbour) but never above the total; otherwise the typed
// discount stands. The net is
// the total less the discount, the due the net less what was received.
NetFigures fnCalcNet(db::Money total, db::Money percent, db::Money typedDiscount, db::Money received);

// Why a bill cannot be saved as it stands, and the entry that holds the fault; an empty
// message when it can: a line's count or amount outside its grid cell's range
// (billing::serviceLineRefusal) or a total beyond the range first, each with its own
// message, then the figures worked out from the lines (a negative discount as such).
struct BillCheck {
    QString message;
    QString field;
};
BillCheck checkBill(const OPBill& bill);
// The message of checkBill alone.
QString billRefusal(const OPBill& bill);

// Works the total, discount and net out from the lines and the percentage (or the
// discount typed), as they are saved.
void settleFigures(OPBill& bill);

// The one save of a new bill (the window's, the tests' and the benchmarks'): in a
// transaction of its own it takes the next number under the numbering lock of
// OP_Billing, reads the lines' services from the charges master under a share lock on
// their rows, writes the bill and its lines and, as its last work, its receipt voucher
// (whose number the bill is given). Each line's type, rate and minimum are the master's
// (a line showing others, or naming a service gone from the master, is refused), its
// amount the rate times the count for "FIXED" and "HOURLY", the amount typed for the
// others (within the range for "RANGE"); the figures are worked out from the lines. A
// bill refused throws db::SaveRefused and leaves nothing. Returns the number.
qint32 Save_NewOPBill(OPBill& bill);

// Writes a changed bill back inside the caller's transaction: amounts, payment,
// remarks, lines and the voucher's header and lines. Patient, doctor, date, shift and
// voucher number stay as saved. The lines are priced as Save_NewOPBill prices them,
// except that a line kept exactly as the bill stored it stays though its service was
// repriced since. False when the bill is no longer there; a bill on which dues were
// collected throws BillHasDues.
bool Update_OPBill(OPBill& bill);

// Why a bill with dues collected on it is not removed.
QString billWithDuesRefusal();

// A change or removal refused inside its save because dues were collected on the bill
// (at another counter, after the window looked); its description is what the user is told.
class BillHasDues : public db::SaveRefused {
public:
    explicit BillHasDues(const QString& why) : SaveRefused(why) {}
};

// Removes the bill, its lines and its receipt voucher inside the caller's transaction.
// False when the bill is no longer there; a bill with active dues collected on it
// throws BillHasDues with billWithDuesRefusal().
bool Delete_OPBill(qint32 billNo);

// The bill of the login's company and year with its lines in line order.
std::optional<OPBill> Load_OPBill(qint32 billNo);

// True when dues were collected on the bill of the login's company and year (only
// entries still active when activeOnly).
bool OPBill_HasDues(qint32 billNo, const QDate& billDate, bool activeOnly);

// The narration of a bill's receipt voucher.
QString receiptNarration(qint32 billNo);

}  // namespace tervian::op
