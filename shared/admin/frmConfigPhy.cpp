/*
 * Shows the stored pharmacy options and writes them back together. The constructor builds the
 * controls and ends in Form_Load, which fills them from four stored properties and enables Update
 * only if that succeeded. cmdUpdate_Click gathers the controls into one PharmacyOptions value,
 * saves it, and then copies the colour and discount into the login context. The colour lives in
 * focusColour_ rather than in its text box, so it goes through a load and a save although its
 * controls are hidden.
 */
#include "shared/admin/frmConfigPhy.h"

#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/admin/SettingsRecords.h"
#include "shared/masters/SaveResult.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmConfigPhy::FormName = QStringLiteral("frmConfigPhy");

namespace {

// Colour numbers keep red in the lowest byte, blue in the highest.
QColor colourOf(qint64 number) {
    // Each mask keeps eight bits, so 255 gives pure red and 65280 pure green; anything above the
    // lowest 24 bits is dropped.
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}
// The reverse of colourOf: red 255, green 128, blue 0 gives 255 + 128 * 256 = 33023. Alpha has no
// place in the number.
qint64 numberOf(const QColor& colour) {
    return qint64(colour.red()) | (qint64(colour.green()) << 8) | (qint64(colour.blue()) << 16);
}

}  // namespace

frmConfigPhy::frmConfigPhy(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Pharmacy Configuration Settings"));
    setConfirmClose(false);

    // The colour part is kept but not offered here.
    txtFocuscolor = new QLineEdit(this);
    txtFocuscolor->setObjectName(QStringLiteral("txtFocuscolor"));
    txtFocuscolor->setReadOnly(true);
    txtFocuscolor->setFocusPolicy(Qt::NoFocus);
    txtFocuscolor->hide();
    cmdShowcolor = new QPushButton(QStringLiteral("..."), this);
    cmdShowcolor->setObjectName(QStringLiteral("cmdShowcolor"));
    cmdShowcolor->hide();
    auto* colourLabel = new QLabel(QStringLiteral("Set Focus Colour"), this);
    colourLabel->hide();

    ChkDiscount = new QCheckBox(QStringLiteral("Enable Discount Option "), this);
    ChkDiscount->setObjectName(QStringLiteral("ChkDiscount"));
    const auto check = [this](const char* name, const char* caption) {
        auto* box = new QCheckBox(QString::fromLatin1(caption), this);
        box->setObjectName(QString::fromLatin1(name));
        return box;
    };
    chkIP = check("chkIP", "IP");
    chkOP = check("chkOP", "OP");
    chkGeneral = check("chkGeneral", "General");
    const auto option = [this](const char* name, const char* caption) {
        auto* button = new QRadioButton(QString::fromLatin1(caption), this);
        button->setObjectName(QString::fromLatin1(name));
        // Radio buttons under one parent exclude each other by default, and then a click could not
        // clear the ticked one. With that switched off, clicking the ticked button unticks it,
        // which is how no default is chosen.
        button->setAutoExclusive(false);
        return button;
    };
    optIP = option("optIP", "IP");
    optOP = option("optOP", "OP");
    optGeneral = option("optGeneral", "General");
    // At most one default, and none is allowed: the buttons exclude each other by hand.
    for (QRadioButton* button : {optIP, optOP, optGeneral})
        connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
            // Only a button going on clears the others. Clearing them raises toggled again with
            // false, which does nothing here, so the calls do not chase each other.
            if (on)
                for (QRadioButton* other : {optIP, optOP, optGeneral})
                    if (other != button)
                        other->setChecked(false);
        });
    cmdUpdate = new QPushButton(QStringLiteral("&Update"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* button : {cmdUpdate, cmdClose})
        button->setAutoDefault(false);

    auto* grid = new QGridLayout;
    grid->addWidget(ChkDiscount, 0, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Patient Type"), this), 1, 0);
    grid->addWidget(chkIP, 1, 1);
    grid->addWidget(chkOP, 1, 2);
    grid->addWidget(chkGeneral, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Default Patient Type"), this), 2, 0);
    grid->addWidget(optIP, 2, 1);
    grid->addWidget(optOP, 2, 2);
    grid->addWidget(optGeneral, 2, 3);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdClose);
    auto* status = new QStatusBar(this);
    for (const char* panel : {"F1 - Help", "F4 - Close", "F10 - Update"})
        status->addWidget(new QLabel(QString::fromLatin1(panel), status), 1);
    status->setSizeGripEnabled(false);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    layout->addWidget(status);

    bindKey(Qt::Key_F10, cmdUpdate);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmConfigPhy::cmdUpdate_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmConfigPhy::cmdClose_Click);
    connect(cmdShowcolor, &QPushButton::clicked, this, &frmConfigPhy::cmdShowcolor_Click);

    // Must stay last: loading writes to nearly every control made above and sets the enabled state
    // of Update.
    Form_Load();
}

QString frmConfigPhy::focusColourNumber() const { return QString::number(numberOf(focusColour_)); }

