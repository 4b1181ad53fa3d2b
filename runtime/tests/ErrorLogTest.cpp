#include "platform/db/DbError.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"

#include <QDate>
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

TEST_F(ErrorLogTest, AFailedRecordingIsShownOnlyWhenItsNumberIsPositive) {
    // A database error (negative number) while recording is swallowed.
    db().exec("DROP TABLE ERRENTRY");
    Log_Error("frmState", "btnSave_Click", failure("x"));
    EXPECT_TRUE(messages.shown().empty());

    // A connection that is not open: the clerk sees the recording's failure.
    loginContext().DbConn->close();
    Log_Error("frmState", "btnSave_Click", failure("x"));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "UnHandled Error Occured\r\n" + db::DbError::notOpen().description());
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);
    EXPECT_EQ(messages.last().title, ui::Messages::programTitle());

    // User 100001 sees the number and the description, titled with the source.
    loginContext().UserCode = 100001;
    Log_Error("frmState", "btnSave_Click", failure("x"));
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.last().text,
              QString::number(db::DbError::NotOpenNumber) + " " + db::DbError::notOpen().description());
    EXPECT_EQ(messages.last().title, db::DbError::source());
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
