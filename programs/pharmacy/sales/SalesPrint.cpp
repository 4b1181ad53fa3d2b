/*
 * Prepares the printing of a sales bill: a named query supplies the data, a built-in report the
 * layout, and salesBillReportRun joins them for one bill number. The run refers to the query by
 * name, so registerSalesBillQuery has to be called before a run is carried out. The names
 * SP_Rpt_SalesBill, @Companycode, @Yearcode and @Billno must stay the same in both places.
 */
#include "programs/pharmacy/sales/SalesPrint.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/Templates.h"
#include "runtime/LoginContext.h"

namespace tervian::pharma {

// One row comes back per active bill line, with the heading repeated on each. The left join keeps
// the lines when company row 1 is absent. The three placeholders stand in the order of the
// parameter names.
void registerSalesBillQuery() {
    // The heading's firm is the pharmacy's own, row 1: the same row its phone and address
    // come from.
    report::NamedQueries::add(
        {QStringLiteral("SP_Rpt_SalesBill"),
         {QStringLiteral("@Companycode"), QStringLiteral("@Yearcode"), QStringLiteral("@Billno")},
         QStringLiteral(
             "SELECT c.Companyname AS CompanyName, "
             "TRIM(COALESCE(c.Doorno, '') || ' ' || COALESCE(c.Street, '') || ' ' || COALESCE(c.Area, '') || ' ' "
             "|| COALESCE(c.City, '') || ' ' || COALESCE(c.Pincode, '')) AS Address, "
             "c.Phoneno AS \"Phone No\", c.DLNO AS DL, h.SalesCode, h.PatientName, h.DoctorName, h.NetAmt, "
             "h.DicountAmount, h.AmountReceived, h.DueAmt, h.Billdate AS BillDate, d.Batch, d.Qty, d.MRP, d.Amount, d.ExpiryDate, "
             "i.Itemname AS ItemName "
             "FROM Phtr_Sales h JOIN Phtr_SalesDtl d ON d.Companycode = h.Companycode AND d.Yearcode = h.Yearcode "
             "AND d.SalesCode = h.SalesCode AND d.Activeflag = 1 "
             "JOIN Phma_Item i ON i.Itemcode = d.ItemCode "
             "LEFT JOIN Pharma_Company c ON c.Companycode = 1 "
             "WHERE h.Companycode = CAST(? AS INTEGER) AND h.Yearcode = CAST(? AS INTEGER) "
             "AND h.SalesCode = CAST(? AS INTEGER) ORDER BY d.SalesDtlCode")});
}

// Built at the first call and shared by later ones, so a change made to the report shows in every
// later run.
std::shared_ptr<report::Report> crpPharmaSalesbill() {
    static const std::shared_ptr<report::Report> report = report::builtinReport(QStringLiteral("PharmaSalesBill"));
    return report;
}

bool salesBillExists(qint32 salesCode, qint16 yearCode) {
    // Zero and negative numbers are answered without a query.
    if (salesCode <= 0)
        return false;
    return runtime::dbConn()
        .exec(QStringLiteral("SELECT 1 FROM Phtr_Sales WHERE Companycode = ? AND Yearcode = ? AND SalesCode = ?"),
              {runtime::loginContext().CompanyCode, yearCode, salesCode})
        .next();
}

runtime::ReportRun salesBillReportRun(const QString& billNoText, qint16 yearCode) {
    // Text that is no whole number turns into 0: " 57 " gives 57, while "57a" gives 0, which
    // salesBillExists turns down.
    const qint32 salesCode = billNoText.trimmed().toInt();
    runtime::ReportRun run;
    run.builtin = [] { return crpPharmaSalesbill(); };
    run.procedure = QStringLiteral("SP_Rpt_SalesBill");
    run.parameters = {
        {QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"),
         runtime::reportValue(runtime::loginContext().CompanyCode)},
        {QStringLiteral("{?@Yearcode}"), QStringLiteral("@Yearcode"), runtime::reportValue(yearCode)},
        {QStringLiteral("{?@Billno}"), QStringLiteral("@Billno"), runtime::reportValue(salesCode)},
    };
    run.printCode = SalesBillPrintCode;
    // The run is returned filled in either way; a non-empty refusal marks a bill not found for
    // this company and year.
    if (!salesBillExists(salesCode, yearCode))
        run.refusal = QStringLiteral("Invalid bill no");
    return run;
}

}  // namespace tervian::pharma
