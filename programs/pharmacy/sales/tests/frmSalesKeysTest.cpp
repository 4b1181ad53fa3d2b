// The sales bill window's keys and amount boxes, driven by the control names: Insert and
// End in the grid, the way from the discount through the tender to Save, the boxes that
// take only an amount, and a tender that is no amount refused in the window.
#include "programs/pharmacy/sales/tests/SalesFormFixture.h"

#include "kit/forms/EntryGrid.h"
#include "platform/db/TypedAmount.h"
#include "testing/TestMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using Answer = ui::Messages::Answer;

namespace {

class frmSalesKeysTest : public pharma::testing::SalesFormTest {
protected:
    // Opens the window and puts three units of a 10.00 batch on the bill.
    void billOfThirty(bool discounts = false) {
        runtime::loginContext().DiscountAllowed = discounts;
        batch(Paracetamol, "P1", 50, "10.00");
        open();
        sellThrough("par", "3");
        ASSERT_EQ(grid().filledRowCount(), 1);
    }
    ui::EntryGrid& grid() { return driver->find<ui::EntryGrid>("Spr_SBill"); }
    void focusGrid() {
        grid().setFocus();
        grid().setCurrentCell(0, 1);
        QApplication::processEvents();
    }
    QString focused() { return driver->focused()->objectName(); }
    // Saves with F10, answering the saved notice and No to printing.
    void save() {
        messages.answer(Answer::Ok);
        messages.answer(Answer::No);
        driver->press(Qt::Key_F10);
    }
};

TEST_F(frmSalesKeysTest, InsertInTheGridGoesToTheDrugNameAndTheBillSaves) {
    TERVIAN_REQUIRE_ENGINE();
    billOfThirty();
    focusGrid();
    driver->press(Qt::Key_Insert);
    EXPECT_EQ(focused(), "txtItemName");
    EXPECT_EQ(grid().rowCount(), grid().filledRowCount()) << "no blank line";
    driver->type("Txt_Pat_Name", "WALK IN");
    save();
    EXPECT_EQ(messages.texts().value(0), "Record Saved ");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_SalesDtl"), 1);
}

// End in the grid: a discount of Rs. 0, then the discount, the tender or the patient.
TEST_F(frmSalesKeysTest, EndInTheGridGoesOnByTheDiscountOptionAndTheBillType) {
    TERVIAN_REQUIRE_ENGINE();
    const struct {
        bool discounts;
        const char* billType;
        const char* goesTo;
    } cases[] = {{true, "Cash", "Txt_Dis_Per"}, {false, "Cash", "Txt_Ten_Amt"}, {false, "Credit", "Txt_Pat_Name"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goesTo);
        db().exec("DELETE FROM Phtr_Stock");
        billOfThirty(c.discounts);
        driver->find<QComboBox>("cboType").setCurrentText(c.billType);
        driver->find<QComboBox>("Cbo_Dis").setCurrentText("%");
        focusGrid();
        driver->press(Qt::Key_End);
        EXPECT_EQ(focused(), c.goesTo);
        EXPECT_EQ(driver->text("Cbo_Dis"), "Rs.");
        EXPECT_EQ(driver->text("Txt_Dis"), "0");
        EXPECT_EQ(driver->text("Txt_Net"), "30.00");
        driver.reset();
        form.reset();
    }
}

// Cbo_Dis, Enter (the discount emptied), the discount worked at each key, Enter to the
// tender, Enter to Save, Enter saves; the tab order ends at Save too.
TEST_F(frmSalesKeysTest, TheDiscountAndTenderLeadToSave) {
    TERVIAN_REQUIRE_ENGINE();
    billOfThirty(true);
    driver->find<QComboBox>("Cbo_Dis").setCurrentText("Rs.");
    driver->type("Txt_Dis_Per", "7");
    driver->focus("Cbo_Dis");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(focused(), "Txt_Dis_Per");
    EXPECT_EQ(driver->text("Txt_Dis_Per"), "");
    QTest::keyClicks(driver->focused(), "1a2-b");
    EXPECT_EQ(driver->text("Txt_Dis_Per"), "12") << "digits and the point only";
    EXPECT_EQ(driver->text("Txt_Dis"), "12") << "worked at the key, before leaving";
    EXPECT_EQ(driver->text("Txt_Net"), "18.00");
    QTest::keyClick(driver->focused(), Qt::Key_0);  // 120: the whole total and more
    EXPECT_EQ(driver->text("Txt_Dis_Per"), "") << "a discount beyond the total is wiped at its key";
    EXPECT_EQ(driver->text("Txt_Net"), "30.00");
    QTest::keyClicks(driver->focused(), "5");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(focused(), "Txt_Ten_Amt");
    driver->type("Txt_Ten_Amt", "2x0");
    EXPECT_EQ(driver->text("Txt_Ten_Amt"), "20");
    QTest::keyClick(driver->focused(), Qt::Key_Tab);
    EXPECT_EQ(focused(), "btnSave") << "the tab order ends at Save";
    driver->focus("Txt_Ten_Amt");
    driver->press(Qt::Key_Return);
    EXPECT_EQ(focused(), "btnSave");
    driver->type("Txt_Pat_Name", "RAVI");
    driver->focus("btnSave");
    messages.answer(Answer::Ok);
    messages.answer(Answer::No);
    driver->press(Qt::Key_Return);
    EXPECT_EQ(messages.texts().value(0), "Record Saved ");
    QSqlQuery row = db().exec("SELECT NetAmt, AmountReceived, DicountAmount FROM Phtr_Sales");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(db::Money::fromVariant(row.value(0)).toString(), "25.00");
    EXPECT_EQ(db::Money::fromVariant(row.value(1)).toString(), "20.00");
    EXPECT_EQ(db::Money::fromVariant(row.value(2)).toString(), "5.00");
}

// A tender that is no amount, beyond the range or empty is told and nothing is stored;
// a minus cannot be typed. Each used to be read as 0 (the bill saved wholly due) or,
// negative, saved with cash paid out.
TEST_F(frmSalesKeysTest, ATenderThatIsNoAmountIsRefusedInTheWindow) {
    TERVIAN_REQUIRE_ENGINE();
    billOfThirty();
    driver->type("Txt_Pat_Name", "WALK IN");
    const struct {
        const char* typed;
        const char* shown;
        QString refusal;
    } cases[] = {
        {"99999999999999.99", "99999999999999.99", "The total is too large: at most 9999999999999.99 can be stored"},
        {"1.2.3", "1.2.3", db::notAnAmountMessage()},
        {".", ".", db::notAnAmountMessage()},
        {"NaN", "", "Type the amount: the box is empty (type 0 for none)"},
        {"9e16", "916", {}},
        {"-50", "50", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        messages.clear();
        driver->type("Txt_Ten_Amt", c.typed);
        EXPECT_EQ(driver->text("Txt_Ten_Amt"), c.shown);
        if (c.refusal.isEmpty())
            continue;
        driver->focus("Txt_Pat_Name");
        EXPECT_EQ(driver->text("Txt_Ten_Amt"), c.shown) << "kept as typed, never read as 0";
        driver->press(Qt::Key_F10);
        EXPECT_EQ(messages.texts(), QStringList{c.refusal});
        EXPECT_EQ(focused(), "Txt_Ten_Amt");
        EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales"), 0);
    }
    save();
    EXPECT_EQ(messages.texts().value(0), "Record Saved ");
    QSqlQuery row = db().exec("SELECT AmountReceived, DueAmt FROM Phtr_Sales");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(db::Money::fromVariant(row.value(0)).toString(), "30.00") << "50 tendered on 30";
    EXPECT_EQ(db::Money::fromVariant(row.value(1)).toString(), "0.00");
}

// The expired batch is told with the critical icon; the net amount is bold and blue;
// the figures right-aligned; the active line is marked while the grid has the focus.
TEST_F(frmSalesKeysTest, TheWindowShowsItsAmountsAndActiveLine) {
    TERVIAN_REQUIRE_ENGINE();
    billOfThirty();
    const auto& net = driver->find<QLineEdit>("Txt_Net");
    EXPECT_TRUE(net.font().bold());
    EXPECT_EQ(net.palette().color(QPalette::Text), QColor(Qt::blue));
    for (const char* amount : {"Txt_Total", "Txt_Dis_Per", "Txt_Net", "Txt_Ten_Amt", "Txt_Recd_Amt", "Txt_Due"})
        EXPECT_TRUE(driver->find<QLineEdit>(amount).alignment() & Qt::AlignRight) << amount;
    focusGrid();
    EXPECT_EQ(grid().item(0, 2)->background().color(), QColor(255, 255, 128));
    driver->focus("txtItemName");
    EXPECT_EQ(grid().item(0, 2)->background().color(), QColor(Qt::white));

    batch(Paracetamol, "OLD", 5, "10.00", QDate::currentDate().addYears(-1));
    driver->type("txtItemName", "par");
    driver->press(Qt::Key_Return);
    driver->press(Qt::Key_Return);
    driver->type("txtQty", "1");
    driver->press(Qt::Key_Return);
    messages.clear();
    driver->press(Qt::Key_Return);  // OLD, the earliest expiry, listed first
    ASSERT_EQ(messages.texts(), QStringList{"ItemExpired"});
    EXPECT_EQ(messages.last().icon, ui::Messages::Icon::Critical);
}

}  // namespace

namespace {

// Tab from the discount goes to the tender of a cash bill; a credit bill takes none, so
// Tab passes the tender by (a click still reaches it).
TEST_F(frmSalesKeysTest, TabFromTheDiscountPassesTheTenderOfACreditBill) {
    TERVIAN_REQUIRE_ENGINE();
    billOfThirty(true);
    for (const auto& [billType, goesTo] : {std::pair{"Cash", "Txt_Ten_Amt"}, std::pair{"Credit", "btnSave"},
                                           std::pair{"Cash", "Txt_Ten_Amt"}}) {
        SCOPED_TRACE(billType);
        driver->find<QComboBox>("cboType").setCurrentText(billType);
        driver->focus("Txt_Dis_Per");
        QTest::keyClick(driver->focused(), Qt::Key_Tab);
        EXPECT_EQ(focused(), goesTo);
    }
    EXPECT_EQ(driver->find<QLineEdit>("Txt_Ten_Amt").focusPolicy(), Qt::StrongFocus);
}

}  // namespace
