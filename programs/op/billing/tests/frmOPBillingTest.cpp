/*
 * Drives the out-patient billing window by key presses, mouse clicks and scripted answers, and
 * compares the figures and messages it shows with the rows left in the database. The fixture opens
 * the window on the billing test data, and its helpers follow the path of an entry: a patient,
 * then service lines, then the amounts, then F10 to save. Messages are cleared before a step so
 * that the texts read afterwards belong to that step, and answers are queued before the key that
 * raises the question. Reopening a saved bill from the list brings the stored figures back to the
 * window. The last test repeats this path with random bills and checks the vouchers as well.
 */
#include "programs/op/billing/frmOPBilling.h"

#include "kit/forms/EntryGrid.h"
#include "platform/db/Transaction.h"
#include "programs/op/billing/OPDueRecords.h"
#include "programs/op/billing/tests/BillingFixture.h"
#include "runtime/Numbering.h"
#include "shared/billing/BillAmounts.h"
#include "testing/OneColumnSearch.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <random>

using namespace tervian;
using namespace tervian::op;
using billing::amountOfText;
using billing::twoDecimalText;
using db::Money;
using tervian::testing::FormDriver;
using tervian::testing::ScriptedModals;
using Answer = ui::Messages::Answer;

namespace {

// What a typed code of the fixture's patients that has no visit of the day is told: the
// admitted patient 12 is sent to the in-patient program.
QString toldFor(const char* refused) {
    // The code is wrapped in QByteArray so that == compares the characters; on two plain const
    // char pointers it would compare addresses.
    return QByteArray(refused) == "12" ? QStringLiteral("This patient is admitted (IP No 1/2026-27): the in-patient "
                                                         "program serves the stay until the discharge")
                                       : QStringLiteral("Patient not found");
}

// Holds one open window for a test together with the scripted dialogs and the driver that sends it
// keys. The driver is built on the form and must not outlive it.
class frmOPBillingTest : public op::testing::BillingTest {
protected:
    // The window is created after the base has set up, and the driver last, because it takes a
    // reference to the form.
    void SetUp() override {
        BillingTest::SetUp();
        // A skip in the base's SetUp returns from that function alone, so it is asked for here
        // before the window is built. The two pointers then stay null, which the resets in
        // TearDown accept.
        if (IsSkipped())
            return;
        form = std::make_unique<frmOPBilling>();
        form->setConfirmClose(false);
        driver = std::make_unique<FormDriver>(*form);
    }
    // Takes things down in the reverse order of SetUp: the driver before the form it refers to,
    // and the form before the base takes away what it set up.
    void TearDown() override {
        driver.reset();
        form.reset();
        BillingTest::TearDown();
    }
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("sprDetails"); }

    // The one-column search picks the row whose returned code is given.
    void pickInSearch(const QString& code) {
        // Nothing opens here: the handler waits for the next dialog, so callers install it before
        // the key that opens the search. The code is captured by value because the handler runs
        // after this helper has returned. A code that is not listed leaves the list's own
        // selection in place.
        modals.setHandler([code](QDialog& window) {
            FormDriver dialog(window);
            auto& list = dialog.find<QTreeWidget>("lstSearch");
            for (int i = 0; i < list.topLevelItemCount(); ++i)
                if (list.topLevelItem(i)->text(0) == code)
                    list.setCurrentItem(list.topLevelItem(i));
            // Return is meant for the selected row, so the focus goes to the list first.
            list.setFocus();
            dialog.press(Qt::Key_Return);
            return window.result();
        });
    }
    // The patient's visit by its code, typed and left.
    void choosePatient(const QString& code) {
        driver->type("txtcode", code);
        driver->press(Qt::Key_Return);
        // Lets events posted while the code was looked up run, so that callers see the settled
        // focus; after an accepted patient that is the grid.
        QApplication::processEvents();
    }
    // Leaves the text typed but not entered: the caller presses Return when the value is to be
    // worked out.
    void typeInCell(int row, int column, const QString& text) {
        grid().moveTo(row, column);
        QApplication::processEvents();
        // The focused widget is asked for again at each character, since the first key can open a
        // cell editor that takes the focus from the grid.
        for (const QChar c : text)
            QTest::keyClicks(driver->focused(), QString(c));
        QApplication::processEvents();
    }
    // A service picked in the row and its number or amount entered with Enter.
    void addLine(int row, const QString& code, const QString& value) {
        // The search's handler has to be in place before Return on the service cell opens the
        // search.
        pickInSearch(code);
        grid().moveTo(row, BillColumn::Service);
        driver->press(Qt::Key_Return);
        // The window moves the cursor itself once a service is picked, and the column depends on
        // the charge type: service 2 at 10.50 an hour waits for a number, service 3 for an amount.
        // Reading the column here lets one helper serve both, so the value means a count or an
        // amount according to the code.
        const int column = grid().currentColumn();
        typeInCell(row, column, value);
        driver->press(Qt::Key_Return);
    }
    // Saves a new bill, which shows two messages: the notice that it was saved, then the print
    // question. Both answers are queued in that order before F10. An update shows one message, so
    // tests that update queue a single Ok themselves.
    void save(Answer printQuestion = Answer::No) {
        messages.answer(Answer::Ok);
        messages.answer(printQuestion);
        driver->press(Qt::Key_F10);
    }
    // Opens a stored bill by clicking its row, as number text in column 0. FAIL ends this helper
    // and not the test that called it, so the steps after a missing bill still run.
    void openFromList(qint32 billNo) {
        auto& list = driver->find<QTreeWidget>("lvwSearch");
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            if (list.topLevelItem(i)->text(0) == QString::number(billNo)) {
                // The click lands on viewport coordinates, and a row that is scrolled out of sight
                // has its rectangle outside the viewport.
                list.scrollToItem(list.topLevelItem(i));
                QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                                  list.visualItemRect(list.topLevelItem(i)).center());
                return;
            }
        FAIL() << "bill " << billNo << " is not listed";
    }

    ScriptedModals modals;
    std::unique_ptr<frmOPBilling> form;
    std::unique_ptr<FormDriver> driver;
};

}  // namespace

