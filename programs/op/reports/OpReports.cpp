/*
 * Ties the out-patient reports to the shared report form. The setups describe what the form asks
 * for per type, and opReportBook bundles the setup lookup, catalogueEntry and opReport, so the
 * form reaches everything by type number. registerReportForm puts the queries and the form in
 * place and must run before the form is opened by name.
 */
#include "programs/op/reports/OpReports.h"

#include "platform/ui/FormRegistry.h"
#include "programs/op/reports/ReportQueries.h"
#include "shared/reports/frmReports.h"

namespace tervian::op {

using reports::ReportBook;
using reports::ReportSetup;
using reports::frmReports;

namespace {

// Pick lists give the code first and the name second; the code as last sort key fixes the order of
// equal names.
const char* const Areas = "SELECT Areacode, Areaname FROM Gen_Area ORDER BY Areaname, Areacode";
const char* const Doctors = "SELECT Doctorcode, Doctorname FROM Gen_Doctor ORDER BY Doctorname, Doctorcode";

// The types here, in rows() and in layouts() must agree. A setup has a pick list exactly where the
// catalogue row passes a chosen code.
const ReportSetup setups[] = {
    {1, "Registration Collection Report - Datewise", "Registration Date"},
    {2, "OP Billing Collection Report - Datewise", "OP Billing Date"},
    {3, "Patient Registration Report - Datewise", "Registration Date"},
    {4, "Patient Registration Report - Areawise", "Registration Date", "Area Name", Areas},
    {5, "Patient Registration Report - Doctorwise", "Registration Date", "Doctor name", Doctors},
    {6, "Patient List Report - Datewise", "Entry Date"},
    {7, "Patient List Report - Areawise", "Entry Date", "Area Name", Areas},
    {8, "Patient List Report - BloodGroupwise", "Entry Date", "BloodGroup",
     "SELECT BloodGroupcode, BloodGroupDesc FROM Gen_BloodGroup ORDER BY BloodGroupDesc, BloodGroupcode"},
    {9, "Patient List Report - Occupationwise", "Entry Date", "Occupation",
     "SELECT Occupationcode, Occupation FROM Gen_Occupation ORDER BY Occupation, Occupationcode"},
    {12, "OP Segmentation Report - Datewise", "OP Billing Date"},
    {16, "Follow-up Registration Report - Datewise", "Registration Date"},
    {17, "Follow-up Registration Report - Areawise", "Registration Date", "Area Name", Areas},
    {18, "Follow-Up Registration Report - Doctorwise", "Registration Date", "Doctor Name", Doctors},
    {19, "OP Diagnosis", "Registration Date", "Diagnosis Name",
     "SELECT Diagnosiscode, Diagnosisname FROM Gen_Diagnosis ORDER BY Diagnosisname, Diagnosiscode"},
    {21, "Appointment Report - Datewise", "Appointment Date", "Doctor Name", Doctors, false},
    {50, "Patient Next Consulting Reports", "Consulating Date", "Doctor name", Doctors},
    {51, "Consolidated Collection Report (OP) - Datewise", "OP Billing Date"},
};

// Returns a pointer into the static array, or null for a type without a setup.
const ReportSetup* setupOf(qint16 type) {
    for (const ReportSetup& s : setups)
        if (s.type == type)
            return &s;
    return nullptr;
}

}  // namespace

const ReportBook& opReportBook() {
    static const ReportBook book{setupOf, catalogueEntry, opReport};
    return book;
}

void registerReportForm() {
    registerOPReportQueries();
    // The book is fetched when a form is made, and the Qt parent, if given, owns the new form.
    ui::FormRegistry::add(frmReports::FormName, [](QWidget* parent) { return new frmReports(opReportBook(), parent); });
}

}  // namespace tervian::op
