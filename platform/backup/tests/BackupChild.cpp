// Takes one backup of an SQLite database and exits: the process the leftover test kills.
//   tervian-backup-child <database file> <backup file> <password>

#include "platform/backup/Backup.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    tervian::db::ConnectionSettings settings;
    settings.engine = tervian::db::Engine::Sqlite;
    settings.database = QString::fromLocal8Bit(argv[1]);
    try {
        tervian::backup::backupDatabase(settings, QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
