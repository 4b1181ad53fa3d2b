/*
 * Drives the registration form as a user would, with texts meant to upset it, and checks the
 * outcome in the database. The fixture plants recognisable secrets, offers a paste through the
 * real clipboard and collects the messages the form shows. One test pastes each text and saves;
 * the other sets control characters directly and expects a refusal. Both end by checking that the
 * error log stayed empty.
 */
#include "RegistrationFixture.h"

#include "shared/registration/FrmRegistration.h"
#include "testing/FormDriver.h"
#include "testing/HostileInput.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>

using namespace tervian;
using namespace tervian::registration;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedMessages;

namespace {

class HostileRegistrationTest : public registration::testing::RegistrationTest {
protected:
    void SetUp() override {
        RegistrationTest::SetUp();
        // A skip inside the base SetUp returns only from that function, so without this test the
        // lines below would still run.
        if (IsSkipped())
            return;
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.DbPassword = "dbPw7";
        ctx.SMSPassword = "s1";
        db().exec("INSERT INTO SETTINGS (BackupPassword) VALUES ('bk9')");
    }
    static void paste(FormDriver& d, const QString& field, const QString& text) {
        auto& edit = d.find<QLineEdit>(field);
        d.focus(field);
        // Pasting inserts at the cursor, so earlier text would otherwise mix with the new.
        edit.clear();
        QApplication::clipboard()->setText(text);
        edit.paste();
    }
    // Nothing of a statement, of the values or of a secret in the error log.
    void expectCleanLog() {
        EXPECT_EQ(rows("ERRENTRY"), 0);
        // Finds no rows when the count above holds; after a failure it shows which text leaked.
        for (QSqlQuery q = db().exec("SELECT ErrDescription FROM ERRENTRY"); q.next();) {
            const QString text = q.value(0).toString();
            // The password pieces are those SetUp planted; RAM begins the name the control
            // character test enters.
            for (const char* piece : {"INSERT", "UPDATE", "dbPw7", "bk9", "RAM"})
                EXPECT_FALSE(text.contains(piece)) << text.toStdString();
        }
    }
    ScriptedMessages messages;
};

}  // namespace

// Each hostile text, pasted as a name and an address, is stored as the field shows it
// or refused with a message; no engine error, on either engine.
TEST_F(HostileRegistrationTest, EveryHostileTextIsStoredAsShownOrRefused) {
    TERVIAN_REQUIRE_ENGINE();
    for (const auto& hostile : tervian::testing::hostileTexts()) {
        SCOPED_TRACE(hostile.what);
        setRegistrationMode(false, false, false);
        auto form = std::make_unique<FrmRegistration>();
        FormDriver d(*form);
        // A refusal left from an earlier text would otherwise satisfy this round's check for a
        // message.
        messages.clear();
        paste(d, "TxtFirstName", hostile.text);
        paste(d, "txtStreet", hostile.text);
        d.type("TxtAge", "30");
        d.focus("CboMarital");
        const QString shownName = d.text("TxtFirstName");
        const QString shownStreet = d.text("txtStreet");
        EXPECT_FALSE(shownName.contains(QChar(0)) || shownName.contains('\t') || shownName.contains('\n'));
        const int before = rows("Gen_Patient");
        d.click("btnSave");
        for (const QString& text : messages.texts())
            EXPECT_FALSE(text.startsWith("UnHandled Error")) << text.toStdString();
        if (rows("Gen_Patient") == before + 1) {
            // Patients stored in earlier rounds stay, so codes run on from 1: with two rows before
            // the save, the new one is looked up as patient 3.
            const QVariantMap p = row("SELECT Patientname, Street FROM Gen_Patient WHERE Patientcode = ?", {before + 1});
            EXPECT_EQ(p.value("patientname").toString(), shownName.trimmed().toUpper());
            EXPECT_EQ(p.value("street").toString(), shownStreet.trimmed());
        } else {
            EXPECT_EQ(rows("Gen_Patient"), before);
            EXPECT_FALSE(messages.texts().isEmpty()) << "refused without a word";
        }
    }
    expectCleanLog();
}

// A control character that code put into a field is refused before any statement runs.
TEST_F(HostileRegistrationTest, ControlCharacterSetByCodeIsRefusedBeforeTheSave) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = std::make_unique<FrmRegistration>();
    FormDriver d(*form);
    d.type("TxtAge", "30");
    // The null character is joined as a QChar, giving seven characters that do not end at RAM.
    for (const QString& text : {QStringLiteral("RAM\tESH"), QStringLiteral("RAM") + QChar(0) + QStringLiteral("ESH")}) {
        messages.clear();
        d.find<QLineEdit>("TxtFirstName").setText(text);
        d.click("btnSave");
        // Stops the test here, since first() below needs a list that is not empty.
        ASSERT_FALSE(messages.texts().isEmpty());
        EXPECT_TRUE(messages.texts().first().contains("control character")) << messages.texts().first().toStdString();
        EXPECT_EQ(rows("Gen_Patient"), 0);
    }
    expectCleanLog();
}
