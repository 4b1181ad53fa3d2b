#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QVariant>
#include <vector>

namespace tervian::op {

// The slot length of a doctor's Slottime text ("15 Mins", 12.5): the leading number
// rounded to whole minutes, a half to the even neighbour. 0 when the text is missing
// (shorter than two characters once trimmed) or gives less than one minute.
int slotMinutes(const QVariant& slottime);

// A time of day as the doctor master stores it ("10:00:00", "10:00", "10:00:00 AM");
// invalid when the text is none of these.
QTime readTimeOfDay(const QString& text);

// The text a slot's start is stored in.
QString slotText(const QTime& time);

// Why slots are not generated from a visiting row whose times cannot be read.
QString unreadableVisitingText(const QString& from, const QString& to);
// The weekday number of the visiting rows: 1 Sunday … 7 Saturday.
int visitingWeekday(const QDate& day);

struct GenerationResult {
    enum Outcome { Generated, AlreadyGenerated, BadRange, NoVisitingRows, NoSlotTime };
    Outcome outcome = Generated;
    int inserted = 0;
    // The first and last day already holding a slot of the doctor in the range, in
    // Entrycode order (AlreadyGenerated).
    QDate firstExisting, lastExisting;
};

// Generates the free slots of a doctor from From to To, both days included, from the
// doctor's visiting rows and slot length. One transaction holding the lock of
// Gen_Appointment: a range touching any slot of the doctor is refused, a failure leaves
// no slot, and two stations cannot both generate one range. No period runs past
// midnight; a visiting time that is not a time of day throws (nothing is kept).
GenerationResult generateSlots(db::Database& db, qint32 doctorCode, const QDate& from, const QDate& to);

enum class SlotKind { Free = 1, Booked = 2, All = 3 };

struct Slot {
    qint32 entryCode = 0;
    qint32 doctorCode = 0;
    QDate appDate;
    QString appSlot;
    QString patientName;
    QString mobileNo;
    QDate bookingDate;  // null while the slot is free
    QString slotTime;   // the doctor's Slottime text
    bool isBooked() const { return bookingDate.isValid(); }
};

// The doctor's slots from From to To of one kind, in Entrycode order.
std::vector<Slot> listSlots(db::Database& db, qint32 doctorCode, const QDate& from, const QDate& to, SlotKind kind);

// The end of a slot: its start plus the length, as a time text; empty when the start is
// not a time of day.
QString slotEnd(const QString& appSlot, int minutes);

struct SlotCounts {
    int booked = 0;
    int free = 0;
};
SlotCounts countSlots(db::Database& db, qint32 doctorCode, const QDate& from, const QDate& to);

struct Booking {
    qint32 entryCode = 0;
    QString patientName;
    QString mobileNo;
};

struct ChangeResult {
    int changed = 0;
    std::vector<qint32> notChanged;  // slots another counter took (or freed) meanwhile
};

// Books the slots in one transaction, touching only slots still free: a slot booked
// meanwhile at another counter is named in notChanged and left as it stands.
ChangeResult bookSlots(db::Database& db, const std::vector<Booking>& bookings, const QDate& bookingDate);

// Cancels the bookings in one transaction, touching only slots still booked.
ChangeResult cancelSlots(db::Database& db, const std::vector<qint32>& entryCodes);

}  // namespace tervian::op
