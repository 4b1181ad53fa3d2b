/*
 * Tests the mailing of the current report through its prompt, and the e-mail composer, against
 * small mail servers run by the test itself. Each test stores the server's port in MAILSETTINGS,
 * drives the windows by their controls, and then looks at what the server received and which
 * messages the user saw. Modal windows are answered by a ScriptedModals callback, which has to
 * exist before the call that opens them. The current report and the login context are shared by
 * the whole program, so the fixture sets them for each test.
 */
#include "shared/printing/ReportEmail.h"
#include "shared/printing/frmEmail.h"

#include "FakePeers.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/ReportViewer.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/PdfPrinterStandIn.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTemporaryDir>

using namespace tervian;
namespace tt = tervian::testing;
using Answer = ui::Messages::Answer;

namespace {

// Holds the setup the mail tests share: a user, an empty current report, and helpers for the rows
// that the mailing reads.
class EmailTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        runtime::loginContext().UserCode = 1;
        // Send_ReportEmail is given no report and mails the current one, so there has to be one,
        // even if it is empty.
        report::setCurrentReport(std::make_shared<report::Report>());
    }
    void TearDown() override {
        // The report is held outside the fixture; letting go of it here keeps it from reaching the
        // next test.
        report::setCurrentReport(nullptr);
        tt::DatabaseTest::TearDown();
    }
    // The mail server row; a login's password goes into dbconfig.ini.
    void mailServer(int port, int security = 0, const QString& login = {}) {
        // The old row goes first, so a test can call this again with another port and still have
        // one row.
        db().exec("DELETE FROM MAILSETTINGS");
        db().exec("INSERT INTO MAILSETTINGS (SmtpHost, SmtpPort, SmtpSecurity, SmtpLogin, SmtpSender) "
                  "VALUES ('127.0.0.1', ?, ?, ?, 'lab@clinic.test')",
                  {port, security, login.isEmpty() ? QString("") : login});
        // The password is appended to the ini file and does not go into the table. A failed ASSERT
        // here leaves this helper, not the test that called it.
        if (!login.isEmpty()) {
            QFile ini(database().programFolder() + "/dbconfig.ini");
            ASSERT_TRUE(ini.open(QIODevice::Append));
            ini.write("[Mail]\nPASSWORD=m4il-secret\n");
        }
    }
    // The address is a QVariant so that a test can store NULL, a patient without an e-mail
    // address.
    void patient(qint32 code, const QVariant& email) {
        db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Email, Areacode, Occupationcode, "
                  "Father_SpouseOccupation, BloodGroupCode) VALUES (?, 'Asha', ?, NULL, NULL, NULL, NULL)",
                  {code, email});
    }
    // Counts the errors logged under a procedure's name; tests use it to show that a mail not sent
    // is not logged as an error.
    int logged(const char* procedure) {
        return db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE ModuleName = ?", {QString(procedure)}).toInt();
    }
    tt::ScriptedMessages messages;
};

// What the prompt showed when it opened.
struct Prompted {
    QString to, subject, message;
};

}  // namespace

