// The charge bill's records: pricing of its lines, the bill with its journal voucher
// in one transaction, its change, its removal and the refusals of a closed stay.
#include "AccountsFixture.h"

#include "programs/ip/charges/ChargeRecords.h"
#include "runtime/Numbering.h"
#include "shared/accounts/StayAccount.h"
#include "runtime/LoginContext.h"
#include "runtime/ProgramShell.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::ip;
using ip::testing::rupees;
using db::Money;

namespace {

class ChargeRecordsTest : public ip::testing::AccountsTest {
protected:
    IPChargeLine line(int code, const char* type, const char* rate, const char* nos, const char* amount,
                      const char* minimum = "0") {
        IPChargeLine l;
        l.chargesCode = code;
        l.chargesType = type;
        l.chargesAmt = rupees(rate);
        l.noOfTimes = rupees(nos);
        l.lineAmount = rupees(amount);
        l.minAmount = rupees(minimum);
        return l;
    }
    IPCharge bill(const QString& stay) {
        IPCharge b;
        b.billDate = QDate(2024, 6, 6);
        b.patientCode = 21;
        b.doctorCode = 4;
        b.ipNo = stay;
        b.remarks = "night";
        b.lines = {line(1, "FIXED", "100", "2.5", "250"), line(3, "INPUT", "0", "0", "75.25")};
        return b;
    }
    int rows(const char* table) { return count(QString("SELECT COUNT(*) FROM ") + table); }
};

TEST(ChargePricing, EachTypeTakesItsOwnColumn) {
    struct Case {
        const char* type;
        bool byCount;
        const char* value;
        bool accepted;
        const char* amount;
        const char* message;
    };
    const Case cases[] = {
        {"FIXED", true, "2.5", true, "250.00", ""},
        {"Hourly", true, "2.5", true, "250.00", ""},
        {"", true, "3", true, "300.00", ""},  // a row of no known type is priced by count
        {"INPUT", true, "2", false, "0.00", "Selected type is INPUT, So Please use Amount column"},
        {"RANGE", true, "2", false, "0.00", "Selected type is RANGE, So Please use Amount column"},
        {"FIXED", false, "40", false, "0.00", "Selected type is FIXED, So Please use Nos./Hourly column"},
        {"HOURLY", false, "40", false, "0.00", "Selected type is HOURLY, So Please use Nos./Hourly column"},
        {"INPUT", false, "75.25", true, "75.25", ""},
        {"", false, "12", true, "12.00", ""},
        {"RANGE", false, "100", true, "100.00", ""},
        {"RANGE", false, "500", true, "500.00", ""},
        {"RANGE", false, "99.99", false, "0.00",
         "Amount entered is not within the range. The Range is between 100to500"},
        {"RANGE", false, "500.01", false, "0.00",
         "Amount entered is not within the range. The Range is between 100to500"},
    };
    for (const Case& c : cases) {
        const LinePricing priced = c.byCount ? priceByCount(c.type, rupees(c.value), rupees("100"))
                                             : checkAmount(c.type, rupees(c.value), rupees("100"), rupees("500"));
        SCOPED_TRACE(std::string(c.type) + (c.byCount ? " count " : " amount ") + c.value);
        EXPECT_EQ(priced.accepted, c.accepted);
        EXPECT_EQ(priced.amount.toString(), c.amount);
        EXPECT_EQ(priced.message, c.message);
    }
}

// Used to wrap: a count times a rate past 64 bits of paise came back as some other amount.
TEST(ChargePricing, ACountPricedBeyondTheRangeIsRefused) {
    const Money top = Money::fromPaise(Money::MaxPaise);
    EXPECT_EQ(chargeByCount(rupees("0.01"), rupees("0.5")), Money::fromPaise(1)) << "a half paisa goes up";
    EXPECT_EQ(chargeByCount(rupees("-0.01"), rupees("0.5")), Money::fromPaise(-1)) << "and away from zero below it";
    EXPECT_EQ(chargeByCount(top, rupees("1")), top);
    const LinePricing priced = priceByCount("FIXED", rupees("99999"), top);
    EXPECT_FALSE(priced.accepted);
    EXPECT_EQ(priced.amount, Money());
    EXPECT_EQ(priced.message, Money::tooLargeMessage());
}

TEST(ChargePricing, TheTotalCountsOnlyLinesWithAService) {
    IPChargeLine a, b, loose;
    a.chargesCode = 1;
    a.lineAmount = rupees("10.50");
    b.chargesCode = 2;
    b.lineAmount = rupees("10.50");
    loose.lineAmount = rupees("99");  // an amount typed on a row without a service
    EXPECT_EQ(chargeTotal({a, b, loose}).toString(), "21.00");
}

TEST_F(ChargeRecordsTest, ABillSavesHeaderLinesAndABalancedJournalInOneGo) {
    TERVIAN_REQUIRE_ENGINE();
    IPCharge b = bill(ipNo);
    b.lines.push_back(IPChargeLine{});  // an empty row is no line
    const qint32 number = Save_NewIPCharge(b);
    EXPECT_EQ(number, 1);
    QSqlQuery header = db().exec("SELECT Billdate, Patientcode, Doctorcode, TotalAmt, IPno, Remarks, Activeflag, Shift, "
                                 "Vchno, Createdby, Modifiedby FROM IP_Charges WHERE CompanyCode = 1 AND "
                                 "Yearcode = 2024 AND Billno = 1");
    ASSERT_TRUE(header.next());
    EXPECT_EQ(header.value(0).toDate(), QDate(2024, 6, 6));
    EXPECT_EQ(header.value(1).toInt(), 21);
    EXPECT_EQ(Money::fromVariant(header.value(3)).toString(), "325.25");
    EXPECT_EQ(header.value(4).toString(), "1/2024-25");
    EXPECT_EQ(header.value(6).toInt(), 1);
    EXPECT_TRUE(header.value(10).isNull());
    const qint32 vchNo = header.value(8).toInt();
    EXPECT_GT(vchNo, 0);
    EXPECT_EQ(voucherLines(vchNo), (QStringList{QString("%1 Dr. 325.25 0.00").arg(ledger), "14 Cr. 0.00 325.25"}));
    EXPECT_EQ(db().scalar("SELECT Narration FROM Acc_Voucher WHERE VchNo = ? AND Yearcode = 2024", {vchNo}).toString(),
              "Hospital Service Charges Entry no. -: 1-IPNo.1/2024-25,night");
    EXPECT_EQ(db().scalar("SELECT Vchtype FROM Acc_Voucher WHERE VchNo = ?", {vchNo}).toString(), "Journal");
    QSqlQuery lines = db().exec("SELECT Sno, Chargescode, Chargestype, Chargesamt, Nooftimes, LineAmount, MinAmount, "
                                "Billdate FROM IP_Chargesdtl WHERE Billno = 1 ORDER BY Sno");
    QStringList seen;
    while (lines.next())
        seen << QString("%1 %2 %3 %4 %5 %6")
                    .arg(lines.value(0).toInt())
                    .arg(lines.value(1).toInt())
                    .arg(lines.value(2).toString(), Money::fromVariant(lines.value(3)).toString(),
                         Money::fromVariant(lines.value(4)).toString(), Money::fromVariant(lines.value(5)).toString());
    EXPECT_EQ(seen, (QStringList{"1 1 FIXED 100.00 2.50 250.00", "2 3 INPUT 0.00 0.00 75.25"}));
}

// A new bill makes three round trips on PostgreSQL: its stay met, its doctor held and the
// stay's kind read with the transaction's start; its services shared and read with the
// bills' lock and largest number; its rows and journal with the commit. It took eight, a
// round trip a read and one for its row and its lines each.
TEST_F(ChargeRecordsTest, ANewBillTakesThreeRoundTrips) {
    TERVIAN_REQUIRE_ENGINE();
    if (db().engine() != db::Engine::Postgres)
        GTEST_SKIP() << "round trips are counted on PostgreSQL";
    qint64 trips = 0;
    for (int round = 0; round < 2; ++round) {  // the first prepares the statements
        IPCharge b = bill(ipNo);
        const qint64 before = db().roundTrips();
        Save_NewIPCharge(b);
        trips = db().roundTrips() - before;
    }
    EXPECT_EQ(trips, 3);
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Chargesdtl"), 4) << "two bills of two lines";
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Charges WHERE Vchno > 0"), 2);
}

TEST_F(ChargeRecordsTest, AnUpdateRewritesLinesAndRepostsTheJournalOnTheBillsOwnStay) {
    TERVIAN_REQUIRE_ENGINE();
    IPCharge b = bill(ipNo);
    Save_NewIPCharge(b);
    const qint32 vchNo = b.vchNo;

    // The patient goes home and comes back: the old bill stays on its own stay's ledger.
    discharge(ipNo);
    const AdmissionSaved second = admit(21, 2, QDateTime({2024, 6, 20}, {8, 0}));
    ASSERT_NE(second.ledgerCode, ledger);

    IPCharge changed;
    changed.billNo = 1;
    changed.remarks = "corrected";
    changed.ipNo = second.ipNo;  // what a form might hold: the saved bill decides
    changed.lines = {line(2, "HOURLY", "10.50", "2", "21")};
    ASSERT_TRUE(Update_IPCharge(changed));
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT TotalAmt FROM IP_Charges WHERE Billno = 1")).toString(), "21.00");
    EXPECT_EQ(db().scalar("SELECT IPno FROM IP_Charges WHERE Billno = 1").toString(), ipNo);
    EXPECT_EQ(db().scalar("SELECT Modifiedby FROM IP_Charges WHERE Billno = 1").toInt(), 1);
    EXPECT_EQ(rows("IP_Chargesdtl"), 1);
    EXPECT_EQ(voucherLines(vchNo), (QStringList{QString("%1 Dr. 21.00 0.00").arg(ledger), "14 Cr. 0.00 21.00"}));
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Amount FROM Acc_Voucher WHERE VchNo = ?", {vchNo})).toString(),
              "21.00");
    EXPECT_EQ(db().scalar("SELECT Narration FROM Acc_Voucher WHERE VchNo = ?", {vchNo}).toString(),
              "Hospital Service Charges Entry no. -: 1-IPNo.1/2024-25,corrected");

