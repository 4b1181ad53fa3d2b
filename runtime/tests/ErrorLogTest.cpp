#include "platform/db/DbError.h"
#include "platform/db/SaveOutcome.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "testing/FileSizeLimit.h"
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

// A refusal used to reach the user as "UnHandled Error Occured" with the engine's text and
// an error-log row, as if the program had failed; under a handler that only logs (a check
// run before a save) it was not told at all.
TEST_F(ErrorLogTest, ARefusalIsToldInTheWindowsWordsWhateverTheHandlerAndNeverLogged) {
    db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {77, "GOA"});
    db().exec("INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES (?, ?, ?)", {701, "PANAJI", 77});
    db().exec("CREATE TABLE T_Counted (n INTEGER NOT NULL CHECK (n > 0))");
    const QString removed = "The state this entry refers to is no longer there";
    struct Case {
        const char* what;
        std::function<void()> work;
        QString toldBeginning;
    };
    const Case cases[] = {
        {"a refusal of records code", [] { throw db::SaveRefused("Received amount should not be greater than due amount"); },
         "Received amount should not be greater than due amount"},
        {"a master removed meanwhile",
         [&] { db().exec("INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES (?, ?, ?)", {702, "MARGAO", 78}); },
         removed},
        {"the same in a batch of rows",
         [&] {
             db().insertRows("INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES ", "(?, ?, ?)",
                             {{703, "VASCO", 77}, {704, "PONDA", 79}});
         },
         removed},
        {"a change to a removed master",
         [&] { db().exec("UPDATE Gen_City SET Cityname = ?, Statecode = ? WHERE Citycode = ?", {"PANAJI", 80, 701}); },
         removed},
        {"a master others refer to", [&] { db().exec("DELETE FROM Gen_State WHERE Statecode = ?", {77}); },
         "Cannot Remove This Informations . Because It Contains One or More Of Your Enteries"},
        {"a key stored already",
         [&] { db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {77, "GOA"}); },
         "Nothing was saved: this entry is stored already"},
        {"a value that must be there", [&] { db().exec("INSERT INTO T_Counted (n) VALUES (?)", {QVariant()}); },
         "Nothing was saved: the entry lacks a value it must have"},
        {"a value outside its check", [&] { db().exec("INSERT INTO T_Counted (n) VALUES (?)", {-1}); },
         "Nothing was saved: a value of the entry is outside what may be stored"},
        {"a broken character",
         [&] { db().exec("UPDATE Gen_State SET Statename = ? WHERE Statecode = ?", {QString(QChar(0xD800)), 77}); },
         ""},
    };
    for (const Case& c : cases)
        for (OnFailure onFailure : {OnFailure::LogOnly, OnFailure::Tell}) {
            messages.clear();
            EXPECT_FALSE(Handle("frmCity", "btnSave_Click", onFailure, c.work)) << c.what;
            ASSERT_EQ(messages.shown().size(), 1u) << c.what << (onFailure == OnFailure::Tell ? " (told)" : " (logged)");
            const QString text = messages.last().text;
            EXPECT_TRUE(text.startsWith(c.toldBeginning)) << c.what << ": " << text.toStdString();
            for (const char* engine : {"UnHandled", "constraint", "violates", "FOREIGN KEY", "UNIQUE", "NOT NULL"})
                EXPECT_FALSE(text.contains(engine, Qt::CaseInsensitive)) << c.what << ": " << text.toStdString();
        }
    EXPECT_EQ(rows(), 0) << "a refusal is no fault of the program";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_City WHERE Citycode > 700").toInt(), 1);

    // A fault of the program is still logged.
    EXPECT_FALSE(Handle("frmCity", "btnSave_Click", OnFailure::Tell,
                        [&] { db().exec("SELECT NoSuchColumn FROM Gen_City"); }));
    EXPECT_TRUE(messages.last().text.startsWith("UnHandled Error Occured"));
    EXPECT_EQ(rows(), 1);
}

