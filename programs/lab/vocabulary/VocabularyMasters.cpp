/*
 * Supplies the settings, list reports and registration for the laboratory's vocabulary windows.
 * The two master windows hand a filled MasterConfig to LabMasterForm and then call build();
 * frmdescription also adds a type box, which takes part in showing, duplicate checking and saving
 * through its overrides. The reports of both masters and of the pick lists come from one table of
 * specifications, looked up by template name. registerVocabularyForms publishes the query of each
 * specification and a factory for each window, so it has to run before a window is opened by name
 * or previewed through its query.
 */
#include "programs/lab/vocabulary/VocabularyMasters.h"
#include "programs/lab/vocabulary/frmpicklist.h"

#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "runtime/Conversions.h"
#include "shared/masters/reports/ListReport.h"

#include <QComboBox>
#include <QSqlQuery>

namespace tervian::lab {

using masters::ListReportSpec;

namespace {

// The list reports; their queries stand in for the report views.
const QList<ListReportSpec>& vocabularyReports() {
    // The company column is SQL text put in place of %1 in each query below. Both statics are
    // built on the first call, so that text stays the same for the rest of the run.
    static const QString company = masters::companyNameColumn();
    // The first name in an entry is the one vocabularyReport searches for, and the third is the
    // query name the windows pass on, so a rename here must be repeated there. The numbers beside
    // the columns add up to 9266 in each report, for example 1000 + 2600 + 5666 in the first;
    // widening one column means narrowing another to keep that sum.
    static const QList<ListReportSpec> reports{
        {"crpPropertyList", "Result Descriptions", "vw_PropertyList",
         QStringLiteral("SELECT p.DescriptionID, p.InputType, p.propertyName, %1 FROM LAB_PropertyList p "
                        "ORDER BY p.InputType, p.propertyName, p.DescriptionID")
             .arg(company),
         {{"ID", "DescriptionID", 1000}, {"Type of Test", "InputType", 2600}, {"Description", "propertyName", 5666}},
         "DescriptionID", "Number of descriptions"},
        {"crpTestMethodList", "Test Methods", "rpt_Testmetod_view",
         QStringLiteral("SELECT m.MethodCode, m.MethodName, %1 FROM LAB_TestMethod m "
                        "ORDER BY m.MethodName, m.MethodCode")
             .arg(company),
         {{"Method Code", "MethodCode", 1500}, {"Method Name", "MethodName", 7766}},
         "MethodCode", "Number of methods"},
        {"crpPickListMaster", "Pick Lists", "vw_PickList",
         QStringLiteral("SELECT t.TestName, p.propertyName, p.SubPropertyNo, p.SubPropertyName, p.inputtype, %1 "
                        "FROM LAB_PickListDtl p INNER JOIN LAB_TestMaster t ON t.TestCode = p.Testcode "
                        "WHERE p.Activeflag = 1 ORDER BY t.TestName, p.Testcode, p.PropertyNo, p.SubPropertyNo")
             .arg(company),
         {{"Test Name", "TestName", 3000}, {"Property", "propertyName", 2000}, {"Value", "SubPropertyName", 3266},
          {"Input Type", "inputtype", 1000}},
         "SubPropertyName", "Number of values"},
    };
    return reports;
}

// The name must match the first entry of a specification above exactly as the callers write it;
// both masters take it from their reportTemplate setting.
std::shared_ptr<report::Report> vocabularyReport(const QString& templateName) {
    return masters::listReportOf(masters::findListReport(vocabularyReports(), templateName));
}

// Descriptions and method names are free text: every printable character is allowed.
const QString AnyCharacter = QStringLiteral("~!@#$%^&*()_+-={}[]|\\:\";<>?,./`");

}  // namespace

// The order matters beyond the display: the first entry is what a cleared entry shows and what a
// stored type missing from this list falls back to. The texts themselves are stored in InputType,
// so rewording one parts it from the rows already saved under the old words.
const QStringList& descriptionTypes() {
    static const QStringList types{QStringLiteral("Only Texts"),          QStringLiteral("Paragraph"),
                                   QStringLiteral("Date"),                QStringLiteral("Text"),
                                   QStringLiteral("Highly Sensitivity to"), QStringLiteral("Resistant To"),
                                   QStringLiteral("Moderately Sensitive to")};
    return types;
}

// ---- result descriptions ----

masters::MasterConfig frmdescription::masterConfig() {
    // Starts from the settings shared by the laboratory masters and overrides them one by one; a
    // setting not named here keeps the value labMasterConfig gave it.
    masters::MasterConfig c = labMasterConfig();
    c.windowName = QStringLiteral("frmdescription");
    c.caption = QStringLiteral("Choice Description");
    c.table = QStringLiteral("LAB_PropertyList");
    c.codeColumn = QStringLiteral("DescriptionID");
    c.nameColumn = QStringLiteral("propertyName");
    c.nameLimit = 200;
    c.allowedChars = AnyCharacter;
    c.codeBox = QStringLiteral("txtdescriptionid");
    c.nameBox = QStringLiteral("rtfdescription");
    c.viewBox = QStringLiteral("txtDescView");
    c.pageBox = QStringLiteral("txtGo");
    c.searchLabel = QStringLiteral("Search Title Description");
    c.searchTip = QStringLiteral("Enter the Title Description to Search");
    c.entryHeading = QStringLiteral("Title Details");
    c.codeLabel = QStringLiteral("Descripton ID");
    c.codeTip = QStringLiteral("Enter Description Id");
    c.nameLabel = QStringLiteral("Title description");
    c.nameTip = QStringLiteral("Enter Title Description");
    c.viewHeading = QStringLiteral("Description Details");
    c.viewLabel = QStringLiteral("Description starts with ");
    c.tips.viewBox = QStringLiteral("Enter Description Characters ");
    c.tips.cmdShow = QStringLiteral("Click to View the List Based on Description characters");
    useLabPageTips(c.tips);
    // Set after useLabPageTips, so these words stand whatever that call has put into the same
    // tips.
    c.tips.btnDelete = QStringLiteral("Click here To Delete the Selected Prescription");
    c.tips.btnSearch = QStringLiteral("Click Here to Search The Description Details");
    c.searchHeaders = {QStringLiteral("DesriptionID"), QStringLiteral("Desription")};
    c.msgInvalidCode = QStringLiteral("Invalid Description ID");
    c.msgBlankName = QStringLiteral("Description should not be blank");
    c.msgInvalidChars = QStringLiteral("Description should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Property  already exists");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Description");
    c.msgPatientRefusal = masters::ReferencedRowRefusal;
    // Three columns but four captions and four widths: the first of each, split at "~", belongs to
    // the serial number that precedes the data. A column added here needs a caption and a width at
    // the matching place.
    c.viewColumns = {QStringLiteral("DescriptionID"), QStringLiteral("InputType"), QStringLiteral("propertyName")};
    c.viewCaptions = QStringLiteral("SL.~Descrp ID~Input Type~Description");
    c.viewWidths = QStringLiteral("1000~1500~2500~4235");
    c.emptyCaptions = QStringLiteral("Sno~DescriptionID~inputtype~Description");
    c.emptyWidths = QStringLiteral("1000~3200~1500~4235");
    c.createdByColumn = QStringLiteral("CreatedBy");
    c.createdDateColumn = QStringLiteral("CreatedDate");
    c.modifiedByColumn = QStringLiteral("ModifiedBy");
    c.modifiedDateColumn = QStringLiteral("ModifiedDate");
    // Must equal the template name in vocabularyReports, since listReport looks the report up by
    // it; the query name below pairs with the same entry.
    c.reportTemplate = QStringLiteral("crpPropertyList");
    c.reportQuery = QStringLiteral("vw_PropertyList");
    return c;
}

// build() is called here and not left to a base constructor, because while a base constructor
// runs, virtual calls do not yet reach the overrides of this class.
frmdescription::frmdescription(QWidget* parent) : LabMasterForm(masterConfig(), 108, parent) { build(); }

void frmdescription::buildOwnFields(ui::FieldRows& fields) {
    CboTypeOfTest = new QComboBox(this);
    CboTypeOfTest->setObjectName(QStringLiteral("CboTypeOfTest"));
    CboTypeOfTest->setToolTip(QStringLiteral("Select the Type of Test"));
    CboTypeOfTest->addItems(descriptionTypes());
    fields.add(QStringLiteral("Type of Test"), CboTypeOfTest);
}

// showOwnFields reads this column by name, so it has to be part of the row it is given.
QStringList frmdescription::ownDisplayColumns() const { return {QStringLiteral("InputType")}; }

void frmdescription::showOwnFields(const QSqlQuery& row) {
    // MatchFixedString compares the whole text without regard to case, so a stored "paragraph " is
    // trimmed and still finds "Paragraph".
    const int index = CboTypeOfTest->findText(runtime::textOf(row.value(QStringLiteral("InputType"))).trimmed(),
                                              Qt::MatchFixedString);
    // findText gives -1 for an unknown or empty type, which would leave the box with no selection;
    // the first type is shown instead.
    CboTypeOfTest->setCurrentIndex(index >= 0 ? index : 0);
}

void frmdescription::clearOwnFields() { CboTypeOfTest->setCurrentIndex(0); }

// The same text may stand under each type once.
db::Condition frmdescription::duplicateScope() const {
    // Narrows the search for an equal name to the chosen type: a description held under "Text"
    // does not block the same words under "Paragraph".
    return {QStringLiteral("InputType = ?"), {CboTypeOfTest->currentText().trimmed()}};
}

// The type is trimmed just as in duplicateScope, so the value checked for duplicates is the value
// stored. Activeflag is written as 1 with every save.
QList<masters::ColumnValue> frmdescription::ownValues() const {
    return {{QStringLiteral("InputType"), CboTypeOfTest->currentText().trimmed()},
            {QStringLiteral("Activeflag"), 1}};
}

std::shared_ptr<report::Report> frmdescription::listReport() const {
    return vocabularyReport(config().reportTemplate);
}

// ---- test methods ----

masters::MasterConfig frmTestMethod::masterConfig() {
    // Fewer settings than frmdescription: the allowed characters and the created and modified
    // columns are not named here and stay as labMasterConfig leaves them.
    masters::MasterConfig c = labMasterConfig();
    c.windowName = QStringLiteral("frmTestMethod");
    c.caption = QStringLiteral("Test Method");
    c.table = QStringLiteral("LAB_TestMethod");
    c.codeColumn = QStringLiteral("MethodCode");
    c.nameColumn = QStringLiteral("MethodName");
    c.nameLimit = 50;
    c.codeBox = QStringLiteral("txtcode");
    c.nameBox = QStringLiteral("txtName");
    c.viewBox = QStringLiteral("txtView");
    c.pageBox = QStringLiteral("txtPageno");
    c.searchLabel = QStringLiteral("Search by Method Name");
    c.entryHeading = QStringLiteral("Method Details");
    c.codeLabel = QStringLiteral("Method Code");
    c.codeTip = QStringLiteral("Enter Test Method Code");
    c.nameLabel = QStringLiteral("Method Name");
    c.nameTip = QStringLiteral("Enter Test Method Name");
    c.viewHeading = QStringLiteral("Method Details");
    c.viewLabel = QStringLiteral("Method Starts With ");
    c.tips.viewBox = QStringLiteral("Enter Start Characters ");
    c.tips.cmdShow = QStringLiteral("Click to View the List Based on Start  characters");
    useLabPageTips(c.tips);
    c.tips.btnDelete = QStringLiteral("Click here To Delete the Selected Method Name");
    c.tips.btnSearch = QStringLiteral("Click Here to Search The Test Method  Details");
    c.searchHeaders = {QStringLiteral("Code"), QStringLiteral("Method Name")};
    c.msgInvalidCode = QStringLiteral("Invalid Test method code");
    c.msgBlankName = QStringLiteral("Test method name should not be blank");
    c.msgInvalidChars = QStringLiteral("Test Method name should not contain invalid characters");
    c.msgNameExists = QStringLiteral(" Test Method name already exists");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Test Method");
    c.msgPatientRefusal = masters::ReferencedRowRefusal;
    c.viewColumns = {QStringLiteral("MethodCode"), QStringLiteral("MethodName")};
    // Again one caption more than viewColumns, for the serial number; the widths below follow the
    // same count.
    c.viewCaptions = QStringLiteral("SL.~ Method Code~Method Name");
    c.viewWidths = QStringLiteral("600~2000~6335");
    c.emptyCaptions = QStringLiteral("Sno~Method code~Method name");
    c.emptyWidths = QStringLiteral("600~1500~6935");
    c.reportTemplate = QStringLiteral("crpTestMethodList");
    c.reportQuery = QStringLiteral("rpt_Testmetod_view");
    return c;
}

// As in frmdescription, build() waits for this constructor's body so that the overrides of this
// class are in place.
frmTestMethod::frmTestMethod(QWidget* parent) : LabMasterForm(masterConfig(), 109, parent) { build(); }

std::shared_ptr<report::Report> frmTestMethod::listReport() const {
    return vocabularyReport(config().reportTemplate);
}

// A plain function without parameters, so frmpicklist can hand it to previewReport, which calls
// for the report itself.
std::shared_ptr<report::Report> pickListReport() { return vocabularyReport(QStringLiteral("crpPickListMaster")); }

// The queries are registered from the same table the reports are built from, so a specification
// added there needs no further line here. A new window does need its own entry, under the name it
// is opened by.
void registerVocabularyForms() {
    for (const ListReportSpec& r : vocabularyReports())
        masters::registerListQuery(r);
    ui::FormRegistry::add(QStringLiteral("frmdescription"), [](QWidget* parent) { return new frmdescription(parent); });
    ui::FormRegistry::add(QStringLiteral("frmpicklist"), [](QWidget* parent) { return new frmpicklist(parent); });
    ui::FormRegistry::add(QStringLiteral("frmTestMethod"), [](QWidget* parent) { return new frmTestMethod(parent); });
}

}  // namespace tervian::lab