    changed.billNo = 7;
    EXPECT_FALSE(Update_IPCharge(changed));
}

TEST_F(ChargeRecordsTest, ADeleteRemovesBillLinesAndVoucher) {
    TERVIAN_REQUIRE_ENGINE();
    IPCharge b = bill(ipNo);
    Save_NewIPCharge(b);
    EXPECT_TRUE(Delete_IPCharge(1));
    EXPECT_FALSE(Delete_IPCharge(1)) << "removed already: nothing done, and told";
    EXPECT_EQ(rows("IP_Charges"), 0);
    EXPECT_EQ(rows("IP_Chargesdtl"), 0);
    EXPECT_EQ(rows("Acc_Voucher"), 0);
    EXPECT_EQ(rows("Acc_Voucherdtl"), 0);
}

TEST_F(ChargeRecordsTest, AFailureAfterTheLinesLeavesNothingBehind) {
    TERVIAN_REQUIRE_ENGINE();
    IPCharge b = bill(ipNo);
    const QString why = refusal([&] { Save_NewIPCharge(b, [] { throw std::runtime_error("the disk is full"); }); });
    EXPECT_EQ(why, "the disk is full");
    for (const char* table : {"IP_Charges", "IP_Chargesdtl", "Acc_Voucher", "Acc_Voucherdtl"})
        EXPECT_EQ(rows(table), 0) << table;
}

