#include "programs/pharmacy/returns/ReturnRecords.h"

#include "platform/db/Transaction.h"
#include "programs/pharmacy/returns/ReturnWithoutBill.h"
#include "shared/accounts/StayAccount.h"
#include "programs/pharmacy/documents/DocumentRecords.h"
#include "programs/pharmacy/documents/SaleBill.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Vouchers.h"
#include "shared/masters/EntryFields.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;

namespace {

const QString Header = QStringLiteral("Phtr_SalesReturnMaster");
const QString Lines = QStringLiteral("Phtr_SalesReturnDetail");

// A bill line's batch and drug: the returns of a bill are counted by both.
using BatchKey = std::pair<qint32, qint32>;

std::vector<ReturnLine> linesToStore(const std::vector<ReturnLine>& lines) {
    std::vector<ReturnLine> kept;
    for (const ReturnLine& line : lines)
        if (line.returnQty > 0)
            kept.push_back(line);
    return kept;
}

std::map<qint32, qint64> unitsByBatch(const std::vector<ReturnLine>& lines) {
    std::map<qint32, qint64> units;
    for (const ReturnLine& line : lines)
        units[line.stockCode] += line.returnQty;
    return units;
}

// What other returns of the bill took back, by batch and drug.
std::map<BatchKey, qint64> returnedByOthers(qint32 salesCode, qint16 salesYearCode, qint32 exceptReturnNo,
                                            qint16 exceptYearCode) {
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT d.Stockcode, d.Itemcode, SUM(d.ReturnQty) FROM Phtr_SalesReturnMaster h "
                       "JOIN Phtr_SalesReturnDetail d ON d.Companycode = h.Companycode AND d.Yearcode = h.Yearcode "
                       "AND d.Returnno = h.Returnno WHERE h.Companycode = ? AND h.Salescode = ? AND "
                       "h.SalesRefYearCode = ? AND h.Activeflag = 1 AND NOT (h.Yearcode = ? AND h.Returnno = ?) "
                       "GROUP BY d.Stockcode, d.Itemcode"),
        {loginContext().CompanyCode, salesCode, salesYearCode, exceptYearCode, exceptReturnNo});
    std::map<BatchKey, qint64> returned;
    while (rows.next())
        returned[{rows.value(0).toInt(), rows.value(1).toInt()}] = rows.value(2).toLongLong();
    return returned;
}

// Refuses the return at the window's control that holds the fault: the lines or the value.
[[noreturn]] void refuseAt(const QString& field, const QString& text) { throw db::SaveRefused(text, field); }

// Refuses a return against a bill that is not there or that, with the bill's other
// returns, takes back more of a batch and drug than the bill sold. Runs under the
// return tables' locks, so two counters cannot both take the last units.
void checkAgainstBill(const SalesReturn& r) {
    const std::vector<ReturnableLine> bill = returnableLines(r.salesCode, r.salesYearCode, r.returnNo, r.yearCode);
    if (bill.empty())
        refuseDocument(ReturnTexts::NoBill);
    std::map<BatchKey, qint64> left;
    for (const ReturnableLine& b : bill)
        left[{b.line.stockCode, b.line.itemCode}] += b.line.soldQty;
    for (const auto& [key, units] : returnedByOthers(r.salesCode, r.salesYearCode, r.returnNo, r.yearCode))
        left[key] -= units;
    std::map<BatchKey, qint64> asked;
    for (const ReturnLine& line : r.lines)
        asked[{line.stockCode, line.itemCode}] += line.returnQty;
    for (const auto& [key, units] : asked)
        if (units > left[key])
            refuseAt(ReturnFields::Lines, ReturnTexts::OverBalance);
}

