// Purchases against an order: what a line may still receive, the receipts on their own
// order lines, the order closed and opened again, the voucher kept in its year, and what a
// failure or another counter at the same moment leaves.
#include "programs/pharmacy/purchases/POPurchaseRecords.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/purchases/tests/POPurchaseFixture.h"

#include "testing/OtherDesk.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::pharma;
using pharma::testing::rupees;
using db::Money;

namespace {

class POPurchaseRecordsTest : public pharma::testing::POPurchaseTest {
protected:
    // The sum is in single units, not packs, so 3 packs of packing 10 read as 30. It runs over all
    // stock rows of the batch whatever the drug, so a batch asked for here has to belong to one
    // drug within its test.
    int units(const QString& batch) {
        return count("SELECT SUM(Qty) FROM Phtr_Stock WHERE Batch = ?", {batch});
    }
    // One number for five tables: the same count before and after means no net rows were added or
    // removed. It does not see an UPDATE, nor the order's own tables, which is why the tests
    // compare order() beside it.
    int written() {
        return count("SELECT COUNT(*) FROM Phtr_POPurchaseMaster") + count("SELECT COUNT(*) FROM Phtr_POPurchaseDetail") +
               count("SELECT COUNT(*) FROM Acc_Voucher") + count("SELECT COUNT(*) FROM Acc_Voucherdtl") +
               count("SELECT COUNT(*) FROM Phtr_Stock");
    }
};

TEST_F(POPurchaseRecordsTest, ALineMayReceiveWhatItsOrderLineHasLeft) {
    TERVIAN_REQUIRE_ENGINE();
    // A stored purchase received 4 on line 1: 6 are left there.
    POPurchase first = purchase({line(1, Paracetamol, "A1", 4)});
    Save_NewPOPurchase(first);
    const POPurchase shown = *Load_POPurchase(first.purchaseNo, 1, 24);

    struct Case {
        const char* name;
        bool stored;  // the stored purchase shown for its change, else a new one
        // Replaces the lines of the purchase on the form, so that the form can differ from what is
        // stored.
        std::vector<PurchaseLine> grid;
        qint32 orderLineNo;
        // Index in the grid of the line being typed again, whose packs must not count against
        // itself; -1 when the line is new.
        int exceptLine;
        qint64 bound;
    };
    // The bound is the ordered quantity, less what is received, plus what the shown purchase
    // itself had stored, less the other grid lines of that order line. New lines of 3 and 2 with
    // the first reopened: 10 - 4 - 2 = 4. The stored line taken out: 10 - 4 + 4 = 10. The stored
    // line kept with a new one beside it: 10 - 4 + 4 - 4 = 6.
    for (const Case& c : {
             Case{"a new line on an empty grid", false, {}, 1, -1, 6},
             Case{"a new line beside one of its order line", false, {line(1, Paracetamol, "X", 2)}, 1, -1, 4},
             Case{"two grid lines of one order line, the first reopened", false,
                  {line(1, Paracetamol, "X", 3), line(1, Paracetamol, "Y", 2)}, 1, 0, 4},
             Case{"another order line is its own", false, {line(1, Paracetamol, "X", 6)}, 2, -1, 5},
             Case{"the stored line reopened gets its own packs back", true, shown.lines, 1, 0, 10},
             Case{"a new line beside the stored one", true, shown.lines, 1, -1, 6},
             Case{"the stored line taken out of the grid", true, {}, 1, -1, 10},
         }) {
        // The stored purchase is taken whole and its grid swapped afterwards. With an empty grid
        // its 4 packs must still come back, so they cannot be counted from the lines on the form.
        POPurchase onForm = c.stored ? shown : purchase({});
        onForm.lines = c.grid;
        EXPECT_EQ(receivableQty(onForm, c.orderLineNo, c.exceptLine), c.bound) << c.name;
    }

    // The save holds to the same bound under the order's lock.
    POPurchase over = purchase({line(1, Paracetamol, "B1", 4), line(1, Paracetamol, "B2", 3)});
    try {
        Save_NewPOPurchase(over);
        FAIL() << "saved 7 on a line with 6 left";
    } catch (const db::SaveRefused& e) {
        // Neither line breaks the bound alone, 4 and 3 against 6, but their sum of 7 does. The
        // figure told is what the order line had left before this purchase, not the 2 left beside
        // the first line.
        EXPECT_EQ(e.text(), "Received Qty should be with in Order Qty, Quantity left = 6");
    }
    POPurchase changed = shown;
    changed.lines = {line(1, Paracetamol, "A1", 10)};
    ASSERT_TRUE(Update_POPurchase(changed)) << "its own 4 come back to the change";
    EXPECT_EQ(order(), "10 0 0 pending 1");
}

TEST_F(POPurchaseRecordsTest, AReceiptRaisesOnlyItsOwnOrderLine) {
    TERVIAN_REQUIRE_ENGINE();
    // 2 packs and 1 free of packing 10 on line 2: 2 received there, 30 units in stock.
    POPurchase p = purchase({line(2, Paracetamol, "P2", 2, 1)});
    // Charges of 1.00 and rounding of -1.40 come to -0.40 together, which puts their voucher line
    // on the credit side. The supplier is then owed 42.00 - 0.40 = 41.60.
    p.otherCharges = rupees("1");
    p.roundedOff = rupees("-1.40");
    EXPECT_EQ(Save_NewPOPurchase(p), 1);
    // The free pack enters stock but does not count against the order: 2 packs received here, 3
    // packs of 10 in the units below.
    EXPECT_EQ(order(), "0 2 0 pending 1");
    EXPECT_EQ(units("P2"), 30);
    EXPECT_EQ(count("SELECT OrderLineno FROM Phtr_POPurchaseDetail WHERE POPurchaseno = 1"), 2);
    EXPECT_EQ(db().scalar("SELECT Narration FROM Acc_Voucher WHERE VchNo = ?", {p.vchNo}).toString(),
              "Purchase thru order, Purchase number : 1");
    // Gross 42.00 with its VAT payable 2.76; charges and rounding below 0 are credited, so
    // that it balances.
    EXPECT_EQ(voucherLines(p.vchNo), (QStringList{"33 Dr. 39.24 0.00", "55 Dr. 2.76 0.00", "25 Cr. 0.00 0.40",
                                                  QString("%1 Cr. 0.00 41.60").arg(SupplierLedger)}));

    // A line on an order line of another drug, or on none, or the order's goods from
    // another supplier, are refused with nothing written.
    db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername, Ledgercode) VALUES (2, 'NEW AGENCY', ?)",
              {SupplierLedger});
    // Taken after the stored purchase and before the refusals, so one comparison at the end covers
    // the refused saves and the refused change together.
    const int before = written();
    struct Case {
        PurchaseLine line;
        // Supplier 2 exists and has a ledger, so what is wrong with it is that the order was
        // placed with another supplier.
        qint32 supplier;
        const char* text;
    };
    for (const Case& c : {Case{line(3, Paracetamol, "W", 1), 1, "Invalid drug name"},
                          Case{line(0, Paracetamol, "W", 1), 1, "Drug not found"},
                          Case{line(9, Paracetamol, "W", 1), 1, "Drug not found"},
                          Case{line(1, Paracetamol, "W", 1), 2, "Invalid supplier"}}) {
        POPurchase refused = purchase({c.line});
        refused.supplierCode = c.supplier;
        try {
            Save_NewPOPurchase(refused);
            // ADD_FAILURE lets the loop go on to the remaining cases, where FAIL would leave the
            // test.
            ADD_FAILURE() << "saved: " << c.text;
        } catch (const db::SaveRefused& e) {
            EXPECT_EQ(e.text(), c.text);
        }
    }
    // A change is held to the order's supplier just as the first save is.
    POPurchase moved = *Load_POPurchase(p.purchaseNo, 1, 24);
    moved.supplierCode = 2;
    EXPECT_THROW(Update_POPurchase(moved), db::SaveRefused);
    EXPECT_EQ(written(), before);
    EXPECT_EQ(order(), "0 2 0 pending 1");
}

