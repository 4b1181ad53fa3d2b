/*
 * Keeps purchases received against a purchase order: loading, saving, changing and deleting them,
 * with the order's balances, the stock and the purchase voucher moved along. A save or change adds
 * the packs received to ReceivedQty on the order's lines and clears the order's IsPending once no
 * line has a balance; a change or deletion first takes the stored packs off and makes the order
 * pending again. Each of the three writes runs in one transaction that locks the purchase's header
 * and lines, then the order's two tables, and only then reads the balances it relies on. The
 * listing and bound functions take no locks, so their figures guide the entry grid and the save
 * decides again.
 */
#include "programs/pharmacy/purchases/POPurchaseRecords.h"

#include "platform/db/Transaction.h"
#include "programs/pharmacy/documents/DocumentRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "shared/masters/EntryFields.h"

#include <QSqlQuery>
#include <map>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;

namespace {

// These names serve the table locks, the numbering and the voucher posting. The SQL texts below
// spell the tables out themselves, so a renamed table has to be changed in both places.
const QString Header = QStringLiteral("Phtr_POPurchaseMaster");
const QString Lines = QStringLiteral("Phtr_POPurchaseDetail");

QString stored(const QString& text) { return masters::storedText(text); }

// What a stored purchase is saved under besides its own key.
struct StoredPurchase {
    // Above 0 when the purchase has a voucher; the update rewrites a voucher only then.
    qint32 vchNo = 0;
    // The supplier whose batches the stored lines went into. The stock is reversed under this
    // code, whatever supplier the caller's copy carries.
    qint32 supplierCode = 0;
    qint32 orderNo = 0;
    qint16 orderCompanyCode = 0, orderYearCode = 0;
    std::vector<PurchaseLine> lines;
};

// The left join keeps a line whose item is no longer in the master. An update or deletion undoes
// receipts and stock from these lines, so a line dropped here would leave its packs on the order
// and in the stock.
std::vector<PurchaseLine> storedLines(qint32 purchaseNo, qint16 companyCode, qint16 yearCode) {
    QSqlQuery rows = dbConn().exec(QStringLiteral("SELECT ") + PurchaseLineColumns +
                                       QStringLiteral(", d.OrderLineno FROM Phtr_POPurchaseDetail d LEFT JOIN Phma_Item i "
                                                      "ON i.Itemcode = d.Itemcode WHERE d.POPurchaseno = ? AND "
                                                      "d.Companycode = ? AND d.Yearcode = ? ORDER BY d.Sno"),
                                   {purchaseNo, companyCode, yearCode});
    std::vector<PurchaseLine> lines;
    while (rows.next()) {
        lines.push_back(readPurchaseLine(rows));
        // OrderLineno comes right after the columns of PurchaseLineColumns, which fill 0 to 10. A
        // column added to that list moves this index.
        lines.back().orderLineNo = rows.value(11).toInt();
    }
    return lines;
}

// The stored active purchase under the locks of its own tables; nothing when it is gone
// or deleted.
std::optional<StoredPurchase> lockStored(db::Transaction& unit, qint32 purchaseNo, qint16 companyCode,
                                         qint16 yearCode) {
    // Locked before the read, so that the lines found here are still the stored ones when their
    // receipts and stock are undone. A new purchase takes the tables in the same order, so that
    // the two do not wait crosswise.
    unit.lockTable(Header);
    unit.lockTable(Lines);
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT Vchno, Suppliercode, Orderno, OrderCompanycode, OrderYearcode FROM "
                       "Phtr_POPurchaseMaster WHERE POPurchaseno = ? AND Companycode = ? AND Yearcode = ? AND "
                       "Activeflag = 1"),
        {purchaseNo, companyCode, yearCode});
    // The query asks for Activeflag 1, so a purchase deleted at another counter counts as gone and
    // its receipts are not taken off the order a second time.
    if (!row.next())
        return std::nullopt;
    StoredPurchase s;
    s.vchNo = row.value(0).toInt();
    s.supplierCode = row.value(1).toInt();
    s.orderNo = row.value(2).toInt();
    s.orderCompanyCode = qint16(row.value(3).toInt());
    s.orderYearCode = qint16(row.value(4).toInt());
    s.lines = storedLines(purchaseNo, companyCode, yearCode);
    return s;
}

