/*
 * Checks the file against this database's engine first, because sessions ended before a failed
 * check would be lost for nothing.
 */
#include "shared/admin/RestoreRecords.h"

#include "platform/db/Database.h"

namespace tervian::admin {

void restoreBackup(db::Database& db, const QString& file, const QString& password, const backup::Progress& progress) {
    backup::checkBackupFile(file, password, db.engine());
    db.endOtherSessions();
    backup::restoreDatabase(db.settings(), file, password, progress);
}

}  // namespace tervian::admin
