// The return against a bill driven by its controls: the bill picked in the bill search,
// the quantities typed or returned in full, the limits, and a return opened again to
// change or delete it; the bill search for its two callers.
#include "programs/pharmacy/returns/tests/ReturnFixture.h"

#include "kit/forms/EntryGrid.h"
#include "programs/pharmacy/returns/frmSalesReturn.h"
#include "programs/pharmacy/returns/frmSearchSR.h"
#include "testing/FormDriver.h"
#include "testing/SearchWizard.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using tervian::testing::FormDriver;
using Column = frmSalesReturn::Column;

namespace {

// Works on bill 1, which sold 5 of batch P1 at 10.00 and 2 of batch C1 at 40.00, with 15 and 8
// units left in stock. The helpers answer the windows the form opens: a handler is set first, then
// the button is clicked, since the click does not return before the window has closed.
class frmSalesReturnTest : public pharma::testing::ReturnFormTest<frmSalesReturn> {
protected:
    ui::EntryGrid& grid() { return ReturnFormTest::grid("spDetails"); }

    // The bill search picks the bill of that number (the first row when 0); the rows it
    // listed, "number/year due", go into listed.
    void pickBill(qint32 billNo, QStringList* listed = nullptr) {
        // The number is captured by value because the handler runs after this method has returned.
        // The list is held by pointer and has to live as long as the handler is set.
        modals.setHandler([billNo, listed](QDialog& window) {
            // Any other window is closed unanswered, so an unexpected one cannot be taken for the
            // bill search.
            if (window.objectName() != frmSearchSR::FormName)
                return int(QDialog::Rejected);
            FormDriver dialog(window);
            auto& list = dialog.find<QTreeWidget>("lvwDetails");
            for (int i = 0; i < list.topLevelItemCount(); ++i) {
                const QTreeWidgetItem* row = list.topLevelItem(i);
                if (listed)
                    *listed << row->text(0) + "/" + row->text(6) + " " + row->text(5);
                // Only the number is compared, not the year, and the loop runs on: of two bills
                // with the same number the later row is picked. A number that matches no row
                // leaves the selection alone.
                if (row->text(0) == QString::number(billNo))
                    list.setCurrentItem(list.topLevelItem(i));
            }
            list.setFocus();
            dialog.press(Qt::Key_Return);
            return window.result();
        });
    }
    void newReturnOf(qint32 billNo) {
        pickBill(billNo);
        driver->click("btnNew");
        // The handler is taken away again, or it would also answer the search that opens by itself
        // after a save.
        modals.setHandler({});
    }
    void openReturn(qint32 returnNo) {
        modals.setHandler(tervian::testing::wizardPicking(QString::number(returnNo)));
        driver->click("btnSearch");
        modals.setHandler({});
    }
    void enterQty(int row, const QString& qty) {
        // The keys go to whatever has the focus, so the move to the cell has to be worked off
        // before typing. Return then commits the quantity, and the events after it let the amounts
        // follow.
        grid().moveTo(row, Column::RetQty);
        QApplication::processEvents();
        QTest::keyClicks(driver->focused(), qty);
        driver->press(Qt::Key_Return);
        QApplication::processEvents();
    }
    QString column(int c) { return pharma::testing::columnText(grid(), c); }

};

TEST_F(frmSalesReturnTest, NewPicksTheBillAndTheSaveStoresTheTypedQuantities) {
    TERVIAN_REQUIRE_ENGINE();
    driver->press(Qt::Key_F10);  // no mode yet: Save starts a new return
    EXPECT_EQ(modals.shown(), QStringList{frmSearchSR::FormName});
    EXPECT_EQ(driver->text("txtReturnno"), "1");
    // The search left without a pick: told that no bill is picked, nothing stored.
    EXPECT_EQ(messages.texts(), QStringList{frmSalesReturn::NoBillPicked});
    // The number 1 shown is only proposed; no row is stored for it.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Phtr_SalesReturnMaster").toInt(), 0);
    messages.clear();

    newReturnOf(1);
    EXPECT_EQ(driver->text("txtBillNo"), "1");
    // 5 at 10.00 and 2 at 40.00.
    EXPECT_EQ(driver->text("txtBillAmount"), "130.00");
    EXPECT_EQ(driver->find<QLabel>("lblBillType").text(), "Cash Bill ");
    EXPECT_EQ(column(Column::DrugName), "PARACETAMOL 500,COUGH SYRUP");
    EXPECT_EQ(column(Column::Qty), "5,2");
    EXPECT_EQ(column(Column::ARQty), "0,0");
    enterQty(0, "2.5");  // whole units, halves to even
    // 2 at 10.00; the line not touched shows a plain 0.
    EXPECT_EQ(column(Column::RetAmt), "20.00,0");
    EXPECT_EQ(driver->text("txtReturnAmt"), "20.00");
    EXPECT_EQ(driver->find<QLabel>("lblReturnValueRs").text(), "Rs. 20.00");
    driver->type("txtRemarks", "it's broken");

    driver->press(Qt::Key_F10);
    // The save goes straight on to the next return and its search, so other messages may stand
    // beside this one.
    EXPECT_TRUE(messages.saw("Data Saved Successfully"));
    std::optional<SalesReturn> saved = Load_Return(1, 24);
    ASSERT_TRUE(saved);
    // The syrup was left at 0, and a line without a quantity is not stored.
    ASSERT_EQ(saved->lines.size(), 1u);
    EXPECT_EQ(saved->lines[0].returnQty, 2);
    EXPECT_EQ(saved->returnValue.toString(), "20.00");
    // The apostrophe is stored as a backtick, so the remark does not read back exactly as typed.
    EXPECT_EQ(saved->remarks, "it`s broken");
    EXPECT_EQ(stock(p1), 17);
    // One search for the first F10, one for New and one opened by the save.
    EXPECT_EQ(modals.shown().size(), 3) << "the next return opens the bill search again";
    EXPECT_EQ(driver->text("txtReturnno"), "2");
}

TEST_F(frmSalesReturnTest, ReturnAllFillsEachBalanceAndUntickingEmptiesThem) {
    TERVIAN_REQUIRE_ENGINE();
    // The quantities go by the lines of the bill, so this takes 1 of the first drug and none of
    // the second.
    SalesReturn earlier = againstBill({1});
    Save_NewReturn(earlier);
    newReturnOf(1);
    EXPECT_EQ(column(Column::ARQty), "1,0");
    driver->click("chkReturnall");
    // Each line gets what was sold less what came back earlier, 5 - 1 and 2 - 0, worth 40.00 and
    // 80.00.
    EXPECT_EQ(column(Column::RetQty), "4,2");
    EXPECT_EQ(driver->text("txtReturnAmt"), "120.00");
    driver->click("chkReturnall");
    EXPECT_EQ(column(Column::RetQty), "0,0");
    EXPECT_EQ(driver->text("txtReturnAmt"), "0.00");

    // A bill returned whole by typing ticks the box.
    Delete_Return(earlier.returnNo, 24);
    newReturnOf(1);
    enterQty(0, "5");
    enterQty(1, "2");
    // The box is ticked once both lines have reached their balance.
    EXPECT_TRUE(driver->find<QCheckBox>("chkReturnall").isChecked());
    EXPECT_EQ(column(Column::RetQty), "5,2") << "ticked by the form, the quantities stay";
}

TEST_F(frmSalesReturnTest, ALineTakesNoMoreThanItsBalance) {
    TERVIAN_REQUIRE_ENGINE();
    // 3 of the 5 sold have come back already, which leaves a balance of 2 on the first line; the
    // second still has its 2.
    SalesReturn earlier = againstBill({3});
    Save_NewReturn(earlier);
    struct Case {
        const char* name;
        int row;
        QString qty;
        QString told;
    };
    for (const Case& c : {Case{"one above the balance of 2", 0, "3", "Returned qty should less than or equal to sold qty"},
                          Case{"the balance", 0, "2", ""},
                          Case{"more than sold", 1, "3", "Returned qty should less than or equal to sold qty"}}) {
        SCOPED_TRACE(c.name);
        // The bill is loaded afresh for each case, so no quantity of the case before is left in
        // the grid.
        newReturnOf(1);
        messages.clear();
        enterQty(c.row, c.qty);
        EXPECT_EQ(messages.texts(), c.told.isEmpty() ? QStringList{} : QStringList{c.told});
        if (!c.told.isEmpty()) {
            EXPECT_EQ(grid().currentRow(), c.row) << "the cell stays";
            EXPECT_EQ(grid().text(c.row, Column::RetAmt), "0") << "its amount unchanged";
            messages.clear();
            // The limit is checked a second time at the save, with a text of its own, so a refused
            // quantity left in the cell is not stored.
            driver->press(Qt::Key_F10);
            EXPECT_EQ(messages.texts(), QStringList{ReturnTexts::OverBalance});
        }
    }
    // Only the earlier return exists: the quantity equal to the balance was accepted in its cell
    // but never saved.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_SalesReturnMaster"), 1);

    newReturnOf(0);  // the search closed on nothing
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{ReturnTexts::ZeroValue});

