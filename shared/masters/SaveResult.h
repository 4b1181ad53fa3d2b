#pragma once

#include "platform/db/SaveOutcome.h"
#include "platform/ui/Messages.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace tervian::ui {
class Form;
}

namespace tervian::masters {

// A message as a document form tells it: its text, under the login's message title or the
// window's caption, with its icon.
struct Notice {
    enum class Title { Message, Caption };
    QString text;
    Title title = Title::Message;
    ui::Messages::Icon icon = ui::Messages::Icon::Information;
};

// How a window tells what its records answer: a refusal with the outcome's text under
// `refusal`'s title and icon, not found as `notFound` says, and the entry found under the
// window by the control name the records give, or through `fields` where the window's
// control of that entry is named otherwise.
struct Telling {
    Notice refusal;
    Notice notFound{QStringLiteral("Record not found")};
    QList<QPair<QString, QWidget*>> fields;
};

// What a save, change or delete of the records code came to, as a window tells it: saved
// (with the number a new document was saved under, and a notice that replaces the
// configured one), not found (the document is no longer there), or refused by a rule
// checked under the save's locks (with the notice that says why and the field the entry
// goes back to).
class SaveResult {
public:
    // The kinds of the records' outcome.
    using Kind = db::SaveOutcome::Kind;

    static SaveResult saved(qint32 number = 0) { return SaveResult(Kind::Saved, number); }
    static SaveResult notFound() { return SaveResult(Kind::NotFound, 0); }
    // Saved when the document was found, else NotFound.
    static SaveResult savedIf(bool found, qint32 number = 0) { return found ? saved(number) : notFound(); }
    static SaveResult refused(Notice why, QWidget* field = nullptr) {
        SaveResult result(Kind::Refused, 0);
        result.notice_ = std::move(why);
        result.field_ = field;
        return result;
    }
    // The records' outcome as the window tells it: a refusal's field found by its name
    // under the window (or in `told.fields`), its text told as `told.refusal` says (whose
    // own text stands for a refusal the records give no text, one for the area's reason).
    static SaveResult from(const db::SaveOutcome& outcome, const QWidget& window, const Telling& told = {});
    // The result told with this notice (a saved document's own message).
    SaveResult toldAs(Notice notice) && {
        notice_ = std::move(notice);
        return std::move(*this);
    }

    Kind kind() const { return kind_; }
    bool isSaved() const { return kind_ == Kind::Saved; }
    qint32 number() const { return number_; }
    const std::optional<Notice>& notice() const { return notice_; }
    QWidget* field() const { return field_; }

private:
    SaveResult(Kind kind, qint32 number) : kind_(kind), number_(number) {}

    Kind kind_;
    qint32 number_;
    std::optional<Notice> notice_;
    QPointer<QWidget> field_;
};

// The mode of a document form: a new document entered, or a saved one shown.
enum class DocumentMode { Add, Change };

// Tells a notice as a window tells it: under the login's message title or the window's
// caption, with its icon.
void tellNotice(const QWidget& window, const Notice& notice);

// Tells a result that is not a save: not found (with the text given), or refused (its
// notice, and the entry goes back to its field). Returns true when it told one.
bool tellUnsaved(const QWidget& window, const SaveResult& result,
                 const QString& notFoundText = QStringLiteral("Record not found"));
// The same, not found told as the notice says.
bool tellUnsaved(const QWidget& window, const SaveResult& result, const Notice& notFound);

// The one way a window saves what it holds, whatever it is built on: its fields are
// checked first (a field that holds what cannot be stored is told and takes the focus),
// then the save (a records function, which opens and commits its own transaction) runs
// under the window's error handling, a failure logged and told as "UnHandled Error
// Occured"; a fault of the database's surroundings (the disk full, the database
// read-only, the server gone) is told in words, nothing saved, and not logged. A refusal thrown from the save (db::SaveRefused, the transaction rolled back)
// is its result, its field found under the window; so is the database's refusal of a
// constraint, told in the window's words (runtime::constraintRefusalText). A result that is not a save is told
// here, as `told` says. Empty when nothing was saved because of a field or a failure;
// else the save's result (told already unless saved).
std::optional<SaveResult> runSave(ui::Form& form, const QString& formName, const QString& procedureName,
                                  const std::function<SaveResult()>& save, const Telling& told = {});
// The same for a save that answers the records' outcome, told as `told` says.
std::optional<SaveResult> runSave(ui::Form& form, const QString& formName, const QString& procedureName,
                                  const std::function<db::SaveOutcome()>& save, const Telling& told = {});
// The same for a save that may stop before it saves (a check of its own failed and was
// told, a question answered No): empty then, as after a failure.
std::optional<SaveResult> runStoppableSave(ui::Form& form, const QString& formName, const QString& procedureName,
                                           const std::function<std::optional<SaveResult>()>& save,
                                           const Telling& told = {});

}  // namespace tervian::masters
