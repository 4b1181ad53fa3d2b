/*
 * Keeps the process's one login context, built on first use, and derives the connection and
 * working date from it; the program folder comes from the environment or the executable.
 */
#include "runtime/LoginContext.h"

#include "runtime/Dates.h"

#include <QCoreApplication>
#include <QDir>

namespace tervian::runtime {

LoginContext& loginContext() {
    static LoginContext context;
    return context;
}

db::Database& dbConn() {
    LoginContext& ctx = loginContext();
    if (!ctx.DbConn)
        throw db::DbError::notOpen();
    // A Database object alone is no proof of an open connection.
    ctx.DbConn->ensureOpen();
    return *ctx.DbConn;
}

QDate shiftDate() { return parseDateText(loginContext().ShiftDate); }

void resetLoginContext() { loginContext() = LoginContext{}; }

QString programFolder() {
    const QString home = qEnvironmentVariable("TERVIAN_HOME");
    if (!home.isEmpty())
        return QDir::cleanPath(home);
    return QCoreApplication::applicationDirPath();
}

}  // namespace tervian::runtime
