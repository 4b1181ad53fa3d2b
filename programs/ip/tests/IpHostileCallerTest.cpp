// Each in-patient save called as a hostile caller would: from a valid call, one field the
// database already holds is changed; the save stores the database's fact or refuses in
// words, and the stay's books hold after every call.
#include "programs/ip/finalbill/tests/FinalBillFixture.h"

#include "programs/ip/clinical/ClinicalRecords.h"
#include "programs/ip/discharge/DischargeRecords.h"
#include "runtime/Vouchers.h"
#include "shared/billing/BillAmounts.h"
#include "shared/billing/tests/HostileCalls.h"
#include "testing/TestMain.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace tervian;
using namespace tervian::ip;
using ip::testing::rupees;
using db::Money;

namespace {

// Fixture of the stay's hostile-caller tables. The tests here build a valid document, change the
// named field, hand the cases to run(), and read back with value(), storedLines() or posted() what
// the save kept. The stay's number, its ledger and the ready-made bills come from the base
// fixture.
class IpHostileCallerTest : public ip::testing::FinalBillTest {
protected:
    // Hands expectBooksHold to the table runner beside the cases, so a case whose own check passes
    // still fails when its save left totals and vouchers apart. The check captures this, so the
    // table has to run while the fixture lives.
    void run(const std::vector<billing::testing::HostileCall>& calls) {
        billing::testing::runHostileCalls(calls, [this] { expectBooksHold(); });
    }

    // Every voucher balances and carries its lines' sum; each charge bill's total is its
    // lines' and its journal's; each receipt's voucher is its amount; a final bill's
    // figures are its lines'.
    void expectBooksHold() {
        // Counts the vouchers that break either rule, so 0 is the pass. A voucher of 150 with
        // debits of 150 and credits of 140 meets the first rule but not the second, where the
        // difference is 10. Lines are matched on voucher number and year code together.
        EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher v WHERE v.Amount <> (SELECT SUM(d.Debit) FROM Acc_Voucherdtl "
                        "d WHERE d.Vchno = v.VchNo AND d.Yearcode = v.Yearcode) OR (SELECT SUM(d.Debit) - SUM(d.Credit) "
                        "FROM Acc_Voucherdtl d WHERE d.Vchno = v.VchNo AND d.Yearcode = v.Yearcode) <> 0"),
                  0);
        // Holds one total against two sources: the bill's own lines and the amount of its voucher.
        // A caller's total of 1 stored on a bill of one 150 line would be counted here even if
        // nothing else read that column.
        EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Charges h WHERE h.TotalAmt <> (SELECT SUM(l.LineAmount) FROM "
                        "IP_Chargesdtl l WHERE l.Billno = h.Billno AND l.Yearcode = h.Yearcode) OR h.TotalAmt <> "
                        "(SELECT v.Amount FROM Acc_Voucher v WHERE v.VchNo = h.Vchno AND v.Yearcode = h.Yearcode)"),
                  0);
        // A receipt has no lines of its own to add up, so its amount is compared straight with its
        // voucher's. The balance of that voucher's lines is covered by the first query.
        EXPECT_EQ(count("SELECT COUNT(*) FROM IP_Receipt r WHERE r.Amount <> (SELECT v.Amount FROM Acc_Voucher v "
                        "WHERE v.VchNo = r.Vchno AND v.Yearcode = r.Yearcode)"),
                  0);
        // Bills no longer active are left out. The amount billed and the amount received are
        // summed from separate columns of the same lines, so a receipt line's figure must not turn
        // up in the billed sum.
        EXPECT_EQ(count("SELECT COUNT(*) FROM IP_FinalBill b WHERE b.Activeflag = 1 AND (b.BillAmount <> (SELECT "
                        "SUM(l.LineAmountDue) FROM IP_FinalBilldtl l WHERE l.Billno = b.Billno AND l.Yearcode = "
                        "b.Yearcode) OR b.ReceivedAmt <> (SELECT SUM(l.LineAmountRec) FROM IP_FinalBilldtl l WHERE "
                        "l.Billno = b.Billno AND l.Yearcode = b.Yearcode))"),
                  0);
    }

    // Gives the single value as a QVariant for the caller to convert. A null turns into 0 through
    // toInt() and into an invalid date through toDate(), so a check expecting 21 or a real date
    // fails on it.
    QVariant value(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values); }

    // A service line as a caller shows it.
    static IPChargeLine shown(int code, const char* type, const char* rate, const char* nos, const char* amount,
                              const char* minimum = "0") {
        // The description stays unset. A refusal that nevertheless names DRESSING or X RAY has
        // therefore taken the name from the database; a case about a service with no row left must
        // set chargesDesc itself.
        IPChargeLine l;
        l.chargesCode = code;
        l.chargesType = type;
        l.chargesAmt = rupees(rate);
        l.noOfTimes = rupees(nos);
        l.lineAmount = rupees(amount);
        l.minAmount = rupees(minimum);
        return l;
    }
    // Runs the save, which must refuse in these words; the refusal goes on to the table.
    static void refusedWith(const QString& words, const std::function<void()>& save) {
        // Catches just db::SaveRefused; another exception passes through untouched, so a broken
        // set-up is not taken for a refusal. The save has to run inside this function, which is
        // why callers wrap it in a lambda.
        try {
            save();
        } catch (const db::SaveRefused& refused) {
            // An EXPECT and not an ASSERT: a failed ASSERT would return from here, the rethrow
            // below would be skipped, and the table would see a call that seemed to have saved.
            EXPECT_EQ(refused.text(), words);
            // Rethrows the same exception object, so the table gets the refusal with its text and
            // type intact.
            throw;
        }
        // Reached when the save returned normally. The function then returns too, so the case's
        // own stored check still runs and can report what was written.
        ADD_FAILURE() << "saved, not refused: " << words.toStdString();
    }
    // The line of the bill as stored: "code type rate min count amount".
    QStringList storedLines(qint32 billNo) {
        // Builds one text per line so that a whole bill can be compared at once and a mismatch
        // prints readably. Service 1 at 100, counted twice, reads "1 FIXED 100.00 0.00 2.00
        // 200.00": the fourth figure is the range's minimum, the fifth the count.
        QStringList seen;
        // The bill is found by its number in the login's year, and the order by Sno makes the
        // position of a line dependable: the tests compare whole lists and take last() for a line
        // just added.
        QSqlQuery q = db().exec("SELECT Chargescode, Chargestype, Chargesamt, MinAmount, Nooftimes, LineAmount FROM "
                                "IP_Chargesdtl WHERE Billno = ? AND Yearcode = ? ORDER BY Sno",
                                {billNo, runtime::loginContext().YearCode});
        // The code is put in first, then the five texts in one arg() call. That call replaces its
        // places in a single pass, so a percent sign within a stored type could not be taken for
        // another place.
        while (q.next())
            seen << QString("%1 %2 %3 %4 %5 %6")
                        .arg(q.value(0).toInt())
                        .arg(q.value(1).toString(), Money::fromVariant(q.value(2)).toString(),
                             Money::fromVariant(q.value(3)).toString(), Money::fromVariant(q.value(4)).toString(),
                             Money::fromVariant(q.value(5)).toString());
        return seen;
    }
    // The ledgers the voucher posts to, in line order.
    QList<int> posted(qint32 vchNo) {
        // The order matters to callers: a receipt's voucher is expected as cash first and the
        // stay's ledger second, and the payment test takes the first entry for the ledger debited.
        // A voucher without lines gives an empty list.
        QList<int> ledgers;
        QSqlQuery q = db().exec("SELECT Ledgercode FROM Acc_Voucherdtl WHERE Vchno = ? AND Yearcode = ? ORDER BY Sno",
                                {vchNo, runtime::loginContext().YearCode});
        while (q.next())
            ledgers << q.value(0).toInt();
        return ledgers;
    }
};

