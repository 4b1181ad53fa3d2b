/*
 * Tests reading the settings file, from single keys up to the connection fields of the login
 * context. Read_IniKey is checked directly against small files for its matching rules, its errors
 * and its leaving the file untouched. Get_IniValue is checked one level up: it looks in the folder
 * named by TERVIAN_HOME, fills the context, and keeps a read failure for
 * connectionSettingsFromContext to throw later. Those tests therefore set the variable and reset
 * the context before reading, and unset the variable at the end.
 */
#include "runtime/Errors.h"
#include "runtime/IniFile.h"
#include "runtime/StartUp.h"
#include "runtime/LoginContext.h"
#include "testing/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

using namespace tervian::runtime;

namespace {

// Truncating lets one folder serve a whole table of cases, each replacing the content of the last.
// Opening without text translation keeps the CR LF of a case as written.
QString writeIni(const QTemporaryDir& dir, const QByteArray& content) {
    const QString path = QDir(dir.path()).filePath("dbconfig.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    return path;
}

}  // namespace

TEST(ReadIniKey, FollowsTheReadersRules) {
    // A key that is not found reads as empty text, not as an error. With "SERVER=[x]" the bracket
    // closes the section on that very line, so SERVER itself is empty and so is DATABASE after it.
    const struct {
        const char* content;
        const char* key;
        const char* expected;
        const char* why;
    } cases[] = {
        {"[Default]\nSERVER=db1\n", "SERVER", "db1", "plain key"},
        {"[default]\nserver=db1\n", "SERVER", "db1", "section and key case-blind"},
        {"[DEFAULT]\nSeRvEr=MixedCase Value\n", "server", "MixedCase Value", "value keeps its case"},
        {" [Default]\nSERVER=db1\n", "SERVER", "", "leading blank hides the section"},
        {"[Default] \nSERVER=db1\n", "SERVER", "", "trailing blank hides the section"},
        {"[Default]\n SERVER=db1\n", "SERVER", "", "blank before the key hides the line"},
        {"[Default]\nSERVER =db1\n", "SERVER", "", "blank before = hides the line"},
        {"[Default]\nPASSWORD=a=b=c  \n", "PASSWORD", "a=b=c  ", "value keeps further = and trailing blanks"},
        {"[Default]\nSERVER=[x]\nDATABASE=d\n", "SERVER", "", "a [ in a key line ends the section"},
        {"[Default]\nSERVER=[x]\nDATABASE=d\n", "DATABASE", "", "and the section stays ended"},
        {"[Other]\nSERVER=o\n[Default]\nSERVER=d\n", "SERVER", "d", "other sections ignored"},
        {"[Default]\nA=1\n[Other]\nB=2\n[Default]\nSERVER=second\n", "SERVER", "second", "two Default sections"},
        {"[Default]\nSERVER=first\n[Default]\nSERVER=second\n", "SERVER", "first", "first match wins"},
        {"[Default]\r\nSERVER=crlf\r\n", "SERVER", "crlf", "CR LF line ends"},
        {"[Default]\nSERVERX=no\n", "SERVER", "", "a longer key is another key"},
        {"SERVER=outside\n", "SERVER", "", "keys outside any section"},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        const QString path = writeIni(dir, c.content);
        EXPECT_EQ(Read_IniKey(path, "Default", QString::fromLatin1(c.key)).toStdString(), c.expected) << c.why;
    }
}

// Reading used to create a missing file (empty, 0644), to turn a read-only file
// writable, and to hide why a file could not be read.
TEST(ReadIniKey, NeverCreatesOrChangesTheFileAndSaysWhatItCannotRead) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("dbconfig.ini");
    // Gives the error text of a read, or "no failure" when nothing was thrown; that text contains
    // none of the expected words, so a missing exception fails the checks.
    const auto failureOf = [](const QString& file, const QString& key) {
        try {
            Read_IniKey(file, "Default", key);
        } catch (const AppError& e) {
            return e.description();
        }
        return QString("no failure");
    };
    QString said = failureOf(path, "DATABASE");
    EXPECT_TRUE(said.contains(path) && said.contains("missing") && said.contains("DATABASE")) << said.toStdString();
    EXPECT_FALSE(QFile::exists(path));

