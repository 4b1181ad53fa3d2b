/*
 * Drives the appointment forms by key presses and clicks against a test database, then checks what
 * the user sees (grid, labels, messages) and what the tables hold. The fixture gives doctor 7
 * thirty-minute slots and one visiting hour on each weekday, so each generated day adds exactly
 * two slots. A test picks the doctor, sets the dates and then presses the key. Answers to message
 * boxes are scripted before the key press that brings the box up.
 */
#include "programs/op/appointments/frmAppointment.h"
#include "programs/op/appointments/frmGenerateApp.h"

#include "FakeGateway.h"
#include "libraries/quillpost/clsQuillpost.h"
#include "kit/forms/LookupField.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QUrl>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::op;
using tervian::testing::FormDriver;
using Answer = ui::Messages::Answer;

namespace {

class AppointmentFormsTest : public tervian::testing::DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip raised in the base SetUp only ends that function, so this one has to check for it
        // before it touches the database.
        if (IsSkipped())
            return;
        TERVIAN_REQUIRE_ENGINE();
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.UserCode = 1;
        ctx.MsgTitle = "Tervian";
        db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname, Slottime) VALUES (7, 'DR. ANITA', '30 Mins')");
        // Every day 10:00 to 11:00: two slots a day.
        for (int day = 1; day <= 7; ++day)
            db().exec("INSERT INTO Gen_DrVisitingdays (Doctorcode, Sno, Visitingdays, VisitFrom, VisitTo) VALUES "
                      "(7, ?, ?, '10:00:00', '11:00:00')",
                      {day, day});
    }

    // Tests call this before range(), because picking a doctor resets both date pickers. The
    // ASSERT only leaves this helper, not the test that called it.
    void chooseDoctor(QWidget& form) {
        auto* field = form.findChild<ui::LookupField*>();
        ASSERT_NE(field, nullptr);
        field->setValue(7, "DR. ANITA");
    }
    void range(FormDriver& form, const QDate& from, const QDate& to) {
        form.find<QDateEdit>("dtpFrom").setDate(from);
        form.find<QDateEdit>("dtpTo").setDate(to);
    }
    // Counts the whole table, whatever the doctor or date, so a slot generated in the wrong place
    // shows up as well.
    int slotCount() { return db().scalar("SELECT COUNT(*) FROM Gen_Appointment").toInt(); }

    tervian::testing::ScriptedMessages messages;
};

}  // namespace

TEST_F(AppointmentFormsTest, GenerationListsTheSlotsAndRefusesWhatItMust) {
    frmGenerateApp window;
    FormDriver form(window);
    messages.answer(Answer::Ok);
    form.press(Qt::Key_F5);
    EXPECT_EQ(messages.last().text, "Select Doctor") << "no doctor chosen";

    chooseDoctor(window);
    const QDate today = QDate::currentDate();
    range(form, today.addDays(-3), today.addDays(1));  // a past From starts today
    form.press(Qt::Key_F5);
    // From is moved up to today, which leaves today and tomorrow with two slots each.
    EXPECT_EQ(slotCount(), 4);
    EXPECT_EQ(form.find<QDateEdit>("dtpFrom").date(), today);
    EXPECT_EQ(messages.last().text, "Saved Successfully");
    auto& grid = form.find<QTableWidget>("sprDetails");
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.item(0, 1)->text(), today.toString("dd/MM/yyyy"));
    EXPECT_EQ(grid.item(0, 2)->text(), "10:30:00") << "the slot's end";
    // Row 3 is tomorrow's second slot, 10:30 to 11:00.
    EXPECT_EQ(grid.item(3, 2)->text(), "11:00:00");
    EXPECT_FALSE(form.find<QWidget>("PrgBar").isVisible());
    // Exactly one action row is expected: the earlier F5 without a doctor must not have logged a
    // generation.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmGenerateApp' AND UserAction = 5")
                  .toInt(),
              1);

    // Only tomorrow of these five days already has slots, so the message names tomorrow as both
    // its first and its last date.
    range(form, today.addDays(1), today.addDays(5));
    form.press(Qt::Key_F5);
    EXPECT_EQ(messages.last().text, "Appointment already generated between : " +
                                        today.addDays(1).toString("dd/MM/yyyy") + " To : " +
                                        today.addDays(1).toString("dd/MM/yyyy") + " Please change the date");
    range(form, today.addDays(-5), today.addDays(-2));
    form.press(Qt::Key_F5);
    EXPECT_EQ(messages.last().text, "Please check the Date value ") << "a past To after From moved to today";
    EXPECT_EQ(slotCount(), 4);

    // A bare "5" counts as no slot time. The range lies ten days ahead, clear of the existing
    // slots, so that the refusal can only come from the slot time.
    db().exec("UPDATE Gen_Doctor SET Slottime = '5'");
    range(form, today.addDays(10), today.addDays(10));
    // Emptied first because the check below compares the complete list of texts, and that list
    // must hold this key press alone.
    messages.clear();
    form.press(Qt::Key_F5);
    EXPECT_EQ(messages.texts(),
              QStringList({"Please first update the slot time in doctor master and then generate slot",
                           "Please first update the slot time in doctor master and then generate slot"}));
}

