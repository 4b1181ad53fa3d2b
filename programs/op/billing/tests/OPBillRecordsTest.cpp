#include "programs/op/billing/OPBillRecords.h"

#include "platform/db/Transaction.h"
#include "programs/op/billing/OPDueRecords.h"
#include "programs/op/billing/tests/BillingFixture.h"
#include "runtime/Errors.h"
#include "runtime/IniFile.h"
#include "runtime/Numbering.h"
#include "runtime/StartUp.h"
#include "testing/OtherDesk.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::op;
using db::Money;

namespace {

Money rupees(const char* text) { return Money::fromString(text); }

OPBillLine line(qint32 code, const char* type, const char* rate, const char* amount) {
    OPBillLine l;
    l.chargesCode = code;
    l.chargesType = type;
    l.chargesAmt = rupees(rate);
    l.noOfTimes = rupees("1");
    l.lineAmount = rupees(amount);
    return l;
}

OPBill threeLineBill() {
    OPBill bill;
    bill.billDate = QDate::currentDate();
    bill.patientCode = 11;
    bill.doctorCode = 3;
    OPBillLine xray = line(4, "RANGE", "500", "200");
    xray.minAmount = rupees("100");  // the range of 100 to 500 the master holds
    bill.lines = {line(1, "FIXED", "300", "300"), line(3, "INPUT", "0", "150.50"), xray};
    bill.amountRecvd = rupees("600");
    return bill;
}

using BillRecordsTest = op::testing::BillingTest;

}  // namespace

// The figures of the bill: amounts add to the paisa; only the discount of a percentage
// is rounded, once, to a whole unit with a half to the even neighbour.
TEST(BillFigures, AmountsAddExactlyAndOnlyTheDiscountIsRounded) {
    EXPECT_EQ(fnCalcTotal({rupees("10.50"), rupees("10.50")}), rupees("21.00")) << "no rounding of each addition";
    EXPECT_EQ(fnCalcTotal({rupees("10.50"), rupees("11.50")}), rupees("22.00"));
    EXPECT_EQ(fnCalcTotal({rupees("30000"), rupees("5000")}), rupees("35000"));
    const struct {
        const char *total, *percent, *typed, *received;
        const char *discount, *net, *due;
    } cases[] = {
        {"125", "10", "0", "0", "12", "113", "113"},     // 12.5 goes to the even 12
        {"135", "10", "0", "0", "14", "121", "121"},     // 13.5 goes to the even 14
        {"200", "0", "20", "0", "20", "180", "180"},     // no percentage: the typed discount stands
        {"200", "12.5", "99", "100", "25", "175", "75"},  // a percentage replaces what was typed
        {"100", "0", "0", "105", "0", "100", "-5"},      // paid above the net: a negative due
        {"1", "0", "0", "0.5", "0", "1", "0.50"},
        {"11.50", "100", "0", "0", "11.50", "0", "0"},  // rounding never goes above the total
        {"10.50", "100", "0", "0", "10", "0.50", "0.50"},
    };
    for (const auto& c : cases) {
        const NetFigures f = fnCalcNet(rupees(c.total), rupees(c.percent), rupees(c.typed), rupees(c.received));
        EXPECT_EQ(f.discountAmount, rupees(c.discount)) << c.total << " " << c.percent;
        EXPECT_EQ(f.net, rupees(c.net)) << c.total << " " << c.percent;
        EXPECT_EQ(f.due, rupees(c.due)) << c.total << " " << c.percent;
    }
}

