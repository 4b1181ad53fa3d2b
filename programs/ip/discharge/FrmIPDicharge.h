#pragma once

#include "platform/ui/Form.h"

class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QLineEdit;
class QPushButton;

namespace tervian::ip {

// Ends an in-patient stay: the user picks an open admission through the search wizard,
// sees the patient, contact and admission read-only, sets the discharge time and presses
// "Click Me To Discharge" (F5). The discharge goes through DischargeRecords::discharge,
// which refuses a stay without a live final bill or one closed at another desk.
class FrmIPDicharge : public ui::Form {
    Q_OBJECT
public:
    explicit FrmIPDicharge(QWidget* parent = nullptr);

    // Shows the open admission of the IP number; false ("Record not found") without one.
    void TxtPatientID_KeyDown();
    bool fnDisplay(const QString& ipNo);
    bool previewKey(QKeyEvent* event) override;

public slots:
    void btnNew_Click();
    void btnSearch_Click();
    void cmdDischarge_Click();

private:
    void fnCleartext();

    QLineEdit* TxtPatientID = nullptr;
    QLineEdit* TxtFirstName = nullptr;
    QLineEdit* txtLastname = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* TxtAge = nullptr;
    QComboBox* CboMarital = nullptr;
    QDateEdit* DTPDOB = nullptr;
    QLineEdit* txtBloodGrp = nullptr;
    QLineEdit* txtOccup = nullptr;
    QLineEdit* TxtDoctor = nullptr;
    QLineEdit* txtDoorno = nullptr;
    QLineEdit* txtStreet = nullptr;
    QLineEdit* txtArea = nullptr;
    QLineEdit* txtCity = nullptr;
    QLineEdit* txtPincode = nullptr;
    QLineEdit* txtTelephonecode = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtPhoneno = nullptr;
    QLineEdit* txtMobileno = nullptr;
    QLineEdit* txtAdmissionno = nullptr;
    QLineEdit* txtIPNo = nullptr;
    QLineEdit* txtDOA = nullptr;
    QLineEdit* txtWard = nullptr;
    QLineEdit* txtBed = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QDateTimeEdit* DTPDischarge = nullptr;
    QPushButton* cmdDischarge = nullptr;
    QPushButton* btnNew = nullptr;
    QPushButton* btnSearch = nullptr;
    QPushButton* btnExit = nullptr;
};

}  // namespace tervian::ip
