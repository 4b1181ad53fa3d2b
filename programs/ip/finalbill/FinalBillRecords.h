#pragma once

#include "platform/db/AmountRange.h"
#include "platform/db/Database.h"
#include "programs/ip/billstatus/ChargeGathering.h"
#include "shared/accounts/StayAccount.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace tervian::ip {

// How the window gathered a stay's lines: a save gathers again the same way, under its
// locks, and refuses the bill when the charges or receipts have changed meanwhile.
struct StayGathering {
    bool withBedDays = true;
    QDateTime at;
    std::vector<FinalBillLine> lines;
};

// The final bill of an admission as it is saved and read back. `lines` are the rows of
// the bill grid: the stay's lines (a negative kind), which the save takes from the stay
// itself, and the rows the user typed below them; a typed row without a description is
// not kept and must carry no amount.
struct FinalBill {
    qint32 billNo = 0;
    qint16 yearCode = 0;
    QDate billDate;
    qint32 patientCode = 0;
    qint32 bedCode = 0;
    QString ipNo;
    QDateTime admittedAt;
    QString remarks;
    std::vector<FinalBillLine> lines;
    // The gathering shown when the lines were gathered for this save; none for a saved
    // bill changed without gathering again.
    std::optional<StayGathering> gathered;
    qint32 vchNo1 = 0;  // the journal
    qint32 vchNo2 = 0;  // the collection's receipt voucher; 0 while uncollected
    // IP_FinalBill.BillSerial, which no other bill ever takes (a removed bill's number is
    // given again to the stay's next bill).
    qint64 billSerial = 0;

    // Worked out from the lines at save.
    db::Money billAmount, receivedAmt;

    // Read with the bill for its display.
    QString patientName, age, gender, doctorName, wardName, bedNumber;
    qint32 ledgerCode = 0;
    qint32 insuranceCompany = 0;
    // The collection columns.
    QString billType, cardChequeNo, otherInfo;
    db::Money discountPercent, discount, netAmount, amountReceived, dueAmount, dueReceived;

    bool collected() const { return vchNo2 > 0; }
};

// The controls of the final bill's windows that a save's refusal goes back to
// (db::SaveRefused::field): the bill's grid, the collection's discount and received
// boxes, the due entry's amount.
namespace FinalBillFields {
inline const QString Lines = QStringLiteral("sprDetails");
}  // namespace FinalBillFields
namespace CollectionFields {
inline const QString Percent = QStringLiteral("txtDiscountPercentage");
inline const QString Discount = QStringLiteral("txtDiscountAmt");
inline const QString Received = QStringLiteral("txtAmountRec");
}  // namespace CollectionFields
namespace DueEntryFields {
inline const QString Amount = QStringLiteral("txtAmtRec");
}  // namespace DueEntryFields

// What refuses a final bill, a collection or a due entry; the text is what the user is told.
namespace FinalBillRefusals {
inline const QString AlreadyBilled =
    QStringLiteral("The final bill of this admission has been made at another counter");
inline const QString Collected = QStringLiteral("This final bill is collected: it cannot be changed or deleted");
inline const QString AlreadyCollected = QStringLiteral("This final bill has been collected at another counter");
inline const QString NotCollected = QStringLiteral("This final bill is not collected yet");
inline const QString Gone = QStringLiteral("This final bill is no longer there");
inline const QString DueBelowReceived =
    QStringLiteral("The due amount cannot be less than what its due entries have received");
inline const QString OverDue = QStringLiteral("Received amount should not be greater than due amount ");
inline const QString GatherAgain = QStringLiteral(
    "The charges or receipts of this admission have changed since they were gathered: gather them again "
    "(Auto or Manual) and check the bill before saving");
inline const QString Discharged =
    QStringLiteral("The patient of this final bill is discharged: the bill cannot be deleted");
inline const QString AdvancesExceedBill =
    QStringLiteral("The advances exceed the bill: nothing is to be received and no discount given");
}  // namespace FinalBillRefusals

// What the patient still owes on live out-patient bills (net less received at the bill
// and later); 0 when nothing.
db::Money OPBalanceAmt(qint32 patientCode);

// What a final bill of a patient who owes on out-patient bills is told ("Please Pay The OP
// Bill Amount is 200"), under the window's caption.
QString opDuesText(db::Money owed);

