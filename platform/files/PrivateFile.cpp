#include "platform/files/PrivateFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tervian::files {

namespace {

constexpr mode_t OwnerOnly = S_IRUSR | S_IWUSR;

QString absoluteClean(const QString& path) { return QDir::cleanPath(QFileInfo(path).absoluteFilePath()); }

// The first folder on the path's way that is a symbolic link, or empty.
QString linkedFolderOnTheWay(const QString& path) {
    const QString folder = QFileInfo(absoluteClean(path)).path();
    QString walked;
    for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        walked += QLatin1Char('/') + part;
        struct stat st {};
        if (::lstat(QFile::encodeName(walked).constData(), &st) == 0 && S_ISLNK(st.st_mode))
            return walked;
    }
    return {};
}

// The hidden name a file is written under before it replaces its target: the target's
// name cut short enough that the whole stays within the 255 bytes a file name may take.
QByteArray partialPattern(const QString& target) {
    constexpr qsizetype MaxNameBytes = 255;
    const QFileInfo info(absoluteClean(target));
    QString name = info.fileName();
    const auto wrapped = [](const QString& n) { return QStringLiteral(".%1.XXXXXX").arg(n); };
    while (!name.isEmpty() && QFile::encodeName(wrapped(name)).size() > MaxNameBytes) {
        name.chop(1);
        if (!name.isEmpty() && name.back().isHighSurrogate())
            name.chop(1);
    }
    return QFile::encodeName(QDir(info.path()).filePath(wrapped(name)));
}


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
constexpr int HardLink = -2;     // a regular file of other names too
constexpr int LinkedFolder = -3;  // a folder on the way is a symbolic link

// The open file, or -1 with *failure set to errno or NoFileOrDevice.
int openOwnerOnly(const QByteArray& name, int flags, int* failure) {
    if (!linkedFolderOnTheWay(QFile::decodeName(name)).isEmpty()) {
        *failure = LinkedFolder;
        return -1;
    }
    flags |= O_WRONLY | O_CREAT | O_NOFOLLOW;
    int fd = openNow(name, flags);
    struct stat st {};
    if (fd >= 0 && ::fstat(fd, &st) == 0 && !S_ISCHR(st.st_mode)) {
        if (!S_ISREG(st.st_mode)) {
            ::close(fd);
            *failure = NoFileOrDevice;
            return -1;
        }
        if (st.st_nlink > 1) {
            ::close(fd);
            *failure = HardLink;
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
    if (failure == HardLink || failure == LinkedFolder)
        return replaceRefusal(QFile::decodeName(name));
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
    // Emptied only once the checks have passed: O_TRUNC in the open would empty a file of
    // other names too (a hard link) before it is refused.
    const int fd = openOwnerOnly(name, append ? O_APPEND : 0, &failure);
    if (fd < 0) {
        setErrorString(openFailure(failure, name));
        return false;
    }
    struct stat st {};
    if (!append && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
        setErrorString(QString::fromLocal8Bit(std::strerror(errno)));
        ::close(fd);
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
    if (const QString linked = linkedFolderOnTheWay(path); !linked.isEmpty())
        return QStringLiteral("the folder %1 on its way is a symbolic link, and the suite writes no file through a link")
            .arg(linked);
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    if (S_ISLNK(st.st_mode))
        return linkInPlace();
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("a device, a pipe or a folder stands in its place, and the suite replaces only a file");
    if (st.st_nlink > 1)
        return QStringLiteral("the file there has other names too (a hard link), and the suite replaces only a file "
                              "of one name");
    return {};
}

QString writeFailure(int error) {
    if (error == ENOSPC || error == EDQUOT)
        return QStringLiteral("the disk is full; free space on it and write it again");
    if (error == EFBIG)
        return QStringLiteral("the file is larger than the system lets this program write");
    return QString::fromLocal8Bit(std::strerror(error));
}

WholeFile::WholeFile(const QString& target) : target_(target) {}

WholeFile::~WholeFile() { cancelWriting(); }

bool WholeFile::openWhole() {
    cancelWriting();
    failed_ = false;
    if (const QString refused = replaceRefusal(target_); !refused.isEmpty()) {
        setErrorString(refused);
        return false;
    }
    QByteArray pattern = partialPattern(target_);
    // mkostemp makes the file new (never one that stands there) and its owner's alone.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        setErrorString(errno == ENOENT ? QStringLiteral("its folder does not exist") : writeFailure(errno));
        return false;
    }
    if (!open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        ::unlink(pattern.constData());
        return false;
    }
    partial_ = QFile::decodeName(pattern);
    return true;
}

bool WholeFile::commit() {
    if (!isOpen() || partial_.isEmpty()) {
        setErrorString(QStringLiteral("it was not opened for writing"));
        return false;
    }
    const auto fail = [this](const QString& why) {
        cancelWriting();
        setErrorString(why);
        return false;
    };
    // A write the disk refused leaves the file short, whatever was written after it.
    if (error() != QFileDevice::NoError || !flush())
        return fail(errorString().contains(QLatin1String("No space left"), Qt::CaseInsensitive)
                        ? writeFailure(ENOSPC)
                        : errorString().contains(QLatin1String("too large"), Qt::CaseInsensitive) ? writeFailure(EFBIG)
                                                                                                 : errorString());
    if (::fsync(handle()) != 0)
        return fail(writeFailure(errno));
    close();
    if (const QString refused = replaceRefusal(target_); !refused.isEmpty())
        return fail(refused);
    if (::rename(QFile::encodeName(partial_).constData(), QFile::encodeName(target_).constData()) != 0)
        return fail(writeFailure(errno));
    partial_.clear();
    return true;
}

void WholeFile::cancelWriting() {
    if (isOpen())
        close();
    if (!partial_.isEmpty())
        ::unlink(QFile::encodeName(partial_).constData());
    partial_.clear();
}

bool writePrivately(const QString& path, const QByteArray& bytes, QString* error) {
    WholeFile file(path);
    const bool written = file.openWhole() && file.write(bytes) == bytes.size() && file.commit();
    if (!written && error)
        *error = file.errorString();
    return written;
}

bool appendWhole(const QString& path, const QByteArray& entry, QString* error) {
    PrivateFile file(path);
    if (!file.openPrivately(PrivateFile::Content::Append)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // Written past Qt's buffer, straight to the file, so that nothing of the entry is left
    // to be written later, when the file is closed.
    const int fd = file.handle();
    // Another program's entry may not come between the end read here and the write.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st {};
    int failure = ::fstat(fd, &st) == 0 ? 0 : errno;
    const off_t end = st.st_size;
    qsizetype written = 0;
    while (failure == 0 && written < entry.size()) {
        const ssize_t n = ::write(fd, entry.constData() + written, size_t(entry.size() - written));
        if (n > 0)
            written += n;
        else if (n == 0)
            failure = EIO;
        else if (errno != EINTR)
            failure = errno;
    }
    // Taking back what part was written needs no room on the disk.
    if (failure != 0 && written > 0 && ::ftruncate(fd, end) != 0 && error)
        *error = QStringLiteral("%1; the part written could not be taken back: %2")
                     .arg(writeFailure(failure), QString::fromLocal8Bit(std::strerror(errno)));
    else if (failure != 0 && error)
        *error = writeFailure(failure);
    ::flock(fd, LOCK_UN);
    return failure == 0;
}

}  // namespace tervian::files
