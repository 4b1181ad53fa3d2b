/*
 * Ties each in-patient print code to its form, caption, query name and built-in template, and
 * registers the SQL behind those query names. A form's print code goes through clinicalReportRun,
 * which looks up the document and copies its details into a run together with the caller's
 * parameters. The run carries the query only by name, so the names in the table and those given to
 * registerClinicalQueries must stay identical. Templates are built on first use and then shared
 * for the life of the program.
 */
#include "programs/ip/discharge/ClinicalPrint.h"

#include "platform/report/NamedQueries.h"
#include "platform/report/Templates.h"
#include "runtime/LoginContext.h"
#include "shared/masters/reports/ListReport.h"
#include "shared/registration/RegistrationPrint.h"

#include <QHash>
#include <stdexcept>

namespace tervian::ip {

// The static local is set once, even if threads race on the first call, and later calls hand out
// the same report object. A change made through the returned pointer is therefore seen by each
// later print.
std::shared_ptr<report::Report> crpIPCasesheetdetail() {
    // Should builtinReport throw, the static stays unset and the next call tries again.
    static const std::shared_ptr<report::Report> report = report::builtinReport(QStringLiteral("IPCasesheet"));
    return report;
}

std::shared_ptr<report::Report> crpIPDiagnosisdetail() {
    static const std::shared_ptr<report::Report> report = report::builtinReport(QStringLiteral("IPDiagnosis"));
    return report;
}

std::shared_ptr<report::Report> crpIPMedicalCertificate() {
    static const std::shared_ptr<report::Report> report = report::builtinReport(QStringLiteral("IPMedicalCertificate"));
    return report;
}

// Like its three siblings, this function is stored uncalled in the document table, so looking up a
// document doesn't build its template.
std::shared_ptr<report::Report> CrpIPDischargeSummary() {
    static const std::shared_ptr<report::Report> report =report::builtinReport(QStringLiteral("IPDischargeSummary"));
    return report;
}

// The returned reference points into a constant static table, so it stays valid until the program
// exits and callers needn't copy it.
const ClinicalDocument& clinicalDocument(qint16 printCode) {
    static const QString anyDiagnosis = QStringLiteral("Please select any diagnosis details and then press preview");
    // Values are matched to ClinicalDocument's fields by position. Four neighbouring fields are
    // strings, so swapping two of them still compiles and shows up only in print. The print code
    // stands twice per entry, as key and as field, and both must agree.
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
    // An unknown code such as 20 has no entry, and reading through the end iterator would be
    // undefined, so it throws instead.
    if (found == documents.cend())
        throw std::invalid_argument("not a clinical document's print code");
    return *found;
}

// Serves the three documents found by year and entry number. The discharge summary's query wants
// @IPNo and no year, so this list doesn't fit it.
QList<runtime::ReportParameter> entryReportParameters(const QVariant& yearCode, const QVariant& entryNo) {
    // The company is read from the login when the list is built. It appears once here, while the
    // queries name it twice, once for each placeholder it fills.
    return {{QStringLiteral("{?@Companycode}"), QStringLiteral("@Companycode"),
             runtime::reportValue(runtime::loginContext().CompanyCode)},
            {QStringLiteral("{?@Yearcode}"), QStringLiteral("@Yearcode"), runtime::reportValue(yearCode)},
            {QStringLiteral("{?@Entryno}"), QStringLiteral("@Entryno"), runtime::reportValue(entryNo)}};
}

runtime::ReportRun clinicalReportRun(qint16 printCode, QList<runtime::ReportParameter> parameters) {
    // Throws for an unknown code before a run exists. For 17 the run gets frmIPCasesheet and
    // SP_RptIP_Casesheetdetail.
    const ClinicalDocument& document = clinicalDocument(printCode);
    runtime::ReportRun run;
    run.formName = document.formName;
    // The same for all four documents; what tells them apart is the procedure set below.
    run.procedureName = QStringLiteral("Crystal_Report_Print");
    run.formCaption = document.caption;
    run.builtin = document.builtin;
    run.procedure = document.procedure;
    run.parameters = std::move(parameters);
    run.printCode = printCode;
    return run;
}

// Placeholders are bare question marks, so each parameter list must follow their order in the
// finished SQL: the company name column in the select list comes first, then the WHERE clause.
// Moving a condition means moving its name too.
void registerClinicalQueries() {
    // One row per line of the summary, under the stay's heading.
    report::NamedQueries::add({
        QStringLiteral("SP_RptIP_DischargeSummary"),
        {QStringLiteral("@Companycode"), QStringLiteral("@Companycode"), QStringLiteral("@IPNo"),
         QStringLiteral("@Entryno")},
        QStringLiteral("SELECT h.Entryno, h.Entrydate, h.Yearcode, h.IPno, h.Patientcode, h.NextReviewDate, ") +
            registration::patientNameSql(QStringLiteral("p")) +
            QStringLiteral(" AS Patientname, p.Age, p.Gender, d.Doctorname, a.DOA, a.DOD, t.HeaderType, l.Sno, "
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
        "SELECT h.Entryno, h.Entrydate, h.Yearcode, h.IPno, h.Patientcode, ") +
        registration::patientNameSql(QStringLiteral("p")) + QStringLiteral(" AS Patientname, p.Age, p.Gender, "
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
    // Case sheets and diagnoses share the IP_Diagnosis table, and only the flag put in for %2
    // separates them. Both texts go in with one arg call, which fills %1 and %2 in a single pass.
    report::NamedQueries::add({QStringLiteral("SP_RptIP_Casesheetdetail"), entryParameters,
                               entryQuery.arg(masters::companyNameColumn(), QStringLiteral("h.IsCasesheet = 1"))});
    // With a NULL flag, "<> 1" is not true in SQL, so the IS NULL test keeps those entries here
    // rather than in neither document. The brackets matter because AND binds tighter than OR:
    // without them, any row with a flag of 0 would match, whatever its company, year or number.
    report::NamedQueries::add(
        {QStringLiteral("SP_RptIP_Diagnosisdetail"), entryParameters,
         entryQuery.arg(masters::companyNameColumn(), QStringLiteral("(h.IsCasesheet IS NULL OR h.IsCasesheet <> 1)"))});
    // A certificate has no line table, so its text comes from the entry's own row. The arg call
    // binds to the last literal alone, before the pieces are joined, so %1 must stay in that
    // literal.
    report::NamedQueries::add({
        QStringLiteral("SP_RptIP_MedicalCertificate"),
        entryParameters,
        QStringLiteral("SELECT c.Entryno, c.Entrydate, c.IPno, c.Patientcode, ") +
            registration::patientNameSql(QStringLiteral("p")) + QStringLiteral(" AS Patientname, p.Age, p.Gender, "
                       "c.Details1, c.Details2, c.FullDetails, %1 FROM IP_MedicalCertificate c "
                       "LEFT JOIN Gen_Patient p ON p.Patientcode = c.Patientcode "
                       "WHERE c.CompanyCode = CAST(? AS INTEGER) AND c.Yearcode = CAST(? AS INTEGER) "
                       "AND c.Entryno = CAST(? AS INTEGER)")
            .arg(masters::companyNameColumn()),
    });
}

}  // namespace tervian::ip
