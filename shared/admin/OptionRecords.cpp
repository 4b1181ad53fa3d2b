/*
 * Reads and writes lab_property, with the SQL for reading built in one place and the result parsed
 * in another. That split lets a caller run a read at once through optionValue or
 * methodTypeRequired, or send the bare statement in a batch and hand the finished query to the
 * matching "Of" function. Writes try an UPDATE first and add a row only when nothing matched, so
 * they need the table lock that storeOptions takes around them.
 */
#include "shared/admin/OptionRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"

#include <QSqlQuery>

namespace tervian::admin::options {

namespace {

const QString Yes = QStringLiteral("Y");

// rowsOf picks the columns by position, so their order here must not change alone. The condition
// becomes part of the SQL text: pass fixed text with ? markers and give the values in marker
// order.
db::Database::Statement rowsRead(const QString& condition, const QVariantList& values) {
    return {QStringLiteral("SELECT Propertyname, Propertyvalue, defaultproperty, typeofproperty FROM lab_property WHERE ")
                + condition + QStringLiteral(" ORDER BY typeofproperty, Propertyname"),
            values};
}

QList<Option> rowsOf(QSqlQuery& query) {
    QList<Option> rows;
    while (query.next()) {
        const QVariant stored = query.value(1);
        // Only NULL falls back to the default column; a stored empty text stays empty.
        const QString value = stored.isNull() ? query.value(2).toString() : stored.toString();
        // The cut comes before the trimming: 5 leading blanks followed by 2000 letters give back
        // 1995 letters.
        rows.append({query.value(0).toString(), trimBlanks(value.left(ValueLength)), query.value(3).toString()});
    }
    return rows;
}

QList<Option> readRows(const QString& condition, const QVariantList& values) {
    const db::Database::Statement read = rowsRead(condition, values);
    QSqlQuery query = runtime::dbConn().exec(read.sql, read.values);
    return rowsOf(query);
}

}  // namespace

QString trimBlanks(const QString& text) {
    qsizetype first = 0;
    qsizetype last = text.size();
    // For text of blanks alone this loop runs up to the end, the next one has nothing to do, and
    // the result is empty.
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return QStringLiteral("") + text.mid(first, last - first);
}

QList<Option> readOptions(const QString& group, bool allBut) {
    return readRows(allBut ? QStringLiteral("typeofproperty <> ?") : QStringLiteral("typeofproperty = ?"), {group});
}

db::Database::Statement optionRead(const QString& name, const QString& group) {
    return rowsRead(QStringLiteral("typeofproperty = ? AND ")
                        + runtime::dbConn().dialect().equalsIgnoringCase(QStringLiteral("Propertyname")),
                    {group, name});
}

QString optionValueOf(QSqlQuery& read) {
    const QList<Option> rows = rowsOf(read);
    // A missing row gives a null string. Should names differ only in letter case, the first in
    // Propertyname order counts.
    return rows.isEmpty() ? QString() : rows.first().value;
}

QString optionValue(const QString& name, const QString& group) {
    const db::Database::Statement read = optionRead(name, group);
    QSqlQuery query = runtime::dbConn().exec(read.sql, read.values);
    return optionValueOf(query);
}

db::Database::Statement methodTypeRead() { return optionRead(QStringLiteral("chkMethod"), Report); }

// The value is trimmed but compared with its letter case: " Y " switches it on, "y" or a missing
// row does not.
bool methodTypeRequiredOf(QSqlQuery& read) { return optionValueOf(read) == Yes; }

bool methodTypeRequired() {
    const db::Database::Statement read = methodTypeRead();
    QSqlQuery query = runtime::dbConn().exec(read.sql, read.values);
    return methodTypeRequiredOf(query);
}

void insertOrUpdate(db::Database& db, const QString& name, const QString& value, const QString& group) {
    // A null QString would be bound as SQL NULL, and rowsOf would then show the default instead of
    // the emptied value.
    const QString stored = value.isNull() ? QStringLiteral("") : value;
    const int changed = db.execute(QStringLiteral("UPDATE lab_property SET Propertyvalue = ? WHERE ")
                                       + db.dialect().equalsIgnoringCase(QStringLiteral("Propertyname"))
                                       + QStringLiteral(" AND typeofproperty = ?"),
                                   {stored, name, group});
    if (changed == 0)
        db.exec(QStringLiteral("INSERT INTO lab_property (Propertyname, Propertyvalue, typeofproperty, defaultproperty) "
                               "VALUES (?, ?, ?, ?)"),
                {name, stored, group, QStringLiteral(" ")});
}

void storeOptions(db::Database& db, const QList<Option>& rows) {
    // Under the table's lock, so that two desks saving at once add no name twice.
    db::Transaction transaction(db);
    transaction.lockTable(QStringLiteral("lab_property"));
    for (const Option& row : rows)
        insertOrUpdate(db, row.name, row.value, row.group);
    transaction.commit();
}

}  // namespace tervian::admin::options
