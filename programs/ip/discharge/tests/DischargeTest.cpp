/*
 * Runs the discharge, template and summary windows together with DischargeRecords against a
 * database. Three fixtures build on one another: the first admits a patient, the second adds
 * helpers for rich-text lines, the third stores two templates. A test opens a window by its
 * registered name, drives it through FormDriver and then reads the tables directly, so that what
 * the window shows and what was stored are checked apart. Answers to questions are queued before
 * the click or key that raises them and are used up in order.
 */
#include "programs/ip/discharge/DischargeRecords.h"
#include "programs/ip/discharge/ClinicalPrint.h"
#include "programs/ip/discharge/frmIPDischargeSmry.h"
#include "programs/ip/discharge/frmIPDischargeSmrySetup.h"
#include "programs/ip/wards/StayRecords.h"
#include "programs/ip/wards/tests/WardsFixture.h"

#include "FakeGateway.h"
#include "FakePeers.h"
#include "libraries/quillpost/clsQuillpost.h"
#include "platform/db/Transaction.h"
#include "platform/richtext/RichText.h"
#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "shared/masters/MasterForm.h"
#include "testing/FormDriver.h"
#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QProcess>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <QDialog>
#include <QTableView>
#include <QSqlQuery>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <gtest/gtest.h>

using namespace tervian;
namespace tt = tervian::testing;
using Answer = ui::Messages::Answer;

namespace {

// Gives each test one patient, code 11, admitted to bed G1 on 5 June 2024 at 10:30, a second free
// bed I1 to move to, and no final bill.
class DischargeTest : public ip::testing::WardsDatabaseTest {
protected:
    void SetUp() override {
        WardsDatabaseTest::SetUp();
        // A skip raised in the base SetUp ends only that function, so it is asked for here before
        // the tables are touched.
        if (IsSkipped())
            return;
        // open() finds the windows by the names registered here.
        ip::registerDischargeForms();
        // Rows are written before those that name them: the state 5 before the city 7, the city
        // before the area 9, and the area before the patient.
        db().exec("INSERT INTO Gen_State (Statecode, Statename) VALUES (5, 'KERALA')");
        db().exec("INSERT INTO Gen_City (Citycode, Cityname, Telephonecode, Statecode) VALUES (7, 'PALAKKAD', '0491', 5)");
        db().exec("INSERT INTO Gen_Area (Areacode, Areaname, Pincode, Citycode) VALUES (9, 'OLAVAKKODE', '678002', 7)");
        db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (4, 'DR. MEERA')");
        db().exec("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL'), (2, 'ICU')");
        db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (1, 'G1', 1), (2, 'I1', 2)");
        // The accented first name and the Malayalam last name show whether text beyond ASCII comes
        // through the database and the windows unchanged.
        db().exec("INSERT INTO Gen_Patient (Patientcode, Patientname, Lastname, Gender, Age, Areacode, Mobileno, "
                  "DOB, Activeflag) VALUES (11, 'JOSÉ', 'കുമാർ', 'MALE', '40', 9, '9800000011', ?, 1)",
                  {QDate(1984, 3, 14)});
        ip::AdmissionEntry e;
        e.patientCode = 11;
        e.patientName = QStringLiteral("JOSÉ");
        e.doctorCode = 4;
        e.bedCode = 1;
        e.admittedAt = QDateTime({2024, 6, 5}, {10, 30});
        // The number is given by the admission, so the tests compare with this value and do not
        // assume one.
        ipNo = ip::StayRecords::admit(e).ipNo;
    }

    // The window has no parent, so the returned pointer owns it and closes it at the end of the
    // test.
    std::unique_ptr<QWidget> open(const char* window) {
        return std::unique_ptr<QWidget>(ui::FormRegistry::create(QString::fromLatin1(window)));
    }
    // The stay moves from G1 to I1 on 7 June at 8:00.
    void moveToTheSecondBed() {
        ip::TransferEntry move;
        move.ipNo = ipNo;
        move.patientCode = 11;
        move.newBed = 2;
        move.movedAt = QDateTime({2024, 6, 7}, {8, 0});
        ip::StayRecords::transfer(move);
    }
    // Adds a bill for the stay, 1 being a live one and 0 a cancelled one. The number is the count
    // of bills plus one, so a cancelled bill 1 and a live bill 2 can stand side by side.
    void finalBill(int activeFlag) {
        db().exec("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, IPno, Activeflag) VALUES (1, 2024, ?, ?, ?)",
                  {count("SELECT COUNT(*) FROM IP_FinalBill") + 1, ipNo, activeFlag});
    }
    // The search wizard accepts its first row.
    void pickFirstRow() {
        // The handler stands in for the user at the dialog: without one who presses Enter on the
        // list, the search would have nobody to close it.
        modals.setHandler([](QDialog& window) {
            tt::FormDriver wizard(window);
            wizard.focus("FpsList");
            wizard.press(Qt::Key_Return);
            return window.result();
        });
    }
    // Gives the words of the refusal, or an empty text when the work went through. Other
    // exceptions are not caught and fail the test.
    QString refusal(const std::function<void()>& work) {
        try {
            work();
        } catch (const db::SaveRefused& refused) {
            return refused.text();
        }
        return QString();
    }
    // Counts what the discharge window recorded; the tests expect action 2 once for a discharge
    // done and not at all for one refused.
    int actions(int action) {
        return count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'FrmIPDicharge' AND UserAction = ?", {action});
    }

