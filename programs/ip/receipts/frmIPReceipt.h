#pragma once

#include "programs/ip/receipts/ReceiptRecords.h"
#include "shared/masters/DocumentForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tervian::accounts {
struct StayAccount;
}

namespace tervian::ip {

// The advance receipt of a current admission: cash, cheque or DD, or card, its receipt
// voucher on the stay's ledger, and the receipts found again through the two searches.
class frmIPReceipt : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit frmIPReceipt(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;
    // The receipt as the form holds it.
    IPReceipt receiptOnForm() const;

    // Procedures of the form, named as the window has them.
    void fnCleartext();
    void fnDisplayDetails(qint32 receiptNo, const QDate& receiptDate, qint16 yearCode);
    void cmdPatientcode_Click();
    void btnSearch_Click();
    void btnReceiptSerch_Click();
    void txtcode_Validate();
    void cboPaytype_Validate();

protected:
    bool fnValidation() override;
    bool saveChecks() override;
    bool confirmSave() override;
    bool confirmDelete() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    runtime::ReportRun reportRun() const override;
    runtime::TextPrintRequest textPrint() const override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void firstShown() override;

private:
    void showStay(const accounts::StayAccount& stay, bool formattedDate);
    void searchReceipts(bool allYears);
    bool log(const QString& procedure, const std::function<void()>& work);

    QLineEdit* txtcode = nullptr;
    QPushButton* cmdPatientcode = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtIPno = nullptr;
    QLineEdit* txtDOA = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtReceiptno = nullptr;
    QPushButton* btnReceiptSerch = nullptr;
    QLineEdit* txtReceiptdate = nullptr;
    QComboBox* cboPaytype = nullptr;
    QLineEdit* txtAmountRec = nullptr;
    QLineEdit* txtnumber = nullptr;
    QLineEdit* txtdate = nullptr;
    QLineEdit* txtIssuedby = nullptr;
    QLineEdit* txtRemarks = nullptr;

    qint16 shownYear_ = 0;
    qint32 shownPatient_ = 0;
    QString shownIPNo_;
    qint32 receiptLedger_ = runtime::Ledger::Cash;
};

// The advance receipt window and its print queries, for the programs that carry it.
void registerIPReceiptForms();

}  // namespace tervian::ip
