// Two counters on one purchase at once: the other counter's save or removal of the
// purchase, a return of it or the opening stock of its batch holds its locks while this
// counter saves another of them over what it showed before, in both orders. This counter's
// save reads the other's work under its own locks: it stores what the database then holds
// or refuses in words, and a save told saved is stored whole; the books and the documents'
// rules hold after each pair. On SQLite the other counter's statements run first.
#include "programs/pharmacy/purchases/OpeningStockRecords.h"
#include "programs/pharmacy/purchases/tests/PurchaseReturnFixture.h"

#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using pharma::testing::rupees;
using db::Money;

namespace {

// The tables a purchase, its returns and the stock are saved under, in the saves' order.
const QStringList BuyingTables{"Phtr_PurchaseMaster", "Phtr_PurchaseDetail", "Phtr_PurchaseReturnMaster",
                               "Phtr_PurchaseReturnDetail", "Phtr_Stock"};

class PurchaseCrossedCountersTest : public pharma::testing::PurchaseReturnTest {
protected:
    void SetUp() override {
        PurchaseReturnTest::SetUp();
        if (IsSkipped())
            return;
        vchNo = count("SELECT Vchno FROM Phtr_PurchaseMaster WHERE Purchaseno = ?", {purchaseNo});
    }
    qint32 vchNo = 0;

    // The other counter's work, holding the buying tables, then what this counter told.
    QString meanwhile(const std::function<void(db::Database&)>& other, const std::function<QString()>& mine) {
        if (tervian::testing::testEngine() == db::Engine::Postgres) {
            tervian::testing::OtherDesk desk(database(), BuyingTables, other);
            const QString told = mine();
            EXPECT_EQ(desk.finish(), "");
            return told;
        }
        db::Transaction unit(db());
        other(db());
        unit.commit();
        return mine();
    }

    // The other counter removes the fixture's purchase: lines, header, units and voucher.
    void purchaseRemoved(db::Database& d) const {
        d.exec("DELETE FROM Phtr_PurchaseDetail WHERE Purchaseno = ?", {purchaseNo});
        d.exec("DELETE FROM Phtr_PurchaseMaster WHERE Purchaseno = ?", {purchaseNo});
        d.exec("UPDATE Phtr_Stock SET Qty = 0 WHERE Itemcode IN (?, ?)", {Paracetamol, Cough});
        d.exec("DELETE FROM Acc_Voucherdtl WHERE Vchno = ?", {vchNo});
        d.exec("DELETE FROM Acc_Voucher WHERE VchNo = ?", {vchNo});
    }
    // The other counter lowers B1's rate to 10.00 a pack, the totals with it as given.
    void rateLowered(db::Database& d, const Purchase& lowered) const {
        d.exec("UPDATE Phtr_PurchaseDetail SET Prate = 10 WHERE Purchaseno = ? AND Sno = 1", {purchaseNo});
        d.exec("UPDATE Phtr_PurchaseMaster SET Grossamount = ?, Vatamount = ?, Netamount = ? WHERE Purchaseno = ?",
               {lowered.grossAmount.toVariant(), lowered.vatAmount.toVariant(), lowered.netAmount.toVariant(),
                purchaseNo});
    }
    // The other counter returns 90 units of B1 (189.00, taking 186.65 off the bill) as
    // return 7, without a voucher.
    void returned(db::Database& d) const {
        d.exec("INSERT INTO Phtr_PurchaseReturnMaster (Companycode, Yearcode, Returnno, Returndate, Purchaseno, "
               "RefPurchaseYearCode, Suppliercode, Noofitems, Returnvalue, Settledvalue, Ptype, Activeflag, Vchno) "
               "VALUES (1, 24, 7, ?, ?, 24, 1, 3, 189, 186.65, 'Direct', 1, 0)",
               {QDate::currentDate(), purchaseNo});
        d.exec("INSERT INTO Phtr_PurchaseReturnDetail (Companycode, Yearcode, Returnno, Sno, Itemcode, Batchno, "
               "Expirydate, Packing, ReceivedQty, FreeQty, Prate, InputVat, MRP, ReturnQty) VALUES (1, 24, 7, 1, ?, "
               "'B1', ?, 10, 10, 0, 20, 5, 40, 90)",
               {Paracetamol, QDate::currentDate().addYears(2)});
        d.exec("UPDATE Phtr_Stock SET Qty = Qty - 90 WHERE Itemcode = ? AND Batch = 'B1'", {Paracetamol});
    }
    // The other counter's return 7 changed to 40 units (84.00, taking 82.95 off), or removed.
    void returnChanged(db::Database& d) const {
        d.exec("UPDATE Phtr_PurchaseReturnMaster SET Returnvalue = 84, Settledvalue = 82.95 WHERE Returnno = 7");
        d.exec("UPDATE Phtr_PurchaseReturnDetail SET ReturnQty = 40 WHERE Returnno = 7");
        d.exec("UPDATE Phtr_Stock SET Qty = Qty + 50 WHERE Itemcode = ? AND Batch = 'B1'", {Paracetamol});
    }
    void returnRemoved(db::Database& d) const {
        d.exec("DELETE FROM Phtr_PurchaseReturnDetail WHERE Returnno = 7");
        d.exec("DELETE FROM Phtr_PurchaseReturnMaster WHERE Returnno = 7");
        d.exec("UPDATE Phtr_Stock SET Qty = Qty + 90 WHERE Itemcode = ? AND Batch = 'B1'", {Paracetamol});
    }
    // The other counter's opening stock sets B1's row to 10 units.
    void openingSet(db::Database& d) const {
        d.exec("UPDATE Phtr_Stock SET Qty = 10 WHERE Itemcode = ? AND Batch = 'B1'", {Paracetamol});
    }

