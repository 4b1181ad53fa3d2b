#include "programs/pharmacy/purchases/OpeningStockRecords.h"

#include "platform/db/Transaction.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "runtime/LoginContext.h"

#include <algorithm>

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
    }
    return std::nullopt;
}

int updateOpeningStock(qint32 itemCode, const std::vector<OpeningRow>& rows) {
    db::Transaction unit(dbConn());
    lockReferringLines(unit, rows);
    StockRecords::lockStock();
    int written = 0;
    for (int i = 0; i < int(rows.size()); ++i) {
        const OpeningRow& r = rows[i];
        if (r.stockCode > 0) {
            const std::optional<BatchRow> now = StockRecords::readRow(r.stockCode);
            if (!now || !r.listed || !sameRow(*now, *r.listed))
                throw OpeningStockChanged(
                    QStringLiteral("Row %1 changed at another counter since it was listed; its stock is listed again")
                        .arg(i + 1)
                        .toStdString());
        }
        if (r.supplierCode <= 0)
            continue;
        if (r.stockCode > 0 && r.marked) {
            StockRecords::deleteRow(r.stockCode);
            ++written;
        } else if (r.stockCode > 0) {
            if (sameRow(r.written(), *r.listed))
                continue;
            StockRecords::rewriteOpeningRow(r.written());
            ++written;
        } else if (!r.marked) {
            StockRecords::insertOpeningRow(itemCode, r.written());
            ++written;
        }
    }
    unit.commit();
    return written;
}

}  // namespace tervian::pharma
