/*
 * Carries a signed-in user from the launcher into a module program without a second login. One
 * side turns a hand-over into blank-separated arguments and stores a hashed random ticket with the
 * same user, module, year, shift and date. The started program takes the ticket from its
 * environment and parses the arguments into the shared login context. They stay there only if the
 * user may open the module and the ticket is redeemed for those very values.
 */
#include "runtime/CommandLine.h"

#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"

#include <QDateTime>
#include <cmath>
#include <limits>
#include <sodium.h>

namespace tervian::runtime {

namespace {

QString field(const QStringList& parts, int index) {
    if (index >= parts.size())
        throw AppError(9, QStringLiteral("Subscript out of range"));
    return parts.at(index);
}

// Issuing and redeeming must both hash through here to find the same row, which holds the digest
// and not the ticket. The input is the ticket's hex text, not the 32 random bytes behind it.
QString hashTicket(const QString& ticket) {
    const QByteArray bytes = ticket.toUtf8();
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(digest), sizeof digest).toHex());
}

constexpr qint64 TicketLifetimeSeconds = 120;

}  // namespace

void Split_Para(const QString& commandLine) {
    LoginContext& ctx = loginContext();
    Handle(QStringLiteral("modCommandLine"), QStringLiteral("Split_Para"), OnFailure::LogOnly, [&] {
        // Empty parts are kept, so two blanks in a row make an empty field and push the later ones
        // along by one.
        const QStringList parts = commandLine.split(QLatin1Char(' '));
        // Each value enters the context as soon as it is read. With "7 3 x" the user code becomes
        // 7 and the year code 3, then x raises a type mismatch and the shift, date and name keep
        // their earlier values.
        ctx.UserCode = toWholeNumber<qint32>(field(parts, 0));
        ctx.YearCode = toWholeNumber<qint16>(field(parts, 1));
        ctx.ShiftCode = toWholeNumber<qint16>(field(parts, 2));
        ctx.ShiftDate = field(parts, 3);
        ctx.UserName = field(parts, 4);
    });
}

void fngateShift(qint16 shiftCode) {
    LoginContext& ctx = loginContext();
    switch (shiftCode) {
    case 0: ctx.ShiftName = QStringLiteral("General Shift"); break;
    case 1: ctx.ShiftName = QStringLiteral("First Shift"); break;
    case 2: ctx.ShiftName = QStringLiteral("Second Shift"); break;
    case 3: ctx.ShiftName = QStringLiteral("Third Shift"); break;
    default: break;
    }
}

bool userMayOpenModule(qint32 userCode, int moduleCode) {
    db::Database& db = dbConn();
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM Adm_user WHERE Usercode = ? AND Activeflag = 1"), {userCode})
            .toInt() == 0)
        return false;
    // The active check above holds for user 1 too, who skips only the module table.
    if (userCode == 1)
        return true;
    // The user master withdraws a module by setting Activeflag 0; it never deletes the row.
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM Adm_UserModule WHERE UserCode = ? AND ModuleCode = ? "
                                    "AND Activeflag = 1"),
                     {userCode, moduleCode})
               .toInt() > 0;
}

// The order must match the indexes Split_Para reads; a name "Front Desk" is passed as "Front".
QStringList handOverArguments(const HandOver& handOver) {
    // A field cannot hold a blank: a name with blanks travels as its first word.
    return {QString::number(handOver.userCode), QString::number(handOver.yearCode),
            QString::number(handOver.shiftCode), handOver.shiftDate,
            handOver.userName.section(QLatin1Char(' '), 0, 0)};
}

bool Accept_CommandLine(const QString& commandLine, int moduleCode, const QString& ticket) {
    LoginContext& ctx = loginContext();
    const LoginContext::UserFields before = ctx.userFields();

    Split_Para(commandLine);
    bool accepted = false;
    Handle(QStringLiteral("modCommandLine"), QStringLiteral("Split_Para"), OnFailure::LogOnly, [&] {
        // Rights are asked before the ticket is redeemed, so a user without the module does not
        // use it up.
        if (ticket.isEmpty() || !userMayOpenModule(ctx.UserCode, moduleCode))
            return;
        const HandOver claimed{ctx.UserCode, ctx.YearCode, ctx.ShiftCode, ctx.ShiftDate, ctx.UserName};
        // Once this succeeds the ticket is spent, even if reading the user below fails. The name
        // in claimed is not compared.
        if (!redeemSignInTicket(ticket, claimed, moduleCode))
            return;
        // The command line names the user only by code; who that is, the user table says.
        QSqlQuery user = dbConn().exec(
            QStringLiteral("SELECT Username, Loginname, Usertype FROM Adm_user WHERE Usercode = ? AND Activeflag = 1"),
            {ctx.UserCode});
        if (!user.next())
            return;
        ctx.UserName = user.value(0).toString();
        ctx.LoginName = user.value(1).toString();
        ctx.UserType = user.value(2).isNull() ? qint16(1) : static_cast<qint16>(user.value(2).toInt());
        // Set last, so an early return or an exception caught by Handle leaves it false and the
        // earlier fields are put back.
        accepted = true;
    });
    if (!accepted)
        ctx.setUserFields(before);
    return accepted;
}

QString issueSignInTicket(const HandOver& handOver, int moduleCode) {
    if (sodium_init() < 0)
        throw AppError(AppError::InvalidCall, QStringLiteral("The random source is not available."));
    unsigned char random[32];
    randombytes_buf(random, sizeof random);
    const QString ticket =
        QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(random), sizeof random).toHex());
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    db::Database& db = dbConn();
    // Complements the >= in redeemSignInTicket: a ticket issued at second 1000 expires at 1120,
    // can still be redeemed in that second, and is deleted by an issue from 1121 on.
    db.exec(QStringLiteral("DELETE FROM Adm_SignInTicket WHERE ExpiresAt < ?"), {now});
    db.exec(QStringLiteral("INSERT INTO Adm_SignInTicket (TicketHash, UserCode, ModuleCode, IssuedAt, ExpiresAt, "
                           "YearCode, ShiftCode, ShiftDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {hashTicket(ticket), handOver.userCode, moduleCode, now, now + TicketLifetimeSeconds, handOver.yearCode,
             handOver.shiftCode, handOver.shiftDate});
    return ticket;
}

// The count of updated rows is the answer: a wrong user, an expired ticket and a second use all
// change no row and give the same false.
bool redeemSignInTicket(const QString& ticket, const HandOver& claimed, int moduleCode) {
    if (ticket.isEmpty())
        return false;
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    // One statement marks the ticket used, so a ticket serves one start only.
    return dbConn().execute(QStringLiteral("UPDATE Adm_SignInTicket SET UsedAt = ? WHERE TicketHash = ? AND "
                                           "UserCode = ? AND ModuleCode = ? AND YearCode = ? AND ShiftCode = ? AND "
                                           "ShiftDate = ? AND UsedAt IS NULL AND ExpiresAt >= ?"),
                            {now, hashTicket(ticket), claimed.userCode, moduleCode, claimed.yearCode,
                             claimed.shiftCode, claimed.shiftDate, now})
        == 1;
}

QString takeSignInTicketFromEnvironment() {
    // A second call finds the variable gone and returns empty text, which Accept_CommandLine
    // refuses.
    const QString ticket = qEnvironmentVariable(SignInTicketVariable);
    qunsetenv(SignInTicketVariable);
    return ticket;
}

}  // namespace tervian::runtime
