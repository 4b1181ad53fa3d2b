#include "programs/firststart/FirstDay.h"

#include "platform/db/Transaction.h"
#include "runtime/FirstStart.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "programs/firststart/SuiteCatalogue.h"
#include "shared/printing/DefaultPrintSettings.h"

#include <QDate>

namespace tervian::firststart {

void ensureCompanyRow() {
    db::Database& db = runtime::dbConn();
    db::Transaction tx(db);
    tx.lockTable(QStringLiteral("lab_Company"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM lab_Company WHERE Companycode = 1")).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO lab_Company (Companycode, Companyname, Createdby, Createddt, Activeflag) "
                               "VALUES (1, '', 1, ?, 1)"),
                {QDate::currentDate()});
    tx.commit();
}

void prepareDatabase() {
    runtime::ensureFirstYear();
    // The windows read for the catalogue number within the year.
    if (runtime::loginContext().YearCode == 0)
        runtime::Get_CurrentYear();
    runtime::ensureSettingsRow();
    runtime::seedPatientMasters();
    ensureCompanyRow();
    printing::ensureDefaultPrintSettings();
    writeSuiteCatalogue();
}

}  // namespace tervian::firststart
