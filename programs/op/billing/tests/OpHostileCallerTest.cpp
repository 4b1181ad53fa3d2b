// Each out-patient save called as a hostile caller would: from a valid call, one field
// the database already holds is changed; the save stores the database's fact or refuses
// in words, and the bills' books hold after every call.
#include "programs/op/billing/OPBillRecords.h"
#include "programs/op/billing/OPDueRecords.h"
#include "programs/op/billing/tests/BillingFixture.h"
#include "shared/billing/BillAmounts.h"
#include "shared/billing/tests/HostileCalls.h"
#include "testing/TestMain.h"

#include <functional>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::op;
using db::Money;

namespace {

Money rupees(const char* text) { return Money::fromString(text); }

// Runs a call that must be refused in the words given; the refusal goes on to the table.
void refusedAs(const QString& words, const std::function<void()>& call, const QString& field = OPBillFields::Lines) {
    // The checks are EXPECT, so a wrong text and a wrong field are both reported and the refusal
    // is still rethrown. A call that returns without a refusal passes through here silently, so
    // the caller has to notice that itself, by EXPECT_THROW or by a stored check that adds a
    // failure.
    try {
        call();
    } catch (const db::SaveRefused& refused) {
        EXPECT_EQ(refused.text(), words);
        EXPECT_EQ(refused.field(), field);
        throw;
    }
}

// One text serves three mismatches with the charges master, in rate, type and minimum, for new and
// changed bills alike. It is compared whole, so a change of wording in the save has to be made
// here too.
const QString ConsultationChanged = QStringLiteral("CONSULTATION changed meanwhile: pick it again");

// The bank ledger of the accounts, for card and cheque payments.
void addBankLedger(db::Database& db) {
    // The row stays for the calls that follow in the same test, so where a table calls this
    // matters: cases that expect no bank ledger have to come before it.
    db.exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (60, 'STATE BANK', 2)");
}

// Holds what the tests share: a valid bill to spoil one field at a time, readers that fetch the
// stored value straight from the tables, and the bookkeeping check that run() hands over with each
// table of calls. The readers bypass the load functions, so a wrong value in the database cannot
// be hidden by the way it is loaded.
class OpHostileCallerTest : public op::testing::BillingTest {
protected:
    void run(const std::vector<billing::testing::HostileCall>& calls) {
        billing::testing::runHostileCalls(calls, [this] { expectBooksHold(); });
    }

    // Every voucher balances; each bill's net is its total less its discount, its total
    // its lines', its voucher what was received with the discount, and what was
    // collected on it stays within its net; each due entry's voucher is its amount.
    void expectBooksHold() {
        // Each query counts the rows that break a rule, so 0 means the rule holds; the SQL is
        // printed on failure to tell which one broke.
        const auto none = [&](const char* sql) { EXPECT_EQ(db().scalar(sql).toInt(), 0) << sql; };
        none("SELECT COUNT(*) FROM Acc_Voucher v WHERE (SELECT SUM(d.Debit) - SUM(d.Credit) FROM Acc_Voucherdtl d "
             "WHERE d.Vchno = v.VchNo AND d.Yearcode = v.Yearcode) <> 0");
        // For validBill() the figures are total 600, discount 60, net 600 - 60 = 540, received 500
        // and voucher 500 + 60 = 560. The voucher is compared only where Vchno is above 0, which
        // lets a bill without a voucher pass, and COALESCE counts a DueRecvd of NULL as nothing
        // collected.
        none("SELECT COUNT(*) FROM OP_Billing b WHERE b.NetAmount <> b.TotalAmt - b.DiscountAmount OR b.TotalAmt <> "
             "(SELECT SUM(l.LineAmount) FROM OP_Billingdtl l WHERE l.Billno = b.Billno AND l.Yearcode = b.Yearcode) "
             "OR b.AmountRecvd + COALESCE(b.DueRecvd, 0) > b.NetAmount OR (b.Vchno > 0 AND (SELECT v.Amount FROM "
             "Acc_Voucher v WHERE v.VchNo = b.Vchno AND v.Yearcode = b.Yearcode) <> b.AmountRecvd + b.DiscountAmount)");
        // Voucher numbers are matched together with the year, as a number alone does not tell
        // vouchers of two years apart.
        none("SELECT COUNT(*) FROM OP_BillDueColl d WHERE d.RecvAmount <> (SELECT v.Amount FROM Acc_Voucher v WHERE "
             "v.VchNo = d.Vchno AND v.Yearcode = d.Yearcode)");
    }