TEST_F(AppointmentFormsTest, BookingCancellingAndCountersFollowTheOption) {
    const QDate day = QDate::currentDate().addDays(2);
    {
        // The inner block destroys the generating form and its driver before the booking form is
        // opened.
        frmGenerateApp window;
        FormDriver form(window);
        chooseDoctor(window);
        range(form, day, day.addDays(1));
        form.press(Qt::Key_F5);
    }
    ASSERT_EQ(slotCount(), 4);
    frmAppointment window;
    FormDriver form(window);
    chooseDoctor(window);
    range(form, day, day.addDays(1));
    form.click("optFree");
    auto& grid = form.find<QTableWidget>("sprDetails");
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(form.text("lblFree"), "4");
    EXPECT_EQ(form.text("lblBooked"), "0");
    EXPECT_EQ(grid.item(0, AppColumn::From)->text(), "10:00:00");
    EXPECT_EQ(grid.item(0, AppColumn::To)->text(), "10:30:00");

    grid.item(0, AppColumn::Patient)->setText("ASHA");
    grid.item(0, AppColumn::Mobile)->setText("9840000001");
    grid.item(0, AppColumn::Book)->setCheckState(Qt::Checked);
    // Row 2 is the second day's 10:00 slot, since the rows run by day with two slots each.
    grid.item(2, AppColumn::Book)->setCheckState(Qt::Checked);  // booked with empty texts
    // Meanwhile another counter books the third row's slot.
    db().exec("UPDATE Gen_Appointment SET Patientname = 'RAVI', Mobileno = '1', Bookingdate = ? WHERE Entrycode = ?",
              {QDate::currentDate(), grid.item(2, AppColumn::Code)->text().toInt()});
    messages.answer(Answer::Yes);
    form.press(Qt::Key_F10);
    EXPECT_TRUE(messages.saw("All selected slots will be booked"));
    // One slot lost to another counter does not undo the rest: row 0 is booked, and row 2 is
    // reported by its entry code.
    EXPECT_TRUE(messages.saw("Saved Successfully\nSlots booked: 1\nAlready booked at another counter, left as they "
                             "are: B.Code " +
                             grid.item(2, AppColumn::Code)->text()));
    EXPECT_EQ(db().scalar("SELECT Patientname FROM Gen_Appointment WHERE Entrycode = ?",
                          {grid.item(2, AppColumn::Code)->text().toInt()})
                  .toString(),
              "RAVI");

    form.click("optBooked");
    // ASHA's booking from this form and RAVI's from the other counter, which leaves two of the
    // four slots free.
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(form.text("lblBooked"), "2");
    EXPECT_EQ(form.text("lblFree"), "2");
    // In the booked list it is the cleared tick that cancels. Row 1 is left as it was loaded and
    // keeps its booking, hence one cancellation.
    grid.item(0, AppColumn::Book)->setCheckState(Qt::Unchecked);
    messages.answer(Answer::Yes);
    form.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Cancel Successfully\nBookings cancelled: 1");
    // The two slots never booked plus the one just cancelled, whose patient name must be NULL
    // again.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Gen_Appointment WHERE Bookingdate IS NULL AND Patientname IS NULL")
                  .toInt(),
              3);

    form.click("optAll");
    EXPECT_FALSE(form.find<QWidget>("cmdBooking").isEnabled());
    EXPECT_EQ(grid.rowCount(), 4);
    form.press(Qt::Key_F10);  // still runs, changes nothing
    // One action row each for the booking, the cancelling and the F10 that changed nothing.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmAppointment' AND UserAction = 2")
                  .toInt(),
              3);

    // No slots exist a month later. The new dates take effect when the option is clicked, and the
    // free counter must fall back to 0.
    range(form, day.addDays(30), day.addDays(31));
    form.click("optFree");
    EXPECT_EQ(messages.last().text, "Booked Slot Is Empty");
    EXPECT_EQ(form.text("lblFree"), "0");
}

