/*
 * Tests the slot functions directly on a test database, without a form: reading the slot length,
 * generating slots from visiting periods, booking, cancelling and counting. A typical test seeds
 * doctor 7 through doctor(), calls generateSlots for the coming Monday and reads the result back
 * with found(), count() or listSlots. The refusal tests also check that a run which fails part way
 * leaves no slots behind.
 */
#include "programs/op/appointments/AppointmentRecords.h"
#include "platform/db/SaveOutcome.h"

#include "testing/TestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::op;

namespace {

// A Monday well ahead of today.
QDate nextMonday() {
    // Starts 14 days ahead and steps on to a Monday, so the result lies 14 to 20 days from today.
    // In the visiting rows a Monday is weekday 2.
    QDate d = QDate::currentDate().addDays(14);
    while (d.dayOfWeek() != Qt::Monday)
        d = d.addDays(1);
    return d;
}

class AppointmentRecordsTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        TERVIAN_REQUIRE_ENGINE();
    }

    // Doctor 7 with the slot time given and visiting rows (weekday, from, to) in Sno order.
    void doctor(const QVariant& slottime, std::initializer_list<std::tuple<int, const char*, const char*>> rows) {
        // Inserts without clearing, so a test that calls this more than once has to delete the
        // doctor and the visiting rows in between.
        db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname, Slottime) VALUES (7, 'DR. ANITA', ?)", {slottime});
        int sno = 0;
        for (const auto& [day, from, to] : rows)
            db().exec("INSERT INTO Gen_DrVisitingdays (Doctorcode, Sno, Visitingdays, VisitFrom, VisitTo) VALUES "
                      "(7, ?, ?, ?, ?)",
                      {++sno, day, QString(from), QString(to)});
    }

    // "yyyy-MM-dd HH:mm:ss" of every slot of doctor 7, in Entrycode order.
    QStringList found() {
        QStringList out;
        // The range is far wider than any test needs, so that a slot generated on a wrong day is
        // listed too.
        for (const Slot& s : listSlots(db(), 7, QDate(2000, 1, 1), QDate(2100, 1, 1), SlotKind::All))
            out << s.appDate.toString("yyyy-MM-dd") + " " + s.appSlot;
        return out;
    }

    int count() { return db().scalar("SELECT COUNT(*) FROM Gen_Appointment").toInt(); }
};

}  // namespace

// Zero stands for a missing slot time. 12.5 goes down to 12 and 13.5 up to 14, both to the even
// number, while 0.4 rounds to 0 and so counts as missing.
TEST(SlotLength, TheLeadingNumberRoundedHalvesToEvenAndShortTextsMissing) {
    const struct {
        QVariant text;
        int minutes;
    } cases[] = {
        {"10 Mins", 10}, {"15 Mins", 15}, {"60 Mins", 60}, {"12.5", 12}, {"13.5", 14}, {"  20 Mins ", 20},
        {"5", 0},        {"", 0},         {QVariant(), 0}, {"0 Mins", 0}, {"0.4 Mins", 0}, {"-5 Mins", 0},
        {"Mins", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(slotMinutes(c.text), c.minutes) << c.text.toString().toStdString();
    EXPECT_EQ(slotEnd("10:45:00", 15), "11:00:00");
    // An AM after the time is accepted and dropped from the result; a text that is no time gives
    // an empty end.
    EXPECT_EQ(slotEnd("10:45:00 AM", 15), "11:00:00");
    EXPECT_EQ(slotEnd("not a time", 15), "");
    // Visiting weekdays run from 1 for Sunday to 7 for Saturday, unlike Qt's dayOfWeek(), where
    // Monday is 1.
    EXPECT_EQ(visitingWeekday(QDate(2026, 12, 20)), 1) << "a Sunday";
    EXPECT_EQ(visitingWeekday(QDate(2026, 12, 19)), 7) << "a Saturday";
}

TEST_F(AppointmentRecordsTest, PeriodsGiveEveryStartBeforeTheirEndInDayAndSnoOrder) {
    // A slot needs only its start inside the period: with 25 minutes the 10:50 slot is kept
    // although it ends at 11:15. After 23:50 the next start would be 00:10, so the series stops
    // there. The row for weekday 3 adds nothing to a Monday, and a period that is empty or runs
    // backwards gives no slots.
    const struct {
        const char* slottime;
        std::vector<std::tuple<int, const char*, const char*>> rows;
        QStringList starts;  // of the Monday
    } cases[] = {
        {"15 Mins", {{2, "10:00:00", "11:00:00"}}, {"10:00:00", "10:15:00", "10:30:00", "10:45:00"}},
        {"25 Mins", {{2, "10:00:00", "11:00:00"}}, {"10:00:00", "10:25:00", "10:50:00"}},
        {"20 Mins", {{2, "23:30:00", "23:59:00"}}, {"23:30:00", "23:50:00"}},  // never past midnight
        {"30 Mins", {{2, "09:00:00", "10:00:00"}, {3, "09:00:00", "09:30:00"}, {2, "17:00:00", "18:00:00"}},
         {"09:00:00", "09:30:00", "17:00:00", "17:30:00"}},
        {"30 Mins", {{2, "11:00:00", "11:00:00"}, {2, "12:00:00", "11:00:00"}}, {}},
    };
    for (const auto& c : cases) {
        // Each case generates the same Monday, so slots left from the case before would turn the
        // run into AlreadyGenerated.
        db().exec("DELETE FROM Gen_Appointment");
        db().exec("DELETE FROM Gen_DrVisitingdays");
        db().exec("DELETE FROM Gen_Doctor");
        // Seeded by hand because doctor() takes an initializer list and the rows of a case are a
        // vector.
        db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname, Slottime) VALUES (7, 'DR. ANITA', ?)",
                  {QString(c.slottime)});
        int sno = 0;
        for (const auto& [day, from, to] : c.rows)
            db().exec("INSERT INTO Gen_DrVisitingdays (Doctorcode, Sno, Visitingdays, VisitFrom, VisitTo) VALUES "
                      "(7, ?, ?, ?, ?)",
                      {++sno, day, QString(from), QString(to)});
        const QDate monday = nextMonday();
        const GenerationResult r = generateSlots(db(), 7, monday, monday);  // From equal to To: one day
        QStringList expected;
        for (const QString& s : c.starts)
            expected << monday.toString("yyyy-MM-dd") + " " + s;
        EXPECT_EQ(found(), expected) << c.slottime;
        EXPECT_EQ(r.inserted, c.starts.size());
    }
}