    // The stay admitted in SetUp, by which the bills, bed rows and discharges of the tests are
    // found.
    QString ipNo;
};

TEST_F(DischargeTest, TheFormDischargesOnlyAStayWithALiveFinalBill) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open("FrmIPDicharge");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);

    // Nothing picked: asked to pick, nothing written.
    driver.click("cmdDischarge");
    EXPECT_TRUE(messages.saw(" Select Patient to discharge"));
    EXPECT_EQ(driver.find<QDateEdit>("DTPDOB").text().trimmed(), "") << "no patient, no birth date";

    pickFirstRow();
    driver.click("btnSearch");
    EXPECT_EQ(driver.text("txtIPNo"), ipNo);
    EXPECT_EQ(driver.text("TxtFirstName"), "JOSÉ");
    EXPECT_EQ(driver.text("txtLastname"), "കുമാർ");
    EXPECT_EQ(driver.text("txtWard"), "GENERAL");
    EXPECT_EQ(driver.text("txtBed"), "G1");
    EXPECT_EQ(driver.text("txtCity"), "PALAKKAD");
    EXPECT_EQ(driver.text("TxtDoctor"), "DR. MEERA");
    EXPECT_EQ(driver.text("txtDOA"), "05/06/2024 10:30");
    // The patient's own birth date, not the day the window opened; none before a patient.
    auto& born = driver.find<QDateEdit>("DTPDOB");
    EXPECT_EQ(born.date(), QDate(1984, 3, 14));
    EXPECT_EQ(born.text(), "14/03/1984");

    auto& when = driver.find<QDateTimeEdit>("DTPDischarge");
    // The 37 seconds are put in on purpose: the stored times are expected as 11:45:00, the
    // discharge being kept to the minute.
    when.setDateTime(QDateTime({2024, 6, 9}, {11, 45, 37}));
    // A bill cancelled is no bill: refused, the stay and the entry stay as they were.
    finalBill(0);
    messages.clear();
    // Yes is queued, so the stay left open below is the work of the missing bill and not of a
    // question declined.
    messages.answer(Answer::Yes);
    driver.click("cmdDischarge");
    EXPECT_TRUE(messages.saw(ip::DischargeRecords::NoFinalBill));
    // The query returns the status itself, not a number of rows: 1 while the patient is admitted,
    // 0 once discharged.
    EXPECT_EQ(count("SELECT AdmissionStatus FROM IP_Admission WHERE IPNo = ?", {ipNo}), 1);
    EXPECT_EQ(driver.text("txtIPNo"), ipNo);
    EXPECT_EQ(actions(2), 0);

    // No to the question changes nothing.
    finalBill(1);
    messages.answer(Answer::No);
    driver.click("cmdDischarge");
    EXPECT_EQ(count("SELECT AdmissionStatus FROM IP_Admission WHERE IPNo = ?", {ipNo}), 1);

    messages.clear();
    messages.answer(Answer::Yes);
    // F5 does the same as the Discharge button; the earlier tries in this test used the button.
    driver.press(Qt::Key_F5);
    EXPECT_TRUE(messages.saw("Patient Discharged Successfully"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission WHERE IPNo = ? AND AdmissionStatus = 0 AND IsDischarge = 1",
                    {ipNo}),
              1);
    // Date and time are the ones entered in the window, less the seconds.
    EXPECT_EQ(db().scalar("SELECT DOD FROM IP_Admission WHERE IPNo = ?", {ipNo}).toDateTime(),
              QDateTime({2024, 6, 9}, {11, 45}));
    // The bed row ends at the discharge, so the bed-days stop there; the bed is free.
    EXPECT_EQ(db().scalar("SELECT Tr_ToDate FROM IP_BedTransfer WHERE IPno = ?", {ipNo}).toDateTime(),
              QDateTime({2024, 6, 9}, {11, 45}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE IPno = ? AND OccupiedStatus = 0 AND "
                    "AdmissionStatus = 0",
                    {ipNo}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedSetup WHERE Bedcode = 1 AND OccupiedStatus = 0 AND "
                    "Patientcode IS NULL"),
              1);
    // One action after three tries on this stay: the refused and the declined one left no record.
    EXPECT_EQ(actions(2), 1);
    EXPECT_EQ(driver.text("txtIPNo"), "");
    // The refusals were told to the user and are not logged as errors.
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

// A discharge went through with a refund of 598 unsettled, and no word: a bill left with
// a due or a refund asks first, No the default, and No discharges nothing.
// The patient's code is typed in the patient box, Enter showing the stay in force; it used
// to take no typing, only F7's search. A code not admitted is told, and Enter with nothing
// typed searches.
TEST_F(DischargeTest, ThePatientBoxTakesTheCodeTypedAndShowsTheStayInForce) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open("FrmIPDicharge");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    // No patient 99 was inserted, so the message is the whole answer and the stay number stays
    // blank.
    driver.type("TxtPatientID", "99");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{"This patient is not admitted"});
    EXPECT_EQ(driver.text("txtIPNo"), "");
    driver.type("TxtPatientID", "1x1");
    EXPECT_EQ(driver.text("TxtPatientID"), "11") << "digits only";
    // Enter looks up the code that is left once the letter was dropped, and finds the stay of
    // patient 11.
    driver.press(Qt::Key_Return);
    EXPECT_EQ(driver.text("txtIPNo"), ipNo);
    EXPECT_EQ(driver.text("TxtFirstName"), "JOSÉ");
    EXPECT_TRUE(driver.find<QDateTimeEdit>("DTPDischarge").hasFocus()) << "on to the discharge's date and time";
    driver.type("TxtPatientID", "");
    pickFirstRow();
    driver.press(Qt::Key_Return);
    // The dialogs are counted over the whole test, so this also shows that the two typed codes
    // opened no search.
    EXPECT_EQ(modals.shown().size(), 1) << "nothing typed: the search";
}

