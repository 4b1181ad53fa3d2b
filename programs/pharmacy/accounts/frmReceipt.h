#pragma once

#include "programs/pharmacy/accounts/ReceiptRecords.h"
#include "programs/pharmacy/documents/PharmaDocumentForm.h"

#include <map>

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::pharma {

// The customer receipt: money a customer pays later against a sales bill left with a
// due. The bill comes from the sales bill search, the amount is typed on its grid line,
// cash or cheque on one of the pharmacy's banks; the receipt raises the bill's received
// due and posts its voucher, and can be found again, changed, deleted and printed.
class frmReceipt : public PharmaDocumentForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmReceipt");
    static inline const QString Caption = QStringLiteral("Receipt");

    // The grid's columns.
    enum Column { Blank, BillNo, BillDate, BillAmount, Received, Balance, PayAmount, RefYearCode };

    explicit frmReceipt(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;
    // Empty while resting, then "New", "Edit" or "Delete".
    QString receiptMode() const { return EntryMode; }
    // The receipt as the form holds it.
    PharmaReceipt receiptOnForm() const;

    // Procedures of the window, named as it has them.
    void cmdCustomer_Click();
    void cmdBank_Click();
    void btnSearch_Click();
    void fnCalculate();
    // True when a Pay Amount exceeds its Balance Amt (the user has been told).
    bool fnNotValidamt();

    // The bill picked last in the bill search (0 after New or an empty list).
    qint32 glngBillno = 0;
    qint16 BillYearCode = 0;

protected:
    bool fnValidation() override;
    bool confirmSave() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    runtime::ReportRun reportRun() const override;
    void firstShown() override;

private:
    void fnLoadReceiptDetails();
    void fnShowReceiptmaster(qint32 receiptNo);
    void fnShowReceiptDetail(const PharmaReceipt& receipt);
    void fnCleartext();
    void fnEnableCtls();
    void fnDisableCtls();
    void cboPaymode_Click();
    void putBill(int row, const ReceiptBill& bill, db::Money payAmount);
    void openBankMaster();
    void btnDeleteClicked();
    void saveByKey();
    bool payAmountEntered(int row);
    void focusRemarks();
    bool isCheque() const;

    QLineEdit* txtReceiptno = nullptr;
    QDateEdit* dtpReceiptdt = nullptr;
    QComboBox* cboPaymode = nullptr;
    QLineEdit* txtCustomername = nullptr;
    QPushButton* cmdCustomer = nullptr;
    QLineEdit* txtPatientName = nullptr;
    QLabel* lblDetails = nullptr;
    ui::EntryGrid* spDetails = nullptr;
    QLineEdit* txtBalanceamt = nullptr;
    QLineEdit* txtPaidamt = nullptr;
    QLineEdit* txtNoofbills = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QGroupBox* fraBankDet = nullptr;
    QLineEdit* txtBankname = nullptr;
    QPushButton* cmdBank = nullptr;
    QLineEdit* txtAccountno = nullptr;
    QLineEdit* txtChequeno = nullptr;
    QLabel* lblChqdt = nullptr;
    QDateEdit* dtpChequedt = nullptr;

    QString EntryMode;
    qint16 receiptYear_ = 0;  // the shown receipt's year
    qint32 bankCode_ = 0;     // the bank travelling with its name
    // The serial of each bill shown, by its number and year: the save takes the bill shown,
    // not one removed and made again under its number meanwhile.
    std::map<std::pair<qint32, qint16>, qint64> shownSerials_;
};

// Registers the receipt window.
void registerReceiptForm();

}  // namespace tervian::pharma
