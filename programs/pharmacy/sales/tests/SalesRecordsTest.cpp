// The sales bill's records: its amounts, its checks, and the bill saved, changed and
// deleted with its voucher and the batch stock in one transaction.
#include "programs/pharmacy/sales/tests/SalesFixture.h"

#include "shared/accounts/StayAccount.h"
#include "programs/pharmacy/sales/HoldRecords.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "runtime/Errors.h"
#include "testing/LockedStretch.h"
#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using pharma::testing::rupees;
using db::Money;

namespace {

// Gives the tests that need the database a suite of their own. The TEST cases on amounts and
// checks work on plain values and go without the fixture's setup.
class SalesRecordsTest : public pharma::testing::SalesTest {};

// Each case runs one total through workOutAmounts: the discount is taken off, the net is rounded
// to whole rupees, and the tender is split into received, due and change. With 200 at 12.5 % the
// discount is 25.00 and the net 175.00. At 33.33 and 10 % the discount 3.333 becomes 3.33 and
// leaves exactly 30.00.
TEST(SaleAmounts, FollowTheDiscountTheBillTypeAndTheTender) {
    struct Case {
        const char* name;
        const char* total;
        const char* mode;
        const char* entry;
        bool cash;
        // Empty means that no tender was typed, and a cash bill then counts as paid in full. On a
        // credit bill a tender is ignored: 200 typed still gives received 0.00 and due 175.00.
        std::optional<const char*> tendered;
        const char *discount, *net, *received, *due, *change;
    };
    for (const Case& c : {
             Case{"12.5 % of 200, paid in full", "200", "%", "12.5", true, {}, "25.00", "175.00", "175.00", "0.00", "0.00"},
             Case{"tender 200 gives change", "200", "%", "12.5", true, "200", "25.00", "175.00", "175.00", "0.00", "25.00"},
             Case{"tender 100 leaves 75 due", "200", "%", "12.5", true, "100", "25.00", "175.00", "100.00", "75.00", "0.00"},
             Case{"a credit bill is all due", "200", "%", "12.5", false, "200", "25.00", "175.00", "0.00", "175.00", "0.00"},
             Case{"100.5 rounds to the even 100", "100.50", "Rs.", "", true, {}, "0.00", "100.00", "100.00", "0.00", "0.00"},
             Case{"101.5 rounds to the even 102", "101.50", "Rs.", "", true, {}, "0.00", "102.00", "102.00", "0.00", "0.00"},
             Case{"a rate to the paisa", "33.33", "%", "10", true, {}, "3.33", "30.00", "30.00", "0.00", "0.00"},
             Case{"an amount as large as the total is none", "50", "Rs.", "50", true, {}, "0.00", "50.00", "50.00", "0.00", "0.00"},
             Case{"0.01 below the total is taken", "50", "Rs.", "49.99", true, {}, "49.99", "0.00", "0.00", "0.00", "0.00"},
         }) {
        SCOPED_TRACE(c.name);
        std::optional<Money> tendered;
        if (c.tendered)
            tendered = rupees(*c.tendered);
        const std::optional<SaleAmounts> a = workOutAmounts(rupees(c.total), c.mode, rupees(c.entry), c.cash, tendered);
        ASSERT_TRUE(a);
        EXPECT_EQ(a->discount.toString(), c.discount);
        EXPECT_EQ(a->net.toString(), c.net);
        EXPECT_EQ(a->received.toString(), c.received);
        EXPECT_EQ(a->due.toString(), c.due);
        EXPECT_EQ(a->change.toString(), c.change);
        // Received stops at the net, and the rest of the tender is change: 200 against 175.00
        // gives 175.00 received and 25.00 back. Storing the 200 itself would break this sum.
        EXPECT_EQ(a->received + a->due, a->net) << "what the save stores adds up";
    }
    // A rate has to lie above 0 and below 100, or there is no result at all. A rupee amount as
    // large as the total is treated differently: it gives a result with a discount of 0.00.
    for (const char* rate : {"0", "100", "120", "-5"})
        EXPECT_FALSE(workOutAmounts(rupees("200"), "%", rupees(rate), true)) << rate << " is no valid discount";
    EXPECT_EQ(vatOf(rupees("80.00"), rupees("12.5")).toString(), "10.00");
    // 12.5 % of 37.50 is 4.6875, which is rounded to the paisa as 4.69.
    EXPECT_EQ(vatOf(rupees("37.50"), rupees("12.5")).toString(), "4.69");
}

// One bill is mended step by step, each time only as far as the last refusal asks, so the next
// message shows which check comes after it. Changing the order of the checks in saleRefusal breaks
// this test even if every check is still made.
TEST(SaleChecks, RefuseInTheFormsOrder) {
    PharmaSale s;
    EXPECT_EQ(saleRefusal(s), " Enter drugs");
    // An empty line is enough to pass the first check, which asks only whether the bill has lines.
    // The total is looked at next.
    s.lines.push_back({});
    EXPECT_EQ(saleRefusal(s), "Total amount should not be zero");
    s.totalAmt = rupees("100");
    // 100 less 98.99 is 1.01, just over the difference of 1 that is let through.
    s.amountReceived = rupees("98.99");
    EXPECT_EQ(saleRefusal(s), "Difference in tendered amt and total amt ");
    s.amountReceived = rupees("99");  // exactly 1 apart passes
    EXPECT_EQ(saleRefusal(s), "Patient name should not be empty ");
    s.patientName = "  ASHA ";
    s.discountAmount = rupees("5");
    // The discount counts towards the difference: 95 received and 5 discount make up the total of
    // 100, so the bill gets as far as the discount check.
    s.amountReceived = rupees("95");
    EXPECT_EQ(saleRefusal(s), "Discount mismatch");
    s.disPrcnt = rupees("5");
    EXPECT_EQ(saleRefusal(s), "");
    // The reverse of the case before: a percentage of 5 is left with no amount. The two have to be
    // given together or not at all.
    s.discountAmount = Money();
    s.amountReceived = rupees("100");
    EXPECT_EQ(saleRefusal(s), "Discount mismatch");
}

// Follows a counter's usual path: hold the units, save under the same reservation, then read the
// bill back. The save has to lower the stock, end the holds, and write the bill and its voucher.
TEST_F(SalesRecordsTest, ASavedBillPostsItsVoucherAndLowersTheStock) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 a = batch(Paracetamol, "P1", 20);
    const qint32 b = batch(Cough, "C1", 10, "40.00");
    qint32 reservation = 0;
    ASSERT_EQ(HoldRecords::tmpStockUpdation(reservation, a, Paracetamol, 6), 6);
    ASSERT_EQ(HoldRecords::tmpStockUpdation(reservation, b, Cough, 1), 1);

