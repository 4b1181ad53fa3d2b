/*
 * Edits the focus colour, discount and SMS options held in the SETTINGS table. The constructor
 * builds the window, paints a starting colour and then loads the stored row over it. The colour is
 * kept as a number in colourNumber_, and showColour must follow each change to it, since the box
 * itself holds no value. Choices stay in the window until cmdUpdate_Click checks the right and
 * saves all four values together.
 */
#include "shared/admin/frmGeneralSetting.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"
#include "runtime/FocusColour.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/admin/SettingsForms.h"
#include "shared/masters/SaveResult.h"
#include "shared/printing/SettingsRowRecords.h"
#include "shared/printing/SettingsWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QGroupBox>
#include <QLabel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStatusBar>
#include <QVBoxLayout>
#include <cmath>
#include <limits>
#include <optional>

namespace tervian::admin {

using namespace tervian::runtime;
using ui::Messages;

const QString frmGeneralSetting::FormName = QStringLiteral("frmGeneralSetting");

namespace {

const QString Caption = QStringLiteral("General Setting");

// The stored text as a 32-bit colour number; nothing for a text that is none.
std::optional<qint64> colourNumberOf(const QString& text) {
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    // Rounded before the range check, so the number tested is the one returned: "12.6" gives 13.
    // Negative numbers pass, as system colours are stored that way.
    const double rounded = std::round(value);
    if (rounded < std::numeric_limits<qint32>::min() || rounded > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint64(rounded);
}

}  // namespace

// The colour starts as the system window colour and stays so when no row or no readable number is
// found.
frmGeneralSetting::frmGeneralSetting(QWidget* parent)
    : ui::Form(parent), colourNumber_(SystemWindowColour) {
    settingsDialog(*this, FormName, Caption);

    auto* fields = ui::groupBox(this, QStringLiteral("Frame1"), QString());
    ui::FieldRows rows(*fields, 1);
    txtFocusColor = new QLineEdit(fields);
    txtFocusColor->setObjectName(QStringLiteral("txtFocusColor"));
    txtFocusColor->setReadOnly(true);
    txtFocusColor->setFocusPolicy(Qt::NoFocus);  // it shows a colour; nothing is typed into it
    cmdShowcolor = ui::commandButton(fields, QStringLiteral("cmdShowcolor"), QStringLiteral("..."),
                                     QStringLiteral("Click Here To Open Color Palette"));
    rows.add(QStringLiteral("Focus Colour"), ui::sideBySide({txtFocusColor, cmdShowcolor}))
        ->setObjectName(QStringLiteral("LblFocusColor"));
    chkDiscount = new QCheckBox(QStringLiteral("Discount Required"), fields);
    chkDiscount->setObjectName(QStringLiteral("chkDiscount"));
    rows.addUnlabelled(chkDiscount);
    chkSMSRequired = new QCheckBox(QStringLiteral("SMS Required"), fields);
    chkSMSRequired->setObjectName(QStringLiteral("chkSMSRequired"));
    rows.addUnlabelled(chkSMSRequired);
    auto* frame = ui::groupBox(fields, QStringLiteral("fraSMSSettings"), QStringLiteral("SMS Seetings"));
    // Both buttons have the frame as parent, so Qt lets only one be ticked. Neither is ticked at
    // first, which stands for mode 0.
    optAutomatic = new QRadioButton(QStringLiteral("Automatic"), frame);
    optAutomatic->setObjectName(QStringLiteral("optAutomatic"));
    optManual = new QRadioButton(QStringLiteral("Manual"), frame);
    optManual->setObjectName(QStringLiteral("optManual"));
    auto* options = new QHBoxLayout(frame);
    options->addWidget(optAutomatic);
    options->addWidget(optManual);
    rows.addUnlabelled(frame);
    ui::setToolTips({{txtFocusColor, QStringLiteral("Focus Color")},
                     {chkDiscount, QStringLiteral("Click Here to Enable Discount")},
                     {chkSMSRequired, QStringLiteral("Click Here to Enable SMS")}});

    cmdUpdate = ui::commandButton(this, QStringLiteral("cmdUpdate"), QStringLiteral("&Update"),
                                  QStringLiteral("Click Here to Save/Update Information"));
    cmdClose = ui::commandButton(this, QStringLiteral("cmdClose"), QStringLiteral("&Close"),
                                 QStringLiteral("Click Here To Close The Window"));
    bindKey(Qt::Key_F10, cmdUpdate);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fields);
    layout->addWidget(ui::commandRow(this, QStringLiteral("fraButtons"), {cmdUpdate, cmdClose}));
    layout->addWidget(settingsStatusBar(this, QStringLiteral("Update")));

