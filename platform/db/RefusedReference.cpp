#include "platform/db/RefusedReference.h"

#include "platform/db/Database.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <map>
#include <optional>
#include <vector>

namespace tervian::db {

namespace {

// The pieces of a list split at its commas outside brackets and quotes.
QStringList topLevelItems(const QString& text) {
    // For example "a, f(b, c), 'x,y'" gives three items, because the commas at depth 1 and inside
    // quotes don't split. An empty text gives one empty item, not an empty list.
    QStringList items;
    int depth = 0;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (!quote.isNull()) {
            // A doubled quote inside a literal closes it and opens it again at once, so the text
            // after it still counts as quoted.
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char(',') && depth == 0) {
            items << text.mid(start, i - start).trimmed();
            start = i + 1;
        }
    }
    items << text.mid(start).trimmed();
    return items;
}

// The text inside the brackets that open at `open`, or empty when they do not close.
QString bracketed(const QString& text, qsizetype open) {
    // Depth returns to zero at the bracket that pairs with the one at `open`, so nested calls stay
    // inside the result. "()" also gives an empty text.
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('('))
            ++depth;
        else if (text.at(i) == QLatin1Char(')') && --depth == 0)
            return text.mid(open + 1, i - open - 1);
    }
    return {};
}

QString unquoted(QString name) {
    name = name.trimmed();
    if (name.size() >= 2 && (name.front() == QLatin1Char('"') || name.front() == QLatin1Char('[')))
        name = name.mid(1, name.size() - 2);
    return name;
}

QString quotedName(const QString& name) {
    // Table and column names can't be bound as parameters, so they go into the text quoted, with
    // inner quotes doubled: a"b becomes "a""b".
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// The values a statement stores, by column (lower case), for each row it writes.
struct Stored {
    QString table;
    // A column whose value was not a bare placeholder is absent from its row, which is different
    // from being present with a null.
    std::vector<std::map<QString, QVariant>> rows;
};

// Maps the items of a value list or of SET assignments to the statement's values, the
// placeholders counted from `first`; an item that is not one bare placeholder is only
// counted past.
std::map<QString, QVariant> columnsOf(const QStringList& columns, const QStringList& items, const QVariantList& values,
                                      qsizetype& next) {
    // With items "?", "coalesce(?, 0)", "?" and values 7, 8, 9, the first column gets 7 and the
    // third 9, while `next` moves on by three. The caller keeps `next` between rows, so a second
    // tuple goes on where the first stopped.
    std::map<QString, QVariant> row;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QString& item = items.at(i);
        if (item == QLatin1String("?") && i < columns.size() && next < values.size())
            row[unquoted(columns.at(i)).toLower()] = values.at(next);
        next += item.count(QLatin1Char('?'));
    }
    return row;
}

