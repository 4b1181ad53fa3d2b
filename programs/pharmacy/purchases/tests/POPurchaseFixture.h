#pragma once
// A pharmacy database for the tests of purchases against an order: the sales tests' drugs
// and supplier (with its ledger), and order 4 of year 24 with three lines.

#include "programs/pharmacy/purchases/POPurchaseRecords.h"
#include "programs/pharmacy/sales/tests/SalesFixture.h"

#include <QSqlQuery>
#include <QStringList>

namespace tervian::pharma::testing {

class POPurchaseTest : public SalesTest {
protected:
    static constexpr int SupplierLedger = 70;
    static constexpr qint32 Order = 4;
    static constexpr qint16 OrderYear = 24;

    void SetUp() override {
        SalesTest::SetUp();
        if (IsSkipped())
            return;
        giveSupplierLedger(SupplierLedger);
        // Order 4 of year 24: 10 packs of paracetamol on line 1, 5 more on line 2, 8 of
        // the syrup on line 3.
        db().exec("INSERT INTO Phtr_PurchaseOrder (Companycode, Yearcode, Orderno, Orderdate, Suppliercode, "
                  "Totalamount) VALUES (1, ?, ?, ?, 1, 500)",
                  {OrderYear, Order, QDate::currentDate()});
        // Line numbers for good run apart from the places, as after a change of the order.
        for (const auto& [lineNo, item, qty] : {std::tuple{1, Paracetamol, 10}, {2, Paracetamol, 5}, {3, Cough, 8}})
            db().exec("INSERT INTO Phtr_PurchaseOrderDtl (Companycode, Yearcode, Orderno, OrderLineno, Sno, Itemcode, "
                      "OrderQty, OrderRate) VALUES (1, ?, ?, ?, ?, ?, ?, 10)",
                      {OrderYear, Order, lineNo, 4 - lineNo, item, qty});
    }

    static PurchaseLine line(qint32 orderLineNo, qint32 item, const char* batch, int packs, int free = 0,
                             int packing = 10) {
        PurchaseLine l;
        l.orderLineNo = orderLineNo;
        l.itemCode = item;
        l.batch = batch;
        l.expiryDate = QDate::currentDate().addYears(2);
        l.packing = packing;
        l.receivedQty = packs;
        l.freeQty = free;
        l.purchaseRate = rupees("20");
        l.mrp = rupees("50");
        l.inputVat = rupees("5");
        l.outputVat = rupees("5");
        return l;
    }
    static POPurchase purchase(std::vector<PurchaseLine> lines, const QString& payment = "Credit") {
        POPurchase p;
        p.orderNo = Order;
        p.orderCompanyCode = 1;
        p.orderYearCode = OrderYear;
        p.paymentType = payment;
        p.supplierCode = 1;
        static int invoices = 0;  // an invoice is entered once over the purchases against an order
        p.invoiceNo = QStringLiteral("T-%1").arg(++invoices);
        p.invoiceDate = p.dueDate = QDate::currentDate();
        p.lines = std::move(lines);
        return p;
    }
    // "received pending" of the order: each line's received packs, then IsPending.
    QString order() {
        QSqlQuery rows = db().exec("SELECT ReceivedQty FROM Phtr_PurchaseOrderDtl WHERE Orderno = ? ORDER BY OrderLineno",
                                   {Order});
        QStringList received;
        while (rows.next())
            received << rows.value(0).toString();
        return received.join(' ') + " pending " +
               db().scalar("SELECT IsPending FROM Phtr_PurchaseOrder WHERE Orderno = ?", {Order}).toString();
    }
};

}  // namespace tervian::pharma::testing
