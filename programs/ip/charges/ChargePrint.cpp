#include "programs/ip/charges/ChargePrint.h"

#include "platform/report/NamedQueries.h"

namespace tervian::ip {

namespace {

const QString CompanyColumns = QStringLiteral(
    "g.Companyname AS Companyname, "
    "TRIM(COALESCE(g.Doorno, '') || ' ' || COALESCE(g.Street, '') || ' ' || COALESCE(g.Area, '') || ' ' || "
    "COALESCE(g.City, '') || ' ' || COALESCE(g.Pincode, '')) AS CmpAddress, ");

// The admission of the IP number with its patient, joined to every row of a print.
const QString StayColumns = QStringLiteral(
    "a.IPNo AS IPNo, a.PatientCode AS PatientCode, t.Titledesc AS TitleDesc, p.Patientname AS PatientName, "
    "a.DOA AS DOA, a.DOD AS DOD, d.Doctorname AS DoctorName, ");
const QString StayJoins = QStringLiteral(
    "LEFT JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
    "LEFT JOIN Gen_Title t ON t.Titlecode = p.Titlecode "
    "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode "
    "LEFT JOIN Gen_Company g ON g.Companycode = CAST(? AS INTEGER) ");

const QString ChargeLinesSql = QStringLiteral(
    "SELECT ") + CompanyColumns + StayColumns + QStringLiteral(
    "b.Billno AS Billno, b.Billdate AS Billdate, b.TotalAmt AS TotalAmt, b.Remarks AS Remarks, l.Sno AS Sno, "
    "COALESCE(c.ChargesDesc, '') AS ChargesDesc, l.Chargestype AS Chargestype, l.Chargesamt AS Chargesamt, "
    "l.Nooftimes AS Nooftimes, l.LineAmount AS LineAmount "
    "FROM IP_Charges b "
    "INNER JOIN IP_Chargesdtl l ON l.Companycode = b.CompanyCode AND l.Yearcode = b.Yearcode AND l.Billno = b.Billno "
    "LEFT JOIN Gen_Charges c ON c.Chargescode = l.Chargescode "
    "INNER JOIN IP_Admission a ON a.IPNo = b.IPno ") + StayJoins + QStringLiteral(
    "WHERE b.CompanyCode = CAST(? AS INTEGER) AND b.IPno = ? AND b.Activeflag = 1");

const QString ReceiptSql = QStringLiteral(
    "SELECT ") + CompanyColumns + StayColumns + QStringLiteral(
    "r.ReceiptNo AS ReceiptNo, r.Receiptdate AS ReceiptDate, r.Amount AS Amount, r.Paytype AS PayType, "
    "r.Card_Chequeno AS Card_ChequeNo, r.Chequedate AS ChequeDate, r.Issuedby AS IssuedBy, r.Remarks AS Remarks, "
    "'' AS AmountinWords FROM IP_Receipt r "
    "INNER JOIN IP_Admission a ON a.IPNo = r.IPno ") + StayJoins + QStringLiteral(
    "WHERE r.CompanyCode = CAST(? AS INTEGER) AND r.IPno = ? AND r.Activeflag = 1");

// The running bill of an admission as its documents stand: receipts, service bills,
// pharmacy sales less their returns and laboratory invoices that carried a due.
const QString BillStatusSql = QStringLiteral(
    "SELECT ") + CompanyColumns + StayColumns + QStringLiteral(
    "x.Section AS Section, x.Transdate AS Transdate, x.Description AS Description, "
    "x.LineAmountDue AS LineAmountDue, x.LineAmountRec AS LineAmountRec, x.DocNo AS DocNo FROM ("
    "SELECT 1 AS Section, r.IPno AS IPno, r.Receiptdate AS Transdate, "
    "'Amount Received, Ref. Receipt no. : ' || CAST(r.ReceiptNo AS VARCHAR(20)) AS Description, "
    "0 AS LineAmountDue, r.Amount AS LineAmountRec, r.ReceiptNo AS DocNo FROM IP_Receipt r WHERE r.Activeflag = 1 "
    "UNION ALL SELECT 2, h.IPno, h.Billdate, 'Bill amount, Refer Charges Bill no. : ' || CAST(h.Billno AS VARCHAR(20)), "
    "(SELECT SUM(l.LineAmount) FROM IP_Chargesdtl l WHERE l.Companycode = h.CompanyCode AND l.Yearcode = h.Yearcode "
    "AND l.Billno = h.Billno), 0, h.Billno FROM IP_Charges h WHERE h.Activeflag = 1 "
    "UNION ALL SELECT 3, s.IPno, s.Billdate, 'Pharmacy : Details refer Bill no.: ' || CAST(s.SalesCode AS VARCHAR(20)), "
    "COALESCE(s.NetAmt, 0) - COALESCE((SELECT SUM(rr.Returnvalue) FROM Phtr_SalesReturnMaster rr "
    "WHERE rr.Salescode = s.SalesCode AND rr.SalesRefYearCode = s.Yearcode AND rr.Companycode = s.Companycode), 0), "
    "COALESCE(s.AmountReceived, 0) + COALESCE(s.DueReceived, 0), s.SalesCode FROM Phtr_Sales s "
    "WHERE s.Patienttype = 'IP' AND s.Active = 1 "
    "UNION ALL SELECT 4, i.Ipno, i.InvoiceDate, 'Lab : Details refer Invoice no.: ' || CAST(i.InvoiceNo AS VARCHAR(20)), "
    "i.Netamount, COALESCE(i.Rcvdamount, 0) + COALESCE(i.duepayment, 0), i.InvoiceNo FROM LABInvoice i "
    "WHERE i.Patienttype = 'IP' AND i.Activeflag = 1 AND i.DueAmount > 0) x "
    "INNER JOIN IP_Admission a ON a.IPNo = x.IPno ") + StayJoins + QStringLiteral(
    "WHERE x.IPno = ? ORDER BY x.Section, x.Transdate, x.DocNo");

const QString PharmacySql = QStringLiteral(
    "SELECT ") + CompanyColumns + StayColumns + QStringLiteral(
    "s.SalesCode AS SalesCode, s.Billdate AS Billdate, s.NetAmt AS NetAmt, "
    "COALESCE((SELECT SUM(rr.Returnvalue) FROM Phtr_SalesReturnMaster rr WHERE rr.Salescode = s.SalesCode AND "
    "rr.SalesRefYearCode = s.Yearcode AND rr.Companycode = s.Companycode), 0) AS Returnvalue, "
    "COALESCE(s.AmountReceived, 0) + COALESCE(s.DueReceived, 0) AS AmountReceived FROM Phtr_Sales s "
    "INNER JOIN IP_Admission a ON a.IPNo = s.IPno ") + StayJoins + QStringLiteral(
    "WHERE s.Companycode = CAST(? AS INTEGER) AND s.IPno = ? AND s.Patienttype = 'IP' AND s.Active = 1 "
    "ORDER BY s.Billdate, s.Yearcode, s.SalesCode");

const QStringList StayBinds{QStringLiteral("@Companycode"), QStringLiteral("@Companycode"), QStringLiteral("@IPNo")};

QString header(const char* title, const char* source, bool withNumber, const char* numberName) {
    QString text = QStringLiteral("[Report]\nTitle = %1\nSource = %2\nParameter = {?@Companycode}, number\n"
                                  "Parameter = {?@IPNo}, text\n")
                       .arg(QLatin1String(title), QLatin1String(source));
    if (withNumber)
        text += QStringLiteral("Parameter = {?%1}, number\n").arg(QLatin1String(numberName));
    text += QStringLiteral(R"(Font = DejaVu Sans, 10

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
Text = 0, 1470, 1800, 300, "Doctor"
Field = 1900, 1470, 4200, 300, DoctorName
Text = 6300, 1470, 1500, 300, "Admitted"
Field = 7900, 1470, 2400, 300, DOA; format = dd/MM/yyyy
)")
                .arg(QString::fromLatin1(title).toUpper());
    return text;
}

const QString Footer = QStringLiteral(R"(
[PageFooter]
Name = TervianFooter
Height = 400

[NoData]
Height = 400
Text = 0, 50, 10466, 300, "No Records Found"; align = center
)");

std::shared_ptr<report::Report> made(const QString& text) {
    return std::make_shared<report::Report>(report::parseTemplate(text));
}

}  // namespace

void registerIPPrintQueries() {
    using report::NamedQueries;
    NamedQueries::add({QStringLiteral("SP_RptIP_ChargesDetails"),
                       {QStringLiteral("@Companycode"), QStringLiteral("@Companycode"), QStringLiteral("@IPNo"),
                        QStringLiteral("@Billno")},
                       ChargeLinesSql + QStringLiteral(" AND b.Billno = CAST(? AS INTEGER) ORDER BY b.Yearcode, l.Sno")});
    NamedQueries::add({QStringLiteral("SP_RptIP_ChargesDetails_IPno"), StayBinds,
                       ChargeLinesSql + QStringLiteral(" ORDER BY b.Billdate, b.Yearcode, b.Billno, l.Sno")});
    NamedQueries::add({QStringLiteral("SP_RptIP_ReceiptDetails"),
                       {QStringLiteral("@Companycode"), QStringLiteral("@Companycode"), QStringLiteral("@IPNo"),
                        QStringLiteral("@Recno")},
                       ReceiptSql + QStringLiteral(" AND r.ReceiptNo = CAST(? AS INTEGER) ORDER BY r.Yearcode")});
    NamedQueries::add({QStringLiteral("SP_RptIP_ReceiptDetails_IPno"), StayBinds,
                       ReceiptSql + QStringLiteral(" ORDER BY r.Receiptdate, r.Yearcode, r.ReceiptNo")});
    NamedQueries::add({QStringLiteral("SP_RptIP_BillStatus"), {QStringLiteral("@Companycode"), QStringLiteral("@IPNo")},
                       BillStatusSql});
    NamedQueries::add({QStringLiteral("SP_RptIP_PhyDetails_IPno"), StayBinds, PharmacySql});
}

std::shared_ptr<report::Report> crpChargedetail() {
    static const auto report = made(header("IP Charges Bill", "SP_RptIP_ChargesDetails", true, "@Billno") + QStringLiteral(R"(
[Detail]
Height = 300
Field = 0, 0, 700, 300, Sno
Field = 800, 0, 6200, 300, ChargesDesc
Field = 7100, 0, 1400, 300, Nooftimes; format = 0.00; align = right
Field = 8600, 0, 1800, 300, LineAmount; format = 0.00; align = right
)") + Footer);
    return report;
}

std::shared_ptr<report::Report> crpIPChargedetail_IPno() {
    static const auto report = made(header("IP Service Charges", "SP_RptIP_ChargesDetails_IPno", false, "") + QStringLiteral(R"(
[Detail]
Height = 300
Field = 0, 0, 900, 300, Billno
Field = 1000, 0, 1500, 300, Billdate; format = dd/MM/yyyy
Field = 2600, 0, 4600, 300, ChargesDesc
Field = 7300, 0, 1200, 300, Nooftimes; format = 0.00; align = right
Field = 8600, 0, 1800, 300, LineAmount; format = 0.00; align = right
)") + Footer);
    return report;
}

std::shared_ptr<report::Report> crpIPReceiptDetails() {
    static const auto report = made(header("IP Advance Receipt", "SP_RptIP_ReceiptDetails", true, "@Recno") + QStringLiteral(R"(
[Detail]
Height = 1000
Text = 0, 0, 2000, 300, "Receipt No"
Field = 2100, 0, 2000, 300, ReceiptNo
Text = 6000, 0, 1500, 300, "Date"
Field = 7600, 0, 2000, 300, ReceiptDate; format = dd/MM/yyyy
Text = 0, 320, 2000, 300, "Amount"
Field = 2100, 320, 2000, 300, Amount; format = 0.00
Text = 6000, 320, 1500, 300, "Pay Type"
Field = 7600, 320, 2000, 300, PayType
Text = 0, 640, 2000, 300, "Card/Chq No"
Field = 2100, 640, 2000, 300, Card_ChequeNo
Field = 4200, 640, 1700, 300, ChequeDate
Field = 6000, 640, 4400, 300, IssuedBy
)") + Footer);
    return report;
}

std::shared_ptr<report::Report> crpIPReceiptDetails_IPno() {
    static const auto report = made(header("IP Advance Amount", "SP_RptIP_ReceiptDetails_IPno", false, "") + QStringLiteral(R"(
[Detail]
Height = 300
Field = 0, 0, 1200, 300, ReceiptNo
Field = 1300, 0, 1600, 300, ReceiptDate; format = dd/MM/yyyy
Field = 3000, 0, 1800, 300, PayType
Field = 4900, 0, 3500, 300, Remarks
Field = 8600, 0, 1800, 300, Amount; format = 0.00; align = right
)") + Footer);
    return report;
}

std::shared_ptr<report::Report> crpIPBillStatus() {
    static const auto report = made(header("IP Bill Status", "SP_RptIP_BillStatus", false, "") + QStringLiteral(R"(
[Detail]
Height = 300
Field = 0, 0, 1600, 300, Transdate; format = dd/MM/yyyy
Field = 1700, 0, 5200, 300, Description
Field = 7000, 0, 1600, 300, LineAmountDue; format = 0.00; align = right
Field = 8700, 0, 1700, 300, LineAmountRec; format = 0.00; align = right
)") + Footer);
    return report;
}

std::shared_ptr<report::Report> crpIPPhyDetails() {
    static const auto report = made(header("IP Pharmacy Details", "SP_RptIP_PhyDetails_IPno", false, "") + QStringLiteral(R"(
[Detail]
Height = 300
Field = 0, 0, 1200, 300, SalesCode
Field = 1300, 0, 1800, 300, Billdate; format = dd/MM/yyyy
Field = 3200, 0, 1800, 300, NetAmt; format = 0.00; align = right
Field = 5100, 0, 1800, 300, Returnvalue; format = 0.00; align = right
Field = 7000, 0, 1800, 300, AmountReceived; format = 0.00; align = right
)") + Footer);
    return report;
}

}  // namespace tervian::ip
