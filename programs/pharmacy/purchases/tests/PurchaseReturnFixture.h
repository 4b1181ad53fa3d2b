#pragma once
// A pharmacy database with one direct cash purchase of year 24 to return goods against:
//   line 1  PARACETAMOL 500 batch B1, 10 packs of 10 (100 units) at 20.00, input VAT 5
//   line 2  COUGH SYRUP batch C1, 5 bottles, packing 0 (5 units) at 30.00, no VAT
//   line 3  PARACETAMOL 500 batch B2, 2 packs of 10 (20 units) at 20.00, input VAT 5

#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "programs/pharmacy/purchases/PurchaseReturnRecords.h"
#include "programs/pharmacy/sales/tests/SalesFixture.h"

#include "runtime/Errors.h"

#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>

namespace tervian::pharma::testing {

class PurchaseReturnTest : public SalesTest {
protected:
    qint32 purchaseNo = 0;

    void SetUp() override {
        SalesTest::SetUp();
        if (IsSkipped())
            return;
        purchaseNo = purchase(24, "INV-9");
    }

    static PurchaseLine bought(qint32 item, const char* batch, int packs, int packing, const char* rate,
                               const char* inputVat) {
        PurchaseLine l;
        l.itemCode = item;
        l.batch = batch;
        l.expiryDate = QDate::currentDate().addYears(2);
        l.packing = packing;
        l.receivedQty = packs;
        l.purchaseRate = rupees(rate);
        l.mrp = rupees("40");
        l.inputVat = rupees(inputVat);
        return l;
    }
    // The fixture's purchase, saved in the year given (the login's year stays 24).
    qint32 purchase(qint16 year, const char* invoice) {
        Purchase p;
        p.paymentType = QStringLiteral("Cash");
        p.supplierCode = 1;
        p.invoiceNo = invoice;
        p.invoiceDate = p.dueDate = QDate::currentDate();
        p.discountOption = DiscountAmount;
        p.discount = rupees("10");
        p.otherCharges = rupees("5");
        p.remarks = QStringLiteral("FIRST LOT");
        p.lines = {bought(Paracetamol, "B1", 10, 10, "20", "5"), bought(Cough, "C1", 5, 0, "30", "0"),
                   bought(Paracetamol, "B2", 2, 10, "20", "5")};
        runtime::loginContext().YearCode = year;
        Save_NewPurchase(p);
        runtime::loginContext().YearCode = 24;
        return p.purchaseNo;
    }
    // A return against the purchase of the units given per purchase line (by its number).
    PurchaseReturn returning(std::initializer_list<std::pair<qint32, qint64>> units, qint16 purchaseYear = 24,
                             qint32 number = 0) {
        const std::optional<ReturnedPurchase> p = Load_ReturnedPurchase(number ? number : purchaseNo, purchaseYear);
        PurchaseReturn r;
        r.purchaseNo = p->purchaseNo;
        r.purchaseYearCode = purchaseYear;
        r.lines = p->lines;
        for (const auto& [sno, qty] : units)
            for (PurchaseReturnLine& l : r.lines)
                if (l.sno == sno)
                    l.returnQty = qty;
        return r;
    }
    // The text a save was refused with; empty when it was not.
    static QString refusalOf(const std::function<void()>& work) {
        try {
            work();
        } catch (const db::SaveRefused& e) {
            return e.text();
        } catch (const runtime::AppError& e) {
            return QStringLiteral("AppError: ") + e.description();
        }
        return {};
    }
    // The units of the purchased row of the drug and batch.
    int units(qint32 item, const char* batch) {
        return db().scalar("SELECT Qty FROM Phtr_Stock WHERE Itemcode = ? AND Batch = ?", {item, batch}).toInt();
    }
    qint32 stockCodeOf(qint32 item, const char* batch) {
        return db().scalar("SELECT StockCode FROM Phtr_Stock WHERE Itemcode = ? AND Batch = ?", {item, batch}).toInt();
    }
    // "sno:units" of each stored line of the return, in order.
    QStringList storedLines(qint32 returnNo, qint16 year = 24) {
        QSqlQuery rows = db().exec("SELECT Sno, ReturnQty FROM Phtr_PurchaseReturnDetail WHERE Yearcode = ? AND "
                                   "Returnno = ? ORDER BY Sno",
                                   {year, returnNo});
        QStringList lines;
        while (rows.next())
            lines << rows.value(0).toString() + ":" + rows.value(1).toString();
        return lines;
    }
    int returnRows() {
        return count("SELECT COUNT(*) FROM Phtr_PurchaseReturnMaster") +
               count("SELECT COUNT(*) FROM Phtr_PurchaseReturnDetail");
    }
};

}  // namespace tervian::pharma::testing