TEST_F(POPurchaseRecordsTest, TheLastReceiptClosesTheOrderAndItsDeleteOpensIt) {
    TERVIAN_REQUIRE_ENGINE();
    POPurchase p = purchase({line(1, Paracetamol, "C1", 10), line(2, Paracetamol, "C1", 5), line(3, Cough, "S", 8, 0, 0)},
                            "Cash");
    Save_NewPOPurchase(p);
    // All three lines are full, and the save that filled the last of them also turned the pending
    // flag to 0.
    EXPECT_EQ(order(), "10 5 8 pending 0");
    EXPECT_TRUE(openOrderLines(purchase({})).empty());
    // The stored purchase itself may still receive on the lines it received on.
    EXPECT_EQ(openOrderLines(*Load_POPurchase(p.purchaseNo, 1, 24)).size(), 3u);

    // A change that gives back 3 packs opens the order again, with that line open only.
    POPurchase shown = *Load_POPurchase(p.purchaseNo, 1, 24);
    shown.lines[0].receivedQty = 7;
    ASSERT_TRUE(Update_POPurchase(shown));
    EXPECT_EQ(order(), "7 5 8 pending 1");
    const std::vector<OpenOrderLine> open = openOrderLines(purchase({}));
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].lineNo, 1);
    EXPECT_EQ(open[0].balance(), 3);
    // Both paracetamol lines went into batch C1: 7 + 5 packs of 10 are 120 units, down from 150.
    EXPECT_EQ(units("C1"), 120);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher"), 1);

    // The delete keeps header and lines, takes the receipts, the voucher and the units out.
    ASSERT_TRUE(Delete_POPurchase(p.purchaseNo, 1, 24));
    EXPECT_EQ(order(), "0 0 0 pending 1");
    EXPECT_EQ(units("C1"), 0);
    EXPECT_EQ(units("S"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher") + count("SELECT COUNT(*) FROM Acc_Voucherdtl"), 0);
    const POPurchase deleted = *Load_POPurchase(p.purchaseNo, 1, 24);
    EXPECT_FALSE(deleted.active);
    EXPECT_EQ(deleted.vchNo, 0);
    EXPECT_EQ(deleted.lines.size(), 3u);
    // The second delete returns false instead of throwing. If it took the receipts out again the
    // order would fall below zero, which the order() check after the refused change would show.
    EXPECT_FALSE(Delete_POPurchase(p.purchaseNo, 1, 24)) << "a deleted purchase is not deleted twice";
    POPurchase again = deleted;
    EXPECT_FALSE(Update_POPurchase(again)) << "nor changed";
    EXPECT_EQ(order(), "0 0 0 pending 1");

    POPurchase next = purchase({line(1, Paracetamol, "C2", 1)});
    EXPECT_EQ(Save_NewPOPurchase(next), 2) << "the deleted purchase keeps its number";
}

TEST_F(POPurchaseRecordsTest, TwoCountersReceivingTheLastPacksAtOnceOneWins) {
    TERVIAN_REQUIRE_ENGINE();
    POPurchase mine = purchase({line(3, Cough, "L", 8, 0, 1)});
    {
        // The other counter receives the same 8 packs and holds the order's locks.
        tervian::testing::OtherDesk other(
            database(), {"Phtr_POPurchaseMaster", "Phtr_POPurchaseDetail", "Phtr_PurchaseOrder",
                         "Phtr_PurchaseOrderDtl"},
            [](db::Database& desk) {
                // The other desk raises the receipt without storing a purchase or touching the
                // pending flag. Rows counted at the end could therefore come only from this
                // counter's save.
                desk.exec("UPDATE Phtr_PurchaseOrderDtl SET ReceivedQty = ReceivedQty + 8 WHERE Orderno = ? AND OrderLineno = 3",
                          {Order});
            });
        try {
            // The bound has to be worked out from the receipt as the other desk leaves it. A
            // quantity read before that would still show 8 packs left and let both receive them.
            Save_NewPOPurchase(mine);
            FAIL() << "both counters received the last packs";
        } catch (const db::SaveRefused& e) {
            EXPECT_EQ(e.text(), "Received Qty should be with in Order Qty, Quantity left = 0");
        }
        EXPECT_EQ(other.finish(), "");
    }
    EXPECT_EQ(order(), "0 0 8 pending 1");
    EXPECT_EQ(written(), 0);
}

TEST_F(POPurchaseRecordsTest, LastYearsPurchaseIsChangedInItsOwnYear) {
    TERVIAN_REQUIRE_ENGINE();
    // The purchase is saved under year 23 and the login then put to 24, so the change below runs
    // in a year that is not the purchase's own.
    runtime::loginContext().YearCode = 23;
    POPurchase p = purchase({line(1, Paracetamol, "Y1", 2)});
    Save_NewPOPurchase(p);
    runtime::loginContext().YearCode = 24;

    POPurchase shown = *Load_POPurchase(p.purchaseNo, 1, 23);
    EXPECT_EQ(shown.orderYearCode, OrderYear);
    shown.lines[0].receivedQty = 3;
    ASSERT_TRUE(Update_POPurchase(shown));
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucherdtl WHERE Yearcode = 24"), 0);
    // Goods, VAT and supplier make three lines; without charges or rounding there is no fourth.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucherdtl WHERE Yearcode = 23 AND Vchno = ?", {p.vchNo}), 3);
    // The amount is compared with the changed purchase of 3 packs, so the voucher must have been
    // brought up to date and not merely left in its year.
    EXPECT_EQ(Money::fromVariant(db().scalar("SELECT Amount FROM Acc_Voucher WHERE VchNo = ? AND Yearcode = 23",
                                             {p.vchNo})),
              voucherAmountOf(shown));
    EXPECT_EQ(order(), "3 0 0 pending 1") << "the order of its own year";
}

TEST_F(POPurchaseRecordsTest, AFailureAfterTheReceiptLeavesNothing) {
    TERVIAN_REQUIRE_ENGINE();
    POPurchase p = purchase({line(1, Paracetamol, "F1", 4)});
    Save_NewPOPurchase(p);
    // Both snapshots are needed, as the row count would not notice a receipt left behind on an
    // order line.
    const int before = written();
    const QString receipts = order();

    // The stock of a new batch is written last, after the receipts.
    tervian::testing::refuseWrites(db(), "INSERT", "Phtr_Stock");
    // Batch NEW has no stock row yet, so saving it needs the very INSERT that is refused.
    POPurchase another = purchase({line(2, Paracetamol, "NEW", 5)});
    // Any exception will do: this is a failing database write, not a refusal worded for the user.
    EXPECT_ANY_THROW(Save_NewPOPurchase(another));
    POPurchase shown = *Load_POPurchase(p.purchaseNo, 1, 24);
    // The added line is what brings a new batch into the change; the stored line's batch F1
    // already has its stock row.
    shown.lines.push_back(line(3, Cough, "NEW", 8));
    EXPECT_ANY_THROW(Update_POPurchase(shown));
    EXPECT_EQ(written(), before);
    EXPECT_EQ(order(), receipts);
    EXPECT_EQ(units("F1"), 40);
    EXPECT_EQ(Load_POPurchase(p.purchaseNo, 1, 24)->lines.size(), 1u);

    tervian::testing::allowWrites(db(), "INSERT", "Phtr_Stock");
    EXPECT_EQ(Save_NewPOPurchase(another), 2) << "no number was used up";
    EXPECT_EQ(order(), "4 5 0 pending 1");
}

}  // namespace

