// The sales return records: the numbering, the lines stored, the checks against what the
// bill sold, and the batch stock moved in the same transaction.
#include "programs/pharmacy/returns/tests/ReturnFixture.h"

#include "programs/pharmacy/documents/StockRecords.h"
#include "runtime/Errors.h"
#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using pharma::testing::rupees;
using db::Money;

namespace {

// The figures expected below count from the fixture's bill: 15 of P1 and 8 of C1 in stock, at
// 10.00 and 40.00 a unit. The bill is paid in full, so the value of a return against it is paid
// back in cash.
class ReturnRecordsTest : public pharma::testing::ReturnTest {
protected:
    // One text per stored line, in row order: row, stock code, sold/returned, price. The year is a
    // parameter because return numbers repeat between years.
    QStringList storedLines(qint32 returnNo, qint16 year = 24) {
        QSqlQuery rows = db().exec("SELECT Sno, Stockcode, SoldQty, ReturnQty, MRP FROM Phtr_SalesReturnDetail WHERE "
                                   "Yearcode = ? AND Returnno = ? ORDER BY Sno",
                                   {year, returnNo});
        QStringList lines;
        while (rows.next())
            lines << QStringLiteral("%1 %2 %3/%4 %5")
                         .arg(rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString(),
                              rows.value(3).toString(), Money::fromVariant(rows.value(4)).toString());
        return lines;
    }
    // The bill's rows and the vouchers, which no return changes.
    QString untouched() {
        return db().scalar("SELECT COUNT(*) || '/' || SUM(Qty) FROM Phtr_SalesDtl").toString() + " " +
               Money::fromVariant(db().scalar("SELECT DueAmt FROM Phtr_Sales")).toString() + " " +
               db().scalar("SELECT COUNT(*) FROM Acc_Voucherdtl").toString();
    }
};

TEST_F(ReturnRecordsTest, NumbersRunPerYearAndLinesKeepTheirRows) {
    TERVIAN_REQUIRE_ENGINE();
    // Taken while the fixture's bill is the one sale in the database; the due is read without
    // naming a bill.
    const QString before = untouched();
    // The 0 for P1 stores no line, and C1 keeps row 2, its place on the bill. The number asked for
    // beforehand is the one the save then gives, so asking uses none up.
    SalesReturn first = againstBill({0, 1});
    EXPECT_EQ(nextReturnNo(), 1);
    EXPECT_EQ(Save_NewReturn(first), 1);
    EXPECT_EQ(storedLines(1), QStringList{QString("2 %1 2/1 40.00").arg(c1)}) << "the row of the list, gaps kept";
    // againstBill sets no value; the save works it out from the lines, here 1 x 40.00, and writes
    // it into the object passed in.
    EXPECT_EQ(first.returnValue.toString(), "40.00");

    // The next year: numbers start again at 1, the bill keeps its own year.
    runtime::loginContext().YearCode = 25;
    // Changing the login's year moves the numbering only: againstBill still names the bill by year
    // 24.
    SalesReturn later = againstBill({2, 0});
    EXPECT_EQ(Save_NewReturn(later), 1);
    SalesReturn third = againstBill({1});
    EXPECT_EQ(Save_NewReturn(third), 2);
    // Return 1 of year 25, not the return 1 saved first. It holds 2 of P1, hence 20.00, and refers
    // to the bill in year 24.
    QSqlQuery header = db().exec("SELECT Yearcode, SalesRefYearCode, Returnvalue, Remarks, Createdby, Activeflag, "
                                 "Returndate FROM Phtr_SalesReturnMaster WHERE Yearcode = 25 AND Returnno = 1");
    ASSERT_TRUE(header.next());
    EXPECT_EQ(header.value(1).toInt(), 24);
    EXPECT_EQ(Money::fromVariant(header.value(2)).toString(), "20.00");
    EXPECT_EQ(header.value(3).toString(), "BROKEN STRIP");
    EXPECT_EQ(header.value(4).toString(), "5");
    EXPECT_EQ(header.value(5).toInt(), 1);
    EXPECT_EQ(header.value(6).toDate(), QDate::currentDate());
    EXPECT_EQ(storedLines(1, 25), QStringList{QString("1 %1 5/2 10.00").arg(p1)}) << "return 1 of two years apart";
    // 40.00 from year 24, plus 20.00 and 10.00 from year 25.
    EXPECT_EQ(returnedValue(), "70.00") << "returns of two years count for the bill";

    std::optional<SalesReturn> shown = Load_Return(1, 24);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->salesCode, 1);
    EXPECT_EQ(shown->salesYearCode, 24);
    ASSERT_EQ(shown->lines.size(), 1u);
    EXPECT_EQ(shown->lines[0].itemName, "COUGH SYRUP");
    EXPECT_EQ(shown->lines[0].sno, 2);
    // Year 25 has returns 1 and 2; an unknown number gives an empty optional, not an error.
    EXPECT_FALSE(Load_Return(3, 25));
    // Compares the first two parts, the bill's lines and its due. The third, the count of voucher
    // lines, is left out because the three refunds add to it.
    EXPECT_EQ(untouched().section(' ', 0, 1), before.section(' ', 0, 1)) << "a return changes no bill";
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher WHERE Vchtype = 'Sales Return'"), 3)
        << "each paid back in cash from a bill paid in full";
}