// Goes through the stay in its natural order: charges, receipts, another patient's admission, the
// final bill, its collection, a due entry and a discharge. The tables share one database and the
// later ones build on what the earlier ones stored, so their order cannot be changed freely.
TEST_F(IpHostileCallerTest, EachSaveKeepsTheDatabasesFactsOrRefuses) {
    TERVIAN_REQUIRE_ENGINE();
    const qint16 year = runtime::loginContext().YearCode;
    // The number given by the latest save that succeeded, whatever its kind: charge bill, receipt,
    // final bill or due entry. The row readers below capture it by reference and so look at the
    // latest document. A refused save throws before the assignment and leaves the old number here.
    qint32 number = 0;
    // Starts from a valid 150 bill each time and lets the case spoil it just before the save. What
    // a case sees is thus due to its own field and not to one changed by an earlier case.
    const auto charge = [&](const std::function<void(IPCharge&)>& change) {
        IPCharge bill = serviceBill("150");
        change(bill);
        number = Save_NewIPCharge(bill);
    };
    // The column goes in as text because a bound parameter cannot stand for a column name; callers
    // pass literals. The number and year are bound when the reader is called, hence after the save
    // of the same case.
    const auto chargeRow = [&](const char* column) {
        return value(QString("SELECT %1 FROM IP_Charges WHERE Billno = ? AND Yearcode = ?").arg(column), {number, year});
    };
    // A valid receipt of 75 for patient 21 on the fixture's stay, changed by the case and then
    // saved. The amount is checked again afterwards, so a case that changes another field must
    // still find 75 stored.
    const auto receipt = [&](const std::function<void(IPReceipt&)>& change) {
        IPReceipt r;
        r.receiptDate = QDate(2024, 6, 7);
        r.patientCode = 21;
        r.amount = rupees("75");
        r.ipNo = ipNo;
        change(r);
        number = Save_NewIPReceipt(r);
    };
    const auto receiptRow = [&](const char* column) {
        return value(QString("SELECT %1 FROM IP_Receipt WHERE ReceiptNo = ? AND Yearcode = ?").arg(column),
                     {number, year});
    };
    // Goes from the document to its voucher and expects one line on the stay's own ledger. Had the
    // caller's 9999 been posted in its place, the count would be 0. Table and key column are
    // parameters because charges and receipts name them differently.
    const auto stayLedgerCarries = [&](const char* table, const char* key) {
        const qint32 vchNo =
            value(QString("SELECT Vchno FROM %1 WHERE %2 = ? AND Yearcode = ?").arg(table, key), {number, year}).toInt();
        EXPECT_EQ(value("SELECT COUNT(*) FROM Acc_Voucherdtl WHERE Vchno = ? AND Yearcode = ? AND Ledgercode = ?",
                        {vchNo, year, ledger})
                      .toInt(),
                  1);
    };
    // Two kinds of caller value are tried: facts the stay already holds, such as patient 22 for a
    // stay of patient 21, and numbers the save gives out, such as bill 90. The first must come
    // back as the stay's; the second must come out below 90, as the few documents saved here
    // cannot reach it.
    run({
        {.entryPoint = "Save_NewIPCharge", .field = "patientCode",
         .call = [&] { charge([](IPCharge& b) { b.patientCode = 22; }); },
         .stored = [&] { EXPECT_EQ(chargeRow("Patientcode").toInt(), 21); }},
        {.entryPoint = "Save_NewIPCharge", .field = "ledgerCode",
         .call = [&] { charge([](IPCharge& b) { b.ledgerCode = 9999; }); },
         .stored = [&] { stayLedgerCarries("IP_Charges", "Billno"); }},
        {.entryPoint = "Save_NewIPCharge", .field = "billNo and yearCode",
         .call = [&] { charge([](IPCharge& b) { b.billNo = 90; b.yearCode = 7; }); },
         .stored = [&] { EXPECT_LT(number, 90); EXPECT_EQ(chargeRow("TotalAmt").toString().isEmpty(), false); }},
        {.entryPoint = "Save_NewIPCharge", .field = "totalAmt and vchNo",
         .call = [&] { charge([](IPCharge& b) { b.totalAmt = rupees("1"); b.vchNo = 77; }); },
         .stored = [&] { EXPECT_EQ(Money::fromVariant(chargeRow("TotalAmt")), rupees("150")); }},
        {.entryPoint = "Save_NewIPReceipt", .field = "patientCode",
         .call = [&] { receipt([](IPReceipt& r) { r.patientCode = 23; }); },
         .stored = [&] { EXPECT_EQ(receiptRow("Patientcode").toInt(), 21); }},
        {.entryPoint = "Save_NewIPReceipt", .field = "ledgerCode",
         .call = [&] { receipt([](IPReceipt& r) { r.ledgerCode = 9999; }); },
         .stored = [&] { stayLedgerCarries("IP_Receipt", "ReceiptNo"); }},
        {.entryPoint = "Save_NewIPReceipt", .field = "receiptNo, yearCode and vchNo",
         .call = [&] { receipt([](IPReceipt& r) { r.receiptNo = 90; r.yearCode = 7; r.vchNo = 77; }); },
         .stored = [&] { EXPECT_LT(number, 90); EXPECT_EQ(Money::fromVariant(receiptRow("Amount")), rupees("75")); }},
        {.entryPoint = "StayRecords::admit", .field = "patientName",
         .call = [&] {
             // Admits patient 22 under a wrong name. The admission itself is valid and stays in
             // place: the end of this test relies on this patient holding bed 2, and the discharge
             // case names the same patient for the wrong stay.
             AdmissionEntry e;
             e.patientCode = 22;
             e.patientName = "SOMEONE ELSE";
             e.doctorCode = 4;
             e.bedCode = 2;
             e.admittedAt = QDateTime({2024, 6, 6}, {9, 0});
             StayRecords::admit(e);
         },
         .stored = [&] {
             // The name is checked through the ledger tied to the admission. section('-', 0, 0)
             // keeps the text before the first dash, so a ledger name such as "RAVI-..." gives
             // RAVI, while the caller's name would give SOMEONE ELSE.
             EXPECT_EQ(value("SELECT l.Ledgername FROM Acc_Ledger l INNER JOIN IP_Admission a ON a.Ledgercode = "
                             "l.Ledgercode WHERE a.PatientCode = 22")
                           .toString()
                           .section('-', 0, 0),
                       "RAVI");
         }},
    });

    // The final bill: each case saved and removed again, so the next one bills the stay.
    const auto finalBill = [&](const std::function<void(FinalBill&)>& change) {
        // Gathers afresh on every call, so the bill covers whatever charges and receipts the stay
        // has by then, and a change made by one case does not carry into the next.
        FinalBill bill = gatheredBill();
        change(bill);
        number = Save_NewFinalBill(bill);
    };
    // Has to be the last step of a stored check: finalRow reads active bills, so once the bill is
    // taken off there is nothing left to compare. Without this step the next case would meet a
    // stay that already has its final bill.
    const auto removeFinalBill = [&] { Delete_FinalBill(number, ipNo); };
    // Asks for the stay and the active flag besides the number, so a bill that was taken off, or
    // one of another stay, cannot answer for the one just saved.
    const auto finalRow = [&](const char* column) {
        return value(QString("SELECT %1 FROM IP_FinalBill WHERE Billno = ? AND IPno = ? AND Activeflag = 1").arg(column),
                     {number, ipNo});
    };
    // The expected total, typed line included, added up after the first table has stored its
    // charges and receipts. Adding a charge to the stay below this point would make it differ from
    // the bill the last case stores.
    const Money billed = [&] {
        FinalBill bill = gatheredBill();
        Money sum;
        for (const FinalBillLine& line : bill.lines)
            sum += line.amountDue;
        return sum;
    }();
    // Three header facts are replaced by believable values of another stay or day. The stay's own
    // must be stored: patient 21, bed 3, and admission at 10:30 on 5 June 2024.
    run({
        {.entryPoint = "Save_NewFinalBill", .field = "patientCode",
         .call = [&] { finalBill([](FinalBill& b) { b.patientCode = 22; }); },
         .stored = [&] { EXPECT_EQ(finalRow("Patientcode").toInt(), 21); removeFinalBill(); }},
        {.entryPoint = "Save_NewFinalBill", .field = "bedCode",
         .call = [&] { finalBill([](FinalBill& b) { b.bedCode = 2; }); },
         .stored = [&] { EXPECT_EQ(finalRow("Bedcode").toInt(), 3); removeFinalBill(); }},
        {.entryPoint = "Save_NewFinalBill", .field = "admittedAt",
         .call = [&] { finalBill([](FinalBill& b) { b.admittedAt = QDateTime({2020, 1, 1}, {0, 0}); }); },
         .stored = [&] {
             EXPECT_EQ(finalRow("DOA").toDateTime(), QDateTime({2024, 6, 5}, {10, 30}));
             removeFinalBill();
         }},
    });

    // The stay's lines changed behind the figures shown: the save stores its own gathering
    // with the typed lines below it, or refuses; a typed row keeps the grid cell's rules.
    const auto lineOf = [](FinalBill& b, const char* starts) -> FinalBillLine& {
        // Gives a reference into the bill, to the first line whose description starts with the
        // text, so an assignment to the result changes the bill itself. The reference must not be
        // used once lines have been added or removed.
        for (FinalBillLine& line : b.lines)
            if (line.description.startsWith(QLatin1String(starts)))
                return line;
        // A missing line means the example stay no longer has what the case is about. This
        // exception is not a db::SaveRefused, so refusedWith does not mistake it for the refusal
        // it waits for.
        throw std::logic_error(starts);
    };
    // Joins the two helpers: the bill is gathered, spoiled and sent to the save, which must refuse
    // in the given words. As the save throws, `number` still holds the last bill that was stored.
    const auto refusedFinal = [&](const QString& words, const std::function<void(FinalBill&)>& change) {
        refusedWith(words, [&] { finalBill(change); });
    };
    // The stored check of cases that must not store anything: getting here is itself the failure,
    // and the figure printed shows which amount got through.
    const auto nothingBilled = [&] { ADD_FAILURE() << "stored: " << finalRow("BillAmount").toString().toStdString(); };
    const QString again = FinalBillRefusals::GatherAgain;
    // The typed line is the last one gathered and the refusals count rows from 1, so the number of
    // lines is its row. With six lines gathered it is row 6, and a row appended by a case is row
    // 7.
    const int typedRow = int(gatheredBill().lines.size());  // the grid's row of the typed line
    const auto lineWords = [](int row, const char* words) { return QString("Line %1: %2").arg(row).arg(words); };
    // Two rules in one table. Lines that come from the stay's documents must agree with what the
    // database gives, otherwise the caller is told to gather again. Typed lines have no document
    // behind them and are held to the limits of an amount, with the row named in the refusal.
    run({
        {.entryPoint = "Save_NewFinalBill", .field = "lines: a bed line's amount",
         .call = [&] { refusedFinal(again, [&](FinalBill& b) { lineOf(b, "Bed Charges 500").amountDue = rupees("1"); }); },
         .stored = nothingBilled},
        {.entryPoint = "Save_NewFinalBill", .field = "lines: a receipt line's received",
         .call = [&] {
             refusedFinal(again, [&](FinalBill& b) { lineOf(b, "Amount Received").amountReceived = rupees("9000"); });
         },
         .stored = nothingBilled},
        {.entryPoint = "Save_NewFinalBill", .field = "lines: a bed line dropped",
         .call = [&] {
             refusedFinal(again, [&](FinalBill& b) {
                 const FinalBillLine& bed = lineOf(b, "Bed Charges 500");
                 // Finds the line by its address and not by its contents, so another line with
                 // equal fields would not be taken. The comparison is finished before erase moves
                 // the later lines down; after that `bed` no longer refers to the bed line and is
                 // not used.
                 b.lines.erase(std::find_if(b.lines.begin(), b.lines.end(),
                                            [&](const FinalBillLine& l) { return &l == &bed; }));
             });
         },
         .stored = nothingBilled},
        {.entryPoint = "Save_NewFinalBill", .field = "lines: an extra line of a document's kind",
         .call = [&] {
             refusedFinal(again, [&](FinalBill& b) {
                 // Claims to come from a document, and so must be matched by one the stay has. It
                 // lands below the typed line, which shows that the save does not take everything
                 // after the gathered lines as typed.
                 b.lines.push_back(FinalBillLine{Now, false, "Service Charges, Details refer Bill no.: 9", rupees("1"), {},
                                                 LineKind::OwnDocument});
             });
         },
         .stored = nothingBilled},
        {.entryPoint = "Save_NewFinalBill", .field = "lines and gathered: not gathered, a bed line's amount",
         .call = [&] {
             refusedFinal(again, [&](FinalBill& b) {
                 // Leaves out the gathering the caller would normally send along. The changed bed
                 // line must be refused just the same, so the save cannot depend on the caller's
                 // copy to notice the difference.
                 b.gathered.reset();
                 lineOf(b, "Bed Charges 500").amountDue = rupees("1");
             });
         },
         .stored = nothingBilled},
        {.entryPoint = "Save_NewFinalBill", .field = "lines and gathered: a bed line's amount in both",
         .call = [&] {
             refusedFinal(again, [&](FinalBill& b) {
                 lineOf(b, "Bed Charges 500").amountDue = rupees("1");
                 // Makes the caller's two copies agree on the false amount. The typed line is then
                 // removed from the gathered copy, because a gathering does not hold it. Comparing
                 // the copies with each other would find nothing; the difference shows only
                 // against the database.
                 b.gathered->lines = b.lines;
                 b.gathered->lines.pop_back();
             });
         },
         .stored = nothingBilled},
        {.entryPoint = "Save_NewFinalBill", .field = "lines: a typed line's amount below 0",
         .call = [&] {
             refusedFinal(lineWords(typedRow, "the amount must not be negative"),
                          [&](FinalBill& b) { b.lines.back().amountDue = rupees("-200"); });
         },
         .stored = nothingBilled},
        {.entryPoint = "Save_NewFinalBill", .field = "lines: a typed line's received past the cell's largest",
         .call = [&] {
             // 100000000 is 0.01 above the largest amount allowed, so this tries the nearest value
             // outside the limit. The amount received is used here and the amount due in the case
             // before, so both columns of a typed row are covered.
             refusedFinal(lineWords(typedRow, "the amount must not be above 99999999.99"),
                          [&](FinalBill& b) { b.lines.back().amountReceived = rupees("100000000"); });
         },
         .stored = nothingBilled},
        {.entryPoint = "Save_NewFinalBill", .field = "lines: an amount on a row the bill does not keep",
         .call = [&] {
             // The description is a single blank, which counts as none, so the row would not be
             // kept and its 5 would vanish without a word. The row was appended after the typed
             // line, hence typedRow + 1 in the refusal.
             refusedFinal(lineWords(typedRow + 1, "enter its description, or clear its amounts"),
                          [&](FinalBill& b) { b.lines.push_back(FinalBillLine{{}, false, " ", rupees("5"), {}, 0}); });
         },
         .stored = nothingBilled},
    });
    // Neither count can be negative, so a sum of 0 means both tables are empty. That also needs
    // the three bills stored further up to have been removed by their cases.
    EXPECT_EQ(rows("IP_FinalBill") + rows("IP_FinalBilldtl"), 0);
    // A refused save could leave its journal behind without a bill, where the counts above would
    // not show it, so the vouchers are searched by the start of their narration.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Acc_Voucher WHERE Vchtype = 'Journal' AND Narration LIKE 'Hospital Final%'"), 0);
    run({
        {.entryPoint = "Save_NewFinalBill", .field = "billAmount, receivedAmt and ledgerCode",
         .call = [&] {
             // All three figures are ones the save works out itself. This bill is deliberately not
             // removed afterwards: the collection, the due entry and the discharge below need it.
             finalBill([](FinalBill& b) {
                 b.billAmount = rupees("1");
                 b.receivedAmt = rupees("9000");
                 b.ledgerCode = 9999;
             });
         },
         .stored = [&] { EXPECT_EQ(Money::fromVariant(finalRow("BillAmount")), billed); }},
    });

    // The bill kept: its collection and a due entry taken on what stays due.
    FinalBillCollection c;
    // `number` still holds the final bill here. It has to be copied now, because the due entry
    // case below puts its own entry number into the same variable.
    c.billNo = number;
    c.ipNo = ipNo;
    c.amountReceived = rupees("800");
    run({
        {.entryPoint = "Save_Collection", .field = "figures and vchNo",
         .call = [&] {
             // Claims that nothing is due, that the net is 1 and that the voucher is 77. The
             // amount received is the real input and stays at 800.
             c.figures.due = Money();
             c.figures.net = rupees("1");
             c.vchNo = 77;
             Save_Collection(c);
         },
         .stored = [&] {
             // The due is worked out from the stored row and not from the figures sent. A bill of
             // 5,000 with 2,000 received, for instance, would leave 5,000 - 2,000 - 800 = 2,200.
             EXPECT_EQ(Money::fromVariant(finalRow("DueAmount")),
                       Money::fromVariant(finalRow("BillAmount")) - Money::fromVariant(finalRow("ReceivedAmt")) -
                           rupees("800"));
         }},
        {.entryPoint = "Save_DueEntry", .field = "entryNo, yearCode, billDate and vchNo",
         .call = [&] {
             // Must follow the collection, since the entry is taken on what that left due. The
             // bill number is read from `number` before the save's result replaces it with the
             // entry's number.
             DueEntry e;
             e.billNo = number;
             e.ipNo = ipNo;
             e.amount = rupees("100");
             e.entryNo = 90;
             e.yearCode = 7;
             e.billDate = QDate(2020, 1, 1);
             e.vchNo = 77;
             number = Save_DueEntry(e);
         },
         .stored = [&] {
             // This is the first due entry, so its number is 1 and not the caller's 90. Year and
             // date are read back by that number, to show that year 7 and the 2020 date were not
             // taken over.
             EXPECT_EQ(number, 1);
             EXPECT_EQ(value("SELECT Yearcode FROM IP_FinalBillDueColl WHERE Entryno = 1").toInt(), year);
             EXPECT_NE(value("SELECT Billdate FROM IP_FinalBillDueColl WHERE Entryno = 1").toDate(), QDate(2020, 1, 1));
         }},
        {.entryPoint = "DischargeRecords::discharge", .field = "patientCode",
         .call = [&] { DischargeRecords::discharge(ipNo, 22, QDateTime({2024, 6, 9}, {9, 0})); },
         .stored = [&] { ADD_FAILURE() << "another patient's stay was discharged"; }},
    });
    // The refused discharge named patient 22 on the stay of patient 21, and either side could have
    // been touched by mistake. So both are looked at: the stay's own status, and the bed patient
    // 22 was given in the first table.
    EXPECT_EQ(value("SELECT AdmissionStatus FROM IP_Admission WHERE IPNo = ?", {ipNo}).toInt(), 1);
    EXPECT_EQ(value("SELECT OccupiedStatus FROM IP_BedSetup WHERE Bedcode = 2").toInt(), 1)
        << "the bed of patient 22 stays taken";
}

