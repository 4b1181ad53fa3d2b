// Random sequences of the pharmacy's documents through their records code: sales (cash,
// credit and in-patient), receipts, sales returns (against a bill and without one),
// purchases (cash and credit), supplier payments and purchase returns, each saved, changed
// and removed, refusals included, and the stay's final bill made and cancelled. A sale's
// change takes any field its window lets a user change (units, lines, type, payer, the
// discount, the tender, the doctor) and its lines' prices besides; a receipt's its amount
// and its bill. After every step the stock, the returns, what was paid and the books are
// worked out again from the document tables alone and compared with what the records
// left, and each rule of the sales documents (docs/forms.md) is checked; a refused step
// must leave every table as it was.
//
// A failure names the seed, the step and the steps so far: run the seed again with the
// same steps to see it.

#include "programs/pharmacy/accounts/PaymentRecords.h"
#include "programs/pharmacy/accounts/ReceiptRecords.h"
#include "programs/pharmacy/accounts/tests/PaymentFixture.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "programs/pharmacy/purchases/PurchaseReturnRecords.h"
#include "programs/pharmacy/returns/ReturnRecords.h"
#include "programs/pharmacy/returns/ReturnWithoutBill.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/tests/property/SequenceRun.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <tuple>

namespace tervian::pharma {
namespace {

using db::Money;
using testing::rupees;

constexpr qint16 Year = 24;
constexpr qint32 BankLedger = 60;  // the payment fixture's bank 1

// A batch row by what a purchase finds it by: drug, supplier and number in capitals.
using BatchKey = std::tuple<qint32, qint32, QString>;

// The tables the documents write: a refused step leaves each of them as it was.
const char* const DocumentTables[] = {
    "Phtr_Sales",          "Phtr_SalesDtl",          "Phtr_SalesReturnMaster",    "Phtr_SalesReturnDetail",
    "Phtr_ReceiptMaster",  "Phtr_ReceiptDetail",     "Phtr_PurchaseMaster",       "Phtr_PurchaseDetail",
    "Phtr_Paymentmaster",  "Phtr_PaymentDetail",     "Phtr_PurchaseReturnMaster", "Phtr_PurchaseReturnDetail",
    "Phtr_Stock",          "tmp_stock",              "Acc_Voucher",               "Acc_Voucherdtl"};

class DocumentSequencesTest : public testing::PaymentTest, protected sequences::Chances {
protected:
    void SetUp() override {
        PaymentTest::SetUp();
        if (IsSkipped())
            return;
        // The opening stock, every batch of supplier 1, whole rupees so that a bill's net
        // is its total and a return of all of it its net.
        batches_ = {batch(Paracetamol, "P1", 40), batch(Paracetamol, "P2", 30), batch(Cough, "C1", 25, "40.00")};
        QSqlQuery rows = db().exec("SELECT Itemcode, SupplierCode, Batch, Qty FROM Phtr_Stock");
        while (rows.next())
            opening_[keyOf(rows.value(0), rows.value(1), rows.value(2))] += rows.value(3).toLongLong();
    }

    // One run of the seed; false when a check failed (reported with the steps).
    bool run(unsigned seed, int steps);

private:
    std::vector<qint32> batches_;
    std::map<BatchKey, qint64> opening_;
    QStringList log_;
    int invoices_ = 0;
    // The stay's documents as its final bill found them; empty while it has none.
    QString stayAtFinalBill_;

    static BatchKey keyOf(const QVariant& item, const QVariant& supplier, const QVariant& batchNo) {
        return {item.toInt(), supplier.toInt(), batchNo.toString().trimmed().toUpper()};
    }
    static Money money(const QVariant& value) { return Money::fromVariant(value); }

    qint32 anyOf(const QString& sql) { return Chances::anyOf(db(), sql); }
    qint32 anyBill() { return anyOf("SELECT SalesCode FROM Phtr_Sales WHERE Active = 1 ORDER BY SalesCode"); }
    qint32 anyPurchase() {
        return anyOf("SELECT Purchaseno FROM Phtr_PurchaseMaster WHERE Activeflag = 1 ORDER BY Purchaseno");
    }

    QString snapshot();
    QStringList problems();
    QString stayDocuments();

    // The steps; each says what it did ("refused: ..." for a refusal).
    QString newSale();
    QString changeSale();
    QString newReturn();
    QString changeReturn();
    QString newReceipt();
    QString changeReceipt();
    QString newPurchase();
    QString changePurchase();
    QString newPayment();
    QString changePayment();
    QString newPurchaseReturn();
    QString changePurchaseReturn();
    QString removal();
    QString stayFinalBill();

