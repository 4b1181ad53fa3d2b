#pragma once

#include "platform/db/Money.h"

#include <QDate>
#include <QString>
#include <stdexcept>

namespace tervian::pharma {

// A stock movement refused because the batch has not enough units; the text names the
// drug and the batch and is what the user is told.
class StockRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    QString text() const { return QString::fromUtf8(what()); }
};

// A batch as a purchase receives it.
struct ReceivedBatch {
    qint32 itemCode = 0;
    qint32 supplierCode = 0;
    QString batch;
    QDate expiryDate;
    db::Money mrp, purchaseRate, salesRate, vat;
    qint32 units = 0;
};

// The one place that moves batch stock (Phtr_Stock). Every writer runs inside its own
// saving transaction and takes its locks in one order: Acc_Voucher, its document's
// header and lines, then lockStock() (tmp_stock, Phtr_Stock). Each movement is a
// relative update after a check under those locks, so two counters never sell the
// same units and no batch falls below 0.
namespace StockRecords {

// How long a bill in progress holds its units without renewing them, in seconds.
constexpr qint64 HoldLapseSeconds = 10 * 60;

// The database's clock in whole seconds since the epoch: what the holds are dated by,
// whatever the counters' own clocks say.
qint64 databaseSeconds();

// Locks the holds and the batch stock in the caller's transaction, in that order.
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
// against it); refuses with "Only <n> of <drug> batch <batch> left in stock".
void takeUnits(qint32 stockCode, qint64 units, qint32 forReservation = 0);
void takeUnits(qint32 stockCode, qint64 units, qint32 forReservation, qint64 liveSince);

// Puts units back into the batch (a changed or deleted bill, a return).
void putBackUnits(qint32 stockCode, qint64 units);

// Adds the received units to the item's batch of that supplier, number, price and
// expiry, or inserts the batch; returns its StockCode.
qint32 receiveBatch(const ReceivedBatch& received);

// The refusal text of a batch with too few units.
QString shortText(qint64 left, const QString& drug, const QString& batch);

}  // namespace StockRecords

}  // namespace tervian::pharma
