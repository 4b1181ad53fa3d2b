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

}  // namespace

bool PrivateFile::openPrivately(Content content) {
    if (isOpen())
        close();
    const bool append = content == Content::Append;
    const int fd = openOwnerOnly(encodeName(fileName()), append ? O_APPEND : O_TRUNC);
    if (fd < 0) {
        setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    if (!open(fd, QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate),
              QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

bool writePrivately(const QString& path, const QByteArray& bytes, QString* error) {
    PrivateFile file(path);
    const bool written = file.openPrivately() && file.write(bytes) == bytes.size() && file.flush();
    if (!written && error)
        *error = file.errorString();
    return written;
}

}  // namespace tervian::files