TEST_F(frmOPBillingTest, OnlyTodaysVisitsOfPatientsNotAdmittedCanBeBilled) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_EQ(driver->text("txtBillno"), "1") << "the next number is shown";
    EXPECT_EQ(driver->text("txtTotalamt"), "0.00");
    choosePatient("11");
    EXPECT_EQ(driver->text("txtBillno"), "1") << "the number stays once the patient is picked";
    EXPECT_EQ(driver->text("txtname"), "ASHA");
    EXPECT_EQ(driver->text("txtSex"), "Female");
    EXPECT_EQ(driver->text("txtDoctor"), "DR. MEENA");
    EXPECT_EQ(driver->focused(), &grid()) << "on to the services";
    // Patient 11 is still on the window when 12 is tried, so the empty name shows that a refusal
    // also clears the patient accepted before it.
    for (const char* refused : {"12", "14", "99"}) {  // admitted, registered yesterday, unknown
        messages.clear();
        choosePatient(refused);
        EXPECT_EQ(messages.texts(), QStringList{toldFor(refused)}) << refused;
        EXPECT_EQ(driver->text("txtcode"), "") << refused;
        EXPECT_EQ(driver->text("txtname"), "") << refused;
    }
    // The picker lists today's visits by name, accents and all.
    modals.setHandler([](QDialog& window) {
        FormDriver dialog(window);
        // The typed letters are lower case and stop before the accented one; the row found must
        // still give the full name back.
        dialog.type("txtSearch", "jos");
        auto& list = dialog.find<QTreeWidget>("lstSearch");
        EXPECT_EQ(list.topLevelItemCount(), 1);
        list.setCurrentItem(list.topLevelItem(0));
        list.setFocus();
        dialog.press(Qt::Key_Return);
        return window.result();
    });
    driver->focus("txtcode");
    driver->press(Qt::Key_F2);
    EXPECT_EQ(driver->text("txtname"), "JOSÉ");
}

TEST_F(frmOPBillingTest, ServiceLinesFollowTheirChargeType) {
    TERVIAN_REQUIRE_ENGINE();
    choosePatient("11");
    addLine(0, "2", "2");  // hourly 10.50 for two hours
    EXPECT_EQ(grid().text(0, BillColumn::Amount), "21.00");
    EXPECT_EQ(driver->text("txtTotalamt"), "21.00") << "10.50 + 10.50 adds to 21.00";
    addLine(1, "3", "150.5");  // input: the amount is typed
    EXPECT_EQ(driver->text("txtTotalamt"), "171.50");
    // Range 100 to 500: the bounds pass, beyond them the amount is emptied.
    for (const auto& [typed, kept] : {std::pair{"99.99", false}, {"500.01", false}, {"100", true}, {"500", true}}) {
        messages.clear();
        // The same row is picked and filled again for each value, so the order of the values
        // counts: 500 comes last and is the amount that enters the total of 671.50.
        addLine(2, "4", typed);
        EXPECT_EQ(!grid().text(2, BillColumn::Amount).isEmpty(), kept) << typed;
        if (!kept) {
            EXPECT_EQ(messages.last().text,
                      "Amount entered is not within the range. The Range is between 100to500");
        }
    }
    EXPECT_EQ(driver->text("txtTotalamt"), "671.50");
    // Nos. on an input row names the Amount column and empties the cell.
    messages.clear();
    // Row 1 already holds 150.50 for its input service. The refused number must not touch that
    // amount, which the later total of 650.50 still contains.
    typeInCell(1, BillColumn::Nos, "3");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(messages.texts(), QStringList{"Selected type is INPUT, So Please use Amount column"});
    EXPECT_EQ(grid().text(1, BillColumn::Nos), "");
    // The in-patient-only service is not offered.
    modals.setHandler([](QDialog& window) {
        FormDriver dialog(window);
        auto& list = dialog.find<QTreeWidget>("lstSearch");
        QStringList codes;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            codes << list.topLevelItem(i)->text(0);
        EXPECT_FALSE(codes.contains("5"));
        EXPECT_TRUE(codes.contains("1"));
        // A result of 0 is QDialog::Rejected: the search is left without a choice, so row 3 adds
        // nothing to the total.
        return 0;
    });
    grid().moveTo(3, BillColumn::Service);
    driver->press(Qt::Key_Return);
    // Delete takes a line out of the total.
    grid().moveTo(0, BillColumn::Service);
    // Row 0 carried 21.00, so 671.50 falls to 650.50.
    driver->press(Qt::Key_Delete);
    EXPECT_EQ(driver->text("txtTotalamt"), "650.50");
    // A percentage's discount is a whole amount and locks the typed one.
    driver->type("txtDiscount", "10");
    // Leaving the discount box works the discount out: 10 percent of 650.50 is 65.05, kept as 65,
    // and the net is 650.50 - 65 = 585.50.
    driver->focus("txtAmountRec");
    EXPECT_EQ(driver->text("txtDiscountAmt"), "65");
    EXPECT_TRUE(driver->find<QLineEdit>("txtDiscountAmt").isReadOnly());
    EXPECT_EQ(driver->text("txtNetAmount"), "585.50");
    driver->type("txtAmountRec", "5x86.5");
    EXPECT_EQ(driver->text("txtAmountRec"), "586.5") << "digits and the point only";
    // 585.50 less the 586.50 received is -1.00: while typing, an overpayment is shown as a
    // negative due, and the refusal comes at the save.
    EXPECT_EQ(driver->text("txtDueAmount"), "-1.00");
}

