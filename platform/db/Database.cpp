#include "platform/db/Database.h"

#include "platform/db/PgStatements.h"
#include "platform/db/RefusedReference.h"
#include "platform/db/SqliteRows.h"
#include "platform/db/UserAction.h"
#include "platform/db/WindowReads.h"

#include <QAtomicInt>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>
#include <QRandomGenerator>
#include <QSqlResult>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <algorithm>
#include <cstddef>
#include <mutex>
#include <sqlite3.h>
#include <utility>

namespace tervian::db {

namespace {

QString nextConnectionName() {
    static QAtomicInt counter;
    return QStringLiteral("tervian-%1").arg(counter.fetchAndAddRelaxed(1));
}

constexpr int BusyTimeoutMs = 15000;
constexpr int ConnectTimeoutSeconds = 10;
// A dropped server connection is opened again after this pause; when that fails, no
// statement asks the server again before the hold is over.
constexpr int ReopenPauseMs = 250;
constexpr qint64 ReopenHoldMs = 3000;

DbError lostDuringTransaction() {
    return DbError(DbError::Kind::OpenFailed,
                   QStringLiteral("The connection to the database server was lost during the save; nothing of it "
                                  "was stored. Please save again."));
}

// How long an answer lost with its COMMIT may show the transaction still running on the
// server (its old session not yet ended) before the outcome is told as not known.
constexpr int SettleWaitMs = 3000;

// A statement sent outside a transaction whose answer was lost with the connection, and
// that the server refused to run again as a read: a write, which may or may not have been
// made the first time.
DbError changeNotKnown() {
    return DbError(DbError::Kind::OutcomeUnknown,
                   QStringLiteral("The connection to the database server was lost while a change was being made, and "
                                  "whether the server made it is not known. Do not make it again yet: look first "
                                  "whether it is there, and make it again only if it is not."));
}

// The statement that stores a save's mark under its session's key, sent with its COMMIT.
const QString StoreMark = QStringLiteral(
    "INSERT INTO savemarks (SessionKey, Mark, MadeAt) VALUES (?, ?, CURRENT_TIMESTAMP) "
    "ON CONFLICT (SessionKey) DO UPDATE SET Mark = EXCLUDED.Mark, MadeAt = EXCLUDED.MadeAt");
// The marks of sessions long ended, taken away with a connection's first save; rows
// another connection is taking away meanwhile are left to it, so no save waits on them.
const QString ClearOldMarks = QStringLiteral(
    "DELETE FROM savemarks WHERE SessionKey IN (SELECT SessionKey FROM savemarks "
    "WHERE MadeAt < CURRENT_TIMESTAMP - INTERVAL '2 days' LIMIT 100 FOR UPDATE SKIP LOCKED)");
// A session's key: its process and the moment it started, which no other session of the
// server shares, before or after a restart.
const QString SessionStart = QStringLiteral("(EXTRACT(EPOCH FROM backend_start) * 1000000)::bigint");

DbError outcomeNotKnown() {
    return DbError(DbError::Kind::OutcomeUnknown,
                   QStringLiteral("The connection to the database server was lost while the save was being stored, "
                                  "and the server cannot be asked yet whether it was stored. Do not save it again "
                                  "yet: once the server can be reached, look for it in the document list, and save "
                                  "it again only if it is not there."));
}

}  // namespace

Database::Database(ConnectionSettings settings)
    : settings_(std::move(settings)), dialect_(settings_.engine), connectionName_(nextConnectionName()) {}

Database::~Database() {
    pg_.reset();
    sqliteStatements_.clear();
    {
        QSqlDatabase db = QSqlDatabase::database(connectionName_, false);
        if (db.isOpen())
            db.close();
    }
    connection_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(connectionName_);
}

QSqlDatabase Database::handle() const {
    return connection_.isValid() ? connection_ : QSqlDatabase::database(connectionName_, false);
}

bool Database::isOpen() const { return connection_.isValid() && (reopenPending_ || connection_.isOpen()); }

void Database::close() {
    reopenPending_ = false;
    openFailure_.reset();
    pg_.reset();
    sqliteStatements_.clear();
    if (QSqlDatabase::contains(connectionName_)) {
        QSqlDatabase db = handle();
        db.close();
    }
    transactionDepth_ = 0;
}

QString Database::resolveSqliteFile(const ConnectionSettings& settings) {
    const QString name = settings.database.trimmed();
    if (name.isEmpty())
        return {};
    if (QDir::isAbsolutePath(name))
        return QDir::cleanPath(name);
    return QDir::cleanPath(QDir(settings.programFolder).filePath(QStringLiteral("data/") + name));
}

QString Database::sqliteFile() const {
    return settings_.engine == Engine::Sqlite ? resolveSqliteFile(settings_) : QString();
}

void Database::open() {
    if (reopenPending_) {
        reconnect();
        return;
    }
    if (isOpen())
        return;
    secrets::remember(settings_.password);
    if (!QSqlDatabase::contains(connectionName_)) {
        const QString driver =
            settings_.engine == Engine::Sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
        if (!QSqlDatabase::isDriverAvailable(driver))
            throw DbError(DbError::Kind::OpenFailed,
                          QStringLiteral("The database driver %1 is not installed.").arg(driver));
        QSqlDatabase::addDatabase(driver, connectionName_);
    }
    // Held from here to the destructor: every statement asks for the connection, and the
    // registry of connections would take its lock each time.
    connection_ = QSqlDatabase::database(connectionName_, false);
    QSqlDatabase db = handle();
    openFailure_.reset();
    try {
        if (settings_.engine == Engine::Sqlite)
            openSqlite(db);
        else
            openPostgres(db);
    } catch (const DbError& e) {
        openFailure_ = e.description();
        throw;
    }
}

namespace {

// A new database file is readable by its owner only; SQLite gives its WAL and
// shared-memory files the mode of the database file. An existing file keeps its mode
// (an administrator may have opened it to a group).
void createPrivately(const QString& file) {
    const QByteArray name = QFile::encodeName(file);
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    else if (errno != EEXIST)
        throw DbError(DbError::Kind::OpenFailed, QStringLiteral("The database %1 cannot be created: %2")
                                                     .arg(file, QString::fromLocal8Bit(std::strerror(errno))));
}

// SQLite counts every allocation of the process under one lock, for figures the suite
// never reads; a new connection parses the whole schema, tens of thousands of
// allocations. The count is turned off before the library starts, once per process
// (later it cannot be, and the call is refused without harm).
void leaveAllocationsUncounted() {
    static std::once_flag once;
    std::call_once(once, [] { sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0); });
}

}  // namespace