    // 6 units at 10.00 and 1 at 40.00 make 100.00, and the discount of 5 leaves 95.00 to pay.
    PharmaSale bill = cashBill({line(a, 6), line(b, 1)}, rupees("5"));
    bill.doctorName = "DR. RAO";
    EXPECT_EQ(Save_NewSale(bill, reservation), 1);
    EXPECT_EQ(stock(a), 14);
    EXPECT_EQ(stock(b), 9);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tmp_stock"), 0) << "the bill's holds end with its save";
    // The debits of 95.00 received and 5.00 discount equal the credit of 100.00, the total before
    // the discount. Posting the net as the credit would leave the voucher 5.00 out of balance.
    EXPECT_EQ(voucherLines(bill.vchNo), (QStringList{"8 Dr. 95.00 0.00", "11 Dr. 5.00 0.00", "37 Cr. 0.00 100.00"}));
    EXPECT_EQ(db().scalar("SELECT Narration FROM Acc_Voucher WHERE VchNo = ?", {bill.vchNo}).toString(),
              "Sales Entry - Bill Number : 1");

    std::optional<PharmaSale> shown = Load_Sale(1, 24);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->patientName, "WALK IN");
    EXPECT_EQ(shown->ipNo, "");
    EXPECT_EQ(shown->netAmt.toString(), "95.00");
    EXPECT_EQ(shown->vchNo, bill.vchNo);
    EXPECT_TRUE(shown->billDate.isValid());
    ASSERT_EQ(shown->lines.size(), 2u);
    EXPECT_EQ(shown->lines[0].itemName, "PARACETAMOL 500");
    EXPECT_EQ(shown->lines[0].location, "R1/S2/B3");
    EXPECT_EQ(shown->lines[0].amount.toString(), "60.00");
    EXPECT_EQ(shown->lines[1].qty, 1);
    QSqlQuery row = db().exec("SELECT Createdby, ModifiiedBy, Active, DueReceived, Billflag, IPno FROM Phtr_Sales");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toInt(), 5) << "the user's code, not 1";
    // A new bill has no modifier. The column stays NULL until Update_Sale writes the user's code
    // there.
    EXPECT_TRUE(row.value(1).isNull());
    EXPECT_EQ(row.value(2).toInt(), 1);
    EXPECT_FALSE(row.value(5).isNull()) << "empty text is stored as text";
    EXPECT_EQ(count("SELECT MIN(SalesDtlCode) FROM Phtr_SalesDtl"), 1);

    // Reservation 0 stands for a bill without holds, which can be saved as long as the stock
    // allows it. Bill and voucher numbers each go up by one.
    PharmaSale second = cashBill({line(a, 1)});
    EXPECT_EQ(Save_NewSale(second, 0), 2);
    EXPECT_EQ(second.vchNo, bill.vchNo + 1);
}

