#include "shared/admin/FrmReg_Config.h"

#include "platform/ui/AmountBox.h"

#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tervian::admin {

using namespace tervian::runtime;
using db::Money;
using ui::Messages;

const QString FrmReg_Config::FormName = QStringLiteral("FrmReg_Config");

namespace {

struct Option {
    const char* name;
    qint16 createdWith;
};
// In the order they are read and written.
constexpr Option Options[] = {{"BloodGroup", 1}, {"Occupation", 1}, {"Occupation_Father", 1},
                              {"IsFree", 1},     {"RegFees", 1},    {"Barcode", 0}};
constexpr int RegFees = 4;


}  // namespace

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
        db::Database& db = dbConn();
        // The missing options are created under the table's lock, as at start-up.
        db::Transaction tx(db);
        tx.lockTable(QStringLiteral("Gen_RegConfig"));
        for (int i = 0; i < int(std::size(Options)); ++i) {
            const QString name = QString::fromLatin1(Options[i].name);
            QSqlQuery row = db.exec(
                QStringLiteral("SELECT Option_Value, RegistrationFees FROM Gen_RegConfig WHERE Option_desc = ?"),
                {name});
            QCheckBox* check = boxOf(i);
            if (!row.next()) {
                fnInsertDefault(name, Options[i].createdWith);
                check->setChecked(Options[i].createdWith == 1);
                if (i == RegFees)
                    ChkFees_Click();
                continue;
            }
            check->setChecked(row.value(0).toInt() == 1);
            if (i == RegFees) {
                ChkFees_Click();
                if (check->isChecked())
                    txtRegistrationFees->setText(Money::fromVariant(row.value(1)).toString());
            }
        }
        tx.commit();
    });
    // Options that failed to load are not known: an update would overwrite them all.
    cmdUpdate->setEnabled(loaded);
    if (loaded)
        Record_Action(FormName, RightAccess, QString());
}

void FrmReg_Config::fnInsertDefault(const QString& option, qint16 value) {
    dbConn().exec(QStringLiteral("INSERT INTO Gen_RegConfig (Option_desc, Option_Value) VALUES (?, ?)"),
                  {option, value});
}

void FrmReg_Config::fnUpdateValues(const QString& option, qint16 value, const QVariant& fee) {
    dbConn().exec(QStringLiteral("UPDATE Gen_RegConfig SET Option_desc = ?, Option_Value = ?, RegistrationFees = ? "
                                 "WHERE Option_desc = ?"),
                  {option, value, fee, option});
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
    const db::TypedAmount typedFee = ui::readAmountBox(*txtRegistrationFees);
    if (!typedFee.amount) {
        // Refused rather than stored as 0 or wrapped round: nothing is written.
        Messages::show(typedFee.refusal, windowTitle(), Messages::Icon::Information);
        txtRegistrationFees->setFocus();
        return;
    }
    // All six options are stored together or not at all.
    const bool saved = Handle(FormName, QStringLiteral("cmdUpdate_Click"), OnFailure::Tell, [&] {
        db::Transaction tx(dbConn());
        for (int i = 0; i < int(std::size(Options)); ++i) {
            const Money fee = i == RegFees ? *typedFee.amount : Money();
            fnUpdateValues(QString::fromLatin1(Options[i].name), boxOf(i)->isChecked() ? 1 : 0, fee.toVariant());
        }
        tx.commit();
    });
    if (!saved)
        return;
    Messages::show(QStringLiteral("Updates complete"), {}, Messages::Icon::Information);
    Record_Action(FormName, RightUpdate, 0);
}

void FrmReg_Config::cmdClose_Click() { closeWithoutAsking(); }

}  // namespace tervian::admin
