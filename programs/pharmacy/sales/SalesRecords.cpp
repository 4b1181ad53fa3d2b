#include "programs/pharmacy/sales/SalesRecords.h"

#include "platform/db/Transaction.h"
#include "platform/db/TypedAmount.h"
#include "shared/accounts/StayAccount.h"
#include "programs/pharmacy/documents/DocumentRecords.h"
#include "programs/pharmacy/documents/SaleBill.h"
#include "programs/pharmacy/sales/HoldRecords.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "shared/masters/EntryFields.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <set>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;

namespace {

const QString Header = QStringLiteral("Phtr_Sales");
const QString Lines = QStringLiteral("Phtr_SalesDtl");
const QString BillKey = QStringLiteral("SalesCode = ? AND Yearcode = ? AND Companycode = ?");

QString stored(const QString& text) { return masters::storedText(text); }

// The debit ledger of the bill: an "IP" bill goes to its stay's ledger, refused when the
// stay has none or its final bill is made; every other bill to cash. Called under the
// bills' lock and before the lines and the stock: the stay's row stays shared until the
// save ends, so its final bill cannot be made in between.
qint32 debitLedgerOf(const PharmaSale& sale) {
    if (!sale.isInPatient())
        return Ledger::Cash;
    // The stay met and its ledger read in one round trip.
    return accounts::StayAccounts::postableStay(sale.ipNo.trimmed()).ledgerCode;
}

// Units per batch, so that a batch on two lines is checked once for both.
std::map<qint32, qint64> unitsByBatch(const std::vector<SaleLine>& lines) {
    std::map<qint32, qint64> units;
    for (const SaleLine& line : lines)
        units[line.stockCode] += line.qty;
    return units;
}

// The batches the bill sold and sells, after its lines' table and before any line is
// written (the lines' references share the batch table, which a purchase takes whole).
// Only the bill's own batches are taken, so counters selling other drugs do not wait.
std::set<qint32> batchesOf(const std::map<qint32, qint64>& sold, const std::vector<SaleLine>& lines) {
    std::set<qint32> batches;
    for (const auto& [stockCode, units] : sold)
        batches.insert(stockCode);
    for (const SaleLine& line : lines)
        batches.insert(line.stockCode);
    return batches;
}

void lockBatchesOf(const std::map<qint32, qint64>& sold, const std::vector<SaleLine>& lines) {
    StockRecords::lockBatches(batchesOf(sold, lines));
}

std::map<qint32, qint64> storedUnits(qint32 salesCode, qint16 yearCode) {
    QSqlQuery rows = dbConn().exec(QStringLiteral("SELECT StockCode, Qty FROM Phtr_SalesDtl WHERE SalesCode = ? AND "
                                                  "Yearcode = ? ORDER BY SalesDtlCode"),
                                   {salesCode, yearCode});
    std::map<qint32, qint64> units;
    while (rows.next())
        units[rows.value(0).toInt()] += rows.value(1).toLongLong();
    return units;
}

// The rows of the bill's lines, numbered over the whole table from the next line code
// (taken under the lines' table).
std::vector<QVariantList> lineRows(const PharmaSale& sale, qint32 code) {
    const LoginContext& ctx = loginContext();
    const QString creator = documentCreator();
    std::vector<QVariantList> rows;
    for (const SaleLine& line : sale.lines)
        rows.push_back({ctx.CompanyCode, sale.yearCode, code++, sale.salesCode, line.itemCode, stored(line.batch),
                        line.qty, line.mrp.toVariant(), line.amount.toVariant(), line.vat.toVariant(),
                        line.vatAmount.toVariant(), line.expiryDate, line.stockCode, creator});
    return rows;
}

void insertLines(const PharmaSale& sale) {
    std::vector<db::Database::Statement> statements;
    addSaleLines(statements, lineRows(sale, Get_MaxNo(Lines, QStringLiteral("SalesDtlCode"), WholeTable)));
    for (const db::Database::Statement& statement : statements)
        dbConn().exec(statement.sql, statement.values);
}

// The stock of the bill: what a stored bill sold goes back, what it sells now is taken
// (the bill's own holds do not count against it), and its holds end.
void moveStock(const std::map<qint32, qint64>& putBack, const std::vector<SaleLine>& lines, qint32 reservationNo) {
    for (const auto& [stockCode, units] : putBack)
        StockRecords::putBackUnits(stockCode, units);
    const qint64 liveSince = StockRecords::liveSince();
    for (const auto& [stockCode, units] : unitsByBatch(lines))
        StockRecords::takeUnits(stockCode, units, reservationNo, liveSince);
    if (reservationNo != 0)
        dbConn().exec(releaseHoldsStatement(), {reservationNo});
}

QVariantList headerValues(const PharmaSale& s) {
    return {stored(s.patientType.trimmed()), s.patientCode, stored(s.patientName), stored(s.ipNo),
            stored(s.doctorName), stored(s.address), s.totalAmt.toVariant(), s.netAmt.toVariant(),
            s.dueAmt.toVariant(), s.disPrcnt.toVariant(), stored(s.disType.trimmed()),
            s.discountAmount.toVariant(), stored(s.salesType), s.amountReceived.toVariant(), s.patientTypeCode};
}

// Refuses a bill whose lines, their sums or its amounts leave Money's range, or whose
// quantities leave the stock columns': nothing of it could be stored
// as it stands.
// Refuses the bill at the window's control that holds the fault.
[[noreturn]] void refuseAt(const QString& field, const QString& text) { throw db::SaveRefused(text, field); }

// "Line 2: " before a line's refusal, the line as the grid numbers it.
QString onLine(int lineNo, const QString& text) { return QStringLiteral("Line %1: %2").arg(lineNo).arg(text); }

void checkRange(const PharmaSale& sale) {
    std::vector<Money> amounts;
    int lineNo = 0;
    for (const SaleLine& line : sale.lines) {
        ++lineNo;
        if (line.qty > MaxUnits)
            refuseAt(SaleFields::Lines, onLine(lineNo, unitsTooLargeMessage()));
        if (!lineAmountOf(line.mrp, line.qty) || !line.amount.inRange() || !line.vatAmount.inRange())
            refuseAt(SaleFields::Lines, onLine(lineNo, Money::totalTooLargeMessage()));
        amounts.push_back(line.amount);
    }
    for (const auto& [stockCode, units] : unitsByBatch(sale.lines))
        if (units > MaxUnits)
            refuseAt(SaleFields::Lines, unitsTooLargeMessage());
    if (!Money::sum(amounts))
        refuseAt(SaleFields::Lines, Money::totalTooLargeMessage());
    for (Money amount : {sale.totalAmt, sale.netAmt, sale.dueAmt})
        if (!amount.inRange())
            refuseAt(SaleFields::Lines, Money::totalTooLargeMessage());
    for (Money amount : {sale.disPrcnt, sale.discountAmount})
        if (!amount.inRange())
            refuseAt(SaleFields::Discount, Money::totalTooLargeMessage());
    if (!sale.amountReceived.inRange())
        refuseAt(SaleFields::Tender, Money::totalTooLargeMessage());
    if (!Money::sum({sale.discountAmount, sale.amountReceived}) || !Money::sum({sale.dueAmt, sale.amountReceived}))
        refuseAt(SaleFields::Tender, Money::totalTooLargeMessage());
}

// A line's batch as its stock row, its drug and the drug's tax stand under the save's
// batch lock.
struct BatchFacts {
    qint32 itemCode = 0;
    QString drug, batch;
    Money mrp, vat;
    QDate expiryDate;
};

// The read of the batches' facts, sent after their lock.
db::Database::Statement batchFactsRead(const std::set<qint32>& stockCodes) {
    QStringList marks;
    QVariantList codes;
    for (const qint32 code : stockCodes) {
        marks << QStringLiteral("?");
        codes << code;
    }
    return {QStringLiteral("SELECT s.StockCode, s.Itemcode, i.Itemname, s.Batch, s.MRP, s.Expirydate, t.TaxPercentage "
                           "FROM Phtr_Stock s LEFT JOIN Phma_Item i ON i.Itemcode = s.Itemcode LEFT JOIN Phma_Tax t "
                           "ON t.Taxcode = i.Taxcode WHERE s.StockCode IN (%1)")
                .arg(marks.join(QStringLiteral(", "))),
            codes};
}

std::map<qint32, BatchFacts> batchFactsOf(QSqlQuery& rows) {
    std::map<qint32, BatchFacts> facts;
    while (rows.next()) {
        BatchFacts& b = facts[rows.value(0).toInt()];
        b.itemCode = rows.value(1).toInt();
        b.drug = textOf(rows.value(2));
        b.batch = textOf(rows.value(3));
        b.mrp = Money::fromStored(rows.value(4), QStringLiteral("Phtr_Stock.MRP"));
        b.expiryDate = rows.value(5).toDate();
        b.vat = drugVatRate(rows.value(6));
    }
    rows.finish();
    return facts;
}

std::map<qint32, BatchFacts> readBatchFacts(const std::set<qint32>& stockCodes) {
    if (stockCodes.empty())
        return {};
    const db::Database::Statement read = batchFactsRead(stockCodes);
    QSqlQuery rows = dbConn().exec(read.sql, read.values);
    return batchFactsOf(rows);
}

// A line as the bill stored it, which a change may keep though its batch row moved on
// since (a purchase into the batch at a new price, the batch expired).
bool storedAsIs(const SaleLine& line, const std::vector<SaleLine>& storedLines) {
    return std::any_of(storedLines.begin(), storedLines.end(), [&](const SaleLine& s) {
        return s.stockCode == line.stockCode && s.itemCode == line.itemCode && s.batch.trimmed() == line.batch.trimmed() &&
               s.mrp == line.mrp && s.vat == line.vat && s.expiryDate == line.expiryDate;
    });
}

// The lines' drug, batch, expiry, M.R.P and VAT as their rows hold them, under the
// batches' lock: a row gone, or one that no longer is what the line shows, refuses the
// bill, as does a new line of an expired batch; the drug's name and the batch's text
// stored are the row's.
void takeBatchFacts(std::vector<SaleLine>& lines, const std::map<qint32, BatchFacts>& rows,
                    const std::vector<SaleLine>& storedLines = {}) {
    const QDate today = QDate::currentDate();
    for (SaleLine& line : lines) {
        const QString drug = line.itemName.isEmpty() ? QString::number(line.itemCode) : line.itemName;
        const auto row = rows.find(line.stockCode);
        if (row == rows.end())
            refuseDocument(SaleTexts::batchRemoved(drug, line.batch.trimmed()));
        const BatchFacts& b = row->second;
        if (storedAsIs(line, storedLines))
            continue;
        if (b.itemCode != line.itemCode || b.batch.trimmed() != line.batch.trimmed() || b.mrp != line.mrp ||
            b.expiryDate != line.expiryDate || b.vat != line.vat)
            refuseDocument(SaleTexts::batchChanged(drug, line.batch.trimmed()));
        if (b.expiryDate.isValid() && b.expiryDate < today)
            refuseDocument(SaleTexts::batchExpired(drug, line.batch.trimmed(), b.expiryDate));
        line.itemName = b.drug;
        line.batch = b.batch;
    }
}

// The discount of the bill's type and entry: a rate of the total for "%", the amount
// entered for "Rs."; nothing for another type, or for no type with an entry.
std::optional<Money> discountOf(const PharmaSale& sale) {
    const QString mode = sale.disType.trimmed();
    if (mode == QLatin1String("%"))
        return percentOf(sale.totalAmt, sale.disPrcnt);
    if (mode == QLatin1String("Rs."))
        return sale.disPrcnt;
    if (mode.isEmpty() && sale.disPrcnt.isZero())
        return Money();
    return std::nullopt;
}

// Refuses values no window lets through, which the voucher and the bill's readers could
// not stand on: a line not above zero or whose amount is not its price times its units, a
// total that is not its lines', a discount below zero or taking the whole total, a net that
// is not the total less the discount, and a received or due amount below zero or not
// making up the net. Called once the amounts are known to lie in their range.
void checkValues(PharmaSale& sale) {
    std::vector<Money> amounts;
    int lineNo = 0;
    for (SaleLine& line : sale.lines) {
        ++lineNo;
        const QString drug = line.itemName.isEmpty() ? QString::number(line.itemCode) : line.itemName;
        if (line.mrp <= Money())
            refuseAt(SaleFields::Lines, onLine(lineNo, SaleTexts::mrpNotAboveZero(drug, line.batch.trimmed())));
        if (line.vat < Money() || line.vatAmount < Money())
            refuseAt(SaleFields::Lines, onLine(lineNo, SaleTexts::vatBelowZero(drug, line.batch.trimmed())));
        if (lineAmountOf(line.mrp, line.qty) != line.amount)
            refuseAt(SaleFields::Lines, onLine(lineNo, SaleTexts::amountNotOfPrice(drug, line.batch.trimmed())));
        line.vatAmount = vatOf(line.amount, line.vat);
        amounts.push_back(line.amount);
    }
    if (Money::sum(amounts) != sale.totalAmt)
        refuseAt(SaleFields::Lines, SaleTexts::TotalNotOfLines);
    const bool percent = sale.disType.trimmed() == QLatin1String("%");
    if (sale.discountAmount < Money() || sale.disPrcnt < Money() ||
        (sale.discountAmount > Money() && sale.discountAmount >= sale.totalAmt) ||
        (percent && sale.disPrcnt >= Money::fromPaise(10000)) || discountOf(sale) != sale.discountAmount)
        refuseAt(SaleFields::Discount, SaleTexts::InvalidDiscount);
    if (sale.netAmt != roundToUnit(sale.totalAmt - sale.discountAmount))
        refuseAt(SaleFields::Discount, SaleTexts::NetNotOfTotal);
    // A tender below 0 would pay cash out and owe it.
    if (sale.amountReceived < Money())
        refuseAt(SaleFields::Tender, db::negativeAmountMessage());
    if (sale.dueAmt < Money() || sale.amountReceived + sale.dueAmt != sale.netAmt)
        refuseAt(SaleFields::Tender, SaleTexts::TenderMismatch);
}

// Refuses a bill the form's checks refuse (a change is checked too) and clears what its
// patient type does not store.
void checkSale(PharmaSale& sale) {
    checkRange(sale);
    if (const std::optional<SaleRefusal> why = saleCheck(sale))
        refuseAt(why->entry == SaleEntry::Tender        ? SaleFields::Tender
                 : why->entry == SaleEntry::Discount    ? SaleFields::Discount
                 : why->entry == SaleEntry::PatientName ? QStringLiteral("Txt_Pat_Name")
                                                        : SaleFields::Lines,
                 why->text);
    int lineNo = 0;
    for (const SaleLine& line : sale.lines) {
        // Within MaxUnits (checkRange), so its paise cannot overflow; 0 and below are
        // refused as the Qty cell refuses them.
        if (QString why = SaleQuantities.refusal(Money::fromPaise(std::max<qint64>(line.qty, -1) * 100),
                                                 QStringLiteral("Line %1: the quantity").arg(++lineNo));
            !why.isEmpty())
            refuseAt(SaleFields::Lines, why);
    }
    checkValues(sale);
    const bool typed = sale.patientType.trimmed() == QLatin1String("IP") || sale.patientType.trimmed() == QLatin1String("OP");
    if (!typed) {
        sale.patientCode = 0;
        sale.ipNo.clear();
    }
}

// A stored bill as a change or removal finds it under the bills' lock.
struct StoredSale {
    qint32 vchNo = 0;
    qint32 payerLedger = Ledger::Cash;  // the ledger its voucher debits, which its refunds credit
};

// Takes the bills' lock for a change of a stored bill and reads its voucher number and
// payer; nothing when it is gone. An in-patient's bill whose stay has its final bill may
// not change (the stay's row is shared from here to the end of the save).
std::optional<StoredSale> lockStoredSale(db::Transaction& unit, qint32 salesCode, qint16 yearCode) {
    unit.lockTable(Header);
    QSqlQuery saved = dbConn().exec(QStringLiteral("SELECT Vchno, Patienttype, IPno FROM Phtr_Sales WHERE ") + BillKey,
                                    {salesCode, yearCode, loginContext().CompanyCode});
    if (!saved.next())
        return std::nullopt;
    StoredSale stored{saved.value(0).toInt()};
    if (textOf(saved.value(1)).trimmed() == QLatin1String("IP")) {
        const QString stay = textOf(saved.value(2)).trimmed();
        accounts::StayAccounts::refuseClosedStay(stay);
        stored.payerLedger = accounts::StayAccounts::ledgerOf(stay);
    }
    return stored;
}

// What the bill's active returns took back, by batch and drug, with the drug's name, the
// batch as the bill's line has them and the prices they were valued at.
struct Returned {
    qint64 units = 0;
    QString drug, batch;
    std::set<qint64> prices;  // in paise
};
std::map<std::pair<qint32, qint32>, Returned> returnedOfBill(qint32 salesCode, qint16 yearCode) {
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT d.Stockcode, d.Itemcode, SUM(d.ReturnQty), MAX(i.Itemname), MAX(d.Batch), d.MRP FROM "
                       "Phtr_SalesReturnMaster h JOIN Phtr_SalesReturnDetail d ON d.Companycode = h.Companycode AND "
                       "d.Yearcode = h.Yearcode AND d.Returnno = h.Returnno LEFT JOIN Phma_Item i ON i.Itemcode = "
                       "d.Itemcode WHERE h.Companycode = ? AND h.Salescode = ? AND h.SalesRefYearCode = ? AND "
                       "h.Activeflag = 1 GROUP BY d.Stockcode, d.Itemcode, d.MRP"),
        {loginContext().CompanyCode, salesCode, yearCode});
    std::map<std::pair<qint32, qint32>, Returned> returned;
    while (rows.next()) {
        Returned& r = returned[{rows.value(0).toInt(), rows.value(1).toInt()}];
        r.units += rows.value(2).toLongLong();
        r.drug = textOf(rows.value(3));
        r.batch = textOf(rows.value(4)).trimmed();
        r.prices.insert(Money::fromStored(rows.value(5), QStringLiteral("Phtr_SalesReturnDetail.MRP")).paise());
    }
    return returned;
}

