#pragma once

#include "programs/pharmacy/purchases/POPurchaseRecords.h"
#include "programs/pharmacy/purchases/PurchaseDocument.h"

namespace tervian::pharma {

// A supplier's invoice for goods received against an open purchase order: New picks the
// order, which gives the supplier; the lines are the order's lines with a balance, each
// bounded by what its order line may still receive. Saved with its voucher, stock and
// receipts, found again, changed or deleted. New, Delete and Preview also need the
// administrator flags of the login.
class frmPOPurchase : public PurchaseDocument {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmPOPurchase");
    static inline const QString Caption = QStringLiteral("PO Purchase");

    explicit frmPOPurchase(QWidget* parent = nullptr);

    // The purchase as the form holds it, its totals worked out.
    POPurchase purchaseOnForm() const;
    // Picks the open order a new purchase receives against; closed without a pick the
    // form holds no order.
    void pickOrder();
    // Finds an active purchase of any year and shows it; closed without a pick, nothing
    // changes.
    void btnSearch_Click() override;
    // Shows a stored active purchase for its change or delete; false when there is none.
    bool showPurchase(qint32 purchaseNo, qint16 companyCode, qint16 yearCode) override;

protected:
    bool confirmDelete() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    void firstShown() override;
    bool ownKey(QWidget* focus, int key) override;
    void paymentEntered() override;
    void invoiceEntered() override;

private:
    void btnNewClicked();
    void btnDeleteClicked();
    void btnPreviewClicked();
    void lock(bool locked);
    void holdOrder(const PurchaseOrderHead& order);
    void dropOrder();
    void keepDeleteAndPreviewOn();
    // False, after "Permission denied", when the login lacks the flag.
    bool permitted(int flag);

    qint32 orderNo_ = 0;  // the order received against, with its company and year
    qint16 orderCompany_ = 0;
    qint16 orderYear_ = 0;
    bool picking_ = false;  // New was asked for: the order is picked
};

// Registers the window of purchases against an order.
void registerPOPurchaseForm();

}  // namespace tervian::pharma
