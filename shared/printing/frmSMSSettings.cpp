#include "shared/printing/frmSMSSettings.h"

#include "libraries/quillpost/clsQuillpost.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace tervian::printing {

using runtime::Handle;
using runtime::OnFailure;
using ui::Messages;

namespace {

const QString FormName = QStringLiteral("frmSMSSettings");
const QString Caption = QStringLiteral("SMS Gateway Settings");

QLineEdit* box(QWidget* parent, const char* name, const char* tip, int maxLength) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setToolTip(QLatin1String(tip));
    edit->setMaxLength(maxLength);
    return edit;
}

}  // namespace

frmSMSSettings::frmSMSSettings(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* fields = new QFrame(this);
    ui::FieldRows rows(*fields, 1);
    txtSMSGatewayName = box(fields, "txtSMSGatewayName", "Enter Gateway Name", 100);
    rows.add(QStringLiteral("Gateway Name"), txtSMSGatewayName);
    txtSMSGatewayAddress = box(fields, "txtSMSGatewayAddress", "Enter Gateway Address (https://host[:port])", 250);
    rows.add(QStringLiteral("Gateway Address"), txtSMSGatewayAddress);
    txtSMSUserName = box(fields, "txtSMSUserName", "Enter User Name", 100);
    rows.add(QStringLiteral("User Name"), txtSMSUserName);
    txtSMSPassword = box(fields, "txtSMSPassword", "Enter Password", 250);
    txtSMSPassword->setEchoMode(QLineEdit::Password);
    rows.add(QStringLiteral("Password"), txtSMSPassword);
    txtSMSSenderID = box(fields, "txtSMSSenderID", "Enter Sender ID", 50);
    rows.add(QStringLiteral("Sender ID"), txtSMSSenderID);

    auto* cmdBalance = ui::commandButton(this, QStringLiteral("cmdBalance"), QStringLiteral("&Balance"),
                                         QStringLiteral("Click Here To Update the Informations"));
    auto* cmdSave = ui::commandButton(this, QStringLiteral("cmdSave"), QStringLiteral("&Update"),
                                      QStringLiteral("Click Here To Update the Informations"));
    auto* cmdClose = ui::commandButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"),
                                       QStringLiteral("Click here To Close This Window"));
    connect(cmdBalance, &QPushButton::clicked, this, &frmSMSSettings::cmdBalance_Click);
    connect(cmdSave, &QPushButton::clicked, this, &frmSMSSettings::cmdSave_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmSMSSettings::cmdClose_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields, 1);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {cmdBalance, cmdSave, cmdClose}));
    resize(ui::twipsSize(6500, 3600, this));

    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] { Value_Reassign(); });
}

frmSMSSettings::~frmSMSSettings() = default;

void frmSMSSettings::Value_Reassign() {
    Handle(FormName, QStringLiteral("Value_Reassign"), OnFailure::LogOnly, [this] {
        QSqlQuery row = runtime::dbConn().exec(QStringLiteral(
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
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_F10:
            cmdSave_Click();
            return true;
        case Qt::Key_F4:
        case Qt::Key_Escape:
            cmdClose_Click();
            return true;
        default:
            break;
        }
    }
    return ui::Form::previewKey(event);
}

void frmSMSSettings::cmdSave_Click() {
    Handle(FormName, QStringLiteral("cmdSave_Click"), OnFailure::Tell, [this] {
        const QVariantList values = {txtSMSGatewayName->text().trimmed(), txtSMSUserName->text().trimmed(),
                                     txtSMSPassword->text().trimmed(), txtSMSSenderID->text().trimmed(),
                                     txtSMSGatewayAddress->text().trimmed()};
        db::Database& db = runtime::dbConn();
        bool inserted = false;
        {
            db::Transaction transaction(db);
            transaction.lockTable(QStringLiteral("SMSSETTINGS"));
            inserted = db.scalar(QStringLiteral("SELECT COUNT(*) FROM SMSSETTINGS")).toInt() == 0;
            db.exec(inserted ? QStringLiteral("INSERT INTO SMSSETTINGS (SMSGatewayName, SMSUserName, SMSPassword, "
                                              "SMSSenderID, SMSGatewayAddress) VALUES (?, ?, ?, ?, ?)")
                             : QStringLiteral("UPDATE SMSSETTINGS SET SMSGatewayName = ?, SMSUserName = ?, "
                                              "SMSPassword = ?, SMSSenderID = ?, SMSGatewayAddress = ?"),
                    values);
            transaction.commit();
        }
        Messages::show(inserted ? QStringLiteral("SMS Settings Saved successfully")
                                : QStringLiteral("SMS Settings Updated  Successfully"),
                       Caption, Messages::Icon::Information);
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.SMSUserName = values.at(1).toString();
        ctx.SMSPassword = values.at(2).toString();
        ctx.SMSSenderID = values.at(3).toString();
        quillpost::setGatewayAddress(values.at(4).toString());
    });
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
