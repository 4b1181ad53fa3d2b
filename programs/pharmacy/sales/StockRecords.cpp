/*
 * Counts a batch's free units and moves its stock up or down, with locks, check and update inside
 * one transaction. Taking units subtracts other bills' live holds from the stored quantity and
 * throws before the update when too few remain; putting back and receiving add without that check.
 * Whether a hold is live is judged by the database's clock, through one cut-off second passed down
 * the whole take. The holds themselves are only read here.
 */
#include "programs/pharmacy/sales/StockRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "shared/masters/EntryFields.h"

#include <QDateTime>
#include <QSqlQuery>
#include <QTimeZone>
#include <cmath>

namespace tervian::pharma::StockRecords {

using runtime::dbConn;

namespace {

// NULL counts as 0: SUM gives NULL when no hold matches.
qint64 wholeUnits(const QVariant& value) { return value.isNull() ? 0 : std::llround(value.toDouble()); }

}  // namespace

qint64 databaseSeconds() {
    const QVariant now = dbConn().scalar(QStringLiteral("SELECT CURRENT_TIMESTAMP"));
    if (now.typeId() == QMetaType::QDateTime)
        return now.toDateTime().toSecsSinceEpoch();
    // SQLite gives the time of day in UTC as text.
    QDateTime read = QDateTime::fromString(now.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // The parsed time has no zone and would be taken as local. Marking it UTC keeps its digits;
    // without this the seconds would be off by the machine's UTC offset.
    read.setTimeZone(QTimeZone::utc());
    if (!read.isValid())
        throw runtime::AppError(runtime::AppError::TypeMismatch, QStringLiteral("Type mismatch"));
    return read.toSecsSinceEpoch();
}

void lockStock() {
    db::Transaction unit(dbConn());
    unit.lockTable(QStringLiteral("tmp_stock"));
    unit.lockTable(QStringLiteral("Phtr_Stock"));
    unit.commit();
}

qint64 liveSince() { return databaseSeconds() - HoldLapseSeconds; }

qint64 freeUnits(qint32 stockCode, qint32 exceptReservation) {
    return freeUnits(stockCode, exceptReservation, liveSince());
}

qint64 freeUnits(qint32 stockCode, qint32 exceptReservation, qint64 liveSince) {
    // A hold dated exactly at the cut-off still counts. With 20 in stock, 6 held by others and 4
    // by the excepted bill, 14 are free.
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT s.Qty, (SELECT SUM(h.qty) FROM tmp_stock h WHERE h.StockCode = s.StockCode AND "
                       "h.System <> ? AND h.Heldat >= ?) FROM Phtr_Stock s WHERE s.StockCode = ?"),
        {exceptReservation, liveSince, stockCode});
    // A batch without a row has nothing free, so taking even one unit of it is refused.
    if (!row.next())
        return 0;
    return wholeUnits(row.value(0)) - wholeUnits(row.value(1));
}

QString shortText(qint64 left, const QString& drug, const QString& batch) {
    // Holds above the stock make the free count negative; -2 is told as 0.
    return QStringLiteral("Only %1 of %2 batch %3 left in stock").arg(std::max<qint64>(left, 0)).arg(drug, batch);
}

void takeUnits(qint32 stockCode, qint64 units, qint32 forReservation) {
    db::Transaction unit(dbConn());
    lockStock();
    // The clock is read once the locks are held: a cut-off taken before a long wait would still
    // count holds that lapsed during it.
    takeUnits(stockCode, units, forReservation, liveSince());
    unit.commit();
}

void takeUnits(qint32 stockCode, qint64 units, qint32 forReservation, qint64 liveSince) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    lockStock();
    const qint64 free = freeUnits(stockCode, forReservation, liveSince);
    if (free < units) {
        // The left join still finds the batch when its item row is gone. Without a stock row, the
        // text shows the stock code in the batch's place.
        QSqlQuery named = db.exec(QStringLiteral("SELECT i.Itemname, s.Batch FROM Phtr_Stock s LEFT JOIN Phma_Item i "
                                                 "ON i.Itemcode = s.Itemcode WHERE s.StockCode = ?"),
                                  {stockCode});
        const bool found = named.next();
        throw StockRefused(shortText(free, found ? runtime::textOf(named.value(0)) : QString(),
                                     found ? runtime::textOf(named.value(1)) : QString::number(stockCode))
                               .toStdString());
    }
    db.exec(QStringLiteral("UPDATE Phtr_Stock SET Qty = Qty - ? WHERE StockCode = ?"), {units, stockCode});
    unit.commit();
}

void putBackUnits(qint32 stockCode, qint64 units) {
    db::Transaction unit(dbConn());
    lockStock();
    dbConn().exec(QStringLiteral("UPDATE Phtr_Stock SET Qty = Qty + ? WHERE StockCode = ?"), {units, stockCode});
    unit.commit();
}

qint32 receiveBatch(const ReceivedBatch& r) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    lockStock();
    // Looked up under the locks, so two receipts of the same new batch cannot both miss it and
    // insert it twice. A batch without a supplier is stored with NULL and compared as 0. When
    // several rows match, the lowest StockCode gets the units.
    const QVariant found = db.scalar(
        QStringLiteral("SELECT StockCode FROM Phtr_Stock WHERE Itemcode = ? AND COALESCE(SupplierCode, 0) = ? AND "
                       "Batch = ? AND MRP = ? AND Expirydate = ? ORDER BY StockCode"),
        {r.itemCode, r.supplierCode, masters::storedText(r.batch), r.mrp.toVariant(), r.expiryDate});
    qint32 stockCode = 0;
    if (found.isValid()) {
        stockCode = found.toInt();
        // Only the quantity changes: the row keeps its own VAT and rates, whatever this receipt
        // carries.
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

}  // namespace tervian::pharma::StockRecords
