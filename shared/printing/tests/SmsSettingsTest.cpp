/*
 * Checks how the SMS and mail settings stored in the database reach the login context, the gateway
 * client and the callers. Each test writes a settings row, calls the reader and compares what
 * changed, and also what had to stay. The SMS readers return nothing and work on shared state, so
 * their tests first set known values there and count the rows in the error log. Templates and mail
 * settings come back as return values and are compared directly.
 */
#include "shared/printing/SmsSettings.h"

#include "libraries/quillpost/clsQuillpost.h"
#include "runtime/LoginContext.h"
#include "shared/printing/MailSettings.h"

#include <QFile>
#include "testing/TestDatabase.h"

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

class SmsSettingsTest : public tt::DatabaseTest {
protected:
    // Counts only the rows logged under the given procedure name, so an entry from other code
    // cannot upset the check.
    int loggedFailures(const char* procedure) {
        return db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE ModuleName = ?", {QString(procedure)}).toInt();
    }
};

}  // namespace

TEST_F(SmsSettingsTest, AccountComesFromTheFirstRowAndStaysWithoutOne) {
    // A marker value: finding it unchanged after the call shows that an empty table overwrites
    // nothing.
    loginContext().SMSUserName = "before";
    printing::SMSSetting();
    EXPECT_EQ(loginContext().SMSUserName, "before") << "no row leaves the account as it was";

    db().exec("INSERT INTO SMSSETTINGS (SMSGatewayName, SMSUserName, SMSPassword, SMSSenderID) "
              "VALUES ('gw', 'clinic', 'S3cretSms', 'CLN')");
    printing::SMSSetting();
    EXPECT_EQ(loginContext().SMSUserName, "clinic");
    EXPECT_EQ(loginContext().SMSPassword, "S3cretSms");
    EXPECT_EQ(loggedFailures("SMSSetting"), 0);

    // A Null password stops the reader after the name: the password stays.
    db().exec("UPDATE SMSSETTINGS SET SMSUserName = 'other', SMSPassword = NULL");
    // The name is stored before the password is reached, so the account ends up half new: the name
    // from the row, the password from the earlier call.
    printing::SMSSetting();
    EXPECT_EQ(loginContext().SMSUserName, "other");
    EXPECT_EQ(loginContext().SMSPassword, "S3cretSms");
    EXPECT_EQ(loggedFailures("SMSSetting"), 1);
    // The failure is logged, but the password still held in the context must not appear in its
    // description.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE ErrDescription LIKE '%S3cretSms%'").toInt(), 0);
}

TEST_F(SmsSettingsTest, SwitchesFollowTheSettingsRow) {
    // The SETTINGS table is still empty here, and both switches must read as off.
    printing::SMSAutoManual();
    EXPECT_EQ(loginContext().SMSMode, 0);
    EXPECT_FALSE(loginContext().SMSRequired);

    // Among the required values tried, 1 alone switches SMS on; 2, 0 and Null all give false. The
    // mode is taken over as stored.
    const struct {
        QVariant mode, required;
        qint16 expectedMode;
        bool expectedRequired;
    } cases[] = {
        {1, 1, 1, true}, {2, 2, 2, false}, {2, QVariant(), 2, false}, {0, 0, 0, false},
    };
    // The loop only updates, so one row has to exist first.
    db().exec("INSERT INTO SETTINGS (SMSSettings, SMSRequired) VALUES (0, 0)");
    for (const auto& c : cases) {
        db().exec("UPDATE SETTINGS SET SMSSettings = ?, SMSRequired = ?", {c.mode, c.required});
        printing::SMSAutoManual();
        EXPECT_EQ(loginContext().SMSMode, c.expectedMode) << c.mode.toString().toStdString();
        EXPECT_EQ(loginContext().SMSRequired, c.expectedRequired) << c.required.toString().toStdString();
    }
    // A Null mode is a failure: logged, both switches unchanged.
    db().exec("UPDATE SETTINGS SET SMSSettings = NULL, SMSRequired = 1");
    // The last case left mode 0 and false. Setting 2 and true makes it visible if the failing call
    // resets either of them.
    loginContext().SMSMode = 2;
    loginContext().SMSRequired = true;
    printing::SMSAutoManual();
    EXPECT_EQ(loginContext().SMSMode, 2);
    EXPECT_TRUE(loginContext().SMSRequired);
    EXPECT_EQ(loggedFailures("SMSAutoManual"), 1);
}

