#include "platform/db/SchemaUpgrade.h"

#include "platform/db/Transaction.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QHash>
#include <QSqlQuery>
#include <utility>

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

namespace {

const QString LengthCheckPrefix = QStringLiteral("tervian_length_");

// Whether the length checks are there and of the present kind: checks made before they
// named their column are made again.
bool lengthChecksCurrent(Database& db) {
    QSqlQuery checks = db.exec(QStringLiteral("SELECT COUNT(*), COUNT(CASE WHEN sql NOT LIKE '%) in column \"%' "
                                              "THEN 1 END) FROM sqlite_master WHERE type = 'trigger' AND name LIKE ?"),
                               {LengthCheckPrefix + QLatin1Char('%')});
    return checks.next() && checks.value(0).toInt() > 0 && checks.value(1).toInt() == 0;
}

// SQLite keeps a text longer than its column's declared length; PostgreSQL refuses it. Each
// table of an SQLite database gets a check before its inserts and updates that refuses such
// a text in PostgreSQL's words, so both engines store the same. The lengths are read from
// the tables as the schema made them, whenever a step changed them (or no check exists
// yet); an update refuses only a text it changes, so a row stored before keeps working.
void guardTextLengths(Database& db, bool schemaChanged, const std::vector<SchemaStep>& steps) {
    const QString& prefix = LengthCheckPrefix;
    if (!schemaChanged && lengthChecksCurrent(db))
        return;
    QHash<QString, QString> existing;
    for (QSqlQuery t = db.exec(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type = 'trigger'")); t.next();)
        existing.insert(t.value(0).toString(), t.value(1).toString());
    QStringList tables;
    for (QSqlQuery t = db.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE "
                                              "'sqlite%' ORDER BY name"));
         t.next();)
        tables << t.value(0).toString();
    // A step may widen a column on PostgreSQL alone (SQLite cannot change a column's type):
    // the wider length holds on both.
    QHash<QString, QString> widened;
    {
        static const QRegularExpression alter(
            QStringLiteral("^ALTER\\s+TABLE\\s+(\\w+)\\s+ALTER\\s+COLUMN\\s+(\\w+)\\s+TYPE\\s+(\\w+(\\s+\\w+)?\\s*\\(\\s*\\d+\\s*\\))\\s*;?\\s*$"),
            QRegularExpression::CaseInsensitiveOption);
        for (const SchemaStep& step : steps)
            for (const QString& statement : SchemaUpgrade::statements(step.text(), Engine::Postgres))
                if (const QRegularExpressionMatch m = alter.match(statement.trimmed()); m.hasMatch())
                    widened.insert((m.captured(1) + QLatin1Char('.') + m.captured(2)).toLower(), m.captured(3));
    }
    static const QRegularExpression declared(
        QStringLiteral("^\\s*(N?VARCHAR|CHARACTER\\s+VARYING|VARYING\\s+CHARACTER|N?CHAR|CHARACTER)\\s*\\(\\s*(\\d+)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    const auto quoted = [](QString name) { return QLatin1Char('"') + name.replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"'); };
    for (const QString& table : tables) {
        QStringList inserted, updated;
        for (QSqlQuery c = db.exec(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table}); c.next();) {
            const QString type = widened.value((table + QLatin1Char('.') + c.value(0).toString()).toLower(),
                                               c.value(1).toString());
            const QRegularExpressionMatch m = declared.match(type);
            if (!m.hasMatch())
                continue;
            const QString kind = m.captured(1).toUpper();
            const bool varying = kind.contains(QLatin1String("VAR"));
            const QString length = m.captured(2);
            const QString column = quoted(c.value(0).toString());
            // PostgreSQL's words, and the column they refuse (DbError keeps it apart).
            QString words = QStringLiteral("value too long for type %1(%2) in column %3.%4")
                                .arg(varying ? QStringLiteral("character varying") : QStringLiteral("character"), length,
                                     quoted(table), column);
            words.replace(QLatin1Char('\''), QLatin1String("''"));
            const QString raise = QStringLiteral("SELECT RAISE(ABORT, '%1') WHERE ").arg(words);
            inserted << raise + QStringLiteral("length(NEW.%1) > %2;").arg(column, length);
            updated << raise + QStringLiteral("length(NEW.%1) > %2 AND NEW.%1 IS NOT OLD.%1;").arg(column, length);
        }
        for (const auto& [when, checks] : {std::pair{QStringLiteral("INSERT"), inserted}, std::pair{QStringLiteral("UPDATE"), updated}}) {
            const QString name = prefix + table + QLatin1Char('_') + when.toLower();
            const QString sql = checks.isEmpty() ? QString()
                                                 : QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 BEGIN %4 END")
                                                       .arg(quoted(name), when, quoted(table), checks.join(QLatin1Char(' ')));
            if (existing.value(name) == sql)
                continue;
            if (existing.contains(name))
                db.exec(QStringLiteral("DROP TRIGGER %1").arg(quoted(name)));
            if (!sql.isEmpty())
                db.exec(sql);
        }
    }
}

// The steps the database recorded, by number: the name each was applied under.
QHash<int, QString> appliedSteps(Database& db) {
    QHash<int, QString> applied;
    for (QSqlQuery done = db.exec(QStringLiteral("SELECT Version, Name FROM SchemaVersion")); done.next();)
        applied.insert(done.value(0).toInt(), done.value(1).toString());
    return applied;
}

// Whether every step is recorded under its own name and, on SQLite, the length checks
// are current: a look without the lock, which a start on an upgraded database ends with.
// Anything else (a missing step, another step's name under a number, no version table
// yet) goes to the locked upgrade, which looks again under the lock.
bool isCurrent(Database& db, const std::vector<SchemaStep>& steps) {
    if (!db.hasTable(QStringLiteral("SchemaVersion")))
        return false;
    const QHash<int, QString> applied = appliedSteps(db);
    for (const SchemaStep& step : steps) {
        const auto done = applied.constFind(step.version);
        if (done == applied.cend() || (!done->isEmpty() && *done != step.name))
            return false;
    }
    return db.engine() != Engine::Sqlite || lengthChecksCurrent(db);
}

}  // namespace

void SchemaUpgrade::apply(Database& db, const std::vector<SchemaStep>& steps) {
    // A number used twice would leave one of the two steps unapplied for ever.
    checkNumbers(steps);
    if (isCurrent(db, steps))
        return;
    Transaction tx(db);
    if (db.engine() == Engine::Postgres)
        db.exec(QStringLiteral("SELECT pg_advisory_xact_lock(?)"), {SchemaLockKey});
    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS SchemaVersion ("
                           "Version INTEGER NOT NULL PRIMARY KEY, Name VARCHAR(100), AppliedAt VARCHAR(30))"));
    const QHash<int, QString> applied = appliedSteps(db);
    bool changed = false;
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
        changed = true;
    }
    if (db.engine() == Engine::Sqlite)
        guardTextLengths(db, changed, steps);
    tx.commit();
}

}  // namespace tervian::db
