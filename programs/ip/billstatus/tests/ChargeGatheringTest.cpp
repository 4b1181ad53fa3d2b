// The gathering of an admission's bill: bed days of each bed period and the lines of
// the receipts, service bills, pharmacy sales and laboratory invoices.
#include "programs/ip/charges/tests/AccountsFixture.h"

#include "programs/ip/billstatus/ChargeGathering.h"
#include "programs/ip/charges/ChargeRecords.h"
#include "programs/ip/receipts/ReceiptRecords.h"
#include "platform/db/SaveOutcome.h"
#include "testing/TestMain.h"

#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::ip;
using ip::testing::rupees;
using db::Money;

namespace {

TEST(BedDays, HoursPassedMakeWholeAndHalfDays) {
    // 10/03/2024 09:00 to 12/03/2024 20:30: the boundaries passed are 59 hours.
    EXPECT_EQ(hoursPassed(QDateTime({2024, 3, 10}, {9, 0}), QDateTime({2024, 3, 12}, {20, 30})), 59);
    EXPECT_EQ(hoursPassed(QDateTime({2024, 3, 10}, {9, 59}), QDateTime({2024, 3, 10}, {10, 1})), 1);
    const std::pair<qint64, const char*> cases[] = {{0, "0.00"},  {1, "0.00"},  {2, "0.50"},  {12, "0.50"},
                                                    {13, "1.00"}, {24, "1.00"}, {25, "1.00"}, {26, "1.50"},
                                                    {36, "1.50"}, {37, "2.00"}, {38, "2.00"}, {59, "2.50"}};
    for (const auto& [hours, days] : cases)
        EXPECT_EQ(bedDays(hours).toString(), days) << hours << " hours";
}

TEST(BedDays, GridRowsAndTotals) {
    EXPECT_EQ(gridRowsFor(0), 15);
    EXPECT_EQ(gridRowsFor(13), 15);
    EXPECT_EQ(gridRowsFor(15), 17);
    FinalBillLine charges, advance;
    charges.amountDue = rupees("3250.50");
    advance.amountReceived = rupees("5000");
    const BillTotals totals = billTotals({charges, advance});
    EXPECT_EQ(totals.billed.toString(), "3250.50");
    EXPECT_EQ(totals.received.toString(), "5000.00");
    EXPECT_EQ(totals.balance.toString(), "-1749.50");

    // Sums beyond the range are refused with the total's message, never wrapped, and told
    // in words (they used to reach the user as a fault of the program).
    FinalBillLine largest;
    largest.amountDue = Money::fromPaise(Money::MaxPaise);
    largest.amountReceived = Money::fromPaise(Money::MaxPaise);
    EXPECT_EQ(billTotals({largest}).balance.toString(), "0.00");
    for (const std::vector<FinalBillLine>& lines : {std::vector{largest, largest}, std::vector{largest, charges}}) {
        try {
            billTotals(lines);
            ADD_FAILURE() << "a total beyond the range was accepted";
        } catch (const db::SaveRefused& refused) {
            EXPECT_EQ(refused.text(), Money::totalTooLargeMessage());
        }
    }
    FinalBillLine owed, refunded;
    owed.amountDue = Money::fromPaise(Money::MaxPaise);
    refunded.amountReceived = Money::fromPaise(-Money::MaxPaise);
    EXPECT_THROW(billTotals({owed, refunded}), db::SaveRefused);  // both sums within, the balance beyond
}

class ChargeGatheringTest : public ip::testing::AccountsTest {
protected:
    static QStringList shown(const std::vector<FinalBillLine>& lines) {
        QStringList out;
        for (const FinalBillLine& l : lines)
            out << QString("%1|%2|%3|%4|%5")
                       .arg(l.dateText(), l.description, l.amountDue.toString(), l.amountReceived.toString())
                       .arg(l.kind);
        return out;
    }
};

TEST_F(ChargeGatheringTest, BedPeriodsEndAtTheTransferAndTheOpenOneAtNow) {
    TERVIAN_REQUIRE_ENGINE();
    TransferEntry move;
    move.ipNo = ipNo;
    move.patientCode = 21;
    move.newBed = 2;
    move.movedAt = QDateTime({2024, 6, 7}, {22, 15});
    move.entryDate = QDate(2024, 6, 7);
    StayRecords::transfer(move);
    const QDateTime now({2024, 6, 8}, {9, 50});
    EXPECT_EQ(shown(bedChargeLines(ipNo, now)),
              (QStringList{
                  "07/06/2024 22:15|GENERAL / G1 From : 05/06/2024 10:30 To: 07/06/2024 22:15|0.00|0.00|-1",
                  "07/06/2024 22:15|Bed Charges 500/day : x 2.5 Days|1250.00|0.00|-1",
                  "07/06/2024 22:15|Dr. Charge 100/day : x 2.5 Days|250.00|0.00|-1",
                  "07/06/2024 22:15|Nursing Charge 50/day : x 2.5 Days|125.00|0.00|-1",
                  "07/06/2024 22:15|Service_Charge 25.5/day : x 2.5 Days|63.75|0.00|-1",
                  "07/06/2024 22:15|Amenities Charge 0/day : x 2.5 Days|0.00|0.00|-1",
                  "08/06/2024 09:50|GENERAL / G2 From : 07/06/2024 22:15 To: 08/06/2024 09:50|0.00|0.00|-1",
                  "08/06/2024 09:50|Bed Charges 300/day : x 0.5 Days|150.00|0.00|-1",
                  "08/06/2024 09:50|Dr. Charge 100/day : x 0.5 Days|50.00|0.00|-1",
                  "08/06/2024 09:50|Nursing Charge 50/day : x 0.5 Days|25.00|0.00|-1",
                  "08/06/2024 09:50|Service_Charge 0/day : x 0.5 Days|0.00|0.00|-1",
                  "08/06/2024 09:50|Amenities Charge 0/day : x 0.5 Days|0.00|0.00|-1",
              }));
    // One hour later the open period has not passed another boundary of note.
    EXPECT_EQ(bedChargeLines(ipNo, now.addSecs(3600))[7].amountDue.toString(), "150.00");
}

TEST_F(ChargeGatheringTest, TheDocumentsOfTheStayInTheirSections) {
    TERVIAN_REQUIRE_ENGINE();
    IPReceipt advance;
    advance.receiptDate = QDate(2024, 6, 6);
    advance.patientCode = 21;
    advance.amount = rupees("5000");
    advance.ipNo = ipNo;
    Save_NewIPReceipt(advance);
    IPCharge bill;
    bill.billDate = QDate(2024, 6, 7);
    bill.patientCode = 21;
    bill.ipNo = ipNo;
    IPChargeLine a, b;
    a.chargesCode = 1;
    a.noOfTimes = rupees("30");  // at the master's 100
    a.lineAmount = rupees("3000");
    b.chargesCode = 3;
    b.lineAmount = rupees("250.50");
    bill.lines = {a, b};
    Save_NewIPCharge(bill);
    // Sale 7 of this year with two returns; a return against sale 7 of another year
    // is not this sale's.
    db().exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, IPno, NetAmt, AmountReceived, "
              "DueReceived, Active, Billdate) VALUES (1, 2024, 7, 'IP', ?, 1000, 100, 50, 1, ?), "
              "(1, 2023, 7, 'IP', 'other', 900, 0, 0, 1, ?), (1, 2024, 8, 'IP', ?, 40, 0, NULL, 0, ?)",
              {ipNo, QDateTime({2024, 6, 7}, {11, 5}), QDateTime({2023, 6, 7}, {11, 5}), ipNo,
               QDateTime({2024, 6, 7}, {12, 0})});
    db().exec("INSERT INTO Phtr_SalesReturnMaster (Companycode, Yearcode, Returnno, Salescode, SalesRefYearCode, "
              "Returnvalue) VALUES (1, 2024, 1, 7, 2024, 200), (1, 2024, 2, 7, 2024, 300), (1, 2024, 3, 7, 2023, 400)");
    // Invoice 1 paid at once; invoice 2 owed 300, collected later.
    db().exec("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, InvoiceDate, Patienttype, Ipno, Netamount, "
              "Rcvdamount, DueAmount, duepayment, Activeflag) VALUES "
              "(1, 2024, 1, ?, 'IP', ?, 600, 600, 0, 0, 1), (1, 2024, 2, ?, 'IP', ?, 800, 500, 300, 300, 1)",
              {QDate(2024, 6, 6), ipNo, QDate(2024, 6, 7), ipNo});

