#pragma once

#include "platform/ui/Messages.h"
#include "shared/masters/DocumentForm.h"

#include <QString>
#include <exception>
#include <functional>

namespace tervian::pharma {

// A pharmacy document window: a document form whose failures are logged under its
// window's name and whose records code's refusals are told under the message title, the
// entry kept.
// The messages the pharmacy's purchase, order, receipt and payment documents share ("Data
// Saved", "Do you want to update", "Do you want to delete", "Deleted successfully",
// "Deletion Ignored" under the message title), set on the rest of their configuration.
masters::DocumentConfig pharmacyMessages(masters::DocumentConfig config);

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

    // Runs a save or change of the records code; true when it refused with one of the
    // Refusals, tried in their order (refusal_ then says why). Anything else goes on.
    template <class... Refusals>
    bool refusedBy(const std::function<void()>& work) {
        refusal_.clear();
        try {
            work();
        } catch (...) {
            refusal_ = refusalText<Refusals...>(std::current_exception());
        }
        return !refusal_.isEmpty();
    }
    // Tells why the records code refused the save (refusal_).
    void saveRefused() override;
    // Tells a refusal of the change; false when there was none.
    bool updateRefused() override;

    QString refusal_;  // why the records code refused the last save or change

private:
    // The text of the thrown refusal, the first of the Refusals it is; rethrows any other.
    template <class Refusal, class... Others>
    static QString refusalText(const std::exception_ptr& thrown) {
        try {
            std::rethrow_exception(thrown);
        } catch (const Refusal& refused) {
            if constexpr (requires { refused.text(); })
                return refused.text();
            else
                return refused.description();
        } catch (...) {
            if constexpr (sizeof...(Others) > 0)
                return refusalText<Others...>(thrown);
            else
                throw;
        }
    }
};

}  // namespace tervian::pharma