    // Opened again, the return's own 3 do not count against it: 5 passes, 6 does not.
    openReturn(earlier.returnNo);
    EXPECT_EQ(form->mode(), "C");
    // Only the line that the return holds is shown, not both lines of the bill.
    EXPECT_EQ(column(Column::RetQty), "3");
    EXPECT_EQ(column(Column::ARQty), "0");
    enterQty(0, "5");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to update", "Data Updated Successfully"}));
    // The return is changed in place: its quantity goes from 3 to 5 under the same number.
    EXPECT_EQ(Load_Return(earlier.returnNo, 24)->lines[0].returnQty, 5);
    // The batch stood at 18 with the first 3 and gains just the 2 more. Adding the new 5 on top
    // would give 23.
    EXPECT_EQ(stock(p1), 20);
    openReturn(earlier.returnNo);
    enterQty(0, "6");
    EXPECT_TRUE(messages.saw("Returned qty should less than or equal to sold qty"));
}

TEST_F(frmSalesReturnTest, DeleteAsksAndPutsTheStockBack) {
    TERVIAN_REQUIRE_ENGINE();
    SalesReturn r = againstBill({2, 1});
    Save_NewReturn(r);
    EXPECT_EQ(stock(p1), 17);
    EXPECT_FALSE(driver->find<QPushButton>("btnDelete").isEnabled()) << "no return shown";

    openReturn(r.returnNo);
    // The No serves the next question only; the second Delete further down is confirmed without a
    // new answer.
    messages.answer(ui::Messages::Answer::No);
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to delete This Sales Return", "Deletion Igonered"}));
    // No is the preset answer, so confirming by habit deletes nothing.
    EXPECT_EQ(messages.shown().front().defaultAnswer, ui::Messages::Answer::No);
    // After the refusal the form has left the return, which is why it is opened again before the
    // second try.
    EXPECT_EQ(form->mode(), "A");

    openReturn(r.returnNo);
    messages.clear();
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to delete This Sales Return", "Deleted successfully"}));
    EXPECT_FALSE(Load_Return(r.returnNo, 24));
    EXPECT_EQ(stock(p1), 15);
    EXPECT_EQ(stock(c1), 8);
}

