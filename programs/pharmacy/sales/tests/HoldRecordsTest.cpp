// What the counter may pick: the drug and batch lists, the holds of the bills in
// progress taken under their batch's lock, their lapse, and the split of a quantity over
// batches.
#include "programs/pharmacy/sales/tests/SalesFixture.h"

#include "programs/pharmacy/sales/HoldRecords.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;

namespace {

// Runs the picks of one or several bills against batches the fixture puts in stock, then reads
// back the free units, the lists and the tmp_stock rows. A bill is known only by its reservation
// number, which tmpStockUpdation takes by reference: passed as 0 it comes back drawn, and the
// bill's later calls must pass that same variable.
class HoldRecordsTest : public pharma::testing::SalesTest {
protected:
    // Each drug becomes its name and units in one text, so a single comparison checks the names,
    // the counts and the order of the list.
    QStringList drugs(const QString& typed) {
        QStringList names;
        for (const DrugEntry& d : HoldRecords::FetchDrugList(typed))
            names << QString("%1 %2").arg(d.itemName).arg(d.totalUnits);
        return names;
    }
    // The reservation is the number of the bill that asks, 0 for one that holds nothing yet; the
    // same batches can list differently for two bills.
    QStringList batches(qint32 item, qint32 reservation) {
        QStringList shown;
        for (const BatchEntry& b : HoldRecords::FetchBatchList(item, reservation))
            shown << QString("%1 %2").arg(b.batch).arg(b.freeUnits);
        return shown;
    }
};

TEST_F(HoldRecordsTest, TheDrugListShowsDrugsInStockByTheStartOfTheirName) {
    TERVIAN_REQUIRE_ENGINE();
    batch(Paracetamol, "P1", 4);
    batch(Paracetamol, "P2", 6);
    batch(Cough, "C1", 0);
    batch(3, "X1", 2);
    // The fixture's own drugs have plain ASCII names, so these two bring in an accented and a
    // Devanagari one, under codes that follow its 1 to 3.
    db().exec("INSERT INTO Phma_Item (Itemcode, Itemname) VALUES (4, 'पैरासिटामोल'), (5, 'ÉPINE 10')");
    batch(4, "D1", 1);
    batch(5, "E1", 1);
    // Units are summed over a drug's batches: P1 with 4 and P2 with 6 show as 10.
    EXPECT_EQ(drugs(""), (QStringList{"PANTOP 40 2", "PARACETAMOL 500 10", "ÉPINE 10 1", "पैरासिटामोल 1"}));
    EXPECT_EQ(drugs("pa"), (QStringList{"PANTOP 40 2", "PARACETAMOL 500 10"}));
    EXPECT_EQ(drugs("par"), QStringList{"PARACETAMOL 500 10"});
    // The typed small é has to find the capital É, so ignoring case must reach beyond ASCII
    // letters.
    EXPECT_EQ(drugs("épi"), QStringList{"ÉPINE 10 1"});
    EXPECT_EQ(drugs("पैरा"), QStringList{"पैरासिटामोल 1"});
    EXPECT_EQ(drugs("cough"), QStringList{}) << "no stock, not offered";
    // The quote is matched as one more character of a name; no drug starts so, and the list is
    // empty.
    EXPECT_EQ(drugs("x'; DROP TABLE Phma_Item; --"), QStringList{});
}

TEST_F(HoldRecordsTest, OtherBillsHoldsAreNotFreeAndTheBillsOwnBatchesAreNotOffered) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 a = batch(Paracetamol, "P1", 10);
    batch(Paracetamol, "OLD", 3, "10.00", QDate::currentDate().addDays(-1));
    batch(Paracetamol, "TODAY", 2, "10.00", QDate::currentDate());
    qint32 counterA = 0, counterB = 0;
    // Leaves 2 of P1's 10 free, and counterA now carries the number drawn for it.
    ASSERT_EQ(HoldRecords::tmpStockUpdation(counterA, a, Paracetamol, 8), 8);
    EXPECT_GT(counterA, 0);
    EXPECT_EQ(batches(Paracetamol, counterB), (QStringList{"OLD 3", "TODAY 2", "P1 2"}))
        << "an expired batch is listed; the pick refuses it";
    // P1 still has 2 free units but is left out here, because this bill already has a line of it;
    // more units go through an edit of that line.
    EXPECT_EQ(batches(Paracetamol, counterA), (QStringList{"OLD 3", "TODAY 2"}));
    // 2 left of P1 and 2 of TODAY make 4; the 3 of OLD are past their expiry and do not count,
    // though the batch list shows them.
    EXPECT_EQ(HoldRecords::drugFreeUnits(Paracetamol, QDate::currentDate()), 4) << "expiring today still sells";