TEST_F(ChargeRecordsTest, AClosedStayTakesNoBillAndKeepsItsBills) {
    TERVIAN_REQUIRE_ENGINE();
    // A stay without a ledger would post its journal to ledger 0.
    db().exec("UPDATE IP_Admission SET Ledgercode = NULL WHERE IPNo = ?", {ipNo});
    IPCharge b = bill(ipNo);
    EXPECT_EQ(refusal([&] { Save_NewIPCharge(b); }), accounts::StayAccounts::NoLedger);
    EXPECT_EQ(rows("IP_Charges") + rows("Acc_Voucher"), 0);
    db().exec("UPDATE IP_Admission SET Ledgercode = ? WHERE IPNo = ?", {ledger, ipNo});

    Save_NewIPCharge(b);
    finalBill(ipNo);
    // The final bill has gathered the bills: they can no longer change under it.
    IPCharge more = bill(ipNo);
    EXPECT_EQ(refusal([&] { Save_NewIPCharge(more); }), accounts::StayAccounts::FinalBillMade);
    more.billNo = 1;
    EXPECT_EQ(refusal([&] { Update_IPCharge(more); }), accounts::StayAccounts::FinalBillMade);
    EXPECT_EQ(refusal([&] { Delete_IPCharge(1); }), accounts::StayAccounts::FinalBillMade);
    EXPECT_EQ(rows("IP_Charges"), 1);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT TotalAmt FROM IP_Charges")).toString(), "325.25");
    EXPECT_FALSE(accounts::StayAccounts::openStayOfPatient(21).has_value());
}

