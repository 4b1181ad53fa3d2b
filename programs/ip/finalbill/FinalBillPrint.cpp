#include "programs/ip/finalbill/FinalBillPrint.h"

#include "platform/report/NamedQueries.h"

namespace tervian::ip {

namespace {

// The bill with its patient, doctor and company, one row per saved line.
const QString BillLinesSql = QStringLiteral(
    "SELECT g.Companyname AS Companyname, "
    "TRIM(COALESCE(g.Doorno, '') || ' ' || COALESCE(g.Street, '') || ' ' || COALESCE(g.Area, '') || ' ' || "
    "COALESCE(g.City, '') || ' ' || COALESCE(g.Pincode, '')) AS CmpAddress, "
    "f.IPno AS IPNo, f.Patientcode AS PatientCode, t.Titledesc AS TitleDesc, p.Patientname AS PatientName, "
    "d.Doctorname AS DoctorName, f.DOA AS DOA, a.DOD AS DOD, f.Billno AS BillNo, f.Billdate AS BillDate, "
    "f.BillAmount AS BillAmount, f.ReceivedAmt AS ReceivedAmt, f.Discount AS Discount, f.NetAmount AS NetAmount, "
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

const QString DueEntrySql = QStringLiteral(
    "SELECT g.Companyname AS Companyname, "
    "TRIM(COALESCE(g.Doorno, '') || ' ' || COALESCE(g.Street, '') || ' ' || COALESCE(g.Area, '') || ' ' || "
    "COALESCE(g.City, '') || ' ' || COALESCE(g.Pincode, '')) AS CmpAddress, "
    "e.Entryno AS EntryNo, e.Entrydate AS EntryDate, e.Billno AS BillNo, e.Billdate AS BillDate, "
    "a.PatientCode AS PatientCode, p.Patientname AS PatientName, e.RecvAmount AS RecvAmount, e.Paymode AS PayMode, "
    "e.Chequeno AS ChequeNo, e.Chequedt AS ChequeDt, e.Bankname AS BankName, e.Remarks AS Remarks, e.IPno AS IPNo, "
    "t.Titledesc AS TitleDesc FROM IP_FinalBillDueColl e "
    "LEFT JOIN IP_Admission a ON a.IPNo = e.IPno "
    "LEFT JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
    "LEFT JOIN Gen_Title t ON t.Titlecode = p.Titlecode "
    "LEFT JOIN Gen_Company g ON g.Companycode = e.Companycode "
    "WHERE e.Companycode = CAST(? AS INTEGER) AND e.Yearcode = CAST(? AS INTEGER) AND e.Entryno = CAST(? AS INTEGER)");

const QString PageHeader = QStringLiteral(R"(Font = DejaVu Sans, 10

[PageHeader]
Name = TervianHeader
Height = 1800
Field = 0, 0, 10466, 400, Companyname; font = DejaVu Sans, 14, bold; align = center
Field = 0, 420, 10466, 300, CmpAddress; align = center
Text = 0, 760, 10466, 350, "%1"; font = DejaVu Sans, 12, bold; align = center
Text = 0, 1150, 1800, 300, "Patient Name"
Field = 1900, 1150, 4200, 300, PatientName
Text = 6300, 1150, 1500, 300, "IP No"
Field = 7900, 1150, 2400, 300, IPNo
Text = 0, 1470, 1800, 300, "Bill No"
Field = 1900, 1470, 1500, 300, BillNo
Text = 6300, 1470, 1500, 300, "Bill Date"
Field = 7900, 1470, 2400, 300, BillDate; format = dd/MM/yyyy
)");

const QString PageFooter = QStringLiteral(R"(
[PageFooter]
Name = TervianFooter
Height = 400

[NoData]
Height = 400
Text = 0, 50, 10466, 300, "No Records Found"; align = center
)");

QString billHeader(const char* title, const char* source) {
    return QStringLiteral("[Report]\nTitle = %1\nSource = %2\nParameter = {?@Companycode}, number\n"
                          "Parameter = {?@IPNo}, text\nParameter = {?@Billno}, number\n")
               .arg(QLatin1String(title), QLatin1String(source)) +
           PageHeader.arg(QString::fromLatin1(title).toUpper());
}

const QString LineDetail = QStringLiteral(R"(
[Detail]
Height = 300
Field = 0, 0, 1900, 300, TransDate; format = dd/MM/yyyy
Field = 2000, 0, 5000, 300, Description
Field = 7100, 0, 1600, 300, LineAmountDue; format = 0.00; align = right
Field = 8800, 0, 1600, 300, LineAmountRec; format = 0.00; align = right
)");

std::shared_ptr<report::Report> made(const QString& text) {
    return std::make_shared<report::Report>(report::parseTemplate(text));
}

}  // namespace

void registerFinalBillPrintQueries() {
    using report::NamedQueries;
    const QStringList billBinds{QStringLiteral("@Companycode"), QStringLiteral("@IPNo"), QStringLiteral("@Billno"),
                                QStringLiteral("@Billno")};
    NamedQueries::add({QStringLiteral("SP_RptIP_FinalBill"), billBinds, BillLinesSql});
    NamedQueries::add({QStringLiteral("SP_RptIP_FinalBillDetails"), billBinds, BillLinesSql});
    NamedQueries::add({QStringLiteral("SP_RptIP_DueBillingdetail"),
                       {QStringLiteral("@Companycode"), QStringLiteral("@Yearcode"), QStringLiteral("@Entryno")},
                       DueEntrySql});
}

std::shared_ptr<report::Report> crpIPFinalBill() {
    static const auto report = made(billHeader("IP Final Bill", "SP_RptIP_FinalBill") + LineDetail +
                                    QStringLiteral(R"(
[ReportFooter]
Height = 700
Text = 5000, 50, 2000, 300, "Total"
Field = 7100, 50, 1600, 300, BillAmount; format = 0.00; align = right
Field = 8800, 50, 1600, 300, ReceivedAmt; format = 0.00; align = right
)") + PageFooter);
    return report;
}

std::shared_ptr<report::Report> crpIPFinalBillDetails() {
    static const auto report = made(billHeader("IP Final Bill Collection", "SP_RptIP_FinalBillDetails") + LineDetail +
                                    QStringLiteral(R"(
[ReportFooter]
Height = 1400
Text = 5000, 50, 2000, 300, "Total"
Field = 7100, 50, 1600, 300, BillAmount; format = 0.00; align = right
Field = 8800, 50, 1600, 300, ReceivedAmt; format = 0.00; align = right
Text = 5000, 370, 2000, 300, "Discount"
Field = 7100, 370, 1600, 300, Discount; format = 0.00; align = right
Text = 5000, 690, 2000, 300, "Net Amount"
Field = 7100, 690, 1600, 300, NetAmount; format = 0.00; align = right
Text = 5000, 1010, 2000, 300, "Received / Due"
Field = 7100, 1010, 1600, 300, AmountReceived; format = 0.00; align = right
Field = 8800, 1010, 1600, 300, DueAmount; format = 0.00; align = right
)") + PageFooter);
    return report;
}

std::shared_ptr<report::Report> crpIPDueBillingdetail() {
    static const auto report = made(QStringLiteral(R"([Report]
Title = IP Due Receipt
Source = SP_RptIP_DueBillingdetail
Parameter = {?@Companycode}, number
Parameter = {?@Yearcode}, number
Parameter = {?@Entryno}, number
Font = DejaVu Sans, 10

[PageHeader]
Name = TervianHeader
Height = 1200
Field = 0, 0, 10466, 400, Companyname; font = DejaVu Sans, 14, bold; align = center
Field = 0, 420, 10466, 300, CmpAddress; align = center
Text = 0, 760, 10466, 350, "IP DUE RECEIPT"; font = DejaVu Sans, 12, bold; align = center

[Detail]
Height = 1300
Text = 0, 0, 2000, 300, "Entry No"
Field = 2100, 0, 2000, 300, EntryNo
Text = 6000, 0, 1500, 300, "Date"
Field = 7600, 0, 2000, 300, EntryDate; format = dd/MM/yyyy
Text = 0, 320, 2000, 300, "Patient Name"
Field = 2100, 320, 3800, 300, PatientName
Text = 6000, 320, 1500, 300, "IP No"
Field = 7600, 320, 2000, 300, IPNo
Text = 0, 640, 2000, 300, "Bill No"
Field = 2100, 640, 2000, 300, BillNo
Text = 6000, 640, 1500, 300, "Amount"
Field = 7600, 640, 2000, 300, RecvAmount; format = 0.00
Text = 0, 960, 2000, 300, "Pay Mode"
Field = 2100, 960, 2000, 300, PayMode
Field = 4200, 960, 1700, 300, ChequeNo
Field = 6000, 960, 4400, 300, BankName
)") + PageFooter);
    return report;
}

}  // namespace tervian::ip
