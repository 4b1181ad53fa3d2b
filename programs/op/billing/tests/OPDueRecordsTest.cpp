// Due collection records on both engines: the due worked out from the database, the
// over-collection check made where the due is changed (also against a second counter's
// connection), the receipt voucher that balances, and deletion that gives it all back.
#include "programs/op/billing/OPDueRecords.h"

#include "platform/db/SchemaUpgrade.h"
#include "platform/db/Transaction.h"
#include "programs/op/billing/tests/BillingFixture.h"
#include "runtime/Errors.h"
#include "runtime/Numbering.h"
#include "schema/Schema.h"
#include "testing/OtherDesk.h"
#include "testing/TestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>
#include <set>

using namespace tervian;
using namespace tervian::op;
using db::Money;

namespace {

Money rupees(const char* text) { return Money::fromString(text); }

class OPDueRecordsTest : public op::testing::BillingTest {
protected:
    // A bill of net 1000 of which 600 was received with it.
    void addBill(int year, int billNo, const QDate& date, int patient = 11, const char* net = "1000",
                 const char* received = "600", int company = 1) {
        db().exec("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Doctorcode, TotalAmt, "
                  "NetAmount, AmountRecvd, DueRecvd, Activeflag) VALUES (?, ?, ?, ?, ?, 3, ?, ?, ?, 0, 1)",
                  {company, year, billNo, date, patient, net, net, received});
    }
    bool remove(qint32 entryNo) {
        db::Transaction unit(runtime::dbConn());
        const bool removed = Delete_OPDue(entryNo);
        unit.commit();
        return removed;
    }
    OPDueEntry entry(int billNo, const QDate& date, const char* amount, int patient = 11) {
        OPDueEntry e;
        e.billNo = billNo;
        e.billDate = date;
        e.patientCode = patient;
        e.recvAmount = rupees(amount);
        return e;
    }
    // Saves as the form does.
    qint32 collect(OPDueEntry e) { return Save_NewOPDue(e); }
    Money dueRecvd(int year, int billNo, int company = 1) {
        return Money::fromVariant(db().scalar(
            "SELECT DueRecvd FROM OP_Billing WHERE Yearcode = ? AND Billno = ? AND CompanyCode = ?",
            {year, billNo, company}));
    }
    // What the bill of that number in year 1 owes, as the window reads it once picked.
    std::optional<Money> dueOf(int billNo) {
        const std::optional<OPBillOwing> bill = OPBill_Due(billNo, 1);
        return bill ? std::optional<Money>(bill->due) : std::nullopt;
    }
    const QDate today = QDate::currentDate();
};

}  // namespace

TEST_F(OPDueRecordsTest, CollectionsAddUpToTheDueAndEachPostsABalancedReceipt) {
    TERVIAN_REQUIRE_ENGINE();
    addBill(1, 7, today);
    const std::optional<OPBillOwing> picked = OPBill_Due(7, 1);
    ASSERT_TRUE(picked);
    EXPECT_EQ(picked->due, rupees("400"));
    EXPECT_EQ(picked->billDate, today);
    EXPECT_EQ(picked->patientCode, 11);
    EXPECT_EQ(picked->patientName, "ASHA");
    EXPECT_GT(picked->billSerial, 0);
    EXPECT_EQ(OPBill_Due(7, 2), std::nullopt) << "no bill of that number in year 2";
    addBill(1, 8, today, 11, "1000", "600", 2);
    EXPECT_EQ(OPBill_Due(8, 1), std::nullopt) << "another company's bill";

    const qint32 first = collect(entry(7, today, "150"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(dueRecvd(1, 7), rupees("150"));
    EXPECT_EQ(dueOf(7), rupees("250"));
    const std::optional<OPDueEntry> saved = Load_OPDue(first);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->recvAmount, rupees("150"));
    EXPECT_EQ(saved->patientName, "ASHA");
    EXPECT_TRUE(db().scalar("SELECT Chequeno FROM OP_BillDueColl WHERE Entryno = 1").toString().isEmpty());
    EXPECT_FALSE(db().scalar("SELECT Chequeno FROM OP_BillDueColl WHERE Entryno = 1").isNull()) << "'' not NULL";
    ASSERT_GT(saved->vchNo, 0);
    EXPECT_EQ(voucherLines(saved->vchNo), QStringList({"1:8 Dr. 150.00 0.00", "2:13 Cr. 0.00 150.00"}));
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Amount FROM Acc_Voucher WHERE VchNo = ?", {saved->vchNo})),
              rupees("150"));

    // A cheque goes to the bank ledger of the accounts.
    db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode, Activeflag) VALUES (21, 'STATE BANK', 1, 1)");
    OPDueEntry cheque = entry(7, today, "250");
    cheque.paymode = "Cheque";
    cheque.bankName = "STATE BANK";
    const qint32 second = collect(cheque);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(dueOf(7), std::nullopt) << "a bill that owes nothing is not picked";
    EXPECT_EQ(voucherLines(Load_OPDue(second)->vchNo), QStringList({"1:21 Dr. 250.00 0.00", "2:13 Cr. 0.00 250.00"}));
}