// Refuses a bill that has less paid on it than its returns paid back, or more paid and
// returned than its net.
void checkPaidAgainstReturns(const BillStanding& standing) {
    if (!standing.paidBackWithinPaid())
        refuseDocument(SaleTexts::paidBack(standing.refunded));
    if (!standing.settledWithinNet())
        refuseDocument(SaleTexts::belowReceived(standing.dueReceived, standing.returned));
}

// Refuses a change that leaves the bill below what depends on it: fewer units of a batch
// and drug than its returns took back (a line lowered, removed or moved to another batch),
// the returned units at a price none of its lines of that batch and drug sells at, less
// than was received on it and returned, or less paid than its returns paid back. Under the
// returns' and receipts' locks.
void checkAgainstReturnsAndReceipts(const PharmaSale& sale) {
    std::map<std::pair<qint32, qint32>, qint64> sells;
    std::map<std::pair<qint32, qint32>, std::set<qint64>> prices;
    for (const SaleLine& line : sale.lines) {
        sells[{line.stockCode, line.itemCode}] += line.qty;
        prices[{line.stockCode, line.itemCode}].insert(line.mrp.paise());
    }
    for (const auto& [key, returned] : returnedOfBill(sale.salesCode, sale.yearCode)) {
        if (returned.units > 0 && sells[key] < returned.units)
            refuseDocument(SaleTexts::belowReturned(returned.units, returned.drug, returned.batch));
        for (const qint64 price : returned.prices)
            if (!prices[key].count(price))
                refuseDocument(SaleTexts::returnedAtPrice(returned.drug, returned.batch, Money::fromPaise(price)));
    }
    // An "IP" bill's returns paid back nothing at the counter: what they pay back is worked
    // out again on the bill as changed (postReturnsOf), and checked then.
    if (sale.isInPatient())
        return;
    std::optional<BillStanding> standing = billStanding(sale.salesCode, sale.yearCode);
    if (!standing)
        return;
    standing->net = sale.netAmt;
    standing->counter = sale.amountReceived;
    checkPaidAgainstReturns(*standing);
}

}  // namespace

