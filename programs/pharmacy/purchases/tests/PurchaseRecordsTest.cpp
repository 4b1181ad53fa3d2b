// Direct purchases: the line figures and totals, the voucher of each payment type, the
// batch stock a purchase, its change and its delete move, and what a failure or another
// counter at the same moment leaves.
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/sales/tests/SalesFixture.h"

#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using pharma::testing::rupees;
using db::Money;

namespace {

// Saves, changes and deletes direct purchases against the test database and follows each one into
// the three places it touches: its own rows, the batch stock and the account voucher. The helpers
// build purchases with round figures and turn stock rows and counts into values that compare
// easily. The figures themselves are checked first by tests that need no database. The later tests
// let a write fail or let a second connection hold locks, then look at all three places again,
// because they have to move together or not at all.
class PurchaseRecordsTest : public pharma::testing::SalesTest {
protected:
    static constexpr qint32 Supplier = 1;
    static constexpr qint32 NoLedgerSupplier = 2;
    static constexpr int SupplierLedger = 70;

    void SetUp() override {
        SalesTest::SetUp();
        // A skip in the base set-up only returns from that function, so without this check the
        // inserts below would still run.
        if (IsSkipped())
            return;
        giveSupplierLedger(SupplierLedger);
        db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (2, 'NEW AGENCY')");
    }