// The packs the lines receive on each order line.
std::map<qint32, qint64> receiptsOf(const std::vector<PurchaseLine>& lines) {
    std::map<qint32, qint64> receipts;
    for (const PurchaseLine& l : lines)
        receipts[l.orderLineNo] += l.receivedQty;
    return receipts;
}

// Called after the purchase's own tables are locked, in the save, the update and the deletion
// alike; another order in one of them could make two counters wait for each other.
void lockOrder(db::Transaction& unit) {
    unit.lockTable(QStringLiteral("Phtr_PurchaseOrder"));
    unit.lockTable(QStringLiteral("Phtr_PurchaseOrderDtl"));
}

// Takes the stored lines' receipts off their order lines; the order is pending again.
void lowerReceipts(const StoredPurchase& s) {
    // Works from the stored lines and the stored order key, since those are what ReceivedQty was
    // raised by.
    db::Database& db = dbConn();
    for (const auto& [lineNo, packs] : receiptsOf(s.lines))
        db.exec(QStringLiteral("UPDATE Phtr_PurchaseOrderDtl SET ReceivedQty = ReceivedQty - ? WHERE Orderno = ? AND "
                               "Companycode = ? AND Yearcode = ? AND OrderLineno = ?"),
                {packs, s.orderNo, s.orderCompanyCode, s.orderYearCode, lineNo});
    // Set without looking at the balances. In an update fnClosePO runs later and clears it again
    // when the new lines still use up the order; after a deletion it stays set.
    db.exec(QStringLiteral("UPDATE Phtr_PurchaseOrder SET IsPending = 1 WHERE Orderno = ? AND Companycode = ? AND "
                           "Yearcode = ?"),
            {s.orderNo, s.orderCompanyCode, s.orderYearCode});
}

// Adds the lines' receipts to their own order lines, each checked against what the line
// has left under the order's lock, so that two counters never receive one balance twice.
void raiseReceipts(const POPurchase& p) {
    // ReceivedQty is read from the table, so an update has to call lowerReceipts first. With 20
    // ordered and 15 received, 8 of them by this purchase, lowering leaves 7 received and 13 open,
    // and a change from 8 to 13 packs passes. Without the lowering only 5 would seem open.
    db::Database& db = dbConn();
    for (const auto& [lineNo, packs] : receiptsOf(p.lines)) {
        QSqlQuery line = db.exec(QStringLiteral("SELECT Itemcode, OrderQty, ReceivedQty FROM Phtr_PurchaseOrderDtl "
                                                "WHERE Orderno = ? AND Companycode = ? AND Yearcode = ? AND OrderLineno = ?"),
                                 {p.orderNo, p.orderCompanyCode, p.orderYearCode, lineNo});
        if (!line.next())
            throw db::SaveRefused("Drug not found");
        // The order line number comes with the purchase line, so its drug is compared with the
        // ordered one; otherwise packs of one drug would use up the balance of another.
        const qint32 item = line.value(0).toInt();
        for (const PurchaseLine& l : p.lines)
            if (l.orderLineNo == lineNo && l.itemCode != item)
                throw db::SaveRefused("Invalid drug name");
        // With 20 ordered and 15 received, 5 is left: 5 packs pass, and 6 are refused with a text
        // that ends in 5.
        const qint64 left = line.value(1).toLongLong() - line.value(2).toLongLong();
        if (packs > left)
            throw db::SaveRefused(overOrderText(left));
        db.exec(QStringLiteral("UPDATE Phtr_PurchaseOrderDtl SET ReceivedQty = ReceivedQty + ? WHERE Orderno = ? AND "
                               "Companycode = ? AND Yearcode = ? AND OrderLineno = ?"),
                {packs, p.orderNo, p.orderCompanyCode, p.orderYearCode, lineNo});
    }
}

