/*
 * Describes the insurance company category master to the shared form, which does the editing,
 * saving and viewing itself. One function fills a configuration with the table, columns, labels
 * and messages, and the constructor hands it over and builds the window. A single report
 * description feeds the configuration, the printable list and the query registration, so the query
 * name asked for and the one registered cannot drift apart.
 */
#include "programs/insurance/masters/frmInsCmpCategory.h"

#include "shared/masters/InsuranceMasters.h"
#include "shared/masters/reports/ListReport.h"

namespace tervian::ins {

using masters::ListReportSpec;

namespace {

// Built on the first call and kept until the program ends, so the references its callers receive
// stay valid.
const ListReportSpec& categoryList() {
    static const ListReportSpec spec{
        QStringLiteral("crpINCategorylist"),
        QStringLiteral("Insurance Category List"),
        QStringLiteral("SP_Rpt_Ins_CategoryList"),
        QStringLiteral("SELECT c.Categorycode, c.CategoryDesc, CASE WHEN c.IsDefault = 1 THEN 'Yes' ELSE '' END "
                       "AS DefaultText, %1 FROM Ins_CmpCategory c ORDER BY c.CategoryDesc, c.Categorycode")
            .arg(masters::companyNameColumn()),
        {{QStringLiteral("Category Code"), QStringLiteral("Categorycode"), 1800},
         {QStringLiteral("Category Name"), QStringLiteral("CategoryDesc"), 5500},
         {QStringLiteral("Default"), QStringLiteral("DefaultText"), 1466}},
        QStringLiteral("Categorycode"),
        QStringLiteral("Number of categories")};
    return spec;
}

}  // namespace

masters::MasterConfig frmInsCmpCategory::masterConfig() {
    // The shared insurance settings have to come first: the assignments below replace or add to
    // them, and a later call would wipe those out.
    masters::MasterConfig c = masters::insuranceMasterConfig();
    c.windowName = QStringLiteral("frmInsCmpCategory");
    c.caption = QStringLiteral("Category Details");
    c.table = QStringLiteral("Ins_CmpCategory");
    c.codeColumn = QStringLiteral("Categorycode");
    c.nameColumn = QStringLiteral("CategoryDesc");
    c.nameLimit = 50;
    // Ticking the default on a save clears the old holder in the same transaction, so two
    // categories do not both keep the flag.
    c.defaultColumn = QStringLiteral("IsDefault");
    c.previewNeedsRow = true;  // Preview starts disabled; F11 previews all the same
    c.searchLabel = QStringLiteral("Search by Category");
    c.searchTip = QStringLiteral("Enter the Category to Search");
    c.listTitle = QStringLiteral("Category List");
    c.entryHeading = QStringLiteral("Category Details");
    c.codeLabel = QStringLiteral("Category Code");
    c.codeTip = QStringLiteral("Enter the Category Code");
    c.nameLabel = QStringLiteral("Category Desc");
    c.nameTip = QStringLiteral("Enter the Category Descriprtion");
    c.viewHeading = QStringLiteral("Category Details");
    c.viewLabel = QStringLiteral("Category Starts With ");
    c.msgBlankName = QStringLiteral("Category description should not be blank");
    c.msgInvalidChars = QStringLiteral("Category description should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Category description already exists");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Category");
    c.msgDeleted = QStringLiteral("Data Deleted Successfuuly");
    c.viewColumns = {QStringLiteral("Categorycode"), QStringLiteral("CategoryDesc")};
    c.viewOrder = QStringLiteral("CategoryDesc, Categorycode");
    // Captions and widths run in parallel, split at each "~": three of both for two view columns,
    // as the leading SL. column is not in viewColumns.
    c.viewCaptions = QStringLiteral("SL.~Category Code~Category Name");
    c.viewWidths = QStringLiteral("600~2300~5935");
    c.emptyCaptions = QStringLiteral("Sno~Category code~Category desc.");
    c.emptyWidths = QStringLiteral("600~1500~6935");
    c.reportTemplate = categoryList().templateName;
    c.reportQuery = categoryList().query;
    return c;
}

// build() runs here and not in the base constructor, where virtual calls would not reach this
// class yet; masterConfig() is static, so it can be called before the object exists.
frmInsCmpCategory::frmInsCmpCategory(QWidget* parent) : MasterForm(masterConfig(), parent) { build(); }

std::shared_ptr<report::Report> frmInsCmpCategory::listReport() const { return masters::listReportOf(categoryList()); }

void registerCategoryListQuery() { masters::registerListQuery(categoryList()); }

}  // namespace tervian::ins
