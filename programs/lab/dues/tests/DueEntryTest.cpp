/*
 * Drives the due entry window and saveDueReceipt() against a real test database, with message
 * boxes and modal dialogs answered by script. A typical test picks an invoice or receipt, types
 * amounts, saves or deletes, then compares the messages shown with the rows left in LABDUEENTY,
 * LABInvoice, Lab_Serialkey and USERACTIONS. Picks travel through a global: a test fills nextPick,
 * the modal handler copies it to labPick(), and the form goes on from there. Login, lab context,
 * picks and the printer provider are also shared by the process, so they have to be set or reset
 * around a test.
 */
#include "programs/lab/dues/DuePrint.h"
#include "programs/lab/dues/DueRecords.h"
#include "programs/lab/dues/frmDueEntry.h"
#include "programs/lab/invoice/InvoiceRecords.h"
#include "programs/lab/reports/LabReportViews.h"
#include "programs/lab/search/LabPicks.h"

#include "platform/db/Dialect.h"
#include "platform/report/Layout.h"
#include "platform/report/ReportViewer.h"
#include "kit/textprint/TextPreview.h"
#include "platform/ui/FormRegistry.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "testing/FormDriver.h"
#include "testing/ScriptedMessages.h"
#include "testing/TestDatabase.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QTemporaryDir>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::lab;
using db::Money;
using tervian::runtime::loginContext;
namespace tt = tervian::testing;
using Answer = ui::Messages::Answer;

namespace {

// Company 1 in year 24; invoice 5 of this year owes 500 of a net 1000; invoice 7 was
// made last year (23) and owes 300, and this year has an invoice 7 of its own.
class DueEntryTest : public tt::DatabaseTest {
protected:
    // Builds the login, the three invoices and the dialog answers that the tests rely on. The base
    // set-up has to run first because invoice() already writes to the database.
    void SetUp() override {
        DatabaseTest::SetUp();
        // A skip raised in the base SetUp() only returns from that function, so without this check
        // the inserts below would still run.
        if (IsSkipped())
            return;
        // Lab context and picks outlive a single test; clearing them keeps an earlier test's
        // values from reaching this one.
        resetLabContext();
        resetLabPicks();
        labContext().CreatedByText = "3";
        runtime::LoginContext& ctx = loginContext();
        ctx.CompanyCode = 1;
        ctx.YearCode = 24;
        ctx.UserCode = 1;
        ctx.MsgTitle = "Laboratory";
        registerLabReportViews();
        // These amounts are the base of the sums checked later. Number 7 exists in both years with
        // different dues, 300 and 800, so code that looks an invoice up by number alone shows up
        // as a wrong amount.
        invoice(24, 5, "500", "1000", "Asha", "2026-12-01");
        invoice(23, 7, "300", "600", "Ravi", "2025-03-30");
        invoice(24, 7, "800", "800", "Meena", "2026-12-02");
        // Answers the pick dialogs with what the test set up: the invoice (or receipt) picked.
        modals.setHandler([this](QDialog&) {
            // Runs for the modal dialogs the form opens. The pick is copied at that moment, so
            // nextPick must be filled before the click or key that opens the search.
            labPick() = nextPick;
            return int(QDialog::Accepted);
        });
        // An empty dialog takes the place of the due search window: the handler accepts it at
        // once, so its contents play no part.
        ui::FormRegistry::add("frmDueSearch", [](QWidget* parent) { return new QDialog(parent); });
    }
    // The globals are cleared before the base class takes down its own part, so nothing picked
    // here is left for the next test.
    void TearDown() override {
        resetLabContext();
        resetLabPicks();
        DatabaseTest::TearDown();
    }

