/*
 * Tests the start of the programs, first by calling Open_Connection() in this process and then by
 * running the built programs as separate processes. Each StartUpTest gets a database of its own
 * and a dbconfig.ini that points to it; the start fills the login context and adds the rows a new
 * database lacks. The context outlives a single start, so a test that starts twice resets it in
 * between. The process tests steer the programs through environment variables and judge them by
 * exit code, error output and the files and rows they leave. The two ProgramStart tests prepare
 * their own folders, because they need settings or permissions that are wrong on purpose.
 */
#include "platform/db/Transaction.h"
#include "runtime/FocusColour.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QRegularExpression>
#include <cstring>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace tervian;
using namespace tervian::runtime;
using tervian::testing::FreshDatabase;
using tervian::testing::ScriptedMessages;

namespace {

class StartUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        TERVIAN_REQUIRE_ENGINE();
        resetLoginContext();
        fresh = std::make_unique<FreshDatabase>();
        // Open_Connection() takes its settings from this file, so it has to be there before any
        // test body runs.
        fresh->writeDbConfig();
    }
    void TearDown() override {
        // The context can hold a connection to the fresh database, so it is reset before that
        // database goes.
        resetLoginContext();
        fresh.reset();
    }
    // A second connection to look at the rows the start-up left.
    std::unique_ptr<db::Database> look() const { return fresh->connect(false); }
    // The connection lives only until the end of this statement, so a count leaves none open that
    // could disturb the next start.
    int count(const QString& sql) const { return look()->scalar(sql).toInt(); }

    std::unique_ptr<FreshDatabase> fresh;
    ScriptedMessages messages;
};

}  // namespace

TEST_F(StartUpTest, FreshDatabaseGetsTheOptionsAndNotRequiredRowsOnce) {
    Open_Connection();
    const LoginContext& ctx = loginContext();
    EXPECT_EQ(ctx.CompanyCode, 1);
    EXPECT_EQ(ctx.MsgTitle, "Tervian");
    EXPECT_EQ(ctx.UserName, "1");
    EXPECT_EQ(ctx.ReportPath, QDir(fresh->programFolder()).filePath("Reports"));
    EXPECT_FALSE(ctx.BarcodeEnabled);
    EXPECT_FALSE(ctx.DiscountAllowed);
    EXPECT_EQ(ctx.FocusIn, "");

    auto db = look();
    // Sorted, as the engine promises no order of its own and the list below is compared as a
    // whole.
    QSqlQuery options = db->exec("SELECT Option_desc, Option_Value FROM Gen_RegConfig ORDER BY Option_desc");
    QStringList seen;
    while (options.next())
        seen << options.value(0).toString() + "=" + options.value(1).toString();
    EXPECT_EQ(seen, QStringList({"Barcode=0", "BloodGroup=1", "IsFree=1", "Occupation=1", "Occupation_Father=1",
                                 "RegFees=1"}));
    EXPECT_EQ(db->scalar("SELECT BloodGroupDesc FROM Gen_BloodGroup WHERE BloodGroupcode = 0").toString(),
              "Not Required");
    EXPECT_EQ(db->scalar("SELECT Occupation FROM Gen_Occupation WHERE Occupationcode = 0").toString(), "Not Required");
    EXPECT_EQ(db->scalar("SELECT Statename FROM Gen_State WHERE Statecode = 0").toString(), "Not Required");
    EXPECT_EQ(db->scalar("SELECT Cityname FROM Gen_City WHERE Citycode = 0 AND Statecode = 0").toString(),
              "Not Required");
    EXPECT_EQ(db->scalar("SELECT Pincode FROM Gen_Area WHERE Areacode = 0 AND Citycode = 0").toString(), "0");
    EXPECT_EQ(db->scalar("SELECT Createdby FROM Gen_Area WHERE Areacode = 0").toInt(), 0);

    // A second start finds everything and inserts nothing.
    resetLoginContext();
    Open_Connection();
    // Rows inserted again would show here as more than six, or would have failed the start on
    // their key.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_RegConfig"), 6);
    for (const char* table : {"Gen_BloodGroup", "Gen_Occupation", "Gen_State", "Gen_City", "Gen_Area"})
        EXPECT_EQ(count(QString("SELECT COUNT(*) FROM %1").arg(table)), 1) << table;
}

