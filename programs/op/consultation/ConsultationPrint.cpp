#include "programs/op/consultation/ConsultationPrint.h"

#include "platform/report/NamedQueries.h"
#include "shared/masters/reports/ListReport.h"

namespace tervian::op {

void registerConsultationQueries() {
    // Left joins: an entry whose masters are gone still prints what is known.
    report::NamedQueries::add({
        QStringLiteral("SP_RptOP_Diagnosisdetail"),
        {QStringLiteral("@Companycode"), QStringLiteral("@Companycode"), QStringLiteral("@Yearcode"),
         QStringLiteral("@Entryno")},
        QStringLiteral("SELECT h.Entryno, h.Entrydate, h.Patientcode, p.Patientname, p.Age, p.Gender, d.Doctorname, "
                       "t.DrDeptname, h.NextConsulatingDays, h.NextConsulatingDate, l.Sno, g.ICDcode, "
                       "g.Diagnosisname, %1 "
                       "FROM OP_Diagnosis h "
                       "LEFT JOIN Gen_Patient p ON p.Patientcode = h.Patientcode "
                       "LEFT JOIN Gen_Doctor d ON d.Doctorcode = h.Doctorcode "
                       "LEFT JOIN Gen_DrDept t ON t.DrDeptcode = h.DrDeptcode "
                       "LEFT JOIN OP_Diagnosisdtl l ON l.Companycode = h.CompanyCode AND l.Yearcode = h.Yearcode "
                       "AND l.Entryno = h.Entryno "
                       "LEFT JOIN Gen_Diagnosis g ON g.Diagnosiscode = l.Diagnosiscode "
                       "WHERE h.CompanyCode = CAST(? AS INTEGER) AND h.Yearcode = CAST(? AS INTEGER) "
                       "AND h.Entryno = CAST(? AS INTEGER) ORDER BY l.Sno")
            .arg(masters::companyNameColumn()),
    });
}

namespace {

QString diagnosisTemplate() {
    return QStringLiteral(R"([Report]
Title = OP Diagnosis
Source = SP_RptOP_Diagnosisdetail
Parameter = {?@Companycode}, number
Parameter = {?@Yearcode}, number
Parameter = {?@Entryno}, number
Font = DejaVu Sans, 10

[ReportHeader]
Height = 2300
Field = 0, 0, 10466, 400, Companyname; font = DejaVu Sans, 14, bold; align = center
Text = 0, 450, 10466, 350, "OP Diagnosis"; font = DejaVu Sans, 12, bold; align = center
Text = 0, 900, 1800, 300, "Entry No"
Field = 1900, 900, 1500, 300, Entryno
Text = 5300, 900, 1800, 300, "Entry Date"
Field = 7200, 900, 2500, 300, Entrydate; format = dd/MM/yyyy HH:mm
Text = 0, 1220, 1800, 300, "Patient"
Field = 1900, 1220, 1000, 300, Patientcode
Field = 3000, 1220, 4000, 300, Patientname
Text = 7100, 1220, 1000, 300, "Age / Sex"
Field = 8200, 1220, 700, 300, Age
Field = 8900, 1220, 1200, 300, Gender
Text = 0, 1540, 1800, 300, "Doctor"
Field = 1900, 1540, 3300, 300, Doctorname
Text = 5300, 1540, 1800, 300, "Department"
Field = 7200, 1540, 3000, 300, DrDeptname
Text = 0, 1860, 1000, 300, "Sno"
Text = 1100, 1860, 2000, 300, "ICD Code"
Text = 3200, 1860, 6000, 300, "Diagnosis"

[PageHeader]
Name = TervianHeader
Height = 200

[Detail]
Height = 300
Field = 0, 0, 1000, 300, Sno
Field = 1100, 0, 2000, 300, ICDcode
Field = 3200, 0, 7000, 300, Diagnosisname

[PageFooter]
Name = TervianFooter
Height = 700
Text = 0, 0, 2600, 300, "Next Consulting Date"
Field = 2700, 0, 1800, 300, NextConsulatingDate; format = dd/MM/yyyy
Special = 0, 350, 5000, 300, PrintDate

[NoData]
Height = 400
Text = 0, 50, 10466, 300, "No Records Found"; align = center
)");
}

}  // namespace

std::shared_ptr<report::Report> crpOPDiagnosisdetail() {
    static const std::shared_ptr<report::Report> report =
        std::make_shared<report::Report>(report::parseTemplate(diagnosisTemplate()));
    return report;
}

}  // namespace tervian::op
