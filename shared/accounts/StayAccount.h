#pragma once

#include "platform/db/SaveOutcome.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace tervian::accounts {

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
// True when the IP number has a final bill with Activeflag 1.
bool hasLiveFinalBill(const QString& ipNo);
// Throws db::SaveRefused when documents of the stay may not be posted or changed. Inside
// a save it first shares the stay's admission row until the save ends, so the stay's
// final bill (takeStayForFinalBill) cannot be made between this check and the save's
// commit, while counters posting on the same stay still pass side by side.
void refuseClosedStay(const QString& ipNo);
// Takes the stay's admission row for the final bill's save or delete until it ends: it
// waits for every save that shares the row and keeps new ones out. Taken before the final
// bill's own table, as every save meets the stay before IP_FinalBill.
void takeStayForFinalBill(const QString& ipNo);

}  // namespace StayAccounts

}  // namespace tervian::accounts