    HoldRecords::releaseLine(counterA, a);
    EXPECT_EQ(batches(Paracetamol, counterB), (QStringList{"OLD 3", "TODAY 2", "P1 10"}));

    // Editing a line holds the new quantity, never more than the batch has free.
    ASSERT_EQ(HoldRecords::tmpStockUpdation(counterB, a, Paracetamol, 5), 5);
    ASSERT_EQ(HoldRecords::tmpStockUpdation(counterA, a, Paracetamol, 5), 5);
    qint64 most = 0;
    // The bill's own 5 count as available to its edit, the other bill's 5 do not: 10 - 5 = 5, so 6
    // is refused and the limit is handed back in most.
    EXPECT_FALSE(HoldRecords::tmpStockEditUpdate(counterA, a, Paracetamol, 6, 0, &most));
    EXPECT_EQ(most, 5);
    EXPECT_TRUE(HoldRecords::tmpStockEditUpdate(counterA, a, Paracetamol, 3, 0));
    // The edit replaces the hold of 5 with 3: 10 - 5 - 3 = 2.
    EXPECT_EQ(StockRecords::freeUnits(a), 2);

    HoldRecords::tmpStockCancel(counterA);
    HoldRecords::tmpStockCancel(counterB);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tmp_stock"), 0);
    qint32 next = 0;
    HoldRecords::tmpStockUpdation(next, a, Paracetamol, 1);
    // No hold is left by now, so the number cannot come from the rows of tmp_stock; a number once
    // given is not used again when its bill is dropped.
    EXPECT_GT(next, std::max(counterA, counterB)) << "a new bill draws a fresh number";
}

TEST_F(HoldRecordsTest, TwelveAreSplitOverBatchesOfFiveAndTen) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 x = batch(Paracetamol, "X", 5, "10.00", QDate::currentDate().addMonths(2));
    const qint32 y = batch(Paracetamol, "Y", 10, "10.00", QDate::currentDate().addMonths(6));
    qint32 bill = 0;
    qint64 wanted = 12;
    // A pick asking for more than is free holds what there is and returns that amount, here 5 of
    // 12, so the caller must subtract the result and go on to another batch.
    wanted -= HoldRecords::tmpStockUpdation(bill, x, Paracetamol, wanted);
    EXPECT_EQ(wanted, 7);
    EXPECT_EQ(batches(Paracetamol, bill), QStringList{"Y 10"});
    wanted -= HoldRecords::tmpStockUpdation(bill, y, Paracetamol, wanted);
    EXPECT_EQ(wanted, 0);
    EXPECT_EQ(StockRecords::freeUnits(y), 3);
}

