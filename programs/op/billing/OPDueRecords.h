#pragma once

#include "platform/db/AmountRange.h"
#include "platform/db/Money.h"
#include "platform/db/SaveOutcome.h"
#include "runtime/Vouchers.h"

#include <QDate>
#include <QString>
#include <optional>

namespace tervian::op {

// The message of a collection above what the bill still owes.
QString overCollectionMessage();
// The message of a collection on a bill that is no longer there as picked (removed, or
// its date or patient not the bill's).
QString billRemovedMessage();

// The amount collected: an amount box, more than 0.
inline constexpr db::AmountRange DueAmounts = db::BoxAmounts.aboveZero();

// A due collected on an out-patient bill (one OP_BillDueColl row).
struct OPDueEntry {
    qint32 entryNo = 0;
    QDate entryDate;
    qint16 yearCode = 0;  // the year of the collection
    qint32 billNo = 0;
    QDate billDate;
    qint32 patientCode = 0;
    // The bill's serial as the window picked it (OP_Billing.BillSerial), which no other bill
    // ever takes; 0 for a bill saved without one, found by number, date and patient alone.
    qint64 billSerial = 0;
    db::Money recvAmount;
    QString paymode = QStringLiteral("Cash");  // "Cash" or "Cheque"
    QString chequeNo, chequeDate, bankName, remarks;
    qint32 vchNo = 0;

    // The ledger debited with the amount, worked out by the save (the caller's is not
    // used): cash, or the bank ledger of a cheque (cash when there is none, which the
    // window tells before saving). Not stored.
    qint32 receiptLedger = 8;
    // Read with the entry for its display.
    QString patientName;
};

// A bill that still owes, as the due window shows it once picked in the bill search.
struct OPBillOwing {
    qint32 billNo = 0;
    QDate billDate;
    qint32 patientCode = 0;
    QString patientName;
    db::Money due;  // NetAmount less AmountRecvd and DueRecvd
    // The bill's serial (OP_Billing.BillSerial), which the collection's save holds the
    // bill to; 0 for a bill saved without one.
    qint64 billSerial = 0;
};
// The one read of a picked bill (the window's and the benchmark's): the active bill of the
// login's company with that number and year, with its patient's name, while it still
// owes a paisa or more; nothing for no such bill.
std::optional<OPBillOwing> OPBill_Due(qint32 billNo, qint16 yearCode);
// OPBill_Due's statement, which the benchmark's bare side sends as well: binds the bill's
// number, its year and the company; columns the bill's number, date, patient code,
// patient name, due and serial.
QString opBillDueStatement();
// The serial of the active bill of the login's company with that number and year; 0 for
// none (or a bill saved without one).
qint64 OPBill_Serial(qint32 billNo, qint16 yearCode);

// The entry a due collection's refusal goes back to, by its control's name.
namespace OPDueFields {
inline const QString Amount = QStringLiteral("txtAmtRec");
inline const QString Bill = QStringLiteral("txtBillno");
inline const QString Patient = QStringLiteral("txtPatientname");
}  // namespace OPDueFields

// The one save of a new due entry (the window's, the tests' and the benchmarks'): in a
// transaction of its own the amount is added to the bill's DueRecvd only while the bill
// (the one of the entry's serial when it has one: a bill removed and its number, date and
// patient taken again by another is told removed, billRemovedMessage),
// as the database holds it now, still owes at least that much, the entry is numbered
// under the numbering lock of OP_BillDueColl and written, and, as the save's last work,
// its receipt voucher (cash or bank debit, ledger 13 credit) is posted. An amount not
// above 0, or above the due, is refused (db::SaveRefused at the amount) and writes
// nothing. Returns the entry's number.
qint32 Save_NewOPDue(OPDueEntry& entry);

// Removes a due entry in a transaction of its own: its amount is taken back from the
// DueRecvd of its bill in the entry's company, and its receipt voucher is removed. False,
// writing nothing, when there is no such entry.
bool Delete_OPDue(qint32 entryNo);

// The entry with its patient's name.
std::optional<OPDueEntry> Load_OPDue(qint32 entryNo);

// The narration of a due entry's receipt voucher.
QString dueReceiptNarration(qint32 entryNo, qint32 billNo);

}  // namespace tervian::op
