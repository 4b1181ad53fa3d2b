/*
 * Saves, changes, deletes and loads the returns of goods made against a direct purchase, keeping
 * the batch stock and the vouchers in step with them. Each writing function runs in one
 * transaction: it locks the purchase and return tables, writes header and lines, moves the stock
 * under its own lock, turns to the vouchers and commits last. Save and update first rebuild the
 * asked lines from the purchase's own (prepare) and hold the value against what the bill still
 * owes (refuseOverBalance). The purchase's discount and charges are shared among its active
 * returns as running totals by year and number, so changing or removing one return reworks the
 * others' vouchers too.
 */
#include "programs/pharmacy/purchases/PurchaseReturnRecords.h"

#include "platform/db/Transaction.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "programs/pharmacy/documents/DocumentRecords.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "shared/masters/EntryFields.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <algorithm>
#include <map>
#include <utility>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;

namespace {

const QString Header = QStringLiteral("Phtr_PurchaseReturnMaster");
const QString Lines = QStringLiteral("Phtr_PurchaseReturnDetail");

// A line's drug and batch in capitals: the returns of a purchase are counted by both.
using BatchKey = std::pair<qint32, QString>;
// Trimmed and in capitals, so that " ab1" and "AB1" count as one batch. returnedByOthers builds
// its keys the same way; if the two forms differed, units already returned would not be found and
// could be returned again.
BatchKey keyOf(const PurchaseReturnLine& l) { return {l.itemCode, l.batch.trimmed().toUpper()}; }

// The lines a statement reads: Sno, Itemcode, Itemname, Batchno, Expirydate, Packing,
// ReceivedQty, FreeQty, Prate, InputVat, MRP and, for a return's lines, ReturnQty.
std::vector<PurchaseReturnLine> readLines(const QString& sql, const QVariantList& values) {
    // The columns are read by position, so the SELECTs of purchaseLines and storedLines must keep
    // the order given above.
    QSqlQuery rows = dbConn().exec(sql, values);
    std::vector<PurchaseReturnLine> lines;
    while (rows.next()) {
        PurchaseReturnLine l;
        l.sno = rows.value(0).toInt();
        l.itemCode = rows.value(1).toInt();
        l.itemName = textOf(rows.value(2));
        l.batch = textOf(rows.value(3)).trimmed();
        l.expiryDate = rows.value(4).toDate();
        l.packing = rows.value(5).toInt();
        l.receivedQty = rows.value(6).toInt();
        l.freeQty = rows.value(7).toInt();
        l.purchaseRate = storedAmount(rows.value(8));
        l.inputVat = storedAmount(rows.value(9));
        l.mrp = storedAmount(rows.value(10));
        // Only storedLines selects a twelfth column. A purchase's lines have eleven, and their
        // returnQty keeps its initial value.
        if (rows.record().count() > 11)
            l.returnQty = rows.value(11).toLongLong();
        lines.push_back(l);
    }
    return lines;
}

// The lines as they were bought, in the login's company. The left join keeps a line whose item row
// is gone, without a name, so that its goods can still be returned.
std::vector<PurchaseReturnLine> purchaseLines(qint32 purchaseNo, qint16 yearCode) {
    return readLines(
        QStringLiteral("SELECT d.Sno, d.Itemcode, i.Itemname, d.Batchno, d.Expirydate, d.Packing, d.ReceivedQty, "
                       "d.FreeQty, d.Prate, d.InputVat, d.MRP FROM Phtr_PurchaseDetail d LEFT JOIN Phma_Item i ON "
                       "i.Itemcode = d.Itemcode WHERE d.Companycode = ? AND d.Yearcode = ? AND d.Purchaseno = ? "
                       "ORDER BY d.Sno"),
        {loginContext().CompanyCode, yearCode, purchaseNo});
}

// The return's own copy of batch, packing and rate, as insertLines wrote it. Update and delete put
// units back by this copy, not by the purchase's present lines.
std::vector<PurchaseReturnLine> storedLines(qint32 returnNo, qint16 yearCode) {
    return readLines(
        QStringLiteral("SELECT d.Sno, d.Itemcode, i.Itemname, d.Batchno, d.Expirydate, d.Packing, d.ReceivedQty, "
                       "d.FreeQty, d.Prate, d.InputVat, d.MRP, d.ReturnQty FROM Phtr_PurchaseReturnDetail d LEFT JOIN "
                       "Phma_Item i ON i.Itemcode = d.Itemcode WHERE d.Companycode = ? AND d.Yearcode = ? AND "
                       "d.Returnno = ? ORDER BY d.Sno"),
        {loginContext().CompanyCode, yearCode, returnNo});
}

// What the purchase's active returns sent back, by drug and batch, one return left out.
std::map<BatchKey, qint64> returnedByOthers(qint32 purchaseNo, qint16 purchaseYearCode, qint32 exceptReturnNo,
                                            qint16 exceptYearCode) {
    // A return may belong to a later year than its purchase, so the purchase is matched by
    // RefPurchaseYearCode and the return left out by its own Yearcode and number. A new return
    // passes 0 for both, as it has nothing stored to leave out.
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT d.Itemcode, d.Batchno, d.ReturnQty FROM Phtr_PurchaseReturnMaster h JOIN "
                       "Phtr_PurchaseReturnDetail d ON d.Companycode = h.Companycode AND d.Yearcode = h.Yearcode AND "
                       "d.Returnno = h.Returnno WHERE h.Purchaseno = ? AND h.RefPurchaseYearCode = ? AND "
                       "h.Companycode = ? AND h.Activeflag = 1 AND NOT (h.Yearcode = ? AND h.Returnno = ?)"),
        {purchaseNo, purchaseYearCode, loginContext().CompanyCode, exceptYearCode, exceptReturnNo});
    std::map<BatchKey, qint64> returned;
    while (rows.next())
        returned[{rows.value(0).toInt(), textOf(rows.value(1)).trimmed().toUpper()}] += rows.value(2).toLongLong();
    return returned;
}

