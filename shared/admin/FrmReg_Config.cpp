#include "shared/admin/FrmReg_Config.h"

#include "platform/ui/AmountBox.h"

#include "platform/db/Money.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "shared/admin/SettingsRecords.h"
#include "shared/masters/SaveResult.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervian::admin {

using namespace tervian::runtime;
using masters::Notice;
using masters::SaveResult;
using ui::Messages;

const QString FrmReg_Config::FormName = QStringLiteral("FrmReg_Config");

FrmReg_Config::FrmReg_Config(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Registration Configuration"));
    setConfirmClose(false);

    auto* heading = new QLabel(QStringLiteral("Registration Configuration"), this);
    QFont font = heading->font();
    font.setBold(true);
    heading->setFont(font);
    const auto box = [this](const char* name, const char* caption) {
        auto* check = new QCheckBox(QString::fromLatin1(caption), this);
        check->setObjectName(QString::fromLatin1(name));
        return check;
    };
    ChkRegBloodGrp = box("ChkRegBloodGrp", "Enable Blood Group in New Reg.");
    ChkPatientOccupation = box("ChkPatientOccupation", "Enable Patient Occupation");
    ChkFatherOccupation = box("ChkFatherOccupation", "Enable Fathers Occupation");
    ChkFree = box("ChkFree", "Free Treatment Option");
    ChkFees = box("ChkFees", "Registration Fees at the time of New Registration");
    chkBarcode = box("chkBarcode", "Enable Barcode ");
    txtRegistrationFees = new QLineEdit(QStringLiteral("0.00"), this);
    txtRegistrationFees->setObjectName(QStringLiteral("txtRegistrationFees"));
    ui::makeAmountBox(*txtRegistrationFees);
    txtRegistrationFees->setToolTip(QStringLiteral("Enter The Registration Fees"));
    // The fee beside its long caption keeps room for the largest amount, however the
    // window is sized when the box is shown again.
    txtRegistrationFees->setMinimumWidth(txtRegistrationFees->fontMetrics().horizontalAdvance(
                                             QStringLiteral("9999999999999.99"))
                                         + 16);
    cmdUpdate = new QPushButton(QStringLiteral("&Update"), this);
    cmdUpdate->setObjectName(QStringLiteral("cmdUpdate"));
    cmdClose = new QPushButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    for (QPushButton* button : {cmdUpdate, cmdClose})
        button->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    for (QCheckBox* check : {ChkRegBloodGrp, ChkPatientOccupation, ChkFatherOccupation, ChkFree})
        layout->addWidget(check);
    auto* fees = new QHBoxLayout;
    fees->addWidget(ChkFees);
    fees->addWidget(txtRegistrationFees);
    layout->addLayout(fees);
    layout->addWidget(chkBarcode);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdUpdate);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);

    bindKey(Qt::Key_F10, cmdUpdate);
    connect(cmdUpdate, &QPushButton::clicked, this, &FrmReg_Config::cmdUpdate_Click);
    connect(cmdClose, &QPushButton::clicked, this, &FrmReg_Config::cmdClose_Click);
    connect(ChkFees, &QCheckBox::clicked, this, &FrmReg_Config::ChkFees_Click);

    Form_Load();
}

QCheckBox* FrmReg_Config::boxOf(int option) const {
    QCheckBox* const boxes[] = {ChkRegBloodGrp, ChkPatientOccupation, ChkFatherOccupation, ChkFree, ChkFees, chkBarcode};
    return boxes[option];
}

void FrmReg_Config::Form_Load() {
    const bool loaded = Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [&] {
        options_ = loadRegistrationOptions();
        for (int i = 0; i < options_.size(); ++i) {
            const RegistrationOption& option = options_.at(i);
            boxOf(i)->setChecked(option.on);
            if (i == RegistrationFeeOption) {
                ChkFees_Click();
                if (option.fee)
                    txtRegistrationFees->setText(option.fee->toString());
            }
        }
    });
    // Options that failed to load are not known: an update would overwrite them all.
    cmdUpdate->setEnabled(loaded);
    if (loaded)
        Record_Action(FormName, RightAccess, QString());
}

void FrmReg_Config::ChkFees_Click() {
    Handle(FormName, QStringLiteral("ChkFees_Click"), OnFailure::LogOnly, [&] {
        txtRegistrationFees->setVisible(ChkFees->isChecked());
        if (!ChkFees->isChecked())
            txtRegistrationFees->setText(QStringLiteral("0"));
    });
}

void FrmReg_Config::cmdUpdate_Click() {
    if (!cmdUpdate->isEnabled())
        return;
    if (!Get_UserRights(FormName, RightUpdate)) {
        Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
        return;
    }
    // All six options are stored together or not at all.
    const auto saved = masters::runSave(*this, FormName, QStringLiteral("cmdUpdate_Click"), [&] {
        const db::TypedAmount typedFee = ui::readAmountBox(*txtRegistrationFees);
        if (!typedFee.amount)
            // Refused rather than stored as 0 or wrapped round: nothing is written.
            return SaveResult::refused({typedFee.refusal, Notice::Title::Caption, Messages::Icon::Information},
                                       txtRegistrationFees);
        QList<RegistrationOption> options = options_;
        for (int i = 0; i < options.size(); ++i) {
            options[i].on = boxOf(i)->isChecked();
            options[i].fee = i == RegistrationFeeOption ? typedFee.amount : std::nullopt;
        }
        saveRegistrationOptions(options);
        return SaveResult::saved();
    });
    if (!saved || !saved->isSaved())
        return;
    Messages::show(QStringLiteral("Updates complete"), {}, Messages::Icon::Information);
    Record_Action(FormName, RightUpdate, 0);
}

void FrmReg_Config::cmdClose_Click() { closeWithoutAsking(); }

}  // namespace tervian::admin