// The changes of saved documents and the clinical records of the stay.
TEST_F(IpHostileCallerTest, EachChangeAndClinicalSaveKeepsTheDatabasesFactsOrRefuses) {
    TERVIAN_REQUIRE_ENGINE();
    const qint16 year = runtime::loginContext().YearCode;
    // Used by the clinical saves at the end. The charge, receipt and final bill of this test keep
    // constant numbers of their own, because each is changed several times and must stay the same
    // document.
    qint32 number = 0;
    IPCharge savedCharge = serviceBill("150");
    const qint32 chargeNo = Save_NewIPCharge(savedCharge);
    IPReceipt savedReceipt;
    savedReceipt.receiptDate = QDate(2024, 6, 7);
    savedReceipt.patientCode = 21;
    savedReceipt.amount = rupees("75");
    savedReceipt.ipNo = ipNo;
    const qint32 receiptNo = Save_NewIPReceipt(savedReceipt);
    // Brings a genuine change, the line going from 150 to 160, together with the hostile field.
    // The update must succeed, and the total of 160 shows later that the honest part was stored
    // while the other was ignored.
    const auto changeCharge = [&](const std::function<void(IPCharge&)>& change) {
        IPCharge bill = serviceBill("150");
        bill.billNo = chargeNo;
        bill.lines.front().lineAmount = rupees("160");
        change(bill);
        EXPECT_TRUE(Update_IPCharge(bill));
    };
    const auto chargeRow = [&](const char* column) {
        return value(QString("SELECT %1 FROM IP_Charges WHERE Billno = ? AND Yearcode = ?").arg(column),
                     {chargeNo, year});
    };
    // Works like changeCharge: a copy of the receipt that went through its save goes from 75 to
    // 80, and then the case changes its field. Copying keeps savedReceipt unchanged for the next
    // case.
    const auto changeReceipt = [&](const std::function<void(IPReceipt&)>& change) {
        IPReceipt r = savedReceipt;
        r.amount = rupees("80");
        change(r);
        EXPECT_TRUE(Update_IPReceipt(r));
    };
    const auto receiptRow = [&](const char* column) {
        return value(QString("SELECT %1 FROM IP_Receipt WHERE ReceiptNo = ? AND Yearcode = ?").arg(column),
                     {receiptNo, year});
    };
    // Both voucher numbers are noted before any change. A changed document has to keep its
    // voucher, so the later checks compare with these and not with whatever number the row holds
    // by then.
    const qint32 chargeVoucher = chargeRow("Vchno").toInt();
    const qint32 receiptVoucher = receiptRow("Vchno").toInt();
    run({
        {.entryPoint = "Update_IPCharge", .field = "billDate",
         .call = [&] { changeCharge([](IPCharge& b) { b.billDate = QDate(2020, 1, 1); }); },
         .stored = [&] {
             // The date is kept on the header and on every line. The query counts lines with
             // another date, so a change that kept the header's date but wrote 2020 into the lines
             // would be caught.
             EXPECT_EQ(value("SELECT COUNT(*) FROM IP_Chargesdtl WHERE Billno = ? AND Yearcode = ? AND Billdate <> ?",
                             {chargeNo, year, QDate(2024, 6, 7)})
                           .toInt(),
                       0)
                 << "the lines carry the saved bill's date";
             EXPECT_EQ(chargeRow("Billdate").toDate(), QDate(2024, 6, 7));
         }},
        {.entryPoint = "Update_IPCharge", .field = "patientCode, ipNo and ledgerCode",
         .call = [&] {
             changeCharge([](IPCharge& b) {
                 b.patientCode = 22;
                 // Another stay's number, sent together with another patient and ledger, so the
                 // three wrong facts come from one caller. The stored number is trimmed before
                 // comparing, so blanks around it do not count as a difference.
                 b.ipNo = "9/2099-00";
                 b.ledgerCode = 9999;
             });
         },
         .stored = [&] {
             EXPECT_EQ(chargeRow("Patientcode").toInt(), 21);
             EXPECT_EQ(chargeRow("IPno").toString().trimmed(), ipNo);
             EXPECT_TRUE(posted(chargeVoucher).contains(ledger));
         }},
        {.entryPoint = "Update_IPCharge", .field = "totalAmt, yearCode and vchNo",
         .call = [&] {
             changeCharge([](IPCharge& b) {
                 b.totalAmt = rupees("1");
                 b.yearCode = 7;
                 b.vchNo = 77;
             });
         },
         .stored = [&] {
             EXPECT_EQ(Money::fromVariant(chargeRow("TotalAmt")), rupees("160"));
             EXPECT_EQ(chargeRow("Vchno").toInt(), chargeVoucher);
         }},
        {.entryPoint = "Update_IPReceipt", .field = "patientCode, ipNo, ledgerCode and vchNo",
         .call = [&] {
             changeReceipt([](IPReceipt& r) {
                 r.patientCode = 22;
                 r.ipNo = "9/2099-00";
                 r.ledgerCode = 9999;
                 r.vchNo = 77;
             });
         },
         .stored = [&] {
             EXPECT_EQ(receiptRow("Patientcode").toInt(), 21);
             EXPECT_EQ(receiptRow("IPno").toString().trimmed(), ipNo);
             EXPECT_EQ(receiptRow("Vchno").toInt(), receiptVoucher);
             // The whole list is compared, so an extra or a swapped line fails as well as a wrong
             // ledger. The parentheses around the list are needed: the macro would otherwise split
             // its arguments at the comma inside the braces.
             EXPECT_EQ(posted(receiptVoucher), (QList<int>{runtime::Ledger::Cash, ledger}));
         }},
        {.entryPoint = "Update_IPReceipt", .field = "receiptLedger of a cash receipt",
         .call = [&] { changeReceipt([](IPReceipt& r) { r.receiptLedger = 9999; }); },
         .stored = [&] { EXPECT_EQ(posted(receiptVoucher), (QList<int>{runtime::Ledger::Cash, ledger})); }},
    });

    // The final bill, changed and then collected; the patient owes an out-patient bill
    // meanwhile, which the change must see whatever patient its caller names.
    FinalBill first = gatheredBill();
    const qint32 finalNo = Save_NewFinalBill(first);
    const auto finalRow = [&](const char* column) {
        return value(QString("SELECT %1 FROM IP_FinalBill WHERE Billno = ? AND IPno = ? AND Activeflag = 1").arg(column),
                     {finalNo, ipNo});
    };
    // Read back from the stored row before any change, so it is the figure the bill had on saving.
    // The changes below alter remarks or false figures and must leave it as it is.
    const Money billed = Money::fromVariant(finalRow("BillAmount"));
    // Sends a freshly gathered bill under the saved number with new remarks, so there is a real
    // change to store. Cases that must go without a new gathering load the bill themselves and do
    // not use this.
    const auto changeFinal = [&](const std::function<void(FinalBill&)>& change) {
        FinalBill bill = gatheredBill();
        bill.billNo = finalNo;
        bill.remarks = "CHANGED";
        change(bill);
        EXPECT_TRUE(Update_FinalBill(bill));
    };
    run({
        {.entryPoint = "Update_FinalBill", .field = "billAmount, receivedAmt, billDate, yearCode and vchNo1",
         .call = [&] {
             changeFinal([](FinalBill& b) {
                 b.billAmount = rupees("1");
                 b.receivedAmt = rupees("9000");
                 b.billDate = QDate(2020, 1, 1);
                 b.vchNo1 = 77;
             });
         },
         .stored = [&] {
             EXPECT_EQ(Money::fromVariant(finalRow("BillAmount")), billed);
             EXPECT_NE(finalRow("Billdate").toDate(), QDate(2020, 1, 1));
             EXPECT_NE(finalRow("Vchno1").toInt(), 77);
         }},
        {.entryPoint = "Update_FinalBill", .field = "lines of a change not gathered again: a bed line's amount",
         .call = [&] {
             // Takes the bill as stored, without gathering the stay again. The loop lowers every
             // bed line of that rate, and the refusal shows that a change is compared with the
             // database even when the caller brings no new gathering.
             FinalBill changed = *Load_FinalBill(finalNo, ipNo);
             for (FinalBillLine& line : changed.lines)
                 if (line.description.startsWith(QLatin1String("Bed Charges 500")))
                     line.amountDue = rupees("1");
             refusedWith(FinalBillRefusals::GatherAgain, [&] { Update_FinalBill(changed); });
         },
         .stored = [&] { ADD_FAILURE() << "changed lines stored"; }},
        {.entryPoint = "Update_FinalBill", .field = "lines of a change not gathered again: one dropped, one added",
         .call = [&] {
             FinalBill changed = *Load_FinalBill(finalNo, ipNo);
             // One line goes and one comes, so the number of lines is the same as before. A check
             // that merely counted them would notice nothing; the lines themselves have to be
             // compared.
             changed.lines.erase(changed.lines.begin() + 1);
             changed.lines.push_back(FinalBillLine{Now, false, "Lab : Details refer Invoice no.: 9", rupees("1250"), {},
                                                   LineKind::OwnDocument});
             refusedWith(FinalBillRefusals::GatherAgain, [&] { Update_FinalBill(changed); });
         },
         .stored = [&] { ADD_FAILURE() << "changed lines stored"; }},
        {.entryPoint = "Update_FinalBill", .field = "lines of a change gathered again: a receipt line's received",
         .call = [&] {
             // Here the lines are freshly gathered and then altered. The update is expected to
             // throw inside changeFinal; if it returns, the stored check reports the failure.
             changeFinal([](FinalBill& b) {
                 for (FinalBillLine& line : b.lines)
                     if (line.description.startsWith(QLatin1String("Amount Received")))
                         line.amountReceived = rupees("9000");
             });
         },
         .stored = [&] { ADD_FAILURE() << "changed lines stored"; }},
        {.entryPoint = "Update_FinalBill", .field = "patientCode while the stay's patient owes the out-patient counter",
         .call = [&] {
             // Patient 21 now owes the out-patient counter 800 - 500 - 100 = 200. The row is put
             // in inside the case, so the cases before it run without this debt, and the caller
             // names patient 22, for whom no such row is added.
             db().exec("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, PatientCode, NetAmount, AmountRecvd, "
                       "DueRecvd, Activeflag) VALUES (1, 2024, 1, 21, 800, 500, 100, 1)");
             changeFinal([](FinalBill& b) { b.patientCode = 22; });
         },
         .stored = [&] { ADD_FAILURE() << "the change was checked for another patient's dues"; }},
    });
    // The debt was meant for the last case alone. It is taken out before the collection below,
    // which is about the bill's own figures.
    db().exec("DELETE FROM OP_Billing");

    // Collected without a discount: the collection's voucher carries what was received.
    FinalBillCollection c;
    c.billNo = finalNo;
    c.ipNo = ipNo;
    c.amountReceived = rupees("800");
    Save_Collection(c);
    // The save writes the voucher's number into the collection passed to it, so it can be read
    // from `c` straight after the call.
    const qint32 collectionVoucher = c.vchNo;
    // What is payable before any collection. It is the base for the check below: changing the
    // collection from 800 to 700 must replace the first amount and not add to it, so with 2,000
    // payable the due becomes 1,300 and not 500.
    const Money payable = billed - Money::fromVariant(finalRow("ReceivedAmt"));
    run({
        {.entryPoint = "Update_Collection", .field = "figures, vchNo and bankLedger of a cash collection",
         .call = [&] {
             FinalBillCollection changed = c;
             changed.amountReceived = rupees("700");
             changed.figures.due = Money();
             changed.figures.net = rupees("1");
             changed.vchNo = 77;
             changed.bankLedger = 9999;
             Update_Collection(changed);
         },
         .stored = [&] {
             EXPECT_EQ(Money::fromVariant(finalRow("DueAmount")), payable - rupees("700"));
             EXPECT_EQ(finalRow("Vchno2").toInt(), collectionVoucher);
             // The collection was and stays in cash, so the caller's bank ledger 9999 has no part
             // in it. The voucher is the one from the first save, looked up by the number noted
             // then and not by the 77 sent.
             EXPECT_EQ(posted(collectionVoucher), (QList<int>{runtime::Ledger::Cash, ledger}));
         }},
    });

    // The clinical records: a document of the stay is its patient's.
    const auto clinicalEntry = [&](const std::function<void(DiagnosisEntry&)>& change) {
        // A valid diagnosis entry of the stay and its patient, changed by the case before it is
        // saved. The number it is given goes into `number`, which entryRow reads.
        DiagnosisEntry e;
        e.entryDate = QDateTime({2024, 6, 7}, {9, 45});
        e.patientCode = 21;
        e.doctorCode = 4;
        e.ipNo = ipNo;
        e.isCasesheet = true;
        change(e);
        number = ClinicalRecords::saveNewEntry(e);
    };
    const auto entryRow = [&](const char* column) {
        return value(QString("SELECT %1 FROM IP_Diagnosis WHERE Entryno = ? AND Yearcode = ?").arg(column),
                     {number, year});
    };
    // The summary case below needs a stored template to refer to, so this is saved first and its
    // code kept. The same lines are then used as the summary's own text.
    ip::SummaryTemplate general{0, "GENERAL", {{"COURSE", "", "{\\rtf1 Recovered well.}"}}};
    const qint32 templateCode = DischargeRecords::saveNewTemplate(general);
    run({
        {.entryPoint = "saveNewEntry", .field = "patientCode",
         .call = [&] { clinicalEntry([](DiagnosisEntry& e) { e.patientCode = 22; }); },
         .stored = [&] { EXPECT_EQ(entryRow("Patientcode").toInt(), 21); }},
        {.entryPoint = "saveNewEntry", .field = "entryNo and yearCode",
         .call = [&] { clinicalEntry([](DiagnosisEntry& e) { e.entryNo = 90; e.yearCode = 7; }); },
         .stored = [&] { EXPECT_LT(number, 90); EXPECT_EQ(entryRow("Patientcode").toInt(), 21); }},
        {.entryPoint = "saveNewCertificate", .field = "patientCode and entryNo",
         .call = [&] {
             // The patient and the entry number are wrong while the stay is right. The certificate
             // is the first one stored, so it must be number 1, and its patient has to follow from
             // the stay.
             Certificate certificate;
             certificate.entryNo = 90;
             certificate.entryDate = QDate(2024, 6, 8);
             certificate.patientCode = 22;
             certificate.ipNo = ipNo;
             certificate.details1 = "FEVER";
             number = ClinicalRecords::saveNewCertificate(certificate);
         },
         .stored = [&] {
             EXPECT_EQ(number, 1);
             EXPECT_EQ(value("SELECT Patientcode FROM IP_MedicalCertificate WHERE Entryno = 1").toInt(), 21);
         }},
        {.entryPoint = "saveNewSummary", .field = "patientCode, entryNo and yearCode",
         .call = [&] {
             // The same rule with a year added. The row is looked up as entry 1 in the login's
             // year, so a summary filed under the caller's year 7 or number 90 would not be found
             // and the patient would not read 21.
             SummaryEntry summary;
             summary.entryNo = 90;
             summary.yearCode = 7;
             summary.patientCode = 22;
             summary.ipNo = ipNo;
             summary.headerCode = templateCode;
             summary.nextReview = QDate(2024, 6, 15);
             summary.lines = general.lines;
             number = DischargeRecords::saveNewSummary(summary);
         },
         .stored = [&] {
             EXPECT_EQ(number, 1);
             EXPECT_EQ(value("SELECT Patientcode FROM IP_DShdr WHERE Entryno = 1 AND Yearcode = ?", {year}).toInt(), 21);
         }},
    });
}

