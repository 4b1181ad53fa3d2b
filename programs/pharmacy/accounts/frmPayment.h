#pragma once

#include "programs/pharmacy/accounts/PaymentRecords.h"
#include "programs/pharmacy/documents/PharmaDocumentForm.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace tervian::ui {
class EntryGrid;
class LookupField;
}  // namespace tervian::ui

namespace tervian::pharma {

// The columns of the bills grid, counted from 0.
namespace PaymentColumn {
constexpr int BillNo = 0;
constexpr int Kind = 1;
constexpr int InvoiceNo = 2;
constexpr int InvoiceDate = 3;
constexpr int InvoiceAmount = 4;
constexpr int Returned = 5;
constexpr int Paid = 6;
constexpr int Balance = 7;
constexpr int PayAmount = 8;
constexpr int YearCode = 9;
}  // namespace PaymentColumn

// What the pharmacy pays a supplier against the supplier's open purchase bills: the
// supplier picked, its bills listed with what earlier payments and returns settled, the
// amounts typed against them, paid in cash or by cheque, saved with the payment voucher,
// found again, changed, deleted and printed.
class frmPayment : public PharmaDocumentForm {
    Q_OBJECT
public:
    static inline const QString FormName = QStringLiteral("frmPayment");
    static inline const QString Caption = QStringLiteral("Payment");

    explicit frmPayment(QWidget* parent = nullptr);

    // "New", "Edit", "Delete", or "" between a save and the reset after it.
    QString entryMode() const { return EntryMode; }
    bool previewKey(QKeyEvent* event) override;
    // The payment as the form holds it.
    SupplierPayment paymentOnForm() const;

    // Procedures of the window, named as it has them.
    void cboPaymode_Click();
    void cmdSupplier_Click();
    void cmdBank_Click();
    void btnSearch_Click();
    void fnLoadPaymentDetails(qint32 supplierCode);
    void fnCalculate();
    // True when a pay amount exceeds its balance (the user has been told).
    bool fnNotValidamt();

protected:
    // The entry checks: true when the entry may be saved.
    bool fnValidation() override;
    bool confirmSave() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    runtime::ReportRun reportRun() const override;
    runtime::TextPrintRequest textPrint() const override;
    void firstShown() override;

private:
    void fnCleartext();
    // Opens (the modes "New" and "Edit") or closes the entry fields.
    void fnEnableCtls();
    void lockFields(bool locked);
    void showNextNumber();
    void supplierPicked();
    void clearBank();
    void putDefaultBank();
    void putBill(int row, const PaymentBill& bill, bool withAmount);
    bool fnShowPaymentmaster(qint32 paymentNo);
    void amountsEntered();
    // The grid with the focus, on the first bill's pay amount.
    void focusGrid();
    void btnDeleteClicked();
    bool isCheque() const;

    QLineEdit* txtPaymentno = nullptr;
    QDateEdit* dtpPaymentdt = nullptr;
    QComboBox* cboPaymode = nullptr;
    ui::LookupField* supplier_ = nullptr;
    QLineEdit* txtSuppliername = nullptr;
    QLabel* lbltotalosamt = nullptr;
    QGroupBox* fraBankDet = nullptr;
    QLineEdit* txtBankname = nullptr;
    QPushButton* cmdBank = nullptr;
    QLineEdit* txtAccountno = nullptr;
    QLineEdit* txtChequeno = nullptr;
    QDateEdit* dtpChequedt = nullptr;
    QLabel* lblDetails = nullptr;
    ui::EntryGrid* spDetails = nullptr;
    QLineEdit* txtBalanceamt = nullptr;
    QLineEdit* txtPaidamt = nullptr;
    QLineEdit* txtNoofbills = nullptr;
    QLineEdit* txtRemarks = nullptr;

    QString EntryMode;
    qint32 PaymentNo = 0;
    qint32 SupplierLedger = 0;
    qint32 BankLedger = 0;
    qint32 VoucherNo = 0;
};

// Registers the supplier payment window.
void registerPaymentForm();

}  // namespace tervian::pharma
