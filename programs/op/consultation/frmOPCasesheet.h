#pragma once

#include "programs/op/consultation/ConsultationRecords.h"
#include "shared/masters/DocumentForm.h"

#include <QDialog>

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

// The picture window of an attachment: the picture stretched to its fixed size.
class frmImageDet : public QDialog {
    Q_OBJECT
public:
    explicit frmImageDet(QWidget* parent = nullptr);
    // Shows the file's picture; false when the file is no picture that can be read.
    bool loadPicture(const QString& path);

private:
    QLabel* Image1 = nullptr;
};

// The OP case sheet: vitals, complaints, investigations, treatment, the final
// diagnoses and attached pictures of a patient's visit of the working date, numbered
// with the diagnosis entries.
class frmOPCasesheet : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit frmOPCasesheet(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;
    // The entry as the form holds it.
    ConsultationEntry entryOnForm() const;

    void fnCleartext();
    void fnDisplayDetails(qint32 entryNo, qint16 yearCode);
    void cmdPatientcode_Click();
    void btnSearch_Click();
    void cmdAttach_Click();
    void cmdDetach_Click();
    void cmdView_Click();

protected:
    bool fnValidation() override;
    bool confirmSave() override;
    qint32 saveDocument(db::Transaction& unit, qint32 number) override;
    bool updateDocument(db::Transaction& unit, qint32 number) override;
    void deleteDocument(db::Transaction& unit, qint32 number) override;
    void clearDocument() override;
    runtime::ReportRun reportRun() const override;
    bool hasPrintableDocument() const override;

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void txtcode_Validate();
    void showVisit(const TodaysVisit& visit);
    void fnSplitpath(const QString& stored);
    void HeightRestore(qint32 patientCode);
    void showNextNumber();
    bool log(const QString& procedure, const std::function<void()>& work);

    QLineEdit* txtcode = nullptr;
    QPushButton* cmdPatientcode = nullptr;
    QLineEdit* txtname = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtMaritalsts = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtBG = nullptr;
    QLabel* lblCategory = nullptr;
    QLineEdit* txtEntryno = nullptr;
    QLineEdit* txtEntrydate = nullptr;
    QLineEdit* txtBP = nullptr;
    QLineEdit* txtWt = nullptr;
    QLineEdit* txtHt = nullptr;
    QPlainTextEdit* txtComplaints = nullptr;
    QPlainTextEdit* txtInvestigation = nullptr;
    QPlainTextEdit* txtTreatment = nullptr;
    ui::EntryGrid* sprDetails = nullptr;
    QListWidget* lstFile = nullptr;
    QPushButton* cmdAttach = nullptr;
    QPushButton* cmdDetach = nullptr;
    QPushButton* cmdView = nullptr;

    bool loaded_ = false;
    qint32 doctorCode_ = 0;
    qint32 patientCode_ = 0;
    qint16 entryYear_ = 0;
};

}  // namespace tervian::op
