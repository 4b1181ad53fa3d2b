#include "shared/masters/reports/ClinicalListReports.h"

#include "platform/report/NamedQueries.h"

#include <QHash>

namespace tervian::masters {

namespace {

struct ClinicalReport {
    const char* templateName;
    const char* query;
    const char* sql;  // "?" is the company code
    const char* layout;
};

// The company's name for the report heading (empty without a company).
#define COMPANY_NAME \
    "(SELECT g.Companyname FROM Gen_Company g WHERE g.Companycode = CAST(? AS INTEGER)) AS Companyname "

// Page header and footer shared by the three lists.
#define PAGE_FOOTER                                            \
    "[PageFooter]\n"                                           \
    "Name = TervianFooter\n"                                   \
    "Height = 400\n"                                           \
    "Special = 0, 80, 5000, 300, PrintDate\n"                  \
    "Special = 5466, 80, 5000, 300, PageNofM; align = right\n" \
    "\n"                                                       \
    "[NoData]\n"                                               \
    "Height = 400\n"                                           \
    "Text = 0, 50, 10466, 300, \"No Records Found\"; align = center\n"

#define REPORT_HEAD(title, query)                                                                   \
    "[Report]\n"                                                                                    \
    "Title = " title "\n"                                                                           \
    "Source = " query "\n"                                                                          \
    "Parameter = {?@companycode}, number\n"                                                         \
    "Font = DejaVu Sans, 10\n"                                                                      \
    "\n"                                                                                            \
    "[ReportHeader]\n"                                                                              \
    "Height = 900\n"                                                                                \
    "Field = 0, 0, 10466, 400, Companyname; font = DejaVu Sans, 14, bold; align = center\n"         \
    "Text = 0, 450, 10466, 350, \"" title "\"; font = DejaVu Sans, 12, bold; align = center\n"     \
    "\n"

const QList<ClinicalReport>& clinicalReports() {
    static const QList<ClinicalReport> reports{
        {"crpDiagnosislistReport", "SP_Rpt_DiagnosisList",
         "SELECT d.Diagnosiscode, d.Diagnosisname, d.ICDcode, d.Remarks, " COMPANY_NAME
         "FROM Gen_Diagnosis d ORDER BY d.Diagnosisname, d.Diagnosiscode",
         REPORT_HEAD("Diagnosis List", "SP_Rpt_DiagnosisList")
         "[PageHeader]\nName = TervianHeader\nHeight = 400\n"
         "Text = 0, 40, 900, 300, \"Sl.\"; font = DejaVu Sans, 10, bold\n"
         "Text = 900, 40, 1300, 300, \"Code\"; font = DejaVu Sans, 10, bold\n"
         "Text = 2200, 40, 3900, 300, \"Diagnosis Name\"; font = DejaVu Sans, 10, bold\n"
         "Text = 6100, 40, 1800, 300, \"ICD Code\"; font = DejaVu Sans, 10, bold\n"
         "Text = 7900, 40, 2566, 300, \"Remarks\"; font = DejaVu Sans, 10, bold\n"
         "Line = 0, 370, 10466, 20\n\n"
         "[Detail]\nHeight = 300\n"
         "Special = 0, 0, 900, 300, RecordNumber\n"
         "Field = 900, 0, 1300, 300, Diagnosiscode\n"
         "Field = 2200, 0, 3900, 300, Diagnosisname\n"
         "Field = 6100, 0, 1800, 300, ICDcode\n"
         "Field = 7900, 0, 2566, 300, Remarks\n\n"
         "[ReportFooter]\nHeight = 500\nLine = 0, 60, 10466, 20\n"
         "Text = 0, 120, 2100, 300, \"Number of diagnoses\"\n"
         "Count = 2200, 120, 1800, 300, Diagnosiscode\n\n" PAGE_FOOTER},
        {"crpDepartmentlistReport", "SP_Rpt_DepartmentList",
         "SELECT d.Departmentcode, d.Departmentname, d.Incharge, d.Contactperson, d.Contactno, " COMPANY_NAME
         "FROM Gen_Department d ORDER BY d.Departmentname, d.Departmentcode",
         REPORT_HEAD("Department List", "SP_Rpt_DepartmentList")
         "[PageHeader]\nName = TervianHeader\nHeight = 400\n"
         "Text = 0, 40, 900, 300, \"Sl.\"; font = DejaVu Sans, 10, bold\n"
         "Text = 900, 40, 3000, 300, \"Department Name\"; font = DejaVu Sans, 10, bold\n"
         "Text = 3900, 40, 2300, 300, \"Incharge\"; font = DejaVu Sans, 10, bold\n"
         "Text = 6200, 40, 2300, 300, \"Contact Person\"; font = DejaVu Sans, 10, bold\n"
         "Text = 8500, 40, 1966, 300, \"Contact No\"; font = DejaVu Sans, 10, bold\n"
         "Line = 0, 370, 10466, 20\n\n"
         "[Detail]\nHeight = 300\n"
         "Special = 0, 0, 900, 300, RecordNumber\n"
         "Field = 900, 0, 3000, 300, Departmentname\n"
         "Field = 3900, 0, 2300, 300, Incharge\n"
         "Field = 6200, 0, 2300, 300, Contactperson\n"
         "Field = 8500, 0, 1966, 300, Contactno\n\n"
         "[ReportFooter]\nHeight = 500\nLine = 0, 60, 10466, 20\n"
         "Text = 0, 120, 2800, 300, \"Number of departments\"\n"
         "Count = 2900, 120, 1800, 300, Departmentcode\n\n" PAGE_FOOTER},
        {"crpDrDeptlistReport", "SP_Rpt_DrDeptList",
         "SELECT d.DrDeptcode, d.DrDeptname, " COMPANY_NAME
         "FROM Gen_DrDept d ORDER BY d.DrDeptname, d.DrDeptcode",
         REPORT_HEAD("Doctor Department List", "SP_Rpt_DrDeptList")
         "[PageHeader]\nName = TervianHeader\nHeight = 400\n"
         "Text = 0, 40, 1200, 300, \"Sl.\"; font = DejaVu Sans, 10, bold\n"
         "Text = 1500, 40, 1800, 300, \"Dept Code\"; font = DejaVu Sans, 10, bold\n"
         "Text = 3500, 40, 6900, 300, \"Dept Name\"; font = DejaVu Sans, 10, bold\n"
         "Line = 0, 370, 10466, 20\n\n"
         "[Detail]\nHeight = 300\n"
         "Special = 0, 0, 1200, 300, RecordNumber\n"
         "Field = 1500, 0, 1800, 300, DrDeptcode\n"
         "Field = 3500, 0, 6900, 300, DrDeptname\n\n"
         "[ReportFooter]\nHeight = 500\nLine = 0, 60, 10466, 20\n"
         "Text = 0, 120, 3300, 300, \"Number of departments\"\n"
         "Count = 3500, 120, 1800, 300, DrDeptcode\n\n" PAGE_FOOTER},
        {"crpDoctorlistReport", "SP_Rpt_DoctorList",
         "SELECT d.Doctorcode, d.Doctorname, d.Phoneno, d.Mobileno, a.Areaname, " COMPANY_NAME
         "FROM Gen_Doctor d LEFT JOIN Gen_Area a ON a.Areacode = d.Areacode "
         "ORDER BY d.Doctorname, d.Doctorcode",
         REPORT_HEAD("Doctor List", "SP_Rpt_DoctorList")
         "[PageHeader]\nName = TervianHeader\nHeight = 400\n"
         "Text = 0, 40, 700, 300, \"Sl.\"; font = DejaVu Sans, 10, bold\n"
         "Text = 700, 40, 900, 300, \"Code\"; font = DejaVu Sans, 10, bold\n"
         "Text = 1600, 40, 3700, 300, \"Doctor Name\"; font = DejaVu Sans, 10, bold\n"
         "Text = 5300, 40, 1600, 300, \"Phone No\"; font = DejaVu Sans, 10, bold\n"
         "Text = 6900, 40, 1600, 300, \"Mobile No\"; font = DejaVu Sans, 10, bold\n"
         "Text = 8500, 40, 1966, 300, \"Area Name\"; font = DejaVu Sans, 10, bold\n"
         "Line = 0, 370, 10466, 20\n\n"
         "[Detail]\nHeight = 300\n"
         "Special = 0, 0, 700, 300, RecordNumber\n"
         "Field = 700, 0, 900, 300, Doctorcode\n"
         "Field = 1600, 0, 3700, 300, Doctorname\n"
         "Field = 5300, 0, 1600, 300, Phoneno\n"
         "Field = 6900, 0, 1600, 300, Mobileno\n"
         "Field = 8500, 0, 1966, 300, Areaname\n\n"
         "[ReportFooter]\nHeight = 500\nLine = 0, 60, 10466, 20\n"
         "Text = 0, 120, 2100, 300, \"Number of doctors\"\n"
         "Count = 2200, 120, 1800, 300, Doctorcode\n\n" PAGE_FOOTER},
    };
    return reports;
}

#undef REPORT_HEAD
#undef PAGE_FOOTER
#undef COMPANY_NAME

const ClinicalReport* findReport(const QString& templateName) {
    for (const ClinicalReport& report : clinicalReports())
        if (templateName == QLatin1String(report.templateName))
            return &report;
    return nullptr;
}

}  // namespace

void registerClinicalListQueries() {
    for (const ClinicalReport& r : clinicalReports())
        report::NamedQueries::add(
            {QString::fromUtf8(r.query), {QStringLiteral("@companycode")}, QString::fromUtf8(r.sql)});
}

QString clinicalListTemplate(const QString& templateName) {
    const ClinicalReport* r = findReport(templateName);
    if (!r)
        throw report::ReportError(QStringLiteral("The program carries no report \"%1\".").arg(templateName));
    return QString::fromUtf8(r->layout);
}

std::shared_ptr<report::Report> clinicalListReport(const QString& templateName) {
    static QHash<QString, std::shared_ptr<report::Report>> made;
    if (auto found = made.constFind(templateName); found != made.cend())
        return *found;
    // The queries are registered with the masters, at start-up.
    const QString text = clinicalListTemplate(templateName);
    auto report = std::make_shared<report::Report>(report::parseTemplate(text));
    made.insert(templateName, report);
    return report;
}

}  // namespace tervian::masters