// The order is received once none of its lines has a balance left.
void fnClosePO(const POPurchase& p) {
    // Has to follow raiseReceipts, as it counts the balances in the table. An order with lines at
    // 10 of 10 and 4 of 5 has one line open and stays pending. This function only closes;
    // lowerReceipts is what opens an order again.
    const bool open = dbConn()
                          .scalar(QStringLiteral("SELECT COUNT(*) FROM Phtr_PurchaseOrderDtl WHERE Orderno = ? AND "
                                                 "Companycode = ? AND Yearcode = ? AND OrderQty - ReceivedQty > 0"),
                                  {p.orderNo, p.orderCompanyCode, p.orderYearCode})
                          .toInt() > 0;
    if (!open)
        dbConn().exec(QStringLiteral("UPDATE Phtr_PurchaseOrder SET IsPending = 0 WHERE Orderno = ? AND "
                                     "Companycode = ? AND Yearcode = ?"),
                      {p.orderNo, p.orderCompanyCode, p.orderYearCode});
}

// Sno runs from 1 in the order of p.lines, and storedLines reads the lines back by it. The values
// of purchaseLineValues fill the first 14 columns in the order listed, with the order line number
// last.
void insertLines(const POPurchase& p) {
    qint32 sno = 0;
    for (const PurchaseLine& l : p.lines)
        dbConn().exec(QStringLiteral("INSERT INTO Phtr_POPurchaseDetail (Companycode, Yearcode, POPurchaseno, Sno, "
                                     "Itemcode, Batchno, Expirydate, Packing, ReceivedQty, FreeQty, Prate, MRP, InputVat, "
                                     "Outputvat, OrderLineno) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      purchaseLineValues(p, ++sno, l) + QVariantList{l.orderLineNo});
}

// The purchase checks of the direct purchase, and every line naming its order line.
void checkPOPurchase(POPurchase& p) {
    // Runs before the transaction begins, so a purchase refused here has taken no locks.
    checkPurchase(p);
    // An update needs an order number here too, although it then replaces it with the stored one.
    if (p.orderNo <= 0)
        throw db::SaveRefused("Record not found");
    for (const PurchaseLine& l : p.lines)
        if (l.orderLineNo <= 0)
            throw db::SaveRefused("Drug not found");
}

// An invoice number is entered once over the purchases against an order; checked again
// under the header lock, so two counters entering one invoice store it once.
void refuseTakenInvoice(const POPurchase& p, const Purchase& except) {
    // A blank invoice number is let through, so any number of purchases may lack one. An update
    // passes the purchase itself as the exception, or its own unchanged invoice would refuse it.
    if (!p.invoiceNo.trimmed().isEmpty() && poInvoiceTaken(p.invoiceNo, except))
        throw db::SaveRefused("Invoice no Already in Exists");
}

// The goods of an order come from its supplier.
void refuseOtherSupplier(const POPurchase& p, const PurchaseOrderHead& order) {
    if (p.supplierCode != order.supplierCode)
        throw db::SaveRefused("Invalid supplier");
}

}  // namespace

// The save and the update both build the text here, so a rewritten voucher keeps the narration it
// was posted with.
QString poPurchaseNarration(qint32 purchaseNo) {
    return QStringLiteral("Purchase thru order, Purchase number : ") + QString::number(purchaseNo);
}

QString overOrderText(qint64 left) {
    return QStringLiteral("Received Qty should be with in Order Qty, Quantity left = ") + QString::number(left);
}

// An order that is closed or inactive is returned as well, with open false, and the caller decides
// whether that matters: a new purchase needs an open order, an update does not. The left join lets
// an order load even when its supplier is gone from the master; the ledger code is then 0.
std::optional<PurchaseOrderHead> Load_PurchaseOrderHead(qint32 orderNo, qint16 companyCode, qint16 yearCode) {
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT o.Orderdate, o.Suppliercode, s.Suppliername, s.Ledgercode, o.Activeflag, o.IsPending "
                       "FROM Phtr_PurchaseOrder o LEFT JOIN Phma_Supplier s ON s.Suppliercode = o.Suppliercode WHERE "
                       "o.Orderno = ? AND o.Companycode = ? AND o.Yearcode = ?"),
        {orderNo, companyCode, yearCode});
    if (!row.next())
        return std::nullopt;
    PurchaseOrderHead o;
    o.orderNo = orderNo;
    o.companyCode = companyCode;
    o.yearCode = yearCode;
    o.orderDate = row.value(0).toDate();
    o.supplierCode = row.value(1).toInt();
    o.supplierName = textOf(row.value(2));
    o.ledgerCode = row.value(3).toInt();
    // Both flags are needed: an active order that is fully received is not open, nor is an
    // inactive one still marked pending.
    o.open = row.value(4).toInt() == 1 && row.value(5).toInt() == 1;
    return o;
}