// Each payment mode saves the bill, its lines and a balanced receipt voucher: cash and
// credit to the cash ledger, card and cheque to the bank ledger.
// A service typed in its cell and Enter: the list opens on what was typed, and Enter
// there takes it; a cell entered without typing still lists every service.
TEST_F(frmOPBillingTest, TheServiceListOpensOnWhatWasTypedInTheCell) {
    TERVIAN_REQUIRE_ENGINE();
    choosePatient("11");
    // Rewritten at each opening of the search, so it is read after the first one and again after
    // the second. The handler refers to it, which is why it is declared first and lives as long as
    // the searches do.
    tervian::testing::SearchAsOpened seen;
    modals.setHandler(tervian::testing::takingWhatTheSearchOpensOn(seen));
    typeInCell(0, BillColumn::Service, "ECG");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(seen.typed, "ECG");
    EXPECT_EQ(grid().text(0, BillColumn::Service), "ECG");
    EXPECT_EQ(grid().text(0, BillColumn::Code), "3");

    grid().moveTo(1, BillColumn::Service);
    // With nothing typed the list opens on its first entry in name order, and Enter takes that
    // one.
    driver->press(Qt::Key_Return);
    EXPECT_EQ(seen.typed, "");
    EXPECT_EQ(seen.listed, (QStringList{"CONSULTATION", "ECG", "NEBULISATION", "X RAY"}));
    EXPECT_EQ(grid().text(1, BillColumn::Service), "CONSULTATION");
}

TEST_F(frmOPBillingTest, ABillSavesWithItsVoucherInEveryPaymentMode) {
    TERVIAN_REQUIRE_ENGINE();
    // Card and cheque receipts are expected on ledger 60, so it has to exist before those cases
    // are saved.
    db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (60, 'State Bank', 2)");
    const struct {
        int payType;
        const char* percent;
        const char* received;
        // Each text reads line number, ledger, side, debit and credit. The credit is what was
        // received plus the discount, not the bill's total: the cash case bills 1000, gives 10
        // percent (100) and receives 600, so 700 is credited and the 300 still due is not posted.
        // A discount of zero has no line, while a received amount of zero keeps its line.
        QStringList lines;
    } cases[] = {
        {PayCash, "10", "600", {"1:8 Dr. 600.00 0.00", "2:11 Dr. 100.00 0.00", "3:13 Cr. 0.00 700.00"}},
        {PayCredit, "0", "0", {"1:8 Dr. 0.00 0.00", "2:13 Cr. 0.00 0.00"}},
        {PayCard, "5", "950", {"1:60 Dr. 950.00 0.00", "2:11 Dr. 50.00 0.00", "3:13 Cr. 0.00 1000.00"}},
        {PayChequeDD, "0", "1000", {"1:60 Dr. 1000.00 0.00", "2:13 Cr. 0.00 1000.00"}},
    };
    // Bill numbers start at 1 and grow by one with each case, so a refused F10 in between must not
    // use a number up.
    qint32 expectedBill = 0;
    for (const auto& c : cases) {
        ++expectedBill;
        messages.clear();
        choosePatient("11");
        addLine(0, "1", "2");     // 600
        addLine(2, "4", "400");   // row 1 left empty
        // The index in the list is the same number that is stored as PayType, so the order of the
        // entries has to match the PayCash to PayChequeDD constants.
        driver->find<QComboBox>("cboBilltype").setCurrentIndex(c.payType);
        // The comparison relies on card and cheque coming after credit in those constants.
        EXPECT_EQ(driver->find<QGroupBox>("fraCardCheqdet").isEnabled(), c.payType > PayCredit);
        // The refusal leaves the entry standing, so the missing number is typed and the same bill
        // goes on to be saved.
        if (c.payType == PayChequeDD) {
            messages.clear();
            driver->press(Qt::Key_F10);
            EXPECT_EQ(messages.texts(), QStringList{"Card/Cheque No Is Empty"});
            driver->type("txtCard_Chqno", "CHQ 4471");
        }
        driver->type("txtDiscount", c.percent);
        driver->type("txtAmountRec", c.received);
        messages.clear();
        save();
        EXPECT_EQ(messages.texts(), (QStringList{"Data Saved Successfully", "Do You Want Print"})) << c.payType;
        QSqlQuery bill = db().exec("SELECT TotalAmt, NetAmount, AmountRecvd, PayType, Vchno, Patientcode, Doctorcode, "
                                   "Cheque_Cardno, Remarks FROM OP_Billing WHERE Billno = ?",
                                   {expectedBill});
        ASSERT_TRUE(bill.next()) << c.payType;
        EXPECT_EQ(Money::fromVariant(bill.value(0)), Money::fromString("1000"));
        EXPECT_EQ(bill.value(3).toInt(), c.payType);
        EXPECT_EQ(bill.value(5).toInt(), 11);
        EXPECT_EQ(bill.value(6).toInt(), 3);
        EXPECT_FALSE(bill.value(8).isNull()) << "empty text is stored as ''";
        EXPECT_EQ(voucherLines(bill.value(4).toInt()), c.lines) << c.payType;
        // Also shows that the lines are numbered anew: taken from the grid's rows, the second line
        // would be 3 and the count 1.
        EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM OP_Billingdtl WHERE Billno = ? AND Sno IN (1, 2)", {expectedBill})
                      .toInt(),
                  2)
            << "the empty row between the lines is not a line";
        EXPECT_EQ(form->mode(), "A") << "a new bill follows";
        EXPECT_EQ(driver->text("txtname"), "");
    }
    EXPECT_EQ(count("Acc_Voucher"), 4);
}

