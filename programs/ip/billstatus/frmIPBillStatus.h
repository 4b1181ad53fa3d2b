#pragma once

#include "programs/ip/billstatus/ChargeGathering.h"
#include "platform/ui/Form.h"

#include <functional>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::ip {

// The running bill of a current admission: everything charged to the stay and paid
// against it so far, line by line, with the amount billed, received and the balance.
// It saves nothing.
class frmIPBillStatus : public ui::Form {
    Q_OBJECT
public:
    explicit frmIPBillStatus(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;
    QString currentIPNo() const { return ipNo_; }
    // The moment open bed periods end at; the clock unless a test fixes it.
    void setClock(std::function<QDateTime()> clock) { clock_ = std::move(clock); }

    // Procedures of the form, named as the window has them.
    void fnCleartext();
    bool fnDisplay();
    void fnLoadLines();
    void fnCalcTotal();
    void cmdPatientcode_Click();
    void txtcode_Validate();
    void btnNew_Click();
    void btnPreview_Click();
    void btnPrint_Click();
    void optAuto_Click();
    void optManual_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool showAdmission(const QString& condition, const QVariant& value);
    void refresh();
    void print(bool toPrinter);
    bool log(const QString& procedure, const std::function<void()>& work);

    QLineEdit* txtcode = nullptr;
    QPushButton* cmdPatientcode = nullptr;
    QLineEdit* txtname = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtIPno = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtDOA = nullptr;
    QLineEdit* txtWard = nullptr;
    QLineEdit* txtBed = nullptr;
    QRadioButton* optAuto = nullptr;
    QRadioButton* optManual = nullptr;
    ui::EntryGrid* sprDetails = nullptr;
    QLineEdit* txtTotalamt = nullptr;
    QLineEdit* txtTotalReceived = nullptr;
    QLineEdit* txtBalance = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnPreview = nullptr;
    QPushButton* btnPrint = nullptr;
    QPushButton* btnExit = nullptr;

    bool loaded_ = false;
    QString ipNo_;
    qint32 shownPatient_ = 0;
    std::vector<FinalBillLine> lines_;
    std::function<QDateTime()> clock_;
};

// The running bill window and its report's query, for the programs that carry it.
void registerIPBillStatusForms();

}  // namespace tervian::ip