// Lists the lines with a balance for this purchase, counting what it has itself stored as still
// open. With 10 ordered and 10 received, 4 of them by this purchase, the line is listed with 6
// received, so an edit can keep its 4. COALESCE matters for a purchase with nothing stored on a
// line: a null from the join would make the balance null and drop the line.
std::vector<OpenOrderLine> openOrderLines(const POPurchase& p) {
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT d.OrderLineno, d.Itemcode, i.Itemname, i.Taxcode, x.TaxPercentage, d.OrderQty, "
                       "d.ReceivedQty - COALESCE(own.Qty, 0) FROM Phtr_PurchaseOrderDtl d JOIN Phma_Item i ON "
                       "i.Itemcode = d.Itemcode LEFT JOIN Phma_Tax x ON x.Taxcode = i.Taxcode LEFT JOIN (SELECT "
                       "pd.OrderLineno, SUM(pd.ReceivedQty) AS Qty FROM Phtr_POPurchaseDetail pd JOIN "
                       "Phtr_POPurchaseMaster pm ON pm.Companycode = pd.Companycode AND pm.Yearcode = pd.Yearcode AND "
                       "pm.POPurchaseno = pd.POPurchaseno WHERE pm.POPurchaseno = ? AND pm.Companycode = ? AND "
                       "pm.Yearcode = ? AND pm.Activeflag = 1 AND pm.Orderno = ? AND pm.OrderCompanycode = ? AND "
                       "pm.OrderYearcode = ? GROUP BY pd.OrderLineno) own ON own.OrderLineno = d.OrderLineno WHERE "
                       "d.Orderno = ? AND d.Companycode = ? AND d.Yearcode = ? AND d.OrderQty - d.ReceivedQty + "
                       "COALESCE(own.Qty, 0) > 0 ORDER BY d.Sno, d.OrderLineno"),
        {p.purchaseNo, p.companyCode, p.yearCode, p.orderNo, p.orderCompanyCode, p.orderYearCode, p.orderNo,
         p.orderCompanyCode, p.orderYearCode});
    std::vector<OpenOrderLine> lines;
    while (rows.next()) {
        OpenOrderLine l;
        l.lineNo = rows.value(0).toInt();
        l.itemCode = rows.value(1).toInt();
        l.itemName = textOf(rows.value(2));
        l.taxCode = rows.value(3).toInt();
        // Kept as the raw value, so that an item without a matching tax row, whose rate is null,
        // can be told from a rate of 0.
        l.taxRate = rows.value(4);
        l.orderQty = rows.value(5).toLongLong();
        l.receivedQty = rows.value(6).toLongLong();
        lines.push_back(l);
    }
    return lines;
}

