// Generating appointment slots: a month of slots for 50 doctors, each doctor's month one
// locked transaction as the generation window runs it (the check for slots already in
// the range, the visiting rows, one insert per slot). Printed beside the bare engine
// doing the same check and inserts with one prepared statement in the same run; the
// ratio must stay at 0.5 or more.
//
//   tervian-bench-appointments [--doctors N]
//
// PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "programs/op/appointments/AppointmentRecords.h"
#include "bench/BenchSupport.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

using namespace tervian;

namespace {

// Monday to Saturday, 09:00 to 13:00 and 17:00 to 19:00, 15 minutes a slot.
void addDoctors(db::Database& db, int doctors) {
    for (int d = 1; d <= doctors; ++d) {
        db.exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname, Slottime) VALUES (?, ?, '15 Mins')",
                {d, QStringLiteral("DOCTOR %1").arg(d)});
        int sno = 0;
        for (int day = 2; day <= 7; ++day)
            for (const auto& [from, to] : {std::pair{"09:00:00", "13:00:00"}, {"17:00:00", "19:00:00"}})
                db.exec("INSERT INTO Gen_DrVisitingdays (Doctorcode, Sno, Visitingdays, VisitFrom, VisitTo) VALUES "
                        "(?, ?, ?, ?, ?)",
                        {d, ++sno, day, QString(from), QString(to)});
    }
}

double recordsRate(db::Database& db, int doctors, const QDate& from) {
    QElapsedTimer timer;
    timer.start();
    int made = 0;
    for (int d = 1; d <= doctors; ++d)
        made += op::generateSlots(db, d, from, from.addMonths(1).addDays(-1)).inserted;
    return made * 1000.0 / std::max<qint64>(1, timer.elapsed());
}

double bareRate(db::Database& db, int doctors, const QDate& from) {
    QSqlDatabase handle = db.handle();
    const auto prepare = [&](const char* sql) {
        QSqlQuery q(handle);
        if (!q.prepare(QString::fromLatin1(sql)))
            throw std::runtime_error(q.lastError().text().toStdString());
        return q;
    };
    QSqlQuery existing = prepare("SELECT AppDate FROM Gen_Appointment WHERE Doctorcode = ? AND AppDate >= ? AND "
                                 "AppDate <= ? ORDER BY Entrycode");
    QSqlQuery insert = prepare("INSERT INTO Gen_Appointment (Doctorcode, AppSlot, AppDate) VALUES (?, ?, ?)");
    const QString lock = db.dialect().lockTable(QStringLiteral("Gen_Appointment"));
    const QDate to = from.addMonths(1).addDays(-1);
    QElapsedTimer timer;
    timer.start();
    int made = 0;
    for (int d = 1; d <= doctors; ++d) {
        db::Transaction unit(db);
        if (!lock.isEmpty())
            db.exec(lock);
        existing.bindValue(0, d);
        existing.bindValue(1, from);
        existing.bindValue(2, to);
        existing.exec();
        existing.finish();
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            if (day.dayOfWeek() == Qt::Sunday)
                continue;
            for (const auto& [start, end] : {std::pair{9 * 60, 13 * 60}, {17 * 60, 19 * 60}})
                for (int t = start; t < end; t += 15) {
                    insert.bindValue(0, d);
                    insert.bindValue(1, QTime(t / 60, t % 60).toString("HH:mm:ss"));
                    insert.bindValue(2, day);
                    if (!insert.exec())
                        throw std::runtime_error(insert.lastError().text().toStdString());
                    ++made;
                }
        }
        unit.commit();
    }
    return made * 1000.0 / std::max<qint64>(1, timer.elapsed());
}

bool runEngine(const char* name, int doctors) {
    tervian::testing::FreshDatabase fresh;
    auto db = fresh.connect();
    addDoctors(*db, doctors);
    // Alternate months so that neither side profits from a warmer cache or a shorter table.
    const QDate first(2031, 1, 1);
    double records = recordsRate(*db, doctors, first);
    double bare = bareRate(*db, doctors, first.addMonths(1));
    records = (records + recordsRate(*db, doctors, first.addMonths(2))) / 2;
    bare = (bare + bareRate(*db, doctors, first.addMonths(3))) / 2;
    const double ratio = bare > 0 ? records / bare : 0;
    std::printf("%-10s slots/s  records %9.1f   bare engine %9.1f   ratio %.2f %s\n", name, records, bare, ratio,
                ratio >= 0.5 ? "" : "(below 0.5)");
    std::fflush(stdout);
    return ratio >= 0.5;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int doctors = bench::option(app.arguments(), "--doctors", 50);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, doctors); });
}
