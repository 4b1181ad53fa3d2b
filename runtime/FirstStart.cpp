#include "runtime/FirstStart.h"

#include "platform/db/Transaction.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Password.h"

#include <QDate>

namespace tervian::runtime {

bool hasAdministrator() {
    return dbConn().scalar(QStringLiteral("SELECT COUNT(*) FROM Adm_user WHERE Usercode = 1")).toInt() > 0;
}

void createAdministrator(const QString& password) {
    if (password.trimmed().isEmpty())
        throw AppError(AppError::InvalidCall, QStringLiteral("The administrator's password must not be empty."));
    const QString stored = Encode_Password(password);
    db::Database& db = dbConn();
    db::Transaction tx(db);
    tx.lockTable(QStringLiteral("Adm_user"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Adm_user WHERE Usercode = 1")).toInt() == 0) {
        db.exec(QStringLiteral("INSERT INTO Adm_user (Usercode, Username, Loginname, Password, Usertype, Activeflag, "
                               "Createdby, Createddt) VALUES (1, ?, ?, ?, 1, 1, 1, ?)"),
                {QStringLiteral("ADMIN"), QStringLiteral("ADMIN"), stored, QDate::currentDate()});
        for (int module : {Module::InPatient, Module::OutPatient, Module::Pharmacy, Module::Laboratory,
                           Module::Insurance, Module::Administration})
            db.exec(QStringLiteral("INSERT INTO Adm_UserModule (UserCode, ModuleCode, Activeflag) VALUES (1, ?, 1)"),
                    {module});
    }
    tx.commit();
}

QString takeAdministratorPasswordFromEnvironment() {
    const QString given = qEnvironmentVariable("TERVIAN_ADMIN_PASSWORD");
    qunsetenv("TERVIAN_ADMIN_PASSWORD");
    return given;
}

void ensureFirstYear() {
    db::Database& db = dbConn();
    db::Transaction tx(db);
    tx.lockTable(QStringLiteral("Gen_Year"));
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Gen_Year")).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO Gen_Year (Yearcode, Companycode, Activeflag) VALUES (1, 1, 1)"));
    tx.commit();
}

void ensureSettingsRow() {
    db::Database& db = dbConn();
    db::Transaction tx(db);
    tx.lockTable(QStringLiteral("SETTINGS"));
    // The colour number of light yellow, RGB(255, 255, 128).
    const QString lightYellow = QString::number(255 + 255 * 256 + 128 * 65536);
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SETTINGS")).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO SETTINGS (FocusColor, DiscountRequired, SMSSettings, SMSRequired) "
                               "VALUES (?, 0, 0, 0)"),
                {lightYellow});
    tx.commit();
}

}  // namespace tervian::runtime
