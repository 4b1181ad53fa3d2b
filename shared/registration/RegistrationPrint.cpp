#include "shared/registration/RegistrationPrint.h"

#include "platform/report/NamedQueries.h"
#include "shared/masters/reports/ListReport.h"

namespace tervian::registration {

void registerPatientDetailQuery() {
    // Left joins: a patient whose masters are gone still prints what is known.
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
            "LEFT JOIN Gen_Area a ON a.Areacode = p.Areacode "
            "LEFT JOIN Gen_City c ON c.Citycode = a.Citycode "
            "LEFT JOIN Gen_State s ON s.Statecode = c.Statecode "
            "LEFT JOIN Gen_BloodGroup b ON b.BloodGroupcode = p.BloodGroupCode "
            "LEFT JOIN Gen_Occupation o ON o.Occupationcode = p.Occupationcode "
            "LEFT JOIN Gen_Doctor d ON d.Doctorcode = p.Doctorcode "
            "LEFT JOIN Gen_DrDept dd ON dd.DrDeptcode = p.DrDeptcode "
            "WHERE p.Patientcode = CAST(? AS INTEGER)")
            .arg(masters::companyNameColumn()),
    });
}

QString patientDetailTemplate() {
    return QStringLiteral(R"([Report]
Title = Patient Registration
Source = SP_RptOP_PatientDetail
Parameter = {?@companycode}, number
Parameter = {?@Patientcode}, number
Parameter = {?@FatherOccupation}, text
Font = DejaVu Sans, 10

%1[PageHeader]
Name = TervianHeader
Height = 200

[Detail]
Height = 4800
Text = 0, 0, 2200, 300, "Patient ID"
Field = 2300, 0, 2000, 300, Patientcode
Text = 5300, 0, 2000, 300, "Day No"
Field = 7400, 0, 1500, 300, RegnDayCount
Text = 0, 320, 2200, 300, "Patient Name"
Field = 2300, 320, 800, 300, Titledesc
Field = 3100, 320, 3500, 300, Patientname
Field = 6700, 320, 3700, 300, Lastname
Text = 0, 640, 2200, 300, "Age / Sex"
Field = 2300, 640, 700, 300, Age
Field = 3000, 640, 1000, 300, AgeUnit
Field = 4100, 640, 1200, 300, Gender
Text = 5300, 640, 2000, 300, "Date of Birth"
Field = 7400, 640, 1800, 300, DOB; format = dd/MM/yyyy
Text = 0, 960, 2200, 300, "Marital Status"
Field = 2300, 960, 2000, 300, MaritalStatus
Text = 5300, 960, 2000, 300, "Blood Group"
Field = 7400, 960, 2500, 300, BloodGroupDesc
Text = 0, 1280, 2200, 300, "Father/Spouse"
Field = 2300, 1280, 3000, 300, Father_Spouse
Text = 5300, 1280, 2000, 300, "Occupation"
Field = 7400, 1280, 3000, 300, FatherOccupation
Text = 0, 1600, 2200, 300, "Occupation"
Field = 2300, 1600, 3000, 300, Occupation
Text = 0, 1920, 2200, 300, "Address"
Field = 2300, 1920, 2500, 300, Doorno
Field = 4900, 1920, 5500, 300, Street
Field = 2300, 2240, 3000, 300, Areaname
Field = 5400, 2240, 2500, 300, Cityname
Field = 8000, 2240, 1500, 300, Pincode
Field = 2300, 2560, 3000, 300, Statename
Text = 0, 2880, 2200, 300, "Phone / Mobile"
Field = 2300, 2880, 2000, 300, Phoneno
Field = 4400, 2880, 2000, 300, Mobileno
Text = 0, 3200, 2200, 300, "Email"
Field = 2300, 3200, 4000, 300, Email
Text = 0, 3520, 2200, 300, "Consultant Dr"
Field = 2300, 3520, 4000, 300, Doctorname
Text = 0, 3840, 2200, 300, "Dr Department"
Field = 2300, 3840, 4000, 300, DrDeptname
Text = 0, 4160, 2200, 300, "Registration Fees"
Field = 2300, 4160, 1500, 300, RegnFees; format = 0.00; align = right
Text = 5300, 4160, 2000, 300, "Regn Date"
Field = 7400, 4160, 1800, 300, Regndate; format = dd/MM/yyyy

[PageFooter]
Name = TervianFooter
Height = 400
Special = 0, 80, 5000, 300, PrintDate

[NoData]
Height = 400
Text = 0, 50, 10466, 300, "No Records Found"; align = center
)").arg(masters::companyHeading(QStringLiteral("Patient Registration")));
}

std::shared_ptr<report::Report> crpOPPatientDetail() {
    // Its query is registered with the registration form, at start-up.
    static const std::shared_ptr<report::Report> report =
        std::make_shared<report::Report>(report::parseTemplate(patientDetailTemplate()));
    return report;
}

}  // namespace tervian::registration