TEST_F(AppointmentRecordsTest, AWeekFollowsTheWeekdaysAndATouchingRangeIsRefusedWhole) {
    // Two slots on a Monday and one on a Wednesday, so a full week has three.
    doctor("30 Mins", {{2, "10:00:00", "11:00:00"}, {4, "10:00:00", "10:30:00"}});
    const QDate monday = nextMonday();
    EXPECT_EQ(generateSlots(db(), 7, monday.addDays(2), monday.addDays(2)).inserted, 1) << "the Wednesday first";
    const GenerationResult week = generateSlots(db(), 7, monday, monday.addDays(6));
    EXPECT_EQ(week.outcome, GenerationResult::AlreadyGenerated);
    EXPECT_EQ(week.firstExisting, monday.addDays(2));
    // The Monday slots of the refused week must not have been written; only the Wednesday's one is
    // there.
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(generateSlots(db(), 7, monday.addDays(7), monday.addDays(13)).inserted, 3);
    EXPECT_EQ(generateSlots(db(), 7, monday, monday).inserted, 2);
    // The range holds the Wednesday, the following Monday and this Monday, generated in that
    // order. The first and last entries are therefore the Wednesday and this Monday, although the
    // following Monday is the latest date.
    const GenerationResult touching = generateSlots(db(), 7, monday.addDays(-5), monday.addDays(7));
    EXPECT_EQ(touching.outcome, GenerationResult::AlreadyGenerated);
    EXPECT_EQ(touching.firstExisting, monday.addDays(2)) << "first and last in Entrycode order, not by date";
    EXPECT_EQ(touching.lastExisting, monday);
    // One for the Wednesday, three for the second week and two for the Monday; the refused runs
    // added none.
    EXPECT_EQ(count(), 6);
    EXPECT_EQ(generateSlots(db(), 7, monday.addDays(20), monday.addDays(19)).outcome, GenerationResult::BadRange);
}

TEST_F(AppointmentRecordsTest, MissingSlotTimesAndVisitingRowsGenerateNothing) {
    for (const QVariant& slottime : {QVariant("5"), QVariant("0 Mins"), QVariant()}) {
        db().exec("DELETE FROM Gen_DrVisitingdays");
        db().exec("DELETE FROM Gen_Doctor");
        doctor(slottime, {{2, "10:00:00", "11:00:00"}});
        EXPECT_EQ(generateSlots(db(), 7, nextMonday(), nextMonday()).outcome, GenerationResult::NoSlotTime);
    }
    // Doctor 8 has neither a master row nor visiting rows, and it is the missing visiting rows
    // that are reported.
    EXPECT_EQ(generateSlots(db(), 8, nextMonday(), nextMonday()).outcome, GenerationResult::NoVisitingRows);
    EXPECT_EQ(count(), 0);
}

// A visiting row whose time cannot be read refuses the run in words the user can act on,
// and nothing is generated.
TEST_F(AppointmentRecordsTest, AnUnreadableVisitingTimeRefusesTheRunAndGeneratesNothing) {
    // The first row is readable and would give six slots by itself, yet the second row must stop
    // the whole run.
    doctor("10 Mins", {{2, "10:00:00", "11:00:00"}, {2, "10h30", "12:00:00"}});
    try {
        generateSlots(db(), 7, nextMonday(), nextMonday());
        ADD_FAILURE() << "generated";
    } catch (const db::SaveRefused& refused) {
        // The refusal carries both times of the row, so the user can find it in the doctor's
        // visiting hours.
        EXPECT_EQ(refused.text(), unreadableVisitingText("10h30", "12:00:00"));
    }
    EXPECT_EQ(count(), 0);
}

