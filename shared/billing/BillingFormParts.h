#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <QString>

namespace tervian::billing {

// A named text box of a billing window, locked (read-only) when asked.
inline QLineEdit* billingBox(QWidget* parent, const char* name, int maxLength = 0, bool locked = false) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    if (maxLength > 0)
        edit->setMaxLength(maxLength);
    edit->setReadOnly(locked);
    return edit;
}

inline bool isEnterKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

// True when the key types something an amount box does not take (only digits and ".").
inline bool refusedAmountKey(const QKeyEvent* event) {
    if (event->text().isEmpty() || !event->text().at(0).isPrint())
        return false;
    const QChar typed = event->text().at(0);
    return !typed.isDigit() && typed != QLatin1Char('.');
}

// No box of the billing windows takes an apostrophe: it becomes a backquote. True when
// the key was an apostrophe (and is used up).
inline bool apostropheAsBackquote(const QKeyEvent* event, QWidget* focus) {
    if (event->text() != QLatin1String("'"))
        return false;
    if (auto* edit = qobject_cast<QLineEdit*>(focus); edit && !edit->isReadOnly())
        edit->insert(QStringLiteral("`"));
    return true;
}

}  // namespace tervian::billing
