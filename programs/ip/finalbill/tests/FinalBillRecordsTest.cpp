// The final bill's records: the example bill saved with its journal, changed and
// removed; the collection and its receipt voucher; the due entries; counters at once and
// failures inside the saves.
#include "FinalBillFixture.h"

#include "runtime/MasterRows.h"
#include "shared/accounts/StayAccount.h"
#include "testing/LockedStretch.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::ip;
using db::Money;
using ip::testing::rupees;

namespace {

class FinalBillRecordsTest : public ip::testing::FinalBillTest {};

TEST(FinalBillFigures, DiscountPercentRoundsHalvesToEven) {
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"50", "201.00", "100.00"}, {"50", "203.00", "102.00"}, {"50", "205.00", "102.00"},
        {"10", "1234.00", "123.00"}, {"12.5", "100.00", "12.00"}, {"12.5", "140.00", "18.00"},
        {"0", "500.00", "0.00"},     {"33", "100.01", "33.00"}};
    for (const auto& [percent, total, discount] : cases)
        EXPECT_EQ(percentDiscount(rupees(percent), rupees(total)).toString(), discount) << percent << "% of " << total;
    // The percentage takes the total, not what is payable after the advances.
    const CollectionFigures f = collectionFigures(rupees("3050"), rupees("2000"), rupees("10"), rupees("999"),
                                                  rupees("700"));
    EXPECT_EQ(f.discount.toString(), "305.00");
    EXPECT_EQ(f.net.toString(), "745.00");
    EXPECT_EQ(f.due.toString(), "45.00");
    EXPECT_EQ(collectionRefusal(collectionFigures(rupees("100"), {}, {}, rupees("101"), {}), {}),
              "Discount should not be greater than the amount payable");
    EXPECT_EQ(collectionRefusal(collectionFigures(rupees("100"), {}, {}, {}, rupees("100.01")), rupees("100.01")),
              "Received amount should not be greater than the net amount");
    EXPECT_EQ(collectionRefusal(collectionFigures(rupees("100"), {}, {}, rupees("40"), rupees("60")), rupees("60")), "");
}

TEST_F(FinalBillRecordsTest, OutPatientDuesOfLiveBillsRefuseTheBill) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_EQ(OPBalanceAmt(21).toString(), "0.00");
    db().exec("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, PatientCode, NetAmount, AmountRecvd, DueRecvd, "
              "Activeflag) VALUES (1, 2024, 1, 21, 800, 500, 100, 1), (1, 2024, 2, 21, 900, 0, 0, 0), "
              "(1, 2024, 3, 22, 400, 0, 0, 1)");
    EXPECT_EQ(OPBalanceAmt(21).toString(), "200.00");
    db().exec("UPDATE OP_Billing SET DueRecvd = 400 WHERE Billno = 1");
    EXPECT_EQ(OPBalanceAmt(21).toString(), "0.00") << "paying more than owed owes nothing";
}

// Used to save the bill of a patient whose out-patient due was reopened at another
// counter at the same moment: only the window read the dues, before the save. The save
// reads them again under the out-patient bills' rows, which a due collection, its removal
// and a bill's change write, and after a new bill's numbering.
TEST_F(FinalBillRecordsTest, OutPatientDuesOwedAtAnotherCounterMeanwhileRefuseTheBillInsideItsSave) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    db().exec("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, PatientCode, NetAmount, AmountRecvd, "
              "DueRecvd, Activeflag) VALUES (1, 2024, 1, ?, 21, 800, 500, 300, 1)",
              {QDate(2024, 6, 1)});
    const struct {
        const char* name;
        QStringList lockTables;
        const char* work;  // on the other counter's connection
        const char* owed;
    } cases[] = {
        {"due removed", {}, "UPDATE OP_Billing SET DueRecvd = 100 WHERE Billno = 1", "200"},
        {"bill changed", {}, "UPDATE OP_Billing SET NetAmount = 900 WHERE Billno = 1", "100"},
        {"bill saved", {"OP_Billing"},
         "INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, PatientCode, NetAmount, AmountRecvd, DueRecvd, "
         "Activeflag) VALUES (1, 2024, 2, 21, 150, 0, 0, 1)",
         "150"},
    };
    for (const auto& c : cases) {
        FinalBill bill = gatheredBill();
        ip::testing::OtherCounter other(database(), c.lockTables,
                                        [&](db::Database& d) { d.exec(QString::fromLatin1(c.work)); });
        EXPECT_EQ(refusal([&] { Save_NewFinalBill(bill); }), opDuesText(rupees(c.owed))) << c.name;
        EXPECT_EQ(other.finish(), "") << c.name;
        EXPECT_EQ(rows("IP_FinalBill"), 0) << c.name;
        db().exec("UPDATE OP_Billing SET NetAmount = 800, DueRecvd = 300 WHERE Billno = 1");
        db().exec("DELETE FROM OP_Billing WHERE Billno = 2");
    }
    // A change of a saved bill reads them the same way.
    FinalBill bill = gatheredBill();
    Save_NewFinalBill(bill);
    db().exec("UPDATE OP_Billing SET DueRecvd = 250 WHERE Billno = 1");
    bill.gathered.reset();
    EXPECT_EQ(refusal([&] { Update_FinalBill(bill); }), opDuesText(rupees("50")));
    db().exec("UPDATE OP_Billing SET DueRecvd = 300 WHERE Billno = 1");
    EXPECT_TRUE(Update_FinalBill(bill));
}

