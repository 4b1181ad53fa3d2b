#pragma once

#include "platform/ui/Messages.h"
#include "shared/masters/DocumentForm.h"

#include <QString>
#include <functional>

namespace tervian::pharma {

// A pharmacy document window: a document form whose failures are logged under its
// window's name and whose records code's refusals are told under the message title, the
// entry kept.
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

    // Tells why the records code refused the save (refusal_).
    void saveRefused() override;
    // Tells a refusal of the change; false when there was none.
    bool updateRefused() override;

    QString refusal_;  // why the records code refused the last save or change
};

}  // namespace tervian::pharma
