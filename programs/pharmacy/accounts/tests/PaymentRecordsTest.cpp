// Supplier payments: the open bills of a supplier with what payments and returns settled,
// the voucher of cash and cheque, a change and a delete, and what another counter or a
// failure halfway leaves.
#include "programs/pharmacy/accounts/PaymentRecords.h"
#include "programs/pharmacy/accounts/tests/PaymentFixture.h"

#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using pharma::testing::rupees;

namespace {

// The helpers turn stored rows into short strings, so that one comparison covers a whole row and a
// failure prints all its values side by side.
class PaymentRecordsTest : public pharma::testing::PaymentTest {
protected:
    // Reads the payment of company 1 and year 24 as "mode bank total 'cheque' bills voucher date",
    // for example "3 1 800.00 '9911' 2 1 01/07/2024". A missing row gives "gone", which matches
    // none of the expected texts.
    QString header(qint32 paymentNo) {
        QSqlQuery r = db().exec("SELECT Paymode, Bankcode, TotalAmount, Chequeno, Noofbillset, Vchno, Paymentdt FROM "
                                "Phtr_Paymentmaster WHERE Companycode = 1 AND Yearcode = 24 AND Paymentno = ?",
                                {paymentNo});
        if (!r.next())
            return "gone";
        return QString("%1 %2 %3 '%4' %5 %6 %7")
            .arg(r.value(0).toInt())
            .arg(r.value(1).toInt())
            .arg(db::Money::fromVariant(r.value(2)).toString(), r.value(3).toString())
            .arg(r.value(4).toInt())
            .arg(r.value(5).toInt())
            .arg(r.value(6).toDate().toString("dd/MM/yyyy"));
    }
    // "sno kind bill/year amount" of each stored line.
    QStringList lines(qint32 paymentNo) {
        // Looks the lines up by payment number alone, so a test that uses it must not store the
        // same number in two years.
        QSqlQuery r = db().exec("SELECT Sno, Ptype, Purchaseno, RefPurchaseYearCode, Amountpaid FROM Phtr_PaymentDetail "
                                "WHERE Paymentno = ? ORDER BY Sno",
                                {paymentNo});
        QStringList out;
        while (r.next())
            out << QString("%1 %2 %3/%4 %5")
                       .arg(r.value(0).toInt())
                       .arg(r.value(1).toString())
                       .arg(r.value(2).toInt())
                       .arg(r.value(3).toInt())
                       .arg(db::Money::fromVariant(r.value(4)).toString());
        return out;
    }
    QString narration(qint32 vchNo) {
        return db().scalar("SELECT Narration || ' / ' || Vchtype FROM Acc_Voucher WHERE VchNo = ?", {vchNo}).toString();
    }
};

TEST_F(PaymentRecordsTest, TheSuppliersOpenBillsWithWhatSettledThem) {
    TERVIAN_REQUIRE_ENGINE();
    // Three bills carry the number 5: direct 5/24, direct 5/23 and order 5/24. Payments and
    // returns must therefore be matched by kind, number and year together. Matching by number
    // alone would take the 50.00 of the order bill off the direct one.
    bill(DirectBill, 5, 24, "1000.00", "D-5", QDate(2024, 6, 10));
    bill(DirectBill, 5, 23, "300.00", "D-OLD", QDate(2023, 12, 1));  // an earlier year, the same number
    bill(OrderBill, 5, 24, "800.00", "PO-5", QDate(2024, 6, 20));     // against an order, the same number
    bill(OrderBill, 2, 23, "200.00", "PO-OLD", QDate(2023, 11, 1));
    bill(DirectBill, 6, 24, "400.00", "PAID", QDate(2024, 6, 11));
    bill(DirectBill, 7, 24, "150.00", "RETURNED", QDate(2024, 6, 12));
    bill(DirectBill, 8, 24, "900.00", "CASH", QDate(2024, 6, 13), Supplier, 2);       // a cash purchase
    bill(DirectBill, 9, 24, "900.00", "OTHER", QDate(2024, 6, 14), NoLedgerSupplier);  // another supplier's
    paidBefore(1, DirectBill, 5, 24, "100.00");
    paidBefore(2, DirectBill, 5, 24, "999.00", 0);  // cancelled: not counted
    paidBefore(3, OrderBill, 5, 24, "50.00");
    paidBefore(4, DirectBill, 5, 23, "20.00");
    paidBefore(5, OrderBill, 2, 23, "10.00");
    paidBefore(6, DirectBill, 6, 24, "400.00");
    returned(1, 5, 24, "30.00");
    returned(2, 5, 24, "500.00", 0);  // cancelled
    returned(3, 5, 23, "5.00");
    returned(4, 6, 24, "25.00");   // the bill's payments cover it: not listed all the same
    returned(5, 7, 24, "150.00");  // returns alone cover it: listed with nothing to pay
    // A row reads kind, number/year, total, returned, paid and balance, the newest bill first.
    // Direct 5/24 has 1000.00 - 30.00 - 100.00 = 870.00, as the cancelled 500.00 and 999.00 stay
    // out. Bill 6 is missing because its payment of 400.00 covers it, bill 8 because it was a cash
    // purchase.
    EXPECT_EQ(figures(openBills(Supplier)),
              (QStringList{"PO 5/24 800.00 0.00 50.00 750.00", "Direct 7/24 150.00 150.00 0.00 0.00",
                           "Direct 5/24 1000.00 30.00 100.00 870.00", "Direct 5/23 300.00 5.00 20.00 275.00",
                           "PO 2/23 200.00 0.00 10.00 190.00"}));
    EXPECT_EQ(figures(openBills(Supplier, 1)).at(2), "Direct 5/24 1000.00 30.00 0.00 970.00")
        << "a payment being changed does not count against its own bills";
    // This supplier has just bill 9. The unknown supplier 99 gives an empty list and no error.
    EXPECT_TRUE(openBills(NoLedgerSupplier).size() == 1);
    EXPECT_TRUE(openBills(99).empty());
}

TEST_F(PaymentRecordsTest, CashAndChequeVouchersBalance) {
    TERVIAN_REQUIRE_ENGINE();
    // Ledger 61 really exists, so the third case could post to it. That the credit still goes to
    // 60 shows that the caller's ledger is passed over and not merely missing.
    db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode, OP_Type, OP_Balance, Activeflag) "
              "VALUES (61, 'BANK ACCOUNTS', 2, 'Dr.', 0, 1)");
    bill(DirectBill, 5, 24, "1000.00", "D-5", QDate(2024, 6, 10));
    bill(OrderBill, 3, 23, "800.00", "PO-3", QDate(2024, 1, 20));
    // No case pays this bill. It stays in the payment as a row with 0, which is how the test sees
    // what becomes of unpaid rows.
    bill(DirectBill, 6, 24, "400.00", "D-6", QDate(2024, 6, 1));
    struct Case {
        qint16 mode;
        qint32 bank, fallback;
        const char* credited;
        const char* narration;
    };
    const Case cases[] = {
        {PayMode::Cash, Bank, 0, "8", "Supplier Payment entry : JUNE BILLS Payment entry # %1"},
        {PayMode::Cheque, Bank, 0, "60", "Supplier Payment entry : Cheque/DD 445566 JUNE BILLS Payment entry # %1"},
        // A bank without a ledger of its own: the accounts' bank ledger, whatever the caller names.
        {PayMode::Cheque, NoLedgerBank, 61, "60", "Supplier Payment entry : Cheque/DD 445566 JUNE BILLS Payment entry # %1"},
    };
    // Payment numbers run 1, 2, 3 over the cases, whatever the pay mode.
    qint32 expected = 0;
    for (const Case& c : cases) {
        SupplierPayment p = paying({{"D-5", "10.00"}, {"PO-3", "2.50"}}, c.mode, c.bank);
        p.bankLedger = c.fallback;
        // The save also writes the voucher number into p, so p.vchNo can be used only after this
        // call.
        const qint32 no = Save_NewPayment(p);
        EXPECT_EQ(no, ++expected);
        // The supplier's ledger 70 is debited with 10.00 + 2.50 = 12.50 in a single line, and cash
        // (8) or the bank (60) is credited with the same sum.
        EXPECT_EQ(voucherLines(p.vchNo),
                  (QStringList{"70 Dr. 12.50 0.00", QString("%1 Cr. 0.00 12.50").arg(c.credited)}));
        EXPECT_EQ(narration(p.vchNo), QString(c.narration).arg(no) + " / Payment");
        // PO-3 is the third row of the payment but gets Sno 2: the numbers count the stored lines
        // and leave no gap for the row at 0.
        EXPECT_EQ(lines(no), (QStringList{"1 Direct 5/24 10.00", "2 PO 3/23 2.50"})) << "the row left at 0 is not stored";
        // The cash case hands in a bank too, yet 0 and an empty cheque number are stored.
        const QString bankStored = c.mode == PayMode::Cash ? "0 12.50 ''" : QString("%1 12.50 '445566'").arg(c.bank);
        // The 3 is the number of bills listed in the payment, D-6 with its 0 included, and not the
        // two stored lines.
        EXPECT_EQ(header(no), QString("%1 %2 3 %3 01/07/2024").arg(c.mode).arg(bankStored).arg(p.vchNo));
    }
    // Three payments of 10.00 make the 30.00 paid. D-5 is the newest of the bills and so comes
    // first.
    EXPECT_EQ(figures(openBills(Supplier)).first(), "Direct 5/24 1000.00 0.00 30.00 970.00");
}

