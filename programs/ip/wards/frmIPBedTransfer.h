#pragma once

#include "shared/masters/DocumentForm.h"

class QDateEdit;
class QLineEdit;
class QTimeEdit;

namespace tervian::ui {
class LookupField;
}

namespace tervian::ip {

// Moves a patient's current stay to a vacant bed through StayRecords::transfer; Delete
// undoes the stay's latest transfer.
class frmIPBedTransfer : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit frmIPBedTransfer(QWidget* parent = nullptr);
    static masters::DocumentConfig documentConfig();

    // Shows the current stay of the patient that can still move; false ("Patient not
    // found") without one. A stay with a final bill moves no more.
    bool fnDisplay(qint32 patientCode);
    // The same for the IP number the patient search picked ("Record not found").
    bool fnDisplay(const QString& ipNo);
    // Shows a saved transfer: the row of the entry and the bed it left.
    bool fnDisplayDetails(qint32 yearCode, qint32 entryNo, const QString& ipNo);

    void cmdPatientcode_Click();
    void btnSearch_Click();
    bool previewKey(QKeyEvent* event) override;

protected:
    bool fnValidation() override;
    bool saveChecks() override;
    SaveResult saveDocument() override;
    // The stay records' entries at this window's controls.
    masters::Telling telling() const;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    runtime::ReportRun reportRun() const override;

private:
    bool showStay(const QString& condition, const QVariant& value);

    QLineEdit* txtcode = nullptr;
    QLineEdit* txtname = nullptr;
    QLineEdit* txtIPno = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtDOA = nullptr;
    QLineEdit* txtWard = nullptr;
    QLineEdit* txtBed = nullptr;
    ui::LookupField* ward_ = nullptr;
    ui::LookupField* bed_ = nullptr;
    QDateEdit* dtpTrDate = nullptr;
    QTimeEdit* dtpTrTime = nullptr;
    QLineEdit* txtRemarks = nullptr;
    QLineEdit* txtEntryno = nullptr;
    QLineEdit* txtEntrydate = nullptr;
    qint32 patient_ = 0;
};

}  // namespace tervian::ip
