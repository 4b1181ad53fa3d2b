#pragma once

#include "platform/db/DbError.h"

#include <QString>
#include <QVariantList>

namespace tervian::db {

class Database;

// SQLite names no foreign key when it refuses a reference. For an insert or an update
// of the form the suite writes ("INSERT INTO t (a, b) VALUES (?, ?)", "UPDATE t SET a =
// ? ... WHERE ..."), the table's foreign keys are read and each reference the statement
// stored is looked for: the refusal then names the master table whose row is missing.
// A refusal of a delete is marked as a refused removal. Any failure on the way leaves the
// refusal as the engine gave it.
DbError withRefusedReference(const Database& db, DbError refusal, const QString& sql, const QVariantList* values);

}  // namespace tervian::db