    connect(cmdShowcolor, &QPushButton::clicked, this, &frmGeneralSetting::cmdShowcolor_Click);
    connect(cmdUpdate, &QPushButton::clicked, this, &frmGeneralSetting::cmdUpdate_Click);
    connect(cmdClose, &QPushButton::clicked, this, &frmGeneralSetting::cmdClose_Click);

    // Painted before loading, so the box matches colourNumber_ even if the load fails or finds no
    // row.
    showColour();
    Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [this] { Form_Load(); });
}

// Called inside Handle, so an error while reading is logged and the window still opens with its
// starting values.
void frmGeneralSetting::Form_Load() {
    QSqlQuery row = dbConn().read(
        QStringLiteral("SELECT FocusColor, DiscountRequired, SMSSettings, SMSRequired FROM SETTINGS"));
    // Without a row the controls keep their initial state; a first Update can then add one.
    if (!row.next())
        return;
    // A text that is no colour number leaves the current colour, and the other options are still
    // read.
    if (const std::optional<qint64> number = colourNumberOf(row.value(0).toString())) {
        colourNumber_ = *number;
        showColour();
    }
    // Only a stored 1 ticks a box; null, 0 and other numbers leave it clear. Columns are taken by
    // position, so they must follow the SELECT.
    const auto isOne = [&](int column) { return !row.value(column).isNull() && row.value(column).toInt() == 1; };
    chkDiscount->setChecked(isOne(1));
    // 1 is automatic and 2 manual. Null or another number ticks neither button.
    const int mode = row.value(2).isNull() ? 0 : row.value(2).toInt();
    optAutomatic->setChecked(mode == 1);
    optManual->setChecked(mode == 2);
    chkSMSRequired->setChecked(isOne(3));
}

void frmGeneralSetting::showColour() {
    // A system colour shows as the box's own background.
    QPalette palette = QApplication::palette(txtFocusColor);
    // The palette is taken afresh from the application each time, so moving to a negative number
    // also removes a colour painted earlier.
    if (colourNumber_ >= 0)
        palette.setColor(QPalette::Base, colourFromNumber(colourNumber_));
    txtFocusColor->setPalette(palette);
}

void frmGeneralSetting::cmdShowcolor_Click() {
    Handle(FormName, QStringLiteral("cmdShowcolor_Click"), OnFailure::LogOnly, [this] {
        // A system colour has no red, green and blue of its own here, so the dialog then opens on
        // white.
        QColorDialog cdgAdmin(colourNumber_ >= 0 ? colourFromNumber(colourNumber_) : QColor(Qt::white), this);
        cdgAdmin.setObjectName(QStringLiteral("cdgAdmin"));
        // Cancel keeps the colour the box shows.
        if (ui::Modal::exec(cdgAdmin) != QDialog::Accepted || !cdgAdmin.selectedColor().isValid())
            return;
        // The number and the box change together; the table is written only by Update.
        colourNumber_ = colourNumber(cdgAdmin.selectedColor());
        showColour();
    });
}

void frmGeneralSetting::cmdUpdate_Click() {
    if (!Get_UserRights(FormName, RightUpdate)) {
        Messages::show(AccessDenied, Caption, Messages::Icon::Critical);
        return;
    }
    // The same coding as in Form_Load, so a window opened with neither button ticked stores 0
    // again.
    const int mode = optAutomatic->isChecked() ? 1 : optManual->isChecked() ? 2 : 0;
    bool inserted = false;
    const auto saved = masters::runSave(*this, FormName, QStringLiteral("cmdUpdate_Click"), [&] {
        // Names and values are matched by position, so a new setting needs its entry at the same
        // place in both lists. The result tells an added row from a changed one.
        inserted = printing::saveSettingsRow(
            QStringLiteral("SETTINGS"),
            {QStringLiteral("FocusColor"), QStringLiteral("DiscountRequired"), QStringLiteral("SMSSettings"),
             QStringLiteral("SMSRequired")},
            {QString::number(colourNumber_), chkDiscount->isChecked() ? 1 : 0, mode,
             chkSMSRequired->isChecked() ? 1 : 0});
        return masters::SaveResult::saved();
    });
    // A save that failed or was refused ends here, with no success message and no record of an
    // update.
    if (!saved || !saved->isSaved())
        return;
    // The first save, which adds the row, says "Saved"; later ones say "Updated".
    Messages::show(inserted ? QStringLiteral("Saved Successfully") : QStringLiteral("Updated Successfully"), Caption,
                   Messages::Icon::Information);
    Record_Action(FormName, RightUpdate);
}

void frmGeneralSetting::cmdClose_Click() {
    Handle(FormName, QStringLiteral("cmdClose_Click"), OnFailure::LogOnly, [this] { closeWithoutAsking(); });
}

}  // namespace tervian::admin