QString SaleTexts::mrpNotAboveZero(const QString& drug, const QString& batch) {
    return QStringLiteral("The M.R.P of %1 batch %2 should be greater than zero").arg(drug, batch);
}

QString SaleTexts::vatBelowZero(const QString& drug, const QString& batch) {
    return QStringLiteral("The VAT of %1 batch %2 should not be below zero").arg(drug, batch);
}

QString SaleTexts::amountNotOfPrice(const QString& drug, const QString& batch) {
    return QStringLiteral("The amount of %1 batch %2 should be its M.R.P times its quantity").arg(drug, batch);
}

QString SaleTexts::returnedAtPrice(const QString& drug, const QString& batch, Money mrp) {
    return QStringLiteral("%1 batch %2 is returned at %3: the bill cannot sell it at another M.R.P")
        .arg(drug, batch, mrp.toString());
}

QString SaleTexts::belowReturned(qint64 returned, const QString& drug, const QString& batch) {
    return QStringLiteral("%1 of %2 batch %3 are returned: the bill cannot sell fewer").arg(returned).arg(drug, batch);
}

QString SaleTexts::belowReceived(Money received, Money returned) {
    return QStringLiteral("This bill has %1 received and %2 returned: its net amount cannot be less")
        .arg(received.toString(), returned.toString());
}

