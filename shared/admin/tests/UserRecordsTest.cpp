/*
 * Exercises the functions that store, load, change and delete users without a window, reading the
 * tables directly to see what was written. Most tests add users beside an administrator with code
 * 1 and then look at the user row together with its module rows, which have to change as one. A
 * deletion or a withdrawn module clears Activeflag and keeps the row, so the checks look at flags
 * as well as counts. Two tests bring in other connections, to show that codes and login names stay
 * unique between workstations.
 */
#include "platform/db/Transaction.h"
#include "runtime/Errors.h"
#include "runtime/IniFile.h"
#include "runtime/LoginContext.h"
#include "runtime/Password.h"
#include "runtime/StartUp.h"
#include "shared/admin/UserRecords.h"
#include "testing/OtherDesk.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/Workstations.h"
#include "testing/TestMain.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::admin;
using tervian::runtime::dbConn;
using tervian::runtime::loginContext;

namespace {

class UserRecordsTest : public tervian::testing::DatabaseTest {
protected:
    // A fatal failure in the base set-up only returns from that function, so it has to be asked
    // for here before the database is used.
    void SetUp() override {
        DatabaseTest::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        loginContext().UserCode = 1;
        addUser(1, "ADMIN", "admin-pass", {2, 3, 4, 5, 8, 9});
    }
    // Builds an entry that passes the save's checks as long as the login and password do: "nurse"
    // gives the name "NURSE NAME" and type 2. The code is left unset, because an update needs the
    // caller to fill it in while insertUser returns a new one.
    static UserEntry entry(const QString& login, const QString& password, QList<int> modules) {
        UserEntry user;
        user.name = login.toUpper() + QStringLiteral(" NAME");
        user.loginName = login;
        user.password = password;
        user.userType = 2;
        user.modules = std::move(modules);
        return user;
    }
    // Reads the column itself, since a user fetched with loadUser carries no password.
    QString storedPassword(qint32 code) {
        return db().scalar("SELECT Password FROM Adm_user WHERE Usercode = ?", {code}).toString();
    }
    // Module code -> Activeflag of the user's rows.
    QMap<int, int> moduleRows(qint32 code) {
        // Withdrawn modules stay in the map with 0, so a test can tell a module taken away from
        // one that was never given.
        QMap<int, int> rows;
        QSqlQuery q = db().exec("SELECT ModuleCode, Activeflag FROM Adm_userModule WHERE UserCode = ?", {code});
        while (q.next())
            rows.insert(q.value(0).toInt(), q.value(1).toInt());
        return rows;
    }
    tervian::testing::ScriptedMessages messages;
};

}  // namespace

TEST_F(UserRecordsTest, ANewUserIsStoredWithAHashAndItsModules) {
    // The blanks around the password are dropped before hashing, which is why "secret" verifies
    // below.
    const qint32 code = insertUser(entry("nurse", " secret ", {3, 5}));
    EXPECT_EQ(code, 2);
    QSqlQuery row = db().exec("SELECT Username, Loginname, Usertype, Remarks, Activeflag, Createdby, Createddt "
                              "FROM Adm_user WHERE Usercode = 2");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toString(), "NURSE NAME");
    EXPECT_EQ(row.value(1).toString(), "nurse");
    EXPECT_EQ(row.value(2).toInt(), 2);
    EXPECT_FALSE(row.value(3).isNull()) << "empty remarks are stored as ''";
    EXPECT_EQ(row.value(4).toInt(), 1);
    // Createdby is the user logged in by the set-up.
    EXPECT_EQ(row.value(5).toInt(), 1);
    EXPECT_EQ(row.value(6).toDate(), QDate::currentDate());
    const QString stored = storedPassword(2);
    EXPECT_FALSE(stored.contains("secret"));
    EXPECT_TRUE(runtime::Verify_Password(stored, "secret"));
    EXPECT_EQ(moduleRows(2), (QMap<int, int>{{3, 1}, {5, 1}}));

    const auto loaded = loadUser(2);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->password.isEmpty()) << "a loaded user carries no password";
    EXPECT_EQ(loaded->modules, (QList<int>{3, 5}));
}