TEST_F(DischargeTest, ABillLeftWithADueOrARefundIsToldBeforeTheDischarge) {
    TERVIAN_REQUIRE_ENGINE();
    // The question follows from the bill's figures. A bill of 1402 against 2000 paid in advance
    // leaves -598, a refund; 1500 against 500 leaves 1000 due. In the last case 600 of the 1000
    // was collected at the bill and the other 400 afterwards, so nothing is open.
    const struct {
        const char* columns;  // the bill's figures
        const char* told;     // empty: settled, nothing asked
    } cases[] = {
        {"BillAmount = 1402, ReceivedAmt = 2000, NetAmount = -598, AmountReceived = 0, DueAmount = -598",
         "598.00 of the advances to be refunded"},
        {"BillAmount = 1402, ReceivedAmt = 2000", "598.00 of the advances to be refunded"},  // not collected yet
        {"BillAmount = 1500, ReceivedAmt = 500", "1000.00 due from the patient"},
        {"BillAmount = 1500, ReceivedAmt = 500, NetAmount = 1000, AmountReceived = 600, DueAmount = 400, "
         "DueReceived = 400",
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        // Each case needs the stay to have its own bill and no other, since the balance is looked
        // up by the stay.
        db().exec("DELETE FROM IP_FinalBill");
        finalBill(1);
        db().exec(QString("UPDATE IP_FinalBill SET %1").arg(c.columns));
        // Every string contains the empty one, so for the settled case this check passes whatever
        // is asked; the next check covers that case.
        EXPECT_EQ(ip::DischargeRecords::unsettledBillQuestion(ip::DischargeRecords::finalBillBalance(ipNo))
                      .contains(c.told),
                  true);
        EXPECT_EQ(ip::DischargeRecords::unsettledBillQuestion(ip::DischargeRecords::finalBillBalance(ipNo)).isEmpty(),
                  QString(c.told).isEmpty());
    }

    db().exec("DELETE FROM IP_FinalBill");
    finalBill(1);
    // The same refund of 598 as in the table above, this time met through the window.
    db().exec("UPDATE IP_FinalBill SET BillAmount = 1402, ReceivedAmt = 2000, NetAmount = -598, DueAmount = -598");
    auto form = open("FrmIPDicharge");
    tt::FormDriver driver(*form);
    pickFirstRow();
    driver.click("btnSearch");
    driver.find<QDateTimeEdit>("DTPDischarge").setDateTime(QDateTime({2024, 6, 9}, {11, 45}));
    messages.clear();
    messages.answer(Answer::Yes);  // "Do you want to discharge"
    messages.answer(Answer::No);
    driver.click("cmdDischarge");
    // Asserted, not expected, because the lines below read the second message by its index.
    ASSERT_EQ(messages.shown().size(), 2u) << messages.texts().join('|').toStdString();
    EXPECT_TRUE(messages.shown()[1].text.contains("598.00 of the advances to be refunded"));
    // A hasty Enter must not discharge a patient whose bill is still open.
    EXPECT_EQ(messages.shown()[1].defaultAnswer, Answer::No);
    EXPECT_EQ(count("SELECT AdmissionStatus FROM IP_Admission WHERE IPNo = ?", {ipNo}), 1) << "No keeps the stay";

    messages.clear();
    messages.answer(Answer::Yes);
    messages.answer(Answer::Yes);
    // The window still shows the stay after the No, so a second click with two answers of Yes
    // takes it through without a new search.
    driver.click("cmdDischarge");
    EXPECT_TRUE(messages.saw("Patient Discharged Successfully")) << messages.texts().join('|').toStdString();
    EXPECT_EQ(count("SELECT AdmissionStatus FROM IP_Admission WHERE IPNo = ?", {ipNo}), 0);
}

TEST_F(DischargeTest, TimesBeforeTheStayAndStaysClosedElsewhereAreRefused) {
    TERVIAN_REQUIRE_ENGINE();
    // Sets two lower limits for the discharge: admission on 5 June at 10:30 and entry into the
    // present bed on 7 June at 8:00. The time 6 June 23:59 lies after the first but before the
    // second.
    moveToTheSecondBed();
    finalBill(1);  // a finally billed stay takes no transfer

    // Before the admission, or before the patient entered the present bed.
    for (const QDateTime& early : {QDateTime({2024, 6, 5}, {9, 0}), QDateTime({2024, 6, 6}, {23, 59})})
        EXPECT_EQ(refusal([&] { ip::DischargeRecords::discharge(ipNo, 11, early); }),
                  ip::DischargeRecords::DischargeTooEarly);
    // The two refused times left the stay open.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission WHERE AdmissionStatus = 1"), 1);

    // Called without refusal(), so an unexpected refusal would fail the test here and not show up
    // later as odd dates.
    ip::DischargeRecords::discharge(ipNo, 11, QDateTime({2024, 6, 8}, {10, 0}));
    // The first bed's row kept the transfer's end, the second ends at the discharge.
    EXPECT_EQ(db().scalar("SELECT Tr_ToDate FROM IP_BedTransfer WHERE Bedcode = 1").toDateTime(),
              QDateTime({2024, 6, 7}, {8, 0}));
    EXPECT_EQ(db().scalar("SELECT Tr_ToDate FROM IP_BedTransfer WHERE Bedcode = 2").toDateTime(),
              QDateTime({2024, 6, 8}, {10, 0}));
    // Both beds are free: the first since the transfer, the second since the discharge.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedSetup WHERE OccupiedStatus = 1"), 0);
    EXPECT_EQ(refusal([&] { ip::DischargeRecords::discharge(ipNo, 11, QDateTime({2024, 6, 8}, {11, 0})); }),
              ip::DischargeRecords::AlreadyDischarged);
    // The refused second try, an hour later, did not move the date of the first.
    EXPECT_EQ(db().scalar("SELECT DOD FROM IP_Admission WHERE IPNo = ?", {ipNo}).toDateTime(),
              QDateTime({2024, 6, 8}, {10, 0}));
}

// A stay moved to another bed shows that bed at the discharge, and none of its bed rows stays
// marked as in force once it is discharged: the window used to show the admission's bed, and
// the row of the bed left by the transfer kept the stay in force for the transfer's search.
TEST_F(DischargeTest, AMovedStayShowsItsPresentBedAndEndsEveryBedRowAtTheDischarge) {
    // The stay has two bed rows from here on, G1 ended by the transfer and I1 in force, and the
    // window has to choose the second.
    TERVIAN_REQUIRE_ENGINE();
    moveToTheSecondBed();
    finalBill(1);

    auto form = open("FrmIPDicharge");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    driver.type("TxtPatientID", "11");
    driver.press(Qt::Key_Return);
    EXPECT_EQ(driver.text("txtBed"), "I1");
    EXPECT_EQ(driver.text("txtWard"), "ICU");

    // Goes straight to the records: the window was needed only for the bed it shows.
    ip::DischargeRecords::discharge(ipNo, 11, QDateTime({2024, 6, 8}, {10, 0}));
    // The two rows are counted first, so the zeros below mean rows that were ended and not rows
    // that are gone.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE IPno = ?", {ipNo}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE IPno = ? AND AdmissionStatus = 1", {ipNo}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_BedTransfer WHERE IPno = ? AND OccupiedStatus = 1", {ipNo}), 0);
}

// Another desk discharging the same stay at the same moment holds the admissions lock;
// this desk waits for it, then finds the stay closed and is told.
TEST_F(DischargeTest, TwoDesksDischargingOneStayOneSucceedsOneIsTold) {
    TERVIAN_REQUIRE_ENGINE();
    // The bill must be live, or this desk would be refused for the bill and the race would not be
    // tested.
    finalBill(1);
    // The other desk works on a connection of its own and writes its discharge directly into the
    // table, at 9:00.
    tt::OtherDesk other(database(), {"IP_Admission"}, [this](db::Database& connection) {
        connection.exec("UPDATE IP_Admission SET AdmissionStatus = 0, DOD = ?, IsDischarge = 1 WHERE IPNo = ?",
                        {QDateTime({2024, 6, 8}, {9, 0}), ipNo});
    });
    // The status has to be read after the lock is won; read before it, the stay would still look
    // open and be discharged twice.
    EXPECT_EQ(refusal([&] { ip::DischargeRecords::discharge(ipNo, 11, QDateTime({2024, 6, 8}, {10, 0})); }),
              ip::DischargeRecords::AlreadyDischarged);
    // An empty text means that the other desk finished without an error, so the refusal above is
    // due to its discharge.
    EXPECT_EQ(other.finish(), "");
    // The 9:00 of the desk that came first stands, not the 10:00 of this one.
    EXPECT_EQ(db().scalar("SELECT DOD FROM IP_Admission WHERE IPNo = ?", {ipNo}).toDateTime(),
              QDateTime({2024, 6, 8}, {9, 0}));
}

// Adds what the template tests share: descriptions made as RTF, lines entered through the window,
// and stored lines read back as short texts.
class TemplateTest : public DischargeTest {
protected:
    // Uses the same conversion as the window, so a stored description can be compared with the
    // result letter by letter.
    static QString rtf(const QString& text, bool bold = false) {
        QTextDocument document;
        QTextCursor cursor(&document);
        QTextCharFormat f;
        f.setFontWeight(bold ? QFont::Bold : QFont::Normal);
        cursor.insertText(text, f);
        return richtext::toRtf(document);
    }
    // Enters one line as a user would. Both boxes are typed into even when the text is empty, so
    // what a refused line left there does not slip into the next one.
    void addLine(tt::FormDriver& driver, const QString& heading, const QString& sub, const QString& description) {
        driver.type("txtName", heading);
        driver.type("txtSubHeader", sub);
        richtext::readRtf(description, *driver.find<QTextEdit>("rtxtDetails").document());
        driver.click("cmdAdd");
    }
    // Gives each stored line as number, heading, sub-heading and plain text, such as "2 |ADVICE ON
    // DISCHARGE|Rest, fluids" for a line without a heading.
    QStringList storedLines(int code) {
        QStringList out;
        QSqlQuery q = db().exec("SELECT Sno, Headername, SubHeader, HeaderDesc FROM IP_DischrgSmrydtl "
                                "WHERE Headercode = ? ORDER BY Sno",
                                {code});
        // The texts go into a single arg() call, so that a heading holding a percent sign and a
        // digit is not taken for a place to fill.
        while (q.next())
            out << QStringLiteral("%1 %2|%3|%4")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toString(), q.value(2).toString(), richtext::plainText(q.value(3).toString()));
        return out;
    }
};

