#pragma once

#include "shared/lab/LabRoutines.h"

#include <QString>
#include <functional>
#include <optional>

namespace tervian::lab {

// One referring doctor of the laboratory program (lab_Doctor), with the area's names as
// the loading joins them.
struct LabDoctor {
    qint32 Doctorcode = 0;
    QString Doctorname;
    QString Department;
    QString Doorno;
    QString Street;
    qint32 Areacode = 0;
    QString Phoneno;
    QString Mobileno;
    QString Email;
    QString Remarks;
    bool IsDefault = false;
    ICCharges Charges;
    // Shown only, from the area master.
    QString Areaname;
    QString Cityname;
    QString Telephonecode;
    QString Pincode;
    QString Statename;
};

// The first rule the entries break, with the box that holds the fault; an empty
// message when they keep every rule. changing: the doctor exists already.
struct DoctorCheck {
    QString message;
    QString field;  // the control name
};
DoctorCheck checkLabDoctor(const LabDoctor& doctor, bool changing);

// Saves a new doctor in one transaction: the entries' rules checked again under the
// doctors' lock (a broken one refuses the save with db::SaveRefused, nothing kept), the number of the doctor series, the row,
// the counter, and, when the doctor is the default, no other default. The number goes
// into doctor.Doctorcode. afterInsert runs inside the save once the row is in (the
// caller's further rows). Failures roll everything back and reach the caller.
void saveNewLabDoctor(LabDoctor& doctor, const std::function<void()>& afterInsert = {});

// Changes a saved doctor and its default mark in one transaction, its rules checked
// again under the doctors' lock (db::SaveRefused, nothing kept: the doctor gone meanwhile, a
// name another doctor took).
void updateLabDoctor(const LabDoctor& doctor);

// The doctor with its area, city and state (left joins: a doctor whose area is gone
// still loads); nothing when there is no such doctor.
std::optional<LabDoctor> loadLabDoctor(qint32 code);

// Removes the doctor; a doctor other rows refer to is refused by the database.
void deleteLabDoctor(qint32 code);

}  // namespace tervian::lab
