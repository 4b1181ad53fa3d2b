#include "shared/admin/frmQuery.h"

#include "platform/db/DbError.h"
#include "platform/db/Transaction.h"
#include "platform/db/TypedStatement.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/PgRelay.h"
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
    // Blanks and comments after the closing semicolon run with the statement on both.
    run(drive, "UPDATE Gen_State SET Statename = 'y'; -- all of them");
    run(drive, "UPDATE Gen_State SET Statename = 'z' /* all */ ; /* of */ ; -- them");
    EXPECT_EQ(shownBeside, (QStringList{"12 Rows Affected", "12 Rows Affected"}));
    EXPECT_EQ(messages.texts(), QStringList(2, "Successfully Executed the Query"));
    stopWatching();

    // An SQLite trigger is one statement, its body's semicolons included; PostgreSQL reads
    // no such statement and refuses it whole.
    messages.clear();
    run(drive, "CREATE TRIGGER tv_renamed AFTER UPDATE ON Gen_State BEGIN UPDATE Gen_City SET Cityname = 'c'; "
               "UPDATE Gen_Area SET Areaname = 'a'; END");
    ASSERT_EQ(messages.shown().size(), 1u);
    if (db().engine() == db::Engine::Sqlite) {
        EXPECT_EQ(messages.texts(), QStringList{"Successfully Executed the Query"});
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM sqlite_master WHERE type = 'trigger' AND name = 'tv_renamed'")
                      .toInt(),
                  1);
    } else {
        EXPECT_TRUE(messages.last().text.startsWith("Error Occured - Error No.:-2147217900 ")) << messages.last().text.toStdString();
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
        // The engines stop reading at a NUL: the first deleted every row and was told done,
        // the second reached the server as "SELECT 1".
        {QStringLiteral("DELETE FROM Gen_State") + QChar(0) + QStringLiteral(" WHERE Statecode = 5"), 21,
         "The statement holds an invisible NUL character (U+0000), at which the database would stop reading it; it "
         "is selected: delete it and execute again. Nothing was sent."},
        {QStringLiteral("SELECT 1") + QChar(0) + QStringLiteral("; DELETE FROM Gen_State"), 8,
         "The statement holds an invisible NUL character (U+0000), at which the database would stop reading it; it "
         "is selected: delete it and execute again. Nothing was sent."},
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
    ASSERT_EQ(messages.shown().size(), 1u);
    if (db().engine() == db::Engine::Postgres) {
        EXPECT_EQ(messages.texts(), QStringList{"Successfully Executed the Query"});
        EXPECT_EQ(db().scalar("SELECT tv_two()").toInt(), 2);
    } else {
        EXPECT_TRUE(messages.last().text.startsWith("Error Occured - Error No.:-2147217900 ")) << messages.last().text.toStdString();
    }
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 12);
}

