/*
 * Saves, changes, deletes and reads back purchase orders, each stored as one header row and one
 * row per drug line under the order number, company and year. The writing functions open a
 * transaction, lock the order tables before reading what they decide on, and commit last, so a
 * refusal or a missing order leaves before the commit. A new order and a change pass the same
 * checks first and lock the supplier and drugs ahead of the order tables. A change matches its
 * lines to the stored ones before it writes any of them. Received quantities are read here and
 * tested, but no statement sets them.
 */
#include "programs/pharmacy/purchases/PurchaseOrderRecords.h"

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

const QString Header = QStringLiteral("Phtr_PurchaseOrder");
const QString Lines = QStringLiteral("Phtr_PurchaseOrderDtl");
// The three placeholders stand last in the statements that append this text, so the values of
// keyOf must come after all others, in this same order.
const QString OrderKey = QStringLiteral("Orderno = ? AND Companycode = ? AND Yearcode = ?");

QVariantList keyOf(qint32 orderNo, qint16 companyCode, qint16 yearCode) { return {orderNo, companyCode, yearCode}; }
QVariantList keyOf(const PurchaseOrder& o) { return keyOf(o.orderNo, o.companyCode, o.yearCode); }

// The checks the form makes, made again here: an order of no packs or of no rate would
// stand as an order nobody can receive against.
void checkOrder(PurchaseOrder& o) {
    // A code of zero or less is refused without a query, because the second condition is not
    // reached.
    const bool supplierKnown =
        o.supplierCode > 0
        && dbConn().scalar(QStringLiteral("SELECT COUNT(*) FROM Phma_Supplier WHERE Suppliercode = ?"),
                           {o.supplierCode})
                   .toInt() > 0;
    if (!supplierKnown)
        throw db::SaveRefused("Invalid supplier");
    if (o.lines.empty())
        throw db::SaveRefused("Drug detail not found");
    // The first line at fault ends the check. The rate is tested before the quantity, so a line
    // lacking both is told about its rate.
    for (const OrderLine& l : o.lines) {
        if (l.orderRate <= Money())
            throw db::SaveRefused("Purchase rate should be greaterthan zero");
        if (l.orderQty <= 0)
            throw db::SaveRefused("Received quantity should be greaterthan zero");
        // The range compares money, so packs are turned into whole units of it: 25 packs become
        // 2500 paise. The widening to 64 bits comes before the multiplication because a quantity
        // too large for the box has not been refused yet and could overflow 32 bits.
        if (QString why = OrderQuantities.refusal(Money::fromPaise(qint64(l.orderQty) * 100),
                                                  QStringLiteral("Order quantity"));
            !why.isEmpty())
            throw db::SaveRefused(why);
        if (QString why = OrderRates.refusal(l.orderRate, QStringLiteral("Order rate")); !why.isEmpty())
            throw db::SaveRefused(why);
    }
}

// The writing functions all take the two tables through here, header first, so two of them cannot
// each hold one table while waiting for the other.
void lockOrders(db::Transaction& unit) {
    unit.lockTable(Header);
    unit.lockTable(Lines);
}

bool orderExists(qint32 orderNo, qint16 companyCode, qint16 yearCode) {
    return dbConn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM Phtr_PurchaseOrder WHERE ") + OrderKey,
                       keyOf(orderNo, companyCode, yearCode))
               .toInt() > 0;
}

// `sno` is the line's place in the order and may change with each save, while `l.lineNo` is the
// number that identifies it. ReceivedQty is not named, so a new row gets the column's default. The
// order's key fields must be filled in before the call.
void insertLine(const PurchaseOrder& o, const OrderLine& l, qint32 sno) {
    dbConn().exec(QStringLiteral("INSERT INTO Phtr_PurchaseOrderDtl (Companycode, Yearcode, Orderno, OrderLineno, Sno, "
                                 "Itemcode, OrderQty, OrderRate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                  {o.companyCode, o.yearCode, o.orderNo, l.lineNo, sno, l.itemCode, l.orderQty,
                   l.orderRate.toVariant()});
}

// The sequence date, supplier, item count, total, remarks is shared by the insert and the update
// of the header; a change here must be made in both column lists.
QVariantList headerValues(const PurchaseOrder& o) {
    return {o.orderDate, o.supplierCode, static_cast<qint32>(o.lines.size()), o.totalAmount().toVariant(),
            masters::storedText(o.remarks)};
}

