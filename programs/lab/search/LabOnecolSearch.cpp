/*
 * A one-column search runs here from settings shared by the whole program, with an extra clause
 * held in a single static object. A caller fills the settings and the clause, then Execute checks
 * them and opens the window, whose statement is built from both when the window asks for it. Names
 * and clause text become part of the SQL only after a check, while values are bound to
 * placeholders.
 */
#include "programs/lab/search/LabOnecolSearch.h"

#include "platform/db/Dialect.h"
#include "platform/ui/Modal.h"
#include "programs/lab/search/LabPickDialogs.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"


namespace tervian::lab {

using masters::onecolSearchState;
using runtime::AppError;
using runtime::searchSettings;

namespace {

AppError unusable(const QString& what) {
    return AppError(AppError::InvalidCall, QStringLiteral("The search %1 is not usable.").arg(what));
}

// True for an ordering written in code: column references, each optionally followed by
// ASC or DESC, separated by commas.
bool isOrdering(const QString& text) {
    // For "Name DESC, Code" the parts reduce to Name and Code and pass if both are column
    // references; "Name DESC x" keeps three words and is refused.
    for (const QString& part : text.split(QLatin1Char(','))) {
        QStringList words = part.simplified().split(QLatin1Char(' '));
        if (words.size() == 2 && (words[1].compare(QLatin1String("ASC"), Qt::CaseInsensitive) == 0
                                  || words[1].compare(QLatin1String("DESC"), Qt::CaseInsensitive) == 0))
            words.removeLast();
        if (words.size() != 1 || !db::Dialect::isColumnReference(words[0]))
            return false;
    }
    return true;
}

}  // namespace

LabSearchCondition& labSearchCondition() {
    static LabSearchCondition condition;
    return condition;
}

db::Condition labOnecolStatement(const runtime::SearchSettings& settings, const LabSearchCondition& extra) {
    const QString returnField = settings.returnField.trimmed();
    const QString searchField = settings.searchField.trimmed();
    if (!db::Dialect::isColumnReference(returnField) || !db::Dialect::isColumnReference(searchField))
        throw unusable(QStringLiteral("field"));
    const QString table = settings.table.trimmed();
    if (table.isEmpty() || !db::Dialect::isSingleClause(table))
        throw unusable(QStringLiteral("table"));

    // The search text's own values come first in the list, so the extra values must be appended
    // after them to match the order of the placeholders.
    db::Condition statement = beginsWith(searchField, settings.searchText);
    // The four texts go into one arg call, which does not look for markers again inside text it
    // has just inserted.
    statement.sql = QStringLiteral("SELECT %1, %2 FROM %3 WHERE %4").arg(returnField, searchField, table, statement.sql);
    const QString condition = extra.condition.trimmed();
    if (!condition.isEmpty()) {
        // The count takes in each question mark of the text, even one inside a quoted literal, so
        // such a literal would make the numbers differ and the clause be refused.
        if (!db::Dialect::isSingleClause(condition) || condition.count(QLatin1Char('?')) != extra.values.size())
            throw unusable(QStringLiteral("condition"));
        statement.sql += QLatin1Char(' ') + condition;
        statement.values += extra.values;
    }
    const QString order = extra.orderBy.trimmed();
    if (!order.isEmpty() && !isOrdering(order))
        throw unusable(QStringLiteral("ordering"));
    // The return field ends both orderings to separate rows with equal search text; otherwise a
    // row could move between pages.
    statement.sql += QStringLiteral(" ORDER BY ")
                     + (order.isEmpty() ? QStringLiteral("%1, %2, %3").arg(db::Dialect::caseKey(searchField), searchField,
                                                                          returnField)
                                        : QStringLiteral("%1, %2").arg(order, returnField));
    return statement;
}

// ---- LabclsOnecolSearch ----

void LabclsOnecolSearch::wherecondtion(const QString& condition, const QVariantList& values, const QString& orderBy) {
    labSearchCondition() = {condition, values, orderBy};
}

void LabclsOnecolSearch::Execute() {
    if (!Validate_Parameters()) {
        // The status is shared, so it is reset here to keep an earlier search's success from being
        // read as this one's.
        onecolSearchState().returnStatus = false;
        return;
    }
    frmLabSearch dialog;
    ui::Modal::exec(dialog);
}

std::optional<QString> labOneColumnLookup(const ui::LookupSpec& spec, const QString& typed) {
    LabclsOnecolSearch search;
    search.ConnectionString(runtime::dbConn());
    search.Returnfield(spec.codeColumn);
    search.SearchField(spec.searchColumn);
    search.Tablename(spec.table);
    search.SearchValue(typed);
    // An empty clause replaces whatever a search that ended without a pick left behind.
    search.wherecondtion(QString());
    search.Execute();
    if (!search.picked())
        return std::nullopt;
    return search.Returnvalue();
}

// ---- frmLabSearch ----

masters::SearchWindowConfig labSearchWindow() {
    masters::SearchWindowConfig config;
    config.formName = QStringLiteral("frmLabSearch");
    config.caption = QStringLiteral("Search details");
    config.headerColour = QStringLiteral("rgb(23, 100, 136)");
    config.tooltip = QStringLiteral("Enter the Name to Search");
    config.statement = [] { return labOnecolStatement(searchSettings(), labSearchCondition()); };
    config.afterPick = [] { labSearchCondition() = {}; };
    return config;
}

frmLabSearch::frmLabSearch(QWidget* parent) : masters::frmSearch(labSearchWindow(), parent) {}

}  // namespace tervian::lab
