#include "platform/db/Dialect.h"

#include "platform/db/DbError.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <sqlite3.h>

namespace tervian::db {

QString Dialect::beginWrite() const {
    return engine_ == Engine::Sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN");
}

QString Dialect::lockTable(const QString& table) const {
    if (engine_ == Engine::Sqlite)
        return {};
    // EXCLUSIVE keeps out other savers' row locks on the table as well as their writes;
    // SHARE ROW EXCLUSIVE would number as well, but it would let a saver take a row of a
    // table held whole (the stock, the admissions) and then wait for the holder, which
    // may wait for that row in turn.
    return QStringLiteral("LOCK TABLE %1 IN EXCLUSIVE MODE").arg(table);
}

QString Dialect::caseKey(const QString& expression) { return QStringLiteral("unicode_upper(%1)").arg(expression); }

Condition Dialect::startsWith(const QString& expression, const QString& prefix) const {
    if (prefix.isEmpty())
        return {QStringLiteral("1=1"), {}};
    const QString key = caseKey(expression);
    const QString upper = prefix.toUpper();
    qsizetype wildcard = upper.indexOf(QLatin1Char('%'));
    const qsizetype underscore = upper.indexOf(QLatin1Char('_'));
    if (wildcard < 0 || (underscore >= 0 && underscore < wildcard))
        wildcard = underscore;
    const QString fixed = wildcard < 0 ? upper : upper.left(wildcard);
    QStringList parts;
    QVariantList values;
    if (!fixed.isEmpty()) {
        // A range on the key is what an index serves, with the values bound.
        parts << QStringLiteral("%1 >= ? AND %1 < ?").arg(key);
        values << fixed << fixed + QString::fromUcs4(U"\U0010FFFF");
    }
    if (wildcard >= 0) {
        QString pattern = upper + QLatin1Char('%');
        // A backslash is PostgreSQL's escape character in LIKE; typed, it is a character.
        if (engine_ == Engine::Postgres)
            pattern.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        parts << QStringLiteral("%1 LIKE ?").arg(key);
        values << pattern;
    }
    return {parts.join(QStringLiteral(" AND ")), values};
}

QString Dialect::equalsIgnoringCase(const QString& expression) const {
    return QStringLiteral("%1 = %2").arg(caseKey(expression), caseKey(QStringLiteral("?")));
}

namespace {

// unicode_upper(text): the text in capitals by the full Unicode case mapping, the same
// one Qt applies to what the user types.
void unicodeUpper(sqlite3_context* context, int, sqlite3_value** arguments) {
    if (sqlite3_value_type(arguments[0]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(arguments[0]));
    const int bytes = sqlite3_value_bytes(arguments[0]);
    const QByteArray upper = QString::fromUtf8(text, bytes).toUpper().toUtf8();
    sqlite3_result_text(context, upper.constData(), int(upper.size()), SQLITE_TRANSIENT);
}

}  // namespace

void Dialect::addFunctions(const QSqlDatabase& connection) {
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(DbError::Kind::Other, QStringLiteral("The SQLite driver gives no connection handle."));
    sqlite3* db = *static_cast<sqlite3* const*>(handle.constData());
    // Deterministic and harmless, so indexes may be built on it.
    if (sqlite3_create_function_v2(db, "unicode_upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                                   nullptr, unicodeUpper, nullptr, nullptr, nullptr)
        != SQLITE_OK)
        throw DbError(DbError::Kind::Other, QStringLiteral("unicode_upper cannot be added: %1")
                                                .arg(QString::fromUtf8(sqlite3_errmsg(db))));
}

QString Dialect::limit(int rows, int offset) const {
    QString text = QStringLiteral(" LIMIT %1").arg(rows);
    if (offset > 0)
        text += QStringLiteral(" OFFSET %1").arg(offset);
    return text;
}

QString Dialect::returningKey(const QString& keyColumn) const {
    if (engine_ == Engine::Sqlite)
        return {};
    return QStringLiteral(" RETURNING %1").arg(keyColumn);
}

QString Dialect::addDays(const QString& dateExpression) const {
    if (engine_ == Engine::Sqlite)
        return QStringLiteral("date(%1, printf('%+d days', ?))").arg(dateExpression);
    return QStringLiteral("(%1 + CAST(? AS INTEGER))").arg(dateExpression);
}

bool Dialect::isIdentifier(const QString& name) {
    // Checked at every lock and number a save takes: a plain loop, not a pattern.
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        if (!letter && (i == 0 || c < u'0' || c > u'9'))
            return false;
    }
    return true;
}

bool Dialect::isColumnReference(const QString& text) {
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() > 2)
        return false;
    for (const QString& part : parts)
        if (!isIdentifier(part))
            return false;
    return true;
}

bool Dialect::isSingleClause(const QString& text) {
    return !text.contains(QLatin1Char(';')) && !text.contains(QLatin1String("--"))
        && !text.contains(QLatin1String("/*"));
}

int Dialect::statementCount(const QString& text) {
    int count = 0;
    bool inStatement = false;  // something other than blanks and comments since the last ";"
    const qsizetype size = text.size();
    qsizetype i = 0;
    const auto skipQuoted = [&](QChar close, bool backslashEscapes) {
        ++i;
        while (i < size) {
            const QChar c = text.at(i);
            if (backslashEscapes && c == QLatin1Char('\\')) {
                i += 2;
                continue;
            }
            ++i;
            if (c == close) {
                if (i < size && text.at(i) == close && close != QLatin1Char(']')) {
                    ++i;  // a doubled quote stands for itself
                    continue;
                }
                return;
            }
        }
    };
    while (i < size) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < size ? text.at(i + 1) : QChar();
        if (c.isSpace()) {
            ++i;
            continue;
        }
        if (c == QLatin1Char('-') && next == QLatin1Char('-')) {
            while (i < size && text.at(i) != QLatin1Char('\n'))
                ++i;
            continue;
        }
        if (c == QLatin1Char('/') && next == QLatin1Char('*')) {
            int depth = 0;  // PostgreSQL nests block comments
            while (i < size) {
                if (text.at(i) == QLatin1Char('/') && i + 1 < size && text.at(i + 1) == QLatin1Char('*')) {
                    ++depth;
                    i += 2;
                } else if (text.at(i) == QLatin1Char('*') && i + 1 < size && text.at(i + 1) == QLatin1Char('/')) {
                    i += 2;
                    if (--depth == 0)
                        break;
                } else {
                    ++i;
                }
            }
            continue;
        }
        if (c == QLatin1Char(';')) {
            if (inStatement)
                ++count;
            inStatement = false;
            ++i;
            continue;
        }
        inStatement = true;
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`')) {
            const bool escapes = c == QLatin1Char('\'') && i > 0 && (text.at(i - 1) == QLatin1Char('E') || text.at(i - 1) == QLatin1Char('e'))
                && (i < 2 || !(text.at(i - 2).isLetterOrNumber() || text.at(i - 2) == QLatin1Char('_')));
            skipQuoted(c, escapes);
            continue;
        }
        if (c == QLatin1Char('[')) {
            skipQuoted(QLatin1Char(']'), false);
            continue;
        }
        if (c == QLatin1Char('$')) {
            // $tag$ ... $tag$, the tag empty or a name.
            qsizetype end = i + 1;
            while (end < size && (text.at(end).isLetterOrNumber() || text.at(end) == QLatin1Char('_')))
                ++end;
            if (end < size && text.at(end) == QLatin1Char('$') && !(end > i + 1 && text.at(i + 1).isDigit())) {
                const QString tag = text.mid(i, end - i + 1);
                const qsizetype close = text.indexOf(tag, end + 1);
                i = close < 0 ? size : close + tag.size();
                continue;
            }
        }
        ++i;
    }
    if (inStatement)
        ++count;
    return count;
}

}  // namespace tervian::db
