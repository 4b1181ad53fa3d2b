/*
 * Builds the window for the mail server row, fills it on opening, and then either stores what the
 * boxes show or sends a trial mail with it. Value_Reassign carries the stored row into the boxes;
 * shownSettings is the way back, and both cmdSave_Click and cmdTest_Click go through it, so one
 * set of checks serves both. Neither button relies on the row read at opening, so a test needs no
 * save first. Saving also asks for the update right and runs inside masters::runSave, with its
 * messages shown after the write.
 */
#include "shared/printing/frmMailSettings.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/printing/MailSending.h"
#include "shared/printing/MailSettings.h"
#include "shared/masters/SaveResult.h"
#include "shared/printing/SettingsRowRecords.h"
#include "shared/printing/SettingsWindow.h"

#include <QComboBox>
#include <QFrame>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervian::printing {

using runtime::Handle;
using runtime::OnFailure;
using ui::Messages;

namespace {

// Serves as the key for the error handler, the rights check and the action record alike, so
// another text here would ask for the rights of another window.
const QString FormName = QStringLiteral("frmMailSettings");
const QString Caption = QStringLiteral("Mail Server Settings");

}  // namespace

frmMailSettings::frmMailSettings(QWidget* parent) : ui::Form(parent) {
    QFrame* fields = settingsFields(*this, FormName, Caption);
    ui::FieldRows rows(*fields, 1);
    txtSmtpHost = settingsBox(fields, "txtSmtpHost", "Enter the mail server's name or address", 250);
    rows.add(QStringLiteral("Mail Server"), txtSmtpHost);
    txtSmtpPort = settingsBox(fields, "txtSmtpPort", "Enter the port; 0 takes the usual port of the security", 5);
    // The validator still lets unfinished input stand, such as an empty box or 70000, which has no
    // more digits than 65535. shownSettings therefore checks the range again.
    txtSmtpPort->setValidator(new QIntValidator(0, 65535, txtSmtpPort));
    rows.add(QStringLiteral("Port"), txtSmtpPort);
    cboSmtpSecurity = new QComboBox(fields);
    cboSmtpSecurity->setObjectName(QStringLiteral("cboSmtpSecurity"));
    cboSmtpSecurity->setToolTip(QStringLiteral("Select how the connection is protected"));
    // The order must match the values of net::MailSecurity: the index is cast to that type on
    // saving, and the type back to the index on loading.
    cboSmtpSecurity->addItems({QStringLiteral("None"), QStringLiteral("STARTTLS"), QStringLiteral("TLS")});
    rows.add(QStringLiteral("Security"), cboSmtpSecurity);
    txtSmtpLogin = settingsBox(fields, "txtSmtpLogin", "Enter the login; empty when the server asks for none", 250);
    rows.add(QStringLiteral("Login"), txtSmtpLogin);
    txtSmtpSender = settingsBox(fields, "txtSmtpSender", "Enter the sender address of the mails", 250);
    rows.add(QStringLiteral("Sender"), txtSmtpSender);
    lblPassword = new QLabel(
        QStringLiteral("The login's password is not kept in the database: enter it on each machine in "
                       "dbconfig.ini, section [Mail], as PASSWORD. A private certificate authority's file goes "
                       "there as CAFILE."),
        fields);
    lblPassword->setObjectName(QStringLiteral("lblPassword"));
    lblPassword->setWordWrap(true);
    rows.addUnlabelled(lblPassword);
    txtTestTo = settingsBox(fields, "txtTestTo", "Enter the address the test message goes to", 250);
    rows.add(QStringLiteral("Test Message To"), txtTestTo);

    // buttons_ has to be set before the connections below and before a key arrives, since
    // previewKey works through its save and close buttons.
    buttons_ = layOutSettings(*this, *fields, QStringLiteral("cmdTest"), QStringLiteral("Send &Test Message"),
                              QStringLiteral("Click Here To Send a Test Message with These Settings"),
                              QSize(7500, 5200));
    connect(buttons_.own, &QPushButton::clicked, this, &frmMailSettings::cmdTest_Click);
    connect(buttons_.save, &QPushButton::clicked, this, &frmMailSettings::cmdSave_Click);
    connect(buttons_.close, &QPushButton::clicked, this, &frmMailSettings::cmdClose_Click);

    ui::limitToColumnsByName(*this, QStringLiteral("MAILSETTINGS"));
    ui::markNotStored({txtSmtpPort, txtTestTo});
    // Comes last because it writes into boxes created above.
    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] { Value_Reassign(); });
}

// Reads the whole row before touching the first box, so a read that throws leaves the boxes as
// they were.
void frmMailSettings::Value_Reassign() {
    Handle(FormName, QStringLiteral("Value_Reassign"), OnFailure::LogOnly, [this] {
        const MailSettings settings = readMailSettings();
        txtSmtpHost->setText(settings.server.host);
        txtSmtpPort->setText(QString::number(settings.server.port));
        cboSmtpSecurity->setCurrentIndex(int(settings.server.security));
        txtSmtpLogin->setText(settings.server.login);
        txtSmtpSender->setText(settings.sender);
    });
}

bool frmMailSettings::previewKey(QKeyEvent* event) {
    // The settings keys are tried first; the base form sees a key only when settingsKey did not
    // take it.
    return settingsKey(event, *buttons_.save, *buttons_.close) || ui::Form::previewKey(event);
}

