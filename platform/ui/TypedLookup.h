#pragma once

#include <QString>
#include <optional>

class QAbstractButton;
class QLineEdit;

namespace tervian::ui {

// The text typed into the box a look-up is opened from, while that look-up opens (empty
// otherwise): a look-up window opened without a text of its own starts from it, so that
// its list opens on what was typed. Set for one look-up by a scope (a grid's cell; an
// empty text for a search handed its text already), else by the form for the events of a
// key (Enter, F2) in a box the user typed into or of a click on the "..." button beside one.
QString typedLookupText();
class TypedLookupScope {
public:
    explicit TypedLookupScope(const QString& typed);
    ~TypedLookupScope();
    TypedLookupScope(const TypedLookupScope&) = delete;
    TypedLookupScope& operator=(const TypedLookupScope&) = delete;

private:
    std::optional<QString> outer_;
};

// The text box a look-up button ("...") stands beside: the box before it in its row of
// widgets (other buttons between them), or nullptr.
QLineEdit* boxBeside(const QAbstractButton& button);
// What the user typed in the box (nothing when code put its text there, a name shown).
QString typedIn(const QLineEdit& box);
// Makes the text the look-ups opened by the events now being handled start from, until
// those events are done.
void startLookupsFrom(const QString& typed);

// A look-up window's start: puts typedLookupText() in its box for it while that box holds
// nothing (blanks aside): a number in the number box where the window has one, any other
// text in the name box. True when it put it there.
bool startFromTyped(QLineEdit* numberBox, QLineEdit* nameBox);

}  // namespace tervian::ui
