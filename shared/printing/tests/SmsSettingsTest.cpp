#include "shared/printing/SmsSettings.h"

#include "runtime/LoginContext.h"
#include "testing/TestDatabase.h"

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;

namespace {

class SmsSettingsTest : public tt::DatabaseTest {
protected:
    int loggedFailures(const char* procedure) {
        return db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE ModuleName = ?", {QString(procedure)}).toInt();
    }
};

}  // namespace

TEST_F(SmsSettingsTest, AccountComesFromTheFirstRowAndStaysWithoutOne) {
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
    printing::SMSSetting();
    EXPECT_EQ(loginContext().SMSUserName, "other");
    EXPECT_EQ(loginContext().SMSPassword, "S3cretSms");
    EXPECT_EQ(loggedFailures("SMSSetting"), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE ErrDescription LIKE '%S3cretSms%'").toInt(), 0);
}

TEST_F(SmsSettingsTest, SwitchesFollowTheSettingsRow) {
    printing::SMSAutoManual();
    EXPECT_EQ(loginContext().SMSMode, 0);
    EXPECT_FALSE(loginContext().SMSRequired);

    const struct {
        QVariant mode, required;
        qint16 expectedMode;
        bool expectedRequired;
    } cases[] = {
        {1, 1, 1, true}, {2, 2, 2, false}, {2, QVariant(), 2, false}, {0, 0, 0, false},
    };
    db().exec("INSERT INTO SETTINGS (SMSSettings, SMSRequired) VALUES (0, 0)");
    for (const auto& c : cases) {
        db().exec("UPDATE SETTINGS SET SMSSettings = ?, SMSRequired = ?", {c.mode, c.required});
        printing::SMSAutoManual();
        EXPECT_EQ(loginContext().SMSMode, c.expectedMode) << c.mode.toString().toStdString();
        EXPECT_EQ(loginContext().SMSRequired, c.expectedRequired) << c.required.toString().toStdString();
    }
    // A Null mode is a failure: logged, both switches unchanged.
    db().exec("UPDATE SETTINGS SET SMSSettings = NULL, SMSRequired = 1");
    loginContext().SMSMode = 2;
    loginContext().SMSRequired = true;
    printing::SMSAutoManual();
    EXPECT_EQ(loginContext().SMSMode, 2);
    EXPECT_TRUE(loginContext().SMSRequired);
    EXPECT_EQ(loggedFailures("SMSAutoManual"), 1);
}
