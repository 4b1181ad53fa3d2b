#include "programs/pharmacy/sales/SalesRecords.h"

#include "platform/db/Transaction.h"
#include "programs/ip/charges/StayAccount.h"
#include "programs/pharmacy/sales/DocumentRecords.h"
#include "programs/pharmacy/sales/HoldRecords.h"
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

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;

namespace {

const QString Header = QStringLiteral("Phtr_Sales");
const QString Lines = QStringLiteral("Phtr_SalesDtl");
const QString BillKey = QStringLiteral("SalesCode = ? AND Yearcode = ? AND Companycode = ?");

QString stored(const QString& text) { return masters::storedText(text); }

// A share in per cent of an amount, to the paisa (half away from zero), exactly.
Money shareOf(Money amount, Money rate) {
    const __int128 product = static_cast<__int128>(amount.paise()) * rate.paise();
    const __int128 magnitude = product < 0 ? -product : product;
    const __int128 rounded = (magnitude + 5000) / 10000;
    return Money::fromPaise(static_cast<std::int64_t>(product < 0 ? -rounded : rounded));
}

// The debit ledger of the bill: an "IP" bill goes to its stay's ledger, refused when the
// stay has none or its final bill is made; every other bill to cash. Called under the
// bills' lock and before the lines and the stock: the stay's row stays shared until the
// save ends, so its final bill cannot be made in between.
qint32 debitLedgerOf(const PharmaSale& sale) {
    if (!sale.isInPatient())
        return Ledger::Cash;
    ip::StayAccounts::refuseClosedStay(sale.ipNo.trimmed());
    const qint32 ledger = ip::StayAccounts::ledgerOf(sale.ipNo.trimmed());
    if (ledger <= 0)
        throw ip::AccountRefused(ip::StayAccounts::NoLedger.toStdString());
    return ledger;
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
void lockBatchesOf(const std::map<qint32, qint64>& sold, const std::vector<SaleLine>& lines) {
    std::set<qint32> batches;
    for (const auto& [stockCode, units] : sold)
        batches.insert(stockCode);
    for (const SaleLine& line : lines)
        batches.insert(line.stockCode);
    StockRecords::lockBatches(batches);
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

void insertLines(const PharmaSale& sale) {
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    const QString creator = documentCreator();
    qint32 code = Get_MaxNo(Lines, QStringLiteral("SalesDtlCode"), WholeTable);
    std::vector<QVariantList> rows;
    for (const SaleLine& line : sale.lines)
        rows.push_back({ctx.CompanyCode, sale.yearCode, code++, sale.salesCode, line.itemCode, stored(line.batch),
                        line.qty, line.mrp.toVariant(), line.amount.toVariant(), line.vat.toVariant(),
                        line.vatAmount.toVariant(), line.expiryDate, line.stockCode, creator});
    db.insertRows(QStringLiteral("INSERT INTO Phtr_SalesDtl (Companycode, Yearcode, SalesDtlCode, SalesCode, ItemCode, "
                                 "Batch, Qty, MRP, Amount, VAT, VATAmount, ExpiryDate, StockCode, Createdby, Createddt, "
                                 "Modifiedby, Modifieddt, Activeflag) VALUES "),
                  QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, CURRENT_TIMESTAMP, NULL, NULL, 1)"), rows);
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
        dbConn().exec(QStringLiteral("DELETE FROM tmp_stock WHERE System = ?"), {reservationNo});
}

QVariantList headerValues(const PharmaSale& s) {
    return {stored(s.patientType.trimmed()), s.patientCode, stored(s.patientName), stored(s.ipNo),
            stored(s.doctorName), stored(s.address), s.totalAmt.toVariant(), s.netAmt.toVariant(),
            s.dueAmt.toVariant(), s.disPrcnt.toVariant(), stored(s.disType.trimmed()),
            s.discountAmount.toVariant(), stored(s.salesType), s.amountReceived.toVariant(), s.patientTypeCode};
}

// Refuses a bill the form's checks refuse (a change is checked too) and clears what its
// patient type does not store.
void checkSale(PharmaSale& sale) {
    const QString why = saleRefusal(sale);
    if (!why.isEmpty())
        throw AppError(AppError::InvalidCall, why);
    const bool typed = sale.patientType.trimmed() == QLatin1String("IP") || sale.patientType.trimmed() == QLatin1String("OP");
    if (!typed) {
        sale.patientCode = 0;
        sale.ipNo.clear();
    }
    for (SaleLine& line : sale.lines)
        if (line.qty <= 0)
            throw AppError(AppError::InvalidCall, QStringLiteral(" Enter drugs"));
}

// Takes the bills' lock for a change of a stored bill and reads its voucher number;
// nothing when it is gone. An in-patient's bill whose stay has its final bill may not
// change (the stay's row is shared from here to the end of the save).
std::optional<qint32> lockStoredSale(db::Transaction& unit, qint32 salesCode, qint16 yearCode) {
    unit.lockTable(Header);
    QSqlQuery saved = dbConn().exec(QStringLiteral("SELECT Vchno, Patienttype, IPno FROM Phtr_Sales WHERE ") + BillKey,
                                    {salesCode, yearCode, loginContext().CompanyCode});
    if (!saved.next())
        return std::nullopt;
    if (textOf(saved.value(1)).trimmed() == QLatin1String("IP"))
        ip::StayAccounts::refuseClosedStay(textOf(saved.value(2)).trimmed());
    return saved.value(0).toInt();
}

}  // namespace

Money roundToUnit(Money amount) {
    const std::int64_t paise = amount.paise();
    std::int64_t units = paise / 100;
    const std::int64_t rest = paise % 100;
    if (rest > 50 || (rest == 50 && units % 2 != 0))
        ++units;
    else if (rest < -50 || (rest == -50 && units % 2 != 0))
        --units;
    return Money::fromPaise(units * 100);
}

Money vatOf(Money amount, Money rate) { return shareOf(amount, rate); }

std::optional<SaleAmounts> workOutAmounts(Money total, const QString& disType, Money entry, bool cash,
                                          std::optional<Money> tendered) {
    SaleAmounts a;
    a.total = total;
    const QString mode = disType.trimmed();
    if (mode == QLatin1String("%")) {
        if (entry <= Money() || entry >= Money::fromPaise(10000))
            return std::nullopt;
        a.discount = shareOf(total, entry);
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

QString saleRefusal(const PharmaSale& s) {
    if (s.lines.empty())
        return QStringLiteral(" Enter drugs");
    if (s.totalAmt.isZero())
        return QStringLiteral("Total amount should not be zero");
    const Money gap = (s.totalAmt - s.discountAmount) - (s.dueAmt + s.amountReceived);
    if (gap > Money::fromPaise(100) || gap < Money::fromPaise(-100))
        return QStringLiteral("Difference in tendered amt and total amt ");
    if (s.patientName.trimmed().isEmpty())
        return QStringLiteral("Patient name should not be empty ");
    if ((s.disPrcnt.isZero() && s.discountAmount > Money()) || (s.disPrcnt > Money() && s.discountAmount.isZero()))
        return QStringLiteral("Discount mismatch");
    return {};
}

QString saleNarration(qint32 salesCode) {
    return QStringLiteral("Sales Entry - Bill Number : ") + QString::number(salesCode);
}

std::vector<VoucherLine> saleVoucherLines(const PharmaSale& s) {
    std::vector<VoucherLine> lines{VoucherLine::debitTo(s.debitLedgerCode, s.amountReceived)};
    if (s.discountAmount > Money())
        lines.push_back(VoucherLine::debitTo(Ledger::Discount, s.discountAmount));
    lines.push_back(VoucherLine::creditTo(SalesLedger, s.discountAmount + s.amountReceived));
    return lines;
}

qint32 Save_NewSale(PharmaSale& sale, qint32 reservationNo) {
    checkSale(sale);
    db::Transaction unit(dbConn());
    const qint32 number = Get_MaxNo(Header, QStringLiteral("SalesCode"), 0);
    Save_Sale(sale, number, reservationNo);
    unit.commit();
    return number;
}

void Save_Sale(PharmaSale& sale, qint32 number, qint32 reservationNo) {
    checkSale(sale);
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    unit.lockTable(Header);
    sale.debitLedgerCode = debitLedgerOf(sale);
    sale.salesCode = number;
    sale.yearCode = ctx.YearCode;
    runtime::Voucher voucher = pharmaVoucher(QStringLiteral("Sales"), saleNarration(sale.salesCode), sale.amountReceived);
    voucher.lines = saleVoucherLines(sale);
    // The bill is numbered with its voucher at the end (Vchno 0 until then).
    sale.vchNo = 0;
    db.exec(QStringLiteral("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, PatientCode, "
                           "PatientName, IPno, DoctorName, Address, TotalAmt, NetAmt, DueAmt, DisPrcnt, DisType, "
                           "DicountAmount, SalesType, AmountReceived, PatientTypeCode, Billflag, Billdate, Createdby, "
                           "Createddt, ModifiiedBy, ModifiedDate, Active, DueReceived, Vchno) VALUES (?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, CURRENT_TIMESTAMP, ?, CURRENT_TIMESTAMP, NULL, NULL, "
                           "1, 0, ?)"),
            QVariantList{ctx.CompanyCode, ctx.YearCode, sale.salesCode} + headerValues(sale) +
                QVariantList{ctx.UserCode, sale.vchNo});
    unit.lockTable(Lines);
    lockBatchesOf({}, sale.lines);
    insertLines(sale);
    moveStock({}, sale.lines, reservationNo);
    sale.vchNo = Post_DocumentVoucher(voucher, {Header, QStringLiteral("Vchno"), BillKey,
                                                {sale.salesCode, sale.yearCode, ctx.CompanyCode}});
    unit.commit();
}

bool Update_Sale(PharmaSale& sale, qint32 reservationNo) {
    checkSale(sale);
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    const std::optional<qint32> stored = lockStoredSale(unit, sale.salesCode, sale.yearCode);
    if (!stored)
        return false;
    sale.vchNo = *stored;
    sale.debitLedgerCode = debitLedgerOf(sale);
    db.exec(QStringLiteral("UPDATE Phtr_Sales SET Patienttype = ?, PatientCode = ?, PatientName = ?, IPno = ?, "
                           "DoctorName = ?, Address = ?, TotalAmt = ?, NetAmt = ?, DueAmt = ?, DisPrcnt = ?, DisType = ?, "
                           "DicountAmount = ?, SalesType = ?, AmountReceived = ?, PatientTypeCode = ?, ModifiiedBy = ?, "
                           "ModifiedDate = CURRENT_TIMESTAMP WHERE SalesCode = ? AND Yearcode = ? AND Companycode = ?"),
            headerValues(sale) + QVariantList{ctx.UserCode, sale.salesCode, sale.yearCode, ctx.CompanyCode});
    unit.lockTable(Lines);
    const std::map<qint32, qint64> sold = storedUnits(sale.salesCode, sale.yearCode);
    lockBatchesOf(sold, sale.lines);
    db.exec(QStringLiteral("DELETE FROM Phtr_SalesDtl WHERE ") + BillKey, {sale.salesCode, sale.yearCode, ctx.CompanyCode});
    insertLines(sale);
    moveStock(sold, sale.lines, reservationNo);
    if (sale.vchNo > 0)
        Update_DocumentVoucher(ctx.CompanyCode, sale.yearCode, sale.vchNo, saleNarration(sale.salesCode),
                               sale.amountReceived, saleVoucherLines(sale));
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
    const std::optional<qint32> stored = lockStoredSale(unit, salesCode, yearCode);
    if (!stored)
        return false;
    const qint32 vchNo = *stored;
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
    s.totalAmt = Money::fromVariant(row.value(6));
    s.netAmt = Money::fromVariant(row.value(7));
    s.dueAmt = Money::fromVariant(row.value(8));
    s.disPrcnt = Money::fromVariant(row.value(9));
    s.disType = textOf(row.value(10));
    s.discountAmount = Money::fromVariant(row.value(11));
    s.salesType = textOf(row.value(12));
    s.amountReceived = Money::fromVariant(row.value(13));
    s.dueReceived = Money::fromVariant(row.value(14));
    s.vchNo = row.value(15).toInt();
    s.patientTypeCode = static_cast<qint16>(row.value(16).toInt());
    s.billDate = row.value(17).toDateTime();
    s.debitLedgerCode = s.isInPatient() ? ip::StayAccounts::ledgerOf(s.ipNo.trimmed()) : Ledger::Cash;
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
        l.mrp = Money::fromVariant(lines.value(4));
        l.amount = Money::fromVariant(lines.value(5));
        l.vat = Money::fromVariant(lines.value(6));
        l.vatAmount = Money::fromVariant(lines.value(7));
        l.expiryDate = lines.value(8).toDate();
        l.stockCode = lines.value(9).toInt();
        l.location = QStringList{textOf(lines.value(10)), textOf(lines.value(11)), textOf(lines.value(12))}.join('/');
        s.lines.push_back(l);
    }
    return s;
}

}  // namespace tervian::pharma
