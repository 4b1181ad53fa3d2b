// The supplier payment window driven by its controls: a supplier's bills listed and paid
// in cash, the checks before a save, a cheque on a bank without a ledger, a payment found
// again, changed and deleted, and the suppliers it cannot pay.
#include "programs/pharmacy/accounts/frmPayment.h"
#include "programs/pharmacy/accounts/tests/PaymentFixture.h"
#include "programs/pharmacy/purchases/tests/SearchPick.h"

#include "kit/forms/EntryGrid.h"
#include "platform/ui/FormRegistry.h"
#include "testing/FormDriver.h"
#include "testing/ShownForm.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using tervian::testing::FormDriver;
using Answer = ui::Messages::Answer;
using Icon = ui::Messages::Icon;
using pharma::testing::rupees;
namespace Col = PaymentColumn;

namespace {

// Joins the payment database fixture with a shown frmPayment, so each test works the window
// through its controls and then checks the result in the tables. The helpers below stand for what
// a cashier does: pick a supplier, type amounts, choose a cheque, press the save key.
class frmPaymentTest : public pharma::testing::PaymentTest, public tervian::testing::ShownForm<frmPayment> {
protected:
    void SetUp() override {
        PaymentTest::SetUp();
        // A skip in the base SetUp only leaves that function, so it must be asked for here, or the
        // inserts below would still run. GoogleTest calls TearDown even after a skip, which means
        // closeForm is then reached without showForm.
        if (IsSkipped())
            return;
        db().exec("INSERT INTO FORMRIGHTS (UserCode, DataFormName, DataAccess, DataSave, DataUpdate, DataDelete, "
                  "DataPrint, DataPreview) VALUES (5, 'frmPayment', 1, 1, 1, 1, 1, 1)");
        // Two bills make up the dues the tests count on. Bill 5 of year 24 has 1000.00 less 100.00
        // returned and 200.00 paid, leaving 700.00; bill 3 of year 23 is wholly open at 800.00.
        // Changing a figure here changes the expected rows, totals and vouchers below.
        bill(DirectBill, 5, 24, "1000.00", "D-5", QDate(2024, 6, 10));
        bill(OrderBill, 3, 23, "800.00", "PO-3", QDate(2024, 1, 20));
        returned(1, 5, 24, "100.00");
        paidBefore(1, DirectBill, 5, 24, "200.00");
        // Shown last, because the window already offers payment number 2 when it opens, and that
        // depends on the earlier payment being stored.
        showForm();
    }
    void TearDown() override {
        // The window goes first, while the database fixture it works on is still up; the base
        // TearDown comes last.
        closeForm();
        ui::FormRegistry::clear();
        PaymentTest::TearDown();
    }
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("spDetails"); }
    // Reads a grid row as its displayed text, from column 0 up to and including YearCode. The
    // expected lists hold ten cells, with the pay amount next to last, so a column added or moved
    // means changing them too.
    QStringList row(int r) {
        QStringList cells;
        for (int c = 0; c <= Col::YearCode; ++c)
            cells << grid().text(r, c);
        return cells;
    }
    // The choice in the search is arranged before any key is pressed, since Enter in the name box
    // is what brings the search up. The code decides which supplier is taken; the typed text only
    // starts the search.
    void pickSupplier(qint32 code, const QString& typed = "ME") {
        pharma::testing::pickInSearch(modals, QString::number(code));
        // Key presses go to the focused widget, so the window is made active and pending events
        // are handled before typing.
        form->activateWindow();
        QApplication::processEvents();
        driver->type("txtSuppliername", typed);
        driver->press(Qt::Key_Return);
        QApplication::processEvents();
    }
    // Types the amount into the row's pay amount cell, key by key, and leaves it with Enter.
    void pay(int r, const QString& amount) {
        // Events are handled after the move so that focus has settled in the cell. The focused
        // widget is then asked for again at every character, as a key may open an editor that
        // takes the focus from the grid.
        grid().moveTo(r, Col::PayAmount);
        QApplication::processEvents();
        for (const QChar c : amount)
            QTest::keyClicks(driver->focused(), QString(c));
        driver->press(Qt::Key_Return);
        QApplication::processEvents();
    }
    void chooseCheque() { driver->find<QComboBox>("cboPaymode").setCurrentText("Cheque"); }
    // Saves by the F10 key, not the button. Answers to the questions a save asks must be queued
    // before this call, because the questions come up while it runs.
    void save() {
        driver->press(Qt::Key_F10);
        QApplication::processEvents();
    }
};

