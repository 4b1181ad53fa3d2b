#pragma once

#include "runtime/ReportLogon.h"

#include <QString>
#include <functional>
#include <memory>

namespace tervian::billing {

// The print of a document of the login's company and year found by its number (a due
// receipt, a bill, a consultation's document): its template fed by its named query with
// "@Companycode", "@Yearcode" and the number under `numberName`.
runtime::ReportRun documentRun(std::function<std::shared_ptr<report::Report>()> builtin, const QString& procedure,
                               qint32 number, const QString& numberName = QStringLiteral("@Entryno"));

}  // namespace tervian::billing