TEST_F(FinalBillRecordsTest, TheExampleBillSavesItsJournalKeepsItOnChangeAndLeavesWithIt) {
    TERVIAN_REQUIRE_ENGINE();
    FinalBill bill = exampleBill();
    FinalBillLine undescribed;  // counts in the totals, is not kept
    undescribed.amountDue = rupees("0");
    bill.lines.push_back(undescribed);
    const qint32 number = Save_NewFinalBill(bill);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(money("SELECT BillAmount FROM IP_FinalBill WHERE Billno = 1"), "3050.00");
    EXPECT_EQ(money("SELECT ReceivedAmt FROM IP_FinalBill WHERE Billno = 1"), "2000.00");
    EXPECT_EQ(money("SELECT DueReceived FROM IP_FinalBill WHERE Billno = 1"), "0.00");
    EXPECT_TRUE(db().scalar("SELECT NetAmount FROM IP_FinalBill WHERE Billno = 1").isNull());
    EXPECT_EQ(voucherLines(bill.vchNo1), (QStringList{QString("%1 Dr. 1750.00 0.00").arg(ledger), "14 Cr. 0.00 1750.00"}));
    EXPECT_EQ(db().scalar("SELECT Narration FROM Acc_Voucher WHERE VchNo = ?", {bill.vchNo1}).toString(),
              "Hospital Final Service Charges Entry no. -: 1-Balance amount1050,");
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_FinalBilldtl WHERE Billno = 1"), 16);
    // Gathered lines keep no service code; their kind stays for the journal.
    EXPECT_EQ(count("SELECT COUNT(*) FROM IP_FinalBilldtl WHERE Chargescode = 0 AND LineKind = -2"), 2);
    EXPECT_EQ(count("SELECT Chargescode FROM IP_FinalBilldtl WHERE Sno = 16"), 7);

    std::optional<FinalBill> shown = Load_FinalBill(1, ipNo);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->lines.size(), 16u);
    EXPECT_EQ(shown->wardName, "GENERAL");
    EXPECT_EQ(shown->bedNumber, "G3");
    // Changed as loaded, with new remarks: the journal still leaves the documents out.
    shown->remarks = QStringLiteral("CHANGED");
    ASSERT_TRUE(Update_FinalBill(*shown));
    EXPECT_EQ(voucherLines(shown->vchNo1),
              (QStringList{QString("%1 Dr. 1750.00 0.00").arg(ledger), "14 Cr. 0.00 1750.00"}));
    EXPECT_EQ(money("SELECT Amount FROM Acc_Voucher WHERE VchNo = ?", {shown->vchNo1}), "1750.00");
    // A change that drops its typed line keeps the stay's lines, numbered from 1.
    shown->lines.pop_back();
    ASSERT_TRUE(Update_FinalBill(*shown));
    EXPECT_EQ(count("SELECT MIN(Sno) FROM IP_FinalBilldtl WHERE Billno = 1"), 1);
    EXPECT_EQ(count("SELECT MAX(Sno) FROM IP_FinalBilldtl WHERE Billno = 1"), 15);
    EXPECT_EQ(money("SELECT BillAmount FROM IP_FinalBill WHERE Billno = 1"), "2850.00");

    Delete_FinalBill(1, ipNo);
    EXPECT_EQ(rows("IP_FinalBill"), 0);
    EXPECT_EQ(rows("IP_FinalBilldtl"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucherdtl WHERE Vchno = ?", {shown->vchNo1}), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher WHERE VchNo = ? AND Vchtype = 'Journal' AND Amount = 1750",
                    {shown->vchNo1}),
              0);
}

TEST_F(FinalBillRecordsTest, OneBillPerAdmissionAndACollectedBillStaysAsItIs) {
    TERVIAN_REQUIRE_ENGINE();
    FinalBill first = exampleBill();
    Save_NewFinalBill(first);
    FinalBill second = exampleBill();
    EXPECT_EQ(refusal([&] { Save_NewFinalBill(second); }), FinalBillRefusals::AlreadyBilled);
    // The index stands behind the check, whatever writes the table.
    EXPECT_ANY_THROW(db().exec("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, IPno, Activeflag) VALUES "
                               "(1, 2024, 9, ?, 1)",
                               {ipNo}));
    collectExample(first.billNo);
    std::optional<FinalBill> shown = Load_FinalBill(first.billNo, ipNo);
    EXPECT_EQ(refusal([&] { Update_FinalBill(*shown); }), FinalBillRefusals::Collected);
    EXPECT_EQ(refusal([&] { Delete_FinalBill(first.billNo, ipNo); }), FinalBillRefusals::Collected);
    EXPECT_EQ(rows("IP_FinalBill"), 1);
}

