#pragma once

#include "platform/db/DbError.h"

#include <QString>

struct sqlite3;

namespace tervian::db {

// A window's reads (Database::read, readValue) run where the engine itself refuses every
// write, however the statement spells it: on SQLite the statement is prepared under an
// authorizer that allows reading only and must be one the engine calls read-only, on
// PostgreSQL it runs in a read-only transaction (inside a save's open transaction, in a
// read-only savepoint) that is rolled back after it, so not even a setting it changed stays.
// Internal to platform/db.

// What a window is told when the engine refused its read as a write: nothing was changed.
DbError windowWriteRefused(const QString& sql);

// What a window is told of a read handed no statement, or more than one: nothing of it ran.
DbError windowReadNotOneStatement(const QString& sql);

// Gives an SQLite connection the authorizer that refuses, while a window's read is being
// prepared on it, every action but reading (writes, schema changes, pragmas, attaching,
// transaction control). Other statements are prepared as before.
void guardWindowReads(sqlite3* connection);

// Throws, unless SQLite prepares the text as one statement that only reads: prepared under
// the authorizer (guardWindowReads), read-only to the engine, and answering columns (BEGIN
// and ATTACH are read-only to it). A text found so is remembered for the process, so a
// list read again is not prepared twice.
void sqliteMustRead(sqlite3* connection, const QString& sql);

// While one lives, statements prepared on SQLite connections of this thread are held to
// reading (guardWindowReads), and the statement it names, this very text object, runs on
// PostgreSQL as a window's read (PgStatements::run); the statements a reconnection sends
// on the way run as themselves.
class WindowReadScope {
public:
    explicit WindowReadScope(const QString* statement = nullptr);
    ~WindowReadScope();
    WindowReadScope(const WindowReadScope&) = delete;
    WindowReadScope& operator=(const WindowReadScope&) = delete;
    // True once the authorizer refused an action of a statement prepared in this scope.
    bool refused() const;
    // True inside a scope on this thread that names this text object.
    static bool covers(const QString& statement);

private:
    bool was_;
    const QString* statementWas_;
};

}  // namespace tervian::db
