#include "shared/admin/frmBackup.h"

#include "platform/backup/Backup.h"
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

class BackupFormTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        loginContext().UserCode = 1;
        loginContext().DbName = "Clinic";
        for (int code = 1; code <= 20; ++code)
            db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (?, ?)",
                      {code, QStringLiteral("State %1").arg(code)});
    }
    void tickUntilDone(admin::frmBackup& form) {
        for (int tick = 0; tick < 11; ++tick)
            form.Timer1_Timer();
    }
    int actions() { return db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE UserAction = 5").toInt(); }
    QString folder() { return QDir(database().programFolder()).filePath("Backup"); }

    tt::ScriptedMessages messages;
};

}  // namespace

TEST_F(BackupFormTest, BacksUpIntoTheBackupFolderAndRestoresWithTheSetting) {
    db().exec("INSERT INTO SETTINGS (BackupPassword) VALUES ('n3w-secret')");
    admin::frmBackup form;
    tt::FormDriver drive(form);
    const QString path = form.path();
    EXPECT_TRUE(path.startsWith(folder() + "/Clinic_")) << path.toStdString();
    EXPECT_TRUE(path.endsWith(".Bak"));
    EXPECT_FALSE(QDir(folder()).exists());

    drive.press(Qt::Key_F6);
    EXPECT_EQ(messages.texts(), QStringList{"Are you sure to take Backup?"});
    ASSERT_TRUE(QFile::exists(path)) << "the first backup creates the folder";
    EXPECT_EQ(drive.find<QProgressBar>("ProgressBar1").value(), 0);
    tickUntilDone(form);
    EXPECT_EQ(messages.texts().last(), "Backup Created Successfully!");
    EXPECT_EQ(messages.last().title, "Backup Data");
    EXPECT_EQ(actions(), 1);

    // The same window writes to the same file: the overwrite question, No skips the backup.
    const QDateTime written = QFileInfo(path).lastModified();
    messages.clear();
    messages.answer(Answer::Yes);
    messages.answer(Answer::No);
    drive.click("btnBackup");
    EXPECT_EQ(messages.texts(),
              QStringList({"Are you sure to take Backup?", "File with the same name exists. Overwrite ?"}));
    EXPECT_EQ(QFileInfo(path).lastModified(), written);
    EXPECT_EQ(actions(), 2) << "the action is recorded also without a backup";

    tt::FreshDatabase target;
    EXPECT_THROW(backup::restoreDatabase(target.settings(), path, "580"), backup::BackupError);
    backup::restoreDatabase(target.settings(), path, "n3w-secret");
    EXPECT_EQ(target.connect(false)->scalar("SELECT COUNT(*) FROM Gen_State").toInt(), 20);
}

TEST_F(BackupFormTest, RefusalsAndFailures) {
    admin::frmBackup form;
    tt::FormDriver drive(form);

    // No at the question: nothing happens.
    messages.answer(Answer::No);
    drive.click("btnBackup");
    EXPECT_FALSE(QFile::exists(form.path()));
    EXPECT_EQ(actions(), 0);

    // A path into a folder that does not exist.
    admin::frmBackup::setFilePicker([](const QString&, const QString&) { return QStringLiteral("/nonexistent/x.Bak"); });
    drive.click("btnChange");
    admin::frmBackup::setFilePicker([](const QString&, const QString&) { return QString(); });
    drive.click("btnChange");
    admin::frmBackup::setFilePicker({});
    EXPECT_EQ(form.path(), "/nonexistent/x.Bak") << "Cancel keeps the path";
    messages.clear();
    drive.click("btnBackup");
    EXPECT_EQ(messages.texts().last(), "Folder Does not Exist.\r\nBackup operation terminated");
    EXPECT_EQ(drive.focused()->objectName(), "txtPath");
    EXPECT_EQ(actions(), 0);

    // A backup that fails says why in words (it used to be "UnHandled Error Occured",
    // logged as a fault of the program), records nothing and leaves no file.
    const QString file = QDir(folder()).filePath("Taken.Bak");
    ASSERT_TRUE(QDir().mkpath(file));  // a folder where the file should go
    admin::frmBackup::setFilePicker([&](const QString&, const QString&) { return file; });
    drive.click("btnChange");
    admin::frmBackup::setFilePicker({});
    messages.clear();
    drive.click("btnBackup");
    ASSERT_EQ(messages.shown().size(), 3u);
    EXPECT_TRUE(messages.last().text.startsWith("The backup file")) << messages.last().text.toStdString();
    EXPECT_TRUE(messages.last().text.endsWith("\r\nBackup operation terminated"));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
    EXPECT_EQ(actions(), 0);
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files).size(), 0) << "a partial file was left behind";
    for (int tick = 0; tick < 11; ++tick)
        form.Timer1_Timer();
    EXPECT_FALSE(messages.saw("Backup Created Successfully!"));
}

TEST_F(BackupFormTest, ProcessRightIsAsked) {
    addUser(5, "clerk", "pass5", {3});
    loginContext().UserCode = 5;
    admin::frmBackup form;
    tt::FormDriver drive(form);
    const std::pair<int, const char*> refusals[] = {
        {runtime::Module::OutPatient, "Access Deneid "},
        {runtime::Module::Administration, "Access Deneid "},
        {runtime::Module::Laboratory, "Access Deneid"},
        {runtime::Module::Pharmacy, "Access Deneid"},
    };
    for (const auto& [module, text] : refusals) {
        loginContext().ModuleCode = module;
        messages.clear();
        drive.click("btnBackup");
        EXPECT_EQ(messages.texts(), QStringList{text}) << "module " << module;
        EXPECT_EQ(messages.last().title, "Backup Data");
    }
    EXPECT_FALSE(QFile::exists(form.path()));
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataProcess) VALUES (5, 'frmBackup', 1)");
    messages.clear();
    drive.click("btnBackup");
    EXPECT_TRUE(QFile::exists(form.path()));
}
