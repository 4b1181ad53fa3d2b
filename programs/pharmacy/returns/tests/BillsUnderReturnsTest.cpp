// A sales bill and the returns that depend on it: a bill changed below what was returned
// or received on it is refused, a return that pays money back posts its voucher (and a
// change or removal follows it), one that lowers an unpaid due posts nothing, and a
// return on a stay whose final bill is being made waits for it and is refused.
#include "programs/pharmacy/returns/tests/ReturnFixture.h"
#include "programs/pharmacy/sales/tests/SalesFormFixture.h"

#include "shared/accounts/StayAccount.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/sales/frmSales.h"
#include "platform/db/DbError.h"
#include "platform/ui/FormRegistry.h"
#include "runtime/Errors.h"
#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using pharma::testing::rupees;
using db::Money;

namespace {

class BillsUnderReturnsTest : public pharma::testing::ReturnTest {
protected:
    // What the bill and its stock stand at: its lines, net and the two batches.
    QString billState() {
        return db().scalar("SELECT COUNT(*) || '/' || SUM(Qty) FROM Phtr_SalesDtl WHERE SalesCode = 1").toString() +
               " " +
               Money::fromVariant(db().scalar("SELECT NetAmt FROM Phtr_Sales WHERE SalesCode = 1")).toString() + " " +
               QString::number(stock(p1)) + "/" + QString::number(stock(c1));
    }
    qint32 returnVoucher(qint32 returnNo) {
        return db().scalar("SELECT Vchno FROM Phtr_SalesReturnMaster WHERE Returnno = ? AND Yearcode = 24", {returnNo})
            .toInt();
    }
    // A paid bill of 2 of P1 on the stay, 1 of them returned: the return.
    SalesReturn returnOnStayBill() {
        PharmaSale stayBill = inPatientBill(p1, 2);
        Save_NewSale(stayBill, 0);
        SalesReturn back = againstBill({1}, stayBill.salesCode);
        Save_NewReturn(back);
        return back;
    }
};

// Used to store the change: the batch then held more units than it ever received, and
// the return view showed a balance below zero.
TEST_F(BillsUnderReturnsTest, AChangeBelowTheReturnedUnitsIsRefusedNamingTheDrug) {
    TERVIAN_REQUIRE_ENGINE();
    SalesReturn back = againstBill({3, 0});
    Save_NewReturn(back);
    const QString before = billState();
    ASSERT_EQ(before, "2/7 130.00 18/8");
    const qint32 p2 = batch(Paracetamol, "P2", 10);
    const QString refused = "3 of PARACETAMOL 500 batch P1 are returned: the bill cannot sell fewer";
    const struct {
        const char* name;
        std::function<void(PharmaSale&)> change;
        QString refusal;
    } cases[] = {
        {"the line lowered below the returned units", [&](PharmaSale& s) { s.lines[0].qty = 2; }, refused},
        {"the returned line removed", [&](PharmaSale& s) { s.lines.erase(s.lines.begin()); }, refused},
        {"the returned line moved to another batch",
         [&](PharmaSale& s) {
             const SaleLine moved = line(p2, 5);
             s.lines[0] = moved;
         },
         refused},
        {"the line lowered to what was returned", [&](PharmaSale& s) { s.lines[0].qty = 3; }, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PharmaSale shown = *Load_Sale(1, 24);
        c.change(shown);
        for (SaleLine& l : shown.lines) {
            l.amount = *lineAmountOf(l.mrp, l.qty);
            l.vatAmount = vatOf(l.amount, l.vat);
        }
        Money total;
        for (const SaleLine& l : shown.lines)
            total += l.amount;
        const SaleAmounts a = *workOutAmounts(total, "Rs.", Money(), true);
        shown.totalAmt = total;
        shown.netAmt = a.net;
        shown.amountReceived = a.received;
        shown.dueAmt = a.due;
        shown.disPrcnt = Money();
        shown.discountAmount = Money();
        EXPECT_EQ(refusalOf([&] { Update_Sale(shown, 0); }), c.refusal);
        if (!c.refusal.isEmpty()) {
            EXPECT_EQ(billState(), before) << "nothing of the change stored";
        }
    }
    EXPECT_EQ(billState(), "2/5 110.00 20/8");
    EXPECT_EQ(stock(p2), 10);
}

// Used to store a credit bill below what was received on it: its balance went negative.
TEST_F(BillsUnderReturnsTest, ACreditBillIsNotChangedBelowWhatWasReceivedAndReturned) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 p3 = batch(Paracetamol, "P3", 20);
    PharmaSale credit = creditBill({line(p3, 10)});  // 100.00
    Save_NewSale(credit, 0);
    db().exec("UPDATE Phtr_Sales SET DueReceived = 80 WHERE SalesCode = ?", {credit.salesCode});
    const auto changedTo = [&](qint64 qty) {
        PharmaSale shown = *Load_Sale(credit.salesCode, 24);
        shown.lines[0].qty = qty;
        shown.lines[0].amount = *lineAmountOf(shown.lines[0].mrp, qty);
        shown.lines[0].vatAmount = vatOf(shown.lines[0].amount, shown.lines[0].vat);
        shown.totalAmt = shown.netAmt = shown.dueAmt = shown.lines[0].amount;
        return refusalOf([&] { Update_Sale(shown, 0); });
    };
    EXPECT_EQ(changedTo(3), "This bill has 80.00 received and 0.00 returned: its net amount cannot be less");
    // A return of 1 (10.00) lowers the due: 80.00 received and 10.00 returned hold it at 90.00.
    SalesReturn back = againstBill({1}, credit.salesCode);
    Save_NewReturn(back);
    EXPECT_EQ(back.vchNo, 0) << "a return within the due pays nothing back";
    EXPECT_EQ(changedTo(8), "This bill has 80.00 received and 10.00 returned: its net amount cannot be less");
    EXPECT_EQ(changedTo(9), "");
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT NetAmt FROM Phtr_Sales WHERE SalesCode = ?", {credit.salesCode}))
                  .toString(),
              "90.00");
}

