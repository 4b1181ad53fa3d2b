/*
 * Writes the two options as named properties, inside one transaction opened on runtime::dbConn().
 */
#include "programs/pharmacy/shell/AdminRecords.h"

#include "platform/db/Transaction.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/LoginContext.h"

namespace tervian::pharma {

void savePharmaOptions(const PharmaOptions& options) {
    db::Transaction save(runtime::dbConn());
    Write_PharmaProperty(QStringLiteral("FocusIn"), options.focusColour);
    Write_PharmaProperty(QStringLiteral("Discount"), options.discount);
    // An exception from either write leaves the function before this line.
    save.commit();
}

}  // namespace tervian::pharma
