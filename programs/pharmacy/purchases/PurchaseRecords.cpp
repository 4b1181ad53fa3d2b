/*
 * Stores, changes, removes and loads direct purchases, keeping the header row, the lines, the
 * batch stock and the ledger voucher in step inside one transaction. Saving and changing start
 * with checkPurchase, which refuses bad input and works the totals out again, and then take their
 * locks in one order: supplier and item rows, header table, line table, and last the stock. A
 * change or a removal is first weighed against the active returns and payments of the stored
 * purchase. The money flows from the figures of a line to the totals of the purchase and on to the
 * voucher lines, each step relying on the one before. Refusals leave as db::SaveRefused before the
 * commit, while a false or empty result means the purchase is not stored.
 */
#include "programs/pharmacy/purchases/PurchaseRecords.h"

#include "platform/db/Transaction.h"
#include "programs/pharmacy/purchases/PurchaseReturnRecords.h"
#include "programs/pharmacy/documents/DocumentRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "shared/masters/EntryFields.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <tuple>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;

namespace {

const QString Header = QStringLiteral("Phtr_PurchaseMaster");
const QString Lines = QStringLiteral("Phtr_PurchaseDetail");
// The placeholders stand in the order number, company, year; the values given with this condition
// must follow it.
const QString PurchaseKey = QStringLiteral("Purchaseno = ? AND Companycode = ? AND Yearcode = ?");

QString stored(const QString& text) { return masters::storedText(text); }

// A line as the stock keys it: item, supplier and batch in capitals.
using StockKey = std::tuple<qint32, qint32, QString>;

// What one batch had from the stored purchase and what it gets from the new one, in units. Several
// lines of one drug and batch add up here, so the stock sees a single difference. The line carries
// the prices and expiry handed to the stock, and inNewLines tells a batch that is still bought
// from one that was dropped.
struct StockMove {
    PurchasedBatch line;
    qint64 stored = 0, now = 0;
    bool inNewLines = false;
};

// The supplier is passed in because a purchase has one for all its lines, and a change may need
// the same line under the old supplier and the new one.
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

// The units of a line worked out in 64 bits, so that no product of 32-bit figures wraps
// (the checks before it leave none of them below 0).
qint64 wideUnits(const PurchaseLine& l) {
    const qint64 packs = qint64(l.receivedQty) + l.freeQty;
    // Packing 0 means the packs are themselves the units: 5 received and 1 free give 6 units, and
    // with packing 10 they give 60.
    return l.packing == 0 ? packs : packs * l.packing;
}

// The units the batch row of the line holds now (the largest of several), under the stock lock.
qint64 unitsInBatch(const PurchasedBatch& b) {
    // A batch without a stock row counts as 0 units, so a first receipt has the whole range free.
    return dbConn()
        .scalar(QStringLiteral("SELECT COALESCE(MAX(Qty), 0) FROM Phtr_Stock WHERE Itemcode = ? AND SupplierCode = ? "
                               "AND unicode_upper(Batch) = unicode_upper(?)"),
                {b.itemCode, b.supplierCode, stored(b.batch.trimmed())})
        .toLongLong();
}

// The active returns' lines of a direct purchase: its line number, drug, batch and units.
struct ReturnedLine {
    qint32 sno = 0;
    qint32 itemCode = 0;
    QString itemName, batch;
    qint64 units = 0;
};
std::vector<ReturnedLine> returnedLines(qint32 purchaseNo, qint16 companyCode, qint16 yearCode) {
    // The purchase is matched by RefPurchaseYearCode and not by the return's own year, so a return
    // entered in a later year is still found. The left join keeps a returned line whose drug has
    // left the item master; its name is then empty.
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT d.Sno, d.Itemcode, i.Itemname, d.Batchno, d.ReturnQty FROM Phtr_PurchaseReturnMaster h "
                       "JOIN Phtr_PurchaseReturnDetail d ON d.Companycode = h.Companycode AND d.Yearcode = h.Yearcode "
                       "AND d.Returnno = h.Returnno LEFT JOIN Phma_Item i ON i.Itemcode = d.Itemcode WHERE "
                       "h.Purchaseno = ? AND h.Companycode = ? AND h.RefPurchaseYearCode = ? AND h.Activeflag = 1 "
                       "ORDER BY d.Sno"),
        {purchaseNo, companyCode, yearCode});
    std::vector<ReturnedLine> lines;
    while (rows.next())
        lines.push_back({rows.value(0).toInt(), rows.value(1).toInt(), textOf(rows.value(2)),
                         textOf(rows.value(3)).trimmed(), rows.value(4).toLongLong()});
    return lines;
}

// Numbers the changed lines: a line of a stored line's drug and batch keeps that line's
// number (first come, first kept), so the returns that name it still find it; the others
// take numbers after the largest stored one.
void keepLineNumbers(std::vector<PurchaseLine>& lines, const std::vector<PurchaseLine>& before) {
    // Each stored line can be claimed once, so two new lines of the same drug and batch do not end
    // up with one number.
    std::vector<bool> taken(before.size(), false);
    qint32 next = 0;
    for (const PurchaseLine& b : before)
        next = std::max(next, b.sno);
    for (PurchaseLine& l : lines) {
        // Whatever number the caller left in the line is dropped; 0 marks a line that still needs
        // one in the second loop.
        l.sno = 0;
        for (size_t i = 0; i < before.size(); ++i)
            if (!taken[i] && before[i].itemCode == l.itemCode &&
                before[i].batch.trimmed().toUpper() == l.batch.trimmed().toUpper()) {
                taken[i] = true;
                l.sno = before[i].sno;
                break;
            }
    }
    for (PurchaseLine& l : lines)
        if (l.sno == 0)
            l.sno = ++next;
}