void Database::openSqlite(QSqlDatabase& db) {
    const QString file = resolveSqliteFile(settings_);
    if (file.isEmpty())
        throw DbError(DbError::Kind::OpenFailed, QStringLiteral("No database is named in dbconfig.ini (DATABASE in section [Default])."));
    const QFileInfo info(file);
    QDir folder = info.absoluteDir();
    if (!folder.exists() && !QDir().mkpath(folder.absolutePath()))
        throw DbError(DbError::Kind::OpenFailed,
                      QStringLiteral("The database folder %1 cannot be created.").arg(folder.absolutePath()));
    // WAL needs to create files beside the database, so the folder must be writable too.
    if (!QFileInfo(folder.absolutePath()).isWritable() || (info.exists() && !info.isWritable()))
        throw DbError(DbError::Kind::OpenFailed,
                      QStringLiteral("The database %1 cannot be written: its folder or file is read-only.").arg(file));
    createPrivately(file);
    leaveAllocationsUncounted();
    db.setDatabaseName(file);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(BusyTimeoutMs));
    if (!db.open())
        throw DbError(DbError::Kind::OpenFailed,
                      QStringLiteral("The database %1 cannot be opened: %2").arg(file, db.lastError().text()));
    try {
        Dialect::addFunctions(db);
        guardWindowReads(Dialect::sqliteHandle(db));
        switchToWal();
        exec(QStringLiteral("PRAGMA foreign_keys=ON"));
        // Each commit reaches the disk before it is told saved: under WAL, NORMAL may lose
        // the last commits at a power cut, and their numbers would be given again.
        exec(QStringLiteral("PRAGMA synchronous=FULL"));
        noteIdentity(scalar(QStringLiteral("PRAGMA user_version")).toLongLong());
    } catch (const DbError& e) {
        db.close();
        throw DbError(DbError::Kind::OpenFailed,
                      QStringLiteral("The database %1 cannot be used: %2").arg(file, e.description()));
    }
}

void Database::switchToWal() const {
    // Turning a new file to WAL needs it alone for a moment, and SQLite does not wait for
    // that with the busy timeout: a second program opening the same new file at the same
    // time would fail its start. Wait here instead, as long as the busy timeout allows.
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            return;
        } catch (const DbError& e) {
            if (e.kind() != DbError::Kind::Busy || waited.elapsed() > BusyTimeoutMs)
                throw;
        }
        QThread::msleep(20);
    }
}

QString postgresOpenFailure(const QString& server, const QString& database, const QString& user,
                            const QString& reason) {
    // The server's own words, as libpq hands them on (the server speaks English to it).
    if (reason.contains(QLatin1String("password authentication failed"))
        || reason.contains(QLatin1String("no password supplied")))
        return QStringLiteral("The database server %1 refused the password of the user %2 (USERNAME and PASSWORD in "
                              "dbconfig.ini): %3")
            .arg(server, user, reason);
    if (reason.contains(QLatin1String("role \"")) && reason.contains(QLatin1String("does not exist")))
        return QStringLiteral("The database server %1 answered, but it has no user %2 (USERNAME in dbconfig.ini): %3")
            .arg(server, user, reason);
    if (reason.contains(QLatin1String("database \"")) && reason.contains(QLatin1String("does not exist")))
        return QStringLiteral("The database server %1 answered, but it has no database %2 (DATABASE in dbconfig.ini): %3")
            .arg(server, database, reason);
    return QStringLiteral("The database server %1 cannot be reached: %2").arg(server, reason);
}

void Database::openPostgres(QSqlDatabase& db) const {
    const ServerAddress address = serverAddress(settings_.server);
    if (!address.badPort.isNull())
        throw DbError(DbError::Kind::OpenFailed,
                      QStringLiteral("The port \"%1\" of the database server %2 (SERVER in dbconfig.ini) is not a port "
                                     "number (1 to 65535).")
                          .arg(address.badPort, address.host));
    if (settings_.database.trimmed().isEmpty())
        throw DbError(DbError::Kind::OpenFailed, QStringLiteral("No database is named in dbconfig.ini (DATABASE in section [Default])."));
    db.setHostName(address.host);
    db.setPort(address.port);
    db.setDatabaseName(settings_.database.trimmed());
    db.setUserName(settings_.user);
    db.setPassword(settings_.password);
    // TCP keepalives notice a server host that vanished from the network while the
    // connection waits; data the server does not acknowledge in time ends it as well.
    const ServerWaits& waits = settings_.waits;
    db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=Tervian;keepalives=1;keepalives_idle=%2;"
                                        "keepalives_interval=%3;keepalives_count=%4;tcp_user_timeout=%5")
                             .arg(ConnectTimeoutSeconds)
                             .arg(waits.keepaliveIdleSeconds)
                             .arg(waits.keepaliveIntervalSeconds)
                             .arg(waits.keepaliveCount)
                             .arg((waits.keepaliveIdleSeconds + waits.keepaliveIntervalSeconds * waits.keepaliveCount)
                                  * 1000));
    if (!db.open()) {
        // The driver's text never holds the password; the settings are not repeated here.
        const QString reason = db.lastError().databaseText().trimmed().isEmpty() ? db.lastError().text()
                                                                                  : db.lastError().databaseText();
        throw DbError(DbError::Kind::OpenFailed,
                      postgresOpenFailure(address.host + QLatin1Char(':') + QString::number(address.port),
                                          settings_.database.trimmed(), settings_.user, reason.trimmed()));
    }
    pg_ = std::make_unique<PgStatements>(db.driver());
    pg_->setAnswerWaits(waits.lockMs + waits.answerMarginMs, waits.statementMs + waits.answerMarginMs);
    // The suite's statements are written for standard strings (a backslash is a plain
    // character), whatever the server's own default. The server's bounds of a lock wait, a
    // statement and an idle transaction hold for the whole session.
    exec(QStringLiteral("SET client_min_messages TO WARNING; SET standard_conforming_strings TO on; "
                        "SET lock_timeout = %1; SET statement_timeout = %2; "
                        "SET idle_in_transaction_session_timeout = %3")
             .arg(waits.lockMs)
             .arg(waits.statementMs)
             .arg(waits.idleInTransactionMs));
    // A restore drops and creates every table: a connection the server ended and that is
    // opened again finds new tables under the old names. The session's key for its saves'
    // marks is taken in the same round trip.
    QSqlQuery identity = exec(QStringLiteral("SELECT COALESCE(to_regclass('schemaversion')::oid::bigint, 0), "
                                             "pg_backend_pid(), (SELECT %1 FROM pg_stat_activity "
                                             "WHERE pid = pg_backend_pid()), to_regclass('savemarks') IS NOT NULL")
                                  .arg(SessionStart));
    if (!identity.next())
        throw DbError(DbError::Kind::OpenFailed, QStringLiteral("The database server did not say who this session is."));
    sessionKey_ = identity.value(1).toString() + QLatin1Char('/') + identity.value(2).toString();
    hasMarks_ = identity.value(3).toBool();
    marksCleared_ = false;
    noteIdentity(identity.value(0).toLongLong());
    for (const QString& setting : sessionSettings_)
        exec(setting);
}

