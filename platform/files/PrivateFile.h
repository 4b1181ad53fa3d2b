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

// The one rule for every file the suite writes: why nothing may be written at the path.
// A folder on its way is a symbolic link (what is written would land wherever the link
// points); a symbolic link stands at its name; a hard link does (a file of another name
// too, which the write would change as well); or anything but a regular file (a device,
// a pipe, a socket, a folder), which a file put there would replace. Empty when nothing
// or a regular file of one name stands there, in folders of their own.
QString replaceRefusal(const QString& path);

// A file the suite writes whole (an export, a PDF, a backup, a text print): written under
// a hidden name beside its target, its owner's alone, and put in the target's place by
// commit() only once every byte is on the disk. Until then, and after any failure (a
// full disk), the target stays as it was and no part of the new file is left behind.
// replaceRefusal() decides what may stand at the target.
class WholeFile : public QFile {
public:
    explicit WholeFile(const QString& target);
    ~WholeFile() override;  // an uncommitted file is taken away

    // Checks the target and opens the hidden file for writing. False with errorString()
    // telling why (the rule refused the target, the folder is missing or not writable).
    bool openWhole();
    // Writes what is buffered, waits until it is on the disk and puts the file in the
    // target's place (the rule asked again). False with errorString() ("the disk is
    // full"), the hidden file then taken away.
    bool commit();
    // Takes the hidden file away; the target stays as it was.
    void cancelWriting();
    // The hidden file's name, for a writer that opens by name (the workbook's library).
    QString partialName() const { return partial_; }
    QString target() const { return target_; }

private:
    QString target_;
    QString partial_;
    bool failed_ = false;
};

// Why a write failed, in words for its user, from the errno it failed with.
QString writeFailure(int error);

// Writes the bytes as the whole content of an owner-only file, through WholeFile. On
// failure returns false and sets *error to the reason.
bool writePrivately(const QString& path, const QByteArray& bytes, QString* error = nullptr);

// Adds one entry at the end of an owner-only file (a log: opened as PrivateFile opens it
// for appending), whole or not at all: an entry the disk takes only part of (full, or past
// the size the system allows) is taken back, so the file never ends in half an entry for
// its next reader. Programs appending to the same file at once take turns. On failure
// returns false and sets *error to the reason.
bool appendWhole(const QString& path, const QByteArray& entry, QString* error = nullptr);

}  // namespace tervian::files
