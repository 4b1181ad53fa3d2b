// Purchase returns: the pricing of a returned line, what a save stores and takes out of the
// batches, the limits of what was bought less the other returns, the change and delete
// putting units back first, and what another counter or a sale meanwhile leaves.
#include "programs/pharmacy/purchases/tests/PurchaseReturnFixture.h"

#include "platform/db/DbError.h"
#include "runtime/Errors.h"
#include "runtime/MasterRows.h"
#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using pharma::testing::rupees;
using db::Money;

namespace {

// Adds nothing to the fixture; the name of its own keeps these tests in a suite apart from those
// of the window.
class PurchaseReturnRecordsTest : public pharma::testing::PurchaseReturnTest {};

// A plain TEST, as the pricing works on the line's own fields and needs no database.
TEST(PurchaseReturnFigures, LinesArePricedPerUnitOfTheirPack) {
    struct Case {
        qint32 packing;
        const char *rate, *vat;
        qint64 units;
        const char* value;
    };
    // The value is units x rate x (1 + VAT / 100) / packing, with packing 0 reckoned as 1, and it
    // is rounded to paise once at the end: 1 x 10 / 3 gives 3.33.
    for (const Case& c : {Case{10, "20.00", "5", 15, "31.50"},  // 15 x 20 x 1.05 / 10
                          Case{0, "30.00", "0", 2, "60.00"},    // packing 0: the units are packs
                          Case{3, "10.00", "0", 1, "3.33"},
                          Case{4, "0.10", "0", 1, "0.03"},      // 0.025 goes away from zero
                          Case{10, "20.00", "-5", 10, "19.00"},  // a VAT below 0 lowers it
                          Case{10, "20.00", "5", 0, "0.00"}}) {
        PurchaseReturnLine l;
        l.packing = c.packing;
        l.purchaseRate = rupees(c.rate);
        l.inputVat = rupees(c.vat);
        EXPECT_EQ(returnValueOf(l, c.units)->toString(), c.value) << c.packing << " " << c.rate;
    }
    PurchaseReturnLine huge;
    huge.packing = 1;
    // The largest amount that can be held, as the rate of one unit: two units go beyond it, so the
    // result has to be empty. Callers must look before they use the value.
    huge.purchaseRate = Money::fromPaise(Money::MaxPaise);
    EXPECT_FALSE(returnValueOf(huge, 2)) << "a value beyond what is stored is none, not a wrapped one";

    PurchaseReturnLine bought;
    bought.receivedQty = 10;
    bought.packing = 10;
    bought.purchaseRate = rupees("20");
    bought.inputVat = rupees("5");
    // The purchase side reckons in packs: 10 x 20 x 1.05 = 210.00, which is also what its 100
    // units are worth as a return.
    EXPECT_EQ(purchaseAmountOf(bought).toString(), "210.00");
    EXPECT_EQ(bought.purchasedUnits(), 100);
    // Here the two reckonings part: a return lowers its value by a negative VAT, while the
    // purchase's amount stays at 10 x 20.
    bought.inputVat = rupees("-5");
    EXPECT_EQ(purchaseAmountOf(bought).toString(), "200.00") << "only a VAT above 0 is added";
    bought.packing = 0;
    EXPECT_EQ(bought.purchasedUnits(), 10);

    struct Option {
        const char *stored, *discount, *shown;
    };
    // A stored "Rs." or "%" is shown as it is, whatever the size of the discount. With nothing
    // stored the size decides, and the change lies between 30, shown as a percentage, and 31,
    // shown as rupees.
    for (const Option& o : {Option{"Rs.", "5", "Rs."}, Option{"%", "50", "%"}, Option{"", "31", "Rs."},
                            Option{"", "30", "%"}, Option{"x", "0", ""}})
        EXPECT_EQ(shownDiscountOption(o.stored, rupees(o.discount)), o.shown) << o.stored << " " << o.discount;
}

TEST_F(PurchaseReturnRecordsTest, ASaveStoresTheLinesWithUnitsAndTakesThemOutOfTheBatches) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_EQ(nextPurchaseReturnNo(), 1);
    PurchaseReturn r = returning({{1, 15}, {3, 20}});
    r.remarks = QStringLiteral("DAMAGED");
    EXPECT_EQ(Save_NewPurchaseReturn(r), 1);
    EXPECT_EQ(r.returnValue.toString(), "73.50") << "31.50 + 42.00";
    EXPECT_EQ(storedLines(1), (QStringList{"1:15", "3:20"})) << "a line left at 0 is not stored; numbers keep gaps";
    QSqlQuery h = db().exec("SELECT Purchaseno, RefPurchaseYearCode, Suppliercode, Noofitems, Returnvalue, Ptype, "
                            "Activeflag, Remarks, Returndate FROM Phtr_PurchaseReturnMaster WHERE Companycode = 1 AND "
                            "Yearcode = 24 AND Returnno = 1");
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), purchaseNo);
    EXPECT_EQ(h.value(1).toInt(), 24);
    // The helper that built the return sets no supplier; the 1 stored is the purchase's.
    EXPECT_EQ(h.value(2).toInt(), 1);
    EXPECT_EQ(h.value(3).toInt(), 3) << "the purchase's number of items";
    EXPECT_EQ(Money::fromVariant(h.value(4)).toString(), "73.50");
    EXPECT_EQ(h.value(5).toString(), "Direct");
    EXPECT_EQ(h.value(6).toInt(), 1);
    EXPECT_EQ(h.value(7).toString(), "DAMAGED");
    EXPECT_EQ(h.value(8).toDate(), QDate::currentDate());
    // 100 - 15 and 20 - 20, while the cough syrup keeps its 5 bottles because nothing of it was
    // returned.
    EXPECT_EQ(units(Paracetamol, "B1"), 85);
    EXPECT_EQ(units(Paracetamol, "B2"), 0);
    EXPECT_EQ(units(Cough, "C1"), 5);
    EXPECT_EQ(nextPurchaseReturnNo(), 2);

    // The purchase keeps its returns: it is not deleted under them.
    try {
        // The refusal comes as an exception; if the call simply returned, the failure below it
        // would be recorded.
        Delete_Purchase(purchaseNo, 1, 24);
        ADD_FAILURE() << "a purchase with a return was deleted";
    } catch (const db::SaveRefused& e) {
        EXPECT_EQ(e.text(), PurchaseTexts::ReturnedRemoval);
    }
    EXPECT_TRUE(Load_Purchase(purchaseNo, 1, 24));
    EXPECT_EQ(units(Paracetamol, "B1"), 85);

    // The lines the form offers next count what this return sent back, by drug and batch.
    std::optional<ReturnedPurchase> again = Load_ReturnedPurchase(purchaseNo, 24);
    countReturned(again->lines, purchaseNo, 24);
    EXPECT_EQ(again->lines[0].alreadyReturned, 15);
    EXPECT_EQ(again->lines[0].limit(), 85);
    EXPECT_EQ(again->lines[1].alreadyReturned, 0);
    EXPECT_EQ(again->lines[2].limit(), 0) << "batch B2 of the same drug is counted on its own";

    const std::optional<PurchaseReturn> loaded = Load_PurchaseReturn(1, 24);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->remarks, "DAMAGED") << "a change shows the return's own remarks";
    ASSERT_EQ(loaded->lines.size(), 2u);
    EXPECT_EQ(loaded->lines[1].sno, 3);
    EXPECT_EQ(loaded->lines[1].returnQty, 20);
    EXPECT_EQ(loaded->lines[0].alreadyReturned, 0) << "its own units are left out";
}

