#include "shared/admin/frmQuery.h"

#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QLabel>
#include <QPlainTextEdit>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;
using Answer = ui::Messages::Answer;
using Icon = ui::Messages::Icon;

namespace {

class QueryFormTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        loginContext().UserCode = 1;
        for (int code = 1; code <= 12; ++code)
            db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {code, QString("S%1").arg(code)});
    }
    void run(tt::FormDriver& drive, const QString& statement) {
        drive.find<QPlainTextEdit>("txtQuery").setPlainText(statement);
        drive.click("btnExecute");
    }
    int renamed() { return db().scalar("SELECT COUNT(*) FROM Gen_State WHERE Statename = 'x'").toInt(); }
    // Keeps in shownBeside what lblMsg says while each box is up, until stopWatching().
    void watchLabel(tt::FormDriver& drive) {
        scripted_ = ui::Messages::handler();
        ui::Messages::setHandler([this, &drive](const ui::Messages::Message& m) {
            shownBeside << drive.text("lblMsg");
            return scripted_(m);
        });
    }
    void stopWatching() { ui::Messages::setHandler(scripted_); }

    tt::ScriptedMessages messages;
    QStringList shownBeside;

private:
    ui::Messages::Handler scripted_;
};

}  // namespace

TEST_F(QueryFormTest, TheAdministratorSeesTheRowsAffected) {
    admin::frmQuery form;
    tt::FormDriver drive(form);
    watchLabel(drive);
    run(drive, "UPDATE Gen_State SET Statename = 'x'");
    stopWatching();
    EXPECT_EQ(shownBeside, QStringList{"12 Rows Affected"});
    EXPECT_EQ(messages.texts(), QStringList{"Successfully Executed the Query"});
    EXPECT_EQ(messages.last().title, "Query Execution Tool");
    EXPECT_EQ(drive.text("lblMsg"), "");
    EXPECT_EQ(renamed(), 12);
    EXPECT_EQ(drive.find<QPlainTextEdit>("txtQuery").toPlainText(), "UPDATE Gen_State SET Statename = 'x'");
}

TEST_F(QueryFormTest, OtherUsersTwoStatementsAndFailuresSendNothing) {
    addUser(5, "clerk", "pass5", {9});
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess) VALUES (5, 'frmQuery', 1)");
    admin::frmQuery form;
    tt::FormDriver drive(form);

    loginContext().UserCode = 5;
    run(drive, "UPDATE Gen_State SET Statename = 'x'");
    EXPECT_EQ(messages.texts(), QStringList{"You are not a authorized user to do this action"});
    EXPECT_EQ(messages.last().icon, Icon::Information);
    EXPECT_EQ(renamed(), 0);

    loginContext().UserCode = 1;
    // Three statements hidden behind names holding "$" used to run as one on PostgreSQL.
    for (const char* twice : {"UPDATE Gen_State SET Statename = 'x'; DELETE FROM Gen_State",
                              "UPDATE Gen_State SET Statename = 'x';;DELETE FROM Gen_State;", "  -- nothing\n",
                              "SELECT 1 AS a$b$; DELETE FROM Gen_State; SELECT 2 AS c$b$"}) {
        messages.clear();
        run(drive, twice);
        ASSERT_EQ(messages.shown().size(), 1u) << twice;
        EXPECT_EQ(messages.last().icon, Icon::Critical) << twice;
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 12) << twice;
        EXPECT_EQ(renamed(), 0) << twice;
    }

    messages.clear();
    run(drive, "UPDATE No_Such_Table SET x = 1");
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.startsWith("Error Occured - Error No.:-2147217900 ")) << messages.last().text.toStdString();
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'frmQuery' AND ModuleName = ' btnExecute_Click'")
                  .toInt(),
              1);
    EXPECT_EQ(drive.text("lblMsg"), "");
}

TEST_F(QueryFormTest, ATypedTransactionLeavesTheProgramsSavesCommitting) {
    admin::frmQuery form;
    tt::FormDriver drive(form);
    run(drive, "BEGIN");
    EXPECT_EQ(messages.texts(), QStringList{"Successfully Executed the Query"});
    if (db().engine() == db::Engine::Sqlite) {
        run(drive, "PRAGMA foreign_keys = OFF");
        db().exec("INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES (1, 'Kochi', 1)");
        EXPECT_THROW(db().exec("DELETE FROM Gen_State WHERE Statecode = 1"), db::DbError)
            << "the program's references still hold";
    }
    {
        db::Transaction save(db());
        db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (13, 'saved')");
        save.commit();
    }
    auto other = database().connect();
    EXPECT_EQ(other->scalar("SELECT COUNT(*) FROM Gen_State WHERE Statecode = 13").toInt(), 1);

    // Close asks; No keeps the window and its statement.
    messages.clear();
    messages.answer(Answer::No);
    form.show();
    drive.click("btnClose");
    EXPECT_EQ(messages.texts(), QStringList{"Are you sure to Exit"});
    EXPECT_EQ(messages.last().title, "Query Execution Tool");
    EXPECT_TRUE(form.isVisible());
}

