/*
 * Mails the current report to a patient as a PDF, after a prompt for the address, subject and
 * message. Send_ReportEmail fills the prompt, waits for it and passes its texts to sendReport,
 * which exports the report to a temporary folder and sends it with the stored mail settings.
 * Failures travel as text: an empty one means the mail went, any other is shown in a box at the
 * end. A single prompt serves the whole process; it is hidden after Send and deleted after Cancel.
 */
#include "shared/printing/ReportEmail.h"

#include "platform/report/ReportViewer.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/printing/MailSending.h"
#include "shared/printing/MailSettings.h"

#include <QApplication>
#include <QDir>
#include <QFrame>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace tervian::printing {

using runtime::AppError;
using runtime::ErrorInfo;
using runtime::Handle;
using runtime::OnFailure;
using ui::Messages;

namespace {

const QString PromptName = QStringLiteral("frmSendEmail");

// The prompt lives from one Send to the next, so its subject is offered again.
QPointer<frmSendEmail>& promptOfProcess() {
    // A QPointer turns null when its form is deleted, which is how Send_ReportEmail knows to make
    // a new prompt.
    static QPointer<frmSendEmail> prompt;
    return prompt;
}

// A document name as a file name: no folder separators or control characters.
QString attachmentName(const QString& documentName) {
    QString name = documentName.trimmed();
    // For example, " Lab/Report: 5 " is trimmed and becomes "Lab_Report_ 5.pdf".
    name.replace(QRegularExpression(QStringLiteral("[/\\\\:*?\"<>|\\x00-\\x1f]")), QStringLiteral("_"));
    // Leading dots are dropped, so a name of dots alone ends up empty and falls back to
    // "Document.pdf".
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    return (name.isEmpty() ? QStringLiteral("Document") : name) + QStringLiteral(".pdf");
}

// Exports the current report and mails it; answers what the user is told when it did
// not go (empty when it went). A fault of the program is thrown.
QString sendReport(const QString& document, const QString& recipient, const QString& subject, const QString& text) {
    const std::shared_ptr<report::Report> report = report::currentReport();
    if (!report)  // a fault of the program: the windows mail the report they have made
        throw AppError(AppError::InvalidCall, QStringLiteral("There is no report to send"));
    // The folder and the PDF in it are deleted when this object goes out of scope, so it has to
    // live until the sending has returned.
    QTemporaryDir folder;
    if (!folder.isValid())
        return mailNotSentText(QStringLiteral("The report cannot be written to the temporary folder %1: %2")
                                   .arg(QDir::tempPath(), folder.errorString()),
                               QStringLiteral("Free some space there (or let the program write there), then send it "
                                              "again."));
    const QString name = attachmentName(document);
    const QString path = folder.filePath(name);
    // Written with its progress and Cancel over the window, which a long report would freeze.
    if (!report::exportPdfWithProgress(QApplication::activeWindow(), *report, path))
        return mailNotSentText(QStringLiteral("The sending was cancelled."));  // the user's own Cancel

    const MailSettings settings = readMailSettings();
    net::MailMessage mail;
    mail.from = settings.sender;
    mail.to = net::splitAddresses(recipient);
    mail.subject = subject;
    mail.text = text;
    mail.attachments = {{path, name}};
    // Beside the windows, over the one the user works in, with its Cancel.
    const net::MailResult result = sendMailBeside(
        QApplication::activeWindow(), settings.server, mail,
        QStringLiteral("Sending %1 to %2").arg(name, mail.to.join(QStringLiteral(", "))));
    // A sending that did not succeed ends here with its error as the reason; only a good result
    // gives the empty answer that Send_ReportEmail takes as mailed.
    return result.ok ? QString() : mailNotSentText(result.error);
}

}  // namespace

frmSendEmail::frmSendEmail(QWidget* parent) : ui::Form(parent) {
    setObjectName(PromptName);
    setWindowTitle(QStringLiteral("Send Email"));
    setConfirmClose(false);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    setPalette(colours);

    auto* fields = new QFrame(this);
    ui::FieldRows rows(*fields, 1);
    // Send_ReportEmail finds the three boxes by their object names, txtTo, txtSubject and txtMsg;
    // under another name the search would give it a null pointer.
    txtTo = new QLineEdit(fields);
    txtTo->setObjectName(QStringLiteral("txtTo"));
    txtTo->setToolTip(QStringLiteral("Receipient Email Address"));
    rows.add(ui::fieldLabel(fields, QStringLiteral("To"), QStringLiteral("lblTo")), txtTo);
    txtSubject = new QLineEdit(fields);
    txtSubject->setObjectName(QStringLiteral("txtSubject"));
    txtSubject->setToolTip(QStringLiteral("Enter the Subject "));
    rows.add(ui::fieldLabel(fields, QStringLiteral("Subject"), QStringLiteral("Label1")), txtSubject);
    txtMsg = new QPlainTextEdit(fields);
    txtMsg->setObjectName(QStringLiteral("txtMsg"));
    txtMsg->setToolTip(QStringLiteral("Email Message"));
    txtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Otherwise Tab would be typed into the message and the tab order set below would stop at this
    // box.
    txtMsg->setTabChangesFocus(true);
    rows.add(ui::fieldLabel(fields, QStringLiteral("Message"), QStringLiteral("lblMsg")), txtMsg);

    cmbSendEmail = ui::commandButton(this, QStringLiteral("cmbSendEmail"), QStringLiteral("Send"));
    cmdCancel = ui::commandButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"));
    connect(cmbSendEmail, &QPushButton::clicked, this, &frmSendEmail::cmbSendEmail_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmSendEmail::cmdCancel_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {cmbSendEmail, cmdCancel}));
    setTabOrder(txtTo, txtSubject);
    setTabOrder(txtSubject, txtMsg);
    setTabOrder(txtMsg, cmbSendEmail);
    setTabOrder(cmbSendEmail, cmdCancel);
    setFixedSize(ui::twipsSize(6500, 4200, this));
}

