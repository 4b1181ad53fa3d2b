#pragma once

#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/SaveOutcome.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tervian::db {
class Transaction;
}

namespace tervian::accounts {

// How each document a stay gathers posts to the stay's ledger (debits less credits), so
// that the ledger holds, at every step, the balance the stay's final bill shows of it, and
// once the final bill's collection and due entries settle it, 0.00:
//   charge bill        Dr the stay, Cr in-patient charges 14: its total
//   advance receipt    Dr cash 8 or the bank, Cr the stay: its amount
//   pharmacy bill      Dr the stay its net less what the counter took, Dr cash 8 what
//                      the counter took, Dr discount 11, Cr sales 37 the net and discount
//   pharmacy receipt   Dr cash 8 or the bank, Cr the stay: its amount on the stay's bills
//   pharmacy return    Dr sales 37, Cr the stay: what it took off the bill (its value
//                      within what the bill still stood for; what it paid back among it),
//                      worked out again, with the bill's other returns, in the save of
//                      anything under the bill (pharma::postReturnsOf)
//   laboratory invoice Dr the stay its net less what the counter took, Dr cash 8 what the
//                      counter took, Cr laboratory income 15 the net (its own figures:
//                      what due receipts took stays theirs; an outside laboratory's
//                      payment on it counts with what the counter took)
//   laboratory due     Dr cash 8 what it received, Dr 15 its concession, Cr the stay both
//   final bill         Dr the stay, Cr 14: its bed and typed lines' due less the typed
//                      lines' received
//   collection         Dr cash 8 or the bank what was received, Dr 11 the discount, Cr
//                      the stay both
//   due entry          Dr cash 8 or the bank, Cr the stay: its amount
// A laboratory invoice of a stay saved before the laboratory posted vouchers has none
// (Vchno 0): it and its due receipts keep posting none, and the final bill's journal
// carries what it leaves owed (its net less what the counter and its due receipts took)
// to the stay and the in-patient charges, as the journal of a bill made then did.
// The gathering's lines (programs/ip/billstatus/ChargeGathering.h) show the same: a
// pharmacy line is due what the patient keeps of the bill and received all that was paid
// on it. The stay's books check (programs/tests/StayBooks.h) holds the two together.

// A current admission as the charge and receipt windows show it.
struct StayAccount {
    QString ipNo;
    qint32 patientCode = 0;
    QString patientName, age, gender;
    qint32 doctorCode = 0;
    QString doctorName;
    QDateTime admittedAt;
    qint32 ledgerCode = 0;       // the stay's own ledger; 0 when it has none
    qint32 insuranceCompany = 0;  // 0 for the hospital's own patients
    bool company = false;
};

namespace StayAccounts {

inline const QString NoLedger =
    QStringLiteral("This admission has no ledger: no bill or receipt can be posted to it");
inline const QString FinalBillMade =
    QStringLiteral("The final bill of this admission is made: its bills and receipts cannot be changed");

// The patient's current admission that has no live final bill yet.
std::optional<StayAccount> openStayOfPatient(qint32 patientCode);
// The current admission with the IP number (whether or not its final bill is made).
std::optional<StayAccount> currentStay(const QString& ipNo);
// The same as a read for a save's batch (Database::execTogether): a row while the stay
// is current.
db::Database::Statement currentStayRead(const QString& ipNo);
// The ledger of the admission with the IP number, current or not; 0 without one.
qint32 ledgerOf(const QString& ipNo);
// The patient of the admission with the IP number, current or not; 0 without one. A
// document of the stay is the stay's patient's, whatever its caller names.
qint32 patientOf(const QString& ipNo);
// The ledger and the patient of the admission with the IP number in one read, for a save
// that posts to the stay under its numbering lock; 0s without one.
struct StayParties {
    qint32 ledgerCode = 0;
    qint32 patientCode = 0;
};
StayParties ledgerAndPatientOf(const QString& ipNo);
// A new document's meeting with its stay, before the document takes its own series:
// refuses as refuseClosedStay does, and without a ledger (NoLedger); gives the stay's
// ledger and patient. The series is then not held while the save waits for the stay's
// row (an admission holds IP_Admission whole while it saves).
StayParties postableStay(const QString& ipNo);
// postableStay's reads, for a save that sends them in a round trip it makes anyway
// (Database::execTogether, inside the save): the stay's row shared, the test for its live
// final bill, its ledger and patient, in that order; and what their results, from
// results[first] on, give, refused as postableStay refuses.
std::vector<db::Database::Statement> postingReads(const db::Transaction& unit, const QString& ipNo);
inline constexpr size_t PostingReadCount = 3;
StayParties postableStayFrom(std::vector<QSqlQuery>& results, size_t first);
// What the stay's laboratory invoices without a voucher leave owed, which the final
// bill's journal carries (see the table above); 0.00 for a stay whose invoices all post.
db::Money unpostedLabBalance(const QString& ipNo);
// The same as a read for a save's batch (Database::execTogether), and the balance from
// its result.
db::Database::Statement unpostedLabRead(const QString& ipNo);
db::Money unpostedLabBalanceOf(QSqlQuery& read);
// True when the IP number has a final bill with Activeflag 1.
bool hasLiveFinalBill(const QString& ipNo);
// The same as a read for a save's batch: a row when there is one.
db::Database::Statement liveFinalBillRead(const QString& ipNo);
// Throws db::SaveRefused when documents of the stay may not be posted or changed. Inside
// a save it first shares the stay's admission row until the save ends, so the stay's
// final bill (stayTakingForFinalBill) cannot be made between this check and the save's
// commit, while counters posting on the same stay still pass side by side. The share and
// the test travel in one round trip (as postableStay's with its ledger's read).
void refuseClosedStay(const QString& ipNo);
// The stay's admission row taken for the final bill's save, change or delete until it
// ends, as the first statement of the batch it sends (Database::execTogether): it waits
// for every save that shares the row and keeps new ones out, so the reads after it in the
// batch see the stay as it stands once every save sharing the row has ended. Taken before
// the final bill's own table, as every save meets the stay before IP_FinalBill.
db::Database::Statement stayTakingForFinalBill(const db::Transaction& unit, const QString& ipNo);

}  // namespace StayAccounts

}  // namespace tervian::accounts
