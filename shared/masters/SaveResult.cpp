#include "shared/masters/SaveResult.h"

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

bool tellUnsaved(const QWidget& window, const SaveResult& result, const QString& notFoundText) {
    switch (result.kind()) {
    case SaveResult::Kind::Saved:
        return false;
    case SaveResult::Kind::NotFound:
        Messages::show(notFoundText, runtime::loginContext().MsgTitle, Messages::Icon::Information);
        return true;
    case SaveResult::Kind::Refused:
        if (result.notice())
            tellNotice(window, *result.notice());
        if (QWidget* field = result.field()) {
            field->setEnabled(true);
            field->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    return true;
}

std::optional<SaveResult> runSave(ui::Form& form, const QString& formName, const QString& procedureName,
                                  const std::function<SaveResult()>& save) {
    if (form.refuseControlCharacters())
        return std::nullopt;
    std::optional<SaveResult> result;
    if (!runtime::Handle(formName, procedureName, runtime::OnFailure::Tell, [&] { result = save(); }) || !result)
        return std::nullopt;
    tellUnsaved(form, *result);
    return result;
}

}  // namespace tervian::masters
