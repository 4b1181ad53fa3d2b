// Two counters moving one document's money or stock at once: a sale's change or removal,
// a sales return, a customer receipt and a supplier payment, two by two, and the opening
// stock's price or removal of a batch a sale holds. Each pair runs in both orders. With
// the other counter first: on PostgreSQL it holds the locks its save takes while this
// counter saves, and saves once this one is through (the opening stock's change is made
// there, under its lock, before this counter's sale reads the batch); on SQLite it saves
// first. After each pair the books hold, each save told saved is stored whole and the one
// told refused says why.

#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/tests/SalesDocumentsFixture.h"

#include "testing/OtherDesk.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace tervian::pharma {
namespace {

using db::Money;
using testing::rupees;
using testing::told;

// One pair: the other counter's save and this counter's, with what the second of them
// is told in each order ("saved" or a part of its refusal; empty: that order is not run).
struct Pair {
    const char* name;
    std::function<bool()> theirs;
    // The tables and batch rows the other counter's save locks; for the opening stock,
    // its change as made under them.
    QStringList theirTables;
    std::function<void(db::Database&)> theirChange;
    std::function<bool()> ours;
    QString oursAfterTheirs, theirsAfterOurs;
    // The other counter's save is the opening stock's: the books start after it.
    bool opening = false;
};

class PharmacySalesCrossedCountersTest : public testing::SalesDocumentsTest,
                                         public ::testing::WithParamInterface<int> {
protected:
    // A sale of the line, paid in cash: the line as picked before either counter saved.
    bool sale(const SaleLine& picked) {
        PharmaSale s = cashBill({picked});
        return Save_NewSale(s, 0) > 0;
    }
    // The bill with its first line sold in the units given, its amounts worked out again.
    bool changedBill(const PharmaSale& bill, qint64 units) {
        PharmaSale s = *Load_Sale(bill.salesCode, 24);
        s.lines[0].qty = units;
        s.lines[0].amount = s.lines[0].mrp.timesUnits(units).value_or(Money());
        s.totalAmt = Money();
        for (const SaleLine& l : s.lines)
            s.totalAmt += l.amount;
        s.netAmt = roundToUnit(s.totalAmt);
        if (s.salesType == QLatin1String("Credit")) {
            s.dueAmt = s.netAmt;
        } else {
            s.amountReceived = s.netAmt;
        }
        return Update_Sale(s, 0);
    }
    bool receipt(const char* amount) {
        PharmaReceipt r = receiptOnCredit(amount);
        return Save_NewReceipt(r) > 0;
    }
    // A return of units of the bill's first line.
    bool returnOf(const PharmaSale& bill, qint64 units) {
        SalesReturn r = returnOnBill(bill, units);
        return Save_NewReturn(r) > 0;
    }
    bool payment(const char* amount) {
        SupplierPayment p = paying({{"INV-1", amount}});
        return Save_NewPayment(p) > 0;
    }
    // The opening stock's row of the batch at another M.R.P.
    static BatchRow repriced(qint32 stockCode) {
        BatchRow row = *StockRecords::readRow(stockCode);
        row.mrp = rupees("12.00");
        return row;
    }

    std::vector<Pair> pairs() {
        const QStringList receipts{"Phtr_ReceiptMaster", "Phtr_ReceiptDetail"};
        const QStringList returns{"Phtr_SalesReturnMaster", "Phtr_SalesReturnDetail", "Phtr_ReceiptDetail"};
        const QStringList payments{"Phtr_Paymentmaster", "Phtr_PaymentDetail"};
        const QString overBalance = OverBalance;
        const SaleLine fifty = line(p1, 50), twoSyrups = line(c1, 2), lastLot = line(c9(), 1);
        return {
            {"a receipt and a change of its bill", [this] { return receipt("60.00"); }, receipts, {},
             [this] { return changedBill(credit, 5); }, "This bill has 60.00 received", overBalance},
            {"a receipt and the removal of its bill", [this] { return receipt("60.00"); }, receipts, {},
             [this] { return Delete_Sale(credit.salesCode, 24); }, "", overBalance},
            {"a return and a change of its bill", [this] { return returnOf(cash, 3); }, returns, {},
             [this] { return changedBill(cash, 2); }, "3 of PARACETAMOL 500 batch P1 are returned",
             ReturnTexts::OverBalance},
            {"a return and a receipt on one bill", [this] { return returnOf(credit, 5); }, returns, {},
             [this] { return receipt("60.00"); }, overBalance, "saved"},
            {"two returns of a bill's last units", [this] { return returnOf(cash, 3); }, returns, {},
             [this] { return returnOf(cash, 2); }, ReturnTexts::OverBalance, ReturnTexts::OverBalance},
            {"two receipts of a bill's last due", [this] { return receipt("60.00"); }, receipts, {},
             [this] { return receipt("60.00"); }, overBalance, overBalance},
            {"two sales of a batch's last units", [=, this] { return sale(fifty); }, {"Phtr_Sales"}, {},
             [=, this] { return sale(fifty); }, "Only 36 of", "Only 36 of"},
            {"two payments of a bill's last balance", [this] { return payment("60.00"); }, payments, {},
             [this] { return payment("60.00"); }, "left to pay now", "left to pay now"},
            {"the opening stock's price of a batch and a sale of it",
             [this] {
                 StockRecords::rewriteOpeningRow(repriced(c1));
                 return true;
             },
             {"Phtr_Stock"},
             [this](db::Database& desk) {
                 desk.exec("UPDATE Phtr_Stock SET MRP = 12 WHERE StockCode = ?", {c1});
             },
             [=, this] { return sale(twoSyrups); }, "changed meanwhile: pick it again", "saved", true},
            {"the opening stock's removal of a batch and a sale of it",
             [this] {
                 StockRecords::deleteRow(c9());
                 return true;
             },
             {"Phtr_Stock"},
             [this](db::Database& desk) { desk.exec("DELETE FROM Phtr_Stock WHERE StockCode = ?", {c9()}); },
             [=, this] { return sale(lastLot); }, "was removed from the stock meanwhile: take it off the bill", "",
             true},
        };
    }
    // After the other counter's opening stock change: the opening moved as the stock did
    // since the units given (nothing but that change between).
    void openingMoved(const Pair& pair, std::map<books::BatchKey, qint64>& before) {
        if (!pair.opening)
            return;
        for (const auto& [key, units] : books::batchUnits(db()))
            before[key] -= units;
        for (const auto& [key, gone] : before)
            opening[key] -= gone;
        before.clear();
    }
    // The batch the purchase received, which nothing has sold.
    qint32 c9() { return db().scalar("SELECT StockCode FROM Phtr_Stock WHERE Batch = 'C9'").toInt(); }
};

// Each pair's number and order: even the other counter first, odd this one first.
constexpr int PairCount = 10;

// Every document a save was told saved under stands with its lines and a balanced voucher.
QStringList notWhole(db::Database& db) {
    const struct {
        const char* what;
        const char* sql;
    } checks[] = {
        {"a bill without lines", "SELECT COUNT(*) FROM Phtr_Sales s WHERE NOT EXISTS (SELECT 1 FROM Phtr_SalesDtl d "
                                 "WHERE d.SalesCode = s.SalesCode AND d.Yearcode = s.Yearcode)"},
        {"a return without lines", "SELECT COUNT(*) FROM Phtr_SalesReturnMaster h WHERE NOT EXISTS (SELECT 1 FROM "
                                   "Phtr_SalesReturnDetail d WHERE d.Returnno = h.Returnno AND d.Yearcode = h.Yearcode)"},
        {"a receipt without lines", "SELECT COUNT(*) FROM Phtr_ReceiptMaster h WHERE NOT EXISTS (SELECT 1 FROM "
                                    "Phtr_ReceiptDetail d WHERE d.Receiptno = h.Receiptno AND d.Yearcode = h.Yearcode)"},
        {"a payment without lines", "SELECT COUNT(*) FROM Phtr_Paymentmaster h WHERE NOT EXISTS (SELECT 1 FROM "
                                    "Phtr_PaymentDetail d WHERE d.Paymentno = h.Paymentno AND d.Yearcode = h.Yearcode)"},
        {"a voucher that does not balance",
         "SELECT COUNT(*) FROM Acc_Voucher v WHERE (SELECT COALESCE(SUM(Debit), 0) - COALESCE(SUM(Credit), 0) FROM "
         "Acc_Voucherdtl l WHERE l.Vchno = v.VchNo AND l.Yearcode = v.Yearcode) <> 0"},
    };
    QStringList out;
    for (const auto& c : checks)
        if (db.scalar(QString::fromLatin1(c.sql)).toInt() != 0)
            out << QString::fromLatin1(c.what);
    return out;
}

TEST_P(PharmacySalesCrossedCountersTest, BothSavesKeepTheDocumentsRulesAndTheBooks) {
    TERVIAN_REQUIRE_ENGINE();
    const std::vector<Pair> all = pairs();
    ASSERT_EQ(int(all.size()), PairCount);
    const Pair& pair = all[std::size_t(GetParam() / 2)];
    const bool theirsFirst = GetParam() % 2 == 0;
    SCOPED_TRACE(QStringLiteral("%1, %2 first").arg(pair.name, theirsFirst ? "the other" : "this counter").toStdString());
    QString expected = theirsFirst ? pair.oursAfterTheirs : pair.theirsAfterOurs;
    if (expected.isEmpty())
        GTEST_SKIP() << "that order is the other save's own refusal";
    // The opening stock's change moves the stock the books start from, by what it changed.
    std::map<books::BatchKey, qint64> beforeTheirs = books::batchUnits(db());
    QString first, second;
    if (!theirsFirst) {
        first = told(pair.ours);
        beforeTheirs = books::batchUnits(db());
        second = told(pair.theirs);
    } else if (tervian::testing::testEngine() == db::Engine::Postgres && pair.theirChange) {
        // The opening stock changes the batch under its lock while this counter's sale waits.
        tervian::testing::OtherDesk other(database(), pair.theirTables, pair.theirChange);
        second = told(pair.ours);
        first = QString::fromStdString(other.finish()).isEmpty() ? QStringLiteral("saved") : QStringLiteral("failed");
    } else if (tervian::testing::testEngine() == db::Engine::Postgres) {
        // The other counter holds what its save locks while this one saves, then saves: this
        // one waits for it and goes first, the other finds what it stored.
        tervian::testing::OtherDesk other(database(), pair.theirTables, [](db::Database&) {});
        first = told(pair.ours);
        EXPECT_EQ(other.finish(), "");
        second = told(pair.theirs);
        expected = pair.theirsAfterOurs;
    } else {
        first = told(pair.theirs);
        openingMoved(pair, beforeTheirs);
        second = told(pair.ours);
    }
    if (!theirsFirst || tervian::testing::testEngine() == db::Engine::Postgres)
        openingMoved(pair, beforeTheirs);
    EXPECT_EQ(first, "saved");
    EXPECT_TRUE(second.contains(expected)) << second.toStdString();
    const QStringList problems = bookProblems() + notWhole(db());
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pairs, PharmacySalesCrossedCountersTest, ::testing::Range(0, 2 * PairCount));

}  // namespace
}  // namespace tervian::pharma