void Database::keepForSession(const QString& setting) {
    if (settings_.engine != Engine::Postgres)
        return;
    exec(setting);
    sessionSettings_ << setting;
}

void Database::noteIdentity(qint64 identity) const {
    // A PostgreSQL connection made before the schema existed takes the first table it meets.
    if (settings_.engine == Engine::Postgres && identity <= 0)
        return;
    if (identity_ < 0)
        identity_ = identity;
    else if (identity != identity_)
        replaced_ = true;
}

void Database::checkNotReplaced() const {
    if (settings_.engine == Engine::Sqlite) {
        // The file's restore mark, and its schema's count of changes: a kept read made
        // before another program changed a table would be answered in the old shape.
        QSqlQuery& marks = sqliteStatement(QStringLiteral("SELECT (SELECT user_version FROM pragma_user_version), "
                                                          "(SELECT schema_version FROM pragma_schema_version)"))
                               .query;
        if (!marks.exec() || !marks.next()) {
            const DbError error = DbError::fromSql(marks.lastError());
            marks.finish();
            throw error;
        }
        const qint64 identity = marks.value(0).toLongLong();
        const qint64 schema = marks.value(1).toLongLong();
        marks.finish();
        noteIdentity(identity);
        if (schemaVersion_ >= 0 && schema != schemaVersion_)
            sqliteStatements_.clear();
        schemaVersion_ = schema;
    }
    if (replaced_)
        throw DbError(DbError::Kind::Replaced,
                      QStringLiteral("The database was restored from a backup while this program was open; nothing "
                                     "was saved. Please close the program and start it again."));
}

int Database::preparedStatements() const { return pg_ ? pg_->cachedCount() : int(sqliteStatements_.size()); }

void Database::reconnect() const {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (!ownTry_ && !handlingUserAction() && now < nextReopen_)
        throw DbError(DbError::Kind::OpenFailed,
                      QStringLiteral("The connection to the database server was lost and cannot be opened again yet."));
    QThread::msleep(ReopenPauseMs);
    pg_.reset();
    QSqlDatabase db = handle();
    db.close();
    // The new connection's own first statements run on it, and are not run again.
    reopenPending_ = false;
    reopening_ = true;
    try {
        openPostgres(db);
        reopening_ = false;
    } catch (const DbError& e) {
        reopening_ = false;
        reopenPending_ = true;
        nextReopen_ = QDateTime::currentMSecsSinceEpoch() + ReopenHoldMs;
        throw DbError(DbError::Kind::OpenFailed,
                      QStringLiteral("The connection to the database server was lost and cannot be opened again: ")
                          + e.description());
    }
    nextReopen_ = 0;
}

void Database::beginTransaction() {
    beginWaiting_ = false;
    marksAsked_.reset();
    if (settings_.engine != Engine::Postgres) {
        exec(dialect_.beginWrite());
        return;
    }
    ensureOpen();
    const OwnTry own(*this);
    // A connection the server has closed meanwhile is seen here, without a round trip: the
    // save's first round trip (its writes too, at times its COMMIT) would be sent into it.
    if (pg_ && (pg_->connectionLost() || pg_->peerClosed()))
        reopenPending_ = true;
    if (reopenPending_)
        reconnect();
    if (!pg_)
        throw DbError::notOpen();
    if (!pg_->canSendTogether()) {
        exec(dialect_.beginWrite());
        return;
    }
    // The BEGIN travels with the transaction's first statement: a save costs no round trip
    // for it.
    waiting_.push_back({dialect_.beginWrite(), {}});
    beginWaiting_ = true;
    if (!hasMarks_) {
        // A connection opened before the schema had the marks' table asks again, in the
        // same round trip.
        Answer asked;
        asked.db_ = this;
        asked.slot_ = std::make_shared<Answer::Slot>();
        waitingAnswers_.emplace_back(waiting_.size(), asked.slot_);
        waiting_.push_back({QStringLiteral("SELECT to_regclass('savemarks') IS NOT NULL"), {}});
        marksAsked_ = std::move(asked);
    }
}

void Database::undoFailedCommit() {
    try {
        if (settings_.engine == Engine::Sqlite) {
            // SQLite keeps the transaction open after a COMMIT it refused (a lock not had in
            // time, a deferred check) and has taken it back after one that failed writing:
            // nothing of it was committed either way, and none of it may stay open under the
            // statements that follow.
            if (sqlite3* sqlite = Dialect::sqliteHandle(handle()); sqlite && !sqlite3_get_autocommit(sqlite))
                exec(QStringLiteral("ROLLBACK"));
        } else if (pg_ && !pg_->connectionLost() && !pg_->idle()) {
            exec(QStringLiteral("ROLLBACK"));  // a waiting write failed and the COMMIT was skipped
        }
    } catch (const DbError&) {
        // Nothing more can be undone on this connection.
    }
}

