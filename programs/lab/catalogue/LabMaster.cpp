/*
 * Supplies what the laboratory's catalogue masters share: their default settings, code numbering,
 * access rights, text boxes and list reports. A master starts from labMasterConfig, overwrites
 * what differs and hands the result with its series id to LabMasterForm. One report table, built
 * on first use, serves the open forms, the layout lookup and the registration.
 * registerCatalogueForms enters the report queries and the form factories, so it has to run before
 * a master is opened through the registry.
 */
#include "programs/lab/catalogue/LabMaster.h"

#include "platform/ui/FormRegistry.h"
#include "programs/lab/catalogue/FrmTestCreate.h"
#include "programs/lab/catalogue/frmProfile.h"
#include "programs/lab/catalogue/frmSample.h"
#include "programs/lab/catalogue/frmTestDept.h"
#include "shared/lab/LabNumbering.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/Numbering.h"
#include "shared/masters/reports/ListReport.h"

#include <QLineEdit>

namespace tervian::lab {

using masters::ListReportSpec;

namespace {

// The catalogue's list reports; their queries stand in for the report views.
const QList<ListReportSpec>& catalogueReports() {
    // Must stand before the report table, whose queries take this text in place of %1 while the
    // table is being built.
    static const QString company = masters::companyNameColumn();
    // The LEFT JOINs keep a test without a department or sample, and a profile without tests, on
    // the list. A profile with three tests gives three rows, which is why its total counts lines
    // and not profiles. A DeptType that is NULL falls to ELSE and reads Lab. Since arg() fills %1,
    // a LIKE pattern holding a percent sign and a digit would be taken for a placeholder.
    static const QList<ListReportSpec> reports{
        {"crpDepartmentList", "Department List", "vw_Department",
         QStringLiteral("SELECT d.DeptCode, d.DeptName, CASE d.DeptType WHEN 2 THEN 'Scan' WHEN 3 THEN 'Xray' "
                        "ELSE 'Lab' END AS DeptTypeName, %1 FROM LAB_depart d ORDER BY d.DeptName, d.DeptCode")
             .arg(company),
         {{"Dept Code", "DeptCode", 1500}, {"Department Name", "DeptName", 5000}, {"Type", "DeptTypeName", 2766}},
         "DeptCode", "Number of departments"},
        {"crpSamplesList", "Sample List", "vw_lAB_samples",
         QStringLiteral("SELECT s.SampleCode, s.SampleName, s.Remarks, %1 FROM LAB_SAMPLE s "
                        "ORDER BY s.SampleName, s.SampleCode")
             .arg(company),
         {{"Sample Code", "SampleCode", 1500}, {"Sample Name", "SampleName", 3900}, {"Remarks", "Remarks", 3866}},
         "SampleCode", "Number of samples"},
        {"crpTestMaster", "Test Master", "vw_testmaster",
         QStringLiteral("SELECT t.TestCode, t.TestName, t.Rate1, d.DeptName, s.SampleName, t.InputType, %1 "
                        "FROM LAB_TestMaster t LEFT JOIN LAB_depart d ON d.DeptCode = t.DeptNo "
                        "LEFT JOIN LAB_SAMPLE s ON s.SampleCode = t.SampleNo "
                        "ORDER BY d.DeptName, t.TestName, t.TestCode")
             .arg(company),
         {{"Code", "TestCode", 900}, {"Test Name", "TestName", 3000}, {"Rate", "Rate1", 1100},
          {"Department", "DeptName", 1900}, {"Sample", "SampleName", 1400}, {"Type", "InputType", 1466}},
         "TestCode", "Number of tests", 900},
        {"crpProfilesList", "Profile List", "vw_profile",
         QStringLiteral("SELECT p.ProfileNo, p.ProfileName, p.Rate1, t.TestName, %1 FROM LAB_PROFILE p "
                        "LEFT JOIN LAB_PROFILEDETAIL d ON d.ProfileNo = p.ProfileNo "
                        "LEFT JOIN LAB_TestMaster t ON t.TestCode = d.TestCode "
                        "ORDER BY p.ProfileName, p.ProfileNo, d.Sort_seq_no, d.TestCode")
             .arg(company),
         {{"Profile Name", "ProfileName", 3500}, {"Rate", "Rate1", 1300}, {"Test Name", "TestName", 4466}},
         "ProfileNo", "Number of lines"},
    };
    return reports;
}

}  // namespace

// Returned by value, so a master may change its copy without touching the others.
masters::MasterConfig labMasterConfig() {
    masters::MasterConfig c;
    c.hasNotRequiredRow = false;
    c.changeNeedsCode = true;
    c.codeBoxEnterDisplays = true;
    c.searchEmptiesBox = true;
    c.checksBeforeDelete = false;
    c.previewNeedsRow = true;
    c.closeQuestion = QStringLiteral("Quit (Y/N)");
    c.searchListName = QStringLiteral("flgSearch");
    c.searchCodeWidth = 0;
    c.searchNoRecordsRow = true;
    c.referenceTable.clear();
    return c;
}

// Sets just the paging tips and leaves the other tips in the structure as they were.
void useLabPageTips(masters::MasterConfig::Tips& tips) {
    tips.pageBox = QStringLiteral("Enter Page No ");
    tips.cmdGo = QStringLiteral("Click to View the Corresponding Page");
    tips.cmdFirst = QStringLiteral("Click to View First Page");
    tips.cmdPrevious = QStringLiteral("Click to View Previous Page");
    tips.cmdNext = QStringLiteral("Click to View Next Page");
    tips.cmdLast = QStringLiteral("Click to View Last Page");
}

// The base is constructed before serialFormId_ is set, so nothing run by the MasterForm
// constructor may rely on it.
LabMasterForm::LabMasterForm(masters::MasterConfig config, qint32 serialFormId, QWidget* parent)
    : MasterForm(std::move(config), parent), serialFormId_(serialFormId) {}

qint32 LabMasterForm::nextCode() {
    const qint32 code = Take_SerialKey(serialFormId_);
    Update_SerialKey(serialFormId_, code);
    return code;
}

QVariant LabMasterForm::creator() const { return labContext().CreatedByText; }

// The number series id doubles as the id for the rights, narrowed to 16 bits: it has to stay
// within 32767, as 40000 would arrive as -25536.
void LabMasterForm::formLoaded() { Set_AdminRights(qint16(serialFormId_)); }

// The reportTemplate of the configuration has to match a name in the report table, as
// crpProfilesList does for profiles.
std::shared_ptr<report::Report> LabMasterForm::listReport() const {
    return masters::listReportOf(masters::findListReport(catalogueReports(), config().reportTemplate));
}

// The form is the parent and deletes the box. A limit of 0 or less keeps Qt's own maximum length,
// and a null tip leaves the box without one.
QLineEdit* LabMasterForm::makeBox(const char* name, int limit, const char* tip) {
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    if (limit > 0)
        box->setMaxLength(limit);
    if (tip)
        box->setToolTip(QString::fromLatin1(tip));
    return box;
}

QString catalogueListTemplate(const QString& templateName) {
    return masters::listReportLayout(masters::findListReport(catalogueReports(), templateName));
}

void registerCatalogueForms() {
    for (const ListReportSpec& r : catalogueReports())
        masters::registerListQuery(r);
    // The factories run only when a form is asked for, so registering builds no window.
    ui::FormRegistry::add(QStringLiteral("frmTestDept"), [](QWidget* parent) { return new frmTestDept(parent); });
    ui::FormRegistry::add(QStringLiteral("frmSample"), [](QWidget* parent) { return new frmSample(parent); });
    ui::FormRegistry::add(QStringLiteral("FrmTestCreate"), [](QWidget* parent) { return new FrmTestCreate(parent); });
    ui::FormRegistry::add(QStringLiteral("frmProfile"), [](QWidget* parent) { return new frmProfile(parent); });
}

}  // namespace tervian::lab
