#pragma once

#include "programs/pharmacy/purchases/PurchaseReturnRecords.h"
#include "programs/pharmacy/documents/PharmaDocumentForm.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::pharma {

// Goods sent back to the supplier against one direct purchase: New picks the purchase in
// the purchase search and lists its lines with the units its other returns sent back; the
// user types the units going back per line (or ticks "Return All") and saves. Search opens
// a return of the year to change or delete it. The records check every line again and move
// the batch stock.
class frmPurchaseRet : public PharmaDocumentForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmPurchaseRet");
    static inline const QString Caption = QStringLiteral("Purchase Return");

    explicit frmPurchaseRet(QWidget* parent = nullptr);

    // The grid's columns, from 0. Sno is the purchase line's number.
    enum Column { Sno, DrugName, DrugCode, Batch, Expiry, Packing, RecQty, FreeQty, PRate, IVat, TAmt, TotQty, RetQty,
                  RetAmt, ARetQty, Mrp };

    // Empty while resting, then "New", "Edit" or "Delete".
    QString returnMode() const { return mstrMode; }
    // The year of the purchase picked (new) or of the return opened (change).
    qint16 mintRecYearcode = 0;

public slots:
    void btnSearch_Click();

protected:
    bool previewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void firstShown() override;
    bool saveChecks() override;
    bool confirmSave() override;
    bool confirmDelete() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    bool hasPrintableDocument() const override { return false; }

private:
    void fnClear();
    void Get_MaxNumber();
    // Shows the purchase's header and answers it with its lines; nothing when it is gone.
    std::optional<ReturnedPurchase> fnLoadMaster(qint32 purchaseNo, qint16 yearCode);
    void fnLoadDetails(const std::vector<PurchaseReturnLine>& lines, bool withQuantities);
    void fnCalcTotalamt();
    void fnCalcNetamount();
    // Prices every line and totals them; false when a line asks more than its limit
    // (told when tell is true, and its cell made current).
    bool fnReturnvalue(bool tell = true);
    void chkReturnall_Click();
    bool retQtyEntered(int row);
    void setReturnAll(bool ticked);
    void btnDeleteClicked();
    PurchaseReturnLine lineOfRow(int row) const;
    PurchaseReturn returnOnForm() const;
    qint64 wholeQty(int row, int column) const;

    QLineEdit* txtReturnno = nullptr;
    QDateEdit* dtpReturndate = nullptr;
    QLineEdit* txtPurchaseno = nullptr;
    QLineEdit* txtSupplier = nullptr;
    QLineEdit* txtInvoiceno = nullptr;
    QDateEdit* dtpInvoicedate = nullptr;
    QLabel* lblTransmode = nullptr;
    QLineEdit* txtNoofitems = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QCheckBox* chkReturnall = nullptr;
    QLineEdit* txtTotalamount = nullptr;
    QComboBox* cboDiscount = nullptr;
    QLineEdit* txtDiscount = nullptr;
    QLineEdit* txtOthercharges = nullptr;
    QLineEdit* txtRoundedoff = nullptr;
    QLineEdit* txtNetamount = nullptr;
    QLineEdit* txtReturnvalue = nullptr;
    QLabel* lblPType = nullptr;
    QLabel* lblDetails = nullptr;
    ui::EntryGrid* spDetails = nullptr;

    QString mstrMode;
    qint32 mlngReturnno = 0;
    bool mblnReturnAllEvent = true;
    qint32 glngPurchaseno = 0;        // the purchase shown
    qint16 gintPurchaseYearcode = 0;  // its year
    db::Money returnValue_;
    db::Money discount_, otherCharges_, roundedOff_;
    bool deleteFromSave_ = false;  // Save in the mode "Delete": no check of the typed number
};

// Registers the purchase return window.
void registerPurchaseReturnForm();

}  // namespace tervian::pharma