QString SaleTexts::batchRemoved(const QString& drug, const QString& batch) {
    return QStringLiteral("%1 batch %2 was removed from the stock meanwhile: take it off the bill").arg(drug, batch);
}

QString SaleTexts::batchChanged(const QString& drug, const QString& batch) {
    return QStringLiteral("%1 batch %2 changed meanwhile: pick it again").arg(drug, batch);
}

QString SaleTexts::batchExpired(const QString& drug, const QString& batch, const QDate& expiry) {
    return QStringLiteral("%1 batch %2 expired on %3: take it off the bill")
        .arg(drug, batch, expiry.toString(QStringLiteral("dd/MM/yyyy")));
}

Money drugVatRate(const QVariant& taxPercentage) {
    return taxPercentage.isValid() && !taxPercentage.isNull()
               ? Money::fromStored(taxPercentage, QStringLiteral("Phma_Tax.TaxPercentage"))
               : Money::fromPaise(1250);
}

Money roundToUnit(Money amount) { return amount.rounded(db::RupeeHalfToEven); }

std::optional<SaleAmounts> workOutAmounts(Money total, const QString& disType, Money entry, bool cash,
                                          std::optional<Money> tendered) {
    SaleAmounts a;
    a.total = total;
    const QString mode = disType.trimmed();
    if (mode == QLatin1String("%")) {
        if (entry <= Money() || entry >= Money::fromPaise(10000))
            return std::nullopt;
        a.discount = percentOf(total, entry);
    } else if (mode == QLatin1String("Rs.") && entry > Money() && entry < total) {
        a.discount = entry;
    }
    a.totalAfterDiscount = total - a.discount;
    a.net = roundToUnit(a.totalAfterDiscount);
    if (!cash) {
        a.due = a.net;
        return a;
    }
    a.tendered = tendered.value_or(a.net);
    if (a.tendered >= a.net) {
        a.received = a.net;
        a.change = a.tendered - a.net;
    } else {
        a.received = a.tendered;
        a.due = a.net - a.tendered;
    }
    return a;
}

