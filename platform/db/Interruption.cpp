/*
 * Installs a stop callback on an SQLite connection, where a later call replaces the earlier
 * callback and its context.
 */
#include "platform/db/Interruption.h"

#include <sqlite3.h>

namespace tervian::db {

void interruptWhen(const Database& db, int (*stop)(void*), void* context) {
    if (db.engine() != Engine::Sqlite)
        return;
    sqlite3_progress_handler(Dialect::sqliteHandle(db.handle()), 1000, stop, context);
}

}  // namespace tervian::db