    // The parameters take the due before the net amount, while the INSERT binds net before due;
    // keep both orders in mind when adding an invoice. Payment and concession start at 0, so later
    // values in those columns come from receipts alone.
    void invoice(int year, int number, const char* due, const char* net, const char* name, const char* date) {
        db().exec("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, PatientID, "
                  "Salutation1, PatientName, PatientAGE, PatientSex, Phone, MobileNo, DoctorName, Netamount, BillDue, "
                  "duepayment, dueconcession, Activeflag, LabCode) VALUES (1, ?, ?, ?, ?, 12, 'Mr.', ?, '40', 'Male', "
                  "'0471', '98470', 'DR RAO', ?, ?, 0, 0, 1, 0)",
                  {year, number, number, QDate::fromString(date, Qt::ISODate), name, net, due});
    }
    // billdue, duepayment, dueconcession, Netamount of an invoice.
    QStringList amounts(int year, int number) {
        // Each amount goes through Money so that the comparison does not depend on how an engine
        // returns a decimal: 500 reads as "500.00" either way.
        QSqlQuery q = db().exec("SELECT BillDue, duepayment, dueconcession, Netamount FROM LABInvoice "
                                "WHERE CompanyCode = 1 AND Yearcode = ? AND InvoiceNo = ?",
                                {year, number});
        q.next();
        QStringList out;
        for (int i = 0; i < 4; ++i)
            out << Money::fromVariant(q.value(i)).toString();
        return out;
    }
    int receipts() { return db().scalar("SELECT COUNT(*) FROM LABDUEENTY").toInt(); }
    // The last receipt number given out, or 0 while the counter has no row yet. Tests use it to
    // show that a refused or failed save uses up no number.
    int counter() {
        return db().scalar("SELECT COALESCE(MAX(Currentvalue), 0) FROM Lab_Serialkey WHERE Formid = 103").toInt();
    }
    // nextPick is emptied first so that an EntryNo from an earlier receipt pick does not travel
    // along with an invoice pick.
    void pickInvoice(tt::FormDriver& f, const QString& number, qint16 year) {
        nextPick = {};
        nextPick.InvoiceNo = number;
        nextPick.YearCode = year;
        f.click("btnSearchbillNo");
    }
    // Calls a receipt up with F7. The year is the one the receipt was taken in, which can differ
    // from the year of its invoice.
    void pickReceipt(tt::FormDriver& f, const QString& invoice, qint32 entry, qint16 year) {
        nextPick = {};
        nextPick.InvoiceNo = invoice;
        nextPick.EntryNo = QString::number(entry);
        nextPick.YearCode = year;
        f.press(Qt::Key_F7);
    }

    // Answers are used in the order they were queued. Where none is queued a question counts as
    // accepted, which is why the delete tests go through without queuing one.
    tt::ScriptedMessages messages;
    tt::ScriptedModals modals;
    LabPick nextPick;
};

// Follows one receipt through its whole life: entry, save, call-up and delete. The invoice must
// end with exactly the amounts it started with.
TEST_F(DueEntryTest, ConcessionAndPartPaymentLowerTheDueAndDeleteRestoresIt) {
    TERVIAN_REQUIRE_ENGINE();
    frmDueEntry form;
    tt::FormDriver f(form);
    EXPECT_EQ(f.text("txtEntryNo"), "1");
    pickInvoice(f, "5", 24);
    EXPECT_EQ(f.text("txtpatientName"), "Mr.Asha");
    EXPECT_EQ(f.text("txtNetAmt"), "500");
    // A concession makes the form propose the rest as received: 500 - 100 = 400, which leaves a
    // balance of 0.
    f.type("txtconcession", "100");
    EXPECT_EQ(f.text("txtRecdAmt"), "400");
    EXPECT_EQ(f.text("txtbalance"), "0");
    // Typing the received amount keeps what was typed and only recalculates the balance: 500 - 100
    // - 300 = 100.
    f.type("txtRecdAmt", "300");
    EXPECT_EQ(f.text("txtbalance"), "100");
    // Queued in the order the boxes appear: first the notice that the data was saved, then the
    // print question.
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);  // no print
    f.press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Data Saved Successfully", "Do You Want to Print"}));