// Checks the return and works out what is stored: the lines with a quantity, the value
// of a return against a bill. Quantities beyond the stock columns' range and amounts
// beyond Money's are refused, as nothing of them could be stored.
void prepare(SalesReturn& r) {
    // Every line's quantity is what a Ret. Qty cell shows: none dropped for being below 0.
    int lineNo = 0;
    for (const ReturnLine& line : r.lines)
        if (QString why = ReturnQuantities.refusal(Money::fromPaise(std::clamp<qint64>(line.returnQty, -1, MaxUnits) * 100),
                                                   QStringLiteral("Line %1: the return quantity").arg(++lineNo));
            !why.isEmpty())
            refuseAt(ReturnFields::Lines, why);
    r.lines = linesToStore(r.lines);
    lineNo = 0;
    for (ReturnLine& line : r.lines) {
        ++lineNo;
        line.batch = line.batch.trimmed();
        if (!r.againstBill())
            line.soldQty = line.returnQty;
        if (line.returnQty > MaxUnits || line.soldQty > MaxUnits)
            refuseAt(ReturnFields::Lines, QStringLiteral("Line %1: %2").arg(lineNo).arg(unitsTooLargeMessage()));
    }
    for (const auto& [stockCode, units] : unitsByBatch(r.lines))
        if (units > MaxUnits)
            refuseAt(ReturnFields::Lines, unitsTooLargeMessage());
    const std::optional<Money> value = returnValueOf(r.lines);
    if (!value)
        refuseAt(ReturnFields::Lines, Money::totalTooLargeMessage());
    if (!r.returnValue.inRange())
        refuseAt(ReturnFields::Value, Money::totalTooLargeMessage());
    if (r.lines.empty() || (!r.againstBill() && r.returnValue <= Money()))
        refuseAt(ReturnFields::Lines, ReturnTexts::ZeroValue);
}

// The stored line a returned line is valued by, and what it copies from it.
void takeStoredLine(ReturnLine& line, const ReturnLine& stored, const QString& drug) {
    if (line.mrp != stored.mrp)
        refuseAt(ReturnFields::Lines, ReturnTexts::pricedAt(drug, stored.batch.trimmed(), stored.mrp));
    line.itemCode = stored.itemCode;
    line.batch = stored.batch.trimmed();
    line.expiryDate = stored.expiryDate;
}

// Against a bill each line takes the price, batch, expiry and quantity sold of the bill's
// line it was entered on (by its row, else the first of its batch and drug); a line of a
// batch and drug the bill does not sell is left to checkAgainstBill, which refuses it.
void valueFromBill(SalesReturn& r) {
    const std::vector<ReturnableLine> bill = returnableLines(r.salesCode, r.salesYearCode, r.returnNo, r.yearCode);
    for (ReturnLine& line : r.lines) {
        const ReturnableLine* found = nullptr;
        for (const ReturnableLine& b : bill) {
            const bool same = b.line.stockCode == line.stockCode && b.line.itemCode == line.itemCode;
            if (same && b.line.sno == line.sno) {
                found = &b;
                break;
            }
            if (same && !found)
                found = &b;
        }
        if (!found)
            continue;
        takeStoredLine(line, found->line, found->line.itemName);
        line.soldQty = found->line.soldQty;
    }
}

// Without a bill each line takes the price of its batch, or of the same batch's line of the
// return being changed (the price it was taken back at); the value is the lines' total
// with the half round-off, which the return must give.
void valueFromBatches(SalesReturn& r) {
    std::map<qint32, Money> keptPrices;
    if (r.returnNo > 0) {
        QSqlQuery kept = dbConn().exec(QStringLiteral("SELECT Stockcode, MRP FROM Phtr_SalesReturnDetail WHERE "
                                                      "Companycode = ? AND Yearcode = ? AND Returnno = ?"),
                                       {loginContext().CompanyCode, r.yearCode, r.returnNo});
        while (kept.next())
            keptPrices[kept.value(0).toInt()] = Money::fromStored(kept.value(1), QStringLiteral("Phtr_SalesReturnDetail.MRP"));
    }
    // The lines' batches, read in one statement.
    QStringList marks;
    QVariantList codes;
    for (const auto& [stockCode, units] : unitsByBatch(r.lines)) {
        marks << QStringLiteral("?");
        codes << stockCode;
    }
    QSqlQuery rows = dbConn().exec(QStringLiteral("SELECT s.StockCode, s.Itemcode, s.Batch, s.MRP, s.Expirydate, "
                                                  "i.Itemname FROM Phtr_Stock s LEFT JOIN Phma_Item i ON i.Itemcode = "
                                                  "s.Itemcode WHERE s.StockCode IN (%1)")
                                       .arg(marks.join(QStringLiteral(", "))),
                                   codes);
    std::map<qint32, std::pair<ReturnLine, QString>> batches;  // the batch as a line, its drug's name
    while (rows.next()) {
        ReturnLine& stored = batches[rows.value(0).toInt()].first;
        stored.itemCode = rows.value(1).toInt();
        stored.batch = textOf(rows.value(2));
        stored.mrp = Money::fromStored(rows.value(3), QStringLiteral("Phtr_Stock.MRP"));
        stored.expiryDate = rows.value(4).toDate();
        batches[rows.value(0).toInt()].second = textOf(rows.value(5));
    }
    for (ReturnLine& line : r.lines) {
        const auto found = batches.find(line.stockCode);
        if (found == batches.end())
            refuseAt(ReturnFields::Lines, ReturnTexts::batchGone(line.itemName, line.batch));
        ReturnLine stored = found->second.first;
        const auto kept = keptPrices.find(line.stockCode);
        if (kept != keptPrices.end())
            stored.mrp = kept->second;
        takeStoredLine(line, stored, found->second.second);
        line.soldQty = line.returnQty;
    }
    const std::optional<WithoutBillAmounts> amounts = withoutBillAmounts(r.lines);
    if (!amounts)
        refuseAt(ReturnFields::Lines, Money::totalTooLargeMessage());
    if (amounts->net != r.returnValue)
        refuseAt(ReturnFields::Value, ReturnTexts::valueShouldBe(amounts->net));
}

