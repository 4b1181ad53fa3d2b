/*
 * Moves units in and out of the batch rows of Phtr_Stock and refuses to take more than is free. A
 * take runs in a fixed order: lock, clock, free units, update. The free units are the row's Qty
 * less the live holds in tmp_stock, and a shortfall throws db::SaveRefused. Purchases, received
 * batches and opening rows lock the whole table first, because they may insert a row or rewrite
 * one. The transactions opened here nest in the caller's, so the locks have to outlast the inner
 * commits and a refusal has to undo the caller's whole save.
 */
#include "programs/pharmacy/documents/StockRecords.h"

#include "platform/db/SaveOutcome.h"
#include "platform/db/Transaction.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "shared/masters/EntryFields.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTimeZone>
#include <cmath>

namespace tervian::pharma::StockRecords {

using runtime::dbConn;

namespace {

// Null counts as 0, which the sum of a batch's holds needs: SUM over no rows gives null, not 0. A
// fraction goes to the nearest unit, a half away from zero, so 2.5 reads as 3.
qint64 wholeUnits(const QVariant& value) { return value.isNull() ? 0 : std::llround(value.toDouble()); }

// A batch's unit prices and sales rate go to the paisa, a half to even, so that the
// halves of many batches do not all lean one way.
constexpr db::Money::Rounding StockPriceRounding{db::Money::Half::ToEven, 1};

// No supplier is stored as NULL, never as 0; the searches put COALESCE(SupplierCode, 0) around the
// column so that code 0 finds those rows again.
QVariant supplierOf(qint32 supplierCode) { return supplierCode > 0 ? QVariant(supplierCode) : QVariant(); }

// The row a purchase line goes to: item, supplier, batch in capitals, lowest StockCode.
QVariant purchasedRow(const PurchasedBatch& line) {
    // MIN gives one row even when nothing matches, holding null, so callers test the result with
    // isNull(). The batch passes through storedText() here as it does on insert, so both sides
    // compare the same form.
    return dbConn().scalar(
        QStringLiteral("SELECT MIN(StockCode) FROM Phtr_Stock WHERE Itemcode = ? AND COALESCE(SupplierCode, 0) = ? AND "
                       "unicode_upper(Batch) = unicode_upper(?)"),
        {line.itemCode, line.supplierCode, masters::storedText(line.batch)});
}

// Read just for the refusal text of takePurchaseOut(), once the units have proved too few.
QString drugName(qint32 itemCode) {
    return runtime::textOf(
        dbConn().scalar(QStringLiteral("SELECT Itemname FROM Phma_Item WHERE Itemcode = ?"), {itemCode}));
}

}  // namespace

qint64 databaseSeconds() {
    QSqlQuery clock = dbConn().exec(clockStatement());
    return secondsOf(clock);
}

QString clockStatement() { return QStringLiteral("SELECT CURRENT_TIMESTAMP"); }

// Takes both forms a driver may give the clock in: a typed date and time, or text. A result with
// no row falls through to the text branch, fails to parse and is refused.
qint64 secondsOf(QSqlQuery& clockRead) {
    const QVariant now = clockRead.next() ? clockRead.value(0) : QVariant();
    clockRead.finish();
    if (now.typeId() == QMetaType::QDateTime)
        return now.toDateTime().toSecsSinceEpoch();
    // SQLite gives the time of day in UTC as text.
    QDateTime read = QDateTime::fromString(now.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The parsed text carries no zone and would count as the counter's local time. Setting UTC
    // keeps the digits and corrects the instant: at UTC+5:30, 10:00:00 would otherwise read as
    // 04:30 UTC, 19800 seconds early, and holds would seem to lapse at the wrong time.
    read.setTimeZone(QTimeZone::utc());
    // Refusing is needed because every hold is judged by this number; a made-up time could count
    // dead holds as live or live ones as dead.
    if (!read.isValid())
        throw db::SaveRefused(QStringLiteral("The database server's clock could not be read, and nothing was saved. "
                                             "Save again; if this comes back, ask the administrator to look at the "
                                             "database server."));
    return read.toSecsSinceEpoch();
}

std::vector<db::Database::Statement> batchLock(const db::Transaction& unit, const std::set<qint32>& stockCodes) {
    // An empty list would make "IN ()", which is not valid SQL on every database, so no statement
    // is given at all.
    if (stockCodes.empty())
        return {};
    // One mark and one value are added per code, so the two lists stay in step. The set has
    // already sorted the codes and dropped duplicates: {7, 3, 7} gives "IN (?, ?)" with 3 and 7.
    QStringList marks;
    QVariantList codes;
    for (const qint32 code : stockCodes) {
        marks << QStringLiteral("?");
        codes << code;
    }
    return {unit.rowLock(QStringLiteral("Phtr_Stock"),
                         QStringLiteral("StockCode IN (%1) ORDER BY StockCode").arg(marks.join(QStringLiteral(", "))),
                         codes, db::Transaction::RowLock::Write)};
}

// batchLock() gives one statement or none, so for an empty set this locks nothing and still
// commits its unit.
void lockBatches(const std::set<qint32>& stockCodes) {
    db::Transaction unit(dbConn());
    for (const db::Database::Statement& lock : batchLock(unit, stockCodes))
        dbConn().exec(lock.sql, lock.values);
    unit.commit();
}

void lockStock() {
    db::Transaction unit(dbConn());
    unit.lockTable(QStringLiteral("Phtr_Stock"));
    unit.commit();
}

// With the clock at 10000 this gives 9400. The hold test is >=, so a hold dated 9400 still counts
// and one dated 9399 has lapsed.
qint64 liveSince() { return databaseSeconds() - HoldLapseSeconds; }

// Reads the clock anew on each call; a save that checks several batches passes one liveSince to
// the other overload instead, so that all are judged at the same second.
qint64 freeUnits(qint32 stockCode, qint32 exceptReservation) {
    return freeUnits(stockCode, exceptReservation, liveSince());
}

// The holds are summed in a subquery, not a join, so a batch without holds still gives its row and
// one with several holds gives its Qty once. The values bind in the order of the text:
// reservation, second, batch.
QString freeUnitsStatement() {
    return QStringLiteral("SELECT s.Qty, (SELECT SUM(h.qty) FROM tmp_stock h WHERE h.StockCode = s.StockCode AND "
                          "h.System <> ? AND h.Heldat >= ?) FROM Phtr_Stock s WHERE s.StockCode = ?");
}

// The update carries no condition on Qty and would go below 0 by itself; the comparison in
// refuseShort() is what prevents that.
QString takeUnitsStatement() { return QStringLiteral("UPDATE Phtr_Stock SET Qty = Qty - ? WHERE StockCode = ?"); }

namespace {

// The free units from the row of freeUnitsStatement() (0 for no row).
qint64 freeOf(QSqlQuery& row) {
    if (!row.next())
        return 0;
    // May be negative: 5 in stock with 8 held gives -3. The comparison needs the true figure, and
    // shortText() shows it as 0.
    return wholeUnits(row.value(0)) - wholeUnits(row.value(1));
}

}  // namespace

qint64 freeUnits(qint32 stockCode, qint32 exceptReservation, qint64 liveSince) {
    QSqlQuery row = dbConn().exec(freeUnitsStatement(), {exceptReservation, liveSince, stockCode});
    return freeOf(row);
}

// Drug and batch go in by one arg() call, which fills both places in a single pass; filled one
// after the other, a drug name containing "%3" would have the batch number put inside it.
QString shortText(qint64 left, const QString& drug, const QString& batch) {
    return QStringLiteral("Only %1 of %2 batch %3 left in stock").arg(std::max<qint64>(left, 0)).arg(drug, batch);
}

void takeUnits(qint32 stockCode, qint64 units, qint32 forReservation) {
    db::Transaction unit(dbConn());
    // The lock comes before the clock and the free units are read. Read earlier, the figure could
    // be out of date by the time another counter releases the batch.
    lockBatches({stockCode});
    takeUnits(stockCode, units, forReservation, liveSince());
    unit.commit();
}

namespace {

// Taking exactly what is free is allowed: 10 free and 10 asked passes, 11 is refused. The names
// are looked up after that test, so an ordinary take costs no extra query.
void refuseShort(qint32 stockCode, qint64 free, qint64 units) {
    if (free >= units)
        return;
    QSqlQuery named = dbConn().exec(QStringLiteral("SELECT i.Itemname, s.Batch FROM Phtr_Stock s LEFT JOIN Phma_Item i "
                                                   "ON i.Itemcode = s.Itemcode WHERE s.StockCode = ?"),
                                    {stockCode});
    // A StockCode with no row has 0 free units and ends here too; the text then has no drug name
    // and shows the StockCode in place of the batch number. The left join keeps the batch number
    // when the item's record is gone.
    const bool found = named.next();
    throw db::SaveRefused(shortText(free, found ? runtime::textOf(named.value(0)) : QString(),
                                 found ? runtime::textOf(named.value(1)) : QString::number(stockCode))
                           );
}

}  // namespace

void takeUnits(qint32 stockCode, qint64 units, qint32 forReservation, qint64 liveSince) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    // Must stand before the update: its throw leaves the unit uncommitted, and the free units have
    // to be counted before these are subtracted.
    refuseShort(stockCode, freeUnits(stockCode, forReservation, liveSince), units);
    db.exec(takeUnitsStatement(), {units, stockCode});
    unit.commit();
}

void addTakeUnits(std::vector<db::Database::Statement>& batch, qint32 stockCode, qint64 units, qint32 forReservation,
                  qint64 liveSince) {
    // The read has to go in ahead of the update. With 10 in stock and 6 asked, a read placed after
    // it would see 4 and refuse a take that was in order.
    batch.push_back({freeUnitsStatement(), {forReservation, liveSince, stockCode}});
    batch.push_back({takeUnitsStatement(), {units, stockCode}});
}

// freeRead must be the result of the first statement of the pair, and units the same number that
// was given to addTakeUnits(), since the update has already subtracted it. The caller must let the
// exception end its transaction.
void refuseUntaken(QSqlQuery& freeRead, qint32 stockCode, qint64 units) {
    refuseShort(stockCode, freeOf(freeRead), units);
}

void putBackUnits(qint32 stockCode, qint64 units) {
    dbConn().exec(QStringLiteral("UPDATE Phtr_Stock SET Qty = Qty + ? WHERE StockCode = ?"), {units, stockCode});
}

// A batch is the same one here only if item, supplier, number, MRP and expiry all agree, so the
// same number at a new MRP gets a row of its own. That differs from purchasedRow(), which ignores
// price, expiry and the case of the number.
qint32 receiveBatch(const ReceivedBatch& r) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    // Taken before the search, so two counters receiving the same new batch cannot both find
    // nothing and insert it twice.
    lockStock();
    const QVariant found = db.scalar(
        QStringLiteral("SELECT StockCode FROM Phtr_Stock WHERE Itemcode = ? AND COALESCE(SupplierCode, 0) = ? AND "
                       "Batch = ? AND MRP = ? AND Expirydate = ? ORDER BY StockCode"),
        {r.itemCode, r.supplierCode, masters::storedText(r.batch), r.mrp.toVariant(), r.expiryDate});
    qint32 stockCode = 0;
    if (found.isValid()) {
        stockCode = found.toInt();
        // Adds to the quantity alone; the VAT, purchase rate and sales rate already in the row
        // stay, whatever the received batch says.
        db.exec(QStringLiteral("UPDATE Phtr_Stock SET Qty = Qty + ? WHERE StockCode = ?"), {r.units, stockCode});
    } else {
        const runtime::LoginContext& ctx = runtime::loginContext();
        const QVariant supplier = r.supplierCode > 0 ? QVariant(r.supplierCode) : QVariant();
        stockCode = db.insertReturningKey(
                          QStringLiteral("INSERT INTO Phtr_Stock (YearCode, Companycode, Itemcode, SupplierCode, Batch, "
                                         "Qty, MRP, OVAT, PRate, SRATE, Expirydate, Createdby, Createddate) "
                                         "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                          {ctx.YearCode, ctx.CompanyCode, r.itemCode, supplier, masters::storedText(r.batch),
                           r.units, r.mrp.toVariant(), r.vat.toVariant(), r.purchaseRate.toVariant(),
                           r.salesRate.toVariant(), r.expiryDate, ctx.UserCode, QDate::currentDate()},
                          QStringLiteral("StockCode"))
                        .toInt();
    }
    unit.commit();
    return stockCode;
}

