/*
 * Supplies what the shared MasterForm needs to maintain the Gen_Charges table: the texts and
 * columns of the window, the extra fields, their checks and the values to store. ChargeAmounts
 * owns the type, amount and range boxes, and this class adds the nature box beside them. A change
 * of charge type, whether picked by the user, loaded from a row or reset, ends in layOutForType(),
 * which fits the boxes to that type. Separate functions register the form and the query behind its
 * printed list, and they must run before the form or the report is asked for by name.
 */
#include "shared/masters/frmChargesSetup.h"

#include "shared/masters/ChargeSeriesRecords.h"

#include "platform/ui/Layout.h"

#include "platform/db/Money.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/Templates.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Messages.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "shared/masters/AmountText.h"

#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

namespace tervian::masters {

using namespace tervian::runtime;
using db::Money;
using ui::Messages;

// Static because the constructor calls it to make the argument for the MasterForm constructor,
// when no member of this class exists yet.
MasterConfig frmChargesSetup::masterConfig() {
    MasterConfig c;
    c.windowName = QStringLiteral("frmChargesSetup");
    c.caption = QStringLiteral("IP/OP Charges Setup");
    c.table = QStringLiteral("Gen_Charges");
    c.codeColumn = QStringLiteral("Chargescode");
    c.nameColumn = QStringLiteral("ChargesDesc");
    c.nameLimit = 50;
    c.hasNotRequiredRow = false;  // the code-0 row is listed and kept like any other
    c.searchLabel = QStringLiteral("Search by Charges Desc");
    c.listTitle = QStringLiteral("IP/OP Charges List");
    c.entryHeading = QStringLiteral("IP / OP Charges Details");
    c.codeLabel = QStringLiteral("Charges Code");
    c.nameLabel = QStringLiteral("Charges Desc");
    c.viewHeading = QStringLiteral("Charges Details");
    c.viewLabel = QStringLiteral("Charges Desc Starts With ");
    c.msgBlankName = QStringLiteral("Charges desc should not be blank");
    c.msgInvalidChars = QStringLiteral("Charges desc should not contain invalid characters");
    c.msgNameExists = QStringLiteral("Charges desc already exists");
    c.msgDeleteQuestion = QStringLiteral("Are You Sure To Delete This Charges");
    c.msgDeleteIgnored = QStringLiteral("Deletion Ignored");
    c.searchEmptiesBox = true;
    c.viewColumns = {QStringLiteral("Chargescode"), QStringLiteral("ChargesDesc"), QStringLiteral("ChargesType"),
                     QStringLiteral("ChargesAmount")};
    c.viewNameExpression = QStringLiteral("ChargesDesc");
    // The captions start with the running number "SL." and then follow viewColumns in order, so
    // four columns need five captions and five widths. A column added to one list has to be added
    // to the others at the same place.
    c.viewCaptions = QStringLiteral("SL.~Charges Code~Charges Desc~Charges Type~Charges Amt");
    c.viewWidths = QStringLiteral("600~1600~3000~1600~2435");
    c.emptyCaptions = QStringLiteral("Sno~Charges code~Charges desc~Charges type~Charges amt");
    c.emptyWidths = QStringLiteral("600~1500~3000~1500~2435");
    c.reportTemplate = QStringLiteral("crpChargeslistReport");
    // This name must equal the one registerChargesListQuery() registers, or the report will not
    // find its query.
    c.reportQuery = QStringLiteral("SP_Rpt_ChargesList");
    return c;
}

// build() is called here and not left to the base constructor: virtual calls made while MasterForm
// is being constructed would not reach the overrides of this class.
frmChargesSetup::frmChargesSetup(QWidget* parent) : MasterForm(masterConfig(), parent) { build(); }

// ChargeAmounts is created first because the tab order, the type signal and the event filter below
// all use its boxes.
void frmChargesSetup::buildOwnFields(ui::FieldRows& fields) {
    amounts_ = std::make_unique<ChargeAmounts>(*this, fields);
    cboNature = new QComboBox(this);
    cboNature->setObjectName(QStringLiteral("cboNature"));
    cboNature->addItems({QStringLiteral("IP"), QStringLiteral("OP"), QStringLiteral("Both")});
    fields.add(QStringLiteral("Charges Nature"), cboNature);
    setTabOrder(amounts_->txtMaxval, cboNature);

    // activated fires when the user picks an entry, not when code sets one. That is why
    // formLoaded(), showOwnFields() and clearOwnFields() each call layOutForType() themselves
    // after setting the type.
    connect(amounts_->cboType, &QComboBox::activated, this,
            [this] { layOutForType(amounts_->cboType->currentText(), ChargeAmounts::Label::Chosen); });
    amounts_->txtMaxval->installEventFilter(this);
}

// Takes the type as text instead of reading the box, so a row's stored type can be passed in
// directly. That text may carry padding, hence the trim before it is compared with TypeInput.
void frmChargesSetup::layOutForType(const QString& type, ChargeAmounts::Label label) {
    amounts_->layOut(type, label);
    // An "Input" charge's amount is only a reference: Tab passes it over.
    amounts_->txtAmount->setFocusPolicy(type.trimmed() == ChargeAmounts::TypeInput ? Qt::ClickFocus
                                                                                    : Qt::StrongFocus);
}

void frmChargesSetup::formLoaded() {
    cboNature->setCurrentText(QStringLiteral("Both"));
    amounts_->cboType->setCurrentText(ChargeAmounts::TypeInput);
    layOutForType(ChargeAmounts::TypeInput, ChargeAmounts::Label::Chosen);
}

// The aliases fix the names under which showOwnFields() looks the values up in the row, so the two
// methods have to change together.
QStringList frmChargesSetup::ownDisplayColumns() const {
    return {QStringLiteral("ChargesType AS ChargesType"), QStringLiteral("ChargesAmount AS ChargesAmount"),
            QStringLiteral("Chargesnature AS Chargesnature"), QStringLiteral("MinRange AS MinRange"),
            QStringLiteral("MaxRange AS MaxRange")};
}

void frmChargesSetup::showOwnFields(const QSqlQuery& row) {
    // The box is not editable, so setCurrentText() selects an entry just when the text matches it
    // exactly. A stored "IP " has to be trimmed to "IP" to be found.
    cboNature->setCurrentText(row.value(QStringLiteral("Chargesnature")).toString().trimmed());
    amounts_->show(row);
    layOutForType(row.value(QStringLiteral("ChargesType")).toString(), ChargeAmounts::Label::Shown);
}

// Puts the fields back to the state formLoaded() sets up, and also resets the amounts, which may
// still hold those of the row shown before.
void frmChargesSetup::clearOwnFields() {
    cboNature->setCurrentText(QStringLiteral("Both"));
    amounts_->cboType->setCurrentText(ChargeAmounts::TypeInput);
    // Boxes that the current type hides are reset as well, so no old figure reappears when another
    // type brings them back.
    for (QLineEdit* box : {amounts_->txtMinval, amounts_->txtAmount, amounts_->txtMaxval})
        box->setText(QStringLiteral("0.00"));
    layOutForType(ChargeAmounts::TypeInput, ChargeAmounts::Label::Chosen);
}

MasterForm::CheckResult frmChargesSetup::ownChecks() {
    // The amounts are checked before the nature, so when both are wrong the message about the
    // amounts comes first. The fault carries the box it belongs to, which is handed on with its
    // message.
    if (const auto fault = amounts_->fault(QStringLiteral(" Maximum Range is Less Than Minimum Range"))) {
        failCheck(fault->message, *fault->box);
        return CheckResult::Fail;
    }
    if (cboNature->currentText().trimmed().isEmpty()) {
        failCheck(QStringLiteral("Charges nature should not be blank"), *cboNature);
        return CheckResult::Fail;
    }
    return CheckResult::Pass;
}

// Another row of the same description: any row but the one whose code the code box
// holds (none in a new entry, so the code-0 row is passed over there too).
db::Condition frmChargesSetup::duplicateScope() const {
    // With code 12 in the box the condition reads Chargescode <> 12, so a row being changed does
    // not count as a duplicate of itself.
    bool ok = false;
    const qint32 code = txtcode->text().trimmed().toInt(&ok);
    return {QStringLiteral("Chargescode <> ?"), {ok ? code : 0}};
}

void frmChargesSetup::trimOwnFields() { amounts_->trimHidden(); }

// Joins the values of ChargeAmounts with the nature and the shift stamp. Shift code and shift day
// come from the login context and the runtime when the method is called, not from anything on the
// form.
QList<ColumnValue> frmChargesSetup::ownValues() const {
    const LoginContext& ctx = loginContext();
    return amounts_->values()
        + QList<ColumnValue>{{QStringLiteral("Chargesnature"), cboNature->currentText()},
                             {QStringLiteral("Shift"), ctx.ShiftCode},
                             {QStringLiteral("Shiftday"), shiftDate()}};
}

// Inside the insert's transaction, after the table lock of Get_MaxNo: past both the
// largest code in the table and the last code ever given.
qint32 frmChargesSetup::nextCode() { return takeChargesCode(MasterForm::nextCode()); }

std::shared_ptr<report::Report> frmChargesSetup::listReport() const {
    // Built on the first call and kept for the life of the program, so every charges form shares
    // the one report object.
    static const auto made = report::builtinReport(QStringLiteral("ChargesList"));
    return made;
}

// Gives early notice of a reversed range when the user leaves the maximum box; ownChecks() tests
// the amounts again. A minimum of 100.00 with a maximum of 50.00 is reported and the maximum
// emptied, while 100.00 with 100.00 passes. Nothing is compared while the box is hidden or when
// either text yields no amount.
void frmChargesSetup::txtMaxval_LostFocus() {
    QLineEdit* txtMaxval = amounts_->txtMaxval;
    const std::optional<Money> low = leadingAmount(amounts_->txtMinval->text());
    const std::optional<Money> high = leadingAmount(txtMaxval->text());
    // An amount beyond the range is the checks' to refuse, with its own message.
    if (txtMaxval->isHidden() || !low || !high || *low <= *high)
        return;
    Messages::show(QStringLiteral(" Maximum Range is Less Than Minimum Range"), config().caption,
                   Messages::Icon::Critical);
    // Clearing and refocusing come after the message, so the user returns to an empty maximum box
    // ready for a new figure.
    txtMaxval->clear();
    txtMaxval->setFocus(Qt::OtherFocusReason);
}

// The null test covers events that arrive before buildOwnFields() has created amounts_. The focus
// change is observed and not swallowed: it still goes on to MasterForm, whose answer decides what
// happens to the event.
bool frmChargesSetup::eventFilter(QObject* watched, QEvent* event) {
    if (amounts_ && watched == amounts_->txtMaxval && event->type() == QEvent::FocusOut)
        txtMaxval_LostFocus();
    return MasterForm::eventFilter(watched, event);
}

QString chargesListTemplate() { return report::templateFileText(QStringLiteral("ChargesList.tvr")); }

// The company name is a subselect and not a join, so an unknown company code gives an empty name
// but still lists the charges. The single placeholder takes @companycode, cast to an integer
// before it is compared. Rows with equal descriptions are ordered by code, which keeps the printed
// order stable.
void registerChargesListQuery() {
    report::NamedQueries::add(
        {QStringLiteral("SP_Rpt_ChargesList"),
         {QStringLiteral("@companycode")},
         QStringLiteral("SELECT c.Chargescode, c.ChargesDesc, c.ChargesType, c.Chargesnature, c.ChargesAmount, "
                        "c.MinRange, c.MaxRange, (SELECT g.Companyname FROM Gen_Company g WHERE g.Companycode = "
                        "CAST(? AS INTEGER)) AS Companyname FROM Gen_Charges c ORDER BY c.ChargesDesc, "
                        "c.Chargescode")});
}

void registerChargesMaster() {
    registerChargesListQuery();
    ui::FormRegistry::add(QStringLiteral("frmChargesSetup"), [](QWidget* parent) { return new frmChargesSetup(parent); });
}

}  // namespace tervian::masters
