/*
 * Keeps the department and visiting-day rows of one doctor through the login's shared connection.
 * Departments are switched off by a flag and revived, while visiting periods are deleted and
 * written anew. The three writers open no transaction of their own, so their several statements
 * hold together only inside the caller's.
 */
#include "shared/masters/DoctorRecords.h"

#include "platform/db/Database.h"
#include "runtime/LoginContext.h"

#include <QSqlQuery>

namespace tervian::masters {

using runtime::dbConn;

void saveDoctorDepartments(qint32 doctor, const QList<DoctorDepartment>& departments) {
    db::Database& db = dbConn();
    // Starting with every row off lets the loop name only the departments to keep. With 3 and 5
    // stored and 5 and 7 given, 3 stays off, 5 is revived with its new fees and 7 is inserted. An
    // empty list leaves none in force.
    db.exec(QStringLiteral("UPDATE Gen_Doctor_Dept SET Activeflag = 0 WHERE Doctorcode = ?"), {doctor});
    for (const DoctorDepartment& row : departments) {
        if (row.department < 1)
            continue;
        const QVariant first = row.firstVisit.toVariant();
        const QVariant next = row.nextVisit.toVariant();
        const QVariant report = row.report.toVariant();
        // The count of rows changed decides the next step: 0 means this doctor has no row for the
        // department yet, so one is inserted.
        if (db.execute(QStringLiteral("UPDATE Gen_Doctor_Dept SET Firstvisitfees = ?, Nextvisitfees = ?, "
                                      "Reportfees = ?, Activeflag = 1 WHERE Doctorcode = ? AND DrDeptcode = ?"),
                       {first, next, report, doctor, row.department})
            == 0)
            db.exec(QStringLiteral("INSERT INTO Gen_Doctor_Dept (Doctorcode, DrDeptcode, Firstvisitfees, "
                                   "Nextvisitfees, Reportfees, Activeflag) VALUES (?, ?, ?, ?, ?, 1)"),
                    {doctor, row.department, first, next, report});
    }
}

QList<StoredVisitingPeriod> visitingPeriods(qint32 doctor) {
    // Sno is read for the ordering alone; the values taken below start at index 1.
    QSqlQuery rows = dbConn().exec(QStringLiteral("SELECT Sno, Visitingdays, VisitFrom, VisitTo "
                                                  "FROM Gen_DrVisitingdays WHERE Doctorcode = ? ORDER BY Sno"),
                                   {doctor});
    QList<StoredVisitingPeriod> periods;
    while (rows.next())
        periods.append({rows.value(1).toInt(), rows.value(2), rows.value(3)});
    return periods;
}

void saveVisitingPeriods(qint32 doctor, const QList<VisitingPeriod>& periods) {
    db::Database& db = dbConn();
    db.exec(QStringLiteral("DELETE FROM Gen_DrVisitingdays WHERE Doctorcode = ?"), {doctor});
    // Numbering restarts at 1 because the old rows are gone, so three periods become Sno 1, 2 and
    // 3 whatever was stored before.
    int sno = 1;
    for (const VisitingPeriod& period : periods)
        db.exec(QStringLiteral("INSERT INTO Gen_DrVisitingdays (Doctorcode, Sno, Visitingdays, VisitFrom, VisitTo) "
                               "VALUES (?, ?, ?, ?, ?)"),
                {doctor, sno++, period.weekday, period.from, period.to});
}

void deleteDoctorRows(qint32 doctor) {
    db::Database& db = dbConn();
    // Here the department rows really go, unlike in a save, so no earlier fees are left to revive.
    db.exec(QStringLiteral("DELETE FROM Gen_Doctor_Dept WHERE Doctorcode = ?"), {doctor});
    db.exec(QStringLiteral("DELETE FROM Gen_DrVisitingdays WHERE Doctorcode = ?"), {doctor});
}

}  // namespace tervian::masters