// The most packs one line of the grid may receive: the order line's balance, plus what this
// purchase has stored on it, less what the grid's other lines take. With 20 ordered, 15 received,
// 8 of them stored by this purchase, and 3 on another grid line, that is 5 + 8 - 3 = 10. The
// result falls below 0 when the other lines already take too much.
qint64 receivableQty(const POPurchase& p, qint32 orderLineNo, int exceptLine) {
    db::Database& db = dbConn();
    QSqlQuery line = db.exec(QStringLiteral("SELECT OrderQty - ReceivedQty FROM Phtr_PurchaseOrderDtl WHERE Orderno = ? "
                                            "AND Companycode = ? AND Yearcode = ? AND OrderLineno = ?"),
                             {p.orderNo, p.orderCompanyCode, p.orderYearCode, orderLineNo});
    if (!line.next())
        return 0;
    qint64 bound = line.value(0).toLongLong();
    // The stored packs are inside ReceivedQty, and saving takes them off first, so they are given
    // back here. A deleted purchase is left out because its receipts are already off the order.
    // With no stored line the sum is null and counts as 0.
    if (p.purchaseNo > 0 && p.yearCode != 0)
        bound += db.scalar(QStringLiteral("SELECT SUM(d.ReceivedQty) FROM Phtr_POPurchaseDetail d JOIN "
                                          "Phtr_POPurchaseMaster m ON m.Companycode = d.Companycode AND m.Yearcode = "
                                          "d.Yearcode AND m.POPurchaseno = d.POPurchaseno WHERE d.POPurchaseno = ? AND "
                                          "d.Companycode = ? AND d.Yearcode = ? AND d.OrderLineno = ? AND m.Activeflag = 1 "
                                          "AND m.Orderno = ? AND m.OrderCompanycode = ? AND m.OrderYearcode = ?"),
                           {p.purchaseNo, p.companyCode, p.yearCode, orderLineNo, p.orderNo, p.orderCompanyCode,
                            p.orderYearCode})
                     .toLongLong();
    // exceptLine is an index into p.lines, from 0, for the line being entered. An index outside
    // the list, such as -1, leaves no line out.
    for (int i = 0; i < int(p.lines.size()); ++i)
        if (i != exceptLine && p.lines[i].orderLineNo == orderLineNo)
            bound -= p.lines[i].receivedQty;
    return bound;
}

// Compares without regard to case over the purchases of every supplier, company and year. The
// exception is matched by its whole key, so a purchase with the same number in another year still
// counts. Deleted purchases free their invoice numbers.
bool poInvoiceTaken(const QString& invoiceNo, const Purchase& except) {
    return dbConn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM Phtr_POPurchaseMaster WHERE Activeflag = 1 AND "
                                      "unicode_upper(Invoiceno) = unicode_upper(?) AND NOT (POPurchaseno = ? AND "
                                      "Companycode = ? AND Yearcode = ?)"),
                       {stored(invoiceNo.trimmed()), except.purchaseNo, except.companyCode, except.yearCode})
               .toInt() > 0;
}

