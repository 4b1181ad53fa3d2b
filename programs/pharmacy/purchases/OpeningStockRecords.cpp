#include "programs/pharmacy/purchases/OpeningStockRecords.h"

#include "platform/db/Transaction.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "runtime/LoginContext.h"

#include <algorithm>
#include <set>
#include <utility>

namespace tervian::pharma {

using runtime::dbConn;

namespace {

bool sameRow(const BatchRow& a, const BatchRow& b) {
    return a.supplierCode == b.supplierCode && a.batch == b.batch && a.qty == b.qty && a.mrp == b.mrp &&
           a.ovat == b.ovat && a.salesRate == b.salesRate && a.expiryDate == b.expiryDate;
}

bool supplierNamed(qint32 supplierCode, const QString& name) {
    return dbConn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM Phma_Supplier WHERE Suppliercode = ? AND "
                                      "unicode_upper(Suppliername) = unicode_upper(?)"),
                       {supplierCode, name.trimmed()})
               .toInt() > 0;
}

QString onRow(const char* text, int row) { return QString::fromLatin1(text) + QString::number(row); }

bool beyondMoney(db::Money amount) { return amount.paise() > db::Money::MaxPaise || amount.paise() < -db::Money::MaxPaise; }

// Removing a batch row makes the database look for the sales and return lines that name
// it, which waits for a sale or return holding its lines' table while that one waits for
// its batches. So a removal takes those tables first, as their saves do, then the stock.
void lockReferringLines(db::Transaction& unit, const std::vector<OpeningRow>& rows) {
    const bool removes = std::any_of(rows.begin(), rows.end(), [](const OpeningRow& r) {
        return r.stockCode > 0 && r.marked && r.supplierCode > 0;
    });
    if (!removes)
        return;
    unit.lockTable(QStringLiteral("Phtr_SalesReturnDetail"));
    unit.lockTable(QStringLiteral("Phtr_SalesDtl"));
}

// Whether a purchase, direct or against an order, received units into the item's batch
// of the supplier (the stock keys a purchased batch by these, the batch in capitals).
bool purchasedBatch(qint32 itemCode, qint32 supplierCode, const QString& batch) {
    const QVariantList key{itemCode, supplierCode, batch.trimmed()};
    return dbConn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM Phtr_PurchaseDetail d JOIN Phtr_PurchaseMaster m ON "
                                      "m.Companycode = d.Companycode AND m.Yearcode = d.Yearcode AND m.Purchaseno = "
                                      "d.Purchaseno WHERE d.Itemcode = ? AND m.Suppliercode = ? AND "
                                      "unicode_upper(TRIM(d.Batchno)) = unicode_upper(?)"),
                       key)
               .toInt() > 0
        || dbConn()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM Phtr_POPurchaseDetail d JOIN Phtr_POPurchaseMaster m ON "
                                          "m.Companycode = d.Companycode AND m.Yearcode = d.Yearcode AND m.POPurchaseno "
                                          "= d.POPurchaseno WHERE d.Itemcode = ? AND m.Suppliercode = ? AND "
                                          "m.Activeflag = 1 AND unicode_upper(TRIM(d.Batchno)) = unicode_upper(?)"),
                           key)
                   .toInt() > 0;
}

// Whether sales or sales returns name the batch row.
bool soldRow(qint32 stockCode) {
    return dbConn().scalar(QStringLiteral("SELECT COUNT(*) FROM Phtr_SalesDtl WHERE StockCode = ?"), {stockCode}).toInt() > 0
        || dbConn()
                   .scalar(QStringLiteral("SELECT COUNT(*) FROM Phtr_SalesReturnDetail WHERE Stockcode = ?"), {stockCode})
                   .toInt() > 0;
}

QString batchOnRow(const QString& batch, int row, const char* tail) {
    return QStringLiteral("Batch %1 on row %2 %3").arg(batch.trimmed()).arg(row).arg(QLatin1String(tail));
}

// The units that bills in progress hold of the batch row (holds are written under the
// row's lock, which the stock lock waits for).
qint64 heldUnits(qint32 stockCode) {
    return dbConn()
        .scalar(QStringLiteral("SELECT COALESCE(SUM(qty), 0) FROM tmp_stock WHERE StockCode = ? AND Heldat >= ?"),
                {stockCode, StockRecords::liveSince()})
        .toLongLong();
}

