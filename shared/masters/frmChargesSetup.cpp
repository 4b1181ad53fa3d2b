#include "shared/masters/frmChargesSetup.h"

#include "platform/ui/Layout.h"

#include "platform/db/Money.h"
#include "platform/report/NamedQueries.h"
#include "platform/report/Report.h"
#include "platform/report/ReportDefinition.h"
#include "platform/report/Templates.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Messages.h"
#include "platform/ui/TextNumbers.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"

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

namespace {

const QString TypeRange = QStringLiteral("Range");
const QString TypeInput = QStringLiteral("Input");

QLineEdit* amountBox(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setMaxLength(7);
    return box;
}

}  // namespace

std::optional<Money> leadingAmount(const QString& text) {
    const QString number = ui::leadingNumberText(text);
    if (number.isEmpty())
        return Money();
    bool ok = false;
    const Money amount = Money::fromString(number, &ok);
    // A sign or a point without digits is no number: 0, as an empty text.
    if (!ok && !Money::tooLarge(number))
        return Money();
    return ok ? std::optional<Money>(amount) : std::nullopt;
}

Money requireAmount(const QString& text) {
    const std::optional<Money> amount = leadingAmount(text);
    if (!amount)
        throw runtime::AppError(runtime::AppError::Overflow, Money::tooLargeMessage());
    return *amount;
}

namespace {

// A box's amount once the checks have passed it: they refuse one beyond the range first.
Money amountIn(const QLineEdit* box) { return leadingAmount(box->text()).value_or(Money()); }

}  // namespace

QString plainAmountText(Money amount) {
    QString text = amount.toString();
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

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
    c.viewCaptions = QStringLiteral("SL.~Charges Code~Charges Desc~Charges Type~Charges Amt");
    c.viewWidths = QStringLiteral("600~1600~3000~1600~2435");
    c.emptyCaptions = QStringLiteral("Sno~Charges code~Charges desc~Charges type~Charges amt");
    c.emptyWidths = QStringLiteral("600~1500~3000~1500~2435");
    c.reportTemplate = QStringLiteral("crpChargeslistReport");
    c.reportQuery = QStringLiteral("SP_Rpt_ChargesList");
    return c;
}

frmChargesSetup::frmChargesSetup(QWidget* parent) : MasterForm(masterConfig(), parent) { build(); }

void frmChargesSetup::buildOwnFields(ui::FieldRows& fields) {
    cboType = new QComboBox(this);
    cboType->setObjectName(QStringLiteral("cboType"));
    cboType->addItems({QStringLiteral("Fixed"), QStringLiteral("Hourly"), TypeInput, TypeRange});
    txtMinval = amountBox(this, "txtMinval");
    txtAmount = amountBox(this, "txtAmount");
    txtMaxval = amountBox(this, "txtMaxval");
    lblAmount = new QLabel(QStringLiteral("Charges amount"), this);
    lblAmount->setObjectName(QStringLiteral("lblAmount"));
    lblMax = new QLabel(QStringLiteral("Max"), this);
    lblMax->setObjectName(QStringLiteral("lblMax"));
    cboNature = new QComboBox(this);
    cboNature->setObjectName(QStringLiteral("cboNature"));
    cboNature->addItems({QStringLiteral("IP"), QStringLiteral("OP"), QStringLiteral("Both")});

    // The minimum and the amount share one place and one label.
    auto* amountsBox = new QWidget(this);
    auto* amounts = new QHBoxLayout(amountsBox);
    amounts->setContentsMargins(0, 0, 0, 0);
    amounts->addWidget(txtMinval);
    amounts->addWidget(txtAmount);
    amounts->addWidget(lblMax);
    amounts->addWidget(txtMaxval);
    fields.add(QStringLiteral("Charges Type"), cboType);
    fields.add(lblAmount, amountsBox);
    fields.add(QStringLiteral("Charges Nature"), cboNature);
    setTabOrder(cboType, txtMinval);
    setTabOrder(txtMinval, txtAmount);
    setTabOrder(txtAmount, txtMaxval);
    setTabOrder(txtMaxval, cboNature);

    connect(cboType, &QComboBox::activated, this,
            [this] { layOutForType(cboType->currentText(), AmountLabel::Chosen); });
    txtMaxval->installEventFilter(this);
}

void frmChargesSetup::layOutForType(const QString& type, AmountLabel label) {
    const bool range = type.trimmed() == TypeRange;
    txtAmount->setHidden(range);
    txtMinval->setHidden(!range);
    txtMaxval->setHidden(!range);
    lblMax->setHidden(!range);
    if (range)
        lblAmount->setText(label == AmountLabel::Chosen ? QStringLiteral("Min Range") : QStringLiteral("Min. range"));
    else
        lblAmount->setText(QStringLiteral("Charges amount"));
    // An "Input" charge's amount is only a reference: Tab passes it over.
    txtAmount->setFocusPolicy(type.trimmed() == TypeInput ? Qt::ClickFocus : Qt::StrongFocus);
}

void frmChargesSetup::formLoaded() {
    cboNature->setCurrentText(QStringLiteral("Both"));
    cboType->setCurrentText(TypeInput);
    layOutForType(TypeInput, AmountLabel::Chosen);
}

QStringList frmChargesSetup::ownDisplayColumns() const {
    return {QStringLiteral("ChargesType AS ChargesType"), QStringLiteral("ChargesAmount AS ChargesAmount"),
            QStringLiteral("Chargesnature AS Chargesnature"), QStringLiteral("MinRange AS MinRange"),
            QStringLiteral("MaxRange AS MaxRange")};
}