TEST_F(OPDueRecordsTest, MoreThanTheDueOrNothingIsRefusedAndWritesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    addBill(1, 7, today);
    for (const char* amount : {"400.01", "0", "-5"}) {
        SCOPED_TRACE(amount);
        EXPECT_THROW(collect(entry(7, today, amount)), db::SaveRefused);
    }
    try {
        collect(entry(7, today, "401"));
    } catch (const db::SaveRefused& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), overCollectionMessage());
    }
    EXPECT_EQ(count("OP_BillDueColl"), 0);
    EXPECT_EQ(count("Acc_Voucher"), 0);
    EXPECT_EQ(dueRecvd(1, 7), Money());
    EXPECT_EQ(collect(entry(7, today, "400")), 1) << "the whole due may be collected";
}

// Two counters have shown the same due of 400: the first collects 250; the second's 250
// is checked against the database, not against what its form showed.
TEST_F(OPDueRecordsTest, TwoCountersCannotTogetherCollectMoreThanTheDue) {
    TERVIAN_REQUIRE_ENGINE();
    addBill(1, 7, today);
    std::unique_ptr<db::Database> second = database().connect(false);
    runtime::LoginContext& ctx = runtime::loginContext();

    EXPECT_EQ(collect(entry(7, today, "250")), 1);
    std::swap(ctx.DbConn, second);  // the other counter
    EXPECT_THROW(collect(entry(7, today, "250")), db::SaveRefused);
    EXPECT_EQ(collect(entry(7, today, "150")), 2);
    std::swap(ctx.DbConn, second);
    EXPECT_EQ(dueRecvd(1, 7), rupees("400"));
    EXPECT_EQ(count("OP_BillDueColl"), 2);
    EXPECT_EQ(count("Acc_Voucher"), 2);
    EXPECT_THROW(collect(entry(7, today, "0.01")), db::SaveRefused);
}

TEST_F(OPDueRecordsTest, TheBillOfTheRecordedDateIsTheOneCollectedOnAndDeletionGivesItBack) {
    TERVIAN_REQUIRE_ENGINE();
    // The same bill number and patient in two years.
    const QDate lastYear = today.addYears(-1);
    addBill(1, 7, today);
    addBill(2, 7, lastYear);
    const qint32 number = collect(entry(7, lastYear, "150"));
    EXPECT_EQ(dueRecvd(2, 7), rupees("150"));
    EXPECT_EQ(dueRecvd(1, 7), Money());

    // Entry numbers run on over the years.
    runtime::loginContext().YearCode = 2;
    EXPECT_EQ(collect(entry(7, today, "100")), number + 1);
    EXPECT_EQ(db().scalar("SELECT Yearcode FROM OP_BillDueColl WHERE Entryno = ?", {number + 1}).toInt(), 2);
    runtime::loginContext().YearCode = 1;

    const qint32 vchNo = Load_OPDue(number)->vchNo;
    EXPECT_TRUE(remove(number));
    EXPECT_EQ(dueRecvd(2, 7), Money());
    EXPECT_EQ(dueRecvd(1, 7), rupees("100"));
    EXPECT_FALSE(Load_OPDue(number));
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Acc_Voucherdtl WHERE Vchno = ? AND Yearcode = 1", {vchNo}).toInt(), 0);
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Acc_Voucher WHERE Yearcode = 2").toInt(), 1) << "the other stays";
    db::Transaction unit(runtime::dbConn());
    EXPECT_FALSE(Delete_OPDue(number));
}

