/*
 * Links the fields, commands and list of a catalogue window into one Tab chain and recognises
 * arrow keys pressed on a button.
 */
#include "shared/admin/CatalogueKeys.h"

#include <QAbstractButton>
#include <QWidget>

namespace tervian::admin {

void setCatalogueKeyOrder(const QList<QWidget*>& fields, const QList<QWidget*>& besideFields,
                          const QList<QWidget*>& commands, QWidget* list) {
    for (QWidget* button : besideFields)
        button->setFocusPolicy(Qt::ClickFocus);
    QList<QWidget*> chain = fields + commands;
    chain.append(list);
    // Qt links two widgets at a time, so four fields, four buttons and the list take eight calls.
    for (int i = 1; i < chain.size(); ++i)
        QWidget::setTabOrder(chain[i - 1], chain[i]);
}

bool isArrowOnButton(const QWidget* focus, int key) {
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    // The cast gives null for a null focus too, so no focus means false.
    return arrow && qobject_cast<const QAbstractButton*>(focus) != nullptr;
}

}  // namespace tervian::admin
