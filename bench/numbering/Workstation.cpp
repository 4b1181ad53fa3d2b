#include "bench/numbering/Workstation.h"

#include "platform/db/Transaction.h"
#include "runtime/IniFile.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/StartUp.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <cstdio>
#include <iostream>
#include <string>

namespace tervian::bench {

using runtime::dbConn;
using runtime::loginContext;

namespace {

constexpr int Year = 24;

bool waitForGo() {
    std::cout << "ready" << std::endl;
    std::string line;
    return static_cast<bool>(std::getline(std::cin, line)) && line == "go";
}

void saveWithTheSuite(int documents) {
    for (int i = 0; i < documents; ++i) {
        db::Transaction save(dbConn());
        const qint32 billNo = runtime::Get_MaxNo(QStringLiteral("Gtr_Registration"), QStringLiteral("Billno"), 0);
        dbConn().exec(QStringLiteral("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, IsFollowup) "
                                     "VALUES (?, ?, ?, 0)"),
                      {1, Year, billNo});
        save.commit();
    }
}

// The same work straight on the driver: the engine's own row lock on one counter.
void saveBare(int documents) {
    const db::ConnectionSettings settings = runtime::connectionSettingsFromContext();
    const bool sqlite = settings.engine == db::Engine::Sqlite;
    QSqlDatabase raw = QSqlDatabase::addDatabase(sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL"),
                                                 QStringLiteral("bare"));
    if (sqlite) {
        raw.setDatabaseName(db::Database::resolveSqliteFile(settings));
        raw.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=15000"));
    } else {
        const QString server = settings.server;
        raw.setHostName(server.section(QLatin1Char(':'), 0, 0));
        raw.setPort(server.section(QLatin1Char(':'), 1).toInt());
        raw.setDatabaseName(settings.database);
        raw.setUserName(settings.user);
        raw.setPassword(settings.password);
    }
    if (!raw.open())
        throw std::runtime_error(raw.lastError().text().toStdString());
    QSqlQuery q(raw);
    const auto run = [&](const QString& sql) {
        if (!q.exec(sql))
            throw std::runtime_error((sql + QStringLiteral(": ") + q.lastError().text()).toStdString());
    };
    if (sqlite)
        run(QStringLiteral("PRAGMA synchronous=NORMAL"));
    QSqlQuery take(raw);
    take.prepare(sqlite ? QStringLiteral("SELECT Currentvalue FROM bench_counter WHERE Id = 1")
                        : QStringLiteral("SELECT Currentvalue FROM bench_counter WHERE Id = 1 FOR UPDATE"));
    QSqlQuery move(raw);
    move.prepare(QStringLiteral("UPDATE bench_counter SET Currentvalue = ? WHERE Id = 1"));
    QSqlQuery insert(raw);
    insert.prepare(QStringLiteral("INSERT INTO bench_documents (Companycode, Yearcode, Billno) VALUES (1, ?, ?)"));
    for (int i = 0; i < documents; ++i) {
        run(sqlite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN"));
        if (!take.exec() || !take.next())
            throw std::runtime_error(take.lastError().text().toStdString());
        const int next = take.value(0).toInt() + 1;
        take.finish();
        move.addBindValue(next);
        insert.addBindValue(Year);
        insert.addBindValue(next);
        if (!move.exec() || !insert.exec())
            throw std::runtime_error("bare save failed");
        run(QStringLiteral("COMMIT"));
    }
}

}  // namespace

void createBareTables() {
    dbConn().exec(QStringLiteral("CREATE TABLE bench_counter (Id INTEGER NOT NULL PRIMARY KEY, Currentvalue INTEGER)"));
    dbConn().exec(QStringLiteral("CREATE TABLE bench_documents (Companycode SMALLINT NOT NULL, Yearcode SMALLINT NOT "
                                 "NULL, Billno INTEGER NOT NULL, PRIMARY KEY (Companycode, Yearcode, Billno))"));
}

int runWorkstation(Numbering numbering, int documents) {
    try {
        runtime::Get_IniValue(QStringLiteral("dbconfig.ini"));
        loginContext().CompanyCode = 1;
        loginContext().YearCode = Year;
        loginContext().DbConn = std::make_unique<db::Database>(runtime::connectionSettingsFromContext());
        loginContext().DbConn->open();
        if (!waitForGo())
            return 2;
        if (numbering == Numbering::Suite)
            saveWithTheSuite(documents);
        else
            saveBare(documents);
    } catch (const std::exception& e) {
        std::cerr << "workstation failed: " << e.what() << std::endl;
        runtime::resetLoginContext();
        return 1;
    }
    runtime::resetLoginContext();
    return 0;
}

}  // namespace tervian::bench