    // The expiry date lies two years after the day of the run, so the line does not expire as the
    // tests grow older. The VAT rates default to 5 per cent both ways.
    static PurchaseLine line(qint32 item, const char* batch, int packs, int free, int packing, const char* rate,
                             const char* mrp, const char* inputVat = "5", const char* outputVat = "5") {
        PurchaseLine l;
        l.itemCode = item;
        l.batch = batch;
        l.expiryDate = QDate::currentDate().addYears(2);
        l.packing = packing;
        l.receivedQty = packs;
        l.freeQty = free;
        l.purchaseRate = rupees(rate);
        l.mrp = rupees(mrp);
        l.inputVat = rupees(inputVat);
        l.outputVat = rupees(outputVat);
        return l;
    }
    // A purchase whose one line makes a gross of 1,000.00 with VAT 50.00.
    Purchase thousand(const QString& payment) {
        Purchase p;
        p.paymentType = payment;
        p.supplierCode = Supplier;
        p.invoiceNo = "INV-1";
        p.invoiceDate = p.dueDate = QDate::currentDate();
        p.lines = {line(Paracetamol, "b7", 1, 0, 10, "952.38", "2050.02")};
        p.otherCharges = rupees("20");
        p.roundedOff = rupees("-0.40");
        p.discountOption = DiscountPercent;
        p.discount = rupees("10");
        return p;
    }
    // "units MRP SRATE PRate" of the row.
    QString row(qint32 stockCode) {
        QSqlQuery r = db().exec("SELECT Qty, MRP, SRATE, PRate FROM Phtr_Stock WHERE StockCode = ?", {stockCode});
        if (!r.next())
            return "gone";
        return QString("%1 %2 %3 %4")
            .arg(r.value(0).toInt())
            .arg(Money::fromVariant(r.value(1)).toString(), Money::fromVariant(r.value(2)).toString(),
                 Money::fromVariant(r.value(3)).toString());
    }
    // Takes the lowest code when several suppliers hold the same batch, which is the row stored
    // first. A batch that is not there gives 0, since MIN over no rows is null.
    qint32 stockOf(qint32 item, const QString& batch) {
        return db().scalar("SELECT MIN(StockCode) FROM Phtr_Stock WHERE Itemcode = ? AND Batch = ?", {item, batch})
            .toInt();
    }
    // Counts purchases and vouchers with their lines but not the stock, which the tests check by
    // itself.
    int everything() {
        return count("SELECT COUNT(*) FROM Phtr_PurchaseMaster") + count("SELECT COUNT(*) FROM Phtr_PurchaseDetail") +
               count("SELECT COUNT(*) FROM Acc_Voucher") + count("SELECT COUNT(*) FROM Acc_Voucherdtl");
    }
};

TEST(PurchaseFigures, LinesAndUnitPrices) {
    // The worked line: 10 packs at 20.00, MRP 30.00, 5 per cent in and out, packing 10.
    const LineFigures f = lineFigures(10, rupees("20"), rupees("30"), rupees("5"), rupees("5"), 10);
    EXPECT_EQ(f.inputVatValue.toString(), "10.00");
    EXPECT_EQ(f.itemTotal.toString(), "210.00");
    EXPECT_EQ(f.vatPayable.toString(), "4.29");
    EXPECT_EQ(f.outputVatValue.toString(), "15.00");
    EXPECT_EQ(f.salesRate.toString(), "3.15");
    const LineFigures noPacking = lineFigures(10, rupees("20"), rupees("30"), rupees("5"), rupees("5"), 0);
    EXPECT_TRUE(noPacking.salesRate.isZero()) << "no sales rate without a packing";

    struct Case {
        qint64 received, free, packing, units;
        const char *packPrice, *unitPrice;
    };
    // Free packs count as stock, so 2 + 1 packs of 10 make 30 units. With packing 0 a pack is
    // itself the unit: the count is not multiplied and the price is not divided.
    for (const Case& c : {Case{2, 1, 10, 30, "30.00", "3.00"}, Case{2, 1, 0, 3, "30.00", "30.00"},
                          Case{1, 0, 4, 4, "0.10", "0.02"},    // 0.025 goes to the even 0.02
                          Case{1, 0, 4, 4, "0.14", "0.04"},    // 0.035 goes to the even 0.04
                          Case{5, 0, 3, 15, "10.00", "3.33"}}) {
        EXPECT_EQ(StockRecords::unitsOf(c.received, c.free, c.packing), c.units);
        EXPECT_EQ(StockRecords::unitPrice(rupees(c.packPrice), c.packing).toString(), c.unitPrice) << c.packPrice;
    }
    EXPECT_EQ(StockRecords::salesRateOf(rupees("30"), rupees("5"), 10).toString(), "3.15");
    // Without a packing this function gives the price of the whole pack, whereas the line figures
    // above give zero. The two cannot stand in for each other.
    EXPECT_EQ(StockRecords::salesRateOf(rupees("30"), Money(), 0).toString(), "30.00");
}

TEST(PurchaseFigures, TotalsByDiscountOption) {
    struct Case {
        const char* option;
        const char *discount, *roundedOff, *net;
    };
    // From a gross of 210.00, "%" takes off 10 per cent, 21.00, and "Rs." takes off 10.00 flat.
    // With no option the discount is ignored even though a figure is given. Rounding is added with
    // its sign: 200.00 - 0.50 = 199.50.
    for (const Case& c : {Case{"%", "10", "0", "189.00"}, Case{"Rs.", "10", "0", "200.00"},
                          Case{"", "10", "0", "210.00"}, Case{"Rs.", "10", "-0.50", "199.50"}}) {
        Purchase p;
        p.lines = {[] {
            PurchaseLine l;
            l.receivedQty = 10;
            l.packing = 10;
            l.purchaseRate = rupees("20");
            l.mrp = rupees("30");
            l.inputVat = l.outputVat = rupees("5");
            return l;
        }()};
        p.discountOption = c.option;
        p.discount = rupees(c.discount);
        p.roundedOff = rupees(c.roundedOff);
        workOutTotals(p);
        EXPECT_EQ(p.grossAmount.toString(), "210.00");
        // The VAT amount is the same for every discount, and it is not added to the net, which
        // starts from a gross that already includes tax.
        EXPECT_EQ(p.vatAmount.toString(), "4.29");
        EXPECT_EQ(p.netAmount.toString(), c.net) << c.option << " " << c.roundedOff;
    }
}

TEST_F(PurchaseRecordsTest, VouchersOfCashAndCreditPurchasesBalance) {
    TERVIAN_REQUIRE_ENGINE();
    struct Case {
        const char* name;
        QString payment;
        const char *otherCharges, *roundedOff, *inputVat;
        QStringList lines;
    };
    const QString supplier = QString::number(SupplierLedger);
    for (const Case& c :
         {Case{"cash",
               "Cash",
               "20",
               "-0.40",
               "5",
               {"33 Dr. 950.00 0.00", "55 Dr. 50.00 0.00", "25 Dr. 19.60 0.00", "57 Cr. 0.00 100.00",
                "8 Cr. 0.00 919.60"}},
          Case{"credit goes to the supplier",
               "Credit",
               "20",
               "-0.40",
               "5",
               {"33 Dr. 950.00 0.00", "55 Dr. 50.00 0.00", "25 Dr. 19.60 0.00", "57 Cr. 0.00 100.00",
                supplier + " Cr. 0.00 919.60"}},
          Case{"negative charges are a credit",
               "Cash",
               "0",
               "-0.40",
               "5",
               {"33 Dr. 950.00 0.00", "55 Dr. 50.00 0.00", "25 Cr. 0.00 0.40", "57 Cr. 0.00 100.00",
                "8 Cr. 0.00 899.60"}}}) {
        Purchase p = thousand(c.payment);
        // A second purchase with the same invoice number from one supplier is refused, so each
        // case uses its name as the number.
        p.invoiceNo = c.name;
        p.otherCharges = rupees(c.otherCharges);
        p.roundedOff = rupees(c.roundedOff);
        Save_NewPurchase(p);
        // In the first case the goods are 1,000 - 50 = 950.00, the charges 20 - 0.40 = 19.60 and
        // the discount 10 per cent of 1,000. Both sides come to 1,019.60: 950 + 50 + 19.60 against
        // 100 + 919.60. With no other charges the -0.40 changes side and is posted as a credit, so
        // that no line holds a negative amount.
        EXPECT_EQ(voucherLines(p.vchNo), c.lines) << c.name;
        EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Amount FROM Acc_Voucher WHERE VchNo = ?", {p.vchNo})),
                  voucherAmountOf(p))
            << c.name;
        EXPECT_EQ(db().scalar("SELECT Narration FROM Acc_Voucher WHERE VchNo = ?", {p.vchNo}).toString(),
                  purchaseNarration(p.purchaseNo));
    }
    EXPECT_EQ(count("SELECT MAX(Purchaseno) FROM Phtr_PurchaseMaster WHERE Yearcode = 24"), 3);

