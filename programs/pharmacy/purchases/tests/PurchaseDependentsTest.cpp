// What stands on a purchase once it is stored: the returns against its lines and the
// payments on its bill hold it where they need it; a return posts its own voucher; and a
// figure beyond what the columns hold is refused before anything is written.
#include "programs/pharmacy/purchases/tests/PurchaseReturnFixture.h"

#include "runtime/Errors.h"
#include "testing/TestMain.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using pharma::testing::rupees;
using db::Money;

namespace {

class PurchaseDependentsTest : public pharma::testing::PurchaseReturnTest {
protected:
    static constexpr int SupplierLedger = 70;

    void SetUp() override {
        PurchaseReturnTest::SetUp();
        if (IsSkipped())
            return;
        giveSupplierLedger(SupplierLedger);
        db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, OP_Type, OP_Balance, Activeflag) VALUES "
                  "(71, 'NEW AGENCY', 'Cr.', 0, 1)");
        db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername, Ledgercode) VALUES (2, 'NEW AGENCY', 71)");
    }

    static QString refusalOf(const std::function<void()>& work) {
        try {
            work();
        } catch (const PurchaseRefused& e) {
            return e.text();
        } catch (const runtime::AppError& e) {
            return e.description();
        } catch (const StockRefused& e) {
            return e.text();
        }
        return {};
    }
    // The fixture's lines bought on credit; its number.
    qint32 creditPurchase(const char* invoice) {
        Purchase p = *Load_Purchase(purchaseNo, 1, 24);
        p.purchaseNo = 0;
        p.paymentType = QStringLiteral("Credit");
        p.invoiceNo = invoice;
        return Save_NewPurchase(p);
    }
    // "Sno:drug:batch:packs" of each stored line of the purchase.
    QStringList purchaseLines(qint32 number) {
        QSqlQuery rows = db().exec("SELECT Sno, Itemcode, Batchno, ReceivedQty FROM Phtr_PurchaseDetail WHERE "
                                   "Purchaseno = ? AND Yearcode = 24 ORDER BY Sno",
                                   {number});
        QStringList lines;
        while (rows.next())
            lines << QStringList{rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                                 rows.value(3).toString()}
                         .join(':');
        return lines;
    }
    // "ledger Dr|Cr amount" of each line of the voucher.
    QStringList voucher(qint32 vchNo) {
        QSqlQuery rows = db().exec("SELECT Ledgercode, Debit, Credit FROM Acc_Voucherdtl WHERE Vchno = ? ORDER BY Sno",
                                   {vchNo});
        QStringList lines;
        while (rows.next()) {
            const Money debit = Money::fromVariant(rows.value(1)), credit = Money::fromVariant(rows.value(2));
            lines << QStringLiteral("%1 %2 %3")
                         .arg(rows.value(0).toInt())
                         .arg(debit.isZero() ? "Cr" : "Dr", (debit.isZero() ? credit : debit).toString());
        }
        return lines;
    }
    // Credit less debit of every voucher line on the ledger: what is owed on it.
    QString owedOn(int ledger) {
        return Money::fromVariant(db().scalar("SELECT COALESCE(SUM(Credit), 0) - COALESCE(SUM(Debit), 0) FROM "
                                              "Acc_Voucherdtl WHERE Ledgercode = ?",
                                              {ledger}))
            .toString();
    }
    qint32 returnVoucher(qint32 returnNo) {
        return count("SELECT Vchno FROM Phtr_PurchaseReturnMaster WHERE Yearcode = 24 AND Returnno = ?", {returnNo});
    }
    // A payment of the amount on the direct purchase, stored as the payment window stores it.
    void paid(qint32 paymentNo, qint32 purchase, const char* amount) {
        db().exec("INSERT INTO Phtr_Paymentmaster (Companycode, Yearcode, Paymentno, Suppliercode, Paymode, "
                  "TotalAmount, Activeflag, Vchno) VALUES (1, 24, ?, 1, 2, ?, 1, 0)",
                  {paymentNo, rupees(amount).toVariant()});
        db().exec("INSERT INTO Phtr_PaymentDetail (Companycode, Yearcode, Paymentno, Sno, Purchaseno, Amountpaid, "
                  "Ptype, RefPurchaseYearCode) VALUES (1, 24, ?, 1, ?, ?, 'Direct', 24)",
                  {paymentNo, purchase, rupees(amount).toVariant()});
    }
};

