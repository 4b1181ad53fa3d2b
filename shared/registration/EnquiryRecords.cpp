/*
 * Reads what an enquiry shows about one patient: the personal details with the latest
 * registration, and separately the hospital stay. The two functions share no state and can be
 * called in any order; each takes the database and a patient code and only reads. A patient who is
 * not found gives an empty optional, while a missing stay gives a record with its fields unset.
 * Every query is cut to one row by the database dialect, so its sort order decides which record is
 * seen.
 */
#include "shared/registration/EnquiryRecords.h"

#include <QSqlQuery>

namespace tervian::registration {

// Empty when the patient has no registration, because that join is an inner one. With a working
// date, the patient must also be registered on that day and have no admission of status 1.
std::optional<EnquiryPatient> findEnquiryPatient(db::Database& db, qint32 patientCode,
                                                 const std::optional<QDate>& workingDate) {
    // The lookups are left joins, so an unknown area or title leaves its text empty instead of
    // losing the patient. A Null doctor, department, occupation or blood group code is looked up
    // as 0. The order of the columns is fixed by the numbered reads below.
    QString sql = QStringLiteral(
        "SELECT Pat.Patientcode, T.Titledesc, Pat.Patientname, Pat.Lastname, Pat.Age, Pat.Gender, Pat.MaritalStatus, "
        "Pat.Father_Spouse, Pat.DOB, Pat.Doorno, Pat.Street, Area.Areaname, Area.Pincode, City.Cityname, "
        "City.Telephonecode, St.Statename, Pat.Phoneno, Pat.Mobileno, Pat.Email, BG.BloodGroupDesc, Occ.Occupation, "
        "FOcc.Occupation, Dr.Doctorname, Dept.DrDeptname "
        "FROM Gen_Patient Pat INNER JOIN Gtr_Registration Reg ON Reg.Patientcode = Pat.Patientcode "
        "LEFT JOIN Gen_Area Area ON Area.Areacode = Pat.Areacode "
        "LEFT JOIN Gen_City City ON City.Citycode = Area.Citycode "
        "LEFT JOIN Gen_State St ON St.Statecode = City.Statecode "
        "LEFT JOIN Gen_Title T ON T.Titlecode = Pat.Titlecode "
        "LEFT JOIN Gen_BloodGroup BG ON BG.BloodGroupcode = COALESCE(Pat.BloodGroupCode, 0) "
        "LEFT JOIN Gen_Occupation Occ ON Occ.Occupationcode = COALESCE(Pat.Occupationcode, 0) "
        "LEFT JOIN Gen_Occupation FOcc ON FOcc.Occupationcode = COALESCE(Pat.Father_SpouseOccupation, 0) "
        "LEFT JOIN Gen_Doctor Dr ON Dr.Doctorcode = COALESCE(Reg.Doctorcode, 0) "
        "LEFT JOIN Gen_DrDept Dept ON Dept.DrDeptcode = COALESCE(Reg.DrDeptcode, 0) "
        "WHERE Pat.Patientcode = ?");
    QVariantList values{patientCode};
    // The date also narrows which registration is used: with registrations on the 3rd and the 5th,
    // a working date of the 3rd gives the doctor of the 3rd. The date is appended to the values
    // second, matching the order of the question marks.
    if (workingDate) {
        sql += QStringLiteral(" AND Reg.Regndate = ? AND NOT EXISTS (SELECT 1 FROM IP_Admission A WHERE "
                              "A.PatientCode = Pat.Patientcode AND A.AdmissionStatus = 1)");
        values << *workingDate;
    }
    // The latest registration gives the doctor and the department.
    sql += QStringLiteral(" ORDER BY Reg.Regndate DESC, Reg.Companycode DESC, Reg.Yearcode DESC, Reg.Billno DESC") +
           db.dialect().limit(1);
    QSqlQuery q = db.exec(sql, values);
    if (!q.next())
        return std::nullopt;
    // Turns Null into an empty text. Number columns such as the age also pass through here and
    // come back as text.
    const auto text = [&q](int i) { return q.value(i).isNull() ? QString("") : q.value(i).toString(); };
    EnquiryPatient p;
    p.patientCode = q.value(0).toInt();
    p.title = text(1);
    p.name = text(2);
    p.lastName = text(3);
    p.age = text(4);
    p.gender = text(5);
    p.maritalStatus = text(6);
    p.fatherName = text(7);
    // A Null date of birth becomes an invalid QDate, so a caller has to test isValid() before
    // showing it.
    p.dob = q.value(8).toDate();
    p.doorNo = text(9);
    p.street = text(10);
    p.area = text(11);
    p.pincode = text(12);
    p.city = text(13);
    p.telephoneCode = text(14);
    p.state = text(15);
    p.phone = text(16);
    p.mobile = text(17);
    p.email = text(18);
    p.bloodGroup = text(19);
    p.occupation = text(20);
    p.fatherOccupation = text(21);
    // Doctor and department come from the registration, not from the patient's own record.
    p.doctor = text(22);
    p.department = text(23);
    return p;
}

// Puts the stay together from up to three queries: the current admission, the last discharge, and
// the bed now occupied after a transfer. The first two are independent, so a patient admitted
// again has both an admission and an earlier discharge date.
EnquiryAdmission findEnquiryAdmission(db::Database& db, qint32 patientCode) {
    EnquiryAdmission a;
    // The bed and ward tables need not exist in every database. Without both of them a query
    // naming them would fail, so they are left out of it.
    const bool beds = db.hasTable("IP_BedSetup") && db.hasTable("IP_Wardsetup");
    // The two empty texts hold the places of ward and bed, so columns 2 and 3 can be read below in
    // either case.
    const QString bedColumns = beds ? QStringLiteral(", W.WardName, B.BedNumber") : QStringLiteral(", '', ''");
    const QString bedJoins = beds ? QStringLiteral(" LEFT JOIN IP_BedSetup B ON B.BedCode = A.BedCode LEFT JOIN "
                                                   "IP_Wardsetup W ON W.Wardcode = B.WardCode")
                                  : QString();
    QSqlQuery current = db.exec(QStringLiteral("SELECT A.IPNo, A.DOA") + bedColumns +
                                    QStringLiteral(" FROM IP_Admission A") + bedJoins +
                                    QStringLiteral(" WHERE A.PatientCode = ? AND A.AdmissionStatus = 1 ORDER BY "
                                                   "A.DOA DESC, A.IPNo DESC") +
                                    db.dialect().limit(1),
                                {patientCode});
    // Status 1 marks the admission as current, and the latest admission date wins if there are
    // several. Without one, the number, date, ward and bed stay unset.
    if (current.next()) {
        a.ipNo = current.value(0).toString();
        a.admitted = current.value(1).toDateTime();
        a.ward = current.value(2).toString();
        a.bed = current.value(3).toString();
    }
    QSqlQuery discharge = db.exec(QStringLiteral("SELECT A.DOD FROM IP_Admission A WHERE A.PatientCode = ? AND "
                                                 "A.IsDischarge = 1 ORDER BY A.DOD DESC, A.IPNo DESC") +
                                      db.dialect().limit(1),
                                  {patientCode});
    if (discharge.next())
        a.discharged = discharge.value(0).toDateTime();
    // Runs after the admission query on purpose: the bed from an occupied transfer replaces the
    // one noted on admission. Admitted to bed 4 and moved to bed 9, the patient is shown in bed 9.
    if (beds && db.hasTable("IP_BedTransfer")) {
        QSqlQuery moved = db.exec(QStringLiteral("SELECT B.BedNumber, W.WardName FROM IP_BedTransfer T INNER JOIN "
                                                 "IP_BedSetup B ON B.BedCode = T.BedCode INNER JOIN IP_Wardsetup W "
                                                 "ON W.Wardcode = B.WardCode WHERE T.Patientcode = ? AND "
                                                 "T.OccupiedStatus = 1") +
                                      db.dialect().limit(1),
                                  {patientCode});
        // The inner joins give no row when the transfer's bed or ward is not set up, and then the
        // bed from the admission stays. Here the bed is column 0 and the ward column 1, the
        // reverse of the first query.
        if (moved.next()) {
            a.bed = moved.value(0).toString();
            a.ward = moved.value(1).toString();
        }
    }
    return a;
}

}  // namespace tervian::registration