TEST_F(frmOPBillingTest, UpdateRepostsTheVoucherAndDeleteRemovesBillLinesAndVoucher) {
    TERVIAN_REQUIRE_ENGINE();
    choosePatient("11");
    addLine(0, "1", "1");   // 300
    addLine(1, "3", "200");
    driver->type("txtAmountRec", "500");
    save();
    // Kept from before the update: the voucher's lines are to be rewritten under the same number,
    // not posted as a second voucher.
    const qint32 vchNo = db().scalar("SELECT Vchno FROM OP_Billing WHERE Billno = 1").toInt();

    openFromList(1);
    EXPECT_EQ(form->mode(), "C");
    EXPECT_EQ(driver->text("btnSave"), "&Update");
    EXPECT_EQ(grid().rowCount(), 7) << "two lines and empty rows to add to";
    EXPECT_EQ(grid().text(1, BillColumn::Service), "ECG");
    EXPECT_EQ(driver->text("txtNetAmount"), "500.00");
    // The net becomes 500 - 50 = 450. With 400 received, the voucher debits 400 and 50 and credits
    // 450, and 50 stays due.
    driver->type("txtDiscountAmt", "50");
    driver->type("txtAmountRec", "400");
    messages.clear();
    messages.answer(Answer::Ok);
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"}) << "an update asks no print question";
    EXPECT_EQ(db().scalar("SELECT Vchno FROM OP_Billing WHERE Billno = 1").toInt(), vchNo) << "the voucher stays";
    EXPECT_EQ(voucherLines(vchNo), (QStringList{"1:8 Dr. 400.00 0.00", "2:11 Dr. 50.00 0.00", "3:13 Cr. 0.00 450.00"}));
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Amount FROM Acc_Voucher WHERE VchNo = ?", {vchNo})),
              Money::fromString("450"));

    // Dues collected on it: the bill is not changed any more, and not deleted while active.
    db().exec("INSERT INTO OP_BillDueColl (Companycode, Yearcode, Entryno, Billno, Billdate, RecvAmount, ActiveFlag) "
              "VALUES (1, 1, 1, 1, ?, 50, 1)",
              {QDate::currentDate()});
    // The bill is opened again because the save button is switched when a bill is loaded, and the
    // row above was written behind the window's back.
    openFromList(1);
    EXPECT_FALSE(driver->find<QPushButton>("btnSave").isEnabled());
    messages.clear();
    driver->click("btnDelete");
    // The refusal comes before the question, so no confirmation is among the messages and none is
    // answered.
    EXPECT_EQ(messages.texts(),
              QStringList{"Cannot Remove This Bill. Because it contains one or more of your Entries!"});
    EXPECT_EQ(count("OP_Billing"), 1);
    // The bill is not reopened after this. The question that follows shows that the delete looks
    // the dues up at the click and that a collection no longer active does not hold it back.
    db().exec("UPDATE OP_BillDueColl SET ActiveFlag = 0");

    messages.clear();
    messages.answer(Answer::No);
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Are You Sure To Delete This Bill", "Deletion Ignored"}));
    EXPECT_EQ(messages.last().title, runtime::loginContext().MsgTitle) << "the bill's own messages' title, not its caption";
    EXPECT_EQ(count("OP_Billing"), 1);
    // Opened afresh so that the deletion starts from a loaded bill, whatever the ignored one left
    // on the window.
    openFromList(1);
    messages.clear();
    messages.answer(Answer::Yes);
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Are You Sure To Delete This Bill", "Data Deleted Successfully"}));
    // Counts cannot be negative, so a sum of 0 means that the four tables are empty.
    EXPECT_EQ(count("OP_Billing") + count("OP_Billingdtl") + count("Acc_Voucher") + count("Acc_Voucherdtl"), 0)
        << "the bill goes with its lines and its voucher";
}

// A bill removed at another counter while it is shown was told "Data Deleted
// Successfully" here.
TEST_F(frmOPBillingTest, ABillRemovedAtAnotherCounterIsNotReportedAsDeleted) {
    TERVIAN_REQUIRE_ENGINE();
    choosePatient("11");
    addLine(0, "1", "1");  // 300
    driver->type("txtAmountRec", "300");
    save();
    openFromList(1);
    // Deletes the bill directly in the database while the window still shows it, as another
    // counter would.
    ASSERT_TRUE(op::Delete_OPBill(1));
    messages.clear();
    // The question is still asked and answered with Yes; that the bill is gone comes out
    // afterwards, when the deletion finds no row.
    messages.answer(Answer::Yes);
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Are You Sure To Delete This Bill", "Record not found"}));
    EXPECT_EQ(form->mode(), "A");
    EXPECT_EQ(driver->text("txtname"), "") << "nothing of the removed bill is left to act on";
}