    // A return this counter saved, stored whole: its header, its lines and its voucher.
    bool storedWhole(qint32 returnNo) {
        return count("SELECT COUNT(*) FROM Phtr_PurchaseReturnMaster h JOIN Acc_Voucher v ON v.VchNo = h.Vchno WHERE "
                     "h.Returnno = ? AND h.Yearcode = 24",
                     {returnNo}) == 1 &&
               count("SELECT COUNT(*) FROM Phtr_PurchaseReturnDetail WHERE Returnno = ? AND Yearcode = 24",
                     {returnNo}) > 0;
    }
    QString savedReturn(PurchaseReturn r) {
        const QString told = refusalOf([&] { Save_NewPurchaseReturn(r); });
        if (told.isEmpty() && !storedWhole(r.returnNo))
            return QStringLiteral("told saved, not stored whole");
        return told;
    }
};

TEST_F(PurchaseCrossedCountersTest, EachPairOfBuyingSavesSeesTheOthersWork) {
    TERVIAN_REQUIRE_ENGINE();
    const int b1 = stockCodeOf(Paracetamol, "B1");
    struct Case {
        const char* name;
        std::function<void()> before;  // what stood, and what this counter showed, before both began
        std::function<void(db::Database&)> other;
        std::function<QString()> mine;
        QString told;
        std::function<void()> after;
    };
    auto& t = *this;
    // The purchase as the other counter leaves it with B1 at 10.00 a pack.
    Purchase lowered = *Load_Purchase(purchaseNo, 1, 24);
    lowered.lines[0].purchaseRate = rupees("10");
    ASSERT_TRUE(workOutTotals(lowered));
    PurchaseReturn shown;  // a return as this counter showed it
    const auto returnShown = [&] {
        t.returned(t.db());
        shown = *Load_PurchaseReturn(7, 24);
    };
    const std::vector<Case> cases{
        {"the purchase removed, a return of it saved", nullptr, [&](db::Database& d) { t.purchaseRemoved(d); },
         [&] { return t.savedReturn(t.returning({{1, 30}})); }, PurchaseReturnTexts::NoPurchase,
         [&] { EXPECT_EQ(t.returnRows(), 0); }},
        {"a return saved, the purchase removed", nullptr, [&](db::Database& d) { t.returned(d); },
         [&] { return refusalOf([&] { Delete_Purchase(t.purchaseNo, 1, 24); }); }, PurchaseTexts::ReturnedRemoval,
         [&] { EXPECT_EQ(t.units(Paracetamol, "B1"), 10); }},
        {"the purchase's rate lowered, a return of it saved at the rate shown before", nullptr,
         [&](db::Database& d) { t.rateLowered(d, lowered); }, [&] { return t.savedReturn(t.returning({{1, 30}})); },
         "",
         [&] {
             EXPECT_EQ(t.count("SELECT COUNT(*) FROM Phtr_PurchaseReturnMaster WHERE Returnvalue = 31.50"), 1)
                 << "priced at the rate the purchase holds now";
         }},
        {"a return saved, the purchase cut below it", nullptr, [&](db::Database& d) { t.returned(d); },
         [&] {
             Purchase p = *Load_Purchase(t.purchaseNo, 1, 24);
             p.lines[0].receivedQty = 5;
             return refusalOf([&] { Update_Purchase(p); });
         },
         PurchaseTexts::returnedBelow("PARACETAMOL 500", "B1", 90),
         [&] { EXPECT_EQ(t.count("SELECT ReceivedQty FROM Phtr_PurchaseDetail WHERE Sno = 1"), 10); }},
        {"a return saved, the opening stock of its batch written as listed before", nullptr,
         [&](db::Database& d) { t.returned(d); },
         [&] {
             return refusalOf([&] {
                 std::vector<OpeningRow> rows = listOpeningRows(Paracetamol);
                 for (OpeningRow& r : rows)
                     if (r.stockCode == b1) {
                         r.listed->qty = 100;
                         r.qty = 100;
                     }
                 updateOpeningStock(Paracetamol, rows);
             });
         },
         "Row 1 changed at another counter since it was listed; its stock is listed again",
         [&] { EXPECT_EQ(t.units(Paracetamol, "B1"), 10); }},
        {"the opening stock of the batch set to 10, a return of 30 of it saved", nullptr,
         [&](db::Database& d) { t.openingSet(d); }, [&] { return t.savedReturn(t.returning({{1, 30}})); },
         "Only 10 of PARACETAMOL 500 batch B1 left in stock", [&] { EXPECT_EQ(t.returnRows(), 0); }},
        {"a return removed, its change saved", returnShown, [&](db::Database& d) { t.returnRemoved(d); },
         [&] {
             shown.lines[0].returnQty = 10;
             return Update_PurchaseReturn(shown) ? QString() : QStringLiteral("not found");
         },
         "not found", [&] { EXPECT_EQ(t.units(Paracetamol, "B1"), 100); }},
        {"a return changed, its removal", returnShown,
         [&](db::Database& d) { t.returnChanged(d); },
         [&] { return Delete_PurchaseReturn(7, 24) ? QString() : QStringLiteral("not found"); }, "",
         [&] { EXPECT_EQ(t.units(Paracetamol, "B1"), 100) << "the units the return held when it went"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.before)
            c.before();
        EXPECT_EQ(meanwhile(c.other, c.mine), c.told);
        c.after();
        EXPECT_EQ(buyingProblems(), QStringList());
    }
}

}  // namespace
