#pragma once

#include "programs/ip/discharge/DischargeRecords.h"
#include "shared/masters/DocumentForm.h"

#include <QString>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTextEdit;

namespace tervian::ui {
class EntryGrid;
}

namespace tervian::ip {

// Told at a save when no summary type exists yet, as on a fresh database: the words of the
// refusal, then where the types and their headers are set up.
inline const QString NoSummaryTypeMessage = QStringLiteral(
    "Header Type Is Empty\n\n"
    "The types and their headers are set up first: in this program, Master, Discharge Summary SetUp.");

// The discharge summary of a patient still admitted: the lines of a chosen template,
// each with its own rich-text description, kept or dropped by "Select" and written for
// the stay; the next review date and, when asked, the surgery date of the admission.
// Prints through print code 16, goes to the patient as an SMS and by e-mail.
class frmIPDischargeSmry : public masters::DocumentForm {
    Q_OBJECT
public:
    explicit frmIPDischargeSmry(QWidget* parent = nullptr);
    static masters::DocumentConfig documentConfig();

    // Shows the current stay of the patient; false when he is not admitted.
    bool fnDisplayPatient(qint32 patientCode);
    // Loads a saved summary (mode "C"); false when it is not there.
    bool fnDisplay(qint32 entryNo, qint16 yearCode);
    bool previewKey(QKeyEvent* event) override;

public slots:
    void btnSearch_Click();
    void cmdPatientcode_Click();
    void cmdSendSMS_Click();
    void cmdSendEmail_Click();

protected:
    bool fnValidation() override;
    SaveResult saveDocument() override;
    SaveResult updateDocument(qint32 number) override;
    SaveResult deleteDocument(qint32 number) override;
    void clearDocument() override;
    void afterSave(bool added) override;
    void afterPrintQuestion(bool printed) override;
    bool hasPrintableDocument() const override;
    runtime::ReportRun reportRun() const override;

private:
    enum Column { Select, Heading, SubHeading, Editor };
    struct Stay;
    void showStay(const Stay& stay);
    void fillTemplates(bool activeOnly);
    void showLines(const QList<SummaryLine>& lines);
    void showActiveLine();
    void fnCleartext();
    SummaryEntry entered() const;
    QList<runtime::ReportParameter> reportParameters() const;

    QLineEdit* txtcode = nullptr;
    QPushButton* cmdPatientcode = nullptr;
    QLineEdit* txtname = nullptr;
    QLineEdit* txtAge = nullptr;
    QLineEdit* txtSex = nullptr;
    QLineEdit* txtDoctor = nullptr;
    QLineEdit* txtDOA = nullptr;
    QLineEdit* txtIPno = nullptr;
    QLineEdit* txtBillno = nullptr;
    QLineEdit* txtBilldate = nullptr;
    QComboBox* cboHeader = nullptr;
    QCheckBox* chkdate = nullptr;
    QDateEdit* dtpSurgeryDate = nullptr;
    QDateEdit* dtpNextReviewDate = nullptr;
    ui::EntryGrid* sprDetails = nullptr;
    QStackedWidget* rtxtDetails = nullptr;  // editor 0 is the blank one
    QList<QTextEdit*> editors_;
    QLabel* lblHeadingDispaly = nullptr;
    QPushButton* cmdSendSMS = nullptr;
    QPushButton* cmdSendEmail = nullptr;

    qint16 yearCode_ = 0;  // the year of the summary in hand
    QString mobile_;
};

}  // namespace tervian::ip
