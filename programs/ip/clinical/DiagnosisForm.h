#pragma once

#include "programs/ip/clinical/ClinicalRecords.h"
#include "shared/masters/DocumentForm.h"

class QFrame;
class QLineEdit;
class QPushButton;
class QSqlQuery;

namespace tervian::ui {
class EntryGrid;
class FieldRows;
}

namespace tervian::ip {

// The common part of the case sheet and the final diagnosis of an admitted patient: the
// patient found by code or by the patient search, the seven-row diagnosis grid, the
// entry's number and date, saving, finding, deleting and printing an IP_Diagnosis entry.
class DiagnosisForm : public masters::DocumentForm {
    Q_OBJECT
public:
    DiagnosisForm(masters::DocumentConfig config, bool isCasesheet, QWidget* parent);

    // Loads a saved entry of the form's kind (mode "C"); false when it is not there.
    bool fnDisplayDetails(qint32 entryNo, qint16 yearCode);
    bool previewKey(QKeyEvent* event) override;

public slots:
    void btnSearch_Click();
    void cmdPatientcode_Click();

protected:
    // Builds the patient rows into the frame's rows (the case sheet adds its own after).
    void buildPatientRows(QWidget* frame, ui::FieldRows& rows);
    // Builds the grid and the command row.
    void buildGrid(QWidget* parent);

    // What the kind adds to the patient's fields, its entry and its display.
    virtual void showPatientExtras(const QSqlQuery& row) {}
    virtual void afterPatientPicked() = 0;
    virtual void clearExtras() {}
    virtual void enterExtras(DiagnosisEntry& entry) const {}
    virtual void showExtras(const DiagnosisShown& shown) {}
    virtual bool gridHasData() const;

    bool fnValidation() override;
    bool confirmDelete() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    void afterSave(bool added) override;
    bool hasPrintableDocument() const override;
    runtime::ReportRun reportRun() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void firstShown() override;

    void fnCleartext();
    bool log(const QString& procedure, const std::function<void()>& work);

    QLineEdit* txtcode = nullptr;
    QPushButton* cmdPatientcode = nullptr;
    QLineEdit* txtname = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtIPno = nullptr;
    QLineEdit* txtEntryno = nullptr;
    QLineEdit* txtEntrydate = nullptr;
    ui::EntryGrid* sprDetails = nullptr;

private:
    void txtcode_Validate();
    // Fills the patient of an open stay by patient code or by IP number; false for none.
    bool fnDisplay(const QString& condition, const QVariant& value);
    DiagnosisEntry entered() const;
    void openDiagnosisMaster();
    void keepSevenRows(int insertedAt);

    bool isCasesheet_;
    qint32 doctorCode_ = 0;
    qint16 yearCode_ = 0;  // of the entry shown or just saved
    QString shownCode_;    // the patient code the fields show
};

}  // namespace tervian::ip
