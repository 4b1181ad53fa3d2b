#pragma once

#include "platform/db/AmountRange.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

namespace tervian::op {

// One drug line of a prescription or a prescription profile. Lines without a generic
// or an item are not stored.
struct DrugLine {
    qint32 genericCode = 0;
    QString genericName;  // read with the line, not stored
    qint32 itemCode = 0;
    QString itemName;     // read with the line, not stored
    QString dosage;
    qint32 qty = 0;
    qint16 days = 0;
    QString timings;
};

// What a drug grid's Qty and Days cells take (a prescription's and a profile's): whole
// numbers up to 99,999,999 and 32,767. A save refuses a line beyond them, at the grid.
inline constexpr db::AmountRange DrugQuantities = db::wholeUpTo(99999999, true);
inline constexpr db::AmountRange DrugDays = db::wholeUpTo(32767, true);
inline const QString DrugLinesField = QStringLiteral("sprDetails");

// A stored set of prescription lines under a name; shared by the whole installation.
struct PrescriptionProfile {
    qint32 entryNo = 0;
    QString profileName;
    std::vector<DrugLine> lines;
};

// A prescription of a day's visit: its header and its drug lines. Numbered over the
// whole table, found by its number alone.
struct Prescription {
    qint32 entryNo = 0;
    QDate entryDate;
    qint32 patientCode = 0;  // 0 for a name typed without a pick
    QString patientName, sex, age;
    qint32 doctorCode = 0;
    QString doctorName;  // read with the header, not stored
    std::vector<DrugLine> lines;
};

// The next prescription number over the whole table.
qint32 nextPrescriptionNo();

// The one save of a new prescription (the window's, the tests' and the benchmarks'): in
// a transaction of its own it takes the next number over the whole table under the
// numbering lock and writes it; a picked patient's name, sex and age are read from the
// registration. Returns the number.
qint32 Save_NewPrescription(Prescription& prescription);

// Writes a loaded prescription back in a transaction of its own: doctor, the patient
// name, sex and age (a picked patient's are the registration's; the saved patient
// stays), then all its lines rewritten. False when it is no longer there.
bool Update_Prescription(Prescription& prescription);

// Removes the prescription and its lines in a transaction of its own.
void Delete_Prescription(qint32 entryNo);

// The active prescription with its lines whose generic and item still exist, in line order.
std::optional<Prescription> Load_Prescription(qint32 entryNo);

// The next profile number over the whole table.
qint32 nextProfileNo();

// True when another profile (not exceptEntry) carries the name, without regard to case.
bool profileNameTaken(const QString& name, qint32 exceptEntry = 0);

// The entry a profile's refusal goes back to, by its control's name.
namespace ProfileFields {
inline const QString Name = QStringLiteral("txtname");
}  // namespace ProfileFields

// Rewrites a stored profile's name and lines under its number in a transaction of its
// own, under the profiles' lock. False, writing nothing, when the profile is no longer
// there; a name another profile carries is refused (db::SaveRefused at the name).
bool Update_Profile(const PrescriptionProfile& profile);
// The one save of a new profile: in a transaction of its own it takes the next number
// over the whole table under the numbering lock and writes its lines; a name another
// profile carries is refused. Returns the number (also set in the profile).
qint32 Save_NewProfile(PrescriptionProfile& profile);

// Removes the profile's lines inside the caller's transaction.
void Delete_Profile(qint32 entryNo);

// The profile's lines whose generic and item still exist, in line order.
std::optional<PrescriptionProfile> Load_Profile(qint32 entryNo);

}  // namespace tervian::op
