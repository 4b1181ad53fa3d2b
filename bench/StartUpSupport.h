#pragma once

#include "platform/db/Database.h"
#include "platform/ui/Messages.h"
#include "runtime/Password.h"

#include <QDir>
#include <QFile>
#include <QString>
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

}  // namespace tervian::bench
