#pragma once

#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/SaveOutcome.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QString>
#include <optional>
#include <set>
#include <stdexcept>
#include <vector>

namespace tervian::pharma {

// A batch as a purchase receives it.
struct ReceivedBatch {
    qint32 itemCode = 0;
    qint32 supplierCode = 0;
    QString batch;
    QDate expiryDate;
    db::Money mrp, purchaseRate, salesRate, vat;
    qint32 units = 0;
};

// A batch row as the opening stock lists and writes it.
struct BatchRow {
    qint32 stockCode = 0;  // 0 for a row not yet written
    qint32 supplierCode = 0;
    QString supplierName;
    QString batch;
    qint64 qty = 0;
    db::Money mrp, ovat, salesRate;
    QDate expiryDate;
};

// A purchase line as the stock sees it: packs of the item's batch from the supplier.
struct PurchasedBatch {
    qint32 itemCode = 0;
    qint32 supplierCode = 0;
    QString batch;
    QDate expiryDate;
    qint64 packing = 0;  // units in one pack; 0 counts packs as units
    qint64 receivedPacks = 0, freePacks = 0;
    db::Money packRate, packMrp, outputVat;
};

// The one place that moves batch stock (Phtr_Stock). Every writer runs inside its own
// saving transaction and takes its locks in one order: its document's header and
// lines, then the stock, and a voucher only after that. The stock is taken batch by
// batch (lockBatches) by what sells and returns known batches, and whole (lockStock) by
// what may add or rewrite batches (purchases, their returns, the opening stock). A
// batch's holds in tmp_stock are written only under its row. Each movement is a
// relative update after a check under those locks, so two counters never sell the same
// units and no batch falls below 0.
namespace StockRecords {

// How long a bill in progress holds its units without renewing them, in seconds.
constexpr qint64 HoldLapseSeconds = 10 * 60;

// The database's clock in whole seconds since the epoch: what the holds are dated by,
// whatever the counters' own clocks say.
qint64 databaseSeconds();
// The same read as a statement of a batch (Database::execTogether), and the seconds from
// its result (read and finished here).
QString clockStatement();
qint64 secondsOf(QSqlQuery& clockRead);

// Locks the batches given in the caller's transaction, lowest StockCode first, so two
// savers of overlapping batches never wait on each other crosswise; rows that name the
// batches (a bill's lines, its holds) can still be written. A saver takes all its
// batches at once, before its first stock statement.
void lockBatches(const std::set<qint32>& stockCodes);
// The statement of that lock, for a batch the caller sends inside its transaction;
// nothing for no batches.
std::vector<db::Database::Statement> batchLock(const db::Transaction& unit, const std::set<qint32>& stockCodes);
// Locks the whole batch table in the caller's transaction: for a writer that may add a
// batch or find one by its number, and waits for every batch lock above.
void lockStock();

// The units of the batch nobody else has: its stock less the live holds of every bill
// in progress but the one given (0 for none).
qint64 freeUnits(qint32 stockCode, qint32 exceptReservation = 0);
// The same with the holds live since the given second (one reading of the clock for a
// whole save or pick).
qint64 freeUnits(qint32 stockCode, qint32 exceptReservation, qint64 liveSince);
// The second from which a hold still counts.
qint64 liveSince();

// Takes units from the batch for the bill in progress (its own holds do not count
// against it); refuses with "Only <n> of <drug> batch <batch> left in stock". The
// caller holds the batch (lockBatches or lockStock).
void takeUnits(qint32 stockCode, qint64 units, qint32 forReservation, qint64 liveSince);
// The same for a caller that takes one batch: locks it first.
void takeUnits(qint32 stockCode, qint64 units, qint32 forReservation = 0);
// The statements of takeUnits() for a batch of a save's statements sent together
// (Database::execTogether), under the batch's lock: the read of its free units, then its
// relative update. Once the batch has run, refuseUntaken() reads the first one's result
// and refuses as takeUnits() does: the units were taken all the same, and the save rolls
// back whole.
void addTakeUnits(std::vector<db::Database::Statement>& batch, qint32 stockCode, qint64 units, qint32 forReservation,
                  qint64 liveSince);
void refuseUntaken(QSqlQuery& freeRead, qint32 stockCode, qint64 units);
// Their texts, which the benchmarks' bare side runs as well: the free units (binds the
// reservation left out, the second from which a hold counts and the batch; gives the
// stock and the units held) and the units taken (binds the units and the batch).
QString freeUnitsStatement();
QString takeUnitsStatement();

// Puts units back into the batch (a changed or deleted bill, a return); the caller
// holds the batch.
void putBackUnits(qint32 stockCode, qint64 units);

// Adds the received units to the item's batch of that supplier, number, price and
// expiry, or inserts the batch; returns its StockCode.
qint32 receiveBatch(const ReceivedBatch& received);

// The units of a purchase line: (received + free) x packing, or received + free for
// packing 0.
qint64 unitsOf(qint64 receivedPacks, qint64 freePacks, qint64 packing);

// A pack's price for one unit: divided by the packing (not for packing 0) and rounded to
// the paisa, half to even.
db::Money unitPrice(db::Money packPrice, qint64 packing);

// The sales rate: MRP plus its output VAT in per cent (the MRP for no VAT), divided by the
// packing when it is given (not 0); to the paisa, half to even, rounded once (beyond the
// range, just past it).
db::Money salesRateOf(db::Money mrp, db::Money outputVat, qint64 packing = 0);

// The batch rows of the item whose quantity is not 0 (negative ones too, so that they can
// be set right), with their supplier's name, in StockCode order.
std::vector<BatchRow> listBatches(qint32 itemCode);

// Adds a purchase line's units to the row of its item, supplier and batch (the batch in
// capitals; the lowest StockCode of several) and sets its per-unit prices and expiry, or
// inserts the row; under the stock lock, so two purchases of a new batch make one row.
// Returns its StockCode.
qint32 receivePurchase(const PurchasedBatch& line, qint64 units);

// Takes units of a purchase line back out of the row it was received into; refuses with
// shortText() when the row has fewer units nobody else holds (they were sold).
void takePurchaseOut(const PurchasedBatch& line, qint64 units);

// Puts units taken out of a purchase line's row back into it (a purchase return changed
// or deleted), its prices and expiry as they stand; when the row has gone meanwhile it is
// inserted as receivePurchase() would. Under the stock lock; returns its StockCode.
qint32 putPurchaseBack(const PurchasedBatch& line, qint64 units);

// The opening stock's rows of an item: inserts a row, rewrites one by StockCode (item,
// purchase rate, year, company and creator stay) and deletes one. Each runs under the
// stock lock in the caller's transaction.
qint32 insertOpeningRow(qint32 itemCode, const BatchRow& row);
void rewriteOpeningRow(const BatchRow& row);
void deleteRow(qint32 stockCode);

// The row as it stands, to see whether it changed since it was listed; nothing when gone.
std::optional<BatchRow> readRow(qint32 stockCode);

// The refusal text of a batch with too few units.
QString shortText(qint64 left, const QString& drug, const QString& batch);

}  // namespace StockRecords

}  // namespace tervian::pharma
