/*
 * Keeps a process-wide table of SQL texts keyed by lower-cased name and runs them with values
 * matched by parameter name. Both run paths go through bound(), which looks the query up and
 * orders its values; they differ only in the database call. Each access to the table holds one
 * mutex, released before any SQL runs.
 */
#include "platform/report/NamedQueries.h"

#include "platform/report/ReportDefinition.h"

#include <QMutex>

namespace tervian::report {

namespace {

QHash<QString, NamedQuery>& registry() {
    // Built on the first call, so a static initialiser elsewhere can already register queries.
    static QHash<QString, NamedQuery> queries;
    return queries;
}

QMutex& registryLock() {
    static QMutex lock;
    return lock;
}

}  // namespace

void NamedQueries::add(const NamedQuery& query) {
    QMutexLocker locker(&registryLock());
    registry().insert(query.name.toLower(), query);
}

void NamedQueries::remove(const QString& name) {
    QMutexLocker locker(&registryLock());
    registry().remove(name.trimmed().toLower());
}

std::optional<NamedQuery> NamedQueries::find(const QString& name) {
    QMutexLocker locker(&registryLock());
    const auto it = registry().constFind(name.trimmed().toLower());
    if (it == registry().cend())
        return std::nullopt;
    // Copied while the lock is held, so a later add() or remove() cannot change what the caller
    // got.
    return *it;
}

QString NamedQueries::nameOfLocation(const QString& location) {
    const QString text = location.trimmed();
    const int dot = text.lastIndexOf(QLatin1Char('.'));
    // A location ending in a dot gives an empty name.
    return dot < 0 ? text : text.mid(dot + 1);
}

QSqlQuery NamedQueries::run(db::Database& db, const QString& name, const QHash<QString, QVariant>& values) {
    const auto [query, values_] = bound(name, values);
    return db.read(query.sql, values_);
}

QSqlQuery NamedQueries::runChange(db::Database& db, const QString& name, const QHash<QString, QVariant>& values) {
    const auto [query, values_] = bound(name, values);
    return db.exec(query.sql, values_);
}

std::pair<NamedQuery, QVariantList> NamedQueries::bound(const QString& name, const QHash<QString, QVariant>& values) {
    const std::optional<NamedQuery> query = find(name);
    if (!query)
        throw ReportError(QStringLiteral("The report source \"%1\" is not known").arg(name));
    QHash<QString, QVariant> byName;
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        byName.insert(it.key().toLower(), it.value());
    QVariantList bound;
    bound.reserve(query->binds.size());
    // Binds @A, @B, @A with only "@a" = 1 given yield 1, NULL, 1; values no placeholder names are
    // ignored.
    for (const QString& parameter : query->binds) {
        const QVariant value = byName.value(parameter.toLower());
        bound.append(value.isValid() ? value : QVariant());
    }
    return {*query, bound};
}

}  // namespace tervian::report
