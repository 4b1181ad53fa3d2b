/*
 * Defines four item masters mostly as data. Each masterConfig() takes the shared pharmacy settings
 * and adds the table, columns, texts and report, and each constructor passes the result with its
 * series id to PharmaMasterForm and then calls build(). Manufacturers and types of medicine add a
 * remarks box, generic names add no field at all. The tax master also has a percentage, for which
 * it extends the base's hooks by calling them and adding its own part. Its ownChecks() has to pass
 * before ownValues() turns the text into a number.
 */
#include "programs/pharmacy/masters/PharmaMasters.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/db/Money.h"
#include "platform/ui/Layout.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/FormHelpers.h"
#include "shared/masters/EntryFields.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSqlQuery>

namespace tervian::pharma {

using masters::MasterConfig;

// It is static because its result is an argument of the base constructor, needed before the form
// itself exists.
MasterConfig frmManufacturer::masterConfig() {
    MasterConfig c = pharmaMasterConfig();
    c.windowName = QStringLiteral("frmManufacturer");
    c.caption = QStringLiteral("Manufacturer Details");
    c.table = QStringLiteral("Phma_Manufacturer");
    c.codeColumn = QStringLiteral("Manufacturercode");
    c.nameColumn = QStringLiteral("Manufacturername");
    c.nameLimit = 50;
    // A slash is let through in the name, as in the types of medicine; the tax master sets no such
    // exception.
    c.allowedChars = QStringLiteral("/");
    c.codeBox = QStringLiteral("txtManufacturercode");
    c.nameBox = QStringLiteral("txtManufacturername");
    c.searchLabel = QStringLiteral("Search by Manufacturer Name");
    c.searchTip = QStringLiteral("Enter the Manufaturer Name to Search");
    c.listTitle = QStringLiteral("Manufacturer List");
    c.entryHeading = QStringLiteral("Manufacturer Details");
    c.codeLabel = QStringLiteral("&Manufacturer Code");
    c.codeTip = QStringLiteral("Enter the Manufacturer Code");
    c.nameLabel = QStringLiteral("Manufacturer Name");
    c.nameTip = QStringLiteral("Enter the Manufacturer Name");
    c.viewHeading = QStringLiteral("Manufacturer Details");
    c.viewLabel = QStringLiteral("Manufacturer Starts With ");
    c.tips.viewBox = QStringLiteral("Enter Manufacturer Characters ");
    c.tips.cmdShow = QStringLiteral("Click to View the List Based on Manufacturer Characters");
    c.tips.btnDelete = QStringLiteral("Click here To Delete The Selected Manufacturer");
    c.tips.btnSearch = QStringLiteral("Click Here to Search The Manufacturer Details");
    c.msgInvalidCode = QStringLiteral("Invalid manufacturer code");
    c.msgBlankName = QStringLiteral("Manufacturer name should not be blank");
    c.msgInvalidChars = QStringLiteral("Manufacturer name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Manufacturer name already exists");
    c.msgDeleteQuestion = QStringLiteral("Do you want to delete this Manufacture");
    // Takes back the question icon the shared settings give; the other three masters here keep it.
    c.deleteQuestionIcon = ui::Messages::Icon::None;
    c.previewNeedsRow = true;
    // The captions and widths below have one entry more than this list, since the running number
    // comes first: three columns, four captions, four widths. Adding a column means extending all
    // of them, and the captions and widths for the empty list too.
    c.viewColumns = {QStringLiteral("Manufacturercode"), QStringLiteral("Manufacturername"), QStringLiteral("Remarks")};
    c.viewOrder = QStringLiteral("Manufacturercode");
    c.viewCaptions = QStringLiteral("SL.~Manuf Code~Manufacturer Name~Remarks");
    c.viewWidths = QStringLiteral("600~1500~3700~3735");
    c.emptyCaptions = QStringLiteral("SL.~Manufacturer Code~Manufacturer Name~Remarks");
    c.emptyWidths = c.viewWidths;
    // Must equal the first text of an entry in itemMasterReports(), where listReport() looks for
    // it. The query name on the next line repeats the third text of that entry.
    c.reportTemplate = QStringLiteral("crpPharmaManufacturerList");
    c.reportQuery = QStringLiteral("SP_Rpt_ManufacturerList");
    return c;
}

// By the time the body runs the base is complete, so the hooks called from build() reach this
// class.
frmManufacturer::frmManufacturer(QWidget* parent) : PharmaMasterForm(masterConfig(), Series::Manufacturer, parent) {
    build();
}

void frmManufacturer::buildOwnFields(ui::FieldRows& fields) { addRemarksBox(fields, QStringLiteral("Remarks")); }

MasterConfig frmKOM::masterConfig() {
    MasterConfig c = pharmaMasterConfig();
    c.windowName = QStringLiteral("frmKOM");
    c.caption = QStringLiteral("Type of Medicine");
    c.table = QStringLiteral("Phma_TypeofMedicine");
    c.codeColumn = QStringLiteral("typecode");
    c.nameColumn = QStringLiteral("typename");
    // Shorter than in the other three masters here, which allow 50 characters.
    c.nameLimit = 30;
    c.allowedChars = QStringLiteral("/");
    // Goes with chkDefault, which the constructor uses; the manufacturer and generic masters set
    // no default column and do not touch that check box.
    c.defaultColumn = QStringLiteral("IsDefault");
    c.searchLabel = QStringLiteral("Search by Type Description");
    c.searchTip = QStringLiteral("Enter the Medicine Type to Search");
    c.listTitle = QStringLiteral("Medicine Type");
    c.entryHeading = QStringLiteral("Type of Medicine Details");
    c.codeLabel = QStringLiteral("Type Code");
    c.codeTip = QStringLiteral("Enter Medicine Type Code");
    c.nameLabel = QStringLiteral("Type Description");
    c.nameTip = QStringLiteral("Enter Medicine Type Description");
    c.viewHeading = QStringLiteral("Medicine Type Details");
    c.viewLabel = QStringLiteral("Medicine Type Starts With ");
    c.tips.viewBox = QStringLiteral("Enter Medice Characters ");
    c.tips.cmdShow = QStringLiteral("Click to View the List Based on Medicine Characters");
    c.tips.btnDelete = QStringLiteral("Click here To Delete The Selected Medicine Type");
    c.tips.btnSearch = QStringLiteral("Click Here to Search Medicine Type  Details");
    c.msgInvalidCode = QStringLiteral("Invalid type code");
    c.msgBlankName = QStringLiteral("Type description should not be blank");
    c.msgInvalidChars = QStringLiteral("Type description should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Type description already exists");
    c.msgUpdated = QStringLiteral("Data Updeated Successfully");
    c.msgDeleteQuestion = QStringLiteral("Do you want to delete This type of Medicine");
    // The names are written as this table spells them, in lower case, and the remarks column is
    // passed in the same spelling by buildOwnFields().
    c.viewColumns = {QStringLiteral("typecode"), QStringLiteral("typename"), QStringLiteral("remarks")};
    c.viewOrder = QStringLiteral("typecode");
    c.viewCaptions = QStringLiteral("SL.~Type Code~Type Desc~Remarks");
    // The widths add up to 9035, as they do for the taxes and the generic names, so a column made
    // wider should take its room from another.
    c.viewWidths = QStringLiteral("600~1500~3200~3735");
    c.emptyCaptions = QStringLiteral("Sno~Type code~Type Desc.~Remarks");
    c.emptyWidths = c.viewWidths;
    c.reportTemplate = QStringLiteral("crpPharmaKOMList");
    c.reportQuery = QStringLiteral("SP_Rpt_TypeofMedicineList");
    return c;
}

frmKOM::frmKOM(QWidget* parent) : PharmaMasterForm(masterConfig(), Series::TypeOfMedicine, parent) {
    build();
    // Set after build(), because the check box has to exist by then.
    chkDefault->setToolTip(QStringLiteral("Click Here To Select Default"));
}

// The lower-case name is used for reading and writing the column; the query result still carries
// it as Remarks.
void frmKOM::buildOwnFields(ui::FieldRows& fields) { addRemarksBox(fields, QStringLiteral("remarks")); }

MasterConfig frmTax::masterConfig() {
    MasterConfig c = pharmaMasterConfig();
    c.windowName = QStringLiteral("frmTax");
    c.caption = QStringLiteral("Tax Details");
    c.table = QStringLiteral("Phma_Tax");
    c.codeColumn = QStringLiteral("Taxcode");
    c.nameColumn = QStringLiteral("TaxDescription");
    c.nameLimit = 50;
    // As with the types of medicine, this belongs with the check box that the constructor gives
    // its tip.
    c.defaultColumn = QStringLiteral("IsDefault");
    c.nameBox = QStringLiteral("txtDesc");
    c.searchLabel = QStringLiteral("Search by Tax Description");
    c.searchTip = QStringLiteral("Enter the Tax Description to Search");
    c.listTitle = QStringLiteral("Tax List");
    c.entryHeading = QStringLiteral("Tax Details");
    c.codeLabel = QStringLiteral("&Tax code");
    c.codeTip = QStringLiteral("Enter Tax Code");
    c.nameLabel = QStringLiteral("Tax Description");
    c.nameTip = QStringLiteral("Enter Tax Description");
    c.viewHeading = QStringLiteral("Tax Details");
    c.viewLabel = QStringLiteral("Tax Desc Starts With ");
    // Replaces the shared "Page No."; the Go tip and the message after a delete are replaced in
    // the same way below. Such lines work only after the shared settings have been copied into c.
    c.pageLabel = QStringLiteral("Page No");
    c.tips.viewBox = QStringLiteral("Enter Tax Characters ");
    c.tips.cmdShow = QStringLiteral("Click to View the List Based on Tax Characters");
    c.tips.cmdGo = QStringLiteral("Click Here to View Corresponding Page ");
    c.tips.btnDelete = QStringLiteral("Click here To Delete The Selected Tax");
    c.tips.btnSearch = QStringLiteral("Click Here to Search Tax Details");
    c.msgInvalidCode = QStringLiteral("Invalid Tax code");
    c.msgBlankName = QStringLiteral("Tax desc should not be blank");
    c.msgInvalidChars = QStringLiteral("Tax desc should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Tax name already exists");
    c.msgUpdateQuestion = QStringLiteral("Do you want to update");
    c.msgDeleteQuestion = QStringLiteral("Do you want to delete this Tax");
    c.msgDeleted = QStringLiteral("Deleted Successfully");
    c.previewNeedsRow = true;
    // Four columns here need five captions and five widths, the first being the running number:
    // 600 + 1500 + 3200 + 1500 + 2235 = 9035.
    c.viewColumns = {QStringLiteral("Taxcode"), QStringLiteral("TaxDescription"), QStringLiteral("TaxPercentage"),
                     QStringLiteral("Remarks")};
    c.viewOrder = QStringLiteral("Taxcode");
    c.viewCaptions = QStringLiteral("SL.~Tax Code~Tax Desc~Percentage~Remarks");
    c.viewWidths = QStringLiteral("600~1500~3200~1500~2235");
    c.emptyCaptions = QStringLiteral("Sno~Tax code~Tax Desc~Percentage~Remarks");
    c.emptyWidths = c.viewWidths;
    c.reportTemplate = QStringLiteral("crpPharmaTaxList");
    c.reportQuery = QStringLiteral("SP_Rpt_TaxList");
    return c;
}

frmTax::frmTax(QWidget* parent) : PharmaMasterForm(masterConfig(), Series::Tax, parent) {
    build();
    chkDefault->setToolTip(QStringLiteral("Click Here To Set Default"));
}

void frmTax::buildOwnFields(ui::FieldRows& fields) {
    // The 50 characters only bound the typing. Whether the number fits the stored type is decided
    // in ownChecks().
    txtPercentage = masters::entryBox(this, QStringLiteral("txtPercentage"), 50, QStringLiteral("Enter Tax Percentage"));
    ui::markNotStored({txtPercentage});  // a number
    // Digits and points only; a text with more than one point is refused by the checks.
    txtPercentage->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), txtPercentage));
    // The rows appear in the order they are added, so the percentage stands above the remarks.
    fields.add(QStringLiteral("Tax Percentage"), txtPercentage);
    addRemarksBox(fields, QStringLiteral("Remarks"));
}