TEST_F(BillRecordsTest, TheSavedFiguresComeFromTheLinesAndAnOverpaymentIsRefused) {
    TERVIAN_REQUIRE_ENGINE();
    OPBill bill = threeLineBill();
    bill.totalAmt = rupees("9999");  // what a screen might show; never saved
    bill.netAmount = rupees("9999");
    bill.discountPercent = rupees("10");
    bill.amountRecvd = rupees("600");
    EXPECT_THROW(Save_NewOPBill(bill), db::SaveRefused) << "600 received on a net of 585.50";
    EXPECT_EQ(count("OP_Billing") + count("OP_Billingdtl") + count("Acc_Voucher") + count("Acc_Voucherdtl"), 0);

    bill.amountRecvd = rupees("500");
    const qint32 number = Save_NewOPBill(bill);
    EXPECT_EQ(number, 1);
    QSqlQuery row = db().exec("SELECT TotalAmt, DiscountAmount, NetAmount, AmountRecvd, DueRecvd, Activeflag, Shift, "
                              "Shiftdate, Vchno FROM OP_Billing WHERE Billno = ?",
                              {number});
    ASSERT_TRUE(row.next());
    EXPECT_EQ(Money::fromVariant(row.value(0)), rupees("650.50"));
    EXPECT_EQ(Money::fromVariant(row.value(1)), rupees("65")) << "10 % of 650.50 is 65.05: a whole 65";
    EXPECT_EQ(Money::fromVariant(row.value(2)), rupees("585.50"));
    EXPECT_EQ(Money::fromVariant(row.value(3)), rupees("500"));
    EXPECT_TRUE(Money::fromVariant(row.value(4)).isZero());
    EXPECT_EQ(row.value(5).toInt(), 1);
    EXPECT_EQ(row.value(6).toInt(), 2);
    EXPECT_EQ(row.value(7).toDate(), QDate::currentDate());
    EXPECT_EQ(voucherLines(row.value(8).toInt()),
              (QStringList{"1:8 Dr. 500.00 0.00", "2:11 Dr. 65.00 0.00", "3:13 Cr. 0.00 565.00"}));
    EXPECT_EQ(db().scalar("SELECT Narration FROM Acc_Voucher WHERE VchNo = ?", {row.value(8)}).toString(),
              "OP Collection Entry - Bill Number : 1");
}

TEST_F(BillRecordsTest, EveryVoucherLineNamesAnExistingLedger) {
    TERVIAN_REQUIRE_ENGINE();
    OPBill bill = threeLineBill();
    bill.discountAmount = rupees("50");
    bill.amountRecvd = rupees("100");
    const qint32 number = Save_NewOPBill(bill);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Acc_Voucherdtl l WHERE NOT EXISTS (SELECT g.Ledgercode FROM "
                          "Acc_Ledger g WHERE g.Ledgercode = l.Ledgercode)")
                  .toInt(),
              0);
    EXPECT_EQ(db().scalar("SELECT Ledgername FROM Acc_Ledger WHERE Ledgercode = 13").toString(),
              "Out-patient bill income");
    EXPECT_EQ(number, 1);
}

// Two counters save at once, each on its own connection in its own process: every bill
// gets its own number and its own voucher.
TEST_F(BillRecordsTest, TwoCountersSavingAtOnceGetDistinctBillsAndVouchers) {
    TERVIAN_REQUIRE_ENGINE();
    constexpr int perCounter = 25;
    database().writeDbConfig();
    std::vector<std::unique_ptr<QProcess>> counters;
    for (int i = 0; i < 2; ++i) {
        auto counter = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("TERVIAN_BILLING_COUNTER", QString::number(perCounter));
        counter->setProcessEnvironment(env);
        counter->setProcessChannelMode(QProcess::ForwardedChannels);
        counter->start(QCoreApplication::applicationFilePath(), {"--gtest_filter=BillingCounter.*"});
        ASSERT_TRUE(counter->waitForStarted());
        counters.push_back(std::move(counter));
    }
    for (auto& counter : counters) {
        ASSERT_TRUE(counter->waitForFinished(120000));
        EXPECT_EQ(counter->exitCode(), 0);
    }
    EXPECT_EQ(count("OP_Billing"), 2 * perCounter);
    EXPECT_EQ(db().scalar("SELECT COUNT(DISTINCT Vchno) FROM OP_Billing").toInt(), 2 * perCounter);
    EXPECT_EQ(db().scalar("SELECT MAX(Billno) FROM OP_Billing").toInt(), 2 * perCounter) << "no number skipped";
    EXPECT_EQ(count("Acc_Voucher"), 2 * perCounter);
    EXPECT_EQ(count("Acc_Voucherdtl"), 2 * 2 * perCounter);
    // Each voucher is its own bill's: its narration names the bill that keeps it.
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM OP_Billing b INNER JOIN Acc_Voucher v ON v.VchNo = b.Vchno AND "
                          "v.CompanyCode = b.CompanyCode AND v.Yearcode = b.Yearcode WHERE v.Narration = "
                          "'OP Collection Entry - Bill Number : ' || CAST(b.Billno AS VARCHAR(20))")
                  .toInt(),
              2 * perCounter);
}

