/*
 * Bundles a built-in report maker, a procedure name and three parameters into a ReportRun that the
 * caller gets back; nothing is run or printed here.
 */
#include "shared/billing/DocumentReport.h"

#include "runtime/LoginContext.h"

namespace tervian::billing {

runtime::ReportRun documentRun(std::function<std::shared_ptr<report::Report>()> builtin, const QString& procedure,
                               qint32 number, const QString& numberName) {
    using runtime::reportValue;
    runtime::ReportRun run;
    run.builtin = std::move(builtin);
    run.procedure = procedure;
    const runtime::LoginContext& ctx = runtime::loginContext();
    // Each entry ties a report placeholder to a query parameter and its value; the default
    // numberName gives "{?@Entryno}" as the last placeholder.
    run.parameters = {
        {QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"), reportValue(ctx.CompanyCode)},
        {QStringLiteral("{?@Yearcode}"), QStringLiteral("@Yearcode"), reportValue(ctx.YearCode)},
        {QStringLiteral("{?") + numberName + QLatin1Char('}'), numberName, reportValue(number)},
    };
    return run;
}

}  // namespace tervian::billing
