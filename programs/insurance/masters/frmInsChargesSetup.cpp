/*
 * Defines the insurance charges window as overrides on the shared MasterForm. masterConfig()
 * supplies the table, wording and list layout, and the other methods add what a charge has beyond
 * code and name: its type with an amount or range, and its category. The amount boxes belong to
 * amounts_, which lays them out, checks them and yields their values; cboCategory feeds the
 * duplicate test, the held link and the saved row alike. buildOwnFields() creates both, so it has
 * to run before any method that touches them.
 */
#include "programs/insurance/masters/frmInsChargesSetup.h"

#include "platform/ui/Layout.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/InsuranceMasters.h"
#include "shared/masters/frmChargesSetup.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>

namespace tervian::ins {

using masters::ColumnValue;

// Starts from the settings shared by the insurance masters and overrides them field by field, so
// the copy must stay the first step. The constructor calls this before the MasterForm base exists,
// so it must not touch any member of the window.
masters::MasterConfig frmInsChargesSetup::masterConfig() {
    masters::MasterConfig c = masters::insuranceMasterConfig();
    c.windowName = QStringLiteral("frmInsChargesSetup");
    c.caption = QStringLiteral("Insurance Charges Setup");
    c.table = QStringLiteral("Ins_Charges");
    c.codeColumn = QStringLiteral("Chargescode");
    c.nameColumn = QStringLiteral("ChargesDesc");
    c.nameLimit = 50;
    c.changeNeedsCode = true;
    c.searchLabel = QStringLiteral("Search by Charges Desc");
    c.listTitle = QStringLiteral("Charges List");
    c.entryHeading = QStringLiteral("Insurance Charges Details");
    c.codeLabel = QStringLiteral("Charges Code");
    c.nameLabel = QStringLiteral("Charges Desc");
    c.viewHeading = QStringLiteral("Charges Details");
    c.viewLabel = QStringLiteral("Charges Desc Starts With ");
    c.msgInvalidCode = QStringLiteral("Invalid Charges code");
    c.msgBlankName = QStringLiteral("Charges desc should not be blank");
    c.msgInvalidChars = QStringLiteral("Charges desc should not contain invalid characters");
    // Speaks of the category because duplicateScope() narrows the name test to the one picked.
    c.msgNameExists = QStringLiteral("Charges desc already exists for this category");
    c.msgUpdated = QStringLiteral("Data Updeated Successfully");
    c.msgSaveReferenced = QStringLiteral("This record is referred in some other place");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Insurance Charges Setup");
    c.previewRecordsOnly = true;
    c.statusClock = true;
    // The range shows as its two limits joined by "-".
    c.viewColumns = {QStringLiteral("Chargescode"), QStringLiteral("ChargesDesc"), QStringLiteral("ChargesType"),
                     QStringLiteral("CASE WHEN ChargesType = 'Range' THEN CAST(MinRange AS VARCHAR(20)) || '-' || "
                                    "CAST(MaxRange AS VARCHAR(20)) ELSE CAST(ChargesAmount AS VARCHAR(20)) END")};
    // The code breaks ties: the same description may occur in several categories, and those rows
    // still list in a fixed order.
    c.viewOrder = QStringLiteral("ChargesDesc, Chargescode");
    // Five captions stand over four viewColumns, since the leading "SL." has no column of its own
    // in the query. Captions and widths pair by position, so a new column needs an entry in
    // viewColumns, viewCaptions and viewWidths.
    c.viewCaptions = QStringLiteral("SL.~Charges Code~Charges Desc~Charges Type~Charges Amt");
    c.viewWidths = QStringLiteral("600~1700~2500~1700~2435");
    c.emptyCaptions = QStringLiteral("Sno~Charges code~Charges desc~Charges type~Charges amt");
    c.emptyWidths = QStringLiteral("600~1500~3000~1500~2435");
    return c;
}

// build() is called here rather than left to the base constructor: virtual calls made while a base
// is under construction do not reach the overrides of this class.
frmInsChargesSetup::frmInsChargesSetup(QWidget* parent) : MasterForm(masterConfig(), parent) {
    build();
    btnPreview->hide();  // no list report; F11 still asks and records the preview right
}

void frmInsChargesSetup::buildOwnFields(ui::FieldRows& fields) {
    // The bills price the four types only, so no other is typed.
    amounts_ = std::make_unique<masters::ChargeAmounts>(*this, fields);
    // The combo follows amounts_ because the tab order set below runs from the name through the
    // type and amount boxes to the category.
    cboCategory = new QComboBox(this);
    cboCategory->setObjectName(QStringLiteral("cboCategory"));
    fields.add(QStringLiteral("Company Category"), cboCategory);
    setTabOrder(txtname, amounts_->cboType);
    setTabOrder(amounts_->txtMaxval, cboCategory);
    // Picking another type lays the amount boxes out afresh for it.
    connect(amounts_->cboType, &QComboBox::currentTextChanged, this,
            [this](const QString& type) { amounts_->layOut(type, masters::ChargeAmounts::Label::Chosen); });
}

// layOut() is called outright because setCurrentIndex(0) emits no change signal when the first
// type is already current, and the connected handler would then not run.
void frmInsChargesSetup::formLoaded() {
    masters::fillCategories(*cboCategory);
    amounts_->cboType->setCurrentIndex(0);
    amounts_->layOut(amounts_->cboType->currentText(), masters::ChargeAmounts::Label::Chosen);
}

// The left join keeps a charge visible even when its category row is gone; CategoryDesc is then
// null.
QString frmInsChargesSetup::displayFrom() const {
    return QStringLiteral("Ins_Charges h LEFT JOIN Ins_CmpCategory g ON g.Categorycode = h.Categorycode");
}

// Both joined tables have a Categorycode, so a bare column name could be ambiguous; "Chargescode"
// becomes "h.Chargescode".
QString frmInsChargesSetup::qualified(const QString& column) const { return QStringLiteral("h.") + column; }

// The aliases are the names showOwnFields() reads the row by, so the two must change together.
QStringList frmInsChargesSetup::ownDisplayColumns() const {
    return {QStringLiteral("h.ChargesType AS ChargesType"), QStringLiteral("h.ChargesAmount AS ChargesAmount"),
            QStringLiteral("h.MinRange AS MinRange"), QStringLiteral("h.MaxRange AS MaxRange"),
            QStringLiteral("h.Categorycode AS Categorycode"), QStringLiteral("g.CategoryDesc AS CategoryDesc")};
}

void frmInsChargesSetup::showOwnFields(const QSqlQuery& row) {
    amounts_->show(row);
    masters::showCategory(*cboCategory, row.value(QStringLiteral("Categorycode")),
                          runtime::textOf(row.value(QStringLiteral("CategoryDesc"))));
}

// Amounts are emptied before the type returns to the first entry, and the layout is then redone
// explicitly for the same reason as in formLoaded(). With no categories loaded the combo stays at
// index -1, which ownChecks() refuses.
void frmInsChargesSetup::clearOwnFields() {
    amounts_->clearAmounts();
    amounts_->cboType->setCurrentIndex(0);
    if (cboCategory->count() > 0)
        cboCategory->setCurrentIndex(0);
    amounts_->layOut(amounts_->cboType->currentText(), masters::ChargeAmounts::Label::Chosen);
}

// Stops at the first fault, amounts before category, and passes the box concerned to failCheck()
// along with the message.
masters::MasterForm::CheckResult frmInsChargesSetup::ownChecks() {
    // A maximum below the minimum is refused: the bills would refuse every amount.
    if (const auto fault = amounts_->fault(QStringLiteral("Enter valid maximum amount "))) {
        failCheck(fault->message, *fault->box);
        return CheckResult::Fail;
    }
    if (cboCategory->currentIndex() < 0) {
        failCheck(QStringLiteral("Category should not be blank"), *cboCategory);
        return CheckResult::Fail;
    }
    return CheckResult::Pass;
}

// A description is unique within its category.
db::Condition frmInsChargesSetup::duplicateScope() const {
    // Binds the category picked now, not the stored one, so a charge moved to another category is
    // compared with the descriptions there.
    return {QStringLiteral("Categorycode = ?"), {masters::selectedCategory(*cboCategory)}};
}

void frmInsChargesSetup::trimOwnFields() { amounts_->trimHidden(); }

// The category picked is held by the save, new or changed; one removed meanwhile is told
// at its box.
QList<masters::MasterLink> frmInsChargesSetup::ownLinks() const { return masters::categoryLink(*cboCategory); }

// The category is read through the same selectedCategory() call as in duplicateScope(), so the row
// is stored under the category it was tested against. Shift and shift day come from the login, not
// from boxes on the window.
QList<ColumnValue> frmInsChargesSetup::ownValues() const {
    const runtime::LoginContext& ctx = runtime::loginContext();
    return amounts_->values()
        + QList<ColumnValue>{{QStringLiteral("Categorycode"), masters::selectedCategory(*cboCategory)},
                             {QStringLiteral("Shift"), ctx.ShiftCode},
                             {QStringLiteral("Shiftday"), runtime::shiftDate()}};
}

}  // namespace tervian::ins