TEST_F(PurchaseReturnRecordsTest, ALineOverWhatWasBoughtLessOtherReturnsRefusesTheWholeSave) {
    TERVIAN_REQUIRE_ENGINE();
    PurchaseReturn first = returning({{1, 60}});
    Save_NewPurchaseReturn(first);
    // Taken after the first return, so the comparison below shows that none of the refused saves
    // left a header or a line.
    const int before = returnRows();
    struct Case {
        const char* name;
        PurchaseReturn r;
        QString refusal;
    };
    for (Case& c : std::vector<Case>{
             {"over the other return's balance", returning({{2, 1}, {1, 41}}), PurchaseReturnTexts::OverLimit},
             {"more units of a batch than were bought", returning({{3, 21}}), PurchaseReturnTexts::OverLimit},
             {"nothing to return", returning({{1, 0}, {2, 0}}), PurchaseReturnTexts::ZeroValue},
             {"a quantity below 0, which no cell shows", returning({{1, 0}, {2, -3}}),
              "Line 2: the return quantity must not be negative"},
             {"a purchase that is not there", returning({{1, 1}}), PurchaseReturnTexts::NoPurchase}}) {
        // The case is known by the start of its name, so renaming it would leave the purchase
        // number as it was. The lines come from the real purchase, and only the number points to
        // one that does not exist.
        if (QString(c.name).startsWith("a purchase"))
            c.r.purchaseNo = 99;
        EXPECT_EQ(refusalOf([&] { Save_NewPurchaseReturn(c.r); }), c.refusal) << c.name;
    }
    EXPECT_EQ(returnRows(), before);
    // 100 - 60: the refused saves took nothing out.
    EXPECT_EQ(units(Paracetamol, "B1"), 40);

    // The balance itself passes; a change may take up its own units again.
    PurchaseReturn rest = returning({{1, 40}});
    EXPECT_EQ(Save_NewPurchaseReturn(rest), 2);
    // Return 2 holds 40 units, so return 1 may hold up to 100 - 40 = 60: 61 is refused, and the 60
    // it already had pass, because its own units are not counted against it.
    PurchaseReturn changed = *Load_PurchaseReturn(1, 24);
    changed.lines[0].returnQty = 61;
    EXPECT_EQ(refusalOf([&] { Update_PurchaseReturn(changed); }), PurchaseReturnTexts::OverLimit);
    changed.lines[0].returnQty = 60;
    EXPECT_TRUE(Update_PurchaseReturn(changed));
    // 100 - 60 - 40: saving the same quantity again puts 60 back and takes 60 out, with no change
    // in the end.
    EXPECT_EQ(units(Paracetamol, "B1"), 0);
}

