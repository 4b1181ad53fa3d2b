/*
 * Builds the window for a free e-mail and sends what is typed there through the mail server from
 * the settings. Buttons and function keys call the same slots, so both ways behave alike. Sending
 * takes two steps: fnValidation checks the boxes and the host, and fnSendEmail runs when that
 * check returned true. The form keeps no copy of the mail settings; they are read again for the
 * activation check, the validation and the sending. The slots run their work inside Handle, which
 * gets the form and procedure name and is told to log a failure.
 */
#include "shared/printing/frmEmail.h"

#include "platform/ui/KeyScheme.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"
#include "runtime/Rights.h"
#include "shared/printing/MailSending.h"
#include "shared/printing/MailSettings.h"
#include "shared/printing/ReportEmail.h"

#include <QFileDialog>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

namespace tervian::printing {

using runtime::Handle;
using runtime::OnFailure;
using ui::Messages;

namespace {

// Also passed to Handle and Record_Action, so a change here reaches the failure log and the action
// record as well as the object name.
const QString FormName = QStringLiteral("frmEmail");

QLineEdit* lineBox(QWidget* parent, const char* name, const char* tip) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setToolTip(QLatin1String(tip));
    return box;
}

// Asks readMailSettings at each call instead of keeping the host in the form. It is trimmed, so a
// host made of blanks counts as not configured in Form_Activate and fnValidation.
QString smtpHost() { return readMailSettings().server.host.trimmed(); }

}  // namespace

frmEmail::frmEmail(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Email"));
    setConfirmClose(false);
    // Qt::Window gives the form a window of its own even when it has a parent; without it Qt would
    // place it inside the parent.
    setWindowFlags(Qt::Window);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xF1, 0xF1, 0xF1));
    setPalette(colours);
    QFont formFont(QStringLiteral("Verdana"));
    formFont.setPointSizeF(9.75);
    setFont(formFont);

    auto* fields = new QFrame(this);
    ui::FieldRows rows(*fields, 1);
    int label = 0;
    // Adds one captioned row and numbers its label by order of calls: "Mail To" becomes Label1_0
    // and "Attachment" Label1_4. A row put in between shifts the label names after it.
    const auto add = [&](const char* caption, QWidget* field) {
        rows.add(ui::fieldLabel(fields, QLatin1String(caption), QStringLiteral("Label1_%1").arg(label++)), field);
    };
    cmdSend = lineBox(fields, "cmdSend", "Enter the To Address");
    add("Mail To(use Internet Addresses separated by commas)", cmdSend);
    txtMailFrom = lineBox(fields, "txtMailFrom", "Enter the From Address");
    add("Mail From(use Internet Address)", txtMailFrom);
    txtSubject = lineBox(fields, "txtSubject", "Enter the Subject");
    add("Subject", txtSubject);
    txtMessage = new QPlainTextEdit(fields);
    txtMessage->setObjectName(QStringLiteral("txtMessage"));
    txtMessage->setToolTip(QStringLiteral("Enter the Message"));
    txtMessage->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMessage->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMessage->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab leaves the message box instead of typing a tab character; the tab order set further down
    // needs this to get past the box.
    txtMessage->setTabChangesFocus(true);
    add("Message", txtMessage);
    txtAttach = lineBox(fields, "txtAttach", "Add the Attachment");
    auto* cmdAttach = ui::commandButton(fields, QStringLiteral("cmdAttach"), QStringLiteral("Attach File"),
                                        QStringLiteral("Click Here to Attach the File"));
    add("Attachment", txtAttach);
    rows.addUnlabelled(cmdAttach);
    // Kept for notes of the writer; never sent.
    txtComments = new QPlainTextEdit(fields);
    txtComments->setObjectName(QStringLiteral("txtComments"));
    txtComments->hide();

    auto* cmdSendMail = ui::commandButton(this, QStringLiteral("cmdSendMail"), QStringLiteral("Send Mail"),
                                          QStringLiteral("Click Here to Send Mail"));
    auto* cmdClear = ui::commandButton(this, QStringLiteral("cmdClear"), QStringLiteral("&New"),
                                       QStringLiteral("Click here To New"));
    auto* cmdExit = ui::commandButton(this, QStringLiteral("cmdExit"), QStringLiteral("&Close"),
                                      QStringLiteral("Click Here To Close The Window"));
    connect(cmdAttach, &QPushButton::clicked, this, &frmEmail::cmdAttach_Click);
    connect(cmdSendMail, &QPushButton::clicked, this, &frmEmail::cmdSendMail_Click);
    connect(cmdClear, &QPushButton::clicked, this, &frmEmail::cmdClear_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmEmail::cmdExit_Click);

    QStatusBar* status = ui::keyStatusBar(this, {Qt::Key_F3});
    status->addWidget(new QLabel(ui::KeyScheme::keyLabel(Qt::Key_F4, QStringLiteral("Exit")), status), 1);
    status->addWidget(new QLabel(QStringLiteral("F5-Send Mail"), status), 1);  // this panel has no blanks
    timePanel_ = new QLabel(status);
    status->addPermanentWidget(timePanel_);
    auto* clock = new QTimer(this);
    connect(clock, &QTimer::timeout, this, &frmEmail::showTime);
    // A tick each second for a panel that shows hours and minutes keeps the minute at most about a
    // second late.
    clock->start(1000);
    // The first timeout comes after a second; this call fills the panel before that.
    showTime();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields, 1);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {cmdSendMail, cmdClear, cmdExit}));
    layout->addWidget(status);
    // Each call places its second widget after its first, so the pairs must stay in this chained
    // sequence. The attach button comes last, after Close, although it stands beside the
    // attachment box.
    setTabOrder(cmdSend, txtMailFrom);
    setTabOrder(txtMailFrom, txtSubject);
    setTabOrder(txtSubject, txtMessage);
    setTabOrder(txtMessage, txtAttach);
    setTabOrder(txtAttach, cmdSendMail);
    setTabOrder(cmdSendMail, cmdClear);
    setTabOrder(cmdClear, cmdExit);
    setTabOrder(cmdExit, cmdAttach);
    resize(ui::twipsSize(9000, 7500, this));

    // Goes through Handle so that a failure to record the opening is dealt with there and does not
    // end the constructor.
    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [] { runtime::Record_Action(FormName, 1); });
}

