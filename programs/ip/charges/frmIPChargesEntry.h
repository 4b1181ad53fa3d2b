#pragma once

#include "programs/ip/charges/ChargeRecords.h"
#include "shared/masters/DocumentForm.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::accounts {
struct StayAccount;
}

namespace tervian::ip {

// Columns of the charge grid.
namespace ChargeColumn {
enum : int { Code = 0, Service, Type, Minimum, Rate, Nos, Amount };
}

// The service charge bill of a current admission: services of the charges master (or
// of the insurance category's charges in the insurance program), their journal voucher
// on the stay's ledger, and the bills found again through the bill search.
class frmIPChargesEntry : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit frmIPChargesEntry(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;
    // The bill as the form holds it (lines with a service only).
    IPCharge billOnForm() const;

    // Procedures of the form, named as the window has them.
    void fnCleartext();
    void fnCalcTotal();
    void fnDisplayDetails(qint32 billNo, qint16 yearCode);
    void cmdPatientcode_Click();
    void btnSearch_Click();
    void txtcode_Validate();

protected:
    bool fnValidation() override;
    bool saveChecks() override;
    bool confirmDelete() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    runtime::ReportRun reportRun() const override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void firstShown() override;

private:
    void showStay(const accounts::StayAccount& stay);
    void showCompany(qint32 insuranceCompany);
    void pickService(int row);
    bool nosEntered(int row);
    bool amountEntered(int row);
    void moveToRowStart(int row);
    void openChargesMaster();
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
    QLabel* lblInsCompany = nullptr;
    QLineEdit* txtInsCompany = nullptr;
    QLineEdit* txtCategory = nullptr;
    ui::EntryGrid* sprDetails = nullptr;
    QLineEdit* txtTotalamt = nullptr;
    QLineEdit* txtRemarks = nullptr;

    qint16 shownYear_ = 0;
    qint32 shownPatient_ = 0;  // the patient whose admission the form shows
    QString shownIPNo_;  // the stay of the bill shown (mode "C")
};

// The charge bill window and its print queries, for the programs that carry it.
void registerIPChargesForms();

}  // namespace tervian::ip
