#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::pharma {

struct SalesReturn;

// The return without a bill: drugs brought back without their bill, each line a batch
// chosen from the list of every stock row, put back into that batch when the return is
// saved. Modes "New" (entry), "Search" (a saved return shown) and "Delete" (the return
// shown removed, its units taken out again).
class frmSalesRet : public ui::Form {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmSalesRet");
    // Save while no return is being entered (the window as it opens, or a return shown).
    static inline const QString NothingToSave = QStringLiteral("Nothing to save: press New to enter a return");
    explicit frmSalesRet(QWidget* parent = nullptr);

    // The grid's columns, from 0.
    enum Column { Sno, DrugName, Batch, Qty, Mrp, Amount, Vat, VatAmt, Expiry, Location, ItemCode, StockCode };

    QString formMode() const { return formMode_; }

public slots:
    void btnNew_Click();
    void btnSave_Click();
    void btnDelete_Click();
    // Save while deleting: removes the return shown, its units taken out of the stock again.
    void deleteShownReturn();
    void btnSearch_Click();

protected:
    bool previewKey(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Leaving the patient's name blank is refused with "Enter patient name", the focus kept.
    void Txt_Pat_Name_Validate(Qt::FocusReason reason);
    void showEvent(QShowEvent* event) override;

private:
    bool log(const QString& procedure, const std::function<void()>& work);
    void fnEnableCtls();
    void FetchDrugList(const QString& filter);
    void FetchBill(const QString& digits);
    void chooseDrug();
    void qtyEntered();
    void recallLine(int row);
    void DisplaySales(qint32 returnNo);
    void ClearItem();
    void ClearItemText();
    void fnCalcNet();
    void PicPatient_Click();
    SalesReturn returnOnForm() const;

    QLineEdit* txtBillNo = nullptr;
    QDateEdit* DTP_Bill_Dt = nullptr;
    QTreeWidget* lstBill = nullptr;
    QWidget* Fra_Patient = nullptr;
    QComboBox* cboPatienttype = nullptr;
    QLineEdit* Txt_Pat_Name = nullptr;  // its patient's code in the "tag" property, "0" for none
    QPushButton* PicPatient = nullptr;
    QLineEdit* txtItemName = nullptr;
    QLineEdit* txtBatch = nullptr;
    QLineEdit* txtQty = nullptr;
    QLineEdit* txtMRP = nullptr;
    QLineEdit* txtAmt = nullptr;
    QLineEdit* txtExpiry = nullptr;
    QLineEdit* txtLocation = nullptr;
    QTreeWidget* lstDrugs = nullptr;
    ui::EntryGrid* Spr_SBill = nullptr;
    QLineEdit* Txt_Total = nullptr;
    QLineEdit* txtRndoff = nullptr;
    QLineEdit* Txt_Net = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnExit = nullptr;

    bool loaded_ = false;
    QString formMode_;
    QString entryMode_;
    qint32 currentReturnNo_ = 0;
    qint32 chosenItemCode_ = 0;
    qint32 chosenStockCode_ = 0;
    int editRow_ = -1;
};

}  // namespace tervian::pharma