TEST_F(frmPaymentTest, ASuppliersBillsArePaidInCash) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_EQ(form->entryMode(), "New");
    EXPECT_EQ(driver->text("txtPaymentno"), "2") << "after the earlier payment";
    EXPECT_EQ(driver->text("cboPaymode"), "Cash");
    EXPECT_FALSE(driver->find<QGroupBox>("fraBankDet").isEnabled());
    pickSupplier(Supplier);
    EXPECT_EQ(driver->text("txtSuppliername"), "MEDS");
    ASSERT_EQ(grid().rowCount(), 2);
    // The balance is 1000.00 - 100.00 - 200.00 = 700.00, and the pay amount starts blank, not
    // zero.
    EXPECT_EQ(row(0), (QStringList{"5", "Direct", "D-5", "10/06/2024", "1000.00", "100.00", "200.00", "700.00", "", "24"}));
    EXPECT_EQ(row(1), (QStringList{"3", "PO", "PO-3", "20/01/2024", "800.00", "0.00", "0.00", "800.00", "", "23"}));
    // 700.00 + 800.00, the balances and not the bill amounts.
    EXPECT_EQ(driver->find<QLabel>("lbltotalosamt").text(), "1500.00");
    EXPECT_EQ(driver->text("txtNoofbills"), "2");

    // The first bill is paid in full and the second only in part: 700 + 50.5 gives 750.50, shown
    // with two decimals.
    pay(0, "700");
    pay(1, "50.5");
    EXPECT_EQ(driver->text("txtPaidamt"), "750.50");
    EXPECT_EQ(driver->focused(), &driver->find<QLineEdit>("txtRemarks")) << "Enter on the last row ends the amounts";
    driver->type("txtRemarks", "JUNE");
    // Answers are used in the order the messages appear: the question, the notice that it was
    // saved, then the print question.
    messages.answer(Answer::Yes);  // add
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);   // no print
    save();
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to add", "Data Saved", "Do You Want To Print"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PaymentDetail WHERE Paymentno = 2"), 2);
    // The supplier's ledger 70 is debited and cash ledger 8 credited with the same total, in one
    // voucher for both bills. Its number is 1 because the fixture's earlier payment has no
    // voucher.
    EXPECT_EQ(voucherLines(1), (QStringList{"70 Dr. 750.50 0.00", "8 Cr. 0.00 750.50"}));
    EXPECT_EQ(db().scalar("SELECT Remarks FROM Phtr_Paymentmaster WHERE Paymentno = 2").toString(), "JUNE");
    EXPECT_EQ(count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmPayment' AND UserAction = 2"), 1);
    // The reset: a new payment with nothing of the last.
    EXPECT_EQ(form->entryMode(), "New");
    EXPECT_EQ(driver->text("txtPaymentno"), "3");
    EXPECT_EQ(driver->text("txtSuppliername"), "");
    EXPECT_EQ(grid().rowCount(), 0);
    EXPECT_FALSE(driver->find<QPushButton>("btnPrint").isEnabled());

    messages.clear();
    messages.answer(Answer::No);
    driver->press(Qt::Key_Escape);
    EXPECT_EQ(messages.texts(), QStringList{"Do you want to exit"});
    EXPECT_TRUE(form->isVisible());
}