// 10 received and 2 free packs of 15 make 180 units; with packing 0 they make 12.
qint64 unitsOf(qint64 receivedPacks, qint64 freePacks, qint64 packing) {
    const qint64 packs = receivedPacks + freePacks;
    return packing == 0 ? packs : packs * packing;
}

// A pack at 100.00 with 15 units gives 6.67 a unit; one at 0.25 with 2 units gives 0.125, a half,
// which goes to the even 0.12. A result that does not fit becomes beyondRange() instead of a
// wrapped figure.
db::Money unitPrice(db::Money packPrice, qint64 packing) {
    if (packing == 0)
        return packPrice;
    return packPrice.scaled(1, packing, StockPriceRounding).value_or(db::Money::beyondRange());
}

db::Money salesRateOf(db::Money mrp, db::Money outputVat, qint64 packing) {
    const qint64 divisor = packing == 0 ? 1 : packing;
    // The rate is in hundredths of a per cent: MRP x (10000 + rate) / 10000.
    return mrp.scaled(10000 + outputVat.paise(), 10000 * divisor, StockPriceRounding).value_or(db::Money::beyondRange());
}

std::vector<BatchRow> listBatches(qint32 itemCode) {
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT s.StockCode, s.SupplierCode, p.Suppliername, s.Batch, s.Qty, s.MRP, s.OVAT, s.SRATE, "
                       "s.Expirydate FROM Phtr_Stock s INNER JOIN Phma_Supplier p ON p.Suppliercode = s.SupplierCode "
                       "WHERE s.Itemcode = ? AND s.Qty <> 0 ORDER BY s.StockCode"),
        {itemCode});
    std::vector<BatchRow> batches;
    // Columns are read by position, so a change to the select's list has to be made here as well.
    while (rows.next()) {
        BatchRow b;
        b.stockCode = rows.value(0).toInt();
        b.supplierCode = rows.value(1).toInt();
        b.supplierName = runtime::textOf(rows.value(2));
        b.batch = runtime::textOf(rows.value(3));
        b.qty = wholeUnits(rows.value(4));
        b.mrp = db::Money::fromVariant(rows.value(5));
        b.ovat = db::Money::fromVariant(rows.value(6));
        b.salesRate = db::Money::fromVariant(rows.value(7));
        b.expiryDate = rows.value(8).toDate();
        batches.push_back(b);
    }
    return batches;
}