// The facts of a charge line are the charges master's: its type, rate and range are read
// under the save's lock, a FIXED or HOURLY line priced by count, a RANGE amount kept only
// within its bounds; a line showing other facts, or a service gone, is refused in words.
TEST_F(IpHostileCallerTest, AChargeLinesFactsAreTheMastersOnANewBillAndAChangedOne) {
    TERVIAN_REQUIRE_ENGINE();
    qint32 number = 0;
    // Replaces the ready-made lines with the single one under test, so the stored bill has one
    // line and can be compared as a list of one.
    const auto charge = [&](const IPChargeLine& line) {
        IPCharge bill = serviceBill("0");
        bill.lines = {line};
        number = Save_NewIPCharge(bill);
    };
    // The words are built by the function that also makes the save's refusals, with the name the
    // database holds for the service.
    const QString dressingChanged = ChargeRefusals::changed("DRESSING");
    const QString xrayChanged = ChargeRefusals::changed("X RAY");
    // Service 9 has no row to take a name from, so the refusal can only repeat the one the caller
    // showed. That is why the description is set here.
    IPChargeLine gone = shown(9, "FIXED", "70", "1", "70");
    gone.chargesDesc = "MASSAGE";
    // Makes a check for one expected line. The text is captured by value because this parameter is
    // gone when the check runs; `number` is captured by reference because it is not set until the
    // case has saved.
    const auto stored = [&](const char* line) { return [&, line] { EXPECT_EQ(storedLines(number), QStringList{line}); }; };
    const auto refused = [&] { ADD_FAILURE() << "saved, not refused"; };
    // Shown facts must equal the master's: 90 against 100 is refused, and so is a range of 50 to
    // 900 against 100 to 500. Amounts that follow from them are recalculated: 2 x 100 gives 200
    // whatever the caller's 999 says. An empty type with rate 0 shows no facts and is simply
    // priced, so 3 at 10.50 gives 31.50.
    run({
        {.entryPoint = "Save_NewIPCharge", .field = "chargesAmt",
         .call = [&] { refusedWith(dressingChanged, [&] { charge(shown(1, "FIXED", "90", "2", "180")); }); },
         .stored = refused},
        {.entryPoint = "Save_NewIPCharge", .field = "chargesType",
         .call = [&] { refusedWith(dressingChanged, [&] { charge(shown(1, "INPUT", "100", "0", "500")); }); },
         .stored = refused},
        {.entryPoint = "Save_NewIPCharge", .field = "minAmount and chargesAmt of a range",
         .call = [&] { refusedWith(xrayChanged, [&] { charge(shown(4, "RANGE", "900", "0", "800", "50")); }); },
         .stored = refused},
        {.entryPoint = "Save_NewIPCharge", .field = "lineAmount of a fixed line",
         .call = [&] { charge(shown(1, "FIXED", "100", "2", "999")); },
         .stored = stored("1 FIXED 100.00 0.00 2.00 200.00")},
        {.entryPoint = "Save_NewIPCharge", .field = "lineAmount of an hourly line shown without its facts",
         .call = [&] { charge(shown(2, "", "0", "3", "1")); },
         .stored = stored("2 HOURLY 10.50 0.00 3.00 31.50")},
        {.entryPoint = "Save_NewIPCharge", .field = "lineAmount beyond a range",
         .call = [&] {
             // 500.01 is 0.01 above the upper bound, the nearest amount outside it. The facts
             // shown are the master's own, so this refusal is about the amount and not about a
             // changed service. The words are compared to the letter, "100to500" included.
             refusedWith("X RAY: Amount entered is not within the range. The Range is between 100to500",
                         [&] { charge(shown(4, "RANGE", "500", "0", "500.01", "100")); });
         },
         .stored = refused},
        {.entryPoint = "Save_NewIPCharge", .field = "a service gone from the master",
         .call = [&] { refusedWith(ChargeRefusals::removed("MASSAGE"), [&] { charge(gone); }); },
         .stored = refused},
    });

    // A company stay is priced from the insurance master, whichever master its caller read.
    db().exec("INSERT INTO Ins_CmpCategory (Categorycode, CategoryDesc) VALUES (1, 'GOLD')");
    // The same code 1 now has a second price, 80 here against 100 in the general master, so the
    // stored rate tells which one was read. The type is written 'Fixed' here and is expected as
    // FIXED on the stored line.
    db().exec("INSERT INTO Ins_Charges (Chargescode, ChargesDesc, ChargesType, Categorycode, ChargesAmount) VALUES "
              "(1, 'GOLD DRESSING', 'Fixed', 1, 80)");
    // Turns the running stay into a company stay. The flag is set in the database and not on the
    // bill, so the save has to look it up; the caller's lines do not mention it.
    db().exec("UPDATE IP_Admission SET IsCompany = 1 WHERE IPNo = ?", {ipNo});
    // The general rate of 100 was right a moment ago and is refused now, in the insurance master's
    // name for the service. A line without facts is priced there too: 2 x 80 = 160, not the
    // caller's 200.
    run({
        {.entryPoint = "Save_NewIPCharge", .field = "chargesAmt of the general master on a company stay",
         .call = [&] {
             refusedWith(ChargeRefusals::changed("GOLD DRESSING"), [&] { charge(shown(1, "FIXED", "100", "1", "100")); });
         },
         .stored = refused},
        {.entryPoint = "Save_NewIPCharge", .field = "lineAmount on a company stay",
         .call = [&] { charge(shown(1, "", "0", "2", "200")); },
         .stored = stored("1 FIXED 80.00 0.00 2.00 160.00")},
    });
    // Back to the general master, which the rest of this test reprices. Left as a company stay,
    // the lines below would be held to the insurance rates.
    db().exec("UPDATE IP_Admission SET IsCompany = 0 WHERE IPNo = ?", {ipNo});

    // A saved bill, then the master reprices its service and drops another: a line kept as
    // stored stays, a line changed or added is priced as it is now.
    IPCharge saved = serviceBill("0");
    // Saved while both services still stand at these facts. The master must not be changed before
    // this save: the point of what follows is a bill whose stored lines are older than the master.
    saved.lines = {shown(1, "FIXED", "100", "2", "200"), shown(3, "INPUT", "0", "0", "75")};
    const qint32 billNo = Save_NewIPCharge(saved);
    db().exec("UPDATE Gen_Charges SET ChargesAmount = 120 WHERE Chargescode = 1");
    db().exec("DELETE FROM Gen_Charges WHERE Chargescode = 3");
    // Loaded after the master has changed, as a window opened now would do. The lines still carry
    // what was stored, a rate of 100 and an amount of 75.
    const std::optional<IPCharge> loaded = Load_IPCharge(billNo, runtime::loginContext().YearCode);
    // An ASSERT, because the cases below dereference the bill; without one there is nothing to go
    // on with.
    ASSERT_TRUE(loaded);
    // Starts from the loaded bill each time and adds the extra lines below its own, so a line
    // accepted in one case is not sent again by the next.
    const auto change = [&](const std::vector<IPChargeLine>& extra) {
        IPCharge bill = *loaded;
        bill.lines.insert(bill.lines.end(), extra.begin(), extra.end());
        EXPECT_TRUE(Update_IPCharge(bill));
    };
    // Differs from the stored line in its amount alone, 90 instead of 75. That is enough for it to
    // stop being a line kept as stored, and its service can no longer be looked up.
    IPChargeLine goneAgain = shown(3, "INPUT", "0", "0", "90");
    goneAgain.chargesDesc = "PROCEDURE";
    // The same facts are treated in two ways. Rate 100 passes on the line that was stored with it,
    // but on an added line it is refused, since the service costs 120 now. Shown at 120 with a
    // count of 3, the added line is stored as 360 in spite of the 999.
    run({
        {.entryPoint = "Update_IPCharge", .field = "lines kept as stored",
         .call = [&] { change({}); },
         .stored = [&] {
             EXPECT_EQ(storedLines(billNo), (QStringList{"1 FIXED 100.00 0.00 2.00 200.00", "3 INPUT 0.00 0.00 0.00 75.00"}));
         }},
        {.entryPoint = "Update_IPCharge", .field = "chargesAmt of an added line as it was",
         .call = [&] { refusedWith(dressingChanged, [&] { change({shown(1, "FIXED", "100", "1", "100")}); }); },
         .stored = refused},
        {.entryPoint = "Update_IPCharge", .field = "chargesType of an added line",
         .call = [&] { refusedWith(dressingChanged, [&] { change({shown(1, "HOURLY", "120", "1", "120")}); }); },
         .stored = refused},
        {.entryPoint = "Update_IPCharge", .field = "minAmount of an added range",
         .call = [&] { refusedWith(xrayChanged, [&] { change({shown(4, "RANGE", "500", "0", "300", "10")}); }); },
         .stored = refused},
        {.entryPoint = "Update_IPCharge", .field = "lineAmount of an added fixed line",
         .call = [&] { change({shown(1, "FIXED", "120", "3", "999")}); },
         .stored = [&] { EXPECT_EQ(storedLines(billNo).last(), "1 FIXED 120.00 0.00 3.00 360.00"); }},
        {.entryPoint = "Update_IPCharge", .field = "a line of a service gone, changed",
         .call = [&] {
             // Keeps the first line as stored and puts the changed one in place of the second. The
             // refusal therefore concerns the service that is gone and not the repriced one beside
             // it.
             IPCharge bill = *loaded;
             bill.lines = {bill.lines.front(), goneAgain};
             refusedWith(ChargeRefusals::removed("PROCEDURE"), [&] { Update_IPCharge(bill); });
         },
         .stored = refused},
    });
}

