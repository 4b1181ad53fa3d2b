#pragma once

#include <QString>
#include <optional>

namespace tervian::op {

// A patient's registration of the working date, for the forms of the day's visit.
struct TodaysVisit {
    qint32 patientCode = 0;
    QString patientName, age, gender;
    qint32 doctorCode = 0;
    QString doctorName;
    qint32 deptCode = 0;
    QString deptName;
    QString maritalStatus, bloodGroup, category;
};

// The visit of the working date of a patient who is not admitted (and is active, unless
// activeOnly is false); with doctorAndDepartment the visit's doctor and department must
// exist too.
std::optional<TodaysVisit> readTodaysVisit(qint32 patientCode, bool doctorAndDepartment = false,
                                           bool activeOnly = true);

// Why a patient's code finds no visit of the day: "Patient not found", or for a patient
// admitted now (whom the out-patient lists leave out) that the stay is served in the
// in-patient program, with its IP number.
QString noVisitMessage(qint32 patientCode);

// The one-column search over the working date's visits of active patients not
// admitted, by name; the picked patient code, 0 without a pick.
qint32 pickTodaysVisit();

}  // namespace tervian::op
