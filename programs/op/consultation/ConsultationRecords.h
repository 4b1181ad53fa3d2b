#pragma once

#include "platform/db/AmountRange.h"

#include "shared/clinical/ConsultationLines.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

namespace tervian::op {

// What the diagnosis window's After Days box takes: five digits. The saves refuse more,
// or a part of a day, at the box.
inline constexpr int NextDaysDigits = 5;
inline constexpr db::AmountRange NextDays = db::digitsBoxOf(NextDaysDigits);

// A consultation entry: a diagnosis entry or a case sheet (isCasesheet), numbered in
// one series per company and year.
struct ConsultationEntry {
    qint32 entryNo = 0;
    QDateTime entryDate;  // to the minute
    qint32 patientCode = 0;
    qint32 doctorCode = 0;
    qint32 drDeptCode = 0;  // diagnosis entries only
    bool isCasesheet = false;

    // Diagnosis entry.
    double nextDays = 0;
    QDate nextDate;

    // Case sheet.
    QString bp, weight, height, complaintHistory, investigationDone, treatmentGiven;
    QString filePath;  // each path followed by "|"

    std::vector<clinical::ConsultationLine> lines;

    // Read with the entry for its display.
    QString patientName, age, gender, doctorName, deptName, bloodGroup, category;
};

// The next entry number of the login's company and year (a preview outside a
// transaction; inside the saving one it is the number taken under the lock).
qint32 nextConsultationNo();

// The one save of a new entry (the window's, the tests' and the benchmarks'): in a
// transaction of its own it takes the next number under the numbering lock of
// OP_Diagnosis and writes the entry. Returns the number.
qint32 Save_NewConsultation(ConsultationEntry& entry);

// Writes the loaded entry back in a transaction of its own: the columns its kind
// changes, then all its lines rewritten with the entry's own year and date. Patient,
// doctor, department and dates stay as saved. False when the entry is no longer there.
bool Update_Consultation(ConsultationEntry& entry);

// The height written on an earlier case sheet of the patient (the latest one), if any.
std::optional<QString> earlierHeight(qint32 patientCode);

// Removes the entry and its lines of the login's company and year inside the caller's
// transaction.
void Delete_Consultation(qint32 entryNo);

// The entry of the login's company and the given year, with its lines in Sno order;
// casesheet selects the joins of its kind (the diagnosis entry needs its department).
std::optional<ConsultationEntry> Load_Consultation(qint32 entryNo, qint16 yearCode, bool casesheet);

}  // namespace tervian::op
