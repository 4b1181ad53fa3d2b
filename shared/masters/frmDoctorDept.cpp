/*
 * Describes the doctor department master to MasterForm through a filled MasterConfig and adds only
 * the printed list. masterConfig() is static because it runs before the base part of the form
 * exists, so it can use no member of the form; listReport() later reads the report's name back
 * from the stored configuration.
 */
#include "shared/masters/frmDoctorDept.h"

#include "shared/masters/reports/ClinicalListReports.h"

namespace tervian::masters {

MasterConfig frmDoctorDept::masterConfig() {
    MasterConfig c;
    c.windowName = QStringLiteral("frmDoctorDept");
    c.caption = QStringLiteral("Dr.Department Details");
    c.table = QStringLiteral("Gen_DrDept");
    c.codeColumn = QStringLiteral("DrDeptcode");
    c.nameColumn = QStringLiteral("DrDeptname");
    c.nameLimit = 50;
    c.hasNotRequiredRow = false;
    c.searchLabel = QStringLiteral("Search by Dept. Name");
    c.listTitle = QStringLiteral("Doctor Dept. List");
    c.entryHeading = QStringLiteral("Doctor Dept Details");
    c.codeLabel = QStringLiteral("Dept Code");
    c.nameLabel = QStringLiteral("Department Name");
    c.viewHeading = QStringLiteral("Dr. Department details");
    c.viewLabel = QStringLiteral("Dept. Name Starts With ");
    c.msgBlankName = QStringLiteral("Dept name should not be blank");
    c.msgInvalidChars = QStringLiteral("Dept name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Dept name already exists");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Doctor Department");
    c.deleteQuestionDefault = ui::Messages::Answer::Yes;
    // Every link of a doctor to the department keeps it, in force or not.
    c.referenceTable = QStringLiteral("Gen_Doctor_Dept");
    // Despite the field's name, this is the department code column, the same one that codeColumn
    // names.
    c.patientColumn = QStringLiteral("DrDeptcode");
    c.msgPatientRefusal = QStringLiteral("Cannot Remove This Doctor Department. Because it contains")
                          + QStringLiteral(" one or more of your Entries!");
    c.codeBoxEnterDisplays = true;
    c.searchEmptiesBox = true;
    c.pageButtonsFollowPage = true;
    c.viewColumns = {QStringLiteral("DrDeptcode"), QStringLiteral("DrDeptname")};
    // The captions and widths carry one entry more than viewColumns: the serial number stands
    // first, then the two columns, so 600 goes with "SL." and 1500 with the code.
    c.viewCaptions = QStringLiteral("SL.~Dept Code~Dept Name");
    c.viewWidths = QStringLiteral("600~1500~6935");
    c.emptyCaptions = QStringLiteral("Sno~Dept. code~Dr.Dept. name");
    // Copied from viewWidths, so this must stay below the line that sets it; taken earlier it
    // would be empty.
    c.emptyWidths = c.viewWidths;
    c.reportTemplate = QStringLiteral("crpDrDeptlistReport");
    c.reportQuery = QStringLiteral("SP_Rpt_DrDeptList");
    return c;
}

// build() is called here and not left to the base constructor, because virtual calls made while
// the base is being constructed would not reach this class's overrides.
frmDoctorDept::frmDoctorDept(QWidget* parent) : MasterForm(masterConfig(), parent) { build(); }

std::shared_ptr<report::Report> frmDoctorDept::listReport() const {
    return clinicalListReport(config().reportTemplate);
}

}  // namespace tervian::masters
