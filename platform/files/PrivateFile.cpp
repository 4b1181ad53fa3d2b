#include "platform/files/PrivateFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervian::files {

namespace {

constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;

// The open never waits: without O_NONBLOCK a pipe with no reader would hold the program in
// the open for good. Once open, writes wait as usual (a printer's port that is busy).
int openNow(const QByteArray& name, int flags) {
    const int fd = ::open(name.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, OwnerOnly);
    if (fd < 0)
        return -1;
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The failure of openOwnerOnly when the path is neither a regular file nor a character
// device (no errno value of its own).
constexpr int NoFileOrDevice = -1;

// The open file, or -1 with *failure set to errno or NoFileOrDevice.
int openOwnerOnly(const QByteArray& name, int flags, int* failure) {
    flags |= O_WRONLY | O_CREAT | O_NOFOLLOW;
    int fd = openNow(name, flags);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && !S_ISCHR(st.st_mode)) {
        if (!S_ISREG(st.st_mode)) {
            ::close(fd);
            *failure = NoFileOrDevice;
            return -1;
        }
        if ((st.st_mode & 0777) != OwnerOnly && ::fchmod(fd, OwnerOnly) != 0) {
            // Another user's file, which this one may not narrow: a new file takes its place.
            ::close(fd);
            fd = ::unlink(name.constData()) == 0 ? openNow(name, flags | O_EXCL) : -1;
        }
    }
    if (fd < 0)
        *failure = errno;
    return fd;
}

QString linkInPlace() {
    return QStringLiteral("a symbolic link stands in its place, and the suite writes no file through a link");
}

// Why the open of a file to write failed, in words for its user.
QString openFailure(int failure, const QByteArray& name) {
    struct stat st {};
    const bool pipe = ::stat(name.constData(), &st) == 0 && S_ISFIFO(st.st_mode);
    if (pipe && failure == ENXIO)
        return QStringLiteral("it is a pipe that has no reader");
    if (failure == ELOOP)
        return linkInPlace();
    if (failure == NoFileOrDevice || failure == ENXIO)
        return pipe ? QStringLiteral("it is a pipe, and the suite writes only to a file or a printer's device")
                    : QStringLiteral("it is neither a file nor a printer's device");
    return QString::fromLocal8Bit(std::strerror(failure));
}

}  // namespace

bool PrivateFile::openPrivately(Content content) {
    if (isOpen())
        close();
    const bool append = content == Content::Append;
    const QByteArray name = encodeName(fileName());
    int failure = 0;
    const int fd = openOwnerOnly(name, append ? O_APPEND : O_TRUNC, &failure);
    if (fd < 0) {
        setErrorString(openFailure(failure, name));
        return false;
    }
    if (!open(fd, QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate),
              QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool openCharacterDevice(QFile& file) {
    if (file.isOpen())
        file.close();
    // Opened before it is looked at, so what is looked at is what is written.
    const int fd = openNow(QFile::encodeName(file.fileName()), O_WRONLY);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)
        || !file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

QString linkRefusal(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode))
        return linkInPlace();
    return {};
}

QString replaceRefusal(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    if (S_ISLNK(st.st_mode))
        return linkInPlace();
    return QStringLiteral("a device, a pipe or a folder stands in its place, and the suite replaces only a file");
}

bool writePrivately(const QString& path, const QByteArray& bytes, QString* error) {
    PrivateFile file(path);
    const bool written = file.openPrivately() && file.write(bytes) == bytes.size() && file.flush();
    if (!written && error)
        *error = file.errorString();
    return written;
}

}  // namespace tervian::files
