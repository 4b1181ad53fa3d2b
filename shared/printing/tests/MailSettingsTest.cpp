// The mail server window, driven by its controls.
#include "shared/printing/frmMailSettings.h"

#include "FakePeers.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

using namespace tervian;
namespace tt = tervian::testing;
using Icon = ui::Messages::Icon;

namespace {

class MailSettingsTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        runtime::loginContext().UserCode = 1;
    }
    // Appending keeps the settings already in the file. A failed ASSERT here leaves only this
    // helper, so the calling test would carry on without a password.
    void machinePassword(const QByteArray& password) {
        QFile ini(database().programFolder() + "/dbconfig.ini");
        ASSERT_TRUE(ini.open(QIODevice::Append));
        ini.write("[Mail]\nPASSWORD=" + password + "\n");
    }
    // A plain server on the loopback, as the boxes name it.
    static void typeServer(tt::FormDriver& driver, int port) {
        driver.type("txtSmtpHost", "127.0.0.1");
        driver.type("txtSmtpPort", QString::number(port));
        // A fresh form stands on STARTTLS, so the plain choice at index 0 has to be picked
        // explicitly.
        driver.find<QComboBox>("cboSmtpSecurity").setCurrentIndex(0);
        driver.type("txtSmtpSender", "lab@clinic.test");
    }
    QString stored() {
        // Joining the columns lets one comparison cover the whole row. There is no WHERE, so the
        // result is only meaningful while the table holds a single row.
        return db().scalar("SELECT SmtpHost || '|' || SmtpPort || '|' || SmtpSecurity || '|' || SmtpLogin || '|' || "
                           "SmtpSender FROM MAILSETTINGS")
            .toString();
    }
    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(MailSettingsTest, TheOneRowIsSavedWithRightThreeAndThePasswordStaysOnTheMachine) {
    TERVIAN_REQUIRE_ENGINE();
    {
        // The inner scope destroys this form before the second one opens, so the values the second
        // shows cannot be left over from these boxes.
        printing::frmMailSettings form;
        tt::FormDriver driver(form);
        EXPECT_EQ(driver.find<QComboBox>("cboSmtpSecurity").currentText(), "STARTTLS");
        EXPECT_TRUE(driver.find<QLabel>("lblPassword").text().contains("dbconfig.ini"));
        EXPECT_FALSE(driver.has("txtSmtpPassword")) << "no password box: it is no part of the database";

        // The blanks around the host are deliberate: the stored row is expected without them.
        driver.type("txtSmtpHost", " mail.clinic.test ");
        driver.type("txtSmtpPort", "587");
        driver.type("txtSmtpLogin", "clinic");
        driver.type("txtSmtpSender", "Ward Three <ward3@clinic.test>");

        // The user changes while the form is already open, so the refusal shows that the right is
        // checked at saving, not just at opening.
        runtime::loginContext().UserCode = 2;  // no rights of this window
        driver.press(Qt::Key_F10);
        EXPECT_EQ(messages.last().text, runtime::AccessDenied);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MAILSETTINGS").toInt(), 0);
        // DataUpdate alone is enough even for the first save, which has no row to update yet.
        db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataUpdate) VALUES (2, 'frmMailSettings', 1)");
        driver.press(Qt::Key_F10);
        EXPECT_EQ(messages.last().text, "Mail Settings Saved successfully");

        // Index 2 is stored as the number 2 and comes back as "TLS". This second save must change
        // the existing row, hence the other message and the count of 1.
        driver.find<QComboBox>("cboSmtpSecurity").setCurrentIndex(2);
        driver.click("cmdSave");
        EXPECT_EQ(messages.last().text, "Mail Settings Updated successfully");
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MAILSETTINGS").toInt(), 1);
    EXPECT_EQ(stored(), "mail.clinic.test|587|2|clinic|Ward Three <ward3@clinic.test>");

    // What cannot be used is refused with the box to mend, and nothing changes.
    printing::frmMailSettings form;
    tt::FormDriver driver(form);
    EXPECT_EQ(driver.text("txtSmtpHost"), "mail.clinic.test");
    EXPECT_EQ(driver.find<QComboBox>("cboSmtpSecurity").currentText(), "TLS");
    const struct {
        const char* box;
        QString text, message;
    } refusals[] = {
        {"txtSmtpHost", "  ", "Enter the mail server"},
        {"txtSmtpSender", "a@x.test, b@y.test", "Enter one sender address"},
        {"txtSmtpSender", "nobody", "Enter one sender address"},
    };
    for (const auto& r : refusals) {
        // Putting the old text back leaves one bad box per case, so each refusal can only come
        // from the box under test.
        const QString before = driver.text(r.box);
        driver.type(r.box, r.text);
        driver.click("cmdSave");
        EXPECT_EQ(messages.last().text, r.message) << r.box;
        EXPECT_EQ(driver.focused()->objectName(), r.box);
        driver.type(r.box, before);
    }
    EXPECT_EQ(stored(), "mail.clinic.test|587|2|clinic|Ward Three <ward3@clinic.test>");
}