    // Without tax, charges and discount the voucher has its two lines only.
    Purchase plain = thousand("Cash");
    // Ten packs at 10 without VAT leave only goods and cash, 100.00 each. Lines that would be zero
    // are left out of the voucher.
    plain.lines = {line(Cough, "c1", 10, 0, 1, "10", "15", "0", "0")};
    plain.otherCharges = plain.roundedOff = plain.discount = Money();
    Save_NewPurchase(plain);
    EXPECT_EQ(voucherLines(plain.vchNo), (QStringList{"33 Dr. 100.00 0.00", "8 Cr. 0.00 100.00"}));

    // A credit purchase from a supplier without a ledger posts nothing.
    const int before = everything();
    Purchase orphan = thousand("Credit");
    // INV-1 is already stored for the other supplier, but invoice numbers are compared per
    // supplier, so the number is not what stops this save. The purchase is refused because a
    // credit purchase needs a ledger to credit.
    orphan.supplierCode = NoLedgerSupplier;
    EXPECT_THROW(Save_NewPurchase(orphan), db::SaveRefused);
    EXPECT_EQ(everything(), before);
}

TEST_F(PurchaseRecordsTest, APurchaseStocksItsBatchesInUnitsAtUnitPrices) {
    TERVIAN_REQUIRE_ENGINE();
    // The row starts with 4 units at an old MRP of 2.00 and has no sales or purchase rate.
    const qint32 held = db().insertReturningKey("INSERT INTO Phtr_Stock (Itemcode, SupplierCode, Batch, Qty, MRP) "
                                                "VALUES (1, 1, 'AB12', 4, 2.00)",
                                                {}, "StockCode")
                            .toInt();
    Purchase p = thousand("Cash");
    p.lines = {line(Paracetamol, "ab12", 2, 1, 10, "20", "30"),        // the batch typed in another case
               line(Cough, "S9", 2, 1, 0, "20", "30", "5", "0"),       // packing 0 counts packs
               line(Paracetamol, "ab12", 1, 0, 10, "20", "30")};       // the same batch twice
    Save_NewPurchase(p);
    // The 4 units held grow by (2 + 1) x 10 and by 1 x 10 to 44, so both lines land on one row.
    // The old MRP gives way to the new unit prices: 30 / 10, 30 x 1.05 / 10 and 20 / 10.
    EXPECT_EQ(row(held), "44 3.00 3.15 2.00");
    // Three packs stay three units and keep the pack prices. With no output VAT the sales rate
    // equals the MRP.
    EXPECT_EQ(row(stockOf(Cough, "S9")), "3 30.00 30.00 20.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseDetail WHERE Purchaseno = ?", {p.purchaseNo}), 3);

    const Purchase back = *Load_Purchase(p.purchaseNo, 1, 24);
    EXPECT_EQ(back.lines.size(), 3u);
    EXPECT_EQ(back.lines[1].batch, "S9");
    EXPECT_EQ(back.netAmount, p.netAmount);
    EXPECT_TRUE(back.isCash());
    // Of the stored types tried here only 1 reads as credit; 2 and 0 both read as cash.
    for (const auto& [stored, cash] : {std::pair{1, false}, {2, true}, {0, true}}) {
        db().exec("UPDATE Phtr_PurchaseMaster SET Transtype = ? WHERE Purchaseno = ?", {stored, p.purchaseNo});
        EXPECT_EQ(Load_Purchase(p.purchaseNo, 1, 24)->isCash(), cash) << "stored type " << stored;
    }
    // The loop ends with type 0, so the row is set to 2 again.
    db().exec("UPDATE Phtr_PurchaseMaster SET Transtype = 2 WHERE Purchaseno = ?", {p.purchaseNo});
    // An empty purchase means that no stored one is left out of the search. Passing the loaded
    // purchase leaves out its own row, so saving a change does not trip over its own number.
    EXPECT_TRUE(invoiceTaken(Supplier, "inv-1", Purchase{})) << "invoice numbers compare in capitals";
    EXPECT_FALSE(invoiceTaken(Supplier, "inv-1", back)) << "a purchase's own invoice is not another's";
    EXPECT_FALSE(invoiceTaken(NoLedgerSupplier, "INV-1", Purchase{}));

    // Refused before anything is written: the supplier's invoice again, lines that would
    // take stock out.
    const int rows = count("SELECT COUNT(*) FROM Phtr_PurchaseDetail") + count("SELECT SUM(Qty) FROM Phtr_Stock");
    struct Case {
        const char* invoice;
        int packs, free;
        QString text;
    };
    // Free packs alone do not make a purchase, and one pack with -1 free is refused although the
    // two would add up to zero units.
    for (const Case& c : {Case{"inv-1", 1, 0, "Invoice number already exists for this supplier, Please check"},
                          Case{"INV-2", 0, 1, "Received quantity should be greaterthan zero"},
                          Case{"INV-2", 1, -1, "Free quantity should not be lesserthan zero"}}) {
        Purchase again = thousand("Cash");
        again.invoiceNo = c.invoice;
        again.lines = {line(Paracetamol, "AB12", c.packs, c.free, 10, "20", "30")};
        try {
            Save_NewPurchase(again);
            ADD_FAILURE() << "saved: " << c.text.toStdString();
        } catch (const db::SaveRefused& e) {
            EXPECT_EQ(e.text(), c.text);
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseDetail") + count("SELECT SUM(Qty) FROM Phtr_Stock"), rows);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher"), 1);
}