void Database::commitTransaction() {
    std::vector<std::shared_ptr<Answer::Slot>> answers;
    for (const auto& waiting : waitingAnswers_)
        answers.push_back(waiting.second);
    bool lost = false;
    const QString session = sessionKey_;
    qint64 mark = 0;
    committing_ = true;
    try {
        if (settings_.engine == Engine::Sqlite) {
            exec(QStringLiteral("COMMIT"));
        } else if ((pg_ && pg_->connectionLost()) || reopenPending_ || !pg_) {
            // The COMMIT never left: the server ends the transaction with its connection.
            reopenPending_ = true;
            dropWaiting();
            throw lostDuringTransaction();
        } else {
            if (!hasMarks_ && marksAsked_ && marksAsked_->slot_->ready)
                hasMarks_ = marksAsked_->slot_->value.toBool();
            // The save's mark goes with its COMMIT, in the same round trip: should the answer
            // be lost, the mark tells whether the server stored the save.
            std::vector<Statement> last;
            if (hasMarks_ && !session.isEmpty()) {
                do
                    mark = qint64(QRandomGenerator::global()->generate64() & 0x7FFFFFFFFFFFFFFFULL);
                while (mark == 0);
                last.push_back({StoreMark, {session, mark}});
                if (!std::exchange(marksCleared_, true))
                    last.push_back({ClearOldMarks, {}});
            }
            last.push_back({QStringLiteral("COMMIT"), {}});
            try {
                if (!waiting_.empty() || last.size() > 1)
                    sendWaiting(std::move(last));
                else
                    pg_->run(QStringLiteral("COMMIT"), nullptr, nullptr, true);
            } catch (const DbError&) {
                if (!reopenPending_ && !pg_->connectionLost())
                    throw;
                reopenPending_ = true;
                lost = true;
            }
        }
    } catch (const DbError&) {
        committing_ = false;
        dropWaiting();
        undoFailedCommit();
        transactionDepth_ = 0;
        noteTransactionEnd();
        throw;
    }
    committing_ = false;
    transactionDepth_ = 0;
    noteTransactionEnd();
    if (!lost)
        return;
    dropWaiting();
    const QString stored = settleLostCommit(session, mark);
    for (const std::shared_ptr<Answer::Slot>& slot : answers)
        if (!slot->ready)
            slot->storedUnanswered = stored;
}

QString Database::settleLostCommit(const QString& oldSession, qint64 mark) const {
    // Without a mark (a connection opened before the schema had its table) nothing tells.
    const qsizetype slash = oldSession.indexOf(QLatin1Char('/'));
    if (mark == 0 || slash <= 0)
        throw outcomeNotKnown();
    const QVariantList old{oldSession.left(slash).toInt(), oldSession.mid(slash + 1).toLongLong()};
    const OwnTry own(*this);
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        try {
            if (reopenPending_)
                reconnect();
            // The old session, while the server still holds it, may yet commit the save (its
            // COMMIT may wait unread on the server's side): it is ended first, and the mark
            // read once it has gone, in a statement of its own (a view of the rows taken after
            // its end).
            const bool holding =
                exec(QStringLiteral("SELECT pid FROM pg_stat_activity WHERE pid = ? AND %1 = ?").arg(SessionStart), old)
                    .next();
            if (!holding) {
                QSqlQuery found = exec(QStringLiteral("SELECT xmin::text FROM savemarks WHERE SessionKey = ? AND Mark = ?"),
                                       {oldSession, mark});
                if (found.next())
                    return found.value(0).toString();
                break;
            }
            try {
                exec(QStringLiteral("SELECT pg_terminate_backend(?)"), {old.first()});
            } catch (const DbError& e) {
                if (e.kind() == DbError::Kind::ConnectionLost || e.kind() == DbError::Kind::OpenFailed)
                    throw;
                // Not this user's to end: its end is waited for.
            }
        } catch (const DbError&) {
            throw outcomeNotKnown();
        }
        if (waited.elapsed() > SettleWaitMs)
            throw outcomeNotKnown();
        QThread::msleep(50);
    }
    // The old session has ended without the mark: nothing of the save was stored.
    throw lostDuringTransaction();
}

QSqlQuery Database::runAgainReadOnly(const QString& sql, const QVariantList* positional,
                                     const QVariantMap* named) const {
    // What changes nothing runs again; the server itself refuses a write here.
    const auto undo = [&] {
        try {
            if (!pg_->connectionLost())
                pg_->run(QStringLiteral("ROLLBACK"), nullptr, nullptr, false);
        } catch (const DbError&) {
        }
        if (pg_->connectionLost())
            reopenPending_ = true;
    };
    try {
        if (positional && pg_->canSendTogether()) {
            std::vector<QSqlQuery> results = pg_->runTogether(
                {{QStringLiteral("BEGIN READ ONLY"), {}}, {sql, *positional}, {QStringLiteral("COMMIT"), {}}});
            return std::move(results[1]);
        }
        pg_->run(QStringLiteral("BEGIN READ ONLY"), nullptr, nullptr, false);
        QSqlQuery result = pg_->run(sql, positional, named, true);
        pg_->run(QStringLiteral("COMMIT"), nullptr, nullptr, true);
        return result;
    } catch (const DbError& e) {
        undo();
        if (e.kind() == DbError::Kind::ReadOnly)
            throw changeNotKnown();
        throw;
    }
}

QSqlQuery Database::runPostgres(const QString& sql, const QVariantList* positional, const QVariantMap* named) const {
    if (!waiting_.empty()) {
        // The save's waiting writes go first, in this statement's round trip where its
        // values are positional.
        if (!positional) {
            execTogether({});
        } else {
            std::vector<QSqlQuery> results = execTogether({{sql, *positional}});
            return std::move(results.back());
        }
    }
    if (pg_ && pg_->connectionLost())
        reopenPending_ = true;
    if (reopenPending_) {
        if (transactionDepth_ > 0)
            throw lostDuringTransaction();
        reconnect();
    }
    if (!pg_)
        throw DbError::notOpen();
    // Only a statement that ran while no transaction was open may run again: a lost
    // COMMIT or a statement of a save must fail, never succeed on a connection that has
    // no part of the save.
    const bool mayRunAgain = !reopening_ && transactionDepth_ == 0 && pg_->idle();
    // Only as a read: a write whose answer was lost may have been made (an audit row, an
    // "n = n + 1"), and is never sent twice.
    try {
        return pg_->run(sql, positional, named, transactionDepth_ > 0);
    } catch (const DbError&) {
        if (!pg_->connectionLost())
            throw;
        reopenPending_ = true;
        if (!mayRunAgain)
            throw lostDuringTransaction();
    }
    reconnect();
    return runAgainReadOnly(sql, positional, named);
}

