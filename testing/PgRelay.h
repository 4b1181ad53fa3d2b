#pragma once

#include "platform/db/ConnectionSettings.h"

#include <QString>
#include <functional>
#include <memory>

namespace tervian::db {
class Database;
}

namespace tervian::testing {

// A relay between the program's PostgreSQL connections and the test server, which makes
// the faults a network and a server make, at a statement the test names: the answer of a
// statement or of a COMMIT lost with the connection, a COMMIT that never reaches the
// server, bytes that stop passing, connections closed, a server that cannot be reached.
// It reads the protocol's messages as they pass (encryption is declined, as a server
// without it declines), so a fault falls on the statement it names, never between
// messages. Every fault counts from the moment it is armed, over every connection.
class PgRelay {
public:
    // Listens on a free port of 127.0.0.1 and passes to the server at host:port.
    PgRelay(const QString& host, quint16 port);
    // The relay to the test server of ./test (TERVIAN_TEST_PG_HOST/PORT).
    PgRelay();
    ~PgRelay();
    PgRelay(const PgRelay&) = delete;
    PgRelay& operator=(const PgRelay&) = delete;

    quint16 port() const;
    // The settings given, with the server replaced by this relay.
    db::ConnectionSettings through(db::ConnectionSettings settings) const;

    // The nth statement from now (1 the next; a simple query or an executed one) reaches
    // the server, which runs it; its answer, and everything after it, never comes back:
    // the connection is closed once the server has answered.
    void dropAnswerOfStatement(int n = 1);
    // The same for the next statement whose text holds `text` (the others pass).
    void dropAnswerOfStatementHolding(const QString& text);
    // The same for the nth COMMIT from now: the server commits, the program hears nothing.
    void dropAnswerOfCommit(int n = 1);
    // The nth COMMIT from now never reaches the server: the connection is closed before
    // it (what went ahead of it in the same round trip reaches the server), and the
    // server takes the transaction back.
    void loseCommit(int n = 1);
    // At the nth COMMIT from now, once it has gone to the server, `then` runs on the
    // relay's thread before anything more passes (the server stopped under the commit);
    // the bytes pass on as before afterwards.
    void atCommit(std::function<void()> then, int n = 1);
    // At the nth COMMIT from now, before it goes to the server, `then` runs on the relay's
    // thread (the server crashed under the save, and others saved after its return); the
    // COMMIT never goes, and the connection is closed.
    void beforeCommit(std::function<void()> then, int n = 1);
    // Bytes stop passing both ways; the connections stay open, as a network that stalls
    // leaves them: neither side hears of an end.
    void stall();
    // The same from the nth statement from now: the server runs it, and neither its answer
    // nor anything after it passes, either way, until heal().
    void stallAfterStatement(int n = 1);
    // Closes every connection passing now.
    void closeAll();
    // While set, a new connection is closed as it comes: the server cannot be reached.
    void refuseNew(bool refuse = true);
    // Takes back every fault armed and not yet carried out, passes bytes again and lets
    // new connections through.
    void heal();
    // Faults carried out so far.
    int faultsDone() const;
    // COMMITs passed to the server so far (whether or not their answer came back): a
    // save that stored something passed one.
    int commitsPassed() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The program's connection (runtime::dbConn()) replaced by one through a relay to the same
// database while the object lives; the first one is kept for the test to look at the
// tables through, and put back at the end.
class RelayedDbConn {
public:
    explicit RelayedDbConn(const db::ConnectionSettings& settings);
    ~RelayedDbConn();
    RelayedDbConn(const RelayedDbConn&) = delete;
    RelayedDbConn& operator=(const RelayedDbConn&) = delete;

    PgRelay& relay() { return relay_; }
    // The first connection, which no fault touches.
    db::Database& direct() { return *direct_; }

private:
    PgRelay relay_;
    std::unique_ptr<db::Database> direct_;
};

}  // namespace tervian::testing
