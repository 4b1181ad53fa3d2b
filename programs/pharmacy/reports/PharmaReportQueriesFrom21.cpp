/*
 * Builds the SQL of six pharmacy reports: sales returns, expired stock, reorder lists, unpaid
 * supplier bills, unsold items and profit per bill. Each builder appends text and filters to one
 * statement from left to right, so a filter has to be called exactly where its condition belongs
 * in the SQL. Sales returns and unpaid bills join two SELECTs with UNION ALL and apply the same
 * filter to both. The others are a single SELECT, some with inner queries that need their own
 * company filter.
 */
#include "programs/pharmacy/reports/PharmaReportQueriesFrom21.h"

#include "platform/db/Money.h"
#include "programs/pharmacy/reports/PharmaReportTypes.h"

namespace tervian::pharma {

namespace {

// Passed to every company filter below, inner queries included, so one parameter limits the whole
// report.
const QString Company = QStringLiteral("@Companycode");

// Both halves of salesReturns use this, and both must call the return master m. It continues a
// WHERE that already has a condition.
void returnsFilter(reports::ReportStatement& s, ReturnsBy by) {
    s.company(QStringLiteral("m.Companycode"), Company);
    if (by == ReturnsBy::Day)
        s.days(QStringLiteral("m.Returndate"));
    else
        numberRange(s, QStringLiteral("m.Returnno"));
}

// A credit purchase of one kind with its supplier, returns and payments, of the filter:
// the bills and settlements the supplier payment lists. A return settles what its
// voucher took off the supplier (less the purchase's discount share), as the payment
// counts it; a return stored before that was kept settles its whole value.
void payableBills(reports::ReportStatement& s, PayablesBy by, bool direct) {
    // The kind is both the Ptype shown and the value payments are matched on. The two kinds keep
    // their numbers in different columns and tables, so number and table have to change together
    // with it.
    const QString kind = direct ? QStringLiteral("Direct") : QStringLiteral("PO");
    const QString number = direct ? QStringLiteral("m.Purchaseno") : QStringLiteral("m.POPurchaseno");
    // Returns and payments are summed in subqueries, not joined, so a bill with two returns and
    // three payments stays one row with its net amount counted once. They match on number,
    // purchase year, company and kind, since a number alone could belong to another bill. A
    // payment with any Ptype other than 'PO', null included, counts for a direct purchase, and
    // payments under an inactive master are left out.
    s.text(
        QStringLiteral("SELECT '%1' AS Ptype, m.Companycode, m.Yearcode, %2 AS Purchaseno, m.Entrydate, m.Invoiceno, "
                       "m.Invoicedt, m.Suppliercode, sp.Suppliername, COALESCE(m.Netamount, 0) AS Netamount, "
                       "COALESCE((SELECT SUM(COALESCE(r.Settledvalue, r.Returnvalue)) FROM Phtr_PurchaseReturnMaster r "
                       "WHERE r.Purchaseno = %2 "
                       "AND r.RefPurchaseYearCode = m.Yearcode AND r.Companycode = m.Companycode AND "
                       "COALESCE(r.Activeflag, 1) = 1 AND %3), 0) AS Returned, "
                       "COALESCE((SELECT SUM(p.Amountpaid) FROM Phtr_PaymentDetail p INNER JOIN "
                       "Phtr_Paymentmaster pm ON pm.Companycode = p.Companycode AND pm.Yearcode = p.Yearcode AND "
                       "pm.Paymentno = p.Paymentno WHERE p.Companycode = m.Companycode AND p.Purchaseno = %2 AND "
                       "p.RefPurchaseYearCode = m.Yearcode AND (CASE WHEN p.Ptype = 'PO' THEN 'PO' ELSE 'Direct' "
                       "END) = '%1' AND COALESCE(pm.Activeflag, 1) = 1), 0) AS Paid FROM %4 m LEFT JOIN "
                       "Phma_Supplier sp ON sp.Suppliercode = m.Suppliercode "
                       "WHERE COALESCE(m.Activeflag, 1) = 1 AND m.Paystatus = 1")
            .arg(kind, number, direct ? QStringLiteral("r.Ptype IN ('Direct', '')") : QStringLiteral("r.Ptype = 'PO'"),
                 direct ? QStringLiteral("Phtr_PurchaseMaster") : QStringLiteral("Phtr_POPurchaseMaster")));
    s.company(QStringLiteral("m.Companycode"), Company);
    if (by == PayablesBy::Day)
        s.days(QStringLiteral("m.Entrydate"));
    else
        nameLetters(s, QStringLiteral("sp.Suppliername"));
}

}  // namespace

// The two conditions are exact opposites, with null read as 0. Of two halves that differ in
// withDetail, just one can return rows in a run.
void detailOnly(reports::ReportStatement& s, bool withDetail) {
    s.bound(withDetail ? QStringLiteral(" AND COALESCE(CAST(? AS INTEGER), 0) = 1")
                       : QStringLiteral(" AND COALESCE(CAST(? AS INTEGER), 0) <> 1"),
            {QStringLiteral("@Detail")});
}

reports::ReportStatement salesReturns(ReturnsBy by) {
    reports::ReportStatement s;
    // A return with no sales year shows no bill number, even if Salescode holds a value.
    const QString bill = QStringLiteral("CASE WHEN m.SalesRefYearCode IS NULL THEN NULL ELSE m.Salescode END");
    s.text(QStringLiteral("SELECT "));
    pharmaCompanyName(s);
    // One row per returned line: 3 units at an MRP of 12.50 give 37.50. The left join keeps a line
    // whose item is not in the item table, with a null name.
    s.text(QStringLiteral(", m.Companycode, m.Yearcode, m.Returnno, m.Returndate, %1 AS Billno, d.Sno, i.Itemname, "
                          "d.Batch, d.ReturnQty, d.MRP, COALESCE(d.ReturnQty, 0) * COALESCE(d.MRP, 0) AS Amount "
                          "FROM Phtr_SalesReturnMaster m INNER JOIN Phtr_SalesReturnDetail d ON d.Companycode = "
                          "m.Companycode AND d.Yearcode = m.Yearcode AND d.Returnno = m.Returnno LEFT JOIN Phma_Item i "
                          "ON i.Itemcode = d.Itemcode WHERE COALESCE(m.Activeflag, 1) = 1")
               .arg(bill));
    returnsFilter(s, by);
    detailOnly(s, true);
    s.text(QStringLiteral(" UNION ALL SELECT "));
    pharmaCompanyName(s);
    // One row per return, with its stored value as the amount. The constants fill Sno, Itemname,
    // Batch, ReturnQty and MRP; UNION ALL matches columns by position, so a column added to the
    // first half needs its partner here.
    s.text(
        QStringLiteral(", m.Companycode, m.Yearcode, m.Returnno, m.Returndate, %1, 0, '', '', NULL, NULL, "
                       "COALESCE(m.Returnvalue, 0) FROM Phtr_SalesReturnMaster m WHERE COALESCE(m.Activeflag, 1) = 1")
            .arg(bill));
    // The filter is repeated because a WHERE reaches only its own half of the union.
    returnsFilter(s, by);
    detailOnly(s, false);
    // The order applies to the whole union, so it uses output column names and not the aliases m
    // or d.
    s.text(by == ReturnsBy::Day ? QStringLiteral(" ORDER BY Returndate, Companycode, Yearcode, Returnno, Sno")
                                : QStringLiteral(" ORDER BY Yearcode, Returnno, Companycode, Sno"));
    return s;
}

reports::ReportStatement expiredStock(ExpiryBy by) {
    reports::ReportStatement s = pharmaSelect();
    // A batch that expires today is already listed, while one with no expiry date is not. A
    // missing supplier or type becomes code 0 and an empty name, which keeps such batches together
    // as one group.
    s.text(
        QStringLiteral(", COALESCE(s.SupplierCode, 0) AS Suppliercode, COALESCE(sp.Suppliername, '') AS "
                       "Suppliername, COALESCE(i.Typecode, 0) AS Typecode, COALESCE(t.typename, '') AS Typename, "
                       "s.StockCode, s.Itemcode, i.Itemname, s.Batch, s.Expirydate, s.Qty, s.MRP, "
                       "s.Qty * COALESCE(s.MRP, 0) AS Stockvalue FROM Phtr_Stock s INNER JOIN Phma_Item i ON "
                       "i.Itemcode = s.Itemcode LEFT JOIN Phma_Supplier sp ON sp.Suppliercode = s.SupplierCode "
                       "LEFT JOIN Phma_TypeofMedicine t ON t.typecode = i.Typecode "
                       "WHERE s.Qty > 0 AND s.Expirydate <= CURRENT_DATE"));
    s.company(QStringLiteral("s.Companycode"), Company);
    if (by == ExpiryBy::Supplier) {
        // This tests the joined name before it is replaced by an empty one, so batches without a
        // supplier appear only when both letter ends are open.
        nameLetters(s, QStringLiteral("sp.Suppliername"));
        s.text(
            QStringLiteral(" ORDER BY Suppliername, Suppliercode, i.Itemname, s.Itemcode, s.Expirydate, s.StockCode"));
    } else {
        nameLetters(s, QStringLiteral("t.typename"));
        // StockCode comes last so that batches equal in everything else keep a fixed order.
        s.text(QStringLiteral(" ORDER BY Typename, Typecode, i.Itemname, s.Itemcode, s.Expirydate, s.StockCode"));
    }
    return s;
}

reports::ReportStatement reorderBySupplier() {
    reports::ReportStatement s = pharmaSelect();
    // The first inner query gives one row for each item and supplier found together in stock. It
    // does not look at quantity, so a supplier whose batches are used up still counts.
    s.text(
        QStringLiteral(", sp.Suppliercode, sp.Suppliername, i.Itemcode, i.Itemname, i.Reorderlevel, st.Stock "
                       "FROM (SELECT Itemcode, SupplierCode FROM Phtr_Stock WHERE SupplierCode IS NOT NULL"));
    s.company(QStringLiteral("Companycode"), Company);
    // Stock is totalled over all suppliers of the item. With 4 units from one supplier, 3 from
    // another and a reorder level of 10, the item is listed under both, each time with a stock of
    // 7. The 1 = 1 gives the company condition a WHERE to continue.
    s.text(
        QStringLiteral(" GROUP BY Itemcode, SupplierCode) su INNER JOIN (SELECT Itemcode, SUM(COALESCE(Qty, 0)) AS "
                       "Stock FROM Phtr_Stock WHERE 1 = 1"));
    s.company(QStringLiteral("Companycode"), Company);
    // An item exactly at its level is listed; one with a level of 0 or null never is.
    s.text(
        QStringLiteral(" GROUP BY Itemcode) st ON st.Itemcode = su.Itemcode INNER JOIN Phma_Item i ON i.Itemcode = "
                       "su.Itemcode INNER JOIN Phma_Supplier sp ON sp.Suppliercode = su.SupplierCode "
                       "WHERE i.Reorderlevel > 0 AND st.Stock <= i.Reorderlevel"));
    nameLetters(s, QStringLiteral("sp.Suppliername"));
    s.text(QStringLiteral(" ORDER BY sp.Suppliername, sp.Suppliercode, i.Itemname, i.Itemcode"));
    return s;
}

reports::ReportStatement outstandingPayables(PayablesBy by) {
    reports::ReportStatement s = pharmaSelect();
    // The bills are wrapped as b so that both kinds share one balance calculation and one sort
    // order. A net amount of 1000 with 150 returned and 600 paid leaves a balance of 250.
    s.text(
        QStringLiteral(", b.Ptype, b.Companycode, b.Yearcode, b.Purchaseno, b.Entrydate, b.Invoiceno, b.Invoicedt, "
                       "b.Suppliercode, b.Suppliername, b.Netamount, b.Returned, b.Paid, "
                       "b.Netamount - b.Returned - b.Paid AS Balance FROM ("));
    payableBills(s, by, true);
    s.text(QStringLiteral(" UNION ALL "));
    payableBills(s, by, false);
    // Bills settled in full or overpaid drop out here.
    s.text(QStringLiteral(") b WHERE %1 > 0").arg(db::MoneySql::paise(QStringLiteral("b.Netamount - b.Returned - b.Paid"))));
    s.text(by == PayablesBy::Day
               ? QStringLiteral(" ORDER BY b.Entrydate, b.Ptype, b.Companycode, b.Yearcode, b.Purchaseno")
               : QStringLiteral(" ORDER BY b.Suppliername, b.Suppliercode, b.Entrydate, b.Ptype, b.Companycode, "
                                "b.Yearcode, b.Purchaseno"));
    return s;
}

reports::ReportStatement nonMovingDrugs() {
    reports::ReportStatement s = pharmaSelect();
    // Batches counts the stock rows with a quantity left. Rows of 10 units at MRP 2 and 5 units
    // with no MRP give a stock of 15 and a value of 20.
    s.text(
        QStringLiteral(", i.Itemcode, i.Itemname, COUNT(*) AS Batches, SUM(s.Qty) AS Stock, "
                       "SUM(s.Qty * COALESCE(s.MRP, 0)) AS Stockvalue FROM Phtr_Stock s INNER JOIN Phma_Item i ON "
                       "i.Itemcode = s.Itemcode WHERE s.Qty > 0"));
    s.company(QStringLiteral("s.Companycode"), Company);
    nameLetters(s, QStringLiteral("i.Itemname"));
    // There is no date limit: a single active sale of the item, however old, takes it off the
    // list. Sales on inactive bills do not count.
    s.text(
        QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM Phtr_SalesDtl d INNER JOIN Phtr_Sales h ON h.Companycode = "
                       "d.Companycode AND h.Yearcode = d.Yearcode AND h.SalesCode = d.SalesCode WHERE d.ItemCode = "
                       "s.Itemcode AND COALESCE(h.Active, 1) = 1"));
    // This has to come before the closing bracket, where d is still known; it decides which
    // companies' sales count.
    s.company(QStringLiteral("d.Companycode"), Company);
    s.text(QStringLiteral(") GROUP BY i.Itemcode, i.Itemname ORDER BY i.Itemname, i.Itemcode"));
    return s;
}

