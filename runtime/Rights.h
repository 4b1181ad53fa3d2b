#pragma once

#include <QString>
#include <QVariant>
#include <QWidget>
#include <optional>

namespace tervian::runtime {

// The right numbers, which are also the action numbers of the user-action log.
enum FormRight : int {
    RightAccess = 1,
    RightSave = 2,
    RightUpdate = 3,
    RightDelete = 4,
    RightProcess = 5,
    RightPrint = 6,
    RightExport = 7,
    RightPreview = 8,
    RightSMS = 9,
    RightEmail = 10,
    RightCancel = 11,
    RightAuthorise = 12,
};

// True when the signed-in user holds the right on the window (user 1 holds every
// right). Where rows of several modules name the window, the running program's module
// decides, else the lowest form code. A look-up that failed on the program's own fault is
// logged and refuses, for user 1 too. One the database could not answer (the connection
// lost, the server down: runtime::databaseFaultText) is told as that fault, once, and never
// as a refused right: inside a handler the fault is thrown on (a telling handler tells it
// in words; a log-only one is told it here while it runs for the user's action, and says
// nothing otherwise), so the caller's refusal never runs; outside any handler, where
// nothing may be thrown, the user's action (db::handlingUserAction) is told the fault and
// the caller's "Access Deneid" that follows is not shown, and a read nobody asked for at
// that moment (a menu enabled at start or on a timer) refuses and says nothing.
bool Get_UserRights(const QString& formName, int rightNumber);
// The right as Get_UserRights reads it, for a caller that does more on a refusal than refuse
// (a window that clears its entry): none where the database could not answer outside any
// handler, the fault told as above, so that the caller keeps what the user entered.
std::optional<bool> readUserRight(const QString& formName, int rightNumber);

// Records one action in USERACTIONS; a failure is logged and the caller goes on.
void User_Action(qint32 userCode, const QString& formName, const QVariant& reference, qint32 branchCode,
                 qint32 finYearCode, int actionNumber);

// The usual call: the signed-in user, the login context's branch and year.
void Record_Action(const QString& formName, int actionNumber, const QVariant& reference = QString());

// Closes a window, after "Are you sure to Exit" when asked; No keeps it open.
void Terminate(bool ask, QWidget& window);

// The refusal text of a window's buttons (save, update, delete, print, ...).
inline const QString AccessDenied = QStringLiteral("Access Deneid ");
// The refusal text of the main windows' menu items and toolbar buttons.
inline const QString AccessDeniedMenu = QStringLiteral("Access Deneid");

}  // namespace tervian::runtime
