// The advance receipt's records: the receipt with its voucher per pay type, its change
// on its own stay's ledger and year, its removal and the refusals of a closed stay.
#include "programs/ip/charges/tests/AccountsFixture.h"

#include "shared/accounts/StayAccount.h"
#include "programs/ip/receipts/ReceiptRecords.h"
#include "runtime/LoginContext.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::ip;
using ip::testing::rupees;
using db::Money;

namespace {

// Adds a ready receipt for the fixture's admitted patient to the shared accounts setup. ipNo and
// ledger are the stay and its ledger from that setup.
class ReceiptRecordsTest : public ip::testing::AccountsTest {
protected:
    // Cash gets empty cheque details and the other pay types get full ones, so a test that wants a
    // refusal blanks just the field it is about. Number and voucher are left for the save to fill.
    IPReceipt receipt(const QString& payType) {
        IPReceipt r;
        r.receiptDate = QDate(2024, 6, 6);
        r.patientCode = 21;
        r.payType = payType;
        r.amount = rupees("5000");
        r.ipNo = ipNo;
        r.cardChequeNo = payType == "Cash" ? "" : "44120";
        r.chequeDate = payType == "Cash" ? "" : "06/06/2024";
        r.issuedBy = payType == "Cash" ? "" : "SBI";
        r.remarks = "advance";
        return r;
    }
    // Counts the whole table without a filter, so a stray row of any receipt shows up in the
    // totals.
    int rows(const char* table) { return count(QString("SELECT COUNT(*) FROM ") + table); }
};

// The four cases save into one database in turn, so receipt and voucher numbers run from 1 to 4.
// The checks after the loop rely on this: voucher 2 is the first cheque, receipt 1 the cash one.
TEST_F(ReceiptRecordsTest, EachPayTypePostsItsVoucher) {
    TERVIAN_REQUIRE_ENGINE();
    struct Case {
        const char* payType;
        bool bankLedger;  // whether the accounts hold a bank ledger (60) at the save
        qint32 debited;
    };
    for (const Case& c : {Case{"Cash", true, 8}, Case{"Cheque/DD", true, 60}, Case{"Credit Card", true, 60},
                          Case{"Cheque/DD", false, 8}}) {
        SCOPED_TRACE(c.payType);
        // Removed in each round so that the insert does not meet a row left by the case before,
        // and the last case really has no bank ledger.
        db().exec("DELETE FROM Acc_Ledger WHERE Ledgercode = 60");
        if (c.bankLedger)
            db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (60, 'SBI', 1)");
        IPReceipt r = receipt(c.payType);
        const qint32 number = Save_NewIPReceipt(r);
        // The first line debits cash (8) or the bank (60), the second credits the stay's ledger
        // with the same 5000.
        EXPECT_EQ(voucherLines(r.vchNo), (QStringList{QString("%1 Dr. 5000.00 0.00").arg(c.debited),
                                                      QString("%1 Cr. 0.00 5000.00").arg(ledger)}));
        EXPECT_EQ(db().scalar("SELECT Paytype FROM IP_Receipt WHERE ReceiptNo = ?", {number}).toString(), c.payType);
    }
    EXPECT_EQ(db().scalar("SELECT Narration FROM Acc_Voucher WHERE VchNo = 2").toString(),
              "Receipt Entry no. -: 2-Cheque/DD,44120,SBI,advance");
    EXPECT_EQ(db().scalar("SELECT Vchtype FROM Acc_Voucher WHERE VchNo = 2").toString(), "Receipt");
    QSqlQuery row = db().exec("SELECT Receiptdate, IPno, Card_Chequeno, Chequedate, Issuedby, Activeflag, Createdby, "
                              "Modifiedby FROM IP_Receipt WHERE ReceiptNo = 1");
    ASSERT_TRUE(row.next());
    EXPECT_EQ(row.value(0).toDate(), QDate(2024, 6, 6));
    EXPECT_EQ(row.value(1).toString(), "1/2024-25");
    EXPECT_EQ(row.value(2).toString(), "");
    // A cash receipt stores an empty cheque number, not NULL. Modifiedby, checked below, stays
    // NULL until the receipt is changed.
    EXPECT_FALSE(row.value(2).isNull());
    EXPECT_EQ(row.value(5).toInt(), 1);
    EXPECT_TRUE(row.value(7).isNull());
}

// A cash receipt makes two round trips on PostgreSQL: its stay met, its patient held and
// its number taken with the transaction's start, its row and voucher with the commit (it
// took five). Another pay type holds the bank ledger before it numbers: two more.
TEST_F(ReceiptRecordsTest, AReceiptTakesTheRoundTripsOfItsPayType) {
    TERVIAN_REQUIRE_ENGINE();
    if (db().engine() != db::Engine::Postgres)
        GTEST_SKIP() << "round trips are counted on PostgreSQL";
    db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (60, 'SBI', 1)");
    const struct {
        const char* payType;
        qint64 trips;
    } cases[] = {{"Cash", 2}, {"Cheque/DD", 4}};
    for (const auto& c : cases) {
        qint64 trips = 0;
        for (int round = 0; round < 2; ++round) {  // the first prepares the statements
            IPReceipt r = receipt(c.payType);
            // Taken right before the save so that only its own trips count. The second round
            // overwrites the first, whose figure includes preparing the statements.
            const qint64 before = db().roundTrips();
            Save_NewIPReceipt(r);
            trips = db().roundTrips() - before;
            EXPECT_GT(r.vchNo, 0) << c.payType;
        }
        EXPECT_EQ(trips, c.trips) << c.payType;
    }
    // Two pay types with two rounds each make four receipts.
    EXPECT_EQ(rows("IP_Receipt"), 4);
}

// Works on plain records and needs no database. Each step fills in one detail and expects the
// refusal for the next one.
TEST_F(ReceiptRecordsTest, RefusalsFollowTheOrderOfTheChecks) {
    IPReceipt r = receipt("Cheque/DD");
    r.cardChequeNo.clear();
    r.chequeDate.clear();
    EXPECT_EQ(receiptRefusal(r), "Enter Cheque Number ");
    r.cardChequeNo = "1";
    EXPECT_EQ(receiptRefusal(r), "Enter Cheque Date ");
    // Any text passes as a cheque date, since only its presence is checked, whereas an issuer made
    // of blanks counts as missing.
    r.chequeDate = "x";
    r.issuedBy = "  ";
    EXPECT_EQ(receiptRefusal(r), "Enter Issued By ");
    // The issuer is still blank at this point, so getting the amount's message proves that the
    // amount is checked before the cheque details.
    r.amount = Money();
    EXPECT_EQ(receiptRefusal(r), "Enter valid amount ");
    IPReceipt card = receipt("Credit Card");
    card.cardChequeNo.clear();
    card.issuedBy.clear();
    // A card receipt is accepted without number and issuer; those are demanded of cheques.
    EXPECT_EQ(receiptRefusal(card), "");
}

// The patient is discharged and admitted again, which gives a second stay with its own ledger. A
// change that looked up the patient's present stay or the login year would post to the wrong
// place.
TEST_F(ReceiptRecordsTest, AChangedReceiptKeepsItsOwnStayAndYear) {
    TERVIAN_REQUIRE_ENGINE();
    IPReceipt r = receipt("Cash");
    Save_NewIPReceipt(r);
    const qint32 vchNo = r.vchNo;
    discharge(ipNo);
    const AdmissionSaved second = admit(21, 2, QDateTime({2024, 6, 20}, {8, 0}));

    // A new year: the receipt of last year is changed where it was posted.
    runtime::loginContext().YearCode = 2025;
    std::optional<IPReceipt> shown = Load_IPReceipt(1, 2024);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->ledgerCode, ledger);
    EXPECT_NE(shown->ledgerCode, second.ledgerCode);
    // Amount and pay type change together, so the debit has to move from cash to the bank ledger
    // inserted just below, while the credit stays on the first stay's ledger.
    shown->amount = rupees("4500.50");
    shown->payType = "Credit Card";
    db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (60, 'SBI', 1)");
    ASSERT_TRUE(Update_IPReceipt(*shown));
    EXPECT_EQ(voucherLines(vchNo, 2024),
              (QStringList{"60 Dr. 4500.50 0.00", QString("%1 Cr. 0.00 4500.50").arg(ledger)}));
    // The receipt began as cash without cheque details, which is why the commas after the pay type
    // enclose nothing.
    EXPECT_EQ(db().scalar("SELECT Narration FROM Acc_Voucher WHERE VchNo = ? AND Yearcode = 2024", {vchNo}).toString(),
              "IP Receipt Entry no. -: 1-IPNo. 1/2024-25,Credit Card,,,advance");
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Amount FROM IP_Receipt WHERE Yearcode = 2024")).toString(),
              "4500.50");
    // Still two lines: the change replaced the old ones and did not add to them.
    EXPECT_EQ(rows("Acc_Voucherdtl"), 2);

    EXPECT_TRUE(Delete_IPReceipt(1, 2024));
    EXPECT_FALSE(Delete_IPReceipt(1, 2024)) << "removed already: nothing done, and told";
    // Counts cannot be negative, so a sum of 0 means that all three tables are empty.
    EXPECT_EQ(rows("IP_Receipt") + rows("Acc_Voucher") + rows("Acc_Voucherdtl"), 0);
}