// A start after the first only reads the options and rows: it used to take the write lock
// for them, and on SQLite waited out a save another program held open (failing at the
// busy timeout).
TEST_F(StartUpTest, AStartWaitsForNoSaveAnotherProgramHoldsOpen) {
    // This first start adds the missing rows, so the one measured below has nothing left to write.
    Open_Connection();
    resetLoginContext();
    auto saver = look();
    // The transaction stays open until the end of the test and is never committed. Declared after
    // its connection, it is destroyed first and is undone while the connection still exists.
    db::Transaction save(*saver);
    saver->exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'Kerala')");
    QElapsedTimer clock;
    clock.start();
    EXPECT_NO_THROW(Open_Connection());
    // The other save is still open at this point, so a start that needed the write lock could not
    // have got it; the limit of three seconds only leaves room for a slow machine.
    EXPECT_LT(clock.elapsed(), 3000);
    EXPECT_EQ(loginContext().CompanyCode, 1);
}

TEST_F(StartUpTest, MissingYearIsToldAndTheYearStaysZero) {
    Open_Connection();
    // Fatal on purpose: last() below needs at least one message.
    ASSERT_EQ(messages.shown().size(), 1u);
    EXPECT_EQ(messages.last().text, "Current year is not set \r\nContact software group");
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Information);
    EXPECT_EQ(loginContext().YearCode, 0);

    auto db = look();
    // Only year 7 fits: 6 belongs to company 1 but is not active, 9 is active but belongs to
    // company 2.
    db->exec("INSERT INTO Gen_Year (Yearcode, Companycode, Activeflag) VALUES (6, 1, 0)");
    db->exec("INSERT INTO Gen_Year (Yearcode, Companycode, Activeflag) VALUES (7, 1, 1)");
    db->exec("INSERT INTO Gen_Year (Yearcode, Companycode, Activeflag) VALUES (9, 2, 1)");
    messages.clear();
    resetLoginContext();
    Open_Connection();
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(loginContext().YearCode, 7);
}

TEST_F(StartUpTest, OptionSwitchesFollowTheirRows) {
    // The name of the option is matched in any case, its value exactly: "Discount" with "Yes"
    // switches it on, "DISCOUNT" with "yes" does not. The null entry stands for a table without
    // the row.
    const struct {
        const char* discountName;
        const char* discountValue;
        bool allowed;
    } cases[] = {{"DISCOUNT", "Yes", true}, {"Discount", "Yes", true}, {"DISCOUNT", "yes", false},
                 {"DISCOUNT", "No", false}, {nullptr, nullptr, false}};
    for (const auto& c : cases) {
        auto db = fresh->connect();
        // Clears the rows of the previous case, which would otherwise decide this one too.
        db->exec("DELETE FROM Phma_property");
        db->exec("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES ('Focusin', 'Yes')");
        if (c.discountName)
            db->exec("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES (?, ?)",
                     {QString(c.discountName), QString(c.discountValue)});
        // Closes the test's own connection before the start opens one.
        db.reset();
        resetLoginContext();
        Open_Connection();
        EXPECT_EQ(loginContext().DiscountAllowed, c.allowed) << (c.discountName ? c.discountValue : "no row");
        EXPECT_EQ(loginContext().FocusIn, "Yes");
    }
    // The Barcode row exists by now because the starts above inserted it with 0, so an UPDATE is
    // enough.
    look()->exec("UPDATE Gen_RegConfig SET Option_Value = 1 WHERE Option_desc = 'Barcode'");
    resetLoginContext();
    Open_Connection();
    EXPECT_TRUE(loginContext().BarcodeEnabled);
}

// The programs themselves, started as a clerk would start them.
namespace {

// TERVIAN_BIN has to name the folder with the built programs; the tests that run them depend on
// it.
QString program(const char* name) { return QDir(qEnvironmentVariable("TERVIAN_BIN")).filePath(name); }

// Returns at once, without waiting for the program to come up, which lets a caller start several
// side by side. Without a parent the process belongs to the caller, who has to delete it.
QProcess* startProgram(const QString& home, QObject* parent = nullptr, const char* name = "TervianOP") {
    auto* process = new QProcess(parent);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TERVIAN_HOME", home);
    // Messages go to the error output, where the test can read them, instead of into windows that
    // wait for a click.
    env.insert("TERVIAN_MESSAGES", "stderr");
    // Makes the program end by itself after its start; otherwise waitForFinished would run into
    // its limit.
    env.insert("TERVIAN_QUIT_AFTER_START", "1");
    // Qt's offscreen platform needs no display, so the tests also run on a machine without one.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    process->setProcessEnvironment(env);
    process->start(program(name), {});
    return process;
}

}  // namespace