// Deletes the user with the highest code, the case where a number could come back. Codes 2 and 3
// are given, 3 is deleted, and the next user must still get 4.
TEST_F(UserRecordsTest, CodesCountDeletedUsersAndAreNeverReused) {
    const qint32 second = insertUser(entry("a", "p", {}));
    const qint32 third = insertUser(entry("b", "p", {}));
    ASSERT_TRUE(deleteUser(third));
    EXPECT_EQ(insertUser(entry("c", "p", {})), third + 1);
    EXPECT_EQ(second, 2);
}

TEST_F(UserRecordsTest, LoginNamesAreTakenOnlyByOtherActiveUsers) {
    const qint32 nurse = insertUser(entry("Nurse", "p", {}));
    const qint32 gone = insertUser(entry("Gone", "p", {}));
    deleteUser(gone);
    struct Case {
        const char* login;
        qint32 except;
        bool taken;
    };
    // The second value is the user whose own name does not count, with 0 for a new user. So
    // "NURSE" is taken for a newcomer but free for the nurse herself.
    const Case cases[] = {
        {"NURSE", 0, true},         {" nurse ", 0, true}, {"Nurse", nurse, false},  // the user's own name
        {"gone", 0, false},  // a deleted user's name can be given again
        {"admin", nurse, true},     {"nobody", 0, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loginNameTaken(c.login, c.except), c.taken) << c.login << " except " << c.except;
}

// A blank password on an update means no change, and one made only of blanks counts as blank.
TEST_F(UserRecordsTest, TheHashChangesOnlyWhenAPasswordIsTyped) {
    const qint32 code = insertUser(entry("clerk", "first", {3}));
    const QString before = storedPassword(code);
    struct Case {
        const char* typed;
        bool changes;
        const char* verifies;
    };
    // The typed password comes last because the hash in before is read once; a change in an
    // earlier round would spoil the comparison for those after it.
    for (const Case& c : {Case{"", false, "first"}, Case{"   ", false, "first"}, Case{"second", true, "second"}}) {
        UserEntry user = entry("clerk", c.typed, {3});
        user.code = code;
        ASSERT_TRUE(updateUser(user, true));
        const QString after = storedPassword(code);
        EXPECT_EQ(after != before, c.changes) << "typed '" << c.typed << "'";
        EXPECT_TRUE(runtime::Verify_Password(after, c.verifies)) << "typed '" << c.typed << "'";
    }
}

// Follows the rows of modules 3, 4 and 9 through each update. Module 3 goes from 1 to 0 and back
// to 1 without losing its row.
TEST_F(UserRecordsTest, ModulesAreWithdrawnAndGrantedAgainOnTheirOneRow) {
    const qint32 code = insertUser(entry("clerk", "p", {3, 4}));
    UserEntry user = entry("clerk", "", {4});
    user.code = code;
    ASSERT_TRUE(updateUser(user, true));
    EXPECT_EQ(moduleRows(code), (QMap<int, int>{{3, 0}, {4, 1}}));

    user.modules = {3, 9};
    ASSERT_TRUE(updateUser(user, true));
    EXPECT_EQ(moduleRows(code), (QMap<int, int>{{3, 1}, {4, 0}, {9, 1}})) << "the old row of 3 comes back";

    // An empty list with false as the second argument changes nothing, while the same list with
    // true would withdraw modules 3 and 9.
    user.modules = {};
    ASSERT_TRUE(updateUser(user, false));
    EXPECT_EQ(moduleRows(code), (QMap<int, int>{{3, 1}, {4, 0}, {9, 1}})) << "a hidden list keeps the rows";

    ASSERT_TRUE(deleteUser(code));
    EXPECT_EQ(moduleRows(code), (QMap<int, int>{{3, 0}, {4, 0}, {9, 0}}));
    EXPECT_EQ(db().scalar("SELECT Activeflag FROM Adm_user WHERE Usercode = ?", {code}).toInt(), 0);
}

// Code 0 stands for no user and 77 for one that does not exist. Both are answered with false, not
// with an exception, and no module row may be left behind for them.
TEST_F(UserRecordsTest, ChangesToNoUserOrAVanishedUserWriteNothing) {
    UserEntry user = entry("ghost", "p", {3});
    user.code = 0;
    EXPECT_FALSE(updateUser(user, true));
    EXPECT_FALSE(deleteUser(0));
    user.code = 77;
    EXPECT_FALSE(updateUser(user, true));
    EXPECT_FALSE(deleteUser(77));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Adm_userModule WHERE UserCode IN (0, 77)").toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Adm_user").toInt(), 1);
}

