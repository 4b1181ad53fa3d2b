/*
 * Lets the user edit the four charge texts of a lab::DoctorICCharges record. The constructor
 * builds the boxes and fills them from the charges in use. Update runs fnValidation, which passes
 * the boxes through checkCharge one by one and writes the stored form back into them, then copies
 * the boxes into the record and closes. Nothing reaches the record before all four boxes have
 * passed.
 */
#include "shared/masters/FrmDrICCharge.h"

#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QStatusBar>
#include <QVBoxLayout>

namespace tervian::masters {

using runtime::Handle;
using runtime::OnFailure;
using ui::Messages;

namespace {
const QString FormName = QStringLiteral("FrmDrICCharge");
const QString Caption = QStringLiteral("DR IC Charges");
}  // namespace

// The record is kept by reference and written on Update, so it must outlive the form.
FrmDrICCharge::FrmDrICCharge(lab::DoctorICCharges& charges, QWidget* parent) : ui::Form(parent), charges_(charges) {
    setObjectName(FormName);
    setWindowTitle(Caption);
    setConfirmClose(false);

    const auto box = [&](const char* name, const char* tip) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setToolTip(QString::fromLatin1(tip));
        return edit;
    };
    Normal_Test = box("Normal_Test", "Enter the Normal Lab Test Charge");
    special_test = box("special_test", "Enter the Special Test Charge");
    X_Ray_Test = box("X_Ray_Test", "Enter the XRay Test Charge");
    scan_test = box("scan_test", "Enter Scan Test Charge");
    ICChargeUpdate = new QPushButton(QStringLiteral("Update"), this);
    ICChargeUpdate->setObjectName(QStringLiteral("ICChargeUpdate"));
    ICChargeUpdate->setToolTip(QStringLiteral("Click Here to Save/Update Information"));
    // In a dialog, an auto-default button would be pressed by Enter in one of the boxes.
    ICChargeUpdate->setAutoDefault(false);
    btnExit = new QPushButton(QStringLiteral("&Close"), this);
    btnExit->setObjectName(QStringLiteral("btnExit"));
    btnExit->setToolTip(QStringLiteral("Click Here To Close The Window"));
    btnExit->setAutoDefault(false);
    bindKey(Qt::Key_F10, ICChargeUpdate);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Normal Lab Test"), Normal_Test);
    fields->addRow(QStringLiteral("Special Test"), special_test);
    fields->addRow(QStringLiteral("X-Ray Test"), X_Ray_Test);
    fields->addRow(QStringLiteral("Scan Test"), scan_test);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ICChargeUpdate);
    buttons->addWidget(btnExit);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(new QStatusBar(this));

    connect(ICChargeUpdate, &QPushButton::clicked, this, &FrmDrICCharge::ICChargeUpdate_Click);
    connect(btnExit, &QPushButton::clicked, this, &FrmDrICCharge::btnExit_Click);

    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [&] {
        const lab::ICCharges& shown = charges_.inUse();
        Normal_Test->setText(shown.Normal);
        special_test->setText(shown.Special);
        X_Ray_Test->setText(shown.Xray);
        scan_test->setText(shown.Scan);
    });
}

FrmDrICCharge::Check FrmDrICCharge::checkCharge(const QString& text) {
    if (text.trimmed().isEmpty())
        return {QStringLiteral("Doctor IC charges is mandatory"), text};
    const QString upper = text.toUpper();
    const qsizetype rs = upper.indexOf(QLatin1String("RS."));
    const qsizetype percent = upper.indexOf(QLatin1Char('%'));
    // The number is what remains without its marks, in any letter case: "rs.150" and a bare "150"
    // both end as "RS.150", while "12.5%" leaves "12.5" and gets its sign back at the end.
    QString number = upper;
    number.remove(QLatin1String("RS.")).remove(QLatin1Char('%'));
    if (rs >= 0 && percent >= 0)
        return {QStringLiteral("Only RS. or % Required"), text};
    if (number.trimmed().isEmpty())
        return {QStringLiteral("Doctor ICCharge is Invalid"), text};
    // Positions are counted in the untrimmed text, so a blank before RS. or after % is refused: in
    // "12% " the sign stands at 2 while the last position is 3.
    if (rs > 0)
        return {QStringLiteral(" Doctor IC charges RS. Must start at Beginning"), text};
    if (percent >= 0 && percent != text.size() - 1)
        return {QStringLiteral(" Doctor IC charges % Must at End"), text};
    // A number has digits and at most one decimal point: no sign, exponent, second point,
    // "inf" or "nan", which a reading as a double would take.
    static const QRegularExpression plainNumber(QStringLiteral("^(?=.*[0-9])[0-9]*\\.?[0-9]*$"));
    if (!plainNumber.match(number.trimmed()).hasMatch())
        return {QStringLiteral(" Doctor IC charges Must  be Numeric(Only Rs.,%)"), text};
    return {QString(), percent >= 0 ? number + QLatin1Char('%') : QStringLiteral("RS.") + number};
}

// True means that a fault was found and told, not that the boxes are valid. Boxes before the
// faulty one already hold their stored form by then.
bool FrmDrICCharge::fnValidation() {
    for (QLineEdit* box : {Normal_Test, special_test, X_Ray_Test, scan_test}) {
        const Check check = checkCharge(box->text());
        if (!check.message.isEmpty()) {
            Messages::show(check.message, runtime::loginContext().MsgTitle);
            box->setFocus();
            return true;
        }
        box->setText(check.text);  // a box that passes takes its stored form at once
    }
    return false;
}

void FrmDrICCharge::ICChargeUpdate_Click() {
    const bool done = Handle(FormName, QStringLiteral("ICChargeUpdate_Click"), OnFailure::LogOnly, [&] {
        if (fnValidation())
            return;
        // The braces fill the members by position, scan before special, unlike the order on the
        // screen. All four are texts, so a swap would compile unnoticed.
        charges_.Current = {Normal_Test->text(), scan_test->text(), special_test->text(), X_Ray_Test->text()};
        charges_.ChargesSet = true;
        Messages::show(QStringLiteral("Updated Successfully"), Caption, Messages::Icon::Information);
        closeWithoutAsking();
    });
    // A refused box returns normally and leaves the record alone. This branch is for work that
    // failed on the way, when the charges may already be set.
    if (!done)
        charges_.clearCurrent();
}

void FrmDrICCharge::btnExit_Click() {
    Handle(FormName, QStringLiteral("btnExit_Click"), OnFailure::LogOnly, [&] { closeWithoutAsking(); });
}

}  // namespace tervian::masters
