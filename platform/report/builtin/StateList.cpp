/*
 * Supplies the state list report: its named query, its template text and one shared Report.
 */
#include "platform/report/builtin/StateList.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/Templates.h"

namespace tervian::report::builtin {

// The company name is a subquery, so a code matching no company gives a Null name and still lists
// the states.
void registerStateListQuery() {
    NamedQueries::add({
        QStringLiteral("SP_Rpt_StateList"),
        {QStringLiteral("@companycode")},
        QStringLiteral("SELECT s.Statecode, s.Statename, "
                       "(SELECT c.Companyname FROM Gen_Company c WHERE c.Companycode = CAST(? AS INTEGER)) "
                       "AS Companyname "
                       "FROM Gen_State s WHERE s.Statecode <> 0 ORDER BY s.Statename, s.Statecode"),
    });
}

QString stateListTemplate() { return templateFileText(QStringLiteral("StateList.tvr")); }

// The static is built once, on the first call; later changes to the template file do not reach it.
std::shared_ptr<Report> crpStatelistReport() {
    // Its query is registered at start-up (registerStateListQuery).
    static const std::shared_ptr<Report> report = builtinReport(QStringLiteral("StateList"));
    return report;
}

}  // namespace tervian::report::builtin
