#include "shared/admin/UserRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/FormHelpers.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Password.h"

#include <QDate>
#include <QSqlQuery>

namespace tervian::admin {

using runtime::dbConn;
using runtime::loginContext;

namespace {

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// Empty text is stored as '', never as Null.
QString stored(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

QList<ModuleEntry> modules(const QString& condition) {
    QList<ModuleEntry> result;
    QSqlQuery rows = dbConn().exec(QStringLiteral("SELECT ModuleCode, ModuleName FROM Adm_Module %1 ORDER BY ModuleCode")
                                       .arg(condition));
    while (rows.next())
        result.append({runtime::toWholeNumber<int>(rows.value(0)), textOf(rows.value(1))});
    return result;
}

// Every module row of the user withdrawn, then the given ones granted: an existing row
// comes back to 1, a missing one is added. Rows are never deleted.
void setModules(db::Database& db, qint32 userCode, const QList<int>& granted) {
    db.exec(QStringLiteral("UPDATE Adm_userModule SET Activeflag = 0 WHERE UserCode = ?"), {userCode});
    for (int module : granted) {
        const int changed = db.execute(
            QStringLiteral("UPDATE Adm_userModule SET Activeflag = 1 WHERE UserCode = ? AND ModuleCode = ?"),
            {userCode, module});
        if (changed == 0)
            db.exec(QStringLiteral("INSERT INTO Adm_userModule (UserCode, ModuleCode, Activeflag) VALUES (?, ?, 1)"),
                    {userCode, module});
    }
}

bool exists(db::Database& db, qint32 code) {
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Adm_user WHERE Usercode = ?"), {code}).toInt() > 0;
}

void refuseIfBroken(const UserEntry& user, bool adding) {
    if (std::optional<db::SaveRefused> refusal = userRefusal(user, adding))
        throw *refusal;
}

void refuseIfAdministratorLocked(const UserEntry& user, bool deleting, bool modulesShown) {
    const QString refusal = administratorRefusal(user, deleting, modulesShown);
    if (!refusal.isEmpty())
        throw db::SaveRefused(refusal, deleting ? QString() : QStringLiteral("lstModule"));
}

}  // namespace

QList<ModuleEntry> activeModules() { return modules(QStringLiteral("WHERE ActiveFlag = 1")); }

QList<ModuleEntry> allModules() { return modules(QString()); }

QList<int> grantedModules(qint32 userCode) {
    QList<int> result;
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT ModuleCode FROM Adm_userModule WHERE UserCode = ? AND Activeflag = 1 ORDER BY ModuleCode"),
        {userCode});
    while (rows.next())
        result.append(runtime::toWholeNumber<int>(rows.value(0)));
    return result;
}

std::optional<UserEntry> loadUser(qint32 code) {
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT Usercode, Username, Loginname, Usertype, Remarks, Activeflag "
                                                 "FROM Adm_user WHERE Usercode = ?"),
                                  {code});
    if (!row.next())
        return std::nullopt;
    UserEntry user;
    user.code = runtime::toWholeNumber<qint32>(row.value(0));
    user.name = textOf(row.value(1));
    user.loginName = textOf(row.value(2));
    user.userType = row.value(3).isNull() ? qint16(0) : runtime::toWholeNumber<qint16>(row.value(3));
    user.remarks = textOf(row.value(4));
    user.active = !row.value(5).isNull() && row.value(5).toInt() == 1;
    user.modules = grantedModules(user.code);
    return user;
}

QList<UserListRow> activeUsersNamed(const QString& prefix) {
    db::Database& db = dbConn();
    const db::Condition match = db.dialect().startsWith(QStringLiteral("Username"), prefix.trimmed());
    QSqlQuery rows = db.exec(QStringLiteral("SELECT Usercode, Username FROM Adm_user WHERE Activeflag = 1 AND %1 "
                                            "ORDER BY Username, Usercode")
                                 .arg(match.sql),
                             match.values);
    QList<UserListRow> result;
    while (rows.next())
        result.append({runtime::toWholeNumber<qint32>(rows.value(0)), textOf(rows.value(1))});
    return result;
}

bool loginNameTaken(const QString& loginName, qint32 exceptCode) {
    db::Database& db = dbConn();
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Adm_user WHERE Usercode <> ? AND Activeflag = 1 AND %1")
                         .arg(db.dialect().equalsIgnoringCase(QStringLiteral("Loginname"))),
                     {exceptCode, loginName.trimmed()})
               .toInt()
        > 0;
}

