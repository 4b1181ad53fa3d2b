#pragma once

#include <QFile>
#include <QString>

namespace tervian::files {

// A file the programs write that may hold patient data (previews, text prints, exports,
// documents for mail, the local error log): readable and writable by its owner alone.
class PrivateFile : public QFile {
public:
    using QFile::QFile;

    enum class Content { Replace, Append };

    // Opens the file for writing with mode 0600: a new file is created so, an existing one
    // of another mode is narrowed before anything is written, and one that cannot be
    // narrowed (another user's) is replaced by a new one. A character device is opened as
    // it stands. A symbolic link in the file's place is refused, and so is anything but a
    // regular file or a character device (a pipe, a socket). The open never waits: a pipe
    // with no reader is refused at once as such. On failure returns false and
    // errorString() tells why.
    bool openPrivately(Content content = Content::Replace);
};

// Opens the file's path for writing when it names a character device (a printer's port),
// through a link to one as well, without creating, truncating or changing anything, and
// without waiting in the open. False when the path is no character device (or cannot be
// opened), which is then left as it was.
bool openCharacterDevice(QFile& file);

// Why nothing may be written at the path: a symbolic link stands in its place, and no file
// of the suite is written through a link or replaces one. Empty when no link stands there.
QString linkRefusal(const QString& path);

// Why a finished file may not be put in the path's place (an export renamed over it): a
// symbolic link stands there, or anything but a regular file (a device, a pipe, a folder),
// which the rename would replace. Empty when nothing or a regular file stands there.
QString replaceRefusal(const QString& path);

// Writes the bytes as the whole content of an owner-only file. On failure returns false
// and sets *error to the reason.
bool writePrivately(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace tervian::files
