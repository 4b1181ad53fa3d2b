#pragma once

#include "programs/op/billing/OPDueRecords.h"
#include "shared/masters/DocumentForm.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;


namespace tervian::op {

// Dues collected later on out-patient bills: a bill that still owes is picked, the
// amount collected is entered and saved with its receipt voucher; a saved entry is
// looked up, printed as a due receipt or deleted, never changed.
class frmOPDue : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit frmOPDue(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;

    void cmdPatientcode_Click();
    void btnSearch_Click();
    void fnCleartext();
    void fnLocktext(bool locked);

protected:
    bool fnValidation() override;
    bool confirmSave() override;
    SaveResult saveDocument() override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    runtime::ReportRun reportRun() const override;
    runtime::TextPrintRequest textPrint() const override;
    void firstShown() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint32 bankLedger_ = runtime::Ledger::Cash;  // the bank ledger the check before the save found, else cash

    void cboPaymode_Click();
    void showNextNumber();
    bool refuse(const QString& message, QWidget* focus);

    QLineEdit* txtBillno = nullptr;
    QPushButton* cmdPatientcode = nullptr;
    QLineEdit* txtBilldate = nullptr;
    QLineEdit* txtEntryno = nullptr;
    QLineEdit* txtEntrydate = nullptr;
    QLineEdit* txtPatientname = nullptr;
    QLineEdit* txtPatientcode = nullptr;
    QLineEdit* txtDueAmount = nullptr;
    QLineEdit* txtAmtRec = nullptr;
    QComboBox* cboPaymode = nullptr;
    QGroupBox* fraCheque = nullptr;
    QLineEdit* txtBank = nullptr;
    QLineEdit* txtChqdate = nullptr;
    QLineEdit* txtChqno = nullptr;
    QLineEdit* txtRemarks = nullptr;

    qint16 billYear_ = 0;
    qint64 billSerial_ = 0;  // OP_Billing.BillSerial of the bill picked
};

// Registers the due collection form.
void registerOPDueForm();

}  // namespace tervian::op
