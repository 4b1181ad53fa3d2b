#pragma once
// What the first-day tests share: the first start of a fresh database with the start-up
// of a program after it, and the error log's rows.

#include "platform/db/Transaction.h"
#include "programs/firststart/FirstDay.h"
#include "runtime/FirstStart.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"

#include <QSqlQuery>
#include <QStringList>

namespace tervian::firststart::testing {

// The first start (with the administrator's password) and what a program's start-up adds
// to it: the registration options and the masters' "Not Required" rows.
inline void startFresh(db::Database& db) {
    runtime::loginContext().CompanyCode = 1;
    prepareDatabase();
    runtime::createAdministrator(QStringLiteral("admin-pass"));
    db::Transaction tx(db);
    tx.lockTable(QStringLiteral("Gen_RegConfig"));
    runtime::Get_RegConfig();
    runtime::Create_DefaultMasters();
    tx.commit();
}

// The error log as "form|module|description" lines.
inline QStringList errorEntries(db::Database& db) {
    QStringList out;
    QSqlQuery q = db.exec(QStringLiteral("SELECT FormName, ModuleName, ErrDescription FROM ERRENTRY"));
    while (q.next())
        out << q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() + QLatin1Char('|')
                   + q.value(2).toString();
    return out;
}

}  // namespace tervian::firststart::testing
