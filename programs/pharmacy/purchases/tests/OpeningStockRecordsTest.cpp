// The opening stock: listing an item's batches, the grid's checks, and the update that
// writes every row or none.
#include "programs/pharmacy/purchases/OpeningStockRecords.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "programs/pharmacy/sales/HoldRecords.h"
#include "programs/pharmacy/sales/SalesRecords.h"
#include "programs/pharmacy/sales/tests/SalesFixture.h"

#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using pharma::testing::rupees;

namespace {

// These tests put batches into Phtr_Stock, read them with listOpeningRows, change the rows in
// memory and hand them to updateOpeningStock, then look in the tables for what was written. The
// listing has to come first, because the update measures the stock against the quantities that
// were listed. A row the rules turn down ends in OpeningStockRefused with its text, row and
// column, while stock that moved after the listing ends in OpeningStockChanged. In both cases the
// tests expect the stock to stay as it was before the call.
class OpeningStockRecordsTest : public pharma::testing::SalesTest {
protected:
    // Looks the row up by batch number, since purchased() hands back no stock code to ask for.
    int units(const char* batchNo) {
        return count("SELECT Qty FROM Phtr_Stock WHERE Itemcode = ? AND Batch = ?", {Paracetamol, batchNo});
    }
    // A cash purchase of 10 packs of 10 of paracetamol in the batch.
    static void purchased(const char* batchNo) {
        // Goes through Save_NewPurchase instead of a plain insert, so that the stock row has a
        // purchase behind it. Ten packs of 10 make the 100 units the batch is later expected to
        // hold.
        Purchase p;
        p.paymentType = QStringLiteral("Cash");
        p.supplierCode = 1;
        p.invoiceNo = QStringLiteral("INV-") + batchNo;
        p.invoiceDate = p.dueDate = QDate::currentDate();
        PurchaseLine l;
        l.itemCode = Paracetamol;
        l.batch = QString::fromLatin1(batchNo);
        l.expiryDate = QDate::currentDate().addYears(2);
        l.packing = 10;
        l.receivedQty = 10;
        l.purchaseRate = rupees("20");
        l.mrp = rupees("30");
        p.lines = {l};
        Save_NewPurchase(p);
    }
    // A grid row as typed by hand: it carries no stock code, which marks it as new. The supplier
    // name is in small letters although the listing gives "MEDS", so a check that passes also
    // shows that letter case does not matter. The sales rate is the MRP with 5 percent added:
    // 12.00 + 0.60 = 12.60.
    static OpeningRow fresh(const char* batchNo, qint64 qty) {
        OpeningRow r;
        r.supplierCode = 1;
        r.supplierName = "meds";
        r.batch = batchNo;
        r.expiryDate = QDate::currentDate().addYears(1);
        r.qty = qty;
        r.mrp = rupees("12.00");
        r.ovat = rupees("5");
        r.salesRate = rupees("12.60");
        return r;
    }
};

TEST_F(OpeningStockRecordsTest, EditsAdditionsAndMarksAreWrittenTogether) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 kept = batch(Paracetamol, "K1", 10);
    const qint32 edited = batch(Paracetamol, "E1", 10);
    const qint32 dropped = batch(Paracetamol, "D1", 10);
    const qint32 negative = batch(Paracetamol, "N1", -3);
    batch(Paracetamol, "Z1", 0);  // an emptied batch is not listed
    // The edits below go by position and count on the listing keeping the order of insertion: K1,
    // E1, D1, N1 at 0 to 3.
    std::vector<OpeningRow> rows = listOpeningRows(Paracetamol);
    ASSERT_EQ(rows.size(), 4u) << "the negative row is listed to be set right";
    EXPECT_EQ(rows[0].supplierName, "MEDS");
    EXPECT_EQ(rows[3].stockCode, negative);