TEST_F(PurchaseReturnRecordsTest, AChangeAndADeletePutTheUnitsBackFirst) {
    TERVIAN_REQUIRE_ENGINE();
    PurchaseReturn r = returning({{1, 30}, {2, 5}});
    Save_NewPurchaseReturn(r);
    EXPECT_EQ(units(Cough, "C1"), 0);

    // Fewer units of one line, the other line taken out of the return.
    PurchaseReturn changed = *Load_PurchaseReturn(1, 24);
    // The 30 and the 5 units go back first and 10 are taken out anew: batch B1 ends at 100 - 10 =
    // 90 and C1 at its full 5.
    changed.lines[0].returnQty = 10;
    changed.lines[1].returnQty = 0;
    changed.remarks = QStringLiteral("RECOUNTED");
    EXPECT_TRUE(Update_PurchaseReturn(changed));
    // The line set to 0 loses its stored row, although the header below still counts it among its
    // items.
    EXPECT_EQ(storedLines(1), QStringList{"1:10"});
    EXPECT_EQ(units(Paracetamol, "B1"), 90);
    EXPECT_EQ(units(Cough, "C1"), 5);
    QSqlQuery h = db().exec("SELECT Noofitems, Returnvalue, Remarks, Modifiedby, Modifieddt FROM "
                            "Phtr_PurchaseReturnMaster WHERE Returnno = 1");
    ASSERT_TRUE(h.next());
    EXPECT_EQ(h.value(0).toInt(), 2) << "the lines the change was given";
    // 10 units at 20.00 x 1.05 / 10 = 2.10 each.
    EXPECT_EQ(Money::fromVariant(h.value(1)).toString(), "21.00");
    EXPECT_EQ(h.value(2).toString(), "RECOUNTED");
    EXPECT_FALSE(h.value(3).toString().isEmpty());
    EXPECT_EQ(h.value(4).toDate(), QDate::currentDate());

    // A row gone meanwhile comes back with the units.
    db().exec("DELETE FROM Phtr_Stock WHERE Itemcode = ? AND Batch = 'B1'", {Paracetamol});
    EXPECT_TRUE(Delete_PurchaseReturn(1, 24));
    EXPECT_EQ(units(Paracetamol, "B1"), 10);
    EXPECT_EQ(returnRows(), 0);
    // A return that is no longer there is answered with false, by the delete and by the change
    // alike, and not with a refusal.
    EXPECT_FALSE(Delete_PurchaseReturn(1, 24));
    EXPECT_FALSE(Update_PurchaseReturn(changed));
}

TEST_F(PurchaseReturnRecordsTest, UnitsAlreadySoldAreNotReturnedAndNothingChanges) {
    TERVIAN_REQUIRE_ENGINE();
    // Leaves 5 of the 100 units. The purchase would still allow 10 to go back, so it is the stock
    // that refuses.
    PharmaSale sale = cashBill({line(stockCodeOf(Paracetamol, "B1"), 95)});
    Save_NewSale(sale, 0);
    PurchaseReturn r = returning({{2, 1}, {1, 10}});
    EXPECT_EQ(refusalOf([&] { Save_NewPurchaseReturn(r); }), "Only 5 of PARACETAMOL 500 batch B1 left in stock");
    EXPECT_EQ(returnRows(), 0);
    EXPECT_EQ(units(Paracetamol, "B1"), 5);
    EXPECT_EQ(units(Cough, "C1"), 5) << "the line taken out before the refusal is rolled back";

    // A return whose units were sold meanwhile can still be undone; a change taking more
    // than the batch has left is refused with the return as it was.
    PurchaseReturn five = returning({{1, 5}});
    Save_NewPurchaseReturn(five);
    PurchaseReturn more = *Load_PurchaseReturn(1, 24);
    more.lines[0].returnQty = 6;
    // The message says 5 and not 0 because the return's own units are put back before the 6 are
    // asked for. The refusal has to undo that step too, which the two checks below show.
    EXPECT_EQ(refusalOf([&] { Update_PurchaseReturn(more); }), "Only 5 of PARACETAMOL 500 batch B1 left in stock");
    EXPECT_EQ(storedLines(1), QStringList{"1:5"});
    EXPECT_EQ(units(Paracetamol, "B1"), 0);
}

