/*
 * Finds the registration a patient has on the working date, explains why there is none, and lets
 * the user pick from the day's patients. A form would typically read the visit by code and turn to
 * noVisitMessage() when the result is empty. All lookups leave the data unchanged and use the
 * current shift date, not the calendar date.
 */
#include "programs/op/TodaysVisit.h"

#include "runtime/LoginContext.h"
#include "shared/registration/PatientLookup.h"

#include <QSqlQuery>

namespace tervian::op {

using namespace tervian::runtime;

namespace {
QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }
}  // namespace

std::optional<TodaysVisit> readTodaysVisit(qint32 patientCode, bool doctorAndDepartment, bool activeOnly) {
    // The join decides what a missing doctor or department does: with INNER JOIN the visit is not
    // found at all, with LEFT JOIN it is returned with empty names.
    const QString join = doctorAndDepartment ? QStringLiteral("INNER JOIN") : QStringLiteral("LEFT JOIN");
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT p.Patientcode, p.Patientname, p.Age, p.Gender, r.Doctorcode, d.Doctorname, "
                       "r.DrDeptcode, t.DrDeptname, p.MaritalStatus, b.BloodGroupDesc, p.Pat_Category "
                       "FROM Gtr_Registration r "
                       "INNER JOIN Gen_Patient p ON p.Patientcode = r.Patientcode "
                       "%1 Gen_Doctor d ON d.Doctorcode = r.Doctorcode "
                       "%1 Gen_DrDept t ON t.DrDeptcode = r.DrDeptcode "
                       "LEFT JOIN Gen_BloodGroup b ON b.BloodGroupcode = p.BloodGroupCode "
                       "WHERE r.Patientcode = ? AND r.Regndate = ? %2 AND NOT EXISTS "
                       "(SELECT a.PatientCode FROM IP_Admission a WHERE a.PatientCode = r.Patientcode AND "
                       "a.AdmissionStatus = 1) ORDER BY r.Companycode, r.Yearcode, r.Billno")
            .arg(join, activeOnly ? QStringLiteral("AND p.Activeflag = 1") : QString()),
        {patientCode, shiftDate()});
    // Several registrations on one day are possible; the ordering makes the first by company, year
    // and bill number the one that counts.
    if (!row.next())
        return std::nullopt;
    TodaysVisit visit;
    visit.patientCode = row.value(0).toInt();
    visit.patientName = textOf(row.value(1));
    visit.age = textOf(row.value(2));
    visit.gender = textOf(row.value(3));
    // A null code becomes 0 here, the same value as the struct's default.
    visit.doctorCode = row.value(4).toInt();
    visit.doctorName = textOf(row.value(5));
    visit.deptCode = row.value(6).toInt();
    visit.deptName = textOf(row.value(7));
    visit.maritalStatus = textOf(row.value(8));
    visit.bloodGroup = textOf(row.value(9));
    visit.category = textOf(row.value(10));
    return visit;
}

QString noVisitMessage(qint32 patientCode) {
    // COALESCE replaces a missing IP number, so a null result can mean just one thing: the patient
    // has no current admission.
    const QVariant ipNo = dbConn().scalar(
        QStringLiteral("SELECT COALESCE(IPNo, '') FROM IP_Admission WHERE PatientCode = ? AND AdmissionStatus = 1"),
        {patientCode});
    if (ipNo.isNull())
        return QStringLiteral("Patient not found");
    return QStringLiteral("This patient is admitted (IP No %1): the in-patient program serves the stay until the "
                          "discharge")
        .arg(ipNo.toString().trimmed());
}

qint32 pickTodaysVisit() {
    // A cancelled search and a picked text that is not a number both end as 0.
    const std::optional<QString> picked = registration::pickPatient(registration::todaysOutPatients(shiftDate()), QString());
    return picked ? picked->toInt() : 0;
}

}  // namespace tervian::op