// Used to let a change take a line below its returns (stock made from nothing, a balance
// below 0) and renumber the lines the returns name.
TEST_F(PurchaseDependentsTest, AChangeBelowItsReturnsIsRefusedAndTheReturnedLinesKeepTheirNumbers) {
    TERVIAN_REQUIRE_ENGINE();
    purchase(24, "INV-10");  // a second lot of B1, so the stock alone would let the change through
    PurchaseReturn back = returning({{1, 30}, {3, 10}});
    Save_NewPurchaseReturn(back);
    const QStringList before = purchaseLines(purchaseNo);
    const QString refusedB1 = PurchaseTexts::returnedBelow("PARACETAMOL 500", "B1", 30);

    struct Case {
        const char* name;
        std::function<void(Purchase&)> change;
        QString refusal;
    };
    for (const Case& c : std::vector<Case>{
             {"B1 below its 30 returned units", [](Purchase& p) { p.lines[0].receivedQty = 2; }, refusedB1},
             {"the returned line removed", [](Purchase& p) { p.lines.erase(p.lines.begin()); }, refusedB1},
             {"the returned line's batch changed", [](Purchase& p) { p.lines[0].batch = "B9"; }, refusedB1},
             {"B2 below its 10 returned units",
              [](Purchase& p) {
                  p.lines[2].packing = 5;
                  p.lines[2].receivedQty = 1;
              },
              PurchaseTexts::returnedBelow("PARACETAMOL 500", "B2", 10)},
             {"another supplier", [](Purchase& p) { p.supplierCode = 2; }, PurchaseTexts::ReturnedSupplier},
         }) {
        Purchase p = *Load_Purchase(purchaseNo, 1, 24);
        c.change(p);
        EXPECT_EQ(refusalOf([&] { Update_Purchase(p); }), c.refusal) << c.name;
        EXPECT_EQ(purchaseLines(purchaseNo), before) << c.name;
    }
    Purchase small = *Load_Purchase(purchaseNo, 1, 24);
    small.lines[2].receivedQty = 0;
    EXPECT_EQ(refusalOf([&] { Update_Purchase(small); }), "Received quantity should be greaterthan zero");
    EXPECT_EQ(refusalOf([&] { Delete_Purchase(purchaseNo, 1, 24); }), PurchaseTexts::ReturnedRemoval);

    // Down to what was returned, the cough syrup taken out and a drug added: the returned
    // lines keep their numbers, the new one comes after them.
    Purchase changed = *Load_Purchase(purchaseNo, 1, 24);
    changed.lines[0].receivedQty = 3;
    changed.lines.erase(changed.lines.begin() + 1);
    changed.lines.push_back(bought(3, "P1", 1, 1, "10", "0"));
    ASSERT_EQ(refusalOf([&] { Update_Purchase(changed); }), "");
    EXPECT_EQ(purchaseLines(purchaseNo), (QStringList{"1:1:B1:3", "3:1:B2:2", "4:3:P1:1"}));
    PurchaseReturn again = *Load_PurchaseReturn(1, 24);
    EXPECT_EQ(refusalOf([&] { Update_PurchaseReturn(again); }), "") << "the return still finds its lines";
    EXPECT_EQ(storedLines(1), (QStringList{"1:30", "3:10"}));
}

