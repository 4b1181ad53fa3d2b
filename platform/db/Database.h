#pragma once

#include "platform/db/ConnectionSettings.h"
#include "platform/db/DbError.h"
#include "platform/db/Dialect.h"

#include <QHash>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tervian::db {

// What the user is told when a PostgreSQL server cannot be opened, from the driver's reason:
// the password refused, the user or the database missing, or the server not reached.
QString postgresOpenFailure(const QString& server, const QString& database, const QString& user,
                            const QString& reason);

// One connection of a program to the suite's database. Every statement goes through
// exec(), which binds every value; table and column names come only from code.
// Failures are thrown as DbError.
class PgStatements;

class Database {
public:
    explicit Database(ConnectionSettings settings);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Opens the connection: SQLite in WAL mode with a busy timeout and foreign keys
    // on; PostgreSQL with a connect time-out. Throws DbError::Kind::OpenFailed with a
    // message a user can act on; so does every statement after such a failure, while a
    // statement on a connection never opened or closed is DbError::Kind::NotOpen (the
    // program's own fault).
    //
    // A PostgreSQL connection the server drops is opened again by the next statement
    // outside a transaction (once, after a short pause; a server that stays away is asked
    // again only after a hold, which a background read's failed try sets and the user's
    // own try does not wait for: a save, an OwnTry, and whatever runs while the program
    // handles a key or a click of the user, handlingUserAction()), and a statement that
    // found the connection gone
    // while no transaction was open runs again on the new one only where it changes
    // nothing: it runs again inside a read-only transaction, and one that writes is
    // refused there and told as not known (DbError::Kind::OutcomeUnknown), never applied
    // twice. Inside a transaction the statement fails with a message that nothing of the
    // save was stored, but for the transaction's first round trip, which holds the whole of
    // it: the server took it back with the connection, and it is sent again on the new one.
    // A COMMIT whose answer is lost is asked after: each save writes a mark of its own (a
    // random number under this server session's key, in savemarks) with its COMMIT, and
    // the server, reached again at once, tells by it whether the save was stored, once the
    // old session has ended (ended by the new one where the server still holds it): the
    // commit returns as done, or the save fails with nothing stored, or, the server
    // unreachable or the old session not ending, not known yet (OutcomeUnknown). A mark
    // answers across a server's crash too, after which a transaction's id may be given
    // again to another session.
    //
    // Every wait on the server has a bound: the connection's TCP keepalives, a lock wait
    // (lock_timeout), a statement (statement_timeout), a transaction left idle on the
    // server (idle_in_transaction_session_timeout: a program that vanished mid-save frees
    // its locks), and the program's own wait for an answer, after which the connection is
    // closed and the statement told as a lost connection.
    void open();
    // While one lives, a lost connection is opened again at once, whatever hold a
    // background read's failed try left: the user's own action, which a window's list
    // refresh must not have refused in advance. What a key or a click starts is that
    // already (handlingUserAction()); this scope is for the user's work that runs apart
    // from the input that asked for it (a save, a handler that tells its failures).
    class OwnTry {
    public:
        explicit OwnTry(const Database& db) : db_(db), was_(std::exchange(db.ownTry_, true)) {}
        ~OwnTry() { db_.ownTry_ = was_; }
        OwnTry(const OwnTry&) = delete;
        OwnTry& operator=(const OwnTry&) = delete;

    private:
        const Database& db_;
        bool was_;
    };
    // A setting of the server session (a "SET name = value" statement), run now and again
    // on every connection this one opens in place of a lost one, so it holds as long as
    // this database object does. PostgreSQL only; SQLite ignores it.
    void keepForSession(const QString& setting);
    // True once opened and until closed, also while a dropped connection waits to be
    // opened again.
    bool isOpen() const;
    // Throws, when the connection is not open, what a statement on it would: the reason
    // its opening failed (OpenFailed), else NotOpen.
    void ensureOpen() const;
    void close();

    Engine engine() const { return settings_.engine; }
    const Dialect& dialect() const { return dialect_; }
    const ConnectionSettings& settings() const { return settings_; }
    QSqlDatabase handle() const;