// The quantity added is the units argument; the pack counts in the line are not read here, and the
// caller works them out with unitsOf().
qint32 receivePurchase(const PurchasedBatch& line, qint64 units) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    lockStock();
    const db::Money mrp = unitPrice(line.packMrp, line.packing);
    // Worked out from the pack's MRP, not from the unit MRP already rounded above. For a pack at
    // 10.00 with 11 units and 5.00 VAT, the rounded 0.91 would lead to 0.96, while the direct way
    // gives 0.95.
    const db::Money salesRate = salesRateOf(line.packMrp, line.outputVat, line.packing);
    const db::Money rate = unitPrice(line.packRate, line.packing);
    const QVariant found = purchasedRow(line);
    qint32 stockCode = 0;
    if (!found.isNull()) {
        stockCode = found.toInt();
        // The latest purchase sets the prices and expiry for the whole row, including units
        // received earlier at other prices.
        db.exec(QStringLiteral("UPDATE Phtr_Stock SET Qty = Qty + ?, MRP = ?, OVAT = ?, SRATE = ?, PRate = ?, "
                               "Expirydate = ? WHERE StockCode = ?"),
                {units, mrp.toVariant(), line.outputVat.toVariant(), salesRate.toVariant(), rate.toVariant(),
                 line.expiryDate, stockCode});
    } else {
        const runtime::LoginContext& ctx = runtime::loginContext();
        stockCode = db.insertReturningKey(
                          QStringLiteral("INSERT INTO Phtr_Stock (Companycode, YearCode, Itemcode, SupplierCode, Batch, "
                                         "Expirydate, Qty, MRP, OVAT, PRate, SRATE) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                         "?, ?)"),
                          {ctx.CompanyCode, ctx.YearCode, line.itemCode, supplierOf(line.supplierCode),
                           masters::storedText(line.batch), line.expiryDate, units, mrp.toVariant(),
                           line.outputVat.toVariant(), rate.toVariant(), salesRate.toVariant()},
                          QStringLiteral("StockCode"))
                        .toInt();
    }
    unit.commit();
    return stockCode;
}