TEST_F(ReturnRecordsTest, StockFollowsTheSaveTheChangeAndTheDelete) {
    TERVIAN_REQUIRE_ENGINE();
    SalesReturn r = againstBill({3, 2});
    Save_NewReturn(r);
    EXPECT_EQ(stock(p1), 18);
    EXPECT_EQ(stock(c1), 10);

    // The change replaces the old quantities rather than adding to them: P1 goes 18 - 3 + 1 = 16
    // and C1 goes 10 - 2 + 0 = 8.
    SalesReturn changed = *Load_Return(r.returnNo, 24);
    changed.lines[0].returnQty = 1;
    changed.lines[1].returnQty = 0;  // a line set to 0 is removed
    changed.lines[0].sno = 1;
    changed.remarks = "";
    ASSERT_TRUE(Update_Return(changed));
    EXPECT_EQ(stock(p1), 16);
    EXPECT_EQ(stock(c1), 8);
    EXPECT_EQ(storedLines(r.returnNo), QStringList{QString("1 %1 5/1 10.00").arg(p1)});
    EXPECT_EQ(returnedValue(), "10.00");
    QSqlQuery header = db().exec("SELECT Remarks, Modifiedby, Modifieddt, Returndate FROM Phtr_SalesReturnMaster");
    ASSERT_TRUE(header.next());
    EXPECT_FALSE(header.value(0).isNull()) << "empty remarks are stored as text";
    EXPECT_EQ(header.value(1).toString(), "5");
    EXPECT_EQ(header.value(2).toDate(), QDate::currentDate());

    ASSERT_TRUE(Delete_Return(r.returnNo, 24));
    // The delete takes out the 1 unit the change left on the return, not the 3 first saved.
    EXPECT_EQ(stock(p1), 15);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_SalesReturnMaster") + count("SELECT COUNT(*) FROM Phtr_SalesReturnDetail"),
              0);
    EXPECT_EQ(returnedValue(), "0.00");
    // A return that is gone is reported by false, for the delete and the change alike, and not by
    // an exception.
    EXPECT_FALSE(Delete_Return(r.returnNo, 24));
    EXPECT_FALSE(Update_Return(changed));
}

