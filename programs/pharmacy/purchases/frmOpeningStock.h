#pragma once

#include "programs/pharmacy/purchases/OpeningStockRecords.h"
#include "platform/ui/Form.h"

#include <QHash>

class QLabel;
class QLineEdit;
class QDateEdit;
class QPushButton;

namespace tervian::ui {
class EntryGrid;
class LookupField;
}  // namespace tervian::ui

namespace tervian::pharma {

// Columns of the opening stock's grid.
namespace OpeningColumn {
enum : int { SupplierCode = 0, Del, Supplier, Batch, Expiry, Qty, Mrp, Ovat, SalesRate, ListedQty, StockCode };
}

// The stock held of one drug, batch by batch: the drug's listed batch rows are changed,
// marked for deletion or added to in a grid, and one update writes them all back.
class frmOpeningStock : public ui::Form {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmOpeningStock");
    static inline const QString Caption = QStringLiteral("Opening Stock Entry");

    explicit frmOpeningStock(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;

    // The grid's rows as the records code checks and writes them.
    std::vector<OpeningRow> rowsOnForm() const;

    void fnExistingstock();
    // True when the update must not go on (the user has been told why).
    bool fnValidateGrid();
    void fnClear();
    void cmdUpdate_Click();
    void CmdCancel_Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shows a refused grid row's text and makes its cell current.
    void tellRefusal(const OpeningRefusal& refusal);
    void drugPicked();
    void nextRow(int row);
    // False (the expiry emptied, the user told) when the row's expiry is before today.
    bool expiryPasses(int row);
    bool log(const QString& procedure, const std::function<void()>& work);

    ui::LookupField* drug_ = nullptr;
    QLineEdit* txtDrugname = nullptr;
    QLineEdit* txtDrugtype = nullptr;
    QLineEdit* txtGeneric = nullptr;
    QLineEdit* txtManufacturer = nullptr;
    QLineEdit* txtTax = nullptr;
    QLineEdit* txtReorder = nullptr;
    QLineEdit* txtSchedule = nullptr;
    QLineEdit* txtRack = nullptr;
    QLineEdit* txtShelf = nullptr;
    QLineEdit* txtBox = nullptr;
    QLineEdit* txtTotalQty = nullptr;
    QDateEdit* dtpTransdate = nullptr;
    QLabel* lblDetails = nullptr;
    ui::EntryGrid* spDetails = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* CmdCancel = nullptr;
    QPushButton* cmdExit = nullptr;

    bool loaded_ = false;
    qint32 listedItem_ = 0;              // the drug whose rows the grid lists; 0 for none
    QHash<qint32, BatchRow> listed_;     // the listed rows by StockCode, as they were read
};

// Registers the opening stock window.
void registerOpeningStockForm();

}  // namespace tervian::pharma
