// Generating appointment slots: a month of slots for 50 doctors, each doctor's month one
// transaction under the lock of Gen_Appointment. Both sides run the same statements: the
// check for slots already in the range, the doctor's visiting rows with the slot time,
// and one insert per slot the rows give. The suite goes through generateSlots, the bare
// engine through statements prepared once, each side working out the slots from what it
// read; the two take turns month by month. The ratio's goal is 0.5 or more.
//
// Booking and cancelling, as the appointment window does them all day: the doctor's free
// slots of the day listed (with the doctor's slot time), the first one booked for a
// patient in its own transaction, touching it only while still free; then each booking
// cancelled in its own transaction, touching it only while still booked. Both sides run
// those statements in the same round trips, the suite through listSlots, bookSlots and
// cancelSlots, the bare engine through the engine's own prepared statements
// (bench::BareStatement), in alternated rounds; goal 0.5 or more.
//
//   tervian-bench-appointments [--doctors N] [--bookings B]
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
#include <vector>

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
    return bench::perSecond(made, timer);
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
    QSqlQuery visiting = prepare("SELECT v.Visitingdays, v.VisitFrom, v.VisitTo, d.Slottime FROM Gen_DrVisitingdays v "
                                 "INNER JOIN Gen_Doctor d ON d.Doctorcode = v.Doctorcode WHERE v.Doctorcode = ? "
                                 "ORDER BY v.Sno");
    QSqlQuery insert = prepare("INSERT INTO Gen_Appointment (Doctorcode, AppSlot, AppDate) VALUES (?, ?, ?)");
    struct Period {
        int weekday;  // Sunday 1 … Saturday 7
        int from, to;  // seconds since midnight
    };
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
        if (!existing.exec())
            throw std::runtime_error(existing.lastError().text().toStdString());
        if (existing.next())
            throw std::runtime_error("the month has slots already");
        existing.finish();
        visiting.bindValue(0, d);
        if (!visiting.exec())
            throw std::runtime_error(visiting.lastError().text().toStdString());
        std::vector<Period> periods;
        int minutes = 0;
        while (visiting.next()) {
            const auto seconds = [&](int c) {
                return QTime::fromString(visiting.value(c).toString(), QStringLiteral("HH:mm:ss")).msecsSinceStartOfDay()
                       / 1000;
            };
            periods.push_back({visiting.value(0).toInt(), seconds(1), seconds(2)});
            if (!minutes)
                minutes = visiting.value(3).toString().section(QLatin1Char(' '), 0, 0).toInt();
        }
        visiting.finish();
        if (minutes < 1)
            throw std::runtime_error("the doctor has no slot time");
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            const int weekday = day.dayOfWeek() % 7 + 1;
            for (const Period& p : periods) {
                if (p.weekday != weekday)
                    continue;
                for (int t = p.from; t < p.to; t += minutes * 60) {
                    insert.bindValue(0, d);
                    insert.bindValue(1, QTime(0, 0).addSecs(t).toString(QStringLiteral("HH:mm:ss")));
                    insert.bindValue(2, day);
                    if (!insert.exec())
                        throw std::runtime_error(insert.lastError().text().toStdString());
                    ++made;
                }
            }
        }
        unit.commit();
    }
    return bench::perSecond(made, timer);
}

// Books the day's first free slot of each doctor in turn, as many as asked, then cancels
// them; bookings and cancellations a second.
struct BookingRates {
    double book = 0;
    double cancel = 0;
};

BookingRates recordsBooking(db::Database& db, int doctors, const QDate& day, int count) {
    std::vector<qint32> booked;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        const std::vector<op::Slot> free = op::listSlots(db, 1 + i % doctors, day, day, op::SlotKind::Free);
        if (free.empty())
            throw std::runtime_error("no free slot left");
        const op::ChangeResult r = op::bookSlots(
            db, {{free.front().entryCode, QStringLiteral("PATIENT %1").arg(i), QStringLiteral("9840012345")}}, day);
        if (r.changed != 1)
            throw std::runtime_error("a free slot was not booked");
        booked.push_back(free.front().entryCode);
    }
    BookingRates rates;
    rates.book = bench::perSecond(count, timer);
    timer.restart();
    for (qint32 code : booked)
        if (op::cancelSlots(db, {code}).changed != 1)
            throw std::runtime_error("a booking was not cancelled");
    rates.cancel = bench::perSecond(count, timer);
    return rates;
}

