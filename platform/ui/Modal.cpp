#include "platform/ui/Modal.h"

namespace tervian::ui {

namespace {
Modal::Handler& handlerStore() {
    static Modal::Handler handler;
    return handler;
}
}  // namespace

int Modal::exec(QDialog& dialog) {
    if (handlerStore())
        return handlerStore()(dialog);
    return dialog.exec();
}

void Modal::setHandler(Handler handler) { handlerStore() = std::move(handler); }

}  // namespace tervian::ui