void frmChargesSetup::showOwnFields(const QSqlQuery& row) {
    const QString type = row.value(QStringLiteral("ChargesType")).toString();
    cboType->setCurrentText(type.trimmed());
    cboNature->setCurrentText(row.value(QStringLiteral("Chargesnature")).toString().trimmed());
    txtAmount->setText(plainAmountText(Money::fromVariant(row.value(QStringLiteral("ChargesAmount")))));
    txtMinval->setText(plainAmountText(Money::fromVariant(row.value(QStringLiteral("MinRange")))));
    txtMaxval->setText(plainAmountText(Money::fromVariant(row.value(QStringLiteral("MaxRange")))));
    layOutForType(type, AmountLabel::Shown);
}

void frmChargesSetup::clearOwnFields() {
    cboNature->setCurrentText(QStringLiteral("Both"));
    cboType->setCurrentText(TypeInput);
    for (QLineEdit* box : {txtMinval, txtAmount, txtMaxval})
        box->setText(QStringLiteral("0.00"));
    layOutForType(TypeInput, AmountLabel::Chosen);
}

MasterForm::CheckResult frmChargesSetup::ownChecks() {
    const QString type = cboType->currentText().trimmed();
    if (type.isEmpty()) {
        failCheck(QStringLiteral("Charges type should not be blank"), *cboType);
        return CheckResult::Fail;
    }
    for (QLineEdit* box : {txtAmount, txtMinval, txtMaxval}) {
        if (!box->isHidden() && !leadingAmount(box->text())) {
            failCheck(Money::tooLargeMessage(), *box);
            return CheckResult::Fail;
        }
    }
    if (!txtAmount->isHidden() && type != TypeInput && amountIn(txtAmount) <= Money()) {
        failCheck(QStringLiteral("Enter valid charges amount "), *txtAmount);
        return CheckResult::Fail;
    }
    if (!txtMinval->isHidden() && amountIn(txtMinval) < Money()) {
        failCheck(QStringLiteral("Enter valid minimum amount "), *txtMinval);
        return CheckResult::Fail;
    }
    if (!txtMaxval->isHidden() && amountIn(txtMaxval) <= Money()) {
        failCheck(QStringLiteral("Enter valid maximum amount "), *txtMaxval);
        return CheckResult::Fail;
    }
    // A range whose minimum lies above its maximum admits no amount at all.
    if (!txtMaxval->isHidden() && amountIn(txtMinval) > amountIn(txtMaxval)) {
        failCheck(QStringLiteral(" Maximum Range is Less Than Minimum Range"), *txtMaxval);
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
    bool ok = false;
    const qint32 code = txtcode->text().trimmed().toInt(&ok);
    return {QStringLiteral("Chargescode <> ?"), {ok ? code : 0}};
}

void frmChargesSetup::trimOwnFields() {
    if (cboType->currentText().trimmed() == TypeRange) {
        txtAmount->clear();
    } else {
        txtMinval->clear();
        txtMaxval->clear();
    }
}

QList<ColumnValue> frmChargesSetup::ownValues() const {
    const LoginContext& ctx = loginContext();
    return {{QStringLiteral("ChargesType"), cboType->currentText()},
            {QStringLiteral("Chargesnature"), cboNature->currentText()},
            {QStringLiteral("ChargesAmount"), amountIn(txtAmount).toVariant()},
            {QStringLiteral("MinRange"), amountIn(txtMinval).toVariant()},
            {QStringLiteral("MaxRange"), amountIn(txtMaxval).toVariant()},
            {QStringLiteral("Shift"), ctx.ShiftCode},
            {QStringLiteral("Shiftday"), shiftDate()}};
}

// Inside the insert's transaction, after the table lock of Get_MaxNo: past both the
// largest code in the table and the last code ever given.
qint32 frmChargesSetup::nextCode() {
    const qint32 largest = MasterForm::nextCode();
    db::Database& db = dbConn();
    const qint32 given = db.scalar(QStringLiteral("SELECT MAX(Lastcode) FROM Gen_ChargesSeries")).toInt();
    const qint32 code = std::max(largest, given + 1);
    if (db.execute(QStringLiteral("UPDATE Gen_ChargesSeries SET Lastcode = ?"), {code}) == 0)
        db.exec(QStringLiteral("INSERT INTO Gen_ChargesSeries (Lastcode) VALUES (?)"), {code});
    return code;
}

std::shared_ptr<report::Report> frmChargesSetup::listReport() const {
    static const auto made = report::builtinReport(QStringLiteral("ChargesList"));
    return made;
}

void frmChargesSetup::txtMaxval_LostFocus() {
    const std::optional<Money> low = leadingAmount(txtMinval->text());
    const std::optional<Money> high = leadingAmount(txtMaxval->text());
    // An amount beyond the range is the checks' to refuse, with its own message.
    if (txtMaxval->isHidden() || !low || !high || *low <= *high)
        return;
    Messages::show(QStringLiteral(" Maximum Range is Less Than Minimum Range"), config().caption,
                   Messages::Icon::Critical);
    txtMaxval->clear();
    txtMaxval->setFocus(Qt::OtherFocusReason);
}

bool frmChargesSetup::eventFilter(QObject* watched, QEvent* event) {
    if (watched == txtMaxval && event->type() == QEvent::FocusOut)
        txtMaxval_LostFocus();
    return MasterForm::eventFilter(watched, event);
}

QString chargesListTemplate() { return report::templateFileText(QStringLiteral("ChargesList.tvr")); }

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