    QSqlQuery row = db().exec("SELECT Yearcode, RefLabInvoiceYearCode, EntryNo, InvoiceNo, DueAmount, totalConcession, "
                              "Rcvdamount, BillDue, payMode, ChequeAmt, CCBankName, CreditCardNo, ChequeDate "
                              "FROM LABDUEENTY");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 24);
    EXPECT_EQ(row.value(1).toInt(), 24);
    EXPECT_EQ(row.value(2).toInt(), 1);
    EXPECT_EQ(row.value(3).toInt(), 5);
    EXPECT_EQ(Money::fromVariant(row.value(4)).toString(), "500.00");
    EXPECT_EQ(Money::fromVariant(row.value(5)).toString(), "100.00");
    EXPECT_EQ(Money::fromVariant(row.value(6)).toString(), "300.00");
    EXPECT_EQ(Money::fromVariant(row.value(7)).toString(), "100.00");
    EXPECT_EQ(row.value(8).toString(), "Cash");
    EXPECT_EQ(Money::fromVariant(row.value(9)).toString(), "300.00");  // a cash receipt keeps its amount as cheque amount
    EXPECT_EQ(row.value(10).toString(), "-");
    // Null and empty are checked apart, because toString() gives an empty string for both and
    // would hide a null column.
    EXPECT_FALSE(row.value(11).isNull());
    EXPECT_EQ(row.value(11).toString(), "");
    EXPECT_EQ(row.value(12).toDate(), QDate::currentDate());
    // Releases the open SELECT before the next statements; an unfinished read can keep a table
    // locked on SQLite.
    row.finish();
    // billdue down by 400, NetAmount by 100.
    EXPECT_EQ(amounts(24, 5), (QStringList{"100.00", "300.00", "100.00", "900.00"}));
    // The first receipt took number 1, so the emptied form further down must already offer 2.
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmDueEntry' AND UserAction = 2 "
                          "AND RefNumber = '1'")
                  .toInt(),
              1);
    EXPECT_EQ(form.mode(), masters::DocumentMode::Add);
    EXPECT_EQ(f.text("txtEntryNo"), "2");

    // Called up again: shown as saved, Save writes nothing, Delete gives it all back.
    pickReceipt(f, "5", 1, 24);
    EXPECT_EQ(form.mode(), masters::DocumentMode::Change);
    EXPECT_EQ(f.text("txtRecdAmt"), "300");
    EXPECT_FALSE(f.find<QPushButton>("btnSave").isEnabled());
    EXPECT_TRUE(f.find<QPushButton>("btnDelete").isEnabled());
    EXPECT_TRUE(f.find<QPushButton>("btnPrint1").isEnabled());
    // What the boxes say does not change what the delete takes back.
    f.find<QLineEdit>("txtRecdAmt").setText("5");
    // Drops the texts gathered during the save, so that the list compared below holds only those
    // of the delete.
    messages.clear();
    f.click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{" Are You Sure To Delete ", "Deleted Succcessfully"}));
    EXPECT_EQ(receipts(), 0);
    // The saved amounts are added back: due 100 + 300 + 100 = 500, and net 900 + 100 = 1000. Had
    // the delete used the 5 typed into the box, the due would stop at 205.
    EXPECT_EQ(amounts(24, 5), (QStringList{"500.00", "0.00", "0.00", "1000.00"}));
    EXPECT_FALSE(f.find<QPushButton>("btnDelete").isEnabled());
}

// One receipt removed at two counters used to be "Deleted Succcessfully" at both, its money
// given back to the invoice twice; the second is told it was removed already.
TEST_F(DueEntryTest, AReceiptRemovedAtAnotherCounterFirstIsToldAndGivesNothingBackTwice) {
    TERVIAN_REQUIRE_ENGINE();
    // Saved without a form, as only the delete is under test. The amounts are in paise: 50000 is
    // 500 and 20000 is 200. EntryNo is not set here; the number is read from r after the save.
    DueReceipt r;
    r.RefLabInvoiceYearCode = 24;
    r.InvoiceNo = 5;
    r.EntryDate = QDate::currentDate();
    r.DueAmount = Money::fromPaise(50000);
    r.Rcvdamount = Money::fromPaise(20000);
    saveDueReceipt(r);
    frmDueEntry first;
    frmDueEntry second;
    tt::FormDriver a(first);
    tt::FormDriver b(second);
    // Both windows must hold the receipt before either deletes it, otherwise the second would have
    // nothing to call up.
    pickReceipt(a, "5", r.EntryNo, 24);
    pickReceipt(b, "5", r.EntryNo, 24);
    messages.clear();
    a.click("btnDelete");
    b.click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{" Are You Sure To Delete ", "Deleted Succcessfully", " Are You Sure To Delete ",
                                             DueMessages::ReceiptRemoved}));
    // The save lowered the due to 300 and one delete brings it back to 500. Giving the 200 back
    // twice would show 700.
    EXPECT_EQ(amounts(24, 5), (QStringList{"500.00", "0.00", "0.00", "1000.00"}));
}

