/*
 * Hands the text typed in one box to the look-up window opened from it, without an argument
 * between them. The text sits in one of two process-wide slots, and a scope's slot wins over the
 * one filled for the current events. boxBeside() and typedIn() find what was typed,
 * startLookupsFrom() stores it, and startFromTyped() puts it into the new window's box.
 */
#include "platform/ui/TypedLookup.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLayout>
#include <QLineEdit>
#include <QTimer>
#include <optional>

namespace tervian::ui {

namespace {

// Set by a scope: the text of the look-up it opens, also an empty one.
std::optional<QString>& scoped() {
    // No value means that no scope is open; an empty text is a value and hides what started()
    // holds.
    static std::optional<QString> typed;
    return typed;
}

// Set by the form for a key or a click; cleared once the events after it are handled.
QString& started() {
    static QString typed;
    return typed;
}

// Searches depth first and returns the layout that holds the widget directly, not an outer one.
QLayout* layoutHolding(QLayout* root, const QWidget* widget) {
    if (!root)
        return nullptr;
    for (int i = 0; i < root->count(); ++i) {
        QLayoutItem* item = root->itemAt(i);
        if (item->widget() == widget)
            return root;
        if (QLayout* inner = layoutHolding(item->layout(), widget))
            return inner;
    }
    return nullptr;
}

}  // namespace

QString typedLookupText() { return scoped() ? *scoped() : started(); }

// The earlier value is saved before it is overwritten, so scopes may nest.
TypedLookupScope::TypedLookupScope(const QString& typed) : outer_(scoped()) { scoped() = typed; }
TypedLookupScope::~TypedLookupScope() { scoped() = outer_; }

QLineEdit* boxBeside(const QAbstractButton& button) {
    QWidget* parent = button.parentWidget();
    QLayout* row = parent ? layoutHolding(parent->layout(), &button) : nullptr;
    if (!row)
        return nullptr;
    QLineEdit* before = nullptr;
    // Buttons and spacers keep the box found so far, while another widget, such as a label, drops
    // it: box, button, button gives the box; box, label, button gives nullptr.
    for (int i = 0; i < row->count(); ++i) {
        QWidget* w = row->itemAt(i)->widget();
        if (w == &button)
            return before;
        if (auto* box = qobject_cast<QLineEdit*>(w))
            before = box;
        else if (w && !qobject_cast<QAbstractButton*>(w))
            before = nullptr;
    }
    return nullptr;
}

// setText() clears the modified flag, so only the user's edits count.
QString typedIn(const QLineEdit& box) {
    const QWidget* owner = box.parentWidget();
    if (box.isReadOnly() || !box.isModified() || qobject_cast<const QAbstractSpinBox*>(owner)
        || qobject_cast<const QComboBox*>(owner))
        return {};
    return box.text().trimmed();
}

void startLookupsFrom(const QString& typed) {
    started() = typed;
    if (typed.isEmpty() || !QCoreApplication::instance())
        return;
    // Runs at the next turn of an event loop, also that of a dialog opened meanwhile. The
    // comparison spares a different text stored since.
    QTimer::singleShot(0, QCoreApplication::instance(), [typed] {
        if (started() == typed)
            started().clear();
    });
}

bool startFromTyped(QLineEdit* numberBox, QLineEdit* nameBox) {
    const QString typed = typedLookupText();
    if (typed.isEmpty())
        return false;
    bool number = !typed.isEmpty();
    for (const QChar c : typed)
        number = number && c.isDigit();
    // "4711" goes to the number box, "12a" and "1.5" to the name box. If the chosen box is filled,
    // the other is not tried.
    QLineEdit* box = number && numberBox ? numberBox : nameBox;
    if (!box || !box->text().trimmed().isEmpty())
        return false;
    box->setText(typed);
    return true;
}

}  // namespace tervian::ui
