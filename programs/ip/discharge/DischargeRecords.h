#pragma once

#include "platform/db/Money.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

namespace tervian::ip {

// One line of a discharge summary template (and of a summary): a heading, a sub-heading
// and the description as the rich-text box gives it (RTF).
struct SummaryLine {
    QString heading;
    QString subHeading;
    QString description;
};

struct SummaryTemplate {
    qint32 code = 0;
    QString type;
    QList<SummaryLine> lines;
};

// A discharge summary: its lines start as a template's and are written for the stay.
struct SummaryEntry {
    qint32 entryNo = 0;
    qint16 yearCode = 0;  // the summary's own year; later statements use it
    qint32 patientCode = 0;
    QString ipNo;
    qint32 headerCode = 0;  // the template it was written from
    QDate nextReview;
    bool surgeryRequired = false;  // sets the admission's surgery date when true
    QDate surgeryDate;
    QList<SummaryLine> lines;
};

// What the summary form shows of a saved summary besides its entry.
struct SummaryShown {
    SummaryEntry entry;
    QDate entryDate;
    QString headerType;
    QString patientName, age, gender, doctorName, mobile;
    QDateTime admitted;
    bool surgeryRequired = false;
    QDate surgeryDate;
};

// The stay in force that the discharge window shows, and discharges: the admission, its
// patient, bed and masters (names empty where a master row is missing).
struct StayToDischarge {
    QString admissionNo, ipNo;
    qint32 patientCode = 0;
    QString patientName, lastName, age, gender, maritalStatus;
    QDate dateOfBirth;  // invalid when the registration holds none
    QDateTime admitted;
    QString doorNo, street, areaName, cityName, telephoneCode, pincode, phone, mobile, email;
    qint32 areaCode = 0;
    qint32 wardCode = 0, bedCode = 0;
    QString wardName, bedNumber, remarks;
    qint32 doctorCode = 0, bloodGroupCode = 0, occupationCode = 0;
    QString doctorName, bloodGroupName, occupationName;
};

namespace DischargeRecords {

// The stay in force of the IP number; none when there is none (discharged, or no such stay).
std::optional<StayToDischarge> stayToDischarge(const QString& ipNo);
// The IP number of the patient's stay in force; none when the patient is not admitted.
std::optional<QString> stayInForceOf(qint32 patientCode);

inline const QString NoFinalBill =
    QStringLiteral("Final bill is not generated for this IP Number, cannot discharge the patient");
inline const QString AlreadyDischarged = QStringLiteral("This patient is already discharged");
inline const QString DischargeTooEarly =
    QStringLiteral("Discharge date and time should be after the admission and the last transfer");

// What the stay's live final bill leaves unsettled: above 0 due from the patient, below
// 0 owed to the patient (advances above the bill); 0 when settled or without a bill.
// Before its collection the bill's amount less the advances; after it, the due less
// what was collected on it.
db::Money finalBillBalance(const QString& ipNo);
// The question a discharge asks when the final bill is not settled; empty when it is.
QString unsettledBillQuestion(db::Money balance);

// Ends the current stay of the IP number in one transaction: the admission closes with
// its discharge time, the open bed row ends then (so bed-days stop there) and every bed
// the patient holds is freed. A live final bill and the open stay are tested again under
// the admissions lock; a refusal throws db::SaveRefused with what the user is told.
void discharge(const QString& ipNo, qint32 patientCode, const QDateTime& dischargedAt);

// Templates. Codes are numbered over the whole table, so a code names one template.
// The one save of a new template: in a transaction of its own it takes the next code
// over the whole table under the numbering lock and writes the template. Returns the code.
qint32 saveNewTemplate(SummaryTemplate& entry);
// False when no active template has the code.
bool updateTemplate(const SummaryTemplate& entry);
// Throws db::DbError (IntegrityViolation) while a summary was written from the template.
void deleteTemplate(qint32 code);
// The template's lines in their order; nullopt when it has no active header.
std::optional<SummaryTemplate> loadTemplate(qint32 code);

// Summaries. Lines are numbered 1, 2, 3 in their order. A surgery date, when asked
// for, is set on the summary's admission.
// The one save of a new summary: in a transaction of its own it takes the next number
// of the login's year under the numbering lock and writes the summary. Returns the number.
qint32 saveNewSummary(SummaryEntry& entry);
// Writes the summary back (review date, lines, surgery date); false when it is gone.
bool updateSummary(const SummaryEntry& entry);
void deleteSummary(qint32 entryNo, qint16 yearCode);
std::optional<SummaryShown> loadSummary(qint32 entryNo, qint16 yearCode);

}  // namespace DischargeRecords

}  // namespace tervian::ip
