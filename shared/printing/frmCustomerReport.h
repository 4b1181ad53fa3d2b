#pragma once

#include "platform/ui/Form.h"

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
    void btnSearchArea_Click();
    void btnClearArea_Click();
    void btnExit_Click();

private:
    void searchArea(const QString& startText);
    void tickRow(int row, bool ticked, bool byUser);

    QLineEdit* txtAreaID = nullptr;
    QLineEdit* txtAreaName = nullptr;
    QCheckBox* chkCheckAll = nullptr;
    QLineEdit* txtSMSMessage = nullptr;
    QLabel* lblSMSCount = nullptr;
    QPushButton* cmdSendSMS = nullptr;
    QTableWidget* grdCustomer = nullptr;
    qint32 areaCode_ = 0;
};

}  // namespace tervian::printing