// Under the bills' numbering lock a bill costs three round trips, its commit included: the
// lock with the read of the number and of the lines' services under their lock, the bill and its lines with the voucher table's lock
// and the read of the voucher's number, then the voucher with the number in the bill and
// the commit, and its start before them. The hold of the bill's doctor used to go in a
// round trip of its own before the numbering lock; it travels with the number now. A
// voucher line refused in the middle of the last of them takes the whole bill back.
TEST_F(BillRecordsTest, UnderItsNumberingLockABillTakesThreeRoundTripsAndFailsWhole) {
    TERVIAN_REQUIRE_ENGINE();
    if (db().engine() != db::Engine::Postgres)
        GTEST_SKIP() << "round trips are counted on PostgreSQL";
    for (int round = 0; round < 2; ++round) {  // the first prepares the statements
        OPBill bill = threeLineBill();
        db::Transaction save(db());
        const qint64 before = db().roundTrips();
        Save_NewOPBill(bill);
        save.commit();
        if (round == 1) {
            EXPECT_EQ(db().roundTrips() - before, 3);
        }
    }
    // The next voucher's second line is taken already: the voucher's lines fail, after
    // the bill, its lines and the voucher's header were sent.
    db().exec("INSERT INTO Acc_Voucherdtl (Companycode, Yearcode, Vchno, Sno, Ledgercode, Linetype, Debit, Credit) "
              "VALUES (1, 1, 3, 2, 13, 'Cr.', 0, 0)");
    OPBill refused = threeLineBill();
    EXPECT_ANY_THROW(Save_NewOPBill(refused));
    EXPECT_EQ(count("OP_Billing"), 2);
    EXPECT_EQ(count("OP_Billingdtl"), 6);
    EXPECT_EQ(count("Acc_Voucher"), 2);
    db().exec("DELETE FROM Acc_Voucherdtl WHERE Vchno = 3");
    OPBill next = threeLineBill();
    EXPECT_EQ(Save_NewOPBill(next), 3) << "the refused bill used up no number";
    EXPECT_EQ(next.vchNo, 3);
}

// One counter of the test above; runs only when started by it.
TEST(BillingCounter, SavesBills) {
    const int bills = qEnvironmentVariableIntValue("TERVIAN_BILLING_COUNTER");
    if (bills <= 0)
        GTEST_SKIP() << "started by TwoCountersSavingAtOnceGetDistinctBillsAndVouchers";
    runtime::resetLoginContext();
    runtime::Get_IniValue("dbconfig.ini");
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.DbConn = std::make_unique<db::Database>(runtime::connectionSettingsFromContext());
    ctx.DbConn->open();
    ctx.CompanyCode = 1;
    ctx.YearCode = 1;
    ctx.UserCode = 1;
    for (int i = 0; i < bills; ++i) {
        OPBill bill = threeLineBill();
        bill.amountRecvd = rupees("650.50");
        Save_NewOPBill(bill);
    }
    runtime::resetLoginContext();
}

