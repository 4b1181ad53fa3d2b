/*
 * Plays a user at the windows for outside laboratories, then compares the messages told and the
 * rows left in the database with what is expected. The fixture puts in a small catalogue and one
 * laboratory; a test adds its own rows, enters data through a FormDriver or the form's members,
 * and reads the tables back by SQL. Questions and modal windows are met by the fixture's messages
 * and modals, so a special answer has to be set before the key or click that opens them. Invoice
 * numbers repeat from year to year, and several tests use invoice 7 of two years to show that
 * number and year are matched together.
 */
#include "programs/lab/outsidelab/OutsideLab.h"
#include "programs/lab/outsidelab/OutsideLabRecords.h"
#include "programs/lab/outsidelab/Result_status.h"
#include "programs/lab/outsidelab/frmDeliveryEntry.h"
#include "programs/lab/outsidelab/frmLabPayment.h"
#include "programs/lab/outsidelab/frmOLResult.h"
#include "programs/lab/outsidelab/frmOLTestLoad.h"
#include "programs/lab/outsidelab/frmOtherLab.h"
#include "programs/lab/search/LabPicks.h"
#include "programs/lab/tests/CatalogueFixture.h"

#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "kit/forms/EntryGrid.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"
#include "testing/TestMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QPushButton>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>
#include <QTableView>
#include <atomic>
#include <chrono>
#include <thread>

using namespace tervian;
using namespace tervian::lab;
using namespace tervian::lab::testing;
using db::Money;
using Answer = ui::Messages::Answer;

namespace {

// Company 1, year 24; the catalogue holds three tests, one of them inactive; outside
// laboratory 5 "CITY LAB" does the tests of some invoices.
class OutsideLabTest : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // A skip in the base SetUp returns from that function only, so without this check the
        // inserts below would still run. The payment fixture repeats the check for the same
        // reason.
        if (IsSkipped())
            return;
        // The pick of the search windows outlives the window that made it. It is cleared before
        // and after a test so that one test's choice can't decide what the next one shows.
        resetLabPicks();
        registerOutsideLabForms();
        db().exec("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'BIOCHEMISTRY', 1)");
        db().exec("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')");
        db().exec("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, DeptNo, SampleNo, Activeflag, issubtest, uom) "
                  "VALUES (10, 'Glucose', 100, 1, 1, 1, 0, 'mg/dl'), (11, 'Urea', 200, 1, 1, 1, 1, ''), "
                  "(12, 'Old test', 50, 1, 1, 0, 0, '')");
        // Test 11 has issubtest 1 and two properties with units of their own, while test 10
        // carries its unit in the test master. The status list has to take the unit from the right
        // one of the two: "95 mg/dl" for test 10, "5.1 mmol/l" for the first property of 11.
        db().exec("INSERT INTO LAB_SubTest (testcode, propertycode, propertyname, uom) VALUES "
                  "(11, 1, 'Serum urea', 'mmol/l'), (11, 2, 'BUN', 'mg/dl')");
        // Code 5 is put in without the number series, which therefore knows nothing of it. The
        // master test relies on this: its first new laboratory has to get 6.
        db().exec("INSERT INTO LAB_OtherLab (OLabcode, OLabname, Areacode) VALUES (5, 'CITY LAB', 0)");
    }
    void TearDown() override {
        resetLabPicks();
        CatalogueTest::TearDown();
    }

    // Adds an invoice of company 1. The day is number % 28 + 1, so it stays within 1 to 28 for any
    // number from 0 up: invoice 7 of year 24 is dated 8 April 2024. A lab of 0 is an invoice that
    // no outside laboratory does, and active 0 is a cancelled one. The amounts are stored as
    // given, without checking that received and due add up to net; the payment fixture uses that.
    void invoice(int year, int number, int lab, const char* net, const char* received, const char* due,
                 const char* name = "Asha", int active = 1) {
        // The values are bound by position and must follow the column order. The number fills
        // InvoiceNo and SortInvoiceNo, net fills Netamount and TotalAmount, and due fills
        // DueAmount and BillDue, so those three appear twice in the list.
        db().exec("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, PatientName, "
                  "PatientAGE, PatientSex, DoctorName, Netamount, TotalAmount, Rcvdamount, DueAmount, BillDue, "
                  "duepayment, totalConcession, OtherCharge, LabCode, Activeflag) "
                  "VALUES (1, ?, ?, ?, ?, ?, '40', 'Female', 'DR RAO', ?, ?, ?, ?, ?, 0, 0, 0, ?, ?)",
                  {year, number, number, QDate(2000 + year, 4, number % 28 + 1), name, net, net, received, due, due,
                   lab, active});
    }
    // The arguments run line number, then test, but the columns take the test first, which is why
    // the two change places in the bound list.
    void line(int year, int number, int lineNo, int test, int entered = 0) {
        db().exec("INSERT INTO labInvoiceDtl (CompanyCode, YearCode, InvoiceNo, Testcode, Invoice_line_no, "
                  "IsResultEntered) VALUES (1, ?, ?, ?, ?, ?)",
                  {year, number, test, lineNo, entered});
    }
    // Received and due amounts of an invoice, as text.
    QStringList amounts(int year, int number) {
        // Expects an invoice that is there. The amounts go through Money so that they compare as
        // text with two decimals, "500.00", however the database returns the number.
        QSqlQuery q = db().exec("SELECT Rcvdamount, DueAmount FROM LABInvoice WHERE CompanyCode = 1 AND Yearcode = ? "
                                "AND InvoiceNo = ?",
                                {year, number});
        q.next();
        return {Money::fromVariant(q.value(0)).toString(), Money::fromVariant(q.value(1)).toString()};
    }
    // Makes the database refuse the inserts into a table whose new row meets the condition,
    // written with NEW.column. With "NEW.Sno = 2" the first line of a payment goes in and the
    // second fails, which gives a save that breaks off halfway.
    void refuse(const QString& table, const QString& condition) { tt::refuseWrites(db(), "INSERT", table, condition); }
    // Comparing the whole list also catches a message too many or in the wrong order, which a look
    // at the last message alone would miss.
    static QStringList texts(const std::vector<ui::Messages::Message>& shown) {
        QStringList out;
        for (const auto& m : shown)
            out << m.text;
        return out;
    }
};

// ---- the master ----