// The order pending while one of its lines has a balance left.
void markPending(const PurchaseOrder& o) {
    // Reads the stored lines, so it must run after they are written. A line of 10 ordered and 4
    // received keeps the order pending; with 10 received it no longer counts. The key is bound
    // twice, once for the subquery and once for the order row itself.
    dbConn().exec(QStringLiteral("UPDATE Phtr_PurchaseOrder SET IsPending = CASE WHEN EXISTS (SELECT 1 FROM "
                                 "Phtr_PurchaseOrderDtl d WHERE d.Orderno = ? AND d.Companycode = ? AND d.Yearcode = ? "
                                 "AND d.OrderQty > d.ReceivedQty) THEN 1 ELSE 0 END WHERE ")
                      + OrderKey,
                  keyOf(o) + keyOf(o));
}

// A stored line and whether a line of the changed order has claimed it. Lines left unclaimed are
// the ones the change deletes.
struct StoredLine {
    OrderLine line;
    bool kept = false;
};

// The left join keeps a line whose drug is missing from the item table, with no name, so it can
// still be matched or removed. Quantity and rate ordered are not read and stay at zero. The map
// sorts by line number, which lets the caller take the highest from its end.
std::map<qint32, StoredLine> storedLines(const PurchaseOrder& o) {
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT d.OrderLineno, d.Itemcode, i.Itemname, d.ReceivedQty FROM Phtr_PurchaseOrderDtl d LEFT "
                       "JOIN Phma_Item i ON i.Itemcode = d.Itemcode WHERE d.Orderno = ? AND d.Companycode = ? AND "
                       "d.Yearcode = ?"),
        keyOf(o));
    std::map<qint32, StoredLine> lines;
    while (rows.next()) {
        OrderLine& l = lines[rows.value(0).toInt()].line;
        l.lineNo = rows.value(0).toInt();
        l.itemCode = rows.value(1).toInt();
        l.itemName = textOf(rows.value(2));
        l.receivedQty = rows.value(3).toInt();
    }
    return lines;
}

// Matches the new lines to the stored ones by their lasting numbers; a line with goods
// received must stay, with its drug and at least the packs received. A number that is
// not (or no longer) stored, or stands twice, makes a new line.
void keepReceipts(PurchaseOrder& o, std::map<qint32, StoredLine>& stored) {
    for (OrderLine& l : o.lines) {
        const auto found = stored.find(l.lineNo);
        if (l.lineNo <= 0 || found == stored.end() || found->second.kept) {
            l.lineNo = 0;
            l.receivedQty = 0;
            continue;
        }
        StoredLine& s = found->second;
        s.kept = true;
        // The stored count replaces whatever the caller passed in, so an outdated figure from the
        // window cannot decide the test below.
        l.receivedQty = s.line.receivedQty;
        if (const QString why = receiptRefusal(s.line, l); !why.isEmpty())
            throw db::SaveRefused(why);
    }
    // Runs only after every incoming line has been matched, since until then an unclaimed line
    // might still be claimed.
    for (const auto& [lineNo, s] : stored)
        if (!s.kept && s.line.receivedQty > 0)
            throw db::SaveRefused(QStringLiteral("Goods are received against %1, its line cannot be removed")
                                      .arg(s.line.itemName)
                                      );
}

}  // namespace

// Adds up rate times packs in paise, so nothing is rounded: 3 packs at 12.50 add 3750 paise.
Money PurchaseOrder::totalAmount() const {
    Money total;
    for (const OrderLine& l : lines)
        total += l.amount();
    return total;
}

// A line with nothing received may change freely. With 6 packs received, an order quantity of 6 is
// accepted and 5 is refused. The drug is compared first, and the texts name the stored drug, not
// the new one.
QString receiptRefusal(const OrderLine& stored, const OrderLine& changed) {
    if (stored.receivedQty <= 0)
        return {};
    if (changed.itemCode != stored.itemCode)
        return QStringLiteral("Goods are received against %1, its drug cannot be changed").arg(stored.itemName);
    if (changed.orderQty < stored.receivedQty)
        return QStringLiteral("Order quantity of %1 should not be less than the received quantity %2")
            .arg(stored.itemName)
            .arg(stored.receivedQty);
    return {};
}

