/*
 * Builds the login form, routes its keys and turns the result of a sign-in attempt into the
 * dialog's result. Enter in the date and the Login button share one path: dtpDate_KeyDown writes
 * the shift code and working date into the login context, then signIn passes the typed name and
 * password, the context's shift code and the picker's date to signIn_. That order matters, because
 * the shift is read back from the context and not from the list. A successful attempt accepts the
 * dialog; leaving it or using up the attempts rejects it.
 */
#include "runtime/LoginWindow.h"

#include "platform/ui/Layout.h"
#include "platform/ui/Messages.h"
#include "runtime/Dates.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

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

namespace tervian::runtime {

using ui::Messages;

LoginWindow::LoginWindow(SignInConfig config, const QString& caption, QWidget* parent)
    : ui::Form(parent), signIn_(std::move(config)) {
    setObjectName(formName());
    setWindowTitle(caption);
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
    // The config parameter was handed on with std::move and hides the method of the same name, so
    // the settings are read through signIn_.
    cboShift->setEditable(signIn_.config().shiftTyped);
    ui::allowFreeText(*cboShift);  // a typed shift is kept as typed
    cboShift->installEventFilter(this);
    dtpDate = new QDateEdit(this);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpDate->setCalendarPopup(true);
    cmdLogin = new QPushButton(QStringLiteral("&Login"), this);
    cmdLogin->setObjectName(QStringLiteral("cmdLogin"));
    // In a dialog an auto-default button is pressed by Enter in another field; here previewKey
    // decides what Enter does in each field.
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

    connect(cmdLogin, &QPushButton::clicked, this, &LoginWindow::cmdLogin_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &LoginWindow::cmdCancel_Click);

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

void LoginWindow::showEvent(QShowEvent* event) {
    ui::Form::showEvent(event);
    // Only the first showing sets the shift and focus; a later one keeps what the user chose. The
    // flag is set before the work, so a failure there is not repeated.
    if (activated_)
        return;
    activated_ = true;
    Handle(formName(), QStringLiteral("Form_Activate"), OnFailure::LogOnly,
           [&] { cboShift->setCurrentText(QStringLiteral("General Shift")); });
    Txt_User->setFocus();
}

bool LoginWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cboShift && event->type() == QEvent::FocusOut && cboShift->currentText().trimmed().isEmpty()) {
        Handle(formName(), QStringLiteral("cboShift_Validate"), OnFailure::LogOnly, [&] {
            Messages::show(QStringLiteral("Shift cannot be blank"), {}, Messages::Icon::Information);
            // The focus change is still under way while FocusOut is delivered, so the focus is
            // taken back on the next turn of the event loop. With the combo as context, the call
            // is dropped if the combo is gone by then.
            QTimer::singleShot(0, cboShift, [combo = cboShift] { combo->setFocus(); });
        });
    }
    return ui::Form::eventFilter(watched, event);
}

bool LoginWindow::previewKey(QKeyEvent* event) {
    const int key = event->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    QWidget* focus = focusWidget();
    // Comes before the field branches, which would otherwise answer Esc themselves. An open list
    // or calendar keeps its Esc, so closing it does not end the program.
    if (key == Qt::Key_Escape && config().escapeEndsAnywhere && !QApplication::activePopupWidget()) {
        Handle(formName(), QStringLiteral("Form_KeyDown"), OnFailure::LogOnly, [&] { endProgram(); });
        return true;
    }
    // The focus may be on the picker or on a child widget inside it, such as its line edit.
    if (focus == dtpDate || (focus && focus->parentWidget() == dtpDate)) {
        dtpDate_KeyDown(key);
        // Esc in the date ends nothing (only the name box and the window end the
        // program); an open calendar still closes on it.
        return enter || (key == Qt::Key_Escape && !QApplication::activePopupWidget());
    }
    if (focus == Txt_User) {
        if (key == Qt::Key_Escape) {
            Handle(formName(), QStringLiteral("Txt_User_KeyDown"), OnFailure::LogOnly, [&] { endProgram(); });
            return true;
        }
        if (enter) {
            Handle(formName(), QStringLiteral("Txt_User_KeyDown"), OnFailure::LogOnly, [&] {
                Txt_Pass->setFocus();
                Txt_Pass->selectAll();
            });
            return true;
        }
        return false;
    }
    if (focus == Txt_Pass || focus == cboShift || (focus && focus->parentWidget() == cboShift)) {
        if (enter) {
            moveToNextField();
            return true;
        }
        // Esc belongs to the window only when no field holds the focus.
        return key == Qt::Key_Escape;
    }
    if (key == Qt::Key_Escape && (!focus || focus == this)) {
        Handle(formName(), QStringLiteral("Form_KeyDown"), OnFailure::LogOnly, [&] { endProgram(); });
        return true;
    }
    // qobject_cast gives null for no focus as well as for another kind of widget, so the cast
    // below only meets a button.
    if (enter && qobject_cast<QPushButton*>(focus)) {
        static_cast<QPushButton*>(focus)->click();
        return true;
    }
    // Esc on a button ends up here: it is answered as dealt with, so it does not reach QDialog's
    // own handling, which would reject the window.
    return key == Qt::Key_Escape;
}

void LoginWindow::dtpDate_KeyDown(int key) {
    LoginContext& ctx = loginContext();
    const bool done = Handle(formName(), QStringLiteral("dtpDate_KeyDown"), OnFailure::LogOnly, [&] {
        const int shift = fnShift(cboShift->currentText());
        // A text that names no shift gives -1 and leaves the context's code alone; 0 and above is
        // taken over.
        if (shift >= 0)
            ctx.ShiftCode = static_cast<qint16>(shift);
        ctx.ShiftDate = workingDateText(dtpDate->date(), config());
    });
    // Other keys only take the values over. Enter signs in only when Handle reports that both went
    // through.
    if (done && (key == Qt::Key_Return || key == Qt::Key_Enter))
        signIn();
}

// Acts as Enter in the date, so shift and date are taken over even if the date field was never
// visited.
void LoginWindow::cmdLogin_Click() { dtpDate_KeyDown(Qt::Key_Return); }

void LoginWindow::cmdCancel_Click() {
    Handle(formName(), QStringLiteral("cmdCancel_Click"), OnFailure::LogOnly, [&] { endProgram(); });
}

void LoginWindow::endProgram() { done(QDialog::Rejected); }

void LoginWindow::signIn() {
    // The shift as the date's key handler took it over (a text naming no shift keeps the code).
    switch (signIn_.attempt(Txt_User->text(), Txt_Pass->text(), loginContext().ShiftCode, dtpDate->date())) {
    case SignIn::Result::SignedIn:
        done(QDialog::Accepted);
        return;
    // The window stays open with the name and password as typed, and the attempt limit is not
    // looked at.
    case SignIn::Result::Failed:
        return;
    case SignIn::Result::Refused:
    case SignIn::Result::Ended:
        break;
    }
    Txt_Pass->clear();
    Txt_User->setFocus();
    // With maxAttempts 3 the window closes as rejected once attempts() reaches 3.
    if (signIn_.attempts() >= signIn_.config().maxAttempts)
        endProgram();
}

}  // namespace tervian::runtime
