#include "platform/report/builtin/StateList.h"

#include "platform/report/NamedQueries.h"

namespace tervian::report::builtin {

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

QString stateListTemplate() {
    return QStringLiteral(R"([Report]
Title = State List
Source = SP_Rpt_StateList
Parameter = {?@companycode}, number
Font = DejaVu Sans, 10

[ReportHeader]
Height = 900
Field = 0, 0, 10466, 400, Companyname; font = DejaVu Sans, 14, bold; align = center
Text = 0, 450, 10466, 350, "State List"; font = DejaVu Sans, 12, bold; align = center

[PageHeader]
Name = TervianHeader
Height = 400
Text = 0, 40, 1200, 300, "Sl."; font = DejaVu Sans, 10, bold
Text = 1500, 40, 1800, 300, "State Code"; font = DejaVu Sans, 10, bold
Text = 3500, 40, 6900, 300, "State Name"; font = DejaVu Sans, 10, bold
Line = 0, 370, 10466, 20

[Detail]
Height = 300
Special = 0, 0, 1200, 300, RecordNumber
Field = 1500, 0, 1800, 300, Statecode
Field = 3500, 0, 6900, 300, Statename

[ReportFooter]
Height = 500
Line = 0, 60, 10466, 20
Text = 0, 120, 3300, 300, "Number of states"
Count = 3500, 120, 1800, 300, Statecode

[PageFooter]
Name = TervianFooter
Height = 400
Special = 0, 80, 5000, 300, PrintDate
Special = 5466, 80, 5000, 300, PageNofM; align = right

[NoData]
Height = 400
Text = 0, 50, 10466, 300, "No Records Found"; align = center
)");
}

std::shared_ptr<Report> crpStatelistReport() {
    // Its query is registered at start-up (registerStateListQuery).
    static const std::shared_ptr<Report> report = std::make_shared<Report>(parseTemplate(stateListTemplate()));
    return report;
}

}  // namespace tervian::report::builtin
