// Purchase orders: numbering and what a new order stores, the refusals, a change that
// keeps the goods received against each line, a delete refused while goods were received,
// and what a failure or another counter at the same moment leaves.
#include "programs/pharmacy/purchases/PurchaseOrderRecords.h"
#include "programs/pharmacy/sales/tests/SalesFixture.h"

#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using pharma::testing::rupees;

namespace {

// Runs the purchase order save, load, change and delete functions against the test database and
// then reads the tables with plain SQL, so what was stored is judged apart from what the functions
// return. Each test builds an order from the small helpers, saves it, and where needed writes
// receipts straight into the detail rows before trying a change or a delete. Refusals are compared
// by their text. After a refusal or failure the tables are read again to show that nothing was
// half written.
class PurchaseOrderRecordsTest : public pharma::testing::SalesTest {
protected:
    static constexpr qint16 Company = 1, Year = 24;
    static constexpr qint32 Pantop = 3;

    // Sets the drug, quantity and rate and leaves every other field at its default, so the line
    // number and the received quantity have to come from the save.
    static OrderLine line(qint32 item, int qty, const char* rate) {
        OrderLine l;
        l.itemCode = item;
        l.orderQty = qty;
        l.orderRate = rupees(rate);
        return l;
    }
    // Leaves company, year and order number unset; the save fills in the first two and returns the
    // number.
    static PurchaseOrder order(std::vector<OrderLine> lines) {
        PurchaseOrder o;
        o.orderDate = QDate(2024, 6, 3);
        o.supplierCode = 1;
        o.remarks = "urgent";
        o.lines = std::move(lines);
        return o;
    }
    // "lineNo:sno:item:qty:received" of each stored line in position order.
    QStringList storedLines(qint32 orderNo = 1) {
        QSqlQuery rows = db().exec("SELECT OrderLineno, Sno, Itemcode, OrderQty, ReceivedQty FROM "
                                   "Phtr_PurchaseOrderDtl WHERE Orderno = ? ORDER BY Sno",
                                   {orderNo});
        QStringList lines;
        while (rows.next())
            lines << QString("%1:%2:%3:%4:%5")
                         .arg(rows.value(0).toInt())
                         .arg(rows.value(1).toInt())
                         .arg(rows.value(2).toInt())
                         .arg(rows.value(3).toInt())
                         .arg(rows.value(4).toInt());
        return lines;
    }
    // Goods received against a line, as a purchase against the order records them.
    void receive(qint32 lineNo, int qty, qint32 orderNo = 1) {
        // Adds to the stored figure, so a negative quantity takes a receipt back. The header is
        // not touched: IsPending keeps its old value until the order is next saved.
        db().exec("UPDATE Phtr_PurchaseOrderDtl SET ReceivedQty = ReceivedQty + ? WHERE Orderno = ? AND "
                  "OrderLineno = ?",
                  {qty, orderNo, lineNo});
    }
    int pending(qint32 orderNo = 1) {
        return count("SELECT IsPending FROM Phtr_PurchaseOrder WHERE Orderno = ?", {orderNo});
    }
    // Returns the text of a refusal, or an empty string when the work went through. Any other
    // exception passes on and fails the test, so a database error cannot be taken for a refusal.
    QString refusalOf(const std::function<void()>& work) {
        try {
            work();
        } catch (const db::SaveRefused& e) {
            return e.text();
        }
        return {};
    }
};

TEST_F(PurchaseOrderRecordsTest, ANewOrderIsNumberedWithinItsYearAndStandsOpen) {
    TERVIAN_REQUIRE_ENGINE();
    // Order 9 belongs to year 23. Numbering that ignored the year would go on from it instead of
    // starting at 1.
    db().exec("INSERT INTO Phtr_PurchaseOrder (Companycode, Yearcode, Orderno, Suppliercode) VALUES (1, 23, 9, 1)");
    EXPECT_EQ(nextOrderNo(), 1) << "last year's orders do not count";
    // The same drug stands on two lines at different rates; both are kept as lines of their own.
    // The total is 10 x 2.50 + 3 x 40 + 1 x 2.75 = 147.75.
    PurchaseOrder o = order({line(Paracetamol, 10, "2.50"), line(Cough, 3, "40"), line(Paracetamol, 1, "2.75")});
    EXPECT_EQ(Save_NewOrder(o), 1);
    // The save writes company and year into the caller's order, which had neither.
    EXPECT_EQ(o.companyCode, Company);
    EXPECT_EQ(o.yearCode, Year);
    EXPECT_EQ(storedLines(), (QStringList{"1:1:1:10:0", "2:2:2:3:0", "3:3:1:1:0"}));
    QSqlQuery h = db().exec("SELECT Noofitems, Totalamount, Activeflag, IsPending, Remarks, Createdby, Orderdate, "
                            "Modifiedby FROM Phtr_PurchaseOrder WHERE Orderno = 1 AND Yearcode = 24");
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 3);
    EXPECT_EQ(db::Money::fromVariant(h.value(1)).toString(), "147.75");
    EXPECT_EQ(h.value(2).toInt(), 1);
    EXPECT_EQ(h.value(3).toInt(), 1);
    EXPECT_EQ(h.value(4).toString(), "urgent");
    EXPECT_EQ(h.value(5).toString(), "5");
    EXPECT_EQ(h.value(6).toDate(), QDate(2024, 6, 3));
    // Modifiedby stays null on a new order; only a later change fills it.
    EXPECT_TRUE(h.value(7).isNull());
    PurchaseOrder next = order({line(Cough, 1, "1")});
    next.remarks.clear();
    EXPECT_EQ(Save_NewOrder(next), 2);
    EXPECT_EQ(db().scalar("SELECT Remarks FROM Phtr_PurchaseOrder WHERE Orderno = 2").toString(), "")
        << "empty remarks are stored as empty text";
    // A null QString also compares equal to "", so the check above would pass for a database null.
    // This one tells the two apart.
    EXPECT_FALSE(db().scalar("SELECT Remarks FROM Phtr_PurchaseOrder WHERE Orderno = 2").isNull());

