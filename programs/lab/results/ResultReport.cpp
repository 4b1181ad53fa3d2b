#include "programs/lab/results/ResultReport.h"

#include "platform/report/ReportDefinition.h"

namespace tervian::lab {

namespace {

QString resultTemplateText(const QString& face) {
    return QStringLiteral(R"([Report]
Title = Lab Result
Source = SP_LabResultEntry_rpt
Parameter = {?@Companycode}, number
Parameter = {?@Yearcode}, number
Parameter = {?@Entryno}, number
Parameter = {?@ReportFooter}, text
Font = %1, 10

[Group]
Field = DeptName

[Group]
Field = TestName

[ReportHeader]
Name = ResultHeader
Height = 500
Field = 0, 0, 10466, 450, Companyname; font = %1, 14, bold; align = center

[PageHeader]
Name = TervianHeader
Height = 1500
Text = 0, 0, 1700, 300, "Patient Name"
Field = 1800, 0, 4300, 300, PatientName
Text = 6300, 0, 1500, 300, "Result No"
Field = 7900, 0, 2000, 300, entryno
Text = 0, 320, 1700, 300, "Age / Sex"
Field = 1800, 320, 900, 300, PatientAGE
Field = 2800, 320, 1500, 300, PatientSex
Text = 6300, 320, 1500, 300, "Result Date"
Field = 7900, 320, 2000, 300, EntryDate; format = dd/MM/yyyy
Text = 0, 640, 1700, 300, "Doctor"
Field = 1800, 640, 4300, 300, DoctorName
Text = 6300, 640, 1500, 300, "Invoice No"
Field = 7900, 640, 2000, 300, InvoiceNo
Line = 0, 1000, 10466, 20
Text = 0, 1080, 4000, 300, "TEST"; font = %1, 10, bold
Text = 4100, 1080, 3000, 300, "VALUE"; font = %1, 10, bold
Text = 7200, 1080, 3200, 300, "NORMAL VALUE"; font = %1, 10, bold

[GroupHeader 1]
Height = 350
Field = 0, 0, 10466, 300, DeptName; font = %1, 10, bold

[GroupHeader 2]
Height = 300
Field = 0, 0, 4000, 300, TestName

[Detail]
Height = 300
Field = 300, 0, 3700, 300, PropertyName
Field = 4100, 0, 3000, 300, ValueEntered
Field = 7200, 0, 3200, 300, NormalValue

[GroupFooter 2]
Name = Spacer1
Height = 150

[GroupFooter 1]
Name = Spacer2
Height = 300

[PageFooter]
Name = TervianFooter
Height = 600
Parameter = 0, 0, 7000, 300, {?@ReportFooter}
Field = 7200, 0, 3200, 300, LabInchargeName; align = right
)")
        .arg(face);
}

std::shared_ptr<report::Report> made(const QString& face) {
    return std::make_shared<report::Report>(report::parseTemplate(resultTemplateText(face)));
}

}  // namespace

std::shared_ptr<report::Report> resultTemplate(const QString& name) {
    static const std::shared_ptr<report::Report> verdana = made(QStringLiteral("Verdana"));
    static const std::shared_ptr<report::Report> courier = made(QStringLiteral("Courier New"));
    static const std::shared_ptr<report::Report> arial = made(QStringLiteral("Arial"));
    if (name == QLatin1String("crpVerdana_Report"))
        return verdana;
    if (name == QLatin1String("crpCourier_Report"))
        return courier;
    if (name == QLatin1String("crpArial_Report"))
        return arial;
    return nullptr;
}

}  // namespace tervian::lab