// Describes the batch as the purchase brought it in, with rate and MRP per pack. The units that
// move are not part of it; takeOut and putBack pass the return quantity beside it.
PurchasedBatch stockLine(const PurchaseReturnLine& l, qint32 supplierCode) {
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
    return b;
}

// Leaves the save by an exception, before the caller reaches unit.commit(). As it never returns,
// the code after a refused check may rely on what was checked.
[[noreturn]] void refuse(const QString& text) { throw db::SaveRefused(text); }

// The purchase a return is saved against: its supplier, number of items and what its
// voucher posted.
struct LockedPurchase {
    qint32 first = 0;   // the supplier
    qint32 second = 0;  // the number of items
    qint32 debitLedger = 0;
    PurchaseFigures figures;
};

// Takes the locks in the one order (the purchase, the return tables; the stock's come
// with its first movement, the vouchers last) and reads the purchase; nothing when it is
// not there. A supplier payment waits for these (it locks the rows of the bills it pays),
// so the returns it reads are final.
std::optional<LockedPurchase> lockPurchase(db::Transaction& unit, qint32 purchaseNo, qint16 yearCode) {
    unit.lockTable(QStringLiteral("Phtr_PurchaseMaster"));
    unit.lockTable(Header);
    unit.lockTable(Lines);
    // Read only once the locks are held, so that supplier and figures cannot change before the
    // return is written. A supplier that is missing or has no ledger gives ledger 0 here, which
    // voucherLinesOf refuses and Delete_PurchaseReturn passes over.
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT p.Suppliercode, p.Noofitems, p.Transtype, s.Ledgercode, p.Grossamount, p.Vatamount, "
                       "p.Netamount, p.Othercharges, p.Roundedoff "
                       "FROM Phtr_PurchaseMaster p LEFT JOIN Phma_Supplier s ON s.Suppliercode = p.Suppliercode "
                       "WHERE p.Companycode = ? AND p.Yearcode = ? AND p.Purchaseno = ?"),
        {loginContext().CompanyCode, yearCode, purchaseNo});
    if (!row.next())
        return std::nullopt;
    LockedPurchase p;
    p.first = row.value(0).toInt();
    p.second = row.value(1).toInt();
    // 1 is a credit purchase, owed to the supplier; any other was paid in cash.
    p.debitLedger = row.value(2).toInt() == 1 ? row.value(3).toInt() : Ledger::Cash;
    // Other charges and rounding go to one ledger and are shared as one figure: charges of 50.00
    // with a rounding of -0.40 count as 49.60.
    const std::optional<Money> charges = Money::sum({storedAmount(row.value(7)), storedAmount(row.value(8))});
    if (!charges)
        refuse(Money::totalTooLargeMessage());
    // The discount is worked back from the totals, not read: gross 1000.00 with charges 49.60 and
    // net 949.60 leaves a discount of 100.00.
    p.figures = storedFigures(storedAmount(row.value(4)), storedAmount(row.value(5)), *charges,
                              storedAmount(row.value(6)));
    return p;
}

