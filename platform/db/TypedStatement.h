#pragma once

#include <QSqlQuery>
#include <QString>

class QSqlDatabase;

namespace tervian::db {

class Database;

// Runs a text its user typed (the query tool's, without values) as one statement, as the
// engine parses it: PostgreSQL refuses a text of more than one command, SQLite one with
// more than blanks and comments after its first statement, in either case before any of
// it runs (a refusal Dialect::refusedSeveralStatements tells). Failures are thrown as
// DbError.
QSqlQuery execTyped(const Database& database, const QString& text);

// The first statement of a typed text as SQLite's own parser reads it (a trigger with its
// body is one), with the blanks and comments before it: what SQLite's driver runs, as it
// takes nothing but blanks after a statement. A text with anything but blanks and
// comments after that statement is refused as Dialect::refusedSeveralStatements tells;
// one whose first statement SQLite cannot read comes back whole, for the engine to refuse
// in its own words.
QString sqliteStatementAlone(const QSqlDatabase& connection, const QString& text);

}  // namespace tervian::db
