/*
 * Gives the shared ConsultationForm its case sheet side: the protected overrides read, clear and
 * show a visit and supply the report run, while entryOnForm hands out what the boxes hold as a
 * ConsultationEntry. A stored entry is displayed by its number and year code together.
 */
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

// A forward declaration is enough here, as the class only declares functions that take the visit
// by reference or return it in a std::optional. Code that defines or calls readVisit needs the
// full type.
struct TodaysVisit;

using clinical::frmImageDet;

// The OP case sheet: vitals, complaints, investigations, treatment, the final
// diagnoses and attached pictures of a patient's visit of the working date, numbered
// with the diagnosis entries.
class frmOPCasesheet : public ConsultationForm {
    Q_OBJECT
public:
    explicit frmOPCasesheet(QWidget* parent = nullptr);

    ConsultationEntry entryOnForm() const override;

    void fnCleartext();
    void fnDisplayDetails(qint32 entryNo, qint16 yearCode);
    void btnSearch_Click();
    void cmdAttach_Click();
    void cmdDetach_Click();
    void cmdView_Click();

protected:
    void clearDocument() override;
    runtime::ReportRun reportRun() const override;
    bool hasPrintableDocument() const override;
    std::optional<TodaysVisit> readVisit(qint32 patientCode, bool typed) const override;
    void clearForPatient() override;
    void visitShown(const TodaysVisit& visit, bool picked) override;
    QWidget* fieldAfterPatient() const override;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fnSplitpath(const QString& stored);
    void HeightRestore(qint32 patientCode);

    // Null until assigned, so nothing may use these before the boxes are built.
    QLineEdit* txtMaritalsts = nullptr;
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
};

}  // namespace tervian::op