    writeIni(dir, "[Default]\nSERVER=s\n");
    QFile::setPermissions(path, QFile::ReadOwner);
    EXPECT_EQ(Read_IniKey(path, "Default", "SERVER"), "s");
    // The mode is asked from the system itself; the mask drops the file type bits, leaving 0400,
    // read by the owner only.
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0400u) << "the mode was changed";

    // A folder in the file's place cannot be read, whoever runs the program.
    const QString folder = QDir(dir.path()).filePath("folder.ini");
    QDir().mkdir(folder);
    said = failureOf(folder, "SERVER");
    EXPECT_TRUE(said.contains(folder) && said.contains("cannot be read")) << said.toStdString();
    if (geteuid() != 0) {  // root reads a file of mode 0 all the same
        QFile::setPermissions(path, {});
        said = failureOf(path, "SERVER");
        // The first letter is left out so that the system's reason matches with a capital or a
        // small p.
        EXPECT_TRUE(said.contains("cannot be read") && said.contains("ermission")) << said.toStdString();
        EXPECT_EQ(QFile::permissions(path), QFile::Permissions());
    }
}

TEST(GetIniValue, KeepsWhyItsFileCouldNotBeReadForTheStart) {
    QTemporaryDir dir;
    qputenv("TERVIAN_HOME", dir.path().toUtf8());
    tervian::testing::ScriptedMessages messages;
    // The context is shared by the whole process, so settings left by an earlier test could
    // otherwise hide the failure expected here.
    resetLoginContext();
    // The failed read neither throws nor shows a message. Its reason is kept, and asking for the
    // connection settings throws a DbError with that same text.
    Get_IniValue("dbconfig.ini");
    EXPECT_TRUE(iniReadFailure().contains("dbconfig.ini")) << iniReadFailure().toStdString();
    try {
        connectionSettingsFromContext();
        // A non-fatal failure, so the test still runs on to the line that unsets the variable.
        ADD_FAILURE() << "a connection without its settings file";
    } catch (const tervian::db::DbError& e) {
        EXPECT_EQ(e.description(), iniReadFailure());
    }
    EXPECT_TRUE(messages.shown().empty());
    writeIni(dir, "[Default]\nDATABASE=hms.db\n");
    // A later good read clears the kept reason; otherwise the connection would stay refused after
    // the file was put right.
    Get_IniValue("dbconfig.ini");
    EXPECT_EQ(iniReadFailure(), QString());
    EXPECT_EQ(connectionSettingsFromContext().database, "hms.db");
    qunsetenv("TERVIAN_HOME");
}

TEST(GetIniValue, FillsTheConnectionFieldsFromTheProgramFolder) {
    QTemporaryDir dir;
    qputenv("TERVIAN_HOME", dir.path().toUtf8());
    // The server value keeps its port: "host:5433" reaches DbServer whole, not split at the colon.
    writeIni(dir, "[Default]\nSERVER=host:5433\nDATABASE=hms\nUSERNAME=clerk\nPASSWORD=s3cret\nPROVIDER=postgres\n");
    resetLoginContext();
    Get_IniValue("dbconfig.ini");
    const LoginContext& ctx = loginContext();
    EXPECT_EQ(ctx.DbServer, "host:5433");
    EXPECT_EQ(ctx.DbName, "hms");
    EXPECT_EQ(ctx.DbUser, "clerk");
    EXPECT_EQ(ctx.DbPassword, "s3cret");
    EXPECT_EQ(ctx.DbProvider, "postgres");
    qunsetenv("TERVIAN_HOME");
}