TEST_F(ChargeRecordsTest, ALineWhoseServiceLeftTheMasterLoadsAndIsKept) {
    TERVIAN_REQUIRE_ENGINE();
    IPCharge b = bill(ipNo);
    Save_NewIPCharge(b);
    db().exec("DELETE FROM Gen_Charges WHERE Chargescode = 3");
    std::optional<IPCharge> loaded = Load_IPCharge(1, 2024);
    ASSERT_TRUE(loaded);
    ASSERT_EQ(loaded->lines.size(), 2u);
    EXPECT_EQ(loaded->lines[0].chargesDesc, "DRESSING");
    EXPECT_EQ(loaded->lines[1].chargesCode, 3);
    EXPECT_EQ(loaded->lines[1].chargesDesc, "");
    EXPECT_EQ(loaded->ledgerCode, ledger);
    ASSERT_TRUE(Update_IPCharge(*loaded));
    EXPECT_EQ(rows("IP_Chargesdtl"), 2);
    EXPECT_FALSE(Load_IPCharge(1, 2023).has_value());
}

TEST_F(ChargeRecordsTest, TwoCountersSavingAtOnceGetTheirOwnNumbers) {
    TERVIAN_REQUIRE_ENGINE();
    ip::testing::OtherCounter other(database(), {"IP_Charges", "Acc_Voucher"}, [](db::Database& c) {
        c.exec("INSERT INTO Acc_Voucher (CompanyCode, Yearcode, VchNo, Vchtype, Amount) VALUES (1, 2024, 1, "
               "'Journal', 5)");
        c.exec("INSERT INTO IP_Charges (CompanyCode, Yearcode, Billno, IPno, TotalAmt, Activeflag, Vchno) VALUES "
               "(1, 2024, 1, '1/2024-25', 5, 1, 1)");
    });
    IPCharge b = bill(ipNo);
    const qint32 number = Save_NewIPCharge(b);
    EXPECT_EQ(other.finish(), "");
    EXPECT_EQ(number, 2);
    EXPECT_EQ(b.vchNo, 2);
}

