// The SMS lists: who is listed, who is sent what, and what the last box says.
#include "shared/printing/PatientCommunication.h"
#include "shared/printing/frmCustomerReport.h"
#include "shared/printing/frmSmsReminder.h"

#include "FakeGateway.h"
#include "libraries/quillpost/clsQuillpost.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"
#include "shared/masters/MultiColumnSearch.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QRegularExpression>
#include <QTimer>
#include <QTreeWidget>
#include <QUrlQuery>

using namespace tervian;
namespace tt = tervian::testing;

namespace {

// A field of a form post body, decoded.
QString field(const std::string& body, const char* name) {
    // QUrlQuery leaves a plus sign alone, so pluses become blanks before the decoding:
    // "Camp+on+Sunday" gives "Camp on Sunday". A plus sent as %2B is decoded only afterwards and
    // so stays a plus.
    QString text = QString::fromStdString(body);
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrlQuery(text).queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
}

// Gives each test a database with a few master rows, a login with SMS switched on, and a fake
// gateway that records what is posted. The tests drive real forms and then compare the recorded
// requests, the message boxes and the error log.
class SmsListsTest : public tt::DatabaseTest {
protected:
    void SetUp() override {
        tt::DatabaseTest::SetUp();
        // The context is shared with the forms, so these values are what they run under. Tests
        // change single ones later, such as the user code or the SMS switch, to reach a refusal.
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.UserCode = 1;
        ctx.CompanyCode = 1;
        ctx.YearCode = 3;
        ctx.SMSUserName = "clinic";
        ctx.SMSPassword = "pw";
        ctx.SMSSenderID = "CLNC";
        ctx.SMSRequired = true;
        // The fake is a member, so it is already built and has its address when SetUp runs.
        quillpost::setGatewayAddress(gateway.address());
        db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (1, 'Kerala')");
        db().exec("INSERT INTO Gen_City (Citycode, Cityname, Statecode) VALUES (1, 'Kochi', 1)");
        // There are two areas, and two doctors below, so that a filter on code 2 has something to
        // leave out.
        db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode) VALUES (1, 'Fort', '1', 1), "
                  "(2, 'Palace', '2', 1)");
        db().exec("INSERT INTO Gen_Title (Titlecode, Titledesc) VALUES (1, 'Mr.')");
        db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (1, 'Dr. Rao'), (2, 'Dr. Iyer')");
        db().exec("INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (1, 'General')");
    }
    void TearDown() override {
        // The address is kept outside the fixture. Clearing it here stops later code from posting
        // to a fake that is destroyed with this test.
        quillpost::setGatewayAddress({});
        tt::DatabaseTest::TearDown();
    }
    // Title and department are fixed at 1, and the doctor is 1 unless given. Occupations and blood
    // group are Null, so a patient must be listed without them.
    void patient(qint32 code, const QString& name, int area, const QString& mobile, int doctor = 1) {
        db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Areacode, Mobileno, Titlecode, Doctorcode, "
                  "DrDeptcode, Occupationcode, Father_SpouseOccupation, BloodGroupCode) "
                  "VALUES (?, ?, ?, ?, 1, ?, 1, NULL, NULL, NULL)",
                  {code, name, area, mobile, doctor});
    }
    void tickAll(QTreeWidget& list) {
        for (int row = 0; row < list.topLevelItemCount(); ++row)
            list.topLevelItem(row)->setCheckState(0, Qt::Checked);
    }
    // Counts every row of the error log. Tests expect 0 to show that a refusal told to the user is
    // not logged as an error too.
    int logged() { return db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(); }

    tt::FakeGateway gateway;
    // Stands in for the message boxes: it keeps what was shown and gives back the answers queued
    // with answer().
    tt::ScriptedMessages messages;
};

