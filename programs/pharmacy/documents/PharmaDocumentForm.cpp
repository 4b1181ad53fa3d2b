/*
 * Gives the pharmacy's document windows their common wording and their common way to log, tell and
 * ask. The configuration comes in by value and goes back changed, while the dialogs read their
 * title from the login at each call.
 */
#include "programs/pharmacy/documents/PharmaDocumentForm.h"

#include "platform/ui/Messages.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

namespace tervian::pharma {

masters::DocumentConfig pharmacyMessages(masters::DocumentConfig config) {
    config.msgSaved = QStringLiteral("Data Saved");
    // Copies the text set just above, so the two assignments have to stay in this order.
    config.msgUpdated = config.msgSaved;
    config.msgUpdateQuestion = QStringLiteral("Do you want to update");
    config.msgDeleteQuestion = QStringLiteral("Do you want to delete");
    config.msgDeleted = QStringLiteral("Deleted successfully");
    config.deleteIgnored.title = masters::Notice::Title::Message;
    return config;
}

// With LogOnly a failure comes back as false, so a caller that goes on regardless works with
// whatever the procedure had done by then.
bool PharmaDocumentForm::log(const QString& procedure, const std::function<void()>& work) {
    return runtime::Handle(config().windowName, procedure, runtime::OnFailure::LogOnly, work);
}

void PharmaDocumentForm::tell(const QString& text) {
    ui::Messages::show(text, runtime::loginContext().MsgTitle, ui::Messages::Icon::Information);
}

bool PharmaDocumentForm::askToAdd(ui::Messages::Icon icon) {
    return ui::Messages::show(QStringLiteral("Do you want to add"), runtime::loginContext().MsgTitle, icon,
                              ui::Messages::Buttons::YesNo)
           == ui::Messages::Answer::Yes;
}

}  // namespace tervian::pharma