BookingRates bareBooking(db::Database& db, int doctors, const QDate& day, int count) {
    bench::BareStatement list(
        db, "SELECT a.Doctorcode, d.Slottime, a.Entrycode, a.AppDate, a.AppSlot, a.Patientname, a.Mobileno, "
            "a.Bookingdate FROM Gen_Appointment a INNER JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode WHERE "
            "a.Doctorcode = ? AND a.AppDate >= ? AND a.AppDate <= ? AND a.Bookingdate IS NULL ORDER BY a.Entrycode");
    bench::BareStatement book(db, "UPDATE Gen_Appointment SET Patientname = ?, Mobileno = ?, Bookingdate = ? "
                                         "WHERE Entrycode = ? AND Bookingdate IS NULL");
    bench::BareStatement cancel(db, "UPDATE Gen_Appointment SET Patientname = NULL, Mobileno = '', "
                                           "Bookingdate = NULL WHERE Entrycode = ? AND Bookingdate IS NOT NULL");
    std::vector<qint32> booked;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        QSqlQuery& found = list.run({1 + i % doctors, day, day});
        qint32 first = 0;
        qsizetype width = 0;
        while (found.next()) {
            if (!first)
                first = found.value(2).toInt();
            for (int c = 0; c < 8; ++c)
                width += found.value(c).toString().size();
        }
        found.finish();
        if (!first || width < 0)
            throw std::runtime_error("no free slot left");
        db::Transaction unit(db);
        if (book.run({QStringLiteral("PATIENT %1").arg(i), QStringLiteral("9840012345"), day, first})
                .numRowsAffected()
            != 1)
            throw std::runtime_error("a free slot was not booked");
        unit.commit();
        booked.push_back(first);
    }
    BookingRates rates;
    rates.book = bench::perSecond(count, timer);
    timer.restart();
    for (qint32 code : booked) {
        db::Transaction unit(db);
        if (cancel.run({code}).numRowsAffected() != 1)
            throw std::runtime_error("a booking was not cancelled");
        unit.commit();
    }
    rates.cancel = bench::perSecond(count, timer);
    return rates;
}

bool runEngine(const char* name, int doctors, int bookings) {
    tervian::testing::FreshDatabase fresh;
    auto db = fresh.connect();
    addDoctors(*db, doctors);
    // Alternate months so that neither side profits from a warmer cache or a shorter table.
    const QDate first(2031, 1, 1);
    // The medians of five rounds a side.
    std::vector<double> records, bare;
    QDate month = first;
    bench::inTurns(
        5, [&] { records.push_back(recordsRate(*db, doctors, month)); month = month.addMonths(1); },
        [&] { bare.push_back(bareRate(*db, doctors, month)); month = month.addMonths(1); });
    bench::Rates rates;
    rates.records = bench::median(records);
    rates.bare = bench::median(bare);
    const bool generating = bench::reportRates(name, "slots", rates, 0.5, "appointments");

    // Booking on the generated months' working days, a day for each round and side.
    std::vector<double> ourBook, ourCancel, bareBook, bareCancel;
    QDate day = first;
    const auto nextDay = [&] {
        do
            day = day.addDays(1);
        while (day.dayOfWeek() == Qt::Sunday);
        return day;
    };
    // The month's first day is left to the rounds' check: each side books and cancels there.
    bench::sameRoundTrips(
        *db, name, "a booking and its cancellation", [&] { recordsBooking(*db, doctors, first, 1); },
        [&] { bareBooking(*db, doctors, first, 1); });
    bench::inTurns(
        5,
        [&] {
            const BookingRates r = recordsBooking(*db, doctors, nextDay(), bookings);
            ourBook.push_back(r.book);
            ourCancel.push_back(r.cancel);
        },
        [&] {
            const BookingRates r = bareBooking(*db, doctors, nextDay(), bookings);
            bareBook.push_back(r.book);
            bareCancel.push_back(r.cancel);
        });
    const bool booking = bench::reportRates(name, "slots booked", {bench::median(ourBook), bench::median(bareBook)},
                                            0.5, "appointments.book");
    const bool cancelling = bench::reportRates(
        name, "bookings cancelled", {bench::median(ourCancel), bench::median(bareCancel)}, 0.5, "appointments.cancel");
    return generating && booking && cancelling;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int doctors = bench::option(app.arguments(), "--doctors", 50);
    const int bookings = bench::option(app.arguments(), "--bookings", 200);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, doctors, bookings); });
}
