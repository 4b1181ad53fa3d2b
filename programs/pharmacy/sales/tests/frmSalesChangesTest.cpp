// The sales window's choices and answers around a change: a drug chosen by double-click,
// a quantity typed before any drug, a "%" bill whose line is changed, the questions and
// titles of an update and a delete, and a save refused under a batch lowered meanwhile.
#include "programs/pharmacy/sales/tests/SalesFormFixture.h"

#include "kit/forms/EntryGrid.h"
#include "runtime/Errors.h"
#include "testing/TestMain.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using Answer = ui::Messages::Answer;
using Icon = ui::Messages::Icon;
using db::Money;

namespace {

class frmSalesChangesTest : public pharma::testing::SalesFormTest {
protected:
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("Spr_SBill"); }
    QStringList texts() {
        QStringList shown;
        for (const auto& m : messages.shown())
            shown << m.text + "|" + m.title;
        return shown;
    }
    int deleteActions() {
        return count("SELECT COUNT(*) FROM USERACTIONS WHERE FormName = 'frmSales' AND UserAction = 4");
    }
};

// A double-click on a drug did nothing, and the quantity typed then was read against no
// drug: "No Stock / Stock Expired " with 100 in stock.
TEST_F(frmSalesChangesTest, ADoubleClickChoosesTheDrugAndAQuantityWaitsForOne) {
    TERVIAN_REQUIRE_ENGINE();
    batch(Paracetamol, "P1", 100);
    open();
    driver->type("txtQty", "5");
    driver->press(Qt::Key_Return);
    EXPECT_TRUE(messages.shown().empty()) << texts().join(";").toStdString();
    EXPECT_EQ(driver->focused()->objectName(), "txtItemName");
    EXPECT_EQ(count("SELECT COUNT(*) FROM tmp_stock"), 0);

    driver->type("txtItemName", "par");
    auto& drugs = driver->find<QTreeWidget>("lstDrugs");
    ASSERT_GT(drugs.topLevelItemCount(), 0);
    emit drugs.itemDoubleClicked(drugs.topLevelItem(0), 0);
    EXPECT_EQ(driver->text("txtItemName"), "PARACETAMOL 500");
    EXPECT_EQ(driver->focused()->objectName(), "txtQty");
    driver->type("txtQty", "5");
    driver->press(Qt::Key_Return);
    driver->press(Qt::Key_Return);
    EXPECT_TRUE(messages.shown().empty()) << texts().join(";").toStdString();
    ASSERT_EQ(grid().filledRowCount(), 1);
    EXPECT_EQ(grid().text(0, 3), "5");
}

// A "%" bill whose line is changed: the percentage is emptied with the line, and the
// amounts used to stay blank so that F10 said "Difference in tendered amt and total amt ".
TEST_F(frmSalesChangesTest, AChangedLineOfAPercentBillIsWorkedOutWithoutTheDiscount) {
    TERVIAN_REQUIRE_ENGINE();
    runtime::loginContext().DiscountAllowed = true;
    const qint32 a = batch(Paracetamol, "P1", 50, "20.00");
    PharmaSale bill = cashBill({line(a, 10)});  // 200.00
    bill.disType = "%";
    bill.disPrcnt = pharma::testing::rupees("10");
    bill.discountAmount = pharma::testing::rupees("20");
    bill.netAmt = bill.amountReceived = pharma::testing::rupees("180");
    Save_NewSale(bill, 0);
    open();
    form->showSale(1, 24);
    grid().setFocus();
    grid().setCurrentCell(0, 1);
    driver->press(Qt::Key_F5);
    driver->type("txtQty", "5");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(texts(), QStringList{"Give valid Discount|Sales"});
    EXPECT_EQ(driver->focused()->objectName(), "Txt_Dis_Per");
    EXPECT_EQ(driver->text("Txt_Total"), "100.00");
    EXPECT_EQ(driver->text("Txt_Net"), "100.00");
    EXPECT_EQ(driver->text("Txt_Ten_Amt"), "100.00");
    EXPECT_EQ(driver->text("Txt_Recd_Amt"), "100.00");
    EXPECT_EQ(driver->text("Txt_Due"), "0.00");

    // Saved without the discount; the update asks to print as a new bill does.
    messages.clear();
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver->press(Qt::Key_F10);
    EXPECT_EQ(texts(), (QStringList{"Record Saved |Sales", " Do You Want to Print|Sales"}));
    QSqlQuery row = db().exec("SELECT NetAmt, AmountReceived, DicountAmount FROM Phtr_Sales");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(Money::fromVariant(row.value(0)).toString(), "100.00");
    EXPECT_EQ(Money::fromVariant(row.value(1)).toString(), "100.00");
    EXPECT_EQ(Money::fromVariant(row.value(2)).toString(), "0.00");
    EXPECT_EQ(stock(a), 45);
}

