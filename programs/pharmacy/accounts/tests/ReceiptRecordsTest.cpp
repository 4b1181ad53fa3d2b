// The customer receipt's records: a bill's DueReceived and the receipt voucher after a
// save, a change and a delete, the refusals, and two counters receiving one bill's due.
#include "programs/pharmacy/accounts/tests/ReceiptFixture.h"

#include "platform/db/DbError.h"
#include "shared/accounts/StayAccount.h"
#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using pharma::testing::rupees;

namespace {

class ReceiptRecordsTest : public pharma::testing::ReceiptTest {
protected:
    int receipts() { return count("SELECT COUNT(*) FROM Phtr_ReceiptMaster"); }
    int vouchers() { return count("SELECT COUNT(*) FROM Acc_Voucher"); }
};

TEST_F(ReceiptRecordsTest, SaveChangeAndDeleteMoveTheDueAndTheVoucher) {
    TERVIAN_REQUIRE_ENGINE();
    // A receipt of another year under the same number stays as it is throughout.
    db().exec("INSERT INTO Phtr_ReceiptMaster (Companycode, Yearcode, Receiptno, Paymode, TotalAmount, Activeflag) "
              "VALUES (1, 23, 1, 'Cash', 5, 1)");
    EXPECT_EQ(nextReceiptNo(), 1);

    PharmaReceipt r = cashReceipt({{1, "50.00"}});
    r.chequeNo = QStringLiteral("999");  // a cash receipt keeps no cheque number
    r.bankCode = 2;
    EXPECT_EQ(Save_NewReceipt(r), 1);
    EXPECT_EQ(dueReceived(1), "50.00");
    EXPECT_EQ(storedLines(1), QStringList{"1:1/24 50.00"});
    const qint32 vchNo = voucherOf(1);
    ASSERT_GT(vchNo, 0);
    EXPECT_EQ(voucherLines(vchNo), (QStringList{"8 Dr. 50.00 0.00", "37 Cr. 0.00 50.00"}));
    QSqlQuery header = db().exec("SELECT Paymode, Bankcode, TotalAmount, Chequeno, Chequedt, Remarks, Createdby "
                                 "FROM Phtr_ReceiptMaster WHERE Receiptno = 1 AND Yearcode = 24");
    ASSERT_TRUE(header.next());
    EXPECT_EQ(header.value(0).toString(), "Cash");
    EXPECT_EQ(header.value(1).toInt(), 0);
    EXPECT_EQ(db::Money::fromVariant(header.value(2)).toString(), "50.00");
    EXPECT_EQ(header.value(3).toString(), "");
    EXPECT_FALSE(header.value(3).isNull());
    EXPECT_EQ(header.value(4).toDate(), QDate::currentDate());
    EXPECT_EQ(header.value(5).toString(), "PAID LATER");
    EXPECT_EQ(header.value(6).toString(), "5");

    // The change counts its own 50 back: the bill's whole 110 may be taken now, by cheque.
    std::optional<PharmaReceipt> shown = Load_Receipt(1, 24);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->payMode, CashMode);
    EXPECT_EQ(shown->bankName, "") << "a cash receipt is shown without a bank row 0";
    ASSERT_EQ(shown->lines.size(), 1u);
    PharmaReceipt changed = chequeReceipt({{1, "110.00"}});
    changed.receiptNo = 1;
    changed.yearCode = 24;
    EXPECT_TRUE(Update_Receipt(changed));
    EXPECT_EQ(dueReceived(1), "110.00");
    EXPECT_EQ(voucherOf(1), vchNo) << "the voucher is posted again under its number";
    EXPECT_EQ(voucherLines(vchNo), (QStringList{"60 Dr. 110.00 0.00", "37 Cr. 0.00 110.00"}));
    EXPECT_EQ(db::Money::fromVariant(db().scalar("SELECT Amount FROM Acc_Voucher WHERE VchNo = ?", {vchNo})).toString(),
              "110.00");
    shown = Load_Receipt(1, 24);
    EXPECT_EQ(shown->payMode, ChequeMode);
    EXPECT_EQ(shown->bankName, "STATE BANK");
    EXPECT_EQ(shown->chequeNo, "004512");

    // One paisa more than the bill has open is refused, and the change before it stands.
    changed.lines[0].amountReceived = rupees("110.01");
    EXPECT_THROW(Update_Receipt(changed), db::SaveRefused);
    EXPECT_EQ(dueReceived(1), "110.00");
    EXPECT_EQ(voucherLines(vchNo).size(), 2);

