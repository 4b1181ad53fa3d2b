// The money rules a sales bill keeps with its receipts and returns, whichever of them
// changes: what the returns paid back never exceeds what stays paid on the bill, what is
// paid back never exceeds what was paid, a stay's final bill keeps what it counted, a
// new payer takes over its returns' vouchers, and the records refuse what no window lets
// through (prices, discounts, values given by the caller).
#include "programs/pharmacy/accounts/ReceiptRecords.h"
#include "programs/pharmacy/returns/ReturnRecords.h"
#include "programs/pharmacy/returns/ReturnWithoutBill.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/sales/tests/SalesFixture.h"
#include "programs/pharmacy/tests/SalesDocumentsFixture.h"
#include "runtime/Errors.h"
#include "shared/accounts/StayAccount.h"
#include "testing/TestMain.h"

#include <QSqlQuery>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>

using namespace tervian;
using namespace tervian::pharma;
using db::Money;
using pharma::testing::rupees;

namespace {

class SalesMoneyRulesTest : public pharma::testing::SalesTest {
protected:
    qint32 p1 = 0, c1 = 0;

    void SetUp() override {
        SalesTest::SetUp();
        if (IsSkipped())
            return;
        std::tie(p1, c1) = paraAndSyrup();
    }

    // The text of a save's refusal; empty when it went through.
    static QString refusalOf(const std::function<void()>& save) {
        try {
            save();
        } catch (const runtime::AppError& e) {
            return e.description();
        } catch (const db::SaveRefused& e) {
            return e.text();
        }
        return {};
    }

    // The stay's credit bill of 10 of P1, all 100.00 due.
    PharmaSale stayCreditBill() {
        PharmaSale stay = inPatientBill(p1, 10);
        stay.salesType = QStringLiteral("Credit");
        stay.dueAmt = stay.netAmt;
        stay.amountReceived = Money();
        return saved(stay);
    }
    PharmaReceipt receiptOn(qint32 bill, const char* amount) {
        PharmaReceipt r;
        r.remarks = QStringLiteral("PAID LATER");
        r.lines.push_back({bill, 24, rupees(amount)});
        Save_NewReceipt(r);
        return r;
    }
    // A return of the units of the bill's lines, in order (0 for none).
    SalesReturn returnOf(qint32 bill, std::vector<qint64> units) {
        SalesReturn r;
        r.salesCode = bill;
        r.salesYearCode = 24;
        r.remarks = QStringLiteral("BROKEN STRIP");
        const std::vector<ReturnableLine> lines = returnableLines(bill, 24);
        for (std::size_t i = 0; i < lines.size() && i < units.size(); ++i) {
            ReturnLine l = lines[i].line;
            l.returnQty = units[i];
            r.lines.push_back(l);
        }
        return r;
    }
    SalesReturn returned(qint32 bill, std::vector<qint64> units) {
        SalesReturn r = returnOf(bill, std::move(units));
        Save_NewReturn(r);
        return r;
    }
    QString dueReceived(qint32 bill) {
        return Money::fromVariant(db().scalar("SELECT DueReceived FROM Phtr_Sales WHERE SalesCode = ?", {bill})).toString();
    }
    QString ledger(int code) {
        return Money::fromVariant(
                   db().scalar("SELECT COALESCE(SUM(Debit - Credit), 0) FROM Acc_Voucherdtl WHERE Ledgercode = ?", {code}))
            .toString();
    }
    // Every row of the money documents' tables, to show a refusal changed nothing.
    QString tables() {
        QStringList out;
        for (const char* sql :
             {"SELECT SalesCode, Patienttype, SalesType, NetAmt, AmountReceived, DueReceived FROM Phtr_Sales",
              "SELECT Receiptno, Sno, Salescode, AmountReceived FROM Phtr_ReceiptDetail",
              "SELECT Returnno, Returnvalue, Refundvalue, Vchno FROM Phtr_SalesReturnMaster",
              "SELECT Vchno, Ledgercode, Debit, Credit FROM Acc_Voucherdtl", "SELECT StockCode, Qty FROM Phtr_Stock"}) {
            QSqlQuery rows = db().exec(QString::fromLatin1(sql));
            QStringList lines;
            while (rows.next()) {
                QStringList values;
                for (int i = 0; i < 6 && rows.value(i).isValid(); ++i)
                    values << rows.value(i).toString();
                lines << values.join('|');
            }
            lines.sort();
            out << lines.join(';');
        }
        return out.join('\n');
    }
    void makeFinalBill() {
        db().exec("INSERT INTO IP_FinalBill (Companycode, Yearcode, Billno, IPno, Activeflag) VALUES (1, 24, 1, ?, 1)",
                  {ipNo});
    }
};

// Credit bill 100, receipt 80, a return of 50 of which 20 came off the due and 30 were
// paid back: the receipt used to be lowered to 10 (70 open), removed (80 open with 30
// paid back on a bill showing nothing paid) or moved to another bill.
TEST_F(SalesMoneyRulesTest, AReceiptKeepsWhatTheBillsReturnsPaidBack) {
    TERVIAN_REQUIRE_ENGINE();
    const PharmaSale bill = saved(creditBill({line(p1, 10)}));
    const PharmaSale other = saved(creditBill({line(c1, 1)}));
    const PharmaReceipt receipt = receiptOn(bill.salesCode, "80.00");
    const SalesReturn back = returned(bill.salesCode, {5});
    ASSERT_EQ(back.refundValue.toString(), "30.00");
    const QString paidBack = SaleTexts::paidBack(rupees("30.00"));
    const struct {
        const char* name;
        std::function<void()> save;
    } cases[] = {
        {"lowered to 10",
         [&] {
             PharmaReceipt r = *Load_Receipt(receipt.receiptNo, 24);
             r.lines[0].amountReceived = rupees("10.00");
             Update_Receipt(r);
         }},
        {"moved to another bill",
         [&] {
             PharmaReceipt r = *Load_Receipt(receipt.receiptNo, 24);
             r.lines[0] = {other.salesCode, 24, rupees("40.00")};
             Update_Receipt(r);
         }},
        {"removed", [&] { Delete_Receipt(receipt.receiptNo, 24); }},
    };
    const QString before = tables();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusalOf(c.save), paidBack);
        EXPECT_EQ(tables(), before);
    }
    // Lowered only as far as keeps the 30 paid back: 40 paid, 20 off the due, 40 open.
    ASSERT_TRUE(Load_Receipt(receipt.receiptNo, 24));
    PharmaReceipt lower = *Load_Receipt(receipt.receiptNo, 24);
    lower.lines[0].amountReceived = rupees("40.00");
    EXPECT_EQ(refusalOf([&] { Update_Receipt(lower); }), "");
    EXPECT_EQ(Load_ReceiptBill(bill.salesCode, 24)->balance.toString(), "40.00");
    // Once the return is gone the receipt may go too.
    ASSERT_TRUE(Delete_Return(back.returnNo, 24));
    EXPECT_EQ(refusalOf([&] { Delete_Receipt(receipt.receiptNo, 24); }), "");
}

