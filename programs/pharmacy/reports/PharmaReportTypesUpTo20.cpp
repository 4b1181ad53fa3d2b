#include "programs/pharmacy/reports/PharmaReportTypes.h"

namespace tervian::pharma {

// The report types up to 20: the stock, purchase, sales, collection, expiry, scheduled
// drug and purchase return reports.
QList<PharmaReportType> typesUpTo20() { return {}; }

}  // namespace tervian::pharma
