#include "platform/ui/KeyScheme.h"

#include "platform/ui/ControlCharacters.h"
#include "platform/ui/Form.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

namespace tervian::ui {

void KeyScheme::install() {
    static KeyScheme* scheme = nullptr;
    if (scheme || !qApp)
        return;
    scheme = new KeyScheme(qApp);
    qApp->installEventFilter(scheme);
}

bool KeyScheme::eventFilter(QObject* watched, QEvent* event) {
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
        if (Form* form = Form::formOf(widget))
            return form->previewKey(static_cast<QKeyEvent*>(event));
        return false;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !Form::isEntryField(widget))
            return false;
        if (Form* form = Form::formOf(widget)) {
            if (auto* field = qobject_cast<QLineEdit*>(widget))
                dropControlCharacters(*field);
            form->focusChanged(*widget, event->type() == QEvent::FocusIn);
        }
        return false;
    }
    default:
        return false;
    }
}

}  // namespace tervian::ui
