/*
 * Reads and replaces a doctor's visiting rows on the program's connection, keeping their order in
 * the running number Sno.
 */
#include "shared/masters/VisitingRecords.h"

#include "runtime/LoginContext.h"

#include <QSqlQuery>

namespace tervian::masters {

using runtime::dbConn;

QList<VisitingPeriod> visitingPeriods(qint32 doctorCode) {
    QSqlQuery rows = dbConn().exec(QStringLiteral("SELECT Sno, Visitingdays, VisitFrom, VisitTo "
                                                  "FROM Gen_DrVisitingdays WHERE Doctorcode = ? ORDER BY Sno"),
                                   {doctorCode});
    QList<VisitingPeriod> periods;
    while (rows.next())
        periods.append({rows.value(1).toInt(), rows.value(2), rows.value(3)});
    // Sno gives the order but is not handed out; a NULL weekday is read as 0.
    return periods;
}

void saveVisitingPeriods(qint32 doctorCode, const QList<VisitingPeriod>& periods) {
    db::Database& db = dbConn();
    // The old rows go first and the numbering starts again at 1, so three periods become Sno 1, 2
    // and 3. An empty list leaves the doctor without rows. Without the caller's transaction, a
    // failing insert would leave the old rows deleted.
    db.exec(QStringLiteral("DELETE FROM Gen_DrVisitingdays WHERE Doctorcode = ?"), {doctorCode});
    int sno = 1;
    for (const VisitingPeriod& period : periods)
        db.exec(QStringLiteral("INSERT INTO Gen_DrVisitingdays (Doctorcode, Sno, Visitingdays, VisitFrom, VisitTo) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {doctorCode, sno++, period.weekday, period.from, period.to});
}

}  // namespace tervian::masters
