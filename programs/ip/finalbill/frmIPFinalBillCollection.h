#pragma once

#include "programs/ip/finalbill/FinalBillRecords.h"
#include "shared/masters/DocumentForm.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::ip {

// The collection of a saved final bill: the discount, the amount received now and its
// pay type, with the net and the due that stays; saved with its receipt voucher into the
// bill's own row, found again and changed.
class frmIPFinalBillCollection : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit frmIPFinalBillCollection(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;
    // The collection as the form holds it.
    FinalBillCollection collectionOnForm() const;

    // Procedures of the form, named as the window has them.
    void fnCleartext();
    bool fnDisplayDetails(qint32 billNo, const QString& ipNo, bool uncollectedOnly);
    void fnCalcTotal();
    void fnCalcNet();
    void cmdPatientcode_Click();
    void btnSearch_Click();
    void txtcode_Validate();

protected:
    bool fnValidation() override;
    bool saveChecks() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    void clearDocument() override;
    runtime::ReportRun reportRun() const override;
    runtime::TextPrintRequest textPrint() const override;
    bool hasPrintableDocument() const override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void firstShown() override;

private:
    void pickBill(bool collected);
    void payTypeLeft();
    bool log(const QString& procedure, const std::function<void()>& work);

    QLineEdit* txtcode = nullptr;
    QPushButton* cmdPatientcode = nullptr;
    QLineEdit* txtname = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtIPno = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtBillno = nullptr;
    QLineEdit* txtBilldate = nullptr;
    QLineEdit* txtDOA = nullptr;
    QLineEdit* txtWard = nullptr;
    QLineEdit* txtBed = nullptr;
    ui::EntryGrid* sprDetails = nullptr;
    QLineEdit* txtTotalamt = nullptr;
    QLineEdit* txtTotalReceived = nullptr;
    QLineEdit* txtBalance = nullptr;
    QLabel* lblDiscount = nullptr;
    QLineEdit* txtDiscountPercentage = nullptr;
    QLineEdit* txtDiscountAmt = nullptr;
    QLineEdit* txtNetAmount = nullptr;
    QLineEdit* txtAmountRec = nullptr;
    QLineEdit* txtDueAmount = nullptr;
    QComboBox* cboPaytype = nullptr;
    QGroupBox* fraCardCheqdet = nullptr;
    QLineEdit* txtCard_Chqno = nullptr;
    QLineEdit* txtOtherinfo = nullptr;
    QLineEdit* txtRemarks = nullptr;

    qint32 billNo_ = 0;
    qint64 billSerial_ = 0;  // the shown bill's IP_FinalBill.BillSerial
    QString ipNo_;
    qint32 shownPatient_ = 0;
    qint32 bankLedger_ = 8;
};

void registerIPFinalBillCollectionForms();

}  // namespace tervian::ip