// The row is inserted by hand with Vchno 0. Changing and deleting it has to work without a voucher
// and leave nothing in the voucher tables.
TEST_F(ReceiptRecordsTest, AReceiptWithoutVoucherChangesAlone) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("INSERT INTO IP_Receipt (CompanyCode, Yearcode, ReceiptNo, Receiptdate, Patientcode, Paytype, Amount, "
              "IPno, Activeflag, Vchno) VALUES (1, 2024, 1, ?, 21, 'Cash', 100, ?, 1, 0)",
              {QDate(2024, 6, 6), ipNo});
    std::optional<IPReceipt> shown = Load_IPReceipt(1, 2024);
    ASSERT_TRUE(shown);
    shown->amount = rupees("150");
    ASSERT_TRUE(Update_IPReceipt(*shown));
    Delete_IPReceipt(1, 2024);
    EXPECT_EQ(rows("IP_Receipt") + rows("Acc_Voucher") + rows("Acc_Voucherdtl"), 0);
}

// The receipt is saved before the final bill, so that there is one to change and delete
// afterwards. All three actions meet the same refusal, and the last two checks show that amount
// and voucher stayed as they were.
TEST_F(ReceiptRecordsTest, AfterTheFinalBillReceiptsAreNeitherTakenNorChanged) {
    TERVIAN_REQUIRE_ENGINE();
    IPReceipt r = receipt("Cash");
    Save_NewIPReceipt(r);
    finalBill(ipNo);
    IPReceipt more = receipt("Cash");
    EXPECT_EQ(refusal([&] { Save_NewIPReceipt(more); }), accounts::StayAccounts::FinalBillMade);
    r.amount = rupees("1");
    EXPECT_EQ(refusal([&] { Update_IPReceipt(r); }), accounts::StayAccounts::FinalBillMade);
    EXPECT_EQ(refusal([&] { Delete_IPReceipt(1, 2024); }), accounts::StayAccounts::FinalBillMade);
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Amount FROM IP_Receipt")).toString(), "5000.00");
    EXPECT_EQ(rows("Acc_Voucher"), 1);
}

