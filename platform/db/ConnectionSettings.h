#pragma once

#include <QString>

namespace tervian::db {

enum class Engine { Sqlite, Postgres };

// Where the database lives, as dbconfig.ini names it.
struct ConnectionSettings {
    Engine engine = Engine::Sqlite;
    QString server;    // PostgreSQL: host[:port]
    QString database;  // SQLite: file name (relative names live in the program folder's data/)
    QString user;
    QString password;  // never logged or shown
    QString programFolder;
};

// The host and port a PostgreSQL SERVER value names ("host", "host:port"); localhost and
// 5432 where it says nothing.
struct ServerAddress {
    QString host;
    int port = 5432;
};

inline ServerAddress serverAddress(const QString& server) {
    ServerAddress address{server.trimmed()};
    const int colon = address.host.lastIndexOf(QLatin1Char(':'));
    if (colon > 0) {
        bool ok = false;
        const int port = address.host.mid(colon + 1).toInt(&ok);
        if (ok) {
            address.port = port;
            address.host = address.host.left(colon);
        }
    }
    if (address.host.isEmpty())
        address.host = QStringLiteral("localhost");
    return address;
}

}  // namespace tervian::db
