/*
 * Builds the SQL text and bound values of three pharmacy reports; nothing is run here. The two
 * ledgers share a pair of building blocks: movements() turns five kinds of document into one list
 * of units in and out, and onHand() sums the present stock by item. Neither ledger reads a stored
 * past balance: both start from the quantity in Phtr_Stock and work back through the movements.
 * The sales movement query stands apart and joins sales and returns to each batch. Text and values
 * are appended together, so pieces must be added in the order they take in the finished SQL.
 */
#include "programs/pharmacy/reports/StockMovementQueries.h"

#include "programs/pharmacy/reports/PharmaReportQueriesFrom21.h"
#include "programs/pharmacy/reports/PharmaReportTypes.h"

namespace tervian::pharma {

namespace {

// Limits stock and documents to one company in each query below; the item and medicine type tables
// are joined without it.
const QString Company = QStringLiteral("@Companycode");

// Units of a purchase line: its received and free packs, each of `Packing` units (a
// packing of 0 counts the packs themselves).
QString purchasedUnits(const QString& line) {
    // A line of 9 received and 1 free with a packing of 10 gives (9 + 1) * 10 = 100 units; with a
    // packing of 0 or NULL it gives 10. COALESCE keeps one missing quantity from turning the whole
    // product into NULL.
    return QStringLiteral(
               "(COALESCE(%1.ReceivedQty, 0) + COALESCE(%1.FreeQty, 0)) * "
               "(CASE WHEN COALESCE(%1.Packing, 0) = 0 THEN 1 ELSE %1.Packing END)")
        .arg(line);
}

// Which movements a ledger reads: of one item or every item, from a day on or all.
struct Reach {
    bool item = false;   // the item "@Item", every item for the empty value
    bool since = false;  // from the day "@Fromdate" on
};

// A kind of document that moves stock: its header and lines, how they join, the line's
// item, its units in or out, and the header's number, day and live rows.
struct Mover {
    // Kinds 1 to 3 bring stock in, 4 and 5 take it out, so within one day the ledger's balance
    // rises before it falls.
    int kind;  // the order the kinds of one day are listed in
    const char* name;
    const char* header;
    const char* lines;
    const char* number;  // the header's number column, joined with the lines' of the same name
    const char* item;
    const char* line;  // the line's key within the document
    // SQL over the line under the alias d that movements() gives it. The side a kind does not
    // touch is the literal 0, so in minus out is not NULL.
    QString in, out;
    const char* day;
    bool dayIsMoment;
    // Condition on the header under the alias m. A NULL flag counts as live, except for purchases
    // against an order, which need an explicit 1.
    const char* live;
};

// Built once, on the first call. A new kind needs a header and lines that share Companycode,
// Yearcode and the number column. The first entry must keep kind 1 and the rest higher numbers,
// because movements() places UNION ALL by that.
const QList<Mover>& movers() {
    static const QList<Mover> all = {
        {1, "Purchase", "Phtr_PurchaseMaster", "Phtr_PurchaseDetail", "Purchaseno", "Itemcode", "Sno",
         purchasedUnits(QStringLiteral("d")), QStringLiteral("0"), "Entrydate", false, "COALESCE(m.Activeflag, 1) = 1"},
        {2, "Purchase against order", "Phtr_POPurchaseMaster", "Phtr_POPurchaseDetail", "POPurchaseno", "Itemcode",
         "Sno", purchasedUnits(QStringLiteral("d")), QStringLiteral("0"), "Entrydate", false, "m.Activeflag = 1"},
        {3, "Sales return", "Phtr_SalesReturnMaster", "Phtr_SalesReturnDetail", "Returnno", "Itemcode", "Sno",
         QStringLiteral("COALESCE(d.ReturnQty, 0)"), QStringLiteral("0"), "Returndate", false,
         "COALESCE(m.Activeflag, 1) = 1"},
        {4, "Purchase return", "Phtr_PurchaseReturnMaster", "Phtr_PurchaseReturnDetail", "Returnno", "Itemcode", "Sno",
         QStringLiteral("0"), QStringLiteral("COALESCE(d.ReturnQty, 0)"), "Returndate", false,
         "COALESCE(m.Activeflag, 1) = 1"},
        {5, "Sales", "Phtr_Sales", "Phtr_SalesDtl", "SalesCode", "ItemCode", "SalesDtlCode", QStringLiteral("0"),
         QStringLiteral("COALESCE(d.Qty, 0)"), "Billdate", true, "COALESCE(m.Active, 1) = 1"},
    };
    return all;
}

// The stock movements as rows (Itemcode, Txnday, Kind, Txntype, Docyear, Docno, Sno,
// Inqty, Outqty) of the company, within the reach.
void movements(reports::ReportStatement& s, const Reach& reach) {
    for (const Mover& m : movers()) {
        if (m.kind > 1)
            s.text(QStringLiteral(" UNION ALL "));
        const QString day = QStringLiteral("m.") + QLatin1String(m.day);
        // The join includes the year: by number alone a header would also match lines of the same
        // number from other years.
        s.text(
            QStringLiteral("SELECT d.%1 AS Itemcode, %2 AS Txnday, %3 AS Kind, '%4' AS Txntype, m.Yearcode AS "
                           "Docyear, m.%5 AS Docno, d.%6 AS Sno, %7 AS Inqty, %8 AS Outqty FROM %9 m INNER JOIN %10 "
                           "d ON d.Companycode = m.Companycode AND d.Yearcode = m.Yearcode AND d.%5 = m.%5 WHERE %11")
                .arg(QLatin1String(m.item), dayOf(day), QString::number(m.kind), QLatin1String(m.name),
                     QLatin1String(m.number), QLatin1String(m.line), m.in, m.out, QLatin1String(m.header),
                     QLatin1String(m.lines), QLatin1String(m.live)));
        // A WHERE covers just its own SELECT, so each branch of the union gets its own company,
        // item and day conditions.
        s.company(QStringLiteral("m.Companycode"), Company);
        if (reach.item)
            s.equalsOrAll(QStringLiteral("d.") + QLatin1String(m.item), QStringLiteral("@Item"));
        if (reach.since)
            s.bound(QStringLiteral(" AND %1 >= ?").arg(m.dayIsMoment ? dayOf(day) : day),
                    {QStringLiteral("@Fromdate")});
    }
}

// Each item's stock on hand over its batches (rows Itemcode, Onhand).
void onHand(reports::ReportStatement& s, bool oneItem) {
    // The 1 = 1 gives the conditions appended next a WHERE to continue. An item without a
    // Phtr_Stock row gets no row here, which leaves it out of the total ledger and without an
    // opening line in the stock ledger.
    s.text(QStringLiteral("SELECT s.Itemcode, SUM(COALESCE(s.Qty, 0)) AS Onhand FROM Phtr_Stock s WHERE 1 = 1"));
    s.company(QStringLiteral("s.Companycode"), Company);
    if (oneItem)
        s.equalsOrAll(QStringLiteral("s.Itemcode"), QStringLiteral("@Item"));
    s.text(QStringLiteral(" GROUP BY s.Itemcode"));
}

}  // namespace

// Works in steps: b holds one row per batch, it sums b per drug, and the last SELECT filters on
// the drug's totals. Sales and returns are summed per StockCode before they are joined; joined as
// lines, 2 sales and 3 returns of a batch would meet in 6 rows and inflate both sums.
reports::ReportStatement salesMovement(const MovementChoice& choice) {
    reports::ReportStatement s;
    // One row per batch of the company's drugs with what it sold and took back in the range.
    s.text(
        QStringLiteral("WITH b AS (SELECT s.StockCode, s.Itemcode, i.Itemname, s.Batch, "
                       "COALESCE(i.Typecode, 0) AS Typecode, COALESCE(t.typename, '') AS Typename, "
                       "COALESCE(sa.Sold, 0) AS Sold, COALESCE(re.Returned, 0) AS Returned, "
                       "COALESCE(sa.Salesvalue, 0) AS Salesvalue, COALESCE(s.Qty, 0) AS Stock "
                       "FROM Phtr_Stock s INNER JOIN Phma_Item i ON i.Itemcode = s.Itemcode "
                       "LEFT JOIN Phma_TypeofMedicine t ON t.typecode = i.Typecode "
                       "LEFT JOIN (SELECT d.StockCode, SUM(COALESCE(d.Qty, 0)) AS Sold, "
                       "SUM(COALESCE(d.Amount, 0)) AS Salesvalue FROM Phtr_Sales h INNER JOIN Phtr_SalesDtl d "
                       "ON d.Companycode = h.Companycode AND d.Yearcode = h.Yearcode AND d.SalesCode = h.SalesCode "
                       "WHERE COALESCE(h.Active, 1) = 1"));
    // The days stand inside the subquery, so they narrow what is summed and not which batches are
    // read: a batch without sales in the range stays, with 0.
    s.company(QStringLiteral("h.Companycode"), Company).days(dayOf(QStringLiteral("h.Billdate")));
    s.text(
        QStringLiteral(" GROUP BY d.StockCode) sa ON sa.StockCode = s.StockCode "
                       "LEFT JOIN (SELECT d.Stockcode, SUM(COALESCE(d.ReturnQty, 0)) AS Returned "
                       "FROM Phtr_SalesReturnMaster m INNER JOIN Phtr_SalesReturnDetail d ON d.Companycode = "
                       "m.Companycode AND d.Yearcode = m.Yearcode AND d.Returnno = m.Returnno "
                       "WHERE COALESCE(m.Activeflag, 1) = 1"));
    s.company(QStringLiteral("m.Companycode"), Company).days(QStringLiteral("m.Returndate"));
    s.text(QStringLiteral(" GROUP BY d.Stockcode) re ON re.Stockcode = s.StockCode WHERE 1 = 1"));
    s.company(QStringLiteral("s.Companycode"), Company);
    if (choice.letters)
        nameLetters(s, QStringLiteral("i.Itemname"));
    if (choice.typeCode)
        s.equalsOrAll(QStringLiteral("i.Typecode"), QStringLiteral("@Typecode"));
    // Itemnet ranks the drugs, Itemmoved decides whether they appear: 50 sold and 5 returned give
    // 45 and 55. A drug with 5 sold and 5 returned nets 0 but has moved 10, so it is still listed.
    s.text(
        QStringLiteral("), it AS (SELECT Itemcode, SUM(Sold) - SUM(Returned) AS Itemnet, SUM(Sold) + SUM(Returned) "
                       "AS Itemmoved, SUM(Stock) AS Itemstock FROM b GROUP BY Itemcode) "));

    const QString keepItem = choice.slowFirst ? QStringLiteral("it.Itemstock > 0") : QStringLiteral("it.Itemmoved > 0");
    const QString keepBatch =
        choice.slowFirst ? QStringLiteral("b.Stock > 0") : QStringLiteral("b.Sold + b.Returned > 0");
    const QString groups = QStringLiteral("b.Typecode, b.Typename, b.Itemcode, b.Itemname");
    // Named outright: a compound query is ordered by the names of its columns.
    const QString columns = QStringLiteral(
        "b.Typecode AS Typecode, b.Typename AS Typename, b.Itemcode AS Itemcode, "
        "b.Itemname AS Itemname");
    // The statement then holds both shapes, and detailOnly() lets "@Detail" pick between them.
    // Both SELECTs must list the same columns in the same order, hence the '' and 0 standing in
    // for batch and stock code in the second.
    if (choice.detail) {
        s.text(QStringLiteral("SELECT "));
        pharmaCompanyName(s);
        s.text(QStringLiteral(", %1, b.Batch AS Batch, b.StockCode AS StockCode, b.Sold AS Sold, b.Returned AS "
                              "Returned, b.Sold - b.Returned AS Netsold, b.Salesvalue AS Salesvalue, b.Stock AS Stock, "
                              "it.Itemnet AS Itemnet FROM b INNER JOIN it ON it.Itemcode = b.Itemcode "
                              "WHERE %2 AND %3")
                   .arg(columns, keepItem, keepBatch));
        detailOnly(s, true);
        s.text(QStringLiteral(" UNION ALL "));
    }
    s.text(QStringLiteral("SELECT "));
    pharmaCompanyName(s);
    s.text(QStringLiteral(", %1, '' AS Batch, 0 AS StockCode, SUM(b.Sold) AS Sold, SUM(b.Returned) AS Returned, "
                          "SUM(b.Sold) - SUM(b.Returned) AS Netsold, SUM(b.Salesvalue) AS Salesvalue, SUM(b.Stock) AS "
                          "Stock, MAX(it.Itemnet) AS Itemnet FROM b INNER JOIN it ON it.Itemcode = b.Itemcode WHERE %2")
               .arg(columns, keepItem));
    if (choice.detail)
        detailOnly(s, false);
    // Batch rows carry their drug's Itemnet, not their own, which keeps the batches of a drug
    // together; name and code separate drugs that tie. Nets of 45, 0 and 10 come out as 0, 10, 45
    // with slowFirst.
    s.text(QStringLiteral(" GROUP BY %1 ORDER BY %2Itemnet %3, Itemname, Itemcode, StockCode")
               .arg(groups, choice.typeCode ? QStringLiteral("Typename, Typecode, ") : QString(),
                    choice.slowFirst ? QStringLiteral("ASC") : QStringLiteral("DESC")));
    return s;
}

// The opening is the stock on hand less the net of all movements. With 65 on hand and movements of
// +100, -10, -50 and +5 it is 65 - 45 = 20, and the balances run 120, 110, 60, 65. The movements
// are read without a start day, as a cut-off would push older ones into the opening.
reports::ReportStatement stockLedger() {
    reports::ReportStatement s;
    s.text(QStringLiteral("WITH mv AS ("));
    movements(s, {true, false});
    s.text(QStringLiteral("), oh AS ("));
    onHand(s, true);
    s.text(
        QStringLiteral("), op AS (SELECT oh.Itemcode, oh.Onhand - COALESCE((SELECT SUM(mv.Inqty - mv.Outqty) FROM mv "
                       "WHERE mv.Itemcode = oh.Itemcode), 0) AS Opening FROM oh) SELECT "));
    pharmaCompanyName(s);
    // This first SELECT names the columns of the whole union. Place 0 sorts the opening above the
    // movements' 1, wherever the database puts a NULL day.
    s.text(QStringLiteral(
        ", i.Itemcode AS Itemcode, i.Itemname AS Itemname, 0 AS Place, NULL AS Txnday, 0 AS Kind, 'Opening stock' AS "
        "Txntype, 0 AS Docyear, NULL AS Docno, 0 AS Sno, NULL AS Inqty, NULL AS Outqty, op.Opening AS "
        "Balance FROM op INNER JOIN Phma_Item i ON i.Itemcode = op.Itemcode UNION ALL SELECT "));
    pharmaCompanyName(s);
    // The window's order must match the final ORDER BY within an item, or the balances would not
    // follow the lines as listed. An item with movements but no stock row starts from 0.
    s.text(
        QStringLiteral(", i.Itemcode, i.Itemname, 1, mv.Txnday, mv.Kind, mv.Txntype, mv.Docyear, mv.Docno, mv.Sno, "
                       "mv.Inqty, mv.Outqty, COALESCE(op.Opening, 0) + SUM(mv.Inqty - mv.Outqty) OVER (PARTITION "
                       "BY mv.Itemcode ORDER BY mv.Txnday, mv.Kind, mv.Docyear, mv.Docno, mv.Sno ROWS UNBOUNDED "
                       "PRECEDING) FROM mv INNER JOIN Phma_Item i ON i.Itemcode = mv.Itemcode LEFT JOIN op ON "
                       "op.Itemcode = mv.Itemcode "
                       "ORDER BY Itemname, Itemcode, Place, Txnday, Kind, Docyear, Docno, Sno"));
    return s;
}

// Movements before the day are not read, since the stock on hand already contains them. With 65 on
// hand and 5 taken back after the day, the closing is 60; with 50 issued on the day and nothing
// received, the opening is 60 - 0 + 50 = 110.
reports::ReportStatement totalStockLedger() {
    reports::ReportStatement s;
    s.text(QStringLiteral("WITH mv AS ("));
    movements(s, {false, true});
    s.text(QStringLiteral("), oh AS ("));
    onHand(s, false);
    const QString day = QStringLiteral("@Fromdate");
    s.bound(
        QStringLiteral("), mvd AS (SELECT Itemcode, SUM(CASE WHEN Txnday = ? THEN Inqty "
                       "ELSE 0 END) AS Received, SUM(CASE WHEN Txnday = ? THEN Outqty ELSE 0 "
                       "END) AS Issued, SUM(CASE WHEN Txnday > ? THEN Inqty - Outqty ELSE 0 "
                       "END) AS Later FROM mv GROUP BY Itemcode), st AS (SELECT oh.Itemcode, COALESCE(oh.Onhand, 0) "
                       "- COALESCE(mvd.Later, 0) AS Closing, COALESCE(mvd.Received, 0) AS Received, "
                       "COALESCE(mvd.Issued, 0) AS Issued FROM oh LEFT JOIN mvd ON mvd.Itemcode = oh.Itemcode) "
                       "SELECT "),
        {day, day, day});
    pharmaCompanyName(s);
    // When all three figures are 0 the opening is 0 too, so only drugs with nothing to show are
    // dropped. One that received 5, issued 5 and closed at 0 stays.
    s.text(
        QStringLiteral(", i.Itemcode, i.Itemname, st.Closing - st.Received + st.Issued AS Opening, st.Received, "
                       "st.Issued, st.Closing FROM st INNER JOIN Phma_Item i ON i.Itemcode = st.Itemcode "
                       "WHERE st.Closing <> 0 OR st.Received <> 0 OR st.Issued <> 0 ORDER BY i.Itemname, i.Itemcode"));
    return s;
}

}  // namespace tervian::pharma