// Another counter numbering a new bill holds the bills' table and then takes the voucher
// table. A change of a bill, its removal, a due collected on it or removed waits for the
// bills before it touches a voucher, or the two counters would wait for each other.
TEST_F(BillRecordsTest, ChangesBesideANewBillTakeTheVouchersLast) {
    TERVIAN_REQUIRE_ENGINE();
    const auto collect = [](qint32 billNo) {
        OPDueEntry e;
        e.billNo = billNo;
        e.billDate = QDate::currentDate();
        e.patientCode = 11;
        e.recvAmount = rupees("10");
        return Save_NewOPDue(e);
    };
    const struct {
        const char* name;
        bool withDue;
        std::function<void(qint32, qint32)> change;
    } cases[] = {
        {"update", false,
         [](qint32 billNo, qint32) {
             OPBill b = *Load_OPBill(billNo);
             b.remarks = "CHANGED";
             EXPECT_TRUE(Update_OPBill(b));
         }},
        {"delete", false, [](qint32 billNo, qint32) { EXPECT_TRUE(Delete_OPBill(billNo)); }},
        {"due", false, [&](qint32 billNo, qint32) { collect(billNo); }},
        {"due removed", true,
         [](qint32, qint32 entryNo) {
             db::Transaction unit(runtime::dbConn());
             EXPECT_TRUE(Delete_OPDue(entryNo));
             unit.commit();
         }},
    };
    for (const auto& c : cases) {
        OPBill bill = threeLineBill();
        bill.amountRecvd = rupees("500");
        const qint32 billNo = Save_NewOPBill(bill);
        const qint32 entryNo = c.withDue ? collect(billNo) : 0;
        tervian::testing::OtherDesk desk(
            database(), {"OP_Billing"}, [](db::Database&) {}, 300, [](db::Database& other) {
                if (const QString lock = other.dialect().lockTable("Acc_Voucher"); !lock.isEmpty())
                    other.exec(lock);
            });
        EXPECT_NO_THROW(c.change(billNo, entryNo)) << c.name;
        EXPECT_EQ(desk.finish(), "") << c.name;
    }
    EXPECT_EQ(count("OP_Billing"), 3) << "the deleted bill is gone, the others stand";
    EXPECT_EQ(db().scalar("SELECT Remarks FROM OP_Billing WHERE Billno = 1").toString(), "CHANGED");
    // The removed bill's number went to the next one, the bill of the due.
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT DueRecvd FROM OP_Billing WHERE Billno = 2")), rupees("10"));
    EXPECT_TRUE(Money::fromVariant(db().scalar("SELECT DueRecvd FROM OP_Billing WHERE Billno = 3")).isZero());
}

namespace {

// What the due counter writes when it collects on bill 1 (patient 11, today).
void collectDueAt(db::Database& desk, const char* amount) {
    desk.exec("UPDATE OP_Billing SET DueRecvd = COALESCE(DueRecvd, 0) + CAST(? AS NUMERIC(18,2)) WHERE Billno = 1 "
              "AND CompanyCode = 1 AND Yearcode = 1",
              {amount});
    desk.exec("INSERT INTO OP_BillDueColl (Companycode, Yearcode, Entryno, Entrydate, Billno, Billdate, PatientCode, "
              "RecvAmount, ActiveFlag, Vchno) VALUES (1, 1, 1, ?, 1, ?, 11, CAST(? AS NUMERIC(18,2)), 1, 0)",
              {QDate::currentDate(), QDate::currentDate(), amount});
}

// What a bill counter writes when it removes bill 1 with its voucher, and the next voucher
// of the year, another document's, which is given the number that was freed.
void removeBillAt(db::Database& desk, qint32 vchNo) {
    desk.exec("DELETE FROM OP_Billingdtl WHERE Billno = 1 AND Companycode = 1 AND Yearcode = 1");
    desk.exec("DELETE FROM OP_Billing WHERE Billno = 1 AND CompanyCode = 1 AND Yearcode = 1");
    desk.exec("DELETE FROM Acc_Voucherdtl WHERE Vchno = ? AND Companycode = 1 AND Yearcode = 1", {vchNo});
    desk.exec("DELETE FROM Acc_Voucher WHERE VchNo = ? AND CompanyCode = 1 AND Yearcode = 1", {vchNo});
    op::testing::postAnotherVoucher(desk, vchNo);
}

// The first bill of the day again: no bill, due or voucher left from the case before.
void startTheDayAgain(db::Database& db) {
    for (const char* table : {"OP_BillDueColl", "OP_Billingdtl", "OP_Billing", "Acc_Voucherdtl", "Acc_Voucher"})
        db.exec(QStringLiteral("DELETE FROM ") + table);
}

}  // namespace