// Sells 2 units at 10.00 under each mix of patient type and payment, and compares the voucher
// lines. A walk-in's credit bill posts zeros because nothing was received, while an in-patient's
// credit bill debits the stay's own ledger with the 20.00. An in-patient who pays cash still gets
// a line on the stay, with 0.00.
TEST_F(SalesRecordsTest, VouchersOfTheBillTypes) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 a = batch(Paracetamol, "P1", 20);
    struct Case {
        const char* name;
        QString patientType;
        bool cash;
        QStringList lines;
    };
    for (const Case& c : {Case{"a credit bill receives 0", "General", false, {"8 Dr. 0.00 0.00", "37 Cr. 0.00 0.00"}},
                          Case{"an in-patient's bill charges the stay its net", "IP", false,
                               {QString("%1 Dr. 20.00 0.00").arg(AdmissionLedger), "37 Cr. 0.00 20.00"}},
                          Case{"an in-patient paying at the counter pays cash on the stay", "IP", true,
                               {QString("%1 Dr. 0.00 0.00").arg(AdmissionLedger), "8 Dr. 20.00 0.00",
                                "37 Cr. 0.00 20.00"}},
                          Case{"an out-patient pays cash", "OP", true, {"8 Dr. 20.00 0.00", "37 Cr. 0.00 20.00"}}}) {
        SCOPED_TRACE(c.name);
        PharmaSale bill = cashBill({line(a, 2)});
        bill.patientType = c.patientType;
        // Set in every case, for walk-ins too, so that the last check can show the save storing an
        // empty IPno for a "General" patient whatever the bill carries.
        bill.ipNo = ipNo;
        bill.patientCode = 21;
        // The fixture builds a cash bill with everything received. For a credit bill the net has
        // to move from received to due, so that the two still add up to it.
        if (!c.cash) {
            bill.salesType = "Credit";
            bill.amountReceived = Money();
            bill.dueAmt = bill.netAmt;
        }
        Save_NewSale(bill, 0);
        EXPECT_EQ(voucherLines(bill.vchNo), c.lines);
        EXPECT_EQ(db().scalar("SELECT IPno FROM Phtr_Sales WHERE SalesCode = ?", {bill.salesCode}).toString(),
                  c.patientType == "General" ? "" : ipNo);
    }
}

// A stay can refuse a bill for two reasons, tried in turn: it has no ledger to post to, or its
// final bill is already made. The same bill object is saved again once the ledger is back, so a
// refusal must not leave it unusable.
TEST_F(SalesRecordsTest, AnInPatientsBillNeedsAnOpenStayWithALedger) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 a = batch(Paracetamol, "P1", 20);
    PharmaSale bill = cashBill({line(a, 2)});
    bill.patientType = "IP";
    bill.ipNo = ipNo;
    db().exec("UPDATE IP_Admission SET Ledgercode = 0");
    try {
        Save_NewSale(bill, 0);
        FAIL() << "a stay without its ledger took a bill";
    } catch (const db::SaveRefused& e) {
        EXPECT_EQ(e.text(), accounts::StayAccounts::NoLedger);
    }
    db().exec("UPDATE IP_Admission SET Ledgercode = ?", {AdmissionLedger});
    Save_NewSale(bill, 0);
    // The first bill is already stored when the final bill appears. From here on the stay takes no
    // new bill, and the stored one cannot be removed either.
    db().exec("INSERT INTO IP_FinalBill (Companycode, Yearcode, Billno, IPno, Activeflag) VALUES (1, 24, 1, ?, 1)",
              {ipNo});
    PharmaSale later = cashBill({line(a, 1)});
    later.patientType = "IP";
    later.ipNo = ipNo;
    EXPECT_THROW(Save_NewSale(later, 0), db::SaveRefused);
    EXPECT_THROW(Delete_Sale(bill.salesCode, 24), db::SaveRefused) << "the final bill counted it";
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales"), 1);
    // Only the first bill's 2 units are gone from the 20. The refused bill and the refused removal
    // moved none.
    EXPECT_EQ(stock(a), 18);
}