TEST_F(TemplateTest, TemplatesSaveTheirLinesReloadTheirTextAndRenumber) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open("frmIPDischargeSmrySetup");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    auto& grid = driver.find<ui::EntryGrid>("sprDetails");

    // Lines are refused without a heading or without visible text.
    addLine(driver, "", "", rtf("x"));
    EXPECT_TRUE(messages.saw("Header should not be blank"));
    // This description is a valid document with a bold blank in it: not an empty string, yet
    // nothing to be seen, which is what the check in Add goes by.
    addLine(driver, "diagnosis", "", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\pard\\b  \\par}");
    EXPECT_TRUE(messages.saw("Details should not be blank"));
    EXPECT_EQ(grid.rowCount(), 0);

    // The boxes hold a refused line and the grid is empty, but the header type is what the save
    // asks for.
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Header Type Is Empty"));

    // Bold type, a long dash and Devanagari letters in one text, to show that neither the
    // formatting nor the letters are lost on the way to the table and back.
    const QString bold = rtf("Typhoid fever — टाइफाइड", true);
    driver.type("txtType", "fever's ward");  // a typed apostrophe is a backquote, as in every entry
    addLine(driver, "diagnosis", "", bold);
    // Stored with an empty heading, since a sub-heading alone is enough.
    addLine(driver, "", "advice on discharge", rtf("Rest, fluids"));
    addLine(driver, "review", "", rtf("After a week"));
    ASSERT_EQ(grid.rowCount(), 3);
    EXPECT_EQ(grid.text(0, 1), "DIAGNOSIS");  // the boxes upper-case what they are given
    grid.setChecked(2, 0, true);              // "Del": not saved
    messages.clear();
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Saved Successfully"));
    EXPECT_EQ(db().scalar("SELECT HeaderType FROM IP_DischrgSmryhdr WHERE Headercode = 1").toString(), "FEVER`S WARD");
    // The ticked third line is missing, and the numbers run from 1 in the order of the grid.
    EXPECT_EQ(storedLines(1), QStringList({"1 DIAGNOSIS||Typhoid fever — टाइफाइड", "2 |ADVICE ON DISCHARGE|Rest, fluids"}));
    // The description is stored as the editor gave it: bold survives a reload.
    EXPECT_EQ(db().scalar("SELECT HeaderDesc FROM IP_DischrgSmrydtl WHERE Headercode = 1 AND Sno = 1").toString(),
              bold);
    // The save empties the window for the next template.
    EXPECT_EQ(grid.rowCount(), 0);

    // Load: the first line in the boxes, mode "C"; remove the first line with the Delete
    // key, change the type, update: the rest renumbers from 1 and the type is stored.
    auto* setup = dynamic_cast<ip::frmIPDischargeSmrySetup*>(form.get());
    ASSERT_TRUE(setup->fnDisplayDetails(1));
    EXPECT_EQ(driver.text("btnSave"), "&Update");
    EXPECT_EQ(driver.text("txtName"), "DIAGNOSIS");
    // Looks at the format of the first piece of text in the editor, since the plain text alone
    // would not show whether the bold came back.
    EXPECT_TRUE(driver.find<QTextEdit>("rtxtDetails").document()->begin().begin().fragment().charFormat().fontWeight()
                == QFont::Bold);
    // The Delete key acts on the current row, so the first line is made current before the key is
    // pressed.
    grid.moveTo(0, 1);
    driver.press(Qt::Key_Delete);
    ASSERT_EQ(grid.rowCount(), 1);
    driver.type("txtType", "general");
    messages.clear();
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Updated Successfully"));
    EXPECT_EQ(storedLines(1), QStringList({"1 |ADVICE ON DISCHARGE|Rest, fluids"}));
    EXPECT_EQ(db().scalar("SELECT HeaderType FROM IP_DischrgSmryhdr WHERE Headercode = 1").toString(), "GENERAL");

    // A template without lines still loads (and then saves none).
    driver.type("txtType", "empty");
    // The update before this emptied the window, so this save makes a new template, with code 2,
    // and does not rename the first.
    driver.click("btnSave");
    ASSERT_TRUE(setup->fnDisplayDetails(2));
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(driver.text("txtType"), "EMPTY");
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