TEST_F(StartUpTest, TwoProgramsStartingTogetherOnAFreshDatabaseBothSucceed) {
    std::unique_ptr<QProcess> a(startProgram(fresh->programFolder()));
    // Started before the first is waited for, so that both can find the tables empty and try to
    // add the same rows.
    std::unique_ptr<QProcess> b(startProgram(fresh->programFolder()));
    ASSERT_TRUE(a->waitForFinished(60000));
    ASSERT_TRUE(b->waitForFinished(60000));
    EXPECT_EQ(a->exitCode(), 0) << a->readAllStandardError().toStdString();
    EXPECT_EQ(b->exitCode(), 0) << b->readAllStandardError().toStdString();
    // Both exit codes could be 0 with the rows doubled, so the rows are counted as well.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_RegConfig"), 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Gen_Area"), 1);
}

// Used to leave SETTINGS empty: a fresh installation coloured no field and logged
// "Invalid use of Null" for every window.
TEST_F(StartUpTest, TheFirstStartGivesSettingsItsRow) {
    // The second run meets the row the first one wrote and must neither fail nor add another.
    for (int run = 0; run < 2; ++run) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TERVIAN_HOME", fresh->programFolder());
        // This program takes the administrator's password from its environment, so no one has to
        // type it.
        env.insert("TERVIAN_ADMIN_PASSWORD", "first-start-9");
        p.setProcessEnvironment(env);
        p.start(program("tervian-firststart"), {});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM SETTINGS"), 1);  // once, however often it runs
    Open_Connection();
    QLineEdit field;
    Set_FocusColor(field, -1);
    // The light yellow shows that Set_FocusColor found a row in SETTINGS to work from.
    EXPECT_EQ(field.palette().color(QPalette::Base), QColor(255, 255, 128));
}

