#include "platform/db/DbError.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::runtime;
using tervian::testing::ScriptedMessages;

namespace {

class ErrorLogTest : public tervian::testing::DatabaseTest {
protected:
    int rows() { return db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(); }
    ScriptedMessages messages;
};

ErrorInfo failure(const QString& description, long number = 5) { return {number, description, "TervianOP"}; }

}  // namespace

TEST_F(ErrorLogTest, RecordsOncePerDayWindowAndDescription) {
    loginContext().UserCode = 42;
    Log_Error("frmState", "btnSave_Click", failure("Can't save 'Goa'", 13));
    ASSERT_EQ(rows(), 1);
    QSqlQuery row = db().exec("SELECT ErrNo, ErrDate, ErrTime, ErrDescription, FormName, ModuleName, UserCode "
                              "FROM ERRENTRY");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 13);
    EXPECT_EQ(row.value(1).toDate(), QDate::currentDate());
    EXPECT_TRUE(QTime::fromString(row.value(2).toString(), "HH:mm:ss").isValid());
    EXPECT_EQ(row.value(3).toString(), "Can`t save `Goa`");
    EXPECT_EQ(row.value(4).toString(), "frmState");
    EXPECT_EQ(row.value(5).toString(), "btnSave_Click");
    EXPECT_EQ(row.value(6).toInt(), 42);

    Log_Error("frmState", "btnSave_Click", failure("Can't save 'Goa'", 13));   // same again
    Log_Error("frmState", "txtName_GotFocus", failure("Can't save 'Goa'"));    // other procedure, same window
    EXPECT_EQ(rows(), 1);
    EXPECT_EQ(db().scalar("SELECT ModuleName FROM ERRENTRY").toString(), "btnSave_Click");

    Log_Error("frmCity", "btnSave_Click", failure("Can't save 'Goa'"));        // other window
    Log_Error("frmState", "btnSave_Click", failure("Another failure"));       // other description
    EXPECT_EQ(rows(), 3);

    // Yesterday's row does not hide today's.
    db().exec("UPDATE ERRENTRY SET ErrDate = ? WHERE FormName = 'frmCity'", {QDate::currentDate().addDays(-1)});
    Log_Error("frmCity", "btnSave_Click", failure("Can't save 'Goa'"));
    EXPECT_EQ(rows(), 4);
    EXPECT_TRUE(messages.shown().empty());
}

TEST_F(ErrorLogTest, NoCurrentErrorRecordsNothing) {
    Log_Error("frmState", "btnSave_Click", ErrorInfo{});
    EXPECT_EQ(rows(), 0);
    EXPECT_TRUE(messages.shown().empty());
}

// A connection that was not open used to show "UnHandled Error Occured / Operation is not
// allowed when the connection is closed." before every failed start's own message.
TEST_F(ErrorLogTest, AFailureTheDatabaseCannotRecordGoesToTheLocalLogAndIsShownToNobody) {
    const QString local = localErrorLogPath();
    EXPECT_EQ(QFileInfo(local).absolutePath(), QFileInfo(programFolder()).absoluteFilePath());
    // A database error (negative number) while recording is swallowed.
    db().exec("DROP TABLE ERRENTRY");
    Log_Error("frmState", "btnSave_Click", failure("x"));
    EXPECT_TRUE(messages.shown().empty());

    // No connection: the failure is kept locally, also for user 100001.
    loginContext().DbConn->close();
    loginContext().DbPassword = "Hunter2pw";
    for (const qint32 user : {7, 100001}) {
        loginContext().UserCode = user;
        Log_Error("frmSplash", "Form_Load", failure("it's Hunter2pw\nsecond line"));
    }
    loginContext().DbConn.reset();
    Log_Error("frmSplash", "Form_Load", failure("no connection at all"));
    EXPECT_TRUE(messages.shown().empty()) << messages.texts().join(" | ").toStdString();

    QFile file(local);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4);
    const QStringList fields = lines.at(1).split('\t');
    ASSERT_EQ(fields.size(), 6);
    EXPECT_EQ(fields.mid(1), QStringList({"5", "frmSplash", "Form_Load", "7", "it`s **** second line"}));
    EXPECT_TRUE(lines.at(3).endsWith("no connection at all"));
    EXPECT_EQ(QFileInfo(local).permissions() & (QFile::ReadGroup | QFile::ReadOther), QFile::Permissions());
}

TEST_F(ErrorLogTest, TheDatabasePasswordNeverReachesTheLogOrTheScreen) {
    loginContext().DbPassword = "Hunter2pw";
    Log_Error("frmLogin", "cmdOK_Click", failure("login failed for Hunter2pw"));
    EXPECT_EQ(db().scalar("SELECT ErrDescription FROM ERRENTRY").toString(), "login failed for ****");
    EXPECT_EQ(unhandledErrorText("bad Hunter2pw"), "UnHandled Error Occured\r\nbad ****");
}

TEST_F(ErrorLogTest, HandleLogsAndTellsOnlyForWorkTheUserMustKnowOf) {
    const auto fail = [] { throw AppError(13, "Type mismatch"); };
    EXPECT_FALSE(Handle("frmState", "Fill_List", OnFailure::LogOnly, fail));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_FALSE(Handle("frmState", "btnSave_Click", OnFailure::Tell, fail));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "UnHandled Error Occured\r\nType mismatch");
    EXPECT_EQ(rows(), 1);  // one description, one window, one day
    EXPECT_TRUE(Handle("frmState", "btnSave_Click", OnFailure::Tell, [] {}));
}