// A bill paid by receipt and wholly returned used to show 100.00 due once its receipt was
// removed (cash -100); a cash bill with 40 paid back, made Credit, 100 due.
TEST_F(SalesMoneyRulesTest, ABillKeepsPaidWhatItsReturnsPaidBack) {
    TERVIAN_REQUIRE_ENGINE();
    const PharmaSale credit = saved(creditBill({line(p1, 10)}));
    const PharmaReceipt receipt = receiptOn(credit.salesCode, "100.00");
    ASSERT_EQ(returned(credit.salesCode, {10}).refundValue.toString(), "100.00");
    EXPECT_EQ(refusalOf([&] { Delete_Receipt(receipt.receiptNo, 24); }), SaleTexts::paidBack(rupees("100.00")));

    PharmaSale cash = saved(cashBill({line(c1, 5)}));  // 200.00 paid at the counter
    ASSERT_EQ(returned(cash.salesCode, {1}).refundValue.toString(), "40.00");
    const QString before = tables();
    PharmaSale madeCredit = *Load_Sale(cash.salesCode, 24);
    madeCredit.salesType = QStringLiteral("Credit");
    madeCredit.dueAmt = madeCredit.netAmt;
    madeCredit.amountReceived = Money();
    EXPECT_EQ(refusalOf([&] { Update_Sale(madeCredit, 0); }), SaleTexts::paidBack(rupees("40.00")));
    EXPECT_EQ(tables(), before);
    EXPECT_EQ(ledger(runtime::Ledger::Cash), "160.00");  // received 100 + 200, paid back 100 + 40
}

