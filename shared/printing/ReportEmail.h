#pragma once

#include "platform/ui/Form.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tervian::printing {

// The prompt of a report e-mail: recipient, subject and message. Send with a recipient
// hides it (its texts stay for the next e-mail of the process); Cancel, F4 or Esc
// answered Yes close it and its texts are gone.
class frmSendEmail : public ui::Form {
    Q_OBJECT
public:
    explicit frmSendEmail(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;

public slots:
    void cmbSendEmail_Click();
    void cmdCancel_Click();

private:
    QLineEdit* txtTo = nullptr;
    QLineEdit* txtSubject = nullptr;
    QPlainTextEdit* txtMsg = nullptr;
    QPushButton* cmbSendEmail = nullptr;
    QPushButton* cmdCancel = nullptr;
};

// E-mails the current report to a patient as a PDF: the patient's address from
// Gen_Patient, confirmed or changed with the message and subject in frmSendEmail, sent
// through the installation's mail server. A blank document name becomes "Document",
// in the caller's variable too; it names the attachment. An empty recipient sends
// nothing. A mail that could not go is told with why and what to do (logged only when
// the program is at fault). True when the mail went.
bool Send_ReportEmail(qint32 patientCode, QString& documentName, const QString& message);

// What the user is told of a mail that did not go: why (secrets masked) and what to do,
// by default to look at the mail server's details and send it again; nothing to do
// after the user's own Cancel.
QString mailNotSentText(const QString& reason, const QString& whatToDo = {});

}  // namespace tervian::printing
