#include "programs/lab/results/ResultReport.h"

#include "platform/report/Templates.h"

namespace tervian::lab {

std::shared_ptr<report::Report> resultTemplate(const QString& name) {
    static const std::shared_ptr<report::Report> verdana = report::builtinReport(QStringLiteral("LabResultVerdana"));
    static const std::shared_ptr<report::Report> courier = report::builtinReport(QStringLiteral("LabResultCourier"));
    static const std::shared_ptr<report::Report> arial = report::builtinReport(QStringLiteral("LabResultArial"));
    if (name == QLatin1String("crpVerdana_Report"))
        return verdana;
    if (name == QLatin1String("crpCourier_Report"))
        return courier;
    if (name == QLatin1String("crpArial_Report"))
        return arial;
    return nullptr;
}

}  // namespace tervian::lab
