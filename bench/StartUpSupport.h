#pragma once

#include "platform/db/Database.h"
#include "platform/ui/Messages.h"
#include "runtime/Password.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>

// What the start-up benchmarks share: the program folder on a SQLite database, and the
// clerk who signs in with her menu rights.
namespace tervian::bench {

// A program folder whose dbconfig.ini names a SQLite database; no message box may wait
// for a person here.
inline void useSqliteProgramFolder(const QString& home) {
    qputenv("TERVIAN_HOME", home.toUtf8());
    QFile ini(QDir(home).filePath("dbconfig.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[Default]\nPROVIDER=sqlite\nDATABASE=tervian.db\n");
    ini.close();
    ui::Messages::useStandardError();
}

// User 5 ("pass5") in the modules given, and 80 menu items she may see and use, named in
// turn from the five names, item `code` in the module moduleOf(code). Inside the caller's
// transaction.
inline void addStartUpClerk(db::Database& db, const QString& name, const QList<int>& modules,
                            const char* const (&items)[5], const std::function<int(int)>& moduleOf) {
    db.exec("INSERT INTO Adm_user (Usercode, Username, Loginname, Password, Usertype, Activeflag) "
            "VALUES (5, ?, ?, ?, 1, 1)",
            {name, name.toLower(), runtime::Encode_Password("pass5")});
    for (int module : modules)
        db.exec("INSERT INTO Adm_UserModule (UserCode, ModuleCode, Activeflag) VALUES (5, ?, 1)", {module});
    for (int code = 1; code <= 80; ++code) {
        db.exec("INSERT INTO MENUSMASTER (MenuCode, MenuName, ModuleCode, menuOrder) VALUES (?, ?, ?, ?)",
                {code, QString::fromLatin1(items[code % 5]), moduleOf(code), code});
        db.exec("INSERT INTO USERMENURIGHTS (UserCode, MenuCode, MenuVisible, MenuEnabled) VALUES (5, ?, 1, 1)",
                {code});
    }
}

// One statement of a bare start-up on its plain connection, every row of it read.
class BareRun {
public:
    explicit BareRun(QSqlQuery& query) : query_(query) {}
    void operator()(const QString& sql, const QVariantList& values = {}) const {
        query_.prepare(sql);
        for (const QVariant& value : values)
            query_.addBindValue(value);
        query_.exec();
        while (query_.next())
            query_.value(0);
    }

private:
    QSqlQuery& query_;
};

// The bare engine's side of a program's start, once a ticket: a plain connection of its
// own to the SQLite file, opened with the suite's pragmas and its schema check (the version
// read in a write transaction), on which `work` runs the rest of the start's statements in
// the suite's order. The mean milliseconds of a start.
inline double bareStartUps(const QString& file, const QStringList& tickets,
                           const std::function<void(const BareRun& run, const QString& ticket)>& work) {
    QElapsedTimer clock;
    clock.start();
    int round = 0;
    for (const QString& ticket : tickets) {
        const QString name = QStringLiteral("bare%1").arg(++round);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
            db.setDatabaseName(file);
            db.open();
            QSqlQuery q(db);
            const BareRun run(q);
            for (const char* pragma : {"PRAGMA journal_mode=WAL", "PRAGMA foreign_keys=ON", "PRAGMA synchronous=FULL"})
                run(QString::fromLatin1(pragma));
            run("BEGIN IMMEDIATE");
            run("SELECT Version, Name FROM SchemaVersion");
            run("COMMIT");
            work(run, ticket);
            q = QSqlQuery();
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    }
    return double(clock.nsecsElapsed()) / 1e6 / double(qMax<qsizetype>(1, tickets.size()));
}

}  // namespace tervian::bench
