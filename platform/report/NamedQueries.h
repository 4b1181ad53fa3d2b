#pragma once

#include "platform/db/Database.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>
#include <utility>

namespace tervian::report {

// A query that stands in for a report procedure of the database. Its SQL is portable
// (the same on SQLite and PostgreSQL) and takes its values as "?" placeholders, bound
// in the order `binds` names the parameters; a parameter may be bound more than once.
// A parameter without a value binds NULL, so "(CAST(? AS INTEGER) IS NULL OR x = ?)"
// reads "every x" for an empty value.
struct NamedQuery {
    QString name;        // "SP_Rpt_StateList"
    QStringList binds;   // parameter short names per placeholder: "@Companycode", ...
    QString sql;
};

// The one registry of named queries of the program: name -> parameters -> rows.
// Names are compared without regard to case, as the database compared procedure names.
class NamedQueries {
public:
    // Adds or replaces a query.
    static void add(const NamedQuery& query);
    // Takes a query out (a program that does not keep its documents, in a test).
    static void remove(const QString& name);
    // The query of that name, or nothing.
    static std::optional<NamedQuery> find(const QString& name);
    // The query named by a table location: "Hospital.dbo.SP_Rpt_StateList" names
    // "SP_Rpt_StateList"; a plain name names itself.
    static QString nameOfLocation(const QString& location);
    // Runs the query as a window's read (db::Database::read: the engine refuses any write
    // in it): each placeholder gets the value of its parameter, looked up by short name
    // without regard to case (NULL when absent or invalid). Throws ReportError for an
    // unknown name and DbError for a failing statement.
    static QSqlQuery run(db::Database& db, const QString& name, const QHash<QString, QVariant>& values);
    // Runs a query that changes rows (a stored procedure's write), bound as run() binds,
    // inside the caller's save: records code only (a window's object may not call it,
    // tools/check-layers.sh --objects).
    static QSqlQuery runChange(db::Database& db, const QString& name, const QHash<QString, QVariant>& values);

private:
    static std::pair<NamedQuery, QVariantList> bound(const QString& name, const QHash<QString, QVariant>& values);
};

}  // namespace tervian::report