TEST_F(DueEntryTest, ChecksStopTheSaveWithTheirMessage) {
    TERVIAN_REQUIRE_ENGINE();
    // One row of the table: what is put into the form and what the save must answer. An empty
    // concession or received amount means that the box is not typed into and keeps what the form
    // put there.
    struct Case {
        const char* due;
        const char* concession;
        const char* received;
        const char* mode;
        const char* cheque;
        QString message;  // empty: saves
        const char* focus;
    };
    // The rows cover both sides of each limit: a concession of 600 on a due of 500 is refused
    // while 500 is taken, and a blank cheque number stops a cheque while a card passes without any
    // number.
    const Case cases[] = {
        {"0", "", "", "Cash", "", DueMessages::NoDue, "txtconcession"},
        {"500", "", "0", "Cash", "", DueMessages::NothingEntered, "txtconcession"},
        {"500", "600", "", "Cash", "", DueMessages::ConcessionAboveDue, "txtconcession"},
        {"500", "", "600", "Cash", "", DueMessages::ReceivedAboveDue, "txtRecdAmt"},
        {"500", "", "200", "Cheque", "  ", DueMessages::NoChequeNo, "txtChequeNo"},
        {"500", "500", "", "Cash", "", "", ""},        // a concession of the whole due
        {"500", "", "200", "Credit Card", "", "", ""},  // a card needs no number
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message.toStdString() + " / " + c.mode);
        // The due is set afresh for each row because the rows that save lower it. After the
        // concession of 500 nothing is left, and the credit card row would otherwise be stopped
        // with NoDue.
        db().exec("UPDATE LABInvoice SET BillDue = ? WHERE Yearcode = 24 AND InvoiceNo = 5", {QString(c.due)});
        const int before = receipts();
        // A new form for each row keeps the amounts and pay mode of the previous row out of this
        // one.
        frmDueEntry form;
        tt::FormDriver f(form);
        pickInvoice(f, "5", 24);
        if (*c.concession)
            f.type("txtconcession", c.concession);
        if (*c.received)
            f.type("txtRecdAmt", c.received);
        f.find<QComboBox>("cboBillType").setCurrentText(c.mode);
        // Two spaces have to count as no number, so the cheque row fails only if the form trims
        // the text before checking it.
        f.find<QLineEdit>("txtChequeNo").setText(c.cheque);
        messages.clear();
        // Answers are queued only for rows that save; a refused row never reaches those boxes and
        // would leave the answers waiting for a later row.
        if (c.message.isEmpty()) {
            messages.answer(Answer::Ok);
            messages.answer(Answer::No);
        }
        f.click("btnSave");
        if (c.message.isEmpty()) {
            EXPECT_EQ(messages.texts().value(0), "Data Saved Successfully");
            EXPECT_EQ(receipts(), before + 1);
        } else {
            EXPECT_EQ(messages.texts(), QStringList{c.message});
            EXPECT_EQ(receipts(), before);
            // A refusal also has to put the cursor in the box to be corrected, so the focus is
            // checked along with the message.
            EXPECT_EQ(f.focused()->objectName(), c.focus);
            EXPECT_EQ(f.text("txtBillNo"), "5");  // the entry stays
        }
        form.closeWithoutAsking();
    }
    // The cash receipt of the whole due as concession: nothing received, nothing left.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM LABDUEENTY WHERE Rcvdamount = 0 AND BillDue = 0 "
                          "AND totalConcession = 500")
                  .toInt(),
              1);
}

// An amount beyond the range used to be logged as a fault of the program on every change
// of the box, and never told.
TEST_F(DueEntryTest, AnAmountBeyondTheRangeIsToldInWordsAndNotLogged) {
    TERVIAN_REQUIRE_ENGINE();
    frmDueEntry form;
    tt::FormDriver f(form);
    pickInvoice(f, "5", 24);
    messages.clear();
    // setText() brings the whole number in as one change, so exactly one message is expected.
    // Typed key by key, the box would change with every digit.
    f.find<QLineEdit>("txtconcession").setText("99999999999999");
    EXPECT_EQ(messages.texts(), QStringList{Money::tooLargeMessage()});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM ERRENTRY").toInt(), 0);
}

