/*
 * Each constructor installs a handler for the whole process, and each destructor sets an empty one
 * instead of the earlier one, so two objects of the same kind must not overlap.
 */
#include "testing/ScriptedMessages.h"

namespace tervian::testing {

using ui::Messages;

ScriptedMessages::ScriptedMessages() {
    Messages::setHandler([this](const Messages::Message& message) {
        shown_.push_back(message);
        // Queued answers are used up one per box in order, whatever buttons the box offers.
        if (!answers_.empty()) {
            const Messages::Answer next = answers_.front();
            answers_.pop_front();
            return next;
        }
        return message.buttons == Messages::Buttons::YesNo || message.buttons == Messages::Buttons::YesNoCancel
            ? Messages::Answer::Yes
            : Messages::Answer::Ok;
    });
}

ScriptedMessages::~ScriptedMessages() { Messages::setHandler({}); }

QStringList ScriptedMessages::texts() const {
    QStringList list;
    for (const auto& message : shown_)
        list << message.text;
    return list;
}

ScriptedModals::ScriptedModals(Handler handler) : handler_(std::move(handler)) {
    ui::Modal::setHandler([this](QDialog& dialog) {
        // Recorded before the handler runs, so a dialog is listed ahead of those opened from it.
        shown_ << dialog.objectName();
        return handler_ ? handler_(dialog) : int(QDialog::Rejected);
    });
}

ScriptedModals::~ScriptedModals() { ui::Modal::setHandler({}); }

}  // namespace tervian::testing