TEST_F(ReturnRecordsTest, AReturnTakesBackNoMoreThanTheBillSoldLessItsOtherReturns) {
    TERVIAN_REQUIRE_ENGINE();
    // Of the 5 sold of P1 this leaves 3 to return; the 2 of C1 are untouched. The cases below are
    // measured against these balances.
    SalesReturn earlier = againstBill({2});
    Save_NewReturn(earlier);
    struct Case {
        const char* name;
        std::vector<qint64> quantities;
        QString refusal;
    };
    for (const Case& c : {Case{"the balance of 3", {3, 0}, ""},
                          Case{"one above the balance", {4, 0}, ReturnTexts::OverBalance},
                          Case{"more than sold on the other line", {0, 3}, ReturnTexts::OverBalance},
                          Case{"nothing returned", {0, 0}, ReturnTexts::ZeroValue},
                          Case{"a negative quantity, which no cell shows", {-2, 0},
                               "Line 1: the return quantity must not be negative"}}) {
        SCOPED_TRACE(c.name);
        SalesReturn r = againstBill(c.quantities);
        EXPECT_EQ(refusalOf([&] { Save_NewReturn(r); }), c.refusal);
        // The accepted return is removed again, so that the next case meets the same balance of 3
        // and the count after the loop is 1.
        if (c.refusal.isEmpty())
            Delete_Return(r.returnNo, 24);
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_SalesReturnMaster"), 1);

    // A change leaves its own units out: the 2 stored may become the whole 5.
    SalesReturn changed = *Load_Return(earlier.returnNo, 24);
    // Had the check counted the stored 2 as another return, 5 would exceed the balance of 3. Then
    // 6 is more than the bill sold and is refused, which leaves the stock at 15 + 5 = 20.
    changed.lines[0].returnQty = 5;
    EXPECT_EQ(refusalOf([&] { Update_Return(changed); }), "");
    changed.lines[0].returnQty = 6;
    EXPECT_EQ(refusalOf([&] { Update_Return(changed); }), ReturnTexts::OverBalance);
    EXPECT_EQ(stock(p1), 20);

    std::vector<ReturnableLine> lines = returnableLines(1, 24);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].alreadyReturned, 5);
    EXPECT_EQ(lines[0].balance(), 0);
    EXPECT_EQ(lines[1].balance(), 2);
    // Naming a return by number and year leaves its units out of those already returned, which is
    // how a change sees its own lines as free.
    EXPECT_EQ(returnableLines(1, 24, earlier.returnNo, 24)[0].alreadyReturned, 0) << "the return being changed";
    EXPECT_TRUE(returnableLines(1, 23).empty()) << "bill 1 of another year is not this bill";
    // The lines are built from the real bill before the year is altered, so the refusal comes from
    // the bill not being found and not from an empty return.
    SalesReturn missing = againstBill({1});
    missing.salesYearCode = 23;
    EXPECT_EQ(refusalOf([&] { Save_NewReturn(missing); }), ReturnTexts::NoBill);
}

TEST_F(ReturnRecordsTest, TwoCountersCannotReturnTheLastUnitsTwice) {
    TERVIAN_REQUIRE_ENGINE();
    SalesReturn first = againstBill({2});
    Save_NewReturn(first);
    // A local copy, so the lambda captures the value and not the fixture.
    const qint32 stockCode = p1;
    {
        // The other counter returns the last 3 units and holds its locks while this one saves.
        tervian::testing::OtherDesk other(
            database(), {"Phtr_SalesReturnMaster", "Phtr_SalesReturnDetail", "tmp_stock", "Phtr_Stock"},
            [stockCode](db::Database& desk) {
                // Paid back whole, as the bill was paid whole.
                desk.exec("INSERT INTO Phtr_SalesReturnMaster (Companycode, Yearcode, Returnno, Returndate, Salescode, "
                          "SalesRefYearCode, Returnvalue, Refundvalue, Activeflag, Remarks) VALUES (1, 24, 2, ?, 1, 24, "
                          "30, 30, 1, '')",
                          {QDate::currentDate()});
                // Written directly, so header, line and stock must agree with each other: 3 units
                // at 10.00 make the 30 of the header, and the batch gains the same 3 below.
                desk.exec("INSERT INTO Phtr_SalesReturnDetail (Companycode, Yearcode, Returnno, Sno, Itemcode, Batch, "
                          "SoldQty, MRP, ReturnQty, Stockcode) VALUES (1, 24, 2, 1, 1, 'P1', 5, 10, 3, ?)",
                          {stockCode});
                desk.exec("UPDATE Phtr_Stock SET Qty = Qty + 3 WHERE StockCode = ?", {stockCode});
            });
        // Three units were free after the first return, but the other counter takes them: 5 - 2 -
        // 3 = 0. The save must therefore count the returns as they stand once the other counter is
        // done, not as they stood when the lines were read.
        SalesReturn mine = againstBill({3});
        EXPECT_EQ(refusalOf([&] { Save_NewReturn(mine); }), ReturnTexts::OverBalance);
        EXPECT_EQ(other.finish(), "");
    }
    // 15 + 2 + 3: the refused return added nothing.
    EXPECT_EQ(stock(p1), 20);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_SalesReturnMaster"), 2);

    // The returned units are sold again: the return can no longer be taken back.
    PharmaSale again = cashBill({line(p1, 19)});
    Save_NewSale(again, 0);
    // Undoing return 1 means taking its 2 units out of the batch, but selling 19 of 20 left 1. The
    // refusal must come before anything is removed for good, so the line and the stock are checked
    // afterwards.
    EXPECT_EQ(refusalOf([&] { Delete_Return(1, 24); }), "Only 1 of PARACETAMOL 500 batch P1 left in stock");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_SalesReturnDetail WHERE Returnno = 1"), 1);
    EXPECT_EQ(stock(p1), 1);
}