    const std::optional<PurchaseOrder> loaded = Load_Order(1, Company, Year);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->lines.size(), 3u);
    EXPECT_EQ(loaded->lines[1].itemName, "COUGH SYRUP");
    EXPECT_EQ(loaded->lines[1].amount().toString(), "120.00");
    EXPECT_EQ(loaded->lines[2].lineNo, 3);
    // The order number alone does not find an order: number 1 in another year gives an empty
    // result.
    EXPECT_FALSE(Load_Order(1, Company, 25));
}

TEST_F(PurchaseOrderRecordsTest, AnOrderThatCannotStandIsRefusedWhole) {
    TERVIAN_REQUIRE_ENGINE();
    // Each case spoils one thing in an otherwise good order. The line faults sit on the second
    // line, so a save that wrote the first line before looking at the second would leave rows
    // behind.
    struct Case {
        std::function<void(PurchaseOrder&)> spoil;
        const char* text;
    } cases[] = {
        {[](PurchaseOrder& o) { o.supplierCode = 0; }, "Invalid supplier"},
        {[](PurchaseOrder& o) { o.supplierCode = 77; }, "Invalid supplier"},
        {[](PurchaseOrder& o) { o.lines.clear(); }, "Drug detail not found"},
        {[](PurchaseOrder& o) { o.lines[1].orderQty = 0; }, "Received quantity should be greaterthan zero"},
        {[](PurchaseOrder& o) { o.lines[1].orderRate = {}; }, "Purchase rate should be greaterthan zero"},
    };
    for (const Case& c : cases) {
        PurchaseOrder o = order({line(Paracetamol, 10, "2.50"), line(Cough, 3, "40")});
        c.spoil(o);
        EXPECT_EQ(refusalOf([&] { Save_NewOrder(o); }), c.text);
    }
    // Neither count can be negative, so a sum of 0 means that both tables are empty.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseOrder") + count("SELECT COUNT(*) FROM Phtr_PurchaseOrderDtl"), 0);
}