    EXPECT_TRUE(Delete_Receipt(1, 24));
    EXPECT_EQ(dueReceived(1), "0.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_ReceiptMaster WHERE Yearcode = 24"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_ReceiptDetail"), 0);
    EXPECT_EQ(vouchers(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucherdtl"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_ReceiptMaster WHERE Yearcode = 23 AND Receiptno = 1"), 1);
    EXPECT_FALSE(Delete_Receipt(1, 24));
    EXPECT_FALSE(Update_Receipt(changed));
}

TEST_F(ReceiptRecordsTest, LinesOfNothingAreLeftOutAndTheRestNumberedWithoutGaps) {
    TERVIAN_REQUIRE_ENGINE();
    PharmaReceipt r = cashReceipt({{1, "0.00"}, {2, "60.00"}, {1, "10.00"}, {1, "15.50"}});
    Save_NewReceipt(r);
    EXPECT_EQ(storedLines(1), (QStringList{"1:2/24 60.00", "2:1/24 10.00", "3:1/24 15.50"}));
    EXPECT_EQ(dueReceived(1), "25.50");
    EXPECT_EQ(dueReceived(2), "60.00");
    EXPECT_EQ(voucherLines(voucherOf(1)), (QStringList{"8 Dr. 85.50 0.00", "37 Cr. 0.00 85.50"}));
    // Two lines on one bill are checked together against its balance.
    PharmaReceipt twice = cashReceipt({{1, "50.00"}, {1, "40.00"}});
    EXPECT_THROW(Save_NewReceipt(twice), db::SaveRefused);
    EXPECT_EQ(dueReceived(1), "25.50");
}

TEST_F(ReceiptRecordsTest, ARefusedReceiptWritesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    PharmaReceipt noNumber = chequeReceipt({{1, "10.00"}});
    noNumber.chequeNo = QStringLiteral("  ");
    const struct {
        const char* name;
        PharmaReceipt receipt;
        QString told;
    } cases[] = {
        {"above the balance after the returns", cashReceipt({{1, "110.01"}}), OverBalance},
        {"above the counter's due", cashReceipt({{2, "60.01"}}), OverBalance},
        // A bill gone at another counter since it was picked is told as gone.
        {"a bill no longer active", cashReceipt({{3, "10.00"}}), billGoneText(3)},
        {"a bill that is not there", cashReceipt({{9, "10.00"}}), billGoneText(9)},
        {"nothing received", cashReceipt({{1, "0.00"}}), NothingReceived},
        {"a negative line", cashReceipt({{1, "30.00"}, {2, "-10.00"}}), NothingReceived},
        {"a cheque on no bank", chequeReceipt({{1, "10.00"}}, 0), InvalidBank},
        {"a cheque on a bank not there", chequeReceipt({{1, "10.00"}}, 7), InvalidBank},
        {"a cheque without its number", noNumber, QStringLiteral("Cheque No is Empty")},
    };
    for (const auto& c : cases) {
        PharmaReceipt r = c.receipt;
        try {
            Save_NewReceipt(r);
            ADD_FAILURE() << c.name << " was saved";
        } catch (const db::SaveRefused& refused) {
            EXPECT_EQ(refused.text(), c.told) << c.name;
        }
    }
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(vouchers(), 0);
    EXPECT_EQ(dueReceived(1), "0.00");
    EXPECT_EQ(dueReceived(2), "0.00");
}

// A bill removed and another made under its number since the window showed it: the
// receipt typed against the one shown is refused as gone, not taken by the other.
TEST_F(ReceiptRecordsTest, AReceiptTypedOnABillRemovedAndMadeAgainIsRefusedAsGone) {
    TERVIAN_REQUIRE_ENGINE();
    db().exec("UPDATE Phtr_Sales SET BillSerial = 11 WHERE SalesCode = 2");
    const std::optional<ReceiptBill> shown = Load_ReceiptBill(2, 24);
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->billSerial, 11);
    // The bill removed and bill 2 made again: a serial no bill had.
    db().exec("UPDATE Phtr_Sales SET BillSerial = 12, PatientName = 'OTHER' WHERE SalesCode = 2");
    PharmaReceipt typed = cashReceipt({{2, "10.00"}});
    typed.lines[0].shownBillSerial = shown->billSerial;
    try {
        Save_NewReceipt(typed);
        ADD_FAILURE() << "saved on the bill made in its place";
    } catch (const db::SaveRefused& refused) {
        EXPECT_EQ(refused.text(), billGoneText(2));
    }
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(dueReceived(2), "0.00");