void takePurchaseOut(const PurchasedBatch& line, qint64 units) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    lockStock();
    const QVariant found = purchasedRow(line);
    // A batch gone from the stock (removed at another counter meanwhile) is told as gone,
    // not as one short.
    if (found.isNull())
        throw db::SaveRefused(runtime::removedMasterText(QStringLiteral("Phtr_Stock"), line.batch));
    // No reservation is left out, so the live holds of all bills in progress count against the
    // return: 30 in the row with 12 held leaves 18, and taking out 20 is refused.
    const qint64 free = freeUnits(found.toInt());
    if (free < units)
        throw db::SaveRefused(shortText(free, drugName(line.itemCode), line.batch));
    db.exec(QStringLiteral("UPDATE Phtr_Stock SET Qty = Qty - ? WHERE StockCode = ?"), {units, found.toInt()});
    unit.commit();
}

qint32 putPurchaseBack(const PurchasedBatch& line, qint64 units) {
    db::Transaction unit(dbConn());
    lockStock();
    const QVariant found = purchasedRow(line);
    if (found.isNull()) {
        // receivePurchase() searches again, finds nothing under the same table lock, and inserts
        // the row with the line's own prices and expiry.
        const qint32 stockCode = receivePurchase(line, units);
        unit.commit();
        return stockCode;
    }
    // Not done through receivePurchase(), which would overwrite prices and expiry that a later
    // purchase may have set.
    dbConn().exec(QStringLiteral("UPDATE Phtr_Stock SET Qty = Qty + ? WHERE StockCode = ?"), {units, found.toInt()});
    unit.commit();
    return found.toInt();
}

