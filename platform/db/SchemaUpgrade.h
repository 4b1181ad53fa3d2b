#pragma once

#include "platform/db/Database.h"

#include <vector>

namespace tervian::db {

// One append-only step of the schema: applied once, recorded in SchemaVersion. A step
// is never changed once it has landed; changes come as new steps.
struct SchemaStep {
    int version;
    QString name;
    QString sql;  // statements ended by ';' at a line end; "@sqlite" / "@postgres" prefix one engine's statement
    // A file holding the statements in place of sql, read only when the step is applied:
    // a start on an upgraded database reads none of them.
    QString file = {};

    QString text() const;
};

// Brings a database up to the given steps inside one locked transaction, so two
// programs starting together on a fresh database do not race. A database already up to
// date is only looked at, without the lock: a start waits for no save held open.
class SchemaUpgrade {
public:
    // Applies the steps not yet recorded. Throws DbError, before changing anything, for a
    // number used twice among the steps, and for a step whose number the database
    // recorded under another step's name.
    static void apply(Database& db, const std::vector<SchemaStep>& steps);
    // Throws DbError for a step number that is not positive or used twice.
    static void checkNumbers(const std::vector<SchemaStep>& steps);
    static int currentVersion(Database& db);
    // The statements of one step for an engine, comments and empty ones dropped.
    static QStringList statements(const QString& sql, Engine engine);
};

}  // namespace tervian::db