TEST_F(PurchaseRecordsTest, AChangeMovesTheDifferenceAndADeleteTakesTheUnitsOut) {
    TERVIAN_REQUIRE_ENGINE();
    Purchase p = thousand("Credit");
    p.lines = {line(Paracetamol, "P1", 2, 1, 10, "20", "30")};
    Save_NewPurchase(p);
    const qint32 batchRow = stockOf(Paracetamol, "P1");
    EXPECT_EQ(stock(batchRow), 30);
    StockRecords::takeUnits(batchRow, 25);  // sold at the counter

    Purchase shown = *Load_Purchase(p.purchaseNo, 1, 24);
    shown.paymentType = "Cash";
    // The change would have to take out 30 - 10 = 20 units, but only 5 are left after the sale of
    // 25.
    shown.lines = {line(Paracetamol, "P1", 1, 0, 10, "20", "30")};  // 30 down to 10 units: 5 are left
    EXPECT_EQ(stock(batchRow), 5);
    try {
        Update_Purchase(shown);
        FAIL() << "the change took out units that were sold";
    } catch (const db::SaveRefused& e) {
        EXPECT_EQ(e.text(), "Only 5 of PARACETAMOL 500 batch P1 left in stock");
    }
    EXPECT_EQ(stock(batchRow), 5);
    // The copy in hand already says cash. The voucher still credits the supplier with the old net,
    // so the refused change did not reach the accounts either.
    EXPECT_EQ(voucherLines(p.vchNo).last(), QString("%1 Cr. 0.00 %2").arg(SupplierLedger).arg(p.netAmount.toString()));

    shown.lines = {line(Paracetamol, "P1", 3, 1, 10, "20", "30"), line(Cough, "C4", 5, 0, 2, "8", "12")};
    ASSERT_TRUE(Update_Purchase(shown));
    // Four packs of 10 are 40 units against the 30 bought before, so 10 are added to the 5 left.
    // Setting the row to 40 would bring the 25 sold units back.
    EXPECT_EQ(stock(batchRow), 15) << "moved by the difference of 10 units";
    EXPECT_EQ(stock(stockOf(Cough, "C4")), 10);
    // The voucher is rewritten under its old number, with the cash ledger in place of the
    // supplier's.
    EXPECT_EQ(voucherLines(p.vchNo).last(), "8 Cr. 0.00 " + shown.netAmount.toString()) << "credit turned cash";
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher"), 1);

    // The supplier changes: once the sale is undone, the units move to that supplier's row.
    shown.supplierCode = NoLedgerSupplier;
    shown.lines.pop_back();
    EXPECT_THROW(Update_Purchase(shown), db::SaveRefused);
    StockRecords::putBackUnits(batchRow, 25);
    ASSERT_TRUE(Update_Purchase(shown));
    EXPECT_EQ(stock(batchRow), 0);
    EXPECT_EQ(count("SELECT Qty FROM Phtr_Stock WHERE SupplierCode = 2"), 40);
    // The dropped line takes its 10 units out of stock again.
    EXPECT_EQ(stock(stockOf(Cough, "C4")), 0);
}