// Looks for received packs on the lines first, and only if there are none for a purchase naming
// the order. Purchases whose Activeflag is not 1 do not hold it. The change of an order asks the
// same question before it lets the supplier change.
QString orderDeleteRefusal(qint32 orderNo, qint16 companyCode, qint16 yearCode) {
    db::Database& db = dbConn();
    const QVariantList key = keyOf(orderNo, companyCode, yearCode);
    const bool received =
        db.scalar(QStringLiteral("SELECT COUNT(*) FROM Phtr_PurchaseOrderDtl WHERE ReceivedQty > 0 AND ") + OrderKey,
                  key)
                .toInt() > 0
        || db.scalar(QStringLiteral("SELECT COUNT(*) FROM Phtr_POPurchaseMaster WHERE Activeflag = 1 AND Orderno = ? "
                                    "AND OrderCompanycode = ? AND OrderYearcode = ?"),
                     key)
                   .toInt() > 0;
    return received ? QStringLiteral("Goods are received against this order, it cannot be deleted") : QString();
}

// The order's supplier and drugs, shared until the save ends (lockPurchaseMasters).
static void lockOrderMasters(db::Transaction& unit, const PurchaseOrder& o) {
    std::vector<std::pair<qint32, QString>> drugs;
    for (const OrderLine& l : o.lines)
        drugs.emplace_back(l.itemCode, l.itemName);
    lockPurchaseMasters(unit, o.supplierCode, drugs, QStringLiteral("order"));
}

qint32 nextOrderNo() { return Get_MaxNo(Header, QStringLiteral("Orderno"), 0); }

qint32 Save_NewOrder(PurchaseOrder& o) {
    checkOrder(o);
    const LoginContext& ctx = loginContext();
    db::Transaction unit(dbConn());
    lockOrderMasters(unit, o);
    lockOrders(unit);
    // Taken after the lock, so two saves at the same time cannot both arrive at the same number.
    o.orderNo = nextOrderNo();
    o.companyCode = ctx.CompanyCode;
    o.yearCode = ctx.YearCode;
    o.pending = true;
    dbConn().exec(QStringLiteral("INSERT INTO Phtr_PurchaseOrder (Companycode, Yearcode, Orderno, Orderdate, "
                                 "Suppliercode, Noofitems, Totalamount, Remarks, Activeflag, Createdby, Createddt) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"),
                  QVariantList{o.companyCode, o.yearCode, o.orderNo} + headerValues(o)
                      + QVariantList{documentCreator(), QDate::currentDate()});
    qint32 sno = 0;
    for (OrderLine& l : o.lines) {
        // Place and lasting number start out equal; later changes renumber the place only.
        l.lineNo = ++sno;
        l.receivedQty = 0;
        insertLine(o, l, sno);
    }
    unit.commit();
    return o.orderNo;
}

