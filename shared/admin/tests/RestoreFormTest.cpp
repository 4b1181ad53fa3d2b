#include "shared/admin/frmRestore.h"

#include "platform/backup/Backup.h"
#include "platform/backup/BackupFile.h"
#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QDir>
#include <QFile>
#include <QProgressBar>

using namespace tervian;
namespace tt = tervian::testing;
using runtime::loginContext;
using Answer = ui::Messages::Answer;

namespace {

class RestoreFormTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        loginContext().UserCode = 1;
        loginContext().DbName = "Clinic";
        for (int code = 1; code <= 20; ++code)
            db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)", {code, QString("S%1").arg(code)});
        // The backup must be taken between the insert and the delete: the file then holds 20
        // states while the live table keeps codes 1 to 5.
        file = QDir(database().programFolder()).filePath("Clinic_18122026150709.Bak");
        backup::backupDatabase(db().settings(), file, "580");
        db().exec("DELETE FROM Gen_State WHERE Statecode > 5");
        // Ending the program is replaced by a counter, so the test process survives and can tell
        // one end from two.
        admin::frmRestore::setProgramEnd([this] { ++ended; });
    }
    void TearDown() override {
        // The two hooks are static and outlive the fixture. The first captures this, so it must be
        // cleared before the fixture goes.
        admin::frmRestore::setProgramEnd({});
        admin::frmRestore::setFilePicker({});
        tt::DatabaseTest::TearDown();
    }
    void choose(tt::FormDriver& drive, const QString& path) {
        // The picker is set before the click because btnChange asks it for the path; no real file
        // dialog opens.
        admin::frmRestore::setFilePicker([path](const QString&) { return path; });
        drive.click("btnChange");
    }
    int states(db::Database& on) { return on.scalar("SELECT COUNT(*) FROM Gen_State").toInt(); }
    // A save on a connection of another program.
    static void save(db::Database& on, int code) {
        db::Transaction t(on);
        on.exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, 'other desk')", {code});
        t.commit();
    }

    QString file;
    int ended = 0;
    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(RestoreFormTest, TheBackupComesBackAndTheProgramEnds) {
    // Opened before the restore, this connection plays another program that still holds the old
    // database. Its save must fail afterwards.
    auto other = database().connect();
    {
        admin::frmRestore form;
        tt::FormDriver drive(form);
        EXPECT_TRUE(form.path().startsWith(QDir(database().programFolder()).filePath("Backup/Clinic_")));
        choose(drive, file);
        drive.press(Qt::Key_F7);
        EXPECT_EQ(messages.texts(), QStringList{"Are you sure to Restore the data ?"});
        // A new connection is used for the count, so it reads what the restored database holds and
        // not what an older session saw.
        auto fresh = database().connect();
        EXPECT_EQ(states(*fresh), 20);
        EXPECT_THROW(save(*other, 500), db::DbError) << "a save went into the restored database";

        // The ticks are called by hand instead of waiting for the timer. Ten of them fill the bar
        // to 10 without ending anything; the eleventh tells the two closing messages and ends the
        // program.
        for (int tick = 0; tick < 10; ++tick)
            form.Timer1_Timer();
        EXPECT_EQ(drive.find<QProgressBar>("ProgressBar1").value(), 10);
        EXPECT_EQ(ended, 0);
        form.Timer1_Timer();
        EXPECT_EQ(messages.texts(), QStringList({"Are you sure to Restore the data ?",
                                                 "Restore Database Completed Successfully!",
                                                 "In order to Restore DataBase, Quitting Application....."}));
        EXPECT_EQ(messages.last().title, "Restore Data");
        EXPECT_EQ(ended, 1);
    }
    // Checked after the window is destroyed: its closing must not end the program a second time
    // once the countdown has done so.
    EXPECT_EQ(ended, 1) << "the program ends once";

    // Closed before its count is over, the window still ends the program.
    {
        admin::frmRestore form;
        tt::FormDriver drive(form);
        // No tick is run here, so the second end can come only from the window going out of scope.
        choose(drive, file);
        drive.click("btnRestore");
    }
    EXPECT_EQ(ended, 2);
}

TEST_F(RestoreFormTest, ARefusedFileLeavesTheDatabaseAndTheOtherProgramsWorking) {
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray good = in.readAll();
    in.close();
    const auto written = [&](const char* name, const QByteArray& content) {
        const QString path = QDir(database().programFolder()).filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
        return path;
    };
    QByteArray damaged = good;
    // One flipped bit near the end is enough: the file keeps its size and its beginning, and only
    // a check of the content can notice.
    damaged[damaged.size() - 100] = char(damaged[damaged.size() - 100] ^ 0x01);
    QString foreign = QDir(database().programFolder()).filePath("other.Bak");
    {
        // The inner scope closes the file before the window reads it.
        QFile out(foreign);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        backup::BackupWriter writer(out, "580",
                                    db().engine() == db::Engine::Sqlite ? db::Engine::Postgres : db::Engine::Sqlite);
        writer.write("a dump of the other engine");
        writer.finish();
    }
    addUser(5, "clerk", "pass5", {9});

    // The cases run in order and share the database: the first stores a different backup password,
    // and the second removes it again, so that the damage is the only reason left for a refusal.
    const struct {
        const char* what;
        QString path;
        std::function<void()> before;
        QString told;
    } cases[] = {
        {"wrong password", file, [&] { db().exec("INSERT INTO SETTINGS (BackupPassword) VALUES ('other')"); },
         "password does not match"},
        {"damaged", written("damaged.Bak", damaged), [&] { db().exec("DELETE FROM SETTINGS"); }, "damaged"},
        {"other engine", foreign, [] {}, "taken from"},
        {"missing", file + ".gone", [] {}, "File Does not Found.\r\nRestore operation terminated"},
        {"no right", file, [] { loginContext().UserCode = 5; }, "Access Deneid "},
    };
    auto other = database().connect();
    int code = 100;
    int expected = 5;
    for (const auto& c : cases) {
        c.before();
        admin::frmRestore form;
        tt::FormDriver drive(form);
        choose(drive, c.path);
        // Cleared after the file is chosen, so the last message belongs to the restore itself.
        messages.clear();
        drive.click("btnRestore");
        EXPECT_TRUE(messages.last().text.contains(c.told, Qt::CaseInsensitive))
            << c.what << ": " << messages.last().text.toStdString();
        // A refused file is the user's to put right: it used to be told as "UnHandled Error
        // Occured" and logged as a fault of the program.
        EXPECT_FALSE(messages.last().text.startsWith("UnHandled")) << c.what;
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0) << c.what;
        EXPECT_EQ(states(db()), expected) << c.what;
        // Both the other connection and the test's own must still accept a save. Each case thus
        // adds two states under fresh codes: 5 grows to 7 after the first case and to 15 after the
        // fifth.
        save(*other, ++code);
        save(db(), ++code);
        expected += 2;
        // The last case switches to the clerk; the administrator is put back for what follows.
        loginContext().UserCode = 1;
    }
    messages.clear();
    // Declining the question must leave the 15 states alone, and closing the window afterwards
    // must not end the program.
    messages.answer(Answer::No);
    {
        admin::frmRestore form;
        tt::FormDriver drive(form);
        choose(drive, file);
        drive.click("btnRestore");
    }
    EXPECT_EQ(messages.texts(), QStringList{"Are you sure to Restore the data ?"});
    EXPECT_EQ(states(db()), expected);
    EXPECT_EQ(ended, 0);
}