// A change keeps every line its returns name, with its drug and batch, and at least the
// units they sent back of each drug and batch; nor may it move the goods to another supplier.
void refuseBelowReturns(const Purchase& p, qint32 storedSupplier) {
    // The lines must have been through keepLineNumbers by now, since a returned line is looked up
    // by its number as well as by drug and batch.
    const std::vector<ReturnedLine> returned = returnedLines(p.purchaseNo, p.companyCode, p.yearCode);
    if (returned.empty())
        return;
    if (p.supplierCode != storedSupplier)
        throw db::SaveRefused(PurchaseTexts::ReturnedSupplier);
    // Both sides are summed per drug and batch, because a batch may be spread over several lines
    // and sent back in several returns. Two lines of 30 units each cover returns of 50, though
    // neither line does so alone.
    std::map<std::pair<qint32, QString>, qint64> sent, bought;
    // Only received packs count towards what can have been returned; free packs are left out.
    // Packing 10 with 5 received and 1 free counts as 50 units here, against 60 in the stock.
    for (const PurchaseLine& l : p.lines)
        bought[{l.itemCode, l.batch.trimmed().toUpper()}] += l.packing == 0 ? l.receivedQty : qint64(l.packing) * l.receivedQty;
    for (const ReturnedLine& r : returned)
        sent[{r.itemCode, r.batch.toUpper()}] += r.units;
    for (const ReturnedLine& r : returned) {
        const auto line = std::find_if(p.lines.begin(), p.lines.end(), [&r](const PurchaseLine& l) {
            return l.sno == r.sno && l.itemCode == r.itemCode && l.batch.trimmed().toUpper() == r.batch.toUpper();
        });
        const qint64 units = sent[{r.itemCode, r.batch.toUpper()}];
        if (line == p.lines.end() || bought[{r.itemCode, r.batch.toUpper()}] < units)
            throw db::SaveRefused(PurchaseTexts::returnedBelow(r.itemName, r.batch, units));
    }
}

// A share in per cent of an amount, to the paisa (the sales bill's tax rounding).
Money shareOf(Money amount, Money rate) { return vatOf(amount, rate); }

