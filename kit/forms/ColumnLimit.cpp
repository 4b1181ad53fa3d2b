/*
 * Holds the text boxes of a form to the lengths of the database columns they are tied to. The
 * lengths come from the connection's own catalogue on first use and stay cached under that
 * connection, so a column altered later keeps its old length here. Tying a box looks its column up
 * in that cache, tightens the box's limit and records the column and its length as properties on
 * the box, where later calls find them. Tying by name passes over boxes that are already tied, so
 * explicit ties must come first.
 */
#include "kit/forms/ColumnLimit.h"

#include "platform/db/Database.h"
#include "platform/ui/Form.h"
#include "platform/ui/PasteBound.h"
#include "runtime/LoginContext.h"

#include <QComboBox>
#include <QHash>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTextCursor>
#include <QTextEdit>
#include <QVariant>

namespace tervian::ui {

namespace {

constexpr const char* ColumnProperty = StoredColumnProperty;
constexpr const char* LimitProperty = LineBoxLimitProperty;
constexpr char NotStoredProperty[] = "tervianNotStored";

using Lengths = QHash<QString, int>;  // "table.column" in small letters

// Lower case on writing and on lookup makes Phtr_Sales.BillDate and phtr_sales.billdate one entry,
// however the catalogue or a form spells them.
QString key(const QString& table, const QString& column) {
    return (table + QLatin1Char('.') + column).toLower();
}

// Every text column, its length 0 where none is declared (a TEXT).
Lengths readLengths(const db::Database& db) {
    Lengths lengths;
    // A column of another type gets no entry at all. That absence, as against a length of 0, is
    // how isTextColumn tells a number or a date from a TEXT.
    if (db.engine() == db::Engine::Postgres) {
        for (QSqlQuery q = db.read(QStringLiteral("SELECT table_name, column_name, COALESCE(character_maximum_length, 0) "
                                                  "FROM information_schema.columns WHERE table_schema = current_schema() "
                                                  "AND data_type IN ('character varying', 'character', 'text')"));
             q.next();)
            lengths.insert(key(q.value(0).toString(), q.value(1).toString()), q.value(2).toInt());
        return lengths;
    }
    // The declared lengths, and over them the lengths the insert checks enforce (a column a
    // schema step widened on PostgreSQL keeps its first type on SQLite).
    static const QRegularExpression declared(
        QStringLiteral("^\\s*(N?VARCHAR|CHARACTER\\s+VARYING|VARYING\\s+CHARACTER|N?CHAR|CHARACTER)\\s*\\(\\s*(\\d+)\\s*\\)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression textual(QStringLiteral("CHAR|CLOB|TEXT"), QRegularExpression::CaseInsensitiveOption);
    for (QSqlQuery q = db.read(QStringLiteral("SELECT m.name, p.name, p.type FROM sqlite_master m, "
                                              "pragma_table_info(m.name) p WHERE m.type = 'table'"));
         q.next();) {
        const QString type = q.value(2).toString();
        // VARCHAR(30) gives 30; TEXT, or a VARCHAR without a length, falls to the second test and
        // gives 0; INTEGER matches neither and is left out.
        if (const QRegularExpressionMatch m = declared.match(type); m.hasMatch())
            lengths.insert(key(q.value(0).toString(), q.value(1).toString()), m.captured(2).toInt());
        else if (textual.match(type).hasMatch())
            lengths.insert(key(q.value(0).toString(), q.value(1).toString()), 0);
    }
    // This pass must follow the one above, because insert replaces the entry: a column declared
    // VARCHAR(20) whose trigger holds length(NEW."Name") > 50 ends at 50. The pattern depends on
    // the exact wording of the triggers, and a column it does not match keeps its declared length.
    static const QRegularExpression enforced(QStringLiteral("length\\(NEW\\.\"((?:[^\"]|\"\")*)\"\\)\\s*>\\s*(\\d+)"));
    for (QSqlQuery q = db.read(QStringLiteral("SELECT tbl_name, sql FROM sqlite_master WHERE type = 'trigger' AND "
                                              "name LIKE 'tervian_length_%_insert'"));
         q.next();)
        for (auto it = enforced.globalMatch(q.value(1).toString()); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            lengths.insert(key(q.value(0).toString(), m.captured(1).replace(QLatin1String("\"\""), QLatin1String("\""))),
                           m.captured(2).toInt());
        }
    return lengths;
}

// The lengths of a connection, read once. A connection is told from one opened later at
// the same place by what it connects to.
const Lengths& lengthsOf(const db::Database& db) {
    // Callers use the returned reference at once. Do not hold it across a call for another
    // connection, since an insert may move the entries.
    static QHash<QString, Lengths> byConnection;
    const QString connection = QStringLiteral("%1|%2|%3|%4|%5")
                                   .arg(reinterpret_cast<quintptr>(&db))
                                   .arg(static_cast<int>(db.engine()))
                                   .arg(db.settings().server, db.settings().database, db.sqliteFile());
    if (const auto it = byConnection.constFind(connection); it != byConnection.cend())
        return *it;
    // When the read throws, nothing is inserted, so the next call tries again.
    return *byConnection.insert(connection, readLengths(db));
}

// A box of several lines (plain or rich) keeps no more than `limit` characters: what goes
// beyond is taken off just before the cursor (what was typed or pasted last), else off the
// end.
template <typename Box>
void limitLines(Box& box, int limit) {
    // Must be asked before the property is set. Only the first call connects the handler; later
    // calls just change the number, which the handler reads afresh at each change of text.
    const bool first = !box.property(LimitProperty).isValid();
    box.setProperty(LimitProperty, limit);
    if (!first)
        return;
    // A paste is cut to the room left before the box lays it out.
    boundPastes(box);
    QObject::connect(&box, &Box::textChanged, &box, [&box] {
        const int most = box.property(LimitProperty).toInt();
        const QString text = box.toPlainText();
        int over = text.size() - most;
        if (most <= 0 || over <= 0)
            return;
        QTextCursor cursor = box.textCursor();
        // With a limit of 10, 12 characters and the cursor at 7, characters 5 and 6 go. With the
        // cursor at 1 there are too few before it, so the last two go instead.
        int from = cursor.position() >= over ? cursor.position() - over : most;
        // Never half of a pair.
        if (from > 0 && from < text.size() && text.at(from).isLowSurrogate()) {
            // The start moves back and the count grows by one, so the end stays put and the text
            // finishes one below the limit.
            --from;
            ++over;
        }
        cursor.setPosition(from);
        cursor.setPosition(std::min<int>(from + over, text.size()), QTextCursor::KeepAnchor);
        // This raises textChanged again; the nested call finds nothing over the limit and returns,
        // so the handler does not loop.
        cursor.removeSelectedText();
        box.setTextCursor(cursor);
    });
}

// A limit only gets tighter: 50 then 30 gives 30, and 30 then 50 stays 30. An unset property reads
// as 0, meaning no limit yet.
template <typename Box>
void limitLinesTo(Box& box, int length) {
    const int set = box.property(LimitProperty).toInt();
    limitLines(box, set > 0 ? std::min(set, length) : length);
}

QLineEdit* lineOf(QWidget& box) {
    if (auto* edit = qobject_cast<QLineEdit*>(&box))
        return edit;
    if (auto* list = qobject_cast<QComboBox*>(&box); list && list->isEditable())
        return list->lineEdit();
    return nullptr;
}

}  // namespace

// Empty both for a TEXT and for a column that is unknown or not text; isTextColumn separates the
// two.
std::optional<int> textColumnLength(const db::Database& db, const QString& table, const QString& column) {
    const Lengths& lengths = lengthsOf(db);
    if (const auto it = lengths.constFind(key(table, column)); it != lengths.cend() && *it > 0)
        return *it;
    return std::nullopt;
}

bool isTextColumn(const db::Database& db, const QString& table, const QString& column) {
    return lengthsOf(db).contains(key(table, column));
}

void limitToColumn(QWidget& box, const QString& table, const QString& column) {
    std::optional<int> length;
    try {
        if (!isTextColumn(runtime::dbConn(), table, column))
            return;
        length = textColumnLength(runtime::dbConn(), table, column);
    } catch (const db::DbError&) {
        return;  // no connection: nothing to read the lengths from
    }
    // A list that is not editable has no line to limit and is left untied.
    QLineEdit* edit = lineOf(box);
    auto* plain = qobject_cast<QPlainTextEdit*>(&box);
    auto* rich = qobject_cast<QTextEdit*>(&box);
    if (!edit && !plain && !rich)
        return;
    // A column of no declared length (a TEXT) holds any text: tied, with no limit.
    const int most = length.value_or(0);
    if (most > 0) {
        if (edit)
            edit->setMaxLength(std::min(edit->maxLength(), most));
        else if (plain)
            limitLinesTo(*plain, most);
        else
            limitLinesTo(*rich, most);
    }
    // The properties go on the box passed in, even when the limit went to a list's inner line. The
    // length is the column's own, which may exceed a tighter limit already on the box.
    box.setProperty(ColumnProperty, table + QLatin1Char('.') + column);
    box.setProperty(StoredColumnLengthProperty, most);
}

void limitToColumns(const QString& table, std::initializer_list<std::pair<QWidget*, const char*>> boxes) {
    for (const auto& [box, column] : boxes)
        if (box)
            limitToColumn(*box, table, QString::fromLatin1(column));
}

void limitToColumnsByName(QWidget& root, const QString& table) {
    if (table.isEmpty())
        return;
    static const QRegularExpression prefix(QStringLiteral("^(txt|rtb|cbo)_?"), QRegularExpression::CaseInsensitiveOption);
    for (QWidget* box : root.findChildren<QWidget*>()) {
        // A box tied earlier keeps its column, whatever its name suggests.
        if (!boundColumn(*box).isEmpty()
            || !(lineOf(*box) || qobject_cast<QPlainTextEdit*>(box) || qobject_cast<QTextEdit*>(box)))
            continue;
        if (qobject_cast<QLineEdit*>(box) && qobject_cast<QComboBox*>(box->parentWidget()))
            continue;  // the list's own box: tied through the list
        const QRegularExpressionMatch m = prefix.match(box->objectName());
        if (!m.hasMatch())
            continue;
        // txtRemarks and txt_Remarks both look up Remarks. A name that matches no text column of
        // the table leaves the box untouched.
        limitToColumn(*box, table, box->objectName().mid(m.capturedLength()));
    }
}

QString boundColumn(const QWidget& box) { return box.property(ColumnProperty).toString(); }

void markNotStored(std::initializer_list<QWidget*> boxes) {
    for (QWidget* box : boxes)
        if (box)
            box->setProperty(NotStoredProperty, true);
}

bool isMarkedNotStored(const QWidget& box) { return box.property(NotStoredProperty).toBool(); }

// No limit reads differently by kind: a line edit reports its maxLength, which Qt starts at 32767,
// while a box of several lines or a list that is not editable reports 0.
int boxLimit(const QWidget& box) {
    if (auto* edit = qobject_cast<const QLineEdit*>(&box))
        return edit->maxLength();
    if (auto* list = qobject_cast<const QComboBox*>(&box); list && list->lineEdit())
        return list->lineEdit()->maxLength();
    return box.property(LimitProperty).toInt();
}

}  // namespace tervian::ui
