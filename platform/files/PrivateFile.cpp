#include "platform/files/PrivateFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervian::files {

namespace {

constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;

int openOwnerOnly(const QByteArray& name, int flags) {
    flags |= O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC;
    const int fd = ::open(name.constData(), flags, OwnerOnly);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && (!S_ISREG(st.st_mode) || (st.st_mode & 0777) == OwnerOnly))
        return fd;
    if (::fchmod(fd, OwnerOnly) == 0)
        return fd;
    // Another user's file, which this one may not narrow: a new file takes its place.
    ::close(fd);
    if (::unlink(name.constData()) != 0)
        return -1;
    return ::open(name.constData(), flags | O_EXCL, OwnerOnly);
}

QString linkInPlace() {
    return QStringLiteral("a symbolic link stands in its place, and the suite writes no file through a link");
}

}  // namespace

bool PrivateFile::openPrivately(Content content) {
    if (isOpen())
        close();
    const bool append = content == Content::Append;
    const int fd = openOwnerOnly(encodeName(fileName()), append ? O_APPEND : O_TRUNC);
    if (fd < 0) {
        setErrorString(errno == ELOOP ? linkInPlace() : QString::fromLocal8Bit(std::strerror(errno)));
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
    // Opened before it is looked at, so what is looked at is what is written; without
    // O_NONBLOCK a pipe with no reader would hold the program here.
    const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return false;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISCHR(st.st_mode)) {
        ::close(fd);
        return false;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0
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

bool writePrivately(const QString& path, const QByteArray& bytes, QString* error) {
    PrivateFile file(path);
    const bool written = file.openPrivately() && file.write(bytes) == bytes.size() && file.flush();
    if (!written && error)
        *error = file.errorString();
    return written;
}

}  // namespace tervian::files