// Inserts without searching, so an equal batch gets a second row. The stockCode and supplierName
// in r are not used, and no purchase rate is written.
qint32 insertOpeningRow(qint32 itemCode, const BatchRow& r) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    lockStock();
    const runtime::LoginContext& ctx = runtime::loginContext();
    const qint32 stockCode =
        db.insertReturningKey(QStringLiteral("INSERT INTO Phtr_Stock (YearCode, Companycode, Itemcode, SupplierCode, "
                                             "Batch, Qty, MRP, OVAT, SRATE, Expirydate, Createdby, Createddate) "
                                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {ctx.YearCode, ctx.CompanyCode, itemCode, supplierOf(r.supplierCode),
                               masters::storedText(r.batch), r.qty, r.mrp.toVariant(), r.ovat.toVariant(),
                               r.salesRate.toVariant(), r.expiryDate, ctx.UserCode, QDate::currentDate()},
                              QStringLiteral("StockCode"))
            .toInt();
    unit.commit();
    return stockCode;
}

// Qty is set outright, not moved by a difference, so it replaces whatever was sold or received
// since the row was listed. A caller compares with readRow() first, in the same transaction.
void rewriteOpeningRow(const BatchRow& r) {
    db::Transaction unit(dbConn());
    lockStock();
    dbConn().exec(QStringLiteral("UPDATE Phtr_Stock SET SupplierCode = ?, Batch = ?, Qty = ?, MRP = ?, OVAT = ?, "
                                 "SRATE = ?, Expirydate = ? WHERE StockCode = ?"),
                  {supplierOf(r.supplierCode), masters::storedText(r.batch), r.qty, r.mrp.toVariant(),
                   r.ovat.toVariant(), r.salesRate.toVariant(), r.expiryDate, r.stockCode});
    unit.commit();
}

// Once a row is gone, takePurchaseOut() refuses its purchase line as removed and putPurchaseBack()
// inserts it afresh.
void deleteRow(qint32 stockCode) {
    db::Transaction unit(dbConn());
    lockStock();
    dbConn().exec(QStringLiteral("DELETE FROM Phtr_Stock WHERE StockCode = ?"), {stockCode});
    unit.commit();
}

// Takes no lock, so the answer stays true just as long as the caller holds the batch or the table.
// A row with quantity 0 is returned too, unlike in listBatches(), and supplierName is left empty.
std::optional<BatchRow> readRow(qint32 stockCode) {
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT SupplierCode, Batch, Qty, MRP, OVAT, SRATE, Expirydate FROM "
                                                 "Phtr_Stock WHERE StockCode = ?"),
                                  {stockCode});
    if (!row.next())
        return std::nullopt;
    BatchRow b;
    b.stockCode = stockCode;
    b.supplierCode = row.value(0).toInt();
    b.batch = runtime::textOf(row.value(1));
    b.qty = wholeUnits(row.value(2));
    b.mrp = db::Money::fromVariant(row.value(3));
    b.ovat = db::Money::fromVariant(row.value(4));
    b.salesRate = db::Money::fromVariant(row.value(5));
    b.expiryDate = row.value(6).toDate();
    return b;
}

}  // namespace tervian::pharma::StockRecords
