#include "platform/files/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <gtest/gtest.h>

using tervian::files::PrivateFile;

namespace {

mode_t modeOf(const QString& path) {
    struct stat st {};
    ::lstat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 0777;
}

QByteArray contentOf(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

}  // namespace

// Previews and text prints used to be created 0644, readable by every user of the machine.
TEST(PrivateFile, IsTheOwnersAloneWhetherNewOrFoundOpenToOthers) {
    QTemporaryDir dir;
    const QString path = QDir(dir.path()).filePath("Print3.txt");
    const mode_t oldMask = ::umask(0);  // the widest mask a session may have
    ASSERT_TRUE(tervian::files::writePrivately(path, "first"));
    ::umask(oldMask);
    EXPECT_EQ(modeOf(path), 0600u);

    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    PrivateFile again(path);
    ASSERT_TRUE(again.openPrivately(PrivateFile::Content::Append));
    EXPECT_EQ(modeOf(path), 0600u) << "narrowed before anything is written";
    again.write(" second");
    again.close();
    EXPECT_EQ(contentOf(path), "first second");

    ASSERT_TRUE(tervian::files::writePrivately(path, "replaced"));
    EXPECT_EQ(contentOf(path), "replaced");
}

TEST(PrivateFile, RefusesALinkInItsPlaceAndTellsWhyItFails) {
    QTemporaryDir dir;
    const QString target = QDir(dir.path()).filePath("elsewhere.txt");
    const QString link = QDir(dir.path()).filePath("RPTRESULT.txt");
    tervian::files::writePrivately(target, "kept");
    ASSERT_TRUE(QFile::link(target, link));
    QString why;
    EXPECT_FALSE(tervian::files::writePrivately(link, "patient", &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(contentOf(target), "kept");

    EXPECT_FALSE(tervian::files::writePrivately(QDir(dir.path()).filePath("no/such/folder.txt"), "x", &why));
    EXPECT_TRUE(why.contains("No such file")) << why.toStdString();
}

// A text printer's device that was a link to a file was written through, the file keeping
// its mode: only a character device is opened as it stands.
TEST(PrivateFile, OnlyACharacterDeviceOpensAsItStands) {
    QTemporaryDir dir;
    const QString plain = QDir(dir.path()).filePath("printer.txt");
    const QString toPlain = QDir(dir.path()).filePath("lp0");
    const QString toDevice = QDir(dir.path()).filePath("null");
    tervian::files::writePrivately(plain, "kept");
    ASSERT_TRUE(QFile::link(plain, toPlain));
    ASSERT_TRUE(QFile::link("/dev/null", toDevice));
    const struct {
        QString path;
        bool device;
        bool link;
    } cases[] = {
        {"/dev/null", true, false},
        {toDevice, true, true},
        {plain, false, false},
        {toPlain, false, true},
        {QDir(dir.path()).filePath("none"), false, false},
        {dir.path(), false, false},
    };
    for (const auto& c : cases) {
        QFile file(c.path);
        EXPECT_EQ(tervian::files::openCharacterDevice(file), c.device) << c.path.toStdString();
        if (c.device) {
            EXPECT_EQ(file.write("x"), 1);
        }
        EXPECT_EQ(tervian::files::linkRefusal(c.path).isEmpty(), !c.link) << c.path.toStdString();
    }
    EXPECT_EQ(contentOf(plain), "kept");
    EXPECT_FALSE(QFile::exists(QDir(dir.path()).filePath("none")));
    EXPECT_EQ(tervian::files::linkRefusal(toPlain),
              "a symbolic link stands in its place, and the suite writes no file through a link");
    PrivateFile file(toPlain);
    EXPECT_FALSE(file.openPrivately());
    EXPECT_EQ(file.errorString(), tervian::files::linkRefusal(toPlain));
}
