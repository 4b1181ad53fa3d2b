#pragma once

#include <functional>

class QEvent;
class QKeyEvent;
class QLineEdit;
class QObject;
class QWidget;

namespace tervian::ip {

// The keys of the clinical forms that the form base does not know, seen before the
// control with the focus: in the patient code box F2, or Enter while it holds no code,
// opens the patient search, Enter with a code finds the patient before the focus moves
// on, and only digits are typed; in every entry field an apostrophe arrives as a
// backquote. True when the key was used up.
bool clinicalKey(QKeyEvent& event, QWidget* focus, QLineEdit& codeBox, const std::function<void()>& searchPatient,
                 const std::function<void()>& findPatient);

// True when the event is the code box losing the focus to another field of its window
// (not to a popup or another window), when the typed code is to be looked up.
bool codeBoxLeft(QObject* watched, QEvent* event, QLineEdit& codeBox);

}  // namespace tervian::ip