    // The bill now shown takes it.
    PharmaReceipt again = cashReceipt({{2, "10.00"}});
    again.lines[0].shownBillSerial = Load_ReceiptBill(2, 24)->billSerial;
    Save_NewReceipt(again);
    EXPECT_EQ(dueReceived(2), "10.00");
}

TEST_F(ReceiptRecordsTest, TheVoucherDebitsCashOrTheChequesBankAndABillWithReceiptsStays) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_EQ(receiptDebitLedger(CashMode, 1), runtime::Ledger::Cash);
    EXPECT_EQ(receiptDebitLedger(ChequeMode, 1), BankLedger);
    EXPECT_EQ(receiptDebitLedger(ChequeMode, 2), BankGroupLedger) << "a bank without its own account";

    // Used to be possible: deleting a bill took nothing of its receipts with it, which
    // then credited a bill that was no longer there.
    PharmaReceipt r = cashReceipt({{2, "60.00"}});
    Save_NewReceipt(r);
    try {
        Delete_Sale(2, 24);
        ADD_FAILURE() << "a bill with a receipt was deleted";
    } catch (const db::SaveRefused& refused) {
        EXPECT_EQ(refused.text(), SaleTexts::HasReceipts) << "told in words, not by the reference";
    }
    EXPECT_EQ(dueReceived(2), "60.00");
    EXPECT_EQ(storedLines(1), QStringList{"1:2/24 60.00"});
}

// A failure at the second line rolls back the header, the first line, the voucher and the
// bills' dues with it.
TEST_F(ReceiptRecordsTest, AFailureAtTheSecondLineLeavesNoReceipt) {
    TERVIAN_REQUIRE_ENGINE();
    tervian::testing::refuseWrites(db(), "INSERT", "Phtr_ReceiptDetail", "NEW.Sno = 2");
    PharmaReceipt r = cashReceipt({{1, "10.00"}, {2, "20.00"}});
    EXPECT_ANY_THROW(Save_NewReceipt(r));
    tervian::testing::allowWrites(db(), "INSERT", "Phtr_ReceiptDetail");
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(vouchers(), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_ReceiptDetail"), 0);
    EXPECT_EQ(dueReceived(1), "0.00");
    EXPECT_EQ(dueReceived(2), "0.00");
    PharmaReceipt again = cashReceipt({{1, "10.00"}});
    EXPECT_EQ(Save_NewReceipt(again), 1) << "the number was not used up";
}

// The other counter takes the receipts' locks, receives on bill 1 under receipt 1 and
// commits; this counter's save waits for it and reads the bill again.
TEST_F(ReceiptRecordsTest, TwoCountersReceivingOneBillsLastDueOneWinsTheOtherIsTold) {
    TERVIAN_REQUIRE_ENGINE();
    const struct {
        const char* name;
        const char* theirs;
        const char* ours;
        bool oursSaved;
        const char* due;
    } cases[] = {
        {"both fit in the balance", "60.00", "50.00", true, "110.00"},
        {"the other took the last due", "110.00", "110.00", false, "110.00"},
        {"the other left too little", "100.00", "20.00", false, "100.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* table : {"Phtr_ReceiptDetail", "Phtr_ReceiptMaster", "Acc_Voucherdtl", "Acc_Voucher"})
            db().exec(QStringLiteral("DELETE FROM %1").arg(QLatin1String(table)));
        db().exec("UPDATE Phtr_Sales SET DueReceived = 0");
        const db::Money theirs = rupees(c.theirs);
        tervian::testing::OtherDesk other(database(), {"Phtr_ReceiptMaster", "Phtr_ReceiptDetail"},
                                          [theirs](db::Database& connection) {
                                              connection.exec("INSERT INTO Phtr_ReceiptMaster (Companycode, Yearcode, "
                                                              "Receiptno, Paymode, TotalAmount, Activeflag) VALUES (1, "
                                                              "24, 1, 'Cash', ?, 1)",
                                                              {theirs.toVariant()});
                                              connection.exec("UPDATE Phtr_Sales SET DueReceived = DueReceived + "
                                                              "CAST(? AS NUMERIC(18,2)) WHERE SalesCode = 1 AND "
                                                              "Yearcode = 24",
                                                              {theirs.toVariant()});
                                          });
        PharmaReceipt ours = cashReceipt({{1, c.ours}});
        if (c.oursSaved) {
            EXPECT_EQ(Save_NewReceipt(ours), 2) << "the number is taken after the other's";
        } else {
            try {
                Save_NewReceipt(ours);
                ADD_FAILURE() << "both received the same due";
            } catch (const db::SaveRefused& refused) {
                EXPECT_EQ(refused.text(), OverBalance);
            }
        }
        EXPECT_EQ(other.finish(), "");
        EXPECT_EQ(dueReceived(1), c.due);
        EXPECT_EQ(receipts(), c.oursSaved ? 2 : 1);
    }
}

// A counter changing bill 1 holds the bills and posts the bill's voucher at the end while
// a receipt on the bill is saved: the receipt waits for the bill and takes the voucher
// table only after it, so neither counter waits on the other's lock in turn.
TEST_F(ReceiptRecordsTest, AReceiptBesideABillChangePostingItsVoucherWaitsForIt) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    {
        tervian::testing::OtherDesk change(
            database(), {"Phtr_Sales"},
            [](db::Database& desk) {
                desk.exec("UPDATE Phtr_Sales SET DoctorName = 'DR. RAO' WHERE SalesCode = 1 AND Yearcode = 24");
            },
            300, [](db::Database& desk) { desk.exec(desk.dialect().lockTable("Acc_Voucher")); });
        PharmaReceipt r = cashReceipt({{1, "50.00"}});
        EXPECT_EQ(Save_NewReceipt(r), 1);
        EXPECT_EQ(change.finish(), "");
        EXPECT_EQ(voucherOf(1), r.vchNo);
    }
    EXPECT_EQ(dueReceived(1), "50.00");
    EXPECT_EQ(db().scalar("SELECT DoctorName FROM Phtr_Sales WHERE SalesCode = 1").toString(), "DR. RAO");
    EXPECT_EQ(vouchers(), 1);
}

}  // namespace

