#include "programs/pharmacy/reports/PharmaReportTypes.h"

namespace tervian::pharma {

// The report types from 21 on: the returns, expiry, payables, movement, profit and
// ledger reports. Filled by their own change; until then the form runs none of them.
QList<PharmaReportType> typesFrom21() { return {}; }

}  // namespace tervian::pharma