// A card or cheque payment is debited to the bank ledger the save finds, cash when there is
// none; the caller's ledger is never posted.
TEST_F(IpHostileCallerTest, APaymentsLedgerIsTheOneTheSaveFinds) {
    TERVIAN_REQUIRE_ENGINE();
    // A ledger that exists but is not a bank's. Naming it shows that being a real ledger is not
    // enough for the caller's choice to be posted.
    db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (600, 'SUNDRY', 5)");
    qint32 vchNo = 0;
    // Returns the receipt as it stands after its save, so a later case can change that same
    // receipt. The voucher number the save wrote into it is kept for debited().
    const auto receipt = [&](const char* payType, qint32 named) {
        IPReceipt r;
        r.receiptDate = QDate(2024, 6, 7);
        r.patientCode = 21;
        r.amount = rupees("75");
        r.ipNo = ipNo;
        r.payType = payType;
        r.cardChequeNo = "4111";
        r.chequeDate = "07/06/2024";
        r.issuedBy = "CITY BANK";
        r.receiptLedger = named;
        Save_NewIPReceipt(r);
        vchNo = r.vchNo;
        return r;
    };
    // Makes a check that the voucher's first line is on the given ledger. value(0) gives 0 for an
    // empty list, so a voucher without lines fails the comparison instead of being read past its
    // end.
    const auto debited = [&](int ledgerCode) {
        return [&, ledgerCode] { EXPECT_EQ(posted(vchNo).value(0), ledgerCode); };
    };
    // Has to run before the bank ledgers are added below: with none to find, a card receipt goes
    // to cash, even though the caller names a ledger that exists.
    run({
        {.entryPoint = "Save_NewIPReceipt", .field = "receiptLedger of a card receipt without a bank ledger",
         .call = [&] { receipt("Credit Card", 600); },
         .stored = debited(runtime::Ledger::Cash)},
    });
    // Two bank ledgers are added so that the caller can name a real but wrong one. The payments
    // below name 501 or 600 and are all expected on 500.
    db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (500, 'CITY BANK', 1), "
              "(501, 'STATE BANK', 2)");
    // Carries the cheque receipt from the first case of the table to the second, which changes it
    // to a card. The two cases therefore have to stay in this order.
    IPReceipt card;
    run({
        {.entryPoint = "Save_NewIPReceipt", .field = "receiptLedger of a cheque receipt",
         .call = [&] { card = receipt("Cheque/DD", 501); },
         .stored = debited(500)},
        {.entryPoint = "Update_IPReceipt", .field = "receiptLedger of a receipt changed to a card",
         .call = [&] {
             IPReceipt r = card;
             r.payType = "Credit Card";
             r.receiptLedger = 600;
             EXPECT_TRUE(Update_IPReceipt(r));
             vchNo = r.vchNo;
         },
         .stored = debited(500)},
    });

    // The final bill's collection and a due entry on what stays due.
    FinalBill bill = gatheredBill();
    const qint32 billNo = Save_NewFinalBill(bill);
    FinalBillCollection c;
    c.billNo = billNo;
    c.ipNo = ipNo;
    c.amountReceived = rupees("100");
    // A due entry of 10 in the given mode. The amount is small beside what the collection of 100
    // leaves due, so the ledger is what is being tried here and not the amount.
    const auto due = [&](const char* mode, qint32 named) {
        DueEntry e;
        e.billNo = billNo;
        e.ipNo = ipNo;
        e.amount = rupees("10");
        e.payMode = mode;
        e.chequeNo = "77";
        e.chequeDate = "08/06/2024";
        e.bankName = "CITY BANK";
        e.bankLedger = named;
        Save_DueEntry(e);
        vchNo = e.vchNo;
    };
    // The first case fills in `c` and saves it, and the second changes a copy of that saved
    // collection, so the order matters. The due entry comes last, on what the collection leaves
    // due.
    run({
        {.entryPoint = "Save_Collection", .field = "bankLedger of a card collection",
         .call = [&] {
             c.payType = "Credit Card";
             c.cardChequeNo = "4111";
             c.bankLedger = 501;
             Save_Collection(c);
             vchNo = c.vchNo;
         },
         .stored = debited(500)},
        {.entryPoint = "Update_Collection", .field = "bankLedger of a collection changed to a cheque",
         .call = [&] {
             FinalBillCollection changed = c;
             changed.payType = "Cheque/DD";
             changed.bankLedger = 600;
             Update_Collection(changed);
             vchNo = changed.vchNo;
         },
         .stored = debited(500)},
        {.entryPoint = "Save_DueEntry", .field = "bankLedger of a cheque",
         .call = [&] { due("Cheque", 501); },
         .stored = debited(500)},
    });
}