// Used to post nothing: the cash ledger kept the money that went back over the counter.
TEST_F(BillsUnderReturnsTest, ARefundPostsItsVoucherAndAReturnWithinTheDuePostsNone) {
    TERVIAN_REQUIRE_ENGINE();
    // The paid cash bill: all of a return goes back in cash.
    SalesReturn paid = againstBill({2, 1});
    Save_NewReturn(paid);
    ASSERT_GT(paid.vchNo, 0);
    EXPECT_EQ(voucherLines(paid.vchNo), (QStringList{"37 Dr. 60.00 0.00", "8 Cr. 0.00 60.00"}));
    EXPECT_EQ(db().scalar("SELECT Vchtype FROM Acc_Voucher WHERE VchNo = ?", {paid.vchNo}).toString(), "Sales Return");

    // Changed to 1 of P1: the voucher follows; removed: it goes with the return.
    SalesReturn changed = *Load_Return(paid.returnNo, 24);
    changed.lines = againstBill({1, 0}).lines;
    ASSERT_TRUE(Update_Return(changed));
    EXPECT_EQ(voucherLines(paid.vchNo), (QStringList{"37 Dr. 10.00 0.00", "8 Cr. 0.00 10.00"}));
    ASSERT_TRUE(Delete_Return(paid.returnNo, 24));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher WHERE VchNo = ?", {paid.vchNo}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucherdtl WHERE Vchno = ?", {paid.vchNo}), 0);

    // A credit bill of 100.00 with 30.00 received: a return of 50.00 lowers the 70.00 due
    // and posts nothing; a further 40.00 lowers the last 20.00 and pays 20.00 back.
    const qint32 p3 = batch(Paracetamol, "P3", 20);
    PharmaSale credit = creditBill({line(p3, 10)});
    Save_NewSale(credit, 0);
    db().exec("UPDATE Phtr_Sales SET DueReceived = 30 WHERE SalesCode = ?", {credit.salesCode});
    const qint32 vouchers = count("SELECT COUNT(*) FROM Acc_Voucher");
    SalesReturn first = againstBill({5}, credit.salesCode);
    Save_NewReturn(first);
    EXPECT_EQ(first.vchNo, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher"), vouchers);
    EXPECT_EQ(billStanding(credit.salesCode, 24)->open().toString(), "20.00") << "the due lowered by the return";
    SalesReturn second = againstBill({4}, credit.salesCode);
    Save_NewReturn(second);
    ASSERT_GT(second.vchNo, 0);
    EXPECT_EQ(voucherLines(second.vchNo), (QStringList{"37 Dr. 20.00 0.00", "8 Cr. 0.00 20.00"}));
    EXPECT_EQ(billStanding(credit.salesCode, 24)->open().toString(), "0.00");
    // The first return lowered to 1: the second now lies within the due and its voucher goes.
    SalesReturn lowered = *Load_Return(first.returnNo, 24);
    lowered.lines = againstBill({1}, credit.salesCode).lines;
    ASSERT_TRUE(Update_Return(lowered));
    SalesReturn again = *Load_Return(second.returnNo, 24);
    ASSERT_TRUE(Update_Return(again));
    EXPECT_EQ(again.vchNo, 0);
    EXPECT_EQ(returnVoucher(second.returnNo), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher WHERE VchNo = ?", {second.vchNo}), 0);

    // Without a bill the whole value goes back in cash.
    SalesReturn walkIn = withoutBill({{c1, 1}}, "40.00");
    Save_NewReturn(walkIn);
    EXPECT_EQ(voucherLines(walkIn.vchNo), (QStringList{"37 Dr. 40.00 0.00", "8 Cr. 0.00 40.00"}));

    // Every voucher balances.
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT Vchno FROM Acc_Voucherdtl GROUP BY Vchno HAVING "
                    "SUM(Debit) <> SUM(Credit)) v"),
              0);
}