// A supplier renamed at another counter after it was picked is still the row picked: the
// payment is stored against it.
TEST_F(frmPaymentTest, ASupplierRenamedMeanwhileIsPaidAsPicked) {
    TERVIAN_REQUIRE_ENGINE();
    pickSupplier(Supplier);
    pay(0, "100");
    // The window still shows MEDS, so a save that looked the supplier up again by that name would
    // miss this row.
    db().exec("UPDATE Phma_Supplier SET Suppliername = 'MEDS AND CO' WHERE Suppliercode = ?", {Supplier});
    messages.answer(Answer::Yes);  // add
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);  // no print
    save();
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to add", "Data Saved", "Do You Want To Print"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Paymentmaster WHERE Paymentno = 2 AND Suppliercode = ?", {Supplier}), 1);
}

TEST_F(frmPaymentTest, ABillPaidMeanwhileAtAnotherCounterIsToldAndTheEntryKept) {
    TERVIAN_REQUIRE_ENGINE();
    pickSupplier(Supplier);
    pay(0, "700");
    // This payment is stored directly, without the window, after the form has listed 700.00 as
    // open. It uses up the whole balance, so 0.00 is left when the form comes to save.
    SupplierPayment other = paying({{"D-5", "700.00"}});
    Save_NewPayment(other);
    // The refusal follows the Yes, which shows that the balance is compared again during the save
    // and not just when the bills are listed.
    messages.answer(Answer::Yes);
    save();
    EXPECT_EQ(messages.texts(),
              (QStringList{"Do you want to add", "Invoice D-5 has only 0.00 left to pay now, Please check"}));
    EXPECT_EQ(form->entryMode(), "New");
    EXPECT_EQ(driver->text("txtSuppliername"), "MEDS");
    EXPECT_EQ(grid().text(0, Col::PayAmount), "700.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Paymentmaster"), 2) << "the fixture's and the other counter's";
    // The one voucher belongs to the other counter's payment; the refused save leaves none behind.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher"), 1);
}