    // Runs one statement with positional ("?") values. On both engines the values are
    // bound beside the statement, never written into it; what neither engine stores as
    // given (a text holding a NUL character or half of a UTF-16 pair, a date outside the
    // years 1 to 9999) is refused before anything runs.
    QSqlQuery exec(const QString& sql, const QVariantList& values = {}) const;
    // Runs one statement with named (":name") values.
    QSqlQuery execNamed(const QString& sql, const QVariantMap& values) const;
    // First column of the first row, or an invalid QVariant when there is no row. A
    // statement with values is prepared once per connection and kept (the rights and
    // look-ups ask the same question many times).
    QVariant scalar(const QString& sql, const QVariantList& values = {}) const;
    // Runs a statement and returns the rows it changed.
    int execute(const QString& sql, const QVariantList& values = {}) const;

    // A window's reads, to fill its lists and boxes: as exec() and scalar(), run where the
    // engine refuses every write, however spelled (WindowReads.h), and told so in words.
    // A window may call only these; the build's check of the windows' objects
    // (tools/check-layers.sh --objects) refuses any other call of this class and any
    // transaction in a window, so every write stays in the records code.
    QSqlQuery read(const QString& sql, const QVariantList& values = {}) const;
    QVariant readValue(const QString& sql, const QVariantList& values = {}) const;

    // Inserts several rows in as few statements as the engines take (a document's
    // lines, written while its numbering lock is held: each round trip saved there is
    // saved for every counter waiting). `insertHead` is "INSERT INTO t (columns) VALUES ",
    // `rowValues` one row's "(?, ?, CURRENT_TIMESTAMP)" with a "?" for each bound value,
    // and each of `rows` the bound values of one row, in order. Nothing for no rows.
    void insertRows(const QString& insertHead, const QString& rowValues, const std::vector<QVariantList>& rows) const;

    // One statement of a batch for execTogether(): its text and its positional values.
    struct Statement {
        QString sql;
        QVariantList values;
    };
    // Runs a save's statements in order and hands back each one's result, as exec() would:
    // the statements written after a series' number, while its lock is held. Inside a
    // transaction on PostgreSQL they travel to the server together and their results come
    // back together (one round trip, where exec() makes one a statement). The first that
    // fails is thrown as exec() throws it, nothing after it runs, and the transaction must
    // roll back whole; a value that cannot be stored is refused before any statement is
    // sent. Outside a transaction on PostgreSQL they travel together too, inside a
    // read-only transaction of their own, so a window's gathering of reads costs one round
    // trip; a batch the server refuses there as a write has changed nothing and runs one by
    // one through exec(), each statement on its own, as on SQLite.
    // Each is a single statement, and a statement cannot use what an earlier one returned.
    std::vector<QSqlQuery> execTogether(const std::vector<Statement>& statements) const;
    // The last writes of a save, whose results nothing reads (its rows, the voucher's
    // number in its document): inside a transaction on PostgreSQL they wait and travel
    // with the save's next round trip, ahead of its next statement or of its COMMIT, so
    // the locks the save holds are not held a round trip longer for them. Elsewhere they
    // run at once. Later statements see them as if they had run here; one that fails is
    // thrown by the call that sends it (the commit at the latest) and the save rolls
    // back whole.
    void sendWithNext(const std::vector<Statement>& statements) const;
    // The first value of one statement's first row, of statements sent with sendWithNext:
    // a number the server works out in the save's last round trip, so that no lock is held
    // while the client waits for it. value() is ready once they have gone (the commit as
    // a rule); asked before, it sends them in the open save at once.
    class Answer {
    public:
        QVariant value() const;
        // How the value is read again from what the save stored, should the answer of the
        // save's last round trip be lost with the connection while its commit went through
        // (the server asked so after reconnecting): the first column of the row of `table`
        // that the condition finds and that this save wrote. Names come from code, the
        // values are bound. Without it such a value is told as not known.
        void readBackBy(const QString& table, const QString& column, const QString& condition,
                        const QVariantList& values);

