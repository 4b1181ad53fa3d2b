/*
 * Builds a dialog of one Yes/No list and four charge boxes, fills them from the stored options and
 * writes them back on Update. binding_ links controls to option rows through each control's object
 * name and tag property, so both must be set before the constructor loads it. Update runs in a
 * fixed order: the right, the charge checks, the save, the message and record, and last the reload
 * of the running program's options. A step that fails before or during the save ends the update
 * there.
 */
#include "shared/admin/frmLabAdmin.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/admin/SettingsForms.h"
#include "shared/masters/EntryFields.h"
#include "shared/masters/FrmDrICCharge.h"
#include "shared/masters/SaveResult.h"

#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmLabAdmin::FormName = QStringLiteral("frmLabAdmin");

namespace {

const QString Caption = QStringLiteral("Admin");
// fnValidation compares this text with the message that checkCharge returns, so both must agree to
// the character, the leading space and the double space included. If they differ, the box at fault
// no longer gets the focus.
const QString NotNumeric = QStringLiteral(" Doctor IC charges Must  be Numeric(Only Rs.,%)");

}  // namespace

frmLabAdmin::frmLabAdmin(QWidget* parent)
    : ui::Form(parent), binding_(*this, {options::Doctor, options::General}) {
    settingsDialog(*this, FormName, Caption);
    setFont(QFont(QStringLiteral("Verdana"), font().pointSize()));

    cmdUpdate = ui::commandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"),
                                  QStringLiteral("Click Here to Save/Update Information"));
    btnExit = ui::commandButton(this, QStringLiteral("btnExit"), QStringLiteral("&Close"),
                                QStringLiteral("Click Here To Close The Window"));

    auto* general = ui::groupBox(this, QStringLiteral("fraGeneral"), QStringLiteral("General Setup"));
    ui::FieldRows generalRows(*general, 1);
    auto* charges = ui::groupBox(this, QStringLiteral("fraICCharge"), QStringLiteral("IC Charge For Reference"));
    ui::FieldRows chargeRows(*charges, 1);
    // The boxes are made in the order the update checks them.
    const auto charge = [&](const char* name, const char* label, const char* tip) {
        // The box is named after the option it holds and is tagged just below with its group. The
        // binding goes by these two, so renaming a box also changes which option it reads and
        // writes.
        auto* box = masters::entryBox(charges, QString::fromLatin1(name), 0, QString::fromLatin1(tip));
        box->setProperty(options::TagProperty, options::Doctor);
        chargeRows.add(QString::fromLatin1(label), box);
        return box;
    };
    scan_test = charge("scan_test", "Scan Test", "Enter the Scan Test");
    X_Ray_Test = charge("X_Ray_Test", "X-Ray Test", "Enter the X-Ray Test");
    special_test = charge("special_test", "Special Test", "Enter the Special Test");
    Normal_Test = charge("Normal_Test", "Lab Test", "Enter the Lab Test");
    Discount = new QComboBox(general);
    Discount->setObjectName(QStringLiteral("Discount"));
    Discount->addItems({QStringLiteral("Yes"), QStringLiteral("No")});
    // Qt makes the first item current when items are added to an empty combo box. Without this
    // reset the list would show "Yes" even where no stored value had been loaded.
    Discount->setCurrentIndex(-1);
    Discount->setToolTip(QStringLiteral("Select the Discount Enabled Option"));
    Discount->setProperty(options::TagProperty, options::General);
    generalRows.add(QStringLiteral("Discount"), Discount);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(general);
    layout->addWidget(charges);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {cmdUpdate, btnExit}));

    // Each charge is an option row's value.
    for (QWidget* box : {scan_test, X_Ray_Test, special_test, Normal_Test})
        ui::limitToColumn(*box, QStringLiteral("lab_property"), QStringLiteral("Propertyvalue"));
    connect(cmdUpdate, &QPushButton::clicked, this, &frmLabAdmin::cmdUpdate_Click);
    connect(btnExit, &QPushButton::clicked, this, &frmLabAdmin::btnExit_Click);

    // This runs last because it needs the finished, named and tagged controls. A failure is only
    // logged, so the window still opens. The access is recorded only when option rows were found.
    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] {
        const QList<options::Option> rows = options::readOptions(options::Report, true);
        binding_.load(rows, FormName);
        if (!rows.isEmpty())
            Record_Action(FormName, RightAccess);
    });
}

bool frmLabAdmin::previewKey(QKeyEvent* event) {
    // A key the helper has dealt with is reported as handled and does not go on to the base form's
    // own key handling.
    if (masters::apostropheAsBackquote(*event, focusWidget()))
        return true;
    return ui::Form::previewKey(event);
}

frmLabAdmin::Check frmLabAdmin::checkCharge(const QString& text) { return masters::FrmDrICCharge::checkCharge(text); }

// Goes through the bound "Doctor" controls in the binding's order and stops at the first one that
// breaks a rule. Boxes that passed before it keep their rewritten text, even though the update is
// then given up.
int frmLabAdmin::fnValidation() {
    for (QWidget* control : binding_.controls(options::Doctor)) {
        auto* box = qobject_cast<QLineEdit*>(control);
        if (!box)
            continue;
        const Check check = checkCharge(box->text());
        if (!check.message.isEmpty()) {
            Messages::show(check.message, loginContext().MsgTitle);
            // Only the not-numeric message moves the focus to the box; after another message the
            // focus stays where it was.
            if (check.message == NotNumeric)
                box->setFocus();
            return -1;
        }
        box->setText(check.text);  // a box that passes takes its stored form at once
    }
    return 0;
}

void frmLabAdmin::cmdUpdate_Click() {
    // The right is tested before fnValidation, so a user without it sees no box rewritten and no
    // charge message.
    if (!Get_UserRights(FormName, RightUpdate)) {
        Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
        return;
    }
    // Starts as false, so a check that fails with an error inside Handle blocks the save just like
    // a charge that breaks a rule.
    bool passed = false;
    // The update's own checks: a failure on the database is told as the update's.
    Handle(FormName, QStringLiteral("fnValidation"), OnFailure::Tell, [&] { passed = fnValidation() == 0; });
    if (!passed)
        return;
    // Every row or none: a failing row rolls the others back and is told.
    const auto saved = masters::runSave(*this, FormName, QStringLiteral("cmdUpdate_Click"), [this] {
        options::storeOptions(dbConn(), binding_.values());
        return masters::SaveResult::saved();
    });
    // An empty result and a result that is not saved both end here, so neither is reported or
    // recorded as an update.
    if (!saved || !saved->isSaved())
        return;
    Messages::show(QStringLiteral(" Property Data Updated"), loginContext().MsgTitle, Messages::Icon::Information);
    Record_Action(FormName, RightUpdate);
    // Comes after the save because it rereads what was just stored. A failure here is only logged:
    // the rows are already written and the user has been told so.
    Handle(FormName, QStringLiteral("cmdUpdate_Click"), OnFailure::LogOnly, [] { lab::Load_LabProperties(); });
}

void frmLabAdmin::btnExit_Click() {
    Handle(FormName, QStringLiteral("btnExit_Click"), OnFailure::LogOnly, [this] { closeWithoutAsking(); });
}

}  // namespace tervian::admin