// Every failed start used to show "UnHandled Error Occured / Operation is not allowed
// when the connection is closed." before its own reason, and a missing dbconfig.ini was
// created empty.
TEST(ProgramStart, BadSettingsGiveOneMessageNamingTheCauseAndAFailingExit) {
    TERVIAN_REQUIRE_ENGINE();
    if (tervian::testing::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "about dbconfig.ini and the program folder; once is enough";
    // Missing writes nothing, Folder puts a directory where the file should be, and Written
    // creates the file with the content of the case.
    enum class Ini { Missing, Folder, Written };
    // One literal below is split after \xff because a hex escape takes in every hex digit that
    // follows it, and the "a" of "ault" is one. Only the case that cannot reach its server carries
    // a password, which must not turn up in the output.
    const struct {
        Ini ini;
        const char* content;
        const char* expected;
    } cases[] = {
        {Ini::Missing, nullptr, "dbconfig.ini is missing: SERVER of section [Default] cannot be read"},
        {Ini::Folder, nullptr, "dbconfig.ini cannot be read: it is a folder"},
        {Ini::Written, "", "No database is named in dbconfig.ini"},
        {Ini::Written, "\x89PNG\r\n\x1a\n[Def\xff" "ault\nDATABASE\n=x", "No database is named in dbconfig.ini"},
        {Ini::Written, "[Default]\nPROVIDER=postgres\nSERVER=127.0.0.1:1\nDATABASE=hms\nUSERNAME=u\nPASSWORD=TopSecret9\n",
         "127.0.0.1:1 cannot be reached"},
        // Used to be taken for a host named "127.0.0.1:notaport" on 5432.
        {Ini::Written, "[Default]\nPROVIDER=postgres\nSERVER=127.0.0.1:notaport\nDATABASE=hms\nUSERNAME=u\n",
         "The port \"notaport\" of the database server 127.0.0.1 (SERVER in dbconfig.ini) is not a port number"},
        {Ini::Written, "[Default]\nPROVIDER=oracle\nDATABASE=x\n", "unknown PROVIDER"},
    };
    // Seven cases for eight programs make 56 starts, one after the other; every program has to
    // answer bad settings in the same way.
    const char* programs[] = {"TervianGateway", "TervianOP", "TervianIP", "TervianPharma",
                              "Pathlex",        "TervianLab", "TervianIns", "TervianSetup"};
    for (const auto& c : cases) {
        for (const char* name : programs) {
            SCOPED_TRACE(std::string(name) + ": " + c.expected);
            // A new folder for each start, so that no dbconfig.ini of the case before is found.
            QTemporaryDir home;
            const QString ini = QDir(home.path()).filePath("dbconfig.ini");
            if (c.ini == Ini::Folder)
                QDir().mkdir(ini);
            if (c.ini == Ini::Written) {
                // The file is closed and its content written out when this block ends, before the
                // program is started.
                QFile file(ini);
                file.open(QIODevice::WriteOnly);
                file.write(QByteArray(c.content, int(std::strlen(c.content))));
            }
            std::unique_ptr<QProcess> p(startProgram(home.path(), nullptr, name));
            ASSERT_TRUE(p->waitForFinished(60000));
            // Reading empties the process's buffer, so the output is kept for all the checks
            // below.
            const QString err = QString::fromUtf8(p->readAllStandardError());
            EXPECT_EQ(p->exitCode(), 1) << err.toStdString();
            EXPECT_TRUE(err.contains(c.expected)) << err.toStdString();
            // A message begins with "[" at the start of a line. With MultilineOption "^" matches
            // after every line break, so the count of matches is the count of messages.
            EXPECT_EQ(err.count(QRegularExpression("^\\[", QRegularExpression::MultilineOption)), 1)
                << "one message: " << err.toStdString();
            EXPECT_FALSE(err.contains("UnHandled")) << err.toStdString();
            EXPECT_FALSE(err.contains("TopSecret9")) << "the password reached the screen";
            // A folder counts as existing too, so only the Missing case must still have nothing
            // there.
            EXPECT_EQ(QFileInfo::exists(ini), c.ini != Ini::Missing) << "reading created the file";
            // Settings that cannot be used must not leave a new database file behind either.
            EXPECT_FALSE(QDir(home.path()).exists("data/tervian.db"));
        }
    }
}

TEST(ProgramStart, ReadOnlyDatabaseFolderIsRefusedAndNothingIsWritten) {
    TERVIAN_REQUIRE_ENGINE();
    if (tervian::testing::testEngine() != db::Engine::Sqlite)
        GTEST_SKIP() << "an SQLite folder matter";
    QTemporaryDir home;
    // QTemporaryDir creates its folder for the owner alone; it is opened for reading and entering
    // because the program may run as another user below.
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                           | QFile::ExeOther | QFile::ReadGroup | QFile::ExeGroup);
    QFile ini(QDir(home.path()).filePath("dbconfig.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[Default]\nDATABASE=tervian.db\n");
    // Closed before the start, so that the program reads the complete file.
    ini.close();
    ini.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther | QFile::ReadGroup);
    const QString data = QDir(home.path()).filePath("data");
    QDir().mkpath(data);
    // Everyone may list and enter the data folder but no one may write to it, not even its owner.
    QFile::setPermissions(data, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther
                                    | QFile::ReadGroup | QFile::ExeGroup);

    // Root may write anywhere: run the program as an ordinary user then.
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("TERVIAN_HOME", home.path());
    env.insert("TERVIAN_MESSAGES", "stderr");
    env.insert("TERVIAN_QUIT_AFTER_START", "1");
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // The inherited runtime folder belongs to the user who runs the tests and may be closed to the
    // one the program runs as.
    env.insert("XDG_RUNTIME_DIR", home.path());
    p.setProcessEnvironment(env);
    // Permission bits do not stop root, so the read-only folder would be written to and the test
    // would prove nothing.
    if (geteuid() == 0) {
        // The checkout may lie in a folder closed to that user: run a copy of the program
        // with the suite's libraries beside it, which it finds there first.
        const QDir bin(qEnvironmentVariable("TERVIAN_BIN"));
        const QStringList files = QStringList{"TervianOP"} + bin.entryList({"lib*.so*"}, QDir::Files);
        for (const QString& name : files) {
            const QString copy = QDir(home.path()).filePath(name);
            ASSERT_TRUE(QFile::copy(bin.filePath(name), copy)) << name.toStdString();
            // The copies belong to root, so the other user reaches them only through the rights
            // given to everyone.
            QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                            | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
        }
        // setpriv changes user and group to 65534, drops the supplementary groups and then becomes
        // the program, so exit code and error output are the program's own.
        p.start("setpriv", {"--reuid=65534", "--regid=65534", "--clear-groups", QDir(home.path()).filePath("TervianOP")});
    }
    else
        p.start(program("TervianOP"), {});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString err = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << err.toStdString();
    EXPECT_TRUE(err.contains("read-only")) << err.toStdString();
    // No file at all may appear, which covers SQLite's journal files as well as the database
    // itself.
    EXPECT_TRUE(QDir(data).entryList(QDir::Files).isEmpty());
}