// Sends four mails in a row to follow the subject from one prompt to the next. The first three
// prompts have it typed, offered and offered again; the third is cancelled, so the fourth starts
// empty.
TEST_F(EmailTest, TheReportArrivesAsAPdfWithRecipientSubjectAndText) {
    tt::FakeSmtpServer smtp;
    mailServer(smtp.port());
    // Stored with blanks around it; the prompt and the RCPT TO command below must both show it
    // trimmed.
    patient(7, "  asha@patient.test ");
    std::vector<Prompted> prompts;
    tt::ScriptedModals modals([&](QDialog& dialog) {
        tt::FormDriver form(dialog);
        // The texts are noted before anything is typed, so they are what the prompt itself
        // offered.
        prompts.push_back({form.text("txtTo"), form.text("txtSubject"),
                           form.find<QPlainTextEdit>("txtMsg").toPlainText()});
        // prompts has already grown by this prompt, so size 1 means the first one, and size 3
        // below the one that is cancelled.
        if (prompts.size() == 1)
            form.type("txtSubject", "Your invoice");
        form.click(prompts.size() == 3 ? "cmdCancel" : "cmbSendEmail");
        return dialog.result();
    });

    QString name = "INVOICE - 12";
    printing::Send_ReportEmail(7, name, "Dear Asha, invoice 12.");
    ASSERT_EQ(smtp.messages().size(), 1u) << messages.texts().join('|').toStdString();
    const std::string mail = smtp.messages()[0];
    EXPECT_TRUE(smtp.sawCommand("RCPT TO:<asha@patient.test>"));
    EXPECT_TRUE(smtp.sawCommand("MAIL FROM:<lab@clinic.test>"));
    EXPECT_NE(mail.find("Subject: Your invoice\r\n"), std::string::npos);
    EXPECT_NE(mail.find("Dear Asha, invoice 12."), std::string::npos);
    // The attachment takes its file name from the report's name with ".pdf" added, and its content
    // must begin as a PDF does.
    EXPECT_TRUE(tt::attachmentOf(mail, "INVOICE - 12.pdf").startsWith("%PDF"));
    EXPECT_TRUE(messages.shown().empty());

    // The next e-mail offers the subject again; a cancelled one sends nothing and
    // forgets it.
    QString second = "Result - 4";
    printing::Send_ReportEmail(7, second, "Result 4 is ready.");
    printing::Send_ReportEmail(7, second, "third");
    printing::Send_ReportEmail(7, second, "fourth");
    // Four prompts but three mails, as the last check counts: the cancelled one opened its prompt
    // and sent nothing.
    ASSERT_EQ(prompts.size(), 4u);
    EXPECT_EQ(prompts[0].to, "asha@patient.test");
    EXPECT_EQ(prompts[0].message, "Dear Asha, invoice 12.");
    EXPECT_EQ(prompts[1].subject, "Your invoice");
    EXPECT_EQ(prompts[1].message, "Result 4 is ready.");
    EXPECT_EQ(prompts[2].subject, "Your invoice");
    EXPECT_EQ(prompts[3].subject, "") << "closing the prompt discarded its texts";
    EXPECT_EQ(smtp.messages().size(), 3u) << "the cancelled one is missing";
}

// Names in the Indian scripts used to print as black bars, and then to lose their vowel
// signs and conjuncts as text: the mailed PDF gives every name back exactly, its fonts
// embedded, its page drawn as Qt draws it.
TEST_F(EmailTest, AReportWithNamesInTheIndianScriptsKeepsTheirTextInItsPdf) {
    tt::FakeSmtpServer smtp;
    mailServer(smtp.port());
    patient(7, "asha@patient.test");
    const QStringList names = tt::indianNames();
    // The report is made from a template holding the names and takes the place of the fixture's
    // empty one; it is kept here because the last check compares the PDF with it.
    auto report = std::make_shared<report::Report>(report::parseTemplate(tt::namesTemplate(names)));
    report::setCurrentReport(report);
    tt::ScriptedModals modals([](QDialog& dialog) {
        tt::FormDriver(dialog).click("cmbSendEmail");
        return dialog.result();
    });
    QString name = "Names";
    printing::Send_ReportEmail(7, name, "names");
    ASSERT_EQ(smtp.messages().size(), 1u) << messages.texts().join('|').toStdString();

    // The names are read back from a file, so the attachment is written into a folder that is
    // deleted at the end of the test.
    QTemporaryDir dir;
    QFile pdf(dir.filePath("names.pdf"));
    ASSERT_TRUE(pdf.open(QIODevice::WriteOnly));
    pdf.write(tt::attachmentOf(smtp.messages()[0], "Names.pdf"));
    pdf.close();
    tt::expectNamesReadBack(pdf.fileName(), names, *report);
}

// Both clicks on Send happen in one visit to the prompt: the first is refused, the second goes
// through after an address is typed.
TEST_F(EmailTest, AnEmptyRecipientKeepsThePromptOpenAndABlankNameBecomesDocument) {
    tt::FakeSmtpServer smtp;
    mailServer(smtp.port());
    // NULL as the address, which has to give an empty box.
    patient(8, QVariant());
    int tries = 0;
    tt::ScriptedModals modals([&](QDialog& dialog) {
        tt::FormDriver form(dialog);
        EXPECT_EQ(form.text("txtTo"), "");
        form.type("txtTo", "   ");
        form.click("cmbSendEmail");
        ++tries;
        EXPECT_TRUE(messages.saw("Recipient Mail Address is Empty"));
        EXPECT_EQ(messages.last().title, "E-mail ID Alert");
        // A result of 0 after the click means the refusal did not accept the dialog.
        EXPECT_EQ(dialog.result(), 0) << "still open";
        form.type("txtTo", "typed@patient.test");
        form.click("cmbSendEmail");
        return dialog.result();
    });
    QString name = "  ";
    printing::Send_ReportEmail(8, name, "");
    // One visit in all shows that the prompt stayed open and was not closed and opened anew.
    EXPECT_EQ(tries, 1);
    // The name is passed by reference, and the replacement for a blank one is written back to the
    // caller's variable.
    EXPECT_EQ(name, "Document");
    ASSERT_EQ(smtp.messages().size(), 1u);
    EXPECT_TRUE(tt::attachmentOf(smtp.messages()[0], "Document.pdf").startsWith("%PDF"));
    EXPECT_TRUE(smtp.sawCommand("RCPT TO:<typed@patient.test>"));
}