TEST_F(PaymentRecordsTest, RefusedPaymentsWriteNothing) {
    TERVIAN_REQUIRE_ENGINE();
    bill(DirectBill, 5, 24, "1000.00", "D-5");
    // Leaves 1000.00 - 100.00 = 900.00 to pay, so the amount 900.01 below is over by the smallest
    // step.
    returned(1, 5, 24, "100.00");
    struct Case {
        const char* amount;
        qint32 supplier;
        qint16 mode;
        qint32 bank;
        const char* told;
    };
    for (const Case& c : {Case{"0", Supplier, PayMode::Cash, 0, "Paid amount should be greater than zero"},
                          Case{"-5", Supplier, PayMode::Cash, 0, "Pay amount should not be less than zero"},
                          Case{"900.01", Supplier, PayMode::Cash, 0, "Invoice D-5 has only 900.00 left to pay now, Please check"},
                          Case{"10", NoLedgerSupplier, PayMode::Cash, 0, "The supplier has no ledger account, Please check"},
                          Case{"10", Supplier, PayMode::Cheque, 0, "Invalid bank details"},
                          // Removed at another counter after they were picked.
                          Case{"10", 99, PayMode::Cash, 0, "Invalid supplier"},
                          Case{"10", Supplier, PayMode::Cheque, 99, "Invalid bank details"}}) {
        SupplierPayment p = paying({{"D-5", c.amount}}, c.mode, c.bank);
        // The lines were built for the supplier who owns D-5, and only the code is replaced. The
        // supplier has to be checked by the save itself and cannot be taken as good because the
        // lines are.
        p.supplierCode = c.supplier;
        try {
            Save_NewPayment(p);
            // Records the failure and goes on, so one payment wrongly saved does not hide the
            // remaining cases. An exception of another type is not caught and fails the test.
            ADD_FAILURE() << "saved: " << c.told;
        } catch (const db::SaveRefused& e) {
            EXPECT_EQ(e.text(), c.told);
        }
    }
    // Used to store a cheque without its number, which the window refuses.
    SupplierPayment blank = paying({{"D-5", "10"}}, PayMode::Cheque, Bank);
    // A number of blanks alone counts as empty.
    blank.chequeNo = QStringLiteral("  ");
    try {
        Save_NewPayment(blank);
        ADD_FAILURE() << "saved a cheque without its number";
    } catch (const db::SaveRefused& e) {
        EXPECT_EQ(e.text(), "Cheque No is Empty");
    }
    // Asked once after all the refusals: a row left behind by one of them would show here. The
    // bill and the return put in above are not part of this count.
    EXPECT_EQ(everything(), 0);
}