// The administrator's refusals used to be thrown as faults of the program, logged and told
// as "UnHandled Error Occured".
TEST_F(UserRecordsTest, TheAdministratorKeepsItsRowAndTheAdministration) {
    EXPECT_THROW(deleteUser(AdministratorCode), db::SaveRefused);
    // The loaded entry has an empty password, so the accepted update further down leaves the
    // administrator's password as it was.
    UserEntry admin = *loadUser(AdministratorCode);
    admin.modules = {3};
    EXPECT_FALSE(administratorRefusal(admin, false, true).isEmpty());
    EXPECT_THROW(updateUser(admin, true), db::SaveRefused);
    EXPECT_TRUE(administratorRefusal(admin, false, false).isEmpty()) << "a hidden list changes no module";
    // Other modules may be added or dropped freely as long as 9 is among them.
    admin.modules = {3, 9};
    EXPECT_TRUE(updateUser(admin, true));
    EXPECT_EQ(moduleRows(1).value(9), 1);
    EXPECT_EQ(db().scalar("SELECT Activeflag FROM Adm_user WHERE Usercode = 1").toInt(), 1);
}

TEST_F(UserRecordsTest, ARefusedModuleRowLeavesNoUser) {
    // Only module 5 is refused, so the user and module 3 can be stored first. Both must be undone,
    // and a depth of 0 shows that no transaction is left open.
    tervian::testing::refuseWrites(db(), "INSERT", "Adm_userModule", "NEW.ModuleCode = 5");
    EXPECT_THROW(insertUser(entry("clerk", "p", {3, 5})), db::DbError);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Adm_user").toInt(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Adm_userModule WHERE UserCode <> 1").toInt(), 0);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// Two processes save 25 users each at the same time, so 50 different codes are expected, and with
// one module per user 50 module rows.
TEST_F(UserRecordsTest, TwoWorkstationsSavingUsersGetDistinctCodes) {
    constexpr int perWorker = 25;
    ASSERT_NO_FATAL_FAILURE(
        tervian::testing::runTwoWorkstations(database(), "TERVIAN_USER_WORKER", perWorker, "UserWorker.*", "TERVIAN_USER_WORKER_NAME"));
    tervian::testing::expectDistinctNumbers(db(), "SELECT Usercode FROM Adm_user WHERE Usercode <> 1",
                                            2 * perWorker, false);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Adm_userModule WHERE UserCode <> 1").toInt(), 2 * perWorker);
}

// One workstation of the test above; runs only when started by it.
TEST(UserWorker, SavesUsers) {
    // An unset variable reads as 0, so an ordinary run of the tests skips this one.
    const int users = qEnvironmentVariableIntValue("TERVIAN_USER_WORKER");
    if (users <= 0)
        GTEST_SKIP() << "started by TwoWorkstationsSavingUsersGetDistinctCodes";
    const QString worker = qEnvironmentVariable("TERVIAN_USER_WORKER_NAME");
    runtime::resetLoginContext();
    // The worker has no fixture and opens its own connection. The ini file has to be read first,
    // as the connection settings are taken from the context it fills.
    runtime::Get_IniValue("dbconfig.ini");
    runtime::LoginContext& ctx = loginContext();
    ctx.DbConn = std::make_unique<db::Database>(runtime::connectionSettingsFromContext());
    ctx.DbConn->open();
    ctx.UserCode = 1;
    for (int i = 0; i < users; ++i) {
        // The user type is not set, so its default must be one the save accepts; type 0 would be
        // refused.
        UserEntry user;
        user.name = QStringLiteral("WORKER %1 USER %2").arg(worker).arg(i);
        // The worker's name is part of the login. Without it both processes would store the same
        // names and be refused for that instead of being tested on their codes.
        user.loginName = QStringLiteral("w%1u%2").arg(worker).arg(i);
        user.password = QStringLiteral("p");
        user.modules = {3};
        insertUser(user);
    }
    runtime::resetLoginContext();
}

