#pragma once

#include "testing/QtPrinters.h"

#include <QString>
#include <QWidget>
#include <gtest/gtest.h>
#include <stdexcept>

namespace tervian::testing {

// Drives a real form by its control names: shows it, types, presses keys, clicks.
class FormDriver {
public:
    explicit FormDriver(QWidget& form);

    template <typename T = QWidget>
    T& find(const QString& name) const {
        T* widget = form_.findChild<T*>(name);
        if (!widget)
            throw std::runtime_error("no control named " + name.toStdString());
        return *widget;
    }
    bool has(const QString& name) const { return form_.findChild<QWidget*>(name) != nullptr; }

    void focus(const QString& name);
    // Focuses the field, empties it and types the text key by key.
    void type(const QString& name, const QString& text);
    // A key to the control with the focus (the form itself when nothing has it).
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void click(const QString& name);
    QString text(const QString& name) const;
    QWidget* focused() const;
    // Picks the row of the named search list (a QTreeWidget) whose column shows the text,
    // as a click on it does: the row becomes current and the list's click is sent. A text
    // the list does not show fails the test and picks nothing.
    void pickListed(const QString& list, const QString& text, int column = 0);

private:
    QWidget& form_;
};

}  // namespace tervian::testing
