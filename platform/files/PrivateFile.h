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
    // narrowed (another user's) is replaced by a new one. A symbolic link in the file's
    // place is refused. On failure returns false and errorString() tells why.
    bool openPrivately(Content content = Content::Replace);
};

// Writes the bytes as the whole content of an owner-only file. On failure returns false
// and sets *error to the reason.
bool writePrivately(const QString& path, const QByteArray& bytes, QString* error = nullptr);

}  // namespace tervian::files