// The values of the purchase's active returns in the order their vouchers share the
// purchase's discount and charges (by year, then number), the return given left out.
struct ActiveReturn {
    qint16 yearCode = 0;
    qint32 returnNo = 0;
    Money value;
    qint32 vchNo = 0;
};
std::vector<ActiveReturn> activeReturns(qint32 purchaseNo, qint16 companyCode, qint16 purchaseYearCode,
                                        qint16 exceptYearCode = 0, qint32 exceptReturnNo = 0) {
    // The order by year and number is a rule, not a convenience: Repost_PurchaseReturnVouchers
    // adds the values up in this order, and another order would move paise between the returns'
    // vouchers.
    QSqlQuery rows = dbConn().exec(QStringLiteral("SELECT Yearcode, Returnno, Returnvalue, Vchno FROM "
                                                  "Phtr_PurchaseReturnMaster WHERE Companycode = ? AND Purchaseno = ? "
                                                  "AND RefPurchaseYearCode = ? AND Activeflag = 1 AND NOT (Yearcode = ? "
                                                  "AND Returnno = ?) ORDER BY Yearcode, Returnno"),
                                   {companyCode, purchaseNo, purchaseYearCode, exceptYearCode, exceptReturnNo});
    std::vector<ActiveReturn> returns;
    while (rows.next())
        returns.push_back({static_cast<qint16>(rows.value(0).toInt()), rows.value(1).toInt(),
                           storedAmount(rows.value(2)), rows.value(3).toInt()});
    return returns;
}

Money valueOf(const std::vector<ActiveReturn>& returns) {
    std::vector<Money> values;
    for (const ActiveReturn& r : returns)
        values.push_back(r.value);
    const std::optional<Money> total = Money::sum(values);
    if (!total)
        refuse(Money::totalTooLargeMessage());
    return *total;
}

// What is paid on the purchase and what its returns take off its bill never pass its net
// amount: what the returns take off, this one's value added to the others', fits in what
// the payments leave, read under the purchase's lock (a payment waits for it, and a change
// of the purchase holds it).
void refuseOverBalance(const PurchaseReturn& r, const LockedPurchase& p) {
    // Payments count in full and returns by what they settle. Take a gross of 1000.00, a discount
    // of 100.00 and so a net of 900.00, with others returned for 300.00, which settle 270.00. A
    // return of 200.00 brings the values to 500.00, settling 450.00. With 400.00 paid that makes
    // 850.00 and passes; with 500.00 paid it makes 950.00 and is refused, as taking 180.00 where
    // 130.00 is left.
    const Money paid = paidOnBill(false, r.purchaseNo, loginContext().CompanyCode, r.purchaseYearCode);
    const Money others = valueOf(activeReturns(r.purchaseNo, loginContext().CompanyCode, r.purchaseYearCode,
                                               r.yearCode, r.returnNo));
    // No value when the sum leaves Money's range. This counts as over the balance, and the message
    // then names the return's plain value, as no share can be worked out.
    const std::optional<Money> all = others.plus(r.returnValue);
    const Money before = settledOf(p.figures, others);
    const std::optional<Money> settled = all ? paid.plus(settledOf(p.figures, *all)) : std::nullopt;
    if (settled && *settled <= p.figures.net)
        return;
    // What is left is shown as 0 when payments and other returns already reach the net, never as a
    // negative amount.
    const Money taken = all ? settledOf(p.figures, *all) - before : r.returnValue;
    refuse(PurchaseReturnTexts::overBalance(taken, std::max(Money(), p.figures.net - paid - before)));
}

std::vector<VoucherLine> voucherLinesOf(const PurchaseReturn& r, const LockedPurchase& p, Money before) {
    // Save and update also call this before their first write and drop the lines, just for this
    // refusal. A cash purchase does not meet it, since its debit goes to the cash ledger.
    if (p.debitLedger <= 0)
        refuse(QStringLiteral("The supplier has no ledger account, Please check"));
    return purchaseReturnVoucherLines(r.returnValue, before, p.figures, p.debitLedger);
}

// Shared by the voucher's link to the header and by the Settledvalue update. The values bound to
// it must come as company, the return's year, then its number.
const QString ReturnKey = QStringLiteral("Companycode = ? AND Yearcode = ? AND Returnno = ?");

qint32 postVoucher(const PurchaseReturn& r, const LockedPurchase& p, Money before) {
    // The voucher's amount is the value of the goods with VAT, while the supplier is debited only
    // with the settled part; the discount's and charges' lines make up the difference.
    Voucher voucher =
        pharmaVoucher(QStringLiteral("Purchase Return"), purchaseReturnNarration(r.returnNo), r.returnValue);
    voucher.lines = voucherLinesOf(r, p, before);
    // The voucher goes out with the header row it belongs to, named by table, Vchno column and
    // key. The year and number must therefore be set and the row inserted before this call.
    return Post_DocumentVoucher(voucher, {Header, QStringLiteral("Vchno"), ReturnKey,
                                          {loginContext().CompanyCode, r.yearCode, r.returnNo}}).number();
}