// One bill is changed, changed beyond the stock, and deleted. The stock after each step shows that
// the stored lines, not the caller's copy, decide what is given back.
TEST_F(SalesRecordsTest, AChangeMovesTheStockByTheDifferenceAndADeleteRestoresIt) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 a = batch(Paracetamol, "P1", 20);
    const qint32 b = batch(Paracetamol, "P2", 5);
    PharmaSale bill = cashBill({line(a, 6)});
    Save_NewSale(bill, 0);
    const qint32 vchNo = bill.vchNo;

    PharmaSale shown = *Load_Sale(bill.salesCode, 24);
    // Batch a goes from 6 to 8 units, so only 2 more leave it: 14 becomes 12. Batch b gives all
    // its 5, and 13 units at 10.00 make the new total of 130.
    shown.lines = {line(a, 8), line(b, 5)};
    shown.totalAmt = rupees("130");
    shown.netAmt = shown.amountReceived = rupees("130");
    ASSERT_TRUE(Update_Sale(shown, 0));
    EXPECT_EQ(stock(a), 12);
    EXPECT_EQ(stock(b), 0);
    // A change rewrites the lines of the voucher the bill already has and takes no new number.
    EXPECT_EQ(shown.vchNo, vchNo);
    EXPECT_EQ(voucherLines(vchNo), (QStringList{"8 Dr. 130.00 0.00", "37 Cr. 0.00 130.00"}));
    EXPECT_EQ(count("SELECT ModifiiedBy FROM Phtr_Sales"), 5);

    // Batch b has 0 left and the bill itself has 5 of it, so 5 is the most a change can ask for.
    // The sixth unit causes the refusal.
    shown.lines = {line(a, 8), line(b, 6)};
    shown.totalAmt = shown.netAmt = shown.amountReceived = rupees("140");
    EXPECT_THROW(Update_Sale(shown, 0), db::SaveRefused);
    EXPECT_EQ(stock(b), 0) << "a refused change moves nothing";

    // The refused change is still in the caller's copy, with 6 of batch b. The delete gives back
    // what was stored, 8 and 5, which brings the batches to 20 and 5.
    ASSERT_TRUE(Delete_Sale(bill.salesCode, 24));
    EXPECT_EQ(stock(a), 20);
    EXPECT_EQ(stock(b), 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales") + count("SELECT COUNT(*) FROM Phtr_SalesDtl") +
                  count("SELECT COUNT(*) FROM Acc_Voucher") + count("SELECT COUNT(*) FROM Acc_Voucherdtl"),
              0);
    // A bill that is already gone gives false, not an exception. SaveRefused is kept for a removal
    // that is not allowed.
    EXPECT_FALSE(Delete_Sale(bill.salesCode, 24));
}

TEST_F(SalesRecordsTest, ASaleBeyondTheStockOrOthersHoldsIsRefusedWhole) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 a = batch(Paracetamol, "P1", 20);
    const qint32 b = batch(Cough, "C7", 3);
    qint32 other = 0;
    // Another bill holds 2 of the 3 units, so 1 is free for this sale. The stock itself still
    // reads 3, because a hold does not lower it.
    ASSERT_EQ(HoldRecords::tmpStockUpdation(other, b, Cough, 2), 2);
    PharmaSale bill = cashBill({line(a, 4), line(b, 2)});
    try {
        Save_NewSale(bill, 0);
        FAIL() << "sold units another bill holds";
    } catch (const db::SaveRefused& e) {
        EXPECT_EQ(e.text(), "Only 1 of COUGH SYRUP batch C7 left in stock");
    }
    // The line on batch a could have been sold by itself, 4 out of 20. It is undone with the rest,
    // since a bill is stored whole or not at all.
    EXPECT_EQ(stock(a), 20);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales") + count("SELECT COUNT(*) FROM Acc_Voucher"), 0);
}