TEST_F(FinalBillRecordsTest, TheCollectionBalancesItsVoucherAndTheDueEntriesTakeWhatStays) {
    TERVIAN_REQUIRE_ENGINE();
    FinalBill bill = exampleBill();
    Save_NewFinalBill(bill);
    FinalBillCollection c = collectExample(bill.billNo);
    // Payable 1050: 50 off, 800 in cash, 200 stays due.
    EXPECT_EQ(voucherLines(c.vchNo), (QStringList{"8 Dr. 800.00 0.00", "11 Dr. 50.00 0.00",
                                                  QString("%1 Cr. 0.00 850.00").arg(ledger)}));
    EXPECT_EQ(money("SELECT NetAmount FROM IP_FinalBill WHERE Billno = 1"), "1000.00");
    EXPECT_EQ(money("SELECT DueAmount FROM IP_FinalBill WHERE Billno = 1"), "200.00");
    EXPECT_EQ(db().scalar("SELECT BillType FROM IP_FinalBill WHERE Billno = 1").toString(), "Cash");
    FinalBillCollection again = c;
    EXPECT_EQ(refusal([&] { Save_Collection(again); }), FinalBillRefusals::AlreadyCollected);

    // A change moves the voucher to the bank and keeps it balanced.
    c.payType = QStringLiteral("Credit Card");
    db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (5, 'SBI', 1)");
    c.discount = Money();
    c.amountReceived = rupees("1000");
    Update_Collection(c);
    EXPECT_EQ(voucherLines(c.vchNo), (QStringList{"5 Dr. 1000.00 0.00", QString("%1 Cr. 0.00 1000.00").arg(ledger)}));
    EXPECT_EQ(money("SELECT DueAmount FROM IP_FinalBill WHERE Billno = 1"), "50.00");

    DueEntry e;
    e.billNo = 1;
    e.ipNo = ipNo;
    e.amount = rupees("30");
    EXPECT_EQ(Save_DueEntry(e), 1);
    EXPECT_EQ(voucherLines(e.vchNo), (QStringList{"8 Dr. 30.00 0.00", QString("%1 Cr. 0.00 30.00").arg(ledger)}));
    DueEntry cheque = e;
    cheque.amount = rupees("20");
    cheque.payMode = QStringLiteral("Cheque");
    cheque.bankName = QStringLiteral("SBI");
    cheque.chequeNo = QStringLiteral("77");
    cheque.chequeDate = QStringLiteral("09/06/2024");
    EXPECT_EQ(Save_DueEntry(cheque), 2);
    EXPECT_EQ(voucherLines(cheque.vchNo), (QStringList{"5 Dr. 20.00 0.00", QString("%1 Cr. 0.00 20.00").arg(ledger)}));
    EXPECT_EQ(remainingDue(1, ipNo).toString(), "0.00");
    DueEntry over = e;
    over.amount = rupees("0.01");
    EXPECT_EQ(refusal([&] { Save_DueEntry(over); }), FinalBillRefusals::OverDue);
    // The collection cannot fall below what its dues took in.
    c.amountReceived = rupees("1040");
    EXPECT_EQ(refusal([&] { Update_Collection(c); }), FinalBillRefusals::DueBelowReceived);

    // The first entry leaves with its voucher and gives its own amount back.
    Delete_DueEntry(1);
    EXPECT_EQ(money("SELECT DueReceived FROM IP_FinalBill WHERE Billno = 1"), "20.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher WHERE VchNo = ?", {e.vchNo}), 0);
    EXPECT_EQ(voucherLines(e.vchNo), QStringList());
    std::optional<DueEntry> kept = Load_DueEntry(2);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->bankName, "SBI");
    EXPECT_EQ(kept->patientName, "ASHA");
    // Every voucher balances.
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT Vchno FROM Acc_Voucherdtl GROUP BY Companycode, Yearcode, Vchno "
                    "HAVING SUM(Debit) <> SUM(Credit)) x"),
              0);
}

// Used to find the bill by its number and stay alone: the bill shown, removed and made
// again under its number (the largest plus one), took the collection typed on it.
TEST_F(FinalBillRecordsTest, ACollectionTypedOnARemovedBillIsNotTakenByTheOneMadeInItsPlace) {
    TERVIAN_REQUIRE_ENGINE();
    FinalBill bill = exampleBill();
    Save_NewFinalBill(bill);
    const std::optional<FinalBill> shown = Load_FinalBill(bill.billNo, ipNo);
    ASSERT_TRUE(shown);
    EXPECT_NE(shown->billSerial, 0) << "every bill is given a serial";
    Delete_FinalBill(bill.billNo, ipNo);
    FinalBill remade = exampleBill();
    Save_NewFinalBill(remade);
    ASSERT_EQ(remade.billNo, bill.billNo) << "the number is given again";
    const std::optional<FinalBill> now = Load_FinalBill(remade.billNo, ipNo);
    EXPECT_NE(now->billSerial, shown->billSerial) << "a removed bill's serial is never given again";

    FinalBillCollection typed;
    typed.billNo = shown->billNo;
    typed.billSerial = shown->billSerial;
    typed.ipNo = ipNo;
    typed.amountReceived = rupees("100");
    EXPECT_EQ(refusal([&] { Save_Collection(typed); }), FinalBillRefusals::Gone);
    EXPECT_EQ(db().scalar("SELECT COALESCE(Vchno2, 0) FROM IP_FinalBill WHERE Billno = ?", {remade.billNo}).toInt(), 0);
    typed.billSerial = now->billSerial;
    EXPECT_EQ(refusal([&] { Save_Collection(typed); }), "");
    EXPECT_GT(typed.vchNo, 0);
}

TEST_F(FinalBillRecordsTest, ACollectionOfNetNothingStillMarksTheBillCollected) {
    TERVIAN_REQUIRE_ENGINE();
    FinalBill bill = exampleBill();
    bill.lines.push_back(FinalBillLine{{}, false, QStringLiteral("ADVANCE ADJUSTED"), {}, rupees("1050"), 0});
    Save_NewFinalBill(bill);
    FinalBillCollection c;
    c.billNo = bill.billNo;
    c.ipNo = ipNo;
    Save_Collection(c);
    EXPECT_EQ(money("SELECT NetAmount FROM IP_FinalBill WHERE Billno = 1"), "0.00");
    EXPECT_EQ(voucherLines(c.vchNo), (QStringList{"8 Dr. 0.00 0.00", QString("%1 Cr. 0.00 0.00").arg(ledger)}));
    FinalBillCollection again = c;
    EXPECT_EQ(refusal([&] { Save_Collection(again); }), FinalBillRefusals::AlreadyCollected);
}

TEST_F(FinalBillRecordsTest, AFailureInsideASaveLeavesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    const int vouchers = rows("Acc_Voucher");
    FinalBill bill = exampleBill();
    EXPECT_ANY_THROW(Save_NewFinalBill(bill, [] { throw std::runtime_error("disk full"); }));
    EXPECT_EQ(rows("IP_FinalBill"), 0);
    EXPECT_EQ(rows("IP_FinalBilldtl"), 0);
    EXPECT_EQ(rows("Acc_Voucher"), vouchers);

    bill = exampleBill();
    Save_NewFinalBill(bill);
    const int withJournal = rows("Acc_Voucher");
    FinalBillCollection c;
    c.billNo = bill.billNo;
    c.ipNo = ipNo;
    c.amountReceived = rupees("100");
    EXPECT_ANY_THROW(Save_Collection(c, [] { throw std::runtime_error("disk full"); }));
    EXPECT_EQ(rows("Acc_Voucher"), withJournal);
    EXPECT_EQ(count("SELECT COALESCE(Vchno2, 0) FROM IP_FinalBill"), 0);
    EXPECT_EQ(db().scalar("SELECT BillType FROM IP_FinalBill").toString(), "");
}

