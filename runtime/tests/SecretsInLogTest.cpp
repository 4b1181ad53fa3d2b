/*
 * Sends known secrets and failing statements through the error handling and checks what reaches
 * ERRENTRY, the text for unhandled errors and the shown messages. The secrets come from two
 * places, the login context and those handed to db::secrets::remember, and both have to be masked
 * in the same text. The last test needs no database: it works on the process environment alone.
 */
#include "platform/db/DbError.h"
#include "runtime/Errors.h"
#include "runtime/FirstStart.h"
#include "runtime/LoginContext.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::runtime;
using tervian::testing::ScriptedMessages;

namespace {

class SecretsInLogTest : public tervian::testing::DatabaseTest {
protected:
    void TearDown() override {
        // Remembered secrets do not belong to the fixture and would outlive the test, masking a
        // "580" in a later test's text.
        db::secrets::forgetAll();
        DatabaseTest::TearDown();
    }
    // The query picks no particular row, so it suits a test that has logged a single entry.
    QString logged() { return db().scalar("SELECT ErrDescription FROM ERRENTRY").toString(); }
    ScriptedMessages messages;
};

}  // namespace

// Only passwords of three characters or more used to be masked, and only two of them.
TEST_F(SecretsInLogTest, EverySecretIsMaskedWhateverItsLength) {
    loginContext().DbPassword = "q7";
    loginContext().SMSPassword = "z";
    db::secrets::remember("580");          // the backup password, as backupPassword() read it
    db::secrets::remember("MailSecret1");  // the mail password
    // 15803 contains 580 and zone begins with z, yet both must come through: a secret is masked
    // where it stands alone, not inside a longer word.
    const QString text = "login q7 refused; gateway z; backup 580; smtp MailSecret1; bill 15803 zone";
    Log_Error("frmBackup", "cmdBackup_Click", {5, text, "TervianOP"});
    const QString expected = "login **** refused; gateway ****; backup ****; smtp ****; bill 15803 zone";
    EXPECT_EQ(logged(), expected);
    EXPECT_EQ(unhandledErrorText(text), "UnHandled Error Occured\r\n" + expected);
}

// Engine texts used to carry the values of the failing statement into ERRENTRY and onto
// the screen.
TEST_F(SecretsInLogTest, EngineFailureIsLoggedWithoutTheValuesOrTheStatement) {
    db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'KERALA')");
    const auto save = [&](const QVariant& code) {
        return Handle("frmState", "btnSave_Click", OnFailure::Tell, [&] {
            db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {code, "RAMESH 9876543210"});
        });
    };
    EXPECT_FALSE(save(1));                    // the key again
    EXPECT_FALSE(save(QString("RAMESH")));    // no number where one belongs (PostgreSQL)
    for (QSqlQuery q = db().exec("SELECT ErrDescription FROM ERRENTRY"); q.next();) {
        const QString text = q.value(0).toString();
        EXPECT_FALSE(text.contains("RAMESH")) << text.toStdString();
        EXPECT_FALSE(text.contains("9876543210")) << text.toStdString();
        EXPECT_FALSE(text.contains("INSERT")) << text.toStdString();
        // PostgreSQL words a duplicate key as "Key (column)=(1) already exists", so the code
        // itself would show in this form.
        EXPECT_FALSE(text.contains("=(1)")) << text.toStdString();
    }
    for (const auto& shown : messages.shown())
        EXPECT_FALSE(shown.text.contains("RAMESH")) << shown.text.toStdString();
    EXPECT_GE(messages.shown().size(), 1u);
}

TEST(FirstStartEnvironment, AdministratorPasswordLeavesTheEnvironmentWhenTaken) {
    qputenv("TERVIAN_ADMIN_PASSWORD", "Adm1n!pw");
    EXPECT_EQ(takeAdministratorPasswordFromEnvironment(), "Adm1n!pw");
    EXPECT_FALSE(qEnvironmentVariableIsSet("TERVIAN_ADMIN_PASSWORD"));
    // The first call removed the variable, so a second one finds nothing and answers with an empty
    // text.
    EXPECT_EQ(takeAdministratorPasswordFromEnvironment(), "");
}