std::optional<SaleRefusal> saleCheck(const PharmaSale& s) {
    if (s.lines.empty())
        return SaleRefusal{QStringLiteral(" Enter drugs"), SaleEntry::Lines};
    if (s.totalAmt.isZero())
        return SaleRefusal{QStringLiteral("Total amount should not be zero"), SaleEntry::Lines};
    const Money gap = (s.totalAmt - s.discountAmount) - (s.dueAmt + s.amountReceived);
    if (gap > Money::fromPaise(100) || gap < Money::fromPaise(-100))
        return SaleRefusal{QStringLiteral("Difference in tendered amt and total amt "), SaleEntry::Tender};
    if (s.patientName.trimmed().isEmpty())
        return SaleRefusal{QStringLiteral("Patient name should not be empty "), SaleEntry::PatientName};
    if ((s.disPrcnt.isZero() && s.discountAmount > Money()) || (s.disPrcnt > Money() && s.discountAmount.isZero()))
        return SaleRefusal{QStringLiteral("Discount mismatch"), SaleEntry::Discount};
    return std::nullopt;
}

QString saleRefusal(const PharmaSale& s) {
    const std::optional<SaleRefusal> why = saleCheck(s);
    return why ? why->text : QString();
}

Money saleVoucherAmount(const PharmaSale& s) { return s.isInPatient() ? s.netAmt : s.amountReceived; }

QString saleNarration(qint32 salesCode) {
    return QStringLiteral("Sales Entry - Bill Number : ") + QString::number(salesCode);
}

