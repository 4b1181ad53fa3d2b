#include "programs/op/frmLoginOP.h"

#include "platform/ui/Messages.h"
#include "runtime/CommandLine.h"
#include "runtime/Dates.h"
#include "runtime/DayCounts.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Password.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace tervian::op {

using namespace tervian::runtime;
using ui::Messages;

namespace {
const QString FormName = QStringLiteral("frmLoginOP");
constexpr int MaxAttempts = 3;
}  // namespace

frmLoginOP::frmLoginOP(QWidget* parent) : ui::Form(parent) {
    setObjectName(FormName);
    setWindowTitle(QStringLiteral("Tervian Login - OP Module"));
    setConfirmClose(false);

    Txt_User = new QLineEdit(this);
    Txt_User->setObjectName(QStringLiteral("Txt_User"));
    Txt_Pass = new QLineEdit(this);
    Txt_Pass->setObjectName(QStringLiteral("Txt_Pass"));
    Txt_Pass->setEchoMode(QLineEdit::Password);
    cboShift = new QComboBox(this);
    cboShift->setObjectName(QStringLiteral("cboShift"));
    cboShift->addItems({QStringLiteral("First Shift"), QStringLiteral("Second Shift"), QStringLiteral("Third Shift"),
                        QStringLiteral("General Shift")});
    cboShift->installEventFilter(this);
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpDate->setCalendarPopup(true);
    cmdLogin = new QPushButton(QStringLiteral("&Login"), this);
    cmdLogin->setObjectName(QStringLiteral("cmdLogin"));
    cmdLogin->setAutoDefault(false);
    cmdCancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    cmdCancel->setAutoDefault(false);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("User Name"), Txt_User);
    fields->addRow(QStringLiteral("Password"), Txt_Pass);
    fields->addRow(QStringLiteral("Shift"), cboShift);
    fields->addRow(QStringLiteral("Date"), dtpDate);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdLogin);
    buttons->addWidget(cmdCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    connect(cmdLogin, &QPushButton::clicked, this, &frmLoginOP::cmdLogin_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLoginOP::cmdCancel_Click);

    // Load: the picker starts at today.
    try {
        dtpDate->setDate(QDate::currentDate());
    } catch (...) {
        const ErrorInfo error = ErrorInfo::current();
        Messages::show(QStringLiteral("Errno: %1  Desc:%2").arg(error.number).arg(error.description), windowTitle(),
                       Messages::Icon::Information);
    }
    // Activate: the list starts at the general shift.
    cboShift->setCurrentText(QStringLiteral("General Shift"));
}

int frmLoginOP::fnShift(const QString& text) {
    if (text == QLatin1String("First Shift"))
        return 1;
    if (text == QLatin1String("Second Shift"))
        return 2;
    if (text == QLatin1String("Third Shift"))
        return 3;
    if (text == QLatin1String("General Shift"))
        return 0;
    return -1;
}

void frmLoginOP::showEvent(QShowEvent* event) {
    ui::Form::showEvent(event);
    if (activated_)
        return;
    activated_ = true;
    Handle(FormName, QStringLiteral("Form_Activate"), OnFailure::LogOnly,
           [&] { cboShift->setCurrentText(QStringLiteral("General Shift")); });
    Txt_User->setFocus();
}

bool frmLoginOP::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboShift && event->type() == QEvent::FocusOut && cboShift->currentText().isEmpty()) {
        Handle(FormName, QStringLiteral("cboShift_Validate"), OnFailure::LogOnly, [&] {
            Messages::show(QStringLiteral("Shift cannot be blank"), {}, Messages::Icon::Information);
            QTimer::singleShot(0, cboShift, [combo = cboShift] { combo->setFocus(); });
        });
    }
    return ui::Form::eventFilter(watched, event);
}