TEST_F(TemplateTest, CodesAreOneSeriesAndATemplateInUseIsNotDeleted) {
    TERVIAN_REQUIRE_ENGINE();
    {
        // The code is 0 going in; the save gives the real one, the first of the series.
        ip::SummaryTemplate first{0, "A", {{"H", "", rtf("a")}}};
        EXPECT_EQ(ip::DischargeRecords::saveNewTemplate(first), 1);
    }
    // Another year: the series goes on, so the code names one template.
    runtime::loginContext().YearCode = 2025;
    auto form = open("frmIPDischargeSmrySetup");
    tt::FormDriver driver(*form);
    driver.type("txtType", "next year");
    addLine(driver, "h", "", rtf("b"));
    driver.click("btnSave");
    // The year is stored with the template, but the number follows on from the earlier year: 2,
    // not 1 again.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_DischrgSmryhdr WHERE Headercode = 2 AND Yearcode = 2025"), 1);
    auto* setup = dynamic_cast<ip::frmIPDischargeSmrySetup*>(form.get());

    // Template 1, of the earlier year, loads and changes alone.
    ASSERT_TRUE(setup->fnDisplayDetails(1));
    addLine(driver, "added", "", rtf("c"));
    driver.click("btnSave");
    EXPECT_EQ(storedLines(1), QStringList({"1 H||a", "2 ADDED||c"}));
    // Rewriting the lines of template 1 left those of template 2 alone.
    EXPECT_EQ(storedLines(2), QStringList({"1 H||b"}));

    // A summary written from template 2 keeps it from being deleted.
    db().exec("INSERT INTO IP_DShdr (CompanyCode, Yearcode, Entryno, Headercode) VALUES (1, 2025, 1, 2)");
    ASSERT_TRUE(setup->fnDisplayDetails(2));
    messages.clear();
    // Answers the question about the deletion with Yes, so that the refusal comes from the summary
    // that uses the template.
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_TRUE(messages.saw(masters::ReferencedRowRefusal));
    // The lines are still there: a refused deletion must not take them and leave a header without
    // any.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_DischrgSmrydtl WHERE Headercode = 2"), 1);

    // No summary names template 1, so the same steps go through and remove the header with its
    // lines.
    ASSERT_TRUE(setup->fnDisplayDetails(1));
    messages.answer(Answer::Yes);
    driver.click("btnDelete");
    EXPECT_TRUE(messages.saw("Data Deleted Successfully"));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_DischrgSmryhdr WHERE Headercode = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_DischrgSmrydtl WHERE Headercode = 1"), 0);
}