    rows[1].qty = 25;
    rows[2].marked = true;
    rows[3].qty = 0;
    rows.push_back(fresh("new'1", 40));
    // A new row that is marked was never stored, so there is nothing to delete: it must be neither
    // inserted nor counted.
    OpeningRow markedNew = fresh("X", 5);
    markedNew.marked = true;
    rows.push_back(markedNew);
    rows.push_back(OpeningRow{});  // the empty entry row
    ASSERT_FALSE(checkOpeningRows(rows));
    // Four rows count: E1 changed, D1 deleted, N1 set from -3 to 0 and new'1 inserted. K1 is
    // unchanged, and the marked new row and the empty one are passed over.
    EXPECT_EQ(updateOpeningStock(Paracetamol, rows), 4);
    EXPECT_EQ(stock(kept), 10);
    EXPECT_EQ(stock(edited), 25);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock WHERE StockCode = ?", {dropped}), 0);
    EXPECT_EQ(stock(negative), 0);
    // The apostrophe in the batch number must reach the table as typed; it is doubled here because
    // this is an SQL literal.
    EXPECT_EQ(count("SELECT Qty FROM Phtr_Stock WHERE Batch = 'new''1' AND Createdby = 5"), 40);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock WHERE Batch = 'X'"), 0);

    // A listing handed back untouched counts 0 and is not refused, unlike an empty list, which the
    // check answers with a refusal.
    EXPECT_EQ(updateOpeningStock(Paracetamol, listOpeningRows(Paracetamol)), 0) << "nothing to update";
}

TEST_F(OpeningStockRecordsTest, TheGridChecks) {
    TERVIAN_REQUIRE_ENGINE();
    // Each case breaks one field of an otherwise good row, so the refusal can come from that field
    // alone.
    struct Case {
        std::function<void(OpeningRow&)> spoil;
        int column;
        const char* text;
    };
    // Quantity and MRP are tried both missing and negative, and each pair must give one text. A
    // batch of nothing but spaces counts as blank.
    for (const Case& c : std::vector<Case>{
             {[](OpeningRow& r) { r.supplierName = "OTHER"; }, 3, "Invalid supplier on row 2"},
             {[](OpeningRow& r) { r.batch = "  "; }, 4, "Batch no. should not be blank on row 2"},
             {[](OpeningRow& r) { r.expiryDate = QDate(); }, 5, "Expiry date should not be blank on row 2"},
             {[](OpeningRow& r) { r.qty.reset(); }, 6, "Invalid quantity on row 2"},
             {[](OpeningRow& r) { r.qty = -1; }, 6, "Invalid quantity on row 2"},
             {[](OpeningRow& r) { r.mrp.reset(); }, 7, "Invalid MRP on row 2"},
             {[](OpeningRow& r) { r.mrp = rupees("-10"); }, 7, "Invalid MRP on row 2"},
             {[](OpeningRow& r) { r.ovat = rupees("-1"); }, 8, "Invalid O.VAT on row 2"},
             {[](OpeningRow& r) { r.salesRate = rupees("-12"); }, 9, "Invalid S.Rate on row 2"}}) {
        // The good row stands first, which shows that the check goes on past it and that rows are
        // numbered from 1: index 1 is row 2.
        std::vector<OpeningRow> rows{fresh("A", 1), fresh("B", 1)};
        c.spoil(rows[1]);
        const auto refusal = checkOpeningRows(rows);
        ASSERT_TRUE(refusal) << c.text;
        EXPECT_EQ(refusal->text, c.text);
        EXPECT_EQ(refusal->row, 2);
        EXPECT_EQ(refusal->column, c.column);
        try {
            updateOpeningStock(Paracetamol, rows);
            // Reached when the update returns normally; without this line a missing refusal would
            // pass unnoticed.
            ADD_FAILURE() << "the update takes what the grid refuses: " << c.text;
        } catch (const OpeningStockRefused& refused) {
            EXPECT_EQ(refused.refusal().text, c.text) << "the update checks the grid itself";
        }
        rows[1].marked = true;
        EXPECT_FALSE(checkOpeningRows(rows)) << "a marked row is not checked: " << c.text;
    }
    // Counted after all nine cases, so one refused update that wrote its good first row would show
    // up here.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock"), 0);
    EXPECT_EQ(checkOpeningRows({})->text, "Nothing to update");
}