// A full disk, a read-only database and a lost server used to be told as "UnHandled
// Error Occured" with the engine's text ("database or disk is full") and logged as faults
// of the program; a check that read under a handler that only logs (the user master's,
// with the server down) ended the save with nothing told.
TEST_F(ErrorLogTest, AFaultOfTheDatabasesSurroundingsIsToldInWordsAndNeverLoggedAsTheProgramsFault) {
    const struct {
        db::DbError error;
        QString happened, remedy;
    } cases[] = {
        {db::DbError::fromEngine("13", "database or disk is full"), "The disk holding the database is full",
         "Free space on it"},
        {db::DbError::fromEngine("53100", "could not extend file: No space left on device"),
         "The disk holding the database is full", "Free space on it"},
        {db::DbError::fromEngine("8", "attempt to write a readonly database"), "(it is read-only)",
         "make it writable again"},
        {db::DbError::fromEngine("25006", "cannot execute INSERT in a read-only transaction"), "(it is read-only)",
         "make it writable again"},
        {db::DbError::fromEngine("57P01", "terminating connection due to administrator command"),
         "The connection to the database was lost", "Check that the database server is running"},
        {db::DbError(db::DbError::Kind::OpenFailed,
                     "The connection to the database server was lost and cannot be opened again yet."),
         "The connection to the database was lost", "Check that the database server is running"},
        {db::DbError::fromEngine("5", "database is locked"), "held by a save at another counter", "Wait a moment"},
        {db::DbError::fromEngine("40001", "could not serialize access due to concurrent update"),
         "held by a save at another counter", "Wait a moment"},
        {db::DbError::fromEngine("4874", "disk I/O error"), "could not be read or written", "check the disk"},
        {db::DbError::fromEngine("11", "database disk image is malformed"), "The database is damaged",
         "restore it from the last backup"},
        {db::DbError::fromEngine("XX001", "invalid page in block 7 of relation base/16384/2619"),
         "The database is damaged", "restore it from the last backup"},
        {db::DbError(db::DbError::Kind::Replaced, "The database was restored from a backup while this program was "
                                                  "open; nothing was saved. Please close the program and start it "
                                                  "again."),
         "restored from a backup while this program was open", "start it again"},
    };
    const qint64 localBefore = QFileInfo(localErrorLogPath()).exists() ? QFileInfo(localErrorLogPath()).size() : 0;
    for (const auto& c : cases) {
        const auto fail = [&] { throw c.error; };
        // A handler that fills a list (on a timer, too) says nothing of it.
        messages.clear();
        EXPECT_FALSE(Handle("frmState", "Fill_List", OnFailure::LogOnly, fail));
        EXPECT_TRUE(messages.shown().empty()) << c.happened.toStdString();
        // An action tells what happened and what to do, never that it saved nothing,
        // which only a save knows.
        EXPECT_FALSE(Handle("frmState", "btnPrint_Click", OnFailure::Tell, fail));
        ASSERT_EQ(messages.shown().size(), 1u) << c.happened.toStdString();
        const QString told = messages.last().text;
        EXPECT_TRUE(told.contains(c.happened)) << told.toStdString();
        EXPECT_TRUE(told.contains(c.remedy)) << told.toStdString();
        EXPECT_FALSE(told.contains("nothing was saved")) << told.toStdString();
        for (const char* engine : {"UnHandled", "disk is full", "readonly", "read-only transaction", "terminating",
                                   "locked", "cannot be opened again yet", "serialize", "I/O", "malformed", "page"})
            EXPECT_FALSE(told.contains(engine)) << told.toStdString();
        EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);
        // The save's words: nothing was saved, and save again.
        const std::optional<QString> saving = databaseFaultText(c.error, FaultAt::Save);
        ASSERT_TRUE(saving);
        EXPECT_TRUE(saving->contains(c.happened)) << saving->toStdString();
        EXPECT_TRUE(saving->contains(": nothing was saved.\r\n")) << saving->toStdString();
        EXPECT_TRUE(saving->endsWith("save again.")) << saving->toStdString();
    }
    EXPECT_EQ(rows(), 0) << "no fault of the program";
    const qint64 localAfter = QFileInfo(localErrorLogPath()).exists() ? QFileInfo(localErrorLogPath()).size() : 0;
    EXPECT_EQ(localAfter, localBefore) << "nor in the local log";
    EXPECT_FALSE(databaseFaultText(db::DbError::fromEngine("1", "no such table: X"), FaultAt::Save));
    EXPECT_FALSE(databaseFaultText(db::DbError::fromEngine("2067", "UNIQUE constraint failed: X.Y"), FaultAt::Save));

    // A check that only logs, run by a save that tells (the user master's validation):
    // its failure is told, once, as the save's.
    messages.clear();
    const auto check = [&] {
        bool passed = false;
        Handle("frmUser", "fnValidation", OnFailure::LogOnly, [&] {
            passed = db().scalar("SELECT COUNT(*) FROM No_Such_Users").toInt() == 0;
        });
        return passed;
    };
    bool saved = false;
    EXPECT_TRUE(Handle("frmUser", "btnSave_Click", OnFailure::Tell, [&] { saved = check(); }));
    EXPECT_FALSE(saved);
    ASSERT_EQ(messages.shown().size(), 1u) << "the save's check is told, not left unsaid";
    EXPECT_TRUE(messages.last().text.startsWith("UnHandled Error Occured")) << "a fault of the program, as it is";
    EXPECT_EQ(rows(), 1);
    // The same check on its own (a list refreshed) is still only logged.
    messages.clear();
    EXPECT_FALSE(check());
    EXPECT_TRUE(messages.shown().empty());
}

