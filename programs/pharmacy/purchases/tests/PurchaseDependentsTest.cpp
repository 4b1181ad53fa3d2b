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

    // The stored figures a refused change must leave: net, lines, stock of B1 and vouchers.
    QString standing(qint32 bill) {
        const Purchase p = *Load_Purchase(bill, 1, 24);
        QStringList lines;
        for (const PurchaseLine& l : p.lines)
            lines << l.purchaseRate.toString();
        return p.netAmount.toString() + " " + lines.join(',') + " " + QString::number(units(Paracetamol, "B1")) +
               " " + owedOn(SupplierLedger);
    }

    void SetUp() override {
        PurchaseReturnTest::SetUp();
        if (IsSkipped())
            return;
        giveSupplierLedger(SupplierLedger);
        db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, OP_Type, OP_Balance, Activeflag) VALUES "
                  "(71, 'NEW AGENCY', 'Cr.', 0, 1)");
        db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername, Ledgercode) VALUES (2, 'NEW AGENCY', 71)");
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

    // 30 units of B1 (63.00): the VAT share as the purchase posted it, 63 x 10.86 / 402; the
    // discount's share (63 x 10 / 402) and the charges' (63 x 5 / 402) taken back, so the
    // supplier is debited 62.21.
    PurchaseReturn r = returning({{1, 30}}, 24, bill);
    Save_NewPurchaseReturn(r);
    ASSERT_GT(returnVoucher(1), 0);
    EXPECT_EQ(voucher(returnVoucher(1)),
              (QStringList{"70 Dr 62.21", "33 Cr 61.30", "55 Cr 1.70", "57 Dr 1.57", "25 Cr 0.78"}));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher WHERE VchNo = ? AND Vchtype = 'Purchase Return'",
                    {returnVoucher(1)}),
              1);
    EXPECT_EQ(owedOn(SupplierLedger), (stored.netAmount - rupees("62.21")).toString());

    // A change reposts the same voucher; a removal takes it away.
    const qint32 vchNo = returnVoucher(1);
    PurchaseReturn changed = *Load_PurchaseReturn(1, 24);
    changed.lines[0].returnQty = 10;
    ASSERT_TRUE(Update_PurchaseReturn(changed));
    EXPECT_EQ(returnVoucher(1), vchNo);
    EXPECT_EQ(voucher(vchNo), (QStringList{"70 Dr 20.74", "33 Cr 20.43", "55 Cr 0.57", "57 Dr 0.52", "25 Cr 0.26"}));
    EXPECT_EQ(owedOn(SupplierLedger), (stored.netAmount - rupees("20.74")).toString());
    ASSERT_TRUE(Delete_PurchaseReturn(1, 24));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher WHERE VchNo = ?", {vchNo}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucherdtl WHERE Vchno = ?", {vchNo}), 0);
    EXPECT_EQ(owedOn(SupplierLedger), owedBefore);

    // The fixture's cash purchase gives the cash back: cash 8 is debited.
    PurchaseReturn cash = returning({{2, 1}});
    Save_NewPurchaseReturn(cash);
    EXPECT_EQ(voucher(returnVoucher(cash.returnNo)),
              (QStringList{"8 Dr 29.62", "33 Cr 29.19", "55 Cr 0.81", "57 Dr 0.75", "25 Cr 0.37"}));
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
    // 30.00 x 10.86 / 552 of VAT, the discount's and charges' shares of 552, owed now by the
    // supplier.
    EXPECT_EQ(voucher(vchNo), (QStringList{"70 Dr 29.73", "33 Cr 29.41", "55 Cr 0.59", "57 Dr 0.54", "25 Cr 0.27"}));
}

