#pragma once

#include "programs/ip/finalbill/FinalBillRecords.h"
#include "shared/masters/DocumentForm.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::ip {

// Columns of the bill grid.
namespace BillColumn {
enum : int { Date = 0, Description, Due, Received, Kind };
}

// The final bill of a current admission: its gathered lines (bed days when "Auto",
// receipts, service bills, pharmacy and laboratory) with lines typed below them, saved
// with the journal of what no other document bills; found again, changed and deleted.
class frmIPFinalBill : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit frmIPFinalBill(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;
    // The moment open bed periods end at; the clock unless a test fixes it.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }
    // The bill as the form holds it (every grid row; the save keeps those described).
    FinalBill billOnForm() const;

    // Procedures of the form, named as the window has them.
    void fnCleartext();
    bool fnDisplay();
    void fnCalcTotal();
    bool OPBalanceAmt();
    void fnDisplayDetails(qint32 billNo, const QString& ipNo);
    void cmdPatientcode_Click();
    void btnSearch_Click();
    void txtcode_Validate();
    void optAuto_Click();
    void optManual_Click();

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
    void refreshLines();
    // The refusal of the save under its locks, told as the window tells it.
    SaveResult refusal(const db::SaveRefused& refused);
    void showCompany(qint32 insuranceCompany);
    bool gatheredRow(int row);
    bool refusedCollected();
    void pickService(int row);
    void startNewBillIfShown();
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
    QLabel* lblInsCompany = nullptr;
    QLineEdit* txtInsCompany = nullptr;
    QLineEdit* txtCategory = nullptr;
    QRadioButton* optAuto = nullptr;
    QRadioButton* optManual = nullptr;
    QLabel* lblDetails = nullptr;
    ui::EntryGrid* sprDetails = nullptr;
    QLineEdit* txtTotalamt = nullptr;
    QLineEdit* txtTotalReceived = nullptr;
    QLineEdit* txtBalance = nullptr;
    QLineEdit* txtRemarks = nullptr;

    QString ipNo_;
    qint32 shownPatient_ = 0;
    QDateTime admittedAt_;
    bool gatheringFailed_ = false;
    std::optional<StayGathering> gathering_;  // the lines last gathered for the stay on show
    std::function<QDateTime()> clock_;
};

// Writes bill lines into the five columns of a bill grid (date, description, due,
// received, kind) on so many rows; a saved bill's grid shows 0 for a gathered line's
// kind when `savedKinds`.
void showBillLines(ui::EntryGrid& grid, const std::vector<FinalBillLine>& lines, int rows, bool savedKinds = false);

// The boxes of a final bill's head that the bill and its collection both show: the
// patient, the stay and the bill.
struct FinalBillHeadBoxes {
    QLineEdit* code;
    QLineEdit* name;
    QLineEdit* age;
    QLineEdit* sex;
    QLineEdit* ipNo;
    QLineEdit* doctor;
    QLineEdit* billNo;
    QLineEdit* billDate;
    QLineEdit* admittedAt;
    QLineEdit* bed;
    QLineEdit* ward;
    QLineEdit* remarks;
};
// Shows the saved bill's head in them (the bed box holds the bed's code as its tag).
void showFinalBillHead(const FinalBillHeadBoxes& boxes, const FinalBill& bill);

// The final bill window and its print queries, for the programs that carry it.
void registerIPFinalBillForms();

}  // namespace tervian::ip
