#include "runtime/IniFile.h"
#include "runtime/LoginContext.h"
#include "testing/ScriptedMessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace tervian::runtime;

namespace {

QString writeIni(const QTemporaryDir& dir, const QByteArray& content) {
    const QString path = QDir(dir.path()).filePath("dbconfig.ini");
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(content);
    return path;
}

}  // namespace

TEST(ReadIniKey, FollowsTheReadersRules) {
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

TEST(ReadIniKey, CreatesAMissingFileEmptyAndMakesAReadOnlyOneWritable) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("dbconfig.ini");
    EXPECT_EQ(Read_IniKey(path, "Default", "SERVER"), QString());
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(QFile(path).size(), 0);

    writeIni(dir, "[Default]\nSERVER=s\n");
    QFile::setPermissions(path, QFile::ReadOwner);
    EXPECT_EQ(Read_IniKey(path, "Default", "SERVER"), "s");
    EXPECT_TRUE(QFile::permissions(path) & QFile::WriteOwner);
}

TEST(GetIniValue, FillsTheConnectionFieldsFromTheProgramFolder) {
    QTemporaryDir dir;
    qputenv("TERVIAN_HOME", dir.path().toUtf8());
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
