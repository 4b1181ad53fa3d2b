#pragma once

#include "platform/ui/Form.h"
#include "shared/printing/SettingsWindow.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace tervian::printing {

struct MailSettings;

// The installation's mail server (the one row of MAILSETTINGS): host, port, security,
// login and sender. The login's password and a private authority's certificate stay in
// each machine's dbconfig.ini, as the window says. "Send Test Message" mails the address
// typed beside it through the server as the boxes show it and reports the server's answer.
// Opening asks right 1 (the menu), saving right 3. Keys: F10 saves, F4 and Esc ask and close.
class frmMailSettings : public ui::Form {
    Q_OBJECT
public:
    explicit frmMailSettings(QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;

    void cmdSave_Click();
    void cmdTest_Click();
    void cmdClose_Click();

private:
    void Value_Reassign();
    // The server as the boxes show it, with the machine's password and authority; false
    // with a message shown when a box cannot be used.
    bool shownSettings(MailSettings& settings);

    QLineEdit* txtSmtpHost = nullptr;
    QLineEdit* txtSmtpPort = nullptr;
    QComboBox* cboSmtpSecurity = nullptr;
    QLineEdit* txtSmtpLogin = nullptr;
    QLineEdit* txtSmtpSender = nullptr;
    QLineEdit* txtTestTo = nullptr;
    QLabel* lblPassword = nullptr;
    SettingsButtons buttons_{};
};

}  // namespace tervian::printing
