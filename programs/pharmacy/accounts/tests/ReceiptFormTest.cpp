// The receipt window driven by its controls: the bill from the bill search, the checks
// before a save, cash and cheque saved, a receipt found again, changed and deleted.
#include "programs/pharmacy/accounts/tests/ReceiptFixture.h"

#include "kit/forms/EntryGrid.h"
#include "programs/pharmacy/returns/frmSearchSR.h"
#include "testing/FormDriver.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using tervian::testing::FormDriver;
using Answer = ui::Messages::Answer;
using Column = frmReceipt::Column;

namespace {

// Opens the window before the test body runs, so whatever a test then writes to the database
// arrives behind an open window. The helpers work through keys and focus as a user would, and the
// tests compare the window, the messages and the stored rows.
class ReceiptFormTest : public pharma::testing::ReceiptWindowTest {
protected:
    void SetUp() override {
        ReceiptWindowTest::SetUp();
        // A skipped test has no database behind it, so no window is built.
        if (!IsSkipped())
            open();
    }
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("spDetails"); }
    // Joins the cells as "bill date net received balance pay year", for example "2 02/06/2024
    // 100.00 40.00 60.00 60.00 24". It relies on the columns from BillNo to RefYearCode standing
    // next to each other in that order.
    QString row(int r = 0) {
        QStringList cells;
        for (int c = Column::BillNo; c <= Column::RefYearCode; ++c)
            cells << grid().text(r, c);
        return cells.join(' ');
    }

    // The bill search picks the bill of that number; 0 narrows the list to nothing first.
    void pickBill(qint32 billNo) {
        // Has to be set before the Return below, because the search runs inside that key press.
        // Any window other than the bill search is rejected, so an unexpected one cannot hang the
        // test.
        modals.setHandler([billNo](QDialog& window) {
            if (window.objectName() != frmSearchSR::FormName)
                return int(QDialog::Rejected);
            FormDriver dialog(window);
            auto& list = dialog.find<QTreeWidget>("lvwDetails");
            // None of the bills has the number 999, so the list is empty and Return is then
            // pressed with nothing to choose.
            if (billNo == 0)
                dialog.find<QLineEdit>("txtBillNo").setText("999");
            for (int i = 0; i < list.topLevelItemCount(); ++i)
                if (list.topLevelItem(i)->text(0) == QString::number(billNo))
                    list.setCurrentItem(list.topLevelItem(i));
            // Return is sent to the control with the focus, so the list must have it for the key
            // to choose the bill.
            list.setFocus();
            dialog.press(Qt::Key_Return);
            return window.result();
        });
        driver->focus("txtCustomername");
        driver->press(Qt::Key_Return);
        modals.setHandler({});
    }
    void payAmount(const QString& amount, int r = 0) {
        grid().moveTo(r, Column::PayAmount);
        QApplication::processEvents();
        // Key by key to the control with the focus: the first key opens the cell's editor.
        for (const QChar c : amount)
            QTest::keyClicks(driver->focused(), QString(c));
        // Return ends the cell's editor. Until then the amount is just text in the editor, and the
        // totals the tests read would not have it.
        driver->press(Qt::Key_Return);
        QApplication::processEvents();
    }
    void chooseCheque() { driver->find<QComboBox>("cboPaymode").setCurrentIndex(1); }
    void save(std::initializer_list<Answer> answers) {
        // The questions come up inside the key press, so the answers are queued first and are used
        // in the order given. An empty list goes with the saves that are expected to stop before
        // asking anything.
        for (Answer a : answers)
            messages.answer(a);
        driver->press(Qt::Key_F10);
        QApplication::processEvents();
    }
    int receipts() { return count("SELECT COUNT(*) FROM Phtr_ReceiptMaster"); }
};

