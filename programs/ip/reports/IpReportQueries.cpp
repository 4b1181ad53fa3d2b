/*
 * Builds the SQL of seven in-patient report queries and files each one under the name by which the
 * report catalogue asks for it. A statement is chained in the order of its text: the company name
 * as first column, a WHERE that already holds one condition, the company, date and shift filters
 * that extend it, then grouping or sorting, and last add() with the name. The layouts in
 * IpReports.cpp print the columns by the names selected here, so a renamed column has to change in
 * both places.
 */
#include "programs/ip/reports/IpReportQueries.h"

#include "shared/reports/ReportStatement.h"

namespace tervian::ip {

using reports::ReportStatement;

namespace {

// The company marker as six of the seven statements spell it; the diagnosis query writes a small
// c, matching the formula name in its catalogue row.
const QString Company = QStringLiteral("@Companycode");

// A null Activeflag counts as active and a null IsDischarge as still admitted, and the left joins
// keep a stay whose patient or doctor has no master record. DOA carries a time of day, hence
// daysOfMoments(): a stay admitted at 23:30 on the last day still belongs to the range.
void admissions() {
    ReportStatement s;
    s.text(QStringLiteral("SELECT "))
        .companyName(Company)
        .text(QStringLiteral(
            ", a.DOA, a.IPNo, a.PatientCode, p.Patientname, p.Age, p.Gender, d.Doctorname, a.DOD, "
            "CASE WHEN COALESCE(a.IsDischarge, 0) = 1 THEN 'Discharged' ELSE 'Admitted' END AS Staystatus "
            "FROM IP_Admission a "
            "LEFT JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
            "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode WHERE COALESCE(a.Activeflag, 1) = 1"))
        .company(QStringLiteral("a.CompanyCode"))
        .daysOfMoments(QStringLiteral("a.DOA"))
        .shift(QStringLiteral("a.Shift"))
        .text(QStringLiteral(" ORDER BY a.DOA, a.CompanyCode, a.Yearcode, a.Admission_No"))
        .add(QStringLiteral("SP_RptIP_AdmissionList"));
}

// The service charge bills of the range, one row a bill; a cancelled bill is left out.
void chargeBills() {
    // The flag is compared without COALESCE, so a bill whose Activeflag is null is left out as
    // well, unlike an admission.
    ReportStatement s;
    s.text(QStringLiteral("SELECT "))
        .companyName(Company)
        .text(QStringLiteral(", b.Billdate, b.Billno, b.IPno, b.Patientcode, p.Patientname, d.Doctorname, b.TotalAmt "
                             "FROM IP_Charges b "
                             "LEFT JOIN Gen_Patient p ON p.Patientcode = b.Patientcode "
                             "LEFT JOIN Gen_Doctor d ON d.Doctorcode = b.Doctorcode WHERE b.Activeflag = 1"))
        .within(QStringLiteral("b.CompanyCode"), QStringLiteral("b.Billdate"), QStringLiteral("b.Shift"))
        .text(QStringLiteral(" ORDER BY b.Billdate, b.CompanyCode, b.Yearcode, b.Billno"))
        .add(QStringLiteral("SP_RptIP_ChargesList"));

    // Totals the bill lines by service. A line takes its date, shift and cancelled state from its
    // bill, so the filters name b and not l, and the bill is matched on company, year and number
    // together to keep equal numbers of two years apart. ECG lines of 200.00 and 150.00 on two
    // bills give 2 entries and 350.00.
    ReportStatement segmentation;
    segmentation.text(QStringLiteral("SELECT "))
        .companyName(Company)
        .text(QStringLiteral(", l.Chargescode, c.ChargesDesc, COUNT(*) AS Lines, SUM(l.Nooftimes) AS Quantity, "
                             "SUM(l.LineAmount) AS Amount "
                             "FROM IP_Chargesdtl l "
                             "JOIN IP_Charges b ON b.CompanyCode = l.Companycode AND b.Yearcode = l.Yearcode "
                             "AND b.Billno = l.Billno "
                             "LEFT JOIN Gen_Charges c ON c.Chargescode = l.Chargescode WHERE b.Activeflag = 1"))
        .within(QStringLiteral("b.CompanyCode"), QStringLiteral("b.Billdate"), QStringLiteral("b.Shift"))
        .text(QStringLiteral(" GROUP BY l.Chargescode, c.ChargesDesc ORDER BY c.ChargesDesc, l.Chargescode"))
        .add(QStringLiteral("SP_RptIP_Segmentation"));
}

// Advance receipts in force (a deleted receipt is Activeflag 0), and each day's takings:
// the advances and what the final bills received, at the bill and later as dues.
void receipts() {
    ReportStatement list;
    list.text(QStringLiteral("SELECT "))
        .companyName(Company)
        .text(QStringLiteral(", r.Receiptdate, r.ReceiptNo, r.IPno, r.Patientcode, p.Patientname, r.Paytype, r.Amount "
                             "FROM IP_Receipt r "
                             "LEFT JOIN Gen_Patient p ON p.Patientcode = r.Patientcode WHERE r.Activeflag = 1"))
        .within(QStringLiteral("r.CompanyCode"), QStringLiteral("r.Receiptdate"), QStringLiteral("r.Shift"))
        .text(QStringLiteral(" ORDER BY r.Receiptdate, r.CompanyCode, r.Yearcode, r.ReceiptNo"))
        .add(QStringLiteral("SP_RptIP_ReceiptList"));

    // Three sources are stacked as date, advance and final bill money, each filtered on its own
    // date column, then summed by date. UNION ALL matters: UNION would merge two receipts of the
    // same day and amount into one. COALESCE keeps a null amount from making Advance + Finalbill
    // null and dropping that row from Total. Advances of 2000 with final bill money of 300 and 50
    // on one day give 2000, 350 and 2350.
    ReportStatement consolidated;
    consolidated.text(QStringLiteral("SELECT "))
        .companyName(Company)
        .text(QStringLiteral(", t.Collectiondate, SUM(t.Advance) AS Advance, SUM(t.Finalbill) AS Finalbill, "
                             "SUM(t.Advance + t.Finalbill) AS Total FROM ("
                             "SELECT r.Receiptdate AS Collectiondate, COALESCE(r.Amount, 0) AS Advance, "
                             "0 AS Finalbill FROM IP_Receipt r WHERE r.Activeflag = 1"))
        .within(QStringLiteral("r.CompanyCode"), QStringLiteral("r.Receiptdate"), QStringLiteral("r.Shift"))
        .text(QStringLiteral(" UNION ALL SELECT f.Billdate, 0, COALESCE(f.AmountReceived, 0) FROM IP_FinalBill f "
                             "WHERE COALESCE(f.Activeflag, 1) = 1"))
        .within(QStringLiteral("f.CompanyCode"), QStringLiteral("f.Billdate"), QStringLiteral("f.Shift"))
        .text(QStringLiteral(" UNION ALL SELECT d.Entrydate, 0, COALESCE(d.RecvAmount, 0) FROM IP_FinalBillDueColl d "
                             "WHERE COALESCE(d.ActiveFlag, 1) = 1"))
        .within(QStringLiteral("d.Companycode"), QStringLiteral("d.Entrydate"), QStringLiteral("d.Shift"))
        .text(QStringLiteral(") t GROUP BY t.Collectiondate ORDER BY t.Collectiondate"))
        .add(QStringLiteral("SP_RptIP_ConsolidatedCollectionReport"));
}

void clinical() {
    // The diagnoses recorded in the range, grouped by diagnosis.
    ReportStatement diagnoses;
    // One row a diagnosis line, so an entry with two diagnoses appears twice. Sorting by name and
    // then code keeps the rows of a code together, which the report's grouping on Diagnosiscode
    // relies on, even where two codes share a name.
    diagnoses.text(QStringLiteral("SELECT "))
        .companyName(QStringLiteral("@companycode"))
        .text(QStringLiteral(", l.Diagnosiscode, g.Diagnosisname, h.Entrydate, h.Entryno, h.IPno, h.Patientcode, "
                             "p.Patientname, p.Age, p.Gender, d.Doctorname "
                             "FROM IP_Diagnosisdtl l "
                             "JOIN IP_Diagnosis h ON h.CompanyCode = l.Companycode AND h.Yearcode = l.Yearcode "
                             "AND h.Entryno = l.Entryno "
                             "LEFT JOIN Gen_Diagnosis g ON g.Diagnosiscode = l.Diagnosiscode "
                             "LEFT JOIN Gen_Patient p ON p.Patientcode = h.Patientcode "
                             "LEFT JOIN Gen_Doctor d ON d.Doctorcode = h.Doctorcode WHERE COALESCE(h.Activeflag, 1) = 1"))
        .company(QStringLiteral("h.CompanyCode"), QStringLiteral("@companycode"))
        .daysOfMoments(QStringLiteral("h.Entrydate"))
        .equalsOrAll(QStringLiteral("l.Diagnosiscode"), QStringLiteral("@Diagcode"))
        .shift(QStringLiteral("h.Shift"))
        .text(QStringLiteral(" ORDER BY g.Diagnosisname, l.Diagnosiscode, h.Entrydate, h.CompanyCode, h.Yearcode, "
                             "h.Entryno, l.Sno"))
        .add(QStringLiteral("SP_Rpt_IPDiagwise"));

    // The patients whose discharge summary asks them back in the range, with the doctor
    // of their stay.
    ReportStatement next;
    // The range is tested on the date the patient is asked back, not on the day the summary was
    // written. The doctor comes from the admission, so a summary without a matching admission has
    // no doctor code and cannot match a chosen doctor.
    next.text(QStringLiteral("SELECT "))
        .companyName(Company)
        .text(QStringLiteral(", h.NextReviewDate, h.Entryno, h.Entrydate, h.IPno, h.Patientcode, p.Patientname, "
                             "p.Mobileno, a.Doctorcode, d.Doctorname "
                             "FROM IP_DShdr h "
                             "LEFT JOIN IP_Admission a ON a.CompanyCode = h.CompanyCode AND a.IPNo = h.IPno "
                             "LEFT JOIN Gen_Patient p ON p.Patientcode = h.Patientcode "
                             "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode WHERE COALESCE(h.Activeflag, 1) = 1"))
        .company(QStringLiteral("h.CompanyCode"))
        .days(QStringLiteral("h.NextReviewDate"))
        .equalsOrAll(QStringLiteral("a.Doctorcode"), QStringLiteral("@Doctorcode"))
        .shift(QStringLiteral("h.Shift"))
        .text(QStringLiteral(" ORDER BY h.NextReviewDate, h.CompanyCode, h.Yearcode, h.Entryno"))
        .add(QStringLiteral("SP_RptIP_Patient_NextConsulatingDates"));
}

}  // namespace

// The four calls may stand in any order, but must run before a report asks for one of the names.
void registerIPReportQueries() {
    admissions();
    chargeBills();
    receipts();
    clinical();
}

}  // namespace tervian::ip