// The receipt is numbered in the current year, 24, but belongs to an invoice of year 23.
// RefLabInvoiceYearCode has to carry that year through save, call-up and delete.
TEST_F(DueEntryTest, AReceiptOfLastYearsInvoiceLoadsAndDeletesThatInvoice) {
    TERVIAN_REQUIRE_ENGINE();
    frmDueEntry form;
    tt::FormDriver f(form);
    pickInvoice(f, "7", 23);
    EXPECT_EQ(f.text("txtpatientName"), "Mr.Ravi");
    f.type("txtRecdAmt", "100");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    f.click("btnSave");
    EXPECT_EQ(db().scalar("SELECT RefLabInvoiceYearCode FROM LABDUEENTY WHERE Yearcode = 24 AND EntryNo = 1").toInt(),
              23);
    // The due falls from 300 to 200, while the net amount stays at 600 because only a concession
    // lowers it.
    EXPECT_EQ(amounts(23, 7), (QStringList{"200.00", "100.00", "0.00", "600.00"}));

    // The due search hands over the receipt's own year; its invoice is last year's.
    pickReceipt(f, "7", 1, 24);
    EXPECT_EQ(form.mode(), masters::DocumentMode::Change);
    EXPECT_EQ(f.text("txtpatientName"), "Mr.Ravi");
    // A receipt called up shows the due as it stood when the receipt was taken, 300, and not the
    // 200 the invoice owes by now.
    EXPECT_EQ(f.text("txtNetAmt"), "300");
    f.click("btnDelete");
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(amounts(23, 7), (QStringList{"300.00", "0.00", "0.00", "600.00"}));
    EXPECT_EQ(amounts(24, 7), (QStringList{"800.00", "0.00", "0.00", "800.00"}));  // this year's 7 untouched
}

// Two counters show the same due of 500; the second that saves 300 finds 200 left.
TEST_F(DueEntryTest, TheSecondCounterCannotTakeTheSameDueAgain) {
    TERVIAN_REQUIRE_ENGINE();
    frmDueEntry first;
    frmDueEntry second;
    tt::FormDriver a(first);
    tt::FormDriver b(second);
    // Both forms load the due of 500 before either saves. The 300 in the second form is therefore
    // within the due it shows, and only a fresh look at the invoice during the save can refuse it.
    pickInvoice(a, "5", 24);
    pickInvoice(b, "5", 24);
    a.type("txtRecdAmt", "300");
    b.type("txtRecdAmt", "300");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    a.click("btnSave");
    messages.clear();
    b.click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{DueMessages::ReceivedAboveDue});
    EXPECT_EQ(receipts(), 1);
    // The refused save gave out no number, so the next receipt follows on without a gap.
    EXPECT_EQ(counter(), 1);
    EXPECT_EQ(amounts(24, 5), (QStringList{"200.00", "300.00", "0.00", "1000.00"}));
    EXPECT_EQ(b.text("txtRecdAmt"), "300");  // the second counter's entry stays for a look
}

// A due of an in-patient's invoice belongs to the stay's final bill once it is made: the
// save is refused under the stay's row and told, and the entry stays.
TEST_F(DueEntryTest, AnInPatientsInvoiceOnAFinallyBilledStayTakesNoReceipt) {
    TERVIAN_REQUIRE_ENGINE();
    // Turns invoice 5 into an in-patient's invoice. The invoice and the final bill below carry the
    // same stay number, '4/2024-25'; their year codes are written differently, 24 and 2024.
    db().exec("UPDATE LABInvoice SET Patienttype = 'IP', Ipno = '4/2024-25' WHERE Yearcode = 24 AND InvoiceNo = 5");
    db().exec("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, IPno, Activeflag) "
              "VALUES (1, 2024, 1, '4/2024-25', 1)");
    frmDueEntry form;
    tt::FormDriver f(form);
    pickInvoice(f, "5", 24);
    f.type("txtRecdAmt", "300");
    messages.clear();
    f.click("btnSave");
    EXPECT_EQ(messages.texts(), QStringList{accounts::StayAccounts::FinalBillMade});
    EXPECT_EQ(receipts(), 0);
    // The refusal comes before any money moves: the invoice keeps its due of 500 and its net
    // amount of 1000.
    EXPECT_EQ(amounts(24, 5), (QStringList{"500.00", "0.00", "0.00", "1000.00"}));
    EXPECT_EQ(f.text("txtRecdAmt"), "300");
}

