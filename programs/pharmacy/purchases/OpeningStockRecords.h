#pragma once

#include "programs/pharmacy/documents/StockRecords.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace tervian::pharma {

// A row of the opening stock's grid: a listed batch row (StockCode above 0, with the row as
// it was listed) or a new one, marked for deletion or not. A blank cell is an empty
// optional or a null date.
struct OpeningRow {
    qint32 supplierCode = 0;
    QString supplierName;
    bool marked = false;
    QString batch;
    QDate expiryDate;
    std::optional<qint64> qty;
    std::optional<db::Money> mrp;
    db::Money ovat, salesRate;
    qint32 stockCode = 0;
    std::optional<BatchRow> listed;

    BatchRow written() const;
};

// The grid's rows for the listed batches of an item, each with its listing.
std::vector<OpeningRow> listOpeningRows(qint32 itemCode);

// Why the grid may not be written: the first failing row (1 upward), the grid column
// (1 supplier code, 3 supplier, 4 batch, 5 expiry, 6 quantity, 7 MRP) and the text.
struct OpeningRefusal {
    int row = 0;
    int column = 0;
    QString text;
};

// Checks the rows in order; marked rows and rows without a supplier pass. "Nothing to
// update" for no rows. A negative quantity, MRP, output VAT or sales rate is an invalid one.
std::optional<OpeningRefusal> checkOpeningRows(const std::vector<OpeningRow>& rows);

// A listed row that another counter changed or removed since it was listed; the text names
// the row. Its own kind of refusal: the grid is to be listed again.
class OpeningStockChanged : public db::SaveRefused {
public:
    using db::SaveRefused::SaveRefused;
};

// A grid the update refuses, checked under its locks: what checkOpeningRows refuses, the
// removal of a batch row that sales or sales returns name or that a purchase received
// into, and another supplier or batch for a purchased row (its purchase and returns find
// their units by them). The refusal names the row and the column of the grid to show.
class OpeningStockRefused : public db::SaveRefused {
public:
    explicit OpeningStockRefused(OpeningRefusal refusal)
        : db::SaveRefused(refusal.text), refusal_(std::move(refusal)) {}
    const OpeningRefusal& refusal() const { return refusal_; }

private:
    OpeningRefusal refusal_;
};

// Writes the checked rows for the item in one transaction under the stock lock: marked
// listed rows are deleted, changed listed rows rewritten, new ones inserted; a listed row
// that changed since its listing refuses the whole update (OpeningStockChanged), and so
// does a row refused as above (OpeningStockRefused). Returns the rows written (0: nothing
// to update).
int updateOpeningStock(qint32 itemCode, const std::vector<OpeningRow>& rows);

}  // namespace tervian::pharma