TEST_F(frmPaymentTest, TheChecksBeforeASave) {
    TERVIAN_REQUIRE_ENGINE();
    // One refused save: an empty amount leaves the pay cell untouched, and change spoils the entry
    // just before the save. Icon and title are compared as well, since the cheque and account
    // number checks use a different pair from the others.
    struct Case {
        const char* amount;
        bool cheque;
        std::function<void(FormDriver&)> change;
        const char* told;
        Icon icon;
        const char* title;
    };
    const auto none = [](FormDriver&) {};
    // Each entry passes the checks of those before it and fails on one point. 700.01 is just 0.01
    // over the 700.00 balance, and the missing cheque number is reached because the default bank
    // is already filled in.
    const Case cases[] = {
        {"", false, none, "Paid amount should be greater than zero", Icon::Information, "Pharmacy"},
        {"700.01", false, none, "Amount paid should not be greater than the balance amount", Icon::Information, "Pharmacy"},
        {"10", false, [](FormDriver& d) { d.find<QLineEdit>("txtSuppliername").setText("OTHER"); }, "Invalid supplier",
         Icon::Information, "Pharmacy"},
        {"10", true, [](FormDriver& d) { d.find<QLineEdit>("txtBankname").setText("NO SUCH"); }, "Invalid bank details",
         Icon::Information, "Pharmacy"},
        {"10", true, none, "Cheque No is Empty", Icon::Critical, "Payment"},
        {"10", true, [](FormDriver& d) {
             // The cheque number is given so that the save gets past that check and stops at the
             // emptied account number.
             d.find<QLineEdit>("txtChequeno").setText("1234");
             d.find<QLineEdit>("txtAccountno").clear();
         },
         "Account No is Empty", Icon::Critical, "Payment"},
    };
    for (const Case& c : cases) {
        // Starts a new entry so that nothing from the previous case decides this one.
        driver->click("btnNew");
        if (c.cheque)
            chooseCheque();
        pickSupplier(Supplier);
        if (*c.amount)
            pay(0, c.amount);
        c.change(*driver);
        // Cleared after the entry is made, so the first message counted is one raised by the save.
        messages.clear();
        save();
        // Must be an ASSERT: front() on an empty list is undefined behaviour.
        ASSERT_FALSE(messages.shown().empty()) << c.told;
        EXPECT_EQ(messages.shown().front().text, c.told);
        EXPECT_EQ(messages.shown().front().icon, c.icon) << c.told;
        EXPECT_EQ(messages.shown().front().title, c.title) << c.told;
        EXPECT_EQ(messages.shown().size(), 1u) << c.told << ": nothing asked after the check";
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Paymentmaster"), 1) << "only the fixture's earlier payment";
}

TEST_F(frmPaymentTest, AChequeOnABankWithoutALedgerGoesToTheBankLedger) {
    TERVIAN_REQUIRE_ENGINE();
    chooseCheque();
    EXPECT_TRUE(driver->find<QGroupBox>("fraBankDet").isEnabled());
    EXPECT_EQ(driver->text("txtBankname"), "CANARA BANK") << "the default bank";
    EXPECT_EQ(driver->text("txtAccountno"), "0042");
    pickSupplier(Supplier);
    // Arranged ahead of the Enter in the emptied bank box, which opens the list. The account
    // number then changes from 0042 to 7781 along with the bank.
    pharma::testing::pickInWizard(modals, "STATE BANK");
    driver->find<QLineEdit>("txtBankname").clear();
    driver->focus("txtBankname");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(driver->text("txtBankname"), "STATE BANK");
    EXPECT_EQ(driver->text("txtAccountno"), "7781");
    EXPECT_EQ(driver->focused(), &driver->find<QLineEdit>("txtChequeno"));
    QTest::keyClicks(driver->focused(), "12a'3");
    EXPECT_EQ(driver->text("txtChequeno"), "123") << "digits only";
    pay(1, "800");
    driver->type("txtRemarks", "it's");
    EXPECT_EQ(driver->text("txtRemarks"), "it`s") << "an apostrophe becomes a backquote";
    messages.answer(Answer::Yes);
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    save();
    EXPECT_TRUE(messages.saw("Data Saved")) << messages.texts().join(" | ").toStdString();
    // The credit goes to ledger 60 where a cash payment credits 8; the debit side stays on the
    // supplier's ledger 70.
    EXPECT_EQ(voucherLines(1), (QStringList{"70 Dr. 800.00 0.00", "60 Cr. 0.00 800.00"}))
        << "the bank ledger of the accounts";
    // Joins bank code and cheque number into one value, so a single query checks both: bank 2,
    // cheque 123.
    EXPECT_EQ(db().scalar("SELECT Bankcode || ' ' || Chequeno FROM Phtr_Paymentmaster WHERE Paymentno = 2").toString(),
              "2 123");
}

TEST_F(frmPaymentTest, APaymentFoundAgainIsChangedAndDeleted) {
    TERVIAN_REQUIRE_ENGINE();
    SupplierPayment p = paying({{"D-5", "300.00"}, {"PO-3", "800.00"}});
    const qint32 no = Save_NewPayment(p);
    pharma::testing::pickInWizard(modals, QString::number(no));
    driver->press(Qt::Key_F7);
    EXPECT_EQ(form->entryMode(), "Edit");
    EXPECT_EQ(driver->text("btnSave"), "&Update");
    // Nothing has been changed yet, so there is nothing to update; the save further down works
    // once an amount is altered.
    EXPECT_FALSE(driver->find<QPushButton>("btnSave").isEnabled());
    for (const char* on : {"btnDelete", "btnPreview", "btnPrint"})
        EXPECT_TRUE(driver->find<QPushButton>(on).isEnabled()) << on;
    ASSERT_EQ(grid().rowCount(), 2);
    // The paid column counts only the earlier 200.00, not the 300.00 of the payment being edited.
    // The balance is thus 700.00 and not 400.00, which is why the line can be raised to 700 below.
    EXPECT_EQ(row(0), (QStringList{"5", "Direct", "D-5", "10/06/2024", "1000.00", "100.00", "200.00", "700.00", "300.00", "24"}))
        << "the line's balance before this payment";
    EXPECT_EQ(row(1), (QStringList{"3", "PO", "PO-3", "20/01/2024", "800.00", "0.00", "0.00", "800.00", "800.00", "23"}))
        << "a line against an order keeps its kind";
    messages.clear();
    driver->press(Qt::Key_F11);
    driver->press(Qt::Key_F12);
    EXPECT_TRUE(messages.texts().isEmpty()) << "no preview or print key here";

    pay(0, "700");
    messages.answer(Answer::Yes);
    save();
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to update", "Data Saved"})) << "no print question";
    // The voucher keeps its number and carries the new total, 700.00 + 800.00, in place of the
    // first 1100.00.
    EXPECT_EQ(voucherLines(p.vchNo), (QStringList{"70 Dr. 1500.00 0.00", "8 Cr. 0.00 1500.00"}));
    // The paid figure is now 200.00 + 700.00 = 900.00, which with the return leaves 0.00. The
    // order bill, fully paid and without a return, is no longer listed.
    EXPECT_EQ(figures(openBills(Supplier)), QStringList{"Direct 5/24 1000.00 100.00 900.00 0.00"})
        << "the return keeps it listed";

    // The update has ended the edit, so the payment is looked up once more, this time by the
    // button instead of F7.
    pharma::testing::pickInWizard(modals, QString::number(no));
    driver->click("btnSearch");
    messages.clear();
    messages.answer(Answer::Yes);
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to delete", "Deleted successfully"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Paymentmaster"), 1) << "only the fixture's earlier payment";
    // Deleting the payment takes its voucher with it.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher"), 0);
    EXPECT_EQ(form->entryMode(), "New");
}