    // Works a bill's amounts out from its lines as the window does: the discount entered
    // (an amount, or with disType "%" a rate in disPrcnt) off the total, none when it is no
    // valid one; a cash bill paid the tender given (in full without one), a credit bill
    // all due.
    static void workOut(PharmaSale& sale, std::optional<Money> tendered = std::nullopt) {
        sale.totalAmt = Money();
        for (SaleLine& l : sale.lines) {
            l.amount = l.mrp.timesUnits(l.qty).value_or(Money());
            l.vatAmount = vatOf(l.amount, l.vat);
            sale.totalAmt += l.amount;
        }
        const bool cash = sale.salesType == QLatin1String("Cash");
        const bool percent = sale.disType.trimmed() == QLatin1String("%");
        const Money entry = percent ? sale.disPrcnt : sale.discountAmount;
        std::optional<SaleAmounts> a = workOutAmounts(sale.totalAmt, sale.disType, entry, cash, tendered);
        if (!a) {
            sale.disType = QStringLiteral("Rs.");
            a = workOutAmounts(sale.totalAmt, sale.disType, Money(), cash, tendered);
        }
        sale.discountAmount = a->discount;
        sale.disPrcnt = a->discount.isZero() ? Money() : percent ? entry : a->discount;
        sale.netAmt = a->net;
        sale.amountReceived = a->received;
        sale.dueAmt = a->due;
    }
    // A discount as the window takes it: none, an amount, or a rate.
    void anyDiscount(PharmaSale& sale) {
        switch (below(3)) {
        case 0:
            sale.disType = QStringLiteral("Rs.");
            sale.discountAmount = sale.disPrcnt = Money();
            break;
        case 1:
            sale.disType = QStringLiteral("Rs.");
            sale.discountAmount = sale.disPrcnt = Money::fromPaise(100 * between(1, 30));
            break;
        default:
            sale.disType = QStringLiteral("%");
            sale.disPrcnt = Money::fromPaise(250 * between(1, 6));
            break;
        }
    }
    static QString discountText(const PharmaSale& s) {
        return s.discountAmount.isZero() ? QStringLiteral("no discount")
                                         : QStringLiteral("discount %1%2").arg(s.disPrcnt.toString(), s.disType);
    }
    static QString linesText(const std::vector<SaleLine>& lines) {
        QStringList out;
        for (const SaleLine& l : lines)
            out << QStringLiteral("s%1x%2").arg(l.stockCode).arg(l.qty);
        return out.join(' ');
    }
    PurchaseLine purchaseLine() {
        static const struct {
            qint32 item;
            const char* batch;
            int packing;
            const char* rate;
            const char* mrp;
            const char* vat;
        } Kinds[] = {{Paracetamol, "P1", 10, "60", "100", "5"},
                     {Paracetamol, "P2", 10, "55", "100", "5"},
                     {Paracetamol, "P3", 10, "50", "100", "5"},
                     {Cough, "C1", 0, "25", "40", "0"},
                     {Cough, "C2", 0, "24", "40", "0"}};
        const auto& k = Kinds[below(5)];
        PurchaseLine l;
        l.itemCode = k.item;
        l.batch = k.batch;
        l.expiryDate = QDate::currentDate().addYears(2);
        l.packing = k.packing;
        l.receivedQty = between(1, 6);
        l.freeQty = chance(20) ? 1 : 0;
        l.purchaseRate = rupees(k.rate);
        l.mrp = rupees(k.mrp);
        l.inputVat = rupees(k.vat);
        return l;
    }
};

// Every row of the document tables, so that a refused step can be shown to have left
// them as they were.
QString DocumentSequencesTest::snapshot() { return sequences::tablesSnapshot(db(), DocumentTables); }

// What the documents say, against what the records left. The ledgers' balances are
// debits less credits of the voucher lines; their vouchers, read off the records code:
//   sale          Dr cash 8 (an "IP" bill: its stay's ledger) AmountReceived,
//                 Dr discount 11 its discount, Cr sales 37 both
//   receipt       Dr cash 8 (a cheque: the bank's ledger), Cr sales 37, its total
//   sales return  Dr sales 37, Cr cash 8 (an "IP" bill: its stay's ledger), the part
//                 paid back (Refundvalue); the rest lowered what the bill owed
//   purchase      Dr purchases 33 gross less VAT, Dr VAT 55, Dr charges 25,
//                 Cr cash 8 (a cash purchase) or the supplier's ledger the net
//   purchase ret  Dr the ledger the purchase was owed to its value, Cr purchases 33 and
//                 VAT 55 in the shares of the purchase's gross and VAT
//   payment       Dr the supplier's ledger, Cr cash 8 (a cheque: the bank's ledger)
// so that
//   cash 8     = AmountReceived of active bills not "IP" + cash receipts
//                - refunds of returns not on an "IP" bill - net of cash purchases
//                + returns of cash purchases - cash payments
//   sales 37   = -(AmountReceived and discounts of active bills + receipts - refunds)
//   disc. 11   = discounts of active bills
//   stay 90    = AmountReceived of its "IP" bills - refunds of their returns
//   bank 60    = cheque receipts - cheque payments
//   purch. 33  = gross less VAT (VAT below 0 as 0) of active purchases - the goods share
//                of their returns' values
//   supplier   = -(net of credit purchases - returns of credit purchases - payments)
QStringList DocumentSequencesTest::problems() {
    QStringList out;

    // Stock: each batch = opening + purchases - purchase returns - sales + sales returns.
    std::map<qint32, BatchKey> keyOfStock;
    std::map<BatchKey, qint64> stored, expected = opening_;
    QSqlQuery rows = db().exec("SELECT StockCode, Itemcode, SupplierCode, Batch, Qty FROM Phtr_Stock");
    while (rows.next()) {
        const BatchKey key = keyOf(rows.value(1), rows.value(2), rows.value(3));
        keyOfStock[rows.value(0).toInt()] = key;
        stored[key] += rows.value(4).toLongLong();
        if (rows.value(4).toLongLong() < 0)
            out << QStringLiteral("batch %1 holds %2").arg(rows.value(0).toString(), rows.value(4).toString());
    }
    rows = db().exec("SELECT m.Suppliercode, d.Itemcode, d.Batchno, d.ReceivedQty, d.FreeQty, d.Packing FROM "
                     "Phtr_PurchaseDetail d JOIN Phtr_PurchaseMaster m ON m.Companycode = d.Companycode AND "
                     "m.Yearcode = d.Yearcode AND m.Purchaseno = d.Purchaseno WHERE m.Activeflag = 1");
    while (rows.next())
        expected[keyOf(rows.value(1), rows.value(0), rows.value(2))] += StockRecords::unitsOf(
            rows.value(3).toLongLong(), rows.value(4).toLongLong(), rows.value(5).toLongLong());
    rows = db().exec("SELECT p.Suppliercode, d.Itemcode, d.Batchno, d.ReturnQty FROM Phtr_PurchaseReturnDetail d JOIN "
                     "Phtr_PurchaseReturnMaster h ON h.Companycode = d.Companycode AND h.Yearcode = d.Yearcode AND "
                     "h.Returnno = d.Returnno JOIN Phtr_PurchaseMaster p ON p.Companycode = h.Companycode AND "
                     "p.Yearcode = h.RefPurchaseYearCode AND p.Purchaseno = h.Purchaseno WHERE h.Activeflag = 1");
    while (rows.next())
        expected[keyOf(rows.value(1), rows.value(0), rows.value(2))] -= rows.value(3).toLongLong();
    const auto byStockCode = [&](const char* sql, int sign) {
        QSqlQuery moved = db().exec(QString::fromLatin1(sql));
        while (moved.next()) {
            const auto key = keyOfStock.find(moved.value(0).toInt());
            if (key == keyOfStock.end())
                out << QStringLiteral("a line names batch %1, which is not there").arg(moved.value(0).toString());
            else
                expected[key->second] += sign * moved.value(1).toLongLong();
        }
    };
    byStockCode("SELECT d.StockCode, d.Qty FROM Phtr_SalesDtl d JOIN Phtr_Sales s ON s.Companycode = d.Companycode "
                "AND s.Yearcode = d.Yearcode AND s.SalesCode = d.SalesCode WHERE s.Active = 1",
                -1);
    byStockCode("SELECT d.Stockcode, d.ReturnQty FROM Phtr_SalesReturnDetail d JOIN Phtr_SalesReturnMaster h ON "
                "h.Companycode = d.Companycode AND h.Yearcode = d.Yearcode AND h.Returnno = d.Returnno WHERE "
                "h.Activeflag = 1",
                1);
    for (const auto& [key, units] : stored)
        expected[key] += 0;
    for (const auto& [key, units] : expected)
        if (stored[key] != units)
            out << QStringLiteral("batch %1/%2 holds %3, the documents say %4")
                       .arg(std::get<0>(key))
                       .arg(std::get<2>(key))
                       .arg(stored[key])
                       .arg(units);

    // Sales returns: never more of a batch and drug than the bill sold.
    std::map<std::tuple<qint32, qint32, qint32>, qint64> sold;  // bill, batch, drug
    rows = db().exec("SELECT d.SalesCode, d.StockCode, d.ItemCode, d.Qty FROM Phtr_SalesDtl d JOIN Phtr_Sales s ON "
                     "s.Companycode = d.Companycode AND s.Yearcode = d.Yearcode AND s.SalesCode = d.SalesCode WHERE "
                     "s.Active = 1");
    while (rows.next())
        sold[{rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toInt()}] += rows.value(3).toLongLong();
    std::map<std::tuple<qint32, qint32, qint32>, qint64> returned;
    rows = db().exec("SELECT h.Salescode, d.Stockcode, d.Itemcode, d.ReturnQty FROM Phtr_SalesReturnDetail d JOIN "
                     "Phtr_SalesReturnMaster h ON h.Companycode = d.Companycode AND h.Yearcode = d.Yearcode AND "
                     "h.Returnno = d.Returnno WHERE h.Activeflag = 1 AND h.Salescode > 0");
    while (rows.next())
        returned[{rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toInt()}] += rows.value(3).toLongLong();
    for (const auto& [key, units] : returned) {
        const auto s = sold.find(key);
        if (s == sold.end() || units > s->second)
            out << QStringLiteral("bill %1 sold %2 of batch %3, its returns took back %4")
                       .arg(std::get<0>(key))
                       .arg(s == sold.end() ? 0 : s->second)
                       .arg(std::get<1>(key))
                       .arg(units);
    }

    // Purchase returns: each line one of its purchase's, never more of a drug and batch
    // than the purchase bought (free units left out).
    std::map<std::tuple<qint32, qint32, qint32, QString>, qint64> bought, sentBack;  // purchase, sno, drug, batch
    std::map<std::tuple<qint32, qint32, QString>, qint64> boughtOf, sentBackOf;       // purchase, drug, batch
    rows = db().exec("SELECT d.Purchaseno, d.Sno, d.Itemcode, d.Batchno, d.ReceivedQty, d.Packing FROM "
                     "Phtr_PurchaseDetail d JOIN Phtr_PurchaseMaster m ON m.Companycode = d.Companycode AND "
                     "m.Yearcode = d.Yearcode AND m.Purchaseno = d.Purchaseno WHERE m.Activeflag = 1");
    while (rows.next()) {
        const QString b = rows.value(3).toString().trimmed().toUpper();
        const qint64 units = rows.value(5).toLongLong() == 0 ? rows.value(4).toLongLong()
                                                               : rows.value(4).toLongLong() * rows.value(5).toLongLong();
        bought[{rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toInt(), b}] += units;
        boughtOf[{rows.value(0).toInt(), rows.value(2).toInt(), b}] += units;
    }
    rows = db().exec("SELECT h.Purchaseno, d.Sno, d.Itemcode, d.Batchno, d.ReturnQty FROM Phtr_PurchaseReturnDetail d "
                     "JOIN Phtr_PurchaseReturnMaster h ON h.Companycode = d.Companycode AND h.Yearcode = d.Yearcode AND "
                     "h.Returnno = d.Returnno WHERE h.Activeflag = 1");
    while (rows.next()) {
        const QString b = rows.value(3).toString().trimmed().toUpper();
        if (!bought.count({rows.value(0).toInt(), rows.value(1).toInt(), rows.value(2).toInt(), b}))
            out << QStringLiteral("a return names line %1 (%2/%3) of purchase %4, which it does not have")
                       .arg(rows.value(1).toString(), rows.value(2).toString(), b, rows.value(0).toString());
        sentBackOf[{rows.value(0).toInt(), rows.value(2).toInt(), b}] += rows.value(4).toLongLong();
    }
    for (const auto& [key, units] : sentBackOf)
        if (units > boughtOf[key])
            out << QStringLiteral("purchase %1 bought %2 of %3/%4, its returns sent back %5")
                       .arg(std::get<0>(key))
                       .arg(boughtOf[key])
                       .arg(std::get<1>(key))
                       .arg(std::get<2>(key))
                       .arg(units);

    // Bills: received at the counter and by receipts, with what returns took off the due,
    // within the net; the returns' value within it too; DueReceived is the receipts'.
    struct Bill {
        Money net, counter, dueReceived, receipts, returned, refunded;
        bool inPatient = false;
        Money total, discount, due;
    };
    std::map<qint32, Bill> bills;
    Money discounts;
    rows = db().exec("SELECT SalesCode, NetAmt, AmountReceived, DueReceived, Patienttype, TotalAmt, DicountAmount, "
                     "DueAmt FROM Phtr_Sales WHERE Active = 1");
    while (rows.next()) {
        bills[rows.value(0).toInt()] = {money(rows.value(1)), money(rows.value(2)), money(rows.value(3)), {}, {}, {},
                                        rows.value(4).toString().trimmed() == QLatin1String("IP"),
                                        money(rows.value(5)), money(rows.value(6)), money(rows.value(7))};
        discounts += money(rows.value(6));
    }
    // A bill's values: each line above zero at its price times its units, the total its
    // lines', a discount within the total, the net the total less it to the rupee, what
    // was received and is due not below zero and together the net.
    std::map<qint32, Money> linesTotal;
    std::map<std::tuple<qint32, qint32, qint32>, std::set<qint64>> soldAt;  // bill, batch, drug: prices
    rows = db().exec("SELECT d.SalesCode, d.Qty, d.MRP, d.Amount, d.StockCode, d.ItemCode FROM Phtr_SalesDtl d JOIN "
                     "Phtr_Sales s ON s.Companycode = d.Companycode AND s.Yearcode = d.Yearcode AND s.SalesCode = "
                     "d.SalesCode WHERE s.Active = 1");
    while (rows.next()) {
        const qint32 bill = rows.value(0).toInt();
        const Money mrp = money(rows.value(2)), amount = money(rows.value(3));
        if (rows.value(1).toLongLong() <= 0 || mrp <= Money() || mrp.timesUnits(rows.value(1).toLongLong()) != amount)
            out << QStringLiteral("bill %1 sells %2 at %3 for %4")
                       .arg(bill)
                       .arg(rows.value(1).toLongLong())
                       .arg(mrp.toString(), amount.toString());
        linesTotal[bill] += amount;
        soldAt[{bill, rows.value(4).toInt(), rows.value(5).toInt()}].insert(mrp.paise());
    }
    for (const auto& [code, b] : bills)
        if (linesTotal[code] != b.total || b.discount < Money() || (b.discount > Money() && b.discount >= b.total) ||
            b.net != roundToUnit(b.total - b.discount) || b.counter < Money() || b.due < Money() ||
            b.counter + b.due != b.net)
            out << QStringLiteral("bill %1: lines %2, total %3, discount %4, net %5, received %6, due %7")
                       .arg(code)
                       .arg(linesTotal[code].toString(), b.total.toString(), b.discount.toString(), b.net.toString(),
                            b.counter.toString(), b.due.toString());
    Money cashReceipts, chequeReceipts, refundsToCash, refundsToStay, allRefunds;
    rows = db().exec("SELECT d.Salescode, d.AmountReceived, h.Paymode FROM Phtr_ReceiptDetail d JOIN Phtr_ReceiptMaster "
                     "h ON h.Companycode = d.Companycode AND h.Yearcode = d.Yearcode AND h.Receiptno = d.Receiptno "
                     "WHERE h.Activeflag = 1");
    while (rows.next()) {
        const Money amount = money(rows.value(1));
        if (!bills.count(rows.value(0).toInt()))
            out << QStringLiteral("a receipt names bill %1, which is not there").arg(rows.value(0).toString());
        bills[rows.value(0).toInt()].receipts += amount;
        (rows.value(2).toString().trimmed() == ChequeMode ? chequeReceipts : cashReceipts) += amount;
    }
    // A return's value is its lines' at their stored prices: a bill line's of the batch and
    // drug, without a bill with the half round-off.
    std::map<qint32, std::vector<ReturnLine>> returnLines;
    rows = db().exec("SELECT d.Returnno, h.Salescode, d.Stockcode, d.Itemcode, d.MRP, d.ReturnQty FROM "
                     "Phtr_SalesReturnDetail d JOIN Phtr_SalesReturnMaster h ON h.Companycode = d.Companycode AND "
                     "h.Yearcode = d.Yearcode AND h.Returnno = d.Returnno WHERE h.Activeflag = 1");
    while (rows.next()) {
        ReturnLine l;
        l.stockCode = rows.value(2).toInt();
        l.itemCode = rows.value(3).toInt();
        l.mrp = money(rows.value(4));
        l.returnQty = rows.value(5).toLongLong();
        const qint32 bill = rows.value(1).toInt();
        if (bill > 0 && !soldAt[{bill, l.stockCode, l.itemCode}].count(l.mrp.paise()))
            out << QStringLiteral("return %1 takes back batch %2 at %3, which bill %4 does not sell it at")
                       .arg(rows.value(0).toInt())
                       .arg(l.stockCode)
                       .arg(l.mrp.toString())
                       .arg(bill);
        returnLines[rows.value(0).toInt()].push_back(l);
    }
    std::map<qint32, std::pair<Money, qint32>> refundVouchers;  // voucher: refund, the bill's payer ledger
    rows = db().exec("SELECT Returnno, Salescode, Returnvalue, Refundvalue, Vchno FROM Phtr_SalesReturnMaster WHERE "
                     "Activeflag = 1");
    while (rows.next()) {
        const Money value = money(rows.value(2)), refund = money(rows.value(3));
        const qint32 bill = rows.value(1).toInt();
        const std::vector<ReturnLine>& lines = returnLines[rows.value(0).toInt()];
        const std::optional<Money> worth =
            bill > 0 ? returnValueOf(lines)
                     : (withoutBillAmounts(lines) ? std::optional<Money>(withoutBillAmounts(lines)->net) : std::nullopt);
        if (worth != value)
            out << QStringLiteral("return %1 is worth %2, its lines %3")
                       .arg(rows.value(0).toString(), value.toString(), worth ? worth->toString() : QStringLiteral("?"));
        if (rows.value(4).toInt() > 0)
            refundVouchers[rows.value(4).toInt()] = {
                refund, bill > 0 && bills.count(bill) && bills[bill].inPatient ? AdmissionLedger : runtime::Ledger::Cash};
        if (refund < Money() || refund > value || (bill == 0 && refund != value))
            out << QStringLiteral("return %1 of %2 paid back %3")
                       .arg(rows.value(0).toString(), value.toString(), refund.toString());
        allRefunds += refund;
        if (bill > 0) {
            if (!bills.count(bill))
                out << QStringLiteral("return %1 names bill %2, which is not there").arg(rows.value(0).toString()).arg(bill);
            bills[bill].returned += value;
            bills[bill].refunded += refund;
            (bills[bill].inPatient ? refundsToStay : refundsToCash) += refund;
        } else {
            refundsToCash += refund;
        }
    }
    Money counterCash, counterStay, counterAll;
    for (const auto& [code, b] : bills) {
        if (b.dueReceived != b.receipts)
            out << QStringLiteral("bill %1 has DueReceived %2, its receipts %3")
                       .arg(code)
                       .arg(b.dueReceived.toString(), b.receipts.toString());
        // What the returns paid back within what stays paid; what was paid, with what the
        // returns took off the due, within the net, unless the returns paid back all that
        // was paid (what they took back beyond was discount or round-off).
        const Money paid = b.counter + b.dueReceived;
        if (b.refunded > paid || paid > b.net ||
            (b.refunded != paid && paid + (b.returned - b.refunded) > b.net))
            out << QStringLiteral("bill %1 of %2: received %3 + %4, returned %5 of which paid back %6")
                       .arg(code)
                       .arg(b.net.toString(), b.counter.toString(), b.dueReceived.toString(), b.returned.toString(),
                            b.refunded.toString());
        (b.inPatient ? counterStay : counterCash) += b.counter;
        counterAll += b.counter;
    }

    // Purchases: payments only on credit purchases and never above the net.
    struct Bought {
        Money net, gross, vat, paid, returned;
        bool cash = false;
        Money charges;
    };
    std::map<qint32, Bought> purchases;
    rows = db().exec("SELECT Purchaseno, Netamount, Grossamount, Vatamount, Transtype, Othercharges + Roundedoff FROM "
                     "Phtr_PurchaseMaster WHERE Activeflag = 1");
    while (rows.next())
        purchases[rows.value(0).toInt()] = {money(rows.value(1)), money(rows.value(2)), money(rows.value(3)), {}, {},
                                            rows.value(4).toInt() == 2, money(rows.value(5))};
    const auto figuresOf = [](const Bought& p) { return storedFigures(p.gross, p.vat, p.charges, p.net); };
    Money cashPayments, chequePayments, allPayments;
    rows = db().exec("SELECT d.Purchaseno, d.Amountpaid, h.Paymode FROM Phtr_PaymentDetail d JOIN Phtr_Paymentmaster h "
                     "ON h.Companycode = d.Companycode AND h.Yearcode = d.Yearcode AND h.Paymentno = d.Paymentno WHERE "
                     "h.Activeflag = 1");
    while (rows.next()) {
        const Money amount = money(rows.value(1));
        const auto p = purchases.find(rows.value(0).toInt());
        if (p == purchases.end() || p->second.cash)
            out << QStringLiteral("a payment of %1 names purchase %2, not an active credit purchase")
                       .arg(amount.toString(), rows.value(0).toString());
        else
            p->second.paid += amount;
        (rows.value(2).toInt() == PayMode::Cheque ? chequePayments : cashPayments) += amount;
        allPayments += amount;
    }
    Money goodsReturned, cashReturns, creditReturns;
    rows = db().exec("SELECT Returnno, Purchaseno, Returnvalue FROM Phtr_PurchaseReturnMaster WHERE Activeflag = 1");
    while (rows.next()) {
        const Money value = money(rows.value(2));
        const auto p = purchases.find(rows.value(1).toInt());
        if (p == purchases.end()) {
            out << QStringLiteral("purchase return %1 names purchase %2, which is not there")
                       .arg(rows.value(0).toString(), rows.value(1).toString());
            continue;
        }
        p->second.returned += value;
        goodsReturned += returnedGoodsOf(value, figuresOf(p->second));
    }
    // The returns of a purchase take their share of its discount and charges off its bill.
    for (const auto& [number, p] : purchases)
        (p.cash ? cashReturns : creditReturns) += settledOf(figuresOf(p), p.returned);
    Money cashPurchases, creditPurchases, goods;
    for (const auto& [number, p] : purchases) {
        if (p.paid > p.net)
            out << QStringLiteral("purchase %1 of %2 paid %3").arg(number).arg(p.net.toString(), p.paid.toString());
        (p.cash ? cashPurchases : creditPurchases) += p.net;
        goods += p.gross - std::max(p.vat, Money());
    }

    // Vouchers: each balanced, and each the voucher of one stored document.
    std::map<qint32, Money> balance;  // debit less credit, by voucher
    std::map<qint32, Money> ledgers;  // debit less credit, by ledger
    std::map<qint32, QStringList> voucherLines;
    rows = db().exec("SELECT Vchno, Ledgercode, Debit, Credit FROM Acc_Voucherdtl ORDER BY Vchno, Sno");
    while (rows.next()) {
        const Money side = money(rows.value(2)) - money(rows.value(3));
        balance[rows.value(0).toInt()] += side;
        ledgers[rows.value(1).toInt()] += side;
        voucherLines[rows.value(0).toInt()] << QStringLiteral("%1 %2").arg(rows.value(1).toInt()).arg(side.toString());
    }
    // A refund's voucher: the sales ledger debited, the bill's payer credited.
    for (const auto& [vchNo, refund] : refundVouchers) {
        const QStringList expected{QStringLiteral("%1 %2").arg(SalesLedger).arg(refund.first.toString()),
                                   QStringLiteral("%1 %2").arg(refund.second).arg((Money() - refund.first).toString())};
        if (voucherLines[vchNo] != expected)
            out << QStringLiteral("refund voucher %1 posts %2, not %3")
                       .arg(vchNo)
                       .arg(voucherLines[vchNo].join(QStringLiteral(", ")), expected.join(QStringLiteral(", ")));
    }
    for (const auto& [vchNo, left] : balance)
        if (!left.isZero())
            out << QStringLiteral("voucher %1 is off by %2").arg(vchNo).arg(left.toString());
    std::map<qint32, int> named;
    for (const char* table : {"Phtr_Sales", "Phtr_SalesReturnMaster", "Phtr_ReceiptMaster", "Phtr_PurchaseMaster",
                              "Phtr_Paymentmaster", "Phtr_PurchaseReturnMaster"}) {
        QSqlQuery numbers = db().exec(QStringLiteral("SELECT Vchno FROM ") + QLatin1String(table) +
                                      QStringLiteral(" WHERE Vchno > 0"));
        while (numbers.next())
            ++named[numbers.value(0).toInt()];
    }
    rows = db().exec("SELECT VchNo FROM Acc_Voucher");
    while (rows.next())
        named[rows.value(0).toInt()] -= 100;
    for (const auto& [vchNo, n] : named)
        if (n != -99)
            out << QStringLiteral("voucher %1: %2").arg(vchNo).arg(n > 0 ? QStringLiteral("named but not there")
                                                                          : n == -100 ? QStringLiteral("no document's")
                                                                                      : QStringLiteral("named twice"));

    // The ledgers against the documents.
    const auto ledger = [&](const QString& name, qint32 code, Money documents) {
        if (ledgers[code] != documents)
            out << QStringLiteral("%1 ledger %2 stands at %3, the documents say %4")
                       .arg(name)
                       .arg(code)
                       .arg(ledgers[code].toString(), documents.toString());
    };
    ledger("cash", runtime::Ledger::Cash,
           counterCash + cashReceipts - refundsToCash - cashPurchases + cashReturns - cashPayments);
    ledger("sales", SalesLedger, -(counterAll + discounts + cashReceipts + chequeReceipts - allRefunds));
    ledger("discount", runtime::Ledger::Discount, discounts);
    ledger("stay", AdmissionLedger, counterStay - refundsToStay);
    ledger("bank", BankLedger, chequeReceipts - chequePayments);
    ledger("purchases", PurchaseLedger::Goods, goods - goodsReturned);
    ledger("supplier", SupplierLedger, -(creditPurchases - creditReturns - allPayments));

    // The stay's documents stand as its final bill counted them while it lives.
    if (!stayAtFinalBill_.isEmpty() && stayDocuments() != stayAtFinalBill_)
        out << QStringLiteral("the stay's documents changed under its final bill:\n%1\nnow\n%2")
                   .arg(stayAtFinalBill_, stayDocuments());
    return out;
}

// The stay's bills with their lines, the receipts' amounts on them and their returns.
QString DocumentSequencesTest::stayDocuments() {
    const QString ofStay = QStringLiteral(" JOIN Phtr_Sales s ON s.Companycode = x.Companycode AND s.Yearcode = %1 AND "
                                          "s.SalesCode = x.%2 WHERE s.Patienttype = 'IP' AND s.IPno = ?");
    QStringList out;
    for (const QString& sql :
         {QStringLiteral("SELECT s.SalesCode, s.NetAmt, s.AmountReceived, s.DueReceived, s.Active FROM Phtr_Sales s WHERE "
                         "s.Patienttype = 'IP' AND s.IPno = ?"),
          QStringLiteral("SELECT x.SalesCode, x.StockCode, x.Qty, x.MRP FROM Phtr_SalesDtl x") +
              ofStay.arg(QStringLiteral("x.Yearcode"), QStringLiteral("SalesCode")),
          QStringLiteral("SELECT x.Receiptno, x.Salescode, x.AmountReceived FROM Phtr_ReceiptDetail x") +
              ofStay.arg(QStringLiteral("x.SalesRefYearCode"), QStringLiteral("Salescode")),
          QStringLiteral("SELECT x.Returnno, x.Salescode, x.Returnvalue, x.Refundvalue, x.Activeflag FROM "
                         "Phtr_SalesReturnMaster x") +
              ofStay.arg(QStringLiteral("x.SalesRefYearCode"), QStringLiteral("Salescode"))}) {
        QSqlQuery rows = db().exec(sql, {ipNo});
        out << sequences::sortedRows(rows).join(' ');
    }
    return out.join('\n');
}

QString DocumentSequencesTest::newSale() {
    std::vector<SaleLine> lines;
    const int count = between(1, 2);
    for (int i = 0; i < count; ++i) {
        const qint32 stockCode =
            chance(80) ? anyElement(batches_)
                       : anyOf("SELECT StockCode FROM Phtr_Stock ORDER BY StockCode");
        lines.push_back(line(stockCode, between(1, 12)));
    }
    PharmaSale s = cashBill(lines);
    const int kind = below(10);
    if (kind >= 6)
        s.salesType = QStringLiteral("Credit");
    if (kind == 9 || kind == 5) {
        s.patientType = QStringLiteral("IP");
        s.ipNo = ipNo;
        s.patientCode = 21;
    }
    if (chance(35))
        anyDiscount(s);
    workOut(s);
    // A cash bill tendered less than its net leaves the rest due.
    if (s.salesType == QLatin1String("Cash") && chance(20))
        workOut(s, Money::fromPaise(100 * between(0, int(s.netAmt.paise() / 100))));
    const QString what = QStringLiteral("new %1 %2 sale %3, %4, received %5")
                             .arg(s.patientType, s.salesType, linesText(s.lines), discountText(s),
                                  s.amountReceived.toString());
    Save_NewSale(s, 0);
    return what + QStringLiteral(" -> bill %1").arg(s.salesCode);
}

QString DocumentSequencesTest::changeSale() {
    const qint32 code = anyBill();
    if (code == 0)
        return newSale();
    PharmaSale s = *Load_Sale(code, Year);
    QString what;
    // What was received stays unless the tender changes; a net below it gives change.
    std::optional<Money> tendered;
    if (s.salesType == QLatin1String("Cash"))
        tendered = s.amountReceived;
    switch (below(10)) {
    case 0:
    case 1: {
        SaleLine& l = anyElement(s.lines);
        l.qty = between(1, int(l.qty) + 3);
        what = QStringLiteral("change bill %1 to %2").arg(code).arg(linesText(s.lines));
        break;
    }
    case 4: {
        // A line's price, which only the records could be given.
        SaleLine& l = anyElement(s.lines);
        l.mrp = Money::fromPaise(100 * between(1, 45));
        what = QStringLiteral("change bill %1: s%2 at %3").arg(code).arg(l.stockCode).arg(l.mrp.toString());
        break;
    }
    case 5:
        anyDiscount(s);
        what = QStringLiteral("change bill %1: %2").arg(code).arg(discountText(s));
        break;
    case 6:
        if (s.salesType == QLatin1String("Cash")) {
            workOut(s);
            tendered = Money::fromPaise(100 * between(0, int(s.netAmt.paise() / 100) + 5));
            what = QStringLiteral("change bill %1: tendered %2").arg(code).arg(tendered->toString());
        } else {
            what = QStringLiteral("change bill %1: as it was").arg(code);
        }
        break;
    case 7:
        // The payer: a walk-in bill made the stay's, the stay's a walk-in's.
        if (s.isInPatient()) {
            s.patientType = QStringLiteral("General");
            s.ipNo.clear();
            s.patientCode = 0;
        } else {
            s.patientType = QStringLiteral("IP");
            s.ipNo = ipNo;
            s.patientCode = 21;
        }
        what = QStringLiteral("change bill %1 to %2").arg(code).arg(s.patientType);
        break;
    case 8:
        s.doctorName = QStringLiteral("DR %1").arg(below(100));
        what = QStringLiteral("change bill %1: %2").arg(code).arg(s.doctorName);
        break;
    case 2:
        if (s.lines.size() > 1) {
            s.lines.erase(s.lines.begin() + below(int(s.lines.size())));
            what = QStringLiteral("change bill %1 to %2 (a line removed)").arg(code).arg(linesText(s.lines));
        } else {
            s.lines.push_back(line(anyElement(batches_), between(1, 4)));
            what = QStringLiteral("change bill %1 to %2 (a line added)").arg(code).arg(linesText(s.lines));
        }
        break;
    default:
        s.salesType = s.salesType == QLatin1String("Cash") ? QStringLiteral("Credit") : QStringLiteral("Cash");
        tendered.reset();
        what = QStringLiteral("change bill %1 to %2").arg(code).arg(s.salesType);
        break;
    }
    workOut(s, s.salesType == QLatin1String("Cash") ? tendered : std::nullopt);
    return changed(Update_Sale(s, 0), what);
}

QString DocumentSequencesTest::newReturn() {
    SalesReturn r;
    r.remarks = QStringLiteral("RETURNED");
    const qint32 code = chance(85) ? anyBill() : 0;
    if (code == 0) {
        // Without a bill: units of a batch at its price, the value as given.
        ReturnLine l;
        const SaleLine sold = line(anyElement(batches_), between(1, 3));
        l.sno = 1;
        l.itemCode = sold.itemCode;
        l.batch = sold.batch;
        l.expiryDate = sold.expiryDate;
        l.mrp = sold.mrp;
        l.returnQty = sold.qty;
        l.stockCode = sold.stockCode;
        r.lines.push_back(l);
        r.returnValue = sold.amount;
        Save_NewReturn(r);
        return QStringLiteral("new return without a bill s%1x%2 -> return %3").arg(l.stockCode).arg(l.returnQty).arg(r.returnNo);
    }
    r.salesCode = code;
    r.salesYearCode = Year;
    QStringList asked;
    for (const ReturnableLine& b : returnableLines(code, Year)) {
        ReturnLine l = b.line;
        l.returnQty = chance(60) ? between(0, int(b.balance()) + (chance(15) ? 2 : 0)) : 0;
        asked << QString::number(l.returnQty);
        r.lines.push_back(l);
    }
    const QString what = QStringLiteral("new return on bill %1 of %2").arg(code).arg(asked.join(' '));
    Save_NewReturn(r);
    return what + QStringLiteral(" -> return %1").arg(r.returnNo);
}

QString DocumentSequencesTest::changeReturn() {
    const qint32 no = anyOf("SELECT Returnno FROM Phtr_SalesReturnMaster WHERE Activeflag = 1 ORDER BY Returnno");
    if (no == 0)
        return newReturn();
    SalesReturn r = *Load_Return(no, Year);
    ReturnLine& l = anyElement(r.lines);
    l.returnQty = between(0, int(l.returnQty) + 3);
    if (!r.againstBill())
        r.returnValue = l.mrp.timesUnits(l.returnQty).value_or(Money());
    const QString what = QStringLiteral("change return %1: s%2 to %3").arg(no).arg(l.stockCode).arg(l.returnQty);
    return changed(Update_Return(r), what);
}

QString DocumentSequencesTest::newReceipt() {
    const qint32 code = anyBill();
    if (code == 0)
        return newSale();
    const std::optional<ReceiptBill> bill = Load_ReceiptBill(code, Year);
    const qint64 open = bill ? bill->balance.paise() / 100 : 0;
    PharmaReceipt r;
    r.remarks = QStringLiteral("PAID LATER");
    if (chance(25)) {
        r.payMode = ChequeMode;
        r.bankCode = 1;
        r.chequeNo = QStringLiteral("004512");
        r.debitLedgerCode = receiptDebitLedger(r.payMode, r.bankCode);
    }
    const Money amount = Money::fromPaise(100 * between(1, int(std::max<qint64>(open, 1)) + (chance(15) ? 5 : 0)));
    r.lines.push_back({code, Year, amount});
    const QString what = QStringLiteral("new %1 receipt of %2 on bill %3").arg(r.payMode, amount.toString()).arg(code);
    Save_NewReceipt(r);
    return what + QStringLiteral(" -> receipt %1").arg(r.receiptNo);
}

QString DocumentSequencesTest::changeReceipt() {
    const qint32 no = anyOf("SELECT Receiptno FROM Phtr_ReceiptMaster WHERE Activeflag = 1 ORDER BY Receiptno");
    if (no == 0)
        return newReceipt();
    PharmaReceipt r = *Load_Receipt(no, Year);
    r.debitLedgerCode = receiptDebitLedger(r.payMode, r.bankCode);  // as the window asks it before a save
    ReceiptLine& l = r.lines.front();
    if (chance(30)) {
        // Moved to another bill.
        const qint32 other = anyBill();
        const std::optional<ReceiptBill> bill = other ? Load_ReceiptBill(other, Year) : std::nullopt;
        const qint64 open = bill ? bill->balance.paise() / 100 : 0;
        l.salesCode = other;
        l.amountReceived = Money::fromPaise(100 * between(1, int(std::max<qint64>(open, 1)) + (chance(15) ? 5 : 0)));
        const QString what =
            QStringLiteral("move receipt %1 to bill %2, %3").arg(no).arg(other).arg(l.amountReceived.toString());
        return changed(Update_Receipt(r), what);
    }
    l.amountReceived = Money::fromPaise(100 * between(0, int(l.amountReceived.paise() / 100) + 20));
    const QString what = QStringLiteral("change receipt %1 to %2").arg(no).arg(l.amountReceived.toString());
    return changed(Update_Receipt(r), what);
}

QString DocumentSequencesTest::newPurchase() {
    Purchase p;
    p.paymentType = chance(35) ? QStringLiteral("Cash") : QStringLiteral("Credit");
    p.supplierCode = Supplier;
    p.invoiceNo = QStringLiteral("INV-%1").arg(++invoices_);
    p.invoiceDate = p.dueDate = QDate::currentDate();
    p.discountOption = DiscountAmount;
    p.discount = chance(30) ? rupees("10") : Money();
    p.otherCharges = chance(30) ? rupees("5") : Money();
    p.remarks = QStringLiteral("NEW LOT");
    QStringList shown;
    for (int i = between(1, 2); i > 0; --i) {
        p.lines.push_back(purchaseLine());
        shown << QStringLiteral("%1/%2x%3+%4").arg(p.lines.back().itemCode).arg(p.lines.back().batch)
                     .arg(p.lines.back().receivedQty).arg(p.lines.back().freeQty);
    }
    const QString what = QStringLiteral("new %1 purchase %2").arg(p.paymentType, shown.join(' '));
    Save_NewPurchase(p);
    return what + QStringLiteral(" -> purchase %1 net %2").arg(p.purchaseNo).arg(p.netAmount.toString());
}

QString DocumentSequencesTest::changePurchase() {
    const qint32 no = anyPurchase();
    if (no == 0)
        return newPurchase();
    Purchase p = *Load_Purchase(no, 1, Year);
    QString what;
    switch (below(5)) {
    case 0:
    case 1: {
        PurchaseLine& l = anyElement(p.lines);
        l.receivedQty = between(1, 8);
        what = QStringLiteral("change purchase %1: line %2 to %3 packs").arg(no).arg(l.sno).arg(l.receivedQty);
        break;
    }
    case 2:
        if (p.lines.size() > 1) {
            const int at = below(int(p.lines.size()));
            what = QStringLiteral("change purchase %1: line %2 removed").arg(no).arg(p.lines[std::size_t(at)].sno);
            p.lines.erase(p.lines.begin() + at);
        } else {
            p.lines.push_back(purchaseLine());
            what = QStringLiteral("change purchase %1: %2/%3x%4 added")
                       .arg(no)
                       .arg(p.lines.back().itemCode)
                       .arg(p.lines.back().batch)
                       .arg(p.lines.back().receivedQty);
        }
        break;
    case 3:
        p.paymentType = p.isCash() ? QStringLiteral("Credit") : QStringLiteral("Cash");
        what = QStringLiteral("change purchase %1 to %2").arg(no).arg(p.paymentType);
        break;
    default:
        p.otherCharges = Money::fromPaise(100 * between(0, 20));
        what = QStringLiteral("change purchase %1: other charges %2").arg(no).arg(p.otherCharges.toString());
        break;
    }
    if (!Update_Purchase(p))
        return what + QStringLiteral(" -> false");
    return what + QStringLiteral(" -> net %1").arg(p.netAmount.toString());
}

QString DocumentSequencesTest::newPayment() {
    SupplierPayment p = paying({}, chance(25) ? PayMode::Cheque : PayMode::Cash, 0);
    if (p.isCheque())
        p.bankCode = Bank;
    if (p.lines.empty())
        return newPurchase();
    PaymentBill& b = anyElement(p.lines);
    const qint64 open = std::max<qint64>(b.balance().paise() / 100, 1);
    b.amount = Money::fromPaise(100 * between(1, int(open) + (chance(15) ? 5 : 0)));
    const QString what = QStringLiteral("new payment of %1 on purchase %2").arg(b.amount.toString()).arg(b.billNo);
    Save_NewPayment(p);
    return what + QStringLiteral(" -> payment %1").arg(p.paymentNo);
}

QString DocumentSequencesTest::changePayment() {
    const qint32 no = anyOf("SELECT Paymentno FROM Phtr_Paymentmaster WHERE Activeflag = 1 ORDER BY Paymentno");
    if (no == 0)
        return newPayment();
    SupplierPayment p = *Load_Payment(no);
    std::vector<PaymentBill*> paid;
    for (PaymentBill& b : p.lines)
        if (b.amount > Money())
            paid.push_back(&b);
    PaymentBill& b = paid.empty() ? p.lines.front() : *anyElement(paid);
    b.amount = Money::fromPaise(100 * between(0, int(b.amount.paise() / 100) + 30));
    const QString what = QStringLiteral("change payment %1: purchase %2 to %3").arg(no).arg(b.billNo).arg(b.amount.toString());
    return changed(Update_Payment(p), what);
}

QString DocumentSequencesTest::newPurchaseReturn() {
    const qint32 no = anyPurchase();
    if (no == 0)
        return newPurchase();
    const std::optional<ReturnedPurchase> bought = Load_ReturnedPurchase(no, Year);
    PurchaseReturn r;
    r.purchaseNo = no;
    r.purchaseYearCode = Year;
    r.lines = bought->lines;
    countReturned(r.lines, no, Year);
    PurchaseReturnLine& l = anyElement(r.lines);
    l.returnQty = between(1, int(std::max<qint64>(l.limit(), 1)) + (chance(15) ? 3 : 0));
    const QString what = QStringLiteral("new return of purchase %1: line %2 %3 units").arg(no).arg(l.sno).arg(l.returnQty);
    Save_NewPurchaseReturn(r);
    return what + QStringLiteral(" -> purchase return %1").arg(r.returnNo);
}

QString DocumentSequencesTest::changePurchaseReturn() {
    const qint32 no = anyOf("SELECT Returnno FROM Phtr_PurchaseReturnMaster WHERE Activeflag = 1 ORDER BY Returnno");
    if (no == 0)
        return newPurchaseReturn();
    PurchaseReturn r = *Load_PurchaseReturn(no, Year);
    PurchaseReturnLine& l = anyElement(r.lines);
    l.returnQty = between(0, int(l.returnQty) + 12);
    const QString what = QStringLiteral("change purchase return %1: line %2 to %3").arg(no).arg(l.sno).arg(l.returnQty);
    return changed(Update_PurchaseReturn(r), what);
}

// Removes a document of any kind, whatever stands on it: the records refuse a bill with
// receipts or returns, a purchase with returns or payments.
QString DocumentSequencesTest::removal() {
    const struct {
        const char* kind;
        const char* list;
        std::function<bool(qint32)> remove;
    } Kinds[] = {
        {"bill", "SELECT SalesCode FROM Phtr_Sales WHERE Active = 1 ORDER BY SalesCode",
         [](qint32 n) { return Delete_Sale(n, Year); }},
        {"return", "SELECT Returnno FROM Phtr_SalesReturnMaster WHERE Activeflag = 1 ORDER BY Returnno",
         [](qint32 n) { return Delete_Return(n, Year); }},
        {"receipt", "SELECT Receiptno FROM Phtr_ReceiptMaster WHERE Activeflag = 1 ORDER BY Receiptno",
         [](qint32 n) { return Delete_Receipt(n, Year); }},
        {"purchase", "SELECT Purchaseno FROM Phtr_PurchaseMaster WHERE Activeflag = 1 ORDER BY Purchaseno",
         [](qint32 n) { return Delete_Purchase(n, 1, Year); }},
        {"payment", "SELECT Paymentno FROM Phtr_Paymentmaster WHERE Activeflag = 1 ORDER BY Paymentno",
         [](qint32 n) { return Delete_Payment(n); }},
        {"purchase return", "SELECT Returnno FROM Phtr_PurchaseReturnMaster WHERE Activeflag = 1 ORDER BY Returnno",
         [](qint32 n) { return Delete_PurchaseReturn(n, Year); }},
    };
    const auto& k = Kinds[below(6)];
    const qint32 no = anyOf(QString::fromLatin1(k.list));
    if (no == 0)
        return newSale();
    const QString what = QStringLiteral("remove %1 %2").arg(QLatin1String(k.kind)).arg(no);
    return changed(k.remove(no), what);
}

// The stay's final bill made (the documents it counted noted) or, once made, cancelled.
QString DocumentSequencesTest::stayFinalBill() {
    if (stayAtFinalBill_.isEmpty()) {
        db().exec("INSERT INTO IP_FinalBill (Companycode, Yearcode, Billno, IPno, Activeflag) VALUES (1, 24, 1, ?, 1)",
                  {ipNo});
        stayAtFinalBill_ = stayDocuments();
        return QStringLiteral("the stay's final bill made");
    }
    db().exec("DELETE FROM IP_FinalBill");
    stayAtFinalBill_.clear();
    return QStringLiteral("the stay's final bill cancelled");
}

bool DocumentSequencesTest::run(unsigned seed, int steps) {
    random_.seed(seed);
    log_.clear();
    stayAtFinalBill_.clear();
    // Weighted: the new documents most, then their changes and the removals.
    auto step = [this](QString (DocumentSequencesTest::*member)()) {
        return [this, member] { return (this->*member)(); };
    };
    const sequences::SequenceStep Steps[] = {
        {step(&DocumentSequencesTest::newSale), 14},          {step(&DocumentSequencesTest::changeSale), 8},
        {step(&DocumentSequencesTest::newReturn), 8},         {step(&DocumentSequencesTest::changeReturn), 5},
        {step(&DocumentSequencesTest::newReceipt), 7},        {step(&DocumentSequencesTest::changeReceipt), 4},
        {step(&DocumentSequencesTest::newPurchase), 10},      {step(&DocumentSequencesTest::changePurchase), 7},
        {step(&DocumentSequencesTest::newPayment), 7},        {step(&DocumentSequencesTest::changePayment), 4},
        {step(&DocumentSequencesTest::newPurchaseReturn), 7}, {step(&DocumentSequencesTest::changePurchaseReturn), 4},
        {step(&DocumentSequencesTest::removal), 10},          {step(&DocumentSequencesTest::stayFinalBill), 2},
    };
    return sequences::runSequence(seed, steps, Steps, [this](int n) { return below(n); }, [this] { return problems(); },
                                [this] { return snapshot(); }, log_);
}

// Each seed on a fresh database of the fixture's, so that a failure replays from its seed.
class DocumentSequences : public DocumentSequencesTest, public ::testing::WithParamInterface<unsigned> {};

TEST_P(DocumentSequences, KeepStockReturnsPaymentsAndBooksEqualToTheDocuments) {
    TERVIAN_REQUIRE_ENGINE();
    EXPECT_TRUE(run(GetParam(), 220));
}

INSTANTIATE_TEST_SUITE_P(Seeds, DocumentSequences, ::testing::Values(1u, 7u, 69u, 2024u, 31337u));

}  // namespace
}  // namespace tervian::pharma