TEST_F(PurchaseReturnRecordsTest, OfTwoCountersReturningTheLastUnitsOneSavesAndTheOtherIsTold) {
    TERVIAN_REQUIRE_ENGINE();
    // Built while all 20 units could still go back, so only the save's own count can find out that
    // they are gone.
    PurchaseReturn mine = returning({{3, 20}});
    const qint32 number = purchaseNo;
    {
        // The other counter returns all of batch B2 and holds its locks while this one saves.
        tervian::testing::OtherDesk other(
            database(),
            {"Phtr_PurchaseMaster", "Phtr_PurchaseReturnMaster", "Phtr_PurchaseReturnDetail", "tmp_stock",
             "Phtr_Stock"},
            [number](db::Database& desk) {
                // Written by hand as a save would store it: 2 packs of 10, all 20 units returned,
                // worth 42.00, with the stock lowered to match.
                desk.exec("INSERT INTO Phtr_PurchaseReturnMaster (Companycode, Yearcode, Returnno, Returndate, "
                          "Purchaseno, RefPurchaseYearCode, Suppliercode, Returnvalue, Ptype, Activeflag) VALUES "
                          "(1, 24, 1, ?, ?, 24, 1, 42, 'Direct', 1)",
                          {QDate::currentDate(), number});
                desk.exec("INSERT INTO Phtr_PurchaseReturnDetail (Companycode, Yearcode, Returnno, Sno, Itemcode, "
                          "Batchno, Packing, ReceivedQty, ReturnQty) VALUES (1, 24, 1, 3, 1, 'B2', 10, 2, 20)");
                desk.exec("UPDATE Phtr_Stock SET Qty = Qty - 20 WHERE Itemcode = 1 AND Batch = 'B2'");
            });
        // The refusal is about the limit, 20 bought less 20 returned, and not about the empty
        // batch: the save counts the other returns before it takes units out.
        EXPECT_EQ(refusalOf([&] { Save_NewPurchaseReturn(mine); }), PurchaseReturnTexts::OverLimit);
        EXPECT_EQ(other.finish(), "");
    }
    // The one return is the other counter's, and the batch stands at 0, not at -20.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseReturnMaster"), 1);
    EXPECT_EQ(units(Paracetamol, "B2"), 0);
}

TEST_F(PurchaseReturnRecordsTest, AReturnOfLastYearsPurchaseBelongsToThisYear) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 old = purchase(23, "INV-OLD");
    // The year and the number are both given, as the number alone would mean the purchase of year
    // 24.
    PurchaseReturn r = returning({{2, 2}}, 23, old);
    // The return is numbered and stored in the login's year, 24; the purchase's year is kept
    // beside it in RefPurchaseYearCode.
    EXPECT_EQ(Save_NewPurchaseReturn(r), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_PurchaseReturnMaster WHERE Yearcode = 24 AND RefPurchaseYearCode = 23 "
                    "AND Purchaseno = ?",
                    {old}),
              1);
    // Its units count against the old purchase only, whose number this year's purchase has too.
    ASSERT_EQ(old, purchaseNo);
    // With the numbers equal, a count that went by the number alone would show 2 here, where this
    // year's purchase has had nothing returned.
    std::optional<ReturnedPurchase> current = Load_ReturnedPurchase(purchaseNo, 24);
    countReturned(current->lines, purchaseNo, 24);
    EXPECT_EQ(current->lines[1].alreadyReturned, 0);
    std::optional<ReturnedPurchase> earlier = Load_ReturnedPurchase(old, 23);
    countReturned(earlier->lines, old, 23);
    EXPECT_EQ(earlier->lines[1].alreadyReturned, 2);
}

}  // namespace

// A batch gone from the stock at another counter meanwhile is told as gone, not as one
// with nothing left.
TEST_F(PurchaseReturnRecordsTest, ABatchRemovedMeanwhileIsToldAsGone) {
    TERVIAN_REQUIRE_ENGINE();
    PurchaseReturn r = returning({{1, 5}});
    // The stock code is looked up before the DELETE runs. With the row gone, the save has no
    // quantity to name, and its text gives the batch instead.
    db().exec("DELETE FROM Phtr_Stock WHERE StockCode = ?", {stockCodeOf(Paracetamol, "B1")});
    EXPECT_EQ(refusalOf([&] { Save_NewPurchaseReturn(r); }),
              runtime::removedMasterText(QStringLiteral("Phtr_Stock"), QStringLiteral("B1")));
    EXPECT_EQ(returnRows(), 0);
}
