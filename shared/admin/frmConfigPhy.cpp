#include "shared/admin/frmConfigPhy.h"

#include "platform/db/Transaction.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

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

const QString FocusIn = QStringLiteral("FocusIn");
const QString Discount = QStringLiteral("Discount");
const QString PatientType = QStringLiteral("Patient type");
const QString DefaultPatientType = QStringLiteral("Default Patient type");

// Colour numbers keep red in the lowest byte, blue in the highest.
QColor colourOf(qint64 number) {
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}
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
        button->setAutoExclusive(false);
        return button;
    };
    optIP = option("optIP", "IP");
    optOP = option("optOP", "OP");
    optGeneral = option("optGeneral", "General");
    // At most one default, and none is allowed: the buttons exclude each other by hand.
    for (QRadioButton* button : {optIP, optOP, optGeneral})
        connect(button, &QRadioButton::toggled, this, [this, button](bool on) {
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

    Form_Load();
}

QVariant frmConfigPhy::property(const QString& name) const {
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT Propertyvalue FROM Phma_property WHERE UPPER(Propertyname) = UPPER(?)"), {name});
    if (!row.next())
        return {};
    return row.value(0).isNull() ? QVariant(QString()) : row.value(0);
}

void frmConfigPhy::writeProperty(const QString& name, const QString& text) {
    db::Database& db = dbConn();
    // No type ticked is stored as empty text, not as a missing value.
    const QString value = text.isNull() ? QStringLiteral("") : text;
    // An existing row keeps the letter case of its stored name.
    if (db.execute(QStringLiteral("UPDATE Phma_property SET Propertyvalue = ? WHERE UPPER(Propertyname) = UPPER(?)"),
                   {value, name})
        == 0)
        db.exec(QStringLiteral("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES (?, ?)"), {name, value});
}

QString frmConfigPhy::focusColourNumber() const { return QString::number(numberOf(focusColour_)); }

void frmConfigPhy::Form_Load() {
    const bool loaded = Handle(FormName, QStringLiteral("Form_Load"), OnFailure::LogOnly, [&] {
        const QVariant focus = property(FocusIn);
        focusColour_ = Qt::white;
        if (focus.isValid()) {
            bool ok = false;
            const double number = focus.toString().trimmed().toDouble(&ok);
            if (ok && number > 0 && number <= 0xFFFFFF)
                focusColour_ = colourOf(std::llround(number));
        }
        txtFocuscolor->setStyleSheet(QStringLiteral("background-color: %1;").arg(focusColour_.name()));

        const QVariant discount = property(Discount);
        ChkDiscount->setChecked(discount.isValid()
                                && discount.toString().trimmed().toUpper() == QLatin1String("YES"));

        const QVariant types = property(PatientType);
        chkIP->setChecked(false);
        chkOP->setChecked(false);
        chkGeneral->setChecked(false);
        if (types.isValid()) {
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

        const QVariant defaultType = property(DefaultPatientType);
        for (QRadioButton* button : {optIP, optOP, optGeneral})
            button->setChecked(false);
        if (defaultType.isValid()) {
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
    if (loaded)
        Record_Action(FormName, RightAccess, QString());
}

void frmConfigPhy::cmdShowcolor_Click() {
    Handle(FormName, QStringLiteral("cmdShowcolor_Click"), OnFailure::LogOnly, [&] {
        QColorDialog dialog(focusColour_, this);
        if (ui::Modal::exec(dialog) == QDialog::Accepted) {
            focusColour_ = dialog.selectedColor();
            txtFocuscolor->setStyleSheet(QStringLiteral("background-color: %1;").arg(focusColour_.name()));
        }
    });
}

void frmConfigPhy::cmdUpdate_Click() {
    if (!cmdUpdate->isEnabled())
        return;
    if (!Get_UserRights(FormName, RightUpdate)) {
        Messages::show(AccessDenied, windowTitle(), Messages::Icon::Critical);
        return;
    }
    // The default must be among the ticked types; the check comes first so that no
    // message is shown while the rows are locked.
    QString refusal;
    if (optIP->isChecked() && !chkIP->isChecked())
        refusal = QStringLiteral(" IP - Cannot be a default option, as it is not select in patient type");
    else if (optOP->isChecked() && !chkOP->isChecked())
        refusal = QStringLiteral(" OP - Cannot be a default option, as it is not select in patient type");
    else if (optGeneral->isChecked() && !chkGeneral->isChecked())
        refusal = QStringLiteral(" General - Cannot be a default option, as it is not select in patient type");

    const QString focus = focusColourNumber();
    const bool discount = ChkDiscount->isChecked();
    QString types;
    if (chkIP->isChecked())
        types += QStringLiteral("IP,");
    if (chkOP->isChecked())
        types += QStringLiteral("OP,");
    if (chkGeneral->isChecked())
        types += QStringLiteral("General");
    QString defaultType;
    if (optIP->isChecked())
        defaultType = QStringLiteral("IP");
    else if (optOP->isChecked())
        defaultType = QStringLiteral("OP");
    else if (optGeneral->isChecked())
        defaultType = QStringLiteral("General");

    // One transaction: the rows are stored together or not at all. A refused default
    // still stores the other three rows, and the stored default stays as it was.
    const bool saved = Handle(FormName, QStringLiteral("cmdUpdate_Click"), OnFailure::Tell, [&] {
        db::Transaction tx(dbConn());
        tx.lockTable(QStringLiteral("Phma_property"));
        writeProperty(FocusIn, focus);
        writeProperty(Discount, discount ? QStringLiteral("Yes") : QStringLiteral("No"));
        writeProperty(PatientType, types);
        if (refusal.isEmpty())
            writeProperty(DefaultPatientType, defaultType);
        tx.commit();
    });
    if (!saved)
        return;
    LoginContext& ctx = loginContext();
    ctx.FocusIn = focus;
    ctx.DiscountAllowed = discount;
    if (!refusal.isEmpty()) {
        Messages::show(refusal, {}, Messages::Icon::Information);
        return;
    }
    Messages::show(QStringLiteral("Data Updated Successfully"), ctx.MsgTitle, Messages::Icon::Information);
    Record_Action(FormName, RightUpdate, 0);
}

void frmConfigPhy::cmdClose_Click() { closeWithoutAsking(); }

}  // namespace tervian::admin