TEST_F(ReceiptFormTest, TheBillComesFromTheSearchAndACashReceiptIsSaved) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_EQ(driver->text("txtReceiptno"), "1");
    EXPECT_EQ(driver->find<QComboBox>("cboPaymode").currentText(), "Cash");
    EXPECT_EQ(grid().rowCount(), 1);
    EXPECT_FALSE(driver->find<QWidget>("fraBankDet").isEnabled());
    for (const char* button : {"btnDelete", "btnPreview", "btnPrint"})
        EXPECT_FALSE(driver->find<QPushButton>(button).isEnabled()) << button;

    pickBill(2);
    EXPECT_EQ(modals.shown(), QStringList{frmSearchSR::FormName});
    EXPECT_EQ(form->glngBillno, 2);
    EXPECT_EQ(form->BillYearCode, 24);
    // 100.00 less the 40.00 paid at the counter leaves 60.00, and the amount to pay starts out as
    // that whole balance.
    EXPECT_EQ(row(), "2 02/06/2024 100.00 40.00 60.00 60.00 24");
    EXPECT_EQ(driver->text("txtPatientName"), "RAVI");
    EXPECT_EQ(driver->text("txtPaidamt"), "60.00");
    EXPECT_EQ(driver->text("txtNoofbills"), "1");
    // The bill with its returns: 130 less 20 returned.
    pickBill(1);
    // The second pick replaces the first bill in the same row and does not add one.
    EXPECT_EQ(row(), "1 01/06/2024 130.00 0.00 110.00 110.00 24");
    EXPECT_EQ(driver->text("txtPatientName"), "ÉLISE");
    // The grid takes an amount far above the balance and adds it up. The limit is applied at the
    // save, which is why the refusal is looked for after F10.
    payAmount("1234.5");
    EXPECT_EQ(driver->text("txtPaidamt"), "1234.50");

    save({});
    EXPECT_TRUE(messages.saw(OverBalance));
    EXPECT_EQ(receipts(), 0);
    payAmount("45.5");
    // The balance shown is what the bill had open before this receipt; it stays at 110.00 and does
    // not drop to 64.50 with the amount typed.
    EXPECT_EQ(driver->text("txtBalanceamt"), "110.00");
    driver->type("txtRemarks", "it's paid");
    messages.clear();
    // Yes to adding, Ok to the notice and No to printing, in the order the messages appear.
    save({Answer::Yes, Answer::Ok, Answer::No});
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to add", "Data Saved", "Do You Want To Print"}));
    EXPECT_EQ(dueReceived(1), "45.50");
    QSqlQuery header = db().exec("SELECT Paymode, Bankcode, Chequeno, Remarks, TotalAmount FROM Phtr_ReceiptMaster "
                                 "WHERE Receiptno = 1 AND Yearcode = 24");
    ASSERT_TRUE(header.next());
    EXPECT_EQ(header.value(0).toString(), "Cash");
    EXPECT_EQ(header.value(1).toInt(), 0);
    EXPECT_EQ(header.value(2).toString(), "");
    // The apostrophe typed in the remarks is stored as a backquote.
    EXPECT_EQ(header.value(3).toString(), "it`s paid");
    EXPECT_EQ(db::Money::fromVariant(header.value(4)).toString(), "45.50");
    // The cash ledger 8 is debited and ledger 37 credited with the 45.50.
    EXPECT_EQ(voucherLines(voucherOf(1)), (QStringList{"8 Dr. 45.50 0.00", "37 Cr. 0.00 45.50"}));
    EXPECT_EQ(driver->text("txtReceiptno"), "2") << "a new receipt follows";
    EXPECT_TRUE(grid().text(0, Column::BillNo).isEmpty());
}

// The bill shown removed and another made under its number before the save: the window's
// receipt is refused as gone and stores nothing on the other bill.
TEST_F(ReceiptFormTest, ABillRemovedAndMadeAgainBeforeTheSaveIsToldGone) {
    TERVIAN_REQUIRE_ENGINE();
    // Gives the bill a serial before it is picked. The number stays 2 throughout, so the serial is
    // what tells the bill shown from the one that takes its place.
    db().exec("UPDATE Phtr_Sales SET BillSerial = 21 WHERE SalesCode = 2");
    pickBill(2);
    db().exec("UPDATE Phtr_Sales SET BillSerial = 22, PatientName = 'OTHER' WHERE SalesCode = 2");
    payAmount("10");
    // The question is still asked and answered with Yes. The window cannot know of the change, and
    // the refusal comes from the save behind it.
    save({Answer::Yes});
    EXPECT_TRUE(messages.saw(billGoneText(2))) << messages.texts().join(" | ").toStdString();
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(dueReceived(2), "0.00");
}