    private:
        friend class Database;
        struct ReadBack {
            QString table, column, condition;
            QVariantList values;
        };
        struct Slot {
            QVariant value;
            bool ready = false;
            // The id of the transaction that stored the save whose answer was lost with the
            // connection (its commit asked after); empty otherwise.
            QString storedUnanswered;
            std::optional<ReadBack> readBack;
        };
        const Database* db_ = nullptr;
        std::shared_ptr<Slot> slot_;
    };
    // As sendWithNext; statement `answering` of them gives the answer.
    Answer sendWithNextAnswering(const std::vector<Statement>& statements, size_t answering) const;
    // Dialect::shareTables() of the table, as a statement sent with the next round trip
    // (at once where sendWithNext runs them so): the tables asked before it goes are
    // taken by the same statement. The table's name comes from code.
    void shareWithNext(const QString& table) const;
    // True when sendWithNext keeps statements for the next round trip (a save on
    // PostgreSQL), false when it runs them at once.
    bool keepsForNextTrip() const;
    // Adds to `batch` the statements insertRows() would run for these rows.
    static void addRows(std::vector<Statement>& batch, const QString& insertHead, const QString& rowValues,
                        const std::vector<QVariantList>& rows);
    // The round trips this connection has made to the PostgreSQL server since it was
    // opened (0 on SQLite): what a save's locked stretch is measured in.
    qint64 roundTrips() const;
    // The round trips of this connection's last finished transaction from the one that
    // took its first table lock to its end, both counted (0 without a table lock, and on
    // SQLite): how many times a save held its tables while it waited for its client.
    qint64 lockedTrips() const { return lockedTrips_; }

    // Runs one insert and returns the key the database generated for that row: the
    // row this connection inserted, never the table's largest key. The key column is a
    // name from code.
    QVariant insertReturningKey(const QString& sql, const QVariantList& values, const QString& keyColumn) const;

    // Removes every row of the table and starts its generated key, where it has one,
    // again from 1. Inside a transaction both are undone with it. The table name comes
    // from code; a row that another table refers to is refused as a delete is.
    void emptyTable(const QString& table) const;

    // Ends every other session on this database, so that a restore finds it free and
    // their open work is rolled back (PostgreSQL). SQLite has no sessions to end: the
    // restore raises the file's replacement mark instead (see replaced()).
    void endOtherSessions() const;

    // True once this connection found its database replaced under it by a restore in
    // another program: every later save fails and says so. SQLite reads the file's mark
    // (PRAGMA user_version) as each save begins; PostgreSQL notices the replaced tables
    // when it opens a connection the server ended.
    bool replaced() const { return replaced_; }

    // True when the server keeps every change and removal of the table's rows waiting for
    // the saves that share it (PostgreSQL: the schema gives it the trigger
    // tervian_held_whole, which takes it EXCLUSIVE before an UPDATE, DELETE or TRUNCATE):
    // a master every counter names, which a save then holds by a lock on the table instead
    // of one on each row (Transaction::rowLock). Read from the schema once a connection.
    bool heldWholeByWriters(const QString& table) const;

    // True when the named table exists.
    bool hasTable(const QString& table) const;
    // True when the table has the column (names compared case-blind).
    bool hasColumn(const QString& table, const QString& column) const;
    // The column names of every table and view, both in small letters, in one statement.
    QHash<QString, QSet<QString>> columnsByTable() const;

    int transactionDepth() const { return transactionDepth_; }

    // Statements this connection keeps prepared.
    int preparedStatements() const;

