#include "platform/ui/KeyScheme.h"

#include "platform/ui/ControlCharacters.h"
#include "platform/ui/DateTyping.h"
#include "platform/ui/Form.h"
#include "platform/ui/TypedLookup.h"
#include "platform/ui/TextNumbers.h"

#include <QApplication>
#include <QKeyEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace tervian::ui {

namespace {

// True when the whole text is one number ("0.00", "150", "-2.5").
bool holdsNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    return !trimmed.isEmpty() && leadingNumberText(trimmed).size() == trimmed.size();
}

// A box holding a number (an amount's "0.00") is selected whole when it takes the focus,
// by the mouse too, so that what is typed replaces the number instead of joining it. The
// mouse press that gave the focus places the cursor after this event: select after it,
// unless something was typed meanwhile.
void selectNumberOnFocus(QLineEdit& field, Qt::FocusReason reason) {
    if (field.isReadOnly() || reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason
        || !holdsNumber(field.text()))
        return;
    field.selectAll();
    if (reason != Qt::MouseFocusReason)
        return;
    QTimer::singleShot(0, &field, [box = QPointer<QLineEdit>(&field), held = field.text()] {
        if (box && box->hasFocus() && box->text() == held)
            box->selectAll();
    });
}

// The form a key pressed in the widget belongs to: the one the widget sits in within its
// own window. A dialog a form opens without being a form itself (a picker, a message box)
// is a window of its own and keeps its keys: the form behind it, whose focus stays on the
// field that opened it, would take a Return there for that field's and open its dialog
// again over the first.
Form* formOfWindow(QWidget* widget) {
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (auto* form = qobject_cast<Form*>(w))
            return form;
        if (w->isWindow())
            return nullptr;
    }
    return nullptr;
}

}  // namespace

void KeyScheme::install() {
    static KeyScheme* scheme = nullptr;
    if (scheme || !qApp)
        return;
    scheme = new KeyScheme(qApp);
    qApp->installEventFilter(scheme);
}

QString KeyScheme::keyLabel(int key, const QString& function) {
    QString name;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        name = QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    else if (key == Qt::Key_Escape)
        name = QStringLiteral("Esc");
    else
        return {};
    return name + QStringLiteral(" - ") + function;
}

QString KeyScheme::keyLabel(int key) {
    switch (key) {
    case Qt::Key_F1: return keyLabel(key, QStringLiteral("Help"));
    case Qt::Key_F2: return keyLabel(key, QStringLiteral("Search"));
    case Qt::Key_F3: return keyLabel(key, QStringLiteral("New"));
    case Qt::Key_F4: return keyLabel(key, QStringLiteral("Close"));
    case Qt::Key_F5: return keyLabel(key, QStringLiteral("Process"));
    case Qt::Key_F6: return keyLabel(key, QStringLiteral("Open Master Form"));
    case Qt::Key_F7: return keyLabel(key, QStringLiteral("Search"));
    case Qt::Key_F8: return keyLabel(key, QStringLiteral("SMS"));
    case Qt::Key_F9: return keyLabel(key, QStringLiteral("E-mail"));
    case Qt::Key_F10: return keyLabel(key, QStringLiteral("Save"));
    case Qt::Key_F11: return keyLabel(key, QStringLiteral("Preview"));
    case Qt::Key_F12: return keyLabel(key, QStringLiteral("Print"));
    case Qt::Key_Escape: return keyLabel(key, QStringLiteral("Close"));
    default: return {};
    }
}

bool KeyScheme::eventFilter(QObject* watched, QEvent* event) {
    if (takeDateTyping(watched, event))
        return true;
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget)
            return false;
        // A key that a control ignores travels up to its parents; preview it once, at
        // the control that has the focus (or at the window when nothing has it).
        QWidget* focus = widget->window()->focusWidget();
        if (focus ? widget != focus : !widget->isWindow())
            return false;
        // Enter or F2 in a box the user typed into opens its look-up on what was typed;
        // any other key opens one on nothing typed.
        const int key = static_cast<QKeyEvent*>(event)->key();
        auto* box = qobject_cast<QLineEdit*>(widget);
        startLookupsFrom(box && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) ? typedIn(*box)
                                                                                                    : QString());
        if (Form* form = formOfWindow(widget))
            return form->previewKey(static_cast<QKeyEvent*>(event));
        return false;
    }
    case QEvent::MouseButtonPress:
        startLookupsFrom({});  // a click on a look-up button makes its own at its release
        return false;
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !Form::isEntryField(widget))
            return false;
        if (Form* form = Form::formOf(widget)) {
            const bool gotFocus = event->type() == QEvent::FocusIn;
            if (auto* field = qobject_cast<QLineEdit*>(widget)) {
                dropControlCharacters(*field);
                if (gotFocus)
                    selectNumberOnFocus(*field, static_cast<QFocusEvent*>(event)->reason());
            }
            form->focusChanged(*widget, gotFocus);
        }
        return false;
    }
    default:
        return false;
    }
}

}  // namespace tervian::ui