// Used to let a paid bill be changed to below its payments, switched to cash or removed,
// leaving the payment and its voucher naming nothing.
TEST_F(PurchaseDependentsTest, APaidPurchaseKeepsWhatItsPaymentsStandOn) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 bill = creditPurchase("INV-20");
    const Money net = Load_Purchase(bill, 1, 24)->netAmount;
    paid(1, bill, "150");
    const QString refusal = PurchaseTexts::paidOn(rupees("150"));
    struct Case {
        const char* name;
        std::function<void(Purchase&)> change;
        bool refused;
    };
    for (const Case& c : std::vector<Case>{
             {"below the payment", [](Purchase& p) { p.lines.resize(1); p.lines[0].receivedQty = 1; }, true},
             {"to cash", [](Purchase& p) { p.paymentType = "Cash"; }, true},
             {"to another supplier", [](Purchase& p) { p.supplierCode = 2; }, true},
             {"its remarks, the net staying", [](Purchase& p) { p.remarks = "CHECKED"; }, false},
         }) {
        Purchase p = *Load_Purchase(bill, 1, 24);
        c.change(p);
        EXPECT_EQ(refusalOf([&] { Update_Purchase(p); }), c.refused ? refusal : QString()) << c.name;
        EXPECT_EQ(Load_Purchase(bill, 1, 24)->netAmount, net) << c.name;
    }
    EXPECT_EQ(refusalOf([&] { Delete_Purchase(bill, 1, 24); }), refusal);
    EXPECT_TRUE(Load_Purchase(bill, 1, 24));

    // A payment taken back no longer holds the bill.
    db().exec("UPDATE Phtr_Paymentmaster SET Activeflag = 0 WHERE Paymentno = 1");
    EXPECT_EQ(refusalOf([&] { EXPECT_TRUE(Delete_Purchase(bill, 1, 24)); }), "");
}

// Used to lower what was owed without a voucher, so the supplier's ledger kept a return
// that could never be paid.
TEST_F(PurchaseDependentsTest, AReturnPostsItsVoucherAndItsChangeAndRemovalFollow) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 bill = creditPurchase("INV-30");
    const Purchase stored = *Load_Purchase(bill, 1, 24);
    EXPECT_EQ(stored.grossAmount.toString(), "402.00");
    EXPECT_EQ(stored.vatAmount.toString(), "10.86");
    const QString owedBefore = owedOn(SupplierLedger);
    EXPECT_EQ(owedBefore, stored.netAmount.toString());

    // 30 units of B1 (63.00): the VAT share as the purchase posted it, 63 x 10.86 / 402.
    PurchaseReturn r = returning({{1, 30}}, 24, bill);
    Save_NewPurchaseReturn(r);
    ASSERT_GT(returnVoucher(1), 0);
    EXPECT_EQ(voucher(returnVoucher(1)), (QStringList{"70 Dr 63.00", "33 Cr 61.30", "55 Cr 1.70"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher WHERE VchNo = ? AND Vchtype = 'Purchase Return'",
                    {returnVoucher(1)}),
              1);
    EXPECT_EQ(owedOn(SupplierLedger), (stored.netAmount - rupees("63")).toString());

    // A change reposts the same voucher; a removal takes it away.
    const qint32 vchNo = returnVoucher(1);
    PurchaseReturn changed = *Load_PurchaseReturn(1, 24);
    changed.lines[0].returnQty = 10;
    ASSERT_TRUE(Update_PurchaseReturn(changed));
    EXPECT_EQ(returnVoucher(1), vchNo);
    EXPECT_EQ(voucher(vchNo), (QStringList{"70 Dr 21.00", "33 Cr 20.43", "55 Cr 0.57"}));
    EXPECT_EQ(owedOn(SupplierLedger), (stored.netAmount - rupees("21")).toString());
    ASSERT_TRUE(Delete_PurchaseReturn(1, 24));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher WHERE VchNo = ?", {vchNo}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucherdtl WHERE Vchno = ?", {vchNo}), 0);
    EXPECT_EQ(owedOn(SupplierLedger), owedBefore);

    // The fixture's cash purchase gives the cash back: cash 8 is debited.
    PurchaseReturn cash = returning({{2, 1}});
    Save_NewPurchaseReturn(cash);
    EXPECT_EQ(voucher(returnVoucher(cash.returnNo)), (QStringList{"8 Dr 30.00", "33 Cr 29.19", "55 Cr 0.81"}));
}

