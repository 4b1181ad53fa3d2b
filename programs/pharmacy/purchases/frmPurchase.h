#pragma once

#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "shared/masters/DocumentForm.h"

class QLabel;

namespace tervian::pharma {

class PurchaseHeader;
class PurchaseLines;

// A supplier's invoice bought without an order: its header, drug lines and totals, saved
// with its voucher and batch stock, found again, changed or deleted.
class frmPurchase : public masters::DocumentForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmPurchase");
    static inline const QString Caption = QStringLiteral("Purchase");

    explicit frmPurchase(QWidget* parent = nullptr);

    // Empty while resting, then "New", "Edit" or "Delete".
    QString purchaseMode() const { return mstrMode; }

    bool previewKey(QKeyEvent* event) override;
    // The purchase as the form holds it, its totals worked out.
    Purchase purchaseOnForm() const;
    // Finds a purchase of the year and shows it; closed without a pick, nothing changes.
    void btnSearch_Click();
    // Shows a stored purchase for its change or delete; false when it is not there.
    bool showPurchase(qint32 purchaseNo, qint16 companyCode, qint16 yearCode);
    // True when a header check failed (the user has been told).
    bool fnValidateHeader();

protected:
    bool fnValidation() override;
    bool confirmSave() override;
    bool confirmDelete() override;
    qint32 saveDocument(db::Transaction& unit, qint32 number) override;
    void saveRefused() override;
    bool updateDocument(db::Transaction& unit, qint32 number) override;
    bool updateRefused() override;
    void deleteDocument(db::Transaction& unit, qint32 number) override;
    void clearDocument() override;
    bool hasPrintableDocument() const override { return false; }
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void startFromPayment();
    void invoiceEntered();
    void lock(bool locked);
    void showNextNumber();
    void btnDeleteClicked();
    bool log(const QString& procedure, const std::function<void()>& work);
    // Runs a save or change of the records code; true when it refused (refusal_ says why).
    bool refusedBy(const std::function<void()>& work);

    PurchaseHeader* header_ = nullptr;
    PurchaseLines* lines_ = nullptr;
    QString mstrMode;
    qint32 mlngPurchaseno = 0;
    qint16 mintCompanycode = 0;
    qint16 mintYearcode = 0;
    qint32 mlngVchNo = 0;
    QString refusal_;  // why the records code refused the last save
    bool nothingToDelete_ = false;  // the last Delete found no purchase
    bool loaded_ = false;
};

// Registers the purchase window.
void registerPurchaseForm();

}  // namespace tervian::pharma