// An "IP" bill paid at the counter: its refund leaves the stay's ledger.
TEST_F(BillsUnderReturnsTest, AnInPatientsRefundLeavesTheStaysLedger) {
    TERVIAN_REQUIRE_ENGINE();
    const SalesReturn back = returnOnStayBill();
    EXPECT_EQ(voucherLines(back.vchNo),
              (QStringList{"37 Dr. 10.00 0.00", QString("%1 Cr. 0.00 10.00").arg(AdmissionLedger)}));
}

// Used to store what no column could hold, or fail on one engine only.
TEST_F(BillsUnderReturnsTest, AmountsAndUnitsBeyondTheirRangeAreRefused) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 before = count("SELECT COUNT(*) FROM Phtr_SalesReturnMaster");
    SalesReturn many = withoutBill({{c1, 1}}, "40.00");
    many.lines[0].returnQty = MaxUnits + 1;  // past what a Ret. Qty cell shows, too
    EXPECT_EQ(refusalOf([&] { Save_NewReturn(many); }), "Line 1: the return quantity must not be more than 999999");
    SalesReturn full = withoutBill({{c1, 1}}, "40.00");
    db().exec("UPDATE Phtr_Stock SET Qty = ? WHERE StockCode = ?", {qint64(MaxUnits), c1});
    EXPECT_EQ(refusalOf([&] { Save_NewReturn(full); }), unitsTooLargeMessage()) << "the batch cannot hold one more";
    db().exec("UPDATE Phtr_Stock SET Qty = 8 WHERE StockCode = ?", {c1});
    SalesReturn dear = withoutBill({{c1, 2}}, "40.00");
    dear.lines[0].mrp = Money::fromPaise(Money::MaxPaise);
    EXPECT_EQ(refusalOf([&] { Save_NewReturn(dear); }), Money::totalTooLargeMessage());
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_SalesReturnMaster"), before);
    EXPECT_EQ(stock(c1), 8);

    // A stored amount beyond the range is an error, never 0.
    db().exec("UPDATE Phtr_Sales SET NetAmt = CAST('99999999999999.00' AS NUMERIC(18,2)) WHERE SalesCode = 1");
    EXPECT_THROW(Load_Sale(1, 24), db::DbError);
    EXPECT_THROW(billStanding(1, 24), db::DbError);
}