bool frmLoginOP::previewKey(QKeyEvent* event) {
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    QWidget* focus = focusWidget();
    if (focus == dtpDate || (focus && focus->parentWidget() == dtpDate)) {
        dtpDate_KeyDown(key);
        // Esc in the date ends nothing (only the name box and the window end the
        // program); an open calendar still closes on it.
        return enter || (key == Qt::Key_Escape && !QApplication::activePopupWidget());
    }
    if (focus == Txt_User) {
        if (key == Qt::Key_Escape) {
            Handle(FormName, QStringLiteral("Txt_User_KeyDown"), OnFailure::LogOnly, [&] { endProgram(); });
            return true;
        }
        if (enter) {
            Handle(FormName, QStringLiteral("Txt_User_KeyDown"), OnFailure::LogOnly, [&] {
                Txt_Pass->setFocus();
                Txt_Pass->selectAll();
            });
            return true;
        }
        return false;
    }
    if (focus == Txt_Pass || focus == cboShift) {
        if (enter) {
            moveToNextField();
            return true;
        }
        // Esc belongs to the window only when no field holds the focus.
        return key == Qt::Key_Escape;
    }
    if (key == Qt::Key_Escape && (!focus || focus == this)) {
        Handle(FormName, QStringLiteral("Form_KeyDown"), OnFailure::LogOnly, [&] { endProgram(); });
        return true;
    }
    if (enter && qobject_cast<QPushButton*>(focus)) {
        static_cast<QPushButton*>(focus)->click();
        return true;
    }
    return key == Qt::Key_Escape;
}

void frmLoginOP::dtpDate_KeyDown(int key) {
    LoginContext& ctx = loginContext();
    const bool done = Handle(FormName, QStringLiteral("dtpDate_KeyDown"), OnFailure::LogOnly, [&] {
        const int shift = fnShift(cboShift->currentText());
        if (shift >= 0)
            ctx.ShiftCode = static_cast<qint16>(shift);
        ctx.ShiftDate = dateText(dtpDate->date());
    });
    if (done && (key == Qt::Key_Return || key == Qt::Key_Enter))
        signIn();
}

void frmLoginOP::cmdLogin_Click() { dtpDate_KeyDown(Qt::Key_Return); }

void frmLoginOP::cmdCancel_Click() {
    Handle(FormName, QStringLiteral("cmdCancel_Click"), OnFailure::LogOnly, [&] { endProgram(); });
}

void frmLoginOP::endProgram() { done(QDialog::Rejected); }

void frmLoginOP::signIn() {
    ++attempts_;
    bool found = false;
    // A failure other than a refusal is logged and told; the window stays and the try counts.
    const bool finished = Handle(FormName, QStringLiteral("dtpDate_KeyDown"), OnFailure::Tell, [&] {
        QSqlQuery users = dbConn().exec(
            QStringLiteral("SELECT Usercode, Username, Loginname, Password, Usertype FROM Adm_user "
                           "WHERE UPPER(Loginname) = UPPER(?) AND Activeflag = 1 ORDER BY Usercode"),
            {Txt_User->text()});
        while (users.next()) {
            if (!Verify_Password(users.value(3).toString(), Txt_Pass->text()))
                continue;
            const qint32 userCode = users.value(0).toInt();
            if (userCode != 1 && !userMayOpenModule(userCode, Module::OutPatient))
                continue;
            LoginContext& ctx = loginContext();
            ctx.UserCode = userCode;
            ctx.UserName = users.value(1).toString();
            ctx.LoginName = users.value(2).toString();
            ctx.UserType = users.value(4).isNull() ? qint16(1) : static_cast<qint16>(users.value(4).toInt());
            fngateShift(ctx.ShiftCode);
            found = true;
            break;
        }
    });
    if (!finished)
        return;
    if (!found) {
        Messages::show(QStringLiteral("Invalid login and password "), {}, Messages::Icon::None, Messages::Buttons::Ok);
        Txt_Pass->clear();
        Txt_User->setFocus();
        if (attempts_ >= MaxAttempts)
            endProgram();
        return;
    }
    DiscountRequired();
    done(QDialog::Accepted);
}

}  // namespace tervian::op