// Values the return from what is stored, under the returns' locks: its lines' prices and
// so its value are the bill's (or the batches'), never the caller's.
void valueReturn(SalesReturn& r) {
    if (r.againstBill())
        valueFromBill(r);
    else
        valueFromBatches(r);
    const std::optional<Money> value = returnValueOf(r.lines);
    if (!value)
        refuseAt(ReturnFields::Lines, Money::totalTooLargeMessage());
    if (r.againstBill())
        r.returnValue = *value;
    if (r.returnValue <= Money())
        refuseAt(ReturnFields::Lines, ReturnTexts::ZeroValue);
}

// A new return finds its bill again by what the window showed: a bill removed meanwhile
// whose number another bill took is not the one shown.
void checkShownBill(const SalesReturn& r) {
    if (!r.shownBillDate.isValid() && r.shownBillSerial == 0)
        return;
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT Billdate, PatientName, BillSerial FROM Phtr_Sales WHERE "
                                                 "SalesCode = ? AND "
                                                 "Yearcode = ? AND Companycode = ? AND Active = 1"),
                                  {r.salesCode, r.salesYearCode, loginContext().CompanyCode});
    if (!row.next() || (r.shownBillSerial != 0 && row.value(2).toLongLong() != r.shownBillSerial) ||
        (r.shownBillDate.isValid() && (row.value(0).toDateTime() != r.shownBillDate ||
                                       textOf(row.value(1)).trimmed() != r.shownPatient.trimmed())))
        refuseDocument(ReturnTexts::BillGone);
}

void insertLines(const SalesReturn& r) {
    const qint16 company = loginContext().CompanyCode;
    for (const ReturnLine& line : r.lines)
        dbConn().exec(QStringLiteral("INSERT INTO Phtr_SalesReturnDetail (Companycode, Yearcode, Returnno, Sno, "
                                     "Itemcode, Batch, Expirydate, SoldQty, MRP, ReturnQty, Stockcode) VALUES (?, ?, ?, "
                                     "?, ?, ?, ?, ?, ?, ?, ?)"),
                      {company, r.yearCode, r.returnNo, line.sno, line.itemCode, masters::storedText(line.batch),
                       line.expiryDate, line.soldQty, line.mrp.toVariant(), line.returnQty, line.stockCode});
}

std::map<qint32, qint64> storedUnits(qint32 returnNo, qint16 yearCode) {
    QSqlQuery rows = dbConn().exec(QStringLiteral("SELECT Stockcode, ReturnQty FROM Phtr_SalesReturnDetail WHERE "
                                                  "Companycode = ? AND Yearcode = ? AND Returnno = ?"),
                                   {loginContext().CompanyCode, yearCode, returnNo});
    std::map<qint32, qint64> units;
    while (rows.next())
        units[rows.value(0).toInt()] += rows.value(1).toLongLong();
    return units;
}

