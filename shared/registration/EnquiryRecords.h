#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace tervian::registration {

// What the enquiry window shows of a patient: the patient's own columns with the names
// of the masters they name, and the doctor and department of the latest registration.
struct EnquiryPatient {
    qint32 patientCode = 0;
    QString title, name, lastName, age, gender, maritalStatus, fatherName;
    QDate dob;
    QString doorNo, street, area, pincode, city, telephoneCode, state, phone, mobile, email;
    QString bloodGroup, occupation, fatherOccupation, doctor, department;
};

// The patient with a registration. A missing area, city, state or title leaves its
// text empty. With a working date, only a patient registered on that day and not
// admitted now is found.
std::optional<EnquiryPatient> findEnquiryPatient(db::Database& db, qint32 patientCode,
                                                 const std::optional<QDate>& workingDate);

// The current admission, the latest discharge and the bed the patient occupies.
struct EnquiryAdmission {
    QString ipNo;
    QDateTime admitted, discharged;  // null when there is none
    QString ward, bed;
};
EnquiryAdmission findEnquiryAdmission(db::Database& db, qint32 patientCode);

}  // namespace tervian::registration