reports::ReportStatement profitByBill() {
    reports::ReportStatement s = pharmaSelect();
    // Lines of 100 and 50 with a bill discount of 10 and a cost of 80 give a profit of 60. The
    // discount belongs to the bill, so it stays outside SUM; inside, it would be taken off once
    // per line. A line with no stock row stays in the bill at cost 0.
    s.text(QStringLiteral(", h.Companycode, h.Yearcode, h.SalesCode AS Billno, %1 AS Billday, h.PatientName, "
                          "SUM(COALESCE(d.Amount, 0)) AS Salesamount, COALESCE(h.DicountAmount, 0) AS Discount, "
                          "SUM(COALESCE(d.Qty, 0) * COALESCE(st.PRate, 0)) AS Cost, SUM(COALESCE(d.Amount, 0)) - "
                          "COALESCE(h.DicountAmount, 0) - SUM(COALESCE(d.Qty, 0) * COALESCE(st.PRate, 0)) AS Profit "
                          "FROM Phtr_Sales h INNER JOIN Phtr_SalesDtl d ON d.Companycode = h.Companycode AND "
                          "d.Yearcode = h.Yearcode AND d.SalesCode = h.SalesCode LEFT JOIN Phtr_Stock st ON "
                          "st.StockCode = d.StockCode WHERE COALESCE(h.Active, 1) = 1")
               .arg(dayOf(QStringLiteral("h.Billdate"))));
    // Filtering on the day text keeps a bill made at 18:30 on the last day of the range.
    s.company(QStringLiteral("h.Companycode"), Company).days(dayOf(QStringLiteral("h.Billdate")));
    // The discount and patient name are grouped because they are selected without SUM; the bill's
    // key already makes each group one bill.
    s.text(
        QStringLiteral(" GROUP BY h.Companycode, h.Yearcode, h.SalesCode, h.Billdate, h.PatientName, h.DicountAmount "
                       "ORDER BY Billday, h.Companycode, h.Yearcode, h.SalesCode"));
    return s;
}

}  // namespace tervian::pharma