TEST_F(PurchaseRecordsTest, ADeleteTakesTheUnitsAndTheVoucherOut) {
    TERVIAN_REQUIRE_ENGINE();
    Purchase p = thousand("Cash");
    p.lines = {line(Paracetamol, "P1", 2, 1, 10, "20", "30")};
    Save_NewPurchase(p);
    const qint32 batchRow = stockOf(Paracetamol, "P1");
    // One unit sold is enough: the delete has to take out all 30 and finds 29.
    StockRecords::takeUnits(batchRow, 1);
    EXPECT_THROW(Delete_Purchase(p.purchaseNo, 1, 24), db::SaveRefused);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher"), 1) << "a refused delete keeps the purchase whole";
    EXPECT_TRUE(Load_Purchase(p.purchaseNo, 1, 24).has_value());

    StockRecords::putBackUnits(batchRow, 1);  // the sale was undone
    ASSERT_TRUE(Delete_Purchase(p.purchaseNo, 1, 24));
    EXPECT_EQ(stock(batchRow), 0);
    // The header, the lines and the voucher with its lines are all gone, not just marked as
    // deleted.
    EXPECT_EQ(everything(), 0);
    EXPECT_FALSE(Delete_Purchase(p.purchaseNo, 1, 24)) << "nothing left to delete";
}

TEST_F(PurchaseRecordsTest, AFailureAfterTheLinesLeavesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    // The batch is stored before inserts into the stock table are refused, because this call adds
    // a row there itself.
    const qint32 existing = batch(Paracetamol, "P1", 7);
    tervian::testing::refuseWrites(db(), "INSERT", "Phtr_Stock");
    Purchase p = thousand("Cash");
    // The first line only adds to the existing row and gets through; the second needs a new row
    // and fails. The 10 units already added have to be taken back, hence the 7 expected below.
    p.lines = {line(Paracetamol, "P1", 1, 0, 10, "20", "30"), line(Cough, "NEW", 1, 0, 10, "20", "30")};
    EXPECT_ANY_THROW(Save_NewPurchase(p));
    EXPECT_EQ(everything(), 0);
    EXPECT_EQ(stock(existing), 7);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock"), 1);
    tervian::testing::allowWrites(db(), "INSERT", "Phtr_Stock");
    EXPECT_EQ(Save_NewPurchase(p), 1) << "no number was used up";
    EXPECT_EQ(p.vchNo, 1);
    // The second attempt adds its 10 units once: 7 + 10 = 17.
    EXPECT_EQ(stock(existing), 17);
}

