#pragma once

#include <QString>
#include <initializer_list>
#include <optional>
#include <utility>

class QWidget;

namespace tervian::db {
class Database;
}

namespace tervian::ui {

// The length a text column of the database holds at the most, in characters, as the
// engine enforces it (PostgreSQL's catalogue; on SQLite the length checks its schema
// upgrade made from the declared lengths); nothing for a column of no declared length or
// none at all. The lengths of all tables are read at the first question of a connection
// and kept for it.
std::optional<int> textColumnLength(const db::Database& db, const QString& table, const QString& column);
// True for a text column of the table, of a declared length or none.
bool isTextColumn(const db::Database& db, const QString& table, const QString& column);

// Ties a text box (single-line, an editable list's, or of several lines, plain or rich) to
// the column it is stored in: it takes no more characters than the column holds, typed or
// pasted (a shorter limit the window set stays). The box is marked with its column
// (boundColumn), also for a column of no declared length, which sets no limit. Nothing
// changes while no connection is open. The save's refusal of a longer text at its field
// (Form::refuseLongerThan, which finds the box by its column) stays behind it for text put
// there by code.
void limitToColumn(QWidget& box, const QString& table, const QString& column);
// The same for boxes stored in columns of one table: {box, column} pairs.
void limitToColumns(const QString& table, std::initializer_list<std::pair<QWidget*, const char*>> boxes);

// Ties every text box under the root whose name, without its control prefix ("txt",
// "rtb", "cbo"), is a text column of the table: the masters' and documents' boxes,
// named after the columns they store. Boxes tied already keep their column.
void limitToColumnsByName(QWidget& root, const QString& table);

// "Table.Column" of the column a box is tied to, empty for none.
QString boundColumn(const QWidget& box);

// Marks text boxes whose text no save of their window stores in a text column (a search,
// a filter, a name shown beside its code, a number or a password worked before storing):
// the walk over the windows' boxes asks every other box of a saving window to be tied.
void markNotStored(std::initializer_list<QWidget*> boxes);
// True for a box marked so.
bool isMarkedNotStored(const QWidget& box);

// The limit a tied box applies (its maxLength, or the limit of a box of several lines);
// 0 for none.
int boxLimit(const QWidget& box);

}  // namespace tervian::ui
