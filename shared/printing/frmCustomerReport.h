#pragma once

#include "platform/ui/Form.h"
#include "shared/printing/PatientCommunication.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace tervian::printing {

// The patients of one area (or of all areas) with their mobile numbers, ticked row by
// row, and one typed SMS to every ticked patient with a number. Keys: F5 lists, F8
// sends, F4 closes at once, Esc asks first; F2 in the area code searches.
class frmCustomerReport : public ui::Form {
    Q_OBJECT
public:
    explicit frmCustomerReport(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;

    void btnProcess_Click();
    void cmdSendSMS_Click();
    void chkCheckAll_Click();
    void grdCustomer_Click(int row);
    void btnExit_Click();

private:
    void tickRow(int row, bool ticked, bool byUser);

    QCheckBox* chkCheckAll = nullptr;
    QLineEdit* txtSMSMessage = nullptr;
    QLabel* lblSMSCount = nullptr;
    QPushButton* cmdSendSMS = nullptr;
    QTableWidget* grdCustomer = nullptr;
    MasterFilter area_;
};

}  // namespace tervian::printing