TEST_F(MailSettingsTest, TheTestMessageGoesThroughTheShownServerAndReportsItsAnswer) {
    TERVIAN_REQUIRE_ENGINE();
    tt::FakeSmtpServer smtp;
    machinePassword("m4il-secret");
    printing::frmMailSettings form;
    tt::FormDriver driver(form);
    typeServer(driver, smtp.port());
    driver.type("txtSmtpLogin", "clinic");

    // With no recipient the refusal comes before any SMTP command is sent.
    driver.click("cmdTest");
    EXPECT_EQ(messages.last().text, "Enter the address the test message goes to");
    EXPECT_TRUE(smtp.commands().empty());

    // The comma sits inside a quoted display name, so this is still one recipient, and only the
    // bare address goes into RCPT TO.
    driver.type("txtTestTo", "\"Admin, Office\" <office@clinic.test>");
    driver.click("cmdTest");
    EXPECT_EQ(messages.last().text, "The test message was sent.\nThe server answered: 250 queued");
    EXPECT_EQ(messages.last().icon, Icon::Information);
    EXPECT_TRUE(smtp.sawCommand("AUTH PLAIN")) << "the machine's password was used";
    EXPECT_TRUE(smtp.sawCommand("RCPT TO:<office@clinic.test>"));
    ASSERT_EQ(smtp.messages().size(), 1u);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM MAILSETTINGS").toInt(), 0) << "a test saves nothing";

    // The failure text is passed on to the user, so it is also checked for the password.
    driver.type("txtSmtpPort", QString::number(tt::refusedPort()));
    driver.click("cmdTest");
    EXPECT_TRUE(messages.last().text.startsWith("The test message was not sent.\n")) << messages.last().text.toStdString();
    EXPECT_FALSE(messages.last().text.contains("m4il-secret"));
    EXPECT_EQ(messages.last().icon, Icon::Critical);
}

// A stalled server used to freeze the window until its time-out: the test message goes
// beside it, and Cancel gives the window back.
TEST_F(MailSettingsTest, TheTestMessageGoesBesideTheWindowAndCancelStopsIt) {
    TERVIAN_REQUIRE_ENGINE();
    tt::SilentServer silent;
    printing::frmMailSettings form;
    form.show();
    tt::FormDriver driver(form);
    typeServer(driver, silent.port());
    driver.type("txtTestTo", "office@clinic.test");

    // Timers of the form's thread keep running while the server says nothing: one counts,
    // one reads the progress window and presses its Cancel.
    int ticks = 0;
    QTimer counter;
    QObject::connect(&counter, &QTimer::timeout, [&] { ++ticks; });
    counter.start(10);
    QStringList seen;
    // This must be scheduled before the click, which returns only once the sending has ended. A
    // failed ASSERT leaves just the lambda, so Cancel would then not be pressed.
    QTimer::singleShot(300, &form, [&] {
        auto* progress = form.findChild<QDialog*>("dlgMailProgress");
        ASSERT_TRUE(progress && progress->isVisible());
        EXPECT_EQ(progress->windowModality(), Qt::WindowModal);
        auto* label = progress->findChild<QLabel*>("lblProgress");
        seen << label->text();
        progress->findChild<QPushButton*>("cmdCancel")->click();
        // Read straight after the click, so the label has to change at once, without waiting for
        // the sending to stop.
        seen << label->text();
    });
    QElapsedTimer took;
    took.start();
    driver.click("cmdTest");
    counter.stop();

    EXPECT_LT(took.elapsed(), 5000) << "Cancel ends the wait, not the server's time-out";
    // About 30 ticks of 10 ms fit before Cancel at 300 ms; asking for 20 leaves room for a slow
    // machine.
    EXPECT_GE(ticks, 20) << "the window kept running while the server said nothing";
    EXPECT_EQ(seen, (QStringList{"Sending the test message to office@clinic.test", "Stopping the sending"}));
    EXPECT_EQ(messages.last().text, "The test message was not sent.\nThe sending was cancelled.");
    EXPECT_EQ(messages.last().icon, Icon::Critical);
    EXPECT_FALSE(form.findChild<QDialog*>("dlgMailProgress")) << "the progress window is gone";
}
