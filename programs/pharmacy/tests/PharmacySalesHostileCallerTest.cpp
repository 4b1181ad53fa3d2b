// The pharmacy's sales documents called as a careless or hostile caller would: each entry
// point that stores a sale, a sales return, a customer receipt or a supplier payment
// starts from a valid call, and one field the database already holds (a drug, batch,
// expiry, price, VAT, ledger, kind, year) is changed at a time. The save either stores
// the database's fact or refuses with a message and leaves every table as it was; the
// pharmacy's books hold after each call.

#include "programs/pharmacy/tests/SalesDocumentsFixture.h"
#include "shared/billing/tests/HostileCalls.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>

namespace tervian::pharma {
namespace {

using db::Money;
using testing::rupees;
using testing::told;

// One call and what must come of it. A case that leaves stored empty has only its answer checked;
// calling an empty std::function would throw.
struct Case {
    const char* entryPoint;
    const char* field;
    // The valid call with the one field changed; true when told saved.
    std::function<bool()> call;
    // The refusal's words (a part of them), or "saved".
    QString expected;
    // When saved: what the database holds of the fact, and what it must be.
    std::function<QString()> stored = {};
    // Compared as text, so it must be written just as stored gives it, for example "8 100.00" for
    // a ledger and its amount.
    QString storedFact = {};
};

class PharmacySalesHostileCallerTest : public testing::SalesDocumentsTest {};

TEST_F(PharmacySalesHostileCallerTest, EachSaveStoresTheDatabasesFactsOrRefuses) {
    TERVIAN_REQUIRE_ENGINE();
    // The refusal shared by lines that no longer agree with their batch row in drug, batch text,
    // expiry, price or VAT.
    const QString changed = QStringLiteral("changed meanwhile: pick it again");
    // Gives back a call that builds its bill only when the loop runs it, so no case sees another's
    // changes. The inner lambda copies change, because the parameter is gone by then. The valid
    // bill is 10 units at 10.00, 100.00 in all, paid in cash.
    const auto newSale = [this](std::function<void(PharmaSale&)> change) {
        return [this, change] {
            PharmaSale s = cashBill({line(p1, 10)});
            change(s);
            return Save_NewSale(s, 0) > 0;
        };
    };
    // Loads the bill at each call, not once for all cases, so that a change starts from what is
    // stored at that moment, including what an earlier saved case left.
    const auto changedSale = [this](std::function<void(PharmaSale&)> change) {
        return [this, change] {
            PharmaSale s = *Load_Sale(cash.salesCode, 24);
            change(s);
            return Update_Sale(s, 0);
        };
    };
    // With againstBill false the return names no bill, and its lines are then held against the
    // batches instead of a bill's lines.
    const auto newReturn = [this](std::function<void(SalesReturn&)> change, bool againstBill = true) {
        return [this, change, againstBill] {
            SalesReturn r = againstBill ? returnOfOne() : returnWithoutBill();
            change(r);
            return Save_NewReturn(r) > 0;
        };
    };
    // The valid receipt takes 10.00 on the credit bill, the amount the saved cases below expect in
    // the voucher.
    const auto newReceipt = [this](std::function<void(PharmaReceipt&)> change) {
        return [this, change] {
            PharmaReceipt r = receiptOnCredit();
            change(r);
            return Save_NewReceipt(r) > 0;
        };
    };
    // The valid payment puts 20.00 on the supplier's bill INV-1.
    const auto newPayment = [this](std::function<void(SupplierPayment&)> change) {
        return [this, change] {
            SupplierPayment p = paying({{"INV-1", "20.00"}});
            change(p);
            return Save_NewPayment(p) > 0;
        };
    };
    // The ledger the newest voucher credits.
    const auto creditedLedger = [this] {
        // Voucher numbers run over the whole table, not by year, so the highest one is the voucher
        // posted last.
        return scalar("SELECT Ledgercode FROM Acc_Voucherdtl WHERE Credit > 0 AND Vchno = (SELECT MAX(Vchno) FROM "
                      "Acc_Voucher)");
    };
    // The bill newSale stores has a single line, so the highest SalesDtlCode is the line of the
    // sale just saved.
    const auto lastLine = [this](const char* column) {
        return [this, column] {
            // A column name cannot be bound as a parameter, so it goes into the statement's text;
            // it comes from a literal in the cases below.
            return money(QStringLiteral("SELECT %1 FROM Phtr_SalesDtl ORDER BY SalesDtlCode DESC").arg(QLatin1String(column)));
        };
    };
    // The cases run in this order on one database, and what a saved case stores stays for those
    // after it. The three new sales that are saved take 3 x 10 = 30 units of the batch p1, for
    // example, so a case added or moved must leave enough stock and balance for the rest.
    const Case cases[] = {
        // A new sale: the lines' facts are the batch rows', the amounts worked out again.
        {.entryPoint = "Save_NewSale", .field = "a line's drug (another drug on PARA's batch)",
         .call = newSale([](PharmaSale& s) { s.lines[0].itemCode = Cough; }), .expected = changed},
        {.entryPoint = "Save_NewSale", .field = "a line's batch text",
         .call = newSale([](PharmaSale& s) { s.lines[0].batch = "P9"; }), .expected = changed},
        {.entryPoint = "Save_NewSale", .field = "a line's expiry",
         .call = newSale([](PharmaSale& s) { s.lines[0].expiryDate = QDate(2099, 12, 31); }), .expected = changed},
        {.entryPoint = "Save_NewSale", .field = "a line's M.R.P",
         .call = newSale([](PharmaSale& s) {
             // The sums are worked out again after the change, which leaves the batch row's price
             // as the thing the line disagrees with.
             s.lines[0].mrp = rupees("1.00");
             total(s);
         }),
         .expected = changed},
        {.entryPoint = "Save_NewSale", .field = "a line's VAT of 150 %",
         .call = newSale([](PharmaSale& s) {
             // As with the price, the bill's sums follow the changed line, so the refusal must
             // come from comparing the rate with the batch row.
             s.lines[0].vat = rupees("150.00");
             total(s);
         }),
         .expected = changed},
        {.entryPoint = "Save_NewSale", .field = "a line's VAT amount",
         .call = newSale([](PharmaSale& s) { s.lines[0].vatAmount = rupees("999.00"); }), .expected = "saved",
         .stored = lastLine("VATAmount"), .storedFact = "5.00"},
        {.entryPoint = "Save_NewSale", .field = "a batch expired yesterday",
         .call = newSale([this](PharmaSale& s) {
             // Replaces the valid line instead of adding one, so the expired batch is all the bill
             // holds.
             s.lines[0] = line(stale, 1);
             total(s);
         }),
         .expected = "expired on"},
        {.entryPoint = "Save_NewSale", .field = "a batch that is not there",
         .call = newSale([](PharmaSale& s) { s.lines[0].stockCode = 9999; }),
         .expected = "was removed from the stock meanwhile: take it off the bill"},
        {.entryPoint = "Save_NewSale", .field = "a \"%\" discount of 1 with an amount of 50.00",
         .call = newSale([](PharmaSale& s) {
             // The bill's sums agree with each other, 100.00 - 50.00 = 50.00, but 1 % of 100.00 is
             // 1.00. Only a check of the amount against the percentage can refuse it.
             s.disType = "%";
             s.disPrcnt = rupees("1.00");
             s.discountAmount = rupees("50.00");
             s.netAmt = s.amountReceived = rupees("50.00");
         }),
         .expected = SaleTexts::InvalidDiscount},
        {.entryPoint = "Save_NewSale", .field = "a discount type \"XYZ\"",
         .call = newSale([](PharmaSale& s) {
             // The figures are in order, 100.00 - 10.00 = 90.00, so the unknown type alone is the
             // ground for refusal.
             s.disType = "XYZ";
             s.disPrcnt = s.discountAmount = rupees("10.00");
             s.netAmt = s.amountReceived = rupees("90.00");
         }),
         .expected = SaleTexts::InvalidDiscount},
        {.entryPoint = "Save_NewSale", .field = "the ledger it is paid to",
         .call = newSale([](PharmaSale& s) { s.debitLedgerCode = 103; }), .expected = "saved",
         .stored = [this] { return newestDebit(); }, .storedFact = "8 100.00"},
        {.entryPoint = "Save_NewSale", .field = "the year",
         .call = newSale([](PharmaSale& s) { s.yearCode = 99; }), .expected = "saved",
         .stored = [this] { return scalar("SELECT MAX(Yearcode) FROM Phtr_Sales"); }, .storedFact = "24"},
        // A change: a stored line stands as stored; what differs from it is the row's.
        {.entryPoint = "Update_Sale", .field = "a stored line's M.R.P",
         .call = changedSale([](PharmaSale& s) {
             // A stored line may stand as it was stored; once its price differs it is held against
             // the batch row like a new one.
             s.lines[0].mrp = rupees("0.50");
             total(s);
         }),
         .expected = changed},
        {.entryPoint = "Update_Sale", .field = "a stored line's drug",
         .call = changedSale([](PharmaSale& s) { s.lines[0].itemCode = Cough; }), .expected = changed},
        {.entryPoint = "Update_Sale", .field = "a stored line's expiry",
         .call = changedSale([](PharmaSale& s) { s.lines[1].expiryDate = QDate(2099, 12, 31); }),
         .expected = changed},
        {.entryPoint = "Update_Sale", .field = "a line added of an expired batch",
         .call = changedSale([this](PharmaSale& s) {
             // The bill's own lines stay untouched: the expiry check must reach a line that a
             // change adds to a stored bill.
             s.lines.push_back(line(stale, 1));
             total(s);
         }),
         .expected = "expired on"},
        {.entryPoint = "Update_Sale", .field = "a stored line's VAT amount",
         .call = changedSale([](PharmaSale& s) { s.lines[0].vatAmount = rupees("999.00"); }), .expected = "saved",
         .stored = [this] {
             // The bill has more than one line, so the drug picks out the one whose VAT amount was
             // changed.
             return money("SELECT VATAmount FROM Phtr_SalesDtl WHERE SalesCode = ? AND ItemCode = ?",
                            {cash.salesCode, Paracetamol});
         },
         .storedFact = "2.00"},
        // A return against a bill is the bill's lines'; one without a bill the batches'.
        {.entryPoint = "Save_NewReturn", .field = "a line's M.R.P",
         .call = newReturn([](SalesReturn& r) { r.lines[0].mrp = rupees("1.00"); }), .expected = "is valued at 10.00: enter its line again at that price"},
        {.entryPoint = "Save_NewReturn", .field = "a line's drug",
         .call = newReturn([](SalesReturn& r) { r.lines[0].itemCode = Paracetamol + 2; }),
         .expected = ReturnTexts::OverBalance},
        {.entryPoint = "Save_NewReturn", .field = "a line's batch text and expiry", .call = newReturn([](SalesReturn& r) {
             // Against a bill these two are not compared but replaced: the save goes through and
             // stores the batch and expiry of the bill's line.
             r.lines[0].batch = "ZZ";
             r.lines[0].expiryDate = QDate(2099, 12, 31);
         }),
         .expected = "saved",
         .stored = [this] {
             // The expiry moves with the day the test runs, so it is turned into 1 when it is
             // today plus one year and 0 otherwise; "P1 1" means that both facts are the bill's.
             return scalar("SELECT Batch FROM Phtr_SalesReturnDetail ORDER BY Returnno DESC") + " " +
                    QString::number(db().scalar("SELECT Expirydate FROM Phtr_SalesReturnDetail ORDER BY Returnno DESC")
                                        .toDate() == QDate::currentDate().addYears(1));
         },
         .storedFact = "P1 1"},
        {.entryPoint = "Save_NewReturn", .field = "its value and refund",
         .call = newReturn([](SalesReturn& r) { r.returnValue = r.refundValue = rupees("999.00"); }), .expected = "saved",
         .stored = [this] {
             // Both told values of 999.00 give way to the worth of the returned unit, 1 x 10.00.
             // Without a bill a wrong value is refused instead, as a case further down expects.
             return money("SELECT Returnvalue FROM Phtr_SalesReturnMaster ORDER BY Returnno DESC") + " " +
                    money("SELECT Refundvalue FROM Phtr_SalesReturnMaster ORDER BY Returnno DESC");
         },
         .storedFact = "10.00 10.00"},
        {.entryPoint = "Save_NewReturn", .field = "the bill's year",
         .call = newReturn([](SalesReturn& r) { r.salesYearCode = 99; }), .expected = ReturnTexts::NoBill},
        {.entryPoint = "Save_NewReturn", .field = "a line's M.R.P without a bill",
         .call = newReturn([](SalesReturn& r) { r.lines[0].mrp = rupees("1.00"); }, false), .expected = "is valued at 10.00: enter its line again at that price"},
        {.entryPoint = "Save_NewReturn", .field = "the value without a bill",
         .call = newReturn([](SalesReturn& r) { r.returnValue = rupees("999.00"); }, false), .expected = ReturnTexts::valueShouldBe(rupees("10.00"))},
        {.entryPoint = "Update_Return", .field = "a line's M.R.P",
         .call = [this] {
             // A valid return has to be stored before it can be changed; saving it fills in
             // returnNo, by which it is loaded again. It stays in the tables when the change is
             // refused, which is why the loop compares the tables only for the Save_ entries.
             SalesReturn r = returnOfOne();
             Save_NewReturn(r);
             SalesReturn back = *Load_Return(r.returnNo, 24);
             back.lines[0].mrp = rupees("1.00");
             return Update_Return(back);
         },
         .expected = "is valued at 10.00: enter its line again at that price"},
        // A receipt's voucher debits cash or the bank row it holds, whatever it is told.
        {.entryPoint = "Save_NewReceipt", .field = "the ledger of a cash receipt (sales)",
         .call = newReceipt([](PharmaReceipt& r) { r.debitLedgerCode = SalesLedger; }), .expected = "saved",
         .stored = [this] { return newestDebit(); }, .storedFact = "8 10.00"},
        {.entryPoint = "Save_NewReceipt", .field = "the ledger of a cash receipt (one not there)",
         .call = newReceipt([](PharmaReceipt& r) { r.debitLedgerCode = 9999; }), .expected = "saved",
         .stored = [this] { return newestDebit(); }, .storedFact = "8 10.00"},
        {.entryPoint = "Save_NewReceipt", .field = "the ledger of a cheque on bank 1 (cash)",
         .call = newReceipt([](PharmaReceipt& r) {
             // The receipt names the cash ledger, yet the voucher must debit 60, the bank's
             // ledger, and not 8, which the cash receipts above debit.
             r.payMode = ChequeMode;
             r.bankCode = Bank;
             r.chequeNo = "004512";
             r.debitLedgerCode = runtime::Ledger::Cash;
         }),
         .expected = "saved", .stored = [this] { return newestDebit(); }, .storedFact = "60 10.00"},
        {.entryPoint = "Save_NewReceipt", .field = "a bank that is not there",
         .call = newReceipt([](PharmaReceipt& r) {
             // The mode and cheque number are filled in as in the case above, so the bank's code
             // is what the refusal is about.
             r.payMode = ChequeMode;
             r.bankCode = 99;
             r.chequeNo = "004512";
         }),
         .expected = InvalidBank},
        {.entryPoint = "Save_NewReceipt", .field = "the bill's year",
         .call = newReceipt([](PharmaReceipt& r) { r.lines[0].salesYearCode = 99; }), .expected = OverBalance},
        {.entryPoint = "Save_NewReceipt", .field = "two lines on one bill over its balance",
         .call = newReceipt([this](PharmaReceipt& r) {
             // The lines name the same bill, so the save has to hold their sum, 60.00 + 60.00 =
             // 120.00, against its balance and not each line by itself.
             r.lines = {{credit.salesCode, 24, rupees("60.00")}, {credit.salesCode, 24, rupees("60.00")}};
         }),
         .expected = OverBalance},
        {.entryPoint = "Update_Receipt", .field = "the ledger it debits",
         .call = [this] {
             // Stores a cash receipt and changes nothing but the ledger it is told to debit. The
             // voucher must still debit cash, 8, with the unchanged 10.00.
             PharmaReceipt r = receiptOnCredit();
             Save_NewReceipt(r);
             PharmaReceipt back = *Load_Receipt(r.receiptNo, 24);
             back.debitLedgerCode = 103;
             return Update_Receipt(back);
         },
         .expected = "saved", .stored = [this] { return newestDebit(); }, .storedFact = "8 10.00"},
        // A supplier payment: the bill's figures are the database's, its lines on one bill summed.
        {.entryPoint = "Save_NewPayment", .field = "two lines on one bill over its balance",
         .call = newPayment([this](SupplierPayment& p) {
             // Each line asks for half the bill's net plus 1000 paise, which is 10.00. With a net
             // of 100.00 that is 60.00 a line: either alone is within the net, both together come
             // to 120.00. The copy is made first, so that the two lines differ in nothing.
             PaymentBill twice = p.lines[0];
             p.lines[0].amount = twice.amount = Money::fromPaise(purchaseNet.paise() / 2 + 1000);
             p.lines.push_back(twice);
         }),
         .expected = "left to pay now"},
        {.entryPoint = "Save_NewPayment", .field = "the bill's net and balance",
         .call = newPayment([this](SupplierPayment& p) {
             // The amount is 1.00 above the true net but far below the net the caller claims, so
             // it would pass if the caller's figure were believed.
             p.lines[0].netAmount = rupees("100000.00");
             p.lines[0].amount = purchaseNet + rupees("1.00");
         }),
         .expected = "left to pay now"},
        {.entryPoint = "Save_NewPayment", .field = "the bill's kind",
         .call = newPayment([](SupplierPayment& p) { p.lines[0].kind = OrderBill; }),
         .expected = "is no longer open for payment"},
        {.entryPoint = "Save_NewPayment", .field = "the ledger a cheque on bank 1 is paid from",
         .call = newPayment([](SupplierPayment& p) {
             // The voucher must credit the bank's ledger, 60, although the caller names cash.
             p.payMode = PayMode::Cheque;
             p.bankCode = Bank;
             p.chequeNo = "445566";
             p.bankLedger = runtime::Ledger::Cash;
         }),
         .expected = "saved",
         .stored = creditedLedger,
         .storedFact = "60"},
        {.entryPoint = "Save_NewPayment", .field = "the ledger a bank without its own is paid from",
         .call = newPayment([](SupplierPayment& p) {
             // This bank has no ledger of its own. The payment is still saved and credits 60, not
             // the 103 it is told.
             p.payMode = PayMode::Cheque;
             p.bankCode = NoLedgerBank;
             p.chequeNo = "445567";
             p.bankLedger = 103;
         }),
         .expected = "saved",
         .stored = creditedLedger,
         .storedFact = "60"},
        {.entryPoint = "Update_Payment", .field = "two lines on one bill over its balance",
         .call = [this] {
             // The two lines come to about 20.00 more than the bill's whole net, so they are over
             // its balance even when this payment's own earlier 20.00 is given back first.
             SupplierPayment p = paying({{"INV-1", "20.00"}});
             Save_NewPayment(p);
             SupplierPayment back = *Load_Payment(p.paymentNo);
             PaymentBill twice = back.lines[0];
             back.lines[0].amount = twice.amount = Money::fromPaise(purchaseNet.paise() / 2 + 1000);
             back.lines.push_back(twice);
             return Update_Payment(back);
         },
         .expected = "left to pay now"},
    };
    // The checks inside are EXPECTs, which do not stop the loop: a failed case is reported and the
    // rest still run.
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1: %2").arg(c.entryPoint, c.field).toStdString());
        // Taken anew for each case, because the saved cases before it have changed the tables.
        const QString before = sequences::tablesSnapshot(db(), testing::SalesDocumentTables);
        // The answer is "saved" or the words of the refusal, so one text serves both kinds of
        // case.
        const QString answer = told([&] { return c.call(); });
        if (c.expected == QLatin1String("saved")) {
            EXPECT_EQ(answer, "saved");
            if (c.stored) {
                EXPECT_EQ(c.stored(), c.storedFact);
            }
        } else {
            // Only a part of the words is looked for, as a message may also carry details such as
            // a date or a drug's name.
            EXPECT_TRUE(answer.contains(c.expected)) << answer.toStdString();
            // The valid documents a case stores first (a return or receipt to change) may stay.
            if (QLatin1String(c.entryPoint).startsWith(QLatin1String("Save_"))) {
                EXPECT_EQ(sequences::tablesSnapshot(db(), testing::SalesDocumentTables), before) << "a refusal stored nothing";
            }
        }
        // Checked after saved and refused calls alike, so that books that no longer agree are
        // reported under the case that upset them.
        const QStringList problems = bookProblems();
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    }
}

// Every quantity and amount of the sales documents' saves, tried outside what their
// windows show: refused in words with nothing stored, the books holding.
TEST_F(PharmacySalesHostileCallerTest, EveryAmountOutsideItsWindowIsRefusedAndStoresNothing) {
    TERVIAN_REQUIRE_ENGINE();
    using billing::testing::AmountField;
    using billing::testing::AmountTable;
    // The amount tables hand over every value as Money, quantities too: 100 paise stand for one
    // unit, so 7.00 becomes 7. The division drops any paise left over.
    const auto units = [](Money v) { return qint64(v.paise() / 100); };
    // Takes the bill by value, so the changes are made to a copy and the caller's bill keeps its
    // figures.
    const auto sale = [this](PharmaSale s, const std::function<void(PharmaSale&)>& set) {
        set(s);
        return s;
    };
    // The same fields serve a new sale and a change; call is what differs, and it saves a bill
    // after applying the setter. The fields copy call and units, since they are used after this
    // function has returned.
    const auto saleFields = [&](auto call) {
        return std::vector<AmountField>{
            {"a line's qty", SaleQuantities,
             [=](Money v) { call([=](PharmaSale& s) { s.lines[0].qty = units(v); total(s); }); }, "", false},
            {"the discount in rupees", db::BoxAmounts,
             [=](Money v) {
                 // For a discount in rupees both fields hold the same figure, and the net is
                 // worked out after it.
                 call([=](PharmaSale& s) {
                     s.disType = "Rs.";
                     s.disPrcnt = s.discountAmount = v;
                     total(s);
                 });
             }},
            {"the discount in per cent", SaleDiscountPercents,
             [=](Money v) {
                 // The discount amount is worked out from the percentage, 5 % of 100.00 being
                 // 5.00, so that the two agree and only the size of the percentage is left to
                 // refuse.
                 call([=](PharmaSale& s) {
                     s.disType = "%";
                     s.disPrcnt = v;
                     s.discountAmount = percentOf(s.totalAmt, v);
                     total(s);
                 });
             }},
            {"amountReceived", db::BoxAmounts,
             [=](Money v) {
                 // The net is worked out first because the due amount is taken from it: with a net
                 // of 100.00 and 30.00 received, 70.00 is due. The two parts always add up to the
                 // net, even where the amount is outside its window.
                 call([=](PharmaSale& s) {
                     total(s);
                     s.amountReceived = v;
                     s.dueAmt = s.netAmt - v;
                 });
             }},
        };
    };
    // A credit bill, since the received amount is tried apart from the net. The save's answer is
    // not looked at here; the rows read for runAmountTable show whether anything was stored.
    const auto newSale = [&](const std::function<void(PharmaSale&)>& set) {
        PharmaSale s = sale(creditBill({line(p1, 10)}), set);
        Save_NewSale(s, 0);
    };
    // Made for these changes alone, so that the fixture's credit bill stays as it was for the
    // returns and receipts below.
    const PharmaSale changing = saved(creditBill({line(p1, 10)}));  // the bill the changes change
    // Loads the bill for each amount tried, so a value set for one try does not carry over into
    // the next.
    const auto changedSale = [&](const std::function<void(PharmaSale&)>& set) {
        PharmaSale s = sale(*Load_Sale(changing.salesCode, 24), set);
        EXPECT_TRUE(Update_Sale(s, 0));
    };
    // The documents the Update_ tables work on must be stored before the tables run, or their rows
    // would count as changes. The receipt and the payment take only 1.00 each and so leave most of
    // the balance open.
    SalesReturn kept = returnOfOne();
    Save_NewReturn(kept);
    PharmaReceipt keptReceipt = receiptOnCredit("1.00");
    Save_NewReceipt(keptReceipt);
    SupplierPayment keptPayment = paying({{"INV-1", "1.00"}});
    Save_NewPayment(keptPayment);
    // Each field pairs the window its amounts are tried against with a call that puts one amount
    // into an otherwise valid document. The calls refer to the local bills and documents above, so
    // the tables have to be run within this function.
    const std::vector<AmountTable> tables{
        {.amountsOf = "Save_NewSale", .fields = saleFields(newSale)},
        {.amountsOf = "Update_Sale", .fields = saleFields(changedSale)},
        {.amountsOf = "Save_NewReturn",
         .fields = {{"a line's returnQty against a bill", ReturnQuantities,
                     [&](Money v) {
                         // Asks for the units against the fixture's credit bill; nothing else
                         // about the return is changed.
                         SalesReturn r = returnOnBill(credit, units(v));
                         Save_NewReturn(r);
                     },
                     "", false},
                    {"a line's quantity without a bill", ReturnQuantities.aboveZero(),
                     [&](Money v) {
                         // Sold and returned quantity move together and the value is worked out
                         // again, so the return agrees with itself and only its quantity is out of
                         // range. Where no value can be worked out, zero is used.
                         SalesReturn r = returnWithoutBill();
                         r.lines[0].soldQty = r.lines[0].returnQty = units(v);
                         r.returnValue = returnValueOf(r.lines).value_or(Money());
                         Save_NewReturn(r);
                     },
                     "", false}}},
        {.amountsOf = "Update_Return",
         .fields = {{"a line's returnQty", ReturnQuantities,
                     [&](Money v) {
                         // Only the returned units change; the bill, the batch and the price stay
                         // as they were stored.
                         SalesReturn r = *Load_Return(kept.returnNo, 24);
                         r.lines[0].returnQty = units(v);
                         EXPECT_TRUE(Update_Return(r));
                     },
                     "", false}}},
        {.amountsOf = "Save_NewReceipt",
         .fields = {{"a bill's amountReceived", db::GridAmounts, [&](Money v) {
                         // Starts from a new valid receipt each time and replaces the amount of
                         // its one line.
                         PharmaReceipt r = receiptOnCredit();
                         r.lines[0].amountReceived = v;
                         Save_NewReceipt(r);
                     }}}},
        {.amountsOf = "Update_Receipt",
         .fields = {{"a bill's amountReceived", db::GridAmounts, [&](Money v) {
                         // Reads the stored receipt again for each amount, as the changes of a
                         // sale and a return do.
                         PharmaReceipt back = *Load_Receipt(keptReceipt.receiptNo, 24);
                         back.lines[0].amountReceived = v;
                         EXPECT_TRUE(Update_Receipt(back));
                     }}}},
        {.amountsOf = "Save_NewPayment",
         .fields = {{"a bill's amount", db::GridAmounts, [&](Money v) {
                         // The bill is looked up with a valid 1.00 first; the amount under test is
                         // put in afterwards, straight into the line.
                         SupplierPayment p = paying({{"INV-1", "1.00"}});
                         p.lines[0].amount = v;
                         Save_NewPayment(p);
                     }}}},
        {.amountsOf = "Update_Payment",
         .fields = {{"a bill's amount", db::GridAmounts, [&](Money v) {
                         // Changes the payment stored above, found by its number alone; returns
                         // and receipts are loaded with the year as well.
                         SupplierPayment back = *Load_Payment(keptPayment.paymentNo);
                         back.lines[0].amount = v;
                         EXPECT_TRUE(Update_Payment(back));
                     }}}},
    };
    QStringList documentTables;
    for (const char* table : testing::SalesDocumentTables)
        documentTables << QLatin1String(table);
    // Passes a function that reads the rows and not a copy of them, so the state before a call can
    // be set against the state after it.
    for (const AmountTable& table : tables)
        billing::testing::runAmountTable(table, [&] { return billing::testing::rowsOf(db(), documentTables); });
    // The books are looked at once, when all the tables have run, so a problem here may come from
    // any of them.
    const QStringList problems = bookProblems();
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

}  // namespace
}  // namespace tervian::pharma
