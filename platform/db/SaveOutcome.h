#pragma once

#include <QString>
#include <QtGlobal>
#include <stdexcept>
#include <type_traits>

namespace tervian::db {

// What a save, change or delete of records code came to, without a widget: saved (with
// the number a new record was saved under), not found (the record is no longer there), or
// refused by a rule checked inside the save's transaction, with the text the user is told
// and the entry it goes back to, named by the object name of the window's control that
// holds it (empty: none). A refusal may also carry the area's own reason, where the window
// chooses the text (a master's configured messages). Records code shows nothing: the
// window tells the outcome (masters::SaveResult::from).
class SaveOutcome {
public:
    enum class Kind { Saved, NotFound, Refused };

    static SaveOutcome saved(qint32 number = 0) { return SaveOutcome(Kind::Saved, number); }
    static SaveOutcome notFound() { return SaveOutcome(Kind::NotFound, 0); }
    // Saved when the record was found, else NotFound.
    static SaveOutcome savedIf(bool found, qint32 number = 0) { return found ? saved(number) : notFound(); }
    static SaveOutcome refused(QString text, QString field = {}) {
        SaveOutcome outcome(Kind::Refused, 0);
        outcome.text_ = std::move(text);
        outcome.field_ = std::move(field);
        return outcome;
    }
    // Refused for the area's own reason (an enumeration), its text chosen by the window.
    template <typename Reason>
        requires std::is_enum_v<Reason>
    static SaveOutcome refusedFor(Reason reason, QString field = {}) {
        SaveOutcome outcome = refused({}, std::move(field));
        outcome.reason_ = static_cast<int>(reason);
        return outcome;
    }

    Kind kind() const { return kind_; }
    bool isSaved() const { return kind_ == Kind::Saved; }
    qint32 number() const { return number_; }
    const QString& text() const { return text_; }
    const QString& field() const { return field_; }
    template <typename Reason>
        requires std::is_enum_v<Reason>
    Reason reason() const {
        return static_cast<Reason>(reason_);
    }

private:
    SaveOutcome(Kind kind, qint32 number) : kind_(kind), number_(number) {}

    Kind kind_;
    qint32 number_;
    QString text_;
    QString field_;
    int reason_ = 0;
};

// A refusal carried out of a save from however deep in its transaction: the transaction's
// guard rolls the whole back as it passes, and whoever runs the save answers it as its
// outcome (masters::runSave does; db::answerRefusal for records code and tests).
class SaveRefused : public std::runtime_error {
public:
    explicit SaveRefused(const QString& text, const QString& field = {})
        : std::runtime_error(text.toStdString()), text_(text), field_(field) {}
    const QString& text() const { return text_; }
    const QString& field() const { return field_; }
    SaveOutcome outcome() const { return SaveOutcome::refused(text_, field_); }

private:
    QString text_;
    QString field_;
};

// Runs a save (answering a SaveOutcome) and answers what it came to: a refusal it throws
// is its outcome.
template <typename Save>
SaveOutcome answerRefusal(Save&& save) {
    try {
        return save();
    } catch (const SaveRefused& refused) {
        return refused.outcome();
    }
}

}  // namespace tervian::db