void frmEmail::showTime() { timePanel_->setText(QTime::currentTime().toString(QStringLiteral("hh:mm"))); }

// Reacts to the activation and then passes the event on; the result is the one of the base class,
// so nothing is swallowed here.
bool frmEmail::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate)
        Form_Activate();
    return ui::Form::event(event);
}

void frmEmail::Form_Activate() {
    Handle(FormName, QStringLiteral("Form_Activate"), OnFailure::LogOnly, [] {
        if (smtpHost().isEmpty())
            Messages::show(QStringLiteral("Mailserver is not configured, pls use the configuration screen to "
                                          "update the mailserver details"),
                           {}, Messages::Icon::Information);
    });
}

// Returning true marks the key as used. Keys with a modifier skip the switch, so Ctrl+F5 goes to
// the base class and does not send.
bool frmEmail::previewKey(QKeyEvent* event) {
    if (event->modifiers() == Qt::NoModifier) {
        switch (event->key()) {
        case Qt::Key_F3:
            cmdClear_Click();
            return true;
        case Qt::Key_F5:
            cmdSendMail_Click();
            return true;
        case Qt::Key_F4:
        case Qt::Key_Escape:
            Handle(FormName, QStringLiteral("Form_KeyDown"), OnFailure::LogOnly, [this] { closeWithoutAsking(); });
            return true;
        default:
            break;
        }
    }
    return ui::Form::previewKey(event);
}