// A final bill refused for the patient's out-patient dues, found inside its save.
// Its own kind, as the window tells it under its caption.
class OPDuesRefused : public db::SaveRefused {
public:
    explicit OPDuesRefused(db::Money owed) : db::SaveRefused(opDuesText(owed)) {}
};

// The journal's amount: what is due on the lines billed by no document of their own (bed
// and typed lines), less what the typed lines received: with it the stay's ledger holds
// the bill's balance (every other document posted its own, shared/accounts/StayAccount.h).
db::Money journalAmount(const std::vector<FinalBillLine>& lines);
// The journal a final bill of the stay posts: journalAmount, and what the stay's
// laboratory invoices saved without a voucher leave owed (accounts::StayAccounts::
// unpostedLabBalance), which no voucher of theirs charged the stay.
db::Money stayJournalAmount(const std::vector<FinalBillLine>& lines, const QString& ipNo);

// The narration of a final bill's journal ("…-: 12-Balance amount1050,").
QString finalBillNarration(qint32 billNo, db::Money balance, const QString& remarks);

// Takes the next number and saves a new final bill in one transaction: the row, its lines
// and, last, the journal (the stay's ledger debited, ledger 14 credited). The stay is
// taken first, so its documents saved at other counters are waited for and gathered
// again, and none is saved on it until this save ends; what the save reads of the stay
// (its bill, ledger, patient, bed and documents) is read then, with the stay's lock in
// one round trip, before the bills' numbering lock. The out-patient dues are read under
// that lock in the numbering's round trip, and the bill's row and lines go with the
// journal (on PostgreSQL with the commit): four round trips in all, their start counted,
// and one more for typed service lines. Refused
// (db::SaveRefused) when the admission already has a live final bill or no ledger, when
// the patient owes on out-patient bills (OPDuesRefused: read under the bills' rows, which
// a due collection at another counter takes, so one in progress is waited for), or when
// it was not gathered, its gathering no longer gives the lines gathered, or the bill's
// copies of the stay's lines are not those lines (GatherAgain). The bill stores the
// stay's lines as the save gathers them and the caller's typed lines below them (amounts
// from 0 to the grid cell's largest, refused in the line's words otherwise). The patient, the bed,
// the stay's ledger and each typed line's service are held until the commit; one removed
// at another counter meanwhile is refused in words (a service as ChargeRefusals::removed).
// `afterLines` runs inside the transaction once the lines and the journal are written.
qint32 Save_NewFinalBill(FinalBill& bill, const std::function<void()>& afterLines = {});

// The statements a new final bill writes after its number, which the benchmarks' bare
// side sends as well: the read of the patient's out-patient dues (binds the patient's
// code, or is given the code as SQL, a sub-select; SUM(NetAmount), SUM(AmountRecvd),
// SUM(DueRecvd)), the bill's row (its values bound in the order of its columns) and its lines.
QString opDuesStatement(const QString& patient = QStringLiteral("?"));
QString newFinalBillStatement();
// Adds to `batch` the statements of a bill's lines, each row's values in the order
// Companycode, Yearcode, Billno, Billdate, Sno, Transdate, Chargescode, Description,
// LineAmountDue, LineAmountRec, LineKind.
void addFinalBillLines(std::vector<db::Database::Statement>& batch, const std::vector<QVariantList>& rows);

// Writes a changed bill of the login's year back: amounts, remarks, lines and its
// journal. A collected bill is refused, and out-patient dues and a changed gathering as
// for a new bill; a change not gathered again keeps the stay's lines it was saved with
// (its copies of them must be those lines) and takes only its typed lines. False when the
// bill is no longer there. The stay is taken first, as a new bill takes it, and all the
// change reads is read with its lock in one round trip; the writes and the journal go
// with the commit: two round trips, their start counted, and one more for typed service
// lines.
bool Update_FinalBill(FinalBill& bill);

// Removes an uncollected bill of the login's year with its lines and its journal. The
// bill of a discharged patient is refused (Discharged): its stay could not be billed
// again, since only current admissions are. The stay is taken first, as the bill's save
// takes it, so a discharge at another desk meanwhile waits for the delete or refuses it;
// the bill and the stay are read with its lock in one round trip and the removals go with
// the commit: two round trips, their start counted.
void Delete_FinalBill(qint32 billNo, const QString& ipNo);

// The bill with the number and IP number, with its lines in line order.
std::optional<FinalBill> Load_FinalBill(qint32 billNo, const QString& ipNo);