// A statement on a connection the program does not hold open used to be told "UnHandled
// Error Occured / Operation is not allowed when the connection is closed." It is told in
// words and logged as the program's fault it is; a database that could not be reached when
// it was opened is no fault of the program, and is told as the connection fault it is.
TEST_F(ErrorLogTest, AClosedConnectionIsToldInWordsAndLoggedAsTheProgramsFaultOnly) {
    const QString local = localErrorLogPath();
    const auto localLines = [&] {
        QFile file(local);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).count('\n') : 0;
    };
    const auto read = [] { dbConn().scalar("SELECT COUNT(*) FROM Gen_State"); };
    db::ConnectionSettings away = db().settings();
    loginContext().DbConn->close();
    int lines = localLines();
    // Under a handler that only logs it is logged, and nothing is told.
    EXPECT_FALSE(Handle("frmState", "Fill_List", OnFailure::LogOnly, read));
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(localLines(), lines + 1);
    // Under one that tells, the user is told what happened and what to do.
    lines = localLines();
    EXPECT_FALSE(Handle("frmState", "btnSave_Click", OnFailure::Tell, read));
    ASSERT_EQ(messages.shown().size(), 1u);
    const QString told = messages.last().text;
    EXPECT_TRUE(told.contains("connection to the database is closed")) << told.toStdString();
    EXPECT_TRUE(told.contains("start it again")) << told.toStdString();
    EXPECT_FALSE(told.contains("UnHandled")) << told.toStdString();
    EXPECT_FALSE(told.contains("Operation is not allowed")) << told.toStdString();
    EXPECT_EQ(localLines(), lines + 1);
    {
        QFile file(local);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(QString::fromUtf8(file.readAll()).trimmed().section('\n', -1).contains("frmState\tbtnSave_Click"));
    }
    // A save's own fault handler tells it in the save's words.
    const std::optional<QString> saving = databaseFaultText(db::DbError::notOpen(), FaultAt::Save);
    ASSERT_TRUE(saving);
    EXPECT_TRUE(saving->contains(": nothing was saved.\r\n")) << saving->toStdString();

    // A database out of reach at its opening: every statement after is that fault, told in
    // its words and logged nowhere.
    away.engine = db::Engine::Postgres;
    away.server = QStringLiteral("127.0.0.1:1");
    away.database = QStringLiteral("tervian_nowhere");
    loginContext().DbConn = std::make_unique<db::Database>(away);
    EXPECT_THROW(loginContext().DbConn->open(), db::DbError);
    messages.clear();
    lines = localLines();
    EXPECT_FALSE(Handle("frmState", "btnSave_Click", OnFailure::Tell, read));
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_TRUE(messages.last().text.contains("The connection to the database was lost"))
        << messages.last().text.toStdString();
    EXPECT_EQ(localLines(), lines);
}

// The local log was appended in place: a disk that took only part of an entry left half a
// line at its end, which the next entry then continued and its reader misread. An entry is
// written whole or not at all.
TEST_F(ErrorLogTest, AnEntryTheDiskCannotTakeWholeLeavesTheLocalLogAsItWas) {
    const QString local = localErrorLogPath();
    const auto content = [&] {
        QFile file(local);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    loginContext().DbConn->close();
    Log_Error("frmSplash", "Form_Load", failure("the first entry"));
    const QByteArray before = content();
    ASSERT_TRUE(before.endsWith("the first entry\n"));
    {
        // Room for a few bytes more than the log holds: the next entry does not fit.
        const tervian::testing::FileSizeLimit full(rlim_t(before.size() + 12));
        Log_Error("frmState", "btnSave_Click", failure("an entry longer than the room left on the disk"));
    }
    EXPECT_EQ(content().toStdString(), before.toStdString()) << "half an entry was left behind";
    EXPECT_TRUE(messages.shown().empty());
    // With room again the next entry is its own line, whole.
    Log_Error("frmCity", "btnSave_Click", failure("after the disk was freed"));
    const QStringList lines = QString::fromUtf8(content()).split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.last().split('\t').size(), 6) << lines.last().toStdString();
    EXPECT_TRUE(lines.last().startsWith(QDate::currentDate().toString("dd/MM/yyyy"))) << lines.last().toStdString();
    EXPECT_TRUE(lines.last().endsWith("after the disk was freed"));
}
