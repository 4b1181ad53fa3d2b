#pragma once

#include "programs/op/consultation/PrescriptionRecords.h"
#include "shared/masters/DocumentForm.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::op {

// The prescription of a day's visit: the patient, the doctor and the drugs given, typed
// in the grid or taken over from a prescription profile. Numbered over the whole table.
class frmPrescription : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit frmPrescription(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;
    // The prescription as the form holds it.
    Prescription prescriptionOnForm() const;

    void fnCleartext();
    void fnDisplayDetails(qint32 entryNo);
    void cmdPatientcode_Click();
    void cmdDoctor_Click();
    void cmdLoadProfile_Click();
    void cmdProfile_Click();
    void btnSearch_Click();

protected:
    bool fnValidation() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    runtime::ReportRun reportRun() const override;

private:
    void showNextNumber();
    void designRow(int row);
    bool daysEnter(int row);
    bool timingEnter(int row);
    bool log(const QString& procedure, const std::function<void()>& work);
    bool tell(const QString& procedure, const std::function<void()>& work);

    QLineEdit* txtEntryno = nullptr;
    QPushButton* cmdLoadProfile = nullptr;
    QPushButton* cmdProfile = nullptr;
    QLineEdit* txtDate = nullptr;
    ui::EntryGrid* sprDetails = nullptr;
    QLineEdit* txtPatientname = nullptr;
    QPushButton* cmdPatientcode = nullptr;
    QComboBox* cboSex = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtDoctorname = nullptr;
    QPushButton* cmdDoctor = nullptr;
    QLineEdit* txtPatId = nullptr;

    qint32 doctorCode_ = 0;
};

}  // namespace tervian::op
