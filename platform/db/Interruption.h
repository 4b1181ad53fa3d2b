#pragma once

#include "platform/db/Database.h"

namespace tervian::db {

// SQLite: `stop` is asked every thousand steps of each statement running on the
// connection, which ends interrupted once it answers non-zero (a count nobody waits for
// any more). PostgreSQL: nothing; a statement there is cancelled from another connection
// (pg_cancel_backend).
void interruptWhen(const Database& db, int (*stop)(void*), void* context);

}  // namespace tervian::db
