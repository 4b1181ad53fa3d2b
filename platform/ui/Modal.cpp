#include "platform/ui/Modal.h"

#include "platform/ui/Form.h"
#include "platform/ui/Placement.h"

#include <QEvent>

namespace tervian::ui {

namespace {
Modal::Handler& handlerStore() {
    static Modal::Handler handler;
    return handler;
}

// Keeps a dialog that is not a form (those place themselves) whole on its screen when it
// shows; the dialog's own centring on its parent follows.
class PlaceWhenShown : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched == parent())
            placeOnScreen(*static_cast<QWidget*>(watched));
        return false;
    }
};
}  // namespace

int Modal::exec(QDialog& dialog) {
    if (handlerStore())
        return handlerStore()(dialog);
    if (!qobject_cast<Form*>(&dialog) && !dialog.findChild<PlaceWhenShown*>(QString(), Qt::FindDirectChildrenOnly))
        dialog.installEventFilter(new PlaceWhenShown(&dialog));
    return dialog.exec();
}

void Modal::setHandler(Handler handler) { handlerStore() = std::move(handler); }

}  // namespace tervian::ui
