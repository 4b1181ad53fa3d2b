/*
 * Keeps a save from naming a master row that has been deleted, by locking the row through the
 * save's transaction or refusing the save. heldMasterCodes does the locking for several codes, and
 * requireMasterRows turns its answer into a refusal. Its query runs on dbConn(), so the unit
 * passed must be a transaction of that connection for the locks to last until its commit.
 */
#include "runtime/MasterRows.h"

#include "platform/db/SaveOutcome.h"
#include "platform/db/Transaction.h"
#include "platform/db/Dialect.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QSet>
#include <QSqlQuery>

namespace tervian::runtime {

QString removedMasterText(const QString& table, const QString& shownName) {
    QString what = masterWords(table);
    // Also ensures a first letter to capitalise below.
    if (what.isEmpty())
        what = QStringLiteral("the entry picked");
    what[0] = what[0].toUpper();
    const QString name = shownName.trimmed();
    return QStringLiteral("%1%2 was removed at another counter meanwhile: pick it again. Nothing was saved.")
        .arg(what, name.isEmpty() ? QString() : QStringLiteral(" ") + name);
}

void requireMasterRow(db::Transaction& unit, const QString& table, const QString& codeColumn, const QVariant& code,
                      const QString& field, const QString& shownName) {
    if (!unit.lockRows(table, codeColumn + QStringLiteral(" = ?"), {code}, db::Transaction::RowLock::Share))
        throw db::SaveRefused(removedMasterText(table, shownName), field);
}

QSet<qint32> heldMasterCodes(db::Transaction& unit, const QString& table, const QString& codeColumn,
                             const QVariantList& codes) {
    // Names go into the statement as text and cannot be bound, so only plain identifiers pass.
    if (!db::Dialect::isIdentifier(table) || !db::Dialect::isIdentifier(codeColumn))
        // A fault of the program.
        throw AppError(AppError::InvalidCall, QStringLiteral("Not a master's table or column: %1.%2").arg(table, codeColumn));
    QSet<qint32> there;
    // An empty IN list is not valid SQL. Three codes give "?, ?, ?".
    if (codes.isEmpty())
        return there;
    // In the code's order, as every save takes them.
    QSqlQuery held = dbConn().exec(QStringLiteral("SELECT %2 FROM %1 WHERE %2 IN (%3) ORDER BY %2")
                                           .arg(table, codeColumn, QStringLiteral("?, ").repeated(codes.size() - 1)
                                                                         + QStringLiteral("?"))
                                       + unit.rowLockClauseFor(table, db::Transaction::RowLock::Share),
                                   codes);
    while (held.next())
        there.insert(held.value(0).toInt());
    return there;
}

void requireMasterRows(db::Transaction& unit, const QString& table, const QString& codeColumn,
                       const QList<QPair<qint32, QString>>& shown, const QString& field) {
    QVariantList codes;
    // Repeated picks are asked for once: 7, 7, 9 binds 7 and 9.
    for (const auto& [code, name] : shown)
        if (!codes.contains(code))
            codes << code;
    const QSet<qint32> there = heldMasterCodes(unit, table, codeColumn, codes);
    // Walks the caller's order, not the query's, so the refusal names the first missing pick as
    // shown.
    for (const auto& [code, name] : shown)
        if (!there.contains(code))
            throw db::SaveRefused(removedMasterText(table, name), field);
}

}  // namespace tervian::runtime