void Database::ensureOpen() const {
    if (isOpen())
        return;
    // A database that could not be reached when it was opened is no fault of the program
    // that goes on to use it; one never opened, or closed by the program, is.
    if (openFailure_)
        throw DbError(DbError::Kind::OpenFailed,
                      QStringLiteral("The database could not be opened: ") + *openFailure_);
    throw DbError::notOpen();
}

namespace {

// Why a value cannot be stored as given, or empty text when it can. A NUL cannot be
// stored in a text on PostgreSQL and would cut it short there; half of a UTF-16 pair
// has no UTF-8 form and would be altered (into another character on SQLite, "?" on
// PostgreSQL); a date outside the years 1 to 9999 is refused by PostgreSQL and read
// back invalid from SQLite. Each is refused on both engines alike, before the statement
// runs.
QString unstorable(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::QString: {
        const QString text = value.toString();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c.isNull())
                return QStringLiteral("A text holds a NUL character, which cannot be stored.");
            if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
                ++i;
                continue;
            }
            if (c.isSurrogate())
                return QStringLiteral("A text holds a broken character (half of a UTF-16 pair), which cannot be "
                                      "stored.");
        }
        return {};
    }
    case QMetaType::QDate:
    case QMetaType::QDateTime: {
        const QDate date = value.metaType().id() == QMetaType::QDate ? value.toDate() : value.toDateTime().date();
        // Named by hand: the ISO text of such a year is empty.
        if (date.isValid() && (date.year() < 1 || date.year() > 9999))
            return QStringLiteral("The date %1/%2/%3 lies outside the years 0001 to 9999 and cannot be stored.")
                .arg(date.day(), 2, 10, QLatin1Char('0'))
                .arg(date.month(), 2, 10, QLatin1Char('0'))
                .arg(date.year());
        return {};
    }
    default:
        return {};
    }
}

void refuseUnstorable(const QVariantList* positional, const QVariantMap* named) {
    QString why;
    if (positional)
        for (auto it = positional->cbegin(); it != positional->cend() && why.isEmpty(); ++it)
            why = unstorable(*it);
    if (named)
        for (auto it = named->cbegin(); it != named->cend() && why.isEmpty(); ++it)
            why = unstorable(*it);
    if (!why.isEmpty())
        throw DbError(DbError::Kind::Unstorable, why);
}

constexpr int MaxKeptStatements = 500;

// Statements whose result is only a count of changed rows: a kept statement can serve
// them again, as nobody reads rows from the query they return.
bool writesOnly(const QString& sql) {
    static const QStringList verbs = {QStringLiteral("INSERT"), QStringLiteral("UPDATE"), QStringLiteral("DELETE"),
                                      QStringLiteral("BEGIN"),  QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"),
                                      QStringLiteral("SAVEPOINT"), QStringLiteral("RELEASE")};
    const QStringView text = QStringView(sql).trimmed();
    for (const QString& verb : verbs)
        if (text.startsWith(verb, Qt::CaseInsensitive)
            && (text.size() == verb.size() || text.at(verb.size()).isSpace()))
            return !text.contains(QLatin1String("RETURNING"), Qt::CaseInsensitive);
    return false;
}

bool changesSchema(const QString& sql) {
    static const QStringList verbs = {QStringLiteral("CREATE"), QStringLiteral("ALTER"), QStringLiteral("DROP")};
    const QStringView text = QStringView(sql).trimmed();
    for (const QString& verb : verbs)
        if (text.startsWith(verb, Qt::CaseInsensitive))
            return true;
    return false;
}

void bindAll(QSqlQuery& query, const QVariantList* positional, const QVariantMap* named) {
    if (positional)
        for (int i = 0; i < positional->size(); ++i)
            query.bindValue(i, positional->at(i));
    if (named)
        for (auto it = named->cbegin(); it != named->cend(); ++it)
            query.bindValue(QLatin1Char(':') + it.key(), it.value());
}

}  // namespace

Database::KeptStatement& Database::sqliteStatement(const QString& sql) const {
    auto found = sqliteStatements_.find(sql);
    if (found != sqliteStatements_.end())
        return found->second;
    if (sqliteStatements_.size() >= size_t(MaxKeptStatements))
        sqliteStatements_.clear();
    KeptStatement kept;
    kept.query = QSqlQuery(handle());
    kept.query.setForwardOnly(true);
    if (!kept.query.prepare(sql))
        throw DbError::fromSql(kept.query.lastError());
    kept.writesOnly = writesOnly(sql);
    return sqliteStatements_.emplace(sql, std::move(kept)).first->second;
}

QSqlQuery Database::runSqlite(const QString& sql, const QVariantList* positional, const QVariantMap* named) const {
    const bool hasValues = (positional && !positional->isEmpty()) || (named && !named->isEmpty());
    auto found = sqliteStatements_.find(sql);
    if (found == sqliteStatements_.end() && !hasValues && !writesOnly(sql)) {
        // A statement without values read once (the schema's steps, a typed query) is not
        // kept: it would only push out those asked again and again.
        QSqlQuery query(handle());
        query.setForwardOnly(true);
        if (!query.exec(sql))
            throw DbError::fromSql(query.lastError());
        // A changed table changes what its kept reads return; they are made again.
        if (changesSchema(sql))
            sqliteStatements_.clear();
        return query;
    }
    KeptStatement& kept = found != sqliteStatements_.end() ? found->second : sqliteStatement(sql);
    bindAll(kept.query, positional, named);
    if (!kept.query.exec()) {
        const DbError error = DbError::fromSql(kept.query.lastError());
        kept.query.finish();
        throw withRefusedReference(*this, error, sql, positional);
    }
    if (kept.writesOnly) {
        // The caller gets a second handle on the kept statement, which stays prepared for
        // the next run; Qt marks the copy deprecated only to steer ordinary use to moves.
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        return kept.query;
        QT_WARNING_POP
    }
    auto* rows = new SqliteRows(handle().driver());
    QSqlQuery result(rows);
    if (rows->take(kept.query))
        sqliteStatements_.erase(sql);  // the statement went with its rows
    return result;
}