// The units of a return sold again meanwhile: its removal used to be told as "UnHandled
// Error Occured".
TEST_F(frmSalesReturnTest, ARemovalTheStockNoLongerAllowsIsToldAsARefusal) {
    TERVIAN_REQUIRE_ENGINE();
    // Returns both syrups and no tablets, which brings C1 to 10.
    SalesReturn r = againstBill({0, 2});
    Save_NewReturn(r);
    // Taking the return back needs 2 units out of the batch, and only 1 is there.
    db().exec("UPDATE Phtr_Stock SET Qty = 1 WHERE StockCode = ?", {c1});
    openReturn(r.returnNo);
    messages.clear();
    driver->click("btnDelete");
    EXPECT_EQ(messages.texts(), (QStringList{"Do you want to delete This Sales Return",
                                             "Only 1 of COUGH SYRUP batch C1 left in stock"}));
    // Told as information, and nothing goes into ERRENTRY: a refusal by the stock is an expected
    // outcome, not an error.
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Information);
    // The refusal leaves both sides as they were, the return still stored and the stock still at
    // 1.
    EXPECT_TRUE(Load_Return(r.returnNo, 24));
    EXPECT_EQ(stock(c1), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
}

// The bill shown was removed at another counter and its number taken by the bill of
// another patient: the return used to be saved onto that bill. It is refused, and told.
TEST_F(frmSalesReturnTest, ABillRemovedWhileShownIsToldAndNothingIsSaved) {
    TERVIAN_REQUIRE_ENGINE();
    newReturnOf(1);
    enterQty(0, "2");
    // Removing the bill puts its units back, P1 from 15 to 20, and frees its number while the form
    // still shows it.
    ASSERT_TRUE(Delete_Sale(1, 24));
    // The same drugs in the same quantities, so only the patient tells the two bills apart;
    // matching by number or by lines would accept the wrong one.
    PharmaSale taker = cashBill({line(p1, 5), line(c1, 2)});
    taker.patientName = "SOMEONE ELSE";
    Save_NewSale(taker, 0);
    // The test means something only if the new bill really has taken number 1, so it stops here
    // otherwise.
    ASSERT_EQ(taker.salesCode, 1);
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(messages.texts(), QStringList{ReturnTexts::BillGone});
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_SalesReturnMaster"), 0);
    EXPECT_EQ(stock(p1), 15) << "20, less the new bill's 5";
}

// Builds the search directly with a caller's name instead of reaching it through the form. The
// rows are read without the window being shown, as they are listed on construction. Deriving from
// the other fixture brings its data and helpers, not its tests.
class frmSearchSRTest : public frmSalesReturnTest {
protected:
    QStringList listedFor(const QString& caller) {
        frmSearchSR search(caller);
        QStringList rows;
        auto& list = *search.findChild<QTreeWidget*>("lvwDetails");
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            rows << list.topLevelItem(i)->text(0) + "/" + list.topLevelItem(i)->text(6) + " " +
                        list.topLevelItem(i)->text(5);
        return rows;
    }
};

