#pragma once

#include "platform/ui/Form.h"
#include "shared/printing/SettingsWindow.h"

#include <memory>

class QLineEdit;

namespace tervian::quillpost {
class clsQuillpost;
}

namespace tervian::printing {

// The SMS gateway account of the suite (the one row of SMSSETTINGS) with the gateway's
// web address, and the account's balance at the gateway. Saving also puts the account
// and the address into the running program. Keys: F10 saves, F4 and Esc ask and close.
class frmSMSSettings : public ui::Form {
    Q_OBJECT
public:
    explicit frmSMSSettings(QWidget* parent = nullptr);
    ~frmSMSSettings() override;

    bool previewKey(QKeyEvent* event) override;

    void cmdSave_Click();
    void cmdBalance_Click();
    void cmdClose_Click();

private:
    void Value_Reassign();

    QLineEdit* txtSMSGatewayName = nullptr;
    QLineEdit* txtSMSGatewayAddress = nullptr;
    QLineEdit* txtSMSUserName = nullptr;
    QLineEdit* txtSMSPassword = nullptr;
    QLineEdit* txtSMSSenderID = nullptr;
    SettingsButtons buttons_{};
    std::unique_ptr<quillpost::clsQuillpost> client_;
};

}  // namespace tervian::printing
