#pragma once

#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace tervian::op {

// The pieces the consultation and prescription forms share.

// A text box named as the form names it; locked boxes only show.
QLineEdit* consultationBox(QWidget* parent, const char* name, const char* tip, int maxLength = 0, bool locked = true);

bool isEnterKey(int key);

// A typed apostrophe goes in as a backquote in the editable field with the focus (line,
// multi-line or grid cell editor). True when the key was an apostrophe.
bool typeBackquote(const QKeyEvent& event, QWidget* focus);

// Shows a master form modally by its registered name, without a rights check.
void showMasterForm(const QString& name, QWidget* parent);

// The whole number a text begins with, leading blanks skipped; 0 when it begins with none.
qint64 leadingWhole(const QString& text);

}  // namespace tervian::op
