#include "platform/db/Dialect.h"

#include "platform/db/DbError.h"
#include "platform/db/TypedStatement.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <algorithm>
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

QString Dialect::shareTables(const QStringList& tables) const {
    if (engine_ == Engine::Sqlite || tables.isEmpty())
        return {};
    // Kept out by EXCLUSIVE alone among what savers take; and, a lock on the table, not
    // on its rows, shared by hundreds of saves at once at no cost that grows with them.
    return QStringLiteral("LOCK TABLE %1 IN ROW SHARE MODE").arg(tables.join(QStringLiteral(", ")));
}

QString Dialect::lockTableSharingRows(const QString& table) const {
    if (engine_ == Engine::Sqlite)
        return {};
    // Kept out by itself and by every write of the table, not by row locks (FOR SHARE,
    // FOR KEY SHARE) nor the check of a reference to a row.
    return QStringLiteral("LOCK TABLE %1 IN SHARE ROW EXCLUSIVE MODE").arg(table);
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

sqlite3* Dialect::sqliteHandle(const QSqlDatabase& connection) {
    const QVariant handle = connection.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        throw DbError(DbError::Kind::Other, QStringLiteral("The SQLite driver gives no connection handle."));
    return *static_cast<sqlite3* const*>(handle.constData());
}

void Dialect::addFunctions(const QSqlDatabase& connection) {
    sqlite3* db = sqliteHandle(connection);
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

namespace {

// Characters as both engines' lexers class them. A character outside ASCII reaches the
// engine as bytes above 0x7F, which both read as a letter (a no-break space too).
bool isAsciiLetter(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool startsName(char16_t c) { return isAsciiLetter(c) || c == u'_' || c >= 0x80; }
// A "$" inside a name belongs to it on both engines (a$b$ is one name).
bool continuesName(char16_t c) { return startsName(c) || isDigit(c) || c == u'$'; }
bool isBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// The pieces of a typed text, read as the engine's own lexer reads it, down to what
// tells where a statement ends.
class StatementLexer {
public:
    enum class Kind { End, Semicolon, Word, Other };

    // backslashStrings: every '...' string reads a backslash as an escape, as a
    // PostgreSQL server set to standard_conforming_strings = off does.
    StatementLexer(const QString& text, Engine engine, bool backslashStrings)
        : text_(text), postgres_(engine == Engine::Postgres), backslashStrings_(backslashStrings) {}

    Kind next() {
        for (;;) {
            while (i_ < size() && isBlank(at(i_)))
                ++i_;
            if (i_ >= size())
                return Kind::End;
            const char16_t c = at(i_);
            const char16_t after = at(i_ + 1);
            if (c == u'-' && after == u'-') {
                skipLineComment();
                continue;
            }
            if (c == u'/' && after == u'*') {
                skipBlockComment();
                continue;
            }
            start_ = i_;
            if (c == u';') {
                ++i_;
                return Kind::Semicolon;
            }
            if (startsName(c)) {
                while (i_ < size() && continuesName(at(i_)))
                    ++i_;
                // E'...' is PostgreSQL's string with backslash escapes; the E must stand alone.
                if (postgres_ && i_ - start_ == 1 && (c == u'E' || c == u'e') && at(i_) == u'\'') {
                    skipString(true);
                    return Kind::Other;
                }
                return Kind::Word;
            }
            if (isDigit(c) || (c == u'.' && isDigit(after))) {
                // A number with whatever letters the engine reads into it (PostgreSQL
                // starts a new piece at a "$": 1$a$ opens a dollar quote there).
                ++i_;
                while (i_ < size() && ((postgres_ ? startsName(at(i_)) : continuesName(at(i_))) || isDigit(at(i_))
                                       || at(i_) == u'.'))
                    ++i_;
                return Kind::Other;
            }
            if (c == u'\'') {
                skipString(postgres_ && backslashStrings_);
                return Kind::Other;
            }
            if (c == u'"') {
                skipQuoted(u'"', true);
                return Kind::Other;
            }
            if (postgres_) {
                if (c == u'$')
                    skipDollar();
                else
                    ++i_;
                return Kind::Other;
            }
            if (c == u'`') {
                skipQuoted(u'`', true);
                return Kind::Other;
            }
            if (c == u'[') {
                skipQuoted(u']', false);
                return Kind::Other;
            }
            if (c == u'$' || c == u'@' || c == u':' || c == u'#') {
                skipSqliteVariable();
                return Kind::Other;
            }
            ++i_;
            return Kind::Other;
        }
    }

    // The text of the last word (or of the last piece of any kind).
    QStringView word() const { return QStringView(text_).mid(start_, i_ - start_); }

private:
    qsizetype size() const { return text_.size(); }
    char16_t at(qsizetype i) const { return i < size() ? text_.at(i).unicode() : u'\0'; }

    void skipLineComment() {
        // PostgreSQL ends a comment at a carriage return as well; SQLite only at a new line.
        while (i_ < size() && at(i_) != u'\n' && !(postgres_ && at(i_) == u'\r'))
            ++i_;
    }

    void skipBlockComment() {
        // PostgreSQL nests block comments, SQLite does not; one left open runs to the end.
        int depth = 0;
        while (i_ < size()) {
            if (at(i_) == u'/' && at(i_ + 1) == u'*' && (postgres_ || depth == 0)) {
                ++depth;
                i_ += 2;
            } else if (at(i_) == u'*' && at(i_ + 1) == u'/') {
                i_ += 2;
                if (--depth == 0)
                    return;
            } else {
                ++i_;
            }
        }
    }

    // A quoted name or string whose closing character stands for itself when doubled.
    void skipQuoted(char16_t close, bool doubling) {
        ++i_;
        while (i_ < size()) {
            if (at(i_++) != close)
                continue;
            if (doubling && at(i_) == close) {
                ++i_;
                continue;
            }
            return;
        }
    }

    // A '...' string, '' standing for a quote; with escapes a backslash takes the next
    // character. PostgreSQL goes on with an escape string in the next '...' when only
    // blanks and comments holding a new line stand between them.
    void skipString(bool escapes) {
        for (;;) {
            ++i_;
            bool closed = false;
            while (i_ < size() && !closed) {
                const char16_t c = at(i_);
                if (escapes && c == u'\\') {
                    i_ += 2;
                    continue;
                }
                ++i_;
                if (c == u'\'') {
                    if (at(i_) == u'\'')
                        ++i_;
                    else
                        closed = true;
                }
            }
            if (!closed || !escapes || !postgres_)
                return;
            const qsizetype next = continuedString();
            if (next < 0)
                return;
            i_ = next;
        }
    }

    // Where a string closed just before i_ goes on (its next opening quote), or -1.
    qsizetype continuedString() const {
        qsizetype j = i_;
        bool newLine = false;
        while (j < size()) {
            const char16_t c = at(j);
            if (c == u'\n' || c == u'\r') {
                newLine = true;
                ++j;
            } else if (isBlank(c)) {
                ++j;
            } else if (c == u'-' && at(j + 1) == u'-') {
                while (j < size() && at(j) != u'\n' && at(j) != u'\r')
                    ++j;
            } else {
                break;
            }
        }
        return newLine && at(j) == u'\'' ? j : -1;
    }

    // PostgreSQL: $1 is a parameter; $$ or $tag$ (the tag a name that holds no "$") opens
    // a dollar quote that only the same $tag$ closes.
    void skipDollar() {
        qsizetype j = i_ + 1;
        if (isDigit(at(j))) {
            while (isDigit(at(j)))
                ++j;
            i_ = j;
            return;
        }
        if (startsName(at(j)))
            while (j < size() && (startsName(at(j)) || isDigit(at(j))))
                ++j;
        if (at(j) != u'$') {
            ++i_;
            return;
        }
        const QStringView tag = QStringView(text_).mid(i_, j - i_ + 1);
        const qsizetype close = QStringView(text_).indexOf(tag, j + 1);
        i_ = close < 0 ? size() : close + tag.size();
    }

    // SQLite: $name, @name, :name and #name are values to bind; $name(...) takes what
    // stands in the brackets up to a blank, semicolons included.
    void skipSqliteVariable() {
        qsizetype j = i_ + 1;
        int named = 0;
        while (j < size()) {
            const char16_t c = at(j);
            if (continuesName(c)) {
                ++named;
                ++j;
            } else if (c == u'(' && named > 0) {
                do
                    ++j;
                while (j < size() && !isBlank(at(j)) && at(j) != u')');
                if (at(j) == u')')
                    ++j;
                break;
            } else if (c == u':' && at(j + 1) == u':') {
                j += 2;
            } else {
                break;
            }
        }
        i_ = j;
    }

    const QString& text_;
    const bool postgres_;
    const bool backslashStrings_;
    qsizetype i_ = 0;
    qsizetype start_ = 0;
};

// PostgreSQL reads CREATE [OR REPLACE] FUNCTION|PROCEDURE ... BEGIN ATOMIC ...; ...; END
// as one statement: inside the body a semicolon ends only the body's own statement, and
// the body ends at the END that closes it (a CASE inside it closes with an END of its own).
// BEGIN opens a body only when ATOMIC follows it outside brackets: a function may be
// named "begin".
int postgresStatements(const QString& text, bool backslashStrings) {
    StatementLexer lexer(text, Engine::Postgres, backslashStrings);
    int count = 0;
    bool inStatement = false;  // something other than blanks and comments since the last ";"
    int words = 0;             // the words of the statement so far, up to its kind
    bool routine = false;      // the statement creates a function or a procedure
    int brackets = 0;
    bool afterBegin = false;   // the last piece was BEGIN, outside brackets, in a routine
    int body = 0;              // BEGIN ATOMIC and CASE not yet closed by their END
    const auto is = [&](const char* keyword) { return lexer.word().compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0; };
    for (StatementLexer::Kind kind; (kind = lexer.next()) != StatementLexer::Kind::End;) {
        const bool begun = afterBegin;
        afterBegin = false;
        if (kind == StatementLexer::Kind::Semicolon) {
            if (body > 0)
                continue;
            if (inStatement)
                ++count;
            inStatement = false;
            words = 0;
            routine = false;
            brackets = 0;
            continue;
        }
        inStatement = true;
        if (kind == StatementLexer::Kind::Other) {
            if (lexer.word() == u"(")
                ++brackets;
            else if (lexer.word() == u")" && brackets > 0)
                --brackets;
            continue;
        }
        if (kind != StatementLexer::Kind::Word)
            continue;
        if (words >= 0) {
            // CREATE, then OR REPLACE, then FUNCTION or PROCEDURE.
            if (words == 0 ? is("CREATE") : (words == 1 && is("OR")) || (words == 2 && is("REPLACE"))) {
                ++words;
            } else if (words > 0 && words != 2 && (is("FUNCTION") || is("PROCEDURE"))) {
                routine = true;
                words = -1;
            } else {
                words = -1;
            }
            continue;
        }
        if (!routine || brackets > 0)
            continue;
        if (body == 0) {
            if (begun && is("ATOMIC"))
                body = 1;
            else
                afterBegin = is("BEGIN");
        } else if (is("CASE")) {
            ++body;
        } else if (is("END")) {
            --body;
        }
    }
    return count + (inStatement ? 1 : 0);
}

// SQLite reads CREATE [TEMP] TRIGGER ... BEGIN ...; ...; END as one statement: inside it a
// semicolon ends the statement only when END and another semicolon follow it.
int sqliteStatements(const QString& text) {
    enum State { Start, Normal, Explain, Create, Trigger, Semi, End };
    StatementLexer lexer(text, Engine::Sqlite, false);
    int count = 0;
    State state = Start;
    const auto is = [&](const char* keyword) { return lexer.word().compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0; };
    for (StatementLexer::Kind kind; (kind = lexer.next()) != StatementLexer::Kind::End;) {
        if (kind == StatementLexer::Kind::Semicolon) {
            if (state == Trigger || state == Semi) {
                state = Semi;
                continue;
            }
            if (state != Start)
                ++count;
            state = Start;
            continue;
        }
        const bool word = kind == StatementLexer::Kind::Word;
        switch (state) {
        case Start:
            state = word && is("EXPLAIN") ? Explain : word && is("CREATE") ? Create : Normal;
            break;
        case Explain:
            if (word && is("CREATE"))
                state = Create;
            else if (word && (is("EXPLAIN") || is("TEMP") || is("TEMPORARY") || is("TRIGGER") || is("END")))
                state = Normal;
            break;
        case Create:
            state = word && (is("TEMP") || is("TEMPORARY")) ? Create : word && is("TRIGGER") ? Trigger : Normal;
            break;
        case Semi:
            state = word && is("END") ? End : Trigger;
            break;
        case End:
            state = Trigger;
            break;
        case Normal:
        case Trigger:
            break;
        }
    }
    return count + (state != Start ? 1 : 0);
}

}  // namespace

int Dialect::statementCount(const QString& text) const {
    if (brokenCharacterAt(text) >= 0)
        return -1;
    if (engine_ == Engine::Sqlite)
        return sqliteStatements(text);
    // A server may read backslashes in every string (standard_conforming_strings off):
    // the text is read both ways and the larger count holds.
    return std::max(postgresStatements(text, false), postgresStatements(text, true));
}

qsizetype Dialect::brokenCharacterAt(const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            return i;
    }
    return -1;
}

bool Dialect::refusedSeveralStatements(const DbError& error) const {
    // PostgreSQL's extended protocol refuses such a text as a syntax error of its own words;
    // on SQLite sqliteStatementAlone() refuses it as a misuse, as the driver itself would
    // (for any text after the first statement).
    if (engine_ == Engine::Postgres)
        return error.nativeCode() == QLatin1String("42601")
            && error.description().contains(QLatin1String("multiple commands"));
    return error.nativeCode() == QString::number(SQLITE_MISUSE);
}

QString sqliteStatementAlone(const QSqlDatabase& connection, const QString& text) {
    sqlite3* db = Dialect::sqliteHandle(connection);
    const QByteArray utf8 = text.toUtf8();
    const char* const start = utf8.constData();
    const char* const end = start + utf8.size();
    // Each prepare reads one statement and tells where the rest begins; preparing runs
    // nothing. Blanks, comments and lone semicolons prepare to no statement.
    const char* firstEnd = nullptr;
    for (const char* rest = start; rest < end;) {
        sqlite3_stmt* statement = nullptr;
        const char* after = nullptr;
        const int rc = sqlite3_prepare_v2(db, rest, int(end - rest), &statement, &after);
        const bool isStatement = statement != nullptr;
        sqlite3_finalize(statement);
        if (rc != SQLITE_OK && !firstEnd)
            return text;
        if (rc != SQLITE_OK || (isStatement && firstEnd))
            throw DbError(DbError::Kind::Other,
                          QStringLiteral("Only one statement may be run at a time, with nothing after it but "
                                         "blanks and comments."),
                          QString::number(SQLITE_MISUSE));
        if (isStatement)
            firstEnd = after;
        if (!after || after <= rest) {
            // SQLite stops at a NUL, whatever length it is given: the text is sent only
            // when its parser read all of it.
            if (rest < end)
                throw DbError(DbError::Kind::Unstorable,
                              QStringLiteral("The statement holds a character at which the database stops reading "
                                             "it; nothing was sent."));
            break;
        }
        rest = after;
    }
    return firstEnd ? QString::fromUtf8(start, firstEnd - start) : text;
}

}  // namespace tervian::db