TEST_F(HoldRecordsTest, TwoCountersPickingTheLastFiveUnitsHoldThemOnce) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 a = batch(Paracetamol, "P1", 5);
    // Taken from the database's clock, since the age of a hold is judged by that clock and not by
    // the desk's.
    const qint64 now = StockRecords::databaseSeconds();
    {
        // The other counter's pick holds the units while this one picks.
        tervian::testing::OtherDesk other(database(), {}, [a, now](db::Database& desk) {
            db::Transaction pick(desk);
            // The batch's row is locked before the hold is written, the order a pick itself
            // follows; without it both counters could read the same 5 units as free.
            pick.lockRows("Phtr_Stock", "StockCode = ?", {a}, db::Transaction::RowLock::Write);
            desk.exec("INSERT INTO tmp_stock (System, StockCode, Itemcode, qty, Heldat) VALUES (900, ?, 1, 5, ?)",
                      {a, now});
            pick.commit();
        });
        qint32 mine = 0;
        EXPECT_EQ(HoldRecords::tmpStockUpdation(mine, a, Paracetamol, 5), 0) << "told there is no stock";
        EXPECT_EQ(other.finish(), "");
    }
    // 10 here would mean the same units were held twice.
    EXPECT_EQ(count("SELECT SUM(qty) FROM tmp_stock"), 5);
}

TEST_F(HoldRecordsTest, AHoldNotRenewedLapsesAndTheNextPickDropsIt) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 a = batch(Paracetamol, "P1", 5);
    const qint64 now = StockRecords::databaseSeconds();
    // Has 30 seconds left to live, enough margin for the check below to run before it lapses.
    db().exec("INSERT INTO tmp_stock (System, StockCode, Itemcode, qty, Heldat) VALUES (800, ?, 1, 4, ?)",
              {a, now - StockRecords::HoldLapseSeconds + 30});
    EXPECT_EQ(StockRecords::freeUnits(a), 1) << "still live";
    db().exec("UPDATE tmp_stock SET Heldat = ?", {now - StockRecords::HoldLapseSeconds - 1});
    // A lapsed hold stops counting by its age alone, with no pick needed first to remove its row.
    EXPECT_EQ(StockRecords::freeUnits(a), 5);
    EXPECT_EQ(batches(Paracetamol, 0), QStringList{"P1 5"});
    qint32 mine = 0;
    EXPECT_EQ(HoldRecords::tmpStockUpdation(mine, a, Paracetamol, 5), 5);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tmp_stock WHERE System = 800"), 0);

    // Ages the bill's own hold far past its lapse; its row is still there, and that is what
    // renewHolds can bring back to life.
    db().exec("UPDATE tmp_stock SET Heldat = 0");
    HoldRecords::renewHolds(mine);
    EXPECT_EQ(StockRecords::freeUnits(a), 0) << "a renewed hold lives again";
}

// Every pick, and every edit of a line's quantity, holds its batch's row: it takes the row
// with the clock, drops the lapsed holds with the read of the free units, and writes its
// hold with the commit (three round trips, its start with the first); a new bill's number is moved on
// and read in its commit's round trip, so its series is held for no client round trip. A hold refused at the commit takes the pick
// back whole.
TEST_F(HoldRecordsTest, APickHoldsItsBatchThreeRoundTripsAndARefusedHoldTakesItBack) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 a = batch(Paracetamol, "P1", 10);
    const qint32 b = batch(Paracetamol, "P2", 10);
    if (db().engine() == db::Engine::Postgres) {
        for (int round = 0; round < 2; ++round) {  // the first prepares the statements
            const qint64 before = db().roundTrips();
            const qint32 drawn = HoldRecords::drawReservation();
            const qint64 afterDraw = db().roundTrips();
            // With a number already drawn the pick has none to draw, so the trips counted after it
            // are the pick's alone.
            qint32 bill = drawn;
            EXPECT_EQ(HoldRecords::tmpStockUpdation(bill, a, Paracetamol, 1), 1);
            const qint64 afterPick = db().roundTrips();
            EXPECT_TRUE(HoldRecords::tmpStockEditUpdate(bill, a, Paracetamol, 3, 0));
            if (round == 1) {
                EXPECT_EQ(afterDraw - before, 1) << "the reservation, moved on and read with its commit";
                EXPECT_EQ(afterPick - afterDraw, 3) << "the pick";
                EXPECT_EQ(db().roundTrips() - afterPick, 3) << "the line's new quantity";
            }
            // The new quantity replaces the old one: 10 - 3 = 7, where adding to the first unit
            // would leave 6.
            EXPECT_EQ(StockRecords::freeUnits(a), 7);
            // Frees the batch again, so the second round starts from the same 10 units.
            HoldRecords::tmpStockCancel(bill);
        }
    }
    qint32 bill = 0;
    ASSERT_EQ(HoldRecords::tmpStockUpdation(bill, a, Paracetamol, 2), 2);
    const qint64 lapsed = StockRecords::databaseSeconds() - StockRecords::HoldLapseSeconds - 1;
    db().exec("INSERT INTO tmp_stock (System, StockCode, Itemcode, qty, Heldat) VALUES (800, ?, 1, 4, ?)", {b, lapsed});
    // Puts the bill's earlier hold close to its lapse but still live. A pick renews the bill's
    // other holds too, and this recognisable time shows whether that renewal was undone.
    db().exec("UPDATE tmp_stock SET Heldat = ? WHERE System = ?", {lapsed + 30, bill});
    tervian::testing::refuseWrites(db(), "INSERT", "tmp_stock");
    EXPECT_THROW(HoldRecords::tmpStockUpdation(bill, b, Paracetamol, 3), std::exception);
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tmp_stock WHERE System = 800"), 1) << "the lapsed hold's drop undone";
    EXPECT_EQ(count("SELECT Heldat FROM tmp_stock WHERE System = ?", {bill}), lapsed + 30) << "the renewal undone";
    // The one row left on this batch is the lapsed hold of 800.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tmp_stock WHERE StockCode = ?", {b}), 1) << "no hold of the refused pick";
}

