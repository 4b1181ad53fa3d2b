#pragma once

#include "platform/ui/Form.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tervian::printing {

// A free e-mail with one attached file, written here and sent straight to the
// installation's mail server. Keys: F3 new, F5 send, F4 and Esc close at once.
class frmEmail : public ui::Form {
    Q_OBJECT
public:
    explicit frmEmail(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;
    // Tells the user when no mail server is configured (each time the form becomes active).
    void Form_Activate();

public slots:
    void cmdAttach_Click();
    void cmdSendMail_Click();
    void cmdClear_Click();
    void cmdExit_Click();

protected:
    bool event(QEvent* event) override;

private:
    bool fnValidation(const QString& smtpHost);
    void fnSendEmail();
    void showTime();

    QLineEdit* cmdSend = nullptr;  // the recipients, though a text box
    QLineEdit* txtMailFrom = nullptr;
    QLineEdit* txtSubject = nullptr;
    QPlainTextEdit* txtMessage = nullptr;
    QLineEdit* txtAttach = nullptr;
    QPlainTextEdit* txtComments = nullptr;
    QLabel* timePanel_ = nullptr;
};

}  // namespace tervian::printing
