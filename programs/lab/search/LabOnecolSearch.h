#pragma once

// The laboratory forms' one-column search: the program's one-column search settings and
// result (shared with the general search), plus the laboratory's extra clause, applied
// whatever IsMulticondition says.

#include "platform/db/Database.h"
#include "shared/masters/OnecolSearch.h"


namespace tervian::lab {

// The extra clause of the laboratory search: conditions from code beginning with
// "and", each value a "?" placeholder bound from values in order, and an ordering of
// columns from code. Kept from one search to the next until a pick empties it.
struct LabSearchCondition {
    QString condition;
    QVariantList values;
    QString orderBy;
};
LabSearchCondition& labSearchCondition();

// The list statement: the return and search fields of the rows whose search field
// begins, case-blind, with the search text (every character standing for itself), the
// extra clause, then its ordering, or the search field's when it gives none, the return
// field last (the window reads the list in pages). Throws
// AppError when a field, the table or a piece of the clause is not usable.
db::Condition labOnecolStatement(const runtime::SearchSettings& settings, const LabSearchCondition& extra);

class LabclsOnecolSearch : public masters::clsOnecolSearch {
public:
    // The laboratory's extra clause (see LabSearchCondition).
    void wherecondtion(const QString& condition, const QVariantList& values = {}, const QString& orderBy = {});
    // Checks the settings (telling the user what is missing) and shows frmLabSearch.
    void Execute();
};

// The laboratory search as a look-up field's search: the picked code, or no value when
// the search ended without a pick.
std::optional<QString> labOneColumnLookup(const ui::LookupSpec& spec, const QString& typed);

// The names, texts and statement of the laboratory's search window (frmLabSearch).
masters::SearchWindowConfig labSearchWindow();

// The laboratory search window: the one-column search window with the laboratory's
// texts and its statement.
class frmLabSearch : public masters::frmSearch {
    Q_OBJECT
public:
    explicit frmLabSearch(QWidget* parent = nullptr);
};

}  // namespace tervian::lab