// Keeps the lines with units, each copied from its purchase line, checks every drug and
// batch against what was bought less the other returns and works the value out.
void prepare(PurchaseReturn& r) {
    // What may go back is counted per drug and batch, not per line, since a batch can stand on
    // several lines. Lines of 30 and 20 units of one batch allow 50; with 15 returned by others 35
    // are left. Asking 20 on the first line leaves 15, so 20 on the second is refused.
    const std::vector<PurchaseReturnLine> bought = purchaseLines(r.purchaseNo, r.purchaseYearCode);
    std::map<BatchKey, qint64> left;
    for (const PurchaseReturnLine& l : bought)
        left[keyOf(l)] += l.purchasedUnits();
    for (const auto& [key, units] : returnedByOthers(r.purchaseNo, r.purchaseYearCode, r.returnNo, r.yearCode))
        left[key] -= units;
    std::vector<PurchaseReturnLine> kept;
    std::vector<Money> values;
    // Every line's quantity is what a Ret. Qty cell shows: none dropped for being below 0.
    int lineNo = 0;
    // A pass of its own, so that a bad quantity is refused before the next loop skips what is not
    // above 0. The quantity is first clamped to between -1 and one above the most allowed, which
    // keeps the factor 100 from overflowing while a value out of range stays out of range. Lines
    // with 0 are counted too, so the number in the message is the line's place in the list.
    for (const PurchaseReturnLine& asked : r.lines)
        if (QString why = PurchaseReturnQuantities.refusal(
                Money::fromPaise(std::clamp<qint64>(asked.returnQty, -1, PurchaseReturnQuantities.most.paise() / 100 + 1) * 100),
                QStringLiteral("Line %1: the return quantity").arg(++lineNo));
            !why.isEmpty())
            refuse(why);
    for (const PurchaseReturnLine& asked : r.lines) {
        if (asked.returnQty <= 0)
            continue;
        // The number finds the purchase line, and the drug code must agree with it. A purchase
        // changed since the return was filled in may have another drug under that number, and is
        // then refused.
        auto line = std::find_if(bought.begin(), bought.end(), [&asked](const PurchaseReturnLine& b) {
            return b.sno == asked.sno && b.itemCode == asked.itemCode;
        });
        if (line == bought.end())
            refuse(PurchaseReturnTexts::NoPurchase);
        // Batch, packing, rate and VAT come from the purchase line; the caller's line gives
        // nothing but the quantity.
        PurchaseReturnLine stored = *line;
        stored.returnQty = asked.returnQty;
        // A reference into the map, so the subtraction below also lowers the limit for later lines
        // of the same batch.
        qint64& limit = left[keyOf(stored)];
        if (stored.returnQty > limit)
            refuse(PurchaseReturnTexts::OverLimit);
        limit -= stored.returnQty;
        const std::optional<Money> value = returnValueOf(stored, stored.returnQty);
        if (!value)
            refuse(Money::totalTooLargeMessage());
        values.push_back(*value);
        kept.push_back(stored);
    }
    const std::optional<Money> total = Money::sum(values);
    if (!total)
        refuse(Money::totalTooLargeMessage());
    // Refuses a return without a single quantity, and one whose lines were bought at rate 0 and so
    // have no value to post.
    if (kept.empty() || *total <= Money())
        refuse(PurchaseReturnTexts::ZeroValue);
    // The caller's lines and value are replaced only after the last check, so a refusal above
    // leaves both as they were given.
    r.lines = std::move(kept);
    r.returnValue = *total;
}

void insertLines(const PurchaseReturn& r) {
    const qint16 company = loginContext().CompanyCode;
    for (const PurchaseReturnLine& l : r.lines)
        dbConn().exec(QStringLiteral("INSERT INTO Phtr_PurchaseReturnDetail (Companycode, Yearcode, Returnno, Sno, "
                                     "Itemcode, Batchno, Expirydate, Packing, ReceivedQty, FreeQty, Prate, InputVat, "
                                     "MRP, ReturnQty) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      {company, r.yearCode, r.returnNo, l.sno, l.itemCode, masters::storedText(l.batch), l.expiryDate,
                       l.packing, l.receivedQty, l.freeQty, l.purchaseRate.toVariant(), l.inputVat.toVariant(),
                       l.mrp.toVariant(), l.returnQty});
}

// The lines' units taken out of their batches, the stock's table held (a batch gone from
// the stock is refused as gone, StockRecords::takePurchaseOut).
void takeOut(const std::vector<PurchaseReturnLine>& lines, qint32 supplierCode) {
    for (const PurchaseReturnLine& l : lines)
        StockRecords::takePurchaseOut(stockLine(l, supplierCode), l.returnQty);
}

void putBack(const std::vector<PurchaseReturnLine>& lines, qint32 supplierCode) {
    // The opposite of takeOut. The supplier has to be the one the units were taken from, as the
    // stored return names it, or the units would go back to another supplier's batch.
    for (const PurchaseReturnLine& l : lines)
        StockRecords::putPurchaseBack(stockLine(l, supplierCode), l.returnQty);
}