// Makes the database itself refuse the change to the invoice, to show that receipt, receipt number
// and invoice are saved together or not at all.
TEST_F(DueEntryTest, AFailureAfterTheReceiptIsWrittenLeavesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    // Each engine needs its own trigger. SQLite can raise the error inside the trigger body, while
    // PostgreSQL needs a function for it and here refuses any update of LABInvoice.
    if (db().engine() == db::Engine::Sqlite) {
        db().exec("CREATE TRIGGER refuse_due BEFORE UPDATE OF BillDue ON LABInvoice "
                  "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    } else {
        db().exec("CREATE FUNCTION refuse_due() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                  "RAISE EXCEPTION 'refused'; END $$");
        db().exec("CREATE TRIGGER refuse_due BEFORE UPDATE ON LABInvoice FOR EACH ROW EXECUTE FUNCTION refuse_due()");
    }
    DueReceipt receipt;
    receipt.InvoiceNo = 5;
    receipt.RefLabInvoiceYearCode = 24;
    receipt.EntryDate = QDate::currentDate();
    receipt.DueAmount = Money::fromString("500");
    receipt.Rcvdamount = Money::fromString("200");
    // The kind of exception is left open because it comes from the database layer; what counts is
    // that the caller learns of the failure.
    EXPECT_ANY_THROW(saveDueReceipt(receipt));
    EXPECT_EQ(receipts(), 0);
    // The counter is back at 0 as well, so taking the number belongs to the same transaction as
    // the receipt.
    EXPECT_EQ(counter(), 0);
    EXPECT_EQ(amounts(24, 5), (QStringList{"500.00", "0.00", "0.00", "1000.00"}));

    // The form keeps the entry and says what went wrong.
    frmDueEntry form;
    tt::FormDriver f(form);
    pickInvoice(f, "5", 24);
    f.type("txtRecdAmt", "200");
    f.click("btnSave");
    // Only the start of the text is compared, as the rest can differ with the engine's own error
    // message.
    EXPECT_TRUE(messages.texts().value(0).startsWith("UnHandled Error Occured"));
    EXPECT_EQ(f.text("txtRecdAmt"), "200");
    EXPECT_EQ(receipts(), 0);
}

// The receipt print holds the receipt in hand: not the other receipt of the same bill
// date, nor the receipt of the same number taken in another year.
TEST_F(DueEntryTest, PrintHoldsExactlyTheReceiptInHand) {
    TERVIAN_REQUIRE_ENGINE();
    // Written straight into the table to get the overlaps wanted: all three share one bill date,
    // and number 1 exists in both years. A print chosen by bill date would hold 3 rows instead of
    // 1.
    for (const auto& [year, entry, invoice, amount] :
         std::initializer_list<std::tuple<int, int, int, const char*>>{{24, 1, 5, "100"}, {24, 2, 5, "50"},
                                                                        {23, 1, 7, "75"}})
        db().exec("INSERT INTO LABDUEENTY (CompanyCode, Yearcode, RefLabInvoiceYearCode, EntryNo, EntryDate, "
                  "InvoiceNo, InvoiceDate, DueAmount, totalConcession, Rcvdamount, BillDue, payMode, CreatedDate) "
                  "VALUES (1, ?, ?, ?, ?, ?, ?, 500, 0, ?, 0, 'Cash', ?)",
                  {year, year == 23 ? 23 : 24, entry, QDate::currentDate(), invoice, QDate(2026, 12, 1), amount,
                   QDate::currentDate()});
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PrinterType, PageHeaderSize, "
              "PageFooterSize) VALUES (21, 'LAB DUE ENTRY', 2, 2, 3, 2)");
    const QString templateFile = QDir(database().programFolder()).filePath("receipt.rpt");
    {
        // A template file that declares no parameters: the selection narrows it.
        QFile file(templateFile);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Report]\nSource = Rpt_dueEntry\n\n[Detail]\nHeight = 300\nField = 0, 0, 2000, 300, EntryNo\n");
    }

    QList<std::pair<int, QString>> seen;  // rows read, and the amount of the first
    // Replaces the handler from SetUp(), so it has to go on answering the pick dialogs as well as
    // looking into the report viewer.
    modals.setHandler([&](QDialog& dialog) {
        if (dialog.objectName() == "frmReportViewer") {
            const auto report = report::currentReport();
            report::ReportLayout layout(*report);
            // The page count itself is not needed; the call makes the layout run through the
            // report so that rowsRead() has something to tell.
            layout.pageCount();
            // Stays empty unless the report has a section named TervianFooter with a height of
            // 400, which shows that the footer size from PRINTSETTINGS was applied.
            QString footer;
            for (const report::SectionDefinition& section : report->definition().sections)
                if (section.name == "TervianFooter" && section.height == 400)
                    footer = "footer";
            seen.append({layout.rowsRead(), footer});
            return int(QDialog::Rejected);
        }
        labPick() = nextPick;
        return int(QDialog::Accepted);
    });
    frmDueEntry form;
    tt::FormDriver f(form);
    pickReceipt(f, "5", 2, 24);
    ASSERT_EQ(form.receiptNo(), 2);
    f.click("btnPreview");
    // Switches the same setting from the stored template to the file written above, so the second
    // preview takes the other path with the same receipt in hand.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 3, PrintFormatFileName = ?", {templateFile});
    f.press(Qt::Key_F11);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], (std::pair<int, QString>{1, "footer"}));  // the stored template, its footer 200 x 2
    EXPECT_EQ(seen[1].first, 1);
    // One record for each of the two previews shown. The count must still be 2 after the attempt
    // with the missing file.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmDueEntry' AND UserAction = 8")
                  .toInt(),
              2);

    // A missing file shows nothing and records nothing.
    db().exec("UPDATE PRINTSETTINGS SET PrintFormatFileName = '/nowhere/receipt.rpt'");
    messages.clear();
    f.click("btnPreview");
    EXPECT_EQ(messages.texts(), QStringList{"File  Not found"});
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmDueEntry' AND UserAction = 8")
                  .toInt(),
              2);

    // The text print format previews the receipt of its year on the screen.
    db().exec("INSERT INTO PRINTINGPREFORMAT (FormatNo, FormatName, FormatID, PHeaderText, PBodyText, PFooterText, "
              "PBodyLines, FontName, FontSize, FormatCode) VALUES (9, 'RC', 'RC', '', ?, '', 1, 'Courier New', '10', 7)",
              {"[Entry No,3,L][Recvd Amount,6,R]<BR>"});
    // PrintDesignCode 9 points to the row with FormatNo 9, not to its FormatCode, which is 7.
    db().exec("UPDATE PRINTSETTINGS SET PrintType = 1, PrintDesignCode = 9");
    // Receipt 1 exists in both years, with 100 in year 24 and 75 in year 23, so the amount printed
    // tells which one was read.
    pickReceipt(f, "5", 1, 24);
    f.click("btnPreview");
    QString preview;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* shown = qobject_cast<textprint::frmTextPreview*>(w))
            preview = shown->findChild<QPlainTextEdit*>()->toPlainText();
    // The number fills 3 places from the left and the amount 6 places from the right: "1" with two
    // spaces, then three spaces with "100", which makes five spaces between them.
    EXPECT_EQ(preview.trimmed(), "1     100");
}