TEST_F(SmsSettingsTest, TemplatesComeBackExactlyAsStored) {
    // Code 2 is stored under both types, so a lookup by code alone would mix the SMS and mail
    // texts. The outer blanks and the non-Latin script must come back untouched.
    db().exec("INSERT INTO COMMASTER (ComCode, ComType, ComText) VALUES (2, 1, ?), (2, 2, ?), (3, 2, '')",
              {QString::fromUtf8("  Dear <Patient Name>, invoice <Invoice No> – धन्यवाद  "), "Mail text"});
    const struct {
        qint16 code, type;
        QString text;
    } cases[] = {
        {2, 1, QString::fromUtf8("  Dear <Patient Name>, invoice <Invoice No> – धन्यवाद  ")},
        {2, 2, "Mail text"},
        {3, 2, ""},
        {1, 1, ""},  // no template
    };
    for (const auto& c : cases)
        EXPECT_EQ(printing::Restore_SMSAndEmailText(c.code, c.type), c.text) << c.code << "/" << c.type;
    EXPECT_EQ(loggedFailures("Restore_SMSAndEmailText"), 0) << "a missing template is no failure";
}

TEST_F(SmsSettingsTest, TheGatewayAddressComesWithTheAccount) {
    quillpost::setGatewayAddress("https://before.test");
    db().exec("INSERT INTO SMSSETTINGS (SMSUserName, SMSPassword) VALUES ('clinic', 'pw')");
    printing::SMSSetting();
    EXPECT_EQ(quillpost::gatewayAddress(), "https://before.test") << "a row without an address keeps it";
    EXPECT_EQ(loginContext().SMSUserName, "clinic");

    // The blanks around the address are trimmed on reading. The name and password columns are left
    // as they are, so only the address is new.
    db().exec("UPDATE SMSSETTINGS SET SMSGatewayAddress = ' https://sms.gateway.test:8443 '");
    printing::SMSSetting();
    EXPECT_EQ(quillpost::gatewayAddress(), "https://sms.gateway.test:8443");
    // The context has a user name by now, but a client built here is not given it, so SendSMS
    // refuses with an error before any posting.
    EXPECT_EQ(quillpost::clsQuillpost().SendSMS("98", "x").error, "User Name not set")
        << "a new client is still checked before it posts";
    EXPECT_EQ(loggedFailures("SMSSetting"), 0);
    // The address outlives the test, so it is emptied for whatever runs next.
    quillpost::setGatewayAddress({});
}

TEST_F(SmsSettingsTest, MailSettingsKeepThePasswordOutOfTheDatabase) {
    EXPECT_TRUE(printing::readMailSettings().server.host.isEmpty()) << "no row: no mail server";

    // Writes the configuration file first; the mail section is then appended, which keeps the
    // entries already in it.
    database().writeDbConfig();
    QFile ini(database().programFolder() + "/dbconfig.ini");
    ASSERT_TRUE(ini.open(QIODevice::Append));
    ini.write("[Mail]\nPASSWORD=m4il-secret\n");
    // Closing writes out the buffered text, so the reader finds the section in the file.
    ini.close();
    // The row holds no password. The blanks around the host are trimmed, port 0 is handed on as
    // stored, and security 2 is read as Tls.
    db().exec("INSERT INTO MAILSETTINGS (SmtpHost, SmtpPort, SmtpSecurity, SmtpLogin, SmtpSender) "
              "VALUES (' mail.clinic.test ', 0, 2, 'lab', 'lab@clinic.test')");
    const printing::MailSettings settings = printing::readMailSettings();
    EXPECT_EQ(settings.server.host, "mail.clinic.test");
    EXPECT_EQ(settings.server.port, 0);
    EXPECT_EQ(settings.server.security, net::MailSecurity::Tls);
    EXPECT_EQ(settings.server.login, "lab");
    EXPECT_EQ(settings.server.password, "m4il-secret");
    EXPECT_EQ(settings.sender, "lab@clinic.test");
}