// Used to keep a return's voucher as the purchase stood when the goods went back: a change
// of the purchase left the return's shares of goods and VAT, and a switch to credit its
// debit to cash, apart from what the purchase now posts.
TEST_F(PurchaseDependentsTest, AChangedPurchaseTakesItsReturnsVouchersAlong) {
    TERVIAN_REQUIRE_ENGINE();
    PurchaseReturn cash = returning({{2, 1}});
    Save_NewPurchaseReturn(cash);
    const qint32 vchNo = returnVoucher(cash.returnNo);
    Purchase p = *Load_Purchase(purchaseNo, 1, 24);
    p.paymentType = QStringLiteral("Credit");
    p.lines[1].receivedQty = 10;  // five more bottles of the syrup, which bears no VAT
    ASSERT_TRUE(Update_Purchase(p));
    EXPECT_EQ(p.grossAmount.toString() + " " + p.vatAmount.toString(), "552.00 10.86");
    EXPECT_EQ(returnVoucher(cash.returnNo), vchNo);
    // 30.00 x 10.86 / 552 of VAT, owed now by the supplier.
    EXPECT_EQ(voucher(vchNo), (QStringList{"70 Dr 30.00", "33 Cr 29.41", "55 Cr 0.59"}));
}

// Used to store or read back as 0 a total beyond what Money holds, and to hand units
// beyond the stock column to the engines (refused on one, stored on the other).
TEST_F(PurchaseDependentsTest, FiguresBeyondTheColumnsAreRefusedAndNothingIsWritten) {
    TERVIAN_REQUIRE_ENGINE();
    const int rowsBefore = count("SELECT COUNT(*) FROM Phtr_PurchaseMaster") +
                           count("SELECT COUNT(*) FROM Phtr_PurchaseDetail") + count("SELECT COUNT(*) FROM Acc_Voucher");
    const auto fresh = [](std::vector<PurchaseLine> lines) {
        Purchase p;
        p.paymentType = QStringLiteral("Credit");
        p.supplierCode = 1;
        p.invoiceNo = QStringLiteral("BIG");
        p.invoiceDate = p.dueDate = QDate::currentDate();
        p.lines = std::move(lines);
        return p;
    };
    struct Case {
        const char* name;
        Purchase purchase;
        QString refusal;
    };
    Purchase charges = fresh({bought(Paracetamol, "X1", 1, 1, "10", "0")});
    charges.otherCharges = rupees("9000000000000");
    charges.roundedOff = rupees("9000000000000");
    Purchase twoLines = fresh({bought(Paracetamol, "X1", 1, 1, "9000000000000", "0"),
                               bought(Paracetamol, "X2", 1, 1, "9000000000000", "0")});
    for (const Case& c : std::vector<Case>{
             {"one line of 999,999 packs at 9,999,999,998.00",
              fresh({bought(Paracetamol, "X1", 999999, 1, "9999999998", "0")}), Money::totalTooLargeMessage()},
             {"the same with 5 % VAT", fresh({bought(Paracetamol, "X1", 999999, 1, "9999999998", "5")}),
              Money::totalTooLargeMessage()},
             {"two lines whose sum is beyond", twoLines, Money::totalTooLargeMessage()},
             {"other charges with rounding beyond", charges, Money::totalTooLargeMessage()},
             {"999,999 packs of 999,999", fresh({bought(Paracetamol, "X1", 999999, 999999, "1", "0")}),
              PurchaseTexts::UnitsBeyondStock},
         }) {
        Purchase p = c.purchase;
        EXPECT_EQ(refusalOf([&] { Save_NewPurchase(p); }), c.refusal) << c.name;
    }
    // Units that fit a line but not the batch row they join.
    db().exec("UPDATE Phtr_Stock SET Qty = 2147483000 WHERE Itemcode = 1 AND Batch = 'B1'");
    Purchase more = fresh({bought(Paracetamol, "B1", 100, 10, "1", "0")});
    EXPECT_EQ(refusalOf([&] { Save_NewPurchase(more); }), PurchaseTexts::UnitsBeyondStock);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseMaster") + count("SELECT COUNT(*) FROM Phtr_PurchaseDetail") +
                  count("SELECT COUNT(*) FROM Acc_Voucher"),
              rowsBefore);

    // A stored amount that cannot be read is an error, never 0.
    db().exec("UPDATE Phtr_PurchaseMaster SET Grossamount = 99999999999999.99 WHERE Purchaseno = ?", {purchaseNo});
    EXPECT_EQ(refusalOf([&] { Load_Purchase(purchaseNo, 1, 24); }).left(30), "A stored amount cannot be read");
}

}  // namespace
