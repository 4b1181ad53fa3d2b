#pragma once
// A pharmacy database for the sales tests: company 1, year 24, two drugs (one without a
// tax row) with batches of known stock, and a current admission with its own ledger.

#include "programs/pharmacy/sales/SalesRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/LoginContext.h"
#include "testing/ScriptedMessages.h"
#include "testing/OtherDesk.h"
#include "testing/TestDatabase.h"

#include <QSqlQuery>
#include <QStringList>
#include <memory>
#include <utility>

namespace tervian::pharma::testing {

inline db::Money rupees(const char* text) { return db::Money::fromString(QString::fromLatin1(text)); }

class SalesTest : public tervian::testing::DatabaseTest {
protected:
    static constexpr qint32 Paracetamol = 1;  // taxed at 5 per cent
    static constexpr qint32 Cough = 2;        // no tax row
    static constexpr int AdmissionLedger = 90;
    const QString ipNo = QStringLiteral("7/2024-25");

    void SetUp() override {
        DatabaseTest::SetUp();
        if (IsSkipped())
            return;
        resetPharmaContext();
        runtime::LoginContext& ctx = runtime::loginContext();
        ctx.CompanyCode = 1;
        ctx.YearCode = 24;
        ctx.UserCode = 5;
        ctx.MsgTitle = QStringLiteral("Pharmacy");
        db().exec("INSERT INTO Phma_Tax (Taxcode, TaxDescription, TaxPercentage) VALUES (1, 'VAT 5', 5)");
        db().exec("INSERT INTO Phma_Item (Itemcode, Itemname, Taxcode, Rack, Shelf, Box) VALUES "
                  "(1, 'PARACETAMOL 500', 1, 'R1', 'S2', 'B3'), (2, 'COUGH SYRUP', NULL, '', '', ''), "
                  "(3, 'PANTOP 40', 1, '', '', '')");
        db().exec("INSERT INTO Phma_Supplier (Suppliercode, Suppliername) VALUES (1, 'MEDS')");
        db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, OP_Type, OP_Balance, Activeflag) "
                  "VALUES (?, 'ASHA IP', 'Dr.', 0, 1)",
                  {AdmissionLedger});
        db().exec("INSERT INTO IP_Admission (Companycode, Yearcode, Admission_No, IPNo, PatientCode, AdmissionStatus, "
                  "Ledgercode) VALUES (1, 24, 7, ?, 21, 1, ?)",
                  {ipNo, AdmissionLedger});
    }
    void TearDown() override {
        resetPharmaContext();
        DatabaseTest::TearDown();
    }

    // Gives supplier 1 "MEDS" a ledger of its own, as the purchases post to it.
    void giveSupplierLedger(int ledger) {
        db().exec("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, OP_Type, OP_Balance, Activeflag) "
                  "VALUES (?, 'MEDS', 'Cr.', 0, 1)",
                  {ledger});
        db().exec("UPDATE Phma_Supplier SET Ledgercode = ? WHERE Suppliercode = 1", {ledger});
    }

    // A batch of the drug; its StockCode.
    qint32 batch(qint32 item, const QString& number, int qty, const char* mrp = "10.00",
                 QDate expiry = QDate::currentDate().addYears(1)) {
        return db().insertReturningKey("INSERT INTO Phtr_Stock (Itemcode, SupplierCode, Batch, Qty, MRP, Expirydate) "
                                       "VALUES (?, 1, ?, ?, ?, ?)",
                                       {item, number, qty, rupees(mrp).toVariant(), expiry}, "StockCode")
            .toInt();
    }
    // The two batches the bills of many tests sell: P1 (100 at 10.00) and the syrup's C1
    // (50 at 40.00); their StockCodes.
    std::pair<qint32, qint32> paraAndSyrup() {
        const qint32 para = batch(Paracetamol, "P1", 100);
        return {para, batch(Cough, "C1", 50, "40.00")};
    }
    int stock(qint32 stockCode) {
        return db().scalar("SELECT Qty FROM Phtr_Stock WHERE StockCode = ?", {stockCode}).toInt();
    }
    int count(const QString& sql, const QVariantList& values = {}) { return db().scalar(sql, values).toInt(); }

    // A line of the batch: quantity times its MRP.
    SaleLine line(qint32 stockCode, qint64 qty) {
        QSqlQuery b = db().exec("SELECT s.Itemcode, s.Batch, s.MRP, s.Expirydate, t.TaxPercentage FROM Phtr_Stock s "
                                "LEFT JOIN Phma_Item i ON i.Itemcode = s.Itemcode LEFT JOIN Phma_Tax t ON "
                                "t.Taxcode = i.Taxcode WHERE s.StockCode = ?",
                                {stockCode});
        b.next();
        SaleLine l;
        l.itemCode = b.value(0).toInt();
        l.batch = b.value(1).toString();
        l.qty = qty;
        l.mrp = db::Money::fromVariant(b.value(2));
        l.amount = lineAmountOf(l.mrp, qty).value_or(db::Money());
        l.vat = drugVatRate(b.value(4));
        l.vatAmount = vatOf(l.amount, l.vat);
        l.expiryDate = b.value(3).toDate();
        l.stockCode = stockCode;
        return l;
    }
    // A paid cash bill of the lines, with a discount amount when given.
    PharmaSale cashBill(std::vector<SaleLine> lines, db::Money discount = {}) {
        PharmaSale s;
        s.patientName = QStringLiteral("WALK IN");
        s.patientTypeCode = 3;
        s.lines = std::move(lines);
        for (const SaleLine& l : s.lines)
            s.totalAmt += l.amount;
        const SaleAmounts a = *workOutAmounts(s.totalAmt, "Rs.", discount, true);
        s.disPrcnt = a.discount;
        s.discountAmount = a.discount;
        s.netAmt = a.net;
        s.amountReceived = a.received;
        s.dueAmt = a.due;
        return s;
    }
    // The bill saved, with its number and year.
    PharmaSale saved(PharmaSale s) {
        Save_NewSale(s, 0);
        return s;
    }
    // A credit bill of the lines, all of it due.
    PharmaSale creditBill(std::vector<SaleLine> lines, db::Money discount = {}) {
        PharmaSale s = cashBill(std::move(lines), discount);
        s.salesType = QStringLiteral("Credit");
        s.dueAmt = s.netAmt;
        s.amountReceived = db::Money();
        return s;
    }
    // A paid bill of the stay's patient (ipNo) of units of the batch.
    PharmaSale inPatientBill(qint32 stockCode, qint64 qty) {
        PharmaSale bill = cashBill({line(stockCode, qty)});
        bill.patientType = QStringLiteral("IP");
        bill.ipNo = ipNo;
        bill.patientCode = 21;
        return bill;
    }
    // Another counter making the stay's final bill: it holds the stay's row and has written
    // the bill, and commits a while later.
    std::unique_ptr<tervian::testing::OtherDesk> finalBillAtAnotherDesk() {
        db().exec("DELETE FROM IP_FinalBill");
        const QString stay = ipNo;
        return std::make_unique<tervian::testing::OtherDesk>(database(), QStringList{}, [stay](db::Database& desk) {
            desk.exec("SELECT 1 FROM IP_Admission WHERE IPNo = ? FOR UPDATE", {stay});
            desk.exec("INSERT INTO IP_FinalBill (Companycode, Yearcode, Billno, IPno, Activeflag) VALUES (1, 24, 1, ?, 1)",
                      {stay});
        });
    }
    // "ledger side debit credit" of each line of the voucher, in order.
    QStringList voucherLines(qint32 vchNo) {
        QSqlQuery rows = db().exec("SELECT Ledgercode, Linetype, Debit, Credit FROM Acc_Voucherdtl WHERE Vchno = ? "
                                   "ORDER BY Sno",
                                   {vchNo});
        QStringList lines;
        while (rows.next())
            lines << QStringLiteral("%1 %2 %3 %4")
                         .arg(rows.value(0).toString(), rows.value(1).toString(),
                              db::Money::fromVariant(rows.value(2)).toString(),
                              db::Money::fromVariant(rows.value(3)).toString());
        return lines;
    }

    tervian::testing::ScriptedMessages messages;
};

}  // namespace tervian::pharma::testing