bool Update_Order(PurchaseOrder& o) {
    checkOrder(o);
    db::Database& db = dbConn();
    db::Transaction unit(db);
    lockOrderMasters(unit, o);
    lockOrders(unit);
    if (!orderExists(o.orderNo, o.companyCode, o.yearCode))
        return false;
    std::map<qint32, StoredLine> stored = storedLines(o);
    // Sets the claimed marks and the zero line numbers that the delete and the write loop below
    // depend on, so it has to come before both.
    keepReceipts(o, stored);
    // The goods received against the order came from its supplier, and their purchases
    // stand on it: the supplier stays while any are received.
    const qint32 storedSupplier =
        db.scalar(QStringLiteral("SELECT Suppliercode FROM Phtr_PurchaseOrder WHERE ") + OrderKey, keyOf(o)).toInt();
    // Receipts are looked up only when the supplier really differs, so an order with goods
    // received can still have its other details changed.
    if (storedSupplier != o.supplierCode && !orderDeleteRefusal(o.orderNo, o.companyCode, o.yearCode).isEmpty())
        throw db::SaveRefused(OrderTexts::ReceivedSupplier);
    for (const auto& [lineNo, s] : stored)
        if (!s.kept)
            db.exec(QStringLiteral("DELETE FROM Phtr_PurchaseOrderDtl WHERE OrderLineno = ? AND ") + OrderKey,
                    QVariantList{lineNo} + keyOf(o));
    // The highest number counts the lines just deleted too, so this save does not hand one of them
    // to a new line. With 1, 2 and 5 stored, removing 5 and adding a line gives the new one 6.
    qint32 lastLine = stored.empty() ? 0 : stored.rbegin()->first;
    qint32 sno = 0;
    for (OrderLine& l : o.lines) {
        ++sno;
        if (l.lineNo == 0) {
            l.lineNo = ++lastLine;
            insertLine(o, l, sno);
            continue;
        }
        // ReceivedQty is left out on purpose of the set list, so what was received against the
        // line stands.
        db.exec(QStringLiteral("UPDATE Phtr_PurchaseOrderDtl SET Sno = ?, Itemcode = ?, OrderQty = ?, OrderRate = ? "
                               "WHERE OrderLineno = ? AND ")
                    + OrderKey,
                QVariantList{sno, l.itemCode, l.orderQty, l.orderRate.toVariant(), l.lineNo} + keyOf(o));
    }
    db.exec(QStringLiteral("UPDATE Phtr_PurchaseOrder SET Orderdate = ?, Suppliercode = ?, Noofitems = ?, "
                           "Totalamount = ?, Remarks = ?, Modifiedby = ?, Modifieddt = ? WHERE ")
                + OrderKey,
            headerValues(o) + QVariantList{documentCreator(), QDate::currentDate()} + keyOf(o));
    markPending(o);
    // Read back inside the transaction, so the caller's order carries the flag just worked out
    // from its stored lines.
    o.pending = db.scalar(QStringLiteral("SELECT IsPending FROM Phtr_PurchaseOrder WHERE ") + OrderKey, keyOf(o))
                    .toInt() == 1;
    unit.commit();
    return true;
}

bool Delete_Order(qint32 orderNo, qint16 companyCode, qint16 yearCode) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    // Locked before the order is looked up and tested, so the order rows those checks read still
    // hold when the deletes run.
    lockOrders(unit);
    const QVariantList key = keyOf(orderNo, companyCode, yearCode);
    if (!orderExists(orderNo, companyCode, yearCode))
        return false;
    if (const QString why = orderDeleteRefusal(orderNo, companyCode, yearCode); !why.isEmpty())
        throw db::SaveRefused(why);
    db.exec(QStringLiteral("DELETE FROM Phtr_PurchaseOrderDtl WHERE ") + OrderKey, key);
    db.exec(QStringLiteral("DELETE FROM Phtr_PurchaseOrder WHERE ") + OrderKey, key);
    unit.commit();
    return true;
}

// Empty when there is no header row. An order found without lines comes back with an empty list.
std::optional<PurchaseOrder> Load_Order(qint32 orderNo, qint16 companyCode, qint16 yearCode) {
    const QVariantList key = keyOf(orderNo, companyCode, yearCode);
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT Orderdate, Suppliercode, Remarks, IsPending FROM Phtr_PurchaseOrder WHERE ") + OrderKey,
        key);
    if (!row.next())
        return std::nullopt;
    PurchaseOrder o;
    o.orderNo = orderNo;
    o.companyCode = companyCode;
    o.yearCode = yearCode;
    o.orderDate = row.value(0).toDate();
    o.supplierCode = row.value(1).toInt();
    o.remarks = textOf(row.value(2));
    o.pending = row.value(3).toInt() == 1;
    // Sorted by place, so the lines return in the order they were last saved in; the lasting
    // number settles equal places.
    QSqlQuery lines = dbConn().exec(
        QStringLiteral("SELECT d.OrderLineno, d.Itemcode, i.Itemname, d.OrderQty, d.OrderRate, d.ReceivedQty FROM "
                       "Phtr_PurchaseOrderDtl d JOIN Phma_Item i ON i.Itemcode = d.Itemcode WHERE d.Orderno = ? AND "
                       "d.Companycode = ? AND d.Yearcode = ? ORDER BY d.Sno, d.OrderLineno"),
        key);
    while (lines.next()) {
        OrderLine l;
        l.lineNo = lines.value(0).toInt();
        l.itemCode = lines.value(1).toInt();
        l.itemName = textOf(lines.value(2));
        l.orderQty = lines.value(3).toInt();
        l.orderRate = Money::fromVariant(lines.value(4));
        l.receivedQty = lines.value(5).toInt();
        o.lines.push_back(l);
    }
    return o;
}

}  // namespace tervian::pharma