// A tender below 0 on a cash bill of 30.00 used to be stored: received -50, due 80, the
// voucher debiting cash -50. The records refuse it, and amounts beyond the range, whole.
TEST_F(SalesRecordsTest, ANegativeOrOversizedAmountIsRefusedWhole) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 a = batch(Paracetamol, "P1", 20);
    // -50 received and 80 due still add up to the net of 30, so a check of the sum alone would let
    // this bill through. The sign has to be looked at separately.
    const auto negative = [&](PharmaSale& s) {
        s.amountReceived = rupees("-50");
        s.dueAmt = rupees("80");
    };
    const auto oversized = [&](PharmaSale& s) { s.amountReceived = Money::beyondRange(); };
    const struct {
        const char* what;
        std::function<void(PharmaSale&)> change;
        QString refusal;
    } cases[] = {
        {"a negative tender", negative, "An amount cannot be negative: type it without a minus sign"},
        {"a tender beyond the range", oversized, "The total is too large: at most 9999999999999.99 can be stored"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PharmaSale bill = cashBill({line(a, 3)});
        c.change(bill);
        try {
            Save_NewSale(bill, 0);
            ADD_FAILURE() << "stored";
        } catch (const db::SaveRefused& e) {
            EXPECT_EQ(e.text(), c.refusal);
        }
        EXPECT_EQ(stock(a), 20);
        EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales") + count("SELECT COUNT(*) FROM Acc_Voucher"), 0);
    }
}

TEST_F(SalesRecordsTest, AFailureAfterTheThirdLineLeavesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 a = batch(Paracetamol, "P1", 20);
    const qint32 b = batch(Paracetamol, "P2", 20);
    const qint32 c = batch(Cough, "C1", 20);
    const qint32 d = batch(Cough, "C2", 20);
    qint32 reservation = 0;
    HoldRecords::tmpStockUpdation(reservation, a, Paracetamol, 1);
    // The table starts empty and line codes start at 1, so code 4 is the bill's fourth line. The
    // failure comes when three lines are already accepted.
    tervian::testing::refuseWrites(db(), "INSERT", "Phtr_SalesDtl", "NEW.SalesDtlCode = 4");
    PharmaSale bill = cashBill({line(a, 1), line(b, 1), line(c, 1), line(d, 1)});
    EXPECT_ANY_THROW(Save_NewSale(bill, reservation));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales") + count("SELECT COUNT(*) FROM Phtr_SalesDtl") +
                  count("SELECT COUNT(*) FROM Acc_Voucher") + count("SELECT COUNT(*) FROM Acc_Voucherdtl"),
              0);
    for (qint32 batchCode : {a, b, c, d})
        EXPECT_EQ(stock(batchCode), 20);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tmp_stock"), 1) << "the bill keeps its hold to try again";
    // The block has to be lifted before the same bill is saved again, this time to the end, under
    // the hold it kept.
    tervian::testing::allowWrites(db(), "INSERT", "Phtr_SalesDtl");
    EXPECT_EQ(Save_NewSale(bill, reservation), 1) << "no number was used up";
    // The voucher number was given back together with the bill number, so the second try still
    // gets 1.
    EXPECT_EQ(bill.vchNo, 1);
}

TEST_F(SalesRecordsTest, TwoSavesOverLapsedHoldsSellTheLastUnitOnce) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 last = batch(Paracetamol, "P9", 1);
    // Both counters picked the unit; their holds lapsed, so neither stops the other.
    db().exec("INSERT INTO tmp_stock (System, StockCode, Itemcode, qty, Heldat) VALUES (1, ?, 1, 1, 0), (2, ?, 1, 1, 0)",
              {last, last});
    {
        // The other counter saves first and holds its locks while this one starts.
        tervian::testing::OtherDesk other(
            database(), {"Phtr_Sales", "Phtr_SalesDtl", "tmp_stock", "Phtr_Stock", "Acc_Voucher"},
            [last](db::Database& desk) {
                // Runs while the other desk has the listed tables locked. This save therefore has
                // to wait, and must read the quantity after its wait: a value read earlier would
                // still show 1 unit.
                desk.exec("UPDATE Phtr_Stock SET Qty = Qty - 1 WHERE StockCode = ?", {last});
                desk.exec("DELETE FROM tmp_stock WHERE System = 1");
            });
        PharmaSale bill = cashBill({line(last, 1)});
        try {
            // Reservation 2 is this counter's own lapsed hold on the unit. Having it does not
            // help, because the stock decides and is 0 by then.
            Save_NewSale(bill, 2);
            FAIL() << "the unit was sold twice";
        } catch (const db::SaveRefused& e) {
            EXPECT_EQ(e.text(), "Only 0 of PARACETAMOL 500 batch P9 left in stock");
        }
        // An empty text means that the other desk finished without an error. It is waited for
        // here, before the final counts are read.
        EXPECT_EQ(other.finish(), "");
    }
    EXPECT_EQ(stock(last), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales") + count("SELECT COUNT(*) FROM Acc_Voucher"), 0);
}

