/*
 * Describes four clinical lists as data, one entry per list with its query, columns and footer
 * count, and passes them to the shared list report functions. Registration walks the entries and
 * registers their queries, while a request for a layout or a report first finds its entry by
 * template name. The entries are built once, on first use, and serve all three public functions,
 * so another list needs just another entry.
 */
#include "shared/masters/reports/ClinicalListReports.h"

#include "shared/masters/reports/ListReport.h"

namespace tervian::masters {

namespace {

// The list reports of the clinical masters: every row of the master.
const QList<ListReportSpec>& clinicalReports() {
    static const QString company = companyNameColumn();
    // The department list counts Departmentcode, which none of its columns prints, so its query
    // must still select that field. The doctor list uses a left join: a doctor whose Areacode
    // matches no area keeps its row, with a null area name.
    static const QList<ListReportSpec> reports{
        {"crpDiagnosislistReport", "Diagnosis List", "SP_Rpt_DiagnosisList",
         QStringLiteral("SELECT d.Diagnosiscode, d.Diagnosisname, d.ICDcode, d.Remarks, %1 FROM Gen_Diagnosis d "
                        "ORDER BY d.Diagnosisname, d.Diagnosiscode")
             .arg(company),
         {{"Code", "Diagnosiscode", 1300}, {"Diagnosis Name", "Diagnosisname", 3900}, {"ICD Code", "ICDcode", 1800},
          {"Remarks", "Remarks", 2566}},
         "Diagnosiscode", "Number of diagnoses", 900},
        {"crpDepartmentlistReport", "Department List", "SP_Rpt_DepartmentList",
         QStringLiteral("SELECT d.Departmentcode, d.Departmentname, d.Incharge, d.Contactperson, d.Contactno, %1 "
                        "FROM Gen_Department d ORDER BY d.Departmentname, d.Departmentcode")
             .arg(company),
         {{"Department Name", "Departmentname", 3000}, {"Incharge", "Incharge", 2300},
          {"Contact Person", "Contactperson", 2300}, {"Contact No", "Contactno", 1966}},
         "Departmentcode", "Number of departments", 900},
        {"crpDrDeptlistReport", "Doctor Department List", "SP_Rpt_DrDeptList",
         QStringLiteral("SELECT d.DrDeptcode, d.DrDeptname, %1 FROM Gen_DrDept d ORDER BY d.DrDeptname, d.DrDeptcode")
             .arg(company),
         {{"Dept Code", "DrDeptcode", 1800}, {"Dept Name", "DrDeptname", 7466}},
         "DrDeptcode", "Number of departments"},
        {"crpDoctorlistReport", "Doctor List", "SP_Rpt_DoctorList",
         QStringLiteral("SELECT d.Doctorcode, d.Doctorname, d.Phoneno, d.Mobileno, a.Areaname, %1 FROM Gen_Doctor d "
                        "LEFT JOIN Gen_Area a ON a.Areacode = d.Areacode ORDER BY d.Doctorname, d.Doctorcode")
             .arg(company),
         {{"Code", "Doctorcode", 900}, {"Doctor Name", "Doctorname", 3700}, {"Phone No", "Phoneno", 1600},
          {"Mobile No", "Mobileno", 1600}, {"Area Name", "Areaname", 1966}},
         "Doctorcode", "Number of doctors"},
    };
    return reports;
}

// The reference points into the static list and so outlives the call; an unknown name throws.
const ListReportSpec& findReport(const QString& templateName) { return findListReport(clinicalReports(), templateName); }

}  // namespace

// A layout carries only the name of its query as Source, so the statement has to be registered
// before a report fetches rows.
void registerClinicalListQueries() {
    for (const ListReportSpec& r : clinicalReports())
        registerListQuery(r);
}

QString clinicalListTemplate(const QString& templateName) { return listReportLayout(findReport(templateName)); }

std::shared_ptr<report::Report> clinicalListReport(const QString& templateName) {
    return listReportOf(findReport(templateName));
}

}  // namespace tervian::masters
