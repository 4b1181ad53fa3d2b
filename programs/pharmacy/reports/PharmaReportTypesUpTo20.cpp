/*
 * Builds the pharmacy's reports on stock, purchases, sales, collections, expiry, scheduled drugs
 * and returns as a list, where each entry ties a query to its parameters, input panels and printed
 * layout. The builders in the unnamed namespace assemble SQL piece by piece on a ReportStatement:
 * pharmaSelect opens the select list, the next text carries it on with a comma, and filters go in
 * while a WHERE clause is still open, before any GROUP BY or ORDER BY. Building the list makes no
 * statement; each entry holds a callable that does so on demand. Related reports share one builder
 * and differ in the filter, sort order or flag passed in. Column names in the layouts must match
 * names in the SELECT text, and names bound in the SQL go with those in the parameter lists.
 */
#include "programs/pharmacy/reports/PharmaReportTypes.h"

#include "platform/db/Money.h"
#include "platform/db/Dialect.h"

namespace tervian::pharma {

namespace {

using reports::ListColumn;
using reports::ListGrouping;
using reports::ReportStatement;
using V = PharmaValue;

const char* const Money = "#,##0.00";
const char* const Day = "dd/MM/yyyy";

// The company parameter is spelt in lower case here, and stockOnHand uses the same spelling for
// pharmaSelect and company(). Change the two together.
const QList<PharmaParameter> CompanyLetters = {
    {"{?@companycode}", V::Company}, {"{?@StartLetter}", V::StartLetter}, {"{?@EndLetter}", V::EndLetter}};
// Shared by the purchase and purchase return reports chosen by number. The Detail entry supplies
// the @Detail value that both builders bind inside their join to the line table.
const QList<PharmaParameter> NumbersWithDetail = {{"{?@Companycode}", V::Company},
                                                  {"{?@Fromno}", V::StartNo},
                                                  {"{?@Tono}", V::EndNo},
                                                  {"{?@Detail}", V::Detail}};
// Serves both purchase date reports. Whether the range applies to the entry date or the invoice
// date is settled by the filter in the report's query, not by these parameters.
const QList<PharmaParameter> DatesWithDetail = {{"{?@Companycode}", V::Company},
                                                {"{?@Fromdate}", V::FromDay},
                                                {"{?@Todate}", V::ToDay},
                                                {"{?@Detail}", V::Detail}};
// Serves the two supplier reports with a detail choice, one on purchases and one on purchase
// returns.
const QList<PharmaParameter> LettersWithDetail = {{"{?@Companycode}", V::Company},
                                                  {"{?@StartLetter}", V::StartLetter},
                                                  {"{?@EndLetter}", V::EndLetter},
                                                  {"{?@Detail}", V::Detail}};

// ---- Stock on hand -----------------------------------------------------------------

// The batches on hand of the company, with the drug's name, supplier and type.
ReportStatement stockOnHand(const char* lettersOf, const QString& orderedBy) {
    // A batch whose Itemcode has no item row drops out through the inner join, while a missing
    // supplier or type leaves an empty name and, for the type, code 0. The test is Qty <> 0, so a
    // batch with a negative quantity is listed and lowers the value: -2 at an MRP of 15 gives -30.
    ReportStatement s = pharmaSelect(QStringLiteral("@companycode"));
    s.text(QStringLiteral(", s.StockCode, s.Itemcode, i.Itemname, s.SupplierCode, COALESCE(sp.Suppliername, '') "
                          "AS Suppliername, COALESCE(i.Typecode, 0) AS Typecode, COALESCE(t.typename, '') AS Typename, "
                          "s.Batch, s.Expirydate, s.Qty, s.MRP, s.Qty * s.MRP AS StockValue "
                          "FROM Phtr_Stock s INNER JOIN Phma_Item i ON i.Itemcode = s.Itemcode "
                          "LEFT JOIN Phma_Supplier sp ON sp.Suppliercode = s.SupplierCode "
                          "LEFT JOIN Phma_TypeofMedicine t ON t.typecode = i.Typecode WHERE s.Qty <> 0"))
        .company(QStringLiteral("s.Companycode"), QStringLiteral("@companycode"));
    // The letter range applies to whichever name the report is arranged by (item, supplier or
    // type), so lettersOf must be a column of the joins above. This adds to the WHERE clause and
    // has to come before the ORDER BY.
    nameLetters(s, QString::fromLatin1(lettersOf));
    // The caller's order must begin with the name and code that the layout groups on. With the
    // code in the order, two drugs of the same name stay in separate runs instead of mixing by
    // expiry date. Within the caller's order, the batch that expires first comes first, and
    // StockCode settles ties.
    s.text(QStringLiteral(" ORDER BY %1, s.Expirydate, s.StockCode").arg(orderedBy));
    return s;
}

// The second string of each entry is a name from the select list in stockOnHand, so renaming an
// alias there means changing it here. The three stock reports share these columns and differ in
// grouping and order.
const QList<ListColumn> StockColumns = {{"Drug", "Itemname", 2600},        {"Supplier", "Suppliername", 2200},
                                        {"Batch", "Batch", 1200},          {"Expiry", "Expirydate", 1100, Day},
                                        {"Qty", "Qty", 800, "0", true},    {"MRP", "MRP", 1100, Money},
                                        {"Value", "StockValue", 1400, Money, true}};

// ---- Purchases and purchase returns -------------------------------------------------

// The live purchases, one row each, or with detail one row a drug line (its amount the
// line's value in place of the purchase's net).
ReportStatement purchases(const std::function<void(ReportStatement&)>& filter) {
    // The detail switch sits in the ON clause of the line join, not in the WHERE. With @Detail at
    // 0 no line matches, the left join still gives the purchase one row, and d.Sno is NULL, so
    // Amount falls back to Netamount. In the WHERE clause the same test would remove the purchase
    // altogether. For a purchase with a net of 1000 and lines of 10 at 50 and 5 at 80, detail off
    // gives one row of 1000, and detail on gives rows of 500 and 400.
    ReportStatement s = pharmaSelect();
    // Names and batch are turned from NULL to an empty string, but Qty and Prate stay NULL on a
    // row without a line. A purchase that has no lines keeps its single row and its net amount
    // even with detail on. The CAST makes the switch compare as a number whichever type it is
    // bound as.
    s.text(QStringLiteral(", p.Purchaseno, p.Entrydate, p.Invoiceno, p.Invoicedt, p.Suppliercode, "
                          "COALESCE(sp.Suppliername, '') AS Suppliername, COALESCE(i.Itemname, '') AS Itemname, "
                          "COALESCE(d.Batchno, '') AS Batchno, d.ReceivedQty AS Qty, d.Prate, "
                          "CASE WHEN d.Sno IS NULL THEN p.Netamount ELSE d.ReceivedQty * d.Prate END AS Amount "
                          "FROM Phtr_PurchaseMaster p "
                          "LEFT JOIN Phma_Supplier sp ON sp.Suppliercode = p.Suppliercode "
                          "LEFT JOIN Phtr_PurchaseDetail d ON d.Companycode = p.Companycode "
                          "AND d.Yearcode = p.Yearcode AND d.Purchaseno = p.Purchaseno"))
        .bound(QStringLiteral(" AND CAST(? AS INTEGER) = 1"), {QStringLiteral("@Detail")})
        .text(QStringLiteral(" LEFT JOIN Phma_Item i ON i.Itemcode = d.Itemcode WHERE p.Activeflag = 1"))
        .company(QStringLiteral("p.Companycode"));
    // The filter runs once the WHERE clause is open and may use the aliases p, sp, d and i. A
    // condition on d or i would drop rows when detail is off, because those columns are then NULL;
    // the filters passed in here test p or sp.
    filter(s);
    return s;
}

ReportStatement purchasesOrdered(const std::function<void(ReportStatement&)>& filter, const QString& orderedBy) {
    ReportStatement s = purchases(filter);
    // Yearcode comes before Purchaseno because a number identifies a purchase only together with
    // its company and year. If number 12 exists in two years, the lines of each stay together, and
    // d.Sno keeps them in line order.
    s.text(QStringLiteral(" ORDER BY %1, p.Yearcode, p.Purchaseno, d.Sno").arg(orderedBy));
    return s;
}

const QList<ListColumn> PurchaseColumns = {
    {"Pur. No", "Purchaseno", 800},        {"Date", "Entrydate", 1200, Day},  {"Invoice No", "Invoiceno", 1300},
    {"Inv. Date", "Invoicedt", 1200, Day}, {"Supplier", "Suppliername", 2100}, {"Drug", "Itemname", 1900},
    {"Qty", "Qty", 600, "0"},              {"Amount", "Amount", 1300, Money, true}};
// The supplier is left out because the group heading already prints it; the room goes to a wider
// drug column and the batch.
const QList<ListColumn> PurchaseBySupplierColumns = {
    {"Pur. No", "Purchaseno", 900},        {"Date", "Entrydate", 1200, Day}, {"Invoice No", "Invoiceno", 1400},
    {"Inv. Date", "Invoicedt", 1200, Day}, {"Drug", "Itemname", 2600},     {"Batch", "Batchno", 1100},
    {"Qty", "Qty", 700, "0"},              {"Amount", "Amount", 1300, Money, true}};

// The live purchase returns, one row each, or with detail one row a returned line (its
// amount the units sent back at the purchase rate of a pack).
ReportStatement purchaseReturns(const std::function<void(ReportStatement&)>& filter, const QString& orderedBy) {
    // Detail works as in purchases: the switch in the ON clause keeps one row per return when it
    // is off, and Amount is then the return's own Returnvalue.
    ReportStatement s = pharmaSelect();
    // The order of the CASE branches matters. A row without a line is caught first by the NULL
    // Sno, then a line with a usable pack size is priced by the pack: 20 units back at a rate of
    // 50 for a pack of 10 come to 100. A Packing of zero or NULL fails the > 0 test and falls to
    // the last branch, which multiplies without dividing, so there is no division by zero.
    s.text(QStringLiteral(", r.Returnno, r.Returndate, r.Purchaseno, r.Suppliercode, "
                          "COALESCE(sp.Suppliername, '') AS Suppliername, COALESCE(i.Itemname, '') AS Itemname, "
                          "COALESCE(d.Batchno, '') AS Batchno, d.ReturnQty AS Qty, "
                          "CASE WHEN d.Sno IS NULL THEN r.Returnvalue WHEN d.Packing > 0 "
                          "THEN d.ReturnQty * d.Prate / d.Packing ELSE d.ReturnQty * d.Prate END AS Amount "
                          "FROM Phtr_PurchaseReturnMaster r "
                          "LEFT JOIN Phma_Supplier sp ON sp.Suppliercode = r.Suppliercode "
                          "LEFT JOIN Phtr_PurchaseReturnDetail d ON d.Companycode = r.Companycode "
                          "AND d.Yearcode = r.Yearcode AND d.Returnno = r.Returnno"))
        .bound(QStringLiteral(" AND CAST(? AS INTEGER) = 1"), {QStringLiteral("@Detail")})
        .text(QStringLiteral(" LEFT JOIN Phma_Item i ON i.Itemcode = d.Itemcode WHERE r.Activeflag = 1"))
        .company(QStringLiteral("r.Companycode"));
    filter(s);
    // The year and number keep the lines of one return together below the caller's order, even
    // where two returns share a date or a supplier.
    s.text(QStringLiteral(" ORDER BY %1, r.Yearcode, r.Returnno, d.Sno").arg(orderedBy));
    return s;
}

const QList<ListColumn> ReturnColumns = {
    {"Ret. No", "Returnno", 900},      {"Date", "Returndate", 1200, Day}, {"Pur. No", "Purchaseno", 900},
    {"Supplier", "Suppliername", 2300}, {"Drug", "Itemname", 2300},        {"Batch", "Batchno", 1100},
    {"Qty", "Qty", 600, "0"},          {"Amount", "Amount", 1300, Money, true}};

// ---- Sales -------------------------------------------------------------------------

const QString BillDay = dayOf(QStringLiteral("s.Billdate"));

// What the bill's active returns took off its due: their value less what they paid back.
const QString ReturnedOffDue = QStringLiteral(
    "COALESCE((SELECT SUM(r.Returnvalue - COALESCE(r.Refundvalue, 0)) FROM Phtr_SalesReturnMaster r WHERE "
    "r.Companycode = s.Companycode AND r.SalesRefYearCode = s.Yearcode AND r.Salescode = s.SalesCode AND "
    "r.Activeflag = 1), 0)");

// The live bills of the company whose day falls in the range, with what is left due
// after the receipts and the returns, as the receipt reads it.
ReportStatement bills(bool dueOnly) {
    // Balance is worked out for both reports, though only the due report prints it. A bill with
    // 500 due, 150 received since and 200 taken off by returns has a balance of 150.
    ReportStatement s = pharmaSelect();
    s.text(QStringLiteral(", s.SalesCode, s.Billdate, s.PatientName, s.SalesType, s.NetAmt, s.AmountReceived, "
                          "s.DueAmt, s.DueReceived, s.DueAmt - s.DueReceived - %1 AS Balance "
                          "FROM Phtr_Sales s WHERE s.Active = 1")
               .arg(ReturnedOffDue))
        .company(QStringLiteral("s.Companycode"));
    // The year condition belongs to the due report alone, since the plain sales report has no
    // Yearcode among its parameters. The balance is written out again because SQL does not let a
    // WHERE clause use the select list's alias; keep this expression equal to the one above. Fully
    // settled and overpaid bills fail the test and are left out.
    if (dueOnly)
        s.equalsOrAll(QStringLiteral("s.Yearcode"), QStringLiteral("@Yearcode"))
            .text(QStringLiteral(" AND %1 > 0")
                      .arg(db::MoneySql::paise(QStringLiteral("s.DueAmt - s.DueReceived - %1").arg(ReturnedOffDue))));
    s.days(BillDay).text(QStringLiteral(" ORDER BY %1, s.SalesCode").arg(BillDay));
    return s;
}

// Each day's takings: what the bills took when made and the dues received on receipts,
// less the value of the day's sales returns.
ReportStatement dailyCollections() {
    // Three sources are stacked in a derived table, each filling its own amount column and putting
    // 0 in the other two, and the outer SELECT adds them up by day. Bills that took 1000 and 500,
    // a receipt of 200 and a return of 150 on one day give Sales 1500, Due 200, Returned 150 and
    // Total 1550. A day with entries from just one source still gets its row.
    ReportStatement s = pharmaSelect();
    // The first branch names the columns for the whole union, so the other two must keep the same
    // column order. UNION ALL is needed because a plain UNION would merge two receipts of the same
    // amount on the same day into one. Company, year and day filters are repeated in each branch,
    // as a condition in one does not reach the others. Receiptdt and Returndate are taken as they
    // stand, so they must hold the same form of day as BillDay to fall into the same group.
    s.text(QStringLiteral(", c.Collectiondate, SUM(c.Sales) AS Sales, SUM(c.Due) AS Due, SUM(c.Returned) AS "
                          "Returned, SUM(c.Sales + c.Due - c.Returned) AS Total FROM (SELECT %1 AS Collectiondate, "
                          "s.AmountReceived AS Sales, 0 AS Due, 0 AS Returned FROM Phtr_Sales s WHERE s.Active = 1")
               .arg(BillDay))
        .company(QStringLiteral("s.Companycode"))
        .equalsOrAll(QStringLiteral("s.Yearcode"), QStringLiteral("@Yearcode"))
        .days(BillDay)
        .text(QStringLiteral(" UNION ALL SELECT r.Receiptdt, 0, r.TotalAmount, 0 FROM Phtr_ReceiptMaster r "
                             "WHERE r.Activeflag = 1"))
        .company(QStringLiteral("r.Companycode"))
        .equalsOrAll(QStringLiteral("r.Yearcode"), QStringLiteral("@Yearcode"))
        .days(QStringLiteral("r.Receiptdt"))
        .text(QStringLiteral(" UNION ALL SELECT t.Returndate, 0, 0, t.Returnvalue FROM Phtr_SalesReturnMaster t "
                             "WHERE t.Activeflag = 1"))
        .company(QStringLiteral("t.Companycode"))
        .equalsOrAll(QStringLiteral("t.Yearcode"), QStringLiteral("@Yearcode"))
        .days(QStringLiteral("t.Returndate"))
        .text(QStringLiteral(") c GROUP BY c.Collectiondate ORDER BY c.Collectiondate"));
    return s;
}

// One row for each day that has live bills; a day without any gets no row. Received adds up what
// the bills themselves record in AmountReceived, so dues paid later on receipts do not show here,
// unlike in dailyCollections.
ReportStatement salesSummary() {
    ReportStatement s = pharmaSelect();
    // A single arg call fills both places of %1 in the closing text, so the grouping and the order
    // use the same day expression as the select list.
    s.text(QStringLiteral(", %1 AS Salesdate, COUNT(*) AS Bills, SUM(s.TotalAmt) AS TotalAmt, "
                          "SUM(s.DicountAmount) AS Discount, SUM(s.NetAmt) AS NetAmt, "
                          "SUM(s.AmountReceived) AS Received, SUM(s.DueAmt) AS DueAmt "
                          "FROM Phtr_Sales s WHERE s.Active = 1")
               .arg(BillDay))
        .company(QStringLiteral("s.Companycode"))
        .equalsOrAll(QStringLiteral("s.Yearcode"), QStringLiteral("@Yearcode"))
        .days(BillDay)
        .text(QStringLiteral(" GROUP BY %1 ORDER BY %1").arg(BillDay));
    return s;
}

// ---- Expiry, scheduled drugs and suppliers ------------------------------------------

ReportStatement expiredStock() {
    // Only batches with a positive quantity count here, whereas stockOnHand also lists negative
    // ones. The date test includes the chosen day itself, and a batch with no expiry date is left
    // out because a comparison with NULL is not true. The longest expired come first, then by drug
    // name.
    ReportStatement s = pharmaSelect(QStringLiteral("@companycode"));
    s.text(QStringLiteral(", s.StockCode, i.Itemname, COALESCE(sp.Suppliername, '') AS Suppliername, s.Batch, "
                          "s.Expirydate, s.Qty, s.MRP, s.Qty * s.MRP AS StockValue FROM Phtr_Stock s "
                          "INNER JOIN Phma_Item i ON i.Itemcode = s.Itemcode "
                          "LEFT JOIN Phma_Supplier sp ON sp.Suppliercode = s.SupplierCode WHERE s.Qty > 0"))
        .company(QStringLiteral("s.Companycode"), QStringLiteral("@companycode"))
        .bound(QStringLiteral(" AND s.Expirydate <= ?"), {QStringLiteral("@Expirydate")})
        .text(QStringLiteral(" ORDER BY s.Expirydate, %1, s.StockCode")
                  .arg(db::Dialect::caseKey(QStringLiteral("i.Itemname"))));
    return s;
}

// The drugs of a schedule sold on the day, over every company.
ReportStatement scheduledSales() {
    // With no company condition in the WHERE, the join on year, bill code and company together is
    // what keeps a line with its own bill when two companies use the same number.
    ReportStatement s = pharmaSelect(QStringLiteral("@Companycode"));
    // A line whose Activeflag is NULL counts as live, while a bill must have Active equal to 1.
    // Drugs with a ScheduledLevel of zero or NULL are left out. The day is tested for equality, so
    // the report covers one day and not a range.
    s.text(QStringLiteral(", s.SalesCode, s.Billdate, s.PatientName, s.DoctorName, i.Itemcode, i.Itemname, "
                          "i.ScheduledLevel, "
                          "d.Batch, d.Qty FROM Phtr_Sales s INNER JOIN Phtr_SalesDtl d ON d.Yearcode = s.Yearcode "
                          "AND d.SalesCode = s.SalesCode AND d.Companycode = s.Companycode "
                          "INNER JOIN Phma_Item i ON i.Itemcode = d.ItemCode "
                          "WHERE s.Active = 1 AND COALESCE(d.Activeflag, 1) = 1 AND i.ScheduledLevel > 0"))
        .bound(QStringLiteral(" AND %1 = ?").arg(BillDay), {QStringLiteral("@CurrDate")})
        .text(QStringLiteral(" ORDER BY %1, i.Itemcode, s.Billdate, s.SalesCode, d.SalesDtlCode")
                  .arg(db::Dialect::caseKey(QStringLiteral("i.Itemname"))));
    return s;
}

// Each drug with the suppliers it was bought from: the last purchase and how much.
ReportStatement drugSuppliers() {
    // This key is used only for sorting. The letter range below works on the plain i.Itemname.
    const QString name = db::Dialect::caseKey(QStringLiteral("i.Itemname"));
    ReportStatement s = pharmaSelect();
    // The joins to item and supplier are inner joins, so a purchase line lacking either does not
    // appear. Cancelled purchases are kept out by Activeflag before anything is counted or summed,
    // which also keeps them from setting Lastdate.
    s.text(QStringLiteral(", i.Itemcode, i.Itemname, sp.Suppliercode, sp.Suppliername, COUNT(*) AS Purchases, "
                          "SUM(d.ReceivedQty) AS Qty, MAX(p.Entrydate) AS Lastdate FROM Phtr_PurchaseDetail d "
                          "INNER JOIN Phtr_PurchaseMaster p ON p.Companycode = d.Companycode "
                          "AND p.Yearcode = d.Yearcode AND p.Purchaseno = d.Purchaseno "
                          "INNER JOIN Phma_Item i ON i.Itemcode = d.Itemcode "
                          "INNER JOIN Phma_Supplier sp ON sp.Suppliercode = p.Suppliercode WHERE p.Activeflag = 1"))
        .company(QStringLiteral("p.Companycode"));
    // This must come before the GROUP BY text, as it adds to the WHERE clause that is still open.
    nameLetters(s, QStringLiteral("i.Itemname"));
    // Grouping by code as well as name keeps two suppliers or drugs of the same name as separate
    // rows. Both values go into one arg call, which replaces %1 and %2 in a single pass, so a
    // percent mark inside the first value cannot be taken for a place to fill.
    s.text(QStringLiteral(" GROUP BY i.Itemcode, i.Itemname, sp.Suppliercode, sp.Suppliername "
                          "ORDER BY %1, i.Itemcode, %2, sp.Suppliercode")
               .arg(name, db::Dialect::caseKey(QStringLiteral("sp.Suppliername"))));
    return s;
}

}  // namespace

// The entries copy lists that are set up when the program starts, such as CompanyLetters and
// StockColumns. Call this after start-up and not from a static initialiser in another source file,
// where those lists might still be empty.
QList<PharmaReportType> typesUpTo20() {
    const auto key = [](const char* column) { return db::Dialect::caseKey(QString::fromLatin1(column)); };
    const QString itemName = key("i.Itemname"), supplierName = key("sp.Suppliername");
    // Gives back a filter ready to hand to purchases or purchaseReturns. The inner lambda keeps
    // the pointer and not a copy of the text, so column must outlive it; string literals do.
    const auto letters = [](const char* column) {
        return [column](ReportStatement& s) { nameLetters(s, QString::fromLatin1(column)); };
    };
    // The same pattern for a day range. It also holds only the pointer, so pass it literals.
    const auto daysOf = [](const char* column) {
        return [column](ReportStatement& s) { s.days(QString::fromLatin1(column)); };
    };
    // Filters by number alone. The year is not part of the range, which is why purchasesOrdered
    // sorts by year after the number.
    const auto purchaseNumbers = [](ReportStatement& s) { numberRange(s, QStringLiteral("p.Purchaseno")); };
    const auto returnNumbers = [](ReportStatement& s) { numberRange(s, QStringLiteral("r.Returnno")); };
    const QList<ListColumn> billColumns = {
        {"Bill No", "SalesCode", 900},       {"Date", "Billdate", 1100, Day},  {"Patient", "PatientName", 2900},
        {"Type", "SalesType", 800},          {"Net", "NetAmt", 1200, Money, true},
        {"Received", "AmountReceived", 1300, Money, true}, {"Due", "DueAmt", 1200, Money, true}};
    // Balance can be lower than Due less Due Recd., because bills also subtracts what returns took
    // off. With 500 due and 150 received, returns worth 200 net of refunds leave 150 and not 350.
    const QList<ListColumn> dueColumns = {
        {"Bill No", "SalesCode", 900},       {"Date", "Billdate", 1100, Day},  {"Patient", "PatientName", 2800},
        {"Net", "NetAmt", 1200, Money, true}, {"Due", "DueAmt", 1200, Money, true},
        {"Due Recd.", "DueReceived", 1300, Money, true}, {"Balance", "Balance", 1300, Money, true}};
    // An entry's place is not its type number: type 13 is the twelfth entry. The query lambdas
    // capture by value because they run after this function has returned, when references to
    // itemName, supplierName or the filter makers would dangle. For a grouped report, the
    // grouping's code and name must be in the query's select list and lead its sort order. The
    // reports with a single date panel, 11 and 13, take that date from FromDay.
    return {
        {.type = 1, .title = "Stock Report - Drug Wise", .templateName = "crpPharmaStockItemwiseReport",
         .procedure = "SP_Rpt_StockItemwise", .parameters = CompanyLetters, .panels = {.letters = "Drug Name"},
         .query = [itemName] { return stockOnHand("i.Itemname", itemName + QStringLiteral(", s.Itemcode")); },
         .layout = listLayout("Stock Report - Drug Wise", {"Itemcode", "Drug :", "Itemname"}, StockColumns)},
        {.type = 2, .title = "Stock Report - Supplier Wise", .templateName = "crpPharmaStockSupplierwiseReport",
         .procedure = "SP_Rpt_StockSupplierwise", .parameters = CompanyLetters, .panels = {.letters = "Supplier Name"},
         .query = [=] { return stockOnHand("sp.Suppliername", supplierName + ", s.SupplierCode, " + itemName); },
         .layout = listLayout("Stock Report - Supplier Wise", {"SupplierCode", "Supplier :", "Suppliername"},
                              StockColumns)},
        {.type = 3, .title = "Stock Report - Type Wise", .templateName = "crpPharmaStockTypewiseReport",
         .procedure = "SP_Rpt_StockTypewise", .parameters = CompanyLetters, .panels = {.letters = "Type Name"},
         .query = [=] { return stockOnHand("t.typename", key("t.typename") + ", i.Typecode, " + itemName); },
         .layout = listLayout("Stock Report - Type Wise", {"Typecode", "Type :", "Typename"}, StockColumns)},
        {.type = 4, .title = " Purchase Report - Purchase no. Wise", .templateName = "crpPharmaPurchasenoReport",
         .procedure = "SP_Rpt_PurchasePno", .parameters = NumbersWithDetail,
         .panels = {.numbers = "Purchase No.", .detail = true}, .check = PharmaCheck::Numbers,
         .purchaseKindTitle = true,
         .query = [=] { return purchasesOrdered(purchaseNumbers, QStringLiteral("p.Purchaseno")); },
         .layout = listLayout("Purchase Report - Purchase no. Wise", {}, PurchaseColumns)},
        {.type = 5, .title = " Purchase Report - Purchase Datewise", .templateName = "crpPharmaPurchaseDatewiseReport",
         .procedure = "SP_Rpt_PurchaseDatewise", .parameters = DatesWithDetail,
         .panels = {.dates = "Purchase Date", .detail = true}, .check = PharmaCheck::Dates, .purchaseKindTitle = true,
         .query = [=] { return purchasesOrdered(daysOf("p.Entrydate"), QStringLiteral("p.Entrydate")); },
         .layout = listLayout("Purchase Report - Purchase Datewise", {}, PurchaseColumns)},
        {.type = 6, .title = " Purchase Report - Purchase Invoice Datewise",
         .templateName = "crpPharmaPurchaseInvDatewiseReport", .procedure = "SP_Rpt_PurchaseInvDatewise",
         .parameters = DatesWithDetail, .panels = {.dates = "Invoice Date", .detail = true},
         .purchaseKindTitle = true,
         .query = [=] { return purchasesOrdered(daysOf("p.Invoicedt"), QStringLiteral("p.Invoicedt")); },
         .layout = listLayout("Purchase Report - Purchase Invoice Datewise", {}, PurchaseColumns)},
        {.type = 7, .title = " Purchase Report - Supplier Wise", .templateName = "crpPharmaPurchaseSupplierwiseReport",
         .procedure = "SP_Rpt_PurchaseSupplierwise", .parameters = LettersWithDetail,
         .panels = {.letters = "Supplier Name", .detail = true}, .purchaseKindTitle = true,
         .query = [=] { return purchasesOrdered(letters("sp.Suppliername"), supplierName + ", p.Suppliercode, p.Entrydate"); },
         .layout = listLayout("Purchase Report - Supplier Wise", {"Suppliercode", "Supplier :", "Suppliername"},
                              PurchaseBySupplierColumns)},
        {.type = 8, .title = "Sales Report - Sales Datewise", .templateName = "crpPharmaSalesDatewiseReport",
         .procedure = "SP_Rpt_CollectionDatewise",
         .parameters = {{"{?@Companycode}", V::Company}, {"{?@Fromdate}", V::FromDay}, {"{?@Todate}", V::ToDay}},
         .panels = {.dates = "Sales Date"}, .check = PharmaCheck::Dates, .query = [] { return bills(false); },
         .layout = listLayout("Sales Report - Sales Datewise", {}, billColumns)},
        {.type = 9, .title = "Sales Report - Sales Due Datewise", .templateName = "crpPharmaSalesDueDatewiseReport",
         .procedure = "SP_Rpt_CollDueDatewise",
         .parameters = {{"{?@Companycode}", V::Company}, {"{?@Yearcode}", V::Year}, {"{?@Fromdate}", V::FromDay},
                        {"{?@Todate}", V::ToDay}},
         .panels = {.dates = "Sales Date"}, .check = PharmaCheck::Dates, .query = [] { return bills(true); },
         .layout = listLayout("Sales Report - Sales Due Datewise", {}, dueColumns)},
        {.type = 10, .title = "Collection Report", .templateName = "crpPharmadailyCollectionsReport2",
         .procedure = "SP_DailyCollectionReport",
         .parameters = {{"{?@Companycode}", V::Company}, {"{?@Yearcode}", V::Year}, {"{?@Fromdate}", V::FromIso},
                        {"{?@ToDate}", V::ToIso}},
         .panels = {.dates = "Collection Date"}, .query = dailyCollections,
         .layout = listLayout("Collection Report", {},
                              {{"Date", "Collectiondate", 2400, Day},
                               {"Sales", "Sales", 2200, Money, true},
                               {"Due Collection", "Due", 2200, Money, true},
                               {"SALES RETURNS", "Returned", 2200, Money, true},
                               {"Total", "Total", 2200, Money, true}})},
        {.type = 11, .title = "Expiry Stock Report - Datewise", .templateName = "crpPharmaExpiryStockReport",
         .procedure = "SP_Rpt_Expirystock",
         .parameters = {{"{?@companycode}", V::Company}, {"{?@Expirydate}", V::FromDay}},
         .panels = {.oneDate = "Expiry date", .fromLabel = "Expiry Date"}, .query = expiredStock,
         .layout = listLayout("Expiry Stock Report - Datewise", {},
                              {{"Drug", "Itemname", 2700},
                               {"Supplier", "Suppliername", 2300},
                               {"Batch", "Batch", 1200},
                               {"Expiry", "Expirydate", 1100, Day},
                               {"Qty", "Qty", 800, "0", true},
                               {"Value", "StockValue", 1500, Money, true}})},
        {.type = 13, .title = "Scheduled Drug Report ", .templateName = "crpPharmaSceduledDrugsReport",
         .procedure = "SP_Rpt_Scheduled_Drugs", .parameters = {{"{?@CurrDate}", V::FromDay}},
         .panels = {.oneDate = "Scheduled date", .fromLabel = "Scheduled Date", .fromDateLeft = 2290},
         .query = scheduledSales,
         .layout = listLayout("Scheduled Drug Report", {"Itemcode", "Drug :", "Itemname"},
                              {{"Bill No", "SalesCode", 1000},
                               {"Date", "Billdate", 1300, Day},
                               {"Patient", "PatientName", 3000},
                               {"Doctor", "DoctorName", 2600},
                               {"Batch", "Batch", 1300},
                               {"Qty", "Qty", 800, "0", true}})},
        {.type = 15, .title = "Drug Supplied Supplier Report - Drug Wise", .templateName = "crpPharmaDrugSupplier",
         .procedure = "SP_Rpt_Drug_Supplier",
         .parameters = {{"{?@Companycode}", V::Company}, {"{?@StartLetter}", V::StartLetter},
                        {"{?@EndLetter}", V::EndLetter}},
         .panels = {.letters = "Drug Name"}, .query = drugSuppliers,
         .layout = listLayout("Drug Supplied Supplier Report - Drug Wise", {"Itemcode", "Drug :", "Itemname"},
                              {{"Supplier", "Suppliername", 4600},
                               {"Purchases", "Purchases", 1500, "0"},
                               {"Qty", "Qty", 1500, "0"},
                               {"Last Purchase", "Lastdate", 2000, Day}})},
        {.type = 16, .title = "Sales Report - Summary Report Datewise", .templateName = "crpPharmaSalesSummary",
         .procedure = "SP_Rpt_Sales_Sum_DateWise",
         .parameters = {{"{?@Companycode}", V::Company}, {"{?@Yearcode}", V::Year}, {"{?@FromDate}", V::FromDay},
                        {"{?@ToDate}", V::ToDay}},
         .panels = {.dates = "Sales Date"}, .query = salesSummary,
         .layout = listLayout("Sales Report - Summary Report Datewise", {},
                              {{"Date", "Salesdate", 1400, Day},
                               {"Bills", "Bills", 800, "0", true},
                               {"Total", "TotalAmt", 1600, Money, true},
                               {"Discount", "Discount", 1500, Money, true},
                               {"Net", "NetAmt", 1600, Money, true},
                               {"Received", "Received", 1600, Money, true},
                               {"Due", "DueAmt", 1500, Money, true}})},
        {.type = 19, .title = "Purchase Return Report - Purchase Return No. Wise",
         .templateName = "crpPharmaPurchaseRtn_BillWiseReport", .procedure = "SP_Rpt_PurchaseReturnnowise",
         .parameters = NumbersWithDetail, .panels = {.numbers = "Purchase Return No.", .detail = true},
         .check = PharmaCheck::Numbers,
         .query = [=] { return purchaseReturns(returnNumbers, QStringLiteral("r.Returnno")); },
         .layout = listLayout("Purchase Return Report - Purchase Return No. Wise", {}, ReturnColumns)},
        {.type = 20, .title = "Purchase Return Report - Supplier Wise",
         .templateName = "crpPharmaPurchaseRtnSuppWiseReport", .procedure = "SP_Rpt_PurchaseReturnSupplierwise",
         .parameters = LettersWithDetail, .panels = {.letters = "Supplier Name", .detail = true},
         .query = [=] {
             // The supplier's name and code come first to match the grouping, so two suppliers of
             // the same name stay apart; the return date then orders each supplier's returns
             // before the year and number that purchaseReturns adds.
             return purchaseReturns(letters("sp.Suppliername"), supplierName + ", r.Suppliercode, r.Returndate");
         },
         .layout = listLayout("Purchase Return Report - Supplier Wise", {"Suppliercode", "Supplier :", "Suppliername"},
                              ReturnColumns)},
    };
}

}  // namespace tervian::pharma