// The stored return's purchase (number, year) and the supplier its units came from;
// nothing when it is gone. Read before the locks, then again under them.
struct StoredReturn {
    qint32 purchaseNo = 0;
    qint16 purchaseYearCode = 0;
    qint32 supplierCode = 0;
    qint32 vchNo = 0;
};
std::optional<StoredReturn> readStored(qint32 returnNo, qint16 yearCode) {
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT Purchaseno, RefPurchaseYearCode, Suppliercode, Vchno FROM "
                                                 "Phtr_PurchaseReturnMaster WHERE Companycode = ? AND Yearcode = ? AND "
                                                 "Returnno = ?"),
                                  {loginContext().CompanyCode, yearCode, returnNo});
    if (!row.next())
        return std::nullopt;
    return StoredReturn{row.value(0).toInt(), static_cast<qint16>(row.value(1).toInt()), row.value(2).toInt(),
                        row.value(3).toInt()};
}

// Takes the same three tables in the same order as lockPurchase. Two saves therefore cannot each
// hold a table the other waits for, and a later lockPurchase in the same transaction asks for
// nothing new.
std::optional<StoredReturn> lockStored(db::Transaction& unit, qint32 returnNo, qint16 yearCode) {
    unit.lockTable(QStringLiteral("Phtr_PurchaseMaster"));
    unit.lockTable(Header);
    unit.lockTable(Lines);
    return readStored(returnNo, yearCode);
}

}  // namespace

QString PurchaseReturnTexts::overBalance(Money taken, Money left) {
    return QStringLiteral("The return takes %1 off the purchase, more than the %2 left after its payments and "
                          "returns")
        .arg(taken.toString(), left.toString());
}

QString purchaseReturnNarration(qint32 returnNo) {
    return QStringLiteral("Purchase Return, Return number : ") + QString::number(returnNo);
}

// The part of a return's value without VAT, by the purchase's own ratio: with gross 1120.00 and
// VAT 120.00, a value of 560.00 holds 60.00 VAT and 500.00 goods. With no gross or no VAT the
// whole value is goods.
Money returnedGoodsOf(Money value, const PurchaseFigures& purchase) {
    const Money vat = purchase.vat > Money() ? purchase.vat : Money();
    // A share beyond the range lies beyond the value as well, so it is clamped as the value.
    Money vatShare;
    if (purchase.gross > Money() && vat > Money())
        vatShare = value.scaled(vat.paise(), purchase.gross.paise(), PurchaseRounding).value_or(value);
    // Keeps the VAT share between 0 and the value, so that the goods never fall below 0. The value
    // itself must not be below 0, since std::clamp needs its bounds in order.
    return value - std::clamp(vatShare, Money(), value);
}

// The difference of two running totals, so that roundings do not add up. With a gross of 3.00 and
// a discount of 1.00, three returns of 1.00 bring the total to 0.67, 1.33 and 2.00 and settle
// 0.67, 0.66 and 0.67, which is the net of 2.00. Rounded one by one they would settle 2.01.
Money settledBy(Money value, Money before, const PurchaseFigures& purchase) {
    return settledOf(purchase, before + value) - settledOf(purchase, before);
}

std::vector<VoucherLine> purchaseReturnVoucherLines(Money value, Money before, const PurchaseFigures& purchase,
                                                    qint32 debitLedger) {
    // A figure on its own side, or on the other side when it is below 0, so that the
    // voucher balances whatever the signs.
    std::vector<VoucherLine> lines;
    const auto debit = [&lines](qint32 ledger, Money amount) { debitSigned(lines, ledger, amount); };
    // With gross 1120.00, VAT 120.00, discount 112.00 and charges 22.40, a first return of 560.00
    // settles 560.00 - 56.00 + 11.20 = 515.20.
    const Money settled = settledBy(value, before, purchase);
    // The discount's and the charges' shares, each the difference of its running share.
    const PurchaseFigures discountOnly{purchase.gross, purchase.vat, purchase.discount, {}, {}};
    // Settling the same value with the charges left out isolates the discount's share: 560.00 -
    // 504.00 = 56.00 in these figures.
    const Money discountBack = value - settledBy(value, before, discountOnly);
    const Money goods = returnedGoodsOf(value, purchase);
    debit(debitLedger, settled);
    debit(PurchaseLedger::Goods, -goods);
    debit(PurchaseLedger::InputVat, goods - value);
    debit(PurchaseLedger::Discount, discountBack);
    // The charges take what remains, here 560.00 - 515.20 - 56.00 = -11.20, a credit. The five
    // amounts cancel out by this, whatever was rounded: debits of 515.20 and 56.00 against credits
    // of 500.00, 60.00 and 11.20.
    debit(PurchaseLedger::Charges, value - settled - discountBack);
    return lines;
}