// What the batches move by from what the return held to what it holds now: more units
// back in, fewer taken out.
std::map<qint32, qint64> stockChange(const std::map<qint32, qint64>& before, const std::map<qint32, qint64>& after) {
    std::map<qint32, qint64> change = after;
    for (const auto& [stockCode, units] : before)
        change[stockCode] -= units;
    return change;
}

// Takes the return's batches, before its lines are written (as a sale does).
void lockBatches(const std::map<qint32, qint64>& change) {
    std::set<qint32> batches;
    for (const auto& [stockCode, units] : change)
        batches.insert(stockCode);
    StockRecords::lockBatches(batches);
}

// Moves the batches (taking out is refused when the batch has sold the units again).
void moveStock(const std::map<qint32, qint64>& change) {
    const qint64 liveSince = StockRecords::liveSince();
    for (const auto& [stockCode, units] : change) {
        if (units > 0)
            StockRecords::putBackUnits(stockCode, units);
        else if (units < 0)
            StockRecords::takeUnits(stockCode, -units, 0, liveSince);
    }
}

// The locks of every return write, in the one order: the returns, their lines, then the
// receipts' lines (a receipt and a return on one bill both read what the other leaves
// open), before the bill and its stay.
void lockReturns(db::Transaction& unit) {
    unit.lockTable(Header);
    unit.lockTable(Lines);
    unit.lockTable(QStringLiteral("Phtr_ReceiptDetail"));
}

// A return as it stands stored, after the locks.
struct StoredReturn {
    qint32 salesCode = 0;
    qint16 salesYearCode = 0;
    qint32 vchNo = 0;
};

// Refuses units put back beyond what a batch row can hold (under the batches' locks).
void checkStockRange(const std::map<qint32, qint64>& change) {
    for (const auto& [stockCode, units] : change) {
        if (units <= 0)
            continue;
        const qint64 now =
            dbConn().scalar(QStringLiteral("SELECT Qty FROM Phtr_Stock WHERE StockCode = ?"), {stockCode}).toLongLong();
        if (now > MaxUnits - units)
            refuseDocument(unitsTooLargeMessage());
    }
}

// Takes the return tables' locks in the one order and reads the bill the stored return
// is against (number and year, 0 for none) and its voucher; nothing when the return is
// not there.
std::optional<StoredReturn> lockStoredReturn(db::Transaction& unit, qint32 returnNo, qint16 yearCode) {
    lockReturns(unit);
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT Salescode, SalesRefYearCode, Vchno FROM Phtr_SalesReturnMaster "
                                                 "WHERE Companycode = ? AND Yearcode = ? AND Returnno = ?"),
                                  {loginContext().CompanyCode, yearCode, returnNo});
    if (!row.next())
        return std::nullopt;
    return StoredReturn{row.value(0).toInt(), static_cast<qint16>(row.value(1).toInt()), row.value(2).toInt()};
}

// Where the money of a return goes: the part paid back (`amount`) and the ledger it
// leaves (cash, or the stay's of an "IP" bill); the rest lowers what the bill still owes.
// The voucher posts `posted`: what was paid back, or for an "IP" bill all the return took
// off the stay's ledger, which carries the bill's whole net.
struct Refund {
    Money amount;
    qint32 ledger = Ledger::Cash;
    Money posted;
};

// The refund of the return. A return against an "IP" bill first shares its stay's row,
// as the sale does, and is refused once the stay's final bill is made.
Refund refundOf(const SalesReturn& r) {
    if (!r.againstBill())
        return {r.returnValue, Ledger::Cash, r.returnValue};
    const std::optional<BillStanding> bill = billStanding(r.salesCode, r.salesYearCode, r.returnNo, r.yearCode);
    if (!bill)
        refuseDocument(ReturnTexts::NoBill);
    Refund refund;
    if (bill->isInPatient()) {
        accounts::StayAccounts::refuseClosedStay(bill->ipNo);
        refund.ledger = accounts::StayAccounts::ledgerOf(bill->ipNo);
    }
    refund.amount = bill->refundFor(r.returnValue);
    refund.posted = bill->isInPatient() ? bill->takenOffStayFor(r.returnValue) : refund.amount;
    if (refund.posted > Money() && refund.ledger <= 0)
        refuseDocument(accounts::StayAccounts::NoLedger);
    return refund;
}