void insertLines(const Purchase& p) {
    for (const PurchaseLine& l : p.lines)
        dbConn().exec(QStringLiteral("INSERT INTO Phtr_PurchaseDetail (Companycode, Yearcode, Purchaseno, Sno, Itemcode, "
                                     "Batchno, Expirydate, Packing, ReceivedQty, FreeQty, Prate, MRP, InputVat, "
                                     "Outputvat) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                      purchaseLineValues(p, l.sno, l));
}

// Reads the lines in number order. Update_Purchase and Delete_Purchase must call it before they
// delete the rows, as the result is their only record of what the stock has to give back.
std::vector<PurchaseLine> storedLines(qint32 purchaseNo, qint16 companyCode, qint16 yearCode) {
    QSqlQuery rows = dbConn().exec(QStringLiteral("SELECT ") + PurchaseLineColumns +
                                       QStringLiteral(", d.Sno FROM Phtr_PurchaseDetail d LEFT JOIN Phma_Item i ON i.Itemcode = "
                                                      "d.Itemcode WHERE d.Purchaseno = ? AND d.Companycode = ? AND "
                                                      "d.Yearcode = ? ORDER BY d.Sno"),
                                   {purchaseNo, companyCode, yearCode});
    std::vector<PurchaseLine> lines;
    while (rows.next()) {
        lines.push_back(readPurchaseLine(rows));
        // Sno is put after the eleven shared columns, at indexes 0 to 10, so it is read at 11. A
        // column added to PurchaseLineColumns moves it.
        lines.back().sno = rows.value(11).toInt();
    }
    return lines;
}

// An invoice number is the supplier's once; checked again under the header lock, so two
// counters entering one invoice store it once.
void refuseTakenInvoice(const Purchase& p) {
    if (invoiceTaken(p.supplierCode, p.invoiceNo, p))
        throw db::SaveRefused("Invoice number already exists for this supplier, Please check");
}

// Takes the locks of a stored purchase (headers, lines) and reads its voucher number and
// supplier; nothing when it is gone.
std::optional<std::pair<qint32, qint32>> lockStored(db::Transaction& unit, qint32 purchaseNo, qint16 companyCode,
                                                    qint16 yearCode) {
    // Headers before lines, the same order Save_NewPurchase uses, so that a save and a change do
    // not each hold the table the other waits for.
    unit.lockTable(Header);
    unit.lockTable(Lines);
    QSqlQuery saved = dbConn().exec(QStringLiteral("SELECT Vchno, Suppliercode FROM Phtr_PurchaseMaster WHERE "
                                                   "Purchaseno = ? AND Companycode = ? AND Yearcode = ?"),
                                    {purchaseNo, companyCode, yearCode});
    if (!saved.next())
        return std::nullopt;
    // First the voucher number, then the supplier code; both are plain integers, so swapping them
    // would compile without a word.
    return std::pair{saved.value(0).toInt(), saved.value(1).toInt()};
}

}  // namespace

QString PurchaseTexts::returnedBelow(const QString& drug, const QString& batch, qint64 units) {
    return QStringLiteral("%1 batch %2 has %3 units returned to the supplier; the purchase cannot hold less")
        .arg(drug.trimmed(), batch.trimmed())
        .arg(units);
}

QString PurchaseTexts::paidOn(Money paid) {
    return QStringLiteral("%1 is paid on this purchase; remove the payment first").arg(paid.toString());
}

// With nothing paid the text speaks of the returned goods alone; otherwise it names both parts and
// their sum, so 500 paid and 190 returned ask for a net of at least 690.
QString PurchaseTexts::settledOn(Money paid, Money returned) {
    if (paid.isZero())
        return QStringLiteral("Goods of %1 were returned to the supplier on this purchase; its net amount cannot be less")
            .arg(returned.toString());
    return QStringLiteral("%1 is paid and goods of %2 were returned on this purchase; its net amount cannot be less "
                          "than %3")
        .arg(paid.toString(), returned.toString(), (paid + returned).toString());
}

// Used for loading as well as for saving, so opening a purchase with an unreadable amount throws
// too, instead of showing 0.
Money storedAmount(const QVariant& value) {
    bool ok = false;
    const Money amount = Money::fromVariant(value, &ok);
    if (!ok)
        throw db::SaveRefused(QStringLiteral("A stored amount cannot be read: %1. It is not taken as 0, and nothing "
                                             "was saved with it; have the purchase's amounts corrected.")
                                  .arg(value.toString()));
    return amount;
}

// Sums the active payments of one bill. The year compared is that of the purchase, kept in
// RefPurchaseYearCode, so payments made in another year count. Ptype 'PO' keeps apart bills
// against an order and direct purchases that have the same number, and an empty or null Ptype
// counts as a direct purchase.
Money paidOnBill(bool againstOrder, qint32 billNo, qint16 companyCode, qint16 yearCode) {
    return storedAmount(dbConn().scalar(
        QStringLiteral("SELECT COALESCE(SUM(d.Amountpaid), 0) FROM Phtr_PaymentDetail d JOIN Phtr_Paymentmaster m ON "
                       "m.Companycode = d.Companycode AND m.Yearcode = d.Yearcode AND m.Paymentno = d.Paymentno WHERE "
                       "d.Companycode = ? AND d.RefPurchaseYearCode = ? AND d.Purchaseno = ? AND m.Activeflag = 1 AND ") +
            (againstOrder ? QStringLiteral("d.Ptype = 'PO'") : QStringLiteral("COALESCE(d.Ptype, '') <> 'PO'")),
        {companyCode, yearCode, billNo}));
}

// Every active return of the purchase counts, whatever kind a return was once stored with:
// its header names the direct purchase's row.
Money returnedOnBill(bool againstOrder, qint32 billNo, qint16 companyCode, qint16 yearCode, qint16 exceptReturnYear,
                     qint32 exceptReturnNo) {
    // A bill against an order gets 0 here without a query, because its number could match a direct
    // purchase's row.
    if (againstOrder)
        return {};
    // The last two values leave out one return, named by its own year and number, so that it is
    // not counted among the others.
    return storedAmount(dbConn().scalar(
        QStringLiteral("SELECT COALESCE(SUM(Returnvalue), 0) FROM Phtr_PurchaseReturnMaster WHERE Companycode = ? AND "
                       "RefPurchaseYearCode = ? AND Purchaseno = ? AND Activeflag = 1 AND NOT (Yearcode = ? AND "
                       "Returnno = ?)"),
        {companyCode, yearCode, billNo, exceptReturnYear, exceptReturnNo}));
}

// Copies the totals held in the purchase, so workOutTotals must have run, or the header been read,
// before this is called.
PurchaseFigures figuresOf(const Purchase& p) {
    return {p.grossAmount, p.vatAmount, discountOf(p), p.otherCharges + p.roundedOff, p.netAmount};
}

// The discount is worked back from net = gross + charges - discount. Gross 1000, charges 50 and
// net 950 give a discount of 100, whether it was entered as an amount or in per cent.
PurchaseFigures storedFigures(Money gross, Money vat, Money charges, Money net) {
    return {gross, vat, gross + charges - net, charges, net};
}

// Turns the value of returned goods into what they take off the bill: the returned value less its
// share of the discount plus its share of the charges. With gross 1000, discount 100 and charges
// 50, goods of 200 carry 20 of the discount and 10 of the charges, so they settle 200 - 20 + 10 =
// 190.
Money settledOf(const PurchaseFigures& p, Money returned) {
    // Shares are taken in proportion to the gross, so with no gross there is nothing to divide by
    // and the returned value stands as it is.
    if (p.gross <= Money())
        return returned;
    // Values past the gross (a line sent back in parts rounds each part) share no more.
    const Money shared = std::min(returned, p.gross);
    const auto share = [&](Money of) {
        return shared.scaled(of.paise(), p.gross.paise(), PurchaseRounding).value_or(Money::beyondRange());
    };
    return returned - share(p.discount) + share(p.charges);
}

// Refuses a change or a removal that payments or returns no longer allow. A null changed means
// removal, where a payment alone is enough to refuse. For a change, the new figures must already
// be worked out in it.
void refuseBelowPayments(bool againstOrder, qint32 billNo, qint16 companyCode, qint16 yearCode,
                         qint32 storedSupplier, const Purchase* changed) {
    const Money paid = paidOnBill(againstOrder, billNo, companyCode, yearCode);
    // Money paid ties the bill to its supplier and to credit: it can then become neither a cash
    // purchase nor another supplier's.
    if (!paid.isZero() && (!changed || changed->isCash() || changed->supplierCode != storedSupplier))
        throw db::SaveRefused(PurchaseTexts::paidOn(paid));
    if (!changed)
        return;
    // The returns take off the bill their share of its new figures.
    const Money returned = againstOrder ? Money()
                                        : settledOf(figuresOf(*changed), returnedOnBill(false, billNo, companyCode,
                                                                                        yearCode));
    // The sum is empty when it passes the range of Money, and that is refused like a net amount
    // that is too small. With 500 paid and 190 settled by returns, a new net of 690 passes and
    // 689.99 does not.
    const std::optional<Money> settled = paid.plus(returned);
    if (settled && changed->netAmount >= *settled)
        return;
    throw db::SaveRefused(
        (returned.isZero() ? PurchaseTexts::paidOn(paid) : PurchaseTexts::settledOn(paid, returned)));
}

// readPurchaseHeader takes these columns by position, so a column added, removed or moved here
// needs the same change there.
const QString PurchaseHeaderColumns = QStringLiteral(
    "Invoiceno, Invoicedt, Suppliercode, Transtype, Grossamount, DiscountIsrs, Discount, Othercharges, Roundedoff, "
    "Netamount, Vatamount, Duedate, Remarks, Vchno, Entrydate");

void readPurchaseHeader(const QSqlQuery& row, Purchase& p) {
    p.invoiceNo = textOf(row.value(0));
    p.invoiceDate = row.value(1).toDate();
    p.supplierCode = row.value(2).toInt();
    // 1 is a credit purchase; any other stored type shows as cash.
    p.paymentType = row.value(3).toInt() == 1 ? QStringLiteral("Credit") : QStringLiteral("Cash");
    p.grossAmount = storedAmount(row.value(4));
    p.discountOption = textOf(row.value(5));
    p.discount = storedAmount(row.value(6));
    p.otherCharges = storedAmount(row.value(7));
    p.roundedOff = storedAmount(row.value(8));
    p.netAmount = storedAmount(row.value(9));
    p.vatAmount = storedAmount(row.value(10));
    p.dueDate = row.value(11).toDate();
    p.remarks = textOf(row.value(12));
    p.vchNo = row.value(13).toInt();
    p.entryDate = row.value(14).toDate();
}

// The names carry the aliases d and i, so a query using them must call the line table d and the
// item table i. readPurchaseLine reads them by position.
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
    l.purchaseRate = storedAmount(row.value(7));
    l.mrp = storedAmount(row.value(8));
    l.inputVat = storedAmount(row.value(9));
    l.outputVat = storedAmount(row.value(10));
    return l;
}