// Fills settings while it checks, in the order of the boxes, and stops at the first one refused.
// After false the object is partly filled, so callers must drop it. An empty login passes, because
// a server may ask for none.
bool frmMailSettings::shownSettings(MailSettings& settings) {
    // Returning false lets each check show its message, move the focus and leave in a single
    // statement.
    const auto refuse = [](QLineEdit* field, const QString& text) {
        Messages::show(text, Caption, Messages::Icon::Information);
        field->setFocus();
        return false;
    };
    settings.server.host = txtSmtpHost->text().trimmed();
    if (settings.server.host.isEmpty())
        return refuse(txtSmtpHost, QStringLiteral("Enter the mail server"));
    bool portRead = false;
    // An empty box gives 0 and leaves portRead false, which is why the next check looks at the
    // text first. 587 reads as 587 and passes, 70000 reads but is out of range, and text that is
    // no number leaves portRead false.
    settings.server.port = txtSmtpPort->text().trimmed().isEmpty() ? 0 : txtSmtpPort->text().toInt(&portRead);
    if (!txtSmtpPort->text().trimmed().isEmpty() && (!portRead || settings.server.port < 0 || settings.server.port > 65535))
        return refuse(txtSmtpPort, QStringLiteral("Enter a port from 0 to 65535"));
    settings.server.security = static_cast<net::MailSecurity>(cboSmtpSecurity->currentIndex());
    settings.server.login = txtSmtpLogin->text().trimmed();
    settings.sender = txtSmtpSender->text().trimmed();
    // The sender is parsed only to be checked: no address, two addresses or one without @ is
    // refused. What is kept is the trimmed text as typed.
    const QList<net::Mailbox> sender = net::parseAddresses(settings.sender);
    if (sender.size() != 1 || !sender.first().address.contains(QLatin1Char('@')))
        return refuse(txtSmtpSender, QStringLiteral("Enter one sender address"));
    // Added last, when the boxes have passed. These keys are not among the columns cmdSave_Click
    // writes, so they stay out of the database.
    readMachineMailKeys(settings.server);
    return true;
}

void frmMailSettings::cmdSave_Click() {
    // The fields first, then the right and the settings' own checks, as they always came.
    if (refuseControlCharacters())
        return;
    if (!runtime::Get_UserRights(FormName, runtime::RightUpdate)) {
        Messages::show(runtime::AccessDenied, Caption, Messages::Icon::Critical);
        return;
    }
    MailSettings settings;
    // Stays false when shownSettings throws as well as when it refuses, so both cases end the save
    // before anything is written.
    bool shown = false;
    runtime::Handle(FormName, QStringLiteral("cmdSave_Click"), runtime::OnFailure::Tell,
                    [&] { shown = shownSettings(settings); });
    if (!shown)
        return;
    // Set inside the save and read after it, to choose between the two success messages.
    bool inserted = false;
    const auto saved = masters::runSave(*this, FormName, QStringLiteral("cmdSave_Click"), [&] {
        // Columns and values pair by position, so a new column needs its value at the same place
        // in the second list.
        inserted = saveSettingsRow(
            QStringLiteral("MAILSETTINGS"),
            {QStringLiteral("SmtpHost"), QStringLiteral("SmtpPort"), QStringLiteral("SmtpSecurity"),
             QStringLiteral("SmtpLogin"), QStringLiteral("SmtpSender")},
            {settings.server.host, settings.server.port, int(settings.server.security), settings.server.login,
             settings.sender});
        return masters::SaveResult::saved();
    });
    // Both an empty result and one that is not saved end here, without an action record or a
    // success message.
    if (!saved || !saved->isSaved())
        return;
    runtime::Record_Action(FormName, runtime::RightUpdate);
    Messages::show(inserted ? QStringLiteral("Mail Settings Saved successfully")
                            : QStringLiteral("Mail Settings Updated successfully"),
                   Caption, Messages::Icon::Information);
}

// Applies the same checks as saving, so a missing host or sender stops the test before a
// connection is tried.
void frmMailSettings::cmdTest_Click() {
    Handle(FormName, QStringLiteral("cmdTest_Click"), OnFailure::LogOnly, [this] {
        MailSettings settings;
        if (!shownSettings(settings))
            return;
        // Parsed only to see that there is a recipient. The mail takes its list from
        // splitAddresses, so several may be typed, and the progress text names them joined by
        // commas.
        const QList<net::Mailbox> to = net::parseAddresses(txtTestTo->text());
        if (to.isEmpty()) {
            Messages::show(QStringLiteral("Enter the address the test message goes to"), Caption,
                           Messages::Icon::Information);
            txtTestTo->setFocus();
            return;
        }
        net::MailMessage mail;
        mail.from = settings.sender;
        mail.to = net::splitAddresses(txtTestTo->text());
        mail.subject = QStringLiteral("Test message");
        mail.text = QStringLiteral("This message tests the mail server settings.");
        const net::MailResult result = sendMailBeside(
            this, settings.server, mail,
            QStringLiteral("Sending the test message to %1").arg(mail.to.join(QStringLiteral(", "))));
        // A failed delivery arrives as a result with its error text, not as success. That text
        // passes through withoutSecrets before it is shown, because the server settings used for
        // sending include the machine's own keys.
        if (result.ok)
            Messages::show(QStringLiteral("The test message was sent.\nThe server answered: %1").arg(result.reply),
                           Caption, Messages::Icon::Information);
        else
            Messages::show(QStringLiteral("The test message was not sent.\n") + runtime::withoutSecrets(result.error),
                           Caption, Messages::Icon::Critical);
    });
}

void frmMailSettings::cmdClose_Click() {
    Handle(FormName, QStringLiteral("cmdClose_Click"), OnFailure::LogOnly, [this] { runtime::Terminate(true, *this); });
}

}  // namespace tervian::printing
