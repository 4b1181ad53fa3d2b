#include "programs/ip/wards/WardReports.h"

#include "platform/report/NamedQueries.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "shared/masters/reports/ListReport.h"

namespace tervian::ip {

namespace {

std::shared_ptr<report::Report> made(const QString& layout) {
    return std::make_shared<report::Report>(report::parseTemplate(layout));
}

QString pageFooter() {
    return QStringLiteral("[PageFooter]\nName = TervianFooter\nHeight = 400\n"
                          "Special = 0, 80, 5000, 300, PrintDate\n"
                          "Special = 5466, 80, 5000, 300, PageNofM; align = right\n\n"
                          "[NoData]\nHeight = 400\nText = 0, 50, 10466, 300, \"No Records Found\"; align = center\n");
}

QString admissionLayout() {
    return QStringLiteral(R"([Report]
Title = IP Admission
Source = SP_RptIP_Admission
Parameter = {?@Companycode}, number
Parameter = {?@IPNo}, text
Parameter = {?@FatherOccupation}, text
Font = DejaVu Sans, 10

%1[PageHeader]
Name = TervianHeader
Height = 200

[Detail]
Height = 5200
Text = 0, 0, 2200, 300, "IP No"
Field = 2300, 0, 2500, 300, IPNo
Text = 5300, 0, 2000, 300, "Admission No"
Field = 7400, 0, 1500, 300, Admission_No
Text = 0, 320, 2200, 300, "Date of Admn"
Field = 2300, 320, 2500, 300, DOA; format = dd/MM/yyyy HH:mm
Text = 5300, 320, 2000, 300, "Patient ID"
Field = 7400, 320, 1500, 300, Patientcode
Text = 0, 640, 2200, 300, "Patient Name"
Field = 2300, 640, 800, 300, Titledesc
Field = 3100, 640, 3500, 300, Patientname
Field = 6700, 640, 3700, 300, Lastname
Text = 0, 960, 2200, 300, "Age / Sex"
Field = 2300, 960, 700, 300, Age
Field = 3100, 960, 1200, 300, Gender
Text = 5300, 960, 2000, 300, "Date of Birth"
Field = 7400, 960, 1800, 300, DOB; format = dd/MM/yyyy
Text = 0, 1280, 2200, 300, "Marital Status"
Field = 2300, 1280, 2000, 300, MaritalStatus
Text = 5300, 1280, 2000, 300, "Blood Group"
Field = 7400, 1280, 2500, 300, BloodGroupDesc
Text = 0, 1600, 2200, 300, "Father/Spouse"
Field = 2300, 1600, 3000, 300, Father_Spouse
Text = 5300, 1600, 2000, 300, "Occupation"
Field = 7400, 1600, 3000, 300, FatherOccupation
Text = 0, 1920, 2200, 300, "Occupation"
Field = 2300, 1920, 3000, 300, Occupation
Text = 0, 2240, 2200, 300, "Address"
Field = 2300, 2240, 2500, 300, Doorno
Field = 4900, 2240, 5500, 300, Street
Field = 2300, 2560, 3000, 300, Areaname
Field = 5400, 2560, 2500, 300, Cityname
Field = 8000, 2560, 1500, 300, Pincode
Text = 0, 2880, 2200, 300, "Phone / Mobile"
Field = 2300, 2880, 2000, 300, Phoneno
Field = 4400, 2880, 2000, 300, Mobileno
Text = 0, 3200, 2200, 300, "Email"
Field = 2300, 3200, 4000, 300, Email
Text = 0, 3520, 2200, 300, "Consultant Dr"
Field = 2300, 3520, 4000, 300, Doctorname
Text = 0, 3840, 2200, 300, "Ward / Bed"
Field = 2300, 3840, 3000, 300, Wardname
Field = 5400, 3840, 2500, 300, Bednumber
Text = 0, 4160, 2200, 300, "Insurance"
Field = 2300, 4160, 4000, 300, InsCmpname
Text = 0, 4480, 2200, 300, "Remarks"
Field = 2300, 4480, 8000, 300, Remarks

)").arg(masters::companyHeading(QStringLiteral("IP Admission")))
        + pageFooter();
}

QString transferLayout() {
    return QStringLiteral(R"([Report]
Title = IP Bed Transfer
Source = SP_RptIP_BedTransfer_IPno
Parameter = {?@Companycode}, number
Parameter = {?@IPNo}, text
Font = DejaVu Sans, 10

%1[PageHeader]
Name = TervianHeader
Height = 1060
Text = 0, 40, 1500, 300, "IP No"
Field = 1500, 40, 2500, 300, IPno
Text = 4200, 40, 1500, 300, "Patient"
Field = 5700, 40, 1000, 300, Patientcode
Field = 6700, 40, 3766, 300, Patientname
Text = 0, 360, 1500, 300, "Date of Admn"
Field = 1500, 360, 2500, 300, DOA; format = dd/MM/yyyy HH:mm
Text = 0, 700, 900, 300, "Entry"; font = DejaVu Sans, 10, bold
Text = 900, 700, 2300, 300, "Ward"; font = DejaVu Sans, 10, bold
Text = 3200, 700, 1500, 300, "Bed"; font = DejaVu Sans, 10, bold
Text = 4700, 700, 1900, 300, "From"; font = DejaVu Sans, 10, bold
Text = 6600, 700, 1900, 300, "To"; font = DejaVu Sans, 10, bold
Text = 8500, 700, 1966, 300, "Remarks"; font = DejaVu Sans, 10, bold
Line = 0, 1030, 10466, 20

[Detail]
Height = 300
Field = 0, 0, 900, 300, Entryno
Field = 900, 0, 2300, 300, Wardname
Field = 3200, 0, 1500, 300, Bednumber
Field = 4700, 0, 1900, 300, Tr_FromDate; format = dd/MM/yyyy HH:mm
Field = 6600, 0, 1900, 300, Tr_ToDate; format = dd/MM/yyyy HH:mm
Field = 8500, 0, 1966, 300, Remarks

)").arg(masters::companyHeading(QStringLiteral("IP Bed Transfer")))
        + pageFooter();
}

QString bedStatusLayout() {
    return QStringLiteral(R"([Report]
Title = IP Bed Status
Source = SP_Rpt_BedStatusDetails
Parameter = {?@companycode}, number
Font = DejaVu Sans, 10

%1[PageHeader]
Name = TervianHeader
Height = 400
Text = 0, 40, 2200, 300, "Ward"; font = DejaVu Sans, 10, bold
Text = 2200, 40, 1400, 300, "Bed"; font = DejaVu Sans, 10, bold
Text = 3600, 40, 1100, 300, "Status"; font = DejaVu Sans, 10, bold
Text = 4700, 40, 1600, 300, "IP No"; font = DejaVu Sans, 10, bold
Text = 6300, 40, 2300, 300, "Patient Name"; font = DejaVu Sans, 10, bold
Text = 8600, 40, 1866, 300, "Date of Admn"; font = DejaVu Sans, 10, bold
Line = 0, 370, 10466, 20

[Detail]
Height = 300
Field = 0, 0, 2200, 300, Wardname
Field = 2200, 0, 1400, 300, Bednumber
Field = 3600, 0, 1100, 300, BedStatus
Field = 4700, 0, 1600, 300, IPNo
Field = 6300, 0, 2300, 300, Patientname
Field = 8600, 0, 1866, 300, DOA; format = dd/MM/yyyy HH:mm

[ReportFooter]
Height = 500
Line = 0, 60, 10466, 20
Text = 0, 120, 2000, 300, "Number of beds"
Count = 2200, 120, 1800, 300, Bedcode

)").arg(masters::companyHeading(QStringLiteral("IP Bed Status")))
        + pageFooter();
}

}  // namespace

void registerWardReportQueries() {
    // Left joins: a stay whose masters are gone still prints what is known.
    report::NamedQueries::add({
        QStringLiteral("SP_RptIP_Admission"),
        {QStringLiteral("@Companycode"), QStringLiteral("@FatherOccupation"), QStringLiteral("@IPNo"),
         QStringLiteral("@Companycode")},
        QStringLiteral(
            "SELECT a.IPNo, a.Admission_No, a.DOA, a.PatientCode AS Patientcode, t.Titledesc, p.Patientname, "
            "p.Lastname, p.Age, p.Gender, p.MaritalStatus, p.DOB, p.Father_Spouse, p.Doorno, p.Street, ar.Areaname, "
            "ar.Pincode, c.Cityname, p.Phoneno, p.Mobileno, p.Email, bg.BloodGroupDesc, o.Occupation, d.Doctorname, "
            "w.Wardname, b.Bednumber, ins.InsCmpname, a.Remarks, %1, "
            "CAST(? AS VARCHAR(100)) AS FatherOccupation "
            "FROM IP_Admission a "
            "INNER JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
            "LEFT JOIN Gen_Title t ON t.Titlecode = p.Titlecode "
            "LEFT JOIN Gen_Area ar ON ar.Areacode = p.Areacode "
            "LEFT JOIN Gen_City c ON c.Citycode = ar.Citycode "
            "LEFT JOIN Gen_BloodGroup bg ON bg.BloodGroupcode = p.BloodGroupCode "
            "LEFT JOIN Gen_Occupation o ON o.Occupationcode = p.Occupationcode "
            "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode "
            "LEFT JOIN IP_BedSetup b ON b.Bedcode = a.BedCode "
            "LEFT JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
            "LEFT JOIN Ins_Company ins ON ins.InsCmpcode = a.InsCmpCode AND a.IsCompany = 1 "
            "WHERE a.IPNo = ? AND a.CompanyCode = CAST(? AS INTEGER)")
            .arg(masters::companyNameColumn()),
    });
    // Every live row of the stay, the first bed first.
    report::NamedQueries::add({
        QStringLiteral("SP_RptIP_BedTransfer_IPno"),
        {QStringLiteral("@Companycode"), QStringLiteral("@IPNo"), QStringLiteral("@Companycode")},
        QStringLiteral("SELECT t.Entryno, t.Entrydate, t.IPno, t.Patientcode, p.Patientname, a.DOA, w.Wardname, "
                       "b.Bednumber, t.Tr_FromDate, t.Tr_ToDate, t.Remarks, %1 "
                       "FROM IP_BedTransfer t "
                       "LEFT JOIN Gen_Patient p ON p.Patientcode = t.Patientcode "
                       "LEFT JOIN IP_Admission a ON a.IPNo = t.IPno "
                       "LEFT JOIN IP_BedSetup b ON b.Bedcode = t.Bedcode "
                       "LEFT JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
                       "WHERE t.IPno = ? AND t.CompanyCode = CAST(? AS INTEGER) AND t.Activeflag = 1 "
                       "ORDER BY t.Tr_FromDate, t.Yearcode, t.Entryno")
            .arg(masters::companyNameColumn()),
    });
    report::NamedQueries::add({
        QStringLiteral("SP_RptIP_LabDetails_IPno"),
        {QStringLiteral("@Companycode"), QStringLiteral("@IPNo"), QStringLiteral("@Companycode")},
        QStringLiteral("SELECT i.InvoiceNo, i.InvoiceDate, i.Ipno, d.Invoice_line_no, t.TestName, d.Amount, "
                       "CASE WHEN d.IsResultEntered = 1 THEN 'Ready' ELSE 'Waiting' END AS ResultStatus, %1 "
                       "FROM LABInvoice i "
                       "INNER JOIN labInvoiceDtl d ON d.CompanyCode = i.CompanyCode AND d.YearCode = i.Yearcode "
                       "AND d.InvoiceNo = i.InvoiceNo AND d.Activeflag = 1 "
                       "LEFT JOIN LAB_TestMaster t ON t.TestCode = d.Testcode "
                       "WHERE i.Ipno = ? AND i.CompanyCode = CAST(? AS INTEGER) AND i.Patienttype = 'IP' "
                       "AND i.Activeflag = 1 "
                       "ORDER BY i.InvoiceDate, i.Yearcode, i.InvoiceNo, d.Invoice_line_no")
            .arg(masters::companyNameColumn()),
    });
    // Each bed once, with its current stay only.
    report::NamedQueries::add({
        QStringLiteral("SP_Rpt_BedStatusDetails"),
        {QStringLiteral("@companycode")},
        QStringLiteral("SELECT w.Wardcode, w.Wardname, b.Bedcode, b.Bednumber, "
                       "CASE WHEN b.OccupiedStatus = 1 THEN 'Occupied' ELSE 'Vacant' END AS BedStatus, "
                       "a.IPNo, a.PatientCode AS Patientcode, p.Patientname, a.DOA, %1 "
                       "FROM IP_BedSetup b "
                       "INNER JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
                       "LEFT JOIN IP_Admission a ON a.PatientCode = b.Patientcode AND a.AdmissionStatus = 1 "
                       "AND b.OccupiedStatus = 1 "
                       "LEFT JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
                       "ORDER BY w.Wardname, w.Wardcode, b.OccupiedStatus DESC, b.Bednumber, b.Bedcode")
            .arg(masters::companyNameColumn()),
    });
}

std::shared_ptr<report::Report> crpIPAddmission() {
    static const std::shared_ptr<report::Report> report = made(admissionLayout());
    return report;
}

std::shared_ptr<report::Report> crpIPBedTransfer() {
    static const std::shared_ptr<report::Report> report = made(transferLayout());
    return report;
}

// The laboratory tests billed to a stay: every live line of its in-patient invoices.
QString labDetailsLayout() {
    return QStringLiteral(R"([Report]
Title = IP Lab Details
Source = SP_RptIP_LabDetails_IPno
Parameter = {?@Companycode}, number
Parameter = {?@IPNo}, text
Font = DejaVu Sans, 10

%1[PageHeader]
Name = TervianHeader
Height = 720
Text = 0, 40, 1500, 300, "IP No"
Field = 1500, 40, 2500, 300, Ipno
Text = 0, 380, 1500, 300, "Invoice"; font = DejaVu Sans, 10, bold
Text = 1500, 380, 1700, 300, "Date"; font = DejaVu Sans, 10, bold
Text = 3200, 380, 4300, 300, "Test"; font = DejaVu Sans, 10, bold
Text = 7500, 380, 1200, 300, "Result"; font = DejaVu Sans, 10, bold
Text = 8700, 380, 1766, 300, "Amount"; font = DejaVu Sans, 10, bold; align = right
Line = 0, 700, 10466, 20

[Detail]
Height = 300
Field = 0, 0, 1500, 300, InvoiceNo
Field = 1500, 0, 1700, 300, InvoiceDate; format = dd/MM/yyyy
Field = 3200, 0, 4300, 300, TestName
Field = 7500, 0, 1200, 300, ResultStatus
Field = 8700, 0, 1766, 300, Amount; format = #,##0.00; align = right

[ReportFooter]
Height = 400
Text = 0, 50, 3000, 300, "Total"; font = DejaVu Sans, 10, bold
Sum = 8700, 50, 1766, 300, Amount; format = #,##0.00; align = right

)").arg(masters::companyHeading(QStringLiteral("IP Lab Details")))
        + pageFooter();
}

std::shared_ptr<report::Report> crpIPLabDetails() {
    static const std::shared_ptr<report::Report> report = made(labDetailsLayout());
    return report;
}

std::shared_ptr<report::Report> crpIPBedStatusDetails() {
    static const std::shared_ptr<report::Report> report = made(bedStatusLayout());
    return report;
}

QString fatherOccupationOf(qint32 patientCode) {
    return runtime::textOf(runtime::dbConn().scalar(
        QStringLiteral("SELECT o.Occupation FROM Gen_Patient p INNER JOIN Gen_Occupation o "
                       "ON o.Occupationcode = p.Father_SpouseOccupation WHERE p.Patientcode = ?"),
        {patientCode}));
}

}  // namespace tervian::ip
