#include "shared/registration/RegistrationPrint.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/Templates.h"
#include "shared/masters/reports/ListReport.h"

namespace tervian::registration {

QString patientNameSql(const QString& alias) {
    const auto part = [&alias](const char* column) {
        const QString name = alias + QLatin1Char('.') + QLatin1String(column);
        return QStringLiteral("CASE WHEN COALESCE(%1, '') = '' THEN '' ELSE ' ' || %1 END").arg(name);
    };
    return QStringLiteral("TRIM(COALESCE(%1.Patientname, '') || %2 || %3)")
        .arg(alias, part("Middlename"), part("Lastname"));
}

void registerPatientDetailQuery() {
    // Left joins: a patient whose masters are gone still prints what is known. The code-0
    // "Not Required" rows of the masters (and their pin "0") print nothing.
    report::NamedQueries::add({
        QStringLiteral("SP_RptOP_PatientDetail"),
        {QStringLiteral("@companycode"), QStringLiteral("@FatherOccupation"), QStringLiteral("@companycode"),
         QStringLiteral("@companycode"), QStringLiteral("@Patientcode")},
        QStringLiteral(
            "SELECT p.Patientcode, t.Titledesc, p.Patientname, p.Lastname, p.Age, "
            "CASE p.AgeType WHEN 1 THEN 'Days' WHEN 2 THEN 'Months' ELSE 'Years' END AS AgeUnit, "
            "p.DOB, p.Gender, p.MaritalStatus, p.Father_Spouse, p.Doorno, p.Street, a.Areaname, a.Pincode, "
            "c.Cityname, s.Statename, p.Phoneno, p.Mobileno, p.Email, b.BloodGroupDesc, o.Occupation, "
            "d.Doctorname, dd.DrDeptname, p.RegnFees, "
            "%1, "
            "CAST(? AS VARCHAR(100)) AS FatherOccupation, "
            "(SELECT r.Regndate FROM Gtr_Registration r WHERE r.Patientcode = p.Patientcode "
            "AND r.Companycode = CAST(? AS INTEGER) ORDER BY r.Regndate DESC, r.Billno DESC LIMIT 1) AS Regndate, "
            "(SELECT r.RegnDayCount FROM Gtr_Registration r WHERE r.Patientcode = p.Patientcode "
            "AND r.Companycode = CAST(? AS INTEGER) ORDER BY r.Regndate DESC, r.Billno DESC LIMIT 1) AS RegnDayCount "
            "FROM Gen_Patient p "
            "LEFT JOIN Gen_Title t ON t.Titlecode = p.Titlecode "
            "LEFT JOIN Gen_Area a ON a.Areacode = p.Areacode AND a.Areacode <> 0 "
            "LEFT JOIN Gen_City c ON c.Citycode = a.Citycode AND c.Citycode <> 0 "
            "LEFT JOIN Gen_State s ON s.Statecode = c.Statecode AND s.Statecode <> 0 "
            "LEFT JOIN Gen_BloodGroup b ON b.BloodGroupcode = p.BloodGroupCode AND b.BloodGroupcode <> 0 "
            "LEFT JOIN Gen_Occupation o ON o.Occupationcode = p.Occupationcode AND o.Occupationcode <> 0 "
            "LEFT JOIN Gen_Doctor d ON d.Doctorcode = p.Doctorcode "
            "LEFT JOIN Gen_DrDept dd ON dd.DrDeptcode = p.DrDeptcode "
            "WHERE p.Patientcode = CAST(? AS INTEGER)")
            .arg(masters::companyNameColumn()),
    });
}

QString patientDetailTemplate() { return report::templateFileText(QStringLiteral("PatientDetail.tvr")); }

std::shared_ptr<report::Report> crpOPPatientDetail() {
    // Its query is registered with the registration form, at start-up.
    static const std::shared_ptr<report::Report> report =
        report::builtinReport(QStringLiteral("PatientDetail"));
    return report;
}

}  // namespace tervian::registration
