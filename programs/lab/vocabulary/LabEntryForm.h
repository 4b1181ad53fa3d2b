#pragma once

#include "platform/ui/Form.h"
#include "runtime/ReportLogon.h"
#include "shared/masters/SaveResult.h"

#include <QVariantList>
#include <functional>
#include <optional>

namespace tervian::lab {

// The laboratory search over one table: the picked return value, or nothing when the
// search ended without a pick. The condition starts with "and" and binds its values.
std::optional<QString> labPick(const QString& table, const QString& searchField, const QString& returnField,
                               const QString& typed, const QString& condition, const QVariantList& values,
                               const QString& order = {});

// A refusal of the laboratory's records code as the window tells it: its message under
// the title given, with the icon, and the entry back to the control it names.
masters::SaveResult labRefusal(const QWidget& window, const db::SaveRefused& refused,
                               masters::Notice::Title title = masters::Notice::Title::Message,
                               ui::Messages::Icon icon = ui::Messages::Icon::Information);

// Runs a save of the laboratory's records code through the one save path of a window (its
// fields checked, a failure logged and told, a refusal told by labRefusal): true when saved.
bool runLabSave(ui::Form& window, const QString& formName, const QString& procedureName,
                const std::function<void()>& save,
                masters::Notice::Title title = masters::Notice::Title::Message,
                ui::Messages::Icon icon = ui::Messages::Icon::Information);

// Runs a records save that answers its own result through the one save path; a refusal
// it throws is told with the icon under the title given, and the control it names takes the
// focus as it stands (a locked box stays locked). Empty on a field refusal or a failure.
std::optional<masters::SaveResult> runLabDocumentSave(ui::Form& window, const QString& formName,
                                                      const QString& procedureName,
                                                      const std::function<masters::SaveResult()>& save,
                                                      masters::Notice::Title title, ui::Messages::Icon icon);

// A laboratory entry window of its own design: its handlers' errors logged under its
// name, its rights asked with the refusal titled by its caption, action 1 on the first
// showing, and "Quit (Y/N)" before it closes.
class LabEntryForm : public ui::Form {
    Q_OBJECT
public:
    LabEntryForm(const QString& formName, const QString& caption, QWidget* parent);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    // Runs once, when the window is first shown, before action 1 is recorded.
    virtual void formLoaded() {}

    bool handle(const QString& label, bool tell, const std::function<void()>& work);
    bool askRight(int right);
    // Preview (right 8) of a report carried in the program over a named query; action 8
    // is recorded when the report was shown.
    void previewReport(std::function<std::shared_ptr<report::Report>()> builtin, const QString& query,
                       QList<runtime::ReportParameter> parameters);
    static QString titleText();

    const QString formName_;
    const QString caption_;

private:
    bool loaded_ = false;
    bool quitConfirmed_ = false;
};

}  // namespace tervian::lab