TEST_F(PurchaseOrderRecordsTest, AChangeKeepsTheGoodsReceivedAgainstEachLine) {
    TERVIAN_REQUIRE_ENGINE();
    PurchaseOrder o = order({line(Paracetamol, 10, "2.50"), line(Cough, 5, "40"), line(Pantop, 2, "9")});
    Save_NewOrder(o);
    receive(2, 4);

    // The received line moves to the top with more packs; the third goes, a new one comes.
    PurchaseOrder shown = *Load_Order(1, Company, Year);
    // The list copies the old lines before the assignment replaces them, so reading from the
    // vector being assigned is sound. The two kept lines carry their line numbers along, which is
    // how the save recognises them after the move.
    shown.lines = {shown.lines[1], shown.lines[0], line(Pantop, 7, "8.50")};
    shown.lines[0].orderQty = 6;
    shown.lines[0].receivedQty = 0;  // what the caller holds does not count
    shown.remarks = "changed";
    ASSERT_TRUE(Update_Order(shown));
    EXPECT_EQ(storedLines(), (QStringList{"2:1:2:6:4", "1:2:1:10:0", "4:3:3:7:0"}))
        << "line 3 is not given out again";
    // The save puts the stored receipt of 4 back into the caller's line, over the 0 set above.
    EXPECT_EQ(shown.lines[0].receivedQty, 4);
    EXPECT_EQ(count("SELECT Noofitems FROM Phtr_PurchaseOrder"), 3);
    // 6 x 40 + 10 x 2.50 + 7 x 8.50 = 240 + 25 + 59.50 = 324.50.
    EXPECT_EQ(db::Money::fromVariant(db().scalar("SELECT Totalamount FROM Phtr_PurchaseOrder")).toString(), "324.50");
    EXPECT_EQ(db().scalar("SELECT Modifiedby FROM Phtr_PurchaseOrder").toString(), "5");
    EXPECT_EQ(pending(), 1);

    // What would lose the receipts is refused, and nothing of the change is written.
    const QStringList before = storedLines();
    struct Case {
        std::function<void(PurchaseOrder&)> spoil;
        const char* text;
    } cases[] = {
        {[](PurchaseOrder& s) { s.lines[0].orderQty = 3; },
         "Order quantity of COUGH SYRUP should not be less than the received quantity 4"},
        {[](PurchaseOrder& s) { s.lines.erase(s.lines.begin()); },
         "Goods are received against COUGH SYRUP, its line cannot be removed"},
        {[](PurchaseOrder& s) { s.lines[0].itemCode = Paracetamol; },
         "Goods are received against COUGH SYRUP, its drug cannot be changed"},
    };
    for (const Case& c : cases) {
        PurchaseOrder s = *Load_Order(1, Company, Year);
        // A change to another line that would be allowed by itself. If it were written before the
        // refusal, the 99 would show up in the stored lines.
        s.lines[1].orderQty = 99;
        c.spoil(s);
        EXPECT_EQ(refusalOf([&] { Update_Order(s); }), c.text);
        EXPECT_EQ(storedLines(), before) << c.text;
    }
    EXPECT_EQ(db().scalar("SELECT Remarks FROM Phtr_PurchaseOrder").toString(), "changed");

    // Ordering no more than was received closes the order; more opens it again.
    receive(1, 10);
    receive(4, 7);
    PurchaseOrder s = *Load_Order(1, Company, Year);
    s.lines[0].orderQty = 4;
    ASSERT_TRUE(Update_Order(s));
    EXPECT_EQ(pending(), 0);
    // The flag is brought up to date in the caller's order as well as in the table.
    EXPECT_FALSE(s.pending);
    s.lines[1].orderQty = 11;
    ASSERT_TRUE(Update_Order(s));
    EXPECT_EQ(pending(), 1);

    // Changing an order that is not stored gives false, not a refusal, so callers have to look at
    // the result.
    PurchaseOrder gone = s;
    gone.orderNo = 8;
    EXPECT_FALSE(Update_Order(gone));
}

TEST_F(PurchaseOrderRecordsTest, AnOrderWithGoodsReceivedIsNotDeleted) {
    TERVIAN_REQUIRE_ENGINE();
    PurchaseOrder o = order({line(Paracetamol, 10, "2.50"), line(Cough, 5, "40")});
    Save_NewOrder(o);
    receive(2, 1);
    const char* refused = "Goods are received against this order, it cannot be deleted";
    EXPECT_EQ(refusalOf([] { Delete_Order(1, Company, Year); }), refused);
    EXPECT_EQ(storedLines().size(), 2);

    // Its receipts taken back, a purchase still naming it keeps it; a deleted one does not.
    receive(2, -1);
    // The purchase is numbered in year 25 but names an order of year 24. The check therefore has
    // to go by the order's own company and year in the purchase row, not by the year of the
    // purchase.
    db().exec("INSERT INTO Phtr_POPurchaseMaster (Companycode, Yearcode, POPurchaseno, OrderCompanycode, "
              "OrderYearcode, Orderno, Suppliercode, Activeflag) VALUES (1, 25, 1, 1, 24, 1, 1, 1)");
    EXPECT_EQ(refusalOf([] { Delete_Order(1, Company, Year); }), refused);
    db().exec("UPDATE Phtr_POPurchaseMaster SET Activeflag = 0");
    EXPECT_TRUE(Delete_Order(1, Company, Year));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseOrder") + count("SELECT COUNT(*) FROM Phtr_PurchaseOrderDtl"), 0);
    EXPECT_FALSE(Delete_Order(1, Company, Year));
}

