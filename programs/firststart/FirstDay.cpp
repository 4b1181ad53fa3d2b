/*
 * Fills a database with the rows the programs expect before first use. prepareDatabase runs the
 * steps in a fixed order on the login context's connection and writes the window catalogue last.
 * The two steps defined here each use their own transaction, lock the table, count what is there
 * and insert only what is missing, so a second run adds nothing.
 */
#include "programs/firststart/FirstDay.h"

#include "platform/db/Transaction.h"
#include "runtime/FirstStart.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "programs/firststart/SuiteCatalogue.h"
#include "shared/admin/SettingsRecords.h"
#include "shared/printing/DefaultPrintSettings.h"

#include <QDate>

namespace tervian::firststart {

void ensureCompanyRow() {
    db::Database& db = runtime::dbConn();
    db::Transaction tx(db);
    // The company information (lab_Company) and the general company master (Gen_Company)
    // both open on row 1.
    for (const char* table : {"lab_Company", "Gen_Company"}) {
        // A table name cannot be bound as a parameter, so it goes into the SQL text; it comes from
        // the fixed list above.
        const QString name = QString::fromLatin1(table);
        // The lock comes before the count, so that two programs starting together cannot both find
        // no row and both insert one.
        tx.lockTable(name);
        if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Companycode = 1").arg(name)).toInt() == 0)
            db.exec(QStringLiteral("INSERT INTO %1 (Companycode, Companyname, Createdby, Createddt, Activeflag) "
                                   "VALUES (1, '', 1, ?, 1)")
                        .arg(name),
                    {QDate::currentDate()});
    }
    tx.commit();
}

void ensurePharmacyPatientTypes() {
    db::Database& db = runtime::dbConn();
    db::Transaction tx(db);
    tx.lockTable(QStringLiteral("Phma_property"));
    // The readers find the rows by their names in any letter case; so does this.
    const auto missing = [&db](const QString& name) {
        return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Phma_property WHERE UPPER(Propertyname) = UPPER(?)"),
                         {name})
                   .toInt() == 0;
    };
    // Each row is tested by itself: a database that has the type list but no default gets the
    // default alone.
    const std::pair<QString, QString> rows[] = {
        {admin::PharmacyPatientType, QStringLiteral("IP,OP,General")},
        {admin::PharmacyDefaultPatientType, QStringLiteral("General")},
    };
    for (const auto& [name, value] : rows)
        if (missing(name))
            db.exec(QStringLiteral("INSERT INTO Phma_property (Propertyname, Propertyvalue) VALUES (?, ?)"),
                    {name, value});
    tx.commit();
}

void prepareDatabase() {
    // The year comes first because the catalogue step at the end builds the windows, which need
    // it.
    runtime::ensureFirstYear();
    // The windows read for the catalogue number within the year.
    if (runtime::loginContext().YearCode == 0)
        runtime::Get_CurrentYear();
    runtime::ensureSettingsRow();
    runtime::seedPatientMasters();
    ensureCompanyRow();
    runtime::fillPharmacyCompany();
    ensurePharmacyPatientTypes();
    printing::ensureDefaultPrintSettings();
    writeSuiteCatalogue();
}

}  // namespace tervian::firststart