TEST_F(SmsListsTest, PatientsByAreaCountSentAndFailedFromTheGatewaysAnswers) {
    TERVIAN_REQUIRE_ENGINE();
    patient(1, "Anil", 1, "9800000001");
    patient(2, "Bina", 1, "9800000002");
    patient(3, "Chitra", 2, "9800000003");
    // The blank inside the number is deliberate: this form sends it on unchanged, whereas the
    // appointment list strips numbers down to digits.
    patient(4, "Dev", 2, "9800 00004");
    patient(5, "Esha", 1, "9800000005");
    patient(6, "Farid", 1, "");      // no number: skipped, not counted
    // Only a body holding Chitra's number is answered with 500, so one of the five messages fails
    // and the other four count as sent.
    gateway.setStatusForBody("MOBILENUMBER=9800000003", 500);

    printing::frmCustomerReport form;
    tt::FormDriver driver(form);
    auto& grid = driver.find<QTableWidget>("grdCustomer");
    driver.click("btnProcess");
    // All six are listed, Farid included; a missing number matters only when sending.
    ASSERT_EQ(grid.rowCount(), 6);
    for (int row = 0; row < grid.rowCount(); ++row)
        EXPECT_TRUE(grid.item(row, 7)->text().isEmpty()) << "listed rows start unticked";

    driver.click("chkCheckAll");  // opens ticked: the first click unticks
    EXPECT_EQ(grid.item(0, 7)->text(), "0");
    driver.click("chkCheckAll");
    // Column 7 holds the tick as text, "1" for ticked and "0" for unticked, and a ticked row also
    // gets the green background checked next.
    EXPECT_EQ(grid.item(0, 7)->text(), "1");
    EXPECT_EQ(grid.item(0, 0)->background().color(), QColor(0x80, 0xFF, 0x80));

    // The blanks around the text are there to be trimmed; each request below must carry the bare
    // message.
    driver.type("txtSMSMessage", "  Camp on Sunday  ");
    driver.click("cmdSendSMS");
    // Six ticked rows less the one without a number make five requests. This is an ASSERT because
    // the fourth request is read by index below.
    ASSERT_EQ(gateway.requests().size(), 5u);
    for (const auto& request : gateway.requests()) {
        EXPECT_EQ(field(request.body, "MESSAGE"), "Camp on Sunday");
        EXPECT_EQ(field(request.body, "SID"), "CLNC");
    }
    EXPECT_EQ(field(gateway.requests().at(3).body, "MOBILENUMBER"), "9800 00004") << "the number as listed";
    // The label counts successes only: five requests less the one answered with 500 leaves 4.
    EXPECT_EQ(driver.find<QLabel>("lblSMSCount").text(), "4");
    EXPECT_EQ(messages.last().text, "Message Send Sucessfully\nSent: 4\nFailed: 1");
    EXPECT_EQ(messages.last().title, "Patient Report");

    // One area only, picked through the search.
    tt::ScriptedModals modals([](QDialog&) {
        // Runs in place of the search window and leaves code 2 where the form looks for the
        // choice, as if the user had picked Palace and accepted.
        masters::multiSearchSettings().MultiSearchCode = 2;
        return int(QDialog::Accepted);
    });
    driver.click("btnSearchArea");
    EXPECT_EQ(modals.shown(), QStringList({"frmSearch1"}));
    EXPECT_EQ(driver.text("txtAreaID"), "2");
    EXPECT_EQ(driver.text("txtAreaName"), "Palace");
    // F5 lists just as btnProcess does. Palace holds Chitra and Dev, hence two rows.
    driver.press(Qt::Key_F5);
    EXPECT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.item(0, 2)->text(), "Chitra");
}