// Used to remove a purchased batch's row without a word (the purchase could then be neither
// returned nor removed while its supplier's ledger kept it), and to refuse a sold one's only
// as the database's "FOREIGN KEY constraint failed".
TEST_F(OpeningStockRecordsTest, ARowThatPurchasesOrSalesStandOnIsKept) {
    TERVIAN_REQUIRE_ENGINE();
    purchased("PB1");
    const qint32 sold = batch(Paracetamol, "S1", 10);
    // The saved bill leaves a sales line that refers to the S1 row, which is what makes the row
    // impossible to delete. FREE gets neither a purchase nor a sale and serves as the contrast.
    PharmaSale bill = cashBill({line(sold, 2)});
    Save_NewSale(bill, 0);
    batch(Paracetamol, "FREE", 5);

    const std::vector<OpeningRow> listed = listOpeningRows(Paracetamol);
    ASSERT_EQ(listed.size(), 3u);
    // Searches the untouched listing and not the edited copy, so a row is still found after its
    // batch was renamed. An unknown number would give 3, one past the last index, so callers must
    // pass a listed batch.
    const auto rowOf = [&listed](const char* number) {
        return int(std::find_if(listed.begin(), listed.end(), [&](const OpeningRow& r) { return r.batch == number; }) -
                   listed.begin());
    };
    struct Case {
        const char* name;
        const char* batchNo;
        std::function<void(OpeningRow&)> change;
        int column;
        const char* tail;
    };
    for (const Case& c : std::vector<Case>{
             {"the purchased row removed", "PB1", [](OpeningRow& r) { r.marked = true; }, 2,
              "was received by a purchase; it cannot be deleted"},
             {"the purchased row given another batch", "PB1", [](OpeningRow& r) { r.batch = "PB2"; }, 4,
              "was received by a purchase; its supplier and batch cannot change"},
             {"the sold row removed", "S1", [](OpeningRow& r) { r.marked = true; }, 2, "has sales; it cannot be deleted"},
         }) {
        // A new copy for each case keeps one change from leaking into the next. The listing itself
        // stays usable to the end of the test because the refused updates alter no stock.
        std::vector<OpeningRow> rows = listed;
        const int at = rowOf(c.batchNo);
        c.change(rows[at]);
        try {
            updateOpeningStock(Paracetamol, rows);
            ADD_FAILURE() << c.name << " was written";
        } catch (const OpeningStockRefused& refused) {
            // The text names the stored batch: the row renamed to PB2 is still reported as PB1.
            EXPECT_EQ(refused.refusal().text,
                      QStringLiteral("Batch %1 on row %2 %3").arg(c.batchNo).arg(at + 1).arg(c.tail)) << c.name;
            EXPECT_EQ(refused.refusal().row, at + 1) << c.name;
            EXPECT_EQ(refused.refusal().column, c.column) << c.name;
        }
        // The row must still be there under its old number, which rules out the deletion as well
        // as the rename.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock WHERE Itemcode = ? AND Batch = ?", {Paracetamol, c.batchNo}),
                  1)
            << c.name;
    }
    EXPECT_EQ(units("PB1"), 100);

    // Their quantities are still set right here, and a row nothing stands on goes.
    std::vector<OpeningRow> rows = listed;
    rows[rowOf("PB1")].qty = 90;
    rows[rowOf("S1")].qty = 7;
    rows[rowOf("FREE")].marked = true;
    // Three rows count: two quantities set and one deletion. A purchase or a sale protects the row
    // and the purchased batch's number, not the quantity.
    EXPECT_EQ(updateOpeningStock(Paracetamol, rows), 3);
    EXPECT_EQ(units("PB1"), 90);
    EXPECT_EQ(stock(sold), 7);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock WHERE Batch = 'FREE'"), 0);
}

