// The message-template and SMS-settings windows, driven by their controls.
#include "shared/printing/frmCommMaster.h"
#include "shared/printing/frmSMSSettings.h"

#include "FakeGateway.h"
#include "libraries/quillpost/clsQuillpost.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTextCursor>

using namespace tervian;
namespace tt = tervian::testing;
using Icon = ui::Messages::Icon;

namespace {

// Gives each test its own database setup, user 1 as the one logged in, and a recorder for the
// messages the windows show.
class CommunicationFormsTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        runtime::loginContext().UserCode = 1;
    }
    void TearDown() override {
        // The gateway address is held outside the windows and the database, so it would carry over
        // into the next test if it were not emptied here.
        quillpost::setGatewayAddress({});
        tt::DatabaseTest::TearDown();
    }
    QVariant stored(int code, int type) {
        return db().scalar("SELECT ComText FROM COMMASTER WHERE ComCode = ? AND ComType = ?", {code, type});
    }
    // Qt sends activated for a user's choice and not for setCurrentIndex, so the signal is emitted
    // by hand; without it the form would not react as it does to a click.
    void choose(tt::FormDriver& driver, const char* combo, int index) {
        auto& box = driver.find<QComboBox>(combo);
        box.setCurrentIndex(index);
        emit box.activated(index);
    }
    tt::ScriptedMessages messages;
};

// Follows one template from the first save to the second: the first adds a row, the second changes
// it, and the mail text stored beside it for the same purpose stays as it was.
TEST_F(CommunicationFormsTest, TemplatesAreInsertedOnceAndUpdatedAfter) {
    TERVIAN_REQUIRE_ENGINE();
    // A row of type 2 for purpose 5 is there beforehand, so the test can tell whether saving type
    // 1 touches it.
    db().exec("INSERT INTO COMMASTER (ComCode, ComType, ComText) VALUES (5, 2, 'Mail of the reminder')");
    printing::frmCommMaster form;
    tt::FormDriver driver(form);
    auto& text = driver.find<QPlainTextEdit>("txtMessageText");
    auto& fields = driver.find<QComboBox>("cmbFieldDetails");
    EXPECT_EQ(driver.find<QComboBox>("cmbMessageFor").currentText(), "Discharge Summary");
    EXPECT_EQ(fields.count(), 7);
    EXPECT_TRUE(text.toPlainText().isEmpty());

    // The item at index 4 belongs to ComCode 5, as the stored row shows once the type is changed
    // as well.
    choose(driver, "cmbMessageFor", 4);  // Appointment Remainder
    EXPECT_EQ(fields.currentText(), "AppNo");
    EXPECT_TRUE(text.toPlainText().isEmpty()) << "refilling the captions inserts none";
    choose(driver, "cmbMessageType", 1);
    EXPECT_EQ(text.toPlainText(), "Mail of the reminder");
    EXPECT_EQ(fields.count(), 5) << "the type keeps the captions";
    // Back to the first type, so that the saves below go to type 1 and not over the mail text.
    choose(driver, "cmbMessageType", 0);

    // A caption replaces the selection, or goes in at the caret.
    text.setPlainText("Dear NAME, see DOCTOR");
    // In "Dear NAME, see DOCTOR" the word NAME covers positions 5 to 8; the anchor at 5 and the
    // position 9 select exactly that.
    QTextCursor cursor = text.textCursor();
    cursor.setPosition(5);
    cursor.setPosition(9, QTextCursor::KeepAnchor);
    text.setTextCursor(cursor);
    choose(driver, "cmbFieldDetails", 3);
    // The cursor is taken afresh and DOCTOR is searched for again, because putting "<Patient
    // Name>" for NAME made the text ten characters longer.
    cursor = text.textCursor();
    cursor.setPosition(int(text.toPlainText().indexOf("DOCTOR")));
    cursor.setPosition(int(text.toPlainText().size()), QTextCursor::KeepAnchor);
    text.setTextCursor(cursor);
    choose(driver, "cmbFieldDetails", 4);
    EXPECT_EQ(text.toPlainText(), "Dear <Patient Name>, see <Doctor Name>");

    // Spaces at both ends, a line break and both kinds of quotation mark: the ends are trimmed in
    // the stored text, the rest must come back unchanged.
    text.setPlainText("  Dear <Patient Name>,\nit's \"today\"  ");
    driver.click("cmdUpdate");
    EXPECT_EQ(messages.last().text, "Updated Successfully");
    EXPECT_EQ(messages.last().title, "COM TEXT MASTER");
    EXPECT_EQ(stored(5, 1).toString(), "Dear <Patient Name>,\nit's \"today\"");
    EXPECT_EQ(text.toPlainText(), "  Dear <Patient Name>,\nit's \"today\"  ") << "the box keeps what was typed";
    text.setPlainText("Second <AppDate>");
    driver.click("cmdUpdate");
    EXPECT_EQ(stored(5, 1).toString(), "Second <AppDate>");
    // Two rows are the mail text and one SMS text, so the second save made no third.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM COMMASTER").toInt(), 2);
    EXPECT_EQ(stored(5, 2).toString(), "Mail of the reminder");
}

