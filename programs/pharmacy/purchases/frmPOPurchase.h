#pragma once

#include "programs/pharmacy/purchases/POPurchaseRecords.h"
#include "shared/masters/DocumentForm.h"

namespace tervian::pharma {

class PurchaseHeader;
class PurchaseLines;

// A supplier's invoice for goods received against an open purchase order: New picks the
// order, which gives the supplier; the lines are the order's lines with a balance, each
// bounded by what its order line may still receive. Saved with its voucher, stock and
// receipts, found again, changed or deleted. New, Delete and Preview also need the
// administrator flags of the login.
class frmPOPurchase : public masters::DocumentForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmPOPurchase");
    static inline const QString Caption = QStringLiteral("PO Purchase");

    explicit frmPOPurchase(QWidget* parent = nullptr);

    // "New" once loaded and after New, "Edit" for a purchase found, "Delete" after a
    // Delete found nothing; empty once a save has reset the form.
    QString purchaseMode() const { return mstrMode; }

    bool previewKey(QKeyEvent* event) override;
    // The purchase as the form holds it, its totals worked out.
    POPurchase purchaseOnForm() const;
    // Picks the open order a new purchase receives against; closed without a pick the
    // form holds no order.
    void pickOrder();
    // Finds an active purchase and shows it; closed without a pick, nothing changes.
    void btnSearch_Click();
    // Shows a stored active purchase for its change or delete; false when there is none.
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
    void btnNewClicked();
    void btnDeleteClicked();
    void btnPreviewClicked();
    void invoiceEntered();
    void lock(bool locked);
    void holdOrder(const PurchaseOrderHead& order);
    void dropOrder();
    void keepDeleteAndPreviewOn();
    // False, after "Permission denied", when the login lacks the flag.
    bool permitted(int flag);
    bool log(const QString& procedure, const std::function<void()>& work);
    // Runs a save or change of the records code; true when it refused (refusal_ says why).
    bool refusedBy(const std::function<void()>& work);

    PurchaseHeader* header_ = nullptr;
    PurchaseLines* lines_ = nullptr;
    QString mstrMode;
    qint32 mlngPurchaseno = 0;  // the shown purchase's
    qint16 mintCompanycode = 0;
    qint16 mintYearcode = 0;
    qint32 mlngVchNo = 0;
    qint32 orderNo_ = 0;  // the order received against, with its company and year
    qint16 orderCompany_ = 0;
    qint16 orderYear_ = 0;
    bool picking_ = false;  // New was asked for: the order is picked
    QString refusal_;
    bool nothingToDelete_ = false;
    bool loaded_ = false;
};

// Registers the window of purchases against an order.
void registerPOPurchaseForm();

}  // namespace tervian::pharma