// A reservation series at its largest number refuses the pick in the suite's words (it was
// told as a program fault) and moves nothing, on either engine's way of drawing it.
TEST_F(HoldRecordsTest, AReservationSeriesAtItsLargestRefusesThePickAndMovesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    const QVariantList key{runtime::loginContext().YearCode, Series::SalesReservation};
    // Clears whatever row the series may have, so the insert that follows sets its value either
    // way.
    db().exec("DELETE FROM Phma_Serialkey WHERE Yearcode = ? AND Formid = ?", key);
    // The largest value a qint32 holds; one step more would not fit a reservation number.
    db().exec("INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (?, ?, 2147483647)", key);
    try {
        HoldRecords::drawReservation();
        FAIL() << "no refusal";
    } catch (const db::SaveRefused& refused) {
        // Caught by hand because the wording matters as well as the type; another kind of
        // exception would escape and fail the test.
        EXPECT_EQ(refused.text(), runtime::seriesRunOut().text());
    }
    EXPECT_EQ(db().transactionDepth(), 0);
    EXPECT_EQ(count("SELECT Currentvalue FROM Phma_Serialkey WHERE Yearcode = ? AND Formid = ?", key), 2147483647);
}

TEST_F(HoldRecordsTest, AReceivedBatchIsFoundAgainOrAdded) {
    TERVIAN_REQUIRE_ENGINE();
    ReceivedBatch r{Paracetamol, 1, "R1", QDate(2027, 3, 31), pharma::testing::rupees("12.50"), {}, {}, {}, 10};
    const qint32 first = StockRecords::receiveBatch(r);
    r.units = 4;
    // The same batch details lead to the same StockCode, and the units are added to it: 10 + 4 =
    // 14.
    EXPECT_EQ(StockRecords::receiveBatch(r), first);
    EXPECT_EQ(stock(first), 14);
    r.batch = "R2";
    EXPECT_NE(StockRecords::receiveBatch(r), first);
    StockRecords::takeUnits(first, 14);
    // The batch is at 0 after the 14 were taken, and a take beyond its stock is refused instead of
    // going negative.
    EXPECT_THROW(StockRecords::takeUnits(first, 1), db::SaveRefused);
    StockRecords::putBackUnits(first, 2);
    // 0 + 2 = 2, which also shows that the refused take changed nothing.
    EXPECT_EQ(stock(first), 2);
}

}  // namespace