// Meets three refusals in turn on one ticked row: no message, no gateway address, no rights. The
// request count is checked once at the end and covers all three.
TEST_F(SmsListsTest, RefusalsAndAMissingGatewaySendNothing) {
    TERVIAN_REQUIRE_ENGINE();
    patient(1, "Anil", 1, "9800000001");
    printing::frmCustomerReport form;
    tt::FormDriver driver(form);
    driver.click("btnProcess");
    // Ticks the row by writing the cell text directly, so the only thing missing at the first send
    // is the message.
    driver.find<QTableWidget>("grdCustomer").item(0, 7)->setText("1");

    driver.click("cmdSendSMS");
    EXPECT_EQ(messages.last().text, "Please fill the message to Send");

    driver.type("txtSMSMessage", "Hello");
    // Message and tick are now in place, so the empty address is what stops this send.
    quillpost::setGatewayAddress({});
    driver.click("cmdSendSMS");
    EXPECT_EQ(messages.last().text, "The SMS gateway address is not set");
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);

    // The gateway address is still empty here, yet the last box is the one about access, so the
    // rights are settled before the address matters.
    runtime::loginContext().UserCode = 5;  // no rights at all
    driver.click("cmdSendSMS");
    EXPECT_EQ(messages.last().text, "Access Deneid ");
    // The grid still holds Anil's row from the first listing, so a count of 0 proves that the
    // refusal cleared it.
    driver.click("btnProcess");
    EXPECT_EQ(driver.find<QTableWidget>("grdCustomer").rowCount(), 0) << "a refused listing empties the list";
    EXPECT_TRUE(gateway.requests().empty());
    EXPECT_EQ(logged(), 0);
}

TEST_F(SmsListsTest, AppointmentRemindersCarryTheRowsValues) {
    TERVIAN_REQUIRE_ENGINE();
    const QDate day(2026, 12, 21);
    // This list reads its template from code 5, type 1. The last two placeholders are meant to
    // survive: <OP No> is not one this list fills, and <patient name> differs in case.
    db().exec("INSERT INTO COMMASTER (ComCode, ComType, ComText) VALUES (5, 1, ?)",
              {"Dear <Patient Name>, <Doctor Name> sees you on <AppDate> at <AppTime> (no. <AppNo>). <OP No> "
               "<patient name>"});
    // Name and mobile are variants so that a free slot can be stored with Null in both.
    const auto slot = [&](int doctor, const QDate& date, const char* time, const QVariant& name,
                          const QVariant& mobile) {
        db().exec("INSERT INTO Gen_Appointment (Doctorcode, AppDate, AppSlot, Patientname, Mobileno) "
                  "VALUES (?, ?, ?, ?, ?)",
                  {doctor, date, QString(time), name, mobile});
    };
    // Of the six slots only the first and the last are listed. The others fall out for having no
    // patient, no number, no doctor row, or another day.
    slot(1, day, "10:00:00 AM", "Anil", "+91 98000 00001");
    slot(1, day, "10:15:00 AM", QVariant(), QVariant());   // free slot
    slot(2, day, "11:00:00 AM", "Bina", "");               // booked without a number
    slot(9, day, "11:30:00 AM", "Chitra", "9800000003");   // doctor without a row
    slot(2, day.addDays(1), "09:00:00 AM", "Dev", "9800000004");
    slot(2, day, "12:00:00 PM", "Esha", "09800000005");

    printing::frmAppointmentRemainder form;
    tt::FormDriver driver(form);
    driver.find<QDateEdit>("dtpAppdate").setDate(day);
    driver.press(Qt::Key_F5);
    auto& list = driver.find<QTreeWidget>("lvwFormMaster");
    ASSERT_EQ(list.topLevelItemCount(), 2);
    // Column 0 numbers the listed rows, so Esha is 2 here, while her message below says no. 6, as
    // hers was the sixth appointment stored.
    EXPECT_EQ(list.topLevelItem(1)->text(0), "2");
    EXPECT_EQ(list.topLevelItem(1)->text(4), "Esha");
    EXPECT_EQ(list.topLevelItem(0)->checkState(0), Qt::Unchecked);

    // F8 sends. With nothing ticked it still ends in the summary box, with both counts at zero.
    driver.press(Qt::Key_F8);
    EXPECT_TRUE(gateway.requests().empty()) << "nothing ticked, nothing sent";
    EXPECT_EQ(messages.last().text, "Message send sucessfully\nSent: 0\nFailed: 0");

    tickAll(list);
    driver.press(Qt::Key_F8);
    const auto requests = gateway.requests();
    ASSERT_EQ(requests.size(), 2u);
    // The plus and the blanks go but the country code stays, so "+91 98000 00001" becomes
    // 919800000001.
    EXPECT_EQ(field(requests[0].body, "MOBILENUMBER"), "919800000001");
    EXPECT_EQ(field(requests[0].body, "MESSAGE"),
              "Dear Anil, Dr. Rao sees you on 21/12/2026 at 10:00:00 AM (no. 1). <OP No> <patient name>");
    EXPECT_EQ(field(requests[1].body, "MOBILENUMBER"), "9800000005") << "the leading zero goes";
    EXPECT_EQ(field(requests[1].body, "MESSAGE"),
              "Dear Esha, Dr. Iyer sees you on 21/12/2026 at 12:00:00 PM (no. 6). <OP No> <patient name>");
    EXPECT_EQ(driver.find<QLabel>("lblSMSCount").text(), "2");

    // A typed digit starts the doctor search with itself; an apostrophe goes nowhere.
    QStringList startTexts;
    // Notes the text each search opens with before choosing doctor 2, so the list also shows how
    // many searches were opened.
    tt::ScriptedModals modals([&](QDialog& search) {
        startTexts << search.findChild<QLineEdit*>("txtId")->text();
        masters::multiSearchSettings().MultiSearchCode = 2;
        return int(QDialog::Accepted);
    });
    driver.type("txtAreaID", "'");
    EXPECT_TRUE(startTexts.isEmpty());
    driver.type("txtAreaID", "2");
    EXPECT_EQ(startTexts, QStringList({"2"}));
    EXPECT_EQ(driver.text("txtAreaName"), "Dr. Iyer");
    // Doctor 2 has Bina and Esha on this day, but Bina has no number, and Dev's slot is a day
    // later, so Esha alone remains.
    driver.press(Qt::Key_F5);
    ASSERT_EQ(list.topLevelItemCount(), 1) << "the appointment's doctor filters";
    EXPECT_EQ(list.topLevelItem(0)->text(4), "Esha");

    // The SMS switch off: nothing at all.
    runtime::loginContext().SMSRequired = false;
    // Cleared so that the next check sees only this key press. With the switch on, even a send
    // with nothing ticked shows a box, so silence proves the switch was obeyed.
    messages.clear();
    driver.press(Qt::Key_F8);
    EXPECT_TRUE(messages.shown().empty());
    EXPECT_EQ(gateway.requests().size(), 2u);
    EXPECT_EQ(logged(), 0);
}