// A counter picking or selling one drug holds only its batches: another counter picks
// and sells other drugs meanwhile without waiting for it (every pick and sale used to
// take the whole stock, so the counters passed one at a time). The waits are cut short
// at half a second while the other counter holds on for two.
TEST_F(SalesRecordsTest, CountersOnOtherBatchesDoNotWaitForEachOther) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    const qint32 busy = batch(Paracetamol, "P1", 20);
    const qint32 other = batch(Cough, "C1", 20);
    // The hold is stamped with the database's clock, so it counts as a live one, unlike the holds
    // stamped 0 in the test before.
    const qint64 now = StockRecords::databaseSeconds();
    // Runs the work in a transaction that gives up a wait for a lock after 500 ms. SET LOCAL lasts
    // only until that transaction ends, so the work has to come between it and the commit. Any
    // wait for the other counter then shows up as an error and not just as a slow test.
    const auto withoutWaiting = [this](const std::function<void()>& work) {
        db::Transaction unit(db());
        db().exec("SET LOCAL lock_timeout = '500ms'");
        work();
        unit.commit();
    };
    {
        // A pick on the other counter.
        tervian::testing::OtherDesk picking(
            database(), {},
            [busy, now](db::Database& desk) {
                db::Transaction pick(desk);
                // Locks the one row of the busy batch. A lock on the whole stock table would make
                // the pick and the sale below run into their time limit.
                pick.lockRows("Phtr_Stock", "StockCode = ?", {busy}, db::Transaction::RowLock::Write);
                desk.exec("INSERT INTO tmp_stock (System, StockCode, Itemcode, qty, Heldat) VALUES (900, ?, 1, 5, ?)",
                          {busy, now});
                pick.commit();
            },
            2000);
        qint32 reservation = 0;
        withoutWaiting([&] { EXPECT_EQ(HoldRecords::tmpStockUpdation(reservation, other, Cough, 2), 2); });
        PharmaSale bill = cashBill({line(other, 2)});
        withoutWaiting([&] { EXPECT_EQ(Save_NewSale(bill, reservation), 1); });
        EXPECT_EQ(picking.finish(), "");
    }
    {
        // A sale on the other counter, its bill written and its batch lowered.
        tervian::testing::OtherDesk selling(
            database(), {"Phtr_Sales", "Phtr_SalesDtl"},
            [busy](db::Database& desk) {
                db::Transaction sale(desk);
                sale.lockRows("Phtr_Stock", "StockCode = ?", {busy}, db::Transaction::RowLock::Write);
                desk.exec("UPDATE Phtr_Stock SET Qty = Qty - 1 WHERE StockCode = ?", {busy});
                sale.commit();
            },
            2000);
        qint32 reservation = 0;
        // Only a pick is tried beside the sale. Another sale would need the numbering on
        // Phtr_Sales, which the other counter has locked, and would rightly wait.
        withoutWaiting([&] { EXPECT_EQ(HoldRecords::tmpStockUpdation(reservation, other, Cough, 3), 3); });
        EXPECT_EQ(selling.finish(), "");
    }
    // Only the sale lowered this batch, from 20 to 19. The 5 units picked before are a hold, as
    // are the 3 picked last of the other batch, which stays at 18 after its sale of 2.
    EXPECT_EQ(stock(busy), 19);
    EXPECT_EQ(stock(other), 18);
}