QStringList frmTax::ownDisplayColumns() const {
    // The percentage column is written bare, while the base qualifies the remarks. If the display
    // query ever joined a table with a column of the same name, this one would need qualified()
    // too.
    return PharmaMasterForm::ownDisplayColumns() << QStringLiteral("TaxPercentage AS TaxPercentage");
}

void frmTax::showOwnFields(const QSqlQuery& row) {
    // The base fills the remarks box; leaving out this call would keep the previous record's
    // remarks on the screen.
    PharmaMasterForm::showOwnFields(row);
    // Trailing zeros are dropped, so a stored 12.50 shows as 12.5, and a null leaves the box
    // empty.
    txtPercentage->setText(numberText(row.value(QStringLiteral("TaxPercentage"))));
}

void frmTax::clearOwnFields() {
    // The base empties the remarks, so that both boxes start blank for the next record.
    PharmaMasterForm::clearOwnFields();
    txtPercentage->clear();
}

void frmTax::trimOwnFields() {
    PharmaMasterForm::trimOwnFields();
    // ownChecks() and ownValues() trim the percentage again for themselves and so do not depend on
    // this having run.
    txtPercentage->setText(txtPercentage->text().trimmed());
}

// The percentage is stored as a number: digits with at most one point, or nothing (0).
masters::MasterForm::CheckResult frmTax::ownChecks() {
    const QString text = txtPercentage->text().trimmed();
    // Stays true for an empty box, because the conversion below is then skipped; a blank
    // percentage is allowed.
    bool ok = true;
    if (!text.isEmpty())
        db::Money::fromString(text, &ok);
    // Three tests refuse a text: "12a" has a character that is neither digit nor point, "1.2.3"
    // has only permitted characters but two points, and the last catches what the conversion to
    // Money rejects, such as a number too large for it.
    if (runtime::Check_Digits(text, QStringLiteral(".")) || text.count(QLatin1Char('.')) > 1 || !ok) {
        // A number that is too large gets its own message, since all its characters may be fine.
        // Otherwise the message is built from the same text and the same permitted point as the
        // test above; change the permitted set in both places or the message will name the wrong
        // characters.
        failCheck(db::Money::tooLarge(text) ? db::Money::tooLargeMessage()
                                            : runtime::namingRefusedDigits(
                                                  QStringLiteral("Tax percentage should not contain invalid characters"),
                                                  text, QStringLiteral(".")),
                  *txtPercentage);
        return CheckResult::Fail;
    }
    return CheckResult::Pass;
}