// Used to remove a batch row a bill in progress held units of (the bill's save then met
// the database's "FOREIGN KEY constraint failed", its hold orphaned), and to rename a row
// into a batch the stock already kept on another row (a purchase's return then took its
// units from the wrong one).
TEST_F(OpeningStockRecordsTest, AHeldRowStaysAndOneBatchKeepsOneRow) {
    TERVIAN_REQUIRE_ENGINE();
    purchased("PB");
    const qint32 held = batch(Paracetamol, "H1", 10);
    // The same variable goes to tmpStockCancel further down, which frees the units held here.
    qint32 reservation = 0;
    ASSERT_EQ(HoldRecords::tmpStockUpdation(reservation, held, Paracetamol, 3), 3);
    const qint32 lapsed = batch(Paracetamol, "L1", 4);
    // Written straight into the table because the hold has to be old: with Heldat at 0 it counts
    // as lapsed, while the hold on H1 was made just now.
    db().exec("INSERT INTO tmp_stock (System, StockCode, Itemcode, qty, Heldat) VALUES (77, ?, ?, 2, 0)",
              {lapsed, Paracetamol});
    const qint32 opening = batch(Paracetamol, "O1", 6);

    const std::vector<OpeningRow> listed = listOpeningRows(Paracetamol);
    ASSERT_EQ(listed.size(), 4u);
    const auto rowOf = [&listed](qint32 stockCode) {
        return int(std::find_if(listed.begin(), listed.end(),
                                [&](const OpeningRow& r) { return r.stockCode == stockCode; }) -
                   listed.begin());
    };
    struct Case {
        const char* name;
        // Takes the whole grid and not one row, since the last case appends a row.
        std::function<void(std::vector<OpeningRow>&)> change;
        int row;  // of the grid, 1 upward
        int column;
        QString text;
    };
    const int at = rowOf(opening) + 1;
    // The typed "pb " meets the stored PB, so batches are compared without outer spaces and letter
    // case. Here the text names the batch as typed, trimmed to "pb". The appended row is number 5
    // because four rows were listed.
    for (const Case& c : std::vector<Case>{
             {"the held row removed", [&](std::vector<OpeningRow>& rows) { rows[rowOf(held)].marked = true; },
              rowOf(held) + 1, 2,
              QStringLiteral("Batch H1 on row %1 is held by a bill in progress; it cannot be deleted until the bill "
                             "is saved or cleared")
                  .arg(rowOf(held) + 1)},
             {"an opening row renamed into the purchased batch, in small letters",
              [&](std::vector<OpeningRow>& rows) { rows[rowOf(opening)].batch = "pb "; }, at, 4,
              QStringLiteral("Batch pb on row %1 is a batch the stock holds on another row; one batch keeps one row")
                  .arg(at)},
             {"a new row of the held batch",
              [&](std::vector<OpeningRow>& rows) { rows.push_back(fresh("H1", 5)); }, 5, 4,
              QStringLiteral("Batch H1 on row 5 is a batch the stock holds on another row; one batch keeps one row")},
         }) {
        std::vector<OpeningRow> rows = listed;
        c.change(rows);
        try {
            updateOpeningStock(Paracetamol, rows);
            ADD_FAILURE() << c.name << " was written";
        } catch (const OpeningStockRefused& refused) {
            EXPECT_EQ(refused.refusal().text, c.text) << c.name;
            EXPECT_EQ(refused.refusal().row, c.row) << c.name;
            EXPECT_EQ(refused.refusal().column, c.column) << c.name;
        }
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock WHERE Itemcode = ?", {Paracetamol}), 4);
    EXPECT_EQ(stock(opening), 6);
    // Both holds are still there: a refused update does not clear the lapsed one either.
    EXPECT_EQ(count("SELECT COUNT(*) FROM tmp_stock"), 2);

    // A batch the grid moves off one row may go to another; a hold that lapsed goes with its
    // row; the bill's hold is cleared and its row goes too.
    std::vector<OpeningRow> rows = listed;
    // L1 is freed and taken in the same update, so the rule of one row per batch has to be judged
    // on the grid as it will be, not on the stock as it is.
    rows[rowOf(opening)].batch = "L1";
    rows[rowOf(lapsed)].marked = true;
    EXPECT_EQ(updateOpeningStock(Paracetamol, rows), 2);
    // 6 is the quantity of the renamed row; the deleted L1 held 4.
    EXPECT_EQ(count("SELECT Qty FROM Phtr_Stock WHERE Batch = 'L1'"), 6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM tmp_stock WHERE StockCode = ?", {lapsed}), 0);
    HoldRecords::tmpStockCancel(reservation);
    // Listed again, since the update above changed the rows and the old listing no longer matches
    // the stock.
    rows = listOpeningRows(Paracetamol);
    for (OpeningRow& r : rows)
        r.marked = r.stockCode == held;
    EXPECT_EQ(updateOpeningStock(Paracetamol, rows), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock WHERE StockCode = ?", {held}), 0);
}

TEST_F(OpeningStockRecordsTest, ASaleSinceTheListingRefusesTheUpdate) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 listed = batch(Paracetamol, "P1", 10);
    std::vector<OpeningRow> rows = listOpeningRows(Paracetamol);
    rows[0].qty = 12;
    rows.push_back(fresh("NEW", 4));
    // Must come after the listing: the row was listed with 10 and the stock now holds 7.
    StockRecords::takeUnits(listed, 3);  // another counter sells
    EXPECT_THROW(updateOpeningStock(Paracetamol, rows), OpeningStockChanged);
    // The sale's result stands: writing the typed 12 would have brought back the three units sold.
    // The new row is held back as well, though nothing was wrong with it.
    EXPECT_EQ(stock(listed), 7);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock"), 1);
}

TEST_F(OpeningStockRecordsTest, AFailureAtTheThirdRowWritesNone) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 listed = batch(Paracetamol, "P1", 10);
    std::vector<OpeningRow> rows = listOpeningRows(Paracetamol);
    rows[0].qty = 50;
    rows.push_back(fresh("A", 1));
    rows.push_back(fresh("B", 1));
    // Makes the database refuse the insert of batch B, which comes after the change to 50 and the
    // insert of A. Both must be rolled back, so P1 is 10 again and the table holds one row.
    tervian::testing::refuseWrites(db(), "INSERT", "Phtr_Stock", "NEW.Batch = 'B'");
    EXPECT_ANY_THROW(updateOpeningStock(Paracetamol, rows));
    EXPECT_EQ(stock(listed), 10);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock"), 1);
}

}  // namespace