TEST_F(frmSearchSRTest, EachCallerSeesItsBillsAndTheFiltersNarrowThem) {
    TERVIAN_REQUIRE_ENGINE();
    // Bill 2 owes 60, of which 60 came back; bill 3 of an admission with its final bill
    // owes 40; bill 4 owes 50 with 10 returned; bill 1 of year 23 owes nothing.
    db().exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, IPno, PatientName, NetAmt, DueAmt, "
              "DueReceived, Active, Billdate, SalesType) VALUES "
              "(1, 24, 2, 'General', '', 'ÉLISE', 60, 60, 0, 1, ?, 'Credit'), "
              "(1, 24, 3, 'IP', ?, 'ASHA', 40, 40, 0, 1, ?, 'Credit'), "
              "(1, 24, 4, 'OP', '', 'RAVI', 50, 50, 0, 1, ?, 'Credit'), "
              "(1, 23, 1, 'General', '', 'OLD', 10, 0, 0, 1, ?, 'Cash')",
              {QDateTime({2024, 6, 1}, {9, 0}), ipNo, QDateTime({2024, 6, 2}, {9, 0}), QDateTime({2024, 6, 2}, {10, 0}),
               QDateTime({2023, 6, 1}, {9, 0})});
    // Bill 2 has come back in full, 60 of 60, and bill 4 in part, 10 of 50.
    db().exec("INSERT INTO Phtr_SalesReturnMaster (Companycode, Yearcode, Returnno, Salescode, SalesRefYearCode, "
              "Returnvalue, Activeflag, Remarks) VALUES (1, 24, 1, 2, 24, 60, 1, ''), (1, 24, 2, 4, 24, 10, 1, '')");
    // The final bill of the admission is what keeps bill 3 out of the receipt's list, although 40
    // is still due on it.
    db().exec("INSERT INTO IP_FinalBill (Companycode, Yearcode, Billno, IPno, Activeflag) VALUES (1, 24, 1, ?, 1)", {ipNo});

    // A return may be made against any of the bills, paid or not. The due is shown without taking
    // off what came back, and the newer year stands first.
    EXPECT_EQ(listedFor(frmSearchSR::SalesReturnCaller),
              (QStringList{"1/24 0.00", "2/24 60.00", "3/24 40.00", "4/24 50.00", "1/23 0.00"}));
    // For a receipt the returned value is taken off: bill 4 shows 50 - 10 = 40, bill 2 comes to 0
    // and drops out, and both bills numbered 1 owe nothing.
    EXPECT_EQ(listedFor(frmSearchSR::ReceiptCaller), QStringList{"4/24 40.00"});
    EXPECT_TRUE(listedFor("receipt").isEmpty()) << "the caller is compared exactly";

    frmSearchSR search(frmSearchSR::SalesReturnCaller);
    FormDriver dialog(search);
    auto& list = dialog.find<QTreeWidget>("lvwDetails");
    const auto shown = [&] {
        QStringList rows;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            rows << list.topLevelItem(i)->text(0) + "/" + list.topLevelItem(i)->text(6);
        return rows;
    };
    // The number is a starting point, not a match: 3 lists bill 3 and those after it.
    dialog.type("txtBillNo", "3");
    EXPECT_EQ(shown(), (QStringList{"3/24", "4/24"}));
    dialog.find<QLineEdit>("txtPatientName").setText("éli");
    // Bill 2 appears although the number filter stood at 3, so the name is searched on its own and
    // not within the rows already narrowed.
    EXPECT_EQ(shown(), QStringList{"2/24"}) << "accented names found in any case";
    dialog.type("txtPatientName", "");
    // Emptying the name brings back all five bills.
    EXPECT_EQ(shown().size(), 5);
    dialog.find<QDateEdit>("dtpBilldate").setDate({2024, 6, 2});
    // Only the day counts, not the time: the two bills are of 9 and 10 o'clock.
    EXPECT_EQ(shown(), (QStringList{"3/24", "4/24"}));
    // The second of the two rows left, bill 4.
    list.setCurrentItem(list.topLevelItem(1));
    list.setFocus();
    dialog.press(Qt::Key_Return);
    EXPECT_TRUE(search.picked());
    EXPECT_EQ(search.billNo(), 4);
    // The year goes back with the number, since 1/24 and 1/23 show that a number alone does not
    // name a bill.
    EXPECT_EQ(search.yearCode(), 24);
}

}  // namespace
