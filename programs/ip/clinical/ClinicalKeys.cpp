/*
 * Both functions only judge the event they are given and keep no state; the patient lookup itself
 * runs through the caller's callbacks.
 */
#include "programs/ip/clinical/ClinicalKeys.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tervian::ip {

bool clinicalKey(QKeyEvent& event, QWidget* focus, QLineEdit& codeBox, const std::function<void()>& searchPatient,
                 const std::function<void()>& findPatient) {
    const int key = event.key();
    // Keys of the numeric pad count as plain, so its Enter and digits work too.
    const bool plain = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (focus == &codeBox) {
        if (key == Qt::Key_F2 || (plain && enter && codeBox.text().trimmed().toInt() <= 0)) {
            searchPatient();
            return true;
        }
        // Falls through to return false, so Enter still goes on to move the focus.
        if (plain && enter)
            findPatient();
        // An apostrophe is stopped here as well and never becomes a backquote in the code box.
        if (plain && !event.text().isEmpty() && event.text().at(0).isPrint() && !event.text().at(0).isDigit())
            return true;
    }
    if (event.text() == QLatin1String("'")) {
        if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && !edit->isReadOnly())
            edit->insert(QStringLiteral("`"));
        else if (auto* notes = qobject_cast<QPlainTextEdit*>(focus); notes && !notes->isReadOnly())
            notes->insertPlainText(QStringLiteral("`"));
        // Used up in read-only and other controls too, where nothing is inserted.
        return true;
    }
    return false;
}

bool codeBoxLeft(QObject* watched, QEvent* event, QLineEdit& codeBox) {
    if (watched != &codeBox || event->type() != QEvent::FocusOut)
        return false;
    const auto reason = static_cast<QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

}  // namespace tervian::ip