TEST_F(OutsideLabTest, TheMasterRefusesWhatItsChecksFindAndSavesTheRestInCapitalsWithItsSeriesNumber) {
    TERVIAN_REQUIRE_ENGINE();
    frmOtherLab form;
    tt::FormDriver f(form);
    struct Case {
        const char* name;
        const char* phone;
        const char* mobile;
        const char* email;
        const char* message;  // nullptr: saved
    };
    // A refusal quotes just the characters at fault: "98x" gives x, "04a1" gives a. The phone
    // number with hyphen, slash, space and comma passes in the third row, so the refusal there
    // falls to the mobile number. "LAB 9" can stand in three rows without being a duplicate
    // because none of them is saved, and "city lab" meets the stored CITY LAB in spite of its
    // small letters.
    const Case cases[] = {
        {"  ", "", "", "", "Lab name should not be blank"},
        {"LAB (NORTH)", "", "", "", "Lab name should not contain invalid characters: ( )"},
        {"LAB 9", "0471-2/3 4,5", "98x", "", "Invalid mobile no: x"},
        {"LAB 9", "04a1", "", "", "Invalid phone no: a"},
        {"LAB 9", "", "", "a#b@c.in", "Email should not contain invalid characters: #"},
        {"city lab", "", "", "", "Lab name already exists"},
        {"Smith & Sons-Lab, Ltd.", "0471-2/3 4,5", "98470 1", "lab_1@x.in", nullptr},
    };
    // Each case starts from a new entry and an empty message list, so neither the boxes nor the
    // messages of the refused case before it can count for this one.
    for (const Case& c : cases) {
        messages.clear();
        f.click("btnNew");
        f.type("txtName", QString::fromUtf8(c.name));
        f.focus("txtDoorno");  // leaving the name box puts it in capitals
        // Pasted, so the phone boxes' key filter does not see them.
        f.find<QLineEdit>("txtPhoneno").setText(c.phone);
        f.find<QLineEdit>("txtMobileno").setText(c.mobile);
        f.find<QLineEdit>("txtEmail").setText(c.email);
        f.press(Qt::Key_F10);
        if (c.message) {
            EXPECT_EQ(texts(messages.shown()), QStringList{c.message}) << c.name << ": refused before the question";
        } else {
            // No answer was set, and the save goes through: the question is answered Yes unless a
            // test says otherwise.
            EXPECT_EQ(texts(messages.shown()), (QStringList{"Save (Y/N)", "Data Saved Sucessfully"})) << c.name;
            EXPECT_EQ(messages.shown().front().icon, ui::Messages::Icon::None);
            EXPECT_EQ(messages.shown().front().buttons, ui::Messages::Buttons::YesNo);
        }
    }
    // Laboratory 5 and the one saved case; the six refused cases left no row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_OtherLab"), 2);
    // The series never hands out a code the table holds: 5 is taken.
    EXPECT_EQ(value("SELECT OLabname FROM LAB_OtherLab WHERE OLabcode = 6").toString(), "SMITH & SONS-LAB, LTD.");
    // The capitals are for the name; the e-mail address keeps its small letters.
    EXPECT_EQ(value("SELECT Email FROM LAB_OtherLab WHERE OLabcode = 6").toString(), "lab_1@x.in");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_OtherLab WHERE OLabcode = 6 AND Remarks = '' AND Createdby = '3'"), 1)
        << "empty text is stored as ''";
    // The counter ends on the code just given. It moved past the 5 that was stored without it, so
    // a later laboratory can't be offered 5 or 6 again.
    EXPECT_EQ(count("SELECT Currentvalue FROM Lab_Serialkey WHERE Formid = 17 AND Yearcode = 24"), 6);
    EXPECT_EQ(OtherLabCode(), 0) << "a new entry leaves no laboratory in hand";
}

TEST_F(OutsideLabTest, NoToTheSaveOrUpdateQuestionChangesNothingAndKeepsTheEntry) {
    TERVIAN_REQUIRE_ENGINE();
    frmOtherLab form;
    tt::FormDriver f(form);
    f.type("txtName", "NORTH LAB");
    // The answer is set first because the question is asked and answered within the key press that
    // follows.
    messages.answer(Answer::No);
    f.press(Qt::Key_F10);
    EXPECT_EQ(texts(messages.shown()), QStringList{"Save (Y/N)"});
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_OtherLab"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmOtherLab' AND UserAction = 2"), 0);
    EXPECT_EQ(f.text("txtName"), "NORTH LAB");

    // Showing a stored laboratory turns the same F10 from a save into an update, with its own
    // question and its own closing message.
    display(f, "5");
    f.type("txtName", "CITY LAB NEW");
    messages.clear();
    messages.answer(Answer::No);
    f.press(Qt::Key_F10);
    // The texts are compared exactly, and this question has two spaces before the bracket.
    EXPECT_EQ(texts(messages.shown()), QStringList{"Update  (Y/N)"});
    EXPECT_EQ(value("SELECT OLabname FROM LAB_OtherLab WHERE OLabcode = 5").toString(), "CITY LAB");
    EXPECT_EQ(f.text("btnSave"), "&Update") << "the laboratory stays on the form";
    messages.clear();
    f.press(Qt::Key_F10);  // Yes
    EXPECT_EQ(texts(messages.shown()), (QStringList{"Update  (Y/N)", "Data Updated Sucessfully"}));
    EXPECT_EQ(value("SELECT OLabname FROM LAB_OtherLab WHERE OLabcode = 5").toString(), "CITY LAB NEW");
}

TEST_F(OutsideLabTest, ALaboratoryThatRatesInvoicesOrPaymentsNameIsNotDeleted) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO LAB_OtherLab (OLabcode, OLabname, Areacode) VALUES (6, 'RATED LAB', 0), (7, 'BILLED LAB', 0), "
              "(8, 'FREE LAB', 0)");
    // Laboratory 6 is named by a rate alone, 7 by an invoice alone and 8 by nothing, so each
    // lookup has to find its own reference without help from the other.
    db().exec("INSERT INTO Lab_OLTest (OLabcode, Testcode, TestRate) VALUES (6, 10, 80)");
    invoice(24, 1, 7, "100", "0", "100");
    frmOtherLab form;
    tt::FormDriver f(form);
    const auto actions = [this] {
        return count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmOtherLab' AND UserAction = 4");
    };
    for (const char* code : {"6", "7"}) {
        messages.clear();
        display(f, code);
        // Showing a laboratory puts its code in hand for the windows opened from here, the
        // counterpart of the 0 that a new entry leaves.
        EXPECT_EQ(OtherLabCode(), QString(code).toInt());
        f.click("btnDelete");
        EXPECT_EQ(messages.last().text, masters::ReferencedRowRefusal) << code;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_OtherLab WHERE OLabcode IN (6, 7)"), 2);
    EXPECT_EQ(actions(), 0) << "no row deleted, no delete recorded";

    display(f, "8");
    f.click("btnDelete");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_OtherLab WHERE OLabcode = 8"), 0);
    EXPECT_EQ(actions(), 1);
}