    const std::vector<FinalBillLine> lines = gatherStay(ipNo, false, GatheringHost::BillStatus);
    EXPECT_EQ(shown(lines), (QStringList{
                                "06/06/2024|Amount Received, Ref. Receipt no. : 1|0.00|5000.00|-1",
                                "07/06/2024|Bill amount, Refer Charges Bill no. : 1|3250.50|0.00|-2",
                                "07/06/2024 11:05|Pharmacy : Details refer Bill no.: 7|500.00|150.00|-2",
                                "07/06/2024|Lab : Details refer Invoice no.: 2|800.00|800.00|-2",
                            }));
    EXPECT_EQ(transactionLines(ipNo, GatheringHost::FinalBill)[1].description,
              "Service Charges, Details refer Bill no.: 1");
    const BillTotals totals = billTotals(lines);
    EXPECT_EQ(totals.billed.toString(), "4550.50");
    EXPECT_EQ(totals.received.toString(), "5950.00");
    // "Auto" adds the six lines of the bed in use before everything else.
    const std::vector<FinalBillLine> automatic =
        gatherStay(ipNo, true, GatheringHost::BillStatus, QDateTime({2024, 6, 6}, {10, 30}));
    ASSERT_EQ(automatic.size(), 10u);
    EXPECT_EQ(automatic[1].description, "Bed Charges 500/day : x 1 Days");
}