std::vector<VoucherLine> saleVoucherLines(const PharmaSale& s) {
    if (s.isInPatient()) {
        // The stay is charged the whole net, which its final bill shows and collects; what
        // the counter took is cash paid on it. The sales ledger earns the bill at once.
        std::vector<VoucherLine> lines{VoucherLine::debitTo(s.debitLedgerCode, s.netAmt - s.amountReceived)};
        if (s.amountReceived > Money())
            lines.push_back(VoucherLine::debitTo(Ledger::Cash, s.amountReceived));
        if (s.discountAmount > Money())
            lines.push_back(VoucherLine::debitTo(Ledger::Discount, s.discountAmount));
        lines.push_back(VoucherLine::creditTo(SalesLedger, s.discountAmount + s.netAmt));
        return lines;
    }
    std::vector<VoucherLine> lines{VoucherLine::debitTo(s.debitLedgerCode, s.amountReceived)};
    if (s.discountAmount > Money())
        lines.push_back(VoucherLine::debitTo(Ledger::Discount, s.discountAmount));
    lines.push_back(VoucherLine::creditTo(SalesLedger, s.discountAmount + s.amountReceived));
    return lines;
}

QString newSaleStatement() {
    return QStringLiteral("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, PatientCode, "
                          "PatientName, IPno, DoctorName, Address, TotalAmt, NetAmt, DueAmt, DisPrcnt, DisType, "
                          "DicountAmount, SalesType, AmountReceived, PatientTypeCode, Billflag, Billdate, Createdby, "
                          "Createddt, ModifiiedBy, ModifiedDate, Active, DueReceived, Vchno, BillSerial) VALUES (?, ?, "
                          "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, CURRENT_TIMESTAMP, ?, CURRENT_TIMESTAMP, "
                          "NULL, NULL, 1, 0, ?, (SELECT MAX(BillSerial) FROM Phtr_SalesSerial))");
}

QString newSerialStatement() { return QStringLiteral("INSERT INTO Phtr_SalesSerial DEFAULT VALUES"); }

QString oldSerialsStatement() {
    return QStringLiteral("DELETE FROM Phtr_SalesSerial WHERE BillSerial < (SELECT MAX(BillSerial) FROM "
                          "Phtr_SalesSerial)");
}

void addSaleLines(std::vector<db::Database::Statement>& batch, const std::vector<QVariantList>& rows) {
    db::Database::addRows(batch,
                          QStringLiteral("INSERT INTO Phtr_SalesDtl (Companycode, Yearcode, SalesDtlCode, SalesCode, "
                                         "ItemCode, Batch, Qty, MRP, Amount, VAT, VATAmount, ExpiryDate, StockCode, "
                                         "Createdby, Createddt, Modifiedby, Modifieddt, Activeflag) VALUES "),
                          QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP, NULL, NULL, 1)"),
                          rows);
}

QString releaseHoldsStatement() { return QStringLiteral("DELETE FROM tmp_stock WHERE System = ?"); }

namespace {

// A new bill under the number the caller took inside its transaction with the clock, and
// the second from which other bills' holds count; its voucher's number is read after the
// caller's commit.
PostedVoucher saveSale(PharmaSale& sale, qint32 number, qint32 reservationNo, qint64 liveSince) {
    checkSale(sale);
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    unit.lockTable(Header);
    sale.debitLedgerCode = debitLedgerOf(sale);
    sale.salesCode = number;
    sale.yearCode = ctx.YearCode;
    runtime::Voucher voucher = pharmaVoucher(QStringLiteral("Sales"), saleNarration(sale.salesCode), saleVoucherAmount(sale));
    voucher.lines = saleVoucherLines(sale);
    // The bill is numbered with its voucher at the end (Vchno 0 until then).
    sale.vchNo = 0;
    const std::map<qint32, qint64> units = unitsByBatch(sale.lines);
    // The lines' table with the next line code, then the bill's batches, in one round trip.
    // The batches' rows are read under their lock in the same round trip.
    std::vector<QSqlQuery> held;
    const std::set<qint32> batches = batchesOf({}, sale.lines);
    std::vector<db::Database::Statement> locked = StockRecords::batchLock(unit, batches);
    locked.push_back(batchFactsRead(batches));
    const qint32 firstLine = Get_MaxNo({}, Lines, QStringLiteral("SalesDtlCode"), WholeTable, locked, held);
    takeBatchFacts(sale.lines, batchFactsOf(held.back()));
    // Under the locks, what follows goes to the server in one batch: the bill's row, its
    // lines, each batch's free units read and its units taken, the bill's holds dropped.
    // A batch found short refuses the bill once the batch has run, which rolls it back.
    // The bill takes a new serial first (under the bills' lock, so the last one given is
    // its own), and the serials before it are dropped.
    std::vector<db::Database::Statement> batch{
        {newSerialStatement(), {}},
        {newSaleStatement(),
         QVariantList{ctx.CompanyCode, ctx.YearCode, sale.salesCode} + headerValues(sale) +
             QVariantList{ctx.UserCode, sale.vchNo}},
        {oldSerialsStatement(), {}}};
    addSaleLines(batch, lineRows(sale, firstLine));
    const size_t firstStock = batch.size();
    for (const auto& [stockCode, taken] : units)
        StockRecords::addTakeUnits(batch, stockCode, taken, reservationNo, liveSince);
    if (reservationNo != 0)
        batch.push_back({releaseHoldsStatement(), {reservationNo}});
    std::vector<QSqlQuery> done = db.execTogether(batch);
    size_t read = firstStock;
    for (const auto& [stockCode, taken] : units) {
        StockRecords::refuseUntaken(done[read], stockCode, taken);
        read += 2;
    }
    const PostedVoucher posted = Post_DocumentVoucher(voucher, {Header, QStringLiteral("Vchno"), BillKey,
                                                                {sale.salesCode, sale.yearCode, ctx.CompanyCode}});
    unit.commit();
    return posted;
}

}  // namespace