// Yes to the print question prints the receipt just saved, and only then records the print.
TEST_F(DueEntryTest, YesToThePrintQuestionPrintsTheNewReceipt) {
    TERVIAN_REQUIRE_ENGINE();
    QTemporaryDir dir;
    const QString pdf = dir.filePath("receipt.pdf");
    // Sends the print to a PDF in a temporary folder, so no real printer is needed and the file's
    // existence proves that something was printed.
    report::Report::setPrinterProvider([pdf] {
        auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(pdf);
        return printer;
    });
    db().exec("INSERT INTO PRINTSETTINGS (PrintFormCode, PrintFormatName, PrintType, PrinterType) "
              "VALUES (21, 'LAB DUE ENTRY', 2, 2)");
    frmDueEntry form;
    tt::FormDriver f(form);
    EXPECT_FALSE(f.find<QPushButton>("btnPrint1").isEnabled());  // nothing held to print
    pickInvoice(f, "5", 24);
    f.type("txtRecdAmt", "250");
    f.click("btnSave");  // both questions answered Yes
    // The provider is shared by all reports and still names a file in the temporary folder, which
    // is removed at the end of this test; it is taken out as soon as the print is done.
    report::Report::setPrinterProvider({});
    EXPECT_TRUE(QFile::exists(pdf));
    // By now the form has moved on to a new entry, so the selection must name the receipt just
    // saved, number 1 of year 24, and not the next number.
    EXPECT_EQ(report::currentReport()->recordSelectionFormula(),
              "{Rpt_dueEntry.CompanyCode} = 1 And {Rpt_dueEntry.Yearcode} = 24 And {Rpt_dueEntry.EntryNo} = 1");
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmDueEntry' AND UserAction = 6 "
                          "AND RefNumber = '1'")
                  .toInt(),
              1);
}

}  // namespace