// What stands on a listed row that the grid removes, or whose supplier or batch it changes.
std::optional<OpeningRefusal> refuseUnderDependents(qint32 itemCode, const OpeningRow& r, int row) {
    if (r.stockCode <= 0 || r.supplierCode <= 0 || !r.listed)
        return std::nullopt;
    const BatchRow& was = *r.listed;
    const bool moved = r.supplierCode != was.supplierCode || r.batch.trimmed().toUpper() != was.batch.trimmed().toUpper();
    if (!r.marked && !moved)
        return std::nullopt;
    if (r.marked && soldRow(r.stockCode))
        return OpeningRefusal{row, 2, batchOnRow(was.batch, row, "has sales; it cannot be deleted")};
    if (r.marked && heldUnits(r.stockCode) > 0)
        return OpeningRefusal{row, 2, batchOnRow(was.batch, row, "is held by a bill in progress; it cannot be deleted "
                                                                 "until the bill is saved or cleared")};
    if (purchasedBatch(itemCode, was.supplierCode, was.batch))
        return r.marked ? OpeningRefusal{row, 2, batchOnRow(was.batch, row, "was received by a purchase; it cannot be "
                                                                              "deleted")}
                        : OpeningRefusal{row, 4, batchOnRow(was.batch, row, "was received by a purchase; its supplier "
                                                                              "and batch cannot change")};
    return std::nullopt;
}

// Another row of the stock with the item, supplier and batch (in capitals) of the row
// written: one batch keeps one row, or the purchases and sales would take the wrong one.
bool batchTakenElsewhere(qint32 itemCode, const OpeningRow& r, qint32 stockCode) {
    return dbConn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM Phtr_Stock WHERE Itemcode = ? AND SupplierCode = ? AND "
                                      "unicode_upper(TRIM(Batch)) = unicode_upper(?) AND StockCode <> ?"),
                       {itemCode, r.supplierCode, r.batch.trimmed(), stockCode})
               .toInt() > 0;
}

// The item and the rows' suppliers, shared until the update ends, so that neither is
// removed under it; taken before the tables, as a master's removal takes its row first.
void lockMasters(db::Transaction& unit, qint32 itemCode, const std::vector<OpeningRow>& rows) {
    if (!unit.lockRows(QStringLiteral("Phma_Item"), QStringLiteral("Itemcode = ?"), {itemCode},
                       db::Transaction::RowLock::Share))
        throw db::SaveRefused(QStringLiteral("The drug was removed from the item master meanwhile: pick it again"));
    std::set<qint32> suppliers;
    for (const OpeningRow& r : rows)
        if (!r.marked && r.supplierCode > 0)
            suppliers.insert(r.supplierCode);
    for (qint32 supplier : suppliers)  // in order, so two updates never wait crosswise
        unit.lockRows(QStringLiteral("Phma_Supplier"), QStringLiteral("Suppliercode = ?"), {supplier},
                      db::Transaction::RowLock::Share);
}

}  // namespace

BatchRow OpeningRow::written() const {
    BatchRow b;
    b.stockCode = stockCode;
    b.supplierCode = supplierCode;
    b.batch = batch;
    b.qty = qty.value_or(0);
    b.mrp = mrp.value_or(db::Money());
    b.ovat = ovat;
    b.salesRate = salesRate;
    b.expiryDate = expiryDate;
    return b;
}

std::vector<OpeningRow> listOpeningRows(qint32 itemCode) {
    std::vector<OpeningRow> rows;
    for (const BatchRow& b : StockRecords::listBatches(itemCode)) {
        OpeningRow r;
        r.supplierCode = b.supplierCode;
        r.supplierName = b.supplierName;
        r.batch = b.batch;
        r.expiryDate = b.expiryDate;
        r.qty = b.qty;
        r.mrp = b.mrp;
        r.ovat = b.ovat;
        r.salesRate = b.salesRate;
        r.stockCode = b.stockCode;
        r.listed = b;
        rows.push_back(r);
    }
    return rows;
}

