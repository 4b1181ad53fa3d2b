#pragma once

#include "programs/ip/finalbill/FinalBillRecords.h"
#include "shared/masters/DocumentForm.h"

#include <optional>

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace tervian::ip {

// What is received later against the due a final bill's collection left: one entry per
// receipt, with its voucher, added to the bill's received due; found again, printed and
// deleted, never changed.
class frmIPFinalBillDue : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit frmIPFinalBillDue(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;
    // The entry as the form holds it.
    DueEntry entryOnForm() const;

    // Procedures of the form, named as the window has them.
    void fnCleartext();
    void cmdPatientcode_Click();
    void btnSearch_Click();
    void cboPaymode_Click();

protected:
    bool fnValidation() override;
    bool saveChecks() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    void afterSave(bool added) override;
    runtime::ReportRun reportRun() const override;
    runtime::TextPrintRequest textPrint() const override;
    bool hasPrintableDocument() const override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void firstShown() override;

private:
    bool log(const QString& procedure, const std::function<void()>& work);

    QLineEdit* txtBillno = nullptr;
    QPushButton* cmdPatientcode = nullptr;
    QLineEdit* txtBilldate = nullptr;
    QLineEdit* txtIPno = nullptr;
    QLineEdit* txtPatientname = nullptr;
    QLineEdit* txtDueAmount = nullptr;
    QComboBox* cboPaymode = nullptr;
    QLineEdit* txtAmtRec = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLineEdit* txtBank = nullptr;
    QLineEdit* txtChqdate = nullptr;
    QLineEdit* txtChqno = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QLineEdit* txtEntryno = nullptr;
    QLineEdit* txtEntrydate = nullptr;

    qint32 billNo_ = 0;
    qint32 bankLedger_ = 8;
    std::optional<DueEntry> loadedEntry_;
};

void registerIPFinalBillDueForms();

}  // namespace tervian::ip
