#pragma once

#include <QString>
#include <QStringList>

namespace tervian::runtime {

// Reads the launcher's five fields (user code, year code, shift code, working date,
// user name, separated by single blanks) into the login context. A field that does not
// convert stops the reading there; the failure is logged.
void Split_Para(const QString& commandLine);

// Sets ShiftName from a shift code; other codes leave it unchanged.
void fngateShift(qint16 shiftCode);

// The name of the environment variable that carries the launcher's sign-in ticket.
inline constexpr const char* SignInTicketVariable = "TERVIAN_SIGNIN_TICKET";

// What the launcher hands a module program over: the signed-in user and the year,
// shift and working date the user signed in for.
struct HandOver {
    qint32 userCode = 0;
    qint16 yearCode = 0;
    qint16 shiftCode = 0;
    QString shiftDate;  // "dd/MM/yyyy"
    QString userName;   // carried on the command line; the program reads the name from Adm_user
};

// The five command-line fields of a hand-over, as the launcher passes them.
QStringList handOverArguments(const HandOver& handOver);

// Takes the launcher's command line over when its user may use this program and the
// ticket the launcher issued for this start is valid and was issued for the same user,
// year, shift and working date; the user's name, login name and type are then read
// from Adm_user. Otherwise puts the user fields back as they were and returns false
// (the program then shows its login).
bool Accept_CommandLine(const QString& commandLine, int moduleCode, const QString& ticket);

// True when the user has an active Adm_user row and, unless user 1, may open the module.
bool userMayOpenModule(qint32 userCode, int moduleCode);

// Issues a one-time ticket that lets a module program take over a signed-in user for the
// year, shift and working date of the hand-over; the launcher hands it to the program in
// SignInTicketVariable. Valid for two minutes.
QString issueSignInTicket(const HandOver& handOver, int moduleCode);

// Uses up a ticket: true when it was issued for this user, year, shift, working date and
// module, is unexpired and unused.
bool redeemSignInTicket(const QString& ticket, const HandOver& claimed, int moduleCode);

// The ticket this process was started with (read once, then removed from the
// environment so programs it starts do not inherit it).
QString takeSignInTicketFromEnvironment();

}  // namespace tervian::runtime
