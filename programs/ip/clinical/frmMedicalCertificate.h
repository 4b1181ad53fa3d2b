#pragma once

#include "programs/ip/clinical/ClinicalRecords.h"
#include "shared/masters/DocumentForm.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTextEdit;

namespace tervian::ip {

// The medical certificate of a discharged patient, one per patient: its wording composed
// from the stay and the two typed texts, kept as rich text. Prints through print code 19.
class frmMedicalCertificate : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit frmMedicalCertificate(QWidget* parent = nullptr);
    static masters::DocumentConfig documentConfig();

    // Loads a saved certificate of the year (mode "C"); false when it is not there.
    bool fnDisplayDetails(qint32 entryNo);
    bool previewKey(QKeyEvent* event) override;

public slots:
    void btnSearch_Click();
    void cmdPatientcode_Click();
    void cmdGenerate_Click();

protected:
    bool fnValidation() override;
    bool confirmDelete() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    bool hasPrintableDocument() const override;
    runtime::ReportRun reportRun() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void firstShown() override;

private:
    void fnCleartext();
    void txtcode_Validate();
    bool fnDisplay(const QString& ipNo);
    void fnGenerateCertificate();
    Certificate entered() const;
    bool log(const QString& procedure, const std::function<void()>& work);

    QLineEdit* txtcode = nullptr;
    QPushButton* cmdPatientcode = nullptr;
    QLineEdit* txtName = nullptr;
    QLineEdit* TxtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtIPno = nullptr;
    QLineEdit* txtDOA = nullptr;
    QLineEdit* txtDOD = nullptr;
    QLineEdit* txtEntryno = nullptr;
    QLineEdit* txtEntrydate = nullptr;
    QPlainTextEdit* txtDetails1 = nullptr;
    QPlainTextEdit* txtDetails2 = nullptr;
    QPushButton* cmdGenerate = nullptr;
    QTextEdit* rtxtFullDetails = nullptr;

    QString shownCode_;  // the patient code the fields show
};

}  // namespace tervian::ip
