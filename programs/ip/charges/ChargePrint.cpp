/*
 * Puts together the SQL behind the prints of an admission's bills, receipts, pharmacy sales and
 * running bill, and hands out the report templates. The texts share fragments for the company, the
 * stay and the joins, which rely on fixed aliases: a for the admission, p, t, d and g for what is
 * joined to it. Parameters are bare question marks, so each registered list of names has to follow
 * their order in the finished text. A print finds its query by name, so registerIPPrintQueries has
 * to run before the first one.
 */
#include "programs/ip/charges/ChargePrint.h"

#include "platform/db/Money.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/Templates.h"
#include "shared/registration/RegistrationPrint.h"

namespace tervian::ip {

namespace {

// Ends in a comma, so another column has to follow. A null part would make the whole joined
// address null, hence the COALESCE around each one; TRIM takes blanks off the two ends only, not
// those between the parts.
const QString CompanyColumns = QStringLiteral(
    "g.Companyname AS Companyname, "
    "TRIM(COALESCE(g.Doorno, '') || ' ' || COALESCE(g.Street, '') || ' ' || COALESCE(g.Area, '') || ' ' || "
    "COALESCE(g.City, '') || ' ' || COALESCE(g.Pincode, '')) AS CmpAddress, ");

// The admission of the IP number with its patient (the whole name), joined to every row of
// a print.
const QString StayColumns = QStringLiteral(
    "a.IPNo AS IPNo, a.PatientCode AS PatientCode, t.Titledesc AS TitleDesc, ") +
    registration::patientNameSql(QStringLiteral("p")) + QStringLiteral(" AS PatientName, "
    "a.DOA AS DOA, a.DOD AS DOD, d.Doctorname AS DoctorName, ");
// Follows a join that brings in IP_Admission as a. Its question mark, the company for the heading,
// comes before those of the WHERE clause and is therefore the first value of every query here. The
// joins are LEFT so that a stay without a title, doctor or company row still prints.
const QString StayJoins = QStringLiteral(
    "LEFT JOIN Gen_Patient p ON p.Patientcode = a.PatientCode "
    "LEFT JOIN Gen_Title t ON t.Titlecode = p.Titlecode "
    "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode "
    "LEFT JOIN Gen_Company g ON g.Companycode = CAST(? AS INTEGER) ");

// A line priced by its amount has no count (0): none is printed, as the window shows none.
const QString ChargeLinesSql = QStringLiteral(
    "SELECT ") + CompanyColumns + StayColumns + QStringLiteral(
    "b.Billno AS Billno, b.Billdate AS Billdate, b.TotalAmt AS TotalAmt, b.Remarks AS Remarks, l.Sno AS Sno, "
    "COALESCE(c.ChargesDesc, '') AS ChargesDesc, l.Chargestype AS Chargestype, l.Chargesamt AS Chargesamt, "
    "NULLIF(l.Nooftimes, 0) AS Nooftimes, l.LineAmount AS LineAmount "
    "FROM IP_Charges b "
    "INNER JOIN IP_Chargesdtl l ON l.Companycode = b.CompanyCode AND l.Yearcode = b.Yearcode AND l.Billno = b.Billno "
    "LEFT JOIN Gen_Charges c ON c.Chargescode = l.Chargescode "
    "INNER JOIN IP_Admission a ON a.IPNo = b.IPno ") + StayJoins + QStringLiteral(
    "WHERE b.CompanyCode = CAST(? AS INTEGER) AND b.IPno = ? AND b.Activeflag = 1");

// Stops after the WHERE conditions, without an ORDER BY, so that the registration can add the
// receipt number or just an order. Inactive receipts are left out, as are those whose IP number
// has no admission.
const QString ReceiptSql = QStringLiteral(
    "SELECT ") + CompanyColumns + StayColumns + QStringLiteral(
    "r.ReceiptNo AS ReceiptNo, r.Receiptdate AS ReceiptDate, r.Amount AS Amount, r.Paytype AS PayType, "
    "r.Card_Chequeno AS Card_ChequeNo, r.Chequedate AS ChequeDate, r.Issuedby AS IssuedBy, r.Remarks AS Remarks, "
    "'' AS AmountinWords FROM IP_Receipt r "
    "INNER JOIN IP_Admission a ON a.IPNo = r.IPno ") + StayJoins + QStringLiteral(
    "WHERE r.CompanyCode = CAST(? AS INTEGER) AND r.IPno = ? AND r.Activeflag = 1");

// The running bill of an admission as its documents stand: receipts, service bills,
// pharmacy sales as the final bill gathers them (due what the patient keeps of the bill,
// received all that was paid on it: ip::pharmacyLine) and laboratory invoices that
// carried a due.
const QString BillStatusSql = QStringLiteral(
    "SELECT ") + CompanyColumns + StayColumns + QStringLiteral(
    "x.Section AS Section, x.Transdate AS Transdate, x.Description AS Description, "
    "x.LineAmountDue AS LineAmountDue, x.LineAmountRec AS LineAmountRec, "
    "x.LineAmountDue - x.LineAmountRec AS LineBalance, x.DocNo AS DocNo FROM ("
    "SELECT 1 AS Section, r.IPno AS IPno, r.Receiptdate AS Transdate, "
    "'Amount Received, Ref. Receipt no. : ' || CAST(r.ReceiptNo AS VARCHAR(20)) AS Description, "
    "0 AS LineAmountDue, r.Amount AS LineAmountRec, r.ReceiptNo AS DocNo FROM IP_Receipt r WHERE r.Activeflag = 1 "
    "UNION ALL SELECT 2, h.IPno, h.Billdate, 'Bill amount, Refer Charges Bill no. : ' || CAST(h.Billno AS VARCHAR(20)), "
    "(SELECT SUM(l.LineAmount) FROM IP_Chargesdtl l WHERE l.Companycode = h.CompanyCode AND l.Yearcode = h.Yearcode "
    "AND l.Billno = h.Billno), 0, h.Billno FROM IP_Charges h WHERE h.Activeflag = 1 "
    "UNION ALL SELECT 3, p.IPno, p.Billdate, 'Pharmacy : Details refer Bill no.: ' || CAST(p.SalesCode AS VARCHAR(20)), "
    "CASE WHEN ") + db::MoneySql::paise(QStringLiteral("p.Paid - p.Refunded")) + QStringLiteral(" > ")
    + db::MoneySql::paise(QStringLiteral("p.NetAmt - p.Returned")) + QStringLiteral(
    " THEN p.Paid - p.Refunded ELSE p.NetAmt - p.Returned END, p.Paid, p.SalesCode FROM (SELECT s.IPno, s.Billdate, "
    "s.SalesCode, COALESCE(s.NetAmt, 0) AS NetAmt, COALESCE(s.AmountReceived, 0) + COALESCE(s.DueReceived, 0) AS Paid, "
    "COALESCE((SELECT SUM(rr.Returnvalue) FROM Phtr_SalesReturnMaster rr WHERE rr.Salescode = s.SalesCode AND "
    "rr.SalesRefYearCode = s.Yearcode AND rr.Companycode = s.Companycode), 0) AS Returned, "
    "COALESCE((SELECT SUM(rr.Refundvalue) FROM Phtr_SalesReturnMaster rr WHERE rr.Salescode = s.SalesCode AND "
    "rr.SalesRefYearCode = s.Yearcode AND rr.Companycode = s.Companycode), 0) AS Refunded FROM Phtr_Sales s "
    "WHERE s.Patienttype = 'IP' AND s.Active = 1) p "
    "UNION ALL SELECT 4, i.Ipno, i.InvoiceDate, 'Lab : Details refer Invoice no.: ' || CAST(i.InvoiceNo AS VARCHAR(20)), "
    "i.Netamount, COALESCE(i.Rcvdamount, 0) + COALESCE(i.duepayment, 0), i.InvoiceNo FROM LABInvoice i "
    "WHERE i.Patienttype = 'IP' AND i.Activeflag = 1 AND ") + db::MoneySql::paise(QStringLiteral("i.DueAmount")) + QStringLiteral(" > 0) x "
    "INNER JOIN IP_Admission a ON a.IPNo = x.IPno ") + StayJoins + QStringLiteral(
    "WHERE x.IPno = ? ORDER BY x.Section, x.Transdate, x.DocNo");

// The returns are summed in a subquery because a join would repeat the sale for each of them. They
// match on the year of the sale, not of the return: sale 7 of 2024 with returns of 200 and 300
// shows 500, while a return against sale 7 of 2023 is not counted. NetAmt stays as stored, with
// the returns beside it and not taken off. The text has its own ORDER BY, so no condition can be
// added at its end.
const QString PharmacySql = QStringLiteral(
    "SELECT ") + CompanyColumns + StayColumns + QStringLiteral(
    "s.SalesCode AS SalesCode, s.Billdate AS Billdate, s.NetAmt AS NetAmt, "
    "COALESCE((SELECT SUM(rr.Returnvalue) FROM Phtr_SalesReturnMaster rr WHERE rr.Salescode = s.SalesCode AND "
    "rr.SalesRefYearCode = s.Yearcode AND rr.Companycode = s.Companycode), 0) AS Returnvalue, "
    "COALESCE(s.AmountReceived, 0) + COALESCE(s.DueReceived, 0) AS AmountReceived FROM Phtr_Sales s "
    "INNER JOIN IP_Admission a ON a.IPNo = s.IPno ") + StayJoins + QStringLiteral(
    "WHERE s.Companycode = CAST(? AS INTEGER) AND s.IPno = ? AND s.Patienttype = 'IP' AND s.Active = 1 "
    "ORDER BY s.Billdate, s.Yearcode, s.SalesCode");

// The company stands twice: first for the heading's join, then for the documents' own filter.
const QStringList StayBinds{QStringLiteral("@Companycode"), QStringLiteral("@Companycode"), QStringLiteral("@IPNo")};

}  // namespace

void registerIPPrintQueries() {
    using report::NamedQueries;
    // One row for each bill line, with the bill's TotalAmt repeated on every row, so a report must
    // not add that column up. Bill numbers are kept by year, hence the order by year before the
    // line number.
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
    // Only two question marks here, so StayBinds does not fit: its second company would stand
    // where the IP number belongs. A pharmacy sale is due the larger of paid less refunded and net
    // less returned. With net 90 paid in full, returned at a value of 100 and 90 refunded, that is
    // the larger of 0 and -10, so 0 due against 90 received.
    NamedQueries::add({QStringLiteral("SP_RptIP_BillStatus"), {QStringLiteral("@Companycode"), QStringLiteral("@IPNo")},
                       BillStatusSql});
    NamedQueries::add({QStringLiteral("SP_RptIP_PhyDetails_IPno"), StayBinds, PharmacySql});
}

// The static is set on the first call, and later calls return the same object, so a change made to
// the report through one pointer shows for every other holder. The functions below work the same
// way.
std::shared_ptr<report::Report> crpChargedetail() {
    static const auto report = report::builtinReport(QStringLiteral("IPChargeDetail"));
    return report;
}

std::shared_ptr<report::Report> crpIPChargedetail_IPno() {
    static const auto report = report::builtinReport(QStringLiteral("IPChargeDetailByIPNo"));
    return report;
}

std::shared_ptr<report::Report> crpIPReceiptDetails() {
    static const auto report = report::builtinReport(QStringLiteral("IPReceiptDetails"));
    return report;
}

std::shared_ptr<report::Report> crpIPReceiptDetails_IPno() {
    static const auto report = report::builtinReport(QStringLiteral("IPReceiptDetailsByIPNo"));
    return report;
}

std::shared_ptr<report::Report> crpIPBillStatus() {
    static const auto report = report::builtinReport(QStringLiteral("IPBillStatus"));
    return report;
}

std::shared_ptr<report::Report> crpIPPhyDetails() {
    static const auto report = report::builtinReport(QStringLiteral("IPPhysicianDetails"));
    return report;
}

}  // namespace tervian::ip