// A mail the server did not take used to be logged as a fault of the program, and told
// without what to do.
TEST_F(EmailTest, AReportThatCouldNotGoIsToldWithWhatToDoAndNotLogged) {
    tt::FakeSmtpServer plain;  // offers no STARTTLS
    patient(7, "asha@patient.test");
    // One case fails at the connection. The other reaches a server but cannot get the encryption
    // that the settings ask for.
    const struct {
        const char* name;
        int port, security;
    } cases[] = {
        {"refused port", tt::refusedPort(), 0},
        {"TLS required, not offered", plain.port(), 1},
    };
    tt::ScriptedModals modals([](QDialog& dialog) {
        tt::FormDriver(dialog).click("cmbSendEmail");
        return dialog.result();
    });
    for (const auto& c : cases) {
        // A login is set in both cases so that there is a password which a message or an
        // unencrypted connection could give away.
        mailServer(c.port, c.security, "lab");
        messages.clear();
        QString name = "Result - 1";
        printing::Send_ReportEmail(7, name, "text");
        ASSERT_EQ(messages.shown().size(), 1u) << c.name;
        // The message opens with the fact and ends with what to do; the reason between them
        // differs by case and is not checked.
        EXPECT_TRUE(messages.last().text.startsWith("The e-mail was not sent.")) << c.name;
        EXPECT_TRUE(messages.last().text.endsWith("\nCheck the mail server's details in the mail settings and the "
                                                  "recipient's address, then send it again."))
            << messages.last().text.toStdString();
        EXPECT_FALSE(messages.last().text.contains("m4il-secret"));
        EXPECT_EQ(logged("Send_ReportEmail"), 0) << c.name;
    }
    // Without the encryption asked for, the sending must stop before it logs in, so the server
    // never sees AUTH.
    EXPECT_FALSE(plain.sawCommand("AUTH")) << "the password stayed home";
    EXPECT_TRUE(plain.messages().empty());
}

// The progress window of a mail under way, wherever it opened, or nullptr.
static QDialog* mailProgress() {
    // Looks through all widgets of the program, as the progress window may have any parent. Hidden
    // ones are passed over, so a closed window does not count as a mail under way.
    for (QWidget* widget : QApplication::allWidgets())
        if (widget->objectName() == "dlgMailProgress" && widget->isVisible())
            return qobject_cast<QDialog*>(widget);
    return nullptr;
}