TEST_F(AppointmentFormsTest, TheSmsGoesToTickedRowsWithANumberAndCountsFailures) {
    tervian::testing::FakeGateway gateway;
    // Makes the second patient's message fail, so that one run holds both a success and a failure.
    gateway.setStatusForBody("9840000002", 500);
    quillpost::setGatewayAddress(gateway.address());
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.SMSRequired = true;
    ctx.SMSMode = 1;
    ctx.SMSUserName = "clinic";
    ctx.SMSPassword = "pw";
    // The lower-case <appdate> is there on purpose: it is no placeholder and must reach the
    // gateway as plain text.
    db().exec("INSERT INTO COMMASTER (ComCode, ComType, ComText) VALUES (4, 1, 'On <AppDate> at <AppSlot> with "
              "<Doctor Name> <appdate>')");
    const QDate day = QDate::currentDate().addDays(3);
    generateSlots(db(), 7, day, day);
    frmAppointment window;
    FormDriver form(window);
    chooseDoctor(window);
    range(form, day, day);
    form.click("optFree");
    auto& grid = form.find<QTableWidget>("sprDetails");
    ASSERT_EQ(grid.rowCount(), 2);
    grid.item(0, AppColumn::Mobile)->setText("9840000001");
    grid.item(0, AppColumn::Book)->setCheckState(Qt::Checked);
    grid.item(1, AppColumn::Mobile)->setText("9840000002");
    grid.item(1, AppColumn::Book)->setCheckState(Qt::Checked);
    messages.answer(Answer::Yes);
    form.press(Qt::Key_F10);  // SMS mode 1 sends at once after the booking
    EXPECT_EQ(messages.last().text, "Message send sucessfully\nSent: 1\nFailed: 1");
    const auto bodies = gateway.bodies();
    ASSERT_EQ(bodies.size(), 2u);
    // Blanks travel as +, and the dot of "DR." as %2E. QUrl::toPercentEncoding would leave a dot
    // alone, so that part is written out by hand.
    const std::string message = "MESSAGE=On+" + QUrl::toPercentEncoding(day.toString("dd/MM/yyyy")).toStdString() +
                                "+at+10%3A00%3A00+with+DR%2E+ANITA+%3Cappdate%3E";
    EXPECT_NE(bodies[0].find("MOBILENUMBER=9840000001&" + message), std::string::npos)
        << bodies[0] << ": placeholders replaced exactly, letter case included";

    ctx.SMSRequired = false;
    messages.clear();
    form.click("cmdSendSMS");
    EXPECT_TRUE(messages.shown().empty()) << "SMS switched off: nothing happens";
    EXPECT_EQ(gateway.bodies().size(), 2u);
    // The address outlives this test while the gateway object does not, so it is cleared before
    // the next test runs.
    quillpost::setGatewayAddress({});
}