// Another counter making the stay's final bill takes the stay's row and writes the bill
// while a pharmacy bill for the stay is being saved, changed or removed: that save waits
// for it and is then refused, instead of storing a bill the final bill did not count.
TEST_F(SalesRecordsTest, ABillOnAStayWhoseFinalBillIsBeingMadeWaitsAndIsRefused) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    const qint32 a = batch(Paracetamol, "P1", 20);
    // Two stored bills are shared by the cases: one on the stay with 2 units and one for a walk-in
    // with 1. Since each case must be refused, both have to be there unchanged at the end.
    PharmaSale stayBill = inPatientBill(a, 2);
    Save_NewSale(stayBill, 0);
    PharmaSale walkIn = cashBill({line(a, 1)});
    Save_NewSale(walkIn, 0);
    const struct {
        const char* name;
        std::function<void()> save;
    } cases[] = {
        {"a new bill",
         [&] {
             PharmaSale bill = inPatientBill(a, 1);
             Save_NewSale(bill, 0);
         }},
        {"a change of the stay's bill",
         [&] {
             PharmaSale shown = *Load_Sale(stayBill.salesCode, 24);
             shown.doctorName = "DR. RAO";
             Update_Sale(shown, 0);
         }},
        {"a walk-in bill moved onto the stay",
         [&] {
             // The stored bill has no stay yet. The check therefore has to look at the stay the
             // bill is moving to, not only at the one it was stored with.
             PharmaSale shown = *Load_Sale(walkIn.salesCode, 24);
             shown.patientType = "IP";
             shown.ipNo = ipNo;
             shown.patientCode = 21;
             Update_Sale(shown, 0);
         }},
        {"a removal of the stay's bill", [&] { Delete_Sale(stayBill.salesCode, 24); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The final bill is started before the save, so that the save meets the stay's row already
        // taken. A new one is started for each case and is waited for before the next.
        const auto finalBill = finalBillAtAnotherDesk();
        try {
            c.save();
            ADD_FAILURE() << "stored beside the final bill";
        } catch (const db::SaveRefused& e) {
            // The text is compared because SaveRefused covers other refusals too, such as one for
            // missing stock, which would not show that the stay was checked.
            EXPECT_EQ(e.text(), accounts::StayAccounts::FinalBillMade);
        }
        EXPECT_EQ(finalBill->finish(), "");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales WHERE IPno = ?", {ipNo}), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Sales WHERE DoctorName = 'DR. RAO'"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher"), 2);
    // 20 less the 2 and the 1 sold at the start. None of the four refused saves moved a unit.
    EXPECT_EQ(stock(a), 17);
}

// A receipt or a return on one bill is being saved while another bill is removed: the
// removal waits for it to end, and neither counter is told of a deadlock.
TEST_F(SalesRecordsTest, ARemovalBesideAReceiptOrAReturnWaitsForIt) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    const qint32 a = batch(Paracetamol, "P1", 20);
    const struct {
        const char* name;
        QStringList tables;
        const char* write;
        const char* written;
    } cases[] = {
        {"a receipt", {"Phtr_ReceiptMaster", "Phtr_ReceiptDetail"},
         "UPDATE Phtr_Sales SET DueReceived = DueReceived + 10 WHERE SalesCode = ? AND Yearcode = 24",
         "SELECT COUNT(*) FROM Phtr_Sales WHERE SalesCode = ? AND DueReceived = 10"},
        {"a return", {"Phtr_SalesReturnMaster", "Phtr_SalesReturnDetail"},
         "INSERT INTO Phtr_SalesReturnMaster (Companycode, Yearcode, Returnno, Salescode, SalesRefYearCode, "
         "Returnvalue, Activeflag) VALUES (1, 24, 1, ?, 24, 10, 1)",
         "SELECT COUNT(*) FROM Phtr_SalesReturnMaster WHERE Salescode = ?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PharmaSale kept = cashBill({line(a, 1)});
        Save_NewSale(kept, 0);
        PharmaSale removed = cashBill({line(a, 1)});
        Save_NewSale(removed, 0);
        const qint32 keptCode = kept.salesCode;
        const QString write = c.write;
        // The other counter holds its own tables, then writes on the kept bill.
        tervian::testing::OtherDesk other(
            database(), c.tables, [](db::Database&) {}, 300,
            [write, keptCode](db::Database& desk) { desk.exec(write, {keptCode}); });
        EXPECT_TRUE(Delete_Sale(removed.salesCode, 24));
        EXPECT_EQ(other.finish(), "");
        // The other desk's write is looked for on the kept bill, to show that the removal neither
        // undid it nor made it fail.
        EXPECT_EQ(count(c.written, {keptCode}), 1);
        EXPECT_FALSE(Load_Sale(removed.salesCode, 24).has_value());
    }
    // Two passes each keep a bill of 1 unit, so 2 of the 20 stay sold.
    EXPECT_EQ(stock(a), 18) << "the removed bills' units are back";
}

// The bills' numbering lock is held from the number to the commit: each round trip there
// is waited through by every counter selling meanwhile. After the number the save takes
// the lines' table with the lines' number and the bill's batches in one round trip, sends
// the bill's row, its lines, each batch's check and update and the end of its holds in one
// batch, then posts its voucher; an in-patient's bill first reads its stay. None of it
// grows with the lines.
TEST_F(SalesRecordsTest, TheBillsNumberingIsHeldForItsLocksOneBatchAndTheVoucher) {
    TERVIAN_REQUIRE_ENGINE();
    // The expected number of trips holds for PostgreSQL only, so the test is skipped on another
    // engine.
    if (::tervian::testing::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "round trips are counted on PostgreSQL";
    const qint32 a = batch(Paracetamol, "P1", 1000);
    const qint32 b = batch(Paracetamol, "P2", 1000);
    const qint32 c = batch(Cough, "C1", 1000, "40.00");
    const struct {
        const char* name;
        // A function and not a ready bill, because each save needs a fresh one: Save_NewSale fills
        // in the bill's code and voucher number.
        std::function<PharmaSale()> bill;
        bool held;  // the bill's lines held while it was made, as a counter picks them
        int stayReads;
    } cases[] = {
        {"one line", [&] { return cashBill({line(a, 2)}); }, false, 0},
        {"three batches held", [&] { return cashBill({line(a, 1), line(b, 2), line(c, 1)}, rupees("5")); }, true, 0},
        {"a batch on two lines", [&] { return cashBill({line(a, 1), line(c, 1), line(a, 2)}); }, true, 0},
        {"lines beyond one statement",
         [&] {
             // 80 lines in turn on two batches, 40 units from each. The bill needs many line rows
             // but only two batch checks, and the trips must stay the same as for one line.
             std::vector<SaleLine> lines;
             for (int i = 0; i < 80; ++i)
                 lines.push_back(line(i % 2 ? a : b, 1));
             return cashBill(lines);
         },
         false, 0},
        // The stay's row shared, its final bill looked for and its ledger read, in one
        // round trip (it used to take three).
        {"an in-patient's bill", [&] { return inPatientBill(a, 1); }, false, 1},
    };
    for (const auto& k : cases) {
        PharmaSale bill;
        qint32 reservation = 0;
        // Sets up a save from the start: it ends the holds left from the last try, builds a new
        // bill and picks its lines again if the case asks for it. The measurement gets it as a
        // step to repeat, so it must work however the last save ended.
        const auto again = [&] {
            HoldRecords::tmpStockCancel(reservation);
            reservation = 0;
            bill = k.bill();
            if (!k.held)
                return;
            for (const SaleLine& l : bill.lines) {
                ASSERT_EQ(HoldRecords::tmpStockUpdation(reservation, l.stockCode, l.itemCode, l.qty), l.qty);
            }
        };
        again();
        const qint32 warm = Save_NewSale(bill, reservation);  // prepares the statements
        runtime::Voucher voucher = pharmaVoucher(QStringLiteral("Sales"), QStringLiteral("measured"), bill.amountReceived);
        voucher.lines = saleVoucherLines(bill);
        // The voucher's own trips are measured with the same lines and not written down as a
        // number. A change in how vouchers are posted then leaves this test alone, and only the
        // bill's own steps are fixed.
        const qint64 voucherTrips = ::tervian::testing::documentVoucherTrips(
            db(), voucher, {QStringLiteral("Phtr_Sales"), QStringLiteral("Vchno"), QStringLiteral("SalesCode = ?"), {warm}});
        const qint64 locked = ::tervian::testing::tripsUnderTheLock(database(), db(), QStringLiteral("Phtr_Sales"), again,
                                                                    [&] { Save_NewSale(bill, reservation); });
        // The stay, the lines' table with their number and the batches, the batch, the
        // voucher, the commit (the number's read travels with the lock).
        EXPECT_EQ(locked, k.stayReads + 1 + 1 + voucherTrips + 1)
            << k.name << " (the voucher takes " << voucherTrips << ")";
        // The measured save gets the very next number, so the tries that were stopped on the way
        // used none up.
        EXPECT_EQ(bill.salesCode, warm + 1) << k.name;
        EXPECT_EQ(count("SELECT COUNT(*) FROM tmp_stock"), 0) << k.name;
    }
    // Batch a by case, each sold twice: 2 units make 4, 1 makes 2, 1 + 2 make 6, 40 make 80 and 1
    // makes 2. That is 94 in all and leaves 906.
    EXPECT_EQ(stock(a), 1000 - 4 - 2 - 6 - 80 - 2) << "each case sold twice, the stopped saves nothing";
}

}  // namespace