std::optional<Stored> storedBy(const QString& sql, const QVariantList& values) {
    // The column list is required, since the values are paired with columns by position; an INSERT
    // without one gives no result.
    static const QRegularExpression insert(
        QStringLiteral("^\\s*INSERT\\s+INTO\\s+([\\w\"\\[\\]]+)\\s*\\("), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression update(
        QStringLiteral("^\\s*UPDATE\\s+([\\w\"\\[\\]]+)\\s+SET\\s+"), QRegularExpression::CaseInsensitiveOption);
    Stored stored;
    if (const QRegularExpressionMatch m = insert.match(sql); m.hasMatch()) {
        stored.table = unquoted(m.captured(1));
        // The match ends just past the bracket, and bracketed() has to start on the bracket
        // itself.
        const qsizetype open = m.capturedEnd(0) - 1;
        const QString columnList = bracketed(sql, open);
        const QStringList columns = topLevelItems(columnList);
        static const QRegularExpression valuesWord(QStringLiteral("\\)\\s*VALUES\\s*\\("),
                                                   QRegularExpression::CaseInsensitiveOption);
        const QRegularExpressionMatch v = valuesWord.match(sql, open + columnList.size() + 1);
        if (!v.hasMatch())
            return std::nullopt;
        qsizetype next = 0;
        // One row, or several rows of the same tuple (a batched insert).
        for (qsizetype at = v.capturedEnd(0) - 1; at >= 0 && at < sql.size();) {
            // The tuple's length plus its two brackets leads just past it; the next opening
            // bracket starts another row, and -1 from indexOf ends the loop.
            const QString tuple = bracketed(sql, at);
            stored.rows.push_back(columnsOf(columns, topLevelItems(tuple), values, next));
            at = sql.indexOf(QLatin1Char('('), at + tuple.size() + 2);
        }
        return stored;
    }
    if (const QRegularExpressionMatch m = update.match(sql); m.hasMatch()) {
        stored.table = unquoted(m.captured(1));
        static const QRegularExpression where(QStringLiteral("\\sWHERE\\s"), QRegularExpression::CaseInsensitiveOption);
        // SET ends at the first WHERE or at the end of the text. Its placeholders come before
        // those of WHERE, so counting from zero pairs them rightly.
        const qsizetype end = [&] {
            const QRegularExpressionMatch w = where.match(sql, m.capturedEnd(0));
            return w.hasMatch() ? w.capturedStart(0) : sql.size();
        }();
        QStringList columns, items;
        for (const QString& assignment : topLevelItems(sql.mid(m.capturedEnd(0), end - m.capturedEnd(0)))) {
            columns << assignment.section(QLatin1Char('='), 0, 0);
            items << assignment.section(QLatin1Char('='), 1).trimmed();
        }
        qsizetype next = 0;
        // One row is enough, as the bare placeholders give the same values to every row the UPDATE
        // touches.
        stored.rows.push_back(columnsOf(columns, items, values, next));
        return stored;
    }
    return std::nullopt;
}

// The master table of the first foreign key whose row, as the statement stored it, is
// missing.
QString missingMaster(const Database& db, const Stored& stored) {
    struct Key {
        QString parent;
        QStringList from, to;
    };
    std::map<int, Key> keys;
    QSqlQuery list = db.exec(QStringLiteral("PRAGMA foreign_key_list(%1)").arg(quotedName(stored.table)));
    while (list.next()) {
        Key& key = keys[list.value(0).toInt()];
        key.parent = list.value(2).toString();
        key.from << list.value(3).toString().toLower();
        key.to << list.value(4).toString();
    }
    for (const auto& [id, key] : keys) {
        QStringList to = key.to;
        if (to.size() == 1 && to.front().isEmpty()) {
            // A reference to the master's primary key names no column.
            to.clear();
            QSqlQuery info = db.exec(QStringLiteral("PRAGMA table_info(%1)").arg(quotedName(key.parent)));
            // Column 5 is zero for a column outside the primary key.
            while (info.next())
                if (info.value(5).toInt() > 0)
                    to << info.value(1).toString();
            if (to.size() != key.from.size())
                continue;
        }
        for (const std::map<QString, QVariant>& row : stored.rows) {
            QVariantList values;
            QStringList conditions;
            for (qsizetype i = 0; i < key.from.size(); ++i) {
                const auto found = row.find(key.from.at(i));
                // A null in the key means SQLite doesn't check the reference, and a column not
                // found here has no known value to look up. Either way `values` stays shorter than
                // the key and the row is passed over below.
                if (found == row.end() || found->second.isNull())
                    break;
                values << found->second;
                conditions << quotedName(to.at(i)) + QStringLiteral(" = ?");
            }
            if (values.size() != key.from.size())
                continue;
            // Both names go through one arg() call, so a "%1" or "%2" inside a name is not
            // replaced in turn.
            const QVariant count = db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2")
                                                 .arg(quotedName(key.parent), conditions.join(QStringLiteral(" AND "))),
                                             values);
            if (count.toInt() == 0)
                return key.parent;
        }
    }
    return {};
}

}  // namespace

// Takes the refusal by value and returns it, with detail added where some was found. Kinds other
// than an integrity violation pass through without a query.
DbError withRefusedReference(const Database& db, DbError refusal, const QString& sql, const QVariantList* values) {
    if (refusal.kind() != DbError::Kind::IntegrityViolation)
        return refusal;
    static const QRegularExpression removal(QStringLiteral("^\\s*DELETE\\s"), QRegularExpression::CaseInsensitiveOption);
    if (removal.match(sql).hasMatch()) {
        refusal.setRefusedRemoval(true);
        return refusal;
    }
    try {
        // Null `values` stands for a statement without parameters; its rows then hold no columns
        // and no master is looked up.
        if (const std::optional<Stored> stored = storedBy(sql, values ? *values : QVariantList())) {
            const QString master = missingMaster(db, *stored);
            // A missing master is tested first, since an UPDATE can fail for either reason. An
            // INSERT with no missing master found keeps its refusal unchanged.
            if (!master.isEmpty())
                refusal.setReferencedTable(master);
            else if (sql.trimmed().startsWith(QLatin1String("UPDATE"), Qt::CaseInsensitive))
                refusal.setRefusedRemoval(true);  // a key others refer to was changed
        }
    } catch (const DbError&) {
        // The refusal stays as the engine gave it.
    }
    return refusal;
}

}  // namespace tervian::db