void Repost_PurchaseReturnVouchers(qint32 purchaseNo, qint16 companyCode, qint16 yearCode,
                                   const PurchaseFigures& purchase, qint32 debitLedger) {
    // Starts from nothing and walks all active returns, since a change in one shifts the running
    // total that the later ones start from. The caller must have written the changed header or
    // deleted the removed one already, as the values are read from the table.
    Money before;
    for (const ActiveReturn& r : activeReturns(purchaseNo, companyCode, yearCode)) {
        // A return without a voucher has none to rewrite, but its settled value is still stored
        // and its value still counts for those after it.
        if (r.vchNo > 0)
            Update_DocumentVoucher(companyCode, r.yearCode, r.vchNo, purchaseReturnNarration(r.returnNo), r.value,
                                   purchaseReturnVoucherLines(r.value, before, purchase, debitLedger));
        dbConn().exec(QStringLiteral("UPDATE Phtr_PurchaseReturnMaster SET Settledvalue = ? WHERE ") + ReturnKey,
                      {settledBy(r.value, before, purchase).toVariant(), companyCode, r.yearCode, r.returnNo});
        // Added last: voucher and settled value both need the total as it stood before this
        // return.
        before += r.value;
    }
}

// Free packs are not counted, so they cannot be returned for value: 5 packs of 10 with 1 free give
// 50 units. A packing of 0 takes the quantity as units. The product is made in 64 bits, as two
// 32-bit factors could overflow.
qint64 PurchaseReturnLine::purchasedUnits() const {
    return packing == 0 ? qint64(receivedQty) : qint64(packing) * receivedQty;
}

// The value of single units from a rate per pack, with VAT. For 5 units at 112.00 for a pack of 10
// and 12 % VAT, the numerator is 5 x 11200 = 56000 and the divisor 100000, so 11200 paise become
// 6272, which is 62.72. It is one multiplication and one rounding; rounding the unit rate first
// would lose paise.
std::optional<Money> returnValueOf(const PurchaseReturnLine& l, qint64 units) {
    // Paise x units x (100 + VAT) / 100 / packing, the VAT in hundredths of a per cent; units
    // and VAT whose product leaves 64 bits are far beyond any amount stored.
    std::int64_t numerator = 0;
    if (__builtin_mul_overflow(units, 10000 + l.inputVat.paise(), &numerator))
        return std::nullopt;
    // A packing of 0 divides by 1, in line with purchasedUnits, where the quantity then counts as
    // units.
    return l.purchaseRate.scaled(numerator, 10000 * std::int64_t(l.packing == 0 ? 1 : l.packing), PurchaseRounding);
}

// The received packs at their rate with VAT; a VAT below 0 counts as none. The output VAT is
// passed as 0 because the item total does not depend on it.
Money purchaseAmountOf(const PurchaseReturnLine& l) {
    const Money vat = l.inputVat > Money() ? l.inputVat : Money();
    return lineFigures(l.receivedQty, l.purchaseRate, l.mrp, vat, Money(), l.packing).itemTotal;
}

QString shownDiscountOption(const QString& stored, Money discount) {
    const QString option = stored.trimmed();
    if (option == DiscountAmount || option == DiscountPercent)
        return option;
    // A discount stored without a known option is told by its size: up to and including 30.00 it
    // is shown as a percentage, above that as an amount. So 25.00 gives "%" and 45.00 gives "Rs.".
    if (discount > Money())
        return discount > Money::fromPaise(3000) ? DiscountAmount : DiscountPercent;
    return {};
}

qint32 nextPurchaseReturnNo() { return Get_MaxNo(Header, QStringLiteral("Returnno"), 0); }

std::optional<ReturnedPurchase> Load_ReturnedPurchase(qint32 purchaseNo, qint16 yearCode) {
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT p.Suppliercode, s.Suppliername, p.Invoiceno, p.Invoicedt, p.Transtype, p.Noofitems, "
                       "p.DiscountIsrs, p.Discount, p.Othercharges, p.Roundedoff, p.Remarks FROM Phtr_PurchaseMaster p "
                       "LEFT JOIN Phma_Supplier s ON s.Suppliercode = p.Suppliercode WHERE p.Companycode = ? AND "
                       "p.Yearcode = ? AND p.Purchaseno = ?"),
        {loginContext().CompanyCode, yearCode, purchaseNo});
    if (!row.next())
        return std::nullopt;
    ReturnedPurchase p;
    p.purchaseNo = purchaseNo;
    p.yearCode = yearCode;
    p.supplierCode = row.value(0).toInt();
    p.supplierName = textOf(row.value(1));
    p.invoiceNo = textOf(row.value(2));
    p.invoiceDate = row.value(3).toDate();
    p.transType = static_cast<qint16>(row.value(4).toInt());
    p.noOfItems = row.value(5).toInt();
    p.discountOption = textOf(row.value(6));
    p.discount = storedAmount(row.value(7));
    p.otherCharges = storedAmount(row.value(8));
    p.roundedOff = storedAmount(row.value(9));
    p.remarks = textOf(row.value(10));
    // The lines come without what was already returned of them; countReturned fills that in.
    p.lines = purchaseLines(purchaseNo, yearCode);
    return p;
}

