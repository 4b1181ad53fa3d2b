#pragma once

#include "programs/ip/wards/StayRecords.h"
#include "shared/masters/DocumentForm.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QLineEdit;
class QSqlQuery;

namespace tervian::ui {
class LookupField;
}

namespace tervian::ip {

// The admission of a patient registered on the working day into a vacant bed. The save
// goes through StayRecords::admit, so a bed or patient taken at another counter is told
// and the entry stays on the form. In insurance mode only company registrations are
// admitted, as company admissions; otherwise only the hospital's own.
class FrmIPAdmission : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit FrmIPAdmission(QWidget* parent = nullptr);
    static masters::DocumentConfig documentConfig();

    // Shows the registered patient of the code (of the working day); false when none.
    bool fnDisplayPatient(qint32 patientCode);
    // Shows the current stay of the IP number; false ("Record not found") without one.
    bool fnDisplay(const QString& ipNo);
    // The stay the admission sheet prints: the one saved last or found by the search.
    QString currentIPNo() const { return currentIPNo_; }

    void btnSearch_Click();
    void cmdPatient_Click();
    // The ward picker; came by keyboard, a pick moves the focus on.
    void cmdWard_Click(bool byKeyboard);
    void btnDelete_Click();

    bool previewKey(QKeyEvent* event) override;

protected:
    bool fnValidation() override;
    bool confirmSave() override;
    void afterSave(bool added) override;
    void firstShown() override;
    SaveResult saveDocument() override;
    void clearDocument() override;
    runtime::ReportRun reportRun() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNextNumbers();
    void fnCleartext();
    bool insuranceMode() const;
    // The columns of PatientColumns, from the row's first.
    void showPatientColumns(const QSqlQuery& row);
    void fillNames(qint32 doctor, qint32 bloodGroup, qint32 occupation, qint32 insuranceCompany);

    QLineEdit* TxtPatientID = nullptr;
    QLineEdit* TxtFirstName = nullptr;
    QLineEdit* txtLastname = nullptr;
    QLineEdit* TxtAge = nullptr;
    QLineEdit* txtSex = nullptr;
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
    QLineEdit* txtPhoneno = nullptr;
    QLineEdit* txtMobileno = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtTelephonecode = nullptr;
    QLineEdit* txtAdmissionno = nullptr;
    QLineEdit* txtIPNo = nullptr;
    QLineEdit* txtDOA = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QGroupBox* fraInsurance = nullptr;
    QLineEdit* txtInsCompany = nullptr;
    ui::LookupField* ward_ = nullptr;
    ui::LookupField* bed_ = nullptr;
    qint32 doctorCode_ = 0;
    qint32 insuranceCompany_ = 0;
    QString currentIPNo_;
    QString shownPatientText_;  // the patient box's text when its patient was last shown
};

}  // namespace tervian::ip
