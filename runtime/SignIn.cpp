/*
 * Signs a user in and fills the shared login context, by one of two roads. From the login window,
 * an attempt looks the user up by name, password and module, and only a match goes on to complete
 * the context. From the launcher, the hand-over is accepted first and the login date is then taken
 * from the context's shift date. Both end with the discount switch where the configuration asks
 * for it.
 */
#include "runtime/SignIn.h"

#include "platform/ui/Messages.h"
#include "runtime/CommandLine.h"
#include "runtime/DayCounts.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Password.h"

#include <QDateTime>

namespace tervian::runtime {

using ui::Messages;

namespace {

// Reads by position, so the indexes must follow the column order of UserColumns; column 3, the
// password, is left out. The query must already stand on a row.
SignedInUser userOf(const QSqlQuery& row) {
    SignedInUser user;
    user.userCode = row.value(0).toInt();
    user.userName = row.value(1).toString();
    user.loginName = row.value(2).toString();
    user.userType = row.value(4).isNull() ? qint16(1) : static_cast<qint16>(row.value(4).toInt());
    return user;
}

// Ends in a blank so that a WHERE clause can be appended directly.
const QString UserColumns = QStringLiteral("SELECT Usercode, Username, Loginname, Password, Usertype FROM Adm_user ");

}  // namespace

std::optional<SignedInUser> findSignInUser(const QString& loginName, const QString& password, int moduleCode) {
    QSqlQuery users = dbConn().exec(
        UserColumns + QStringLiteral("WHERE UPPER(Loginname) = UPPER(?) AND Activeflag = 1 ORDER BY Usercode"),
        {loginName});
    // Login names differing only in case can give several rows; one that fails the password or
    // module check is passed over and the next is tried.
    while (users.next()) {
        if (!Verify_Password(users.value(3).toString(), password))
            continue;
        const qint32 userCode = users.value(0).toInt();
        if (moduleCode != 0 && userCode != 1 && !userMayOpenModule(userCode, moduleCode))
            continue;
        return userOf(users);
    }
    return std::nullopt;
}

std::optional<SignedInUser> activeUser(qint32 userCode) {
    QSqlQuery user = dbConn().exec(UserColumns + QStringLiteral("WHERE Usercode = ? AND Activeflag = 1"), {userCode});
    if (!user.next())
        return std::nullopt;
    return userOf(user);
}

QString workingDateText(const QDate& workingDate, const SignInConfig& config) {
    // Midnight is added so that a format with time parts can be filled too: "hh:mm" gives "00:00".
    return QDateTime(workingDate, QTime(0, 0)).toString(config.shiftDateFormat);
}

void completeSignIn(const SignedInUser& user, qint16 shiftCode, const QDate& workingDate, const SignInConfig& config) {
    LoginContext& ctx = loginContext();
    ctx.UserCode = user.userCode;
    ctx.UserName = user.userName;
    ctx.LoginName = user.loginName;
    ctx.UserType = user.userType;
    ctx.ShiftCode = shiftCode;
    fngateShift(shiftCode);
    ctx.ShiftDate = workingDateText(workingDate, config);
    ctx.LoginDate = workingDate.toString(QStringLiteral("dd/MM/yyyy"));
    if (config.readsDiscount)
        DiscountRequired();
}

SignIn::Result SignIn::attempt(const QString& loginName, const QString& password, qint16 shiftCode,
                               const QDate& workingDate) {
    ++attempts_;
    std::optional<SignedInUser> user;
    // A failure other than a refusal is logged and told; the window stays and the try counts.
    const bool finished = Handle(config_.formName, QStringLiteral("dtpDate_KeyDown"), OnFailure::Tell,
                                 [&] { user = findSignInUser(loginName, password, config_.moduleCode); });
    // Returned before the limit is looked at, so a failure does not end the program. With a limit
    // of 3, a failure on the third try gives Failed, and a refusal on the fourth gives Ended
    // because the test is "at least".
    if (!finished)
        return Result::Failed;
    if (!user) {
        Messages::show(QStringLiteral("Invalid login and password "), {}, Messages::Icon::None, Messages::Buttons::Ok);
        return attempts_ >= config_.maxAttempts ? Result::Ended : Result::Refused;
    }
    completeSignIn(*user, shiftCode, workingDate, config_);
    return Result::SignedIn;
}

bool acceptHandOver(const QString& commandLine, const QString& ticket, const SignInConfig& config) {
    if (!Accept_CommandLine(commandLine, config.moduleCode, ticket))
        return false;
    // Copied only once the hand-over is accepted, so a refused one leaves LoginDate alone.
    loginContext().LoginDate = loginContext().ShiftDate;
    if (config.readsDiscount)
        DiscountRequired();
    return true;
}

// 0 is a real shift, so callers must test for a negative result, not for zero. The match heeds
// case: "first shift" gives -1.
int shiftCodeOf(const QString& text) {
    if (text == QLatin1String("First Shift"))
        return 1;
    if (text == QLatin1String("Second Shift"))
        return 2;
    if (text == QLatin1String("Third Shift"))
        return 3;
    if (text == QLatin1String("General Shift"))
        return 0;
    return -1;
}

}  // namespace tervian::runtime
