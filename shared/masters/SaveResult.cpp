/*
 * Runs a window's save and tells whatever did not get saved. The save runs inside the window's
 * error handling, where thrown refusals and constraint errors are turned into the same result as a
 * returned refusal. That result then passes through tellUnsaved, which shows the notice and puts
 * the focus on the field, while a saved result goes back to the caller untold.
 */
#include "shared/masters/SaveResult.h"

#include "platform/db/DbError.h"
#include "platform/ui/Form.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

namespace tervian::masters {

using ui::Messages;

void tellNotice(const QWidget& window, const Notice& notice) {
    Messages::show(notice.text,
                   notice.title == Notice::Title::Caption ? window.windowTitle() : runtime::loginContext().MsgTitle,
                   notice.icon);
}

SaveResult SaveResult::from(const db::SaveOutcome& outcome, const QWidget& window, const Telling& told) {
    if (outcome.kind() != Kind::Refused)
        return SaveResult(outcome.kind(), outcome.number());
    // The window's own refusal text stays when the records give none; its title and icon are kept
    // either way.
    Notice why = told.refusal;
    if (!outcome.text().isEmpty())
        why.text = outcome.text();
    QWidget* field = nullptr;
    if (const QString& name = outcome.field(); !name.isEmpty()) {
        // The window's own pairs come before the search by object name, for a control that is
        // named otherwise than the entry. A name found in neither place leaves the field null, and
        // the refusal is told without moving the focus.
        for (const auto& [entry, control] : told.fields)
            if (entry == name)
                field = control;
        if (!field)
            field = window.findChild<QWidget*>(name);
    }
    return refused(std::move(why), field);
}

bool tellUnsaved(const QWidget& window, const SaveResult& result, const QString& notFoundText) {
    return tellUnsaved(window, result, Notice{notFoundText});
}

bool tellUnsaved(const QWidget& window, const SaveResult& result, const Notice& notFound) {
    switch (result.kind()) {
    case SaveResult::Kind::Saved:
        return false;
    case SaveResult::Kind::NotFound:
        tellNotice(window, notFound);
        return true;
    case SaveResult::Kind::Refused:
        if (result.notice())
            tellNotice(window, *result.notice());
        // Null when the refusal names no field or the widget is gone by now. A disabled widget
        // cannot take the focus, so it is enabled first.
        if (QWidget* field = result.field()) {
            field->setEnabled(true);
            field->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    return true;
}

std::optional<SaveResult> runStoppableSave(ui::Form& form, const QString& formName, const QString& procedureName,
                                           const std::function<std::optional<SaveResult>()>& save,
                                           const Telling& told) {
    if (form.refuseControlCharacters())
        return std::nullopt;
    std::optional<SaveResult> result;
    const bool ran = runtime::Handle(formName, procedureName, runtime::OnFailure::Tell, [&] {
        try {
            result = save();
        } catch (const db::SaveRefused& refused) {
            result = SaveResult::from(refused.outcome(), form, told);
        } catch (const db::DbError& error) {
            // A fault of what holds the database (the disk full, the server gone): the
            // save's one transaction was undone, so nothing of it was stored.
            if (runtime::tellDatabaseFault(error, runtime::FaultAt::Save))
                return;
            // The database's refusal of a constraint (a master removed meanwhile, a key
            // stored already) is the save's refusal, told in the window's words.
            const std::optional<QString> refusal = runtime::constraintRefusalText(error);
            // An error that is no constraint refusal goes on to Handle, which treats it as a
            // failure of the procedure.
            if (!refusal)
                throw;
            Notice why = told.refusal;
            why.text = *refusal;
            result = SaveResult::refused(std::move(why));
        }
    });
    // A fault already told leaves the callback normally, so Handle may have run through while the
    // result is still empty, just as when the save stopped itself.
    if (!ran || !result)
        return std::nullopt;
    tellUnsaved(form, *result, told.notFound);
    return result;
}

std::optional<SaveResult> runSave(ui::Form& form, const QString& formName, const QString& procedureName,
                                  const std::function<SaveResult()>& save, const Telling& told) {
    return runStoppableSave(
        form, formName, procedureName, [&]() -> std::optional<SaveResult> { return save(); }, told);
}

std::optional<SaveResult> runSave(ui::Form& form, const QString& formName, const QString& procedureName,
                                  const std::function<db::SaveOutcome()>& save, const Telling& told) {
    return runStoppableSave(
        form, formName, procedureName,
        [&]() -> std::optional<SaveResult> { return SaveResult::from(save(), form, told); }, told);
}

}  // namespace tervian::masters
