#pragma once

#include "programs/ip/wards/StayRecords.h"
#include "shared/masters/DocumentForm.h"

class QLineEdit;

namespace tervian::ui {
class LookupField;
}

namespace tervian::ip {

// The admission of a patient registered on the working day into a vacant bed. The save
// goes through StayRecords::admit, so a bed or patient taken at another counter is told
// and the entry stays on the form.
class FrmIPAdmission : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit FrmIPAdmission(QWidget* parent = nullptr);
    static masters::DocumentConfig documentConfig();

    // Shows the registered patient of the code (of the working day); false when none.
    bool fnDisplayPatient(qint32 patientCode);

    bool previewKey(QKeyEvent* event) override;

protected:
    bool fnValidation() override;
    qint32 saveDocument(db::Transaction& unit, qint32 number) override;
    void clearDocument() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNextNumbers();

    QLineEdit* TxtPatientID = nullptr;
    QLineEdit* TxtFirstName = nullptr;
    QLineEdit* txtAdmissionno = nullptr;
    QLineEdit* txtIPNo = nullptr;
    QLineEdit* txtDOA = nullptr;
    QLineEdit* txtRemarks = nullptr;
    ui::LookupField* ward_ = nullptr;
    ui::LookupField* bed_ = nullptr;
    qint32 doctorCode_ = 0;
    qint32 insuranceCompany_ = 0;
};

}  // namespace tervian::ip