TEST_F(frmPaymentTest, SuppliersWithNothingToPayOrNoLedger) {
    TERVIAN_REQUIRE_ENGINE();
    // This supplier has a ledger but no bills, so only the lack of dues can stop it.
    db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername, Ledgercode) VALUES (3, 'MEDLINE', ?)",
              {SupplierLedger});
    // The supplier without a ledger gets an open bill, so that the refusal comes from the ledger
    // and not from having nothing due.
    bill(DirectBill, 9, 24, "100.00", "N-9", QDate(2024, 6, 1), NoLedgerSupplier);
    struct Case {
        qint32 supplier;
        const char* typed;
        const char* told;
    };
    // Both suppliers go through the same window with no new entry between them, so the second also
    // shows that a refused pick does not block the next.
    for (const Case& c : {Case{3, "MEDL", "No payment due for this supplier"},
                          Case{NoLedgerSupplier, "NEW", "The supplier has no ledger account, Please check"}}) {
        messages.clear();
        pickSupplier(c.supplier, c.typed);
        EXPECT_EQ(messages.texts(), QStringList{c.told});
        EXPECT_EQ(grid().rowCount(), 0);
        EXPECT_EQ(driver->text("txtBalanceamt"), "0.00");
        EXPECT_EQ(driver->text("txtPaidamt"), "0.00");
        EXPECT_EQ(driver->find<QLabel>("lbltotalosamt").text(), "0.00");
        EXPECT_EQ(driver->text("txtNoofbills"), "0");
        messages.clear();
        save();
        // With no rows there is no amount, so the save stops at its first check and does not ask
        // whether to add.
        EXPECT_EQ(messages.texts(), QStringList{"Paid amount should be greater than zero"});
    }
}

}  // namespace
