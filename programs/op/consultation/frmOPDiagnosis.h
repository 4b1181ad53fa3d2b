#pragma once

#include "programs/op/consultation/ConsultationRecords.h"
#include "programs/op/consultation/ConsultationForm.h"
#include "shared/clinical/DiagnosisGrid.h"

class QDateEdit;
class QLineEdit;
class QPushButton;

namespace tervian::op {

// The OP diagnosis entry: the diagnoses of a patient's visit of the working date and
// the next consulting date, numbered with the case sheets.
class frmOPDiagnosis : public ConsultationForm {
    Q_OBJECT
public:
    explicit frmOPDiagnosis(QWidget* parent = nullptr);

    ConsultationEntry entryOnForm() const override;

    void fnCleartext();
    void fnDisplayDetails(qint32 entryNo, qint16 yearCode);
    void btnSearch_Click();
    void txtAfterDays_LostFocus();

protected:
    void clearDocument() override;
    runtime::ReportRun reportRun() const override;
    std::optional<TodaysVisit> readVisit(qint32 patientCode, bool typed) const override;
    void clearForPatient() override;
    void visitShown(const TodaysVisit& visit, bool picked) override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* txtDept = nullptr;
    QLineEdit* txtAfterDays = nullptr;
    QDateEdit* dtpConsulatigdate = nullptr;

    qint32 deptCode_ = 0;
};

// The consultation forms and their report queries, for the programs that carry them.
void registerConsultationForms();

}  // namespace tervian::op
