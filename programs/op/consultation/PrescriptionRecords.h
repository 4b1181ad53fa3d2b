#pragma once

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

// A stored set of prescription lines under a name; shared by the whole installation.
struct PrescriptionProfile {
    qint32 entryNo = 0;
    QString profileName;
    std::vector<DrugLine> lines;
};

// The next profile number over the whole table.
qint32 nextProfileNo();

// True when another profile (not exceptEntry) carries the name, without regard to case.
bool profileNameTaken(const QString& name, qint32 exceptEntry = 0);

// Writes the profile's lines under its number inside the caller's transaction, the
// lines it had before removed first (a new profile has none). Returns the lines written.
int Save_Profile(const PrescriptionProfile& profile);

// Removes the profile's lines inside the caller's transaction.
void Delete_Profile(qint32 entryNo);

// The profile's lines whose generic and item still exist, in line order.
std::optional<PrescriptionProfile> Load_Profile(qint32 entryNo);

}  // namespace tervian::op
