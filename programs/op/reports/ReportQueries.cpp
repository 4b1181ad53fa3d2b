/*
 * Composes the SQL of the out-patient reports and registers each statement under the procedure
 * name its catalogue row carries. Every function builds a ReportStatement piece by piece: the
 * select list with the company name first, the joins, the conditions, then grouping and order, and
 * finally add with the name. The pieces join into one text, so the order of calls is the order of
 * the SQL. Parameters are named as in the catalogue's formulas, and column aliases are the field
 * names the layouts print. registerOPReportQueries runs them all.
 */
#include "programs/op/reports/ReportQueries.h"

#include "shared/reports/ReportStatement.h"

#include <QStringList>

namespace tervian::op {

using reports::ReportStatement;

namespace {

// The visits of the range: every registration, or only the follow-ups.
enum class Visits { All, FollowUps };
// How the registration lists are grouped and which master code filters them.
enum class By { Day, Area, Doctor };

// Builds the six registration lists from one select: visits adds the follow-up filter, by picks
// the master code filter and the sort. The left joins keep a registration even when its patient,
// area or doctor has no master row. An IsFollowup of null reads 'New', since the CASE tests for 1
// alone.
void registrationList(const QString& name, Visits visits, By by) {
    ReportStatement s;
    s.text(QStringLiteral("SELECT "))
        .companyName(QStringLiteral("@Companycode"))
        .text(QStringLiteral(
            ", r.Regndate, r.Billno, r.Patientcode, p.Patientname, p.Age, p.Gender, p.Mobileno, "
            "COALESCE(p.Areacode, 0) AS Areacode, a.Areaname, r.Doctorcode, d.Doctorname, "
            "CASE WHEN r.IsFollowup = 1 THEN 'Follow-up' ELSE 'New' END AS Visit, r.Regnfees "
            "FROM Gtr_Registration r "
            "LEFT JOIN Gen_Patient p ON p.Patientcode = r.Patientcode "
            "LEFT JOIN Gen_Area a ON a.Areacode = p.Areacode "
            "LEFT JOIN Gen_Doctor d ON d.Doctorcode = r.Doctorcode WHERE 1 = 1"))
        .within(QStringLiteral("r.Companycode"), QStringLiteral("r.Regndate"), QStringLiteral("r.Shift"));
    // WHERE 1 = 1 above gives this condition, which begins with AND, a WHERE to extend. It has to
    // be added before the switch, which ends the statement with ORDER BY.
    if (visits == Visits::FollowUps)
        s.text(QStringLiteral(" AND r.IsFollowup = 1"));
    // Date first, then company and year ahead of the bill number, so the bills of different
    // companies or years on one day do not mix.
    const QString keys = QStringLiteral("r.Regndate, r.Companycode, r.Yearcode, r.Billno");
    switch (by) {
    // The keys already start with Regndate, the field the day-wise layouts group on, so no further
    // sort key is needed.
    case By::Day:
        s.text(QStringLiteral(" ORDER BY ") + keys);
        break;
    // The group key has to lead the sort, or an area's rows would be scattered over several
    // groups. Patients without an area sort under 0, the same value the select list returns as
    // Areacode; a filter on one area leaves them out, because it compares the plain column.
    case By::Area:
        s.equalsOrAll(QStringLiteral("p.Areacode"), QStringLiteral("@Areacode"))
            .text(QStringLiteral(" ORDER BY COALESCE(p.Areacode, 0), ") + keys);
        break;
    // The doctor comes from the registration itself, not from the patient, so one patient's visits
    // can fall under several doctors.
    case By::Doctor:
        s.equalsOrAll(QStringLiteral("r.Doctorcode"), QStringLiteral("@Doctorcode"))
            .text(QStringLiteral(" ORDER BY r.Doctorcode, ") + keys);
        break;
    }
    // The name must equal the procedure in the catalogue row, as that is what links the report to
    // this statement.
    s.add(name);
}

// New patients by the day their record was entered, optionally for one master's code.
void patientList(const QString& name, const QString& column, const QString& parameter) {
    // The company parameter only supplies the heading here: no company condition is added, so
    // patients are limited by entry day and shift alone. A null Activeflag counts as active, and 0
    // drops the patient.
    ReportStatement s;
    s.text(QStringLiteral("SELECT "))
        .companyName(QStringLiteral("@Companycode"))
        .text(QStringLiteral(
            ", p.Createddt, p.Patientcode, p.Patientname, p.Age, p.Gender, p.Mobileno, a.Areaname, "
            "COALESCE(p.BloodGroupCode, 0) AS BloodGroupCode, b.BloodGroupDesc, "
            "COALESCE(p.Occupationcode, 0) AS Occupationcode, o.Occupation "
            "FROM Gen_Patient p "
            "LEFT JOIN Gen_Area a ON a.Areacode = p.Areacode "
            "LEFT JOIN Gen_BloodGroup b ON b.BloodGroupcode = p.BloodGroupCode "
            "LEFT JOIN Gen_Occupation o ON o.Occupationcode = p.Occupationcode "
            "WHERE COALESCE(p.Activeflag, 1) = 1"))
        .days(QStringLiteral("p.Createddt"))
        .shift(QStringLiteral("p.Shift"));
    // An empty column means the plain list by day. Otherwise the column name is spliced into the
    // SQL and must be a fixed name, while the chosen code travels as the parameter. Occupationcode
    // gives ORDER BY COALESCE(p.Occupationcode, 0), p.Createddt, p.Patientcode, so patients
    // without an occupation come first as group 0.
    if (column.isEmpty())
        s.text(QStringLiteral(" ORDER BY p.Createddt, p.Patientcode"));
    else
        s.equalsOrAll(QStringLiteral("p.") + column, parameter)
            .text(QStringLiteral(" ORDER BY COALESCE(p.%1, 0), p.Createddt, p.Patientcode").arg(column));
    s.add(name);
}

// The four money reports: types 1, 2, 12 and 51. The first has no active flag to test and starts
// its conditions from WHERE 1 = 1; the bills and dues are limited to active rows.
void collections() {
    ReportStatement registration;
    registration.text(QStringLiteral("SELECT "))
        .companyName(QStringLiteral("@Companycode"))
        .text(QStringLiteral(", r.Regndate, r.Billno, r.Patientcode, p.Patientname, d.Doctorname, "
                             "CASE WHEN r.IsFree = 1 THEN 'Free' ELSE '' END AS Free, r.Regnfees "
                             "FROM Gtr_Registration r "
                             "LEFT JOIN Gen_Patient p ON p.Patientcode = r.Patientcode "
                             "LEFT JOIN Gen_Doctor d ON d.Doctorcode = r.Doctorcode WHERE 1 = 1"))
        .within(QStringLiteral("r.Companycode"), QStringLiteral("r.Regndate"), QStringLiteral("r.Shift"))
        .text(QStringLiteral(" ORDER BY r.Regndate, r.Companycode, r.Yearcode, r.Billno"))
        .add(QStringLiteral("SP_RptOP_RegistrationCollection"));

    // A cancelled bill (Activeflag 0) collected nothing.
    ReportStatement billing;
    // Balance is what is still owed after later payments: a net amount of 1000 with 600 received
    // and 150 of dues collected leaves 250. Without the COALESCE a bill with no DueRecvd would
    // show no balance at all.
    billing.text(QStringLiteral("SELECT "))
        .companyName(QStringLiteral("@Companycode"))
        .text(QStringLiteral(", b.Billdate, b.Billno, b.Patientcode, p.Patientname, d.Doctorname, b.TotalAmt, "
                             "b.DiscountAmount, b.NetAmount, b.AmountRecvd, "
                             "b.NetAmount - b.AmountRecvd - COALESCE(b.DueRecvd, 0) AS Balance "
                             "FROM OP_Billing b "
                             "LEFT JOIN Gen_Patient p ON p.Patientcode = b.Patientcode "
                             "LEFT JOIN Gen_Doctor d ON d.Doctorcode = b.Doctorcode WHERE b.Activeflag = 1"))
        .within(QStringLiteral("b.CompanyCode"), QStringLiteral("b.Billdate"), QStringLiteral("b.Shift"))
        .text(QStringLiteral(" ORDER BY b.Billdate, b.CompanyCode, b.Yearcode, b.Billno"))
        .add(QStringLiteral("SP_RptOP_OPCollection"));

    // The services billed in the range: bills, quantity and amount of each.
    ReportStatement segmentation;
    segmentation.text(QStringLiteral("SELECT "))
        .companyName(QStringLiteral("@Companycode"))
        .text(QStringLiteral(", l.Chargescode, c.ChargesDesc, COUNT(*) AS Lines, SUM(l.Nooftimes) AS Quantity, "
                             "SUM(l.LineAmount) AS Amount "
                             "FROM OP_Billingdtl l "
                             "JOIN OP_Billing b ON b.CompanyCode = l.Companycode AND b.Yearcode = l.Yearcode "
                             "AND b.Billno = l.Billno "
                             "LEFT JOIN Gen_Charges c ON c.Chargescode = l.Chargescode WHERE b.Activeflag = 1"))
        .within(QStringLiteral("b.CompanyCode"), QStringLiteral("b.Billdate"), QStringLiteral("b.Shift"))
        .text(QStringLiteral(" GROUP BY l.Chargescode, c.ChargesDesc ORDER BY c.ChargesDesc, l.Chargescode"))
        .add(QStringLiteral("SP_RptOP_OPSegmentation"));

    // Each day's takings: registration fees, bill receipts and dues collected.
    ReportStatement consolidated;
    // Each of the three selects puts its amount in its own column and 0 in the other two, so the
    // outer sums keep the sources apart. UNION ALL matters: a plain UNION would merge two equal
    // fees of one day into one. Fees of 100 and 100, receipts of 500 and dues of 50 give 200, 500,
    // 50 and a total of 750. Each select needs its own within call, since each has its own date,
    // company and shift columns. Grouping is by date alone, so several companies share a day's
    // row.
    consolidated.text(QStringLiteral("SELECT "))
        .companyName(QStringLiteral("@Companycode"))
        .text(QStringLiteral(", t.Collectiondate, SUM(t.Registration) AS Registration, SUM(t.Billing) AS Billing, "
                             "SUM(t.Due) AS Due, SUM(t.Registration + t.Billing + t.Due) AS Total FROM ("
                             "SELECT r.Regndate AS Collectiondate, COALESCE(r.Regnfees, 0) AS Registration, "
                             "0 AS Billing, 0 AS Due FROM Gtr_Registration r WHERE 1 = 1"))
        .within(QStringLiteral("r.Companycode"), QStringLiteral("r.Regndate"), QStringLiteral("r.Shift"))
        .text(QStringLiteral(" UNION ALL SELECT b.Billdate, 0, COALESCE(b.AmountRecvd, 0), 0 FROM OP_Billing b "
                             "WHERE b.Activeflag = 1"))
        .within(QStringLiteral("b.CompanyCode"), QStringLiteral("b.Billdate"), QStringLiteral("b.Shift"))
        .text(QStringLiteral(" UNION ALL SELECT c.Entrydate, 0, 0, COALESCE(c.RecvAmount, 0) FROM OP_BillDueColl c "
                             "WHERE c.ActiveFlag = 1"))
        .within(QStringLiteral("c.Companycode"), QStringLiteral("c.Entrydate"), QStringLiteral("c.Shift"))
        .text(QStringLiteral(") t GROUP BY t.Collectiondate ORDER BY t.Collectiondate"))
        .add(QStringLiteral("SP_RptOP_ConsolidatedCollectionReport"));
}

// Both reports read active OP_Diagnosis entries, but by different dates: the first by the working
// date of the entry, the second by the next consulting date.
void consultations() {
    // Diagnoses of the entries of the range (their working date), grouped by diagnosis.
    ReportStatement diagnoses;
    // The parameter is spelled @companycode as in catalogue row 19, so company is given the name
    // explicitly. One row comes out per diagnosis line: an entry with two diagnoses appears under
    // both. Sorting by name and then code keeps two diagnoses of the same name in separate groups.
    diagnoses.text(QStringLiteral("SELECT "))
        .companyName(QStringLiteral("@companycode"))
        .text(QStringLiteral(", l.Diagnosiscode, g.Diagnosisname, g.ICDcode, h.Shiftdate, h.Entryno, h.Patientcode, "
                             "p.Patientname, p.Age, p.Gender, d.Doctorname "
                             "FROM OP_Diagnosisdtl l "
                             "JOIN OP_Diagnosis h ON h.CompanyCode = l.Companycode AND h.Yearcode = l.Yearcode "
                             "AND h.Entryno = l.Entryno "
                             "LEFT JOIN Gen_Diagnosis g ON g.Diagnosiscode = l.Diagnosiscode "
                             "LEFT JOIN Gen_Patient p ON p.Patientcode = h.Patientcode "
                             "LEFT JOIN Gen_Doctor d ON d.Doctorcode = h.Doctorcode WHERE h.Activeflag = 1"))
        .company(QStringLiteral("h.CompanyCode"), QStringLiteral("@companycode"))
        .days(QStringLiteral("h.Shiftdate"))
        .equalsOrAll(QStringLiteral("l.Diagnosiscode"), QStringLiteral("@Diagcode"))
        .shift(QStringLiteral("h.Shift"))
        .text(QStringLiteral(" ORDER BY g.Diagnosisname, l.Diagnosiscode, h.Shiftdate, h.CompanyCode, h.Yearcode, "
                             "h.Entryno, l.Sno"))
        .add(QStringLiteral("SP_Rpt_OPDiagwise"));

    // Patients due back in the range, by the next consulting date their doctor gave.
    ReportStatement next;
    // The doctor code arrives as a text such as " 7", or empty for every doctor. Entrydate is
    // printed as the last visit, while NextConsulatingDate sets the range, the group and the
    // order.
    next.text(QStringLiteral("SELECT "))
        .companyName(QStringLiteral("@Companycode"))
        .text(QStringLiteral(", h.NextConsulatingDate, h.Entryno, h.Entrydate, h.Patientcode, p.Patientname, "
                             "p.Mobileno, h.Doctorcode, d.Doctorname "
                             "FROM OP_Diagnosis h "
                             "LEFT JOIN Gen_Patient p ON p.Patientcode = h.Patientcode "
                             "LEFT JOIN Gen_Doctor d ON d.Doctorcode = h.Doctorcode WHERE h.Activeflag = 1"))
        .company(QStringLiteral("h.CompanyCode"))
        .days(QStringLiteral("h.NextConsulatingDate"))
        .equalsOrAll(QStringLiteral("h.Doctorcode"), QStringLiteral("@Doctorcode"))
        .shift(QStringLiteral("h.Shift"))
        .text(QStringLiteral(" ORDER BY h.NextConsulatingDate, h.CompanyCode, h.Yearcode, h.Entryno"))
        .add(QStringLiteral("SP_RptOP_Patient_NextConsulatingDates"));
}

// Runs for type 21, whose catalogue row passes two dates and a doctor code, so neither a company
// nor a shift condition is added.
void appointments() {
    // The booked slots of the range; the report takes no company, so the heading names the
    // first company of the database.
    ReportStatement s;
    // MIN picks a single company, so the subquery gives one name at most; with no company in the
    // table the name is null and the appointments are still listed. Bookingdate is null for a slot
    // nobody has booked, and such slots are left out.
    s.text(QStringLiteral("SELECT (SELECT g.Companyname FROM Gen_Company g WHERE g.Companycode = "
                          "(SELECT MIN(m.Companycode) FROM Gen_Company m)) AS Companyname, "
                          "a.AppDate, a.AppSlot, a.Doctorcode, d.Doctorname, a.Patientname, a.Mobileno, "
                          "a.Bookingdate, a.Entrycode "
                          "FROM Gen_Appointment a LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode "
                          "WHERE a.Bookingdate IS NOT NULL"))
        .days(QStringLiteral("a.AppDate"))
        .equalsOrAll(QStringLiteral("a.Doctorcode"), QStringLiteral("@DoctorCode"))
        .text(QStringLiteral(" ORDER BY a.AppDate, a.AppSlot, a.Doctorcode, a.Entrycode"))
        .add(QStringLiteral("SP_RptOP_Appointment_Datewise"));
}

}  // namespace

// Registers sixteen statements for seventeen report types, because types 4 and 7 share one. It has
// to run before a report is opened.
void registerOPReportQueries() {
    collections();
    registrationList(QStringLiteral("SP_RptOP_PatientReg_Datewise"), Visits::All, By::Day);
    // Serves both the area-wise registration report and the area-wise patient list, so a change
    // here shows in both.
    registrationList(QStringLiteral("SP_RptOP_PatientReg_Areawise"), Visits::All, By::Area);
    registrationList(QStringLiteral("SP_RptOP_PatientReg_Doctorwise"), Visits::All, By::Doctor);
    registrationList(QStringLiteral("SP_RptOP_PatientFollowup_Datewise"), Visits::FollowUps, By::Day);
    registrationList(QStringLiteral("SP_RptOP_PatientFollowup_Areawise"), Visits::FollowUps, By::Area);
    registrationList(QStringLiteral("SP_RptOP_PatientFollowup_Doctorwise"), Visits::FollowUps, By::Doctor);
    patientList(QStringLiteral("SP_RptOP_PatientList_Datewise"), {}, {});
    // The two spellings are separate names: the first is the patient's column and the alias the
    // layout groups on, the second the parameter of catalogue row 8.
    patientList(QStringLiteral("SP_RptOP_PatientList_BloodGroupwise"), QStringLiteral("BloodGroupCode"),
                QStringLiteral("@BloodGroupcode"));
    patientList(QStringLiteral("SP_RptOP_PatientList_Occupationwise"), QStringLiteral("Occupationcode"),
                QStringLiteral("@Occupationcode"));
    consultations();
    appointments();
}

}  // namespace tervian::op