// Used to find the bill by number, date and patient: a bill removed and its number taken
// again the same day for the same patient took the due shown for the removed one, and the
// due's removal gave its amount back to whichever bill held the number. The serial is the
// bill's own and never given again.
TEST_F(OPDueRecordsTest, ADueTakesOnlyTheBillPickedNotOneRenumberedInItsPlace) {
    TERVIAN_REQUIRE_ENGINE();
    addBill(1, 7, today);
    const qint64 picked = OPBill_Serial(7, 1);
    ASSERT_GT(picked, 0) << "every new bill is given a serial";
    db().exec("DELETE FROM OP_Billing WHERE Billno = 7");
    addBill(1, 7, today);  // the same number, date and patient
    const qint64 other = OPBill_Serial(7, 1);
    EXPECT_NE(other, picked) << "a removed bill's serial is never given again";

    OPDueEntry shown = entry(7, today, "150");
    shown.billSerial = picked;
    ASSERT_TRUE(OPBill_Due(7, 1));
    EXPECT_EQ(OPBill_Due(7, 1)->billSerial, other) << "the number's bill now is the other";
    try {
        collect(shown);
        ADD_FAILURE() << "the renumbered bill took the due";
    } catch (const db::SaveRefused& refused) {
        EXPECT_EQ(refused.text(), billRemovedMessage());
    }
    EXPECT_EQ(dueRecvd(1, 7), Money());
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM OP_BillDueColl").toInt(), 0);

    // The bill picked as it is: collected, and given back to it alone on removal.
    shown.billSerial = other;
    const qint32 number = collect(shown);
    EXPECT_EQ(dueRecvd(1, 7), rupees("150"));
    db().exec("UPDATE OP_Billing SET DueRecvd = 0, BillSerial = ? WHERE Billno = 7", {other + 1000});
    EXPECT_TRUE(remove(number));
    EXPECT_EQ(dueRecvd(1, 7), Money()) << "a bill of another serial was given the amount back";
}

// Used to give the amount back to the bill of the login's company: an entry of another
// company, which the search lists too, left its own bill owing less than it did, and a
// bill of the same number in the login's company owing more.
TEST_F(OPDueRecordsTest, AnEntryOfAnotherCompanyGivesItsAmountBackToItsOwnBill) {
    TERVIAN_REQUIRE_ENGINE();
    addBill(1, 7, today);
    addBill(1, 7, today, 11, "1000", "600", 2);
    runtime::loginContext().CompanyCode = 2;
    const qint32 number = collect(entry(7, today, "150"));
    const qint32 vchNo = Load_OPDue(number)->vchNo;
    runtime::loginContext().CompanyCode = 1;
    EXPECT_EQ(dueRecvd(1, 7, 2), rupees("150"));

    EXPECT_TRUE(remove(number));
    EXPECT_EQ(dueRecvd(1, 7, 2), Money());
    EXPECT_EQ(dueRecvd(1, 7, 1), Money()) << "the login company's bill of that number is not touched";
    EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM Acc_Voucher WHERE VchNo = ? AND CompanyCode = 2", {vchNo}).toInt(), 0);
    EXPECT_EQ(count("Acc_Voucherdtl"), 0);
}

