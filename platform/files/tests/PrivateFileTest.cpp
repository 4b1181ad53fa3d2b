#include "platform/files/PrivateFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>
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
    EXPECT_TRUE(why.contains("folder does not exist")) << why.toStdString();
}

// A file of two names (a hard link) was emptied by the open that then refused it: the other
// name's content was lost though nothing was written.
TEST(PrivateFile, AHardLinkIsRefusedWithItsContentKept) {
    QTemporaryDir dir;
    const QString first = QDir(dir.path()).filePath("report.txt");
    const QString second = QDir(dir.path()).filePath("other-name.txt");
    tervian::files::writePrivately(first, "kept");
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    tervian::files::PrivateFile file(second);
    EXPECT_FALSE(file.openPrivately(tervian::files::PrivateFile::Content::Replace));
    EXPECT_FALSE(file.errorString().isEmpty());
    EXPECT_EQ(contentOf(first), "kept");
    // A file of one name is still emptied and written.
    ASSERT_EQ(::unlink(QFile::encodeName(second).constData()), 0);
    tervian::files::PrivateFile again(first);
    ASSERT_TRUE(again.openPrivately(tervian::files::PrivateFile::Content::Replace)) << again.errorString().toStdString();
    again.write("new");
    again.close();
    EXPECT_EQ(contentOf(first), "new");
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

// A pipe with no reader named where a file is written held the program in its open for
// good. Nothing waits in an open now; a pipe, a socket or a folder is refused, saying what
// stands there, and nothing reaches it.
TEST(PrivateFile, APipeOrASocketIsRefusedAtOnceAndAPipeWithoutReaderIsToldSo) {
    QTemporaryDir dir;
    const QString pipe = QDir(dir.path()).filePath("lp0");
    const QString socket = QDir(dir.path()).filePath("printer.sock");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, QFile::encodeName(socket).constData(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    // Each open runs beside the test: one that waits is released by a reader and fails here.
    const auto openedAtOnce = [&](const std::function<bool()>& open) {
        auto opening = std::async(std::launch::async, open);
        if (opening.wait_for(std::chrono::seconds(5)) == std::future_status::ready)
            return opening.get();
        const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
        opening.wait();
        ::close(reader);
        ADD_FAILURE() << "the open waited";
        return false;
    };
    const struct {
        QString path;
        const char* why;
    } cases[] = {
        {pipe, "it is a pipe that has no reader"},
        {socket, "it is neither a file nor a printer's device"},
        {dir.path(), "Is a directory"},
    };
    for (const auto& c : cases) {
        PrivateFile file(c.path);
        EXPECT_FALSE(openedAtOnce([&] { return file.openPrivately(); })) << c.path.toStdString();
        EXPECT_EQ(file.errorString(), c.why) << c.path.toStdString();
        QFile device(c.path);
        EXPECT_FALSE(openedAtOnce([&] { return tervian::files::openCharacterDevice(device); }));
        EXPECT_FALSE(openedAtOnce([&] { return tervian::files::writePrivately(c.path, "patient"); }));
    }

    // With a reader the pipe opens, and is refused all the same: nothing is written to it.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    PrivateFile file(pipe);
    EXPECT_FALSE(file.openPrivately());
    EXPECT_EQ(file.errorString(), "it is a pipe, and the suite writes only to a file or a printer's device");
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0);
    ::close(reader);
    ::close(listening);
}