namespace {

// A receipt on an in-patient's bill while the stay's final bill is being made at another
// counter used to be stored beside it: it now waits for the stay's row and is refused.
TEST_F(ReceiptRecordsTest, AReceiptOnAStayWhoseFinalBillIsBeingMadeWaitsAndIsRefused) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    db().exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, IPno, PatientName, NetAmt, "
              "AmountReceived, DueAmt, DueReceived, Active, Billdate, SalesType) VALUES "
              "(1, 24, 4, 'IP', ?, 'ASHA', 80, 0, 80, 0, 1, ?, 'Credit')",
              {ipNo, QDateTime({2024, 6, 4}, {9, 0})});
    const auto finalBill = finalBillAtAnotherDesk();
    PharmaReceipt r = cashReceipt({{4, "30.00"}});
    try {
        Save_NewReceipt(r);
        ADD_FAILURE() << "stored beside the final bill";
    } catch (const db::SaveRefused& e) {
        EXPECT_EQ(e.text(), accounts::StayAccounts::FinalBillMade);
    }
    EXPECT_EQ(finalBill->finish(), "");
    EXPECT_EQ(receipts(), 0);
    EXPECT_EQ(dueReceived(4), "0.00");
    EXPECT_EQ(vouchers(), 0);
}

// What a return paid back is no longer taken off the bill's balance: the balance is what
// the customer still owes.
TEST_F(ReceiptRecordsTest, AReturnPaidBackLeavesTheBalanceAsOwed) {
    TERVIAN_REQUIRE_ENGINE();
    // Bill 2: 100.00, 40.00 at the counter; a return of 70.00 of which 10.00 went back.
    db().exec("INSERT INTO Phtr_SalesReturnMaster (Companycode, Yearcode, Returnno, Salescode, SalesRefYearCode, "
              "Returnvalue, Refundvalue, Activeflag, Remarks) VALUES (1, 24, 2, 2, 24, 70, 10, 1, '')");
    EXPECT_EQ(Load_ReceiptBill(2, 24)->balance.toString(), "0.00");
    // An inactive return counts for nothing.
    db().exec("UPDATE Phtr_SalesReturnMaster SET Activeflag = 0 WHERE Returnno = 2");
    EXPECT_EQ(Load_ReceiptBill(2, 24)->balance.toString(), "60.00");
}

}  // namespace
