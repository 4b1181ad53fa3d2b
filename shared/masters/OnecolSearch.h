#pragma once

#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "kit/forms/LookupField.h"
#include "runtime/SearchSettings.h"

#include <functional>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace tervian::masters {

// What the one-column search keeps beside the shared search settings: whether the
// extra condition applies and the result of the last search. One set per program.
struct OnecolSearchState {
    bool isMulticondition = false;
    bool returnStatus = false;  // true when the last search ended with a pick
    QString returnValue;        // the picked row's return field, "0" without a pick
};
OnecolSearchState& onecolSearchState();

// Rows the search list fetches at a time; it fetches the next ones as it scrolls.
constexpr int OnecolSearchPageRows = 200;

// The list statement of the one-column search and its values: the return and search
// fields of the rows whose search field, in capitals, begins with the search text in
// capitals, then the extra condition when it applies, then the group-by columns,
// ordered by the search field in capitals and then by both columns, so that pages of
// it never repeat or skip a row.
// Throws AppError when a field or group-by column is not a (qualified) name, when a
// piece of code's text would end the statement or open a comment, or when the
// condition's placeholders and values do not pair up.
db::Condition onecolSearchStatement(const db::Database& db, const runtime::SearchSettings& settings,
                                    bool withCondition);

// Picks one row of a table by the first letters of one column. The setters write the
// program's shared search settings; the object itself keeps nothing.
class clsOnecolSearch {
public:
    // Accepted and not kept: the search always runs on the program's connection.
    void ConnectionString(db::Database& connection);
    void IsMulticondition(bool value);
    // Extra condition from code, beginning with " and"; every value in it is a "?"
    // placeholder whose value is given, in order, in values.
    void MulticonditionValue(const QString& condition, const QVariantList& values = {});
    void SearchValue(const QString& value);
    void Returnfield(const QString& field);
    void SearchField(const QString& field);
    void Tablename(const QString& table);

    // True when the last search ended with a pick.
    bool picked() const;
    // The same as the search has always said it: "True" or "False".
    QString ReturnStatus() const;
    // The picked row's return field as text; "0" without a pick.
    QString Returnvalue() const;

    // Checks the settings (telling the user what is missing) and shows the search
    // window modally.
    void Execute();

protected:
    // True when every setting the search needs is given; else tells what is missing.
    bool Validate_Parameters();
};

// The one-column search as a look-up field's search: the row's table, its searched
// and returned columns, starting from the typed text. The picked code, or no value when
// the search ended without a pick.
std::optional<QString> oneColumnLookup(const ui::LookupSpec& spec, const QString& typed);

// The area look-up of an address (name box txtArea, search button cmdArea, the quick-add
// button as the window names it, the area master): a pick reads back the area with its
// city, the city's telephone code, the pincode and the state, in that order after the
// code and name; a missing city or state leaves them empty.
ui::LookupSpec areaLookup(const QString& addButton);

// Writes the city, telephone code, pincode and state of a row areaLookup read.
void showPickedArea(const QVariantList& row, QLineEdit& city, QLineEdit& telephoneCode, QLineEdit& pincode,
                    QLineEdit& state);

// What a program's own one-column search window differs in: its name and texts, the
// statement it lists, and what a pick clears beside setting the result. Left empty,
// the statement and the pick are the general search's.
struct SearchWindowConfig {
    QString formName = QStringLiteral("frmSearch");
    QString caption = QStringLiteral("Search Details");
    QString headerColour = QStringLiteral("rgb(0, 0, 160)");
    QString tooltip = QStringLiteral("Enter Search Value");
    std::function<db::Condition()> statement;  // ordered by a unique key last: it is read in pages
    std::function<void()> afterPick;
    // The headings of the columns the list shows after the hidden return field, one for
    // each further column of the statement, the searched name first: the name alone
    // unless given. A list of several columns is wide enough for a whole name beside a
    // number, sizes the columns after the name to what they show and gives the name the
    // rest; every cell has its whole text as its tip.
    QStringList headers = {QStringLiteral("Name")};
    int searchLength = 30;  // characters the search box takes
};

// The search window: a text box and the list of rows beginning with its text.
class frmSearch : public ui::Form {
    Q_OBJECT
public:
    // Shown in place of an empty list: for the text typed, or for a list with no entries.
    static inline const QString NothingMatches = QStringLiteral(
        "Nothing matches the text typed. Type less of it, or press Esc and add the entry in its master.");
    static inline const QString NothingListed = QStringLiteral("The list is empty.");

    explicit frmSearch(QWidget* parent = nullptr);
    explicit frmSearch(SearchWindowConfig config, QWidget* parent = nullptr);

    bool previewKey(QKeyEvent* event) override;

private:
    void Form_Load();
    void fnLoad();
    void txtSearch_Change();
    void lstSearch_DblClick(QTreeWidgetItem* item);
    void pick();
    bool moveToList();

    QLabel* lblSearch_ = nullptr;
    QLineEdit* txtSearch_ = nullptr;
    QTreeWidget* lstSearch_ = nullptr;
    QLabel* lblNothing_ = nullptr;  // in place of the list while nothing matches
    // Adds the next page of the list's statement; false when it failed.
    bool fetchMore();

    SearchWindowConfig config_;
    QString firstValue_;  // the return field of the list's first row
    db::Condition statement_;  // the statement the list shows
    bool more_ = false;        // rows of it wait beyond those listed
};

}  // namespace tervian::masters