// The order is that of the column list in insertLines. The number comes as its own argument, and
// the one inside the line is not looked at.
QVariantList purchaseLineValues(const Purchase& p, qint32 sno, const PurchaseLine& l) {
    return {p.companyCode, p.yearCode, p.purchaseNo, sno, l.itemCode, stored(l.batch), l.expiryDate, l.packing,
            l.receivedQty, l.freeQty, l.purchaseRate.toVariant(), l.mrp.toVariant(), l.inputVat.toVariant(),
            l.outputVat.toVariant()};
}

// A batch of the new lines takes their prices and expiry even when its units stay.
void movePurchaseStock(const std::vector<PurchaseLine>& storedLines, qint32 storedSupplier,
                       const std::vector<PurchaseLine>& newLines, qint32 newSupplier) {
    // Stored and new lines meet under one key of item, supplier and batch. When the supplier
    // changes, the keys differ: the old supplier's batch ends with 0 units now and gives back all
    // it got, and the new supplier's batch starts from 0 stored and receives everything.
    std::map<StockKey, StockMove> moves;
    for (const PurchaseLine& l : storedLines) {
        StockMove& m = moves[{l.itemCode, storedSupplier, l.batch.toUpper()}];
        if (!m.inNewLines)
            m.line = stockLine(l, storedSupplier);
        m.stored += l.units();
    }
    for (const PurchaseLine& l : newLines) {
        StockMove& m = moves[{l.itemCode, newSupplier, l.batch.toUpper()}];
        // When several new lines share a batch, the last one sets its prices and expiry, while the
        // units of all of them are added.
        m.line = stockLine(l, newSupplier);
        m.inNewLines = true;
        m.now += l.units();
    }
    // The lock comes before unitsInBatch reads the stock, so the units cannot move between the
    // check below and the receipt.
    StockRecords::lockStock();
    // All growing batches are checked before the first one is moved. The test of m.now stands
    // first because it keeps the growth within MaxStockUnits, so the subtraction after it does not
    // fall below 0. A batch holding 50 units that grows by 20 needs 50 to be at most MaxStockUnits
    // - 20.
    for (const auto& [key, m] : moves)
        if (m.inNewLines && m.now > m.stored &&
            (m.now > MaxStockUnits || unitsInBatch(m.line) > MaxStockUnits - (m.now - m.stored)))
            throw db::SaveRefused(PurchaseTexts::UnitsBeyondStock);
    for (const auto& [key, m] : moves)
        if (m.stored > m.now)
            StockRecords::takePurchaseOut(m.line, m.stored - m.now);
    // Equal units come here as a receipt of 0, which is how changed prices or a new expiry reach
    // the batch. From 60 stored units to 40, the loop above takes out 20 and nothing is received.
    for (const auto& [key, m] : moves)
        if (m.inNewLines && m.now >= m.stored)
            StockRecords::receivePurchase(m.line, m.now - m.stored);
}