TEST_F(PaymentRecordsTest, AChangeRepostsItsVoucherAndADeleteLeavesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    bill(DirectBill, 5, 24, "1000.00", "D-5");
    bill(OrderBill, 3, 24, "800.00", "PO-3");
    SupplierPayment p = paying({{"D-5", "1000.00"}, {"PO-3", "100.00"}});
    const qint32 no = Save_NewPayment(p);
    const qint32 vchNo = p.vchNo;

    std::optional<SupplierPayment> loaded = Load_Payment(no);
    // The test has to stop here if nothing was loaded, because loaded is dereferenced from here
    // on.
    ASSERT_TRUE(loaded);
    EXPECT_EQ(figures(loaded->lines), (QStringList{"Direct 5/24 1000.00 0.00 0.00 1000.00", "PO 3/24 800.00 0.00 0.00 800.00"}))
        << "the lines keep their kind, and their balance leaves the payment's own amounts out";
    // Moves the payment from one bill to the other. The 800.00 is the whole of PO-3 and fits only
    // because the 100.00 this payment already holds on it is not counted against it; otherwise
    // 700.00 would be left.
    loaded->lines[0].amount = rupees("0");
    loaded->lines[1].amount = rupees("800.00");
    loaded->payMode = PayMode::Cheque;
    loaded->bankCode = Bank;
    loaded->chequeNo = "9911";
    // A date handed in with a change must not reach the table: the header below still has
    // 01/07/2024.
    loaded->paymentDate = QDate(2030, 1, 1);
    ASSERT_TRUE(Update_Payment(*loaded));
    // The voucher is rewritten under its old number, so a change neither uses up a number nor
    // leaves a second voucher.
    EXPECT_EQ(loaded->vchNo, vchNo);
    EXPECT_EQ(header(no), QString("3 1 800.00 '9911' 2 %1 01/07/2024").arg(vchNo)) << "the date stays";
    // The line set to 0 is gone and the other moves up from Sno 2 to 1. The header above still
    // says 2, the bills listed.
    EXPECT_EQ(lines(no), QStringList{"1 PO 3/24 800.00"});
    EXPECT_EQ(voucherLines(vchNo), (QStringList{"70 Dr. 800.00 0.00", "60 Cr. 0.00 800.00"}));
    EXPECT_EQ(narration(vchNo), QString("Supplier Payment entry : Cheque/DD 9911 JUNE BILLS Payment entry # %1 / Payment").arg(no));
    EXPECT_EQ(db().scalar("SELECT Amount FROM Acc_Voucher WHERE VchNo = ?", {vchNo}).toString().toDouble(), 800.0);
    // D-5 is fully open again once its line is dropped, and PO-3 is no longer listed because
    // 800.00 covers it.
    EXPECT_EQ(figures(openBills(Supplier)), QStringList{"Direct 5/24 1000.00 0.00 0.00 1000.00"});

    // An unknown number is answered with false and must leave the existing payment alone, which
    // the next line then deletes.
    EXPECT_FALSE(Delete_Payment(no + 1));
    EXPECT_TRUE(Delete_Payment(no));
    EXPECT_EQ(everything(), 0);
    // After the delete, a change of the copy still in hand reports false and does not bring the
    // payment back.
    EXPECT_FALSE(Update_Payment(*loaded));
    EXPECT_FALSE(Load_Payment(no));
}

