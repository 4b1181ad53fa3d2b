#pragma once

#include <QString>

namespace tervian::db {

enum class Engine { Sqlite, Postgres };

// The bounds of every wait on a PostgreSQL server, in milliseconds. A save's statements
// take milliseconds (the benchmarks' p95 stays under 25 ms): the bounds stand far above
// that, and below what a counter waits before it thinks the program hung. A lock is not
// waited for longer than lockMs; a statement not longer than statementMs; a transaction
// that its program leaves idle (gone from the network mid-save) is ended by the server
// after idleInTransactionMs, before the other counters' lock waits run out, so they go on;
// the program waits for an answer no longer than the server's own bound and a margin.
struct ServerWaits {
    int lockMs = 10000;
    int statementMs = 60000;
    int idleInTransactionMs = 8000;
    int answerMarginMs = 5000;
    // TCP keepalives: a server host that vanished is noticed after idle + interval x count.
    int keepaliveIdleSeconds = 10;
    int keepaliveIntervalSeconds = 5;
    int keepaliveCount = 3;
};

// Where the database lives, as dbconfig.ini names it.
struct ConnectionSettings {
    Engine engine = Engine::Sqlite;
    QString server;    // PostgreSQL: host[:port]
    QString database;  // SQLite: file name (relative names live in the program folder's data/)
    QString user;
    QString password;  // never logged or shown
    QString programFolder;
    ServerWaits waits;  // PostgreSQL only
};

// The host and port a PostgreSQL SERVER value names ("host", "host:port", "[::1]:port");
// localhost and 5432 where it says nothing.
struct ServerAddress {
    QString host;
    int port = 5432;
    QString badPort;  // the text after the colon when it is no port number (1 to 65535)
};

inline ServerAddress serverAddress(const QString& server) {
    ServerAddress address{server.trimmed()};
    QString portText;
    bool hasPort = false;
    if (address.host.startsWith(QLatin1Char('['))) {
        // A bracketed IPv6 address, with or without its port.
        const int close = address.host.indexOf(QLatin1Char(']'));
        if (close > 0) {
            const QString rest = address.host.mid(close + 1);
            hasPort = rest.startsWith(QLatin1Char(':'));
            portText = rest.mid(1);
            address.host = address.host.mid(1, close - 1);
        }
    } else if (address.host.count(QLatin1Char(':')) == 1) {
        // Two or more colons are a bare IPv6 address, which names no port.
        const int colon = address.host.indexOf(QLatin1Char(':'));
        hasPort = true;
        portText = address.host.mid(colon + 1);
        address.host = address.host.left(colon);
    }
    if (hasPort) {
        bool ok = false;
        const int port = portText.trimmed().toInt(&ok);
        if (ok && port >= 1 && port <= 65535)
            address.port = port;
        else
            address.badPort = portText;
    }
    if (address.host.isEmpty())
        address.host = QStringLiteral("localhost");
    return address;
}

}  // namespace tervian::db