// The other counter writes receipt 1 and voucher 1 at the same time, so this save has to end up
// with 2 for both and neither side may fail.
TEST_F(ReceiptRecordsTest, TwoCountersSavingAtOnceGetTheirOwnNumbers) {
    TERVIAN_REQUIRE_ENGINE();
    ip::testing::OtherCounter other(database(), {"IP_Receipt", "Acc_Voucher"}, [](db::Database& c) {
        c.exec("INSERT INTO Acc_Voucher (CompanyCode, Yearcode, VchNo, Vchtype, Amount) VALUES (1, 2024, 1, "
               "'Receipt', 5)");
        c.exec("INSERT INTO IP_Receipt (CompanyCode, Yearcode, ReceiptNo, IPno, Amount, Activeflag, Vchno) VALUES "
               "(1, 2024, 1, '1/2024-25', 5, 1, 1)");
    });
    IPReceipt r = receipt("Cash");
    const qint32 number = Save_NewIPReceipt(r);
    EXPECT_EQ(other.finish(), "");
    EXPECT_EQ(number, 2);
    EXPECT_EQ(r.vchNo, 2);
}

// Used to write the voucher lines of a receipt deleted at another counter while it was
// changed here: lines on the stay's ledger without a voucher. The change waits for the
// delete and finds the receipt gone.
TEST_F(ReceiptRecordsTest, AReceiptDeletedAtAnotherCounterWhileChangedHereIsNotWrittenBack) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    IPReceipt saved = receipt("Cash");
    Save_NewIPReceipt(saved);
    const qint32 vchNo = saved.vchNo;
    // The delete as its save does it: the receipt's row, the stay shared, the voucher.
    ip::testing::OtherCounter other(database(), {}, [&, vchNo](db::Database& c) {
        c.exec("DELETE FROM IP_Receipt WHERE ReceiptNo = 1");
        ip::testing::onTheStay(ipNo, db::Transaction::RowLock::Share, [vchNo](db::Database& c) {
            ip::testing::deleteVoucherAt(c, vchNo);
        })(c);
    });
    // The change is made on the copy from before the delete. It has to return false and write
    // nothing, or voucher lines without a voucher would remain.
    saved.amount = rupees("4000");
    EXPECT_FALSE(Update_IPReceipt(saved));
    EXPECT_EQ(other.finish(), "");
    EXPECT_EQ(rows("IP_Receipt") + rows("Acc_Voucher") + rows("Acc_Voucherdtl"), 0);
}

}  // namespace