// Each option is reset before its stored value is applied, so a missing property gives a defined
// state: white, no discount, no patient type and no default.
void frmConfigPhy::Form_Load() {
    const bool loaded = Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [&] {
        const QVariant focus = pharmacyProperty(PharmacyFocusIn);
        // White stands unless the stored text is a number above 0 and up to 16777215, the largest
        // value three colour bytes can hold.
        focusColour_ = Qt::white;
        if (focus.isValid()) {
            bool ok = false;
            const double number = focus.toString().trimmed().toDouble(&ok);
            if (ok && number > 0 && number <= 0xFFFFFF)
                focusColour_ = colourOf(std::llround(number));
        }
        txtFocuscolor->setStyleSheet(QStringLiteral("background-color: %1;").arg(focusColour_.name()));

        const QVariant discount = pharmacyProperty(PharmacyDiscount);
        // Case and outer blanks do not matter, so " yes " ticks the box; a missing property or
        // other text leaves it unticked.
        ChkDiscount->setChecked(discount.isValid()
                                && discount.toString().trimmed().toUpper() == QLatin1String("YES"));

        const QVariant types = pharmacyProperty(PharmacyPatientType);
        // The loop below only ticks boxes, so they have to be cleared first.
        chkIP->setChecked(false);
        chkOP->setChecked(false);
        chkGeneral->setChecked(false);
        if (types.isValid()) {
            // Parts are compared exactly, case included: "IP,General" ticks two boxes and leaves
            // OP clear. A part that matches no name is skipped.
            const QStringList parts = types.toString().trimmed().split(QLatin1Char(','));
            for (const QString& part : parts) {
                if (part == QLatin1String("IP"))
                    chkIP->setChecked(true);
                else if (part == QLatin1String("OP"))
                    chkOP->setChecked(true);
                else if (part == QLatin1String("General"))
                    chkGeneral->setChecked(true);
            }
        }

        const QVariant defaultType = pharmacyProperty(PharmacyDefaultPatientType);
        // Clearing all three keeps a text that matches none of the names from leaving an earlier
        // choice ticked.
        for (QRadioButton* button : {optIP, optOP, optGeneral})
            button->setChecked(false);
        if (defaultType.isValid()) {
            // IP and OP must match in case, while General is accepted in any case.
            const QString value = defaultType.toString().trimmed();
            if (value == QLatin1String("IP"))
                optIP->setChecked(true);
            else if (value == QLatin1String("OP"))
                optOP->setChecked(true);
            else if (value.toUpper() == QLatin1String("GENERAL"))
                optGeneral->setChecked(true);
        }
    });
    // Options that failed to load are not known: an update would overwrite them all.
    cmdUpdate->setEnabled(loaded);
    // Access is recorded only for a window that could show its options.
    if (loaded)
        Record_Action(FormName, RightAccess, QString());
}

void frmConfigPhy::cmdShowcolor_Click() {
    Handle(FormName, QStringLiteral("cmdShowcolor_Click"), OnFailure::LogOnly, [&] {
        QColorDialog dialog(focusColour_, this);
        if (ui::Modal::exec(dialog) == QDialog::Accepted) {
            // Only the colour in memory and the box change here; nothing is stored until Update.
            focusColour_ = dialog.selectedColor();
            txtFocuscolor->setStyleSheet(QStringLiteral("background-color: %1;").arg(focusColour_.name()));
        }
    });
}

void frmConfigPhy::cmdUpdate_Click() {
    // The slot is public and can be called without the button, so the disabled state left by a
    // failed load is checked here too.
    if (!cmdUpdate->isEnabled())
        return;
    if (!Get_UserRights(FormName, RightUpdate)) {
        Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
        return;
    }
    // The values go in by position, so their order has to follow PharmacyOptions. The last one is
    // the default type, which stays empty when no button is ticked.
    PharmacyOptions options{focusColourNumber(), ChkDiscount->isChecked(), chkIP->isChecked(), chkOP->isChecked(),
                            chkGeneral->isChecked(), {}};
    if (optIP->isChecked())
        options.defaultType = QStringLiteral("IP");
    else if (optOP->isChecked())
        options.defaultType = QStringLiteral("OP");
    else if (optGeneral->isChecked())
        options.defaultType = QStringLiteral("General");

    // A refused default still stores the other options; it is told once they are taken.
    QString refusal;
    // The refusal text leaves the lambda through the captured variable, while the result still
    // reports a save. That lets the code below tell a refused default from a save that did not
    // happen.
    const auto saved = masters::runSave(*this, FormName, QStringLiteral("cmdUpdate_Click"), [&] {
        refusal = savePharmacyOptions(options);
        return masters::SaveResult::saved();
    });
    // Without a completed save the login context must keep its old values, so this return comes
    // before it is touched.
    if (!saved || !saved->isSaved())
        return;
    LoginContext& ctx = loginContext();
    // The running session takes over the stored colour and discount here, also when the default
    // type was refused.
    ctx.FocusIn = options.focusColour;
    ctx.DiscountAllowed = options.discount;
    // The refusal replaces the success message, and this path ends before the update is recorded.
    if (!refusal.isEmpty()) {
        Messages::show(refusal, {}, Messages::Icon::Information);
        return;
    }
    Messages::show(QStringLiteral("Data Updated Successfully"), ctx.MsgTitle, Messages::Icon::Information);
    Record_Action(FormName, RightUpdate, 0);
}

void frmConfigPhy::cmdClose_Click() { closeWithoutAsking(); }

}  // namespace tervian::admin