namespace {

// Used to hand the engines units beyond the stock column (refused on one, stored on the
// other) and amounts beyond Money.
TEST_F(OpeningStockRecordsTest, UnitsAndAmountsBeyondTheColumnsAreRefused) {
    TERVIAN_REQUIRE_ENGINE();
    OpeningRow units = fresh("U1", MaxStockUnits + 1);
    OpeningRow mrp = fresh("M1", 1);
    mrp.mrp = db::Money::fromPaise(db::Money::MaxPaise + 1);
    OpeningRow rate = fresh("R1", 1);
    // This amount is negative as well as out of range, yet the text expected is the one for too
    // large an amount, so the range is judged before the sign.
    rate.salesRate = db::Money::fromPaise(-db::Money::MaxPaise - 1);
    struct Case {
        OpeningRow row;
        int column;
        QString text;
    };
    for (const Case& c : {Case{units, 6, PurchaseTexts::UnitsBeyondStock}, Case{mrp, 7, db::Money::totalTooLargeMessage()},
                          Case{rate, 7, db::Money::totalTooLargeMessage()}}) {
        // The first row holds exactly MaxStockUnits and passes, so the limit itself is allowed and
        // one unit more is refused.
        const std::optional<OpeningRefusal> refusal = checkOpeningRows({fresh("OK", MaxStockUnits), c.row});
        ASSERT_TRUE(refusal) << c.row.batch.toStdString();
        EXPECT_EQ(refusal->row, 2);
        EXPECT_EQ(refusal->column, c.column);
        EXPECT_EQ(refusal->text, c.text);
    }
}

// Used to deadlock: the removal held the stock while the database's look for the sales
// lines naming the row waited for a sale holding its lines, which waited for its batch.
TEST_F(OpeningStockRecordsTest, ARemovalWaitsForASaleInProgressInsteadOfDeadlocking) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    // The sale works on another item than the update, so the two share no stock row; they can meet
    // only through the sales tables and the locks on them.
    const qint32 sold = batch(Cough, "S1", 10);
    batch(Paracetamol, "K1", 10);
    batch(Paracetamol, "D1", 10);
    std::vector<OpeningRow> rows = listOpeningRows(Paracetamol);
    ASSERT_EQ(rows.size(), 2u);
    rows[1].marked = true;
    {
        // A sale holds its lines' tables, then takes its batch.
        tervian::testing::OtherDesk sale(
            database(), {"Phtr_Sales", "Phtr_SalesDtl"}, [](db::Database&) {}, 300,
            [sold](db::Database& desk) {
                // This PostgreSQL lock keeps other writers off the batch but lets foreign key
                // checks on the row through. The sale takes it after its tables, and the removal
                // has to keep to the same order.
                desk.exec("SELECT StockCode FROM Phtr_Stock WHERE StockCode = ? FOR NO KEY UPDATE", {sold});
                desk.exec("UPDATE Phtr_Stock SET Qty = Qty - 1 WHERE StockCode = ?", {sold});
            });
        EXPECT_EQ(updateOpeningStock(Paracetamol, rows), 1);
        // An empty text means the sale ended without an error, so neither side was sacrificed to
        // break a deadlock.
        EXPECT_EQ(sale.finish(), "");
    }
    EXPECT_EQ(stock(sold), 9);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Stock WHERE Batch = 'D1'"), 0);
}

}  // namespace