// On a fresh database the summary's type list is empty: the save used to say only "Header Type
// Is Empty", and nothing told where a type is made.
TEST_F(TemplateTest, ASummaryWithNoTypeYetSaysWhereTypesAreSetUp) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open("frmIPDischargeSmry");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    // The combo box is empty because this fixture, unlike SummaryTest, stores no template.
    EXPECT_EQ(driver.find<QComboBox>("cboHeader").count(), 0);
    driver.type("txtcode", "11");
    // Tab leaves the box and brings up the patient's stay, so the type is the one thing the save
    // can miss.
    driver.press(Qt::Key_Tab);
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw(ip::NoSummaryTypeMessage)) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_DShdr"), 0);
}

}  // namespace

namespace {

// Adds two templates to the admitted patient: FEVER with three lines and NONE without any.
class SummaryTest : public TemplateTest {
protected:
    void SetUp() override {
        TemplateTest::SetUp();
        // Asked again after each inherited SetUp, because a skip there does not end this one.
        if (IsSkipped())
            return;
        ip::SummaryTemplate fever{0, "FEVER", {{"DIAGNOSIS", "", rtf("Typhoid", true)}, {"ADVICE", "DIET", rtf("Soft diet")},
                                               {"REVIEW", "", rtf("After a week")}}};
        ip::SummaryTemplate none{0, "NONE", {}};
        // The order of the saves sets the codes: FEVER gets 1 and comes up first in the summary
        // window, NONE gets 2.
        ip::DischargeRecords::saveNewTemplate(fever);
        ip::DischargeRecords::saveNewTemplate(none);
    }
    // Writes the description of the grid's row into its own editor.
    static void describe(QWidget& form, int row, const QString& text) {
        auto& grid = *form.findChild<ui::EntryGrid*>("sprDetails");
        // Making the row current brings its editor to the front of the stack, so this comes before
        // the current editor is asked for.
        grid.moveTo(row, 1);
        auto* stack = form.findChild<QStackedWidget*>("rtxtDetails");
        auto* editor = qobject_cast<QTextEdit*>(stack->currentWidget());
        // A fatal check can stand only in a function returning void, and it ends this helper, not
        // the test that called it.
        ASSERT_NE(editor, nullptr);
        editor->setPlainText(text);
    }
    // Like storedLines but for a written summary, and without the sub-heading: "2 REVIEW After a
    // week".
    QStringList summaryLines(int entry) {
        QStringList out;
        QSqlQuery q = db().exec("SELECT Sno, Headername, HeaderDesc FROM IP_DSdtl WHERE Entryno = ? ORDER BY Sno",
                                {entry});
        while (q.next())
            out << QStringLiteral("%1 %2 %3")
                       .arg(q.value(0).toInt())
                       .arg(q.value(1).toString(), richtext::plainText(q.value(2).toString()));
        return out;
    }
};

TEST_F(SummaryTest, ASummaryKeepsTheTickedLinesTheirTextAndTheSurgeryDate) {
    TERVIAN_REQUIRE_ENGINE();
    auto form = open("frmIPDischargeSmry");
    ASSERT_TRUE(form);
    tt::FormDriver driver(*form);
    auto& grid = driver.find<ui::EntryGrid>("sprDetails");
    // With no summary stored yet, the number shown is the one the first will get.
    EXPECT_EQ(driver.text("txtBillno"), "1");
    ASSERT_EQ(grid.rowCount(), 3);  // the first template's lines, ticked

    // A patient who is not admitted is not found; the admitted one fills the boxes.
    driver.type("txtcode", "99");
    // Leaving the box starts the lookup, and a code not found is cleared from it.
    driver.press(Qt::Key_Tab);
    EXPECT_TRUE(messages.saw("Patient not found"));
    EXPECT_EQ(driver.text("txtcode"), "");
    driver.type("txtcode", "11");
    driver.press(Qt::Key_Tab);
    EXPECT_EQ(driver.text("txtname"), "JOSÉ കുമാർ") << "the whole name";
    EXPECT_EQ(driver.text("txtDoctor"), "DR. MEERA");
    EXPECT_EQ(driver.text("txtIPno"), ipNo);

    describe(*form, 0, "Typhoid, treated — ठीक");
    // Unticks ADVICE, the middle line, so the numbering of those that remain can be checked:
    // REVIEW moves from 3 to 2.
    grid.setChecked(1, 0, false);
    driver.find<QCheckBox>("chkdate").setChecked(true);
    driver.find<QDateEdit>("dtpSurgeryDate").setDate({2024, 6, 7});
    driver.find<QDateEdit>("dtpNextReviewDate").setDate({2024, 6, 20});
    messages.clear();
    messages.answer(Answer::Ok);  // saved
    messages.answer(Answer::No);  // no print; SMS is off
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Saved Successfully"));
    EXPECT_TRUE(messages.saw("Do You Want Print"));
    // Two messages in all, the one about the save and the question about printing, so nothing else
    // was told.
    EXPECT_EQ(messages.texts().size(), 2);  // nothing printed
    EXPECT_EQ(summaryLines(1), QStringList({"1 DIAGNOSIS Typhoid, treated — ठीक", "2 REVIEW After a week"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_DShdr WHERE Entryno = 1 AND Yearcode = 2024 AND Headercode = 1 "
                    "AND Patientcode = 11 AND IPno = ?",
                    {ipNo}),
              1);
    EXPECT_EQ(db().scalar("SELECT NextReviewDate FROM IP_DShdr WHERE Entryno = 1").toDate(), QDate(2024, 6, 20));
    // The surgery date belongs to the admission, not to the summary, so it is looked for in the
    // stay's own row.
    EXPECT_EQ(count("SELECT SurgeryDateRequired FROM IP_Admission WHERE IPNo = ?", {ipNo}), 1);
    EXPECT_EQ(db().scalar("SELECT Surgerydate FROM IP_Admission WHERE IPNo = ?", {ipNo}).toDate(), QDate(2024, 6, 7));
    EXPECT_EQ(driver.text("btnSave"), "&Save");
    EXPECT_EQ(driver.text("txtBillno"), "2");

    // Loaded again: the lines with their text, mode "C"; an update rewrites them and
    // keeps the header's patient and template.
    auto* summary = dynamic_cast<ip::frmIPDischargeSmry*>(form.get());
    ASSERT_TRUE(summary->fnDisplay(1, 2024));
    EXPECT_EQ(driver.text("btnSave"), "&Update");
    // Two rows, not the three of the template: a loaded summary shows the lines it was saved with.
    ASSERT_EQ(grid.rowCount(), 2);
    grid.moveTo(0, 1);
    EXPECT_EQ(qobject_cast<QTextEdit*>(driver.find<QStackedWidget>("rtxtDetails").currentWidget())->toPlainText(),
              "Typhoid, treated — ठीक");
    EXPECT_TRUE(driver.find<QCheckBox>("chkdate").isChecked());
    grid.setChecked(0, 0, false);
    messages.clear();
    driver.click("btnSave");
    EXPECT_TRUE(messages.saw("Data Updated Successfully"));
    EXPECT_EQ(summaryLines(1), QStringList({"1 REVIEW After a week"}));
    // The summary still names template 1 after its lines were rewritten.
    EXPECT_EQ(count("SELECT Headercode FROM IP_DShdr WHERE Entryno = 1"), 1);

    // A template without lines empties the grid.
    auto& types = driver.find<QComboBox>("cboHeader");
    const int none = types.findText("NONE");
    ASSERT_GE(none, 0);
    types.setCurrentIndex(none);
    // Setting the index in code does not send activated, which a combo box sends for a choice made
    // by the user, so the test sends it.
    emit types.activated(none);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

TEST_F(SummaryTest, AFailureAtTheThirdLineLeavesNoSummary) {
    TERVIAN_REQUIRE_ENGINE();
    // Makes the database refuse the third line, so the failure comes when the header and two lines
    // have already been written.
    tt::refuseWrites(db(), "INSERT", "IP_DSdtl", "NEW.Sno = 3");
    auto form = open("frmIPDischargeSmry");
    tt::FormDriver driver(*form);
    driver.type("txtcode", "11");
    driver.press(Qt::Key_Tab);
    // Gives the save a change to the admission as well, which has to be undone with the rest.
    driver.find<QCheckBox>("chkdate").setChecked(true);
    messages.clear();
    driver.click("btnSave");
    EXPECT_FALSE(messages.saw("Data Saved Successfully"));
    // Header, lines and surgery date are written in one transaction: after the failure none of the
    // three may be found.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_DShdr"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_DSdtl"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Admission WHERE SurgeryDateRequired = 1"), 0);
    // The entry stays for another try.
    EXPECT_EQ(driver.text("txtname"), "JOSÉ കുമാർ");
    EXPECT_EQ(driver.find<ui::EntryGrid>("sprDetails").rowCount(), 3);
}

TEST_F(SummaryTest, PrintingNeedsAStayAndPrintsTheLinesWithTheirText) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintType) VALUES (16, 2)");
    auto form = open("frmIPDischargeSmry");
    tt::FormDriver driver(*form);
    // Nothing on the form: the e-mail (always at hand) is told so and sends nothing.
    driver.click("cmdSendEmail");
    EXPECT_TRUE(messages.saw("Please select any patient details and then press preview"));
    auto* summary = dynamic_cast<ip::frmIPDischargeSmry*>(form.get());
    driver.type("txtcode", "11");
    driver.press(Qt::Key_Tab);
    describe(*form, 0, "Typhoid");
    // The save message gets OK and the print question No, as this test makes its PDF itself
    // further down.
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver.click("btnSave");
    ASSERT_TRUE(summary->fnDisplay(1, 2024));

    // The report's rows are those of the named query for the form's parameters.
    QSqlQuery rows = db().exec("SELECT Headername, HeaderDesc FROM IP_DSdtl WHERE Entryno = 1 ORDER BY Sno");
    QStringList expected;
    while (rows.next())
        expected << rows.value(0).toString() + " " + richtext::plainText(rows.value(1).toString());
    // All three template lines were left ticked, so all three belong in the print.
    EXPECT_EQ(expected.size(), 3);
    auto report = ip::CrpIPDischargeSummary();
    // Tables of the report count from 1; the location set next is the name of the query that
    // supplies its rows.
    report->table(1).setConnection(&db());
    report->table(1).setLocation("SP_RptIP_DischargeSummary");
    // Old values are cleared first, because addCurrentValue adds to what a parameter holds.
    for (int i = 1; i <= report->parameterFieldCount(); ++i)
        report->parameterField(i).clearCurrentValueAndRange();
    report->parameterFieldByName("@Companycode").addCurrentValue(1);
    report->parameterFieldByName("@IPNo").addCurrentValue(ipNo);
    report->parameterFieldByName("@Entryno").addCurrentValue(1);
    QTemporaryDir dir;
    const QString pdf = dir.filePath("summary.pdf");
    report->exportToPdf(pdf);
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    // Also false when pdftotext cannot be started, so the tool has to be installed where the tests
    // run.
    ASSERT_TRUE(text.waitForFinished());
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains("JOSÉ"));
    EXPECT_TRUE(printed.contains("Typhoid"));
    EXPECT_TRUE(printed.contains("Soft diet"));
    EXPECT_TRUE(printed.contains("After a week"));
    // The descriptions are stored as RTF; the word "rtf" on the page would mean that their source
    // was printed and not their text.
    EXPECT_FALSE(printed.contains("rtf"));
}

}  // namespace

