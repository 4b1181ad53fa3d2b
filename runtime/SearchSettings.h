#pragma once

#include <QString>
#include <QVariantList>

namespace tervian::runtime {

// The program's one set of one-column search settings: written by the one-column
// search object's setters (and, for the group-by columns, by forms), read by the
// search window and by CheckEntry_Exist. Every text here comes from code except
// searchText, which is only ever bound as a value.
struct SearchSettings {
    QString returnField;     // the column returned (first column selected)
    QString searchField;     // the column the typed text is matched against (second column)
    QString table;           // a table, or a join of tables with its conditions
    QString searchText;      // the text the search field must begin with (bound)
    QString extraCondition;  // appended after the match, begins with "and"; "?" placeholders only
    QVariantList extraValues;  // the values of extraCondition's placeholders, in order
    QString groupBy;         // group-by columns of the search list, empty when none

    // Empties every setting.
    void clear() { *this = SearchSettings{}; }
};

// The program-wide search settings.
SearchSettings& searchSettings();

}  // namespace tervian::runtime