    // The file an SQLite connection uses (empty for PostgreSQL).
    QString sqliteFile() const;
    // The SQLite file a settings block names, resolved against the program folder.
    static QString resolveSqliteFile(const ConnectionSettings& settings);

private:
    friend class Transaction;
    void openSqlite(QSqlDatabase& db);
    void openPostgres(QSqlDatabase& db) const;
    QSqlQuery runPostgres(const QString& sql, const QVariantList* positional, const QVariantMap* named) const;
    void reconnect() const;
    // Begins the outermost transaction; on PostgreSQL its BEGIN waits to travel with the
    // transaction's first statement, and a lost connection is opened again whatever hold a
    // background read left.
    void beginTransaction();
    // Commits the outermost transaction, with the writes waiting for its round trip, and
    // ends it whatever comes. A commit that fails leaves nothing of the transaction open.
    void commitTransaction();
    // After the answer to a COMMIT was lost with the connection: returns the id of the
    // transaction that stored the save (its rows' version, for Answer::readBackBy) when
    // the save's mark is stored, else throws what the save must tell.
    QString settleLostCommit(const QString& oldSession, qint64 mark) const;
    void undoFailedCommit();
    // A statement outside a transaction whose answer was lost with the connection, run
    // again on the new one inside a read-only transaction: a read answers, a write is
    // told as not known.
    QSqlQuery runAgainReadOnly(const QString& sql, const QVariantList* positional, const QVariantMap* named) const;
    // execTogether() outside a transaction on PostgreSQL: the statements inside one
    // read-only transaction, in one round trip (sent again on a new connection when the
    // old one was lost under it, as a read changes nothing); nothing when the server
    // refused one of them as a write, which left nothing done.
    std::optional<std::vector<QSqlQuery>> readTogether(const std::vector<Statement>& statements) const;
    // Set while a save reconnects: the user's own try waits for no hold.
    mutable bool ownTry_ = false;
    // This server session's key in savemarks ("pid/start"), taken as it opens.
    mutable QString sessionKey_;
    mutable bool hasMarks_ = false;      // savemarks exists (known at open, or asked by a save)
    mutable bool marksCleared_ = false;  // this connection took away marks of sessions long gone
    mutable bool beginWaiting_ = false;  // the open transaction's BEGIN waits in waiting_
    mutable bool committing_ = false;    // the COMMIT's batch is on its way
    // Whether savemarks exists now, asked with a BEGIN while it was not known to.
    mutable std::optional<Answer> marksAsked_;
    void switchToWal() const;
    QSqlQuery run(const QString& sql, const QVariantList* positional, const QVariantMap* named) const;
    struct KeptStatement {
        QSqlQuery query;
        bool writesOnly = false;  // nobody reads rows from it
    };
    KeptStatement& sqliteStatement(const QString& sql) const;
    QSqlQuery runSqlite(const QString& sql, const QVariantList* positional, const QVariantMap* named) const;
    void noteIdentity(qint64 identity) const;
    void checkNotReplaced() const;

    ConnectionSettings settings_;
    Dialect dialect_;
    QString connectionName_;
    QSqlDatabase connection_;  // the registered connection, once open() has added it
    mutable std::unique_ptr<PgStatements> pg_;
    mutable bool reopenPending_ = false;  // the server dropped the connection
    std::optional<QString> openFailure_;  // why the last open() failed, until it succeeds or close()
    mutable bool reopening_ = false;
    mutable qint64 nextReopen_ = 0;       // no new attempt before this moment (ms since the epoch)
    QStringList sessionSettings_;         // run again on a reopened connection
    // SQLite statements kept prepared: writes and transaction control, whose result
    // nobody reads row by row, and reads with values and those of scalar(), whose rows
    // are taken off the statement as it runs. A read of many rows takes its statement
    // with it and leaves the text to be prepared again.
    mutable std::unordered_map<QString, KeptStatement> sqliteStatements_;
    // What tells this database from one restored over it: the SQLite file's mark, the
    // PostgreSQL version table's object id (0 while it has none).
    mutable qint64 identity_ = -1;
    mutable qint64 schemaVersion_ = -1;  // the SQLite schema's count of changes at the last save
    mutable bool replaced_ = false;
    int transactionDepth_ = 0;
    bool rollbackOnly_ = false;  // an inner unit failed: the outer one must not commit
    QSet<QString> lockedTables_;  // taken by the open transaction, in lower case
    mutable std::optional<QSet<QString>> heldWhole_;  // heldWholeByWriters()' tables, in lower case
    qint64 firstLockTrip_ = 0;    // the round trip that takes the open transaction's first table lock
    qint64 lockedTrips_ = 0;
    void noteTableLock() {
        if (firstLockTrip_ == 0)
            firstLockTrip_ = roundTrips() + 1;  // the next one sends it
    }
    void noteTransactionEnd() {
        lockedTrips_ = firstLockTrip_ > 0 ? roundTrips() - firstLockTrip_ + 1 : 0;
        firstLockTrip_ = 0;
    }
    mutable std::vector<Statement> waiting_;  // sendWithNext()'s, not yet sent
    // The answers asked of waiting_ statements: their places in it and where they go.
    mutable std::vector<std::pair<size_t, std::shared_ptr<Answer::Slot>>> waitingAnswers_;
    // shareWithNext()'s statement in waiting_, and the tables it takes.
    mutable std::optional<size_t> waitingShare_;
    mutable QStringList waitingShareTables_;
    // Sends the waiting statements ahead of `then` in one round trip, fills their answers
    // and hands back the results of `then`.
    std::vector<QSqlQuery> sendWaiting(std::vector<Statement> then) const;
    void dropWaiting() const;
};

}  // namespace tervian::db
