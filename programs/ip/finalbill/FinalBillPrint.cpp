/*
 * Supplies what the final bill's prints need: the SQL that reads a saved bill or a due entry, and
 * the templates it is laid out in. The two halves don't call each other: registration puts the
 * statements into the shared NamedQueries under fixed names, while each template function loads
 * its report by its own name. Registration has to run before a print asks for one of those names.
 * Column aliases in the SQL are the names a print sees, so renaming one affects whatever reads it.
 */
#include "programs/ip/finalbill/FinalBillPrint.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/Templates.h"
#include "shared/registration/RegistrationPrint.h"

namespace tervian::ip {

namespace {

// The bill with its patient, doctor and company, one row per saved line; its balance is
// what the window shows beside the totals (below 0: the advances to refund).
const QString BillLinesSql = QStringLiteral(
    "SELECT g.Companyname AS Companyname, "
    "TRIM(COALESCE(g.Doorno, '') || ' ' || COALESCE(g.Street, '') || ' ' || COALESCE(g.Area, '') || ' ' || "
    "COALESCE(g.City, '') || ' ' || COALESCE(g.Pincode, '')) AS CmpAddress, "
    "f.IPno AS IPNo, f.Patientcode AS PatientCode, t.Titledesc AS TitleDesc, ") +
    registration::patientNameSql(QStringLiteral("p")) + QStringLiteral(" AS PatientName, "
    "d.Doctorname AS DoctorName, f.DOA AS DOA, a.DOD AS DOD, f.Billno AS BillNo, f.Billdate AS BillDate, "
    "f.BillAmount AS BillAmount, f.ReceivedAmt AS ReceivedAmt, f.BillAmount - f.ReceivedAmt AS Balance, "
    "f.Discount AS Discount, f.NetAmount AS NetAmount, "
    "f.AmountReceived AS AmountReceived, f.DueAmount AS DueAmount, f.BillType AS BillType, f.Remarks AS Remarks, "
    "l.Sno AS Sno, l.Transdate AS TransDate, l.Description AS Description, l.LineAmountDue AS LineAmountDue, "
    "l.LineAmountRec AS LineAmountRec FROM IP_FinalBill f "
    "INNER JOIN IP_FinalBilldtl l ON l.Companycode = f.CompanyCode AND l.Yearcode = f.Yearcode AND "
    "l.Billno = f.Billno "
    "LEFT JOIN IP_Admission a ON a.IPNo = f.IPno "
    "LEFT JOIN Gen_Patient p ON p.Patientcode = f.Patientcode "
    "LEFT JOIN Gen_Title t ON t.Titlecode = p.Titlecode "
    "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode "
    "LEFT JOIN Gen_Company g ON g.Companycode = f.CompanyCode "
    "WHERE f.CompanyCode = CAST(? AS INTEGER) AND f.IPno = ? AND f.Activeflag = 1 "
    "AND (CAST(? AS INTEGER) IS NULL OR f.Billno = CAST(? AS INTEGER)) ORDER BY f.Yearcode, f.Billno, l.Sno");

// The entry holds an IP number, not a patient, so the patient is reached through the admission.
// Left joins keep the receipt printable when the admission, patient, title or company row is gone;
// those columns are then null. patientNameSql is given "p", which must stay the alias of
// Gen_Patient below.
const QString DueEntrySql = QStringLiteral(
    "SELECT g.Companyname AS Companyname, "
    "TRIM(COALESCE(g.Doorno, '') || ' ' || COALESCE(g.Street, '') || ' ' || COALESCE(g.Area, '') || ' ' || "
    "COALESCE(g.City, '') || ' ' || COALESCE(g.Pincode, '')) AS CmpAddress, "
    "e.Entryno AS EntryNo, e.Entrydate AS EntryDate, e.Billno AS BillNo, e.Billdate AS BillDate, "
    "a.PatientCode AS PatientCode, ") + registration::patientNameSql(QStringLiteral("p")) +
    QStringLiteral(" AS PatientName, e.RecvAmount AS RecvAmount, e.Paymode AS PayMode, "
    "e.Chequeno AS ChequeNo, e.Chequedt AS ChequeDt, e.Bankname AS BankName, e.Remarks AS Remarks, e.IPno AS IPNo, "
    "t.Titledesc AS TitleDesc FROM IP_FinalBillDueColl e "
    "LEFT JOIN IP_Admission a ON a.IPNo = e.IPno "
    "LEFT JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
    "LEFT JOIN Gen_Title t ON t.Titlecode = p.Titlecode "
    "LEFT JOIN Gen_Company g ON g.Companycode = e.Companycode "
    "WHERE e.Companycode = CAST(? AS INTEGER) AND e.Yearcode = CAST(? AS INTEGER) AND e.Entryno = CAST(? AS INTEGER)");

}  // namespace

void registerFinalBillPrintQueries() {
    using report::NamedQueries;
    // One name for each "?" of BillLinesSql, in order. @Billno stands twice because the SQL first
    // tests it for null, then compares it: 7 gives bill 7 alone, null gives each active bill of
    // the stay.
    const QStringList billBinds{QStringLiteral("@Companycode"), QStringLiteral("@IPNo"), QStringLiteral("@Billno"),
                                QStringLiteral("@Billno")};
    NamedQueries::add({QStringLiteral("SP_RptIP_FinalBill"), billBinds, BillLinesSql});
    // Shares its SQL with the query above, so a change to BillLinesSql reaches both prints.
    NamedQueries::add({QStringLiteral("SP_RptIP_FinalBillDetails"), billBinds, BillLinesSql});
    NamedQueries::add({QStringLiteral("SP_RptIP_DueBillingdetail"),
                       {QStringLiteral("@Companycode"), QStringLiteral("@Yearcode"), QStringLiteral("@Entryno")},
                       DueEntrySql});
}

// The static is set on the first call; later calls return a pointer to the same Report, so a
// change made through one is seen by all holders.
std::shared_ptr<report::Report> crpIPFinalBill() {
    static const auto report = report::builtinReport(QStringLiteral("IPFinalBill"));
    return report;
}

std::shared_ptr<report::Report> crpIPFinalBillDetails() {
    static const auto report = report::builtinReport(QStringLiteral("IPFinalBillDetails"));
    return report;
}

// The template's name, IPDueReceipt, differs from the function's.
std::shared_ptr<report::Report> crpIPDueBillingdetail() {
    static const auto report = report::builtinReport(QStringLiteral("IPDueReceipt"));
    return report;
}

}  // namespace tervian::ip