TEST_F(SmsListsTest, NextConsultationsOfBothKindsAndAnEmptyTemplateCountsAsFailed) {
    TERVIAN_REQUIRE_ENGINE();
    const QDate day(2026, 12, 22);
    // Anil's own doctor is 2 while his consultation below is with doctor 1. The doctor filter
    // further down depends on this difference.
    patient(1, "Anil", 1, "9800000001", 2);
    patient(2, "Bina", 1, "9800000002", 1);
    patient(3, "Chitra", 1, "", 1);
    // Stores an outpatient entry with doctor 1. The entry date carries a time, 09:05, which the
    // list must drop, showing 15/12/2026.
    const auto consultation = [&](int entry, int patientCode, int year, const QDate& next, int active = 1) {
        db().exec("INSERT INTO OP_Diagnosis (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, Doctorcode, "
                  "DrDeptcode, Activeflag, NextConsulatingDate) VALUES (1, ?, ?, ?, ?, 1, 1, ?, ?)",
                  {year, entry, QDateTime(QDate(2026, 12, 15), QTime(9, 5)), patientCode, active, next});
    };
    consultation(1, 1, 3, day);
    consultation(2, 2, 2, day);       // an earlier financial year
    consultation(3, 2, 3, day, 0);    // not live
    consultation(4, 3, 3, day);       // no mobile number
    // The inpatient kind comes from a discharge entry with a next review date, here for Bina on
    // the same day.
    db().exec("INSERT INTO IP_DShdr (CompanyCode, Yearcode, Entryno, Entrydate, Patientcode, Activeflag, "
              "NextReviewDate) VALUES (1, 3, 1, ?, 2, 1, ?)",
              {QDate(2026, 12, 10), day});
    // Bina has two admissions, so her one discharge entry is listed twice, once with each IP
    // number.
    db().exec("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode) "
              "VALUES (1, 3, 1, 'IP/7', 2), (1, 2, 1, 'IP/9', 2)");

    printing::frmNextConsulatingReport form;
    tt::FormDriver driver(form);
    driver.find<QDateEdit>("dtpAppdate").setDate(day);
    auto& list = driver.find<QTreeWidget>("lvwFormMaster");
    // Joins columns 1 to 7 of each row with bars so that a whole list can be compared at once. An
    // empty cell shows as two bars together, as in "1||Anil" for a patient without an IP number.
    const auto listed = [&] {
        QStringList rows;
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            QStringList cells;
            for (int column = 1; column <= 7; ++column)
                cells << list.topLevelItem(row)->text(column);
            rows << cells.join('|');
        }
        return rows;
    };
    driver.click("btnProcess");
    // Outpatients come before inpatients. Bina's two outpatient entries are absent, one being of
    // year 2 while the login is in year 3, the other not active.
    EXPECT_EQ(listed(), QStringList({"1||Anil|15/12/2026|Dr. Rao|9800000001|22/12/2026",
                                     "2|IP/7|Bina|10/12/2026|Dr. Rao|9800000002|22/12/2026",
                                     "2|IP/9|Bina|10/12/2026|Dr. Rao|9800000002|22/12/2026"}));
    auto& type = driver.find<QComboBox>("cmbType");
    // Item 1 leaves the outpatient row alone and item 2 the two inpatient rows; item 0 brings both
    // kinds.
    type.setCurrentIndex(1);
    driver.click("btnProcess");
    EXPECT_EQ(listed(), QStringList({"1||Anil|15/12/2026|Dr. Rao|9800000001|22/12/2026"}));
    type.setCurrentIndex(2);
    driver.click("btnProcess");
    EXPECT_EQ(listed().size(), 2);
    // A type typed whole in any case picks its item; one that is none of the list's (half
    // typed, as nothing else can be typed) is refused in words, nothing listed or logged.
    // It used to end with nothing told and an error row "Invalid procedure call or argument".
    type.setEditText("ip");
    driver.click("btnProcess");
    EXPECT_EQ(listed().size(), 2);
    EXPECT_EQ(type.currentIndex(), 2);
    messages.clear();
    // "Both" is no item at all, "O" is only the start of one, and the last is empty. The messages
    // are cleared after each round, so exactly one box must come per try.
    for (const char* typed : {"Both", "O", ""}) {
        type.setEditText(typed);
        driver.click("btnProcess");
        EXPECT_EQ(list.topLevelItemCount(), 0) << typed;
        EXPECT_EQ(messages.texts(), QStringList{"Select the type from the list: All, OP or IP."}) << typed;
        messages.clear();
    }
    EXPECT_EQ(logged(), 0);

    // The patient's own doctor filters, not the consultation's.
    type.setCurrentIndex(0);
    {
        // The block around this handler ends its life before the later steps, so it answers this
        // one search only.
        tt::ScriptedModals modals([](QDialog&) {
            masters::multiSearchSettings().MultiSearchCode = 2;
            return int(QDialog::Accepted);
        });
        driver.click("btnSearchArea");
        EXPECT_EQ(driver.text("txtAreaName"), "Dr. Iyer");
        driver.click("btnProcess");
        // Dr. Rao is still shown although the filter is Dr. Iyer: the column names the doctor
        // consulted, the filter goes by the patient's own.
        EXPECT_EQ(listed(), QStringList({"1||Anil|15/12/2026|Dr. Rao|9800000001|22/12/2026"}));
        // Lifts the filter, so the next listing has all three rows again for the sending checks.
        driver.click("btnClearArea");
    }

    driver.click("btnProcess");
    // No template with code 6 is stored yet, so all three messages come out empty and count as
    // failed without a request being made.
    tickAll(list);
    driver.click("cmdSendSMS");
    EXPECT_EQ(gateway.requests().size(), 0u) << "no template: the client refuses every empty message";
    EXPECT_EQ(messages.last().text, "Message send sucessfully\nSent: 0\nFailed: 3");

    db().exec("INSERT INTO COMMASTER (ComCode, ComType, ComText) VALUES (6, 1, ?)",
              {"<Patient Name> (<OP No>/<IP No>) saw <Last Visit Doctor> on <Last Visit Date>; next "
               "<Next Consulating Date>. <AppDate>"});
    // Sent again without listing or ticking anew: the ticks outlast a send, and the template is
    // read when sending, not when listing.
    driver.click("cmdSendSMS");
    const auto requests = gateway.requests();
    ASSERT_EQ(requests.size(), 3u);
    // Anil has no IP number, so <IP No> becomes nothing and leaves "(1/)". <AppDate> belongs to
    // the appointment list and stays as typed.
    EXPECT_EQ(field(requests[0].body, "MESSAGE"), "Anil (1/) saw Dr. Rao on 15/12/2026; next 22/12/2026. <AppDate>");
    EXPECT_EQ(field(requests[2].body, "MESSAGE"), "Bina (2/IP/9) saw Dr. Rao on 10/12/2026; next 22/12/2026. <AppDate>");
}