// A receipt on an "IP" bill removed or moved after the stay's final bill used to lower
// the bill's DueReceived under the final bill: refused in the stay's words, however it is
// changed, and the counter that showed the receipt before the final bill is refused too.
TEST_F(SalesMoneyRulesTest, AReceiptOnAStayWithItsFinalBillStaysAsTheFinalBillCountedIt) {
    TERVIAN_REQUIRE_ENGINE();
    const PharmaSale stay = stayCreditBill();
    const PharmaSale walkIn = saved(creditBill({line(c1, 1)}));
    const PharmaReceipt receipt = receiptOn(stay.salesCode, "60.00");
    const PharmaReceipt shown = *Load_Receipt(receipt.receiptNo, 24);  // a window holds it
    makeFinalBill();
    const struct {
        const char* name;
        std::function<void()> save;
    } cases[] = {
        {"moved to a walk-in bill",
         [&] {
             PharmaReceipt r = shown;
             r.lines[0] = {walkIn.salesCode, 24, rupees("40.00")};
             Update_Receipt(r);
         }},
        {"lowered",
         [&] {
             PharmaReceipt r = shown;
             r.lines[0].amountReceived = rupees("10.00");
             Update_Receipt(r);
         }},
        {"removed", [&] { Delete_Receipt(receipt.receiptNo, 24); }},
    };
    const QString before = tables();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusalOf(c.save), accounts::StayAccounts::FinalBillMade);
        EXPECT_EQ(tables(), before);
    }
    EXPECT_EQ(dueReceived(stay.salesCode), "60.00");
}