void frmEmail::cmdAttach_Click() {
    Handle(FormName, QStringLiteral("cmdAttach_Click"), OnFailure::LogOnly, [this] {
        QFileDialog CmnDiag(this, windowTitle());
        CmnDiag.setObjectName(QStringLiteral("CmnDiag"));
        CmnDiag.setFileMode(QFileDialog::ExistingFile);
        CmnDiag.setOption(QFileDialog::DontUseNativeDialog);
        CmnDiag.selectFile(QStringLiteral("*.*"));
        if (ui::Modal::exec(CmnDiag) != QDialog::Accepted || CmnDiag.selectedFiles().isEmpty())
            return;
        const QString path = CmnDiag.selectedFiles().first();
        // A path of seven characters or fewer leaves the box as it was; C:/a.txt has eight and is
        // taken.
        if (path.size() > 7)
            txtAttach->setText(path);
    });
}

void frmEmail::cmdClear_Click() {
    Handle(FormName, QStringLiteral("cmdClear_Click"), OnFailure::LogOnly, [this] {
        txtMailFrom->clear();
        txtSubject->clear();
        txtMessage->clear();
        txtComments->clear();
        cmdSend->clear();
    });
}

void frmEmail::cmdExit_Click() {
    Handle(FormName, QStringLiteral("cmdExit_Click"), OnFailure::LogOnly, [this] { closeWithoutAsking(); });
}

void frmEmail::cmdSendMail_Click() {
    Handle(FormName, QStringLiteral("cmdSendMail_Click"), OnFailure::LogOnly, [this] {
        // A failure inside the validation counts as a refusal: nothing is sent.
        bool valid = false;
        // smtpHost() is called inside this inner Handle, so a failure to read the settings is
        // logged as fnValidation and leaves valid at false.
        Handle(FormName, QStringLiteral("fnValidation"), OnFailure::LogOnly, [&] { valid = fnValidation(smtpHost()); });
        if (valid)
            fnSendEmail();
    });
}

// Stops at the first gap, in the order of the table: with both the recipients and the subject
// empty, only the recipients are told and their box gets the focus. Blanks count as empty. Only
// presence is checked, not the form of an address. The host comes last, so gaps the user can fill
// on this form are told first.
bool frmEmail::fnValidation(const QString& host) {
    const struct {
        QWidget* box;
        QString text;
        const char* message;
    } checks[] = {
        {txtMailFrom, txtMailFrom->text(), "From address is empty"},
        {cmdSend, cmdSend->text(), "To address is empty"},
        {txtSubject, txtSubject->text(), "Mail subject is empty"},
        {txtMessage, txtMessage->toPlainText(), "Mail body/message is empty"},
    };
    for (const auto& check : checks)
        if (check.text.trimmed().isEmpty()) {
            Messages::show(QLatin1String(check.message), {}, Messages::Icon::Information);
            check.box->setFocus();
            return false;
        }
    if (host.isEmpty()) {
        Messages::show(QStringLiteral("Mail server is not configured, pls use the configuration screen to update "
                                      "the mail server details"),
                       {}, Messages::Icon::Information);
        return false;
    }
    return true;
}

void frmEmail::fnSendEmail() {
    // Declared outside the Handle block so that the message box opens after the sending work is
    // finished.
    QString failure;
    Handle(FormName, QStringLiteral("fnSendEmail"), OnFailure::LogOnly, [&] {
        const MailSettings settings = readMailSettings();
        net::MailMessage mail;
        mail.from = txtMailFrom->text();
        mail.to = net::splitAddresses(cmdSend->text());
        mail.subject = txtSubject->text();
        mail.text = txtMessage->toPlainText();
        // The attachment is optional: an empty or blank box leaves the list of attachments empty.
        const QString attachment = txtAttach->text().trimmed();
        if (!attachment.isEmpty())
            mail.attachments = {{attachment, {}}};
        const net::MailResult result = sendMailBeside(
            this, settings.server, mail, QStringLiteral("Sending the e-mail to %1").arg(mail.to.join(QStringLiteral(", "))));
        // A mail the server or the network did not take is told, not logged: no fault of
        // the program.
        if (!result.ok)
            failure = mailNotSentText(result.error);
    });
    // An empty text means that the mail was taken or that the block above failed with an
    // exception, which Handle has dealt with; in both cases nothing more is told here.
    if (!failure.isEmpty())
        Messages::show(failure, {}, Messages::Icon::Critical);
}

}  // namespace tervian::printing
