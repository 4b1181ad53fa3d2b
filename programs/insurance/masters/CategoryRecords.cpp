/*
 * Holds an insurance category's row for a master's save. A refusal thrown by requireMasterRow
 * skips the commit below and travels on to the calling save.
 */
#include "programs/insurance/masters/CategoryRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"

namespace tervian::ins {

void holdCategory(const QVariant& category, const QString& field, const QString& shownName) {
    db::Transaction unit(runtime::dbConn());
    runtime::requireMasterRow(unit, QStringLiteral("Ins_CmpCategory"), QStringLiteral("Categorycode"), category, field,
                              shownName);
    unit.commit();
}

}  // namespace tervian::ins
