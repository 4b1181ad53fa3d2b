#pragma once

#include "platform/ui/Form.h"
#include "shared/lab/LabRoutines.h"

class QLineEdit;
class QPushButton;

namespace tervian::masters {

// "DR IC Charges": the four IC charges of the doctor in hand, each an amount after
// "RS." or an amount before "%". It edits one DoctorICCharges record and nothing else:
// it shows the current texts when they are set, else the defaults, and its Update
// (button or F10) takes the checked texts as the current ones. Close, Esc and F4 change
// nothing.
class FrmDrICCharge : public ui::Form {
    Q_OBJECT
public:
    explicit FrmDrICCharge(lab::DoctorICCharges& charges, QWidget* parent = nullptr);

    // One box's check: empty message and the stored form ("RS.150", "12.5%") when the
    // text passes, else the message and the text unchanged.
    struct Check {
        QString message;
        QString text;
    };
    static Check checkCharge(const QString& text);

public slots:
    void ICChargeUpdate_Click();
    void btnExit_Click();

private:
    bool fnValidation();

    lab::DoctorICCharges& charges_;
    QLineEdit* Normal_Test;
    QLineEdit* special_test;
    QLineEdit* X_Ray_Test;
    QLineEdit* scan_test;
    QPushButton* ICChargeUpdate;
    QPushButton* btnExit;
};

}  // namespace tervian::masters