TEST_F(AppointmentRecordsTest, ARefusedFifthSlotLeavesNoneAndANewRunSucceeds) {
    doctor("10 Mins", {{2, "10:00:00", "11:00:00"}});
    // With ten-minute slots 10:40 is the fifth insert, so four rows are already written when the
    // failure comes, and they must be rolled back.
    tervian::testing::refuseWrites(db(), "INSERT", "Gen_Appointment", "NEW.AppSlot = '10:40:00'");
    EXPECT_ANY_THROW(generateSlots(db(), 7, nextMonday(), nextMonday()));
    EXPECT_EQ(count(), 0);
    tervian::testing::allowWrites(db(), "INSERT", "Gen_Appointment");
    // All six slots of the hour go in; a single row left from the failed run would have given
    // AlreadyGenerated instead.
    EXPECT_EQ(generateSlots(db(), 7, nextMonday(), nextMonday()).inserted, 6);
}

TEST_F(AppointmentRecordsTest, BookingAndCancellingTouchOnlyFreeOrBookedSlotsAndCount) {
    doctor("15 Mins", {{2, "10:00:00", "11:00:00"}});
    const QDate monday = nextMonday();
    generateSlots(db(), 7, monday, monday);
    std::vector<Slot> free = listSlots(db(), 7, monday, monday, SlotKind::Free);
    ASSERT_EQ(free.size(), 4u);
    const QDate today = QDate::currentDate();
    ChangeResult booked = bookSlots(db(), {{free[0].entryCode, "ASHA", "9840000001"}, {free[2].entryCode, "JOSÉ", ""}},
                                    today);
    EXPECT_EQ(booked.changed, 2);
    EXPECT_EQ(countSlots(db(), 7, monday, monday).booked, 2);
    EXPECT_EQ(countSlots(db(), 7, monday, monday).free, 2);
    const auto bookedRows = listSlots(db(), 7, monday, monday, SlotKind::Booked);
    ASSERT_EQ(bookedRows.size(), 2u);
    EXPECT_EQ(bookedRows[1].patientName, "JOSÉ");
    EXPECT_EQ(bookedRows[1].bookingDate, today);
    // The second booking has no number. It must be stored as empty text, not as NULL.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_Appointment WHERE Mobileno IS NULL AND Bookingdate IS NOT NULL")
                  .toInt(),
              0);

    // Booking a taken slot names it and leaves the first booking.
    booked = bookSlots(db(), {{free[0].entryCode, "RAVI", "1"}, {free[1].entryCode, "RAVI", "1"}}, today);
    // The taken slot does not hold up the other one in the same call: free[1] is booked and
    // free[0] is handed back as not changed.
    EXPECT_EQ(booked.changed, 1);
    EXPECT_EQ(booked.notChanged, std::vector<qint32>{free[0].entryCode});
    EXPECT_EQ(listSlots(db(), 7, monday, monday, SlotKind::All)[0].patientName, "ASHA");

    const ChangeResult cancelled = cancelSlots(db(), {free[0].entryCode, free[3].entryCode});
    EXPECT_EQ(cancelled.changed, 1) << "the fourth slot was free";
    EXPECT_EQ(cancelled.notChanged, std::vector<qint32>{free[3].entryCode});
    // Cancelling sets the name and the booking date to NULL but the number to empty text.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_Appointment WHERE Entrycode = ? AND Patientname IS NULL AND "
                          "Mobileno = '' AND Bookingdate IS NULL",
                          {free[0].entryCode})
                  .toInt(),
              1);
    // Three bookings less the one cancelled.
    EXPECT_EQ(countSlots(db(), 7, monday, monday).booked, 2);
    EXPECT_EQ(countSlots(db(), 7, monday.addDays(1), monday.addDays(1)).free, 0);
}

TEST_F(AppointmentRecordsTest, TwoCountersBookingOneFreeSlotOneWinsAndTheOtherIsTold) {
    doctor("15 Mins", {{2, "10:00:00", "11:00:00"}});
    generateSlots(db(), 7, nextMonday(), nextMonday());
    const qint32 slot = listSlots(db(), 7, nextMonday(), nextMonday(), SlotKind::Free).front().entryCode;
    // A second connection plays the other counter. The calls run one after the other, so the
    // second must see what the first has committed.
    auto other = database().connect();
    const ChangeResult first = bookSlots(db(), {{slot, "ASHA", "1"}}, QDate::currentDate());
    const ChangeResult second = bookSlots(*other, {{slot, "RAVI", "2"}}, QDate::currentDate());
    EXPECT_EQ(first.changed + second.changed, 1);
    EXPECT_EQ(second.notChanged, std::vector<qint32>{slot});
    EXPECT_EQ(db().scalar("SELECT Patientname FROM Gen_Appointment WHERE Entrycode = ?", {slot}).toString(), "ASHA");
    // Two stations generating one range: the second finds the first's found.
    EXPECT_EQ(generateSlots(*other, 7, nextMonday(), nextMonday()).outcome, GenerationResult::AlreadyGenerated);
}