TEST_F(PurchaseRecordsTest, ADeleteAndASaleOfTheLastUnitsAtOnceNeverGoBelowZero) {
    TERVIAN_REQUIRE_ENGINE();
    Purchase p = thousand("Cash");
    // With packing 1 the three packs are exactly the three units that the other counter sells.
    p.lines = {line(Paracetamol, "P1", 3, 0, 1, "20", "30")};
    Save_NewPurchase(p);
    const qint32 batchRow = stockOf(Paracetamol, "P1");
    {
        // The counter sells the three units and holds its locks while the delete starts.
        tervian::testing::OtherDesk counter(
            database(), {"Phtr_Sales", "Phtr_SalesDtl", "tmp_stock", "Phtr_Stock", "Acc_Voucher"},
            [batchRow](db::Database& desk) {
                desk.exec("UPDATE Phtr_Stock SET Qty = Qty - 3 WHERE StockCode = ?", {batchRow});
            });
        try {
            Delete_Purchase(p.purchaseNo, 1, 24);
            FAIL() << "the delete took out sold units";
        } catch (const db::SaveRefused& e) {
            // The text says 0 left, so the delete read the stock after the sale was finished. Had
            // it trusted an earlier reading of 3, the row would have gone to -3.
            EXPECT_EQ(e.text(), "Only 0 of PARACETAMOL 500 batch P1 left in stock");
        }
        EXPECT_EQ(counter.finish(), "");
    }
    EXPECT_EQ(stock(batchRow), 0);
    EXPECT_TRUE(Load_Purchase(p.purchaseNo, 1, 24).has_value());
}

TEST_F(PurchaseRecordsTest, TwoPurchasesOfOneNewBatchMakeOneRow) {
    TERVIAN_REQUIRE_ENGINE();
    {
        // The other counter's purchase inserts the batch and holds the stock lock.
        tervian::testing::OtherDesk other(
            database(), {"Phtr_PurchaseMaster", "Phtr_PurchaseDetail", "tmp_stock", "Phtr_Stock"},
            [](db::Database& desk) {
                desk.exec("INSERT INTO Phtr_Stock (Itemcode, SupplierCode, Batch, Qty) VALUES (1, 1, 'N1', 10)");
            });
        Purchase p = thousand("Cash");
        // The batch is typed in small letters while the other counter stores it in capitals. The
        // save has to look for the batch after its wait and without regard to case, or a second
        // row would appear; both sets of 10 end up in one.
        p.lines = {line(Paracetamol, "n1", 1, 0, 10, "20", "30")};
        Save_NewPurchase(p);
        EXPECT_EQ(other.finish(), "");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock"), 1);
    EXPECT_EQ(count("SELECT Qty FROM Phtr_Stock"), 20);
}

// A counter's sale holds the bills and the stock and posts its voucher at the end while a
// purchase is saved, changed or removed: the purchase waits for the stock and takes the
// voucher table only after it, so neither counter waits on the other's lock in turn.
TEST_F(PurchaseRecordsTest, APurchaseBesideASalePostingItsVoucherWaitsForIt) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    Purchase stored = thousand("Cash");
    stored.lines = {line(Paracetamol, "P1", 2, 0, 10, "20", "30")};
    Save_NewPurchase(stored);
    // The cases run in this order on the same stored purchase: the change needs it in place and
    // the removal takes it away, so the removal has to come last.
    const struct {
        const char* name;
        std::function<void()> work;
    } cases[] = {
        {"a new purchase",
         [&] {
             Purchase p = thousand("Cash");
             p.invoiceNo = "INV-2";
             p.lines = {line(Cough, "C1", 1, 0, 5, "8", "12")};
             Save_NewPurchase(p);
         }},
        {"a change",
         [&] {
             Purchase shown = *Load_Purchase(stored.purchaseNo, 1, 24);
             shown.lines[0].receivedQty = 3;
             EXPECT_TRUE(Update_Purchase(shown));
         }},
        {"a removal", [&] { EXPECT_TRUE(Delete_Purchase(stored.purchaseNo, 1, 24)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The sale changes no rows. It holds its tables and asks for the voucher table only at the
        // end, while the purchase is already waiting. A purchase that had locked the vouchers
        // first would now block the sale that it is itself waiting for.
        tervian::testing::OtherDesk sale(
            database(), {"Phtr_Sales", "Phtr_SalesDtl", "tmp_stock", "Phtr_Stock"}, [](db::Database&) {}, 300,
            [](db::Database& desk) { desk.exec(desk.dialect().lockTable("Acc_Voucher")); });
        EXPECT_NO_THROW(c.work());
        // An empty text means that the other connection ended without an error, so neither side
        // was sacrificed to break a deadlock.
        EXPECT_EQ(sale.finish(), "");
    }
    // Only the new purchase and its voucher remain.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseMaster"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher"), 1);
    EXPECT_EQ(stock(stockOf(Cough, "C1")), 5);
    // The batch went from 20 units to 30 with the change and to 0 with the removal.
    EXPECT_EQ(stock(stockOf(Paracetamol, "P1")), 0);
}

}  // namespace