TEST_F(FinalBillRecordsTest, CountersAtOnceOneSucceedsTheOtherIsTold) {
    TERVIAN_REQUIRE_ENGINE();
    // Another counter makes the stay's bill while this one saves.
    {
        // It takes the stay, then the bills' table, as its save does.
        ip::testing::OtherCounter other(
            database(), {}, ip::testing::onTheStay(ipNo, db::Transaction::RowLock::Update, [&](db::Database& c) {
                db::Transaction bills(c);
                bills.lockTable("IP_FinalBill");
                c.exec("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, IPno, Patientcode, Bedcode, "
                       "BillAmount, Activeflag, AdmissionStatus) VALUES (1, 2024, 1, ?, 21, 3, 1050, 1, 1)",
                       {ipNo});
                bills.commit();
            }));
        FinalBill bill = exampleBill();
        EXPECT_EQ(refusal([&] { Save_NewFinalBill(bill); }), FinalBillRefusals::AlreadyBilled);
        EXPECT_EQ(other.finish(), "");
        EXPECT_EQ(rows("IP_FinalBill"), 1);
    }
    // Another counter collects it while this one does.
    {
        ip::testing::OtherCounter other(database(), {"IP_FinalBill"}, [](db::Database& c) {
            c.exec("UPDATE IP_FinalBill SET Vchno2 = 99, NetAmount = 1050, DueAmount = 100 WHERE Billno = 1");
        });
        FinalBillCollection c;
        c.billNo = 1;
        c.ipNo = ipNo;
        c.amountReceived = rupees("1050");
        EXPECT_EQ(refusal([&] { Save_Collection(c); }), FinalBillRefusals::AlreadyCollected);
        EXPECT_EQ(other.finish(), "");
        EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher WHERE Vchtype = 'Receipt' AND Amount = 1050"), 0);
    }
    // Another counter takes 70 of the due of 100 while this one takes 50.
    {
        ip::testing::OtherCounter other(database(), {"IP_FinalBillDueColl", "IP_FinalBill"}, [&](db::Database& c) {
            c.exec("INSERT INTO IP_FinalBillDueColl (Companycode, Yearcode, Entryno, Billno, IPno, RecvAmount) "
                   "VALUES (1, 2024, 1, 1, ?, 70)",
                   {ipNo});
            c.exec("UPDATE IP_FinalBill SET DueReceived = DueReceived + 70 WHERE Billno = 1");
        });
        DueEntry e;
        e.billNo = 1;
        e.ipNo = ipNo;
        e.amount = rupees("50");
        EXPECT_EQ(refusal([&] { Save_DueEntry(e); }), FinalBillRefusals::OverDue);
        EXPECT_EQ(other.finish(), "");
        EXPECT_EQ(rows("IP_FinalBillDueColl"), 1);
        EXPECT_EQ(money("SELECT DueReceived FROM IP_FinalBill"), "70.00");
    }
}

// Used to save ReceivedAmt 2000 for a stay whose receipt another counter had deleted after
// the lines were gathered. The save gathers again under its locks and refuses a bill
// whose gathered lines no longer stand; gathered again, it saves what the stay holds.
TEST_F(FinalBillRecordsTest, ABillWhoseGatheredLinesChangedMeanwhileIsRefused) {
    TERVIAN_REQUIRE_ENGINE();
    const qint16 year = qint16(db().scalar("SELECT Yearcode FROM IP_Receipt").toInt());
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"receipt deleted", [&] { Delete_IPReceipt(1, year); }},
        {"pharmacy sale added",
         [&] {
             db().exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, IPno, NetAmt, "
                       "AmountReceived, DueReceived, Active, Billdate) VALUES (1, 2024, 8, 'IP', ?, 120, 0, 0, 1, ?)",
                       {ipNo, QDateTime({2024, 6, 8}, {9, 0})});
         }},
        {"sale paid", [&] { db().exec("UPDATE Phtr_Sales SET AmountReceived = 500 WHERE SalesCode = 7"); }},
        {"sale moved to the next minute",
         [&] {
             db().exec("UPDATE Phtr_Sales SET Billdate = ? WHERE SalesCode = 7", {QDateTime({2024, 6, 7}, {11, 6})});
         }},
    };
    const int journals = count("SELECT COUNT(*) FROM Acc_Voucher WHERE Vchtype = 'Journal'");
    for (const auto& c : cases) {
        FinalBill bill = gatheredBill();
        c.change();
        EXPECT_EQ(refusal([&] { Save_NewFinalBill(bill); }), FinalBillRefusals::GatherAgain) << c.name;
        EXPECT_EQ(rows("IP_FinalBill") + rows("IP_FinalBilldtl"), 0) << c.name;
        EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher WHERE Vchtype = 'Journal'"), journals) << c.name;
    }
    // The grid shows a line's time to the minute: seconds within it leave the line as shown.
    FinalBill bill = gatheredBill();
    db().exec("UPDATE Phtr_Sales SET Billdate = ? WHERE SalesCode = 7", {QDateTime({2024, 6, 7}, {11, 6, 30})});
    Save_NewFinalBill(bill);
    EXPECT_EQ(money("SELECT ReceivedAmt FROM IP_FinalBill"), "500.00") << "the deleted advance is gone, the sale paid";
    EXPECT_EQ(money("SELECT BillAmount FROM IP_FinalBill"), "3170.00");

    // A change that gathers again is checked the same way; one that does not keeps its lines.
    FinalBill change = *Load_FinalBill(bill.billNo, ipNo);
    change.gathered = StayGathering{true, Now, gatherStay(ipNo, true, GatheringHost::FinalBill, Now)};
    db().exec("UPDATE Phtr_Sales SET NetAmt = 130 WHERE SalesCode = 8");
    EXPECT_EQ(refusal([&] { Update_FinalBill(change); }), FinalBillRefusals::GatherAgain);
    change.gathered.reset();
    EXPECT_TRUE(Update_FinalBill(change));
}

