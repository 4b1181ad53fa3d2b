#pragma once

#include "programs/pharmacy/purchases/PurchaseOrderRecords.h"
#include "programs/pharmacy/documents/PharmaDocumentForm.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tervian::ui {
class EntryGrid;
class LookupField;
}  // namespace tervian::ui

namespace tervian::pharma {

// Columns of the order line grid; the line's lasting number and what was received
// against it ride along unseen.
namespace OrderColumn {
enum : int { Sno = 0, DrugName, DrugCode, Qty, Rate, Amount, LineNo, Received };
}

// An order of drugs to a supplier: number, date, supplier, remarks and its lines of
// packs at a rate, found again, changed while keeping what was received, or deleted.
class frmPurchaseOrder : public PharmaDocumentForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmPurchaseOrder");
    static inline const QString Caption = QStringLiteral("Pruchase Order");

    explicit frmPurchaseOrder(QWidget* parent = nullptr);

    // "New", "Edit" or "Delete"; empty while the form rests after a save.
    QString orderMode() const { return mstrMode; }

    bool previewKey(QKeyEvent* event) override;
    // The order as the form holds it.
    PurchaseOrder orderOnForm() const;
    // Finds a saved order and shows it; closed without a pick, no order is held.
    void btnSearch_Click();
    // Shows a stored order for its change or delete; false when it is not there.
    bool showOrder(qint32 orderNo, qint16 companyCode, qint16 yearCode);
    // Checks the line fields and adds the line, or writes it back over its row.
    void cmdAdd_Click();
    // True when a line check failed (the user has been told).
    bool fnValidateDetails();
    // True when a header check failed (the user has been told).
    bool fnValidateHeader();

protected:
    bool fnValidation() override;
    bool saveChecks() override;
    bool confirmSave() override;
    bool confirmDelete() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    void afterSave(bool added) override;
    bool hasPrintableDocument() const override { return false; }
    void firstShown() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildHeader();
    QWidget* buildLines();
    void startOrder();
    void putDefaultSupplier();
    void lock(bool locked);
    void fnClearHeader();
    void fnClearDetail();
    void fnCalcTotalamt();
    void showItemTotal();
    void editRow(int row);
    void rowRemoved(int row);
    void askClearLine();
    void focusDrug();
    void btnDeleteClicked();
    void refuse(const QString& text, QWidget* field);

    QLineEdit* txtPOnumber = nullptr;
    QDateEdit* dtpPOdate = nullptr;
    QLabel* lblPOdt = nullptr;
    ui::LookupField* supplier = nullptr;
    QLineEdit* txtSupplier = nullptr;
    ui::LookupField* drug = nullptr;
    QLineEdit* txtDrug = nullptr;
    QLineEdit* txtOrderQty = nullptr;
    QLineEdit* txtOrderRate = nullptr;
    QLineEdit* txtItemTotal = nullptr;
    QPushButton* cmdAdd = nullptr;
    QLabel* lblDetails = nullptr;
    ui::EntryGrid* spDetails = nullptr;
    QLineEdit* txtNoofItems = nullptr;
    QLineEdit* txtTotalamount = nullptr;
    QLineEdit* txtRemarks = nullptr;

    QString mstrMode;
    qint32 mlngOrderno = 0;
    qint16 mintOrderCompanycode = 0;
    qint16 mintOrderYearcode = 0;
    int mintEditRow = -1;  // the row taken out for a change; -1 while a line is added
    bool restAfterSave_ = false;
    bool deleteChecked_ = false;  // the last Delete passed its right
};

// Registers the purchase order window.
void registerPurchaseOrderForm();

}  // namespace tervian::pharma
