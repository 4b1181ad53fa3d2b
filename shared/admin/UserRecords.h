#pragma once

#include "platform/db/SaveOutcome.h"
#include "runtime/Errors.h"

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace tervian::admin {

// The built-in administrator: may open every program and holds every right.
constexpr qint32 AdministratorCode = 1;

// One user as the user window shows and saves it. The password is what was typed (empty
// when nothing was); only its protected form is ever stored, and a loaded user has none.
struct UserEntry {
    qint32 code = 0;
    QString name;
    QString loginName;
    QString password;
    qint16 userType = 1;  // 1 "Admin", 2 "User"; Null is read as 0
    QString remarks;
    bool active = true;
    QList<int> modules;  // the granted modules, in the order of the module list
};

// A module (program) that can be granted.
struct ModuleEntry {
    int code = 0;
    QString name;
};

// A user of a list: code and full name.
using UserListRow = QPair<qint32, QString>;

// The active modules of Adm_Module.
QList<ModuleEntry> activeModules();
// Every module of Adm_Module, active or not.
QList<ModuleEntry> allModules();
// The modules granted to the user (active rows), by code.
QList<int> grantedModules(qint32 userCode);

// The user of a code whatever its Activeflag, with its granted modules; none without a row.
std::optional<UserEntry> loadUser(qint32 code);
// Active users whose name begins with the text (case-blind), by name then code.
QList<UserListRow> activeUsersNamed(const QString& prefix);
// True when another active user has the login name (trimmed, case-blind).
bool loginNameTaken(const QString& loginName, qint32 exceptCode);

// The first rule the entry breaks (name and login name present and without special
// characters, a password for a new user, the user type 1 or 2, the login name not held by
// another active user), as the refusal the save throws, at the user window's control of
// the entry ("txtName", "txtLogin", "txtPassword", "cboUser"); none when it may be stored.
// Reads the users.
std::optional<db::SaveRefused> userRefusal(const UserEntry& user, bool adding);

// Why the change would lock everyone out of the administration (user 1 deleted,
// deactivated or without module 9); empty when it may go ahead.
QString administratorRefusal(const UserEntry& user, bool deleting, bool modulesShown);

// Saves a new user with the next code (taken inside the transaction) and its modules, all
// or nothing; returns the code. The entry's rules are checked under the lock of Adm_user,
// so two desks cannot both store one login name (db::SaveRefused). Throws on failure.
qint32 insertUser(const UserEntry& user);

// Changes the user of the entry's code: the password only when one was typed; with the
// module list shown the modules become exactly the entry's, hidden they stay as stored.
// One transaction, the entry's rules checked under the lock of Adm_user (db::SaveRefused).
// False (nothing written) for code 0 or a user that no longer exists.
bool updateUser(const UserEntry& user, bool modulesShown);

// Deactivates the user and withdraws its modules in one transaction. False for code 0
// or a vanished user. Refuses the administrator (db::SaveRefused, as updateUser refuses
// taking its Administration module).
bool deleteUser(qint32 code);

}  // namespace tervian::admin