// Holds the supplier and item rows with share locks, so they cannot be removed from the masters
// before the transaction ends, while other saves may hold the same rows at the same time. The
// document word only fills the refusal texts.
void lockPurchaseMasters(db::Transaction& unit, qint32 supplierCode, const std::vector<std::pair<qint32, QString>>& drugs,
                         const QString& document) {
    if (!unit.lockRows(QStringLiteral("Phma_Supplier"), QStringLiteral("Suppliercode = ?"), {supplierCode},
                       db::Transaction::RowLock::Share))
        throw db::SaveRefused(
            QStringLiteral("The supplier was removed from the supplier master meanwhile: pick the supplier of the %1 "
                           "again")
                .arg(document));
    // The map also folds a drug that stands on several lines into one lock.
    std::map<qint32, QString> named(drugs.begin(), drugs.end());  // in order, so two saves never wait crosswise
    for (const auto& [code, name] : named)
        if (!unit.lockRows(QStringLiteral("Phma_Item"), QStringLiteral("Itemcode = ?"), {code},
                           db::Transaction::RowLock::Share))
            throw db::SaveRefused(
                QStringLiteral("The drug %1 was removed from the item master meanwhile: take it off the %2")
                    .arg(name.trimmed().isEmpty() ? QString::number(code) : name.trimmed(), document));
}

static std::vector<std::pair<qint32, QString>> drugsOf(const std::vector<PurchaseLine>& lines) {
    std::vector<std::pair<qint32, QString>> drugs;
    for (const PurchaseLine& l : lines)
        drugs.emplace_back(l.itemCode, l.itemName);
    return drugs;
}

// The account credited with the net amount: cash for a cash purchase, otherwise the supplier's own
// ledger. A missing ledger code reads as 0 and is refused, since the voucher would have no account
// to credit.
qint32 payableLedgerOf(const Purchase& p) {
    if (p.isCash())
        return Ledger::Cash;
    const qint32 ledger =
        dbConn().scalar(QStringLiteral("SELECT Ledgercode FROM Phma_Supplier WHERE Suppliercode = ?"), {p.supplierCode})
            .toInt();
    if (ledger <= 0)
        throw db::SaveRefused("The supplier has no ledger account, Please check");
    return ledger;
}

// Runs before any lock is taken, so refused input holds nobody up. It also writes to the purchase:
// gross, VAT and net sent by the caller are replaced by those worked out from the lines.
void checkPurchase(Purchase& p) {
    if (p.supplierCode <= 0)
        throw db::SaveRefused("Invalid supplier");
    if (p.lines.empty())
        throw db::SaveRefused("Drug detail not found");
    // The line checks the form makes, again here: a line of no or negative packs would
    // take units out of the stock instead of adding them.
    // A rate, MRP or VAT below 0 would post goods, VAT and a net the supplier never billed.
    for (const PurchaseLine& l : p.lines) {
        // The first failing check in this order gives the message. The rate must lie strictly
        // below the MRP, so equal prices are refused.
        const std::pair<bool, const char*> checks[] = {
            {l.packing < 0, "Packing no. should be greaterthan zero"},
            {l.purchaseRate <= Money(), "Purchase rate should be greaterthan zero"},
            {l.mrp <= Money(), "MRP should be greaterthan zero"},
            {l.purchaseRate >= l.mrp, "MRP should be greaterthan purchase rate"},
            {l.receivedQty <= 0, "Received quantity should be greaterthan zero"},
            {l.inputVat < Money(), "Input vat tax should be greaterthan zero"},
            {l.outputVat < Money(), "Output vat tax should be greaterthan zero"},
            {l.freeQty < 0, "Free quantity should not be lesserthan zero"},
        };
        for (const auto& [refused, text] : checks)
            if (refused)
                throw db::SaveRefused(text);
        // Within what the line's boxes take.
        using namespace PurchaseBoxes;
        // Counts are turned into Money at 100 paise to the unit, so one kind of range serves
        // counts and amounts alike: packing 10 becomes 10.00. The widening to 64 bits comes before
        // the multiplication, which could otherwise overflow.
        const std::tuple<Money, const db::AmountRange&, const char*> boxes[] = {
            {Money::fromPaise(qint64(l.packing) * 100), Quantities, "Packing no."},
            {Money::fromPaise(qint64(l.receivedQty) * 100), Quantities, "Received quantity"},
            {Money::fromPaise(qint64(l.freeQty) * 100), Quantities, "Free quantity"},
            {l.purchaseRate, Amounts, "Purchase rate"},
            {l.mrp, Amounts, "MRP"},
            {l.inputVat, Vats, "Input vat tax"},
            {l.outputVat, Vats, "Output vat tax"},
        };
        for (const auto& [value, range, what] : boxes)
            if (QString why = range.refusal(value, QLatin1String(what)); !why.isEmpty())
                throw db::SaveRefused(why);
        // Each figure may fit its box while their product is still too large for the stock, so the
        // units of the line are checked on their own.
        if (wideUnits(l) > MaxStockUnits)
            throw db::SaveRefused(PurchaseTexts::UnitsBeyondStock);
    }
    if (p.discount < Money())
        throw db::SaveRefused(PurchaseTexts::DiscountBelowZero);
    // A percentage is held as Money too, so 10000 paise is 100.00 per cent. Exactly 100 passes.
    if (p.discountOption.trimmed() == DiscountPercent && p.discount > Money::fromPaise(10000))
        throw db::SaveRefused(PurchaseTexts::DiscountOverAll);
    if (p.otherCharges < Money())
        throw db::SaveRefused(PurchaseTexts::ChargesBelowZero);
    const std::tuple<Money, const db::AmountRange&, const char*> totals[] = {
        {p.discount, PurchaseBoxes::Amounts, "Discount"},
        {p.otherCharges, PurchaseBoxes::Amounts, "Other charges"},
        {p.roundedOff, PurchaseBoxes::Roundings, "Rounded off"},
    };
    for (const auto& [value, range, what] : totals)
        if (QString why = range.refusal(value, QLatin1String(what)); !why.isEmpty())
            throw db::SaveRefused(why);
    if (!workOutTotals(p))
        throw db::SaveRefused(Money::totalTooLargeMessage());
    // The net exists only after workOutTotals, so this check has to follow it. A gross of 100 with
    // a discount amount of 120 would give -20 and is refused here.
    if (p.netAmount < Money())
        throw db::SaveRefused(PurchaseTexts::NetBelowZero);
}

