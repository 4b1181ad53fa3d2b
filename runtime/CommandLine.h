#pragma once

#include <QString>

namespace tervian::runtime {

// Reads the launcher's five fields (user code, year code, shift code, working date,
// user name, separated by single blanks) into the login context. A field that does not
// convert stops the reading there; the failure is logged.
void Split_Para(const QString& commandLine);

// Sets ShiftName from a shift code; other codes leave it unchanged.
void fngateShift(qint16 shiftCode);

// The name of the environment variable that carries the launcher's sign-in ticket.
inline constexpr const char* SignInTicketVariable = "TERVIAN_SIGNIN_TICKET";

// Takes the launcher's command line over when its user may use this program and the
// ticket the launcher issued for this start is valid; otherwise puts the user fields
// back as they were and returns false (the program then shows its login).
bool Accept_CommandLine(const QString& commandLine, int moduleCode, const QString& ticket);

// True when the user has an active Adm_user row and, unless user 1, may open the module.
bool userMayOpenModule(qint32 userCode, int moduleCode);

// Issues a one-time ticket that lets a module program take over a signed-in user; the
// launcher hands it to the program in SignInTicketVariable. Valid for two minutes.
QString issueSignInTicket(qint32 userCode, int moduleCode);

// Uses up a ticket: true when it was issued for this user and module, is unexpired and unused.
bool redeemSignInTicket(const QString& ticket, qint32 userCode, int moduleCode);

// The ticket this process was started with (read once, then removed from the
// environment so programs it starts do not inherit it).
QString takeSignInTicketFromEnvironment();

}  // namespace tervian::runtime