void countReturned(std::vector<PurchaseReturnLine>& lines, qint32 purchaseNo, qint16 purchaseYearCode,
                   qint32 exceptReturnNo, qint16 exceptYearCode) {
    const std::map<BatchKey, qint64> returned =
        returnedByOthers(purchaseNo, purchaseYearCode, exceptReturnNo, exceptYearCode);
    // The count is the batch's, not the line's: two lines of one batch both show its whole
    // returned quantity, so the counts must not be added up over the lines.
    for (PurchaseReturnLine& l : lines) {
        const auto found = returned.find(keyOf(l));
        l.alreadyReturned = found == returned.end() ? 0 : found->second;
    }
}

qint32 Save_NewPurchaseReturn(PurchaseReturn& r) {
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    const auto purchase = lockPurchase(unit, r.purchaseNo, r.purchaseYearCode);
    if (!purchase)
        refuse(PurchaseReturnTexts::NoPurchase);
    // Cleared before the checks, which leave out the return with this year and number. A number
    // still held from an earlier return would hide that return's units and value from the limits.
    r.returnNo = 0;
    r.yearCode = 0;
    prepare(r);
    refuseOverBalance(r, *purchase);
    // Taken while the header table is locked, so that two saves cannot get the same number. The
    // one nextPurchaseReturnNo gave before may be used up by now.
    r.returnNo = Get_MaxNo(Header, QStringLiteral("Returnno"), 0);
    // The return belongs to the login's year, which may be later than the purchase's.
    r.yearCode = ctx.YearCode;
    r.returnDate = QDate::currentDate();
    r.noOfItems = purchase->second;
    r.vchNo = 0;  // numbered with its voucher at the end
    // Its kind is the purchase's: a return's header names a direct purchase's row.
    r.purchaseType = DirectPurchaseKind;
    // The newest return: it shares the purchase's discount and charges after all the others.
    const Money before = valueOf(activeReturns(r.purchaseNo, ctx.CompanyCode, r.purchaseYearCode));
    // Called for its refusal alone, before anything is written.
    voucherLinesOf(r, *purchase, before);
    db.exec(QStringLiteral("INSERT INTO Phtr_PurchaseReturnMaster (Companycode, Yearcode, Returnno, Returndate, "
                           "Purchaseno, RefPurchaseYearCode, Suppliercode, Noofitems, Returnvalue, Settledvalue, Ptype, "
                           "Activeflag, Remarks, Createdby, Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, "
                           "?)"),
            {ctx.CompanyCode, r.yearCode, r.returnNo, r.returnDate, r.purchaseNo, r.purchaseYearCode, purchase->first,
             r.noOfItems, r.returnValue.toVariant(), settledBy(r.returnValue, before, purchase->figures).toVariant(),
             masters::storedText(r.purchaseType),
             masters::storedText(r.remarks), documentCreator(), r.returnDate});
    insertLines(r);
    // Locked after the purchase and return tables, in the order the other writers here keep.
    StockRecords::lockStock();
    takeOut(r.lines, purchase->first);
    r.vchNo = postVoucher(r, *purchase, before);
    unit.commit();
    return r.returnNo;
}