// One list for both the INSERT and the UPDATE, from Invoiceno to Remarks, so the column order in
// those two statements must stay the same. The transaction type goes in twice, as Transtype and as
// Paystatus.
QVariantList purchaseHeaderValues(const Purchase& p) {
    return {stored(p.invoiceNo), p.invoiceDate, p.supplierCode, p.transType(), static_cast<qint32>(p.lines.size()),
            p.grossAmount.toVariant(), stored(p.discountOption), p.discount.toVariant(), p.otherCharges.toVariant(),
            p.roundedOff.toVariant(), p.netAmount.toVariant(), p.vatAmount.toVariant(), p.transType(), p.dueDate,
            stored(p.remarks)};
}

// Works out one line in exact steps, where a step that leaves the range sets withinRange to false
// and the other figures keep their starting values. Quantity 10, rate 60, MRP 100 and input VAT 25
// give a value of 600, input VAT of 150, an item total of 750 and VAT payable of 1000 x 25 / 125 -
// 150 = 50.
LineFigures lineFigures(qint64 qty, Money rate, Money mrp, Money inputVat, Money outputVat, qint64 packing) {
    LineFigures f;
    const std::optional<Money> value = rate.timesUnits(qty);     // Q x R
    const std::optional<Money> mrpValue = mrp.timesUnits(qty);   // M x Q
    // This is 100 + i in hundredths of a per cent, so VAT of 25.00 gives 12500. It divides below,
    // hence the refusal of 0 or less.
    const std::int64_t vatBase = 10000 + inputVat.paise();
    if (!value || !mrpValue || vatBase <= 0) {
        f.withinRange = false;
        return f;
    }
    const std::optional<Money> vatValue = value->scaled(inputVat.paise(), 10000, PurchaseRounding);
    // M x Q - M x Q / (1 + i / 100) - V, rounded once: (M x Q x i / (100 + i)) - V.
    const std::optional<Money> payable =
        vatValue ? mrpValue->scaled(inputVat.paise(), vatBase, PurchaseRounding, *vatValue) : std::nullopt;
    const std::optional<Money> itemTotal = vatValue ? value->plus(*vatValue) : std::nullopt;
    if (!vatValue || !itemTotal || !payable) {
        f.withinRange = false;
        return f;
    }
    f.inputVatValue = *vatValue;
    f.itemTotal = *itemTotal;
    f.vatPayable = *payable;
    // Without a quantity or a packing these two figures keep their starting values, and the line
    // still counts as within range.
    if (qty != 0 && packing != 0) {
        f.outputVatValue = shareOf(*mrpValue, outputVat);
        f.salesRate = StockRecords::salesRateOf(mrp, outputVat, packing);
    }
    return f;
}

LineFigures PurchaseLine::figures() const {
    return lineFigures(receivedQty, purchaseRate, mrp, inputVat, outputVat, packing);
}

// The discount in money. In per cent it is taken from grossAmount, so the gross must be set first:
// 10.00 per cent of a gross of 750 is 75. An option that is neither of the two gives no discount,
// whatever figure stands beside it.
Money discountOf(const Purchase& p) {
    const QString option = p.discountOption.trimmed();
    if (option == DiscountAmount)
        return p.discount;
    if (option == DiscountPercent)
        return shareOf(p.grossAmount, p.discount);
    return {};
}

