#include "programs/pharmacy/purchases/PurchaseRecords.h"

#include "platform/db/Transaction.h"
#include "programs/pharmacy/sales/DocumentRecords.h"
#include "programs/pharmacy/sales/SalesRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "shared/masters/EntryFields.h"

#include <QSqlQuery>
#include <map>
#include <tuple>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;

namespace {

const QString Header = QStringLiteral("Phtr_PurchaseMaster");
const QString Lines = QStringLiteral("Phtr_PurchaseDetail");
const QString PurchaseKey = QStringLiteral("Purchaseno = ? AND Companycode = ? AND Yearcode = ?");

QString stored(const QString& text) { return masters::storedText(text); }

// A line as the stock keys it: item, supplier and batch in capitals.
using StockKey = std::tuple<qint32, qint32, QString>;

struct StockMove {
    PurchasedBatch line;
    qint64 stored = 0, now = 0;
    bool inNewLines = false;
};

PurchasedBatch stockLine(const PurchaseLine& l, qint32 supplierCode) {
    PurchasedBatch b;
    b.itemCode = l.itemCode;
    b.supplierCode = supplierCode;
    b.batch = l.batch;
    b.expiryDate = l.expiryDate;
    b.packing = l.packing;
    b.receivedPacks = l.receivedQty;
    b.freePacks = l.freeQty;
    b.packRate = l.purchaseRate;
    b.packMrp = l.mrp;
    b.outputVat = l.outputVat;
    return b;
}

// numerator / denominator (above 0) to the nearest whole number, half away from zero.
std::int64_t halfAway(__int128 numerator, __int128 denominator) {
    const bool negative = numerator < 0;
    const __int128 magnitude = negative ? -numerator : numerator;
    const __int128 rounded = (2 * magnitude + denominator) / (2 * denominator);
    return static_cast<std::int64_t>(negative ? -rounded : rounded);
}

// A share in per cent of an amount, to the paisa (the sales bill's tax rounding).
Money shareOf(Money amount, Money rate) { return vatOf(amount, rate); }

void insertLines(const Purchase& p) {
    qint32 sno = 0;
    for (const PurchaseLine& l : p.lines)
        dbConn().exec(QStringLiteral("INSERT INTO Phtr_PurchaseDetail (Companycode, Yearcode, Purchaseno, Sno, Itemcode, "
                                     "Batchno, Expirydate, Packing, ReceivedQty, FreeQty, Prate, MRP, InputVat, "
                                     "Outputvat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      purchaseLineValues(p, ++sno, l));
}

std::vector<PurchaseLine> storedLines(qint32 purchaseNo, qint16 companyCode, qint16 yearCode) {
    QSqlQuery rows = dbConn().exec(QStringLiteral("SELECT ") + PurchaseLineColumns +
                                       QStringLiteral(" FROM Phtr_PurchaseDetail d LEFT JOIN Phma_Item i ON i.Itemcode = "
                                                      "d.Itemcode WHERE d.Purchaseno = ? AND d.Companycode = ? AND "
                                                      "d.Yearcode = ? ORDER BY d.Sno"),
                                   {purchaseNo, companyCode, yearCode});
    std::vector<PurchaseLine> lines;
    while (rows.next())
        lines.push_back(readPurchaseLine(rows));
    return lines;
}

// An invoice number is the supplier's once; checked again under the header lock, so two
// counters entering one invoice store it once.
void refuseTakenInvoice(const Purchase& p) {
    if (invoiceTaken(p.supplierCode, p.invoiceNo, p))
        throw PurchaseRefused("Invoice number already exists for this supplier, Please check");
}

// Takes the locks of a stored purchase (headers, lines) and reads its voucher number and
// supplier; nothing when it is gone.
std::optional<std::pair<qint32, qint32>> lockStored(db::Transaction& unit, qint32 purchaseNo, qint16 companyCode,
                                                    qint16 yearCode) {
    unit.lockTable(Header);
    unit.lockTable(Lines);
    QSqlQuery saved = dbConn().exec(QStringLiteral("SELECT Vchno, Suppliercode FROM Phtr_PurchaseMaster WHERE "
                                                   "Purchaseno = ? AND Companycode = ? AND Yearcode = ?"),
                                    {purchaseNo, companyCode, yearCode});
    if (!saved.next())
        return std::nullopt;
    return std::pair{saved.value(0).toInt(), saved.value(1).toInt()};
}

}  // namespace

const QString PurchaseHeaderColumns = QStringLiteral(
    "Invoiceno, Invoicedt, Suppliercode, Transtype, Grossamount, DiscountIsrs, Discount, Othercharges, Roundedoff, "
    "Netamount, Vatamount, Duedate, Remarks, Vchno, Entrydate");

void readPurchaseHeader(const QSqlQuery& row, Purchase& p) {
    p.invoiceNo = textOf(row.value(0));
    p.invoiceDate = row.value(1).toDate();
    p.supplierCode = row.value(2).toInt();
    // 1 is a credit purchase; any other stored type shows as cash.
    p.paymentType = row.value(3).toInt() == 1 ? QStringLiteral("Credit") : QStringLiteral("Cash");
    p.grossAmount = Money::fromVariant(row.value(4));
    p.discountOption = textOf(row.value(5));
    p.discount = Money::fromVariant(row.value(6));
    p.otherCharges = Money::fromVariant(row.value(7));
    p.roundedOff = Money::fromVariant(row.value(8));
    p.netAmount = Money::fromVariant(row.value(9));
    p.vatAmount = Money::fromVariant(row.value(10));
    p.dueDate = row.value(11).toDate();
    p.remarks = textOf(row.value(12));
    p.vchNo = row.value(13).toInt();
    p.entryDate = row.value(14).toDate();
}

const QString PurchaseLineColumns =
    QStringLiteral("d.Itemcode, i.Itemname, d.Batchno, d.Expirydate, d.Packing, d.ReceivedQty, d.FreeQty, d.Prate, "
                   "d.MRP, d.InputVat, d.Outputvat");

PurchaseLine readPurchaseLine(const QSqlQuery& row) {
    PurchaseLine l;
    l.itemCode = row.value(0).toInt();
    l.itemName = textOf(row.value(1));
    l.batch = textOf(row.value(2));
    l.expiryDate = row.value(3).toDate();
    l.packing = row.value(4).toInt();
    l.receivedQty = row.value(5).toInt();
    l.freeQty = row.value(6).toInt();
    l.purchaseRate = Money::fromVariant(row.value(7));
    l.mrp = Money::fromVariant(row.value(8));
    l.inputVat = Money::fromVariant(row.value(9));
    l.outputVat = Money::fromVariant(row.value(10));
    return l;
}

QVariantList purchaseLineValues(const Purchase& p, qint32 sno, const PurchaseLine& l) {
    return {p.companyCode, p.yearCode, p.purchaseNo, sno, l.itemCode, stored(l.batch), l.expiryDate, l.packing,
            l.receivedQty, l.freeQty, l.purchaseRate.toVariant(), l.mrp.toVariant(), l.inputVat.toVariant(),
            l.outputVat.toVariant()};
}

// A batch of the new lines takes their prices and expiry even when its units stay.
void movePurchaseStock(const std::vector<PurchaseLine>& storedLines, qint32 storedSupplier,
                       const std::vector<PurchaseLine>& newLines, qint32 newSupplier) {
    std::map<StockKey, StockMove> moves;
    for (const PurchaseLine& l : storedLines) {
        StockMove& m = moves[{l.itemCode, storedSupplier, l.batch.toUpper()}];
        if (!m.inNewLines)
            m.line = stockLine(l, storedSupplier);
        m.stored += l.units();
    }
    for (const PurchaseLine& l : newLines) {
        StockMove& m = moves[{l.itemCode, newSupplier, l.batch.toUpper()}];
        m.line = stockLine(l, newSupplier);
        m.inNewLines = true;
        m.now += l.units();
    }
    StockRecords::lockStock();
    for (const auto& [key, m] : moves)
        if (m.stored > m.now)
            StockRecords::takePurchaseOut(m.line, m.stored - m.now);
    for (const auto& [key, m] : moves)
        if (m.inNewLines && m.now >= m.stored)
            StockRecords::receivePurchase(m.line, m.now - m.stored);
}

qint32 payableLedgerOf(const Purchase& p) {
    if (p.isCash())
        return Ledger::Cash;
    const qint32 ledger =
        dbConn().scalar(QStringLiteral("SELECT Ledgercode FROM Phma_Supplier WHERE Suppliercode = ?"), {p.supplierCode})
            .toInt();
    if (ledger <= 0)
        throw PurchaseRefused("The supplier has no ledger account, Please check");
    return ledger;
}

void checkPurchase(Purchase& p) {
    if (p.supplierCode <= 0)
        throw PurchaseRefused("Invalid supplier");
    if (p.lines.empty())
        throw PurchaseRefused("Drug detail not found");
    // The line checks the form makes, again here: a line of no or negative packs would
    // take units out of the stock instead of adding them.
    for (const PurchaseLine& l : p.lines) {
        if (l.receivedQty <= 0)
            throw PurchaseRefused("Received quantity should be greaterthan zero");
        if (l.freeQty < 0)
            throw PurchaseRefused("Free quantity should not be lesserthan zero");
        if (l.packing < 0)
            throw PurchaseRefused("Packing no. should be greaterthan zero");
    }
    workOutTotals(p);
}

QVariantList purchaseHeaderValues(const Purchase& p) {
    return {stored(p.invoiceNo), p.invoiceDate, p.supplierCode, p.transType(), static_cast<qint32>(p.lines.size()),
            p.grossAmount.toVariant(), stored(p.discountOption), p.discount.toVariant(), p.otherCharges.toVariant(),
            p.roundedOff.toVariant(), p.netAmount.toVariant(), p.vatAmount.toVariant(), p.transType(), p.dueDate,
            stored(p.remarks)};
}

LineFigures lineFigures(qint64 qty, Money rate, Money mrp, Money inputVat, Money outputVat, qint64 packing) {
    LineFigures f;
    const __int128 value = static_cast<__int128>(rate.paise()) * qty;  // Q x R in paise
    f.inputVatValue = Money::fromPaise(halfAway(value * inputVat.paise(), 10000));
    f.itemTotal = Money::fromPaise(static_cast<std::int64_t>(value)) + f.inputVatValue;
    const __int128 mrpValue = static_cast<__int128>(mrp.paise()) * qty;  // M x Q in paise
    // M x Q - M x Q / (1 + i / 100) - V, rounded once: (M x Q x i / (100 + i)) - V.
    f.vatPayable = Money::fromPaise(halfAway(mrpValue * inputVat.paise() - static_cast<__int128>(
                                                                                 f.inputVatValue.paise()) *
                                                                                 (10000 + inputVat.paise()),
                                             10000 + inputVat.paise()));
    if (qty != 0 && packing != 0) {
        f.outputVatValue = shareOf(Money::fromPaise(static_cast<std::int64_t>(mrpValue)), outputVat);
        f.salesRate = StockRecords::salesRateOf(mrp, outputVat, packing);
    }
    return f;
}

LineFigures PurchaseLine::figures() const {
    return lineFigures(receivedQty, purchaseRate, mrp, inputVat, outputVat, packing);
}

Money discountOf(const Purchase& p) {
    const QString option = p.discountOption.trimmed();
    if (option == DiscountAmount)
        return p.discount;
    if (option == DiscountPercent)
        return shareOf(p.grossAmount, p.discount);
    return {};
}

void workOutTotals(Purchase& p) {
    p.grossAmount = {};
    p.vatAmount = {};
    for (const PurchaseLine& l : p.lines) {
        const LineFigures f = l.figures();
        p.grossAmount += f.itemTotal;
        p.vatAmount += f.vatPayable;
    }
    p.netAmount = p.grossAmount + p.otherCharges - discountOf(p) + p.roundedOff;
}

QString purchaseNarration(qint32 purchaseNo) {
    return QStringLiteral("Direct Purchase, Purchase number : ") + QString::number(purchaseNo);
}

Money voucherAmountOf(const Purchase& p) { return p.grossAmount + p.otherCharges + p.roundedOff; }

std::vector<VoucherLine> purchaseVoucherLines(const Purchase& p, qint32 payableLedger) {
    // A figure on its own side, or on the other side when it is below 0, so that the
    // voucher balances whatever the signs.
    std::vector<VoucherLine> lines;
    const auto debit = [&lines](qint32 ledger, Money amount) {
        if (amount > Money())
            lines.push_back(VoucherLine::debitTo(ledger, amount));
        else if (amount < Money())
            lines.push_back(VoucherLine::creditTo(ledger, -amount));
    };
    const auto credit = [&debit](qint32 ledger, Money amount) { debit(ledger, -amount); };
    const Money vat = p.vatAmount > Money() ? p.vatAmount : Money();
    lines.push_back(VoucherLine::debitTo(PurchaseLedger::Goods, p.grossAmount - vat));
    debit(PurchaseLedger::InputVat, vat);
    debit(PurchaseLedger::Charges, p.otherCharges + p.roundedOff);
    credit(PurchaseLedger::Discount, discountOf(p));
    lines.push_back(VoucherLine::creditTo(payableLedger, p.netAmount));
    return lines;
}

qint32 nextPurchaseNo() { return Get_MaxNo(Header, QStringLiteral("Purchaseno"), 0); }

bool invoiceTaken(qint32 supplierCode, const QString& invoiceNo, const Purchase& except) {
    return dbConn()
               .scalar(QStringLiteral("SELECT COUNT(*) FROM Phtr_PurchaseMaster WHERE Suppliercode = ? AND "
                                      "unicode_upper(Invoiceno) = unicode_upper(?) AND NOT (Purchaseno = ? AND "
                                      "Companycode = ? AND Yearcode = ?)"),
                       {supplierCode, stored(invoiceNo.trimmed()), except.purchaseNo, except.companyCode,
                        except.yearCode})
               .toInt() > 0;
}

qint32 Save_NewPurchase(Purchase& p) {
    checkPurchase(p);
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    unit.lockTable(Header);
    unit.lockTable(Lines);
    const qint32 payable = payableLedgerOf(p);
    refuseTakenInvoice(p);
    p.purchaseNo = nextPurchaseNo();
    p.companyCode = ctx.CompanyCode;
    p.yearCode = ctx.YearCode;
    p.entryDate = QDate::currentDate();
    Voucher voucher = pharmaVoucher(QStringLiteral("Purchase"), purchaseNarration(p.purchaseNo), voucherAmountOf(p));
    voucher.lines = purchaseVoucherLines(p, payable);
    p.vchNo = 0;  // numbered with its voucher at the end
    db.exec(QStringLiteral("INSERT INTO Phtr_PurchaseMaster (Companycode, Yearcode, Purchaseno, Entrydate, Invoiceno, "
                           "Invoicedt, Suppliercode, Transtype, Noofitems, Grossamount, DiscountIsrs, Discount, "
                           "Othercharges, Roundedoff, Netamount, Vatamount, Paystatus, Duedate, Remarks, Activeflag, "
                           "Vchno, Createdby, Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, 1, ?, ?, ?)"),
            QVariantList{p.companyCode, p.yearCode, p.purchaseNo, p.entryDate} + purchaseHeaderValues(p) +
                QVariantList{p.vchNo, documentCreator(), p.entryDate});
    insertLines(p);
    movePurchaseStock({}, 0, p.lines, p.supplierCode);
    p.vchNo = Post_DocumentVoucher(voucher, {Header, QStringLiteral("Vchno"), PurchaseKey,
                                             {p.purchaseNo, p.companyCode, p.yearCode}});
    unit.commit();
    return p.purchaseNo;
}

bool Update_Purchase(Purchase& p) {
    checkPurchase(p);
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const auto saved = lockStored(unit, p.purchaseNo, p.companyCode, p.yearCode);
    if (!saved)
        return false;
    p.vchNo = saved->first;
    const qint32 payable = payableLedgerOf(p);
    refuseTakenInvoice(p);
    db.exec(QStringLiteral("UPDATE Phtr_PurchaseMaster SET Invoiceno = ?, Invoicedt = ?, Suppliercode = ?, "
                           "Transtype = ?, Noofitems = ?, Grossamount = ?, DiscountIsrs = ?, Discount = ?, "
                           "Othercharges = ?, Roundedoff = ?, Netamount = ?, Vatamount = ?, Paystatus = ?, Duedate = ?, "
                           "Remarks = ?, Modifiedby = ?, Modifieddt = ? WHERE Purchaseno = ? AND Companycode = ? AND "
                           "Yearcode = ?"),
            purchaseHeaderValues(p) +
                QVariantList{documentCreator(), QDate::currentDate(), p.purchaseNo, p.companyCode, p.yearCode});
    const std::vector<PurchaseLine> before = storedLines(p.purchaseNo, p.companyCode, p.yearCode);
    db.exec(QStringLiteral("DELETE FROM Phtr_PurchaseDetail WHERE Purchaseno = ? AND Companycode = ? AND Yearcode = ?"),
            {p.purchaseNo, p.companyCode, p.yearCode});
    insertLines(p);
    movePurchaseStock(before, saved->second, p.lines, p.supplierCode);
    if (p.vchNo > 0)
        Update_DocumentVoucher(p.companyCode, p.yearCode, p.vchNo, purchaseNarration(p.purchaseNo), voucherAmountOf(p),
                               purchaseVoucherLines(p, payable));
    unit.commit();
    return true;
}

bool Delete_Purchase(qint32 purchaseNo, qint16 companyCode, qint16 yearCode) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const auto saved = lockStored(unit, purchaseNo, companyCode, yearCode);
    if (!saved)
        return false;
    const std::vector<PurchaseLine> before = storedLines(purchaseNo, companyCode, yearCode);
    db.exec(QStringLiteral("DELETE FROM Phtr_PurchaseDetail WHERE Purchaseno = ? AND Companycode = ? AND Yearcode = ?"),
            {purchaseNo, companyCode, yearCode});
    db.exec(QStringLiteral("DELETE FROM Phtr_PurchaseMaster WHERE Purchaseno = ? AND Companycode = ? AND Yearcode = ?"),
            {purchaseNo, companyCode, yearCode});
    movePurchaseStock(before, saved->second, {}, 0);
    Delete_DocumentVoucher(companyCode, yearCode, saved->first);
    unit.commit();
    return true;
}

std::optional<Purchase> Load_Purchase(qint32 purchaseNo, qint16 companyCode, qint16 yearCode) {
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT ") + PurchaseHeaderColumns +
                                      QStringLiteral(" FROM Phtr_PurchaseMaster WHERE Purchaseno = ? AND Companycode = ? "
                                                     "AND Yearcode = ?"),
                                  {purchaseNo, companyCode, yearCode});
    if (!row.next())
        return std::nullopt;
    Purchase p;
    p.purchaseNo = purchaseNo;
    p.companyCode = companyCode;
    p.yearCode = yearCode;
    readPurchaseHeader(row, p);
    p.lines = storedLines(purchaseNo, companyCode, yearCode);
    return p;
}

}  // namespace tervian::pharma