TEST_F(frmSalesChangesTest, ADeleteIsToldUnderTheWindowsTitleAndRecordedAsItsRoutineDoes) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 a = batch(Paracetamol, "P1", 10);
    PharmaSale bill = cashBill({line(a, 4)});
    Save_NewSale(bill, 0);
    open();
    form->showSale(1, 24);
    messages.clear();
    messages.answer(Answer::No);
    driver->click("btnDelete");
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text, "Deletion Ignored");
    EXPECT_EQ(messages.shown()[1].title, "Sales");
    EXPECT_EQ(messages.shown()[1].icon, Icon::Information);
    EXPECT_EQ(deleteActions(), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales"), 1);

    form->showSale(1, 24);
    messages.clear();
    messages.answer(Answer::Yes);
    driver->click("btnDelete");
    ASSERT_EQ(messages.shown().size(), 2u);
    EXPECT_EQ(messages.shown()[1].text, "Record Deleted ");
    EXPECT_EQ(messages.shown()[1].title, "Sales");
    EXPECT_EQ(deleteActions(), 4);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales"), 0);
}

// A batch lowered under the bill's hold was refused rightly but told as "UnHandled Error
// Occured".
TEST_F(frmSalesChangesTest, ABatchLoweredUnderTheHoldIsToldAsARefusal) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 a = batch(Paracetamol, "P1", 10);
    open();
    sellThrough("par", "3");
    ASSERT_EQ(grid().filledRowCount(), 1);
    db().exec("UPDATE Phtr_Stock SET Qty = 2 WHERE StockCode = ?", {a});
    driver->type("Txt_Pat_Name", "RAVI");
    messages.clear();
    driver->press(Qt::Key_F10);
    EXPECT_EQ(texts(), QStringList{"Only 2 of PARACETAMOL 500 batch P1 left in stock|Sales"});
    EXPECT_EQ(messages.last().icon, Icon::Information);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);
    EXPECT_EQ(grid().filledRowCount(), 1) << "the entry stays";
}

// A line, a sum or a quantity beyond what can be stored is refused and nothing written.
TEST_F(frmSalesChangesTest, ASaleBeyondTheRangesIsRefused) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 a = batch(Paracetamol, "P1", 10);
    const auto refusalOf = [](PharmaSale sale) {
        try {
            Save_NewSale(sale, 0);
        } catch (const db::SaveRefused& e) {
            return e.text();
        }
        return QString();
    };
    PharmaSale dear = cashBill({line(a, 1)});
    dear.lines[0].mrp = Money::fromPaise(Money::MaxPaise);
    dear.lines[0].qty = 2;
    EXPECT_EQ(refusalOf(dear), QStringLiteral("Line 1: ") + Money::totalTooLargeMessage()) << "the line";
    SaleLine half = line(a, 1);
    half.mrp = half.amount = Money::fromPaise(Money::MaxPaise / 2 + 1);
    EXPECT_EQ(refusalOf(cashBill({half, half})), Money::totalTooLargeMessage()) << "the sum of the lines";
    PharmaSale many = cashBill({line(a, 1)});
    many.lines[0].qty = MaxUnits + 1;
    EXPECT_EQ(refusalOf(many), QStringLiteral("Line 1: ") + unitsTooLargeMessage());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales") + count("SELECT COUNT(*) FROM Acc_Voucher"), 0);
    EXPECT_EQ(stock(a), 10);
}

}  // namespace