qint32 Save_NewPOPurchase(POPurchase& p) {
    checkPOPurchase(p);
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    // Taken before the invoice check and the numbering, both of which read the header table; two
    // counters saving at once would otherwise find the same invoice free or draw the same number.
    unit.lockTable(Header);
    unit.lockTable(Lines);
    lockOrder(unit);
    // Read again under the lock, since another counter may have received the rest of the order
    // after it was picked.
    const std::optional<PurchaseOrderHead> order =
        Load_PurchaseOrderHead(p.orderNo, p.orderCompanyCode, p.orderYearCode);
    if (!order || !order->open)
        throw db::SaveRefused("The order is no longer pending, Please check");
    refuseOtherSupplier(p, *order);
    refuseTakenInvoice(p, Purchase{});
    const qint32 payable = payableLedgerOf(p);
    p.purchaseNo = Get_MaxNo(Header, QStringLiteral("POPurchaseno"), 0);
    p.companyCode = ctx.CompanyCode;
    p.yearCode = ctx.YearCode;
    p.entryDate = QDate::currentDate();
    p.active = true;
    // Built once the purchase has its number, which the narration contains.
    Voucher voucher = pharmaVoucher(QStringLiteral("Purchase"), poPurchaseNarration(p.purchaseNo), voucherAmountOf(p));
    voucher.lines = purchaseVoucherLines(p, payable);
    p.vchNo = 0;  // numbered with its voucher at the end
    // purchaseHeaderValues fills the 15 columns from Invoiceno to Remarks. The update's SET list
    // names the same 15 in the same order, so a column added to one has to go into the other and
    // into that function.
    db.exec(QStringLiteral("INSERT INTO Phtr_POPurchaseMaster (Companycode, Yearcode, POPurchaseno, Entrydate, Orderno, "
                           "OrderCompanycode, OrderYearcode, Invoiceno, Invoicedt, Suppliercode, Transtype, Noofitems, "
                           "Grossamount, DiscountIsrs, Discount, Othercharges, Roundedoff, Netamount, Vatamount, "
                           "Paystatus, Duedate, Remarks, Activeflag, Vchno, Createdby, Createddt) VALUES (?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?)"),
            QVariantList{p.companyCode, p.yearCode, p.purchaseNo, p.entryDate, p.orderNo, p.orderCompanyCode,
                         p.orderYearCode} +
                purchaseHeaderValues(p) + QVariantList{p.vchNo, documentCreator(), p.entryDate});
    insertLines(p);
    raiseReceipts(p);
    fnClosePO(p);
    // Nothing was stored before, so the old side is empty and the stock only receives.
    movePurchaseStock({}, 0, p.lines, p.supplierCode);
    // The header row has to exist by now: it was inserted with Vchno 0, and the posting is handed
    // its table, column and key.
    p.vchNo = Post_DocumentVoucher(voucher, {Header, QStringLiteral("Vchno"),
                                             QStringLiteral("POPurchaseno = ? AND Companycode = ? AND Yearcode = ?"),
                                             {p.purchaseNo, p.companyCode, p.yearCode}}).number();
    unit.commit();
    return p.purchaseNo;
}

// Returns false, with nothing written, when the purchase is gone or deleted; a purchase that
// breaks a rule throws SaveRefused instead.
bool Update_POPurchase(POPurchase& p) {
    checkPOPurchase(p);
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const std::optional<StoredPurchase> saved = lockStored(unit, p.purchaseNo, p.companyCode, p.yearCode);
    if (!saved)
        return false;
    lockOrder(unit);
    // The purchase stays against the order it was saved against.
    p.orderNo = saved->orderNo;
    p.orderCompanyCode = saved->orderCompanyCode;
    p.orderYearCode = saved->orderYearCode;
    // Taken from the stored row, so the voucher rewritten below is the one the header names,
    // whatever the caller's copy holds.
    p.vchNo = saved->vchNo;
    // The order's open flag is not asked for: a purchase that received the last packs closed the
    // order itself and must still be correctable.
    if (const auto order = Load_PurchaseOrderHead(p.orderNo, p.orderCompanyCode, p.orderYearCode))
        refuseOtherSupplier(p, *order);
    refuseTakenInvoice(p, p);
    // Asked before anything is written, with the supplier the purchase was stored under and the
    // new figures beside it.
    refuseBelowPayments(true, p.purchaseNo, p.companyCode, p.yearCode, saved->supplierCode, &p);
    const qint32 payable = payableLedgerOf(p);
    lowerReceipts(*saved);
    db.exec(QStringLiteral("UPDATE Phtr_POPurchaseMaster SET Invoiceno = ?, Invoicedt = ?, Suppliercode = ?, "
                           "Transtype = ?, Noofitems = ?, Grossamount = ?, DiscountIsrs = ?, Discount = ?, "
                           "Othercharges = ?, Roundedoff = ?, Netamount = ?, Vatamount = ?, Paystatus = ?, Duedate = ?, "
                           "Remarks = ?, Modifiedby = ?, Modifieddt = ? WHERE POPurchaseno = ? AND Companycode = ? AND "
                           "Yearcode = ?"),
            purchaseHeaderValues(p) +
                QVariantList{documentCreator(), QDate::currentDate(), p.purchaseNo, p.companyCode, p.yearCode});
    // The lines are replaced as a whole, so lines added, removed or moved in the grid need no
    // matching with the stored ones.
    db.exec(QStringLiteral("DELETE FROM Phtr_POPurchaseDetail WHERE POPurchaseno = ? AND Companycode = ? AND "
                           "Yearcode = ?"),
            {p.purchaseNo, p.companyCode, p.yearCode});
    insertLines(p);
    raiseReceipts(p);
    fnClosePO(p);
    // The old and the new lines go in together, each with its own supplier, because the stock keys
    // a purchased batch by supplier as well as by item and batch.
    movePurchaseStock(saved->lines, saved->supplierCode, p.lines, p.supplierCode);
    // The voucher and its lines stay in the purchase's own company and year.
    if (p.vchNo > 0)
        Update_DocumentVoucher(p.companyCode, p.yearCode, p.vchNo, poPurchaseNarration(p.purchaseNo),
                               voucherAmountOf(p), purchaseVoucherLines(p, payable));
    unit.commit();
    return true;
}

