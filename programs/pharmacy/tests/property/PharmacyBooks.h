#pragma once

// The pharmacy's books worked out again from the document tables alone and compared with
// what the records left: the stock of each batch, the returns against what was sold and
// bought, each bill's and purchase's money, every voucher and the ledgers. The property
// tests run it after every step, the tests of two counters after each pair of saves.

#include "programs/pharmacy/documents/SaleBill.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "programs/pharmacy/purchases/PurchaseReturnRecords.h"
#include "programs/pharmacy/returns/ReturnWithoutBill.h"
#include "programs/pharmacy/sales/SalesRecords.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "runtime/Vouchers.h"

#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <map>
#include <set>
#include <tuple>

namespace tervian::pharma::books {

using db::Money;

// A batch row by what a purchase finds it by: drug, supplier and number in capitals.
using BatchKey = std::tuple<qint32, qint32, QString>;

inline BatchKey keyOf(const QVariant& item, const QVariant& supplier, const QVariant& batchNo) {
    return {item.toInt(), supplier.toInt(), batchNo.toString().trimmed().toUpper()};
}

// The units of each batch as they stand: the opening stock a run starts from.
inline std::map<BatchKey, qint64> batchUnits(db::Database& db) {
    std::map<BatchKey, qint64> units;
    QSqlQuery rows = db.exec(QStringLiteral("SELECT Itemcode, SupplierCode, Batch, Qty FROM Phtr_Stock"));
    while (rows.next())
        units[keyOf(rows.value(0), rows.value(1), rows.value(2))] += rows.value(3).toLongLong();
    return units;
}

// The ledgers of the fixture's stay, bank and supplier.
struct Ledgers {
    qint32 stay = 0, bank = 0, supplier = 0;
};

// What the documents say, against what the records left, from the opening stock given. The ledgers' balances are
// debits less credits of the voucher lines; their vouchers, read off the records code:
//   sale          Dr cash 8 AmountReceived, Dr discount 11 its discount, Cr sales 37
//                 both; an "IP" bill: Dr its stay's ledger the net less AmountReceived,
//                 Dr cash 8 AmountReceived, Dr discount 11, Cr sales 37 net and discount
//   receipt       Dr cash 8 (a cheque: the bank's ledger) its total, Cr sales 37 (the
//                 amount on an "IP" bill: its stay's ledger)
//   sales return  Dr sales 37, Cr cash 8 the part paid back (Refundvalue), the rest
//                 lowered what the bill owed; on an "IP" bill Dr sales 37, Cr the stay's
//                 ledger all it took off the bill (its value within what the bill
//                 stood for: at least what it paid back)
//   purchase      Dr purchases 33 gross less VAT, Dr VAT 55, Dr charges 25,
//                 Cr cash 8 (a cash purchase) or the supplier's ledger the net
//   purchase ret  Dr the ledger the purchase was owed to its value, Cr purchases 33 and
//                 VAT 55 in the shares of the purchase's gross and VAT
//   payment       Dr the supplier's ledger, Cr cash 8 (a cheque: the bank's ledger)
// so that
//   cash 8     = AmountReceived of active bills + cash receipts
//                - refunds of returns not on an "IP" bill - net of cash purchases
//                + returns of cash purchases - cash payments
//   sales 37   = -(AmountReceived and discounts of active bills + receipts - refunds
//                of returns not on an "IP" bill + the stay's share of "IP" bills)
//   disc. 11   = discounts of active bills
//   stay 90    = the stay's share of its "IP" bills: what each still owes, less what
//                its returns paid back (its final bill's pharmacy lines' balance)
//   bank 60    = cheque receipts - cheque payments
//   purch. 33  = gross less VAT (VAT below 0 as 0) of active purchases - the goods share
//                of their returns' values
//   supplier   = -(net of credit purchases - returns of credit purchases - payments)
inline QStringList problems(db::Database& database, const std::map<BatchKey, qint64>& opening_, const Ledgers& fixture) {
    const auto money = [](const QVariant& value) { return db::Money::fromVariant(value); };
    const auto db = [&]() -> db::Database& { return database; };
    const qint32 AdmissionLedger = fixture.stay, BankLedger = fixture.bank, SupplierLedger = fixture.supplier;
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
    struct RefundVoucher {
        Money refund, value;
        qint32 ledger = runtime::Ledger::Cash;  // the bill's payer
        bool stay = false;
    };
    std::map<qint32, RefundVoucher> refundVouchers;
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
        const bool onStay = bill > 0 && bills.count(bill) && bills[bill].inPatient;
        if (rows.value(4).toInt() > 0)
            refundVouchers[rows.value(4).toInt()] = {refund, value, onStay ? AdmissionLedger : runtime::Ledger::Cash,
                                                     onStay};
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
    Money counterAll, stayShares;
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
        counterAll += b.counter;
        if (b.inPatient)
            stayShares += std::max(b.net - paid - (b.returned - b.refunded), Money()) - b.refunded;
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
    // A refund's voucher: the sales ledger debited, the bill's payer credited; on a stay
    // what the return took off, between what it paid back and its value.
    for (const auto& [vchNo, refund] : refundVouchers) {
        Money posted = refund.refund;
        if (refund.stay && voucherLines[vchNo].size() == 2) {
            posted = Money::fromPaise(voucherLines[vchNo].front().section(' ', 1).remove('.').toLongLong());
            if (posted < refund.refund || posted > refund.value)
                out << QStringLiteral("return voucher %1 takes %2 off the stay: paid back %3, worth %4")
                           .arg(vchNo)
                           .arg(posted.toString(), refund.refund.toString(), refund.value.toString());
        }
        const QStringList expected{QStringLiteral("%1 %2").arg(SalesLedger).arg(posted.toString()),
                                   QStringLiteral("%1 %2").arg(refund.ledger).arg((Money() - posted).toString())};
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
           counterAll + cashReceipts - refundsToCash - cashPurchases + cashReturns - cashPayments);
    ledger("sales", SalesLedger,
           -(counterAll + discounts + cashReceipts + chequeReceipts - (allRefunds - refundsToStay) + stayShares));
    ledger("discount", runtime::Ledger::Discount, discounts);
    ledger("stay", AdmissionLedger, stayShares);
    ledger("bank", BankLedger, chequeReceipts - chequePayments);
    ledger("purchases", PurchaseLedger::Goods, goods - goodsReturned);
    ledger("supplier", SupplierLedger, -(creditPurchases - creditReturns - allPayments));

    return out;
}

}  // namespace tervian::pharma::books
