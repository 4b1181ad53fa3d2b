#pragma once

#include <QString>
#include <QtGlobal>

namespace tervian::masters {

// What a save of the records code came to, without a widget: saved (with the number a new
// record was saved under), not found (the record is no longer there), or refused by a rule
// checked inside the save's transaction, with the text its window tells and the entry it
// goes back to (a number of the window's own list of entries; -1 none). Records code shows
// nothing: the window tells the outcome (masters::toldAs, RecordsOutcomeTold.h).
class RecordsOutcome {
public:
    enum class Kind { Saved, NotFound, Refused };

    static RecordsOutcome saved(qint32 number = 0) { return RecordsOutcome(Kind::Saved, number, {}, -1); }
    static RecordsOutcome notFound() { return RecordsOutcome(Kind::NotFound, 0, {}, -1); }
    static RecordsOutcome savedIf(bool found, qint32 number = 0) { return found ? saved(number) : notFound(); }
    static RecordsOutcome refused(QString text, int entry = -1) {
        return RecordsOutcome(Kind::Refused, 0, std::move(text), entry);
    }

    Kind kind() const { return kind_; }
    bool isSaved() const { return kind_ == Kind::Saved; }
    qint32 number() const { return number_; }
    const QString& text() const { return text_; }
    int entry() const { return entry_; }

private:
    RecordsOutcome(Kind kind, qint32 number, QString text, int entry)
        : kind_(kind), number_(number), text_(std::move(text)), entry_(entry) {}

    Kind kind_;
    qint32 number_;
    QString text_;
    int entry_;
};

}  // namespace tervian::masters