// Sets gross, VAT and net from the lines, or returns false with all three at 0 when a figure
// leaves the range.
bool workOutTotals(Purchase& p) {
    // Cleared first, so an early return leaves no totals of an earlier run behind.
    p.grossAmount = p.vatAmount = p.netAmount = {};
    std::vector<Money> totals, payables;
    for (const PurchaseLine& l : p.lines) {
        const LineFigures f = l.figures();
        if (!f.withinRange)
            return false;
        totals.push_back(f.itemTotal);
        payables.push_back(f.vatPayable);
    }
    const std::optional<Money> gross = Money::sum(totals), vat = Money::sum(payables);
    if (!gross || !vat)
        return false;
    // Stored before the net is worked out, because discountOf reads the gross from the purchase;
    // with the old value a discount in per cent would be wrong.
    p.grossAmount = *gross;
    p.vatAmount = *vat;
    // VAT below 0 is posted as 0, the same rule purchaseVoucherLines follows, so the check below
    // tests the figure that is really posted.
    const Money postedVat = *vat > Money() ? *vat : Money();
    const std::optional<Money> net = Money::sum({*gross, p.otherCharges, -discountOf(p), p.roundedOff});
    // The voucher's own figures: its amount, the goods without VAT, the charges.
    if (!net || !Money::sum({*gross, p.otherCharges, p.roundedOff}) || !gross->plus(-postedVat) ||
        !p.otherCharges.plus(p.roundedOff)) {
        p.grossAmount = p.vatAmount = {};
        return false;
    }
    p.netAmount = *net;
    return true;
}

QString purchaseNarration(qint32 purchaseNo) {
    return QStringLiteral("Direct Purchase, Purchase number : ") + QString::number(purchaseNo);
}

// The total of either side of the voucher. The discount is not taken off, since it is posted as a
// credit of its own.
Money voucherAmountOf(const Purchase& p) { return p.grossAmount + p.otherCharges + p.roundedOff; }

// An amount of -0.50 becomes a credit of 0.50, and 0 adds no line at all.
void debitSigned(std::vector<VoucherLine>& lines, qint32 ledger, Money amount) {
    if (amount > Money())
        lines.push_back(VoucherLine::debitTo(ledger, amount));
    else if (amount < Money())
        lines.push_back(VoucherLine::creditTo(ledger, -amount));
}

std::vector<VoucherLine> purchaseVoucherLines(const Purchase& p, qint32 payableLedger) {
    // A figure on its own side, or on the other side when it is below 0, so that the
    // voucher balances whatever the signs.
    std::vector<VoucherLine> lines;
    const auto debit = [&lines](qint32 ledger, Money amount) { debitSigned(lines, ledger, amount); };
    const auto credit = [&debit](qint32 ledger, Money amount) { debit(ledger, -amount); };
    const Money vat = p.vatAmount > Money() ? p.vatAmount : Money();
    lines.push_back(VoucherLine::debitTo(PurchaseLedger::Goods, p.grossAmount - vat));
    debit(PurchaseLedger::InputVat, vat);
    debit(PurchaseLedger::Charges, p.otherCharges + p.roundedOff);
    credit(PurchaseLedger::Discount, discountOf(p));
    lines.push_back(VoucherLine::creditTo(payableLedger, p.netAmount));
    return lines;
}

// Save_NewPurchase calls this with the header table locked, so two counters saving at once do not
// draw the same number.
qint32 nextPurchaseNo() { return Get_MaxNo(Header, QStringLiteral("Purchaseno"), 0); }

// Looks across all companies and years and ignores case and outer spaces. The purchase passed as
// except is left out by its number, company and year, so a change may keep its own invoice number.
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
    lockPurchaseMasters(unit, p.supplierCode, drugsOf(p.lines), QStringLiteral("purchase"));
    unit.lockTable(Header);
    unit.lockTable(Lines);
    // Looked up under the lock on the supplier's row and before anything is written, so a supplier
    // without a ledger stops the save early.
    const qint32 payable = payableLedgerOf(p);
    refuseTakenInvoice(p);
    // The number has to be drawn before the narration, the header and the lines are built, as all
    // of them carry it.
    p.purchaseNo = nextPurchaseNo();
    p.companyCode = ctx.CompanyCode;
    p.yearCode = ctx.YearCode;
    p.entryDate = QDate::currentDate();
    Voucher voucher = pharmaVoucher(QStringLiteral("Purchase"), purchaseNarration(p.purchaseNo), voucherAmountOf(p));
    voucher.lines = purchaseVoucherLines(p, payable);
    p.vchNo = 0;  // numbered with its voucher at the end
    keepLineNumbers(p.lines, {});
    db.exec(QStringLiteral("INSERT INTO Phtr_PurchaseMaster (Companycode, Yearcode, Purchaseno, Entrydate, Invoiceno, "
                           "Invoicedt, Suppliercode, Transtype, Noofitems, Grossamount, DiscountIsrs, Discount, "
                           "Othercharges, Roundedoff, Netamount, Vatamount, Paystatus, Duedate, Remarks, Activeflag, "
                           "Vchno, Createdby, Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, 1, ?, ?, ?)"),
            QVariantList{p.companyCode, p.yearCode, p.purchaseNo, p.entryDate} + purchaseHeaderValues(p) +
                QVariantList{p.vchNo, documentCreator(), p.entryDate});
    insertLines(p);
    // There are no stored lines, so every batch starts from 0 and receives all its units.
    movePurchaseStock({}, 0, p.lines, p.supplierCode);
    // Posted after the header is inserted, because the table, column and key passed here name that
    // row as the one to carry the voucher number. Until then it holds 0.
    p.vchNo = Post_DocumentVoucher(voucher, {Header, QStringLiteral("Vchno"), PurchaseKey,
                                             {p.purchaseNo, p.companyCode, p.yearCode}}).number();
    unit.commit();
    return p.purchaseNo;
}