// The same with the final bill being made at another counter while this one removes or
// moves the receipt: this counter waits for the stay's row and is then refused.
TEST_F(SalesMoneyRulesTest, AReceiptRemovedWhileTheStaysFinalBillIsBeingMadeWaitsAndIsRefused) {
    TERVIAN_REQUIRE_CONCURRENT_SAVERS();
    const PharmaSale stay = stayCreditBill();
    const PharmaSale walkIn = saved(creditBill({line(c1, 1)}));
    const PharmaReceipt receipt = receiptOn(stay.salesCode, "60.00");
    const PharmaReceipt shown = *Load_Receipt(receipt.receiptNo, 24);
    const struct {
        const char* name;
        std::function<void()> save;
    } cases[] = {
        {"moved",
         [&] {
             PharmaReceipt r = shown;
             r.lines[0] = {walkIn.salesCode, 24, rupees("40.00")};
             Update_Receipt(r);
         }},
        {"removed", [&] { Delete_Receipt(receipt.receiptNo, 24); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto finalBill = finalBillAtAnotherDesk();
        EXPECT_EQ(refusalOf(c.save), accounts::StayAccounts::FinalBillMade);
        EXPECT_EQ(finalBill->finish(), "");
    }
    EXPECT_EQ(dueReceived(stay.salesCode), "60.00");
    EXPECT_EQ(count("SELECT COUNT(*) FROM Phtr_ReceiptDetail WHERE Salescode = ?", {stay.salesCode}), 1);
}

// An "IP" bill made a walk-in bill after its return paid back to the stay: the return's
// voucher used to go on crediting the stay's ledger. It now follows the bill's payer.
TEST_F(SalesMoneyRulesTest, ANewPayerTakesOverTheReturnsVouchers) {
    TERVIAN_REQUIRE_ENGINE();
    PharmaSale bill = inPatientBill(p1, 2);
    Save_NewSale(bill, 0);
    const SalesReturn back = returned(bill.salesCode, {1});
    ASSERT_EQ(voucherLines(back.vchNo), (QStringList{"37 Dr. 10.00 0.00", QString("%1 Cr. 0.00 10.00").arg(AdmissionLedger)}));
    PharmaSale walkIn = *Load_Sale(bill.salesCode, 24);
    walkIn.patientType = QStringLiteral("General");
    ASSERT_TRUE(Update_Sale(walkIn, 0));
    EXPECT_EQ(voucherLines(back.vchNo), (QStringList{"37 Dr. 10.00 0.00", "8 Cr. 0.00 10.00"}));
    EXPECT_EQ(ledger(AdmissionLedger), "0.00");
    EXPECT_EQ(ledger(runtime::Ledger::Cash), "10.00");
    // And back to the stay.
    PharmaSale again = *Load_Sale(bill.salesCode, 24);
    again.patientType = QStringLiteral("IP");
    again.ipNo = ipNo;
    again.patientCode = 21;
    ASSERT_TRUE(Update_Sale(again, 0));
    EXPECT_EQ(voucherLines(back.vchNo), (QStringList{"37 Dr. 10.00 0.00", QString("%1 Cr. 0.00 10.00").arg(AdmissionLedger)}));
    // The bill was paid at the counter (cash); the stay owes the patient what came back.
    EXPECT_EQ(ledger(AdmissionLedger), "-10.00");
    EXPECT_EQ(ledger(runtime::Ledger::Cash), "20.00");
}

// Values no window lets through were stored by the records (a line at M.R.P -10), or
// refused in the voucher's words ("The voucher does not balance ..." for a -10 discount).
TEST_F(SalesMoneyRulesTest, ASaleOfValuesNoWindowGivesIsRefusedSayingWhatToChange) {
    TERVIAN_REQUIRE_ENGINE();
    const struct {
        const char* name;
        std::function<void(PharmaSale&)> spoil;
        QString refusal;
    } cases[] = {
        {"M.R.P -10",
         [](PharmaSale& s) {
             s.lines[0].mrp = rupees("-10.00");
             s.lines[0].amount = rupees("-20.00");
             s.lines[0].vatAmount = vatOf(s.lines[0].amount, s.lines[0].vat);
             s.totalAmt = s.netAmt = s.amountReceived = rupees("-20.00");
         },
         QStringLiteral("Line 1: ") + SaleTexts::mrpNotAboveZero("PARACETAMOL 500", "P1")},
        {"a discount of -10",
         [](PharmaSale& s) {
             s.discountAmount = s.disPrcnt = rupees("-10.00");
             s.netAmt = s.amountReceived = rupees("30.00");
         },
         SaleTexts::InvalidDiscount},
        {"a discount of the whole total",
         [](PharmaSale& s) {
             s.discountAmount = s.disPrcnt = rupees("20.00");
             s.netAmt = s.amountReceived = Money();
         },
         SaleTexts::InvalidDiscount},
        {"VAT -5",
         [](PharmaSale& s) {
             s.lines[0].vat = rupees("-5.00");
             s.lines[0].vatAmount = vatOf(s.lines[0].amount, s.lines[0].vat);
         },
         QStringLiteral("Line 1: ") + SaleTexts::vatBelowZero("PARACETAMOL 500", "P1")},
        {"an amount that is not the price's",
         [](PharmaSale& s) {
             s.lines[0].amount = rupees("200.00");
             s.totalAmt = s.netAmt = s.amountReceived = rupees("200.00");
         },
         QStringLiteral("Line 1: ") + SaleTexts::amountNotOfPrice("PARACETAMOL 500", "P1")},
        {"a total that is not the lines'",
         [](PharmaSale& s) { s.totalAmt = s.netAmt = s.amountReceived = rupees("21.00"); },
         SaleTexts::TotalNotOfLines},
        {"a net above the total", [](PharmaSale& s) { s.netAmt = rupees("21.00"); }, SaleTexts::NetNotOfTotal},
        {"a due below zero",
         [](PharmaSale& s) {
             s.amountReceived = rupees("30.00");
             s.dueAmt = rupees("-10.00");
         },
         SaleTexts::TenderMismatch},
    };
    const QString before = tables();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PharmaSale s = cashBill({line(p1, 2)});
        s.lines[0].itemName = QStringLiteral("PARACETAMOL 500");
        c.spoil(s);
        EXPECT_EQ(refusalOf([&] { Save_NewSale(s, 0); }), c.refusal);
        EXPECT_EQ(tables(), before);
    }
    // A stored bill is checked the same when it changes.
    PharmaSale stored = saved(cashBill({line(p1, 2)}));
    PharmaSale changed = *Load_Sale(stored.salesCode, 24);
    cases[0].spoil(changed);
    EXPECT_EQ(refusalOf([&] { Update_Sale(changed, 0); }), cases[0].refusal);
}

// A return used to be valued at the price the caller gave: a line sold at 10.00 returned
// at 1000.00 paid 1000.00 back in cash, a return without a bill of 500.00 for one unit of
// 10.00 likewise.
TEST_F(SalesMoneyRulesTest, AReturnIsValuedFromWhatIsStored) {
    TERVIAN_REQUIRE_ENGINE();
    const PharmaSale bill = saved(cashBill({line(p1, 2)}));
    const QString before = tables();
    SalesReturn dear = returnOf(bill.salesCode, {1});
    dear.lines[0].mrp = rupees("1000.00");
    EXPECT_EQ(refusalOf([&] { Save_NewReturn(dear); }), ReturnTexts::pricedAt("PARACETAMOL 500", "P1", rupees("10.00")));

    SalesReturn walkIn;
    walkIn.remarks = QStringLiteral("WALK IN");
    walkIn.lines = {pharma::testing::returnedLine(line(p1, 1))};
    walkIn.returnValue = rupees("500.00");
    EXPECT_EQ(refusalOf([&] { Save_NewReturn(walkIn); }), ReturnTexts::valueShouldBe(rupees("10.00")));
    walkIn.lines[0].mrp = rupees("500.00");
    EXPECT_EQ(refusalOf([&] { Save_NewReturn(walkIn); }), ReturnTexts::pricedAt("PARACETAMOL 500", "P1", rupees("10.00")));
    EXPECT_EQ(tables(), before);

    // At the stored price both go through; a changed return without a bill keeps the price
    // it took the units back at when the batch's price moves.
    EXPECT_EQ(refusalOf([&] { returned(bill.salesCode, {1}); }), "");
    walkIn.lines[0].mrp = rupees("10.00");
    walkIn.returnValue = rupees("10.00");
    ASSERT_EQ(refusalOf([&] { Save_NewReturn(walkIn); }), "");
    db().exec("UPDATE Phtr_Stock SET MRP = 12 WHERE StockCode = ?", {p1});
    SalesReturn more = *Load_Return(walkIn.returnNo, 24);
    more.lines[0].returnQty = 2;
    more.returnValue = rupees("20.00");
    EXPECT_EQ(refusalOf([&] { Update_Return(more); }), "");
}

// A bill of 100 less a 20 discount, paid 80 and wholly returned, used to pay back 100
// (cash -20); a credit bill with nothing paid (its net 99 rounded from 99.15), returned,
// paid back 0.15. The money paid back stops at what was paid less what went back before,
// and the bill can still be changed after.
TEST_F(SalesMoneyRulesTest, NoReturnPaysBackMoreThanWasPaid) {
    TERVIAN_REQUIRE_ENGINE();
    const PharmaSale discounted = saved(cashBill({line(p1, 10)}, rupees("20.00")));
    ASSERT_EQ(discounted.netAmt.toString(), "80.00");
    const SalesReturn first = returned(discounted.salesCode, {6});
    const SalesReturn rest = returned(discounted.salesCode, {4});
    EXPECT_EQ(first.refundValue.toString(), "60.00");
    EXPECT_EQ(rest.refundValue.toString(), "20.00");
    EXPECT_EQ(ledger(runtime::Ledger::Cash), "0.00");
    PharmaSale remark = *Load_Sale(discounted.salesCode, 24);
    remark.doctorName = QStringLiteral("DR MENON");
    EXPECT_EQ(refusalOf([&] { Update_Sale(remark, 0); }), "") << "a bill wholly returned refused every change";
    // The first return cannot go while the later one was settled counting on it.
    EXPECT_EQ(refusalOf([&] { Delete_Return(first.returnNo, 24); }), ReturnTexts::CountedOn);
    EXPECT_TRUE(Delete_Return(rest.returnNo, 24));
    EXPECT_TRUE(Delete_Return(first.returnNo, 24));

    const qint32 odd = batch(Paracetamol, "P9", 10, "33.05");
    const PharmaSale unpaid = saved(creditBill({line(odd, 3)}));
    ASSERT_EQ(unpaid.netAmt.toString(), "99.00");
    const SalesReturn all = returned(unpaid.salesCode, {3});
    EXPECT_EQ(all.refundValue.toString(), "0.00");
    EXPECT_EQ(all.vchNo, 0);
}

// A bill's line sold at another M.R.P than its returns were valued at would leave the
// returns worth more than the bill sells (the sale's side of a purchase's rate lowered).
TEST_F(SalesMoneyRulesTest, ABillCannotRepriceWhatWasReturned) {
    TERVIAN_REQUIRE_ENGINE();
    const PharmaSale bill = saved(cashBill({line(p1, 5), line(c1, 1)}));
    returned(bill.salesCode, {2, 0});
    PharmaSale cheaper = *Load_Sale(bill.salesCode, 24);
    cheaper.lines[0].mrp = rupees("1.00");
    cheaper.lines[0].amount = rupees("5.00");
    cheaper.lines[0].vatAmount = vatOf(cheaper.lines[0].amount, cheaper.lines[0].vat);
    cheaper.totalAmt = cheaper.netAmt = cheaper.amountReceived = rupees("45.00");
    EXPECT_EQ(refusalOf([&] { Update_Sale(cheaper, 0); }),
              SaleTexts::returnedAtPrice("PARACETAMOL 500", "P1", rupees("10.00")));
    // The line not returned may change.
    PharmaSale other = *Load_Sale(bill.salesCode, 24);
    other.lines[1].qty = 2;
    other.lines[1].amount = rupees("80.00");
    other.totalAmt = other.netAmt = other.amountReceived = rupees("130.00");
    EXPECT_EQ(refusalOf([&] { Update_Sale(other, 0); }), "");
}

// A return entered on a bill that was removed meanwhile used to be saved onto the new bill
// of another patient that took its number: the bill is found again by what was shown.
TEST_F(SalesMoneyRulesTest, AReturnOnABillRemovedMeanwhileIsRefused) {
    TERVIAN_REQUIRE_ENGINE();
    saved(cashBill({line(p1, 1)}));
    const PharmaSale gone = saved(cashBill({line(p1, 2)}));
    SalesReturn entered = returnOf(gone.salesCode, {1});
    const PharmaSale shown = *Load_Sale(gone.salesCode, 24);
    entered.shownBillDate = shown.billDate;
    entered.shownPatient = shown.patientName;
    ASSERT_TRUE(Delete_Sale(gone.salesCode, 24));
    PharmaSale taker = cashBill({line(p1, 3)});
    taker.patientName = QStringLiteral("SOMEONE ELSE");
    Save_NewSale(taker, 0);
    ASSERT_EQ(taker.salesCode, gone.salesCode);
    const QString before = tables();
    EXPECT_EQ(refusalOf([&] { Save_NewReturn(entered); }), ReturnTexts::BillGone);
    EXPECT_EQ(tables(), before);
    // The bill as shown is found.
    SalesReturn onTaker = returnOf(taker.salesCode, {1});
    const PharmaSale now = *Load_Sale(taker.salesCode, 24);
    onTaker.shownBillDate = now.billDate;
    onTaker.shownPatient = now.patientName;
    EXPECT_EQ(refusalOf([&] { Save_NewReturn(onTaker); }), "");
}

// On SQLite a bill's date has whole seconds: a walk-in bill removed and another walk-in
// bill numbered the same in the same second used to take the return typed against the
// first. The bill is found again by its serial, which no other bill is given.
TEST_F(SalesMoneyRulesTest, AReturnOnAWalkInBillRemovedAndNumberedAgainInTheSameSecondIsRefused) {
    TERVIAN_REQUIRE_ENGINE();
    saved(cashBill({line(p1, 1)}));
    const PharmaSale gone = saved(cashBill({line(p1, 2)}));
    const BillShown shown = *billShown(gone.salesCode, 24);
    SalesReturn entered = returnOf(gone.salesCode, {1});
    entered.shownBillDate = shown.billDate;
    entered.shownPatient = shown.patientName;
    entered.shownBillSerial = shown.serial;
    ASSERT_TRUE(Delete_Sale(gone.salesCode, 24));
    PharmaSale taker = cashBill({line(p1, 3)});  // the same walk-in name
    Save_NewSale(taker, 0);
    ASSERT_EQ(taker.salesCode, gone.salesCode);
    // Saved in the same second as the bill removed.
    db().exec("UPDATE Phtr_Sales SET Billdate = ? WHERE SalesCode = ? AND Yearcode = 24",
              {shown.billDate, taker.salesCode});
    ASSERT_EQ(billShown(taker.salesCode, 24)->billDate, shown.billDate);
    ASSERT_EQ(billShown(taker.salesCode, 24)->patientName, shown.patientName);
    EXPECT_NE(billShown(taker.salesCode, 24)->serial, shown.serial);
    const QString before = tables();
    EXPECT_EQ(refusalOf([&] { Save_NewReturn(entered); }), ReturnTexts::BillGone);
    EXPECT_EQ(tables(), before);
    // The bill as shown now is found.
    SalesReturn onTaker = returnOf(taker.salesCode, {1});
    const BillShown now = *billShown(taker.salesCode, 24);
    onTaker.shownBillDate = now.billDate;
    onTaker.shownPatient = now.patientName;
    onTaker.shownBillSerial = now.serial;
    EXPECT_EQ(refusalOf([&] { Save_NewReturn(onTaker); }), "");
}

}  // namespace
