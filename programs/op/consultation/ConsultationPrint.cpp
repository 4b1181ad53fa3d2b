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
    report::NamedQueries::add({
        QStringLiteral("SP_RptOP_Casesheetdetail"),
        {QStringLiteral("@Companycode"), QStringLiteral("@Companycode"), QStringLiteral("@Yearcode"),
         QStringLiteral("@Entryno")},
        QStringLiteral("SELECT h.Entryno, h.Entrydate, h.Patientcode, p.Patientname, p.Age, p.Gender, "
                       "p.MaritalStatus, d.Doctorname, b.BloodGroupDesc, h.BP, h.Weight, h.Height, "
                       "h.ComplaintHistory, h.Investigationdone, h.Treatmentgiven, l.Sno, g.ICDcode, "
                       "g.Diagnosisname, %1 "
                       "FROM OP_Diagnosis h "
                       "LEFT JOIN Gen_Patient p ON p.Patientcode = h.Patientcode "
                       "LEFT JOIN Gen_Doctor d ON d.Doctorcode = h.Doctorcode "
                       "LEFT JOIN Gen_BloodGroup b ON b.BloodGroupcode = p.BloodGroupCode "
                       "LEFT JOIN OP_Diagnosisdtl l ON l.Companycode = h.CompanyCode AND l.Yearcode = h.Yearcode "
                       "AND l.Entryno = h.Entryno "
                       "LEFT JOIN Gen_Diagnosis g ON g.Diagnosiscode = l.Diagnosiscode "
                       "WHERE h.CompanyCode = CAST(? AS INTEGER) AND h.Yearcode = CAST(? AS INTEGER) "
                       "AND h.Entryno = CAST(? AS INTEGER) AND h.IsCasesheet = 1 ORDER BY l.Sno")
            .arg(masters::companyNameColumn()),
    });
    // Prescriptions and profiles are numbered over the whole table: the number alone
    // finds them; company and year come along for the template.
    report::NamedQueries::add({
        QStringLiteral("SP_RptOP_Prescription"),
        {QStringLiteral("@Companycode"), QStringLiteral("@Entryno")},
        QStringLiteral("SELECT h.Entryno, h.Entrydate, h.Patientcode, h.Patientname, h.Sex, h.Age, d.Doctorname, "
                       "l.Sno, g.Genericname, i.Itemname, l.Dosage, l.Qty, l.days, l.timings, %1 "
                       "FROM Phma_Prescription h "
                       "LEFT JOIN Gen_Doctor d ON d.Doctorcode = h.Doctorcode "
                       "LEFT JOIN Phma_Prescriptiondtl l ON l.Entryno = h.Entryno "
                       "LEFT JOIN Phma_Generic g ON g.Genericcode = l.Genericcode "
                       "LEFT JOIN Phma_Item i ON i.Itemcode = l.Itemcode "
                       "WHERE h.Entryno = CAST(? AS INTEGER) AND h.Activeflag = 1 ORDER BY l.Sno")
            .arg(masters::companyNameColumn()),
    });
    report::NamedQueries::add({
        QStringLiteral("SP_RptOP_PrescriptionProfile"),
        {QStringLiteral("@Companycode"), QStringLiteral("@Entryno")},
        QStringLiteral("SELECT p.Entryno, p.Profilename, p.Sno, g.Genericname, i.Itemname, p.Dosage, p.Qty, p.days, "
                       "p.timings, %1 "
                       "FROM Phma_PrescriptionProfile p "
                       "LEFT JOIN Phma_Generic g ON g.Genericcode = p.Genericcode "
                       "LEFT JOIN Phma_Item i ON i.Itemcode = p.Itemcode "
                       "WHERE p.Entryno = CAST(? AS INTEGER) ORDER BY p.Sno")
            .arg(masters::companyNameColumn()),
    });
}