qint32 Save_NewSale(PharmaSale& sale, qint32 reservationNo) {
    checkSale(sale);
    db::Transaction unit(dbConn());
    // The clock travels with the number: inside the transaction it reads what it would
    // read before the lock (PostgreSQL gives the transaction's start; SQLite's write lock
    // is already held).
    std::vector<QSqlQuery> clock;
    const qint32 number =
        Get_MaxNo({}, Header, QStringLiteral("SalesCode"), 0, {{StockRecords::clockStatement(), {}}}, clock);
    const qint64 liveSince = StockRecords::secondsOf(clock.front()) - StockRecords::HoldLapseSeconds;
    const PostedVoucher voucher = saveSale(sale, number, reservationNo, liveSince);
    unit.commit();
    sale.vchNo = voucher.number();
    return number;
}

bool Update_Sale(PharmaSale& sale, qint32 reservationNo) {
    checkSale(sale);
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    // The returns and receipts on the bill are read under their tables' locks, taken
    // before the bills as in their own saves and in the removal of a bill.
    unit.lockTable(QStringLiteral("Phtr_SalesReturnMaster"));
    unit.lockTable(QStringLiteral("Phtr_ReceiptDetail"));
    const std::optional<StoredSale> stored = lockStoredSale(unit, sale.salesCode, sale.yearCode);
    if (!stored)
        return false;
    sale.vchNo = stored->vchNo;
    sale.debitLedgerCode = debitLedgerOf(sale);
    checkAgainstReturnsAndReceipts(sale);
    // What the bill's returns took back left its payer: a new payer takes them over.
    const bool newPayer = stored->payerLedger != sale.debitLedgerCode;
    db.exec(QStringLiteral("UPDATE Phtr_Sales SET Patienttype = ?, PatientCode = ?, PatientName = ?, IPno = ?, "
                           "DoctorName = ?, Address = ?, TotalAmt = ?, NetAmt = ?, DueAmt = ?, DisPrcnt = ?, DisType = ?, "
                           "DicountAmount = ?, SalesType = ?, AmountReceived = ?, PatientTypeCode = ?, ModifiiedBy = ?, "
                           "ModifiedDate = CURRENT_TIMESTAMP WHERE SalesCode = ? AND Yearcode = ? AND Companycode = ?"),
            headerValues(sale) + QVariantList{ctx.UserCode, sale.salesCode, sale.yearCode, ctx.CompanyCode});
    unit.lockTable(Lines);
    const std::map<qint32, qint64> sold = storedUnits(sale.salesCode, sale.yearCode);
    lockBatchesOf(sold, sale.lines);
    // The lines as stored, before they are replaced: what the change keeps of them stands.
    const std::optional<PharmaSale> before = Load_Sale(sale.salesCode, sale.yearCode);
    takeBatchFacts(sale.lines, readBatchFacts(batchesOf({}, sale.lines)), before ? before->lines : std::vector<SaleLine>{});
    db.exec(QStringLiteral("DELETE FROM Phtr_SalesDtl WHERE ") + BillKey, {sale.salesCode, sale.yearCode, ctx.CompanyCode});
    insertLines(sale);
    moveStock(sold, sale.lines, reservationNo);
    if (sale.vchNo > 0)
        Update_DocumentVoucher(ctx.CompanyCode, sale.yearCode, sale.vchNo, saleNarration(sale.salesCode),
                               saleVoucherAmount(sale), saleVoucherLines(sale));
    // What each return took off the bill is worked out again on the bill as it now stands
    // (its net, what was paid on it, its payer).
    if (sale.isInPatient())
        postReturnsOf(sale.salesCode, sale.yearCode, newPayer, checkPaidAgainstReturns);
    else
        postReturnsOf(sale.salesCode, sale.yearCode, newPayer);
    if (newPayer)
        repostReceiptsOf(sale.salesCode, sale.yearCode);
    unit.commit();
    return true;
}

