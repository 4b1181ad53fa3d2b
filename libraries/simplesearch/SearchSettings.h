#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace tervian::db {
class Database;
}

namespace tervian::simplesearch {

// What one wizard object was told for its next search, and what the last search gave.
struct SearchSettings {
    db::Database* connection = nullptr;
    QString query;
    QVariantList queryValues;  // bound to the query's "?" placeholders, in order
    qint16 defaultSearchColumn = 0;
    qint16 defaultSortColumn = 0;
    bool instantSearch = false;
    QString orderClause;  // " Asc ", " Desc ", or empty (ascending)
    std::optional<QStringList> hideList;
    std::optional<QStringList> resizeColumns;
    std::optional<QStringList> resizeWidths;
    std::optional<QStringList> criteria;
    QString title;
    int maxRows = 0;
    bool queryHasWhere = false;

    bool returnStatus = false;
    QStringList returnValue;

    // Forgets everything a search was told; the connection and the result stay.
    void forgetSearch();
};

// The list rule: a blank text leaves the list as it was; otherwise the text is split at
// every comma into untrimmed items (blank items count).
void setList(std::optional<QStringList>& list, const QString& text);

// True when the statement has a WHERE of its own, outside parentheses, literals and
// quoted names (a WHERE inside a subquery does not count).
bool hasOwnWhere(const QString& sql);


}  // namespace tervian::simplesearch
