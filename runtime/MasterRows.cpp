#include "runtime/MasterRows.h"

#include "platform/db/SaveOutcome.h"
#include "platform/db/Transaction.h"
#include "runtime/Errors.h"

namespace tervian::runtime {

QString removedMasterText(const QString& table, const QString& shownName) {
    QString what = masterWords(table);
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

}  // namespace tervian::runtime