// Used to take a purchase below what was paid and returned on it by its price, discount or
// rounding (the change compared units only, and the net with the payments only): its
// balance went below 0 and the supplier's ledger with it. The returns count at what they
// take off the bill at the changed figures: their value less its share of the discount,
// plus its share of the charges.
TEST_F(PurchaseDependentsTest, NoFieldTakesAPurchaseBelowWhatIsPaidAndReturnedOnIt) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 bill = creditPurchase("INV-40");  // gross 402.00, discount 10, charges 5: net 397.00
    PurchaseReturn back = returning({{1, 90}}, 24, bill);  // 90 units of B1: 189.00
    Save_NewPurchaseReturn(back);
    paid(1, bill, "150");
    EXPECT_EQ(PurchaseTexts::settledOn(rupees("150"), rupees("185.82")),
              "150.00 is paid and goods of 185.82 were returned on this purchase; its net amount cannot be less "
              "than 335.82");
    const Purchase original = *Load_Purchase(bill, 1, 24);
    const QString before = standing(bill);
    struct Case {
        const char* name;
        std::function<void(Purchase&)> change;
        const char* returned;  // what the returns take off at the new figures; empty: saved
    };
    for (const Case& c : std::vector<Case>{
             {"B1's rate from 20 to 10 (net 292.00)", [](Purchase& p) { p.lines[0].purchaseRate = rupees("10"); },
              "185.82"},
             {"the syrup's rate from 30 to 1 (net 252.00)", [](Purchase& p) { p.lines[1].purchaseRate = rupees("1"); },
              "185.33"},
             {"a discount of 124.00 (net 283.00)", [](Purchase& p) { p.discount = rupees("124"); }, "133.05"},
             {"a discount of 31 % (net 282.38)",
              [](Purchase& p) {
                  p.discountOption = DiscountPercent;
                  p.discount = rupees("31");
              },
              "132.76"},
             {"rounded off by -120.00 (net 277.00)", [](Purchase& p) { p.roundedOff = rupees("-120"); }, "130.23"},
             {"B2's VAT taken off and the syrup's line cut to 2 (net 305.00)",
              [](Purchase& p) {
                  p.lines[2].inputVat = Money();
                  p.lines[1].receivedQty = 2;
              },
              "185.95"},
             {"a discount of 123.90, to the paisa (net 283.10, 150.00 + 133.10)",
              [](Purchase& p) { p.discount = rupees("123.90"); }, ""},
             {"a discount of 20 % (net 326.60)",
              [](Purchase& p) {
                  p.discountOption = DiscountPercent;
                  p.discount = rupees("20");
              },
              ""},
         }) {
        Purchase p = original;
        c.change(p);
        const bool refused = *c.returned != 0;
        EXPECT_EQ(refusalOf([&] { Update_Purchase(p); }),
                  refused ? PurchaseTexts::settledOn(rupees("150"), rupees(c.returned)) : QString())
            << c.name;
        if (refused) {
            EXPECT_EQ(standing(bill), before) << c.name;
        } else {
            Purchase back = original;
            ASSERT_TRUE(Update_Purchase(back)) << c.name;
        }
    }

    // Without the payment the returns alone hold it, with their own words: B1 and the syrup
    // at 1.00 make a gross of 57.50 under the 189.00 sent back, which takes off all of it
    // less the discount plus the charges.
    db().exec("UPDATE Phtr_Paymentmaster SET Activeflag = 0 WHERE Paymentno = 1");
    Purchase low = original;
    low.lines[0].purchaseRate = low.lines[1].purchaseRate = rupees("1");
    EXPECT_EQ(refusalOf([&] { Update_Purchase(low); }), PurchaseTexts::settledOn(Money(), rupees("184")));
    EXPECT_EQ(standing(bill), before);
}