// A report mail and the composer's mail used to go on the window's thread: against a
// stalled server the program froze until the time-out. Each goes beside the window with
// its progress window, whose Cancel stops it; the mail is then told as not sent.
TEST_F(EmailTest, EveryMailGoesBesideTheWindowAndCancelStopsIt) {
    tt::SilentServer silent;
    mailServer(silent.port());
    patient(7, "asha@patient.test");
    tt::ScriptedModals modals([](QDialog& dialog) {
        tt::FormDriver(dialog).click("cmbSendEmail");
        return dialog.result();
    });
    // The windows' timer counts its ticks while the progress window is up, and Cancel is
    // pressed after the twentieth: a mail that held the window's thread would tick no more,
    // and only the server's time-out would end it. The ticks are counted from the progress
    // window on, so the time the report's PDF takes before the mail goes does not count.
    QStringList seen;
    int ticks = 0;
    bool cancelled = false;
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&] {
        QDialog* progress = mailProgress();
        // Ticks before the progress window opens do not count, and after the click nothing more is
        // done, so Cancel is pressed once for each mail.
        if (!progress || cancelled)
            return;
        // Twenty ticks of 10 ms make about 0.2 seconds of a window that is up and still reacting.
        if (++ticks < 20)
            return;
        cancelled = true;
        // The label is read before the click, since the click may take the window away.
        seen << progress->findChild<QLabel*>("lblProgress")->text();
        progress->findChild<QPushButton*>("cmdCancel")->click();
    });
    counter.start(10);
    QElapsedTimer took;
    took.start();
    QString name = "Result - 4";
    EXPECT_FALSE(printing::Send_ReportEmail(7, name, "Result 4 is ready."));
    EXPECT_LT(took.elapsed(), 5000) << "Cancel ends the wait, not the server's time-out";
    EXPECT_GE(ticks, 20) << "the windows kept running while the server said nothing";
    // Exactly one entry: one progress window, naming the file and the recipient.
    EXPECT_EQ(seen, QStringList{"Sending Result - 4.pdf to asha@patient.test"});
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "The e-mail was not sent.\nThe sending was cancelled.");
    EXPECT_EQ(mailProgress(), nullptr) << "the progress window is gone";

    // The composer's mail.
    printing::frmEmail form;
    form.show();
    tt::FormDriver driver(form);
    driver.type("txtMailFrom", "lab@clinic.test");
    // cmdSend is the box for the recipients, in spite of its name; the button that sends is
    // cmdSendMail.
    driver.type("cmdSend", "a@patient.test");
    driver.type("txtSubject", "Sheet");
    driver.find<QPlainTextEdit>("txtMessage").setPlainText("Text.");
    seen.clear();
    ticks = 0;
    // Reset so that the timer, which is still running, cancels this mail too; if it stayed true,
    // the callback would return at once and nothing would end the wait.
    cancelled = false;
    took.restart();
    driver.click("cmdSendMail");
    counter.stop();
    EXPECT_LT(took.elapsed(), 5000);
    EXPECT_EQ(seen, QStringList{"Sending the e-mail to a@patient.test"});
    // Two in all, since the list was not cleared: the second mail added exactly one message.
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.last().text, "The e-mail was not sent.\nThe sending was cancelled.");
}

// Each case leaves one more box filled than the one before, so the checks have to run in the order
// sender, recipient, subject, message. The second part takes the mail settings away.
TEST_F(EmailTest, ComposerChecksInOrder) {
    // A settings row has to exist so that its absence is not what gets reported; each case stops
    // at a check, so no connection is made to the port.
    mailServer(25);
    const struct {
        QString from, to, subject, message;
        QString shown, focus;
    } cases[] = {
        {"", "", "s", "m", "From address is empty", "txtMailFrom"},
        {"a@x.test", "  ", "s", "m", "To address is empty", "cmdSend"},
        {"a@x.test", "b@x.test", " ", "m", "Mail subject is empty", "txtSubject"},
        {"a@x.test", "b@x.test", "s", "\n ", "Mail body/message is empty", "txtMessage"},
    };
    for (const auto& c : cases) {
        printing::frmEmail form;
        // Shown because the focus is checked below.
        form.show();
        tt::FormDriver driver(form);
        driver.type("txtMailFrom", c.from);
        driver.type("cmdSend", c.to);
        driver.type("txtSubject", c.subject);
        driver.find<QPlainTextEdit>("txtMessage").setPlainText(c.message);
        messages.clear();
        driver.click("cmdSendMail");
        EXPECT_EQ(messages.texts(), QStringList{c.shown});
        // The focus goes to the box at fault, so the user can correct it at once.
        EXPECT_EQ(driver.focused()->objectName(), c.focus) << c.shown.toStdString();
    }

    // With no settings the window warns when it is activated, and refuses again at Send although
    // all the boxes are filled.
    db().exec("DELETE FROM MAILSETTINGS");
    printing::frmEmail form;
    tt::FormDriver driver(form);
    messages.clear();
    // This form is never shown, so its activation is called directly.
    form.Form_Activate();
    EXPECT_EQ(messages.texts(), QStringList{"Mailserver is not configured, pls use the configuration screen to "
                                            "update the mailserver details"});
    driver.type("txtMailFrom", "a@x.test");
    driver.type("cmdSend", "b@x.test");
    driver.type("txtSubject", "s");
    driver.find<QPlainTextEdit>("txtMessage").setPlainText("m");
    messages.clear();
    driver.click("cmdSendMail");
    EXPECT_EQ(messages.texts(), QStringList{"Mail server is not configured, pls use the configuration screen to "
                                            "update the mail server details"});
    // Four forms from the cases and the one opened without settings make five; the refused sends
    // add nothing to the count.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmEmail' AND UserAction = 1").toInt(),
              5)
        << "every opening is recorded";
}

