/*
 * Supplies the settings and behaviour the pharmacy's masters are built on. pharmaMasterConfig()
 * gives the common settings, which a form completes with its own table and texts before handing
 * them to PharmaMasterForm. That class ties the form to its code series, rights and report, and
 * carries an optional remarks box whose hooks stay idle until addRemarksBox() has run. One list of
 * report entries serves both registerItemMasters(), which registers the queries, and listReport(),
 * which looks an entry up by the config's reportTemplate.
 */
#include "programs/pharmacy/masters/PharmaMaster.h"

#include "platform/db/Money.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Layout.h"
#include "programs/pharmacy/masters/PharmaMasters.h"
#include "programs/pharmacy/masters/frmItem.h"
#include "programs/pharmacy/masters/frmSupplier.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/Numbering.h"
#include "runtime/Rights.h"
#include "shared/masters/AmountText.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/reports/ListReport.h"

#include <QLineEdit>
#include <QSqlQuery>

namespace tervian::pharma {

using masters::ListReportSpec;

namespace {

// The item masters' list reports; their queries stand in for the report procedures.
const QList<ListReportSpec>& itemMasterReports() {
    // Both statics are built on the first call and kept, so the company expression put in for %1
    // is fixed from then on. It has to stand before the list that reads it.
    static const QString company = masters::companyNameColumn();
    // The first text of an entry is the key a form's reportTemplate must match. The column widths
    // of each report add up to 9266, for example 1200 + 3500 + 1500 + 3066 for the taxes, so
    // widening one column means narrowing another. Sorting by name and then code keeps rows of
    // equal name in a fixed order, and the left joins of the item list keep items whose generic,
    // manufacturer, type or tax is not found.
    static const QList<ListReportSpec> reports{
        {"crpPharmaManufacturerList", "Manufacturer List", "SP_Rpt_ManufacturerList",
         QStringLiteral("SELECT m.Manufacturercode, m.Manufacturername, m.Remarks, %1 FROM Phma_Manufacturer m "
                        "ORDER BY m.Manufacturername, m.Manufacturercode")
             .arg(company),
         {{"Code", "Manufacturercode", 1500}, {"Manufacturer Name", "Manufacturername", 4500},
          {"Remarks", "Remarks", 3266}},
         "Manufacturercode", "Number of manufacturers"},
        {"crpPharmaKOMList", "Type of Medicine List", "SP_Rpt_TypeofMedicineList",
         QStringLiteral("SELECT t.typecode, t.typename, t.remarks, %1 FROM Phma_TypeofMedicine t "
                        "ORDER BY t.typename, t.typecode")
             .arg(company),
         {{"Code", "typecode", 1500}, {"Type of Medicine", "typename", 4500}, {"Remarks", "remarks", 3266}},
         "typecode", "Number of types"},
        {"crpPharmaTaxList", "Tax List", "SP_Rpt_TaxList",
         QStringLiteral("SELECT x.Taxcode, x.TaxDescription, x.TaxPercentage, x.Remarks, %1 FROM Phma_Tax x "
                        "ORDER BY x.TaxDescription, x.Taxcode")
             .arg(company),
         {{"Code", "Taxcode", 1200}, {"Tax Description", "TaxDescription", 3500},
          {"Percentage", "TaxPercentage", 1500}, {"Remarks", "Remarks", 3066}},
         "Taxcode", "Number of taxes"},
        {"crpPharmaGenericList", "Generic List", "SP_Rpt_GenericList",
         QStringLiteral("SELECT g.Genericcode, g.Genericname, %1 FROM Phma_Generic g "
                        "ORDER BY g.Genericname, g.Genericcode")
             .arg(company),
         {{"Code", "Genericcode", 1500}, {"Generic Name", "Genericname", 7766}}, "Genericcode",
         "Number of generics"},
        {"crpPharmaItemList", "Item List", "SP_Rpt_ItemList",
         QStringLiteral("SELECT i.Itemcode, i.Itemname, g.Genericname, m.Manufacturername, t.typename, x.TaxDescription, "
                        "%1 FROM Phma_Item i LEFT JOIN Phma_Generic g ON g.Genericcode = i.Genericcode "
                        "LEFT JOIN Phma_Manufacturer m ON m.Manufacturercode = i.Manufacturercode "
                        "LEFT JOIN Phma_TypeofMedicine t ON t.typecode = i.Typecode "
                        "LEFT JOIN Phma_Tax x ON x.Taxcode = i.Taxcode ORDER BY i.Itemname, i.Itemcode")
             .arg(company),
         {{"Item Name", "Itemname", 3000}, {"Generic", "Genericname", 2000}, {"Manufacturer", "Manufacturername", 2000},
          {"Type", "typename", 1100}, {"Tax", "TaxDescription", 1166}},
         "Itemcode", "Number of items", 900},
    };
    return reports;
}

}  // namespace

// Leaves out the table, the columns and most texts, so the result is a starting point and not a
// usable config. Callers assign their own values afterwards and may replace these: frmTax changes
// the page label, frmBank clears the exit question.
masters::MasterConfig pharmaMasterConfig() {
    masters::MasterConfig c;
    c.hasNotRequiredRow = false;
    c.changeNeedsCode = true;
    c.codeBoxEnterDisplays = true;
    c.searchEmptiesBox = true;
    c.checksBeforeDelete = false;
    c.previewKeyAlwaysPreviews = true;
    c.recheckNameInSave = true;
    c.closeQuestion = QStringLiteral("Do you want to exit");
    c.msgAccessDenied = runtime::AccessDeniedMenu;
    c.deleteQuestionIcon = ui::Messages::Icon::Question;
    c.msgDeleted = QStringLiteral("Deleted successfully");
    c.searchCodeWidth = 0;
    c.pageLabel = QStringLiteral("Page No.");
    c.referenceTable.clear();
    c.tips.pageBox = QStringLiteral("Enter Page No ");
    c.tips.cmdGo = QStringLiteral("Click to View the Corresponding Page");
    c.tips.cmdFirst = QStringLiteral("Click to View First Page");
    c.tips.cmdPrevious = QStringLiteral("Click to View Previous Page");
    c.tips.cmdNext = QStringLiteral("Click to View Next Page");
    c.tips.cmdLast = QStringLiteral("Click to View Last Page");
    return c;
}

// build() is left to the constructor of the concrete form, because a virtual hook such as
// buildOwnFields() called during this constructor would not reach the derived class.
PharmaMasterForm::PharmaMasterForm(masters::MasterConfig config, qint32 seriesFormId, QWidget* parent)
    : MasterForm(std::move(config), parent), seriesFormId_(seriesFormId) {}

// The code is the table's largest plus one; the series only records it.
qint32 PharmaMasterForm::nextCode() {
    // The number does not depend on the series: with 41 as the largest code the new one is 42,
    // whatever the series held before.
    const qint32 code = MasterForm::nextCode();
    runtime::Update_SerialKey(seriesFormId_, code);
    return code;
}

QVariant PharmaMasterForm::creator() const { return masters::storedText(pharmaContext().CreatedByText); }

// The id that selects the series in nextCode() also selects the rights here, so a wrong id would
// affect both.
void PharmaMasterForm::formLoaded() { Set_AdminRights(seriesFormId_); }

std::shared_ptr<report::Report> PharmaMasterForm::listReport() const {
    return masters::listReportOf(masters::findListReport(itemMasterReports(), config().reportTemplate));
}

void PharmaMasterForm::addRemarksBox(ui::FieldRows& fields, const QString& column) {
    // The column is remembered because the tables spell it differently, "Remarks" or "remarks".
    // The other hooks take a non-null txtRemarks as the sign that this has run.
    remarksColumn_ = column;
    txtRemarks = masters::entryBox(this, QStringLiteral("txtRemarks"), 50, QStringLiteral("Enter Remarks"));
    fields.add(QStringLiteral("Remarks"), txtRemarks);
}

QStringList PharmaMasterForm::ownDisplayColumns() const {
    // Without a box remarksColumn_ is empty, and an empty column name would end up in the select
    // list.
    if (!txtRemarks)
        return {};
    // The fixed alias lets showOwnFields() read one name, however the table spells its column.
    return {QStringLiteral("%1 AS Remarks").arg(qualified(remarksColumn_))};
}

void PharmaMasterForm::showOwnFields(const QSqlQuery& row) {
    if (txtRemarks)
        txtRemarks->setText(runtime::textOf(row.value(QStringLiteral("Remarks"))));
}

void PharmaMasterForm::clearOwnFields() {
    if (txtRemarks)
        txtRemarks->clear();
}

void PharmaMasterForm::trimOwnFields() {
    if (txtRemarks)
        txtRemarks->setText(txtRemarks->text().trimmed());
}

QList<masters::ColumnValue> PharmaMasterForm::ownValues() const {
    if (!txtRemarks)
        return {};
    // The bare column name is used here, since it names the column to write; only the select list
    // above needs it qualified.
    return {{remarksColumn_, masters::storedText(txtRemarks->text())}};
}

QString numberText(const QVariant& value) {
    // A null shows as an empty box and not as a zero.
    if (value.isNull())
        return QString();
    return masters::plainAmountText(db::Money::fromVariant(value));
}

void registerItemMasters() {
    // Taking the queries from the list that listReport() searches keeps the two in step.
    for (const ListReportSpec& r : itemMasterReports())
        masters::registerListQuery(r);
    // A form is made only when its factory is called. Its parent, if there is one, deletes it in
    // Qt's usual way; otherwise the caller has to. The name registered here is also the form's
    // windowName.
    ui::FormRegistry::add(QStringLiteral("frmManufacturer"), [](QWidget* parent) { return new frmManufacturer(parent); });
    ui::FormRegistry::add(QStringLiteral("frmKOM"), [](QWidget* parent) { return new frmKOM(parent); });
    ui::FormRegistry::add(QStringLiteral("frmTax"), [](QWidget* parent) { return new frmTax(parent); });
    ui::FormRegistry::add(QStringLiteral("frmGeneric"), [](QWidget* parent) { return new frmGeneric(parent); });
    ui::FormRegistry::add(QStringLiteral("frmItem"), [](QWidget* parent) { return new frmItem(parent); });
    // The account masters come along with this call, so one call covers both groups.
    registerAccountMasters();
}

}  // namespace tervian::pharma
