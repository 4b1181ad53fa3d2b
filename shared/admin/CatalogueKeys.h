#pragma once

#include <QList>

class QWidget;

namespace tervian::admin {

// The keys of the form and menu catalogue windows. Tab and Enter run through the entry
// fields in the order they are read (display name, name, type, module), then the command
// buttons and the list; the search and clear buttons beside the display name are reached
// by the mouse (and F2), so a Tab never stops on them and an arrow meant for the type or
// module box never lands on a button.
void setCatalogueKeyOrder(const QList<QWidget*>& fields, const QList<QWidget*>& besideFields,
                          const QList<QWidget*>& commands, QWidget* list);

// An arrow key while a button has the focus: the window drops it, so it neither moves to
// another button nor changes anything.
bool isArrowOnButton(const QWidget* focus, int key);

}  // namespace tervian::admin
