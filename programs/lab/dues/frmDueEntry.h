#pragma once

#include "platform/ui/Form.h"
#include "programs/lab/dues/DueRecords.h"
#include "shared/masters/SaveResult.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;

namespace tervian::lab {

// "Invoice Due Entry": a payment or concession against the due of a laboratory
// invoice, saved as a numbered receipt that lowers the invoice's due. A saved receipt
// is called up to be printed or deleted, never changed.
class frmDueEntry : public ui::Form {
    Q_OBJECT
public:
    explicit frmDueEntry(QWidget* parent = nullptr);

    static const QString FormName;

    masters::DocumentMode mode() const { return mode_; }
    qint32 receiptNo() const { return receiptNo_; }

    // Recalculates the balance, and first proposes the received amount when asked.
    void computeRecvdAmt(bool proposeReceived);

    void btnSearchbillNo_Click();
    void btnSave_Click();
    void btnSearch_Click();
    void btnDelete_Click();
    void btnNew_Click();
    void btnPrint1_Click();
    void btnPreview_Click();

    bool previewKey(QKeyEvent* event) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();
    void displayRecords();
    void DuedisplayRecords();
    bool fnValidation();
    void fnCleartext();
    void cboBillType_KeyDown();
    void showNextNumber();
    void print(bool toPrinter);
    DueReceipt entered() const;
    void fillInvoice(const InvoiceDue& invoice);

    masters::DocumentMode mode_ = masters::DocumentMode::Add;
    qint32 receiptNo_ = 0;
    qint16 receiptYear_ = 0;  // the year of the receipt held
    qint16 invoiceYear_ = 0;  // the year of the invoice shown
    bool enterFlag_ = true;

    QLineEdit* txtEntryNo = nullptr;
    QDateEdit* dtpEntryDate = nullptr;
    QLineEdit* txtBillNo = nullptr;
    QPushButton* btnSearchbillNo = nullptr;
    QDateEdit* dtpbilldate = nullptr;
    QLineEdit* txtreferedby = nullptr;
    QLineEdit* txtpatientID = nullptr;
    QLineEdit* txtpatientName = nullptr;
    QLineEdit* txtsex = nullptr;
    QLineEdit* txtage = nullptr;
    QLineEdit* txtTeleNo = nullptr;
    QLineEdit* txtMobileNo = nullptr;
    QLineEdit* txtNetAmt = nullptr;
    QLineEdit* txtconcession = nullptr;
    QLineEdit* txtRecdAmt = nullptr;
    QLineEdit* txtbalance = nullptr;
    QComboBox* cboBillType = nullptr;
    QLabel* lblCardNo = nullptr;
    QLineEdit* txtcardNo = nullptr;
    QLabel* lblChequeNo = nullptr;
    QLineEdit* txtChequeNo = nullptr;
    QLabel* LblChequeDt = nullptr;
    QDateEdit* dtpchequeDt = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnPrint1 = nullptr;
    QPushButton* btnExit = nullptr;
    QStatusBar* StatusBar1 = nullptr;
};

// Registers the due collection window.
void registerDueEntryForm();

}  // namespace tervian::lab
