/*
 * Picks the next charge code and records it as the last one given, so the code of a charge deleted
 * since is not given again.
 */
#include "shared/masters/ChargeSeriesRecords.h"

#include "platform/db/Database.h"
#include "runtime/LoginContext.h"

#include <algorithm>

namespace tervian::masters {

qint32 takeChargesCode(qint32 largest) {
    db::Database& db = runtime::dbConn();
    const qint32 given = db.scalar(QStringLiteral("SELECT MAX(Lastcode) FROM Gen_ChargesSeries")).toInt();
    const qint32 code = std::max(largest, given + 1);
    // No row updated means the series table is still empty, so its first row is inserted.
    if (db.execute(QStringLiteral("UPDATE Gen_ChargesSeries SET Lastcode = ?"), {code}) == 0)
        db.exec(QStringLiteral("INSERT INTO Gen_ChargesSeries (Lastcode) VALUES (?)"), {code});
    return code;
}

}  // namespace tervian::masters