std::optional<OpeningRefusal> checkOpeningRows(const std::vector<OpeningRow>& rows) {
    if (rows.empty())
        return OpeningRefusal{0, 0, QStringLiteral("Nothing to update")};
    for (int i = 0; i < int(rows.size()); ++i) {
        const OpeningRow& r = rows[i];
        const int row = i + 1;
        if (r.marked || r.supplierCode < 1)
            continue;
        if (!supplierNamed(r.supplierCode, r.supplierName))
            return OpeningRefusal{row, 3, onRow("Invalid supplier on row ", row)};
        if (r.batch.trimmed().isEmpty())
            return OpeningRefusal{row, 4, onRow("Batch no. should not be blank on row ", row)};
        if (r.expiryDate.isNull())
            return OpeningRefusal{row, 5, onRow("Expiry date should not be blank on row ", row)};
        if (!r.qty || *r.qty < 0)
            return OpeningRefusal{row, 6, onRow("Invalid quantity on row ", row)};
        if (*r.qty > MaxStockUnits)
            return OpeningRefusal{row, 6, PurchaseTexts::UnitsBeyondStock};
        if (!r.mrp)
            return OpeningRefusal{row, 7, onRow("Invalid MRP on row ", row)};
        if (beyondMoney(*r.mrp) || beyondMoney(r.ovat) || beyondMoney(r.salesRate))
            return OpeningRefusal{row, 7, db::Money::totalTooLargeMessage()};
        // A price below 0 would sell the batch at a loss the books never see.
        if (*r.mrp < db::Money())
            return OpeningRefusal{row, 7, onRow("Invalid MRP on row ", row)};
        if (r.ovat < db::Money())
            return OpeningRefusal{row, 8, onRow("Invalid O.VAT on row ", row)};
        if (r.salesRate < db::Money())
            return OpeningRefusal{row, 9, onRow("Invalid S.Rate on row ", row)};
    }
    return std::nullopt;
}

int updateOpeningStock(qint32 itemCode, const std::vector<OpeningRow>& rows) {
    db::Transaction unit(dbConn());
    lockMasters(unit, itemCode, rows);
    lockReferringLines(unit, rows);
    StockRecords::lockStock();
    // The grid's checks again, as the database stands under the locks.
    if (const std::optional<OpeningRefusal> refusal = rows.empty() ? std::nullopt : checkOpeningRows(rows))
        throw OpeningStockRefused(*refusal);
    int written = 0;
    std::vector<std::pair<int, qint32>> writtenRows;  // grid row (1 upward), StockCode
    for (int i = 0; i < int(rows.size()); ++i) {
        const OpeningRow& r = rows[i];
        if (r.stockCode > 0) {
            const std::optional<BatchRow> now = StockRecords::readRow(r.stockCode);
            if (!now || !r.listed || !sameRow(*now, *r.listed))
                throw OpeningStockChanged(
                    QStringLiteral("Row %1 changed at another counter since it was listed; its stock is listed again")
                        .arg(i + 1));
            if (const std::optional<OpeningRefusal> refusal = refuseUnderDependents(itemCode, r, i + 1))
                throw OpeningStockRefused(*refusal);
        }
        if (r.supplierCode <= 0)
            continue;
        if (r.stockCode > 0 && r.marked) {
            // Holds that lapsed with a program that ended go with their row.
            dbConn().exec(QStringLiteral("DELETE FROM tmp_stock WHERE StockCode = ?"), {r.stockCode});
            StockRecords::deleteRow(r.stockCode);
            ++written;
        } else if (r.stockCode > 0) {
            if (sameRow(r.written(), *r.listed))
                continue;
            StockRecords::rewriteOpeningRow(r.written());
            writtenRows.emplace_back(i + 1, r.stockCode);
            ++written;
        } else if (!r.marked) {
            writtenRows.emplace_back(i + 1, StockRecords::insertOpeningRow(itemCode, r.written()));
            ++written;
        }
    }
    // Checked once every row is written, so that a batch the grid moves off one row may
    // go to another.
    for (const auto& [row, stockCode] : writtenRows)
        if (batchTakenElsewhere(itemCode, rows[row - 1], stockCode))
            throw OpeningStockRefused(OpeningRefusal{
                row, 4, batchOnRow(rows[row - 1].batch, row, "is a batch the stock holds on another row; one batch "
                                                               "keeps one row")});
    unit.commit();
    return written;
}

}  // namespace tervian::pharma