bool Delete_Sale(qint32 salesCode, qint16 yearCode) {
    db::Database& db = dbConn();
    const qint16 company = loginContext().CompanyCode;
    db::Transaction unit(db);
    // Removing the bill checks the returns and receipts that name it, so it meets their
    // tables: they come before the bills, as in their own saves, or a return or receipt
    // holding its table and waiting for the bills would wait on this removal while it
    // waits for them.
    unit.lockTable(QStringLiteral("Phtr_SalesReturnMaster"));
    unit.lockTable(QStringLiteral("Phtr_ReceiptDetail"));
    const std::optional<StoredSale> stored = lockStoredSale(unit, salesCode, yearCode);
    if (!stored)
        return false;
    // What names the bill, under the tables' locks taken above: told in words before the
    // delete, not left to the database's reference.
    const QVariantList named{company, yearCode, salesCode};
    if (db.exec(QStringLiteral("SELECT 1 FROM Phtr_SalesReturnMaster WHERE Companycode = ? AND SalesRefYearCode = ? "
                               "AND Salescode = ?"),
                named)
            .next())
        refuseDocument(SaleTexts::HasReturns);
    if (db.exec(QStringLiteral("SELECT 1 FROM Phtr_ReceiptDetail WHERE Companycode = ? AND SalesRefYearCode = ? AND "
                               "Salescode = ?"),
                named)
            .next())
        refuseDocument(SaleTexts::HasReceipts);
    const qint32 vchNo = stored->vchNo;
    unit.lockTable(Lines);
    const std::map<qint32, qint64> sold = storedUnits(salesCode, yearCode);
    lockBatchesOf(sold, {});
    db.exec(QStringLiteral("DELETE FROM Phtr_SalesDtl WHERE ") + BillKey, {salesCode, yearCode, company});
    db.exec(QStringLiteral("DELETE FROM Phtr_Sales WHERE ") + BillKey, {salesCode, yearCode, company});
    moveStock(sold, {}, 0);
    Delete_DocumentVoucher(company, yearCode, vchNo);
    unit.commit();
    return true;
}

std::optional<PharmaSale> Load_Sale(qint32 salesCode, qint16 yearCode) {
    db::Database& db = dbConn();
    const qint16 company = loginContext().CompanyCode;
    QSqlQuery row = db.exec(
        QStringLiteral("SELECT Patienttype, PatientCode, PatientName, IPno, DoctorName, Address, TotalAmt, NetAmt, "
                       "DueAmt, DisPrcnt, DisType, DicountAmount, SalesType, AmountReceived, DueReceived, Vchno, "
                       "PatientTypeCode, Billdate FROM Phtr_Sales WHERE SalesCode = ? AND Yearcode = ? AND "
                       "Companycode = ?"),
        {salesCode, yearCode, company});
    if (!row.next())
        return std::nullopt;
    PharmaSale s;
    s.salesCode = salesCode;
    s.yearCode = yearCode;
    s.patientType = textOf(row.value(0)).trimmed();
    s.patientCode = row.value(1).toInt();
    s.patientName = textOf(row.value(2));
    s.ipNo = textOf(row.value(3));
    s.doctorName = textOf(row.value(4));
    s.address = textOf(row.value(5));
    s.totalAmt = Money::fromStored(row.value(6), QStringLiteral("Phtr_Sales"));
    s.netAmt = Money::fromStored(row.value(7), QStringLiteral("Phtr_Sales"));
    s.dueAmt = Money::fromStored(row.value(8), QStringLiteral("Phtr_Sales"));
    s.disPrcnt = Money::fromStored(row.value(9), QStringLiteral("Phtr_Sales"));
    s.disType = textOf(row.value(10));
    s.discountAmount = Money::fromStored(row.value(11), QStringLiteral("Phtr_Sales"));
    s.salesType = textOf(row.value(12));
    s.amountReceived = Money::fromStored(row.value(13), QStringLiteral("Phtr_Sales"));
    s.dueReceived = Money::fromStored(row.value(14), QStringLiteral("Phtr_Sales"));
    s.vchNo = row.value(15).toInt();
    s.patientTypeCode = static_cast<qint16>(row.value(16).toInt());
    s.billDate = row.value(17).toDateTime();
    s.debitLedgerCode = s.isInPatient() ? accounts::StayAccounts::ledgerOf(s.ipNo.trimmed()) : Ledger::Cash;
    QSqlQuery lines = db.exec(
        QStringLiteral("SELECT d.ItemCode, i.Itemname, d.Batch, d.Qty, d.MRP, d.Amount, d.VAT, d.VATAmount, "
                       "d.ExpiryDate, d.StockCode, i.Rack, i.Shelf, i.Box FROM Phtr_SalesDtl d LEFT JOIN Phma_Item i "
                       "ON i.Itemcode = d.ItemCode WHERE d.SalesCode = ? AND d.Yearcode = ? AND d.Companycode = ? "
                       "ORDER BY d.SalesDtlCode"),
        {salesCode, yearCode, company});
    while (lines.next()) {
        SaleLine l;
        l.itemCode = lines.value(0).toInt();
        l.itemName = textOf(lines.value(1));
        l.batch = textOf(lines.value(2));
        l.qty = lines.value(3).toLongLong();
        l.mrp = Money::fromStored(lines.value(4), QStringLiteral("Phtr_SalesDtl"));
        l.amount = Money::fromStored(lines.value(5), QStringLiteral("Phtr_SalesDtl"));
        l.vat = Money::fromStored(lines.value(6), QStringLiteral("Phtr_SalesDtl"));
        l.vatAmount = Money::fromStored(lines.value(7), QStringLiteral("Phtr_SalesDtl"));
        l.expiryDate = lines.value(8).toDate();
        l.stockCode = lines.value(9).toInt();
        l.location = QStringList{textOf(lines.value(10)), textOf(lines.value(11)), textOf(lines.value(12))}.join('/');
        s.lines.push_back(l);
    }
    return s;
}

}  // namespace tervian::pharma
