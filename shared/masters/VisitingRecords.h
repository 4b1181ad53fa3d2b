#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace tervian::masters {

// A doctor's weekly visiting hours (Gen_DrVisitingdays): one row a period, numbered
// within the doctor. Weekdays are numbered as stored: 1 Sunday … 7 Saturday.
struct VisitingPeriod {
    int weekday = 0;
    QVariant from;  // as stored: "HH:mm:ss" on a save
    QVariant to;
    bool operator==(const VisitingPeriod&) const = default;
};

// The doctor's rows in their order.
QList<VisitingPeriod> visitingPeriods(qint32 doctorCode);
// Replaces the doctor's rows by the periods, numbered 1, 2 … in their order; inside the
// caller's transaction (the doctor's save).
void saveVisitingPeriods(qint32 doctorCode, const QList<VisitingPeriod>& periods);

}  // namespace tervian::masters
