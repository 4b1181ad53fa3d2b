#pragma once

#include "libraries/simplesearch/SimpleSearchExport.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>

namespace tervian::db {
class Database;
}

namespace tervian::simplesearch {

struct SearchSettings;

// The version of the search wizard library.
TERVIAN_SIMPLESEARCH_EXPORT QString libraryVersion();

// Sort order of the wizard's list.
enum Orderby : qint16 {
    Desc = 0,
    Asc = 1,
};

// The search wizard: shows a modal list over a query that code gives, lets the user
// narrow it by the first letters of one of the offered columns, and hands back the
// leading columns of the row the user accepts.
//
//   clsSimpleSearch search;
//   search.ConnectionString(dbConn());
//   search.SearchQuery("SELECT Patientcode, Patientname FROM Gen_Patient WHERE Activeflag = 1");
//   search.LoadCriteria(" Patientcode, Patientname ");
//   search.DefaultSearchColNo(2);
//   search.SearchTitle("Patient Search Wizard");
//   search.Execute();
//   if (search.Returnstatus()) code = search.Returnvalue(1);
//
// The query and the column expressions are code's text; what the user types is only
// ever a bound value. Every search starts clean: after Execute the object forgets what
// it was told (query, columns, hidden columns, widths, title, order) and keeps only the
// connection and the result, so nothing of one search reaches the next.
class TERVIAN_SIMPLESEARCH_EXPORT clsSimpleSearch {
public:
    clsSimpleSearch();
    ~clsSimpleSearch();
    clsSimpleSearch(const clsSimpleSearch&) = delete;
    clsSimpleSearch& operator=(const clsSimpleSearch&) = delete;

    // The connection the search runs on; the caller keeps it open and alive while the
    // object is in use. The wizard never opens or closes it.
    void ConnectionString(db::Database& connection);
    // A complete SELECT without ORDER BY (and without a row limit: see MaxRows); the
    // wizard appends its condition and its ordering.
    void SearchQuery(const QString& query);
    // The same with values for the query's "?" placeholders, bound in order (what the
    // user typed before the search, such as a name's first letters). The placeholders
    // stand before any GROUP BY or HAVING of the query.
    void SearchQuery(const QString& query, const QVariantList& values);
    // Which of the LoadCriteria columns the list opens sorted by, from 1; 0 is the first.
    void DefaultSearchColNo(qint16 column);
    // Kept for callers that give it; the list is always sorted by the search column.
    void DefaultSortColNo(qint16 column);
    // Whether the list follows every change of the search text.
    void InstantSearch(bool on);
    // Asc (1) sorts ascending, any other value descending.
    void Order(int order);
    // Result columns to hide, from 1, separated by commas: "4,5".
    void HideColumnNo(const QString& columns);
    // Result columns to give a width, from 1: "1,2,3"; the widths in ResizeColumnSize.
    void ResizeColumnNo(const QString& columns);
    // Widths, in characters of the grid's font, for ResizeColumnNo: "10,15,12".
    void ResizeColumnSize(const QString& sizes);
    // The column expressions the user may search in, separated by commas, in the order
    // offered; blank items count (they make more result columns come back).
    void LoadCriteria(const QString& columns);
    // The heading shown above the search row.
    void SearchTitle(const QString& title);
    // The most rows the list shows for one search (0: no limit of its own); the list
    // fetches them a page at a time.
    void MaxRows(int rows);

    // True when the user accepted a row in the last search.
    bool Returnstatus() const;
    // The accepted row: element 0 empty, then the texts of the result's first n columns,
    // n being the number of LoadCriteria items. Empty when nothing was accepted.
    QStringList Returnvalue() const;
    // Column i (from 1) of the accepted row; empty when there is none.
    QString Returnvalue(int column) const;

    // Checks the settings (telling the user what is missing) and shows the wizard
    // modally. Throws DbError (not open) when no connection was ever given.
    void Execute();

private:
    bool Validate_Parameters();

    std::unique_ptr<SearchSettings> d;
};

}  // namespace tervian::simplesearch