// A company admission's insurance company is the registration's.
TEST_F(IpHostileCallerTest, AnAdmissionsInsuranceCompanyIsTheRegistrations) {
    TERVIAN_REQUIRE_ENGINE();
    // Registers patient 23 under insurance company 3. This row is the fact that the admission is
    // compared with.
    db().exec("INSERT INTO Gtr_Registration (Companycode, Yearcode, Billno, Patientcode, Regndate, Doctorcode, "
              "IsCompany, InsCmpCode) VALUES (1, 2024, 23, 23, ?, 4, 1, 3)",
              {QDate(2024, 6, 5)});
    // The admission is valid apart from the company passed in, so the refusal can be put down to
    // that value.
    const auto admitWith = [&](qint32 company) {
        AdmissionEntry e;
        e.patientCode = 23;
        e.doctorCode = 4;
        e.bedCode = 1;
        e.admittedAt = QDateTime({2024, 6, 6}, {9, 0});
        e.company = true;
        e.insuranceCompany = company;
        StayRecords::admit(e);
    };
    const auto company = [&] { return value("SELECT InsCmpCode FROM IP_Admission WHERE PatientCode = 23").toInt(); };
    // Company 5 is named against the registered 3. The save refuses instead of quietly putting in
    // the right one, and the stored check would show which company had been written.
    run({
        {.entryPoint = "StayRecords::admit", .field = "insuranceCompany",
         .call = [&] { refusedWith(StayRecords::InsuranceCompanyChanged, [&] { admitWith(5); }); },
         .stored = [&] { ADD_FAILURE() << "admitted under company " << company(); }},
    });
}

