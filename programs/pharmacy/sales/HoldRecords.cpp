#include "programs/pharmacy/sales/HoldRecords.h"

#include "platform/db/Transaction.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"

#include <QSqlQuery>
#include <limits>
#include <algorithm>
#include <cmath>

namespace tervian::pharma::HoldRecords {

using runtime::dbConn;
using runtime::textOf;

namespace {

qint64 wholeUnits(const QVariant& value) { return value.isNull() ? 0 : std::llround(value.toDouble()); }

// The batch's holds left by a form that stopped renewing them (a program that ended
// without closing its form), under the batch's lock. The bill's own are left to it: it
// renews only those still live, so two counters never take each other's rows crosswise.
db::Database::Statement lapsedHoldsDrop(qint32 stockCode, qint32 reservationNo, qint64 liveSince) {
    return {QStringLiteral("DELETE FROM tmp_stock WHERE StockCode = ? AND Heldat < ? AND System <> ?"),
            {stockCode, liveSince, reservationNo}};
}

// Every pick of every counter holds a batch's row, so a pick holds it for three round
// trips: the row taken with the clock (the second it returns), the lapsed holds dropped
// with the read of the free units, and the hold written with the commit.
qint64 holdBatchRow(const db::Transaction& unit, qint32 stockCode) {
    std::vector<db::Database::Statement> first = StockRecords::batchLock(unit, {stockCode});
    first.push_back({StockRecords::clockStatement(), {}});
    std::vector<QSqlQuery> taken = dbConn().execTogether(first);
    return StockRecords::secondsOf(taken.back());
}

void setHold(qint32 reservationNo, qint32 stockCode, qint32 itemCode, qint64 units, qint64 now) {
    std::vector<db::Database::Statement> writes{
        {QStringLiteral("DELETE FROM tmp_stock WHERE System = ? AND StockCode = ?"), {reservationNo, stockCode}}};
    if (units > 0)
        writes.push_back(
            {QStringLiteral("INSERT INTO tmp_stock (System, StockCode, Itemcode, qty, Heldat) VALUES (?, ?, ?, ?, ?)"),
             {reservationNo, stockCode, itemCode, units, now}});
    dbConn().sendWithNext(writes);
}

}  // namespace

std::vector<DrugEntry> FetchDrugList(const QString& typed, int limit) {
    db::Database& db = dbConn();
    const db::Condition named = db.dialect().startsWith(QStringLiteral("i.Itemname"), typed);
    // Walks the names in order through their index and stops at the page's end; each
    // drug's stock is summed through the batches' index on the item.
    QSqlQuery rows = db.exec(QStringLiteral("SELECT i.Itemcode, i.Itemname, %4 FROM Phma_Item i WHERE %1 AND %4 > 0 "
                                            "ORDER BY %2, i.Itemcode %3")
                                 .arg(named.sql, db::Dialect::caseKey(QStringLiteral("i.Itemname")), db.dialect().limit(limit),
                                      QStringLiteral("(SELECT SUM(s.Qty) FROM Phtr_Stock s WHERE s.Itemcode = i.Itemcode)")),
                             named.values);
    std::vector<DrugEntry> drugs;
    while (rows.next())
        drugs.push_back({rows.value(0).toInt(), textOf(rows.value(1)), wholeUnits(rows.value(2))});
    return drugs;
}

qint64 drugFreeUnits(qint32 itemCode, const QDate& today) {
    const qint64 free = wholeUnits(dbConn().scalar(
        QStringLiteral("SELECT SUM(s.Qty - COALESCE((SELECT SUM(h.qty) FROM tmp_stock h WHERE h.StockCode = s.StockCode "
                       "AND h.Heldat >= ?), 0)) FROM Phtr_Stock s WHERE s.Itemcode = ? AND s.Expirydate >= ?"),
        {StockRecords::liveSince(), itemCode, today}));
    return std::max<qint64>(free, 0);
}

std::vector<BatchEntry> FetchBatchList(qint32 itemCode, qint32 reservationNo) {
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT s.StockCode, s.Batch, s.Qty - COALESCE((SELECT SUM(h.qty) FROM tmp_stock h WHERE "
                       "h.StockCode = s.StockCode AND h.Heldat >= ?), 0), s.MRP, s.Expirydate FROM Phtr_Stock s "
                       "WHERE s.Itemcode = ? AND s.Qty > 0 AND NOT EXISTS (SELECT 1 FROM tmp_stock o WHERE "
                       "o.StockCode = s.StockCode AND o.System = ? AND o.System <> 0) ORDER BY s.Expirydate, s.StockCode"),
        {StockRecords::liveSince(), itemCode, reservationNo});
    std::vector<BatchEntry> batches;
    while (rows.next()) {
        BatchEntry b{rows.value(0).toInt(), textOf(rows.value(1)), wholeUnits(rows.value(2)),
                     db::Money::fromStored(rows.value(3), QStringLiteral("Phtr_Stock.MRP")), rows.value(4).toDate()};
        if (b.freeUnits > 0)
            batches.push_back(b);
    }
    return batches;
}

namespace {

// The reservation series moved on by one and read in one statement, a year without its
// row given it at 1: the series' row is held from the statement to the commit, and never
// past the largest whole number the column keeps (nothing moves there, and no row is
// answered).
db::Database::Statement reservationTaking() {
    return {QStringLiteral("INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (?, ?, 1) "
                           "ON CONFLICT (Yearcode, Formid) DO UPDATE SET Currentvalue = "
                           "COALESCE(Phma_Serialkey.Currentvalue, 0) + 1 WHERE Phma_Serialkey.Currentvalue IS NULL "
                           "OR Phma_Serialkey.Currentvalue < ? RETURNING Currentvalue"),
            {runtime::loginContext().YearCode, Series::SalesReservation, std::numeric_limits<qint32>::max()}};
}

}  // namespace

qint32 drawReservation() {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    if (db.keepsForNextTrip()) {
        // On PostgreSQL the number is moved on and read in the commit's round trip, so the
        // series is held for the server's own work alone, not over a client's round trip;
        // numbers stay gapless, as a save that fails takes its number back with it. Should
        // the commit's answer be lost while it went through, the number is read back from
        // the series' row this save wrote.
        const db::Database::Statement taking = reservationTaking();
        db::Database::Answer number = db.sendWithNextAnswering({taking}, 0);
        number.readBackBy(QStringLiteral("Phma_Serialkey"), QStringLiteral("Currentvalue"),
                          QStringLiteral("Yearcode = ? AND Formid = ?"), {taking.values[0], taking.values[1]});
        unit.commit();
        const QVariant drawn = number.value();
        if (!drawn.isValid() || drawn.isNull())
            // The series has given its largest number: nothing moved, and the save is refused.
            throw runtime::seriesRunOut();
        return runtime::toWholeNumber<qint32>(drawn);
    }
    const qint32 number = Get_SerialKey(Series::SalesReservation);
    // Stored with the commit: the series' table stays locked no round trip longer.
    db.sendWithNext({runtime::serialKeyUpdate(Series::SalesReservation, number)});
    unit.commit();
    return number;
}

qint64 tmpStockUpdation(qint32& reservationNo, qint32 stockCode, qint32 itemCode, qint64 units) {
    if (units <= 0)
        return 0;
    if (reservationNo == 0)
        reservationNo = drawReservation();
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const qint64 now = holdBatchRow(unit, stockCode);
    const qint64 liveSince = now - StockRecords::HoldLapseSeconds;
    db.sendWithNext({lapsedHoldsDrop(stockCode, reservationNo, liveSince)});
    // Every live hold counts here, the bill's own on this batch too; the bill keeps one
    // row a batch.
    QSqlQuery batch = db.exec(QStringLiteral("SELECT s.Qty, (SELECT SUM(h.qty) FROM tmp_stock h WHERE h.StockCode = "
                                             "s.StockCode AND h.Heldat >= ?), (SELECT COUNT(*) FROM tmp_stock o WHERE "
                                             "o.StockCode = s.StockCode AND o.System = ?) FROM Phtr_Stock s WHERE "
                                             "s.StockCode = ?"),
                              {liveSince, reservationNo, stockCode});
    const bool found = batch.next();
    const qint64 held =
        found ? std::clamp<qint64>(wholeUnits(batch.value(0)) - wholeUnits(batch.value(1)), 0, units) : 0;
    const bool holding = found && batch.value(2).toInt() > 0;
    batch.finish();
    std::vector<db::Database::Statement> writes;
    if (held > 0 && holding)
        writes.push_back({QStringLiteral("UPDATE tmp_stock SET qty = qty + ? WHERE System = ? AND StockCode = ?"),
                          {held, reservationNo, stockCode}});
    else if (held > 0)
        writes.push_back(
            {QStringLiteral("INSERT INTO tmp_stock (System, StockCode, Itemcode, qty, Heldat) VALUES (?, ?, ?, ?, ?)"),
             {reservationNo, stockCode, itemCode, held, now}});
    writes.push_back({QStringLiteral("UPDATE tmp_stock SET Heldat = ? WHERE System = ? AND Heldat >= ?"),
                      {now, reservationNo, liveSince}});
    db.sendWithNext(writes);
    unit.commit();
    return held;
}

bool tmpStockEditUpdate(qint32& reservationNo, qint32 stockCode, qint32 itemCode, qint64 units, qint64 sold,
                        qint64* maximum) {
    if (units > sold && reservationNo == 0)
        reservationNo = drawReservation();
    db::Transaction unit(dbConn());
    const qint64 now = holdBatchRow(unit, stockCode);
    const qint64 liveSince = now - StockRecords::HoldLapseSeconds;
    dbConn().sendWithNext({lapsedHoldsDrop(stockCode, reservationNo, liveSince)});
    const qint64 most = StockRecords::freeUnits(stockCode, reservationNo, liveSince) + sold;
    if (maximum)
        *maximum = std::max<qint64>(most, 0);
    if (units > most)
        return false;
    if (reservationNo != 0)
        setHold(reservationNo, stockCode, itemCode, std::max<qint64>(units - sold, 0), now);
    unit.commit();
    return true;
}

void releaseLine(qint32 reservationNo, qint32 stockCode) {
    if (reservationNo == 0)
        return;
    dbConn().exec(QStringLiteral("DELETE FROM tmp_stock WHERE System = ? AND StockCode = ?"), {reservationNo, stockCode});
}

void tmpStockCancel(qint32 reservationNo) {
    if (reservationNo == 0)
        return;
    dbConn().exec(QStringLiteral("DELETE FROM tmp_stock WHERE System = ?"), {reservationNo});
}

void renewHolds(qint32 reservationNo) {
    if (reservationNo == 0)
        return;
    dbConn().exec(QStringLiteral("UPDATE tmp_stock SET Heldat = ? WHERE System = ?"),
                  {StockRecords::databaseSeconds(), reservationNo});
}

}  // namespace tervian::pharma::HoldRecords
