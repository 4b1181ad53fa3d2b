#pragma once

#include "platform/db/ConnectionSettings.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

class QSqlDatabase;
struct sqlite3;

namespace tervian::db {

class DbError;

// A condition with the values it binds, in the order of its placeholders.
struct Condition {
    QString sql;
    QVariantList values;
};

// The few places where SQLite and PostgreSQL differ. Nothing outside platform/db
// writes engine-specific SQL.
class Dialect {
public:
    explicit Dialect(Engine engine) : engine_(engine) {}

    Engine engine() const { return engine_; }

    // Opens a transaction that will write. SQLite takes the database's write lock at
    // once, so a number read inside the transaction stays ours until commit.
    QString beginWrite() const;

    // The statement that locks a table against other writers until the transaction
    // ends; empty where beginWrite() already holds such a lock.
    QString lockTable(const QString& table) const;
    // The same lock for a series whose savers only add rows and wait for no row of the
    // table: writers and other such savers still wait, but a saver may share or refer to
    // one of its rows meanwhile (a visit naming its patient). Empty where lockTable() is.
    QString lockTableSharingRows(const QString& table) const;
    // The lock a save takes on masters their writers take whole (Database::
    // heldWholeByWriters) to hold every row of them it names until its end: other such
    // saves go on, the masters' writers wait. One statement for them all; empty where
    // lockTable() is.
    QString shareTables(const QStringList& tables) const;

    // The expression in capitals for case-blind matching, in every script that has
    // case ("é" is "É" on both engines, not only a to z). Name indexes are built on it.
    static QString caseKey(const QString& expression);

    // Case-blind "begins with" on an expression, served by an index on caseKey(expr):
    // the typed text's fixed start becomes a range on the key. A typed "%" or "_"
    // keeps its pattern meaning; the text is always a bound value. An empty prefix
    // matches every row.
    Condition startsWith(const QString& expression, const QString& prefix) const;

    // Case-blind equality of a text expression and a bound value.
    QString equalsIgnoringCase(const QString& expression) const;

    // Makes caseKey's function known to a freshly opened SQLite connection (PostgreSQL
    // has it from the schema). Throws DbError when the driver gives no handle.
    static void addFunctions(const QSqlDatabase& connection);
    // The SQLite library's handle of an open SQLite connection.
    static sqlite3* sqliteHandle(const QSqlDatabase& connection);

    // "LIMIT n OFFSET m" in the engine's words.
    QString limit(int rows, int offset = 0) const;

    // The clause an insert ends with to hand back the key the database generated for its
    // own row; empty where the engine hands it back through the connection (SQLite).
    QString returningKey(const QString& keyColumn) const;

    // A date expression moved by a whole number of days (bound).
    QString addDays(const QString& dateExpression) const;

    // True for a plain SQL identifier (letters, digits, underscore; not starting with a digit).
    static bool isIdentifier(const QString& name);
    // True for a column as code names it: a name, or a table or alias, a full stop and a name.
    static bool isColumnReference(const QString& text);
    // True for a piece of statement text from code that neither ends the statement nor
    // opens a comment.
    static bool isSingleClause(const QString& text);
    // How many statements a typed text holds, read as this engine reads it: semicolons
    // inside strings, quoted names, dollar quotes, comments and an SQLite trigger's body do
    // not count, nor one closing the last statement. A reading of keywords, which cannot
    // follow every grammar a server takes: it words messages, and whether a text is one
    // statement is the engine's to say (execTyped in TypedStatement.h). A text holding
    // a broken character (half of a UTF-16 pair) has no form an engine reads as typed
    // (UTF-8 has none for it; SQLite's reading takes the next character with it): -1.
    int statementCount(const QString& text) const;
    // Where the text holds half of a UTF-16 pair without its other half, or -1.
    static qsizetype brokenCharacterAt(const QString& text);
    // True when the engine refused a typed text for holding more than one statement (on
    // SQLite, anything but blanks and comments after the first); none of it ran.
    bool refusedSeveralStatements(const DbError& error) const;

private:
    Engine engine_;
};

}  // namespace tervian::db