// A master row the document names, removed at another counter after the window showed
// it: the save refuses in the master's words and stores nothing.
TEST_F(IpHostileCallerTest, AMasterRowRemovedMeanwhileIsRefusedInWordsAndNothingIsStored) {
    TERVIAN_REQUIRE_ENGINE();
    // Inserted and removed again, so that code 9 was a doctor and now has no row. The bed below is
    // treated in the same way.
    db().exec("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (9, 'DR. GONE')");
    db().exec("DELETE FROM Gen_Doctor WHERE Doctorcode = 9");
    db().exec("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode) VALUES (9, 'G9', 1)");
    db().exec("DELETE FROM IP_BedSetup WHERE Bedcode = 9");
    // Patient 23's stay in the bed G1 left free, and then the patient's row goes.
    const QString goneStay = admit(23, 1).ipNo;
    // Removed after the admission, because the case needs a stay that still exists while its
    // patient does not.
    db().exec("DELETE FROM Gen_Patient WHERE Patientcode = 23");
    // One count for each kind of row the refused saves could leave behind. Ledgers are among them
    // because an admission is tied to a ledger of its own.
    const auto documents = [&] {
        return QList<int>{count("SELECT COUNT(*) FROM IP_Charges"), count("SELECT COUNT(*) FROM IP_Admission"),
                          count("SELECT COUNT(*) FROM IP_Receipt"), count("SELECT COUNT(*) FROM Acc_Voucher"),
                          count("SELECT COUNT(*) FROM Acc_Ledger")};
    };
    // Taken after the set-up, whose own admission adds rows. Taken earlier, it would differ at the
    // end even though nothing was stored by the refused calls.
    const QList<int> before = documents();
    // Admits patient 22 with the doctor and bed given and without their names. That is why the
    // refusals expected for it say "The doctor" and "The bed" with no name after them.
    const auto admitted = [&](qint32 doctor, qint32 bed) {
        AdmissionEntry e;
        e.patientCode = 22;
        e.doctorCode = doctor;
        e.wardCode = 1;
        e.bedCode = bed;
        e.admittedAt = QDateTime({2024, 6, 6}, {9, 0});
        StayRecords::admit(e);
    };
    const auto refused = [&] { ADD_FAILURE() << "saved, not refused"; };
    // Each case has one master row missing and the rest in place: doctor 9 with bed 2, then doctor
    // 4 with bed 9. The refusal names the row when the document carries its name, as with DR.
    // GONE, and otherwise only its kind.
    run({
        {.entryPoint = "Save_NewIPCharge", .field = "doctorCode of a doctor removed",
         .call = [&] {
             refusedWith("The doctor DR. GONE was removed at another counter meanwhile: pick it again. Nothing was saved.",
                         [&] {
                             IPCharge bill = serviceBill("150");
                             bill.doctorCode = 9;
                             bill.doctorName = "DR. GONE";
                             Save_NewIPCharge(bill);
                         });
         },
         .stored = refused},
        {.entryPoint = "StayRecords::admit", .field = "doctorCode of a doctor removed",
         .call = [&] {
             refusedWith("The doctor was removed at another counter meanwhile: pick it again. Nothing was saved.",
                         [&] { admitted(9, 2); });
         },
         .stored = refused},
        {.entryPoint = "StayRecords::admit", .field = "bedCode of a bed removed",
         .call = [&] {
             refusedWith("The bed was removed at another counter meanwhile: pick it again. Nothing was saved.",
                         [&] { admitted(4, 9); });
         },
         .stored = refused},
        {.entryPoint = "Save_NewIPReceipt", .field = "a stay whose patient was removed",
         .call = [&] {
             refusedWith("The patient DEVDAS was removed at another counter meanwhile: pick it again. Nothing was saved.",
                         [&] {
                             IPReceipt r;
                             r.receiptDate = QDate(2024, 6, 7);
                             r.patientCode = 23;
                             r.patientName = "DEVDAS";
                             r.amount = rupees("75");
                             r.ipNo = goneStay;
                             Save_NewIPReceipt(r);
                         });
         },
         .stored = refused},
    });
    EXPECT_EQ(documents(), before);
    // Bed 2 was the valid half of the admission refused for its doctor. The counts above cannot
    // show a bed marked as taken, so its status is read separately.
    EXPECT_EQ(count("SELECT OccupiedStatus FROM IP_BedSetup WHERE Bedcode = 2"), 0) << "the bed G2 stays free";
}

