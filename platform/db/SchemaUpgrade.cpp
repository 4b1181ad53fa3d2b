#include "platform/db/SchemaUpgrade.h"

#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QSet>

namespace tervian::db {

namespace {

// Any constant of our own; serialises schema work between programs on PostgreSQL.
constexpr qint64 SchemaLockKey = 7306211;

}  // namespace

QStringList SchemaUpgrade::statements(const QString& sql, Engine engine) {
    QStringList result;
    QString current;
    const QStringList lines = sql.split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("--")) || (line.isEmpty() && current.isEmpty()))
            continue;
        current += raw + QLatin1Char('\n');
        if (line.endsWith(QLatin1Char(';'))) {
            QString statement = current.trimmed();
            statement.chop(1);
            current.clear();
            static const QRegularExpression onlyFor(QStringLiteral("^@(sqlite|postgres)\\s+"));
            const auto match = onlyFor.match(statement);
            if (match.hasMatch()) {
                const bool forSqlite = match.captured(1) == QLatin1String("sqlite");
                if (forSqlite != (engine == Engine::Sqlite))
                    continue;
                statement = statement.mid(match.capturedLength());
            }
            if (!statement.trimmed().isEmpty())
                result << statement;
        }
    }
    if (!current.trimmed().isEmpty())
        result << current.trimmed();
    return result;
}

int SchemaUpgrade::currentVersion(Database& db) {
    if (!db.hasTable(QStringLiteral("SchemaVersion")))
        return 0;
    return db.scalar(QStringLiteral("SELECT COALESCE(MAX(Version), 0) FROM SchemaVersion")).toInt();
}

void SchemaUpgrade::apply(Database& db, const std::vector<SchemaStep>& steps) {
    Transaction tx(db);
    if (db.engine() == Engine::Postgres)
        db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {SchemaLockKey});
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS SchemaVersion ("
                           "Version INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(100), AppliedAt VARCHAR(30))"));
    QSet<int> applied;
    for (QSqlQuery done = db.exec(QStringLiteral("SELECT Version FROM SchemaVersion")); done.next();)
        applied.insert(done.value(0).toInt());
    for (const SchemaStep& step : steps) {
        if (applied.contains(step.version))
            continue;
        for (const QString& statement : statements(step.sql, db.engine())) {
            try {
                db.exec(statement);
            } catch (const DbError& e) {
                throw DbError(e.kind(),
                              QStringLiteral("Schema step %1 (%2) failed: %3")
                                  .arg(step.version)
                                  .arg(step.name, e.description()),
                              e.nativeCode());
            }
        }
        db.exec(QStringLiteral("INSERT INTO SchemaVersion (Version, Name, AppliedAt) VALUES (?, ?, ?)"),
                {step.version, step.name, QDateTime::currentDateTimeUtc().toString(Qt::ISODate)});
    }
    tx.commit();
}

}  // namespace tervian::db