// One form sends twice, first with a file and then without, and last meets a server that refuses
// the connection.
TEST_F(EmailTest, ComposerSendsWithAndWithoutAnAttachment) {
    tt::FakeSmtpServer smtp;
    mailServer(smtp.port());
    QTemporaryDir folder;
    const QString path = folder.filePath("result-sheet.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4 sheet");
    file.close();

    printing::frmEmail form;
    tt::FormDriver driver(form);
    tt::ScriptedModals modals([&](QDialog& dialog) {
        // The cast to a reference throws if the window is not Qt's own file dialog, so another
        // kind of window cannot pass unnoticed.
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        files.selectFile(path);
        return int(QDialog::Accepted);
    });
    driver.click("cmdAttach");
    EXPECT_EQ(driver.text("txtAttach"), path);
    driver.type("txtMailFrom", "lab@clinic.test");
    // Two addresses in one box, parted by a comma; the check for the second one's RCPT TO below
    // shows that the box was split.
    driver.type("cmdSend", "a@patient.test, b@patient.test");
    driver.type("txtSubject", "Sheet");
    driver.find<QPlainTextEdit>("txtMessage").setPlainText("Attached.");
    driver.find<QPlainTextEdit>("txtComments").setPlainText("private note");
    // F5 sends here, as the button cmdSendMail does further down.
    driver.press(Qt::Key_F5);
    ASSERT_EQ(smtp.messages().size(), 1u) << messages.texts().join('|').toStdString();
    EXPECT_EQ(tt::attachmentOf(smtp.messages()[0], "result-sheet.pdf"), "%PDF-1.4 sheet");
    // The comments are for the sender's side and must appear nowhere in the mail.
    EXPECT_EQ(smtp.messages()[0].find("private note"), std::string::npos);
    EXPECT_TRUE(smtp.sawCommand("RCPT TO:<b@patient.test>"));

    // New empties everything but the attachment; without one the mail goes all the same.
    driver.press(Qt::Key_F3);
    for (const char* box : {"txtMailFrom", "cmdSend", "txtSubject"})
        EXPECT_TRUE(driver.text(box).isEmpty()) << box;
    EXPECT_TRUE(driver.find<QPlainTextEdit>("txtMessage").toPlainText().isEmpty());
    EXPECT_EQ(driver.text("txtAttach"), path);
    // F3 left the path in place, so it is cleared by hand to get a mail without a file.
    driver.find<QLineEdit>("txtAttach").clear();
    driver.type("txtMailFrom", "lab@clinic.test");
    driver.type("cmdSend", "a@patient.test");
    driver.type("txtSubject", "No file");
    driver.find<QPlainTextEdit>("txtMessage").setPlainText("Just text.");
    driver.click("cmdSendMail");
    ASSERT_EQ(smtp.messages().size(), 2u) << messages.texts().join('|').toStdString();
    // No file name anywhere in the mail means that it has no attachment part.
    EXPECT_EQ(smtp.messages()[1].find("filename="), std::string::npos);
    EXPECT_TRUE(messages.shown().empty());

    // A mail the server never took is told with what to do; it is no fault of the program.
    mailServer(tt::refusedPort());
    driver.click("cmdSendMail");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith("The e-mail was not sent."));
    EXPECT_TRUE(messages.last().text.endsWith("then send it again.")) << messages.last().text.toStdString();
    EXPECT_EQ(logged("fnSendEmail"), 0);
}

// Text typed but not sent does not hold the window back: both keys must close it with no question
// asked.
TEST_F(EmailTest, ComposerClosesAtOnceOnEscAndF4) {
    // With the settings row there, opening the window gives no warning, which the check for no
    // messages would otherwise count.
    mailServer(25);
    for (const int key : {Qt::Key_Escape, Qt::Key_F4}) {
        printing::frmEmail form;
        form.show();
        tt::FormDriver driver(form);
        driver.type("txtSubject", "unsent");
        driver.press(key);
        EXPECT_FALSE(form.isVisible());
        EXPECT_TRUE(messages.shown().empty());
    }
}