TEST_F(ReturnRecordsTest, WithoutABillTheBatchesGainAndTheDeleteTakesOut) {
    TERVIAN_REQUIRE_ENGINE();
    // P1 stands on two lines on purpose: its stock must gain 2 + 3 and end at 20, not keep the
    // gain of one line. With no bill to tell what was sold, the sold quantity is stored equal to
    // the returned one, as in 2/2.
    SalesReturn r = withoutBill({{p1, 2}, {c1, 1}, {p1, 3}}, "90.00");
    EXPECT_EQ(Save_NewReturn(r), 1);
    EXPECT_EQ(stock(p1), 20) << "a batch on two lines gains both";
    EXPECT_EQ(stock(c1), 9);
    EXPECT_EQ(storedLines(1), (QStringList{QString("1 %1 2/2 10.00").arg(p1), QString("2 %1 1/1 40.00").arg(c1),
                                           QString("3 %1 3/3 10.00").arg(p1)}));
    QSqlQuery header = db().exec("SELECT Salescode, SalesRefYearCode, Returnvalue, Remarks FROM Phtr_SalesReturnMaster");
    ASSERT_TRUE(header.next());
    // Bill number 0 with a null year is how a return without a bill is stored.
    EXPECT_EQ(header.value(0).toInt(), 0);
    EXPECT_TRUE(header.value(1).isNull());
    EXPECT_EQ(Money::fromVariant(header.value(2)).toString(), "90.00") << "the net given";
    EXPECT_EQ(header.value(3).toString(), "WALK IN");
    // The line has a quantity and a price, yet the return is refused: without a bill the value is
    // the net given, not a sum of the lines.
    SalesReturn nothing = withoutBill({{p1, 1}}, "0");
    EXPECT_EQ(refusalOf([&] { Save_NewReturn(nothing); }), ReturnTexts::ZeroValue);

    ASSERT_TRUE(Delete_Return(1, 24));
    EXPECT_EQ(stock(p1), 15);
    EXPECT_EQ(stock(c1), 8);
}

// A batch removed from the stock at another counter after it was put on a return without
// a bill: the save names the batch and stores nothing.
TEST_F(ReturnRecordsTest, WithoutABillABatchRemovedMeanwhileIsNamedAndNothingIsStored) {
    TERVIAN_REQUIRE_ENGINE();
    const qint32 gone = batch(Paracetamol, "P9", 5);
    // Built while the batch still exists, as its details come from there; the batch is deleted
    // afterwards to stand for the other counter.
    SalesReturn r = withoutBill({{gone, 2}}, "20.00");
    db().exec("DELETE FROM Phtr_Stock WHERE StockCode = ?", {gone});
    EXPECT_EQ(refusalOf([&] { Save_NewReturn(r); }), "Batch P9 was removed from the stock meanwhile: take it off the return");
    // withoutBill leaves the drug's name unset, so the first refusal can name just the batch. With
    // the name set, the text starts with it.
    r.lines[0].itemName = QStringLiteral("PARACETAMOL 500");
    EXPECT_EQ(refusalOf([&] { Save_NewReturn(r); }),
              "PARACETAMOL 500 batch P9 was removed from the stock meanwhile: take it off the return");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_SalesReturnMaster"), 0);
}

TEST_F(ReturnRecordsTest, AFailedLineLeavesNothingBehind) {
    TERVIAN_REQUIRE_ENGINE();
    // Refusing row 2 alone lets the save get past row 1 before it fails, so the empty tables and
    // unchanged stock below show that the whole save was rolled back.
    tervian::testing::refuseWrites(db(), "INSERT", "Phtr_SalesReturnDetail", "NEW.Sno = 2");
    SalesReturn r = againstBill({1, 1});
    EXPECT_ANY_THROW(Save_NewReturn(r));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_SalesReturnMaster") + count("SELECT COUNT(*) FROM Phtr_SalesReturnDetail"),
              0);
    EXPECT_EQ(stock(p1), 15);
    EXPECT_EQ(stock(c1), 8);
    tervian::testing::allowWrites(db(), "INSERT", "Phtr_SalesReturnDetail");
    // Built anew, so nothing the failed save may have written into its object carries over.
    SalesReturn retried = againstBill({1, 1});
    EXPECT_EQ(Save_NewReturn(retried), 1) << "no number was used up";
}

}  // namespace