TEST_F(ReceiptFormTest, ASearchClosedOnAnEmptyListLeavesNoBillToCredit) {
    TERVIAN_REQUIRE_ENGINE();
    pickBill(1);
    ASSERT_EQ(grid().text(0, Column::BillNo), "1");
    // A bill is already shown when the empty search is closed, so the test sees whether the old
    // one is cleared. If it stayed, the amount typed next would be credited to a bill the user no
    // longer chose.
    pickBill(0);
    EXPECT_EQ(form->glngBillno, 0);
    EXPECT_TRUE(grid().text(0, Column::BillNo).isEmpty());
    EXPECT_TRUE(driver->text("txtPatientName").isEmpty());
    payAmount("50");  // on the row without a bill: neither counted nor saved
    EXPECT_EQ(driver->text("txtPaidamt"), "0.00");
    save({});
    EXPECT_TRUE(messages.saw(NothingReceived));
    EXPECT_EQ(receipts(), 0);
}

TEST_F(ReceiptFormTest, TheChecksBeforeASaveRefuseWithTheirMessage) {
    TERVIAN_REQUIRE_ENGINE();
    // A bank row with code 0 and no name, needed by the last case, where no bank is the default.
    db().exec("INSERT INTO Phma_Bank (Bankcode, Bankname, Accountnumber, IsDefault) VALUES (0, '', '', 0)");
    const struct {
        const char* name;
        std::function<void()> enter;
        QString told;
        // An empty name means that the case does not check where the focus goes.
        const char* focused;
    } cases[] = {
        {"no pay mode", [&] { driver->find<QComboBox>("cboPaymode").setCurrentIndex(-1); }, "Select payment mode",
         "cboPaymode"},
        {"nothing paid", [&] { payAmount("0"); }, NothingReceived, ""},
        {"more than the balance", [&] { payAmount("110.01"); }, OverBalance, ""},
        {"a bank name that is not the bank's",
         [&] {
             // The cheque brings up the default STATE BANK, and only the name is then overwritten.
             // CITY BANK is a real bank too, so the refusal is about the name not fitting the bank
             // chosen and not about an unknown name.
             chooseCheque();
             driver->find<QLineEdit>("txtBankname").setText("CITY BANK");
             driver->find<QLineEdit>("txtChequeno").setText("12");
         },
         InvalidBank, "txtBankname"},
        {"a cheque without its number", [&] { chooseCheque(); }, "Cheque No is Empty", "txtChequeno"},
        {"a cheque on the blank bank row",
         [&] {
             // With no default left, choosing the cheque falls on the blank row, whose name is
             // empty. The loop sets the default again at the end of the pass.
             db().exec("UPDATE Phma_Bank SET IsDefault = 0");
             chooseCheque();
         },
         "Bank Name is Empty", "txtBankname"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a new receipt with bill 1 picked and 110.00 entered, so the single
        // wrong entry made by the case is the sole reason for the refusal.
        driver->click("btnNew");
        pickBill(1);
        c.enter();
        messages.clear();
        save({});
        // The refusal is the one message shown, so it comes before the question whether to add.
        EXPECT_EQ(messages.texts(), QStringList{c.told});
        if (*c.focused) {
            EXPECT_EQ(driver->focused()->objectName(), c.focused);
        }
        EXPECT_EQ(receipts(), 0);
        db().exec("UPDATE Phma_Bank SET IsDefault = 1 WHERE Bankcode = 1");
    }
}

TEST_F(ReceiptFormTest, AChequeReceiptIsFoundAgainChangedAndDeleted) {
    TERVIAN_REQUIRE_ENGINE();
    pickBill(1);
    chooseCheque();
    EXPECT_TRUE(driver->find<QWidget>("fraBankDet").isEnabled());
    EXPECT_EQ(driver->text("txtBankname"), "STATE BANK") << "the default bank";
    EXPECT_EQ(driver->text("txtAccountno"), "1234");
    driver->type("txtChequeno", "44a12");
    EXPECT_EQ(driver->text("txtChequeno"), "4412") << "digits only";
    payAmount("60");
    save({Answer::Yes, Answer::Ok, Answer::No});
    EXPECT_EQ(dueReceived(1), "60.00");
    // The cheque debits the bank's own ledger 60, where cash would debit 8.
    EXPECT_EQ(voucherLines(voucherOf(1)), (QStringList{"60 Dr. 60.00 0.00", "37 Cr. 0.00 60.00"}));

    findReceipt(1);
    EXPECT_EQ(form->receiptMode(), "Edit");
    // The button is disabled on a receipt just found, but F10 saves all the same, as the change
    // below shows.
    EXPECT_FALSE(driver->find<QPushButton>("btnSave").isEnabled());
    EXPECT_EQ(driver->find<QPushButton>("btnSave").text(), "&Update");
    for (const char* button : {"btnDelete", "btnPreview", "btnPrint"})
        EXPECT_TRUE(driver->find<QPushButton>(button).isEnabled()) << button;
    EXPECT_EQ(driver->find<QComboBox>("cboPaymode").currentText(), "Cheque");
    EXPECT_EQ(driver->text("txtChequeno"), "4412");
    // The line reads as the bill stood before this receipt: all 110 open to it.
    EXPECT_EQ(row(), "1 01/06/2024 130.00 0.00 110.00 60.00 24");

    // The whole balance by F10 while Save is disabled; the cash takes the bank off.
    driver->find<QComboBox>("cboPaymode").setCurrentIndex(0);
    // 60.00 of the 110.00 is already held by this receipt. The amount passes only because that
    // part is not counted against it; otherwise 50.00 would be the limit.
    payAmount("110");
    messages.clear();
    // Two answers are enough, as a change does not go on to ask about printing.
    save({Answer::Yes, Answer::Ok});
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to update", "Data Saved"}));
    // The new amount replaces the old 60.00 on the bill; adding it would have given 170.00.
    EXPECT_EQ(dueReceived(1), "110.00");
    EXPECT_EQ(db().scalar("SELECT Bankcode FROM Phtr_ReceiptMaster WHERE Receiptno = 1").toInt(), 0);
    // The voucher follows the change from the bank's ledger to cash, with the new amount on both
    // sides.
    EXPECT_EQ(voucherLines(voucherOf(1)), (QStringList{"8 Dr. 110.00 0.00", "37 Cr. 0.00 110.00"}));
    EXPECT_EQ(form->receiptMode(), "New");

    findReceipt(1);
    EXPECT_EQ(driver->find<QComboBox>("cboPaymode").currentText(), "Cash");
    messages.clear();
    messages.answer(Answer::No);
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to delete", "Deletion Ignored"}));
    EXPECT_EQ(receipts(), 1);

    // The receipt is looked up again after the refused delete, so the second try starts from a
    // freshly loaded one.
    findReceipt(1);
    messages.clear();
    // No answer is queued for the question here and the delete still goes through, so an
    // unanswered question counts as consent.
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to delete", "Deleted successfully"}));
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(dueReceived(1), "0.00");
    // The voucher goes with the receipt, and the amount received on the bill is back at 0.00.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher"), 0);
}

TEST_F(ReceiptFormTest, ClosingAsksAndStaysOpenUnlessYes) {
    TERVIAN_REQUIRE_ENGINE();
    // One No is queued, for Escape. The F4 that follows has none waiting and closes the window.
    messages.answer(Answer::No);
    driver->press(Qt::Key_Escape);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(messages.last().text, "Do you want to exit");
    driver->press(Qt::Key_F4);
    EXPECT_FALSE(form->isVisible());
}

// A receipt whose bill's return paid money back is not removed from under it: the window
// tells the refusal and the receipt stays shown (the removal used to be stored, or end in
// an error under the caption).
TEST_F(ReceiptFormTest, ARemovalUnderAReturnThatPaidBackIsToldAndNothingGoes) {
    TERVIAN_REQUIRE_ENGINE();
    // Stored by the save function and not through the window, then found like any other receipt.
    // It pays the whole 110.00 that the fixture leaves open on bill 1.
    PharmaReceipt r = cashReceipt({{1, "110.00"}});
    Save_NewReceipt(r);
    // A second return of 50, all of it refunded. The refund came out of the 110.00 received, so
    // without the receipt the bill would have money paid back that was never taken in.
    db().exec("INSERT INTO Phtr_SalesReturnMaster (Companycode, Yearcode, Returnno, Salescode, SalesRefYearCode, "
              "Returnvalue, Refundvalue, Activeflag, Remarks) VALUES (1, 24, 2, 1, 24, 50, 50, 1, '')");
    findReceipt(r.receiptNo);
    messages.clear();
    driver->click("btnDelete");
    // The delete is confirmed first and then refused with the amount paid back. Receipt, amount on
    // the bill and edit mode are checked afterwards to show that the refusal changed nothing.
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to delete", SaleTexts::paidBack(pharma::testing::rupees("50.00"))}));
    EXPECT_EQ(receipts(), 1);
    EXPECT_EQ(dueReceived(1), "110.00");
    EXPECT_EQ(form->receiptMode(), "Edit");
}

}  // namespace
