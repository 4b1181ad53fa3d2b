/*
 * Collects what a caller sets for one search, checks it and runs the modal search window over it.
 * The setters write into a shared SearchSettings, which Execute validates and hands to the window
 * by reference; the accepted row is read back from that same object. A small scanner also works
 * out whether the query has a top-level WHERE. Execute needs a connection set beforehand, and it
 * wipes the other inputs on every exit, so they must be given again for each search.
 */
#include "libraries/simplesearch/SimpleSearch.h"

#include "platform/ui/TextNumbers.h"

#include "libraries/simplesearch/FrmSearch.h"
#include "libraries/simplesearch/SearchSettings.h"
#include "platform/db/Database.h"
#include "platform/ui/Messages.h"
#include "platform/ui/Modal.h"

namespace tervian::simplesearch {

QString libraryVersion() { return QStringLiteral("1.0"); }

// ---- settings ----

void SearchSettings::forgetSearch() {
    // Starting from a default object means a field added to SearchSettings is forgotten too,
    // unless it is copied across here.
    SearchSettings fresh;
    fresh.connection = connection;
    fresh.returnStatus = returnStatus;
    fresh.returnValue = returnValue;
    *this = std::move(fresh);
}

void setList(std::optional<QStringList>& list, const QString& text) {
    if (text.trimmed().isEmpty())
        return;
    // Blank items keep their place: "Lastname,,MobileNo" gives three items, the middle one empty.
    QStringList items = (text + QLatin1Char(',')).split(QLatin1Char(','));
    items.removeLast();  // the element after the appended comma
    list = items;
}


namespace {

struct Word {
    QString text;  // in capitals
    qsizetype at;
};

// The words of a statement that stand outside parentheses, literals and quoted names.
QList<Word> outerWords(const QString& sql) {
    QList<Word> words;
    const auto isWordChar = [](QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_'); };
    int depth = 0;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        // A quote that is never closed runs to the end of the text, so no word after it is
        // reported.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A doubled quote stays inside the literal or name.
            for (++i; i < sql.size(); ++i) {
                if (sql.at(i) == c) {
                    if (i + 1 < sql.size() && sql.at(i + 1) == c)
                        ++i;
                    else
                        break;
                }
            }
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            // Held at zero so that a stray closing parenthesis can't push the depth negative,
            // which would hide the outer words that follow.
            depth = qMax(0, depth - 1);
        } else if (isWordChar(c)) {
            // The scan stops on the word's last character, and the outer loop's increment then
            // steps past it.
            const qsizetype start = i;
            while (i + 1 < sql.size() && isWordChar(sql.at(i + 1)))
                ++i;
            if (depth == 0)
                words.append({sql.mid(start, i - start + 1).toUpper(), start});
        }
    }
    return words;
}

}  // namespace

// Compares whole words, so a column such as where_code doesn't count, and "FROM (SELECT 1 WHERE x)
// p" gives false.
bool hasOwnWhere(const QString& sql) {
    for (const Word& word : outerWords(sql))
        if (word.text == QLatin1String("WHERE"))
            return true;
    return false;
}

// ---- clsSimpleSearch ----

clsSimpleSearch::clsSimpleSearch() : d(std::make_unique<SearchSettings>()) {}
// Defined here because unique_ptr needs the complete SearchSettings to delete it.
clsSimpleSearch::~clsSimpleSearch() = default;

void clsSimpleSearch::ConnectionString(db::Database& connection) { d->connection = &connection; }
void clsSimpleSearch::SearchQuery(const QString& query) {
    d->query = query;
    // Values left from an earlier call would otherwise be bound to a query that has no
    // placeholders for them.
    d->queryValues.clear();
}
void clsSimpleSearch::SearchQuery(const QString& query, const QVariantList& values) {
    d->query = query;
    d->queryValues = values;
}
void clsSimpleSearch::DefaultSearchColNo(qint16 column) { d->defaultSearchColumn = column; }
void clsSimpleSearch::DefaultSortColNo(qint16 column) { d->defaultSortColumn = column; }
void clsSimpleSearch::InstantSearch(bool on) { d->instantSearch = on; }
void clsSimpleSearch::Order(int order) {
    d->orderClause = order == Asc ? QStringLiteral(" Asc ") : QStringLiteral(" Desc ");
}
void clsSimpleSearch::HideColumnNo(const QString& columns) { setList(d->hideList, columns); }
void clsSimpleSearch::ResizeColumnNo(const QString& columns) { setList(d->resizeColumns, columns); }
void clsSimpleSearch::ResizeColumnSize(const QString& sizes) { setList(d->resizeWidths, sizes); }
void clsSimpleSearch::LoadCriteria(const QString& columns) { setList(d->criteria, columns); }
void clsSimpleSearch::SearchTitle(const QString& title) { d->title = title; }
void clsSimpleSearch::MaxRows(int rows) { d->maxRows = qMax(0, rows); }

bool clsSimpleSearch::Returnstatus() const { return d->returnStatus; }
QStringList clsSimpleSearch::Returnvalue() const { return d->returnValue; }
// An index outside the list gives an empty string.
QString clsSimpleSearch::Returnvalue(int column) const { return d->returnValue.value(column); }

bool clsSimpleSearch::Validate_Parameters() {
    QString missing;
    // Dereferences the connection, so Execute rules out null first.
    if (!d->connection->isOpen())
        missing = QStringLiteral(" Connection parameter is missing");
    else if (d->query.trimmed().isEmpty())
        missing = QStringLiteral(" Sql query parameter is missing");
    else if (d->resizeColumns.has_value() != d->resizeWidths.has_value()
             || (d->resizeColumns && d->resizeColumns->size() != d->resizeWidths->size()))
        missing = QStringLiteral(" Number of resize colunms and number of resize columns size mismatch");
    if (!missing.isEmpty()) {
        ui::Messages::show(missing, QStringLiteral("Search"), ui::Messages::Icon::Information);
        return false;
    }
    d->queryHasWhere = hasOwnWhere(d->query);
    return true;
}

void clsSimpleSearch::Execute() {
    // Whatever happens, the next search starts from nothing but the connection.
    struct Forget {
        SearchSettings& s;
        ~Forget() { s.forgetSearch(); }
    } forget{*d};

    // Cleared before any check, so a refused or throwing search can't leave the previous row
    // looking accepted.
    d->returnStatus = false;
    d->returnValue.clear();
    if (!d->connection)
        throw db::DbError::notOpen();
    if (!Validate_Parameters())
        return;
    // Declared after the guard, so the window is destroyed before the settings it was given are
    // reset.
    FrmSearch dialog(*d);
    ui::Modal::exec(dialog);
}

}  // namespace tervian::simplesearch
