#pragma once

#include <QDate>
#include <QSqlQuery>
#include <QString>

namespace tervian::admin {

// What the user-action report lists or deletes: the From day from 00:00:00 to the end of
// the To day, and, when not 0 or empty, one user, one action number and one form (by its
// FORMMASTER code).
struct UserActionFilter {
    QDate from;
    QDate to;
    qint32 userCode = 0;
    int action = 0;
    qint32 formCode = 0;
    QString formDescription;  // as the list shows it, for the listing
};

// The log rows of vw_UserActions the filter takes, by time: ActionDateTime, LoginName,
// FormDescription, RefNumber, UserAction.
QSqlQuery userActions(const UserActionFilter& filter);

// Deletes the log rows the filter takes (with a form, only rows naming that form's
// FormName), or every row when complete is set, in one transaction.
void deleteUserActions(const UserActionFilter& filter, bool complete);

}  // namespace tervian::admin