TEST_F(PaymentRecordsTest, TwoCountersPayingTheLastBalanceAtOnceOneIsTold) {
    TERVIAN_REQUIRE_ENGINE();
    bill(DirectBill, 5, 24, "1000.00", "D-5");
    paidBefore(1, DirectBill, 5, 24, "700.00");
    // Built while 1000.00 - 700.00 = 300.00 is still open, so the amount is right when entered and
    // wrong by the time it is saved. The save has to read the balance again and not rely on the
    // lines it is given.
    SupplierPayment p = paying({{"D-5", "300.00"}});
    {
        // The other counter pays the same 300.00 and holds its locks while this one saves.
        tervian::testing::OtherDesk other(database(), {"Phtr_Paymentmaster", "Phtr_PaymentDetail"}, [](db::Database& desk) {
            desk.exec("INSERT INTO Phtr_Paymentmaster (Companycode, Yearcode, Paymentno, Suppliercode, Paymode, "
                      "TotalAmount, Activeflag, Vchno) VALUES (1, 24, 2, 1, 2, 300, 1, 0)");
            desk.exec("INSERT INTO Phtr_PaymentDetail (Companycode, Yearcode, Paymentno, Sno, Purchaseno, Amountpaid, "
                      "Ptype, RefPurchaseYearCode) VALUES (1, 24, 2, 1, 5, 300, 'Direct', 24)");
        });
        try {
            Save_NewPayment(p);
            ADD_FAILURE() << "the bill was paid twice";
        } catch (const db::SaveRefused& e) {
            // 0.00 shows that the balance was read after the other counter's payment was stored. A
            // read made before it would still have found 300.00 and let the payment through.
            EXPECT_EQ(e.text(), "Invoice D-5 has only 0.00 left to pay now, Please check");
        }
        EXPECT_EQ(other.finish(), "");
    }
    // The earlier payment of 700.00 and the other counter's 300.00; neither was stored through
    // Save_NewPayment, so there is no voucher at all.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Paymentmaster"), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher"), 0);
    EXPECT_TRUE(openBills(Supplier).empty());
}