// A due collected at another counter after the bill was opened stops its change inside
// the save; that used to be told as "UnHandled Error Occured".
TEST_F(frmOPBillingTest, ADueCollectedAfterTheBillWasOpenedStopsItsChangePlainly) {
    TERVIAN_REQUIRE_ENGINE();
    choosePatient("11");
    addLine(0, "1", "1");  // 300
    driver->type("txtAmountRec", "200");
    save();
    // The order matters: opened after the collection, the bill would have its save button disabled
    // and the check inside the save would not be reached.
    openFromList(1);
    ASSERT_TRUE(driver->find<QPushButton>("btnSave").isEnabled());
    db().exec("INSERT INTO OP_BillDueColl (Companycode, Yearcode, Entryno, Billno, Billdate, RecvAmount, ActiveFlag) "
              "VALUES (1, 1, 1, 1, ?, 50, 1)",
              {QDate::currentDate()});
    // 300 is a valid amount for this bill, so the collected due is the one thing left to refuse
    // it.
    driver->type("txtAmountRec", "300");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Dues were collected on this bill: it cannot be changed."});
    EXPECT_EQ(messages.last().title, "OP Billing");
    EXPECT_EQ(form->mode(), "C") << "the entry stays";
    // The stored amount is still the 200 of the first save, not the 300 typed since.
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT AmountRecvd FROM OP_Billing WHERE Billno = 1")),
              Money::fromString("200"));
}

TEST_F(frmOPBillingTest, AFailureWhileTheLinesAreWrittenLeavesNothingAndKeepsTheEntry) {
    TERVIAN_REQUIRE_ENGINE();
    choosePatient("11");
    addLine(0, "1", "1");
    addLine(1, "3", "100");
    // Full payment without a discount gives a voucher of two lines, so its second line has number
    // 2, the one occupied below.
    driver->type("txtAmountRec", "400");
    // The receipt's second line is taken already: the voucher's lines fail after the
    // bill and its lines were sent.
    db().exec("INSERT INTO Acc_Voucherdtl (Companycode, Yearcode, Vchno, Sno, Ledgercode, Linetype, Debit, Credit) "
              "VALUES (1, 1, 1, 2, 13, 'Cr.', 0, 0)");
    messages.clear();
    driver->press(Qt::Key_F10);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_TRUE(messages.last().text.startsWith("Nothing was saved: this entry is stored already"))
        << messages.last().text.toStdString();
    EXPECT_EQ(count("OP_Billing") + count("OP_Billingdtl") + count("Acc_Voucher") + count("Acc_Voucherdtl"), 1)
        << "only the line put in the way";
    EXPECT_EQ(driver->text("txtname"), "ASHA") << "the entry stays for another try";

    // With the row out of the way, the entry still on the window is saved as it stands, without
    // being typed again.
    db().exec("DELETE FROM Acc_Voucherdtl");
    save();
    EXPECT_EQ(db().scalar("SELECT Billno FROM OP_Billing").toInt(), 1) << "the number is taken again";
    // The failed save gave back its voucher number along with the bill number, so both start at 1.
    EXPECT_EQ(db().scalar("SELECT VchNo FROM Acc_Voucher").toInt(), 1);
}

// A service the master no longer holds, or holds at another rate than the bill shows, is
// refused in words before anything is written, and the entry stays to be put right.
TEST_F(frmOPBillingTest, AServiceRemovedOrRepricedMeanwhileIsRefusedInWords) {
    TERVIAN_REQUIRE_ENGINE();
    const struct {
        const char* name;
        // Makes the change after the lines were entered. In the first case the row's code becomes
        // 999, which the master does not hold, while its text stays ECG, so the message can still
        // name the service.
        std::function<void()> meanwhile;
        QString told;
        // Undoes the change so that the same entry can be saved; the repriced service gets back
        // the 300 that the bill shows.
        std::function<void()> putRight;
    } cases[] = {
        {"removed", [&] { grid().setText(1, BillColumn::Code, "999"); },
         "The service ECG was removed from the charges master meanwhile: take it off the bill",
         [&] { grid().setText(1, BillColumn::Code, "3"); }},
        {"repriced", [&] { db().exec("UPDATE Gen_Charges SET ChargesAmount = 350 WHERE Chargescode = 1"); },
         "CONSULTATION changed meanwhile: pick it again",
         [&] { db().exec("UPDATE Gen_Charges SET ChargesAmount = 300 WHERE Chargescode = 1"); }},
    };
    // Counts the saved bills and is also the number of the latest one, which holds because a
    // refused save takes no number.
    qint32 saved = 0;
    for (const auto& c : cases) {
        choosePatient("11");
        addLine(0, "1", "1");  // 300
        addLine(1, "3", "100");
        driver->type("txtAmountRec", "400");
        // Has to follow the entry of the lines: a service picked after the price change would
        // simply carry the new rate, and there would be nothing to refuse.
        c.meanwhile();
        messages.clear();
        driver->press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), QStringList{c.told}) << c.name;
        EXPECT_EQ(count("OP_Billing"), saved) << c.name;
        EXPECT_EQ(driver->text("txtname"), "ASHA") << c.name << ": the entry stays for another try";
        c.putRight();
        save();
        EXPECT_EQ(count("OP_Billing"), ++saved) << c.name;
        // 300 for the consultation and 100 for the ECG.
        EXPECT_EQ(Money::fromVariant(db().scalar("SELECT TotalAmt FROM OP_Billing WHERE Billno = ?", {saved})),
                  Money::fromString("400"))
            << c.name;
    }
}