// A pharmacy bill of the stay returned before the final bill: a discounted one (100.00
// less 10 %, net 90.00) and a rounded one (99.60 made 100.00), paid through the stay or
// not, returned in part and in whole, each return stored as the pharmacy stores it (its
// value at the lines' price, and what it paid back to the stay's ledger). The bill line
// received all that was paid and is due what stays paid with what the pharmacy bill still
// owes, never below it: its balance is what the stay's ledger holds of the sale and its
// return, what was paid back being owed to the patient.
TEST_F(ChargeGatheringTest, APharmacyBillReturnedBeforeTheFinalBillAgreesWithTheStaysLedger) {
    TERVIAN_REQUIRE_ENGINE();
    const struct {
        const char* name;
        const char* net;
        const char* paid;     // on the stay's ledger at the sale
        const char* value;    // the return's value
        const char* refund;   // paid back to the stay's ledger
        const char* due;
        const char* received;
    } cases[] = {
        {"discounted, paid, half back", "90", "90", "50", "50", "40.00", "90.00"},
        {"discounted, paid, all back", "90", "90", "100", "90", "0.00", "90.00"},
        {"discounted, half paid, all back", "90", "60", "100", "60", "0.00", "60.00"},
        {"discounted, unpaid, half back", "90", "0", "50", "0", "40.00", "0.00"},
        {"discounted, unpaid, all back", "90", "0", "100", "0", "0.00", "0.00"},
        {"rounded, paid, part back", "100", "100", "49.80", "49.80", "50.20", "100.00"},
        {"rounded, paid, all back", "100", "100", "99.60", "99.60", "0.40", "100.00"},
        {"rounded, unpaid, all back", "100", "0", "99.60", "0", "0.40", "0.00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db().exec("DELETE FROM Phtr_SalesReturnMaster");
        db().exec("DELETE FROM Phtr_Sales");
        db().exec("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, IPno, NetAmt, AmountReceived, "
                  "DueReceived, Active, Billdate) VALUES (1, 2024, 7, 'IP', ?, ?, ?, 0, 1, ?)",
                  {ipNo, c.net, c.paid, QDateTime({2024, 6, 7}, {11, 5})});
        db().exec("INSERT INTO Phtr_SalesReturnMaster (Companycode, Yearcode, Returnno, Salescode, SalesRefYearCode, "
                  "Returnvalue, Refundvalue) VALUES (1, 2024, 1, 7, 2024, ?, ?)",
                  {c.value, c.refund});
        const std::vector<FinalBillLine> lines = transactionLines(ipNo, GatheringHost::FinalBill);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].amountDue.toString(), c.due);
        EXPECT_EQ(lines[0].amountReceived.toString(), c.received);
        // The stay's ledger holds the net less what was paid and what the return took off
        // the bill: its value, within the net.
        const db::Money taken = std::min(rupees(c.value), rupees(c.net));
        EXPECT_EQ(lines[0].amountDue - lines[0].amountReceived, rupees(c.net) - rupees(c.paid) - taken)
            << "what the stay's ledger holds";
    }
}

}  // namespace