// Used to let the supplier change under goods received from the first one: the purchase
// against the order then refused every change of its own ("Invalid supplier").
TEST_F(PurchaseOrderRecordsTest, AnOrderWithGoodsReceivedKeepsItsSupplier) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (2, 'NEW AGENCY')");
    PurchaseOrder o = order({line(Paracetamol, 10, "2.50"), line(Cough, 5, "40")});
    Save_NewOrder(o);
    receive(2, 1);
    PurchaseOrder changed = *Load_Order(1, Company, Year);
    changed.supplierCode = 2;
    EXPECT_EQ(refusalOf([&] { Update_Order(changed); }), OrderTexts::ReceivedSupplier);
    EXPECT_EQ(count("SELECT Suppliercode FROM Phtr_PurchaseOrder WHERE Orderno = 1"), 1);

    // Its remarks and its lines may still change; with nothing received, so may its supplier.
    PurchaseOrder remarks = *Load_Order(1, Company, Year);
    remarks.remarks = "checked";
    remarks.lines[0].orderQty = 12;
    // The inner check sees that the change was made, the outer one that it was not refused; an
    // empty text alone would also come from a false result.
    EXPECT_EQ(refusalOf([&] { EXPECT_TRUE(Update_Order(remarks)); }), "");
    receive(2, -1);
    // This copy was loaded while one unit was still received and before the remarks changed. It is
    // accepted now because the save goes by the receipts in the table, not by those in the copy.
    EXPECT_EQ(refusalOf([&] { EXPECT_TRUE(Update_Order(changed)); }), "");
    EXPECT_EQ(count("SELECT Suppliercode FROM Phtr_PurchaseOrder WHERE Orderno = 1"), 2);
}

TEST_F(PurchaseOrderRecordsTest, AFailureOrAnotherCounterLeavesEveryOrderWhole) {
    TERVIAN_REQUIRE_ENGINE();
    // Only the second line is refused, so the header and the first line have to be undone with it.
    tervian::testing::refuseWrites(db(), "INSERT", "Phtr_PurchaseOrderDtl", "NEW.Sno = 2");
    PurchaseOrder o = order({line(Paracetamol, 10, "2.50"), line(Cough, 5, "40")});
    EXPECT_ANY_THROW(Save_NewOrder(o));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseOrder") + count("SELECT COUNT(*) FROM Phtr_PurchaseOrderDtl"), 0);
    tervian::testing::allowWrites(db(), "INSERT", "Phtr_PurchaseOrderDtl");
    // The order that failed is saved again as it is and still gets number 1, so the failed attempt
    // used up no number.
    ASSERT_EQ(Save_NewOrder(o), 1);

    // A change failing on its new line leaves the stored lines as they were.
    tervian::testing::refuseWrites(db(), "INSERT", "Phtr_PurchaseOrderDtl");
    PurchaseOrder changed = *Load_Order(1, Company, Year);
    changed.lines.erase(changed.lines.begin());
    changed.lines.push_back(line(Pantop, 1, "1"));
    EXPECT_ANY_THROW(Update_Order(changed));
    EXPECT_EQ(storedLines(), (QStringList{"1:1:1:10:0", "2:2:2:5:0"}));
    tervian::testing::allowWrites(db(), "INSERT", "Phtr_PurchaseOrderDtl");

    // Goods received at another counter while the change waits for the order: the change
    // sees them and is refused.
    {
        tervian::testing::OtherDesk counter(database(), {"Phtr_PurchaseOrder", "Phtr_PurchaseOrderDtl"},
                                            [](db::Database& desk) {
                                                desk.exec("UPDATE Phtr_PurchaseOrderDtl SET ReceivedQty = 8 WHERE "
                                                          "Orderno = 1 AND OrderLineno = 1");
                                            });
        PurchaseOrder s = *Load_Order(1, Company, Year);
        // Six would be fine for the copy in hand, which shows nothing received. The refusal names
        // 8, so the receipts are read after the wait for the other counter.
        s.lines[0].orderQty = 6;
        EXPECT_EQ(refusalOf([&] { Update_Order(s); }),
                  "Order quantity of PARACETAMOL 500 should not be less than the received quantity 8");
        EXPECT_EQ(counter.finish(), "");
    }
    // Two counters saving at once take two numbers.
    {
        tervian::testing::OtherDesk counter(database(), {"Phtr_PurchaseOrder", "Phtr_PurchaseOrderDtl"},
                                            [](db::Database& desk) {
                                                desk.exec("INSERT INTO Phtr_PurchaseOrder (Companycode, Yearcode, "
                                                          "Orderno, Suppliercode) VALUES (1, 24, 2, 1)");
                                            });
        PurchaseOrder mine = order({line(Cough, 1, "1")});
        // Order 1 is stored and the other counter inserts order 2, so 3 shows that the number is
        // chosen only once that insert can be seen.
        EXPECT_EQ(Save_NewOrder(mine), 3);
        EXPECT_EQ(counter.finish(), "");
    }
}

}  // namespace