// A stalled gateway used to hold the window for the whole list, one wait per patient.
TEST_F(SmsListsTest, AListIsSentBesideTheWindowWhichShowsItsCountsAndStopsOnCancel) {
    TERVIAN_REQUIRE_ENGINE();
    // Pads the code to two digits, giving numbers from 9800000001 to 9800000020, all different and
    // all sendable.
    for (int code = 1; code <= 20; ++code)
        patient(code, QStringLiteral("Patient %1").arg(code), 1, QStringLiteral("98000000%1").arg(code, 2, 10, QChar('0')));
    // Each answer takes 400 ms against a timer of 10 ms, so the watcher gets many looks at the
    // window during one message.
    gateway.setStall(std::chrono::milliseconds(400));
    printing::frmCustomerReport form;
    form.show();
    tt::FormDriver driver(form);
    driver.click("btnProcess");
    driver.click("chkCheckAll");
    driver.click("chkCheckAll");
    driver.type("txtSMSMessage", "Camp on Sunday");

    // While the list goes, the window's own events run: a timer of the form's thread reads
    // the progress window and presses Cancel once two messages have gone (or more, when a
    // loaded machine runs the timer late).
    QStringList seen;
    int ticks = 0;
    int cancelledAt = -1;
    bool modalOverTheForm = false;
    // Anchored at the start only, so the text still matches once the line about stopping is added
    // below the counts.
    static const QRegularExpression progressText(QStringLiteral("^Sent: (\\d+)  Failed: 0  Left: (\\d+)"));
    QTimer watcher;
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        ++ticks;
        auto* progress = form.findChild<QDialog*>("dlgSmsProgress");
        // The progress window exists only while a list is being sent, so ticks before and after it
        // find nothing to read.
        if (!progress || !progress->isVisible())
            return;
        modalOverTheForm = progress->windowModality() == Qt::WindowModal;
        const QString text = progress->findChild<QLabel*>("lblProgress")->text();
        // Keeps a text only when it differs from the last one, so the list holds the successive
        // states and not one entry per tick.
        if (seen.isEmpty() || seen.last() != text)
            seen << text;
        const QRegularExpressionMatch counts = progressText.match(text);
        // The negative start value makes sure that Cancel is pressed only once, and cancelledAt
        // keeps the count shown at that moment.
        if (cancelledAt < 0 && counts.hasMatch() && counts.captured(1).toInt() >= 2) {
            cancelledAt = counts.captured(1).toInt();
            // click() runs its handlers before it returns, so the text read next already has the
            // line about stopping.
            progress->findChild<QPushButton*>("cmdCancel")->click();
            seen << progress->findChild<QLabel*>("lblProgress")->text();
        }
    });
    // Started before the click because cmdSendSMS comes back only when the list is finished or
    // stopped; the ticks have to arrive during that call.
    watcher.start(10);
    driver.click("cmdSendSMS");
    watcher.stop();

    const int asked = int(gateway.requests().size());
    ASSERT_GE(cancelledAt, 2) << seen.join(" | ").toStdString();
    EXPECT_GE(asked, cancelledAt + 1) << "the message in flight when Cancel came is finished";
    // One more is allowed because the count shown can trail the sending. Cancelled at 2, the
    // gateway may have been asked 3 or 4 times.
    EXPECT_LE(asked, cancelledAt + 2);
    EXPECT_TRUE(modalOverTheForm);
    // A window blocked during each message would give the timer about one turn per message at
    // best, so more ticks than requests shows that its events ran.
    EXPECT_GT(ticks, asked) << "the window kept running while the gateway stalled";
    // Every count shown adds up to the list, and Cancel is told on the counts it came at.
    for (const QString& text : seen) {
        const QRegularExpressionMatch counts = progressText.match(text);
        EXPECT_TRUE(counts.hasMatch()) << text.toStdString();
        EXPECT_EQ(counts.captured(1).toInt() + counts.captured(2).toInt(), 20) << text.toStdString();
    }
    // Cancelled at 2, this text reads Sent: 2 and Left: 18; the message in flight still counts as
    // left.
    EXPECT_TRUE(seen.contains(QStringLiteral("Sent: %1  Failed: 0  Left: %2\nStopping after the message being sent")
                                  .arg(cancelledAt)
                                  .arg(20 - cancelledAt)))
        << seen.join(" | ").toStdString();
    // The last box counts the finished message as well: cancelled at 2 with 3 requests made, it
    // says Sent: 3 and Left: 17.
    EXPECT_EQ(messages.last().text, QStringLiteral("The sending was stopped\nSent: %1\nFailed: 0\nLeft: %2")
                                        .arg(asked)
                                        .arg(20 - asked));
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Warning);
    EXPECT_EQ(driver.find<QLabel>("lblSMSCount").text(), QString::number(asked));
    EXPECT_FALSE(form.findChild<QDialog*>("dlgSmsProgress")) << "the progress window is gone";
    EXPECT_TRUE(driver.find<QPushButton>("cmdSendSMS").isEnabled());

    // Without Cancel the whole list goes, and a long message is still asked about on the
    // window's thread, once a recipient.
    gateway.setStall(std::chrono::milliseconds(0));
    // One character over the 160 of a single SMS, which brings up the question for each recipient.
    driver.type("txtSMSMessage", QString(161, 'x'));
    // The answers are queued before the click, one for each of the twenty patients, who are all
    // still ticked. Even turns say No and odd turns Yes: ten are posted, and ten count as failed
    // without a request.
    for (int i = 0; i < 20; ++i)
        messages.answer(i % 2 ? ui::Messages::Answer::Yes : ui::Messages::Answer::No);
    driver.click("cmdSendSMS");
    EXPECT_EQ(int(gateway.requests().size()), asked + 10);
    EXPECT_EQ(messages.last().text, "Message Send Sucessfully\nSent: 10\nFailed: 10");
}

TEST(SmsListHelpers, MobileNumbersAndPlaceholders) {
    // Blanks and a leading plus are dropped, and reading stops at the first other character:
    // "98x77" gives "98", while "abc123" and "-98" give nothing. Leading zeros go too, so "0" ends
    // up empty.
    const struct {
        const char* typed;
        const char* sent;
    } numbers[] = {
        {"98000 00001", "9800000001"}, {"+91 98000 00001", "919800000001"}, {"0980000", "980000"},
        {"", ""},                       {"0", ""},                           {"abc123", ""},
        {"98x77", "98"},                {"-98", ""},
    };
    for (const auto& n : numbers)
        EXPECT_EQ(printing::mobileDigits(n.typed), n.sent) << n.typed;

    // Case counts; a value holding a later placeholder is replaced again by it.
    EXPECT_EQ(printing::replacePlaceholders("<A> <a> <B> <A>", {{"A", "x<B>"}, {"B", "y"}}), "xy <a> y xy");
}

}  // namespace