QSqlQuery Database::run(const QString& sql, const QVariantList* positional, const QVariantMap* named) const {
    ensureOpen();
    refuseUnstorable(positional, named);
    if (settings_.engine == Engine::Postgres)
        return runPostgres(sql, positional, named);
    return runSqlite(sql, positional, named);
}

QSqlQuery Database::exec(const QString& sql, const QVariantList& values) const { return run(sql, &values, nullptr); }

QSqlQuery Database::execNamed(const QString& sql, const QVariantMap& values) const {
    return run(sql, nullptr, &values);
}

QVariant Database::scalar(const QString& sql, const QVariantList& values) const {
    if (settings_.engine == Engine::Sqlite) {
        ensureOpen();
        refuseUnstorable(&values, nullptr);
        KeptStatement& statement = sqliteStatement(sql);
        if (statement.writesOnly) {
            runSqlite(sql, &values, nullptr);  // a write has no row to answer with
            return {};
        }
        // The kept statement is read here and let go at once, so it can serve again.
        QSqlQuery& kept = statement.query;
        bindAll(kept, &values, nullptr);
        if (!kept.exec()) {
            const DbError error = DbError::fromSql(kept.lastError());
            kept.finish();
            throw error;
        }
        QVariant value = kept.next() ? kept.value(0) : QVariant();
        kept.finish();
        return value;
    }
    QSqlQuery query = exec(sql, values);
    if (query.next())
        return query.value(0);
    return {};
}

// A window's read is decided by the engine (WindowReads.h): what it refuses is told in
// words, and nothing of it was changed.
QSqlQuery Database::read(const QString& sql, const QVariantList& values) const {
    ensureOpen();
    if (settings_.engine == Engine::Sqlite) {
        sqliteMustRead(Dialect::sqliteHandle(handle()), sql);
        return exec(sql, values);
    }
    refuseUnstorable(&values, nullptr);
    // A save's writes waiting for its next round trip go as themselves, never in the
    // read's read-only stretch.
    if (!waiting_.empty())
        execTogether({});
    const WindowReadScope reading(&sql);
    try {
        return runPostgres(sql, &values, nullptr);
    } catch (const DbError& e) {
        // Class 25: the read-only transaction refused a write, or a change of its mode.
        if (e.nativeCode().startsWith(QLatin1String("25")))
            throw windowWriteRefused(sql);
        throw;
    }
}

QVariant Database::readValue(const QString& sql, const QVariantList& values) const {
    QSqlQuery rows = read(sql, values);
    return rows.next() ? rows.value(0) : QVariant();
}

int Database::execute(const QString& sql, const QVariantList& values) const {
    return exec(sql, values).numRowsAffected();
}

void Database::insertRows(const QString& insertHead, const QString& rowValues,
                          const std::vector<QVariantList>& rows) const {
    std::vector<Statement> statements;
    addRows(statements, insertHead, rowValues, rows);
    for (const Statement& statement : statements)
        exec(statement.sql, statement.values);
}

void Database::addRows(std::vector<Statement>& batch, const QString& insertHead, const QString& rowValues,
                       const std::vector<QVariantList>& rows) {
    const qsizetype perRow = rowValues.count(QLatin1Char('?'));
    // SQLite builds older than 3.32 take 999 bound values a statement; keep under that.
    constexpr qsizetype MostValues = 900;
    const size_t rowsEach = size_t(std::max<qsizetype>(1, perRow > 0 ? MostValues / perRow : MostValues));
    for (size_t first = 0; first < rows.size(); first += rowsEach) {
        const size_t end = std::min(rows.size(), first + rowsEach);
        Statement statement{insertHead, {}};
        statement.values.reserve(qsizetype(end - first) * perRow);
        for (size_t i = first; i < end; ++i) {
            if (rows[i].size() != perRow)
                throw DbError(DbError::Kind::Other,
                              QStringLiteral("A row of %1 values for %2 places").arg(rows[i].size()).arg(perRow));
            if (i != first)
                statement.sql += QStringLiteral(", ");
            statement.sql += rowValues;
            statement.values += rows[i];
        }
        batch.push_back(std::move(statement));
    }
}

std::vector<QSqlQuery> Database::execTogether(const std::vector<Statement>& statements) const {
    ensureOpen();
    for (const Statement& statement : statements)
        refuseUnstorable(&statement.values, nullptr);
    if (!waiting_.empty())  // only a save on PostgreSQL has waiting writes: they lead this batch
        return sendWaiting(statements);
    std::vector<QSqlQuery> results;
    results.reserve(statements.size());
    // Outside a transaction each statement commits on its own, as exec() would; sent
    // together they would form one implicit transaction on the server.
    if (settings_.engine == Engine::Postgres && transactionDepth_ > 0 && statements.size() > 1) {
        if ((pg_ && pg_->connectionLost()) || reopenPending_) {
            reopenPending_ = true;
            throw lostDuringTransaction();
        }
        if (!pg_)
            throw DbError::notOpen();
        if (pg_->canSendTogether()) {
            try {
                return pg_->runTogether(statements);
            } catch (const DbError&) {
                if (!pg_->connectionLost())
                    throw;
                reopenPending_ = true;
                throw lostDuringTransaction();
            }
        }
    }
    if (settings_.engine == Engine::Postgres && transactionDepth_ == 0 && statements.size() > 1) {
        if (std::optional<std::vector<QSqlQuery>> read = readTogether(statements))
            return std::move(*read);
    }
    for (const Statement& statement : statements) {
        QSqlQuery result = exec(statement.sql, statement.values);
        if (settings_.engine == Engine::Sqlite && !result.isSelect()) {
            // A write's result is the kept statement itself, which the same text later in
            // the batch runs again: its count is taken off it now.
            auto* counted = new SqliteRows(handle().driver());
            counted->take(result);
            result = QSqlQuery(counted);
        }
        results.push_back(std::move(result));
    }
    return results;
}