// Used to let a return take back more than the payments left of the bill, which a payment
// could then not see (its balance below 0).
TEST_F(PurchaseDependentsTest, AReturnFitsInWhatThePaymentsAndOtherReturnsLeave) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 bill = creditPurchase("INV-50");  // net 397.00
    paid(1, bill, "300");
    // 84.00 takes 82.95 off the bill (less 2.09 of the discount, plus 1.04 of the charges)
    // of the 97.00 left.
    PurchaseReturn first = returning({{1, 40}}, 24, bill);
    ASSERT_EQ(refusalOf([&] { Save_NewPurchaseReturn(first); }), "");
    // 21.00 more would take 20.75 of the 14.05 left.
    PurchaseReturn second = returning({{3, 10}}, 24, bill);
    EXPECT_EQ(refusalOf([&] { Save_NewPurchaseReturn(second); }),
              "The return takes 20.75 off the purchase, more than the 14.05 left after its payments and returns");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseReturnMaster WHERE Purchaseno = ?", {bill}), 1);

    // A change of the first return counts its own value once: 45 units (94.50, taking 93.33)
    // fit in 97.00, 50 (105.00, taking 103.70) do not.
    PurchaseReturn more = *Load_PurchaseReturn(first.returnNo, 24);
    more.lines[0].returnQty = 45;
    EXPECT_EQ(refusalOf([&] { Update_PurchaseReturn(more); }), "");
    more.lines[0].returnQty = 50;
    EXPECT_EQ(refusalOf([&] { Update_PurchaseReturn(more); }),
              "The return takes 103.70 off the purchase, more than the 97.00 left after its payments and returns");
    EXPECT_EQ(storedLines(first.returnNo), QStringList{"1:45"});
}

// Used to store a return's kind as its caller named it: a return stored as "PO" against a
// direct purchase fell out of that purchase's rules, so its rate could be lowered under the
// return and its removal was refused only by the database's foreign key. A return is now
// stored with its purchase's kind, and one stored otherwise before still holds its purchase.
TEST_F(PurchaseDependentsTest, AReturnHoldsItsPurchaseWhateverKindItNames) {
    TERVIAN_REQUIRE_ENGINE();
    PurchaseReturn r = returning({{2, 5}});  // the syrup's 5 bottles: 150.00
    r.purchaseType = QStringLiteral("PO");
    Save_NewPurchaseReturn(r);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseReturnMaster WHERE Ptype = 'Direct'"), 1);
    // As one stored before.
    db().exec("UPDATE Phtr_PurchaseReturnMaster SET Ptype = 'PO'");
    // Every line at 1.00 makes a net of 12.60 under the 150.00 sent back (145.00 off the bill).
    Purchase p = *Load_Purchase(purchaseNo, 1, 24);
    for (PurchaseLine& l : p.lines)
        l.purchaseRate = rupees("1");
    EXPECT_EQ(refusalOf([&] { Update_Purchase(p); }), PurchaseTexts::settledOn(Money(), rupees("145")));
    EXPECT_EQ(refusalOf([&] { Delete_Purchase(purchaseNo, 1, 24); }), PurchaseTexts::ReturnedRemoval);
    EXPECT_EQ(Load_Purchase(purchaseNo, 1, 24)->lines[1].purchaseRate.toString(), "30.00");
}

