/*
 * Gives laboratory windows a one-column look-up, wrappers that run a save and report its refusal,
 * and a base form that checks rights, records use and asks before closing. A save travels as a
 * callback through a wrapper into masters::runSave and comes back as a result, where no value
 * means that it did not succeed. Form work runs through handle(), which ties a failure to the
 * form's name and a procedure label. The same name is used for rights and recorded actions.
 */
#include "programs/lab/vocabulary/LabEntryForm.h"

#include "platform/ui/Messages.h"
#include "programs/lab/search/LabOnecolSearch.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"

#include <QCloseEvent>

namespace tervian::lab {

using ui::Messages;

// Everything is set before Execute, which runs the search, and the result is read after it. No
// value means that nothing was picked, which differs from a pick whose value is empty.
std::optional<QString> labPick(const QString& table, const QString& searchField, const QString& returnField,
                               const QString& typed, const QString& condition, const QVariantList& values,
                               const QString& order) {
    LabclsOnecolSearch search;
    search.ConnectionString(runtime::dbConn());
    search.Tablename(table);
    search.SearchField(searchField);
    search.Returnfield(returnField);
    search.SearchValue(typed);
    search.wherecondtion(condition, values, order);
    search.Execute();
    if (!search.picked())
        return std::nullopt;
    return search.Returnvalue();
}

masters::SaveResult labRefusal(const QWidget& window, const db::SaveRefused& refused, masters::Notice::Title title,
                               ui::Messages::Icon icon) {
    return masters::SaveResult::from(refused.outcome(), window, {.refusal = {{}, title, icon}});
}

// The callback reports success by returning and a refusal by throwing. False covers a refusal and
// a run that gave no result at all.
bool runLabSave(ui::Form& window, const QString& formName, const QString& procedureName,
                const std::function<void()>& save, masters::Notice::Title title, ui::Messages::Icon icon) {
    const std::optional<masters::SaveResult> result = masters::runSave(
        window, formName, procedureName,
        [&] {
            save();
            return masters::SaveResult::saved();
        },
        {.refusal = {{}, title, icon}});
    return result && result->isSaved();
}

// The callback may return a result of its own. A SaveRefused is caught inside it, so runSave
// receives an ordinary refused result.
std::optional<masters::SaveResult> runLabDocumentSave(ui::Form& window, const QString& formName,
                                                      const QString& procedureName,
                                                      const std::function<masters::SaveResult()>& save,
                                                      masters::Notice::Title title, ui::Messages::Icon icon) {
    QString refusedField;
    std::optional<masters::SaveResult> result =
        masters::runSave(window, formName, procedureName, [&]() -> masters::SaveResult {
            try {
                return save();
            } catch (const db::SaveRefused& refused) {
                // Copied out because the exception is gone by the time runSave returns, and the
                // focus is set after that.
                refusedField = refused.field();
                return masters::SaveResult::refused(masters::Notice{refused.text(), title, icon});
            }
        });
    // A refusal that names no field, or one the window does not have, leaves the focus where it
    // is.
    if (!refusedField.isEmpty())
        if (QWidget* field = window.findChild<QWidget*>(refusedField))
            field->setFocus();
    return result;
}

LabEntryForm::LabEntryForm(const QString& formName, const QString& caption, QWidget* parent)
    : ui::Form(parent), formName_(formName), caption_(caption) {
    setConfirmClose(false);  // "Quit (Y/N)" below is the one question
    setObjectName(formName);
    setWindowTitle(caption);
}

QString LabEntryForm::titleText() { return runtime::loginContext().MsgTitle; }

bool LabEntryForm::handle(const QString& label, bool tell, const std::function<void()>& work) {
    return runtime::Handle(formName_, label, tell ? runtime::OnFailure::Tell : runtime::OnFailure::LogOnly, work);
}

// Tells the user about the refusal itself, so a caller can simply stop on false.
bool LabEntryForm::askRight(int right) {
    if (runtime::Get_UserRights(formName_, right))
        return true;
    Messages::show(runtime::AccessDenied, caption_, Messages::Icon::Critical);
    return false;
}

void LabEntryForm::previewReport(std::function<std::shared_ptr<report::Report>()> builtin, const QString& query,
                                 QList<runtime::ReportParameter> parameters) {
    handle(QStringLiteral("btnPreview_Click"), true, [&] {
        if (!askRight(runtime::RightPreview))
            return;
        runtime::ReportRun run;
        run.formName = formName_;
        run.procedureName = QStringLiteral("btnPreview_Click");
        run.formCaption = caption_;
        run.parent = this;
        run.builtin = std::move(builtin);
        run.procedure = query;
        run.parameters = std::move(parameters);
        // Recorded after a successful run, so a denied or failed preview leaves no entry.
        if (runtime::runReport(false, run))
            runtime::Record_Action(formName_, runtime::RightPreview, 0);
    });
}

void LabEntryForm::showEvent(QShowEvent* event) {
    ui::Form::showEvent(event);
    if (loaded_)
        return;
    // Set before the work, because a window can be shown many times: a load that fails is not
    // repeated at the next show.
    loaded_ = true;
    handle(QStringLiteral("Form_Load"), false, [&] {
        formLoaded();
        runtime::Record_Action(formName_, runtime::RightAccess, QString());
    });
}

void LabEntryForm::closeEvent(QCloseEvent* event) {
    if (!quitConfirmed_) {
        if (Messages::show(QStringLiteral("Quit (Y/N)"), titleText(), Messages::Icon::None, Messages::Buttons::YesNo)
            != Messages::Answer::Yes) {
            event->ignore();
            return;
        }
        // Remembered so that a further close event after a Yes does not ask again; a No keeps the
        // window open and the question alive.
        quitConfirmed_ = true;
    }
    ui::Form::closeEvent(event);
}

}  // namespace tervian::lab
