/*
 * Plays a user at a Qt form: controls are looked up by object name, given synthetic focus, keys
 * and clicks, and read back as text. Named lookups go through find, which throws when no child of
 * the wanted type has the name. The form is held by reference and must outlive the driver.
 */
#include "testing/FormDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

namespace tervian::testing {

FormDriver::FormDriver(QWidget& form) : form_(form) {
    if (!form_.isVisible())
        form_.show();
    // The wait for activation ends after a second and its result is dropped, so a window that
    // never becomes active delays the test without failing it.
    form_.activateWindow();
    QApplication::setActiveWindow(&form_);
    (void)QTest::qWaitForWindowActive(&form_, 1000);
}

void FormDriver::focus(const QString& name) {
    QWidget& widget = find(name);
    widget.setFocus(Qt::OtherFocusReason);
    QApplication::processEvents();
}

void FormDriver::type(const QString& name, const QString& text) {
    focus(name);
    QWidget& widget = find(name);
    if (auto* edit = qobject_cast<QLineEdit*>(&widget))
        edit->clear();
    else if (auto* combo = qobject_cast<QComboBox*>(&widget); combo && combo->lineEdit())
        combo->lineEdit()->clear();
    // Separate key events pass through the field's validator and emit textEdited, which setText
    // would skip.
    QTest::keyClicks(&widget, text);
}

QWidget* FormDriver::focused() const {
    // The window remembers its focus widget even while inactive, so keys still reach the right
    // control there.
    QWidget* focus = form_.window()->focusWidget();
    return focus ? focus : &form_;
}

void FormDriver::press(int key, Qt::KeyboardModifiers modifiers) {
    QTest::keyClick(focused(), static_cast<Qt::Key>(key), modifiers);
}

void FormDriver::click(const QString& name) {
    auto& button = find<QAbstractButton>(name);
    // Qt ignores click() on a disabled button, so without this check the test would carry on as if
    // it had worked.
    if (!button.isEnabled())
        throw std::runtime_error("button " + name.toStdString() + " is disabled");
    button.click();
}

QString FormDriver::text(const QString& name) const {
    QWidget& widget = find(name);
    if (auto* edit = qobject_cast<QLineEdit*>(&widget))
        return edit->text();
    if (auto* combo = qobject_cast<QComboBox*>(&widget))
        return combo->currentText();
    if (auto* label = qobject_cast<QLabel*>(&widget))
        return label->text();
    if (auto* button = qobject_cast<QAbstractButton*>(&widget))
        return button->text();
    if (auto* plain = qobject_cast<QPlainTextEdit*>(&widget))
        return plain->toPlainText();
    if (auto* rich = qobject_cast<QTextEdit*>(&widget))
        return rich->toPlainText();
    // Any other kind of control gives its window title, which is empty unless set.
    return widget.windowTitle();
}

void FormDriver::pickListed(const QString& list, const QString& text, int column) {
    auto& tree = find<QTreeWidget>(list);
    const QList<QTreeWidgetItem*> found = tree.findItems(text, Qt::MatchExactly, column);
    if (found.isEmpty()) {
        ADD_FAILURE() << text.toStdString() << " is not listed in " << list.toStdString();
        return;
    }
    tree.setCurrentItem(found.first());
    // setCurrentItem does not emit itemClicked, so it is sent by hand; among duplicates the first
    // match is taken.
    emit tree.itemClicked(found.first(), column);
    QApplication::processEvents();
}

}  // namespace tervian::testing