QString returnNarration(qint32 returnNo) { return salesReturnNarration(returnNo); }

std::vector<VoucherLine> refundLines(const Refund& refund) { return refundVoucherLines(refund.posted, refund.ledger); }

// Works out again the share of every return of the bill the return is against, refusing
// a return written, changed or removed that leaves the bill's rules broken once they are
// worked out (the bill's later returns settled counting on the value of this one), and
// posts their vouchers; the return (when it stands) takes what it paid back and its
// voucher from them.
void postBillReturns(qint32 salesCode, qint16 salesYearCode, SalesReturn* r = nullptr) {
    const auto rulesKept = [](const BillStanding& bill) {
        if (!bill.paidBackWithinPaid() || !bill.settledWithinNet())
            refuseDocument(ReturnTexts::CountedOn);
    };
    for (const ReturnShare& share : postReturnsOf(salesCode, salesYearCode, false, rulesKept))
        if (r && share.returnNo == r->returnNo && share.yearCode == r->yearCode) {
            r->refundValue = share.refund;
            r->vchNo = share.vchNo;
        }
}

// Posts the voucher of a return whose header is written, and stores its number there.
qint32 postRefund(const SalesReturn& r, const Refund& refund) {
    return postReturnVoucher(r.returnNo, r.yearCode, refund.posted, refund.ledger);
}

}  // namespace

QString ReturnTexts::pricedAt(const QString& drug, const QString& batch, Money mrp) {
    return QStringLiteral("%1 batch %2 is valued at %3: enter its line again at that price").arg(drug, batch, mrp.toString());
}

QString ReturnTexts::batchGone(const QString& drug, const QString& batch) {
    const QString named = drug.trimmed().isEmpty() ? QStringLiteral("Batch %1").arg(batch)
                                                   : QStringLiteral("%1 batch %2").arg(drug.trimmed(), batch);
    return named + QStringLiteral(" was removed from the stock meanwhile: take it off the return");
}

QString ReturnTexts::valueShouldBe(Money value) {
    return QStringLiteral("The return's value should be %1: its lines' amounts with the round-off").arg(value.toString());
}

std::optional<Money> returnAmountOf(qint64 qty, Money mrp) {
    if (qty > Money::MaxPaise / 100 || qty < -Money::MaxPaise / 100)
        return std::nullopt;
    return mrp.timesQuantity(Money::fromPaise(qty * 100));
}

std::optional<Money> returnValueOf(const std::vector<ReturnLine>& lines) {
    std::vector<Money> amounts;
    for (const ReturnLine& line : lines) {
        if (line.returnQty <= 0)
            continue;
        const std::optional<Money> amount = returnAmountOf(line.returnQty, line.mrp);
        if (!amount)
            return std::nullopt;
        amounts.push_back(*amount);
    }
    return Money::sum(amounts);
}

qint32 nextReturnNo() { return Get_MaxNo(Header, QStringLiteral("Returnno"), 0); }

std::vector<ReturnableLine> returnableLines(qint32 salesCode, qint16 salesYearCode, qint32 exceptReturnNo,
                                            qint16 exceptYearCode) {
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT d.ItemCode, i.Itemname, d.Batch, d.ExpiryDate, d.Qty, d.MRP, d.StockCode FROM "
                       "Phtr_SalesDtl d JOIN Phtr_Sales s ON s.Companycode = d.Companycode AND s.Yearcode = d.Yearcode "
                       "AND s.SalesCode = d.SalesCode LEFT JOIN Phma_Item i ON i.Itemcode = d.ItemCode WHERE "
                       "d.Companycode = ? AND d.Yearcode = ? AND d.SalesCode = ? AND s.Active = 1 ORDER BY "
                       "d.SalesDtlCode"),
        {loginContext().CompanyCode, salesYearCode, salesCode});
    std::vector<ReturnableLine> lines;
    while (rows.next()) {
        ReturnableLine b;
        b.line.sno = static_cast<qint16>(lines.size() + 1);
        b.line.itemCode = rows.value(0).toInt();
        b.line.itemName = textOf(rows.value(1));
        b.line.batch = textOf(rows.value(2)).trimmed();
        b.line.expiryDate = rows.value(3).toDate();
        b.line.soldQty = rows.value(4).toLongLong();
        b.line.mrp = Money::fromStored(rows.value(5), QStringLiteral("Phtr_SalesDtl.MRP"));
        b.line.stockCode = rows.value(6).toInt();
        lines.push_back(b);
    }
    if (lines.empty())
        return lines;
    const std::map<BatchKey, qint64> returned = returnedByOthers(salesCode, salesYearCode, exceptReturnNo, exceptYearCode);
    for (ReturnableLine& b : lines) {
        const auto found = returned.find({b.line.stockCode, b.line.itemCode});
        b.alreadyReturned = found == returned.end() ? 0 : found->second;
    }
    return lines;
}