std::optional<db::SaveRefused> userRefusal(const UserEntry& user, bool adding) {
    const QString nameBox = QStringLiteral("txtName"), loginBox = QStringLiteral("txtLogin");
    const QString name = user.name.trimmed();
    const QString login = user.loginName.trimmed();
    if (name.isEmpty())
        return db::SaveRefused(QStringLiteral("Name should not be blank"), nameBox);
    if (runtime::Check_SpecialChars(name, QString()))
        return db::SaveRefused(
            runtime::namingRefusedChars(QStringLiteral("Name should not contain invalid characters"), name, QString()),
            nameBox);
    if (login.isEmpty())
        return db::SaveRefused(QStringLiteral("Login name should not be blank"), loginBox);
    if (runtime::Check_SpecialChars(login, QString()))
        return db::SaveRefused(
            runtime::namingRefusedChars(QStringLiteral("Login name should not contain invalid characters"), login,
                                        QString()),
            loginBox);
    if (adding && user.password.trimmed().isEmpty())
        return db::SaveRefused(QStringLiteral("Login password should not be blank"), QStringLiteral("txtPassword"));
    if (user.userType != 1 && user.userType != 2)
        return db::SaveRefused(QStringLiteral("Select the user type (Admin or User) and save again."),
                               QStringLiteral("cboUser"));
    if (loginNameTaken(login, adding ? 0 : user.code))
        return db::SaveRefused(QStringLiteral("Login name already exists"), loginBox);
    return std::nullopt;
}

QString administratorRefusal(const UserEntry& user, bool deleting, bool modulesShown) {
    if (user.code != AdministratorCode)
        return {};
    if (deleting || !user.active)
        return QStringLiteral("The administrator (user 1) cannot be deleted: nobody could open the administration "
                              "any more.");
    if (modulesShown && !user.modules.contains(runtime::Module::Administration))
        return QStringLiteral("The administrator (user 1) keeps the Administration module: nobody could open the "
                              "administration any more.");
    return {};
}

qint32 insertUser(const UserEntry& user) {
    db::Database& db = dbConn();
    const QString protectedForm = runtime::Encode_Password(user.password);
    const runtime::LoginContext& ctx = loginContext();
    db::Transaction tx(db);
    // The number's read takes the lock of Adm_user, under which the login name is free.
    const qint32 code = runtime::Get_MaxNo(QStringLiteral("Adm_user"), QStringLiteral("Usercode"), runtime::WholeTable);
    refuseIfBroken(user, true);
    db.exec(QStringLiteral("INSERT INTO Adm_user (Usercode, Username, Loginname, Password, Usertype, Remarks, "
                           "Activeflag, Createdby, Createddt) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?)"),
            {code, stored(user.name), stored(user.loginName), protectedForm, user.userType, stored(user.remarks), ctx.UserCode,
             QDate::currentDate()});
    for (int module : user.modules)
        db.exec(QStringLiteral("INSERT INTO Adm_userModule (UserCode, ModuleCode, Activeflag) VALUES (?, ?, 1)"),
                {code, module});
    tx.commit();
    return code;
}

bool updateUser(const UserEntry& user, bool modulesShown) {
    if (user.code == 0)
        return false;
    refuseIfAdministratorLocked(user, false, modulesShown);
    db::Database& db = dbConn();
    const bool newPassword = !user.password.trimmed().isEmpty();
    const QString protectedForm = newPassword ? runtime::Encode_Password(user.password) : QString();
    db::Transaction tx(db);
    tx.lockTable(QStringLiteral("Adm_user"));
    if (!exists(db, user.code))
        return false;
    refuseIfBroken(user, false);
    QString sql = QStringLiteral("UPDATE Adm_user SET Username = ?, Usertype = ?, Loginname = ?, Remarks = ?, "
                                 "Modifiedby = ?, Modifieddt = ?");
    QVariantList values{stored(user.name), user.userType, stored(user.loginName), stored(user.remarks), loginContext().UserCode,
                        QDate::currentDate()};
    if (newPassword) {
        sql += QStringLiteral(", Password = ?");
        values << protectedForm;
    }
    sql += QStringLiteral(" WHERE Usercode = ?");
    values << user.code;
    db.exec(sql, values);
    if (modulesShown)
        setModules(db, user.code, user.modules);
    tx.commit();
    return true;
}

bool deleteUser(qint32 code) {
    if (code == 0)
        return false;
    UserEntry user;
    user.code = code;
    refuseIfAdministratorLocked(user, true, false);
    db::Database& db = dbConn();
    db::Transaction tx(db);
    if (!exists(db, code))
        return false;
    db.exec(QStringLiteral("UPDATE Adm_userModule SET Activeflag = 0 WHERE UserCode = ?"), {code});
    db.exec(QStringLiteral("UPDATE Adm_user SET Activeflag = 0, Modifiedby = ?, Modifieddt = ? WHERE Usercode = ?"),
            {loginContext().UserCode, QDate::currentDate(), code});
    tx.commit();
    return true;
}

}  // namespace tervian::admin
