#pragma once

#include <QString>

class QLineEdit;
class QWidget;

namespace tervian::ui {

// True for the characters a single-line field never keeps: the C0 controls (NUL, tab,
// line breaks ...), DEL and the C1 controls.
bool isControlCharacter(QChar c);
bool holdsControlCharacter(const QString& text);
QString withoutControlCharacters(const QString& text);

// Makes the field drop control characters as they are typed, pasted or dropped in; the
// cursor stays where the user left it. Safe to call more than once.
void dropControlCharacters(QLineEdit& field);

// The first editable single-line field under the widget that still holds a control
// character (text set by code, a value loaded from an older database), or nullptr.
QLineEdit* fieldWithControlCharacter(const QWidget& root);

// True when the text holds half of a UTF-16 pair without the other half: a character
// that has no UTF-8 form and so cannot be stored.
bool holdsBrokenCharacter(const QString& text);
// The first editable field under the widget holding such a half, or nullptr: a single-line
// field, a box of several lines, or a grid with such a cell (made its current cell).
QWidget* fieldWithBrokenCharacter(const QWidget& root);

}  // namespace tervian::ui
