#include "shared/printing/frmSMSSettings.h"

#include "kit/forms/ColumnLimit.h"
#include "libraries/quillpost/clsQuillpost.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/masters/SaveResult.h"
#include "shared/printing/SettingsRowRecords.h"
#include "shared/printing/SettingsWindow.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProxyStyle>
#include <QPushButton>
#include <QSqlQuery>

namespace tervian::printing {

using runtime::Handle;
using runtime::OnFailure;
using ui::Messages;

namespace {

const QString FormName = QStringLiteral("frmSMSSettings");
const QString Caption = QStringLiteral("SMS Gateway Settings");

// The password box shows "*" for each character, as the gateway's account forms always
// have, whatever mark the style's theme would draw.
class StarredPassword : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returned) const override {
        if (hint == SH_LineEdit_PasswordCharacter)
            return '*';
        return QProxyStyle::styleHint(hint, option, widget, returned);
    }
};

}  // namespace

frmSMSSettings::frmSMSSettings(QWidget* parent) : ui::Form(parent) {
    QFrame* fields = settingsFields(*this, FormName, Caption);
    ui::FieldRows rows(*fields, 1);
    txtSMSGatewayName = settingsBox(fields, "txtSMSGatewayName", "Enter Gateway Name", 100);
    rows.add(QStringLiteral("Gateway Name"), txtSMSGatewayName);
    txtSMSGatewayAddress = settingsBox(fields, "txtSMSGatewayAddress", "Enter Gateway Address (https://host[:port])", 250);
    rows.add(QStringLiteral("Gateway Address"), txtSMSGatewayAddress);
    txtSMSUserName = settingsBox(fields, "txtSMSUserName", "Enter User Name", 100);
    rows.add(QStringLiteral("User Name"), txtSMSUserName);
    txtSMSPassword = settingsBox(fields, "txtSMSPassword", "Enter Password", 250);
    txtSMSPassword->setEchoMode(QLineEdit::Password);
    // Made after the box, so it outlives the box among the form's children.
    auto* starred = new StarredPassword;
    starred->setParent(this);
    txtSMSPassword->setStyle(starred);
    rows.add(QStringLiteral("Password"), txtSMSPassword);
    txtSMSSenderID = settingsBox(fields, "txtSMSSenderID", "Enter Sender ID", 50);
    rows.add(QStringLiteral("Sender ID"), txtSMSSenderID);

    buttons_ = layOutSettings(*this, *fields, QStringLiteral("cmdBalance"), QStringLiteral("&Balance"),
                              QStringLiteral("Click Here To Update the Informations"), QSize(6500, 3600));
    connect(buttons_.own, &QPushButton::clicked, this, &frmSMSSettings::cmdBalance_Click);
    connect(buttons_.save, &QPushButton::clicked, this, &frmSMSSettings::cmdSave_Click);
    connect(buttons_.close, &QPushButton::clicked, this, &frmSMSSettings::cmdClose_Click);

    ui::limitToColumnsByName(*this, QStringLiteral("SMSSETTINGS"));
    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] { Value_Reassign(); });
}

frmSMSSettings::~frmSMSSettings() = default;

void frmSMSSettings::Value_Reassign() {
    Handle(FormName, QStringLiteral("Value_Reassign"), OnFailure::LogOnly, [this] {
        QSqlQuery row = runtime::dbConn().read(QStringLiteral(
            "SELECT SMSGatewayName, SMSUserName, SMSPassword, SMSSenderID, SMSGatewayAddress FROM SMSSETTINGS"));
        if (!row.next())
            return;
        txtSMSGatewayName->setText(row.value(0).toString());
        txtSMSUserName->setText(row.value(1).toString());
        txtSMSPassword->setText(row.value(2).toString());
        txtSMSSenderID->setText(row.value(3).toString());
        txtSMSGatewayAddress->setText(row.value(4).toString());
    });
}

bool frmSMSSettings::previewKey(QKeyEvent* event) {
    if (event->text() == QLatin1String("&"))
        return true;  // "&" is dropped in every box
    return settingsKey(event, *buttons_.save, *buttons_.close) || ui::Form::previewKey(event);
}

void frmSMSSettings::cmdSave_Click() {
    const QVariantList values = {txtSMSGatewayName->text().trimmed(), txtSMSUserName->text().trimmed(),
                                 txtSMSPassword->text().trimmed(), txtSMSSenderID->text().trimmed(),
                                 txtSMSGatewayAddress->text().trimmed()};
    bool inserted = false;
    const auto saved = masters::runSave(*this, FormName, QStringLiteral("cmdSave_Click"), [&] {
        inserted = saveSettingsRow(QStringLiteral("SMSSETTINGS"),
                                   {QStringLiteral("SMSGatewayName"), QStringLiteral("SMSUserName"),
                                    QStringLiteral("SMSPassword"), QStringLiteral("SMSSenderID"),
                                    QStringLiteral("SMSGatewayAddress")},
                                   values);
        return masters::SaveResult::saved();
    });
    if (!saved || !saved->isSaved())
        return;
    Messages::show(inserted ? QStringLiteral("SMS Settings Saved successfully")
                            : QStringLiteral("SMS Settings Updated  Successfully"),
                   Caption, Messages::Icon::Information);
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.SMSUserName = values.at(1).toString();
    ctx.SMSPassword = values.at(2).toString();
    ctx.SMSSenderID = values.at(3).toString();
    quillpost::setGatewayAddress(values.at(4).toString());
}

void frmSMSSettings::cmdBalance_Click() {
    Handle(FormName, QStringLiteral("cmdBalance_Click"), OnFailure::LogOnly, [this] {
        // The account the program holds, not unsaved edits of the boxes.
        client_ = std::make_unique<quillpost::clsQuillpost>();
        client_->UserName(runtime::loginContext().SMSUserName);
        client_->Passwd(runtime::loginContext().SMSPassword);
        Messages::show(client_->GetBalance().shown(), Messages::programTitle(), Messages::Icon::None);
    });
}

void frmSMSSettings::cmdClose_Click() {
    Handle(FormName, QStringLiteral("cmdClose_Click"), OnFailure::LogOnly, [this] { runtime::Terminate(true, *this); });
}

}  // namespace tervian::printing
