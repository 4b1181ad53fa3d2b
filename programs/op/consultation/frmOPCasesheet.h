#pragma once

#include "programs/op/consultation/ConsultationRecords.h"
#include "programs/op/consultation/ConsultationForm.h"

#include "shared/clinical/ImageWindow.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::op {

struct TodaysVisit;

using clinical::frmImageDet;

// The OP case sheet: vitals, complaints, investigations, treatment, the final
// diagnoses and attached pictures of a patient's visit of the working date, numbered
// with the diagnosis entries.
class frmOPCasesheet : public ConsultationForm {
    Q_OBJECT
public:
    explicit frmOPCasesheet(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;
    ConsultationEntry entryOnForm() const override;

    void fnCleartext();
    void fnDisplayDetails(qint32 entryNo, qint16 yearCode);
    void cmdPatientcode_Click();
    void btnSearch_Click();
    void cmdAttach_Click();
    void cmdDetach_Click();
    void cmdView_Click();

protected:
    void clearDocument() override;
    runtime::ReportRun reportRun() const override;
    bool hasPrintableDocument() const override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void txtcode_Validate();
    void showVisit(const TodaysVisit& visit);
    void fnSplitpath(const QString& stored);
    void HeightRestore(qint32 patientCode);

    QPushButton* cmdPatientcode = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtMaritalsts = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtBG = nullptr;
    QLabel* lblCategory = nullptr;
    QLineEdit* txtBP = nullptr;
    QLineEdit* txtWt = nullptr;
    QLineEdit* txtHt = nullptr;
    QPlainTextEdit* txtComplaints = nullptr;
    QPlainTextEdit* txtInvestigation = nullptr;
    QPlainTextEdit* txtTreatment = nullptr;
    QListWidget* lstFile = nullptr;
    QPushButton* cmdAttach = nullptr;
    QPushButton* cmdDetach = nullptr;
    QPushButton* cmdView = nullptr;

    qint32 doctorCode_ = 0;
    qint32 patientCode_ = 0;
    qint16 entryYear_ = 0;
};

}  // namespace tervian::op