TEST_F(OutsideLabTest, LoadTestHandsTheLaboratoryToItsRates) {
    TERVIAN_REQUIRE_ENGINE();
    frmOtherLab form;
    tt::FormDriver f(form);
    f.click("cmdLoadTest");
    EXPECT_EQ(messages.last().text, "Select lab name");
    // With no laboratory shown the button has to stop at the message: a rates window opened
    // without a code would have nothing to load or save for.
    EXPECT_TRUE(modals.shown().isEmpty());

    QString heading, tag;
    // Takes the place of the user while the rates window is open. Heading and tag are copied out
    // here, as the window need not exist any more when the click returns, and Rejected closes it
    // without a save.
    modals.setHandler([&](QDialog& window) {
        auto* label = window.findChild<QLabel*>("lblHeading");
        heading = label->text();
        tag = label->property("tag").toString();
        return int(QDialog::Rejected);
    });
    display(f, "5");
    f.click("cmdLoadTest");
    EXPECT_EQ(modals.shown(), QStringList{"frmOLTestLoad"});
    EXPECT_EQ(heading, "CITY LAB");
    // The tag is how the laboratory's code reaches the rates window; the tests that open that
    // window by themselves set the same property by hand.
    EXPECT_EQ(tag, "5");
}

// ---- the rates ----

TEST_F(OutsideLabTest, RatesReplaceOnlyTheListedTestsAndAFailureKeepsTheOldList) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Lab_OLTest (OLabcode, Testcode, TestRate) VALUES (5, 10, 80), (5, 12, 40)");
    frmOLTestLoad form;
    form.lblHeading->setProperty("tag", "5");
    form.lblHeading->setText("CITY LAB");
    // Has to come after the tag is set, since the rates it loads are those of the laboratory in
    // the tag.
    form.Form_Activate();
    tt::FormDriver f(form);
    ui::EntryGrid& grid = *form.sprDetails;
    ASSERT_EQ(grid.rowCount(), 2) << "active tests only";
    EXPECT_EQ(grid.text(0, frmOLTestLoad::TestName), "Glucose");
    EXPECT_EQ(grid.money(0, frmOLTestLoad::OtherLabRate).toString(), "80.00");
    // A test without a stored rate shows as 0.00, so in the grid a rate of 0 and no rate are the
    // same thing. The save keeps to that by storing no row for a 0.
    EXPECT_EQ(grid.money(1, frmOLTestLoad::OtherLabRate).toString(), "0.00");
    EXPECT_EQ(grid.money(1, frmOLTestLoad::NormalRate).toString(), "200.00");

    // The stored list is 10 at 80.00 and 12 at 40.00. The grid now says 0 for test 10 and 150.50
    // (15050 paise) for test 11, and doesn't show 12. Replacing just what the grid lists must
    // leave 11 at 150.50 and 12 at 40.00.
    grid.setMoney(0, frmOLTestLoad::OtherLabRate, Money());
    grid.setMoney(1, frmOLTestLoad::OtherLabRate, Money::fromPaise(15050));
    f.click("cmdSave");
    EXPECT_EQ(messages.last().text, "Saved Successfully");
    QSqlQuery q = db().exec("SELECT Testcode, TestRate FROM Lab_OLTest WHERE OLabcode = 5 ORDER BY Testcode");
    QStringList rows;
    while (q.next())
        rows << q.value(0).toString() + "=" + Money::fromVariant(q.value(1)).toString();
    EXPECT_EQ(rows, (QStringList{"11=150.50", "12=40.00"})) << "a 0 removes its rate; the inactive test keeps its own";

    // A refused insert leaves the list as it was.
    refuse("Lab_OLTest", "NEW.Testcode = 11");
    // The 99.00 for test 10 would be accepted by itself. It must not stay when the rate for test
    // 11 is refused, because the list is stored as a whole or not at all.
    grid.setMoney(0, frmOLTestLoad::OtherLabRate, Money::fromPaise(9900));
    f.click("cmdSave");
    EXPECT_NE(messages.last().text, "Saved Successfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_OLTest WHERE OLabcode = 5 AND Testcode = 10"), 0);
    EXPECT_EQ(Money::fromVariant(value("SELECT TestRate FROM Lab_OLTest WHERE OLabcode = 5 AND Testcode = 11")).toString(),
              "150.50");
}

// Rates of a laboratory, or for a test, removed at another counter meanwhile are
// refused, the master named, and the stored rates stay.
TEST_F(OutsideLabTest, RatesOfALaboratoryOrTestRemovedMeanwhileAreRefusedNamingIt) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Lab_OLTest (OLabcode, Testcode, TestRate) VALUES (5, 12, 40)");
    db().exec("DELETE FROM LAB_TestMaster WHERE TestCode = 10");
    // The expected text joins the refusal's words and its field with " @". A laboratory that is
    // gone names no field, so nothing follows the @; a test that is gone points to the grid.
    const struct {
        qint32 lab, test;
        QString told;
    } cases[] = {
        {99, 12, runtime::removedMasterText("LAB_OtherLab") + " @"},
        {5, 10, runtime::removedMasterText("LAB_TestMaster", "Glucose") + " @sprDetails"},
    };
    for (const auto& c : cases) {
        try {
            // In the second case the first line is good by itself: test 12 of laboratory 5 at
            // 50.00 in place of 40. Finding 40 afterwards shows that a good line isn't stored when
            // another one is refused.
            saveOutsideRates(c.lab, {{12, "Old test", {}, Money::fromPaise(5000)}, {c.test, "Glucose", {}, Money::fromPaise(8000)}});
            ADD_FAILURE() << "stored rates of a master gone: " << c.told.toStdString();
        } catch (const db::SaveRefused& refused) {
            EXPECT_EQ(refused.text() + " @" + refused.field(), c.told);
        }
        EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_OLTest WHERE OLabcode = 5 AND Testcode = 12 AND TestRate = 40"), 1);
    }
}

