#pragma once

#include "platform/backup/Backup.h"

#include <QString>

namespace tervian::db {
class Database;
}

namespace tervian::admin {

// Puts a backup file back over the program's database: the whole file is proved first,
// then every other program's connection is ended and the file restored. Throws
// backup::BackupError (a wrong password, a damaged file, the other engine's backup);
// nothing of the database is touched before the file has been proved.
void restoreBackup(db::Database& db, const QString& file, const QString& password,
                   const backup::Progress& progress = {});

}  // namespace tervian::admin