TEST_F(QueryFormTest, AQueryShowsTheRowsItReturnedAndTheDriversRefusalIsToldPlainly) {
    admin::frmQuery form;
    tt::FormDriver drive(form);
    watchLabel(drive);
    run(drive, "UPDATE Gen_State SET Statename = 'x' WHERE Statecode > 2");
    run(drive, "SELECT Statecode FROM Gen_State WHERE Statecode <= 3");
    run(drive, "SELECT Statecode FROM Gen_State WHERE Statecode < 0");
    EXPECT_EQ(shownBeside, (QStringList{"10 Rows Affected", "3 Rows Affected", "0 Rows Affected"}));
    EXPECT_EQ(messages.texts(), QStringList(3, "Successfully Executed the Query"));

    // SQLite's driver takes nothing after the closing semicolon; it used to be told as
    // "Error Occured - Error No.:-2147217900 not an error".
    shownBeside.clear();
    messages.clear();
    run(drive, "UPDATE Gen_State SET Statename = 'y'; -- all of them");
    if (db().engine() == db::Engine::Sqlite) {
        EXPECT_EQ(messages.texts(), QStringList{"Only one statement runs at a time, and nothing may follow its closing "
                                                "semicolon, not even a comment; nothing was run."});
        EXPECT_EQ(messages.last().icon, Icon::Critical);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_State WHERE Statename = 'y'").toInt(), 0);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY WHERE FormName = 'frmQuery'").toInt(), 0);
    } else {
        EXPECT_EQ(shownBeside, QStringList{"12 Rows Affected"});
    }
    stopWatching();

    // An SQLite trigger is one statement, its body's semicolons included.
    messages.clear();
    run(drive, "CREATE TRIGGER tv_renamed AFTER UPDATE ON Gen_State BEGIN UPDATE Gen_City SET Cityname = 'c'; "
               "UPDATE Gen_Area SET Areaname = 'a'; END");
    if (db().engine() == db::Engine::Sqlite) {
        EXPECT_EQ(messages.texts(), QStringList{"Successfully Executed the Query"});
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name = 'tv_renamed'")
                      .toInt(),
                  1);
    } else {
        EXPECT_EQ(messages.texts(), QStringList{"Type one statement to execute; nothing was sent."});
    }
}

// A broken character let a second statement through on PostgreSQL (counted as a letter,
// sent as "?"); a byte order mark before one DELETE was told as several statements on
// SQLite. Both are named and selected, nothing sent; a routine's BEGIN ATOMIC body counts
// with its routine.
TEST_F(QueryFormTest, ATextThatCannotBeSentAsTypedIsRefusedAndARoutineBodyIsOneStatement) {
    admin::frmQuery form;
    tt::FormDriver drive(form);
    auto& box = drive.find<QPlainTextEdit>("txtQuery");
    const struct {
        QString text;
        int at;
        const char* message;
    } cases[] = {
        {QStringLiteral("SELECT '{}' ") + QChar(0xD800) + QStringLiteral("E'\\'', '\\'; DELETE FROM Gen_State; SELECT 'x'"),
         12,
         "The statement holds a broken character (half of a UTF-16 pair), which cannot be sent; it is selected: "
         "delete it and execute again. Nothing was sent."},
        {QStringLiteral("DELETE FROM Gen_State WHERE Statename = '") + QChar(0xDC01) + "'", 41,
         "The statement holds a broken character (half of a UTF-16 pair), which cannot be sent; it is selected: "
         "delete it and execute again. Nothing was sent."},
        {QString(QChar(0xFEFF)) + QStringLiteral("DELETE FROM Gen_State"), 0,
         "The statement begins with an invisible byte order mark (U+FEFF), which the database cannot read as part of "
         "a statement; it is selected: delete it and execute again. Nothing was sent."},
    };
    for (const auto& c : cases) {
        messages.clear();
        run(drive, c.text);
        EXPECT_EQ(messages.texts(), QStringList{c.message}) << c.text.toStdString();
        EXPECT_EQ(box.textCursor().selectionStart(), c.at);
        EXPECT_EQ(box.textCursor().selectionEnd(), c.at + 1);
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 12);
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);

    messages.clear();
    run(drive, "CREATE FUNCTION tv_two() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1; SELECT 2; END");
    if (db().engine() == db::Engine::Postgres) {
        EXPECT_EQ(messages.texts(), QStringList{"Successfully Executed the Query"});
        EXPECT_EQ(db().scalar("SELECT tv_two()").toInt(), 2);
        messages.clear();
        run(drive, "CREATE FUNCTION begin() RETURNS int LANGUAGE sql AS 'SELECT 1'; DELETE FROM Gen_State");
        EXPECT_EQ(messages.texts(), QStringList{"Type one statement to execute; nothing was sent."});
    } else {
        EXPECT_EQ(messages.texts(), QStringList{"Type one statement to execute; nothing was sent."});
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 12);
}