// Used to refuse sending back the whole of a purchase with a discount: a return is valued
// at rate and VAT, so its value (402.00) passed the net (397.00). A return now takes off the
// bill its value less its share of the discount plus its share of the charges and the
// rounding, so the whole purchase sent back leaves nothing owed either way and nothing on
// any of its ledgers; what is paid still bounds what may go back.
TEST_F(PurchaseDependentsTest, ADiscountedPurchaseGoesBackInPartOrWholeAndItsLedgersEndAtNothing) {
    TERVIAN_REQUIRE_ENGINE();
    const auto ledgers = [this] {
        QStringList standing;
        for (int ledger : {SupplierLedger, PurchaseLedger::Goods, PurchaseLedger::InputVat, PurchaseLedger::Discount,
                           PurchaseLedger::Charges})
            standing << QStringLiteral("%1 %2").arg(ledger).arg(owedOn(ledger));
        return standing;
    };
    struct Case {
        const char* name;
        const char* paid;  // on the bill before the returns; 0 for none
        std::vector<std::vector<std::pair<qint32, qint64>>> returns;
        const char* owedAfterFirst;  // on the supplier's ledger (the payments here post nothing)
        const char* refusal;  // of the last return; empty: every one saved
    };
    // Net 394.57: gross 402.00, 3 % off (12.06), charges 5.00, rounded off by -0.37.
    const std::vector<std::pair<qint32, qint64>> everything{{1, 100}, {2, 5}, {3, 20}};
    int invoice = 60;
    for (const Case& c : std::vector<Case>{
             {"unpaid, everything at once", "0", {everything}, "0.00", ""},
             // 63.00 takes 63.00 - 1.89 + 0.73 off.
             {"unpaid, 30 units and then the rest", "0", {{{1, 30}}, {{1, 70}, {2, 5}, {3, 20}}}, "332.73", ""},
             {"half paid, 30 units", "200", {{{1, 30}}}, "332.73", ""},
             {"half paid, everything", "200", {everything}, "",
              "The return takes 394.57 off the purchase, more than the 194.57 left after its payments and returns"},
         }) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM Phtr_PurchaseReturnDetail");
        db().exec("DELETE FROM Phtr_PurchaseReturnMaster");
        db().exec("DELETE FROM Phtr_PaymentDetail");
        db().exec("DELETE FROM Phtr_Paymentmaster");
        Purchase p = *Load_Purchase(purchaseNo, 1, 24);
        p.purchaseNo = 0;
        p.paymentType = QStringLiteral("Credit");
        p.invoiceNo = QStringLiteral("INV-%1").arg(++invoice);
        p.discountOption = DiscountPercent;
        p.discount = rupees("3");
        p.roundedOff = rupees("-0.37");
        // What the ledgers stood at before the purchase: where sending it all back ends.
        const QStringList nothing = ledgers();
        const Money owedAtStart = rupees(owedOn(SupplierLedger).toLatin1().constData());
        const qint32 bill = Save_NewPurchase(p);
        ASSERT_EQ(p.netAmount.toString(), "394.57");
        if (rupees(c.paid) > Money())
            paid(1, bill, c.paid);
        const QString owedBefore = owedOn(SupplierLedger);
        const QStringList standingBefore = ledgers();
        for (size_t i = 0; i < c.returns.size(); ++i) {
            PurchaseReturn r = returning({}, 24, bill);
            for (const auto& [sno, units] : c.returns[i])
                for (PurchaseReturnLine& l : r.lines)
                    if (l.sno == sno)
                        l.returnQty = units;
            const bool last = i + 1 == c.returns.size();
            EXPECT_EQ(refusalOf([&] { Save_NewPurchaseReturn(r); }), last ? QString(c.refusal) : QString());
            if (i == 0 && *c.refusal == 0) {
                EXPECT_EQ((rupees(owedOn(SupplierLedger).toLatin1().constData()) - owedAtStart).toString(),
                          c.owedAfterFirst);
            }
        }
        if (*c.refusal != 0) {
            EXPECT_EQ(owedOn(SupplierLedger), owedBefore);
            EXPECT_EQ(ledgers(), standingBefore);
            EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseReturnMaster"), 0);
            continue;
        }
        if (rupees(c.paid).isZero()) {
            // The purchase's own voucher and its returns' cancel out on every ledger.
            EXPECT_EQ(ledgers(), nothing);
        }
        if (c.returns.size() == 2) {
            // Removing the first return posts the second again from the start of the shares.
            ASSERT_TRUE(Delete_PurchaseReturn(1, 24));
            const Money secondValue =
                Money::fromVariant(db().scalar("SELECT Returnvalue FROM Phtr_PurchaseReturnMaster WHERE Returnno = 2"));
            EXPECT_EQ((rupees(owedOn(SupplierLedger).toLatin1().constData()) - owedAtStart).toString(),
                      (p.netAmount - settledOf(figuresOf(p), secondValue)).toString());
            // Back again, it comes after the second and the two still end at nothing.
            PurchaseReturn again = returning({{1, 30}}, 24, bill);
            ASSERT_EQ(refusalOf([&] { Save_NewPurchaseReturn(again); }), "");
            EXPECT_EQ(ledgers(), nothing);
        }
    }
}

