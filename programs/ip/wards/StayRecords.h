#pragma once

#include "platform/db/SaveOutcome.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <optional>

namespace tervian::ip {

// The IP number of an admission: its number, "/", the year code, "-" and the third and
// fourth characters of the year code plus one (15 in 2024 is 15/2024-25).
QString ipNumber(qint32 admissionNo, qint32 yearCode);

// The entries a stay's refusal (db::SaveRefused: another desk got there first, or the
// entry no longer holds) goes back to, by the admission's control names; the transfer
// window maps them to its own.
namespace StayFields {
inline const QString Patient = QStringLiteral("TxtPatientID");
inline const QString Ward = QStringLiteral("txtWard");
inline const QString Bed = QStringLiteral("txtBed");
inline const QString Doctor = QStringLiteral("TxtDoctor");
inline const QString Date = QStringLiteral("dtpTrDate");
}  // namespace StayFields

struct AdmissionEntry {
    qint32 patientCode = 0;
    QString patientName;  // the ledger is named after it
    qint32 doctorCode = 0;
    qint32 wardCode = 0;  // the ward the bed was picked in; 0: the bed's own
    qint32 bedCode = 0;
    QString remarks;
    QDateTime admittedAt;
    bool company = false;
    // The registration's company as the window showed it: a company admission stores the
    // company of the registration, refused when it is another; 0 for the hospital's own.
    qint32 insuranceCompany = 0;
};

struct AdmissionSaved {
    qint32 admissionNo = 0;
    QString ipNo;
    qint32 ledgerCode = 0;
};

struct TransferEntry {
    QString ipNo;
    qint32 patientCode = 0;
    qint32 newWard = 0;  // the ward the new bed was picked in; 0: the bed's own
    qint32 newBed = 0;
    QDateTime movedAt;
    QDate entryDate;
    QString remarks;
};

namespace StayRecords {

inline const QString PatientAdmitted = QStringLiteral("This patient is already registered");
inline const QString BedTaken = QStringLiteral("The selected bed is already occupied");
inline const QString NoCurrentStay = QStringLiteral("The patient has no current admission");
inline const QString InsuranceCompanyChanged =
    QStringLiteral("The insurance company of the patient's registration changed meanwhile: pick the patient again");
inline const QString FinallyBilled = QStringLiteral("The final bill of this admission is made; it takes no transfer");
inline const QString TransferTooEarly =
    QStringLiteral("Transfer date and time should be after the admission and the last transfer");
inline const QString NothingToUndo = QStringLiteral("The first bed of an admission cannot be removed");
inline const QString OldBedTaken = QStringLiteral("The previous bed is occupied now; the transfer cannot be removed");
// A ward or bed of an admission that is not (or no longer) in the masters.
inline const QString InvalidAdmissionPlace = QStringLiteral("Invalid ward");
// The same of a transfer's new ward and bed.
inline const QString InvalidTransferWard = QStringLiteral("Invalid ward name");
inline const QString InvalidTransferBed = QStringLiteral("Invalid Bed number");

// True when the patient has a current admission.
bool hasCurrentStay(qint32 patientCode);

// True when the ward has a bed no one lies in.
bool hasVacantBed(qint32 wardCode);

// Which part of a stay's place does not hold: the ward is not in the ward master, or the
// bed is not one of its beds: StayFields::Ward or Bed; empty when both hold.
QString placeFault(qint32 wardCode, qint32 bedCode);
// The same as the refusal a document tells (its texts for a ward and for a bed that do not
// hold; a bed gone from the bed master is told as removed); empty when the place holds.
std::optional<db::SaveRefused> placeRefusal(qint32 wardCode, qint32 bedCode, const QString& wardText,
                                        const QString& bedText);

// Saves a new admission in one transaction: its number, IP number and ledger, the row,
// the bed taken and the first history row. The patient's current stay and the bed's
// vacancy are tested again under the lock; a loser gets db::SaveRefused and nothing is
// written; so are a ward that left the master and a bed not of the ward picked
// (InvalidAdmissionPlace). A doctor or bed removed from its master meanwhile is refused
// in the master's words (runtime::requireMasterRow, held until the commit). A company admission takes its insurance company from the
// patient's company registration of the working day, refused when the caller showed
// another (InsuranceCompanyChanged). `afterLedger` runs inside the transaction once the
// ledger exists.
AdmissionSaved admit(const AdmissionEntry& entry, const std::function<void()>& afterLedger = {});

// Moves a current stay that has no final bill to a vacant bed: the open history row
// closes at the transfer's time, the next one opens and the occupancy moves. Returns the
// new row's entry number, taken after the admissions' lock as an admission takes it. A new
// ward that left the master or a bed not of it is refused (InvalidTransferWard,
// InvalidTransferBed) under that lock.
qint32 transfer(const TransferEntry& entry);

// Undoes the latest transfer of a stay: that row is made inactive, the previous row
// reopens and the patient returns to the previous bed while it is free. A stay whose
// final bill is made is refused (FinallyBilled), checked under the admissions' lock.
void undoLatestTransfer(const QString& ipNo);

// The condition that an admission "a" has no live final bill.
inline const QString NotFinallyBilled =
    QStringLiteral("NOT EXISTS (SELECT f.IPno FROM IP_FinalBill f WHERE f.IPno = a.IPNo AND f.Activeflag = 1)");

// When a history row's period ends: its Tr_ToDate; an open end counts to `now` only
// while the stay is current, else to the discharge.
std::optional<QDateTime> periodEnd(const QVariant& toDate, bool stayCurrent, const QVariant& discharged,
                                   const QDateTime& now);

// Inside a document's save: the patient of the stay the document names, read under a
// share lock on the stay's row, so a document of a stay is its patient's whoever the
// caller names; `callers` when the document names no stay. A stay no longer there is
// refused (db::SaveRefused).
qint32 patientOfStay(const QString& ipNo, qint32 callers);

}  // namespace StayRecords

}  // namespace tervian::ip