// Checks the rule for placeholders by itself first, then through the window, where a refusal must
// name its reason and store nothing.
TEST_F(CommunicationFormsTest, OpenedPlaceholdersAndEmptyTextsAreRefused) {
    TERVIAN_REQUIRE_ENGINE();
    const struct {
        // A "<" needs a ">" somewhere after it. A ">" alone passes, "<<A>" passes because one ">"
        // follows both openings, and "<A> <" fails on its last character.
        const char* text;
        bool passes;
    } checks[] = {
        {"<A> and <B>", true}, {"ends in <A", false}, {"a > b", true}, {"<<A>", true}, {"<A> <", false}, {"", true},
    };
    for (const auto& c : checks)
        EXPECT_EQ(printing::frmCommMaster::Data_Check(c.text), c.passes) << c.text;

    printing::frmCommMaster form;
    tt::FormDriver driver(form);
    auto& text = driver.find<QPlainTextEdit>("txtMessageText");
    // Blanks and a line break alone count as no message.
    text.setPlainText("   \n  ");
    driver.click("cmdUpdate");
    EXPECT_EQ(messages.last().text, "No Message to update");
    EXPECT_EQ(messages.last().icon, Icon::Critical);
    text.setPlainText("Dear <Patient Name");
    driver.click("cmdUpdate");
    EXPECT_EQ(messages.last().text, "Error on Adding Fileds");
    EXPECT_EQ(messages.last().icon, Icon::Information);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM COMMASTER").toInt(), 0);
}

// Takes the settings window through a balance query before saving, a first save, a second save and
// a table with two rows, and ends with a close that is refused.
TEST_F(CommunicationFormsTest, SmsSettingsKeepOneRowAndTheRunningAccount) {
    TERVIAN_REQUIRE_ENGINE();
    tt::FakeGateway gateway;
    gateway.setReply("Balance: 120");
    // An account unlike the one typed below, so the request shows which of the two was used.
    runtime::loginContext().SMSUserName = "held";
    runtime::loginContext().SMSPassword = "heldpw";
    {
        printing::frmSMSSettings form;
        tt::FormDriver driver(form);
        QLineEdit& password = driver.find<QLineEdit>("txtSMSPassword");
        EXPECT_EQ(password.echoMode(), QLineEdit::Password);
        EXPECT_EQ(password.style()->styleHint(QStyle::SH_LineEdit_PasswordCharacter, nullptr, &password), '*')
            << "each character shows as a star";
        driver.type("txtSMSGatewayName", " Bulk SMS ");
        driver.type("txtSMSGatewayAddress", gateway.address());
        driver.type("txtSMSUserName", " clinic&");
        driver.type("txtSMSPassword", "s3cret ");
        driver.type("txtSMSSenderID", "CLNC");
        // In the request's body "&" parts the fields, as in "User=held&PASSWD=heldpw", so one
        // inside a user name would split it.
        EXPECT_EQ(driver.text("txtSMSUserName"), " clinic") << "a typed & is dropped";

        // The balance asks for the account in use, not the unsaved boxes.
        quillpost::setGatewayAddress(gateway.address());
        driver.click("cmdBalance");
        EXPECT_EQ(messages.last().text, "Balance: 120");
        EXPECT_EQ(messages.last().icon, Icon::None);
        EXPECT_EQ(gateway.requests().back().body, "User=held&PASSWD=heldpw");
        // Emptied again, so the address found after the save can have come just from the save.
        quillpost::setGatewayAddress({});

        // F10 saves like the button. The first save finds no row and reports "Saved"; the second
        // finds one and reports "Updated".
        driver.press(Qt::Key_F10);
        EXPECT_EQ(messages.last().text, "SMS Settings Saved successfully");
        driver.click("cmdSave");
        EXPECT_EQ(messages.last().text, "SMS Settings Updated  Successfully");
        driver.click("cmdBalance");
        // After the save the account in use is the new one, without the blanks typed around it.
        EXPECT_EQ(gateway.requests().back().body, "User=clinic&PASSWD=s3cret");
    }
    EXPECT_EQ(runtime::loginContext().SMSSenderID, "CLNC");
    EXPECT_EQ(quillpost::gatewayAddress(), gateway.address());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SMSSETTINGS").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT SMSGatewayName || '|' || SMSUserName || '|' || SMSPassword FROM SMSSETTINGS")
                  .toString(),
              "Bulk SMS|clinic|s3cret");

    // Two rows: the first is shown and a save writes both.
    db().exec("INSERT INTO SMSSETTINGS (SMSGatewayName, SMSUserName, SMSPassword, SMSSenderID) "
              "VALUES ('second', 'x', 'y', 'z')");
    printing::frmSMSSettings form;
    tt::FormDriver driver(form);
    EXPECT_EQ(driver.text("txtSMSGatewayName"), "Bulk SMS");
    driver.type("txtSMSSenderID", "NEW");
    driver.click("cmdSave");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM SMSSETTINGS WHERE SMSSenderID = 'NEW'").toInt(), 2);

    // Esc asks; No keeps the form and its texts.
    form.show();
    // The answer is set before Esc is pressed, because the question is asked and answered within
    // that key press.
    messages.answer(ui::Messages::Answer::No);
    driver.press(Qt::Key_Escape);
    EXPECT_EQ(messages.last().text, "Are you sure to Exit");
    EXPECT_TRUE(form.isVisible());
    // Nothing in the whole test, refused close included, may have been logged as an error.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
}

}  // namespace
