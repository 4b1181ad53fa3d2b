#include "platform/db/WindowReads.h"

#include <QByteArray>
#include <QSet>
#include <sqlite3.h>
#include <mutex>
#include <utility>

namespace tervian::db {

namespace {

// Per thread: SQLite calls the authorizer on the thread that prepares, and a connection
// is used by one thread at a time.
thread_local bool readingOnly = false;
thread_local bool refusedAction = false;
thread_local const QString* readStatement = nullptr;

int allowReadingOnly(void*, int action, const char*, const char*, const char*, const char*) {
    if (!readingOnly)
        return SQLITE_OK;
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_FUNCTION:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    default:
        // Some actions act while the statement is prepared (a pragma's setting): the
        // authorizer is the one place that stops them before they do.
        refusedAction = true;
        return SQLITE_DENY;
    }
}

}  // namespace

DbError windowWriteRefused(const QString& sql) {
    return DbError(DbError::Kind::Other,
                   QStringLiteral("A window may only read the database, and the database refused this statement as "
                                  "one that would change it; nothing was changed: %1")
                       .arg(sql.simplified().left(80)));
}

DbError windowReadNotOneStatement(const QString& sql) {
    return DbError(DbError::Kind::Other,
                   QStringLiteral("A window's read is one statement, and this text holds none or more than one; "
                                  "nothing of it was run: %1")
                       .arg(sql.simplified().left(80)));
}

void guardWindowReads(sqlite3* connection) { sqlite3_set_authorizer(connection, allowReadingOnly, nullptr); }

void sqliteMustRead(sqlite3* connection, const QString& sql) {
    static std::mutex lock;
    static QSet<QString> reads;  // texts the engine prepared as reads
    {
        const std::lock_guard held(lock);
        if (reads.contains(sql))
            return;
    }
    const QByteArray text = sql.toUtf8();
    sqlite3_stmt* statement = nullptr;
    sqlite3_stmt* next = nullptr;
    const char* tail = nullptr;
    int rc = SQLITE_OK;
    bool refused = false;
    bool more = false;
    {
        const WindowReadScope reading;
        rc = sqlite3_prepare_v2(connection, text.constData(), int(text.size()), &statement, &tail);
        refused = reading.refused();
        // A second statement after the first, as the engine reads it (blanks, a ";" and
        // comments make none); it is prepared under the authorizer too, and never run.
        if (rc == SQLITE_OK && tail && *tail)
            more = sqlite3_prepare_v2(connection, tail, -1, &next, nullptr) != SQLITE_OK || next;
    }
    const int columns = statement ? sqlite3_column_count(statement) : 0;
    const bool readOnly = statement && sqlite3_stmt_readonly(statement);
    const QString error = QString::fromUtf8(sqlite3_errmsg(connection));
    sqlite3_finalize(statement);
    sqlite3_finalize(next);
    if (refused)
        throw windowWriteRefused(sql);
    if (rc != SQLITE_OK)
        throw DbError::fromEngine(QString::number(rc), error, false);
    if (!statement || more)
        throw windowReadNotOneStatement(sql);
    if (!readOnly || columns == 0)
        throw windowWriteRefused(sql);
    const std::lock_guard held(lock);
    if (reads.size() > 5000)
        reads.clear();
    reads.insert(sql);
}

WindowReadScope::WindowReadScope(const QString* statement)
    : was_(readingOnly), statementWas_(std::exchange(readStatement, statement)) {
    readingOnly = true;
    if (!was_)
        refusedAction = false;
}

WindowReadScope::~WindowReadScope() {
    readingOnly = was_;
    readStatement = statementWas_;
}

bool WindowReadScope::refused() const { return refusedAction; }

bool WindowReadScope::covers(const QString& statement) { return readingOnly && readStatement == &statement; }

}  // namespace tervian::db