// Another counter making the stay's final bill holds the stay's row: a return against the
// stay's bill waits for it and is then refused, so the final bill counted every return.
TEST_F(BillsUnderReturnsTest, AReturnOnAStayWhoseFinalBillIsBeingMadeWaitsAndIsRefused) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    const SalesReturn kept = returnOnStayBill();
    const qint32 stayBill = kept.salesCode;
    const struct {
        const char* name;
        std::function<void()> save;
    } cases[] = {
        {"a new return",
         [&] {
             SalesReturn r = againstBill({1}, stayBill);
             Save_NewReturn(r);
         }},
        {"a change of the stay's return",
         [&] {
             SalesReturn r = *Load_Return(kept.returnNo, 24);
             r.remarks = "CHANGED";
             Update_Return(r);
         }},
        {"a removal of the stay's return", [&] { Delete_Return(kept.returnNo, 24); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto finalBill = finalBillAtAnotherDesk();
        EXPECT_EQ(refusalOf(c.save), accounts::StayAccounts::FinalBillMade);
        EXPECT_EQ(finalBill->finish(), "");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_SalesReturnMaster WHERE Salescode = ?", {stayBill}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_SalesReturnMaster WHERE Remarks = 'CHANGED'"), 0);
    EXPECT_EQ(stock(p1), 14);
}

// The sales window on the bill with a return: its change below the return is refused
// there as the window tells its other refusals, and nothing is stored.
class SalesWindowUnderReturnsTest : public pharma::testing::SalesWindowOver<BillsUnderReturnsTest> {
protected:
    void SetUp() override {
        SalesWindowOver::SetUp();
        if (!IsSkipped())
            open();
    }
};

TEST_F(SalesWindowUnderReturnsTest, TheWindowRefusesAChangeBelowTheReturn) {
    TERVIAN_REQUIRE_ENGINE();
    SalesReturn back = againstBill({3, 0});
    Save_NewReturn(back);
    const QString before = billState();
    form->showSale(1, 24);
    ASSERT_EQ(form->salesMode(), "Edit");
    auto& grid = driver->find<ui::EntryGrid>("Spr_SBill");
    grid.setFocus();
    grid.setCurrentCell(0, 1);
    driver->press(Qt::Key_F5);  // the line into the entry boxes
    EXPECT_EQ(driver->find<QLineEdit>("txtBatch").text(), "P1");
    EXPECT_EQ(driver->find<QLineEdit>("txtMRP").text(), "10.00");
    driver->type("txtQty", "1");
    driver->press(Qt::Key_Return);
    ASSERT_EQ(grid.text(0, 3), "1");
    messages.clear();
    driver->press(Qt::Key_F10);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().front().text, "3 of PARACETAMOL 500 batch P1 are returned: the bill cannot sell fewer");
    EXPECT_EQ(messages.shown().front().title, "Sales");
    EXPECT_EQ(messages.shown().front().icon, ui::Messages::Icon::Information);
    EXPECT_EQ(billState(), before);
    EXPECT_EQ(form->salesMode(), "Edit") << "the entry stays for another try";
    EXPECT_EQ(count("SELECT COUNT(*) FROM ERRENTRY"), 0);

    // Removing the returned line is refused the same way.
    form->showSale(1, 24);
    grid.setFocus();
    grid.setCurrentCell(0, 1);
    driver->press(Qt::Key_Delete);
    messages.clear();
    driver->press(Qt::Key_F10);
    ASSERT_FALSE(messages.shown().empty());
    EXPECT_EQ(messages.shown().front().text, "3 of PARACETAMOL 500 batch P1 are returned: the bill cannot sell fewer");
    EXPECT_EQ(billState(), before);
}

}  // namespace