// Used to take from the records what the purchase window refuses: a rate, MRP or VAT below
// 0, a discount below 0 or above 100 %, other charges below 0 and a net below 0 were
// stored and posted.
TEST_F(PurchaseDependentsTest, WhatThePurchaseWindowRefusesTheSaveRefusesToo) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 bill = creditPurchase("INV-60");
    const QString before = standing(bill);
    const int rowsBefore = count("SELECT COUNT(*) FROM Phtr_PurchaseMaster") + count("SELECT COUNT(*) FROM Acc_Voucher");
    struct Case {
        const char* name;
        std::function<void(Purchase&)> change;
        QString refusal;
    };
    for (const Case& c : std::vector<Case>{
             {"rate -10.00", [](Purchase& p) { p.lines[0].purchaseRate = rupees("-10"); },
              "Purchase rate should be greaterthan zero"},
             {"MRP -20.00", [](Purchase& p) { p.lines[0].mrp = rupees("-20"); }, "MRP should be greaterthan zero"},
             {"rate above the MRP", [](Purchase& p) { p.lines[1].purchaseRate = rupees("45"); },
              "MRP should be greaterthan purchase rate"},
             {"input VAT -5", [](Purchase& p) { p.lines[0].inputVat = rupees("-5"); },
              "Input vat tax should be greaterthan zero"},
             {"output VAT -1", [](Purchase& p) { p.lines[0].outputVat = rupees("-1"); },
              "Output vat tax should be greaterthan zero"},
             {"discount 200 %",
              [](Purchase& p) {
                  p.discountOption = DiscountPercent;
                  p.discount = rupees("200");
              },
              PurchaseTexts::DiscountOverAll},
             {"discount -50", [](Purchase& p) { p.discount = rupees("-50"); }, PurchaseTexts::DiscountBelowZero},
             {"other charges -500", [](Purchase& p) { p.otherCharges = rupees("-500"); },
              PurchaseTexts::ChargesBelowZero},
             {"a purchase of 10.50 with a discount of 50.00",
              [](Purchase& p) {
                  p.lines = {bought(Paracetamol, "B1", 1, 10, "10", "5")};
                  p.otherCharges = Money();
                  p.discount = rupees("50");
              },
              PurchaseTexts::NetBelowZero},
             {"rounded off below the net", [](Purchase& p) { p.roundedOff = rupees("-400"); }, PurchaseTexts::NetBelowZero},
         }) {
        Purchase changed = *Load_Purchase(bill, 1, 24);
        c.change(changed);
        Purchase fresh = changed;
        fresh.purchaseNo = 0;
        fresh.invoiceNo = "NEW";
        EXPECT_EQ(refusalOf([&] { Update_Purchase(changed); }), c.refusal) << "change: " << c.name;
        EXPECT_EQ(refusalOf([&] { Save_NewPurchase(fresh); }), c.refusal) << "save: " << c.name;
        EXPECT_EQ(standing(bill), before) << c.name;
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseMaster") + count("SELECT COUNT(*) FROM Acc_Voucher"), rowsBefore);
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
    // The MRP above the rate, as a line must have it.
    const auto dear = [](PurchaseLine l) {
        l.mrp = l.purchaseRate + rupees("1");
        return l;
    };
    Purchase twoLines = fresh({dear(bought(Paracetamol, "X1", 1, 1, "9000000000000", "0")),
                               dear(bought(Paracetamol, "X2", 1, 1, "9000000000000", "0"))});
    for (const Case& c : std::vector<Case>{
             {"one line of 999,999 packs at 9,999,999,998.00",
              fresh({dear(bought(Paracetamol, "X1", 999999, 1, "9999999998", "0"))}), Money::totalTooLargeMessage()},
             {"the same with 5 % VAT", fresh({dear(bought(Paracetamol, "X1", 999999, 1, "9999999998", "5"))}),
              Money::totalTooLargeMessage()},
             // Rates and charges of 9,000,000,000,000 are past what their boxes hold.
             {"two lines whose sum is beyond", twoLines, "Purchase rate must not be more than 9999999999.00"},
             {"other charges with rounding beyond", charges, "Other charges must not be more than 9999999999.00"},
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

    // A stored amount that cannot be read is refused in words, never read as 0.
    db().exec("UPDATE Phtr_PurchaseMaster SET Grossamount = 99999999999999.99 WHERE Purchaseno = ?", {purchaseNo});
    EXPECT_EQ(refusalOf([&] { Load_Purchase(purchaseNo, 1, 24); }).left(30), "A stored amount cannot be read");
}

}  // namespace