// Used to change the bill, or remove it, as if nothing had been collected: the dues were
// read before the bill's row was taken, and another counter's collection, committed
// while this one waited for the row, was not seen. The bill then owed less than nothing.
TEST_F(BillRecordsTest, ADueCollectedAtAnotherCounterMeanwhileStopsAChangeOrARemoval) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    const struct {
        const char* name;
        std::function<void()> work;
        QString refusal;
    } cases[] = {
        {"change",
         [] {
             OPBill b = *Load_OPBill(1);
             b.amountRecvd = b.netAmount;  // the whole bill paid at the counter
             Update_OPBill(b);
         },
         "Dues were collected on this bill: it cannot be changed."},
        {"removal", [] { Delete_OPBill(1); }, billWithDuesRefusal()},
    };
    for (const auto& c : cases) {
        startTheDayAgain(db());
        OPBill bill = threeLineBill();
        bill.amountRecvd = rupees("500");
        ASSERT_EQ(Save_NewOPBill(bill), 1);
        QString refusal;
        {
            tervian::testing::OtherDesk desk(database(), {"OP_BillDueColl"},
                                             [](db::Database& other) { collectDueAt(other, "150.50"); });
            try {
                c.work();
            } catch (const db::SaveRefused& e) {
                refusal = e.text();
            }
            EXPECT_EQ(desk.finish(), "") << c.name;
        }
        EXPECT_EQ(refusal, c.refusal) << c.name;
        QSqlQuery row = db().exec("SELECT NetAmount - AmountRecvd - DueRecvd, AmountRecvd FROM OP_Billing WHERE "
                                  "Billno = 1");
        ASSERT_TRUE(row.next()) << c.name << ": the bill stands";
        EXPECT_TRUE(Money::fromVariant(row.value(0)).isZero()) << c.name;
        EXPECT_EQ(Money::fromVariant(row.value(1)), rupees("500")) << c.name;
        EXPECT_EQ(count("Acc_Voucher"), 1) << c.name;
    }
}

// Used to touch the voucher the removed bill had held: a change reposted its lines and a
// second removal deleted it, though by then the number was another document's.
TEST_F(BillRecordsTest, ABillRemovedAtAnotherCounterMeanwhileIsNotChangedOrRemovedAgain) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    const struct {
        const char* name;
        std::function<bool()> work;
    } cases[] = {
        {"change",
         [] {
             OPBill b = *Load_OPBill(1);
             b.remarks = "CHANGED";
             return Update_OPBill(b);
         }},
        {"removal", [] { return Delete_OPBill(1); }},
    };
    for (const auto& c : cases) {
        startTheDayAgain(db());
        OPBill bill = threeLineBill();
        bill.amountRecvd = rupees("500");
        ASSERT_EQ(Save_NewOPBill(bill), 1);
        const qint32 vchNo = bill.vchNo;
        ASSERT_GT(vchNo, 0);
        std::optional<bool> done;
        {
            tervian::testing::OtherDesk desk(database(), {}, [vchNo](db::Database& other) {
                removeBillAt(other, vchNo);
            });
            EXPECT_NO_THROW(done = c.work()) << c.name;
            EXPECT_EQ(desk.finish(), "") << c.name;
        }
        EXPECT_EQ(done, false) << c.name << ": nothing was there to work on";
        EXPECT_EQ(count("OP_Billing"), 0) << c.name;
        EXPECT_EQ(db().scalar("SELECT Narration FROM Acc_Voucher WHERE VchNo = ?", {vchNo}).toString(),
                  "ANOTHER DOCUMENT")
            << c.name;
        EXPECT_EQ(voucherLines(vchNo), (QStringList{"1:8 Dr. 75.00 0.00", "2:13 Cr. 0.00 75.00"})) << c.name;
    }
}