// Whether a text is one statement is the engine's to say: PostgreSQL refuses a text of
// several commands before running any, SQLite one with more than blanks and comments after
// its first. A count of keywords let through a routine whose BEGIN ATOMIC body uses CASE
// as a name (the DELETE after it emptied the table) and refused one naming a column END.
TEST_F(QueryFormTest, TheEngineTellsOneStatementAndNoSecondOneRuns) {
    admin::frmQuery form;
    tt::FormDriver drive(form);
    const bool postgres = db().engine() == db::Engine::Postgres;
    const QString several = "Only one statement runs at a time, with nothing after it but blanks and comments; "
                            "nothing was run.";
    const QString done = "Successfully Executed the Query";
    const QString failed = "Error Occured";  // the engine's own refusal of what it cannot read
    const struct {
        const char* text;
        QString onPostgres;
        QString onSqlite;
    } cases[] = {
        {"CREATE OR REPLACE FUNCTION tv_h() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1 AS case; END; "
         "DELETE FROM Gen_State; SELECT 1",
         several, failed},
        {"CREATE OR REPLACE FUNCTION tv_h() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1 case; END; "
         "DELETE FROM Gen_State; SELECT 1",
         several, failed},
        {"CREATE OR REPLACE FUNCTION tv_h() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT t.case FROM "
         "(SELECT 1 AS case) t; END; DELETE FROM Gen_State; SELECT 1",
         several, failed},
        {"CREATE FUNCTION tv_end() RETURNS int LANGUAGE sql BEGIN ATOMIC SELECT 1 AS end; END", done, failed},
        {"SELECT 1 AS a; DELETE FROM Gen_State", several, several},
        // Dollar quotes on PostgreSQL, parameters on SQLite.
        {"SELECT $$;$$; DELETE FROM Gen_State", several, several},
        {"SELECT $q$ ; DELETE FROM Gen_State $q$", done, several},
        {"SELECT ';' /* ; DELETE FROM Gen_State */ ; -- ; DELETE FROM Gen_State", done, done},
        {"SELECT 1 /* comment */; /* DELETE FROM Gen_State; */ DELETE FROM Gen_State", several, several},
        // A backslash ends no string on either engine; PostgreSQL reads the whole text
        // before running any of it.
        {"SELECT 'x\\'; DELETE FROM Gen_State; SELECT '", failed, several},
        // Letters beyond the first plane (two UTF-16 halves), and a byte order mark that is
        // not at the start.
        {"SELECT '\xf0\x9f\x98\x80;' AS a; -- \xf0\x9f\x98\x80 DELETE FROM Gen_State", done, done},
        {"SELECT '\xf0\x9f\x98\x80'; DELETE FROM Gen_State", several, several},
        {"SELECT 1;\xef\xbb\xbf DELETE FROM Gen_State", failed, several},
    };
    for (const auto& c : cases) {
        messages.clear();
        run(drive, QString::fromUtf8(c.text));
        const QString& expected = postgres ? c.onPostgres : c.onSqlite;
        ASSERT_EQ(messages.shown().size(), 1u) << c.text;
        EXPECT_TRUE(messages.last().text.startsWith(expected)) << c.text << ": " << messages.last().text.toStdString();
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 12) << c.text;
    }
    if (postgres) {
        EXPECT_EQ(db().scalar("SELECT tv_end()").toInt(), 1);
    }
}

// What the engine is handed is the whole text or nothing: a NUL anywhere, which either
// engine would take as the end of the statement, is refused before anything runs.
TEST_F(QueryFormTest, TheEngineReceivesTheWholeTypedTextOrNothing) {
    db::Database own(db().settings());
    own.open();
    for (const QString& text : {QStringLiteral("DELETE FROM Gen_State") + QChar(0) + QStringLiteral(" WHERE Statecode = 5"),
                                QStringLiteral("SELECT 1") + QChar(0) + QStringLiteral("; DELETE FROM Gen_State"),
                                QStringLiteral("DELETE FROM Gen_State WHERE Statecode = 5 ") + QChar(0)}) {
        EXPECT_THROW(db::execTyped(own, text), db::DbError) << text.toStdString();
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 12) << text.toStdString();
    }
    // SQLite's parser is asked where it stopped: text after that place is never dropped.
    if (db().engine() == db::Engine::Sqlite) {
        const QString cut = QStringLiteral("DELETE FROM Gen_State") + QChar(0) + QStringLiteral(" WHERE Statecode = 5");
        EXPECT_THROW(db::sqliteStatementAlone(own.handle(), cut), db::DbError);
    }
    EXPECT_EQ(db::execTyped(own, QStringLiteral("DELETE FROM Gen_State WHERE Statecode = 5")).numRowsAffected(), 1);
}

// A typed change whose answer the connection lost was told as an error in the engine's
// words ("server closed the connection unexpectedly") while the server had made it. It is
// told that whether it ran is not known and how to check, and it ran once.
TEST_F(QueryFormTest, AChangeWhoseAnswerIsLostIsToldNotKnownAndRunsOnce) {
    if (tt::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "SQLite runs inside the program: no answer is lost";
    tt::RelayedDbConn relayed(db().settings());
    admin::frmQuery form;
    tt::FormDriver drive(form);
    relayed.relay().dropAnswerOfStatementHolding("SET Statename = 'x'");
    run(drive, "UPDATE Gen_State SET Statename = 'x' WHERE Statecode = 1");
    relayed.relay().heal();
    EXPECT_EQ(relayed.relay().faultsDone(), 1);
    ASSERT_EQ(messages.texts().size(), 1) << messages.texts().join(" / ").toStdString();
    const QString told = messages.texts().first();
    EXPECT_TRUE(told.contains("not known")) << told.toStdString();
    EXPECT_TRUE(told.contains("look whether")) << told.toStdString();
    EXPECT_FALSE(told.contains("server closed")) << told.toStdString();
    EXPECT_FALSE(told.contains("Error Occured")) << told.toStdString();
    EXPECT_EQ(relayed.direct().scalar("SELECT COUNT(*) FROM Gen_State WHERE Statename = 'x'").toInt(), 1);
}