namespace {

// A field of a form post body, decoded.
QString postedField(const std::string& body, const char* name) {
    QString text = QString::fromStdString(body);
    // In a form post "+" stands for a space, which QUrlQuery does not undo. It is replaced before
    // the decoding, because a real plus arrives as "%2B" and must stay one.
    text.replace(QLatin1Char('+'), QLatin1Char(' '));
    return QUrlQuery(text).queryItemValue(QLatin1String(name), QUrl::FullyDecoded);
}

TEST_F(SummaryTest, TheSummaryGoesToThePatientBySmsAndEmail) {
    TERVIAN_REQUIRE_ENGINE();
    tt::FakeGateway gateway;
    gateway.setReply("Message Sent");
    // Points the SMS sending at the fake gateway, so no message leaves the machine.
    quillpost::setGatewayAddress(gateway.address());
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.SMSUserName = "ward";
    ctx.SMSPassword = "pw";
    ctx.SMSRequired = true;
    ctx.SMSMode = 1;  // automatic: sent once the print is declined
    // The first text is for the SMS, the second for the e-mail; the names in angle brackets are
    // filled from the summary in hand.
    db().exec("INSERT INTO COMMASTER (ComCode, ComType, ComText) VALUES (1, 1, ?), (1, 2, ?)",
              {"<Patient Name> (<IP No>) summary <Entry No>, <Type>, Dr <Doctor Name>", "Summary <Entry No> attached"});
    auto form = open("frmIPDischargeSmry");
    tt::FormDriver driver(*form);
    driver.type("txtcode", "11");
    driver.press(Qt::Key_Tab);
    messages.clear();
    messages.answer(Answer::Ok);
    // The No to printing is needed: in automatic mode the SMS goes out after it, without a click
    // on the SMS button.
    messages.answer(Answer::No);
    driver.click("btnSave");
    ASSERT_EQ(gateway.bodies().size(), 1u) << messages.texts().join('|').toStdString();
    // The place names are replaced by the whole name, the stay, the number and the type. The
    // doctor's name brings its own "DR.", hence "Dr DR. MEERA".
    EXPECT_EQ(postedField(gateway.bodies()[0], "MESSAGE"),
              QString("JOSÉ കുമാർ (%1) summary 1, FEVER, Dr DR. MEERA").arg(ipNo));
    EXPECT_EQ(postedField(gateway.bodies()[0], "MOBILENUMBER"), "9800000011");
    EXPECT_TRUE(messages.saw("Message send sucessfully"));

    // A gateway that refuses is not reported as sent.
    gateway.setStatusForBody("MOBILENUMBER=98", 500);
    auto* summary = dynamic_cast<ip::frmIPDischargeSmry*>(form.get());
    // The save emptied the window, so the summary is loaded again to have something to send.
    ASSERT_TRUE(summary->fnDisplay(1, 2024));
    messages.clear();
    driver.click("cmdSendSMS");
    EXPECT_FALSE(messages.saw("Message send sucessfully"));

    // The e-mail carries the summary's report as a PDF, with its own text.
    tt::FakeSmtpServer smtp;
    db().exec("DELETE FROM MAILSETTINGS");
    // The port is whichever the fake mail server was given, so it is read from the server and not
    // written as a fixed number.
    db().exec("INSERT INTO MAILSETTINGS (SmtpHost, SmtpPort, SmtpSecurity, SmtpLogin, SmtpSender) "
              "VALUES ('127.0.0.1', ?, 0, '', 'ward@hospital.test')",
              {smtp.port()});
    db().exec("UPDATE Gen_Patient SET Email = 'jose@patient.test' WHERE Patientcode = 11");
    // The e-mail opens a dialog, and the handler presses its send button in place of the user.
    modals.setHandler([](QDialog& dialog) {
        tt::FormDriver prompt(dialog);
        prompt.click("cmbSendEmail");
        return dialog.result();
    });
    driver.click("cmdSendEmail");
    ASSERT_EQ(smtp.messages().size(), 1u) << messages.texts().join('|').toStdString();
    // The receiver is the address just stored with the patient; nobody typed one in the dialog.
    EXPECT_TRUE(smtp.sawCommand("RCPT TO:<jose@patient.test>"));
    EXPECT_NE(smtp.messages()[0].find("Summary 1 attached"), std::string::npos);
    // The file name carries the entry number, and a PDF begins with "%PDF", so this shows that a
    // real report was attached and not an empty file.
    EXPECT_TRUE(tt::attachmentOf(smtp.messages()[0], "DISCHARGE SUMMARY - 1.pdf").startsWith("%PDF"));
    // The address was set outside this test's own objects and would outlive the fake gateway, so
    // it is put back for the tests that follow.
    quillpost::setGatewayAddress({});
}

}  // namespace