// Used to wrap: a bill of 9,300 lines at the largest amount summed past 64 bits and was
// refused as a discount fault, as was a single negative line; 100 such lines were saved
// and read back rounded. Each has its own message now, and nothing is written: a line
// beyond what its Amount cell shows is refused as such, before any sum.
TEST_F(BillRecordsTest, ANegativeLineOrATotalBeyondTheRangeIsRefusedWithItsOwnMessage) {
    TERVIAN_REQUIRE_ENGINE();
    const Money largest = Money::fromPaise(Money::MaxPaise);
    const Money cell = db::GridAmounts.most;  // the largest an Amount cell shows
    const auto lines = [&](int n, Money amount) {
        std::vector<OPBillLine> l(n, line(3, "INPUT", "0", "0"));  // an amount typed at will
        for (OPBillLine& each : l)
            each.lineAmount = amount;
        return l;
    };
    const struct {
        const char* name;
        std::vector<OPBillLine> lines;
        QString refusal;
    } cases[] = {
        {"negative", {line(1, "FIXED", "300", "300"), line(3, "INPUT", "0", "-50")},
         "Line 2: the amount must not be negative"},
        {"two at the largest", lines(2, largest), "Line 1: the amount must not be more than 99999999.99"},
        {"100 at the largest", lines(100, largest), "Line 1: the amount must not be more than 99999999.99"},
        {"9300 at the largest", lines(9300, largest), "Line 1: the amount must not be more than 99999999.99"},
        {"one past the cell's largest", {line(3, "INPUT", "0", "100000000.00")},
         "Line 1: the amount must not be more than 99999999.99"},
    };
    for (const auto& c : cases) {
        OPBill bill = threeLineBill();
        bill.lines = c.lines;
        bill.amountRecvd = Money();
        OPBill settled = bill;
        settleFigures(settled);
        EXPECT_EQ(billRefusal(settled), c.refusal) << c.name;
        try {
            Save_NewOPBill(bill);
            ADD_FAILURE() << c.name << " was saved";
        } catch (const db::SaveRefused& error) {
            EXPECT_EQ(error.text(), c.refusal) << c.name;
        }
    }
    EXPECT_EQ(count("OP_Billing") + count("OP_Billingdtl") + count("Acc_Voucher"), 0);

    // The largest line itself is stored and read back to the paisa on either engine.
    OPBill bill = threeLineBill();
    bill.lines = lines(1, cell);
    bill.amountRecvd = cell;
    const qint32 number = Save_NewOPBill(bill);
    const std::optional<OPBill> saved = Load_OPBill(number);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->totalAmt, cell);
    EXPECT_EQ(saved->lines.at(0).lineAmount, cell);
    EXPECT_EQ(saved->amountRecvd, cell);
}

// A NUMERIC is read as what it holds: every amount of the range exactly, and one beyond
// it refused rather than rounded (the server used to hand 999999999999999.04 to a bill).
TEST_F(BillRecordsTest, StoredAmountsReadBackExactlyOrNotAtAll) {
    TERVIAN_REQUIRE_ENGINE();
    OPBill bill = threeLineBill();
    bill.amountRecvd = Money();
    const qint32 number = Save_NewOPBill(bill);
    const struct {
        const char* stored;
        bool ok;
        const char* read;
    } cases[] = {
        {"9999999999999.99", true, "9999999999999.99"}, {"-9999999999999.99", true, "-9999999999999.99"},
        {"1234567890123.45", true, "1234567890123.45"}, {"0.10", true, "0.10"},
        {"10000000000000.00", false, "0.00"},            {"999999999999999.04", false, "0.00"},
    };
    for (const auto& c : cases) {
        db().exec("UPDATE OP_Billing SET TotalAmt = ? WHERE Billno = ?", {QString(c.stored), number});
        bool ok = !c.ok;
        const Money read = Money::fromVariant(db().scalar("SELECT TotalAmt FROM OP_Billing WHERE Billno = ?", {number}),
                                              &ok);
        EXPECT_EQ(ok, c.ok) << c.stored;
        EXPECT_EQ(read.toString(), c.read) << c.stored;
    }
}
