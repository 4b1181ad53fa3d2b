#pragma once

#include "platform/db/Database.h"

#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <vector>

class QSqlDriver;

namespace tervian::db {

// The PostgreSQL side of Database: every value travels beside the statement as a bound
// parameter, never inside its text. Each statement text is prepared once per connection
// and kept, so an execution is one round trip. Results come back as QSqlQuery with the
// same value types the Qt driver gives.
class PgStatements {
public:
    explicit PgStatements(const QSqlDriver* driver);
    ~PgStatements();
    PgStatements(const PgStatements&) = delete;
    PgStatements& operator=(const PgStatements&) = delete;

    // Runs one statement; values by position ("?") or by name (":name"). inTransaction
    // tells whether a failed first preparation must be undone inside a savepoint.
    QSqlQuery run(const QString& sql, const QVariantList* positional, const QVariantMap* named, bool inTransaction);
    // Runs a text without values as the server parses one statement: a text of more than
    // one command is refused before any of it runs (the query tool's typed text).
    QSqlQuery runAlone(const QString& sql);
    // True when the client library can send statements together (pipeline mode, libpq 14
    // and later).
    bool canSendTogether() const;
    // Runs the statements, inside the open transaction, in one round trip: those not yet
    // prepared on this connection are prepared in it, ahead of them, then all their results
    // are read. Throws the first failure; the server runs nothing after it.
    std::vector<QSqlQuery> runTogether(const std::vector<Database::Statement>& statements);
    // Round trips made on this connection.
    qint64 roundTrips() const { return roundTrips_; }
    // Forgets the prepared statements (the connection closed or was replaced).
    void clear();
    int cachedCount() const { return int(prepared_.size()); }
    // True when the server's end of the connection is gone (terminated, restarted).
    bool connectionLost() const;
    // True when the server's side of the connection has been closed (the server ended the
    // session, or went), as the socket shows without a round trip: nothing sent on it
    // would reach the server.
    bool peerClosed() const;
    // True when no transaction is open on the server, so a statement that failed for a
    // lost connection may run again on a new one.
    bool idle() const;
    // The server's version as a number (150004 for 15.4), known from the connection's start.
    int serverVersion() const;
    // How long a statement waits for the server's answer, inside a transaction (a save,
    // whose statements wait on locks no longer than the lock time-out) and outside one (a
    // report's read, no longer than the statement time-out), before the connection is
    // shut and the statement fails as one whose connection was lost.
    void setAnswerWaits(int inTransactionMs, int aloneMs) {
        inTransactionWaitMs_ = inTransactionMs;
        aloneWaitMs_ = aloneMs;
    }

private:
    struct Params;
    struct Bound;
    Bound bind(const QString& sql, const QVariantList* positional, const QVariantMap* named) const;
    QString prepare(const QString& text, const Params& params, bool inTransaction);
    // run() inside a WindowReadScope: the statement runs where the server refuses every
    // write (WindowReads.h), in the same one round trip once prepared.
    QSqlQuery runRead(const QString& sql, const QVariantList* positional, const QVariantMap* named, bool inTransaction);
    // prepareInBatch: the texts not yet prepared travel in the batch's round trip; without
    // it each is prepared on its own before the batch.
    std::vector<QSqlQuery> runTogether(const std::vector<Database::Statement>& statements, bool prepareInBatch);
    void* connection() const;

    int waitFor(bool inTransaction) const { return inTransaction ? inTransactionWaitMs_ : aloneWaitMs_; }

    const QSqlDriver* driver_;
    int inTransactionWaitMs_ = 15000;
    int aloneWaitMs_ = 65000;
    QHash<QString, QString> prepared_;  // statement text and types -> server-side name
    QSet<QString> answersRows_;         // prepared names described as answering columns
    int counter_ = 0;
    qint64 roundTrips_ = 0;
};

}  // namespace tervian::db
