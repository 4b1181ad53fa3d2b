#pragma once

#include "programs/pharmacy/sales/HoldRecords.h"
#include "programs/pharmacy/documents/SalePatientType.h"
#include "programs/pharmacy/sales/SalesRecords.h"
#include "programs/pharmacy/sales/TextBillCommands.h"
#include "shared/masters/DocumentForm.h"

#include <map>

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTimer;
class QTreeWidget;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::pharma {

// The counter's sales bill: drugs picked batch by batch from the stock no other bill in
// progress holds, the picks held for the bill until it is saved or dropped, its amounts
// with discount and tender, its customer and doctor, and the bill saved, changed or
// deleted with its voucher and stock. Several may be open at once, each with its own
// bill and reservation number.
class frmSales : public masters::DocumentForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmSales");
    static constexpr int RenewMilliseconds = 60 * 1000;

    explicit frmSales(QWidget* parent = nullptr);
    ~frmSales() override;

    bool previewKey(QKeyEvent* event) override;
    // The bill as the form holds it.
    PharmaSale saleOnForm() const;
    qint32 reservationNo() const { return reservationNo_; }
    // "New" or "Edit", as the kit's modes Add and Change.
    QString salesMode() const;

    // Procedures of the window, named as it has them.
    void FetchDrugList(const QString& typed);
    void FetchBatchList(qint32 itemCode);
    void ClearItemText();
    void fnCalcTotal();
    bool fnCalcNet(bool tell = true);
    void fnPatienttype();
    void cboPatienttype_Validate();
    void cmdPatient_Click();
    void cmdDoctor_Click();
    void CmdOpeningStock_Click();
    void cmdSalesscreen_Click();
    void tmpStockCancel();
    // Finds a live bill of the year and shows it; closed without a pick, nothing changes.
    void btnSearch_Click();
    // Shows a saved bill for its change or delete.
    void showSale(qint32 salesCode, qint16 yearCode);

protected:
    bool fnValidation() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    runtime::ReportRun reportRun() const override;
    void firstShown() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void holdsDroppedBySave();
    // "&Preview" and "PRINT" of the text bill, enabled while a stored bill is shown.
    void enableTextBill(bool shown);
    // The tender's tab stop: on for a cash bill, off for a credit one.
    void tenderTabStop();
    void chooseDrug();
    void quantityEntered();
    void pickBatch();
    void addLine(const BatchEntry& batch, qint64 units);
    void putLine(const SaleLine& line);
    void editLine(int row);
    void finishLineEdit();
    void releaseRemovedLines();
    void showNextNumber();
    void defaultDoctor();
    void focusItemName();
    void tell(const QString& text, const QString& title);
    SaveResult unlessRefusedSale(const std::function<SaveResult()>& save);
    static Notice savedNotice();
    // The field that takes the entry a check refused.
    QWidget* entryField(SaleEntry entry) const;
    // The amounts below the total, as worked out (the discount box aside).
    void showAmounts(const SaleAmounts& a);
    // The discount as it is typed: worked out at each key, wiped when it takes the total.
    void Txt_Dis_Per_Change();
    // End into the amounts: a discount of Rs. 0 and the figures worked out again.
    void amountsFromEnd();
    // The grid's active line in light yellow while the grid has the focus, else white.
    void markLine(int row, bool active);
    bool log(const QString& procedure, const std::function<void()>& work);

    QComboBox* cboPatienttype = nullptr;
    QLineEdit* Txt_Pat_Name = nullptr;
    QLabel* Lbl_Pat_Add = nullptr;
    QLineEdit* Txt_Pat_Add = nullptr;
    QLineEdit* txtDrName = nullptr;
    QPushButton* cmdPatient = nullptr;
    QPushButton* cmdDoctor = nullptr;
    QLineEdit* txtBillNo = nullptr;
    QDateEdit* DTP_Bill_Dt = nullptr;
    QComboBox* cboType = nullptr;
    QLineEdit* txtItemName = nullptr;
    QTreeWidget* lstDrugs = nullptr;
    QLineEdit* txtQty = nullptr;
    QTreeWidget* lstBatch = nullptr;
    ui::EntryGrid* Spr_SBill = nullptr;
    QComboBox* Cbo_Dis = nullptr;
    QLineEdit* Txt_Dis_Per = nullptr;
    QLineEdit* Txt_Dis = nullptr;
    QLineEdit* Txt_Total = nullptr;
    QLineEdit* Txt_Tot_Amt = nullptr;
    QLineEdit* Txt_Net = nullptr;
    QLineEdit* Txt_Ten_Amt = nullptr;
    QLineEdit* Txt_Recd_Amt = nullptr;
    QLineEdit* Txt_Due = nullptr;
    QLineEdit* Txt_Tot_Figure = nullptr;
    QLineEdit* txtRndoff = nullptr;
    QLineEdit *txtBatch = nullptr, *txtMRP = nullptr, *txtAmt = nullptr, *txtVat = nullptr, *txtVAmt = nullptr,
              *txtExpiry = nullptr, *txtLocation = nullptr;
    QLabel* lblBilldeleted = nullptr;
    QPushButton* CmdOpeningStock = nullptr;
    QPushButton* cmdSalesscreen = nullptr;
    QTimer* renewal_ = nullptr;
    TextBillCommands textBill_;

    qint32 reservationNo_ = 0;
    qint32 CurrentItemCode = 0;
    qint32 DebitLedgerCode = runtime::Ledger::Cash;
    qint16 BillYearCode = 0;
    int editedRow_ = -1;
    std::map<qint32, qint64> storedUnits_;  // what the shown bill sold, by batch
    std::map<qint32, qint64> held_;         // what this bill holds, by batch
    std::optional<db::Money> tendered_;     // a tender typed by the cashier
};

// Registers the sales bill window.
void registerSalesForms();

}  // namespace tervian::pharma
