#pragma once

#include "platform/ui/Form.h"
#include "shared/masters/SaveResult.h"

#include <optional>

class QComboBox;
class QDateEdit;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::lab {

struct Payment;

// A payment settled with one outside laboratory against its invoices: one line per
// invoice paid, each raising the invoice's received amount and lowering its due. A
// saved payment is found again by the search, changed (its old lines taken back
// first) or deleted (taken back).
class frmLabPayment : public ui::Form {
    Q_OBJECT
public:
    enum Column { EntryNo, OLEntryNo, InvoiceNo, InvDate, InvoiceAmt, ReturnAmt, PaidAmt, BalAmt, PayAmt, RefInYear, Stored };
    static inline const QString FormName = QStringLiteral("frmLabPayment");

    explicit frmLabPayment(QWidget* parent = nullptr);

    // Adding or changing a document; nothing while one is only shown (searched, viewed).
    std::optional<masters::DocumentMode> mode() const { return mode_; }
    qint32 paymentNo() const { return paymentNo_; }
    qint32 paymentId() const { return paymentId_; }

    void btnNew_Click();
    void btnSearch_Click();
    void btnSave_Click();
    void btnDelete_Click();
    void cmdSupplier_Click();
    void cmdBank_Click();
    void cboPaymode_Click();
    // Shows the laboratory of the code (as a pick does) and lists its invoices due.
    void showLab(qint32 labCode);
    // Shows the saved payment of the number and id (as a pick in the search does).
    void showPayment(qint32 paymentNo, qint32 paymentId);
    void fnCalculate();

    QLineEdit* txtPaymentno = nullptr;
    QDateEdit* dtpPaymentdt = nullptr;
    QComboBox* cboPaymode = nullptr;
    QLineEdit* txtSuppliername = nullptr;
    QPushButton* cmdSupplier = nullptr;
    QPushButton* btnCity = nullptr;
    QFrame* fraBankDet = nullptr;
    QLineEdit* txtBankname = nullptr;
    QPushButton* cmdBank = nullptr;
    QLineEdit* txtAccountno = nullptr;
    QLineEdit* txtChequeno = nullptr;
    QDateEdit* dtpChequedt = nullptr;
    ui::EntryGrid* spDetails = nullptr;
    QLabel* lbltotalosamt = nullptr;
    QLineEdit* txtNoofbills = nullptr;
    QLineEdit* txtBalanceamt = nullptr;
    QLineEdit* txtPaidamt = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnSave = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnExit = nullptr;

    bool previewKey(QKeyEvent* event) override;

protected:

private:
    void fnCleartext();
    void fnLoadPaymentDetails(qint32 labCode);
    bool fnNotValidamt();
    bool fnValidation();
    Payment paymentOnForm() const;
    void openLabMaster();
    bool refused(int right);

    std::optional<masters::DocumentMode> mode_ = masters::DocumentMode::Add;
    qint32 paymentNo_ = 0;
    qint32 paymentId_ = 0;
};

}  // namespace tervian::lab