namespace {

// The page header the print settings size and the lines of a consultation's diagnoses.
const QString DiagnosisLines = QStringLiteral(R"(
[PageHeader]
Name = TervianHeader
Height = 200

[Detail]
Height = 300
Field = 0, 0, 1000, 300, Sno
Field = 1100, 0, 2000, 300, ICDcode
Field = 3200, 0, 7000, 300, Diagnosisname
)");

const QString NoData = QStringLiteral(R"(
[NoData]
Height = 400
Text = 0, 50, 10466, 300, "No Records Found"; align = center
)");

// The patient and doctor of a consultation, below its heading.
const QString PatientLines = QStringLiteral(R"(Text = 0, 1220, 1800, 300, "Patient"
Field = 1900, 1220, 1000, 300, Patientcode
Field = 3000, 1220, 4000, 300, Patientname
Text = 7100, 1220, 1000, 300, "Age / Sex"
Field = 8200, 1220, 700, 300, Age
Field = 8900, 1220, 1200, 300, Gender
Text = 0, 1540, 1800, 300, "Doctor"
Field = 1900, 1540, 3300, 300, Doctorname
)");

// The heading every consultation document shares: company, title, number and date.
QString documentHeading(const QString& title, const QString& source, int height, const QString& dateFormat) {
    return QStringLiteral(R"([Report]
Title = %1
Source = %4
Parameter = {?@Companycode}, number
Parameter = {?@Yearcode}, number
Parameter = {?@Entryno}, number
Font = DejaVu Sans, 10

[ReportHeader]
Height = %2
Field = 0, 0, 10466, 400, Companyname; font = DejaVu Sans, 14, bold; align = center
Text = 0, 450, 10466, 350, "%1"; font = DejaVu Sans, 12, bold; align = center
Text = 0, 900, 1800, 300, "Entry No"
Field = 1900, 900, 1500, 300, Entryno
Text = 5300, 900, 1800, 300, "Entry Date"
Field = 7200, 900, 2500, 300, Entrydate; format = %3
)")
        .arg(title)
        .arg(height)
        .arg(dateFormat, source);
}

QString diagnosisTemplate() {
    return documentHeading(QStringLiteral("OP Diagnosis"), QStringLiteral("SP_RptOP_Diagnosisdetail"), 2300,
                           QStringLiteral("dd/MM/yyyy HH:mm")) +
           PatientLines + QStringLiteral(R"(Text = 5300, 1540, 1800, 300, "Department"
Field = 7200, 1540, 3000, 300, DrDeptname
Text = 0, 1860, 1000, 300, "Sno"
Text = 1100, 1860, 2000, 300, "ICD Code"
Text = 3200, 1860, 6000, 300, "Diagnosis"
)") + DiagnosisLines + QStringLiteral(R"(
[PageFooter]
Name = TervianFooter
Height = 700
Text = 0, 0, 2600, 300, "Next Consulting Date"
Field = 2700, 0, 1800, 300, NextConsulatingDate; format = dd/MM/yyyy
Special = 0, 350, 5000, 300, PrintDate
)") + NoData;
}

QString casesheetTemplate() {
    return documentHeading(QStringLiteral("OP Case Sheet"), QStringLiteral("SP_RptOP_Casesheetdetail"), 3800,
                           QStringLiteral("dd/MM/yyyy HH:mm")) +
           PatientLines + QStringLiteral(R"(Text = 5300, 1540, 1800, 300, "Blood Grp"
Field = 7200, 1540, 3000, 300, BloodGroupDesc
Text = 0, 1860, 1800, 300, "BP"
Field = 1900, 1860, 1800, 300, BP
Text = 3800, 1860, 1000, 300, "Weight"
Field = 4900, 1860, 1300, 300, Weight
Text = 6300, 1860, 1000, 300, "Height"
Field = 7400, 1860, 1300, 300, Height
Text = 0, 2180, 2600, 300, "Complaints / History"
Field = 2700, 2180, 7700, 300, ComplaintHistory
Text = 0, 2500, 2600, 300, "Investigation Done"
Field = 2700, 2500, 7700, 300, Investigationdone
Text = 0, 2820, 2600, 300, "Treatment Given"
Field = 2700, 2820, 7700, 300, Treatmentgiven
Text = 0, 3200, 4000, 300, "Final Diagnosis"; font = DejaVu Sans, 10, bold
Text = 0, 3500, 1000, 300, "Sno"
Text = 1100, 3500, 2000, 300, "ICD Code"
Text = 3200, 3500, 6000, 300, "Diagnosis"
)") + DiagnosisLines + QStringLiteral(R"(
[PageFooter]
Name = TervianFooter
Height = 400
Special = 0, 50, 5000, 300, PrintDate
)") + NoData;
}

// The drug lines of a prescription or a profile.
const QString DrugDetail = QStringLiteral(R"(Text = 0, %1, 700, 300, "Sno"
Text = 800, %1, 2600, 300, "Generic Name"
Text = 3500, %1, 2800, 300, "Item Name"
Text = 6400, %1, 1300, 300, "Dosage"
Text = 7800, %1, 700, 300, "Qty"
Text = 8600, %1, 700, 300, "Days"
Text = 9400, %1, 1400, 300, "Timing"
%2
[Detail]
Height = 300
Field = 0, 0, 700, 300, Sno
Field = 800, 0, 2600, 300, Genericname
Field = 3500, 0, 2800, 300, Itemname
Field = 6400, 0, 1300, 300, Dosage
Field = 7800, 0, 700, 300, Qty; format = 0
Field = 8600, 0, 700, 300, days; format = 0
Field = 9400, 0, 1400, 300, timings
)") + NoData;

QString prescriptionTemplate() {
    return documentHeading(QStringLiteral("Prescription Details"), QStringLiteral("SP_RptOP_Prescription"), 2200,
                           QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(R"(Text = 0, 1220, 1800, 300, "Patient"
Field = 1900, 1220, 5000, 300, Patientname
Text = 7100, 1220, 1000, 300, "Sex / Age"
Field = 8200, 1220, 1200, 300, Sex
Field = 9400, 1220, 1000, 300, Age
Text = 0, 1540, 1800, 300, "Doctor"
Field = 1900, 1540, 5000, 300, Doctorname
)") + DrugDetail.arg(1880).arg(QStringLiteral(R"(
[PageHeader]
Name = TervianHeader
Height = 200

[PageFooter]
Name = TervianFooter
Height = 400
Special = 0, 50, 5000, 300, PrintDate
)"));
}

QString profileTemplate() {
    return QStringLiteral(R"([Report]
Title = Prescription Profile
Source = SP_RptOP_PrescriptionProfile
Parameter = {?@Companycode}, number
Parameter = {?@Yearcode}, number
Parameter = {?@Entryno}, number
Font = DejaVu Sans, 10

[ReportHeader]
Height = 1600
Field = 0, 0, 10466, 400, Companyname; font = DejaVu Sans, 14, bold; align = center
Text = 0, 450, 10466, 350, "Prescription Profile"; font = DejaVu Sans, 12, bold; align = center
Text = 0, 900, 1800, 300, "Profile No"
Field = 1900, 900, 1200, 300, Entryno
Text = 3300, 900, 1800, 300, "Profile Name"
Field = 5200, 900, 5200, 300, Profilename
)") + DrugDetail.arg(1250).arg(QStringLiteral(R"(
[PageFooter]
Height = 400
Special = 0, 50, 5000, 300, PrintDate
)"));
}

}  // namespace

std::shared_ptr<report::Report> crpOPCasesheetdetail() {
    static const std::shared_ptr<report::Report> report =
        std::make_shared<report::Report>(report::parseTemplate(casesheetTemplate()));
    return report;
}

std::shared_ptr<report::Report> crpOPPrescription() {
    static const std::shared_ptr<report::Report> report =
        std::make_shared<report::Report>(report::parseTemplate(prescriptionTemplate()));
    return report;
}

std::shared_ptr<report::Report> crpOPPrescriptionProfile() {
    static const std::shared_ptr<report::Report> report =
        std::make_shared<report::Report>(report::parseTemplate(profileTemplate()));
    return report;
}

std::shared_ptr<report::Report> crpOPDiagnosisdetail() {
    static const std::shared_ptr<report::Report> report =
        std::make_shared<report::Report>(report::parseTemplate(diagnosisTemplate()));
    return report;
}

}  // namespace tervian::op