qint32 Save_NewReturn(SalesReturn& r) {
    prepare(r);
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    lockReturns(unit);
    r.returnNo = Get_MaxNo(Header, QStringLiteral("Returnno"), 0);
    r.yearCode = ctx.YearCode;
    if (r.againstBill())
        checkShownBill(r);
    valueReturn(r);
    if (r.againstBill())
        checkAgainstBill(r);
    const Refund refund = refundOf(r);
    r.returnDate = QDate::currentDate();
    const QVariant billYear = r.againstBill() ? QVariant(r.salesYearCode) : QVariant();
    db.exec(QStringLiteral("INSERT INTO Phtr_SalesReturnMaster (Companycode, Yearcode, Returnno, Returndate, Salescode, "
                           "Returnvalue, Activeflag, Remarks, Createdby, Createddt, SalesRefYearCode, Vchno, "
                           "Refundvalue) VALUES (?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, 0, ?)"),
            {ctx.CompanyCode, r.yearCode, r.returnNo, r.returnDate, r.againstBill() ? r.salesCode : 0,
             r.returnValue.toVariant(), masters::storedText(r.remarks), documentCreator(), r.returnDate, billYear,
             refund.amount.toVariant()});
    const std::map<qint32, qint64> change = unitsByBatch(r.lines);
    lockBatches(change);
    checkStockRange(change);
    insertLines(r);
    moveStock(change);
    if (r.againstBill()) {
        postBillReturns(r.salesCode, r.salesYearCode, &r);
    } else {
        r.refundValue = refund.amount;
        r.vchNo = postRefund(r, refund);
    }
    unit.commit();
    return r.returnNo;
}

bool Update_Return(SalesReturn& r) {
    db::Database& db = dbConn();
    const qint16 company = loginContext().CompanyCode;
    db::Transaction unit(db);
    const std::optional<StoredReturn> stored = lockStoredReturn(unit, r.returnNo, r.yearCode);
    if (!stored)
        return false;
    // A change keeps the bill the return was made against.
    r.salesCode = stored->salesCode;
    r.salesYearCode = stored->salesYearCode;
    prepare(r);
    valueReturn(r);
    if (r.againstBill())
        checkAgainstBill(r);
    const Refund refund = refundOf(r);
    const std::map<qint32, qint64> change = stockChange(storedUnits(r.returnNo, r.yearCode), unitsByBatch(r.lines));
    lockBatches(change);
    checkStockRange(change);
    db.exec(QStringLiteral("UPDATE Phtr_SalesReturnMaster SET Returnvalue = ?, Refundvalue = ?, Remarks = ?, "
                           "Modifiedby = ?, Modifieddt = ? WHERE Companycode = ? AND Yearcode = ? AND Returnno = ?"),
            {r.returnValue.toVariant(), refund.amount.toVariant(), masters::storedText(r.remarks), documentCreator(),
             QDate::currentDate(), company, r.yearCode, r.returnNo});
    db.exec(QStringLiteral("DELETE FROM Phtr_SalesReturnDetail WHERE Companycode = ? AND Yearcode = ? AND Returnno = ?"),
            {company, r.yearCode, r.returnNo});
    insertLines(r);
    moveStock(change);
    // The voucher follows the refund: changed, posted for a return that pays back now, or
    // removed from one that no longer does; against a bill with every other return's.
    r.vchNo = stored->vchNo;
    r.refundValue = refund.amount;
    if (r.againstBill()) {
        postBillReturns(r.salesCode, r.salesYearCode, &r);
    } else if (r.vchNo > 0) {
        Update_DocumentVoucher(company, r.yearCode, r.vchNo, returnNarration(r.returnNo), refund.posted,
                               refundLines(refund));
    } else {
        r.vchNo = postRefund(r, refund);
    }
    unit.commit();
    return true;
}