// Used to write the lines and the voucher lines of a bill deleted at another counter while
// it was changed here: lines without a bill, and voucher lines on the stay's ledger
// without a voucher. The change waits for the delete and finds the bill gone.
TEST_F(ChargeRecordsTest, ABillDeletedAtAnotherCounterWhileChangedHereIsNotWrittenBack) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    IPCharge saved = bill(ipNo);
    Save_NewIPCharge(saved);
    const qint32 vchNo = saved.vchNo;
    // The delete as its save does it: the bill's row, the stay shared, the lines, the voucher.
    ip::testing::OtherCounter other(database(), {}, [&, vchNo](db::Database& c) {
        c.exec("DELETE FROM IP_Charges WHERE Billno = 1");
        ip::testing::onTheStay(ipNo, db::Transaction::RowLock::Share, [vchNo](db::Database& c) {
            c.exec("DELETE FROM IP_Chargesdtl WHERE Billno = 1");
            ip::testing::deleteVoucherAt(c, vchNo);
        })(c);
    });
    IPCharge changed = bill(ipNo);
    changed.billNo = 1;
    EXPECT_FALSE(Update_IPCharge(changed));
    EXPECT_EQ(other.finish(), "");
    for (const char* table : {"IP_Charges", "IP_Chargesdtl", "Acc_Voucher", "Acc_Voucherdtl"})
        EXPECT_EQ(rows(table), 0) << table;
}

// The service a bill line is priced from, read from the general master or, in the
// insurance program, from the categories' one; a code in neither is none.
TEST_F(ChargeRecordsTest, AServiceIsReadFromTheProgramsMaster) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Ins_CmpCategory (Categorycode, CategoryDesc) VALUES (1, 'GOLD')");
    db().exec("INSERT INTO Ins_Charges (Chargescode, ChargesDesc, ChargesType, Categorycode, ChargesAmount, MinRange, "
              "MaxRange) VALUES (4, 'GOLD X RAY', 'Range', 1, 0, 150, 600)");
    const std::optional<StayService> general = Load_StayService(false, 4);
    ASSERT_TRUE(general);
    EXPECT_EQ(general->code, 4);
    EXPECT_EQ(general->description, "X RAY");
    EXPECT_EQ(general->type, "Range");
    EXPECT_EQ(general->minimum, rupees("100"));
    EXPECT_EQ(general->maximum, rupees("500"));
    const std::optional<StayService> oxygen = Load_StayService(false, 2);
    ASSERT_TRUE(oxygen);
    EXPECT_EQ(oxygen->amount, rupees("10.50"));
    const std::optional<StayService> insured = Load_StayService(true, 4);
    ASSERT_TRUE(insured);
    EXPECT_EQ(insured->description, "GOLD X RAY");
    EXPECT_EQ(insured->minimum, rupees("150"));
    EXPECT_EQ(insured->maximum, rupees("600"));
    EXPECT_FALSE(Load_StayService(true, 1));
    EXPECT_FALSE(Load_StayService(false, 99));
}

// A bill shown again names its services from the master its stay is billed from, a
// company stay's from the insurance master, whichever program shows it.
TEST_F(ChargeRecordsTest, AShownBillNamesItsServicesFromItsStaysMaster) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO Ins_CmpCategory (Categorycode, CategoryDesc) VALUES (1, 'GOLD')");
    db().exec("INSERT INTO Ins_Charges (Chargescode, ChargesDesc, ChargesType, Categorycode, ChargesAmount) "
              "VALUES (1, 'GOLD DRESSING', 'Fixed', 1, 80)");
    IPCharge b = bill(ipNo);
    const qint32 number = Save_NewIPCharge(b);
    const struct {
        bool companyStay;
        bool insuranceProgram;
        const char* shown;
    } cases[] = {
        {false, false, "DRESSING"},
        {false, true, "DRESSING"},
        {true, false, "GOLD DRESSING"},
        {true, true, "GOLD DRESSING"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.companyStay) + " " + std::to_string(c.insuranceProgram));
        db().exec("UPDATE IP_Admission SET IsCompany = ? WHERE IPNo = ?", {c.companyStay ? 1 : 0, ipNo});
        runtime::programState().InsuranceMode = c.insuranceProgram;
        const std::optional<IPCharge> shown = Load_IPCharge(number, runtime::loginContext().YearCode);
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->lines.at(0).chargesDesc, c.shown);
    }
    runtime::programState().InsuranceMode = false;
}

}  // namespace
