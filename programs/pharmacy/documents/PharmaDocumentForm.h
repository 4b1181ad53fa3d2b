#pragma once

#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "shared/masters/DocumentForm.h"

#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <type_traits>

namespace tervian::pharma {

// The text of the thrown exception when it is a Refusal; nothing otherwise.
template <class Refusal>
std::optional<QString> refusalText(const std::exception_ptr& thrown) {
    try {
        std::rethrow_exception(thrown);
    } catch (const Refusal& refused) {
        if constexpr (requires { refused.text(); })
            return refused.text();
        else
            return refused.description();
    } catch (...) {
    }
    return std::nullopt;
}

// Runs a save, change or removal of the pharmacy's records code and gives its result. One
// of the Refusals thrown by it (tried in their order) gives Refused with its text, told
// as `told` says (under the message title with the information icon unless given);
// anything else goes on.
template <class... Refusals>
masters::SaveResult unlessRefused(const std::function<masters::SaveResult()>& work, masters::Notice told = {}) {
    try {
        return work();
    } catch (...) {
        const std::exception_ptr thrown = std::current_exception();
        std::optional<QString> text;
        for (auto textOf : {&refusalText<Refusals>...})
            if (!text)
                text = textOf(thrown);
        if (!text)
            throw;
        told.text = *text;
        return masters::SaveResult::refused(std::move(told));
    }
}

// The messages the pharmacy's purchase, order, receipt and payment documents share ("Data
// Saved", "Do you want to update", "Do you want to delete", "Deleted successfully",
// "Deletion Ignored" under the message title), set on the rest of their configuration.
masters::DocumentConfig pharmacyMessages(masters::DocumentConfig config);

// A pharmacy document window: a document form whose failures are logged under its
// window's name.
class PharmaDocumentForm : public masters::DocumentForm {
    Q_OBJECT
public:
    using DocumentForm::DocumentForm;

protected:
    // Runs the procedure; a failure is logged under the window's name. False when it failed.
    bool log(const QString& procedure, const std::function<void()>& work);
    // Tells the text under the message title.
    static void tell(const QString& text);
    // Asks "Do you want to add" under the message title; true when answered Yes.
    static bool askToAdd(ui::Messages::Icon icon = ui::Messages::Icon::Question);
};

}  // namespace tervian::pharma
