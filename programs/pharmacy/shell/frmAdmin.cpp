/*
 * Shows and changes two stored pharmacy options, the focus colour and the discount switch.
 * Form_Load reads them from Phma_property into focusColour_ and the discount box, and the user
 * edits them there. cmdUpdate_Click checks the right, stores both, and only then copies them to
 * the login context, so the running program takes them up without a new login. The other boxes are
 * neither loaded nor stored.
 */
#include "programs/pharmacy/shell/frmAdmin.h"

#include "kit/forms/ColumnLimit.h"
#include "platform/ui/FormRegistry.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "programs/pharmacy/shell/AdminRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "shared/masters/SaveResult.h"
#include "runtime/Errors.h"
#include "runtime/FocusColour.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace tervian::pharma {

using namespace tervian::runtime;
using ui::Messages;

// The same name serves as object name, as registry key and as the name the update right is asked
// under, so changing it affects all three.
const QString frmAdmin::FormName = QStringLiteral("frmAdmin");

namespace {

// Read_PharmaProperty compares names in capitals, so this finds the same row as the "Focusin" of
// Load_PharmaProperties.
const QString FocusIn = QStringLiteral("FocusIn");
const QString Discount = QStringLiteral("Discount");
// Box entry, stored value and test in one. Load_PharmaProperties compares with exactly this text,
// so another spelling here would switch the discount off at the next start.
const QString Yes = QStringLiteral("Yes");

// Colour numbers keep red in the lowest byte (runtime::colourFromNumber reads them).
qint64 numberOf(const QColor& colour) {
    // Red 255, green 128 and blue 0 give 255 + 128 * 256 = 33023. The transparency of the colour
    // is dropped.
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

// A frame of boxes the form shows and nothing reads.
QGroupBox* frameOf(QWidget* parent, const char* title, std::initializer_list<const char*> labels) {
    auto* frame = new QGroupBox(QString::fromLatin1(title), parent);
    auto* rows = new QFormLayout(frame);
    for (const char* label : labels)
        rows->addRow(QString::fromLatin1(label), new QLineEdit(frame));
    // Has to follow the loop above, since it finds the boxes as children of the frame.
    for (QLineEdit* box : frame->findChildren<QLineEdit*>())
        ui::markNotStored({box});
    return frame;
}

}  // namespace

frmAdmin::frmAdmin(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Configuration Settings"));
    setConfirmClose(false);

    auto* LblFocusColor = new QLabel(QStringLiteral("Set Focus Colour"), this);
    LblFocusColor->setObjectName(QStringLiteral("LblFocusColor"));
    txtFocusColor = new QLineEdit(this);
    txtFocusColor->setObjectName(QStringLiteral("txtFocusColor"));
    // The box only shows the colour as its background; the value itself is in focusColour_.
    txtFocusColor->setReadOnly(true);
    txtFocusColor->setFocusPolicy(Qt::NoFocus);
    cmdShowcolor = new QPushButton(QStringLiteral("......"), this);
    cmdShowcolor->setObjectName(QStringLiteral("cmdShowcolor"));
    cboDiscount = new QComboBox(this);
    cboDiscount->setObjectName(QStringLiteral("cboDiscount"));
    // Form_Load selects by position, 0 for Yes and 1 for No, so the order matters. The chosen text
    // is stored as it stands.
    cboDiscount->addItems({Yes, QStringLiteral("No")});
    ChkRoundOff = new QCheckBox(QStringLiteral("Round of Bill"), this);
    ChkRoundOff->setObjectName(QStringLiteral("ChkRoundOff"));
    TxtRoundAmt = new QLineEdit(this);
    TxtRoundAmt->setObjectName(QStringLiteral("TxtRoundAmt"));
    TxtRoundAmt->setEnabled(false);
    TxtRoundAmt->setVisible(false);
    cmdUpdate = new QPushButton(QStringLiteral("Update"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    // In a dialog, Qt lets Enter press an auto-default button; with this off, Enter in a box does
    // not start an update.
    for (QPushButton* button : {cmdShowcolor, cmdUpdate, cmdClose})
        button->setAutoDefault(false);

    auto* options = new QFormLayout;
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(txtFocusColor);
    colourRow->addWidget(cmdShowcolor);
    options->addRow(LblFocusColor, colourRow);
    options->addRow(QStringLiteral("Discount"), cboDiscount);
    auto* roundRow = new QHBoxLayout;
    roundRow->addWidget(ChkRoundOff);
    roundRow->addWidget(TxtRoundAmt);
    options->addRow(roundRow);
    auto* startingBillNo = new QLineEdit(this);
    options->addRow(QStringLiteral("Starting Bill No. :"), startingBillNo);
    // No pointer to these three boxes is kept and no signal is connected, so ticking them changes
    // nothing that is stored.
    for (const char* caption : {"Set No. of Months for Non Moving Drugs", "Set No. of Months for Slow Moving Drugs",
                                "Enable Discount Option"})
        options->addRow(new QCheckBox(QString::fromLatin1(caption), this));

    auto* frames = new QHBoxLayout;
    frames->addWidget(frameOf(this, "Company Details", {"Name", "Print Name", "Starting Year", "TIN No"}));
    frames->addWidget(frameOf(this, "Address", {"Door No", "Street", "Area", "City", "State", "Pincode"}));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdClose);
    // The rows above were made without a parent; adding them to this layout gives them their owner
    // and places their widgets on the form.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(frames);
    layout->addLayout(options);
    layout->addLayout(buttons);

    // The round-off amount and the starting bill number are shown; the update stores neither.
    ui::markNotStored({TxtRoundAmt, startingBillNo});
    bindKey(Qt::Key_F10, cmdUpdate);
    connect(cmdShowcolor, &QPushButton::clicked, this, &frmAdmin::cmdShowcolor_Click);
    // The clicked signal comes from the user's click and not from setChecked, so setting the box
    // in code would not show the amount.
    connect(ChkRoundOff, &QCheckBox::clicked, this, &frmAdmin::ChkRoundOff_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmAdmin::cmdUpdate_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmAdmin::cmdClose_Click);

    // Comes last because it fills the colour and discount boxes and switches the Update button,
    // which must all exist by then.
    Form_Load();
}

// Sets the value and its display together, so the colour the user sees is the one an update
// stores.
void frmAdmin::showColour(const QColor& colour) {
    focusColour_ = colour;
    txtFocusColor->setStyleSheet(QStringLiteral("background-color: %1;").arg(colour.name()));
}

void frmAdmin::Form_Load() {
    // A failure is logged without a message; what the user notices is the disabled Update button.
    const bool loaded = Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [&] {
        // Nothing, 0, a negative number or a text that is no number is white.
        QColor colour = Qt::white;
        bool ok = false;
        const double number = Read_PharmaProperty(FocusIn).toString().trimmed().toDouble(&ok);
        // A number above 0xFFFFFF does not fit three colour bytes and leaves white as well.
        // Decimals are accepted and rounded, so 33022.6 is read as 33023.
        if (ok && number > 0 && number <= 0xFFFFFF)
            colour = colourFromNumber(std::llround(number));
        showColour(colour);
        // Only "Yes" switches the discount on; anything else is shown as what it does.
        cboDiscount->setCurrentIndex(Read_PharmaProperty(Discount).toString() == Yes ? 0 : 1);
    });
    // Options that could not be read are not known: an update would overwrite them.
    cmdUpdate->setEnabled(loaded);
}

void frmAdmin::cmdShowcolor_Click() {
    // Opens on the present colour; the choice stays in the form until Update is pressed.
    QColorDialog dialog(focusColour_, this);
    dialog.setObjectName(QStringLiteral("cdgAdmin"));
    // A cancelled dialog keeps the colour.
    if (ui::Modal::exec(dialog) == QDialog::Accepted && dialog.currentColor().isValid())
        showColour(dialog.currentColor());
}

void frmAdmin::ChkRoundOff_Click() {
    // Unticking changes nothing: once shown, the amount box stays visible and enabled until the
    // form is closed.
    if (!ChkRoundOff->isChecked())
        return;
    TxtRoundAmt->setEnabled(true);
    TxtRoundAmt->setVisible(true);
    // Must follow the two lines above, as Qt gives no focus to a hidden or disabled box.
    TxtRoundAmt->setFocus();
}

void frmAdmin::cmdUpdate_Click() {
    // The options change how every counter bills (the discount switch), so their update
    // asks the window's update right beside the access right its menu asks: a user who may
    // only look at them cannot change them.
    bool allowed = false;
    // Two outcomes are kept apart: a check that fails is told by Handle and ends here, while a
    // check that runs and refuses leaves allowed false and gets the message below.
    if (!Handle(FormName, QStringLiteral("cmdUpdate_Click"), OnFailure::Tell,
                [&] { allowed = Get_UserRights(FormName, RightUpdate); }))
        return;
    if (!allowed) {
        Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
        return;
    }
    // Taken once before the save, so that the stored values and those put into the login context
    // are the same.
    const PharmaOptions options{QString::number(numberOf(focusColour_)), cboDiscount->currentText()};
    const std::optional<masters::SaveResult> saved =
        masters::runSave(*this, FormName, QStringLiteral("cmdUpdate_Click"), [&] {
            savePharmaOptions(options);
            return masters::SaveResult::saved();
        });
    // No result or one that is not saved ends here, which keeps the login context in step with
    // what is stored.
    if (!saved || !saved->isSaved())
        return;
    LoginContext& ctx = loginContext();
    // Uses the same forms as Load_PharmaProperties: the colour as number text and the discount as
    // true only for "Yes".
    ctx.FocusIn = options.focusColour;
    ctx.DiscountAllowed = options.discount == Yes;
    Messages::show(QStringLiteral("Data Saved"), ctx.MsgTitle, Messages::Icon::Information);
}

void frmAdmin::cmdClose_Click() { close(); }

// Registers a function that makes the form, so each opening builds a new one and reads the options
// afresh.
void registerAdminForm() {
    ui::FormRegistry::add(frmAdmin::FormName, [](QWidget* parent) { return new frmAdmin(parent); });
}

}  // namespace tervian::pharma