// Every amount and count of the stay's saves, tried outside what their windows show:
// refused in words with nothing stored. The clinical saves take none.
TEST_F(IpHostileCallerTest, EveryAmountOutsideItsWindowIsRefusedAndStoresNothing) {
    TERVIAN_REQUIRE_ENGINE();
    using billing::testing::AmountField;
    using billing::testing::AmountTable;
    // A bill of one line: the FIXED service 1 (100 each) by count, or the INPUT one (3)
    // by amount, with the value put in by `set`.
    using Set = void (*)(IPChargeLine&, Money);
    // Starts from a line that is valid with a count of 1 or an amount of 100 and overwrites a
    // single figure, so the value under test is the only thing that can be outside its range.
    const auto line = [](bool byCount, Set set, Money value) {
        IPChargeLine l = byCount ? shown(1, "FIXED", "100", "1", "100") : shown(3, "INPUT", "0", "0", "100");
        set(l, value);
        return l;
    };
    // A lambda without captures, so it converts to the plain function pointer Set. Within this
    // test the name hides the fixture's count(), which therefore cannot be called by that name
    // here.
    const Set count = [](IPChargeLine& l, Money v) { l.noOfTimes = v; };
    const Set amount = [](IPChargeLine& l, Money v) { l.lineAmount = v; };
    IPCharge first = serviceBill("150");
    // Saved first, so that the cases of Update_IPCharge have a bill to change.
    const qint32 chargeNo = Save_NewIPCharge(first);
    // Returns the call for one field, with the value still to come. It copies what it uses,
    // because it is kept in a table and runs after this function's parameters are gone.
    const auto newCharge = [&](bool byCount, Set set) {
        return [=, this](Money value) {
            IPCharge bill = serviceBill("150");
            bill.lines = {line(byCount, set, value)};
            Save_NewIPCharge(bill);
        };
    };
    const auto changedCharge = [&](bool byCount, Set set) {
        return [=, this](Money value) {
            IPCharge bill = serviceBill("150");
            bill.billNo = chargeNo;
            bill.lines = {line(byCount, set, value)};
            EXPECT_TRUE(Update_IPCharge(bill));
        };
    };
    // The same three fields serve both charge saves; `call` is the maker of the save's calls,
    // newCharge or changedCharge. A count has its own range where it prices the line, and the
    // range of an amount where it does not.
    const auto chargeFields = [&](auto call) {
        return std::vector<AmountField>{
            {"the count of a FIXED line", billing::LineCounts, call(true, count), "sprDetails"},
            {"the count of an INPUT line", db::GridAmounts, call(false, count), "sprDetails"},
            {"the amount of an INPUT line", db::GridAmounts, call(false, amount), "sprDetails"},
        };
    };
    const auto receipt = [&](Money value) {
        IPReceipt r;
        r.receiptDate = QDate(2024, 6, 7);
        r.patientCode = 21;
        r.amount = value;
        r.ipNo = ipNo;
        return r;
    };
    IPReceipt firstReceipt = receipt(rupees("75"));
    const qint32 receiptNo = Save_NewIPReceipt(firstReceipt);
    // The clinical saves are listed with the reason why they take no amount, so the table accounts
    // for them instead of passing over them.
    const std::vector<AmountTable> stayTables{
        {.amountsOf = "Save_NewIPCharge", .fields = chargeFields(newCharge)},
        {.amountsOf = "Update_IPCharge", .fields = chargeFields(changedCharge)},
        {.amountsOf = "Save_NewIPReceipt",
         .fields = {{"amount", ReceiptAmounts,
                     [&](Money value) {
                         IPReceipt r = receipt(value);
                         Save_NewIPReceipt(r);
                     },
                     "txtAmountRec"}}},
        {.amountsOf = "Update_IPReceipt",
         .fields = {{"amount", ReceiptAmounts,
                     [&](Money value) {
                         // Copied from the first receipt for every value, so an amount tried
                         // before does not stay in the document.
                         IPReceipt r = firstReceipt;
                         r.receiptNo = receiptNo;
                         r.amount = value;
                         EXPECT_TRUE(Update_IPReceipt(r));
                     },
                     "txtAmountRec"}}},
        {.amountsOf = "saveNewEntry", .takesNone = "a diagnosis entry holds codes and texts"},
        {.amountsOf = "saveNewCertificate", .takesNone = "a certificate holds codes, dates and texts"},
        {.amountsOf = "saveNewSummary", .takesNone = "a discharge summary holds codes, dates and texts"},
    };
    // Takes in the tables of charges, receipts, final bills, due entries and vouchers together, so
    // a refused call that wrote to any of them shows, even one outside its own document. The same
    // reading serves the tables below.
    const auto stored = [&] {
        return billing::testing::rowsOf(db(), {"IP_Charges", "IP_Chargesdtl", "IP_Receipt", "IP_FinalBill",
                                               "IP_FinalBilldtl", "IP_FinalBillDueColl", "Acc_Voucher",
                                               "Acc_Voucherdtl"});
    };
    for (const AmountTable& table : stayTables)
        billing::testing::runAmountTable(table, stored);

    // The final bill's collection and its due entries, on the bill as the window gathers
    // it: 2,000 to collect after the advances.
    FinalBill bill = gatheredBill();
    const qint32 finalNo = Save_NewFinalBill(bill);
    // Builds a collection of the saved bill from three figures. No payment type or ledger is set,
    // as the amounts are what is being tried.
    const auto collection = [&](Money percent, Money discount, Money received) {
        FinalBillCollection c;
        c.billNo = finalNo;
        c.ipNo = ipNo;
        c.discountPercent = percent;
        c.discount = discount;
        c.amountReceived = received;
        return c;
    };
    const db::AmountRange percents = CollectionPercents;
    // A collection made once, changed by the later calls.
    FinalBillCollection collected = collection(Money(), Money(), rupees("100"));
    // Varies one figure and leaves the other two at 0, so a refusal can be put down to that figure
    // alone. The lambdas copy `call`, since they outlive this function's parameter.
    const auto collectionFields = [&](auto call) {
        return std::vector<AmountField>{
            {"discountPercent", percents, [=](Money v) { call(collection(v, Money(), Money())); }},
            {"discount", db::BoxAmounts, [=](Money v) { call(collection(Money(), v, Money())); }},
            {"amountReceived", db::BoxAmounts, [=](Money v) { call(collection(Money(), Money(), v)); }},
        };
    };
    // Taken by value, because the save writes the voucher's number into it and the clean-up needs
    // that number. When the save refuses, its exception leaves before the clean-up, which then has
    // nothing to take back.
    const auto collect = [&](FinalBillCollection c) {
        // Each valid collection is taken back so that the next may be made.
        Save_Collection(c);
        // Clears the bill's mark of a collection voucher, so that the next valid value meets a
        // bill not yet collected. The voucher and its lines go as well, or they would remain
        // without a collection.
        db().exec("UPDATE IP_FinalBill SET Vchno2 = 0 WHERE Billno = ?", {finalNo});
        db().exec("DELETE FROM Acc_Voucherdtl WHERE Vchno = ?", {c.vchNo});
        db().exec("DELETE FROM Acc_Voucher WHERE VchNo = ?", {c.vchNo});
    };
    billing::testing::runAmountTable({.amountsOf = "Save_Collection", .fields = collectionFields(collect)}, stored);
    // Has to come after the table above, which needs the bill uncollected, and before the one
    // below, which needs a collection to change.
    Save_Collection(collected);
    // Nothing is taken back between these calls: an update works on the collection that is there,
    // and each one puts its figures in place of the last.
    billing::testing::runAmountTable({.amountsOf = "Update_Collection",
                    .fields = collectionFields([&](FinalBillCollection c) { Update_Collection(c); })},
                   stored);
    // aboveZero() leaves 0 out of the range, unlike the collection's figures, where 0 is allowed:
    // a due entry of nothing is refused too.
    billing::testing::runAmountTable({.amountsOf = "Save_DueEntry",
                    .fields = {{"amount", db::BoxAmounts.aboveZero(),
                                [&](Money value) {
                                    DueEntry e;
                                    e.billNo = finalNo;
                                    e.ipNo = ipNo;
                                    e.amount = value;
                                    Save_DueEntry(e);
                                }}}},
                   stored);
    // Called directly because the amount tables go through runAmountTable and not through run(),
    // which brings this check with it. It covers the valid values that were stored along the way.
    expectBooksHold();
}

}  // namespace