TEST_F(OutsideLabTest, AnEmptyCatalogueShowsNothingToRateAndDeletesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Lab_OLTest (OLabcode, Testcode, TestRate) VALUES (5, 10, 80)");
    // With no active test the grid stays empty although a rate is stored. A save that took the
    // empty grid as the new list would delete the 80, so it has to stop with the same message as
    // the loading did.
    db().exec("UPDATE LAB_TestMaster SET Activeflag = 0");
    frmOLTestLoad form;
    form.lblHeading->setProperty("tag", "5");
    form.Form_Activate();
    EXPECT_EQ(messages.last().text, "Record not exists");
    tt::FormDriver f(form);
    f.click("cmdSave");
    EXPECT_EQ(messages.last().text, "Record not exists");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_OLTest WHERE OLabcode = 5"), 1);
}

// ---- results received ----

TEST_F(OutsideLabTest, AResultReceivedMarksOnlyTheListedInvoiceOfItsYear) {
    TERVIAN_REQUIRE_ENGINE();
    // Of these four, two may be listed: 8 has no outside laboratory and 9 is cancelled. The
    // remaining two share number and laboratory and differ in the year, so marking by number alone
    // would mark both.
    invoice(23, 7, 5, "100", "0", "100", "Ravi");
    invoice(24, 7, 5, "100", "0", "100", "Meena");
    invoice(24, 8, 0, "100", "0", "100", "Own");
    invoice(24, 9, 5, "100", "0", "100", "Gone", 0);
    frmOLResult form;
    tt::FormDriver f(form);
    f.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Enter The Received On Date") << "nothing listed, nothing to save";

    // The choice is set up before Return is pressed, because the search opens, picks and closes
    // within that key press.
    pickWith("5");
    f.type("txtLabname", "ci");
    f.press(Qt::Key_Return);  // the one-column search over the laboratories
    EXPECT_EQ(modals.shown(), QStringList{"frmSearch"});
    EXPECT_EQ(f.text("txtLabname"), "CITY LAB");
    ui::EntryGrid& grid = *form.sprDetails;
    ASSERT_EQ(grid.rowCount(), 2) << "live, pending invoices of the laboratory only";
    // The order of the two rows isn't taken for granted. The row of Meena is looked up, and 1 -
    // meena is then the row of the other invoice.
    int meena = grid.text(0, frmOLResult::PatientName) == "Meena" ? 0 : 1;
    EXPECT_EQ(grid.text(meena, frmOLResult::BillNo), "7");
    EXPECT_TRUE(form.cmdSave->isEnabled());

    grid.item(meena, frmOLResult::Received)->setCheckState(Qt::Checked);  // as a click does
    const QString today = QDate::currentDate().toString("dd/MM/yyyy");
    EXPECT_EQ(grid.text(meena, frmOLResult::ReceivedOn), today) << "ticking dates the row today";
    // The tick decides what is saved, not the date: this row has a valid date and still has to be
    // pending after the save.
    grid.setText(1 - meena, frmOLResult::ReceivedOn, "01/02/2025");  // dated but not ticked
    grid.setText(meena, frmOLResult::ReceivedOn, "15/03/2026");     // past the old 2020 limit
    f.click("cmdSave");
    EXPECT_EQ(messages.last().text, "Saved Successfully");
    EXPECT_EQ(value("SELECT Resultdate FROM LABInvoice WHERE Yearcode = 24 AND InvoiceNo = 7").toDate(),
              QDate(2026, 3, 15));
    EXPECT_EQ(count("SELECT COUNT(*) FROM LABInvoice WHERE IsResultRec = 1"), 1) << "invoice 7 of year 23 stays pending";
    // The save reads the list again, so the invoice just marked leaves the grid and the unticked
    // one remains.
    ASSERT_EQ(grid.rowCount(), 1);
    EXPECT_EQ(grid.text(0, frmOLResult::PatientName), "Ravi");

    // The last day of 2010 is a real date and is still refused, so the check has an earliest day
    // as well as a format. A year of two digits is read in this century: 27 becomes 2027, not
    // 1927.
    EXPECT_FALSE(receivedOnDate("31/12/2010").isValid());
    EXPECT_EQ(receivedOnDate("01/06/27"), QDate(2027, 6, 1));
}

// ---- payments ----

class PaymentTest : public OutsideLabTest {
protected:
    void SetUp() override {
        OutsideLabTest::SetUp();
        if (IsSkipped())
            return;
        // Invoice 7 of both years goes to laboratory 5; invoice 3 is fully paid but
        // still carries a due amount; invoice 4 is another laboratory's.
        invoice(23, 7, 5, "1000", "200", "800");
        invoice(24, 7, 5, "500", "0", "500");
        invoice(24, 3, 5, "300", "300", "50");
        db().exec("INSERT INTO LAB_OtherLab (OLabcode, OLabname, Areacode) VALUES (6, 'OTHER LAB', 0)");
        invoice(24, 4, 6, "400", "0", "400");
    }
    // The grid row of the invoice of that year.
    static int rowOf(frmLabPayment& form, int invoiceNo, int year) {
        // The number alone would find the wrong invoice 7 half of the time, so the year in
        // RefInYear is compared too. Gives -1 when the invoice isn't listed.
        for (int row = 0; row < form.spDetails->rowCount(); ++row)
            if (form.spDetails->text(row, frmLabPayment::InvoiceNo) == QString::number(invoiceNo)
                && int(form.spDetails->number(row, frmLabPayment::RefInYear)) == year)
                return row;
        return -1;
    }
    // Enters an amount in paise: 30000 is 300.00. It is written straight into the cell, which lets
    // the tests enter negative amounts and amounts above the balance. The assertion on the row
    // leaves this helper only; the calling test is marked as failed but goes on.
    void pay(frmLabPayment& form, int invoiceNo, int year, qint64 paise) {
        const int row = rowOf(form, invoiceNo, year);
        ASSERT_GE(row, 0) << invoiceNo << "/" << year;
        form.spDetails->setMoney(row, frmLabPayment::PayAmt, Money::fromPaise(paise));
    }
    qint32 lastId() { return value("SELECT MAX(Paymentid) FROM Lab_PaymentMaster").toInt(); }
};

