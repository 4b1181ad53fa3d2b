#pragma once

#include "programs/op/billing/OPBillRecords.h"
#include "shared/masters/DocumentForm.h"

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace tervian::ui {
class EntryGrid;
class LookupField;
}  // namespace tervian::ui

namespace tervian::op {

// Columns of the service grid.
namespace BillColumn {
enum : int { Code = 0, Service, Type, Minimum, Rate, Nos, Amount };
}

// The out-patient bill: services of the charges master billed to a patient's visit of
// the working date, the discount and payment, the receipt voucher, and today's bills
// in the list at the left for change, deletion or a second print.
class frmOPBilling : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit frmOPBilling(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;
    // The bill as the form holds it (lines with a service only).
    OPBill billOnForm() const;

    // Procedures of the form, named as the window has them.
    void fnCleartext();
    void clearForPatient();
    void fnCalcTotal();
    void fnCalcNet();
    void fnLoad(const QString& filter);
    void fnDisplayDetails(qint32 billNo);
    void cmdPatientcode_Click();
    void btnSearch_Click();
    // "&Dos Print" (also F12): the fixed text bill of the bill on the form.
    void cmdPrint_Click();
    void PRINT_REPORT();

protected:
    bool fnValidation() override;
    bool confirmSave() override;
    bool confirmDelete() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    runtime::ReportRun reportRun() const override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void firstShown() override;

private:
    qint32 bankLedger_ = runtime::Ledger::Cash;  // the bank ledger the check before the save found, else cash

    void buildFields();
    void setTabChain();
    void txtcode_Validate();
    bool readVisit(qint32 patientCode);
    void pickService(int row);
    bool nosEntered(int row);
    bool amountEntered(int row);
    void openChargesMaster();
    void fnLoadBillLines(const OPBill& bill);
    void openSelectedBill();
    void lvwSearch_Click(QTreeWidgetItem* item);
    void cboBilltype_Click();
    void txtDiscount_Validate();
    void showNextNumber();
    void moveToRowStart(int row);
    QString linesFault() const;
    bool log(const QString& procedure, const std::function<void()>& work);

    QLineEdit* txtSearch = nullptr;
    QTreeWidget* lvwSearch = nullptr;
    QLineEdit* txtcode = nullptr;
    QPushButton* cmdPatientcode = nullptr;
    QLineEdit* txtname = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    ui::LookupField* doctor = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtBillno = nullptr;
    QLineEdit* txtBilldate = nullptr;
    QComboBox* cboBilltype = nullptr;
    ui::EntryGrid* sprDetails = nullptr;
    QGroupBox* fraCardCheqdet = nullptr;
    QLineEdit* txtCard_Chqno = nullptr;
    QLineEdit* txtOtherinfo = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QLineEdit* txtTotalamt = nullptr;
    QLabel* lblDiscount = nullptr;
    QLineEdit* txtDiscount = nullptr;
    QLineEdit* txtDiscountAmt = nullptr;
    QLineEdit* txtNetAmount = nullptr;
    QLineEdit* txtAmountRec = nullptr;
    QLineEdit* txtDueAmount = nullptr;
    QPushButton* cmdPrint = nullptr;

    qint32 firstListedBill_ = 0;
    QDate openedBillDate_;
    // Runs the change or removal (false: the bill is gone); Refused when dues refuse it.
    SaveResult unlessDues(const std::function<bool()>& write);
    db::Money openedDueRecvd_;  // the dues collected on the opened bill
};

// The bill form, its charges master and the list report's query, for the programs
// that carry them.
void registerOPBillingForms();

}  // namespace tervian::op
