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

}  // namespace tervian::db
