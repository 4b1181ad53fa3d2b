#pragma once

#include "shared/masters/RecordsOutcome.h"
#include "shared/masters/SaveResult.h"

#include <QList>

namespace tervian::masters {

// The records outcome as the window's save result: a refusal told with its text as
// `told` says (title and icon), its entry the field of `entries` at that number (none
// when out of range); not found as `notFound` says when given, else as tellUnsaved tells
// it; a save as a save.
inline SaveResult toldAs(const RecordsOutcome& outcome, Notice told = {}, const QList<QWidget*>& entries = {},
                         const std::optional<Notice>& notFound = std::nullopt) {
    switch (outcome.kind()) {
    case RecordsOutcome::Kind::Saved:
        return SaveResult::saved(outcome.number());
    case RecordsOutcome::Kind::NotFound:
        return notFound ? SaveResult::refused(*notFound) : SaveResult::notFound();
    case RecordsOutcome::Kind::Refused:
        break;
    }
    told.text = outcome.text();
    QWidget* field = outcome.entry() >= 0 && outcome.entry() < entries.size() ? entries.at(outcome.entry()) : nullptr;
    return SaveResult::refused(std::move(told), field);
}

}  // namespace tervian::masters
