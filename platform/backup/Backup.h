#pragma once

#include "platform/db/ConnectionSettings.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <stdexcept>

namespace tervian::db {
class Database;
}

namespace tervian::backup {

// Why a backup or a restore did not happen; the message is meant for the user.
class BackupError : public std::runtime_error {
public:
    enum class Kind {
        WrongPassword,  // the password does not open the file
        NotABackup,     // not a backup file of this suite, or of a newer version
        Damaged,        // the file was changed or cut short
        WrongEngine,    // taken from the other database engine
        ToolFailed,     // the database's dump or restore program failed
        FileFailed,     // a file could not be read or written
        OutcomeUnknown, // the restore's end was not heard, and the database could not be asked
                        // whether it holds the backup now
    };
    BackupError(Kind kind, const QString& message);
    Kind kind() const { return kind_; }
    QString message() const { return message_; }

private:
    Kind kind_;
    QString message_;
};

// Told how far the work is, from 0 to 1, or a negative value while that is not known
// (a PostgreSQL dump); called on the caller's thread.
using Progress = std::function<void(double done)>;

// The folder backups go to: the program folder's "Backup".
QString backupFolder(const QString& programFolder);
// "<database>_<ddMMyyyyHHmmss>.Bak", e.g. Clinic_18122026150709.Bak; a database named
// by a path gives its file name alone.
QString backupFileName(const QString& databaseName, const QDateTime& when);

// The installation's backup password: SETTINGS.BackupPassword, or "580" when none is set.
QString backupPassword(const db::Database& db);

// Writes a full backup of the database the settings name to the file, encrypted with a
// key derived from the password. The file appears (replacing one of that name) only
// when the backup is complete; a failure leaves no file behind. Throws BackupError.
void backupDatabase(const db::ConnectionSettings& database, const QString& file, const QString& password,
                    const Progress& progress = {});

// Removes the plain copies that a backup or restore killed mid-way left in the temporary
// folder (its own user's only; those of a backup still at work stay). Called at every
// program's start and before every backup and restore.
void removeLeftoverCopies();

// Reads the whole backup file as a restore would, touching no database: throws
// BackupError when the password does not open it, when it is damaged or cut short, or
// when it was taken from the other engine.
void checkBackupFile(const QString& file, const QString& password, db::Engine engine);

// Puts a backup file back over the database the settings name. The caller ends other
// work on that database first. Throws BackupError (a wrong password among others);
// the database is untouched unless the file opened and decrypted. An SQLite database
// comes back with its replacement mark raised, so the connections other programs hold
// refuse their next save (db::Database::replaced).
void restoreDatabase(const db::ConnectionSettings& database, const QString& file, const QString& password,
                     const Progress& progress = {});

}  // namespace tervian::backup