QList<masters::ColumnValue> frmTax::ownValues() const {
    const QString text = txtPercentage->text().trimmed();
    // Adds the percentage to the base's remarks value. An empty box is stored as the zero of a
    // default Money, not as null. The conversion is made without asking whether it succeeded,
    // which relies on ownChecks() having refused bad text first.
    return PharmaMasterForm::ownValues()
        << masters::ColumnValue{QStringLiteral("TaxPercentage"),
                                text.isEmpty() ? db::Money().toVariant() : db::Money::fromString(text).toVariant()};
}

MasterConfig frmGeneric::masterConfig() {
    MasterConfig c = pharmaMasterConfig();
    c.windowName = QStringLiteral("frmGeneric");
    c.caption = QStringLiteral("Generic Details");
    c.table = QStringLiteral("Phma_Generic");
    c.codeColumn = QStringLiteral("Genericcode");
    c.nameColumn = QStringLiteral("Genericname");
    c.nameLimit = 50;
    // Allows an ampersand besides the slash.
    c.allowedChars = QStringLiteral("/&");
    c.codeBox = QStringLiteral("txtGenericcode");
    c.nameBox = QStringLiteral("txtGenericname");
    c.viewBox = QStringLiteral("txtGenericView");
    c.searchLabel = QStringLiteral("Search by Generic Name");
    c.searchTip = QStringLiteral("Enter the Generic Name to Search");
    c.listTitle = QStringLiteral("Generic List");
    c.entryHeading = QStringLiteral("Generic Details");
    c.codeLabel = QStringLiteral("&Generic Code");
    c.codeTip = QStringLiteral("Enter Generic Code");
    c.nameLabel = QStringLiteral("Generic Name");
    c.nameTip = QStringLiteral("Enter Generic Name");
    c.viewHeading = QStringLiteral("Generic details");
    c.viewLabel = QStringLiteral("Generic Starts With ");
    c.tips.viewBox = QStringLiteral("Enter Generic Characters ");
    c.tips.cmdShow = QStringLiteral("Click to View the List Based on Generic Characters");
    c.tips.btnDelete = QStringLiteral("Click here To Delete The Selected Generric");
    c.tips.btnSearch = QStringLiteral("Click Here to Search Generic Details");
    c.msgInvalidCode = QStringLiteral("Invalid generic code");
    c.msgBlankName = QStringLiteral("Generic name should not be blank");
    c.msgInvalidChars = QStringLiteral("Generic name should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Generic name already exists");
    c.msgUpdated = QStringLiteral("Data Updated Successfuuly");
    c.msgDeleteQuestion = QStringLiteral("Do you want to delete This Generic");
    // There is no remarks column in this table, so the list shows code and name only and the name
    // gets the remaining width: 600 + 1500 + 6935 = 9035.
    c.viewColumns = {QStringLiteral("Genericcode"), QStringLiteral("Genericname")};
    c.viewOrder = QStringLiteral("Genericcode");
    c.viewCaptions = QStringLiteral("SL.~Generic Code~Generic Name");
    c.viewWidths = QStringLiteral("600~1500~6935");
    c.emptyCaptions = QStringLiteral("Sno~Generic code~Generic name");
    c.emptyWidths = c.viewWidths;
    c.reportTemplate = QStringLiteral("crpPharmaGenericList");
    c.reportQuery = QStringLiteral("SP_Rpt_GenericList");
    return c;
}

// This class overrides none of the field hooks. The base's txtRemarks stays null, so the base's
// hooks select, show and store nothing beyond what the master form handles itself.
frmGeneric::frmGeneric(QWidget* parent) : PharmaMasterForm(masterConfig(), Series::Generic, parent) { build(); }

}  // namespace tervian::pharma
