#include "programs/pharmacy/returns/ReturnRecords.h"

#include "platform/db/Transaction.h"
#include "programs/pharmacy/sales/DocumentRecords.h"
#include "programs/pharmacy/sales/StockRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "shared/masters/EntryFields.h"

#include <QSqlQuery>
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
            refuseDocument(ReturnTexts::OverBalance);
}

// Checks the return and works out what is stored: the lines with a quantity, the value
// of a return against a bill.
void prepare(SalesReturn& r) {
    r.lines = linesToStore(r.lines);
    for (ReturnLine& line : r.lines) {
        line.batch = line.batch.trimmed();
        if (!r.againstBill())
            line.soldQty = line.returnQty;
    }
    if (r.againstBill()) {
        const std::optional<Money> value = returnValueOf(r.lines);
        if (!value)
            refuseDocument(Money::totalTooLargeMessage());
        r.returnValue = *value;
    }
    if (r.lines.empty() || r.returnValue.isZero())
        refuseDocument(ReturnTexts::ZeroValue);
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

// Takes the return tables' locks in the one order and reads the bill the stored return
// is against (number and year, 0 for none); nothing when the return is not there.
std::optional<std::pair<qint32, qint16>> lockStoredReturn(db::Transaction& unit, qint32 returnNo, qint16 yearCode) {
    unit.lockTable(Header);
    unit.lockTable(Lines);
    QSqlQuery row = dbConn().exec(QStringLiteral("SELECT Salescode, SalesRefYearCode FROM Phtr_SalesReturnMaster WHERE "
                                                 "Companycode = ? AND Yearcode = ? AND Returnno = ?"),
                                  {loginContext().CompanyCode, yearCode, returnNo});
    if (!row.next())
        return std::nullopt;
    return std::pair{row.value(0).toInt(), static_cast<qint16>(row.value(1).toInt())};
}

}  // namespace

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
        b.line.mrp = Money::fromVariant(rows.value(5));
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
    unit.lockTable(Header);
    unit.lockTable(Lines);
    r.returnNo = Get_MaxNo(Header, QStringLiteral("Returnno"), 0);
    r.yearCode = ctx.YearCode;
    if (r.againstBill())
        checkAgainstBill(r);
    r.returnDate = QDate::currentDate();
    const QVariant billYear = r.againstBill() ? QVariant(r.salesYearCode) : QVariant();
    db.exec(QStringLiteral("INSERT INTO Phtr_SalesReturnMaster (Companycode, Yearcode, Returnno, Returndate, Salescode, "
                           "Returnvalue, Activeflag, Remarks, Createdby, Createddt, SalesRefYearCode) VALUES (?, ?, ?, "
                           "?, ?, ?, 1, ?, ?, ?, ?)"),
            {ctx.CompanyCode, r.yearCode, r.returnNo, r.returnDate, r.againstBill() ? r.salesCode : 0,
             r.returnValue.toVariant(), masters::storedText(r.remarks), documentCreator(), r.returnDate, billYear});
    const std::map<qint32, qint64> change = unitsByBatch(r.lines);
    lockBatches(change);
    insertLines(r);
    moveStock(change);
    unit.commit();
    return r.returnNo;
}

bool Update_Return(SalesReturn& r) {
    db::Database& db = dbConn();
    const qint16 company = loginContext().CompanyCode;
    db::Transaction unit(db);
    const std::optional<std::pair<qint32, qint16>> bill = lockStoredReturn(unit, r.returnNo, r.yearCode);
    if (!bill)
        return false;
    // A change keeps the bill the return was made against.
    std::tie(r.salesCode, r.salesYearCode) = *bill;
    prepare(r);
    if (r.againstBill())
        checkAgainstBill(r);
    const std::map<qint32, qint64> change = stockChange(storedUnits(r.returnNo, r.yearCode), unitsByBatch(r.lines));
    lockBatches(change);
    db.exec(QStringLiteral("UPDATE Phtr_SalesReturnMaster SET Returnvalue = ?, Remarks = ?, Modifiedby = ?, "
                           "Modifieddt = ? WHERE Companycode = ? AND Yearcode = ? AND Returnno = ?"),
            {r.returnValue.toVariant(), masters::storedText(r.remarks), documentCreator(), QDate::currentDate(), company,
             r.yearCode, r.returnNo});
    db.exec(QStringLiteral("DELETE FROM Phtr_SalesReturnDetail WHERE Companycode = ? AND Yearcode = ? AND Returnno = ?"),
            {company, r.yearCode, r.returnNo});
    insertLines(r);
    moveStock(change);
    unit.commit();
    return true;
}

bool Delete_Return(qint32 returnNo, qint16 yearCode) {
    db::Database& db = dbConn();
    const qint16 company = loginContext().CompanyCode;
    db::Transaction unit(db);
    if (!lockStoredReturn(unit, returnNo, yearCode))
        return false;
    const std::map<qint32, qint64> change = stockChange(storedUnits(returnNo, yearCode), {});
    lockBatches(change);
    db.exec(QStringLiteral("DELETE FROM Phtr_SalesReturnDetail WHERE Companycode = ? AND Yearcode = ? AND Returnno = ?"),
            {company, yearCode, returnNo});
    db.exec(QStringLiteral("DELETE FROM Phtr_SalesReturnMaster WHERE Companycode = ? AND Yearcode = ? AND Returnno = ?"),
            {company, yearCode, returnNo});
    moveStock(change);
    unit.commit();
    return true;
}

std::optional<SalesReturn> Load_Return(qint32 returnNo, qint16 yearCode) {
    db::Database& db = dbConn();
    const qint16 company = loginContext().CompanyCode;
    QSqlQuery row = db.exec(QStringLiteral("SELECT Returndate, Salescode, SalesRefYearCode, Returnvalue, Remarks FROM "
                                           "Phtr_SalesReturnMaster WHERE Companycode = ? AND Yearcode = ? AND "
                                           "Returnno = ?"),
                            {company, yearCode, returnNo});
    if (!row.next())
        return std::nullopt;
    SalesReturn r;
    r.returnNo = returnNo;
    r.yearCode = yearCode;
    r.returnDate = row.value(0).toDate();
    r.salesCode = row.value(1).toInt();
    r.salesYearCode = static_cast<qint16>(row.value(2).toInt());
    r.returnValue = Money::fromVariant(row.value(3));
    r.remarks = textOf(row.value(4));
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
        l.mrp = Money::fromVariant(lines.value(6));
        l.returnQty = lines.value(7).toLongLong();
        l.stockCode = lines.value(8).toInt();
        r.lines.push_back(l);
    }
    return r;
}

}  // namespace tervian::pharma