bool frmSendEmail::previewKey(QKeyEvent* event) {
    // Only the bare keys are taken here; with a modifier, as in Alt+F4, the key goes on to the
    // base form. Returning true reports the key as used.
    if (event->modifiers() == Qt::NoModifier) {
        if (event->key() == Qt::Key_F4) {
            Handle(PromptName, QStringLiteral("Form_KeyDown"), OnFailure::LogOnly, [this] { closeWithoutAsking(); });
            return true;
        }
        if (event->key() == Qt::Key_Escape) {
            Handle(PromptName, QStringLiteral("Form_KeyDown"), OnFailure::LogOnly,
                   [this] { runtime::Terminate(true, *this); });
            return true;
        }
    }
    return ui::Form::previewKey(event);
}

void frmSendEmail::cmbSendEmail_Click() {
    Handle(PromptName, QStringLiteral("cmbSendEmail_Click"), OnFailure::LogOnly, [this] {
        // Tested while the prompt is still open, so the user can fill in the address and press
        // Send again. Only emptiness is checked, not the form of the address.
        if (txtTo->text().trimmed().isEmpty()) {
            Messages::show(QStringLiteral("Recipient Mail Address is Empty"), QStringLiteral("E-mail ID Alert"),
                           Messages::Icon::Information);
            txtTo->setFocus();
            return;
        }
        // Ends the modal wait in Send_ReportEmail with Accepted; the mailing itself happens there,
        // after the prompt's texts have been read.
        accept();
    });
}

void frmSendEmail::cmdCancel_Click() {
    Handle(PromptName, QStringLiteral("cmdCancel_Click"), OnFailure::LogOnly, [this] { closeWithoutAsking(); });
}

bool Send_ReportEmail(qint32 patientCode, QString& documentName, const QString& message) {
    // The name is the caller's own variable, so a blank one comes back to the caller as "Document"
    // too.
    if (documentName.trimmed().isEmpty())
        documentName = QStringLiteral("Document");
    const QString document = documentName;
    QString failure;
    bool mailed = false;
    Handle(QStringLiteral("Public_Dec"), QStringLiteral("Send_ReportEmail"), OnFailure::LogOnly, [&] {
        const QVariant email = runtime::dbConn().readValue(
            QStringLiteral("SELECT Email FROM Gen_Patient WHERE Patientcode = ?"), {patientCode});

        QPointer<frmSendEmail>& prompt = promptOfProcess();
        if (!prompt)
            prompt = new frmSendEmail;
        // Message and address are replaced at every call, while the subject is left as the last
        // Send had it.
        prompt->findChild<QPlainTextEdit*>(QStringLiteral("txtMsg"))->setPlainText(message);
        prompt->findChild<QLineEdit*>(QStringLiteral("txtTo"))->setText(email.toString().trimmed());
        // The prompt is reused, so an Accepted left from an earlier Send is cleared before the
        // window is shown again.
        prompt->setResult(0);
        const bool sent = ui::Modal::exec(*prompt) == QDialog::Accepted;
        // The texts are copied out before the branch below, which deletes the prompt and its boxes
        // when the user did not press Send.
        const QString recipient = prompt->findChild<QLineEdit*>(QStringLiteral("txtTo"))->text().trimmed();
        const QString subject = prompt->findChild<QLineEdit*>(QStringLiteral("txtSubject"))->text().trimmed();
        const QString text = prompt->findChild<QPlainTextEdit*>(QStringLiteral("txtMsg"))->toPlainText().trimmed();
        if (!sent) {
            // Closing the prompt discards its texts: the e-mail is cancelled.
            delete prompt.data();
            return;
        }
        // Hidden, not deleted, to keep the subject for the next call. It comes before sendReport,
        // which puts its progress windows over whichever window is active.
        prompt->hide();
        // Leaves failure empty, so the caller gets false and no box appears.
        if (recipient.isEmpty())
            return;

        try {
            failure = sendReport(document, recipient, subject, text);
            mailed = failure.isEmpty();
        } catch (...) {
            // The text is set before the exception goes on to Handle, so the box after the handler
            // can still tell the user what happened.
            failure = mailNotSentText(ErrorInfo::current().description, QStringLiteral("The error has been logged."));
            throw;
        }
    });
    // A cancelled prompt also returns false, but without a box, since failure was never set.
    if (!failure.isEmpty())
        Messages::show(failure, {}, Messages::Icon::Critical);
    return mailed;
}

// The cancel sentence is compared letter for letter with the one sendReport passes in, so both
// must change together; otherwise a user who cancelled would be advised to check the mail
// settings.
QString mailNotSentText(const QString& reason, const QString& whatToDo) {
    // The reason may come from an exception or the mail server, so it passes through
    // withoutSecrets before it reaches the screen.
    QString text = QStringLiteral("The e-mail was not sent.\n") + runtime::withoutSecrets(reason);
    // The user's own Cancel, in net::sendMail's words.
    if (reason == QLatin1String("The sending was cancelled."))
        return text;
    // The result has three parts, each on a new line: that nothing was sent, the reason and the
    // advice. An empty whatToDo selects the general advice.
    return text + QLatin1Char('\n')
        + (whatToDo.isEmpty() ? QStringLiteral("Check the mail server's details in the mail settings and the "
                                               "recipient's address, then send it again.")
                              : whatToDo);
}

}  // namespace tervian::printing
