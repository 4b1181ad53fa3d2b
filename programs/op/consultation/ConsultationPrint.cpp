/*
 * Registers the SQL behind four printed documents under fixed names and hands out their built-in
 * templates. A query repeats the header's columns on each detail row, so a document with three
 * lines comes back as three rows in Sno order. The registration has to run before a report asks
 * for one of the names, while each template is fetched on first use and then shared by later
 * callers.
 */
#include "programs/op/consultation/ConsultationPrint.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/Templates.h"
#include "shared/masters/reports/ListReport.h"
#include "shared/registration/RegistrationPrint.h"

namespace tervian::op {

// The parameter names are matched to the placeholders by position, so a name stands once for each
// placeholder. The first @Companycode serves the one that the company name column brings in at %1,
// ahead of those in the WHERE; the other three names serve company, year and number there. A
// change to the SQL that adds or moves a placeholder needs the same change in the list. The arg
// call applies to the last literal alone, so the text from patientNameSql is not searched for %1.
void registerConsultationQueries() {
    // Left joins: an entry whose masters are gone still prints what is known.
    report::NamedQueries::add({
        QStringLiteral("SP_RptOP_Diagnosisdetail"),
        {QStringLiteral("@Companycode"), QStringLiteral("@Companycode"), QStringLiteral("@Yearcode"),
         QStringLiteral("@Entryno")},
        QStringLiteral("SELECT h.Entryno, h.Entrydate, h.Patientcode, ") + registration::patientNameSql(QStringLiteral("p")) +
            QStringLiteral(" AS Patientname, p.Age, p.Gender, d.Doctorname, "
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
    // IsCasesheet = 1 in the WHERE means that the number of a plain diagnosis entry yields no rows
    // here. The test for blood group 0 stands in the join instead: there it only blanks the
    // description, whereas in the WHERE it would drop the whole sheet of a patient without a
    // group. A sheet without diagnoses still gives one row, with Sno and the diagnosis columns
    // null.
    report::NamedQueries::add({
        QStringLiteral("SP_RptOP_Casesheetdetail"),
        {QStringLiteral("@Companycode"), QStringLiteral("@Companycode"), QStringLiteral("@Yearcode"),
         QStringLiteral("@Entryno")},
        QStringLiteral("SELECT h.Entryno, h.Entrydate, h.Patientcode, ") + registration::patientNameSql(QStringLiteral("p")) +
            QStringLiteral(" AS Patientname, p.Age, p.Gender, "
                       "p.MaritalStatus, d.Doctorname, b.BloodGroupDesc, h.BP, h.Weight, h.Height, "
                       "h.ComplaintHistory, h.Investigationdone, h.Treatmentgiven, l.Sno, g.ICDcode, "
                       "g.Diagnosisname, %1 "
                       "FROM OP_Diagnosis h "
                       "LEFT JOIN Gen_Patient p ON p.Patientcode = h.Patientcode "
                       "LEFT JOIN Gen_Doctor d ON d.Doctorcode = h.Doctorcode "
                       "LEFT JOIN Gen_BloodGroup b ON b.BloodGroupcode = p.BloodGroupCode AND b.BloodGroupcode <> 0 "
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
    // A profile has no separate header table: its name is read from the same rows as its drugs, so
    // a number without rows prints nothing. Both placeholders are covered by the two names, the
    // company name column's first and the number's second.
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

std::shared_ptr<report::Report> crpOPCasesheetdetail() {
    // Built on the first call and kept until the program ends. Callers share the one object, so a
    // change made to it through one pointer shows in the next print as well.
    static const std::shared_ptr<report::Report> report = report::builtinReport(QStringLiteral("OPCasesheet"));
    return report;
}

std::shared_ptr<report::Report> crpOPPrescription() {
    static const std::shared_ptr<report::Report> report = report::builtinReport(QStringLiteral("OPPrescription"));
    return report;
}

std::shared_ptr<report::Report> crpOPPrescriptionProfile() {
    // Shared in the same way as the case sheet's template; the name has to match a built-in
    // report.
    static const std::shared_ptr<report::Report> report = report::builtinReport(QStringLiteral("OPPrescriptionProfile"));
    return report;
}

std::shared_ptr<report::Report> crpOPDiagnosisdetail() {
    static const std::shared_ptr<report::Report> report = report::builtinReport(QStringLiteral("OPDiagnosis"));
    return report;
}

}  // namespace tervian::op
