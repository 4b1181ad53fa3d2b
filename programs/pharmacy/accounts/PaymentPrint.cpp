/*
 * Supplies the printed supplier payment: a named query for its rows, the built-in template and the
 * run that ties them to one payment. The query name and its three parameter names appear both in
 * registerPaymentQuery and in paymentReportRun, so the two have to change together.
 */
#include "programs/pharmacy/accounts/PaymentPrint.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/Templates.h"
#include "runtime/LoginContext.h"

namespace tervian::pharma {

// The heading's firm is the pharmacy's own, row 1, as on the sale slip.
void registerPaymentQuery() {
    // The parameters fill the three question marks in the order listed. A line joins at most one
    // purchase table: Ptype 'PO' takes its bill from Phtr_POPurchaseMaster, other kinds from
    // Phtr_PurchaseMaster, and COALESCE picks the one that matched. The left joins keep a line
    // whose bill or bank is not found, while a payment without its supplier row yields no lines.
    // Any Paymode but 2 prints as Cheque.
    report::NamedQueries::add(
        {QStringLiteral("Sp_RptPharmaPaymenyDetails"),
         {QStringLiteral("@Companycode"), QStringLiteral("@Yearcode"), QStringLiteral("@Paymentno")},
         QStringLiteral(
             "SELECT c.Companyname AS CompanyName, "
             "TRIM(COALESCE(c.Doorno, '') || ' ' || COALESCE(c.Street, '') || ' ' || COALESCE(c.Area, '') || ' ' "
             "|| COALESCE(c.City, '') || ' ' || COALESCE(c.Pincode, '')) AS CmpAddress, c.Phoneno AS PhoneNo, "
             "h.Paymentno AS PaymentNo, h.Paymentdt AS PaymentDt, h.Paymode AS Paymode, "
             "CASE WHEN h.Paymode = 2 THEN 'Cash' ELSE 'Cheque' END AS PaymodeName, h.TotalAmount AS TotalAmount, "
             "h.Chequeno AS ChequeNo, h.Chequedt AS ChequeDt, h.Remarks AS Remarks, s.Suppliername AS SupplierName, "
             "COALESCE(b.Bankname, '') AS BankName, d.Sno AS Sno, d.Ptype AS Ptype, d.Purchaseno AS PurchaseNo, "
             "d.Amountpaid AS AmountPaid, COALESCE(dp.Invoiceno, op.Invoiceno, '') AS InvoiceNo, "
             "COALESCE(dp.Entrydate, op.Entrydate) AS EntryDate "
             "FROM Phtr_Paymentmaster h JOIN Phtr_PaymentDetail d ON d.Companycode = h.Companycode "
             "AND d.Yearcode = h.Yearcode AND d.Paymentno = h.Paymentno "
             "JOIN Phma_Supplier s ON s.Suppliercode = h.Suppliercode "
             "LEFT JOIN Phma_Bank b ON h.Bankcode > 0 AND b.Bankcode = h.Bankcode "
             "LEFT JOIN Phtr_PurchaseMaster dp ON d.Ptype <> 'PO' AND dp.Companycode = d.Companycode "
             "AND dp.Yearcode = d.RefPurchaseYearCode AND dp.Purchaseno = d.Purchaseno "
             "LEFT JOIN Phtr_POPurchaseMaster op ON d.Ptype = 'PO' AND op.Companycode = d.Companycode "
             "AND op.Yearcode = d.RefPurchaseYearCode AND op.POPurchaseno = d.Purchaseno "
             "LEFT JOIN Pharma_Company c ON c.Companycode = 1 "
             "WHERE h.Companycode = CAST(? AS INTEGER) AND h.Yearcode = CAST(? AS INTEGER) "
             "AND h.Paymentno = CAST(? AS INTEGER) AND h.Activeflag = 1 ORDER BY d.Sno")});
}

// Loaded at the first call and shared by later ones, so whatever a run sets on the report is still
// there for the next.
std::shared_ptr<report::Report> crpPharmaPaymentDetails() {
    static const std::shared_ptr<report::Report> report = report::builtinReport(QStringLiteral("PharmaPaymentDetails"));
    return report;
}

// Company and year come from the login, so a number is looked up in the current year only. " 12 "
// reads as 12, while "12a" and an empty box read as 0.
runtime::ReportRun paymentReportRun(const QString& paymentNoText) {
    const runtime::LoginContext& ctx = runtime::loginContext();
    const qint32 paymentNo = paymentNoText.trimmed().toInt();
    runtime::ReportRun run;
    run.procedureName = QStringLiteral("fnPrintReport");
    run.builtin = [] { return crpPharmaPaymentDetails(); };
    run.procedure = QStringLiteral("Sp_RptPharmaPaymenyDetails");
    run.parameters = {
        {QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"), runtime::reportValue(ctx.CompanyCode)},
        {QStringLiteral("{?@Yearcode}"), QStringLiteral("@Yearcode"), runtime::reportValue(ctx.YearCode)},
        {QStringLiteral("{?@Paymentno}"), QStringLiteral("@Paymentno"), runtime::reportValue(paymentNo)},
    };
    run.printCode = PaymentPrintCode;
    run.tellFailures = true;
    // The refusal travels in the returned run, whose parameters are filled in all the same;
    // nothing is thrown or shown here.
    if (paymentNo <= 0)
        run.refusal = QStringLiteral(" Please select valid record");
    return run;
}

}  // namespace tervian::pharma
