/*
 * Sets up a purchase that goods can be returned against and gives the tests of returns their
 * shared helpers. SetUp saves the purchase through the program's own save and keeps its number,
 * which returning falls back on when it builds a return. A test then saves that return, catches a
 * refusal as text, and reads the stored lines and the stock back by SQL. One further helper goes
 * over the stored books, stock, purchases, returns and orders together and lists what does not
 * agree. The helpers take year 24 by default, so the login has to stand at that year between
 * calls.
 */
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
#include <algorithm>
#include <functional>
#include <initializer_list>
#include <map>
#include <utility>

namespace tervian::pharma::testing {

class PurchaseReturnTest : public SalesTest {
protected:
    // Given by the save in SetUp; it stays 0 when the base class skips the test.
    qint32 purchaseNo = 0;

    void SetUp() override {
        SalesTest::SetUp();
        // A skip in the base SetUp ends only that function, so without this check the purchase
        // would still be attempted.
        if (IsSkipped())
            return;
        purchaseNo = purchase(24, "INV-9");
    }

    // The quantity is in packs, while stock and returns count units: packs times packing, or the
    // packs alone where packing is 0.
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
        // The lines come to 210.00 + 150.00 + 42.00 = 402.00; with 5.00 charges and 10.00 discount
        // the net is 397.00, so a full return is worth more than the purchase cost.
        p.discount = rupees("10");
        p.otherCharges = rupees("5");
        p.remarks = QStringLiteral("FIRST LOT");
        p.lines = {bought(Paracetamol, "B1", 10, 10, "20", "5"), bought(Cough, "C1", 5, 0, "30", "0"),
                   bought(Paracetamol, "B2", 2, 10, "20", "5")};
        // The record carries no year of its own here: the save goes by the login, which is
        // switched around it and put back for the calls that follow.
        runtime::loginContext().YearCode = year;
        Save_NewPurchase(p);
        runtime::loginContext().YearCode = 24;
        // Filled in by the save. Numbers run within a year, so a purchase of another year can
        // carry the same one.
        return p.purchaseNo;
    }
    // A return against the purchase of the units given per purchase line (by its number).
    PurchaseReturn returning(std::initializer_list<std::pair<qint32, qint64>> units, qint16 purchaseYear = 24,
                             qint32 number = 0) {
        // A number of 0 stands for the fixture's purchase. Earlier returns are not counted here,
        // so a quantity over the limit reaches the save, and the refusal is the save's own.
        const std::optional<ReturnedPurchase> p = Load_ReturnedPurchase(number ? number : purchaseNo, purchaseYear);
        PurchaseReturn r;
        r.purchaseNo = number ? number : purchaseNo;
        r.purchaseYearCode = purchaseYear;
        // A purchase removed at another counter first has no lines to show: a return of
        // it is entered as it was shown, on its number alone.
        if (p)
            r.lines = p->lines;
        // Pairs are matched by line number, so the lines keep the purchase's order whatever order
        // the pairs have. A number the purchase lacks changes nothing, and of two pairs for one
        // line the later holds.
        for (const auto& [sno, qty] : units)
            for (PurchaseReturnLine& l : r.lines)
                if (l.sno == sno)
                    l.returnQty = qty;
        return r;
    }
    // The text a save was refused with; empty when it was not.
    static QString refusalOf(const std::function<void()>& work) {
        // An AppError gets a prefix so that it cannot pass for the refusal a test expects;
        // exceptions of other types go through to the test.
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
    // What does not hold of the books, the stock and the documents' rules as stored.
    QStringList buyingProblems() {
        QStringList out;
        // Summed per voucher, since two vouchers off by opposite amounts would cancel out over the
        // whole table.
        QSqlQuery rows = db().exec("SELECT Vchno, SUM(Debit) - SUM(Credit) FROM Acc_Voucherdtl GROUP BY Vchno");
        while (rows.next())
            if (!db::Money::fromVariant(rows.value(1)).isZero())
                out << QStringLiteral("voucher %1 is off").arg(rows.value(0).toInt());
        rows = db().exec("SELECT StockCode FROM Phtr_Stock WHERE Qty < 0");
        while (rows.next())
            out << QStringLiteral("batch row %1 below 0").arg(rows.value(0).toInt());
        std::map<qint32, PurchaseFigures> figures;
        rows = db().exec("SELECT Purchaseno, Companycode, Yearcode FROM Phtr_PurchaseMaster WHERE Activeflag = 1");
        while (rows.next()) {
            Purchase p = *Load_Purchase(rows.value(0).toInt(), qint16(rows.value(1).toInt()),
                                        qint16(rows.value(2).toInt()));
            // The totals are worked out again on a copy, so that the stored ones stay in p to
            // compare with. A purchase outside company 1 and year 24 is listed too; figures is
            // keyed by the number alone and could not keep two years apart.
            Purchase worked = p;
            if (p.companyCode != 1 || p.yearCode != 24 || !workOutTotals(worked) || worked.netAmount != p.netAmount ||
                worked.grossAmount != p.grossAmount)
                out << QStringLiteral("purchase %1 stores totals its lines do not make").arg(p.purchaseNo);
            figures[p.purchaseNo] = figuresOf(p);
        }
        std::map<qint32, std::pair<db::Money, db::Money>> returned;  // values, settled
        rows = db().exec("SELECT Returnno, Purchaseno, Returnvalue, COALESCE(Settledvalue, Returnvalue), Ptype, "
                         "Noofitems FROM Phtr_PurchaseReturnMaster WHERE Activeflag = 1");
        while (rows.next()) {
            const std::optional<PurchaseReturn> r = Load_PurchaseReturn(rows.value(0).toInt(), 24);
            db::Money value;
            for (const PurchaseReturnLine& l : r->lines)
                value += *returnValueOf(l, l.returnQty);
            const std::optional<ReturnedPurchase> bought = Load_ReturnedPurchase(r->purchaseNo, r->purchaseYearCode);
            bool linesBought = bought.has_value();
            // Each returned line has to agree with one line of its purchase in every field
            // compared here, as its value and its batch follow from them.
            for (const PurchaseReturnLine& l : r->lines)
                linesBought = linesBought && std::any_of(bought->lines.begin(), bought->lines.end(), [&](const auto& b) {
                                  return b.sno == l.sno && b.itemCode == l.itemCode && b.batch == l.batch &&
                                         b.purchaseRate == l.purchaseRate && b.inputVat == l.inputVat &&
                                         b.packing == l.packing && b.expiryDate == l.expiryDate;
                              });
            if (value != r->returnValue || rows.value(4).toString() != DirectPurchaseKind || !linesBought)
                out << QStringLiteral("return %1 stores %2 of kind %3, its purchase's lines make %4")
                           .arg(r->returnNo)
                           .arg(r->returnValue.toString(), rows.value(4).toString(), value.toString());
            // Gathered per purchase, because the settled amount is checked over all its active
            // returns together. A return without a Settledvalue counts with its full Returnvalue.
            returned[rows.value(1).toInt()].first += value;
            returned[rows.value(1).toInt()].second += db::Money::fromVariant(rows.value(3));
        }
        // For the fixture's purchase, returns worth 402.00 in all must have settled 397.00, its
        // net.
        for (const auto& [bill, sums] : returned)
            if (settledOf(figures[bill], sums.first) != sums.second)
                out << QStringLiteral("the returns of purchase %1 take %2 off it, its figures make %3")
                           .arg(bill)
                           .arg(sums.second.toString(), settledOf(figures[bill], sums.first).toString());
        // The received quantity kept on an order line must equal what the active purchases on that
        // order line received; COALESCE makes it 0 where there are none.
        rows = db().exec("SELECT o.Orderno, d.ReceivedQty, (SELECT COALESCE(SUM(pd.ReceivedQty), 0) FROM "
                         "Phtr_POPurchaseDetail pd JOIN Phtr_POPurchaseMaster pm ON pm.POPurchaseno = pd.POPurchaseno "
                         "AND pm.Yearcode = pd.Yearcode WHERE pm.Activeflag = 1 AND pm.Orderno = o.Orderno AND "
                         "pd.OrderLineno = d.OrderLineno) FROM Phtr_PurchaseOrder o JOIN Phtr_PurchaseOrderDtl d ON "
                         "d.Orderno = o.Orderno AND d.Yearcode = o.Yearcode");
        while (rows.next())
            if (rows.value(1).toInt() != rows.value(2).toInt())
                out << QStringLiteral("order %1 received %2, its purchases %3")
                           .arg(rows.value(0).toString(), rows.value(1).toString(), rows.value(2).toString());
        return out;
    }
    // Headers and lines are counted together, so a refused save that left either behind shows in
    // the number.
    int returnRows() {
        return count("SELECT COUNT(*) FROM Phtr_PurchaseReturnMaster") +
               count("SELECT COUNT(*) FROM Phtr_PurchaseReturnDetail");
    }
};

}  // namespace tervian::pharma::testing