// Goes through the refusals in the order the save makes its checks: patient first, then services,
// then the amount received, 301 against a net of 300. Each correction lets the next check come to
// the front.
TEST_F(frmOPBillingTest, EntryChecksAndRefusedRights) {
    TERVIAN_REQUIRE_ENGINE();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Patient should not be blank"});
    choosePatient("11");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Select Atleast One Service Charges"});
    addLine(0, "1", "1");
    driver->type("txtAmountRec", "301");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Amount Recvd should not exceed Net Amount"});
    EXPECT_EQ(count("OP_Billing"), 0);

    // A refused save right empties the form.
    runtime::loginContext().UserCode = 7;
    db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, DataSave) VALUES (7, 'frmOPBilling', 1, 0)");
    // Brings the amount back within the net, otherwise the amount check could answer before the
    // missing right does.
    driver->type("txtAmountRec", "300");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{"Access Deneid "});
    EXPECT_EQ(driver->text("txtname"), "");
    EXPECT_EQ(count("OP_Billing"), 0);
}

// Used to save 300 while the screen showed 500: a row's amount without a service counted
// in the total but was no line of the bill.
TEST_F(frmOPBillingTest, TheTotalOnScreenIsTheTotalStored) {
    TERVIAN_REQUIRE_ENGINE();
    choosePatient("11");
    addLine(0, "1", "1");  // 300
    // Row 1 gets an amount and no service. The message calls it row 2, since it counts from one
    // and the grid from zero.
    typeInCell(1, BillColumn::Amount, "200");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(driver->text("txtTotalamt"), "500.00");
    driver->type("txtAmountRec", "300");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(),
              QStringList{"Row 2 has an amount but no service: pick its service or clear the amount"});
    EXPECT_EQ(count("OP_Billing") + count("Acc_Voucher"), 0);
    EXPECT_EQ(driver->text("txtname"), "ASHA") << "the entry stays";

    // Setting the cell from code does not pass through the keys that work a line out, so the total
    // is calculated explicitly afterwards.
    grid().setText(1, BillColumn::Amount, QString());
    form->fnCalcTotal();
    // Read before the save, which empties the window for the next bill.
    const QString shownTotal = driver->text("txtTotalamt");
    const QString shownDue = driver->text("txtDueAmount");
    EXPECT_EQ(shownTotal, "300.00");
    save();
    QSqlQuery bill = db().exec("SELECT TotalAmt, NetAmount - AmountRecvd FROM OP_Billing WHERE Billno = 1");
    ASSERT_TRUE(bill.next());
    EXPECT_EQ(twoDecimalText(Money::fromVariant(bill.value(0))), shownTotal);
    EXPECT_EQ(twoDecimalText(Money::fromVariant(bill.value(1))), shownDue);
    // The lines are summed separately, so a total stored without matching lines would show up
    // here.
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT SUM(LineAmount) FROM OP_Billingdtl WHERE Billno = 1")),
              Money::fromString("300"));
}

// Used to show 999999899900000.00 in the line, ".00" as the total, and save a bill of 0.
TEST_F(frmOPBillingTest, ALineBeyondItsColumnIsRefusedWhereItIsWorkedOut) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount, "
              "MinRange, MaxRange) VALUES (6, 'MONITORING', 'Hourly', 'OP', 9999999, 0, 0)");
    choosePatient("11");
    const struct {
        // The three values are entered in the same row one after the other. A refusal has to empty
        // the number as well as the amount, or the next case would start from leftovers.
        const char* hours;
        const char* amount;  // empty: refused
        const char* total;
    } cases[] = {
        {"99999999.99", "", "0.00"},
        {"10.01", "", "0.00"},  // 100099989.99, just beyond the column's 99999999.99
        {"10", "99999990.00", "99999990.00"},
    };
    for (const auto& c : cases) {
        messages.clear();
        // The service costs 9999999 an hour: ten hours give 99999990.00, which still fits, and a
        // hundredth of an hour more adds 99999.99 and does not.
        addLine(0, "6", c.hours);
        const bool refused = QString(c.amount).isEmpty();
        EXPECT_EQ(messages.texts(),
                  refused ? QStringList{"The amount is too large: at most 99999999.99 can be stored"} : QStringList{})
            << c.hours;
        EXPECT_EQ(grid().text(0, BillColumn::Amount), QString(c.amount)) << c.hours;
        EXPECT_EQ(grid().text(0, BillColumn::Nos).isEmpty(), refused) << c.hours;
        EXPECT_EQ(driver->text("txtTotalamt"), c.total) << c.hours;
    }
    // Paid in full, so the voucher has to carry the large amount too.
    driver->type("txtAmountRec", "99999990");
    save();
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT TotalAmt FROM OP_Billing WHERE Billno = 1")),
              Money::fromString("99999990"));
}

