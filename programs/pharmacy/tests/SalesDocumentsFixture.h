#pragma once
// The pharmacy's sales documents over one small stock, for the tests that call their saves
// as a careless caller or from two counters: batches P1 (100 units at 10.00), C1 of the
// cough syrup (50 at 40.00) and PX (10 at 10.00, expired yesterday); a credit bill of 10
// of P1 (100.00 due), a cash bill of 4 of P1 and 1 of C1 (80.00 paid); a credit purchase
// "INV-1" of 3 of C9 at 35.00 from the supplier. The opening stock is taken before the
// bills, so that the books (books::problems) start from it.

#include "programs/pharmacy/accounts/PaymentRecords.h"
#include "programs/pharmacy/accounts/ReceiptRecords.h"
#include "programs/pharmacy/accounts/tests/PaymentFixture.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "programs/pharmacy/returns/ReturnRecords.h"
#include "programs/pharmacy/sales/SalesRecords.h"
#include "programs/pharmacy/tests/property/PharmacyBooks.h"
#include "programs/pharmacy/tests/property/SequenceRun.h"

#include <QSqlQuery>
#include <functional>
#include <tuple>

namespace tervian::pharma::testing {

using db::Money;

// The tables the documents write, which a refused save leaves as they were.
inline const char* const SalesDocumentTables[] = {
    "Phtr_Sales",         "Phtr_SalesDtl",      "Phtr_SalesReturnMaster", "Phtr_SalesReturnDetail",
    "Phtr_ReceiptMaster", "Phtr_ReceiptDetail", "Phtr_Paymentmaster",     "Phtr_PaymentDetail",
    "Phtr_Stock",         "Acc_Voucher",        "Acc_Voucherdtl"};

// A line of a return without a bill: the sold line's units of its batch, at its price.
inline ReturnLine returnedLine(const SaleLine& sold) {
    ReturnLine l;
    l.sno = 1;
    l.itemCode = sold.itemCode;
    l.batch = sold.batch;
    l.expiryDate = sold.expiryDate;
    l.mrp = sold.mrp;
    l.returnQty = sold.qty;
    l.stockCode = sold.stockCode;
    return l;
}

class SalesDocumentsTest : public PaymentTest {
protected:
    void SetUp() override {
        PaymentTest::SetUp();
        if (IsSkipped())
            return;
        std::tie(p1, c1) = paraAndSyrup();
        stale = batch(Paracetamol, "PX", 10, "10.00", QDate::currentDate().addDays(-1));
        opening = books::batchUnits(db());
        // What the changes and the receipts and returns stand on.
        credit = saved(creditBill({line(p1, 10)}));
        cash = saved(cashBill({line(p1, 4), line(c1, 1)}));
        Purchase p;
        p.supplierCode = Supplier;
        p.invoiceNo = QStringLiteral("INV-1");
        p.invoiceDate = p.dueDate = QDate::currentDate();
        p.discountOption = DiscountAmount;
        PurchaseLine l;
        l.itemCode = Cough;
        l.batch = QStringLiteral("C9");
        l.expiryDate = QDate::currentDate().addYears(2);
        l.receivedQty = 3;
        l.purchaseRate = rupees("35.00");
        l.mrp = rupees("40.00");
        p.lines.push_back(l);
        Save_NewPurchase(p);
        purchaseNet = p.netAmount;
    }

    // A return against the bill of units of its first line.
    SalesReturn returnOnBill(const PharmaSale& bill, qint64 units) {
        SalesReturn r;
        r.remarks = QStringLiteral("RETURNED");
        r.salesCode = bill.salesCode;
        r.salesYearCode = 24;
        for (const ReturnableLine& b : returnableLines(bill.salesCode, 24)) {
            ReturnLine l = b.line;
            l.returnQty = r.lines.empty() ? units : 0;
            r.lines.push_back(l);
        }
        return r;
    }
    SalesReturn returnOfOne() { return returnOnBill(cash, 1); }
    // A cash return without a bill of one unit of P1 at its price.
    SalesReturn returnWithoutBill() {
        SalesReturn r;
        r.remarks = QStringLiteral("WALK IN");
        const SaleLine sold = line(p1, 1);
        r.lines.push_back(returnedLine(sold));
        r.returnValue = sold.amount;
        return r;
    }
    PharmaReceipt receiptOnCredit(const char* amount = "10.00") {
        PharmaReceipt r;
        r.remarks = QStringLiteral("PAID LATER");
        r.lines.push_back({credit.salesCode, 24, rupees(amount)});
        return r;
    }
    // Works the bill's amounts out again from its lines, as the window does.
    static void total(PharmaSale& s) {
        s.totalAmt = Money();
        for (SaleLine& l : s.lines) {
            l.amount = l.mrp.timesUnits(l.qty).value_or(Money());
            l.vatAmount = vatOf(l.amount, l.vat);
            s.totalAmt += l.amount;
        }
        s.netAmt = roundToUnit(s.totalAmt - s.discountAmount);
        s.amountReceived = s.netAmt;
        s.dueAmt = Money();
    }

    QString scalar(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toString(); }
    QString money(const QString& sql, const QVariantList& values = {}) {
        return Money::fromVariant(db().scalar(sql, values)).toString();
    }
    // The debit side of the newest voucher: "ledger amount".
    QString newestDebit() {
        QSqlQuery row = db().exec("SELECT Ledgercode, Debit FROM Acc_Voucherdtl WHERE Debit > 0 AND Vchno = (SELECT "
                                  "MAX(Vchno) FROM Acc_Voucher) ORDER BY Sno");
        return row.next() ? QStringLiteral("%1 %2").arg(row.value(0).toString(), Money::fromVariant(row.value(1)).toString())
                          : QString();
    }

    qint32 p1 = 0, c1 = 0, stale = 0;
    std::map<books::BatchKey, qint64> opening;

    // The books against the documents, from the opening stock.
    QStringList bookProblems() { return books::problems(db(), opening, {AdmissionLedger, BankLedger, SupplierLedger}); }
    PharmaSale credit, cash;
    Money purchaseNet;
};

// What a call told: "saved", "not found", or its refusal's words.
inline QString told(const std::function<bool()>& call) {
    try {
        return call() ? QStringLiteral("saved") : QStringLiteral("not found");
    } catch (const db::SaveRefused& refused) {
        return refused.text();
    }
}

}  // namespace tervian::pharma::testing