// Used to refuse the collection of a bill that the advances exceed with "Received amount
// should not be greater than the net amount" though nothing was received.
TEST_F(FinalBillRecordsTest, ABillTheAdvancesExceedIsClosedWithItsNetBelowNothing) {
    TERVIAN_REQUIRE_ENGINE();
    takeAdvance("3000", QDate(2024, 6, 7));
    FinalBill bill = exampleBill();  // 3050 billed, 5000 received
    Save_NewFinalBill(bill);
    const struct {
        const char *received, *discount;
        QString refusal;
    } cases[] = {
        {"100", "0", FinalBillRefusals::AdvancesExceedBill},
        {"0", "10", FinalBillRefusals::AdvancesExceedBill},
        {"0", "0", ""},
    };
    for (const auto& c : cases) {
        FinalBillCollection collection;
        collection.billNo = bill.billNo;
        collection.ipNo = ipNo;
        collection.amountReceived = rupees(c.received);
        collection.discount = rupees(c.discount);
        EXPECT_EQ(refusal([&] { Save_Collection(collection); }), c.refusal) << c.received << " " << c.discount;
    }
    EXPECT_EQ(money("SELECT NetAmount FROM IP_FinalBill"), "-1950.00") << "what the hospital owes the patient";
    EXPECT_EQ(money("SELECT DueAmount FROM IP_FinalBill"), "-1950.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM (SELECT Vchno FROM Acc_Voucherdtl GROUP BY Companycode, Yearcode, Vchno "
                    "HAVING SUM(Debit) <> SUM(Credit)) x"),
              0);
}

// Used to delete the bill of a discharged stay, which no search offers for billing again.
TEST_F(FinalBillRecordsTest, TheBillOfADischargedStayIsNotDeleted) {
    TERVIAN_REQUIRE_ENGINE();
    FinalBill bill = exampleBill();
    Save_NewFinalBill(bill);
    db().exec("UPDATE IP_Admission SET AdmissionStatus = 0 WHERE IPNo = ?", {ipNo});
    EXPECT_EQ(refusal([&] { Delete_FinalBill(bill.billNo, ipNo); }), FinalBillRefusals::Discharged);
    EXPECT_EQ(rows("IP_FinalBill"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher WHERE VchNo = ?", {bill.vchNo1}), 1);
    db().exec("UPDATE IP_Admission SET AdmissionStatus = 1 WHERE IPNo = ?", {ipNo});
    Delete_FinalBill(bill.billNo, ipNo);
    EXPECT_EQ(rows("IP_FinalBill"), 0) << "a current stay's bill goes, and the stay can be billed again";
}

// Used to be kept right only because every save of the stay took the voucher table first:
// a bill or receipt of the stay saved, changed or deleted at another counter while its
// final bill is saved here. The final bill waits for it, gathers again and is refused. A
// transfer desk, which takes the admissions' table, is waited for as well.
TEST_F(FinalBillRecordsTest, ADocumentOfTheStayAtAnotherCounterMeanwhileIsWaitedForAndGatheredAgain) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    using Lock = db::Transaction::RowLock;
    const QString stay = ipNo;
    const auto sharing = [stay](std::function<void(db::Database&)> work) {
        return ip::testing::onTheStay(stay, Lock::Share, std::move(work));
    };
    const struct {
        const char* name;
        QStringList lockTables;
        std::function<void(db::Database&)> work;  // on the other counter's connection
    } cases[] = {
        {"bill saved", {}, sharing([stay](db::Database& c) {
             c.exec("INSERT INTO IP_Charges (CompanyCode, Yearcode, Billno, Billdate, IPno, TotalAmt, Activeflag, "
                    "Vchno) VALUES (1, 2024, 9, ?, ?, 90, 1, 0)",
                    {QDate(2024, 6, 8), stay});
             c.exec("INSERT INTO IP_Chargesdtl (Companycode, Yearcode, Billno, Sno, Chargescode, LineAmount) VALUES "
                    "(1, 2024, 9, 1, 3, 90)");
         })},
        {"bill changed", {},
         sharing([](db::Database& c) { c.exec("UPDATE IP_Chargesdtl SET LineAmount = 900 WHERE Billno = 1"); })},
        {"receipt saved", {}, sharing([stay](db::Database& c) {
             c.exec("INSERT INTO IP_Receipt (CompanyCode, Yearcode, ReceiptNo, Receiptdate, IPno, Amount, Activeflag, "
                    "Vchno) VALUES (1, 2024, 9, ?, ?, 100, 1, 0)",
                    {QDate(2024, 6, 8), stay});
         })},
        {"receipt deleted", {}, sharing([](db::Database& c) { c.exec("DELETE FROM IP_Receipt WHERE ReceiptNo = 1"); })},
        {"bed moved", {"IP_Admission"},
         [stay](db::Database& c) {
             c.exec("UPDATE IP_BedTransfer SET Bedcode = 1 WHERE IPno = ? AND OccupiedStatus = 1", {stay});
         }},
    };
    for (const auto& c : cases) {
        FinalBill bill = gatheredBill();
        ip::testing::OtherCounter other(database(), c.lockTables, c.work);
        EXPECT_EQ(refusal([&] { Save_NewFinalBill(bill); }), FinalBillRefusals::GatherAgain) << c.name;
        EXPECT_EQ(other.finish(), "") << c.name;
        EXPECT_EQ(rows("IP_FinalBill"), 0) << c.name;
    }
    FinalBill bill = gatheredBill();
    Save_NewFinalBill(bill);
    EXPECT_EQ(money("SELECT BillAmount FROM IP_FinalBill"), "3440.00") << "the bills changed and added, the bed";
    EXPECT_EQ(money("SELECT ReceivedAmt FROM IP_FinalBill"), "100.00") << "the receipt added, not the one deleted";
}

// The other way round: the stay's final bill made at another counter while a bill or
// receipt of the stay is saved, changed or deleted here. The document waits for the final
// bill and is refused; nothing of it changes.
TEST_F(FinalBillRecordsTest, ADocumentOfTheStayWaitsForItsFinalBillAtAnotherCounterAndIsRefused) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    const auto chargeOf = [&](qint32 billNo) {
        IPCharge b = serviceBill("10");
        b.billNo = billNo;
        return b;
    };
    const auto receiptOf = [&](qint32 receiptNo) {
        IPReceipt r;
        r.receiptNo = receiptNo;
        r.yearCode = 2024;
        r.patientCode = 21;
        r.ipNo = ipNo;
        r.amount = rupees("10");
        return r;
    };
    const struct {
        const char* name;
        std::function<void()> work;
    } cases[] = {
        {"bill saved", [&] { IPCharge b = chargeOf(0); Save_NewIPCharge(b); }},
        {"bill changed", [&] { IPCharge b = chargeOf(1); Update_IPCharge(b); }},
        {"bill deleted", [&] { Delete_IPCharge(1); }},
        {"receipt saved", [&] { IPReceipt r = receiptOf(0); Save_NewIPReceipt(r); }},
        {"receipt changed", [&] { IPReceipt r = receiptOf(1); Update_IPReceipt(r); }},
        {"receipt deleted", [&] { Delete_IPReceipt(1, 2024); }},
    };
    // The stay's bills, receipts and voucher lines as they stand.
    const auto books = [&] {
        return QStringList{money("SELECT SUM(TotalAmt) FROM IP_Charges"),
                           money("SELECT SUM(LineAmount) FROM IP_Chargesdtl"),
                           money("SELECT SUM(Amount) FROM IP_Receipt"), money("SELECT SUM(Debit) FROM Acc_Voucherdtl"),
                           QString::number(rows("IP_Charges") + rows("IP_Receipt") + rows("Acc_Voucherdtl"))};
    };
    const QStringList before = books();
    for (const auto& c : cases) {
        ip::testing::OtherCounter other(
            database(), {}, ip::testing::onTheStay(ipNo, db::Transaction::RowLock::Update, [&](db::Database& d) {
                d.exec("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, IPno, Activeflag) VALUES "
                       "(1, 2024, 1, ?, 1)",
                       {ipNo});
            }));
        EXPECT_EQ(refusal(c.work), accounts::StayAccounts::FinalBillMade) << c.name;
        EXPECT_EQ(other.finish(), "") << c.name;
        db().exec("DELETE FROM IP_FinalBill");
    }
    EXPECT_EQ(books(), before);
}