// Used to show the due of the save (100.00) after the due had been collected.
TEST_F(frmOPBillingTest, AReopenedBillShowsWhatIsStillDueAndActionsCarryNoReference) {
    TERVIAN_REQUIRE_ENGINE();
    choosePatient("11");
    addLine(0, "1", "2");  // 600
    addLine(1, "4", "400");
    driver->type("txtAmountRec", "600");
    save();
    openFromList(1);
    // 2 x 300 + 400 is 1000, of which 600 was received.
    EXPECT_EQ(driver->text("txtDueAmount"), "400.00");
    messages.answer(Answer::Ok);
    driver->press(Qt::Key_F10);  // an update that changes nothing

    db().exec("INSERT INTO OP_BillDueColl (Companycode, Yearcode, Entryno, Billno, Billdate, RecvAmount, ActiveFlag) "
              "VALUES (1, 1, 1, 1, ?, 250, 1)",
              {QDate::currentDate()});
    // What has been collected is also kept on the bill itself, so the collection made by hand
    // needs both statements. The due then shown is 1000 - 600 - 250 = 150.
    db().exec("UPDATE OP_Billing SET DueRecvd = 250 WHERE Billno = 1");
    openFromList(1);
    EXPECT_EQ(driver->text("txtNetAmount"), "1000.00");
    EXPECT_EQ(driver->text("txtDueAmount"), "150.00");
    for (int action : {2, 3})
        EXPECT_EQ(db().scalar("SELECT RefNumber FROM USERACTIONS WHERE FormName = 'frmOPBilling' AND UserAction = ?",
                              {action})
                      .toString(),
                  "0")
            << action;
}