// The save checks the entry itself, whoever calls it: a refusal names the entry it goes back
// to, and nothing of the user is written.
TEST_F(UserRecordsTest, TheSaveRefusesAnEntryItCannotStore) {
    const qint32 nurse = insertUser(entry("nurse", "p", {3}));
    struct Case {
        const char* name;
        const char* login;
        const char* password;
        qint16 type;
        QString entry;
        const char* text;
    };
    // A row without a text checks only which entry the refusal names.
    const Case cases[] = {
        {"  ", "clerk", "p", 2, "txtName", "Name should not be blank"},
        {"CLERK#1", "clerk", "p", 2, "txtName", nullptr},
        {"CLERK", " ", "p", 2, "txtLogin", "Login name should not be blank"},
        {"CLERK", "cl@rk", "p", 2, "txtLogin", nullptr},
        {"CLERK", "clerk", " ", 2, "txtPassword", "Login password should not be blank"},
        {"CLERK", "clerk", "p", 0, "cboUser", "Select the user type (Admin or User) and save again."},
        {"CLERK", " NURSE ", "p", 2, "txtLogin", "Login name already exists"},
    };
    for (const Case& c : cases) {
        UserEntry user = entry(c.login, c.password, {3});
        user.name = c.name;
        user.userType = c.type;
        // Caught by hand because the field and the text of the refusal are examined, which
        // EXPECT_THROW alone would not allow.
        try {
            insertUser(user);
            ADD_FAILURE() << "stored " << c.name << " / " << c.login;
        } catch (const db::SaveRefused& refused) {
            EXPECT_EQ(refused.field(), c.entry) << c.name << " / " << c.login;
            if (c.text) {
                EXPECT_EQ(refused.text(), QString::fromLatin1(c.text));
            }
        }
        // A change of another user is held to the same rules (a password may stay untyped).
        user.code = AdministratorCode;
        // Module 9 is kept so that the refusal can only come from the entry being tested and not
        // from the rule that protects the administrator.
        user.modules = {9};
        if (c.entry == "txtPassword") {
            EXPECT_TRUE(updateUser(user, true));
        } else {
            EXPECT_THROW(updateUser(user, true), db::SaveRefused) << c.name << " / " << c.login;
        }
    }
    // Only the administrator and the nurse remain, so none of the refused inserts left a user or a
    // module row.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Adm_user").toInt(), 2);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Adm_userModule WHERE UserCode NOT IN (1, ?)", {nurse}).toInt(), 0);
    EXPECT_EQ(db().transactionDepth(), 0);
}

// Another desk storing the same login name at the same moment: the save waits for its lock
// and then finds the name taken, so one login never belongs to two users.
TEST_F(UserRecordsTest, TwoDesksCannotStoreOneLoginName) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    // The other desk writes code 2 with the login "nurse" while the save below wants "Nurse", so a
    // check made before that row is visible would find the name free.
    tervian::testing::OtherDesk desk(database(), {"Adm_user"}, [](db::Database& c) {
        c.exec("INSERT INTO Adm_user (Usercode, Username, Loginname, Password, Usertype, Activeflag) "
               "VALUES (2, 'NURSE', 'nurse', '', 2, 1)");
    });
    EXPECT_THROW(insertUser(entry("Nurse", "p", {3})), db::SaveRefused);
    // An empty text means the other desk met no error, so the refusal above was caused by its
    // stored row.
    EXPECT_EQ(desk.finish(), "");
    // Both spellings are asked for, so a second user would be counted even where the database
    // compares text by case.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Adm_user WHERE Loginname = 'nurse' OR Loginname = 'Nurse'").toInt(),
              1);
}