namespace {

// Used to accept the change and removal of a bill paid 50, leaving the payment on nothing.
TEST_F(POPurchaseRecordsTest, APaidPurchaseIsNeitherLoweredBelowItsPaymentsNorRemoved) {
    TERVIAN_REQUIRE_ENGINE();
    POPurchase p = purchase({line(1, Paracetamol, "D1", 10)});
    Save_NewPOPurchase(p);
    db().exec("INSERT INTO Phtr_Paymentmaster (Companycode, Yearcode, Paymentno, Suppliercode, Paymode, TotalAmount, "
              "Activeflag, Vchno) VALUES (1, 24, 1, 1, 2, 50, 1, 0)");
    // The payment is tied to this bill by its number together with the kind 'PO' and the bill's
    // year. The number alone would not tell it from a direct purchase, which is kept in a table of
    // its own.
    db().exec("INSERT INTO Phtr_PaymentDetail (Companycode, Yearcode, Paymentno, Sno, Purchaseno, Amountpaid, Ptype, "
              "RefPurchaseYearCode) VALUES (1, 24, 1, 1, ?, 50, 'PO', 24)",
              {p.purchaseNo});
    const QString refusal = PurchaseTexts::paidOn(rupees("50"));
    const int before = written();
    POPurchase lower = *Load_POPurchase(p.purchaseNo, 1, 24);
    // One pack comes to less than the 50 already paid, whereas the change to Cash below leaves the
    // quantities alone and is refused all the same.
    lower.lines[0].receivedQty = 1;
    POPurchase cash = *Load_POPurchase(p.purchaseNo, 1, 24);
    cash.paymentType = "Cash";
    for (POPurchase* changed : {&lower, &cash}) {
        try {
            Update_POPurchase(*changed);
            ADD_FAILURE() << "a paid bill was changed";
        } catch (const db::SaveRefused& e) {
            EXPECT_EQ(e.text(), refusal);
        }
    }
    try {
        Delete_POPurchase(p.purchaseNo, 1, 24);
        ADD_FAILURE() << "a paid bill was removed";
    } catch (const db::SaveRefused& e) {
        EXPECT_EQ(e.text(), refusal);
    }
    EXPECT_EQ(written(), before);
    EXPECT_EQ(order(), "10 0 0 pending 1");
    EXPECT_TRUE(Load_POPurchase(p.purchaseNo, 1, 24)->active);
}

// Used to check the invoice number in the window only, so two counters stored one invoice twice.
TEST_F(POPurchaseRecordsTest, OfTwoCountersEnteringOneInvoiceOneSavesIt) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    POPurchase mine = purchase({line(1, Paracetamol, "I1", 1)});
    mine.invoiceNo = "SAME-1";
    {
        tervian::testing::OtherDesk other(
            database(), {"Phtr_POPurchaseMaster", "Phtr_POPurchaseDetail"}, [](db::Database& desk) {
                // The other desk stores the invoice in lower case: same-1 and SAME-1 from one
                // supplier have to count as the same invoice.
                desk.exec("INSERT INTO Phtr_POPurchaseMaster (Companycode, Yearcode, POPurchaseno, Orderno, "
                          "OrderCompanycode, OrderYearcode, Invoiceno, Suppliercode, Netamount, Paystatus, Activeflag) "
                          "VALUES (1, 24, 1, ?, 1, 24, 'same-1', 1, 10, 1, 1)",
                          {Order});
            });
        try {
            Save_NewPOPurchase(mine);
            ADD_FAILURE() << "both counters stored invoice SAME-1";
        } catch (const db::SaveRefused& e) {
            EXPECT_EQ(e.text(), "Invoice no Already in Exists");
        }
        EXPECT_EQ(other.finish(), "");
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_POPurchaseMaster"), 1);
    // A change keeps its own invoice number.
    POPurchase own = purchase({line(1, Paracetamol, "I2", 1)});
    own.invoiceNo = "OWN-1";
    Save_NewPOPurchase(own);
    // The invoice number is already in the table here, but on this very purchase, so the duplicate
    // check must leave the purchase's own row out.
    POPurchase again = *Load_POPurchase(own.purchaseNo, 1, 24);
    EXPECT_TRUE(Update_POPurchase(again));
}

}  // namespace