// Used to delete the bill of a stay discharged at another desk at the same moment: both
// read the other's work as not done, and the stay was left discharged without a bill,
// which it can never be given again. The delete waits for the discharge and refuses.
TEST_F(FinalBillRecordsTest, ADischargeAtAnotherDeskWhileTheBillIsDeletedKeepsTheBill) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    FinalBill bill = exampleBill();
    Save_NewFinalBill(bill);
    ip::testing::OtherCounter discharge(database(), {"IP_Admission"}, [&](db::Database& c) {
        c.exec("UPDATE IP_Admission SET AdmissionStatus = 0 WHERE IPNo = ?", {ipNo});
    });
    EXPECT_EQ(refusal([&] { Delete_FinalBill(bill.billNo, ipNo); }), FinalBillRefusals::Discharged);
    EXPECT_EQ(discharge.finish(), "");
    EXPECT_EQ(rows("IP_FinalBill"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher WHERE VchNo = ?", {bill.vchNo1}), 1);
}

// The bills' numbering lock is held from the number to the commit: each round trip there
// is waited through by every counter billing meanwhile. After the number the save takes the
// out-patient bills' rows, sends the dues, the bill's row and all its lines in one batch,
// then posts the journal; what it reads of the stay it read before the number, whatever
// the bill holds.
TEST_F(FinalBillRecordsTest, TheBillsNumberingIsHeldForOneBatchAndTheJournal) {
    TERVIAN_REQUIRE_ENGINE();
    if (::tervian::testing::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "round trips are counted on PostgreSQL";
    const struct {
        const char* name;
        int typedLines;  // below the stay's lines, which the save gathers again
    } cases[] = {{"gathered", 0}, {"lines beyond one statement", 120}};
    for (const auto& c : cases) {
        const auto made = [&] {
            FinalBill bill = gatheredBill();
            for (int i = 0; i < c.typedLines; ++i) {
                FinalBillLine typed;
                typed.description = QStringLiteral("PHYSIOTHERAPY %1").arg(i);
                typed.amountDue = rupees("1");
                typed.kind = 7;
                bill.lines.push_back(typed);
            }
            return bill;
        };
        FinalBill bill = made();
        Save_NewFinalBill(bill);  // prepares the statements
        const Money journal = journalAmount(bill.lines);
        const qint64 journalTrips = ::tervian::testing::documentVoucherTrips(
            db(),
            {1, bill.yearCode, QStringLiteral("Journal"), QStringLiteral("measured"), journal,
             {runtime::VoucherLine::debitTo(ledger, journal), runtime::VoucherLine::creditTo(14, journal)}},
            {QStringLiteral("IP_FinalBill"), QStringLiteral("Vchno1"), QStringLiteral("Billno = ?"), {bill.billNo}});
        const qint64 locked = ::tervian::testing::tripsUnderTheLock(
            database(), db(), QStringLiteral("IP_FinalBill"),
            [&] {
                Delete_FinalBill(1, ipNo);
                bill = made();
            },
            [&] { Save_NewFinalBill(bill); });
        // The journal with the bill's row and lines, and the commit (the number's read, the
        // out-patient bills' rows and their dues travel with the lock).
        EXPECT_EQ(locked, journalTrips + 1) << c.name << " (the journal takes " << journalTrips << ")";
        EXPECT_EQ(bill.billNo, 1) << c.name;
        Delete_FinalBill(1, ipNo);
    }
}

// The round trips of a transaction of one read and its commit, in this build's way of
// starting one (its statement prepared first).
qint64 tripsOfOneRead(db::Database& db, const QString& ipNo) {
    qint64 trips = 0;
    for (int run = 0; run < 2; ++run) {
        const qint64 before = db.roundTrips();
        db::Transaction unit(db);
        db.exec(QStringLiteral("SELECT 1 FROM IP_Admission WHERE IPNo = ?"), {ipNo});
        unit.commit();
        trips = db.roundTrips() - before;
    }
    return trips;
}

// A new bill's save makes the round trips of a save of one read and one batch of writes
// beside it: the stay taken with every read of it (its bill, ledger, patient, bed, its
// documents gathered again, the laboratory's unposted balance) in one, the number with
// the out-patient dues in the next, the bill, its lines and the journal with the commit.
// It used to make one a read (20 in all, with the transaction's start); typed service
// lines add the one that holds their master. A change and a removal take the stay as a
// new bill does and read all they need with its lock in one round trip, their writes and
// the journal going with the commit (they took a round trip a statement, 17 and 10); a
// typed service the saved bill did not name is held in one more.
TEST_F(FinalBillRecordsTest, ANewBillTakesTheRoundTripsOfTwoReadsAndItsWrites) {
    TERVIAN_REQUIRE_ENGINE();
    if (::tervian::testing::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "round trips are counted on PostgreSQL";
    const qint64 oneRead = tripsOfOneRead(db(), ipNo);
    const struct {
        const char* name;
        bool typed;         // the new bill has the typed service line
        bool typedAdded;    // the change adds it
        bool gatheredAgain; // the change gathers the stay again
        qint64 saveBeyondOneRead, changeBeyondOneRead;
    } cases[] = {{"the stay's lines", false, false, false, 1, 0},
                 {"with a typed service", true, false, false, 2, 0},
                 {"changed after gathering again", true, false, true, 2, 0},
                 {"a typed service added by the change", false, true, false, 1, 1}};
    for (const auto& c : cases) {
        qint64 saving = 0, changing = 0, removing = 0;
        for (int run = 0; run < 2; ++run) {  // the first prepares the statements
            FinalBill bill = exampleBill();
            const FinalBillLine typed = bill.lines.back();
            if (!c.typed)
                bill.lines.pop_back();
            qint64 before = db().roundTrips();
            Save_NewFinalBill(bill);
            saving = db().roundTrips() - before;
            std::optional<FinalBill> shown = Load_FinalBill(bill.billNo, ipNo);
            ASSERT_TRUE(shown);
            shown->remarks = QStringLiteral("CHANGED");
            if (c.typedAdded)
                shown->lines.push_back(typed);
            if (c.gatheredAgain)
                shown->gathered = StayGathering{true, Now, gatherStay(ipNo, true, GatheringHost::FinalBill, Now)};
            before = db().roundTrips();
            ASSERT_TRUE(Update_FinalBill(*shown)) << c.name;
            changing = db().roundTrips() - before;
            EXPECT_EQ(db().scalar("SELECT Remarks FROM IP_FinalBill WHERE Billno = ?", {bill.billNo}).toString(),
                      "CHANGED")
                << c.name;
            EXPECT_EQ(money("SELECT BillAmount FROM IP_FinalBill WHERE Billno = ?", {bill.billNo}),
                      c.typed || c.typedAdded ? "3050.00" : "2850.00")
                << c.name;
            before = db().roundTrips();
            Delete_FinalBill(bill.billNo, ipNo);
            removing = db().roundTrips() - before;
            EXPECT_EQ(rows("IP_FinalBill"), 0) << c.name;
        }
        EXPECT_EQ(saving, oneRead + c.saveBeyondOneRead) << c.name << " (a transaction of one read takes " << oneRead << ")";
        EXPECT_EQ(changing, oneRead + c.changeBeyondOneRead) << c.name;
        EXPECT_EQ(removing, oneRead) << c.name;
    }
}

// The window's gathering of a stay, outside a save, sends its six reads together in one
// round trip (a read-only transaction of their own); it took one a read.
TEST_F(FinalBillRecordsTest, TheWindowsGatheringOfAStayIsOneRoundTrip) {
    TERVIAN_REQUIRE_ENGINE();
    if (::tervian::testing::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "round trips are counted on PostgreSQL";
    qint64 trips = 0;
    size_t lines = 0;
    for (int run = 0; run < 2; ++run) {  // the first prepares the statements
        const qint64 before = db().roundTrips();
        lines = gatherStay(ipNo, true, GatheringHost::FinalBill, Now).size();
        trips = db().roundTrips() - before;
    }
    EXPECT_EQ(trips, 1);
    EXPECT_EQ(lines + 1, exampleBill().lines.size()) << "the stay's lines, all but the example's typed one";
    EXPECT_EQ(db().transactionDepth(), 0);
}

// Every document of a stay (a charge bill, a receipt, a pharmacy sale, a laboratory
// invoice) meets the stay before it posts: its row shared, its live final bill looked for
// and, for a new document, its ledger read. They travel in one round trip; they used to
// take one each (two to test the stay, three to post to it).
TEST_F(FinalBillRecordsTest, ADocumentOfTheStayMeetsItInOneRoundTrip) {
    TERVIAN_REQUIRE_ENGINE();
    if (::tervian::testing::testEngine() != db::Engine::Postgres)
        GTEST_SKIP() << "round trips are counted on PostgreSQL";
    namespace Stays = accounts::StayAccounts;
    qint64 posting = 0, testing = 0;
    for (int run = 0; run < 2; ++run) {  // the first prepares the statements
        db::Transaction save(db());
        db().exec(QStringLiteral("SELECT 1"));  // the save's start, not counted
        qint64 before = db().roundTrips();
        EXPECT_EQ(Stays::postableStay(ipNo).ledgerCode, ledger);
        posting = db().roundTrips() - before;
        before = db().roundTrips();
        Stays::refuseClosedStay(ipNo);
        testing = db().roundTrips() - before;
        save.rollback();
    }
    EXPECT_EQ(posting, 1) << "the stay's share, its final bill and its ledger";
    EXPECT_EQ(testing, 1) << "the stay's share and its final bill";
}

// The statements after the number go to the server together; one of them failing (a line
// the database refuses) still leaves nothing of the bill, and its number unused.
TEST_F(FinalBillRecordsTest, AStatementOfTheBatchFailingLeavesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    const int vouchers = rows("Acc_Voucher");
    ::tervian::testing::refuseWrites(db(), "INSERT", "IP_FinalBilldtl", "NEW.Sno = 2");
    FinalBill bill = gatheredBill();
    EXPECT_ANY_THROW(Save_NewFinalBill(bill));
    EXPECT_EQ(rows("IP_FinalBill"), 0);
    EXPECT_EQ(rows("IP_FinalBilldtl"), 0);
    EXPECT_EQ(rows("Acc_Voucher"), vouchers);
    ::tervian::testing::allowWrites(db(), "INSERT", "IP_FinalBilldtl");
    bill = gatheredBill();
    EXPECT_EQ(Save_NewFinalBill(bill), 1);
    EXPECT_EQ(rows("Acc_Voucher"), vouchers + 1);
}

}  // namespace

// The masters a bill stores a code of are held by its save: a typed line's service, the
// stay's patient or the stay's ledger gone at another counter after the window showed
// them is refused in words, nothing stored. A bank ledger gone before a collection's
// save is not posted to: the save posts to cash and says so in the ledger it hands back.
TEST_F(FinalBillRecordsTest, AMasterTheBillStoresGoneMeanwhileIsRefusedInWordsNotStored) {
    TERVIAN_REQUIRE_ENGINE();
    const struct {
        const char* gone;
        const char* back;
        QString told;
    } cases[] = {
        {"DELETE FROM Gen_Charges WHERE Chargescode = 7",
         "INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount, MinRange, "
         "MaxRange) VALUES (7, 'PHYSIOTHERAPY', 'Fixed', 'IP', 200, 0, 0)",
         ChargeRefusals::removed(QStringLiteral("PHYSIOTHERAPY"))},
        // The stay names a patient no longer there.
        {"UPDATE IP_Admission SET PatientCode = 999", "UPDATE IP_Admission SET PatientCode = 21",
         runtime::removedMasterText(QStringLiteral("Gen_Patient"))},
    };
    for (const auto& c : cases) {
        db().exec(QString::fromLatin1(c.gone));
        FinalBill bill = exampleBill();
        EXPECT_EQ(refusal([&] { Save_NewFinalBill(bill); }), c.told) << c.gone;
        EXPECT_EQ(rows("IP_FinalBill"), 0) << c.gone;
        db().exec(QString::fromLatin1(c.back));
    }
    FinalBill bill = exampleBill();
    Save_NewFinalBill(bill);
    // A change adding a service gone since is refused the same; the saved lines stay.
    db().exec("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, ChargesAmount, "
              "MinRange, MaxRange) VALUES (8, 'DRESSING', 'Fixed', 'IP', 50, 0, 0)");
    FinalBill changed = bill;
    changed.lines.push_back(FinalBillLine{Now, false, QStringLiteral("DRESSING"), rupees("50"), {}, 8});
    db().exec("DELETE FROM Gen_Charges WHERE Chargescode = 8");
    EXPECT_EQ(refusal([&] { Update_FinalBill(changed); }), ChargeRefusals::removed(QStringLiteral("DRESSING")));
    db().exec("DELETE FROM Gen_Charges WHERE Chargescode = 7");
    FinalBill kept = bill;
    EXPECT_TRUE(Update_FinalBill(kept)) << "a line kept as saved keeps its service";

    db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (5, 'SBI', 1)");
    FinalBillCollection c;
    c.billNo = bill.billNo;
    c.ipNo = ipNo;
    c.payType = QStringLiteral("Cheque");
    c.amountReceived = rupees("100");
    c.bankLedger = 5;  // as the window's check found it
    db().exec("DELETE FROM Acc_Ledger WHERE Ledgercode = 5");
    Save_Collection(c);
    EXPECT_EQ(c.bankLedger, 8);
    EXPECT_EQ(voucherLines(c.vchNo).value(0), "8 Dr. 100.00 0.00");
    db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (5, 'SBI', 1)");
    DueEntry e;
    e.billNo = bill.billNo;
    e.ipNo = ipNo;
    e.payMode = QStringLiteral("Cheque");
    e.amount = rupees("10");
    EXPECT_EQ(Save_DueEntry(e), 1);
    EXPECT_EQ(e.bankLedger, 5) << "the ledger posted to";
    EXPECT_EQ(voucherLines(e.vchNo).value(0), "5 Dr. 10.00 0.00");
    // The stay's own ledger gone: refused, nothing stored.
    db().exec("DELETE FROM Acc_Voucherdtl WHERE Ledgercode = ?", {ledger});
    db().exec("DELETE FROM Acc_Ledger WHERE Ledgercode = ?", {ledger});
    DueEntry more = e;
    EXPECT_EQ(refusal([&] { Save_DueEntry(more); }), runtime::removedMasterText(QStringLiteral("Acc_Ledger")));
    EXPECT_EQ(rows("IP_FinalBillDueColl"), 1);
}
