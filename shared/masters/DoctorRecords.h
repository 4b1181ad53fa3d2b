#pragma once

#include "platform/db/Money.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace tervian::masters {

// A department the doctor works in, with its fees.
struct DoctorDepartment {
    qint32 department = 0;
    db::Money firstVisit;
    db::Money nextVisit;
    db::Money report;
};

// One visiting period of a weekday ("HH:mm:ss" times).
struct VisitingPeriod {
    int weekday = 0;
    QString from;
    QString to;
    bool operator==(const VisitingPeriod&) const = default;
};

// The departments become the doctor's departments in force: the others stay with
// Activeflag 0 and their last fees, and one given again gets its row back. A department
// below 1 is passed over. Inside the caller's transaction.
void saveDoctorDepartments(qint32 doctor, const QList<DoctorDepartment>& departments);

// A visiting period as stored (Gen_DrVisitingdays), its times as the engine gives them.
// Weekdays are numbered as stored: 1 Sunday … 7 Saturday.
struct StoredVisitingPeriod {
    int weekday = 0;
    QVariant from;
    QVariant to;
};

// The doctor's visiting periods in their order.
QList<StoredVisitingPeriod> visitingPeriods(qint32 doctor);

// Replaces the doctor's visiting periods, numbered in the order given. Inside the
// caller's transaction.
void saveVisitingPeriods(qint32 doctor, const QList<VisitingPeriod>& periods);

// Removes the doctor's departments and visiting periods, so that a code given again later
// starts with none. Inside the caller's transaction.
void deleteDoctorRows(qint32 doctor);

}  // namespace tervian::masters