TEST_F(PaymentTest, NewUpdateAndDeleteMoveTheInvoicesAmountsAndBack) {
    TERVIAN_REQUIRE_ENGINE();
    frmLabPayment form;
    tt::FormDriver f(form);
    EXPECT_EQ(f.text("txtPaymentno"), "1");
    EXPECT_FALSE(form.fraBankDet->isEnabled()) << "cash";
    form.showLab(5);
    ASSERT_EQ(form.spDetails->rowCount(), 2) << "the paid invoice is left out";
    EXPECT_EQ(f.text("txtNoofbills"), "2");
    // The sum of the two listed dues, 800 and 500. The fully paid invoice 3 doesn't add its 50.
    EXPECT_EQ(form.lbltotalosamt->text(), "1300.00");

    // Cheque, dated, with a short cheque number.
    form.cboPaymode->setCurrentIndex(1);
    // Setting the index in code is not a pick by the user, so the handler that follows such a pick
    // is called here as well.
    form.cboPaymode_Click();
    f.type("txtChequeno", "12a3");
    EXPECT_EQ(f.text("txtChequeno"), "123") << "digits only";
    form.dtpPaymentdt->setDate(QDate(2026, 11, 30));
    pay(form, 7, 23, 30000);
    pay(form, 7, 24, 10000);
    f.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    EXPECT_EQ(amounts(23, 7), (QStringList{"500.00", "500.00"}));
    EXPECT_EQ(amounts(24, 7), (QStringList{"100.00", "400.00"}));
    const qint32 id = lastId();
    // The second entry of the pay mode box is stored as 3, so the index and the stored code are
    // not the same. The total is the sum of the lines, 300 + 100. The date and cheque number
    // checked here must come back when the payment is shown again.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_PaymentMaster WHERE Paymentno = 1 AND Paymentid = ? AND Paymode = 3 "
                    "AND TotalAmount = 400 AND Paymentdt = ? AND Chequeno = '123' AND Companycode = 1 AND Yearcode = 24",
                    {id, QDate(2026, 11, 30)}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_PaymentDetail WHERE Paymentid = ?", {id}), 2);
    EXPECT_EQ(f.text("txtPaymentno"), "2") << "a new payment follows";

    // Found by the search and shown again: the date and the short cheque number come
    // back; one line set to 0.
    QStringList offered;
    // Works the search while it is open: notes the payment numbers offered, then takes the current
    // row with Return. Handing back the dialog's own result lets the form see whether something
    // was picked, as it would from a user.
    modals.setHandler([&offered](QDialog& dialog) {
        tt::FormDriver wizard(dialog);
        auto& list = wizard.find<QTableView>("FpsList");
        for (int r = 0; r < list.model()->rowCount(); ++r)
            offered << list.model()->index(r, 1).data().toString();
        wizard.focus("FpsList");
        wizard.press(Qt::Key_Return);
        return dialog.result();
    });
    f.press(Qt::Key_F7);
    EXPECT_EQ(offered, QStringList{"1"});
    EXPECT_EQ(form.mode(), masters::DocumentMode::Change);
    EXPECT_EQ(f.text("btnSave"), "&Update");
    EXPECT_EQ(form.dtpPaymentdt->date(), QDate(2026, 11, 30));
    EXPECT_EQ(f.text("txtChequeno"), "123");
    EXPECT_TRUE(form.fraBankDet->isEnabled());
    ASSERT_EQ(form.spDetails->rowCount(), 2);
    pay(form, 7, 24, 0);
    pay(form, 7, 23, 80000);  // the whole original due: its own 300 counts back
    form.dtpPaymentdt->setDate(QDate(2026, 12, 1));
    f.click("btnSave");
    EXPECT_EQ(messages.last().text, "Data Updated Successfully");
    // The first save had left this invoice at 500 received and 500 due, 300 of it from this
    // payment. The update puts 800 in place of the 300: received 500 - 300 + 800 = 1000, due 500 +
    // 300 - 800 = 0. Measured against the 500 alone, the 800 would have been refused.
    EXPECT_EQ(amounts(23, 7), (QStringList{"1000.00", "0.00"}));
    EXPECT_EQ(amounts(24, 7), (QStringList{"0.00", "500.00"})) << "the dropped line is taken back";
    // A line set to 0 isn't kept as an empty row; its detail goes when its amount is taken back.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_PaymentDetail WHERE Paymentid = ?", {id}), 1);
    EXPECT_EQ(value("SELECT Paymentdt FROM Lab_PaymentMaster WHERE Paymentid = ?", {id}).toDate(), QDate(2026, 12, 1));

    // Shows the stored payment on the form again, by its number and its id, so that the delete has
    // a payment to work on.
    form.showPayment(1, id);
    messages.answer(Answer::Yes);
    f.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Deleted successfully");
    // The delete takes back the 800 of the updated payment, not the 300 first saved: 1000 - 800 =
    // 200 received, as before the payment.
    EXPECT_EQ(amounts(23, 7), (QStringList{"200.00", "800.00"}));
    EXPECT_EQ(amounts(24, 7), (QStringList{"0.00", "500.00"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_PaymentMaster"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_PaymentDetail"), 0);
    EXPECT_EQ(form.mode(), masters::DocumentMode::Add);
}

TEST_F(PaymentTest, APayAmountIsNeverNegativeNorAboveItsBalance) {
    TERVIAN_REQUIRE_ENGINE();
    frmLabPayment form;
    tt::FormDriver f(form);
    form.showLab(5);
    struct Case {
        qint64 first, second;
        const char* message;
    };
    // Amounts in paise against balances of 800.00 and 500.00. The second case is one paisa too
    // much. The third comes to 499.00 in total, so a check of the total alone would let the
    // negative line through.
    const Case cases[] = {
        {0, 0, "Paid amount should be greater than zero"},
        {80001, 0, "Amount paid should not be greater than the balance amount"},
        {50000, -100, "Amount paid should not be less than zero"},
    };
    for (const Case& c : cases) {
        pay(form, 7, 23, c.first);
        pay(form, 7, 24, c.second);
        f.click("btnSave");
        EXPECT_EQ(messages.last().text, c.message);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_PaymentMaster"), 0);
    EXPECT_EQ(amounts(23, 7), (QStringList{"200.00", "800.00"}));

    // The records refuse too: the invoice's due is read again inside the save.
    Payment payment;
    payment.labCode = 5;
    payment.paymentDate = QDate::currentDate();
    payment.totalAmount = Money::fromPaise(60000);
    // Line of invoice 7 of year 24, with the amount last: 600.00 against a due of 500.00. The save
    // is called directly, without the form and its checks, so the refusal has to come from the
    // record function itself.
    payment.lines.push_back({0, 7, 24, {}, {}, {}, {}, Money::fromPaise(60000)});
    EXPECT_THROW(savePayment(payment), db::SaveRefused);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_PaymentMaster"), 0);
    // A laboratory removed since it was picked: told as the window tells it, nothing stored.
    payment.labCode = 99;
    // 1.00 is well within the due amount, and the total is lowered with it, so the missing
    // laboratory is the only reason left for a refusal.
    payment.lines.back().payAmount = Money::fromPaise(100);
    payment.totalAmount = Money::fromPaise(100);
    try {
        savePayment(payment);
        ADD_FAILURE() << "paid a laboratory that is not there";
    } catch (const db::SaveRefused& refused) {
        EXPECT_EQ(refused.text(), runtime::removedMasterText("LAB_OtherLab", payment.labName));
        EXPECT_EQ(refused.field(), "txtSuppliername");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_PaymentMaster"), 0);
    EXPECT_EQ(amounts(24, 7), (QStringList{"0.00", "500.00"}));
}

TEST_F(PaymentTest, ALineFailingMidSaveLeavesNothingOfThePayment) {
    TERVIAN_REQUIRE_ENGINE();
    // The first line is accepted and the second refused, so the save breaks off after work has
    // been done. The head, the first detail and the amounts of both invoices must all be as they
    // were.
    refuse("Lab_PaymentDetail", "NEW.Sno = 2");
    frmLabPayment form;
    tt::FormDriver f(form);
    form.showLab(5);
    pay(form, 7, 23, 30000);
    pay(form, 7, 24, 10000);
    f.click("btnSave");
    EXPECT_NE(messages.last().text, "Data Saved Successfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_PaymentMaster"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_PaymentDetail"), 0);
    EXPECT_EQ(amounts(23, 7), (QStringList{"200.00", "800.00"}));
    EXPECT_EQ(amounts(24, 7), (QStringList{"0.00", "500.00"}));
    EXPECT_EQ(form.spDetails->rowCount(), 2) << "the entry stays on the form";
}

TEST_F(PaymentTest, TwoDesksSavingAtOnceGetTheirOwnNumbersAndIds) {
    TERVIAN_REQUIRE_ENGINE();
    // Shared by the two threads, hence atomic. It becomes true when the other desk holds the table
    // lock and has its row inserted but not committed, and the save below must not start earlier
    // or there would be nothing to wait for.
    std::atomic<bool> locked = false;
    qint32 otherId = 0;
    std::thread other([&] {
        // The other desk needs a connection of its own: a lock held on the same connection would
        // not keep this desk's save waiting.
        std::unique_ptr<db::Database> b = database().connect(false);
        db::Transaction unit(*b);
        unit.lockTable("Lab_PaymentMaster");
        const qint32 next = b->scalar("SELECT COALESCE(MAX(Paymentno), 0) + 1 FROM Lab_PaymentMaster "
                                      "WHERE Companycode = 1 AND Yearcode = 24").toInt();
        otherId = b->insertReturningKey("INSERT INTO Lab_PaymentMaster (Companycode, Yearcode, Paymentno, OLabcode, "
                                        "Paymode, TotalAmount, Activeflag) VALUES (1, 24, ?, 6, 2, 10, 1)",
                                        {next}, "Paymentid")
                      .toInt();
        locked = true;
        // Keeps the transaction open for a while so that the save on the main thread meets the
        // lock. That save has to wait for the commit before it reads the highest number; reading
        // earlier it would find none and take 1 as well.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        unit.commit();
    });
    while (!locked)
        std::this_thread::yield();
    Payment mine;
    mine.labCode = 5;
    mine.paymentDate = QDate::currentDate();
    mine.chequeDate = QDate::currentDate();
    mine.totalAmount = Money::fromPaise(1000);
    mine.lines.push_back({0, 7, 24, {}, {}, {}, {}, Money::fromPaise(1000)});
    // Fills the number and the id into the payment it is given, which is what the checks below
    // read.
    savePayment(mine);
    // The other thread writes otherId without a lock, so it may be read only after the join.
    other.join();
    // The other desk found an empty table and took 1, so the highest number plus one is now 2.
    EXPECT_EQ(mine.paymentNo, 2) << "taken after the other desk's commit";
    EXPECT_GT(otherId, 0);
    EXPECT_NE(mine.paymentId, otherId);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_PaymentMaster WHERE Paymentid = ? AND Paymentno = 2 AND OLabcode = 5",
                    {mine.paymentId}),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_PaymentDetail WHERE Paymentid = ? AND Paymentno = 2", {mine.paymentId}), 1);
}

// ---- delivery and status ----

TEST_F(OutsideLabTest, ADeliverySavedInALaterYearShowsAgainAndAResaveReplacesIt) {
    TERVIAN_REQUIRE_ENGINE();
    invoice(24, 7, 0, "100", "100", "0", "Meena");
    line(24, 7, 1, 10);
    line(24, 7, 2, 11);
    // A second invoice 7, of the year the delivery will be saved in. It would be shown in place of
    // Meena's if the delivery were looked up by the year of saving.
    invoice(25, 7, 0, "100", "100", "0", "Other");
    line(25, 7, 1, 10);
    frmDeliveryEntry form;
    tt::FormDriver f(form);
    // Its status bar ends with the time, after the keys' hints.
    EXPECT_TRUE(QTime::fromString(f.text("StatusBarTime"), "hh:mm AP").isValid()) << f.text("StatusBarTime").toStdString();
    form.displayRecords(7, 24);
    EXPECT_EQ(f.text("txtpatientName"), "Meena");
    ui::EntryGrid& grid = *form.fpsDelivery;
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.text(0, frmDeliveryEntry::DeliveryDate), QDate::currentDate().toString("dd/MM/yyyy"));
    grid.setChecked(0, frmDeliveryEntry::Delivered, true);
    grid.setText(0, frmDeliveryEntry::ReceivedBy, "Raman");

    // The stored rows get the login year 25 as their own year and keep 24 as the year of the
    // invoice. Showing the delivery again depends on the second, not the first.
    runtime::loginContext().YearCode = 25;  // saved from the next financial year
    f.press(Qt::Key_F10);
    EXPECT_EQ(messages.last().text, "Data Saved Successfully");
    EXPECT_EQ(f.text("txtBillNo"), "");
    form.displayRecords(7, 24);
    ASSERT_EQ(grid.rowCount(), 2) << "the stored rows, the unticked one too";
    EXPECT_TRUE(grid.isChecked(0, frmDeliveryEntry::Delivered));
    EXPECT_EQ(grid.text(0, frmDeliveryEntry::ReceivedBy), "Raman");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_DELIVERYDTL WHERE GivenBy = '' AND YearCode = 25 "
                    "AND RefInvoiceYearCode = 24"),
              2);

    // The stored rows carry year 25 and the login year is now 26. Replacing just the rows of the
    // login year would leave the two old ones and make four.
    runtime::loginContext().YearCode = 26;
    f.press(Qt::Key_F10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_DELIVERYDTL"), 2) << "a re-save never duplicates";
    form.displayRecords(7, 25);
    EXPECT_EQ(f.text("txtpatientName"), "Other");
    EXPECT_EQ(grid.rowCount(), 1) << "invoice 7 of year 25 has its own tests";

    form.displayRecords(7, 24);
    f.click("btnDelete");
    EXPECT_EQ(messages.last().text, "Deleted Successfully");
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_DELIVERYDTL"), 0);
}

TEST_F(OutsideLabTest, TheStatusListShowsTheInvoiceOfItsYearAndStoresOnlyItsEntries) {
    TERVIAN_REQUIRE_ENGINE();
    invoice(24, 7, 0, "500", "300", "200", "Meena");
    line(24, 7, 1, 10, 1);
    line(24, 7, 2, 11, 1);
    invoice(23, 7, 0, "100", "100", "0", "Ravi", 0);
    line(23, 7, 1, 10, 0);
    // Both entries were made in year 24 and name an invoice 7; the year of the invoice is the only
    // thing that tells them apart. Storing the delivery by number alone would mark both.
    db().exec("INSERT INTO lab_ResultEntry (CompanyCode, Yearcode, RefLabInvoiceYearCode, EntryNo, EntryDate, InvoiceNo, "
              "Isprinted) VALUES (1, 24, 24, 1, ?, 7, 0), (1, 24, 23, 2, ?, 7, 0)",
              {QDate(2024, 5, 2), QDate(2024, 5, 3)});
    // A test without properties has its result under PropertyNo 0; test 11 has one row for each of
    // its two properties. That gives the three result lines of the list.
    db().exec("INSERT INTO lab_ResultEntryDtl (Companycode, Yearcode, EntryNo, invoiceno, Testcode, PropertyNo, "
              "ValueEntered, Remarkss) VALUES (1, 24, 1, 7, 10, 0, '95', '70-110'), "
              "(1, 24, 1, 7, 11, 1, '5.1', 'a long range text'), (1, 24, 1, 7, 11, 2, '14', '')");

    Result_status status("7", 24);
    tt::FormDriver f(status);
    EXPECT_EQ(f.text("txtpatientname"), "Meena");
    EXPECT_EQ(f.text("txtreceived"), "300.00");
    EXPECT_EQ(f.text("txtresulttime"), "02/05/2024");
    // isHidden is asked rather than isVisible: the window was never shown, so isVisible would be
    // false for the label whether or not the invoice is cancelled.
    EXPECT_TRUE(status.lblBilldeleted->isHidden());
    QTableWidget& grid = *status.resultgrid;
    ASSERT_EQ(grid.rowCount(), 4) << "three lines and the empty row after them";
    EXPECT_EQ(grid.item(0, 4)->text(), "95 mg/dl");
    EXPECT_EQ(grid.item(0, 5)->text(), "70-110");
    EXPECT_EQ(grid.item(1, 3)->text(), "Serum urea");
    EXPECT_EQ(grid.item(1, 4)->text(), "5.1 mmol/l");
    EXPECT_EQ(grid.item(1, 5)->text(), "") << "a long range shows empty";

    f.press(Qt::Key_F6);
    EXPECT_TRUE(status.ISDELIVERED->isChecked());
    // F6 only sets the tick. This call stores it, as Isprinted on the entry of the invoice shown.
    status.storeDelivered();
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntry WHERE Isprinted = 1"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntry WHERE EntryNo = 1 AND Isprinted = 1 AND ModifiedBy = '3'"), 1)
        << "the entry of invoice 7 of year 23 stays as it was";

    Result_status cancelled("7", 23);
    EXPECT_FALSE(cancelled.lblBilldeleted->isHidden());
    ASSERT_EQ(cancelled.resultgrid->rowCount(), 2);
    // The line has IsResultEntered 0 and no stored result, so it is listed with this text instead
    // of being left out. The second row is the empty one at the end.
    EXPECT_EQ(cancelled.resultgrid->item(0, 2)->text(), "NOT ENTERED");

    messages.clear();
    Result_status missing("9", 24);
    EXPECT_EQ(messages.last().text, "IT IS CANCELLED BILL/INVALIED INVOICENO");
    // Esc in the grid of a window that found no invoice (none picked, or removed at
    // another counter first) used to tell "UnHandled Error Occured / No invoice is shown"
    // and log it; it tells the window's words again, logs nothing and stays open.
    messages.clear();
    // Shown first so that the last check means something: a window that was never shown couldn't
    // be told from one that Esc had closed.
    missing.show();
    missing.resultgrid->setFocus();
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    missing.previewKey(&esc);
    EXPECT_EQ(texts(messages.shown()), QStringList{"IT IS CANCELLED BILL/INVALIED INVOICENO"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
    EXPECT_TRUE(missing.isVisible());
}

TEST_F(OutsideLabTest, TheStatusListFromTheRegistryReadsTheInvoiceFormsNumberAndYear) {
    TERVIAN_REQUIRE_ENGINE();
    invoice(24, 7, 0, "500", "300", "200", "Meena");
    invoice(23, 7, 0, "100", "100", "0", "Ravi");
    // The pick says year 24 and the form below says 23. Showing Ravi proves that the form's number
    // and year are read and the leftover pick isn't.
    labPick().YearCode = 24;  // a stale pick
    QDialog invoiceForm;
    auto* number = new QLineEdit(&invoiceForm);
    number->setObjectName("txtBillNo");
    number->setText("7");
    invoiceForm.setProperty("YearCode", 23);
    // The pointer owns the window although it was created with an owner. Locals are destroyed in
    // reverse order, so the window goes before invoiceForm; a child destroyed first takes itself
    // off its parent and isn't deleted twice.
    std::unique_ptr<QWidget> status(ui::FormRegistry::create("Result_status", &invoiceForm));
    ASSERT_TRUE(status);
    EXPECT_EQ(status->findChild<QLineEdit*>("txtpatientname")->text(), "Ravi");

    // Opened without an owner, it finds the invoice form on the screen.
    invoiceForm.setObjectName("frmInvoice");
    invoiceForm.show();
    std::unique_ptr<QWidget> unowned(ui::FormRegistry::create("Result_status"));
    EXPECT_EQ(unowned->findChild<QLineEdit*>("txtpatientname")->text(), "Ravi");
}

// ---- rights ----

TEST_F(OutsideLabTest, AUserWithoutTheRightStoresNothing) {
    TERVIAN_REQUIRE_ENGINE();
    invoice(24, 7, 5, "100", "0", "100", "Meena");
    line(24, 7, 1, 10);
    // The rows stored by the other tests carry user 3. The change is made before the forms are
    // opened, so that each of them works for the user without rights.
    runtime::loginContext().UserCode = 2;  // holds no rights

    frmOLTestLoad rates;
    rates.lblHeading->setProperty("tag", "5");
    rates.Form_Activate();
    // A rate that could be saved is entered first, so that the refusal comes from the missing
    // right and not from an empty entry. The result and the payment below get an entry for the
    // same reason.
    rates.sprDetails->setMoney(0, frmOLTestLoad::OtherLabRate, Money::fromPaise(5000));
    tt::FormDriver(rates).click("cmdSave");
    EXPECT_EQ(messages.last().text, "Access Deneid");

    frmOLResult results;
    results.showLab(5);
    results.sprDetails->item(0, frmOLResult::Received)->setCheckState(Qt::Checked);
    tt::FormDriver(results).click("cmdSave");
    EXPECT_EQ(messages.last().text, "Access Deneid");

    frmDeliveryEntry delivery;
    delivery.displayRecords(7, 24);
    tt::FormDriver(delivery).click("btnSave");
    EXPECT_EQ(messages.last().text, "Access Deneid");

    frmLabPayment payment;
    payment.showLab(5);
    payment.spDetails->setMoney(0, frmLabPayment::PayAmt, Money::fromPaise(5000));
    tt::FormDriver(payment).click("btnSave");
    EXPECT_EQ(messages.last().text, "Access Deneid");
    // This differs from a save that fails in the database, which leaves the entry on the form to
    // be tried again.
    EXPECT_EQ(payment.spDetails->rowCount(), 0) << "a refused save starts a new payment";

    db().exec("INSERT INTO lab_ResultEntry (CompanyCode, Yearcode, RefLabInvoiceYearCode, EntryNo, InvoiceNo, Isprinted) "
              "VALUES (1, 24, 24, 1, 7, 0)");
    Result_status status("7", 24);
    status.ISDELIVERED->setChecked(true);
    status.storeDelivered();
    EXPECT_EQ(messages.last().text, "Access Deneid");
    EXPECT_EQ(count("SELECT COUNT(*) FROM lab_ResultEntry WHERE Isprinted = 1"), 0);

    // A message alone wouldn't show that nothing was written before the right was asked, so the
    // tables are counted too.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_OLTest"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LABInvoice WHERE IsResultRec = 1"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM LAB_DELIVERYDTL"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Lab_PaymentMaster"), 0);
}

// ---- the due receipt search ----

TEST_F(OutsideLabTest, TheDueSearchListsThisYearsReceiptsAndItsCloseBoxClearsThePick) {
    TERVIAN_REQUIRE_ENGINE();
    invoice(23, 7, 0, "600", "0", "300", "Ravi");
    invoice(24, 7, 0, "800", "0", "800", "Meena");
    // Receipt 1 was taken in year 24 for an invoice of year 23 and is the one to be listed.
    // Receipt 2 has no money received, and receipt 3 belongs to year 23.
    db().exec("INSERT INTO LABDUEENTY (CompanyCode, YearCode, EntryNo, RefLabInvoiceYearCode, InvoiceNo, InvoiceDate, "
              "RcvdAmount) VALUES (1, 24, 1, 23, 7, ?, 150.5), (1, 24, 2, 24, 7, ?, 0), (1, 23, 3, 23, 7, ?, 100)",
              {QDate(2023, 4, 8), QDate(2024, 4, 8), QDate(2023, 4, 8)});
    EXPECT_TRUE(ui::FormRegistry::has("frmDueSearch"));
    LabPickDialog search(dueSearchConfig());
    tt::FormDriver f(search);
    auto& list = f.find<QTreeWidget>("lvwInvoiceList");
    ASSERT_EQ(list.topLevelItemCount(), 1) << "money received this year only";
    // The patient comes from the invoice of the year the receipt refers to. With the receipt's own
    // year the name would be Meena, who has invoice 7 of year 24.
    EXPECT_EQ(list.topLevelItem(0)->text(1), "Ravi");
    EXPECT_EQ(list.topLevelItem(0)->text(4), "150.5");
    EXPECT_EQ(list.topLevelItem(0)->text(6), "24");
    f.focus("txtno");
    f.press(Qt::Key_Return);
    EXPECT_EQ(labPick().InvoiceNo, "7");
    EXPECT_EQ(labPick().EntryNo, "1");
    EXPECT_EQ(labPick().YearCode, 24) << "the receipt's own year";

    // Opened while the pick of the first search is still set, so the empty values below come from
    // closing this window and not from a pick that was never made.
    LabPickDialog again(dueSearchConfig());
    again.show();
    again.close();
    EXPECT_EQ(labPick().InvoiceNo, "") << "the close box leaves no stale pick";
    EXPECT_EQ(labPick().YearCode, 0);
}

}  // namespace