// Random bills entered at the window (services of every charge type, discounts by
// percentage or amount, what is received, refused entries, dues collected, changes):
// what the window shows before the save is what is stored, the stored total is the sum
// of the stored lines, and every voucher balances.
TEST_F(frmOPBillingTest, RandomBillsStoreWhatTheWindowShows) {
    TERVIAN_REQUIRE_ENGINE();
    constexpr int Cases = 500;
    // The fixed seed repeats the same bills from run to run, so a failing round can be reproduced.
    // The distributions may draw differently under another standard library.
    std::mt19937 random(4512);
    // Both ends are included, and low must not exceed high; a range such as 0 to 0 is allowed.
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    // Drawn in paise: amount(20) gives anything from 0.00 to 20.00.
    const auto amount = [&](int highRupees) { return Money::fromPaise(std::int64_t(pick(0, highRupees * 100))); };
    struct Service {
        const char *code, *desc, *type, *minimum, *rate;
    };
    // Has to agree with the charges master of the test data, because a save refuses a service
    // whose rate differs from it. For the RANGE service the minimum and the rate are the two
    // bounds, 100 and 500.
    const Service services[] = {{"1", "CONSULTATION", "FIXED", "0", "300"},
                                {"2", "NEBULISATION", "HOURLY", "0", "10.50"},
                                {"3", "ECG", "INPUT", "0", "0"},
                                {"4", "X RAY", "RANGE", "100", "500"}};
    const auto enter = [&](int row, int column, const QString& text) {
        typeInCell(row, column, text);
        driver->press(Qt::Key_Return);
    };
    const auto stored = [&](qint32 billNo, const char* column) {
        // A column name cannot be a bound parameter, so it is put into the text of the query; the
        // callers pass fixed names.
        return Money::fromVariant(db().scalar(QString("SELECT %1 FROM OP_Billing WHERE Billno = ?").arg(column),
                                              {billNo}));
    };
    // Total, discount, net and due as the window shows them.
    const auto figures = [&] {
        std::vector<Money> shown;
        for (const char* box : {"txtTotalamt", "txtDiscountAmt", "txtNetAmount", "txtDueAmount"})
            shown.push_back(amountOfText(driver->text(box)));
        return shown;
    };
    // The bill on the window against its stored row, lines and voucher.
    const auto expectStoredAsShown = [&](qint32 billNo, int n) {
        // Expects the bill to have been reopened, so that the boxes show what was loaded and not
        // what was typed.
        const Money total = amountOfText(driver->text("txtTotalamt"));
        EXPECT_EQ(stored(billNo, "TotalAmt"), total) << n;
        EXPECT_EQ(stored(billNo, "DiscountAmount"), amountOfText(driver->text("txtDiscountAmt"))) << n;
        EXPECT_EQ(twoDecimalText(stored(billNo, "NetAmount")), driver->text("txtNetAmount")) << n;
        // What is still due is the net less what was received at the save and less the dues
        // collected since.
        EXPECT_EQ(twoDecimalText(stored(billNo, "NetAmount") - stored(billNo, "AmountRecvd") -
                                 stored(billNo, "DueRecvd")),
                  driver->text("txtDueAmount"))
            << n;
        EXPECT_EQ(Money::fromVariant(db().scalar("SELECT COALESCE(SUM(LineAmount), 0) FROM OP_Billingdtl "
                                                 "WHERE Billno = ?",
                                                 {billNo})),
                  total)
            << n;
        const qint32 vchNo = db().scalar("SELECT Vchno FROM OP_Billing WHERE Billno = ?", {billNo}).toInt();
        QSqlQuery sums = db().exec("SELECT SUM(Debit), SUM(Credit) FROM Acc_Voucherdtl WHERE Vchno = ?", {vchNo});
        ASSERT_TRUE(sums.next()) << n;
        EXPECT_EQ(Money::fromVariant(sums.value(0)), Money::fromVariant(sums.value(1))) << n;
        // The bill's own voucher covers what was received at the save plus the discount. A due
        // collected later does not change it, so the check also holds after a collection.
        EXPECT_EQ(Money::fromVariant(sums.value(0)), stored(billNo, "AmountRecvd") + stored(billNo, "DiscountAmount"))
            << n;
    };

    qint32 saved = 0;
    // Stops at the first failing round, since later rounds count on the number of bills saved so
    // far.
    for (int n = 0; n < Cases && !HasFailure(); ++n) {
        choosePatient("11");
        const int lines = pick(1, 5);
        for (int row = 0; row < lines; ++row) {
            const Service& s = services[pick(0, 3)];
            // The cells are filled directly instead of through the search. Type, minimum and rate
            // have to be there before the value is entered, because Enter works the line out from
            // them.
            grid().setText(row, BillColumn::Code, s.code);
            grid().setText(row, BillColumn::Service, s.desc);
            grid().setText(row, BillColumn::Type, s.type);
            grid().setMoney(row, BillColumn::Minimum, Money::fromString(s.minimum));
            grid().setMoney(row, BillColumn::Rate, Money::fromString(s.rate));
            if (QString(s.type) == "FIXED" || QString(s.type) == "HOURLY")  // a count of 0 is refused
                enter(row, BillColumn::Nos, std::max(amount(20), Money::fromPaise(1)).toString());
            else if (QString(s.type) == "RANGE")
                enter(row, BillColumn::Amount, QString::number(pick(100, 500)));
            else
                enter(row, BillColumn::Amount, amount(5000).toString());
        }
        form->fnCalcTotal();
        const Money total = amountOfText(driver->text("txtTotalamt"));
        // Half of the bills get a percentage from 0.00 to 100.00, the others a typed amount up to
        // the total.
        if (pick(0, 1) == 0) {
            driver->type("txtDiscount", Money::fromPaise(pick(0, 10000)).toString());
        } else {
            // A percentage locks the amount box, so it is set to zero before an amount is typed.
            driver->type("txtDiscount", "0");
            // The cast to int cannot overflow: the dearest line is 20.00 x 300 = 6000, so five
            // lines come to at most 30000.00, or 3000000 paise.
            driver->type("txtDiscountAmt", Money::fromPaise(pick(0, int(total.paise()))).toString());
        }
        // Moves out of the discount boxes so that the net is up to date before it is read.
        driver->focus("txtAmountRec");
        const Money net = amountOfText(driver->text("txtNetAmount"));
        // About one bill in ten is first tried with 1.00 more than the net, then corrected to
        // exactly the net.
        const bool overpaid = pick(0, 9) == 0;
        driver->type("txtAmountRec",
                     (overpaid ? net + Money::fromString("1") : Money::fromPaise(pick(0, int(net.paise())))).toString());
        if (overpaid) {
            messages.clear();
            driver->press(Qt::Key_F10);
            EXPECT_EQ(messages.texts(), QStringList{"Amount Recvd should not exceed Net Amount"}) << n;
            EXPECT_EQ(count("OP_Billing"), saved) << n;
            driver->type("txtAmountRec", net.toString());
        }
        // Taken before the save, because the window is empty afterwards.
        const std::vector<Money> shown = figures();
        messages.clear();
        save();
        ASSERT_EQ(count("OP_Billing"), ++saved) << n << " " << messages.texts().join(" | ").toStdString();
        // The count of saved bills serves as the bill number: a round adds one bill and none is
        // deleted.
        openFromList(saved);
        EXPECT_EQ(figures(), shown) << n;
        expectStoredAsShown(saved, n);

        const Money due = stored(saved, "NetAmount") - stored(saved, "AmountRecvd");
        // The due must be above zero for the collection to draw an amount of at least one paisa.
        if (pick(0, 2) == 0 && due > Money()) {
            // A due collected at the due counter; the bill then shows what stays.
            OPDueEntry e;
            e.billNo = saved;
            e.billDate = QDate::currentDate();
            e.patientCode = 11;
            e.recvAmount = Money::fromPaise(pick(1, int(due.paise())));
            Save_NewOPDue(e);
            // The collection went past the window, so the bill is loaded again before its due is
            // compared.
            openFromList(saved);
            expectStoredAsShown(saved, n);
        } else if (pick(0, 1) == 0) {
            // A change of what was received (and of the typed discount), then the stored bill again.
            if (amountOfText(driver->text("txtDiscount")).isZero())
                driver->type("txtDiscountAmt",
                             Money::fromPaise(pick(0, int(amountOfText(driver->text("txtTotalamt")).paise())))
                                 .toString());
            // Leaving the discount box settles the new net, and the amount received is drawn
            // within it, since more would be refused.
            driver->focus("txtAmountRec");
            const Money changedNet = amountOfText(driver->text("txtNetAmount"));
            driver->type("txtAmountRec", Money::fromPaise(pick(0, int(changedNet.paise()))).toString());
            const std::vector<Money> changed = figures();
            messages.clear();
            // An update asks no print question, so one answer is enough.
            messages.answer(Answer::Ok);
            driver->press(Qt::Key_F10);
            EXPECT_EQ(messages.texts(), QStringList{"Data Updated Successfully"}) << n;
            openFromList(saved);
            EXPECT_EQ(figures(), changed) << n;
            expectStoredAsShown(saved, n);
        }
        // Leaves the reopened bill, so that the next round enters a new one instead of changing
        // this one.
        driver->press(Qt::Key_F3);
    }
    // Every voucher, the due receipts' too, to the paisa (SQLite adds its amounts as doubles).
    QSqlQuery vouchers = db().exec("SELECT Vchno, SUM(Debit), SUM(Credit) FROM Acc_Voucherdtl GROUP BY Vchno");
    int checked = 0;
    while (vouchers.next()) {
        ++checked;
        EXPECT_EQ(Money::fromVariant(vouchers.value(1)), Money::fromVariant(vouchers.value(2)))
            << "voucher " << vouchers.value(0).toInt();
    }
    // At least one voucher for each bill, and more for the dues collected; it also keeps an empty
    // result from passing unnoticed.
    EXPECT_GE(checked, Cases);
}
