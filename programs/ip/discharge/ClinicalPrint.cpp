#include "programs/ip/discharge/ClinicalPrint.h"

#include "platform/report/NamedQueries.h"
#include "runtime/LoginContext.h"
#include "shared/masters/reports/ListReport.h"

#include <QHash>
#include <stdexcept>

namespace tervian::ip {

namespace {

QString dischargeSummaryTemplate() {
    return QStringLiteral(R"([Report]
Title = Discharge Summary
Source = SP_RptIP_DischargeSummary
Parameter = {?@Companycode}, number
Parameter = {?@IPNo}, text
Parameter = {?@Entryno}, number
Font = DejaVu Sans, 10

[ReportHeader]
Height = 2300
Field = 0, 0, 10466, 400, Companyname; font = DejaVu Sans, 14, bold; align = center
Text = 0, 450, 10466, 350, "Discharge Summary"; font = DejaVu Sans, 12, bold; align = center
Text = 0, 900, 1800, 300, "Patient"
Field = 1900, 900, 1000, 300, Patientcode
Field = 3000, 900, 4000, 300, Patientname
Text = 7100, 900, 1000, 300, "Age / Sex"
Field = 8200, 900, 700, 300, Age
Field = 8900, 900, 1500, 300, Gender
Text = 0, 1220, 1800, 300, "IP No"
Field = 1900, 1220, 2000, 300, IPno
Text = 5300, 1220, 1800, 300, "Doctor"
Field = 7200, 1220, 3200, 300, Doctorname
Text = 0, 1540, 1800, 300, "Dt. of Adm"
Field = 1900, 1540, 2500, 300, DOA; format = dd/MM/yyyy HH:mm
Text = 5300, 1540, 1800, 300, "Dt. of Discharge"
Field = 7200, 1540, 2500, 300, DOD; format = dd/MM/yyyy HH:mm
Text = 0, 1860, 1800, 300, "Type"
Field = 1900, 1860, 4000, 300, HeaderType
Text = 5300, 1860, 1800, 300, "Entry No"
Field = 7200, 1860, 1500, 300, Entryno

[PageHeader]
Name = TervianHeader
Height = 200

[Detail]
Height = 700
Field = 0, 0, 4500, 300, Headername; font = DejaVu Sans, 10, bold
Field = 4600, 0, 5866, 300, SubHeader; font = DejaVu Sans, 10, italic
RichText = 0, 320, 10466, 380, HeaderDesc

[PageFooter]
Name = TervianFooter
Height = 700
Text = 0, 0, 2600, 300, "Next Review Date"
Field = 2700, 0, 1800, 300, NextReviewDate; format = dd/MM/yyyy
Special = 0, 350, 5000, 300, PrintDate

[NoData]
Height = 400
Text = 0, 50, 10466, 300, "No Records Found"; align = center
)");
}

// The heading every in-patient clinical entry prints: the stay's patient and entry.
QString entryHeading(const QString& title) {
    return QStringLiteral(R"(Field = 0, 0, 10466, 400, Companyname; font = DejaVu Sans, 14, bold; align = center
Text = 0, 450, 10466, 350, "%1"; font = DejaVu Sans, 12, bold; align = center
Text = 0, 900, 1800, 300, "Entry No"
Field = 1900, 900, 1500, 300, Entryno
Text = 5300, 900, 1800, 300, "Entry Date"
Field = 7200, 900, 2500, 300, Entrydate; format = dd/MM/yyyy HH:mm
Text = 0, 1220, 1800, 300, "Patient"
Field = 1900, 1220, 1000, 300, Patientcode
Field = 3000, 1220, 4000, 300, Patientname
Text = 7100, 1220, 1000, 300, "Age / Sex"
Field = 8200, 1220, 700, 300, Age
Field = 8900, 1220, 1500, 300, Gender
Text = 0, 1540, 1800, 300, "IP No"
Field = 1900, 1540, 2000, 300, IPno
Text = 5300, 1540, 1800, 300, "Doctor"
Field = 7200, 1540, 3200, 300, Doctorname
)").arg(title);
}

QString entryTemplate(const QString& title, const QString& procedure, const QString& notes, int headerHeight) {
    return QStringLiteral(R"([Report]
Title = %1
Source = %2
Parameter = {?@Companycode}, number
Parameter = {?@Yearcode}, number
Parameter = {?@Entryno}, number
Font = DejaVu Sans, 10

[ReportHeader]
Height = %4
%3%5Text = 0, %6, 1000, 300, "Sno"
Text = 1100, %6, 2000, 300, "ICD Code"
Text = 3200, %6, 6000, 300, "Diagnosis"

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
Height = 400
Special = 0, 50, 5000, 300, PrintDate

[NoData]
Height = 400
Text = 0, 50, 10466, 300, "No Records Found"; align = center
)")
        .arg(title, procedure, entryHeading(title), QString::number(headerHeight), notes,
             QString::number(headerHeight - 320));
}

QString caseSheetTemplate() {
    // The case sheet's vital signs and notes stand above its diagnoses.
    const QString notes = QStringLiteral(R"(Text = 0, 1860, 1800, 300, "BP"
Field = 1900, 1860, 1800, 300, BP
Text = 3800, 1860, 1200, 300, "Weight"
Field = 5000, 1860, 1500, 300, Weight
Text = 6600, 1860, 1200, 300, "Height"
Field = 7800, 1860, 1500, 300, Height
Text = 0, 2180, 10466, 300, "Complaints / History"; font = DejaVu Sans, 10, bold
Field = 0, 2500, 10466, 600, ComplaintHistory
Text = 0, 3150, 10466, 300, "Investigation Done"; font = DejaVu Sans, 10, bold
Field = 0, 3470, 10466, 600, Investigationdone
Text = 0, 4120, 10466, 300, "Treatment Given"; font = DejaVu Sans, 10, bold
Field = 0, 4440, 10466, 600, Treatmentgiven
Text = 0, 5100, 10466, 300, "Final Diagnosis"; font = DejaVu Sans, 10, bold
)");
    return entryTemplate(QStringLiteral("IP Case Sheet"), QStringLiteral("SP_RptIP_Casesheetdetail"), notes, 5750);
}

QString diagnosisTemplate() {
    return entryTemplate(QStringLiteral("IP Diagnosis"), QStringLiteral("SP_RptIP_Diagnosisdetail"), QString(), 2180);
}

QString certificateTemplate() {
    return QStringLiteral(R"([Report]
Title = Medical Certificate
Source = SP_RptIP_MedicalCertificate
Parameter = {?@Companycode}, number
Parameter = {?@Yearcode}, number
Parameter = {?@Entryno}, number
Font = DejaVu Sans, 10

[ReportHeader]
Height = 1300
Field = 0, 0, 10466, 400, Companyname; font = DejaVu Sans, 14, bold; align = center
Text = 0, 450, 10466, 350, "Medical Certificate"; font = DejaVu Sans, 12, bold; align = center
Text = 0, 900, 1500, 300, "No"
Field = 1600, 900, 1500, 300, Entryno
Text = 6500, 900, 1200, 300, "Date"
Field = 7800, 900, 2000, 300, Entrydate; format = dd/MM/yyyy

[PageHeader]
Name = TervianHeader
Height = 200

[Detail]
Height = 1200
RichText = 0, 100, 10466, 1100, FullDetails

[PageFooter]
Name = TervianFooter
Height = 700
Text = 6500, 0, 3900, 300, "Doctor"; align = center
Special = 0, 350, 5000, 300, PrintDate

[NoData]
Height = 400
Text = 0, 50, 10466, 300, "No Records Found"; align = center
)");
}

std::shared_ptr<report::Report> storedTemplate(const QString& text) {
    return std::make_shared<report::Report>(report::parseTemplate(text));
}

}  // namespace

std::shared_ptr<report::Report> crpIPCasesheetdetail() {
    static const std::shared_ptr<report::Report> report = storedTemplate(caseSheetTemplate());
    return report;
}

std::shared_ptr<report::Report> crpIPDiagnosisdetail() {
    static const std::shared_ptr<report::Report> report = storedTemplate(diagnosisTemplate());
    return report;
}

std::shared_ptr<report::Report> crpIPMedicalCertificate() {
    static const std::shared_ptr<report::Report> report = storedTemplate(certificateTemplate());
    return report;
}

std::shared_ptr<report::Report> CrpIPDischargeSummary() {
    static const std::shared_ptr<report::Report> report =
        std::make_shared<report::Report>(report::parseTemplate(dischargeSummaryTemplate()));
    return report;
}

const ClinicalDocument& clinicalDocument(qint16 printCode) {
    static const QString anyDiagnosis = QStringLiteral("Please select any diagnosis details and then press preview");
    static const QHash<int, ClinicalDocument> documents{
        {16,
         {16, QStringLiteral("frmIPDischargeSmry"), QStringLiteral("Discharge summary"),
          QStringLiteral("SP_RptIP_DischargeSummary"),
          QStringLiteral("Please select any patient details and then press preview"), CrpIPDischargeSummary}},
        {17,
         {17, QStringLiteral("frmIPCasesheet"), QStringLiteral("IP CaseSheet"), QStringLiteral("SP_RptIP_Casesheetdetail"),
          anyDiagnosis, crpIPCasesheetdetail}},
        {18,
         {18, QStringLiteral("frmIPDiagnosis"), QStringLiteral("IP Diagnosis"), QStringLiteral("SP_RptIP_Diagnosisdetail"),
          anyDiagnosis, crpIPDiagnosisdetail}},
        {19,
         {19, QStringLiteral("frmMedicalCertificate"), QStringLiteral("Medical Certificate"),
          QStringLiteral("SP_RptIP_MedicalCertificate"), anyDiagnosis, crpIPMedicalCertificate}},
    };
    const auto found = documents.constFind(printCode);
    if (found == documents.cend())
        throw std::invalid_argument("not a clinical document's print code");
    return *found;
}

QList<runtime::ReportParameter> entryReportParameters(const QVariant& yearCode, const QVariant& entryNo) {
    return {{QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"),
             runtime::reportValue(runtime::loginContext().CompanyCode)},
            {QStringLiteral("{?@Yearcode}"), QStringLiteral("@Yearcode"), runtime::reportValue(yearCode)},
            {QStringLiteral("{?@Entryno}"), QStringLiteral("@Entryno"), runtime::reportValue(entryNo)}};
}

runtime::ReportRun clinicalReportRun(qint16 printCode, QList<runtime::ReportParameter> parameters) {
    const ClinicalDocument& document = clinicalDocument(printCode);
    runtime::ReportRun run;
    run.formName = document.formName;
    run.procedureName = QStringLiteral("Crystal_Report_Print");
    run.formCaption = document.caption;
    run.builtin = document.builtin;
    run.procedure = document.procedure;
    run.parameters = std::move(parameters);
    run.printCode = printCode;
    return run;
}

void registerClinicalQueries() {
    // One row per line of the summary, under the stay's heading.
    report::NamedQueries::add({
        QStringLiteral("SP_RptIP_DischargeSummary"),
        {QStringLiteral("@Companycode"), QStringLiteral("@Companycode"), QStringLiteral("@IPNo"),
         QStringLiteral("@Entryno")},
        QStringLiteral("SELECT h.Entryno, h.Entrydate, h.Yearcode, h.IPno, h.Patientcode, h.NextReviewDate, "
                       "p.Patientname, p.Age, p.Gender, d.Doctorname, a.DOA, a.DOD, t.HeaderType, l.Sno, "
                       "l.Headername, l.SubHeader, l.HeaderDesc, %1 "
                       "FROM IP_DShdr h "
                       "LEFT JOIN Gen_Patient p ON p.Patientcode = h.Patientcode "
                       "LEFT JOIN IP_Admission a ON a.IPNo = h.IPno "
                       "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode "
                       "LEFT JOIN IP_DischrgSmryhdr t ON t.Headercode = h.Headercode "
                       "LEFT JOIN IP_DSdtl l ON l.Companycode = h.CompanyCode AND l.Yearcode = h.Yearcode "
                       "AND l.Entryno = h.Entryno "
                       "WHERE h.CompanyCode = CAST(? AS INTEGER) AND h.IPno = ? AND h.Entryno = CAST(? AS INTEGER) "
                       // A stay that spans two years may hold the same number twice: the later prints.
                       "AND h.Yearcode = (SELECT MAX(x.Yearcode) FROM IP_DShdr x WHERE x.CompanyCode = h.CompanyCode "
                       "AND x.IPno = h.IPno AND x.Entryno = h.Entryno) "
                       "ORDER BY l.Sno")
            .arg(masters::companyNameColumn()),
    });
    // One row per line of the entry under its heading; left joins, so an entry whose
    // masters are gone still prints what is known. An entry without lines prints once.
    const QString entryQuery = QStringLiteral(
        "SELECT h.Entryno, h.Entrydate, h.Yearcode, h.IPno, h.Patientcode, p.Patientname, p.Age, p.Gender, "
        "d.Doctorname, h.BP, h.Weight, h.Height, h.ComplaintHistory, h.Investigationdone, h.Treatmentgiven, "
        "l.Sno, g.ICDcode, g.Diagnosisname, %1 "
        "FROM IP_Diagnosis h "
        "LEFT JOIN Gen_Patient p ON p.Patientcode = h.Patientcode "
        "LEFT JOIN Gen_Doctor d ON d.Doctorcode = h.Doctorcode "
        "LEFT JOIN IP_Diagnosisdtl l ON l.Companycode = h.CompanyCode AND l.Yearcode = h.Yearcode "
        "AND l.Entryno = h.Entryno "
        "LEFT JOIN Gen_Diagnosis g ON g.Diagnosiscode = l.Diagnosiscode "
        "WHERE h.CompanyCode = CAST(? AS INTEGER) AND h.Yearcode = CAST(? AS INTEGER) "
        "AND h.Entryno = CAST(? AS INTEGER) AND %2 ORDER BY l.Sno");
    // The company's name in the heading takes the company too.
    const QStringList entryParameters{QStringLiteral("@Companycode"), QStringLiteral("@Companycode"),
                                      QStringLiteral("@Yearcode"),
                                      QStringLiteral("@Entryno")};
    report::NamedQueries::add({QStringLiteral("SP_RptIP_Casesheetdetail"), entryParameters,
                               entryQuery.arg(masters::companyNameColumn(), QStringLiteral("h.IsCasesheet = 1"))});
    report::NamedQueries::add(
        {QStringLiteral("SP_RptIP_Diagnosisdetail"), entryParameters,
         entryQuery.arg(masters::companyNameColumn(), QStringLiteral("(h.IsCasesheet IS NULL OR h.IsCasesheet <> 1)"))});
    report::NamedQueries::add({
        QStringLiteral("SP_RptIP_MedicalCertificate"),
        entryParameters,
        QStringLiteral("SELECT c.Entryno, c.Entrydate, c.IPno, c.Patientcode, p.Patientname, p.Age, p.Gender, "
                       "c.Details1, c.Details2, c.FullDetails, %1 FROM IP_MedicalCertificate c "
                       "LEFT JOIN Gen_Patient p ON p.Patientcode = c.Patientcode "
                       "WHERE c.CompanyCode = CAST(? AS INTEGER) AND c.Yearcode = CAST(? AS INTEGER) "
                       "AND c.Entryno = CAST(? AS INTEGER)")
            .arg(masters::companyNameColumn()),
    });
}

}  // namespace tervian::ip
