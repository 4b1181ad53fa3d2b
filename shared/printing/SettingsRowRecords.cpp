#include "shared/printing/SettingsRowRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"

namespace tervian::printing {

bool saveSettingsRow(const QString& table, const QStringList& columns, const QVariantList& values) {
    db::Database& db = runtime::dbConn();
    db::Transaction transaction(db);
    transaction.lockTable(table);
    const bool inserted = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(table)).toInt() == 0;
    QStringList marks, assignments;
    for (const QString& column : columns) {
        marks << QStringLiteral("?");
        assignments << column + QStringLiteral(" = ?");
    }
    db.exec(inserted ? QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(", "), marks.join(", "))
                     : QStringLiteral("UPDATE %1 SET %2").arg(table, assignments.join(", ")),
            values);
    transaction.commit();
    return inserted;
}

}  // namespace tervian::printing
