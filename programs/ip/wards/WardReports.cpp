/*
 * Registers the SQL behind four ward reports under fixed names and hands out the matching kind of
 * built-in templates. Each query is stored with an ordered list of parameter names, one for each
 * "?" in its text. The admission query takes the father's occupation as a parameter instead of
 * joining it, and fatherOccupationOf is the look-up that supplies such a text. Three of the
 * queries build the patient's name with the shared patientNameSql, while the admission query
 * returns the name parts separately.
 */
#include "programs/ip/wards/WardReports.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/Templates.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "shared/masters/reports/ListReport.h"
#include "shared/registration/RegistrationPrint.h"

namespace tervian::ip {

// The parameters are bound by position, so a name occurs twice where its value is needed twice.
// The first @Companycode belongs to the company name column put in for %1 and the last one to the
// WHERE clause; moving %1 behind another "?" would shift the values. In the bed status query the
// conditions on the stay stand in the ON clause, so a vacant bed keeps its row with empty stay
// columns; in a WHERE clause they would remove it.
void registerWardReportQueries() {
    // Left joins: a stay whose masters are gone still prints what is known. The code-0
    // "Not Required" rows of the masters (and their pin "0") print nothing.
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
            "LEFT JOIN Gen_Area ar ON ar.Areacode = p.Areacode AND ar.Areacode <> 0 "
            "LEFT JOIN Gen_City c ON c.Citycode = ar.Citycode AND c.Citycode <> 0 "
            "LEFT JOIN Gen_BloodGroup bg ON bg.BloodGroupcode = p.BloodGroupCode AND bg.BloodGroupcode <> 0 "
            "LEFT JOIN Gen_Occupation o ON o.Occupationcode = p.Occupationcode AND o.Occupationcode <> 0 "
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
        (QStringLiteral("SELECT t.Entryno, t.Entrydate, t.IPno, t.Patientcode, ") +
         registration::patientNameSql(QStringLiteral("p")) +
         QStringLiteral(" AS Patientname, a.DOA, w.Wardname, "
                       "b.Bednumber, t.Tr_FromDate, t.Tr_ToDate, t.Remarks, %1 "
                       "FROM IP_BedTransfer t "
                       "LEFT JOIN Gen_Patient p ON p.Patientcode = t.Patientcode "
                       "LEFT JOIN IP_Admission a ON a.IPNo = t.IPno "
                       "LEFT JOIN IP_BedSetup b ON b.Bedcode = t.Bedcode "
                       "LEFT JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
                       "WHERE t.IPno = ? AND t.CompanyCode = CAST(? AS INTEGER) AND t.Activeflag = 1 "
                       "ORDER BY t.Tr_FromDate, t.Yearcode, t.Entryno"))
            .arg(masters::companyNameColumn()),
    });
    // One row for each live line of the stay's live invoices; an invoice without a live line does
    // not appear, because the lines are joined with an inner join. Lines are matched by company,
    // year and number together, so equal invoice numbers of two years do not mix. A result counts
    // as 'Ready' only if IsResultEntered is 1; 0 and null both give 'Waiting'. The left joins keep
    // a line whose test or admission is gone.
    report::NamedQueries::add({
        QStringLiteral("SP_RptIP_LabDetails_IPno"),
        {QStringLiteral("@Companycode"), QStringLiteral("@IPNo"), QStringLiteral("@Companycode")},
        (QStringLiteral("SELECT i.InvoiceNo, i.InvoiceDate, i.Ipno, ")
         + registration::patientNameSql(QStringLiteral("p"))
         + QStringLiteral(" AS PatientName, dr.Doctorname AS DoctorName, a.DOA, d.Invoice_line_no, t.TestName, "
                       "d.Amount, CASE WHEN d.IsResultEntered = 1 THEN 'Ready' ELSE 'Waiting' END AS ResultStatus, %1 "
                       "FROM LABInvoice i "
                       "INNER JOIN labInvoiceDtl d ON d.CompanyCode = i.CompanyCode AND d.YearCode = i.Yearcode "
                       "AND d.InvoiceNo = i.InvoiceNo AND d.Activeflag = 1 "
                       "LEFT JOIN LAB_TestMaster t ON t.TestCode = d.Testcode "
                       "LEFT JOIN IP_Admission a ON a.IPNo = i.Ipno "
                       "LEFT JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
                       "LEFT JOIN Gen_Doctor dr ON dr.Doctorcode = a.Doctorcode "
                       "WHERE i.Ipno = ? AND i.CompanyCode = CAST(? AS INTEGER) AND i.Patienttype = 'IP' "
                       "AND i.Activeflag = 1 "
                       "ORDER BY i.InvoiceDate, i.Yearcode, i.InvoiceNo, d.Invoice_line_no"))
            .arg(masters::companyNameColumn()),
    });
    // Each bed once, with its current stay only.
    report::NamedQueries::add({
        QStringLiteral("SP_Rpt_BedStatusDetails"),
        {QStringLiteral("@companycode")},
        QStringLiteral("SELECT w.Wardcode, w.Wardname, b.Bedcode, b.Bednumber, "
                       "CASE WHEN b.OccupiedStatus = 1 THEN 'Occupied' ELSE 'Vacant' END AS BedStatus, "
                       "a.IPNo, a.PatientCode AS Patientcode, ") + registration::patientNameSql(QStringLiteral("p")) +
            QStringLiteral(" AS Patientname, a.DOA, %1 "
                       "FROM IP_BedSetup b "
                       "INNER JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode "
                       "LEFT JOIN IP_Admission a ON a.PatientCode = b.Patientcode AND a.AdmissionStatus = 1 "
                       "AND b.OccupiedStatus = 1 "
                       "LEFT JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
                       "ORDER BY w.Wardname, w.Wardcode, b.OccupiedStatus DESC, b.Bednumber, b.Bedcode")
            .arg(masters::companyNameColumn()),
    });
}

// The template is loaded on the first call and kept until the program ends. Later callers get the
// same Report object and not a copy, so a setting changed on it is seen by the next caller too.
// The three functions below work the same way, each with a static of its own.
std::shared_ptr<report::Report> crpIPAddmission() {
    static const std::shared_ptr<report::Report> report = report::builtinReport(QStringLiteral("IPAdmission"));
    return report;
}

std::shared_ptr<report::Report> crpIPBedTransfer() {
    static const std::shared_ptr<report::Report> report = report::builtinReport(QStringLiteral("IPBedTransfer"));
    return report;
}

std::shared_ptr<report::Report> crpIPLabDetails() {
    static const std::shared_ptr<report::Report> report = report::builtinReport(QStringLiteral("IPLabDetails"));
    return report;
}

std::shared_ptr<report::Report> crpIPBedStatusDetails() {
    static const std::shared_ptr<report::Report> report = report::builtinReport(QStringLiteral("IPBedStatus"));
    return report;
}

// Goes by Father_SpouseOccupation, not by the patient's own Occupationcode, which the admission
// query prints as Occupation. The query finds no row if the patient does not exist, has no such
// occupation recorded or points to the code-0 row, so that "Not Required" is not printed as an
// occupation.
QString fatherOccupationOf(qint32 patientCode) {
    return runtime::textOf(runtime::dbConn().scalar(
        QStringLiteral("SELECT o.Occupation FROM Gen_Patient p INNER JOIN Gen_Occupation o "
                       "ON o.Occupationcode = p.Father_SpouseOccupation AND o.Occupationcode <> 0 WHERE p.Patientcode = ?"),
        {patientCode}));
}

}  // namespace tervian::ip