bool Delete_Return(qint32 returnNo, qint16 yearCode) {
    db::Database& db = dbConn();
    const qint16 company = loginContext().CompanyCode;
    db::Transaction unit(db);
    const std::optional<StoredReturn> stored = lockStoredReturn(unit, returnNo, yearCode);
    if (!stored)
        return false;
    if (stored->salesCode > 0) {
        // A return on a stay whose final bill is made stays as the final bill counted it.
        const std::optional<BillStanding> bill = billStanding(stored->salesCode, stored->salesYearCode);
        if (bill && bill->isInPatient())
            accounts::StayAccounts::refuseClosedStay(bill->ipNo);
    }
    const std::map<qint32, qint64> change = stockChange(storedUnits(returnNo, yearCode), {});
    lockBatches(change);
    db.exec(QStringLiteral("DELETE FROM Phtr_SalesReturnDetail WHERE Companycode = ? AND Yearcode = ? AND Returnno = ?"),
            {company, yearCode, returnNo});
    db.exec(QStringLiteral("DELETE FROM Phtr_SalesReturnMaster WHERE Companycode = ? AND Yearcode = ? AND Returnno = ?"),
            {company, yearCode, returnNo});
    moveStock(change);
    Delete_DocumentVoucher(company, yearCode, stored->vchNo);
    // What the bill's other returns took off it is worked out again without this one.
    if (stored->salesCode > 0)
        postBillReturns(stored->salesCode, stored->salesYearCode);
    unit.commit();
    return true;
}

std::optional<SalesReturn> Load_Return(qint32 returnNo, qint16 yearCode) {
    db::Database& db = dbConn();
    const qint16 company = loginContext().CompanyCode;
    QSqlQuery row = db.exec(QStringLiteral("SELECT Returndate, Salescode, SalesRefYearCode, Returnvalue, Remarks, Vchno, "
                                           "Refundvalue FROM Phtr_SalesReturnMaster WHERE Companycode = ? AND "
                                           "Yearcode = ? AND Returnno = ?"),
                            {company, yearCode, returnNo});
    if (!row.next())
        return std::nullopt;
    SalesReturn r;
    r.returnNo = returnNo;
    r.yearCode = yearCode;
    r.returnDate = row.value(0).toDate();
    r.salesCode = row.value(1).toInt();
    r.salesYearCode = static_cast<qint16>(row.value(2).toInt());
    r.returnValue = Money::fromStored(row.value(3), QStringLiteral("Phtr_SalesReturnMaster.Returnvalue"));
    r.remarks = textOf(row.value(4));
    r.vchNo = row.value(5).toInt();
    r.refundValue = Money::fromStored(row.value(6), QStringLiteral("Phtr_SalesReturnMaster.Refundvalue"));
    QSqlQuery lines = db.exec(
        QStringLiteral("SELECT d.Sno, d.Itemcode, i.Itemname, d.Batch, d.Expirydate, d.SoldQty, d.MRP, d.ReturnQty, "
                       "d.Stockcode FROM Phtr_SalesReturnDetail d LEFT JOIN Phma_Item i ON i.Itemcode = d.Itemcode "
                       "WHERE d.Companycode = ? AND d.Yearcode = ? AND d.Returnno = ? ORDER BY d.Sno"),
        {company, yearCode, returnNo});
    while (lines.next()) {
        ReturnLine l;
        l.sno = static_cast<qint16>(lines.value(0).toInt());
        l.itemCode = lines.value(1).toInt();
        l.itemName = textOf(lines.value(2));
        l.batch = textOf(lines.value(3));
        l.expiryDate = lines.value(4).toDate();
        l.soldQty = lines.value(5).toLongLong();
        l.mrp = Money::fromStored(lines.value(6), QStringLiteral("Phtr_SalesReturnDetail.MRP"));
        l.returnQty = lines.value(7).toLongLong();
        l.stockCode = lines.value(8).toInt();
        r.lines.push_back(l);
    }
    return r;
}

}  // namespace tervian::pharma