bool Update_Purchase(Purchase& p) {
    checkPurchase(p);
    db::Database& db = dbConn();
    db::Transaction unit(db);
    lockPurchaseMasters(unit, p.supplierCode, drugsOf(p.lines), QStringLiteral("purchase"));
    const auto saved = lockStored(unit, p.purchaseNo, p.companyCode, p.yearCode);
    if (!saved)
        return false;
    // The voucher number is taken from the stored row and not from the caller, so the voucher
    // updated below is the one that belongs to this purchase.
    p.vchNo = saved->first;
    const qint32 payable = payableLedgerOf(p);
    refuseTakenInvoice(p);
    // Read before the rows are replaced: the old lines supply the numbers to keep and the units
    // the stock already got from this purchase.
    const std::vector<PurchaseLine> before = storedLines(p.purchaseNo, p.companyCode, p.yearCode);
    keepLineNumbers(p.lines, before);
    refuseBelowReturns(p, saved->second);
    refuseBelowPayments(false, p.purchaseNo, p.companyCode, p.yearCode, saved->second, &p);
    db.exec(QStringLiteral("UPDATE Phtr_PurchaseMaster SET Invoiceno = ?, Invoicedt = ?, Suppliercode = ?, "
                           "Transtype = ?, Noofitems = ?, Grossamount = ?, DiscountIsrs = ?, Discount = ?, "
                           "Othercharges = ?, Roundedoff = ?, Netamount = ?, Vatamount = ?, Paystatus = ?, Duedate = ?, "
                           "Remarks = ?, Modifiedby = ?, Modifieddt = ? WHERE Purchaseno = ? AND Companycode = ? AND "
                           "Yearcode = ?"),
            purchaseHeaderValues(p) +
                QVariantList{documentCreator(), QDate::currentDate(), p.purchaseNo, p.companyCode, p.yearCode});
    // All lines are replaced, and not matched row by row; the numbers given by keepLineNumbers are
    // what lets returns still find theirs.
    db.exec(QStringLiteral("DELETE FROM Phtr_PurchaseDetail WHERE Purchaseno = ? AND Companycode = ? AND Yearcode = ?"),
            {p.purchaseNo, p.companyCode, p.yearCode});
    insertLines(p);
    // The stored supplier goes with the old lines and the new one with the new lines, so goods
    // entered under the wrong supplier move across.
    movePurchaseStock(before, saved->second, p.lines, p.supplierCode);
    // A purchase stored without a voucher number stays without a voucher.
    if (p.vchNo > 0)
        Update_DocumentVoucher(p.companyCode, p.yearCode, p.vchNo, purchaseNarration(p.purchaseNo), voucherAmountOf(p),
                               purchaseVoucherLines(p, payable));
    // Its returns' vouchers follow the purchase, so its ledgers keep equal to its documents.
    Repost_PurchaseReturnVouchers(p.purchaseNo, p.companyCode, p.yearCode, figuresOf(p), payable);
    unit.commit();
    return true;
}

bool Delete_Purchase(qint32 purchaseNo, qint16 companyCode, qint16 yearCode) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const auto saved = lockStored(unit, purchaseNo, companyCode, yearCode);
    if (!saved)
        return false;
    // An active return refuses the removal at once, as its lines name this purchase; payments are
    // looked at after that.
    if (!returnedLines(purchaseNo, companyCode, yearCode).empty())
        throw db::SaveRefused(PurchaseTexts::ReturnedRemoval);
    refuseBelowPayments(false, purchaseNo, companyCode, yearCode, saved->second, nullptr);
    const std::vector<PurchaseLine> before = storedLines(purchaseNo, companyCode, yearCode);
    db.exec(QStringLiteral("DELETE FROM Phtr_PurchaseDetail WHERE Purchaseno = ? AND Companycode = ? AND Yearcode = ?"),
            {purchaseNo, companyCode, yearCode});
    db.exec(QStringLiteral("DELETE FROM Phtr_PurchaseMaster WHERE Purchaseno = ? AND Companycode = ? AND Yearcode = ?"),
            {purchaseNo, companyCode, yearCode});
    // With no new lines every batch goes down to 0 units from this purchase, so all it brought is
    // taken out under the stored supplier.
    movePurchaseStock(before, saved->second, {}, 0);
    Delete_DocumentVoucher(companyCode, yearCode, saved->first);
    unit.commit();
    return true;
}

// Reads without a transaction or table locks, so the purchase may change after it is shown;
// Update_Purchase therefore reads the stored voucher number, supplier and lines again under its
// locks.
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
