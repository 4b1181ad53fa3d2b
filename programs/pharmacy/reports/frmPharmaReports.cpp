#include "programs/pharmacy/reports/frmPharmaReports.h"

#include "programs/pharmacy/reports/PharmaReportTypes.h"

namespace tervian::pharma {

void registerReportForms() { registerPharmaReportQueries(); }

}  // namespace tervian::pharma