std::optional<std::vector<QSqlQuery>> Database::readTogether(const std::vector<Statement>& statements) const {
    if (pg_ && pg_->connectionLost())
        reopenPending_ = true;
    if (reopenPending_)
        reconnect();
    if (!pg_ || reopening_ || !pg_->canSendTogether() || !pg_->idle())
        return std::nullopt;
    std::vector<Statement> batch;
    batch.reserve(statements.size() + 2);
    batch.push_back({QStringLiteral("BEGIN READ ONLY"), {}});
    batch.insert(batch.end(), statements.begin(), statements.end());
    // Rolled back: reads leave nothing to keep, not even a setting one of them changed.
    batch.push_back({QStringLiteral("ROLLBACK"), {}});
    for (int round = 0;; ++round) {
        try {
            std::vector<QSqlQuery> results = pg_->runTogether(batch);
            results.erase(results.begin());
            results.pop_back();
            return results;
        } catch (const DbError& e) {
            if (pg_->connectionLost()) {
                reopenPending_ = true;
                if (round > 0)
                    throw;
                // Reads sent again on the new connection change nothing.
                reconnect();
                continue;
            }
            try {
                pg_->run(QStringLiteral("ROLLBACK"), nullptr, nullptr, false);
            } catch (const DbError&) {
            }
            if (pg_->connectionLost())
                reopenPending_ = true;
            // A write among them, refused before it changed anything: run one by one.
            if (e.kind() == DbError::Kind::ReadOnly)
                return std::nullopt;
            throw;
        }
    }
}

std::vector<QSqlQuery> Database::sendWaiting(std::vector<Statement> then) const {
    std::vector<Statement> batch = std::exchange(waiting_, {});
    const auto answers = std::exchange(waitingAnswers_, {});
    waitingShare_.reset();
    waitingShareTables_.clear();
    const size_t ahead = batch.size();
    batch.insert(batch.end(), std::make_move_iterator(then.begin()), std::make_move_iterator(then.end()));
    const bool opens = std::exchange(beginWaiting_, false);
    std::vector<QSqlQuery> results;
    try {
        results = execTogether(batch);
    } catch (const DbError&) {
        // The connection went with the transaction's first round trip, which holds all of
        // it and no COMMIT: the server took the whole back with the connection, so it is
        // sent again, whole, on a new one.
        if (!opens || committing_ || !reopenPending_)
            throw;
        {
            const OwnTry own(*this);
            reconnect();
        }
        // A connection the server ended for a restore finds new tables: nothing is sent.
        checkNotReplaced();
        results = execTogether(batch);
    }
    for (const auto& [at, slot] : answers) {
        if (results[at].next())
            slot->value = results[at].value(0);
        slot->ready = true;
    }
    results.erase(results.begin(), results.begin() + std::ptrdiff_t(ahead));
    return results;
}

void Database::dropWaiting() const {
    beginWaiting_ = false;
    waiting_.clear();
    waitingAnswers_.clear();
    waitingShare_.reset();
    waitingShareTables_.clear();
}

bool Database::keepsForNextTrip() const {
    return settings_.engine == Engine::Postgres && transactionDepth_ > 0 && pg_ && pg_->canSendTogether();
}

void Database::sendWithNext(const std::vector<Statement>& statements) const {
    ensureOpen();
    for (const Statement& statement : statements)
        refuseUnstorable(&statement.values, nullptr);
    if (keepsForNextTrip()) {
        waiting_.insert(waiting_.end(), statements.begin(), statements.end());
        return;
    }
    execTogether(statements);
}

void Database::shareWithNext(const QString& table) const {
    if (!Dialect::isIdentifier(table))
        throw DbError(DbError::Kind::Other, QStringLiteral("Invalid table name for a lock."));
    if (!keepsForNextTrip()) {
        sendWithNext({{dialect_.shareTables({table}), {}}});
        return;
    }
    waitingShareTables_ << table;
    if (waitingShare_) {
        waiting_[*waitingShare_].sql = dialect_.shareTables(waitingShareTables_);
        return;
    }
    waitingShare_ = waiting_.size();
    waiting_.push_back({dialect_.shareTables(waitingShareTables_), {}});
}

Database::Answer Database::sendWithNextAnswering(const std::vector<Statement>& statements, size_t answering) const {
    if (answering >= statements.size())
        throw DbError(DbError::Kind::Other, QStringLiteral("No statement gives the answer"));
    Answer answer;
    answer.db_ = this;
    answer.slot_ = std::make_shared<Answer::Slot>();
    ensureOpen();
    for (const Statement& statement : statements)
        refuseUnstorable(&statement.values, nullptr);
    if (keepsForNextTrip()) {
        waitingAnswers_.emplace_back(waiting_.size() + answering, answer.slot_);
        waiting_.insert(waiting_.end(), statements.begin(), statements.end());
        return answer;
    }
    std::vector<QSqlQuery> results = execTogether(statements);
    if (results[answering].next())
        answer.slot_->value = results[answering].value(0);
    answer.slot_->ready = true;
    return answer;
}

void Database::Answer::readBackBy(const QString& table, const QString& column, const QString& condition,
                                  const QVariantList& values) {
    if (!Dialect::isIdentifier(table) || !Dialect::isIdentifier(column))
        throw DbError(DbError::Kind::Other, QStringLiteral("Not a table and column name: %1.%2").arg(table, column));
    if (slot_)
        slot_->readBack = ReadBack{table, column, condition, values};
}

