#pragma once

#include "programs/pharmacy/purchases/PurchaseDocument.h"

namespace tervian::pharma {

// A supplier's invoice bought without an order: its header, drug lines and totals, saved
// with its voucher and batch stock, found again, changed or deleted.
class frmPurchase : public PurchaseDocument {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmPurchase");
    static inline const QString Caption = QStringLiteral("Purchase");

    explicit frmPurchase(QWidget* parent = nullptr);

    // The purchase as the form holds it, its totals worked out.
    Purchase purchaseOnForm() const;
    // Finds a purchase of the year and shows it; closed without a pick, nothing changes.
    void btnSearch_Click() override;
    // Shows a stored purchase for its change or delete; false when it is not there.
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
    void lock(bool locked);
    void showNextNumber();
};

// Registers the purchase window.
void registerPurchaseForm();

}  // namespace tervian::pharma