TEST_F(PaymentRecordsTest, AFailureAtTheSecondLineLeavesNoPaymentVoucherOrNumber) {
    TERVIAN_REQUIRE_ENGINE();
    bill(DirectBill, 5, 24, "1000.00", "D-5", QDate(2024, 6, 10));
    bill(DirectBill, 6, 24, "400.00", "D-6", QDate(2024, 6, 1));
    // The first line is let through and the second refused, so the save breaks off in the middle
    // of its writes. Refusing the first line would leave the undoing of a stored line untested.
    tervian::testing::refuseWrites(db(), "INSERT", "Phtr_PaymentDetail", "NEW.Sno = 2");
    SupplierPayment p = paying({{"D-5", "10.00"}, {"D-6", "20.00"}});
    // The error comes from the database and is not one of the save's own refusals, so its type is
    // left open.
    EXPECT_ANY_THROW(Save_NewPayment(p));
    EXPECT_EQ(everything(), 0);
    tervian::testing::allowWrites(db(), "INSERT", "Phtr_PaymentDetail");
    // The same object is saved again after the failure, and both the payment and the voucher get
    // number 1, as if the first try had never been made.
    EXPECT_EQ(Save_NewPayment(p), 1) << "no number was used up";
    EXPECT_EQ(p.vchNo, 1);
}

}  // namespace

namespace {

// Used to read the bill's returns without waiting for a return being saved, so the bill
// was paid above what the return left of it.
TEST_F(PaymentRecordsTest, APaymentWaitsForAReturnBeingSavedAndReadsIt) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    bill(DirectBill, 5, 24, "1000.00", "D-5");
    // Taken while the bill shows no returns, so the full 1000.00 is entered. Once the return is
    // stored 1000.00 - 63.00 = 937.00 is left, and that figure in the message shows that the save
    // read the return.
    SupplierPayment p = paying({{"D-5", "1000.00"}});
    {
        // The other counter returns goods worth 63.00 against the bill, holding the return's locks.
        tervian::testing::OtherDesk other(
            database(), {"Phtr_PurchaseMaster", "Phtr_PurchaseReturnMaster", "Phtr_PurchaseReturnDetail"},
            [](db::Database& desk) {
                desk.exec("INSERT INTO Phtr_PurchaseReturnMaster (Companycode, Yearcode, Returnno, Purchaseno, "
                          "RefPurchaseYearCode, Suppliercode, Returnvalue, Ptype, Activeflag) VALUES (1, 24, 1, 5, 24, "
                          "1, 63, 'Direct', 1)");
            });
        try {
            Save_NewPayment(p);
            ADD_FAILURE() << "the bill was paid above what the return left";
        } catch (const db::SaveRefused& e) {
            EXPECT_EQ(e.text(), "Invoice D-5 has only 937.00 left to pay now, Please check");
        }
        EXPECT_EQ(other.finish(), "");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_Paymentmaster"), 0);
    // The return itself is stored and the bill stays open with the 937.00 that the message named.
    EXPECT_EQ(figures(openBills(Supplier)), QStringList{"Direct 5/24 1000.00 63.00 0.00 937.00"});
}

// Used to add the lines' amounts unchecked, beyond what a total may hold.
TEST_F(PaymentRecordsTest, APaymentWhoseTotalIsBeyondMoneyIsRefused) {
    TERVIAN_REQUIRE_ENGINE();
    bill(DirectBill, 5, 24, "9000000000000.00", "D-5");
    bill(DirectBill, 6, 24, "9000000000000.00", "D-6");
    // Both amounts equal the balance of their bill, so the check against the balances passes them.
    // Only their sum of 18000000000000.00 is too large, and the refusal has to come from the
    // adding.
    SupplierPayment p = paying({{"D-5", "9000000000000.00"}, {"D-6", "9000000000000.00"}});
    try {
        Save_NewPayment(p);
        ADD_FAILURE() << "a total beyond Money was saved";
    } catch (const db::SaveRefused& e) {
        EXPECT_EQ(e.text(), db::Money::totalTooLargeMessage());
    }
    EXPECT_EQ(everything(), 0);
}

}  // namespace