QVariant Database::Answer::value() const {
    if (!slot_)
        throw DbError(DbError::Kind::Other, QStringLiteral("Nothing was asked"));
    if (!slot_->storedUnanswered.isEmpty()) {
        // The save is stored; only its answer went with the connection. The row it wrote
        // is the one whose version its own transaction made (the id's lower 32 bits).
        const DbError numberNotRead(DbError::Kind::OutcomeUnknown,
                                    QStringLiteral("The save was stored, but the connection to the database server was "
                                                   "lost before the number it was given could be read. Look for it in "
                                                   "the document list; do not save it again."));
        if (!slot_->readBack || !db_)
            throw numberNotRead;
        const ReadBack& back = *slot_->readBack;
        const qint64 id = slot_->storedUnanswered.toLongLong();
        const QVariant read = db_->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE (%3) AND xmin = CAST(? AS xid)")
                                              .arg(back.column, back.table,
                                                   back.condition.isEmpty() ? QStringLiteral("1 = 1") : back.condition),
                                          back.values + QVariantList{QString::number(id & 0xFFFFFFFFLL)});
        // A row another save has written since holds that save's number, not this one's: the
        // number stays not known, never an answer of nothing.
        if (!read.isValid())
            throw numberNotRead;
        slot_->value = read;
        slot_->ready = true;
        slot_->storedUnanswered.clear();
        return slot_->value;
    }
    if (!slot_->ready && db_ && !db_->waiting_.empty())
        db_->execTogether({});
    // Still not ready: the save that was to send it failed and was undone.
    if (!slot_->ready)
        throw DbError(DbError::Kind::Other, QStringLiteral("The save was not sent; nothing was saved."));
    return slot_->value;
}

qint64 Database::roundTrips() const { return pg_ ? pg_->roundTrips() : 0; }

QVariant Database::insertReturningKey(const QString& sql, const QVariantList& values, const QString& keyColumn) const {
    if (!Dialect::isIdentifier(keyColumn))
        throw DbError(DbError::Kind::Other, QStringLiteral("Not a column name: %1").arg(keyColumn));
    if (settings_.engine == Engine::Sqlite) {
        exec(sql, values);
        // The row id of this connection's last insert; other connections do not move it.
        return scalar(QStringLiteral("SELECT last_insert_rowid()"));
    }
    QSqlQuery query = exec(sql + dialect_.returningKey(keyColumn), values);
    if (!query.next())
        throw DbError(DbError::Kind::Other, QStringLiteral("The insert handed back no key"));
    return query.value(0);
}

void Database::emptyTable(const QString& table) const {
    if (!Dialect::isIdentifier(table))
        throw DbError(DbError::Kind::Other, QStringLiteral("Not a table name: %1").arg(table));
    exec(QStringLiteral("DELETE FROM ") + table);
    if (settings_.engine == Engine::Sqlite) {
        // Only tables with AUTOINCREMENT keep a counter; the others number from their rows.
        if (hasTable(QStringLiteral("sqlite_sequence")))
            exec(QStringLiteral("DELETE FROM sqlite_sequence WHERE lower(name) = lower(?)"), {table});
        return;
    }
    // The sequences of the table's serial and identity columns. RESTART is undone with
    // the transaction (setval would not be).
    QSqlQuery sequences = exec(QStringLiteral(
        "SELECT s.relname FROM pg_class s "
        "JOIN pg_depend d ON d.objid = s.oid AND d.classid = 'pg_class'::regclass "
        "AND d.refclassid = 'pg_class'::regclass AND d.deptype IN ('a', 'i') "
        "JOIN pg_class t ON t.oid = d.refobjid "
        "WHERE s.relkind = 'S' AND t.relnamespace = current_schema()::regnamespace "
        "AND s.relnamespace = t.relnamespace AND lower(t.relname) = lower(?)"),
                               {table});
    QStringList names;
    while (sequences.next())
        names << sequences.value(0).toString();
    for (QString name : names) {
        name.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        exec(QStringLiteral("ALTER SEQUENCE \"%1\" RESTART").arg(name));
    }
}

void Database::endOtherSessions() const {
    if (settings_.engine != Engine::Postgres)
        return;
    // From version 14 the server waits until each session has ended.
    const int version = scalar(QStringLiteral("SHOW server_version_num")).toInt();
    exec(version >= 140000
             ? QStringLiteral("SELECT pg_terminate_backend(pid, 5000) FROM pg_stat_activity "
                              "WHERE datname = current_database() AND pid <> pg_backend_pid()")
             : QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                              "WHERE datname = current_database() AND pid <> pg_backend_pid()"));
}

bool Database::heldWholeByWriters(const QString& table) const {
    if (settings_.engine != Engine::Postgres)
        return false;
    if (!heldWhole_) {
        QSet<QString> tables;
        QSqlQuery held = exec(QStringLiteral("SELECT c.relname FROM pg_catalog.pg_trigger t "
                                             "JOIN pg_catalog.pg_class c ON c.oid = t.tgrelid "
                                             "JOIN pg_catalog.pg_proc p ON p.oid = t.tgfoid "
                                             "WHERE p.proname = 'tervian_held_whole' AND pg_catalog.pg_table_is_visible(c.oid)"));
        while (held.next())
            tables.insert(held.value(0).toString().toLower());
        heldWhole_ = std::move(tables);
    }
    return heldWhole_->contains(table.toLower());
}

bool Database::hasTable(const QString& table) const {
    ensureOpen();
    if (settings_.engine == Engine::Sqlite)
        return scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type='table' AND lower(name)=lower(?)"),
                      {table}).toInt() > 0;
    return scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                 "WHERE table_schema = current_schema() AND lower(table_name)=lower(?)"),
                  {table}).toInt() > 0;
}

QHash<QString, QSet<QString>> Database::columnsByTable() const {
    const QString sql = settings_.engine == Engine::Postgres
                            ? QStringLiteral("SELECT c.relname, a.attname FROM pg_catalog.pg_attribute a "
                                             "JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
                                             "WHERE c.relnamespace = (SELECT oid FROM pg_catalog.pg_namespace "
                                             "WHERE nspname = current_schema()) "
                                             "AND c.relkind IN ('r', 'p', 'v', 'm') AND a.attnum > 0 "
                                             "AND NOT a.attisdropped")
                            : QStringLiteral("SELECT m.name, p.name FROM sqlite_master m, pragma_table_info(m.name) p "
                                             "WHERE m.type IN ('table', 'view')");
    QHash<QString, QSet<QString>> columns;
    for (QSqlQuery q = exec(sql); q.next();)
        columns[q.value(0).toString().toLower()].insert(q.value(1).toString().toLower());
    return columns;
}

bool Database::hasColumn(const QString& table, const QString& column) const {
    ensureOpen();
    if (!Dialect::isIdentifier(table))
        return false;
    const QSqlRecord record = handle().record(settings_.engine == Engine::Postgres ? table.toLower() : table);
    for (int i = 0; i < record.count(); ++i)
        if (record.fieldName(i).compare(column, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

}  // namespace tervian::db