bool Delete_POPurchase(qint32 purchaseNo, qint16 companyCode, qint16 yearCode) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const std::optional<StoredPurchase> saved = lockStored(unit, purchaseNo, companyCode, yearCode);
    if (!saved)
        return false;
    // Passes no new purchase, as nothing remains of this one after the deletion.
    refuseBelowPayments(true, purchaseNo, companyCode, yearCode, saved->supplierCode, nullptr);
    lockOrder(unit);
    lowerReceipts(*saved);
    // The voucher goes with the purchase; the header no longer names it, so that a later
    // voucher given the same number is not taken for this purchase's.
    db.exec(QStringLiteral("UPDATE Phtr_POPurchaseMaster SET Activeflag = 0, Vchno = 0, Modifiedby = ?, "
                           "Modifieddt = ? WHERE POPurchaseno = ? AND Companycode = ? AND Yearcode = ?"),
            {documentCreator(), QDate::currentDate(), purchaseNo, companyCode, yearCode});
    // The reverse of a new purchase: the stored lines are the old side and the new side is empty.
    // The detail rows themselves stay in their table, which is why sums over them also ask for an
    // active header.
    movePurchaseStock(saved->lines, saved->supplierCode, {}, 0);
    // The number comes from the copy read at the start, since the header's own Vchno is already 0.
    Delete_DocumentVoucher(companyCode, yearCode, saved->vchNo);
    unit.commit();
    return true;
}

// Unlike lockStored, this also finds a deleted purchase, with active false and its lines still
// there, and it takes no locks.
std::optional<POPurchase> Load_POPurchase(qint32 purchaseNo, qint16 companyCode, qint16 yearCode) {
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT ") + PurchaseHeaderColumns +
                                      QStringLiteral(", Orderno, OrderCompanycode, OrderYearcode, Activeflag FROM "
                                                     "Phtr_POPurchaseMaster WHERE POPurchaseno = ? AND Companycode = ? "
                                                     "AND Yearcode = ?"),
                                  {purchaseNo, companyCode, yearCode});
    if (!row.next())
        return std::nullopt;
    POPurchase p;
    p.purchaseNo = purchaseNo;
    p.companyCode = companyCode;
    p.yearCode = yearCode;
    readPurchaseHeader(row, p);
    // PurchaseHeaderColumns fills 0 to 14, so the order's key starts at 15; a column added to that
    // list moves these four indexes.
    p.orderNo = row.value(15).toInt();
    p.orderCompanyCode = qint16(row.value(16).toInt());
    p.orderYearCode = qint16(row.value(17).toInt());
    p.active = row.value(18).toInt() == 1;
    p.lines = storedLines(purchaseNo, companyCode, yearCode);
    return p;
}

}  // namespace tervian::pharma
