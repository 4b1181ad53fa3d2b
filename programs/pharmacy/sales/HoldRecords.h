#pragma once

#include "platform/db/Money.h"

#include <QDate>
#include <QString>
#include <vector>

namespace tervian::pharma {

// A drug the counter may sell: in stock over all its batches.
struct DrugEntry {
    qint32 itemCode = 0;
    QString itemName;
    qint64 totalUnits = 0;
};

// A batch of a drug with the units no bill in progress holds.
struct BatchEntry {
    qint32 stockCode = 0;
    QString batch;
    qint64 freeUnits = 0;
    db::Money mrp;
    QDate expiryDate;
};

// The holds of the bills in progress (tmp_stock): each bill holds its picked units
// under a reservation number of its own, and every counter counts them out of the free
// stock. A pick re-reads the free units under the stock locks, so two counters never
// hold the same units; a hold not renewed for StockRecords::HoldLapseSeconds counts for
// no one, and the next pick deletes it.
namespace HoldRecords {

// The drugs whose name begins with the text (case-blind) and whose batches hold stock,
// in name order; at most `limit` of them.
std::vector<DrugEntry> FetchDrugList(const QString& typed, int limit = 200);

// The unexpired units of the drug (expiring today still sells) that no live hold takes.
qint64 drugFreeUnits(qint32 itemCode, const QDate& today);

// The drug's batches with free units, which the bill does not hold yet; the earliest
// expiry first.
std::vector<BatchEntry> FetchBatchList(qint32 itemCode, qint32 reservationNo);

// A fresh reservation number of series 101 of the year, stored back at once.
qint32 drawReservation();

// Holds up to `units` of the batch for the bill (drawing its number while it is 0) and
// returns the units held: fewer, or 0, when another counter holds the rest. Renews the
// bill's other holds too.
qint64 tmpStockUpdation(qint32& reservationNo, qint32 stockCode, qint32 itemCode, qint64 units);

// Sets the bill's hold on the batch for a line edited to `units`, of which `sold` were
// sold already by the stored bill (a loaded bill's line). False, changing nothing, when
// the batch has not that many free; `maximum` is then what the line may have.
bool tmpStockEditUpdate(qint32& reservationNo, qint32 stockCode, qint32 itemCode, qint64 units, qint64 sold,
                        qint64* maximum = nullptr);

// Drops the bill's hold on one batch (a line deleted).
void releaseLine(qint32 reservationNo, qint32 stockCode);

// Drops every hold of the bill (a new bill, a save, a delete, closing the form).
void tmpStockCancel(qint32 reservationNo);

// Dates the bill's holds now, so that they live on while its form is open.
void renewHolds(qint32 reservationNo);

}  // namespace HoldRecords

}  // namespace tervian::pharma
