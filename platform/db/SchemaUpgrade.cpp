#include "platform/db/SchemaUpgrade.h"

#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QHash>

namespace tervian::db {

namespace {

// Any constant of our own; serialises schema work between programs on PostgreSQL.
constexpr qint64 SchemaLockKey = 7306211;

}  // namespace

QString SchemaStep::text() const {
    if (file.isEmpty())
        return sql;
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        throw DbError(DbError::Kind::Other,
                      QStringLiteral("Schema step %1 (%2) cannot be read: %3").arg(version).arg(name, source.errorString()));
    return QString::fromUtf8(source.readAll());
}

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

void SchemaUpgrade::checkNumbers(const std::vector<SchemaStep>& steps) {
    QHash<int, QString> names;
    for (const SchemaStep& step : steps) {
        if (step.version <= 0)
            throw DbError(DbError::Kind::Other,
                          QStringLiteral("Schema step \"%1\" has no number of its own.").arg(step.name));
        const auto used = names.constFind(step.version);
        if (used != names.cend())
            throw DbError(DbError::Kind::Other, QStringLiteral("Schema step %1 is there twice: %2 and %3.")
                                                    .arg(step.version)
                                                    .arg(*used, step.name));
        names.insert(step.version, step.name);
    }
}

void SchemaUpgrade::apply(Database& db, const std::vector<SchemaStep>& steps) {
    // A number used twice would leave one of the two steps unapplied for ever.
    checkNumbers(steps);
    Transaction tx(db);
    if (db.engine() == Engine::Postgres)
        db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {SchemaLockKey});
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS SchemaVersion ("
                           "Version INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(100), AppliedAt VARCHAR(30))"));
    QHash<int, QString> applied;
    for (QSqlQuery done = db.exec(QStringLiteral("SELECT Version, Name FROM SchemaVersion")); done.next();)
        applied.insert(done.value(0).toInt(), done.value(1).toString());
    for (const SchemaStep& step : steps) {
        if (const auto done = applied.constFind(step.version); done != applied.cend()) {
            // The database ran another step under this number: this one was never applied.
            if (!done->isEmpty() && *done != step.name)
                throw DbError(DbError::Kind::Other,
                              QStringLiteral("Schema step %1 (%2) cannot be applied: the database holds step %1 as %3.")
                                  .arg(step.version)
                                  .arg(step.name, *done));
            continue;
        }
        for (const QString& statement : statements(step.text(), db.engine())) {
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