// The pay types of a collection, in the order of the list.
inline const QStringList CollectionPayTypes{QStringLiteral("Cash"), QStringLiteral("Cheque/DD"),
                                            QStringLiteral("Credit Card")};

// The figures of a collection.
struct CollectionFigures {
    db::Money total, received, payable, discount, net, due;
};

// A percentage of the total as a whole amount, halves to the even number.
db::Money percentDiscount(db::Money percent, db::Money total);
// Payable = total − received; the discount from a percentage above 0, else as typed;
// net = payable − discount; due = net − the amount received now.
CollectionFigures collectionFigures(db::Money total, db::Money received, db::Money percent, db::Money typedDiscount,
                                    db::Money amountReceived);
// Why the figures cannot be saved (a discount above the payable or below 0, more
// received than the net; with advances above the bill, anything received or any
// discount, told as such); empty when they can. A bill whose advances exceed it is
// saved with its net below 0 when nothing is received.
QString collectionRefusal(const CollectionFigures& figures, db::Money amountReceived);
// The same with the box that holds the fault (CollectionFields); empty when they can.
struct CollectionCheck {
    QString message, field;
};
CollectionCheck collectionCheck(const CollectionFigures& figures, db::Money amountReceived);

// The discount percentage of a collection: its box takes 0 to 100.
inline constexpr db::AmountRange CollectionPercents{db::Money(), db::Money::fromPaise(10000)};

// A collection as the form hands it over.
struct FinalBillCollection {
    qint32 billNo = 0;
    QString ipNo;
    // The serial of the bill the window showed (FinalBill::billSerial): a bill of the number
    // made after it was removed is refused as gone. 0 takes the live bill of the number.
    qint64 billSerial = 0;
    QString payType = QStringLiteral("Cash");
    QString cardChequeNo, otherInfo, remarks;
    db::Money discountPercent, discount, amountReceived;
    // The window's copy, not read: the save finds the bank ledger itself and sets here the
    // ledger it posted to (cash, 8, when it found none).
    qint32 bankLedger = 8;
    CollectionFigures figures;  // worked out from the stored bill at save
    qint32 vchNo = 0;
};

QString collectionNarration(const FinalBillCollection& collection);

// Saves the collection of an uncollected bill in one transaction: the collection columns
// and, last, its receipt voucher (cash or bank debited with the amount received, ledger
// 11 with the discount, the stay's ledger credited with both), whose number marks the
// bill collected. The bill is re-read
// under the lock; a collected bill is refused. `afterVoucher` runs once the voucher is
// posted, inside the transaction.
void Save_Collection(FinalBillCollection& collection, const std::function<void()>& afterVoucher = {});

// Changes a saved collection: its columns and its voucher, posted again.
void Update_Collection(FinalBillCollection& collection);

// The pay modes of a due entry.
inline const QStringList DuePayModes{QStringLiteral("Cash"), QStringLiteral("Cheque")};

// An entry of what was received later against a bill's due.
struct DueEntry {
    qint32 entryNo = 0;
    qint16 yearCode = 0;
    QDate entryDate;
    qint32 billNo = 0;
    QDate billDate;
    QString ipNo;
    db::Money amount;
    QString payMode = QStringLiteral("Cash");
    QString chequeNo, chequeDate, bankName, remarks;
    qint32 vchNo = 0;
    // The window's copy, not read: the save finds the bank ledger itself and sets here the
    // ledger it posted to (cash, 8, when it found none).
    qint32 bankLedger = 8;
    QString patientName;
    qint32 patientCode = 0;
};

// The first check an entry fails against the due shown, in the form's order, with the
// control that takes the focus; empty when it passes.
struct DueCheck {
    QString message;
    QString control;
    bool underFormCaption = false;
};
DueCheck dueEntryCheck(const DueEntry& entry, const QString& billNoText, db::Money dueShown);

// The remaining due of a live bill (DueAmount − DueReceived).
db::Money remainingDue(qint32 billNo, const QString& ipNo);

// Saves a new entry under the next number of the whole table in one transaction: its row,
// its amount added to the bill's DueReceived and, last, its receipt voucher. The remaining
// due is re-read under the lock; an amount above it is refused. Returns the number.
qint32 Save_DueEntry(DueEntry& entry, const std::function<void()>& afterVoucher = {});

// Removes the entry with its voucher and gives its stored amount back to the bill.
void Delete_DueEntry(qint32 entryNo);

std::optional<DueEntry> Load_DueEntry(qint32 entryNo);

}  // namespace tervian::ip