    // A bill of two consultations (600), 10 % off (60), 500 received, in cash.
    OPBill validBill() {
        // The total, net and discount amounts are left unset on purpose: the save works them out
        // from the line and the percentage. The 500 received leaves 540 - 500 = 40 owing, which
        // gives the due collections room for a few entries of 10.
        OPBill bill;
        bill.patientCode = 11;
        bill.doctorCode = 3;
        OPBillLine line;
        line.chargesCode = 1;
        line.chargesDesc = "CONSULTATION";
        line.chargesType = "FIXED";
        line.chargesAmt = rupees("300");
        line.noOfTimes = rupees("2");
        line.lineAmount = rupees("600");
        bill.lines = {line};
        bill.discountPercent = rupees("10");
        bill.amountRecvd = rupees("500");
        return bill;
    }
    QVariant billValue(const char* column, qint32 billNo) {
        // A placeholder can stand for a value but not for a column name, so the name is put into
        // the text; callers pass literals. The number is bound as usual.
        return db().scalar(QString("SELECT %1 FROM OP_Billing WHERE Billno = ? AND Yearcode = 1").arg(column), {billNo});
    }
    // A column of the bill's first line.
    QVariant lineValue(const char* column, qint32 billNo) {
        return db().scalar(
            QString("SELECT %1 FROM OP_Billingdtl WHERE Billno = ? AND Yearcode = 1 AND Sno = 1").arg(column), {billNo});
    }
    // The ledgers the voucher debits.
    QList<int> debited(qint32 vchNo) {
        QList<int> ledgers;
        // Credit lines are left out by Debit > 0, and the order by Sno makes the result comparable
        // as a list: the ledger of the money received comes first, then that of the discount.
        QSqlQuery q = db().exec("SELECT Ledgercode FROM Acc_Voucherdtl WHERE Vchno = ? AND Yearcode = 1 AND Debit > 0 "
                                "ORDER BY Sno",
                                {vchNo});
        while (q.next())
            ledgers << q.value(0).toInt();
        return ledgers;
    }
};

// The rows of the table run against one database and build on each other: the bill saved first is
// the one the collections name as bill 1, and the bank ledger added for a card bill is still there
// for the cheque. Moving a row can therefore change what another one finds.
TEST_F(OpHostileCallerTest, EachSaveKeepsTheDatabasesFactsOrRefuses) {
    TERVIAN_REQUIRE_ENGINE();
    // Holds the number given by the latest successful save, of a bill or of a due entry, for the
    // stored checks to read. A refused save throws before the assignment and leaves the earlier
    // number in place.
    qint32 number = 0;
    const auto bill = [&](const std::function<void(OPBill&)>& change) {
        // Each call starts from a fresh valid bill, so nothing changed by one row leaks into the
        // next.
        OPBill b = validBill();
        change(b);
        number = Save_NewOPBill(b);
    };
    // The figures of validBill() as the save has to work them out: 300 x 2 = 600, 10 % of it is
    // 60, and 540 remains.
    const auto figuresStored = [&] {
        EXPECT_EQ(Money::fromVariant(billValue("TotalAmt", number)), rupees("600"));
        EXPECT_EQ(Money::fromVariant(billValue("DiscountAmount", number)), rupees("60"));
        EXPECT_EQ(Money::fromVariant(billValue("NetAmount", number)), rupees("540"));
    };
    const QDate today = QDate::currentDate();
    const auto collect = [&](const std::function<void(OPDueEntry&)>& change) {
        // By default a collection of 10 on bill 1, which owes 40. billSerial is not set, so the
        // bill is identified by number, date and patient; the last two rows of the table rely on
        // this when they change the date or the patient.
        OPDueEntry e;
        e.billNo = 1;
        e.billDate = today;
        e.patientCode = 11;
        e.recvAmount = rupees("10");
        change(e);
        number = Save_NewOPDue(e);
    };
    const auto entryValue = [&](const char* column) {
        // Needs no year, unlike billValue(): entry numbers run on over the years, so the number
        // alone identifies the entry.
        return db().scalar(QString("SELECT %1 FROM OP_BillDueColl WHERE Entryno = ?").arg(column), {number});
    };
    run({
        {.entryPoint = "Save_NewOPBill", .field = "totalAmt, netAmount and discountAmount",
         .call = [&] {
             // With a percentage of 10 on the bill, the discount follows from it, so the 599 sent
             // must give way to 60. The wrong figures are replaced, not refused.
             bill([](OPBill& b) {
                 b.totalAmt = rupees("1");
                 b.netAmount = rupees("5000");
                 b.discountAmount = rupees("599");
             });
         },
         .stored = figuresStored},
        {.entryPoint = "Save_NewOPBill", .field = "dueRecvd",
         .call = [&] { bill([](OPBill& b) { b.dueRecvd = rupees("40"); }); },
         .stored = [&] { EXPECT_EQ(Money::fromVariant(billValue("DueRecvd", number)), Money()); }},
        {.entryPoint = "Save_NewOPBill", .field = "billNo and vchNo",
         .call = [&] { bill([](OPBill& b) { b.billNo = 90; b.vchNo = 77; }); },
         .stored = [&] { EXPECT_LT(number, 90); EXPECT_NE(billValue("Vchno", number).toInt(), 77); }},
        {.entryPoint = "Save_NewOPBill", .field = "receiptLedger of a cash bill",
         .call = [&] { bill([](OPBill& b) { b.receiptLedger = 9999; }); },
         .stored = [&] {
             // Two ledgers are debited because the voucher covers the 500 received and the 60
             // discount. The caller's 9999 must not appear in place of the cash ledger.
             EXPECT_EQ(debited(billValue("Vchno", number).toInt()), (QList<int>{runtime::Ledger::Cash, 11}));
         }},
        {.entryPoint = "Save_NewOPBill", .field = "chargesAmt",
         .call = [&] {
             // Such a row has refusal as its one right outcome, so its stored check does nothing
             // but add a failure.
             refusedAs(ConsultationChanged, [&] { bill([](OPBill& b) { b.lines[0].chargesAmt = rupees("250"); }); });
         },
         .stored = [&] { ADD_FAILURE() << "saved at a rate the master does not hold"; }},
        {.entryPoint = "Save_NewOPBill", .field = "chargesType",
         .call = [&] {
             refusedAs(ConsultationChanged, [&] { bill([](OPBill& b) { b.lines[0].chargesType = "INPUT"; }); });
         },
         .stored = [&] { ADD_FAILURE() << "saved as a type the master does not hold"; }},
        {.entryPoint = "Save_NewOPBill", .field = "minAmount",
         .call = [&] {
             // A valid consultation line leaves minAmount at zero, so 50 alone makes it differ
             // from the master.
             refusedAs(ConsultationChanged, [&] { bill([](OPBill& b) { b.lines[0].minAmount = rupees("50"); }); });
         },
         .stored = [&] { ADD_FAILURE() << "saved with a minimum the master does not hold"; }},
        {.entryPoint = "Save_NewOPBill", .field = "lineAmount of a fixed service",
         .call = [&] { bill([](OPBill& b) { b.lines[0].lineAmount = rupees("6000"); }); },
         .stored = [&] {
             // The amount of a FIXED line is rate times count, so the 6000 sent is replaced by 300
             // x 2 = 600 and the totals follow from that.
             figuresStored();
             EXPECT_EQ(Money::fromVariant(lineValue("LineAmount", number)), rupees("600"));
         }},
        {.entryPoint = "Save_NewOPBill", .field = "lineAmount of a range service beyond its range",
         .call = [&] {
             refusedAs(outOfRangeMessage(rupees("100"), rupees("500")), [&] {
                 bill([](OPBill& b) {
                     // The fields run code, description, type, minimum, rate, count and amount;
                     // for a RANGE service the rate holds the upper limit. Limits of 100 and 500
                     // agree with the master, so the amount of 600 is what gets refused. It also
                     // keeps the bill's total at 600, so that the discount and the 500 received
                     // still fit.
                     b.lines[0] = {4, "X RAY", "RANGE", rupees("100"), rupees("500"), Money(), rupees("600")};
                 });
             });
         },
         .stored = [&] { ADD_FAILURE() << "saved beyond the service's range"; }},
        {.entryPoint = "Save_NewOPBill", .field = "chargesCode of a service the master does not hold",
         .call = [&] {
             // The line keeps its description while its code becomes 999. The master has no name
             // for that code, so the one in the message comes from the line.
             refusedAs("The service CONSULTATION was removed from the charges master meanwhile: take it off the bill",
                       [&] { bill([](OPBill& b) { b.lines[0].chargesCode = 999; }); });
         },
         .stored = [&] { ADD_FAILURE() << "saved a service the master does not hold"; }},
        {.entryPoint = "Save_NewOPBill", .field = "chargesCode of an in-patient service",
         .call = [&] {
             refusedAs(inPatientServiceRefusal("WARD ROUND"), [&] {
                 bill([](OPBill& b) {
                     // 200 x 3 = 600 keeps the rest of the bill consistent, leaving the kind of
                     // service as the reason to refuse.
                     b.lines[0] = {5, "WARD ROUND", "FIXED", Money(), rupees("200"), rupees("3"), rupees("600")};
                 });
             });
         },
         .stored = [&] { ADD_FAILURE() << "saved a service the window does not offer"; }},
        {.entryPoint = "Save_NewOPBill", .field = "doctorCode of a doctor removed",
         .call = [&] {
             // Earlier rows have already stored bills, so the check compares with the count before
             // the call and not with zero.
             const int bills = db().scalar("SELECT COUNT(*) FROM OP_Billing").toInt();
             try {
                 refusedAs("The doctor DR. GONE was removed at another counter meanwhile: pick it again. Nothing was "
                           "saved.",
                           [&] {
                               bill([](OPBill& b) {
                                   b.doctorCode = 9;
                                   b.doctorName = "DR. GONE";
                               });
                           },
                           OPBillFields::Doctor);
             } catch (const db::SaveRefused&) {
                 // Has to be checked here, before the refusal is passed on, because control does
                 // not come back to this row's call afterwards.
                 EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM OP_Billing").toInt(), bills) << "nothing stored";
                 throw;
             }
         },
         .stored = [&] { ADD_FAILURE() << "stored a doctor's code no doctor has"; }},
        {.entryPoint = "Save_NewOPBill", .field = "receiptLedger of a card bill without a bank ledger",
         .call = [&] { bill([](OPBill& b) { b.payType = PayCard; b.receiptLedger = 9999; }); },
         .stored = [&] {
             // With no bank ledger in the accounts a card payment is debited to cash, so this row
             // has to stand before the one that adds the ledger.
             EXPECT_EQ(debited(billValue("Vchno", number).toInt()), (QList<int>{runtime::Ledger::Cash, 11}));
         }},
        {.entryPoint = "Save_NewOPBill", .field = "receiptLedger of a card bill",
         .call = [&] {
             // From here on a bank ledger exists, and the card payment goes to it, 60, whatever
             // receiptLedger says.
             addBankLedger(db());
             bill([](OPBill& b) { b.payType = PayCard; b.receiptLedger = 9999; });
         },
         .stored = [&] { EXPECT_EQ(debited(billValue("Vchno", number).toInt()), (QList<int>{60, 11})); }},
        {.entryPoint = "Save_NewOPDue", .field = "entryNo, yearCode, entryDate and vchNo",
         .call = [&] {
             collect([](OPDueEntry& e) {
                 e.entryNo = 90;
                 e.yearCode = 7;
                 e.entryDate = QDate(2020, 1, 1);
                 e.vchNo = 77;
             });
         },
         .stored = [&] {
             // number is now an entry number. One below 90 shows that it came from the numbering
             // and not from the caller.
             EXPECT_LT(number, 90);
             EXPECT_EQ(entryValue("Yearcode").toInt(), 1);
             EXPECT_EQ(entryValue("Entrydate").toDate(), today);
         }},
        {.entryPoint = "Save_NewOPDue", .field = "receiptLedger of a cash collection",
         .call = [&] { collect([](OPDueEntry& e) { e.receiptLedger = 9999; }); },
         .stored = [&] { EXPECT_EQ(debited(entryValue("Vchno").toInt()), QList<int>{runtime::Ledger::Cash}); }},
        {.entryPoint = "Save_NewOPDue", .field = "receiptLedger of a cheque",
         .call = [&] {
             // No bank ledger is added here: the cheque is debited to ledger 60, left by the card
             // bill above.
             collect([](OPDueEntry& e) {
                 e.paymode = "Cheque";
                 e.receiptLedger = 9999;
             });
         },
         .stored = [&] { EXPECT_EQ(debited(entryValue("Vchno").toInt()), QList<int>{60}); }},
        // A bill whose patient was removed since: the collection names no patient that is gone.
        {.entryPoint = "Save_NewOPDue", .field = "patientCode of a patient removed",
         .call = [&] {
             // Written straight to the table so that the bill can name patient 20, who is gone. It
             // owes 100, so a collection of 10 would fit and the patient is what stands in the
             // way.
             db().exec("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Doctorcode, "
                       "TotalAmt, NetAmount, AmountRecvd, DueRecvd, Activeflag) VALUES (1, 1, 50, ?, 20, 3, 100, 100, "
                       "0, 0, 1)",
                       {today});
             const int entries = db().scalar("SELECT COUNT(*) FROM OP_BillDueColl").toInt();
             try {
                 refusedAs("The patient GONE was removed at another counter meanwhile: pick it again. Nothing was "
                           "saved.",
                           [&] {
                               collect([](OPDueEntry& e) {
                                   e.billNo = 50;
                                   e.patientCode = 20;
                                   e.patientName = "GONE";
                               });
                           },
                           OPDueFields::Patient);
             } catch (const db::SaveRefused&) {
                 EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM OP_BillDueColl").toInt(), entries) << "nothing stored";
                 // The collected amount is kept on the bill as well as in the entry, so a refusal
                 // must leave neither behind.
                 EXPECT_EQ(Money::fromVariant(billValue("DueRecvd", 50)), Money()) << "nothing collected";
                 throw;
             }
         },
         .stored = [&] { ADD_FAILURE() << "stored a patient's code no patient has"; }},
        {.entryPoint = "Save_NewOPDue", .field = "billDate",
         .call = [&] { collect([&](OPDueEntry& e) { e.billDate = today.addDays(-3); }); },
         .stored = [&] { ADD_FAILURE() << "collected on a bill of another date"; }},
        {.entryPoint = "Save_NewOPDue", .field = "patientCode",
         .call = [&] { collect([](OPDueEntry& e) { e.patientCode = 12; }); },
         .stored = [&] { ADD_FAILURE() << "collected on another patient's bill"; }},
    });
    // Three rows collected 10 each on bill 1: the one with changed numbers and dates, the cash one
    // and the cheque. The refused ones must have added nothing; 30 is within the 40 owed.
    EXPECT_EQ(Money::fromVariant(billValue("DueRecvd", 1)), rupees("30")) << "the three collections alone";
}

TEST_F(OpHostileCallerTest, AChangedBillKeepsTheDatabasesFactsOrRefuses) {
    TERVIAN_REQUIRE_ENGINE();
    OPBill first = validBill();
    const qint32 number = Save_NewOPBill(first);
    // Voucher number and bill date are read once before any change and serve as the reference: an
    // update has to keep both, so later checks can look up the same voucher.
    const qint32 voucher = billValue("Vchno", number).toInt();
    const QDate billDate = billValue("Billdate", number).toDate();
    // The bill as loaded, its received amount changed to 540 and then one field more.
    const auto change = [&](const std::function<void(OPBill&)>& more) {
        // Loading afresh gives each row the bill as the row before left it. ASSERT_TRUE leaves
        // just this lambda when the load fails, and the update is then not tried.
        std::optional<OPBill> bill = Load_OPBill(number);
        ASSERT_TRUE(bill);
        bill->amountRecvd = rupees("540");
        // Runs after the received amount is set, so a row may replace the 540, as the last one
        // does.
        more(*bill);
        EXPECT_TRUE(Update_OPBill(*bill));
    };
    run({
        {.entryPoint = "Update_OPBill", .field = "totalAmt, netAmount and discountAmount",
         .call = [&] {
             change([](OPBill& b) {
                 b.totalAmt = rupees("1");
                 b.netAmount = rupees("5000");
                 b.discountAmount = rupees("599");
             });
         },
         .stored = [&] {
             // 540 received is the whole net of 600 - 60, the most this bill can take.
             EXPECT_EQ(Money::fromVariant(billValue("TotalAmt", number)), rupees("600"));
             EXPECT_EQ(Money::fromVariant(billValue("NetAmount", number)), rupees("540"));
             EXPECT_EQ(Money::fromVariant(billValue("AmountRecvd", number)), rupees("540"));
         }},
        {.entryPoint = "Update_OPBill", .field = "patientCode and doctorCode",
         .call = [&] { change([](OPBill& b) { b.patientCode = 12; b.doctorCode = 4; }); },
         .stored = [&] {
             // Another patient and doctor are not refused; the update leaves the stored codes as
             // they were.
             EXPECT_EQ(billValue("Patientcode", number).toInt(), 11);
             EXPECT_EQ(billValue("Doctorcode", number).toInt(), 3);
         }},
        {.entryPoint = "Update_OPBill", .field = "billDate, vchNo and dueRecvd",
         .call = [&] {
             change([](OPBill& b) {
                 b.billDate = QDate(2020, 1, 1);
                 b.vchNo = 77;
                 b.dueRecvd = rupees("40");
             });
         },
         .stored = [&] {
             EXPECT_EQ(billValue("Billdate", number).toDate(), billDate);
             EXPECT_EQ(billValue("Vchno", number).toInt(), voucher);
             EXPECT_EQ(Money::fromVariant(billValue("DueRecvd", number)), Money());
             // The lines carry the bill's date too, so a date taken from the caller could show up
             // there while the bill itself looked right.
             EXPECT_EQ(db().scalar("SELECT COUNT(*) FROM OP_Billingdtl WHERE Billno = ? AND Billdate <> ?",
                                   {number, billDate})
                           .toInt(),
                       0);
         }},
        {.entryPoint = "Update_OPBill", .field = "receiptLedger of a cash bill",
         .call = [&] { change([](OPBill& b) { b.receiptLedger = 9999; }); },
         .stored = [&] { EXPECT_EQ(debited(voucher), (QList<int>{runtime::Ledger::Cash, 11})); }},
        {.entryPoint = "Update_OPBill", .field = "chargesAmt",
         .call = [&] {
             // Unlike for a new bill there is a stored line to compare with, and it must still
             // hold the old rate.
             refusedAs(ConsultationChanged, [&] { change([](OPBill& b) { b.lines[0].chargesAmt = rupees("250"); }); });
         },
         .stored = [&] { EXPECT_EQ(Money::fromVariant(lineValue("Chargesamt", number)), rupees("300")); }},
        {.entryPoint = "Update_OPBill", .field = "chargesType",
         .call = [&] {
             refusedAs(ConsultationChanged, [&] { change([](OPBill& b) { b.lines[0].chargesType = "HOURLY"; }); });
         },
         .stored = [&] { EXPECT_EQ(lineValue("Chargestype", number).toString(), "FIXED"); }},
        {.entryPoint = "Update_OPBill", .field = "minAmount",
         .call = [&] {
             refusedAs(ConsultationChanged, [&] { change([](OPBill& b) { b.lines[0].minAmount = rupees("50"); }); });
         },
         .stored = [&] { EXPECT_EQ(Money::fromVariant(lineValue("MinAmount", number)), Money()); }},
        {.entryPoint = "Update_OPBill", .field = "lineAmount of a fixed service",
         .call = [&] { change([](OPBill& b) { b.lines[0].lineAmount = rupees("6000"); }); },
         .stored = [&] {
             EXPECT_EQ(Money::fromVariant(lineValue("LineAmount", number)), rupees("600"));
             EXPECT_EQ(Money::fromVariant(billValue("TotalAmt", number)), rupees("600"));
         }},
        {.entryPoint = "Update_OPBill", .field = "chargesCode of a service the master does not hold",
         .call = [&] {
             refusedAs("The service CONSULTATION was removed from the charges master meanwhile: take it off the bill",
                       [&] { change([](OPBill& b) { b.lines[0].chargesCode = 999; }); });
         },
         .stored = [&] { EXPECT_EQ(lineValue("Chargescode", number).toInt(), 1); }},
        {.entryPoint = "Update_OPBill", .field = "receiptLedger of a card bill",
         .call = [&] {
             // The bill is stored as paid by card from here on, and the later rows load it that
             // way. The voucher keeps its number while its first debit moves from cash to ledger
             // 60.
             addBankLedger(db());
             change([](OPBill& b) { b.payType = PayCard; b.receiptLedger = 9999; });
         },
         .stored = [&] { EXPECT_EQ(debited(voucher), (QList<int>{60, 11})); }},
        // The consultation repriced since the bill was saved: its line kept as stored
        // stays at the old rate, a line changed takes the new one or is refused.
        {.entryPoint = "Update_OPBill", .field = "a line kept as stored after its service was repriced",
         .call = [&] {
             // The new rate stays in the master for the next row as well. A line sent back
             // unchanged keeps 300, so the total stays 600 and does not become 700.
             db().exec("UPDATE Gen_Charges SET ChargesAmount = 350 WHERE Chargescode = 1");
             change([](OPBill&) {});
         },
         .stored = [&] {
             EXPECT_EQ(Money::fromVariant(lineValue("Chargesamt", number)), rupees("300"));
             EXPECT_EQ(Money::fromVariant(billValue("TotalAmt", number)), rupees("600"));
         }},
        {.entryPoint = "Update_OPBill", .field = "noOfTimes of a line whose service was repriced",
         .call = [&] {
             refusedAs(ConsultationChanged, [&] {
                 change([](OPBill& b) {
                     // One consultation at the old rate gives 300, less 10 % is 270, and the
                     // received amount is set to match. Without that, 540 received on a net of 270
                     // could be refused for another reason.
                     b.lines[0].noOfTimes = rupees("1");
                     b.amountRecvd = rupees("270");
                 });
             });
         },
         .stored = [&] { ADD_FAILURE() << "a changed line saved at the rate it showed, not the master's"; }},
    });
}

// Every amount, count and quantity of the out-patient saves, tried outside what the
// bill's and the collection's windows show: refused at the field, nothing stored.
TEST_F(OpHostileCallerTest, EveryAmountOutsideItsWindowIsRefusedAndStoresNothing) {
    TERVIAN_REQUIRE_ENGINE();
    using billing::testing::AmountTable;
    using billing::LineCounts;
    // A bill of one line of the type given, nothing received, then the change.
    const auto billOf = [](const char* type) {
        OPBill b;
        b.patientCode = 11;
        b.doctorCode = 3;
        // The two types differ in what the user enters: a FIXED line has rate and count, an INPUT
        // line just its amount. Both come to 300. The types are wrapped in QLatin1String because
        // comparing the bare pointers would not compare the text.
        b.lines = {QLatin1String(type) == QLatin1String("FIXED")
                       ? OPBillLine{1, "CONSULTATION", "FIXED", Money(), rupees("300"), rupees("1"), rupees("300")}
                       : OPBillLine{3, "ECG", "INPUT", Money(), Money(), Money(), rupees("300")}};
        return b;
    };
    OPBill first = billOf("FIXED");
    // This bill also serves the update table, which changes it again and again.
    const qint32 number = Save_NewOPBill(first);  // 300 owed, for the collections
    const auto newBill = [&](const char* type, void (*set)(OPBill&, Money)) {
        // Captures by copy: the returned call runs later from a table, when the parameters of
        // newBill no longer exist.
        return [=](Money value) {
            OPBill b = billOf(type);
            set(b, value);
            Save_NewOPBill(b);
        };
    };
    const auto changedBill = [&](const char* type, void (*set)(OPBill&, Money)) {
        return [=](Money value) {
            std::optional<OPBill> b = Load_OPBill(number);
            ASSERT_TRUE(b);
            // Lines, received amount and discounts are reset before the value under test goes in,
            // so that whatever an earlier call stored cannot decide the outcome.
            b->lines = billOf(type).lines;
            b->amountRecvd = Money();
            b->discountPercent = Money();
            b->discountAmount = Money();
            set(*b, value);
            EXPECT_TRUE(Update_OPBill(*b));
        };
    };
    // These setters capture nothing, which lets them convert to the plain function pointer that
    // newBill and changedBill take.
    const auto count = [](OPBill& b, Money v) { b.lines[0].noOfTimes = v; };
    const auto amount = [](OPBill& b, Money v) { b.lines[0].lineAmount = v; };
    const auto percent = [](OPBill& b, Money v) { b.discountPercent = v; };
    const auto discount = [](OPBill& b, Money v) { b.discountAmount = v; };
    const auto received = [](OPBill& b, Money v) { b.amountRecvd = v; };
    const db::AmountRange percents{Money(), rupees("100")};
    // Takes newBill or changedBill, so both saves are tried on the same fields. The count is tried
    // on a FIXED line and the amount on an INPUT line, because the amount of a FIXED line is
    // worked out again and a wrong one would be replaced, not refused. The last column names the
    // field the refusal has to point at.
    const auto billFields = [&](auto call) {
        return std::vector<billing::testing::AmountField>{
            {"the count of a FIXED line", LineCounts, call("FIXED", count), "sprDetails"},
            {"the amount of an INPUT line", db::GridAmounts, call("INPUT", amount), "sprDetails"},
            {"discountPercent", percents, call("FIXED", percent), "txtDiscount"},
            {"discountAmount", db::BoxAmounts, call("FIXED", discount), "txtDiscountAmt"},
            {"amountRecvd", db::BoxAmounts, call("FIXED", received), "txtAmountRec"},
        };
    };
    const QDate today = QDate::currentDate();
    const AmountTable tables[] = {
        {.amountsOf = "Save_NewOPBill", .fields = billFields(newBill)},
        {.amountsOf = "Update_OPBill", .fields = billFields(changedBill)},
        {.amountsOf = "Save_NewOPDue",
         .fields = {{"recvAmount", DueAmounts,
                     [&](Money value) {
                         OPDueEntry e;
                         e.billNo = number;
                         e.billDate = today;
                         e.patientCode = 11;
                         e.recvAmount = value;
                         Save_NewOPDue(e);
                     },
                     "txtAmtRec"}}},
    };
    // Covers bills, lines, due entries and both voucher tables, so that a refused amount that left
    // a trace in one of them is noticed.
    const auto stored = [&] {
        return billing::testing::rowsOf(
            db(), {"OP_Billing", "OP_Billingdtl", "OP_BillDueColl", "Acc_Voucher", "Acc_Voucherdtl"});
    };
    for (const AmountTable& table : tables)
        billing::testing::runAmountTable(table, stored);
    // Called directly because this test does not go through run().
    expectBooksHold();
}

// The wordings of two refusals that are right: a collection on a bill removed meanwhile
// says so, and a negative discount is told as negative.
TEST_F(OpHostileCallerTest, ARemovedBillAndANegativeDiscountAreToldAsThey) {
    TERVIAN_REQUIRE_ENGINE();
    OPBill bill = validBill();
    const qint32 number = Save_NewOPBill(bill);
    OPBill negative = validBill();
    // The percentage is cleared so that the amount typed is the one looked at, and nothing is
    // received so that the net cannot be exceeded.
    negative.discountPercent = Money();
    negative.discountAmount = rupees("-5");
    negative.amountRecvd = Money();
    // EXPECT_THROW is needed around refusedAs, which by itself would let an accepted save pass.
    EXPECT_THROW(refusedAs("Discount Amount must not be negative", [&] { Save_NewOPBill(negative); },
                           OPBillFields::DiscountAmount),
                 db::SaveRefused);
    // An ASSERT, because the collection below means nothing while the bill still exists. The entry
    // would otherwise have been valid, 10 against 40 owing, so the removal is what the message has
    // to tell.
    ASSERT_TRUE(Delete_OPBill(number));
    OPDueEntry e;
    e.billNo = number;
    e.billDate = QDate::currentDate();
    e.patientCode = 11;
    e.recvAmount = rupees("10");
    EXPECT_THROW(refusedAs(billRemovedMessage(), [&] { Save_NewOPDue(e); }, OPDueFields::Bill), db::SaveRefused);
}

}  // namespace
