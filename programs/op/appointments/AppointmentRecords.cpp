/*
 * Creates, lists, counts, books and cancels the appointment slots of a doctor. generateSlots()
 * turns the doctor's visiting days and slot length into one row per slot, and the other functions
 * work on those rows. A slot's state lies in a single column: a row without Bookingdate is free,
 * one with it is booked. Changes run inside a transaction, and the updates test that state again
 * in their WHERE clause. The text helpers at the top read times and lengths that are stored as
 * free text.
 */
#include "programs/op/appointments/AppointmentRecords.h"

#include "platform/db/SaveOutcome.h"
#include "platform/db/Transaction.h"
#include "runtime/Errors.h"

#include <QRegularExpression>
#include <QSqlQuery>
#include <cmath>

namespace tervian::op {

// Returns 0 for whatever gives no usable length, so callers need one test. Text shorter than two
// characters counts as none: "5" gives 0, while "05" gives 5 and "15 min" gives 15.
int slotMinutes(const QVariant& slottime) {
    const QString text = slottime.isNull() ? QString() : slottime.toString().trimmed();
    if (text.size() < 2)
        return 0;
    // Only the number at the start is read and the rest is ignored. A sign is accepted, so "-15"
    // is read as a number and then refused by the range below.
    static const QRegularExpression leading(QStringLiteral("^[-+]?(\\d+(\\.\\d*)?|\\.\\d+)"));
    const QRegularExpressionMatch m = leading.match(text);
    if (!m.hasMatch())
        return 0;
    // Thus "12.5" becomes 12 and "13.5" becomes 14. The result must lie between one minute and a
    // full day.
    const double value = std::nearbyint(m.captured(0).toDouble());  // the default mode rounds halves to even
    return value >= 1 && value <= 24 * 60 ? static_cast<int>(value) : 0;
}

// The first format that fits the whole text wins. "2:30 pm" fails the 24-hour formats because of
// its ending and is read as 14:30 by a later one. Text that fits none gives an invalid QTime,
// which callers have to test.
QTime readTimeOfDay(const QString& text) {
    const QString t = text.trimmed();
    for (const char* format : {"HH:mm:ss", "H:mm:ss", "HH:mm", "H:mm", "h:mm:ss AP", "h:mm AP", "hh:mm:ss AP",
                               "hh:mm AP", "h:mm:ssAP", "h:mmAP"}) {
        const QTime time = QTime::fromString(t, QString::fromLatin1(format));
        if (time.isValid())
            return time;
        const QTime lower = QTime::fromString(t.toUpper(), QString::fromLatin1(format));
        if (lower.isValid())
            return lower;
    }
    return {};
}

QString slotText(const QTime& time) { return time.toString(QStringLiteral("HH:mm:ss")); }

QString unreadableVisitingText(const QString& from, const QString& to) {
    return QStringLiteral("The visiting time \"%1\" to \"%2\" of this doctor cannot be read: correct it in the "
                          "doctor's visiting days")
        .arg(from.trimmed(), to.trimmed());
}

// Qt counts Monday as 1 to Sunday as 7; the visiting days count from Sunday as 1. Sunday gives 7 %
// 7 + 1 = 1, Monday 2 and Saturday 7.
int visitingWeekday(const QDate& day) { return day.dayOfWeek() % 7 + 1; }

// QTime wraps at midnight, so a slot at 23:50 of 20 minutes ends at "00:10:00". An unreadable
// start gives a null string.
QString slotEnd(const QString& appSlot, int minutes) {
    const QTime start = readTimeOfDay(appSlot);
    return start.isValid() ? slotText(start.addSecs(minutes * 60)) : QString();
}

namespace {

// The text is appended to a WHERE clause that already has conditions and calls the appointment
// table "a", hence the leading AND and the prefix.
const char* kindCondition(SlotKind kind) {
    switch (kind) {
    case SlotKind::Free:
        return " AND a.Bookingdate IS NULL";
    case SlotKind::Booked:
        return " AND a.Bookingdate IS NOT NULL";
    case SlotKind::All:
        break;
    }
    return "";
}

// The times stay as text until a day needs them, so an unreadable time on a weekday outside the
// range does not stop the generation.
struct VisitingRow {
    int weekday = 0;
    QString from, to;
};

}  // namespace

// All or nothing: each refusal returns before the commit, and so does the exception for an
// unreadable time. The outcome tells the caller which check failed.
GenerationResult generateSlots(db::Database& db, qint32 doctorCode, const QDate& from, const QDate& to) {
    GenerationResult result;
    db::Transaction tx(db);
    // The lock comes before the search for existing slots. Without it two users could both find
    // the range empty and both fill it.
    tx.lockTable(QStringLiteral("Gen_Appointment"));

    QSqlQuery existing = db.exec(QStringLiteral("SELECT AppDate FROM Gen_Appointment WHERE Doctorcode = ? AND "
                                                "AppDate >= ? AND AppDate <= ? ORDER BY Entrycode"),
                                 {doctorCode, from, to});
    // The rows come in entry order, so first and last mean the first and last entered, which need
    // not be the earliest and latest dates.
    while (existing.next()) {
        const QDate day = existing.value(0).toDate();
        if (!result.firstExisting.isValid())
            result.firstExisting = day;
        result.lastExisting = day;
    }
    if (result.firstExisting.isValid()) {
        result.outcome = GenerationResult::AlreadyGenerated;
        return result;
    }
    // A reversed range matches no rows in the query above, so it always gets as far as this check.
    if (from > to) {
        result.outcome = GenerationResult::BadRange;
        return result;
    }

    std::vector<VisitingRow> rows;
    QVariant slottime;
    QSqlQuery visiting = db.exec(QStringLiteral("SELECT v.Visitingdays, v.VisitFrom, v.VisitTo, d.Slottime FROM "
                                                "Gen_DrVisitingdays v INNER JOIN Gen_Doctor d ON d.Doctorcode = "
                                                "v.Doctorcode WHERE v.Doctorcode = ? ORDER BY v.Sno"),
                                 {doctorCode});
    while (visiting.next()) {
        // The slot length belongs to the doctor and is repeated on each joined row, so the first
        // one is enough.
        if (rows.empty())
            slottime = visiting.value(3);
        rows.push_back({visiting.value(0).toInt(), visiting.value(1).toString(), visiting.value(2).toString()});
    }
    if (rows.empty()) {
        result.outcome = GenerationResult::NoVisitingRows;
        return result;
    }
    const int minutes = slotMinutes(slottime);
    if (minutes < 1) {
        result.outcome = GenerationResult::NoSlotTime;
        return result;
    }

    const QString insert =
        QStringLiteral("INSERT INTO Gen_Appointment (Doctorcode, AppSlot, AppDate) VALUES (?, ?, ?)");
    for (QDate day = from; day <= to; day = day.addDays(1)) {
        const int weekday = visitingWeekday(day);
        // A weekday may have several visiting rows, for example morning and evening, and each adds
        // its own slots.
        for (const VisitingRow& row : rows) {
            if (row.weekday != weekday)
                continue;
            // From 09:00 to 10:00 with 15 minutes, t takes 32400, 33300, 34200 and 35100, which
            // makes four slots. The start alone is compared with the end: 09:00 to 09:50 with 20
            // minutes still gets a slot at 09:40. An end at or before the start gives none.
            const QTime start = readTimeOfDay(row.from), end = readTimeOfDay(row.to);
            // A visiting time the master holds in no readable form is the user's to correct.
            if (!start.isValid() || !end.isValid())
                throw db::SaveRefused(unreadableVisitingText(row.from, row.to));
            // Seconds since midnight: a start that would pass midnight ends the period.
            for (int t = start.msecsSinceStartOfDay() / 1000; t < end.msecsSinceStartOfDay() / 1000;
                 t += minutes * 60) {
                db.execute(insert, {doctorCode, slotText(QTime(0, 0).addSecs(t)), day});
                ++result.inserted;
            }
        }
    }
    tx.commit();
    return result;
}

// Both dates are included. The inner join supplies the slot length and leaves out slots whose
// doctor has no master row.
std::vector<Slot> listSlots(db::Database& db, qint32 doctorCode, const QDate& from, const QDate& to, SlotKind kind) {
    std::vector<Slot> found;
    QSqlQuery q = db.exec(QStringLiteral("SELECT a.Doctorcode, d.Slottime, a.Entrycode, a.AppDate, a.AppSlot, "
                                         "a.Patientname, a.Mobileno, a.Bookingdate FROM Gen_Appointment a INNER JOIN "
                                         "Gen_Doctor d ON d.Doctorcode = a.Doctorcode WHERE a.Doctorcode = ? AND "
                                         "a.AppDate >= ? AND a.AppDate <= ?") +
                              QLatin1String(kindCondition(kind)) + QStringLiteral(" ORDER BY a.Entrycode"),
                          {doctorCode, from, to});
    while (q.next()) {
        Slot s;
        s.doctorCode = q.value(0).toInt();
        s.slotTime = q.value(1).toString();
        s.entryCode = q.value(2).toInt();
        s.appDate = q.value(3).toDate();
        s.appSlot = q.value(4).toString();
        s.patientName = q.value(5).toString();
        s.mobileNo = q.value(6).toString();
        // The booking date is set for booked slots alone; a free one keeps the default of Slot.
        if (!q.value(7).isNull())
            s.bookingDate = q.value(7).toDate();
        found.push_back(std::move(s));
    }
    return found;
}

SlotCounts countSlots(db::Database& db, qint32 doctorCode, const QDate& from, const QDate& to) {
    SlotCounts counts;
    QSqlQuery q = db.exec(QStringLiteral("SELECT CASE WHEN Bookingdate IS NULL THEN 0 ELSE 1 END, COUNT(*) FROM "
                                         "Gen_Appointment WHERE Doctorcode = ? AND AppDate >= ? AND AppDate <= ? "
                                         "GROUP BY CASE WHEN Bookingdate IS NULL THEN 0 ELSE 1 END"),
                          {doctorCode, from, to});
    // A state without slots returns no row and leaves its count at the default. With three free
    // slots and none booked, the single row (0, 3) sets free.
    while (q.next())
        (q.value(0).toInt() == 1 ? counts.booked : counts.free) = q.value(1).toInt();
    return counts;
}

// A slot that someone else has booked in the meantime does not stop the others: its code is
// reported in notChanged and the rest are committed.
ChangeResult bookSlots(db::Database& db, const std::vector<Booking>& bookings, const QDate& bookingDate) {
    ChangeResult result;
    db::Transaction tx(db);
    for (const Booking& b : bookings) {
        // The condition on Bookingdate makes test and booking one statement, so an existing
        // booking is not overwritten. Null strings are replaced because Qt would bind them as SQL
        // NULL.
        if (db.execute(QStringLiteral("UPDATE Gen_Appointment SET Patientname = ?, Mobileno = ?, Bookingdate = ? "
                                      "WHERE Entrycode = ? AND Bookingdate IS NULL"),
                       {b.patientName.isNull() ? QString("") : b.patientName,
                        b.mobileNo.isNull() ? QString("") : b.mobileNo, bookingDate, b.entryCode}) > 0)
            ++result.changed;
        else
            result.notChanged.push_back(b.entryCode);
    }
    tx.commit();
    return result;
}

// The counterpart of bookSlots(): clearing Bookingdate frees the slot, and the row stays for a new
// booking. Codes that are already free or do not exist end up in notChanged.
ChangeResult cancelSlots(db::Database& db, const std::vector<qint32>& entryCodes) {
    ChangeResult result;
    db::Transaction tx(db);
    for (qint32 code : entryCodes) {
        if (db.execute(QStringLiteral("UPDATE Gen_Appointment SET Patientname = NULL, Mobileno = '', Bookingdate = "
                                      "NULL WHERE Entrycode = ? AND Bookingdate IS NOT NULL"),
                       {code}) > 0)
            ++result.changed;
        else
            result.notChanged.push_back(code);
    }
    tx.commit();
    return result;
}

}  // namespace tervian::op