bool Update_PurchaseReturn(PurchaseReturn& r) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const std::optional<StoredReturn> stored = lockStored(unit, r.returnNo, r.yearCode);
    if (!stored)
        return false;
    // A change keeps the purchase the return was made against.
    r.purchaseNo = stored->purchaseNo;
    // Both must be set before lockPurchase and prepare, which read the purchase by them; whatever
    // purchase the caller named is overwritten.
    r.purchaseYearCode = stored->purchaseYearCode;
    const auto purchase = lockPurchase(unit, r.purchaseNo, r.purchaseYearCode);
    if (!purchase)
        refuse(PurchaseReturnTexts::NoPurchase);
    r.noOfItems = static_cast<qint32>(r.lines.size());
    r.purchaseType = DirectPurchaseKind;
    // The return's own stored units are left out of the count, so they are free to be returned
    // again: of 50 bought with 20 on this return and none on others, a change up to 50 passes.
    prepare(r);
    refuseOverBalance(r, *purchase);
    voucherLinesOf(r, *purchase, Money());
    // Must be read before the delete below, as these lines tell what to put back into the stock.
    const std::vector<PurchaseReturnLine> before = storedLines(r.returnNo, r.yearCode);
    // Settledvalue is not set here; the repost at the end works it out from the Returnvalue
    // written now.
    db.exec(QStringLiteral("UPDATE Phtr_PurchaseReturnMaster SET Noofitems = ?, Returnvalue = ?, Ptype = ?, "
                           "Remarks = ?, Suppliercode = ?, Modifiedby = ?, Modifieddt = ? WHERE Companycode = ? AND "
                           "Yearcode = ? AND Returnno = ?"),
            {r.noOfItems, r.returnValue.toVariant(), masters::storedText(r.purchaseType),
             masters::storedText(r.remarks), purchase->first, documentCreator(), QDate::currentDate(),
             loginContext().CompanyCode, r.yearCode, r.returnNo});
    db.exec(QStringLiteral("DELETE FROM Phtr_PurchaseReturnDetail WHERE Companycode = ? AND Yearcode = ? AND "
                           "Returnno = ?"),
            {loginContext().CompanyCode, r.yearCode, r.returnNo});
    insertLines(r);
    StockRecords::lockStock();
    // The old units go back before the new ones come out. With 5 in stock and a return raised from
    // 20 to 22, the stock goes to 25 and then to 3; the other way round, 22 would have to come out
    // of 5.
    putBack(before, stored->supplierCode);
    takeOut(r.lines, purchase->first);
    r.vchNo = stored->vchNo;
    // The shares start from 0 here whatever the return's place among the others; the repost that
    // follows goes through the returns in order from their true starts.
    if (r.vchNo <= 0)
        r.vchNo = postVoucher(r, *purchase, Money());  // a return stored without one gets it now
    // Every return after this one shares the discount and charges from a new start.
    Repost_PurchaseReturnVouchers(r.purchaseNo, loginContext().CompanyCode, r.purchaseYearCode, purchase->figures,
                                  purchase->debitLedger);
    unit.commit();
    return true;
}

bool Delete_PurchaseReturn(qint32 returnNo, qint16 yearCode) {
    db::Database& db = dbConn();
    const qint16 company = loginContext().CompanyCode;
    db::Transaction unit(db);
    const std::optional<StoredReturn> stored = lockStored(unit, returnNo, yearCode);
    if (!stored)
        return false;
    // Read before the rows are deleted, or there would be nothing left to tell which units go
    // back.
    const std::vector<PurchaseReturnLine> before = storedLines(returnNo, yearCode);
    db.exec(QStringLiteral("DELETE FROM Phtr_PurchaseReturnDetail WHERE Companycode = ? AND Yearcode = ? AND "
                           "Returnno = ?"),
            {company, yearCode, returnNo});
    db.exec(QStringLiteral("DELETE FROM Phtr_PurchaseReturnMaster WHERE Companycode = ? AND Yearcode = ? AND "
                           "Returnno = ?"),
            {company, yearCode, returnNo});
    StockRecords::lockStock();
    putBack(before, stored->supplierCode);
    Delete_DocumentVoucher(company, yearCode, stored->vchNo);
    // The returns after it share the purchase's discount and charges from its place on.
    const std::optional<LockedPurchase> purchase = lockPurchase(unit, stored->purchaseNo, stored->purchaseYearCode);
    // The removal goes through even when the purchase is gone or its supplier has no ledger; the
    // other returns' vouchers then stay as they are, as there is no ledger to post to. The deleted
    // header no longer counts in the running totals.
    if (purchase && purchase->debitLedger > 0)
        Repost_PurchaseReturnVouchers(stored->purchaseNo, company, stored->purchaseYearCode, purchase->figures,
                                      purchase->debitLedger);
    unit.commit();
    return true;
}

std::optional<PurchaseReturn> Load_PurchaseReturn(qint32 returnNo, qint16 yearCode) {
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT Returndate, Purchaseno, RefPurchaseYearCode, Noofitems, "
                                                 "Returnvalue, Ptype, Remarks, Vchno FROM Phtr_PurchaseReturnMaster WHERE "
                                                 "Companycode = ? AND Yearcode = ? AND Returnno = ?"),
                                  {loginContext().CompanyCode, yearCode, returnNo});
    if (!row.next())
        return std::nullopt;
    PurchaseReturn r;
    r.returnNo = returnNo;
    r.yearCode = yearCode;
    r.returnDate = row.value(0).toDate();
    r.purchaseNo = row.value(1).toInt();
    r.purchaseYearCode = static_cast<qint16>(row.value(2).toInt());
    r.noOfItems = row.value(3).toInt();
    r.returnValue = storedAmount(row.value(4));
    r.purchaseType = textOf(row.value(5));
    r.remarks = textOf(row.value(6));
    r.vchNo = row.value(7).toInt();
    r.lines = storedLines(returnNo, yearCode);
    // Leaves this return itself out, so that alreadyReturned holds what the others sent back and
    // its own quantities can be edited against the rest.
    countReturned(r.lines, r.purchaseNo, r.purchaseYearCode, returnNo, yearCode);
    return r;
}

}  // namespace tervian::pharma