// Used to give the amount back twice: both counters read the entry before either had
// removed it, and the second took the amount off the bill again once the first was done.
// Its voucher deletes could also reach the voucher the freed number had gone to.
TEST_F(OPDueRecordsTest, AnEntryRemovedAtTwoCountersGivesItsAmountBackOnce) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    addBill(1, 7, today);
    const qint32 number = collect(entry(7, today, "150"));
    const qint32 vchNo = Load_OPDue(number)->vchNo;
    std::optional<bool> removed;
    {
        tervian::testing::OtherDesk desk(database(), {}, [number, vchNo](db::Database& other) {
            other.exec("DELETE FROM OP_BillDueColl WHERE Entryno = ?", {number});
            other.exec("UPDATE OP_Billing SET DueRecvd = DueRecvd - 150 WHERE Billno = 7 AND CompanyCode = 1");
            other.exec("DELETE FROM Acc_Voucherdtl WHERE Vchno = ? AND Companycode = 1 AND Yearcode = 1", {vchNo});
            other.exec("DELETE FROM Acc_Voucher WHERE VchNo = ? AND CompanyCode = 1 AND Yearcode = 1", {vchNo});
            op::testing::postAnotherVoucher(other, vchNo);
        });
        EXPECT_NO_THROW(removed = remove(number));
        EXPECT_EQ(desk.finish(), "");
    }
    EXPECT_EQ(removed, false) << "the other counter had removed it";
    EXPECT_EQ(dueRecvd(1, 7), Money());
    EXPECT_EQ(dueOf(7), rupees("400"));
    EXPECT_EQ(voucherLines(vchNo), (QStringList{"1:8 Dr. 75.00 0.00", "2:13 Cr. 0.00 75.00"}));
}

// Bills saved before their serials were given used to keep none (the out-patient bills on
// SQLite, the pharmacy's on both engines), and their documents found them by number, date
// and patient, which a bill made again in a removed one's place shares. The upgrade gives
// them serials above every one given, and an earlier due entry its bill's.
TEST(BillSerialUpgrade, BillsSavedBeforeTheirSerialsGetOnesNoOtherBillTakes) {
    TERVIAN_REQUIRE_ENGINE();
    tervian::testing::FreshDatabase fresh;
    auto db = fresh.connect(false);
    std::vector<tervian::db::SchemaStep> earlier;
    for (const auto& step : tervian::schema::steps())
        if (step.version < 799)
            earlier.push_back(step);
    tervian::db::SchemaUpgrade::apply(*db, earlier);
    db->exec("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, Patientcode, NetAmount, Activeflag) "
             "VALUES (1, 1, 5, '2026-01-02', 11, 300, 1), (1, 1, 6, '2026-01-02', 12, 200, 1), "
             "(2, 1, 5, '2026-01-02', 11, 100, 1)");
    db->exec("INSERT INTO OP_BillDueColl (Companycode, Yearcode, Entryno, Billno, Billdate, PatientCode, RecvAmount, "
             "ActiveFlag) VALUES (1, 1, 1, 6, '2026-01-02', 12, 50, 1)");
    db->exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode) VALUES (1, 1, 1), (1, 1, 2), (1, 2, 1)");
    tervian::schema::upgrade(*db);

    const auto serials = [&](const char* select) {
        std::set<qint64> given;
        int rows = 0;
        for (QSqlQuery q = db->exec(select); q.next(); ++rows) {
            EXPECT_FALSE(q.value(0).isNull()) << select;
            given.insert(q.value(0).toLongLong());
        }
        EXPECT_EQ(int(given.size()), rows) << "two bills share a serial: " << select;
        return given;
    };
    std::set<qint64> op = serials("SELECT BillSerial FROM OP_Billing");
    EXPECT_EQ(op.size(), 3u);
    EXPECT_EQ(db->scalar("SELECT d.BillSerial FROM OP_BillDueColl d").toLongLong(),
              db->scalar("SELECT BillSerial FROM OP_Billing WHERE CompanyCode = 1 AND Billno = 6").toLongLong())
        << "the earlier due entry keeps its own bill's serial";
    db->exec("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Activeflag) "
             "VALUES (1, 1, 7, '2026-01-03', 11, 1)");
    EXPECT_GT(db->scalar("SELECT BillSerial FROM OP_Billing WHERE Billno = 7").toLongLong(), *op.rbegin())
        << "a new bill takes a serial an earlier bill was given";

    std::set<qint64> sales = serials("SELECT BillSerial FROM Phtr_Sales");
    EXPECT_EQ(sales.size(), 3u);
    db->exec("INSERT INTO Phtr_SalesSerial DEFAULT VALUES");
    EXPECT_GT(db->scalar("SELECT MAX(BillSerial) FROM Phtr_SalesSerial").toLongLong(), *sales.rbegin())
        << "a new pharmacy bill takes a serial an earlier bill was given";
}
