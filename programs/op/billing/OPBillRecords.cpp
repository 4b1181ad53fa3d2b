#include "programs/op/billing/OPBillRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"
#include "runtime/Vouchers.h"
#include "shared/billing/BillAmounts.h"
#include "shared/masters/AmountText.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <set>

namespace tervian::op {

using namespace tervian::runtime;
using db::Money;

namespace {

QString textOf(const QVariant& value) { return value.isNull() ? QString() : value.toString(); }

// A percentage discount of an out-patient bill is whole rupees, a half to the even rupee,
// as the counter collects it in notes.
constexpr Money::Rounding DiscountRounding{Money::Half::ToEven, 100};

// The voucher lines of a bill's receipt: the amount received to the cash (or bank)
// ledger, the discount to ledger 11, both together to the out-patient income.
std::vector<VoucherLine> receiptLines(const OPBill& bill) {
    const Money received = bill.amountRecvd;
    const Money discount = bill.totalAmt - bill.netAmount;
    std::vector<VoucherLine> lines{VoucherLine::debitTo(bill.receiptLedger, received)};
    if (discount > Money())
        lines.push_back(VoucherLine::debitTo(Ledger::Discount, discount));
    lines.push_back(VoucherLine::creditTo(Ledger::OPBillIncome, received + (discount > Money() ? discount : Money())));
    return lines;
}

Money receiptAmount(const OPBill& bill) {
    const Money discount = bill.totalAmt - bill.netAmount;
    return bill.amountRecvd + (discount > Money() ? discount : Money());
}

// The ledger of the bill's receipt, inside the saving transaction: a card or cheque
// payment goes to the bank ledger, held to the commit, or to cash when there is none (the
// window has told the user so); cash and credit go to cash, whatever ledger the caller
// names.
void takeReceiptLedger(db::Transaction& unit, OPBill& bill) {
    const bool bank = bill.payType == PayCard || bill.payType == PayChequeDD;
    bill.receiptLedger = bank ? Hold_BankLedger(unit).value_or(Ledger::Cash) : Ledger::Cash;
}

void refuseUnless(const OPBill& bill) {
    const BillCheck check = checkBill(bill);
    if (!check.message.isEmpty())
        throw db::SaveRefused(check.message, check.field);
}

// A service of the charges master as the window reads it when it is picked: its type in
// capitals, and for a "RANGE" service the range's ends as minimum and rate.
struct ServiceFacts {
    QString desc;
    QString type;
    Money minimum;
    Money rate;
    bool inPatientOnly = false;  // not offered to an out-patient bill
};

const QString Fixed = QStringLiteral("FIXED");
const QString Hourly = QStringLiteral("HOURLY");
const QString Range = QStringLiteral("RANGE");

std::set<qint32> servicesOf(const OPBill& bill) {
    std::set<qint32> codes;
    for (const OPBillLine& line : bill.lines)
        codes.insert(line.chargesCode);
    codes.erase(codes.begin(), codes.upper_bound(0));  // rows without a pick are no lines
    return codes;
}

// The read of the services' rows of the charges master that shares them until the save
// ends, one statement of the caller's batch: the master's change of a service billed now
// waits for the bill. Nothing for a bill without lines.
std::vector<db::Database::Statement> serviceReads(const db::Transaction& unit, const std::set<qint32>& codes) {
    if (codes.empty())
        return {};
    const QVariantList values(codes.begin(), codes.end());
    QString marks = QStringLiteral("?");
    marks += QStringLiteral(", ?").repeated(values.size() - 1);
    return {{QStringLiteral("SELECT Chargescode, ChargesDesc, Chargestype, Chargesamount, MinRange, MaxRange, "
                            "Chargesnature FROM Gen_Charges WHERE Chargescode IN (%1) ORDER BY Chargescode")
                     .arg(marks)
                 + unit.rowLockClauseFor(QStringLiteral("Gen_Charges"), db::Transaction::RowLock::Share),
             values}};
}

std::map<qint32, ServiceFacts> servicesFrom(QSqlQuery& rows) {
    std::map<qint32, ServiceFacts> services;
    while (rows.next()) {
        ServiceFacts& s = services[rows.value(0).toInt()];
        s.desc = textOf(rows.value(1)).trimmed();
        s.type = textOf(rows.value(2)).trimmed().toUpper();
        const bool range = s.type == Range;
        s.minimum = range ? Money::fromStored(rows.value(4), QStringLiteral("Gen_Charges.MinRange")) : Money();
        s.rate = range ? Money::fromStored(rows.value(5), QStringLiteral("Gen_Charges.MaxRange"))
                       : Money::fromStored(rows.value(3), QStringLiteral("Gen_Charges.Chargesamount"));
        s.inPatientOnly = textOf(rows.value(6)) == QLatin1String("IP");
    }
    rows.finish();
    return services;
}

// A line as the bill stored it, which a change may keep though its service was repriced.
bool storedAsIs(const OPBillLine& line, const std::vector<OPBillLine>& storedLines) {
    return std::any_of(storedLines.begin(), storedLines.end(), [&](const OPBillLine& s) {
        return s.chargesCode == line.chargesCode && s.chargesType == line.chargesType && s.chargesAmt == line.chargesAmt &&
               s.minAmount == line.minAmount && s.noOfTimes == line.noOfTimes && s.lineAmount == line.lineAmount;
    });
}

// The lines' type, rate and minimum as the master holds them: a service gone, or one
// that is no longer what the line shows, refuses the bill; the amount of a "FIXED" or
// "HOURLY" line is its rate times its count, as the window rounds it, and a "RANGE"
// line's typed amount must lie within the range. A line kept as stored stays as it is.
void priceLines(OPBill& bill, const std::map<qint32, ServiceFacts>& services,
                const std::vector<OPBillLine>& storedLines = {}) {
    for (OPBillLine& line : bill.lines) {
        if (line.chargesCode <= 0)
            continue;
        const QString shown = line.chargesDesc.trimmed().isEmpty() ? QString::number(line.chargesCode)
                                                                   : line.chargesDesc.trimmed();
        const auto found = services.find(line.chargesCode);
        if (found == services.end())
            throw db::SaveRefused(serviceRemovedRefusal(shown), OPBillFields::Lines);
        const ServiceFacts& s = found->second;
        if (s.inPatientOnly)
            throw db::SaveRefused(inPatientServiceRefusal(s.desc), OPBillFields::Lines);
        line.chargesDesc = s.desc;
        if (storedAsIs(line, storedLines))
            continue;
        if (line.chargesType.trimmed().toUpper() != s.type || line.chargesAmt != s.rate || line.minAmount != s.minimum)
            throw db::SaveRefused(serviceChangedRefusal(s.desc.isEmpty() ? shown : s.desc), OPBillFields::Lines);
        line.chargesType = s.type;
        if (s.type == Fixed || s.type == Hourly) {
            const std::optional<Money> amount = s.rate.timesQuantity(line.noOfTimes);
            if (!amount)
                throw db::SaveRefused(Money::totalTooLargeMessage(), OPBillFields::Lines);
            line.lineAmount = *amount;
        } else if (s.type == Range && (line.lineAmount < s.minimum || line.lineAmount > s.rate)) {
            throw db::SaveRefused(outOfRangeMessage(s.minimum, s.rate), OPBillFields::Lines);
        }
    }
}

// The read of a bill's lines in line order, with their services' names.
db::Database::Statement linesRead(qint32 billNo) {
    const LoginContext& ctx = loginContext();
    return {QStringLiteral("SELECT l.Chargescode, l.Chargestype, l.Chargesamt, l.Nooftimes, l.LineAmount, "
                           "l.MinAmount, c.ChargesDesc FROM OP_Billingdtl l "
                           "LEFT JOIN Gen_Charges c ON c.Chargescode = l.Chargescode "
                           "WHERE l.Billno = ? AND l.Companycode = ? AND l.Yearcode = ? ORDER BY l.Sno"),
            {billNo, ctx.CompanyCode, ctx.YearCode}};
}

std::vector<OPBillLine> linesFrom(QSqlQuery& lines) {
    std::vector<OPBillLine> read;
    while (lines.next()) {
        OPBillLine line;
        line.chargesCode = lines.value(0).toInt();
        line.chargesType = textOf(lines.value(1));
        line.chargesAmt = Money::fromVariant(lines.value(2));
        line.noOfTimes = Money::fromVariant(lines.value(3));
        line.lineAmount = Money::fromVariant(lines.value(4));
        line.minAmount = Money::fromVariant(lines.value(5));
        line.chargesDesc = textOf(lines.value(6));
        read.push_back(line);
    }
    lines.finish();
    return read;
}

// The bill's lines as statements of a batch.
void addLines(std::vector<db::Database::Statement>& batch, const OPBill& bill) {
    const LoginContext& ctx = loginContext();
    std::vector<QVariantList> rows;
    qint16 sno = 0;
    for (const OPBillLine& line : bill.lines) {
        if (line.chargesCode <= 0)
            continue;
        rows.push_back({ctx.CompanyCode, ctx.YearCode, bill.billNo, bill.billDate, ++sno, line.chargesCode,
                        line.chargesType, line.chargesAmt.toVariant(), line.noOfTimes.toVariant(),
                        line.lineAmount.toVariant(), line.minAmount.toVariant()});
    }
    db::Database::addRows(batch,
                          QStringLiteral("INSERT INTO OP_Billingdtl (Companycode, Yearcode, Billno, Billdate, Sno, "
                                         "Chargescode, Chargestype, Chargesamt, Nooftimes, LineAmount, MinAmount) "
                                         "VALUES "),
                          QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), rows);
}

void insertLines(const OPBill& bill) {
    std::vector<db::Database::Statement> batch;
    addLines(batch, bill);
    dbConn().execTogether(batch);
}

}  // namespace

std::optional<Money> fnCalcTotal(const std::vector<Money>& lineAmounts) { return Money::sum(lineAmounts); }

namespace {

std::vector<Money> savedLineAmounts(const OPBill& bill) {
    std::vector<Money> amounts;
    for (const OPBillLine& line : bill.lines)
        if (line.chargesCode > 0)
            amounts.push_back(line.lineAmount);
    return amounts;
}

}  // namespace

NetFigures fnCalcNet(Money total, Money percent, Money typedDiscount, Money received) {
    NetFigures figures;
    if (percent > Money()) {
        // percent in hundredths of a per cent; a share beyond the range is above the total.
        figures.discountAmount = total.scaled(percent.paise(), 10000, DiscountRounding).value_or(Money::beyondRange());
        // Rounding never takes a share up to 100 % above the total (100 % of 11.50 is
        // 11.50, not 12); a larger percentage is refused by the checks.
        if (percent <= Money::fromPaise(10000) && figures.discountAmount > total)
            figures.discountAmount = total;
    } else {
        figures.discountAmount = typedDiscount;
    }
    figures.net = total - figures.discountAmount;
    figures.due = figures.net - received;
    return figures;
}

void settleFigures(OPBill& bill) {
    // A total beyond the range stays 0 here; billRefusal refuses the bill for it.
    bill.totalAmt = fnCalcTotal(savedLineAmounts(bill)).value_or(Money());
    const NetFigures figures = fnCalcNet(bill.totalAmt, bill.discountPercent, bill.discountAmount, bill.amountRecvd);
    bill.discountAmount = figures.discountAmount;
    bill.netAmount = figures.net;
}

BillCheck checkBill(const OPBill& bill) {
    int lineNo = 0;
    for (const OPBillLine& line : bill.lines) {
        if (line.chargesCode <= 0)
            continue;
        ++lineNo;
        if (QString why = billing::serviceLineRefusal(lineNo, line.chargesType, line.noOfTimes, line.lineAmount);
            !why.isEmpty())
            return {why, OPBillFields::Lines};
    }
    if (!fnCalcTotal(savedLineAmounts(bill)))
        return {Money::totalTooLargeMessage(), OPBillFields::Lines};
    if (bill.discountPercent < Money() || bill.discountPercent > Money::fromPaise(10000))
        return {QStringLiteral("Discount should be between 0 and 100"), OPBillFields::Discount};
    if (QString why = db::BoxAmounts.refusal(bill.discountAmount, QStringLiteral("Discount Amount")); !why.isEmpty())
        return {why, OPBillFields::DiscountAmount};
    if (bill.discountAmount > bill.totalAmt)
        return {QStringLiteral("Discount Amount should not exceed Total Amount"), OPBillFields::DiscountAmount};
    if (bill.amountRecvd < Money())
        return {QStringLiteral("Enter valid Amount Recvd"), OPBillFields::Received};
    if (bill.amountRecvd > bill.netAmount)
        return {QStringLiteral("Amount Recvd should not exceed Net Amount"), OPBillFields::Received};
    return {};
}

QString billRefusal(const OPBill& bill) { return checkBill(bill).message; }

QString serviceChangedRefusal(const QString& service) {
    return QStringLiteral("%1 changed meanwhile: pick it again").arg(service);
}

QString serviceRemovedRefusal(const QString& service) {
    return QStringLiteral("The service %1 was removed from the charges master meanwhile: take it off the bill")
        .arg(service);
}

QString inPatientServiceRefusal(const QString& service) {
    return QStringLiteral("The service %1 is billed to in-patients only: take it off the bill").arg(service);
}

QString outOfRangeMessage(Money low, Money high) {
    return QStringLiteral("Amount entered is not within the range. The Range is between ") + masters::plainAmountText(low) +
           QStringLiteral("to") + masters::plainAmountText(high);
}

QString receiptNarration(qint32 billNo) {
    return QStringLiteral("OP Collection Entry - Bill Number : ") + QString::number(billNo);
}

namespace {

// The new bill under the number its caller took with the numbering lock, its lines priced
// from the master: the bill and its lines, then, as its last work, its receipt voucher,
// whose number the bill's row is given (read it after the commit). The figures are worked
// out from the lines.
PostedVoucher saveBill(OPBill& bill, qint32 billNo) {
    settleFigures(bill);
    refuseUnless(bill);
    const LoginContext& ctx = loginContext();
    bill.billNo = billNo;
    if (!bill.billDate.isValid())
        bill.billDate = QDate::currentDate();
    bill.dueRecvd = Money();
    bill.vchNo = 0;
    const QDate today = QDate::currentDate();
    // The bill's row and lines go with the voucher table's lock and the read of the
    // voucher's number, the voucher with the number in the bill's row after them: under
    // the bill's numbering lock, two round trips for the whole bill.
    std::vector<db::Database::Statement> rows{
        {QStringLiteral("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, Patientcode, "
                        "Doctorcode, TotalAmt, Discount, DiscountAmount, NetAmount, AmountRecvd, DueRecvd, "
                        "PayType, Cheque_Cardno, OtherDetails, Remarks, Activeflag, Shift, Shiftdate, Vchno, "
                        "Createdby, Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 1, ?, "
                        "?, ?, ?, ?)"),
         {ctx.CompanyCode, ctx.YearCode, billNo, bill.billDate, bill.patientCode, bill.doctorCode,
          bill.totalAmt.toVariant(), bill.discountPercent.toVariant(), bill.discountAmount.toVariant(),
          bill.netAmount.toVariant(), bill.amountRecvd.toVariant(), bill.payType, bill.chequeCardNo,
          bill.otherDetails, bill.remarks, ctx.ShiftCode, shiftDate(), bill.vchNo, ctx.UserCode, today}}};
    addLines(rows, bill);
    return Post_DocumentVoucher({ctx.CompanyCode, ctx.YearCode, QStringLiteral("Receipt"), receiptNarration(billNo),
                                 receiptAmount(bill), receiptLines(bill)},
                                {QStringLiteral("OP_Billing"), QStringLiteral("Vchno"),
                                 QStringLiteral("Billno = ? AND CompanyCode = ? AND Yearcode = ?"),
                                 {billNo, ctx.CompanyCode, ctx.YearCode}},
                                std::move(rows));
}

}  // namespace


qint32 Save_NewOPBill(OPBill& bill) {
    db::Transaction unit(dbConn());
    // The visit's doctor is held to the commit: one removed at another counter is refused
    // rather than stored as a code no doctor has. A change keeps the stored doctor (its
    // update does not write it), so only a new bill asks. Its row and the lines' services
    // are taken and read under their locks in the round trip of the number (a master's
    // row is written rarely, and no saver holding one waits for the bills' table).
    // A card or cheque payment's bank ledger is held before the number is (a trip of
    // those payments alone, outside the numbering lock).
    takeReceiptLedger(unit, bill);
    std::vector<db::Database::Statement> reads;
    const bool doctor = bill.doctorCode > 0;
    if (doctor)
        reads.push_back(unit.rowLock(QStringLiteral("Gen_Doctor"), QStringLiteral("Doctorcode = ?"), {bill.doctorCode},
                                     db::Transaction::RowLock::Share));
    const std::vector<db::Database::Statement> services = serviceReads(unit, servicesOf(bill));
    reads.insert(reads.end(), services.begin(), services.end());
    std::vector<QSqlQuery> read;
    const qint32 number = Get_MaxNo({}, QStringLiteral("OP_Billing"), QStringLiteral("Billno"), 0, reads, read);
    if (doctor && !read.front().next())
        throw db::SaveRefused(removedMasterText(QStringLiteral("Gen_Doctor"), bill.doctorName), OPBillFields::Doctor);
    std::map<qint32, ServiceFacts> facts;
    if (!services.empty())
        facts = servicesFrom(read.back());
    priceLines(bill, facts);
    const PostedVoucher voucher = saveBill(bill, number);
    unit.commit();
    bill.vchNo = voucher.number();
    return number;
}

bool Update_OPBill(OPBill& bill) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const LoginContext& ctx = loginContext();
    const QDate today = QDate::currentDate();
    // The bill's row is taken first: a due collected on it at the same moment, or its
    // removal, then waits for this save or is waited for, and the dues read below are
    // those committed before. Its lines as stored and the services of the lines now are
    // read under the locks, in the same round trip.
    std::vector<db::Database::Statement> reads{
        unit.rowLock(QStringLiteral("OP_Billing"), QStringLiteral("Billno = ? AND CompanyCode = ? AND Yearcode = ?"),
                     {bill.billNo, ctx.CompanyCode, ctx.YearCode}, db::Transaction::RowLock::Update),
        linesRead(bill.billNo)};
    const std::vector<db::Database::Statement> services = serviceReads(unit, servicesOf(bill));
    reads.insert(reads.end(), services.begin(), services.end());
    std::vector<QSqlQuery> read = db.execTogether(reads);
    if (!read[0].next()) {
        unit.commit();  // nothing was written: the caller's transaction stays good
        return false;
    }
    const std::vector<OPBillLine> storedLines = linesFrom(read[1]);
    priceLines(bill, services.empty() ? std::map<qint32, ServiceFacts>{} : servicesFrom(read.back()), storedLines);
    takeReceiptLedger(unit, bill);
    settleFigures(bill);
    refuseUnless(bill);
    // The saved row decides what stays: its date and voucher.
    QSqlQuery saved = db.exec(
        QStringLiteral("UPDATE OP_Billing SET TotalAmt = ?, Discount = ?, NetAmount = ?, AmountRecvd = ?, "
                       "PayType = ?, Cheque_Cardno = ?, OtherDetails = ?, Remarks = ?, DiscountAmount = ?, "
                       "Modifiedby = ?, Modifieddt = ? WHERE Billno = ? AND CompanyCode = ? AND Yearcode = ? "
                       "RETURNING Billdate, Vchno"),
        {bill.totalAmt.toVariant(), bill.discountPercent.toVariant(), bill.netAmount.toVariant(),
         bill.amountRecvd.toVariant(), bill.payType, bill.chequeCardNo, bill.otherDetails, bill.remarks,
         bill.discountAmount.toVariant(), ctx.UserCode, today, bill.billNo, ctx.CompanyCode, ctx.YearCode});
    if (!saved.next())
        return false;
    bill.billDate = saved.value(0).toDate();
    bill.vchNo = saved.value(1).toInt();
    if (OPBill_HasDues(bill.billNo, bill.billDate, false))
        throw BillHasDues(QStringLiteral("Dues were collected on this bill: it cannot be changed."));
    db.exec(QStringLiteral("DELETE FROM OP_Billingdtl WHERE Billno = ? AND Companycode = ? AND Yearcode = ?"),
            {bill.billNo, ctx.CompanyCode, ctx.YearCode});
    insertLines(bill);
    if (bill.vchNo > 0) {
        lockVoucherTable();
        db.exec(QStringLiteral("UPDATE Acc_Voucher SET Narration = ?, Amount = ?, Modifiedby = ?, Modifieddt = ? "
                               "WHERE VchNo = ? AND CompanyCode = ? AND Yearcode = ?"),
                {receiptNarration(bill.billNo), receiptAmount(bill).toVariant(), ctx.UserCode, today, bill.vchNo,
                 ctx.CompanyCode, ctx.YearCode});
        Repost_VoucherLines(bill.vchNo, receiptLines(bill));
    }
    unit.commit();
    return true;
}

QString billWithDuesRefusal() {
    return QStringLiteral("Cannot Remove This Bill. Because it contains one or more of your Entries!");
}

bool Delete_OPBill(qint32 billNo) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const LoginContext& ctx = loginContext();
    const QString ofBill = QStringLiteral("Billno = ? AND CompanyCode = ? AND Yearcode = ?");
    const QVariantList key{billNo, ctx.CompanyCode, ctx.YearCode};
    // The bill's row is taken before anything is read from it: a second counter removing
    // it at the same moment then finds nothing, rather than a voucher number another
    // document may hold by now, and a due collected meanwhile is seen.
    unit.lockRows(QStringLiteral("OP_Billing"), ofBill, key, db::Transaction::RowLock::Update);
    QSqlQuery saved = db.exec(QStringLiteral("SELECT Billdate, Vchno FROM OP_Billing WHERE ") + ofBill, key);
    if (!saved.next()) {
        unit.commit();  // nothing was written: the caller's transaction stays good
        return false;
    }
    if (OPBill_HasDues(billNo, saved.value(0).toDate(), true))
        throw BillHasDues(billWithDuesRefusal());
    const qint32 vchNo = saved.value(1).toInt();
    db.exec(QStringLiteral("DELETE FROM OP_Billingdtl WHERE Billno = ? AND Companycode = ? AND Yearcode = ?"), key);
    db.exec(QStringLiteral("DELETE FROM OP_Billing WHERE ") + ofBill, key);
    if (vchNo > 0) {
        lockVoucherTable();
        db.exec(QStringLiteral("DELETE FROM Acc_Voucherdtl WHERE Vchno = ? AND Companycode = ? AND Yearcode = ?"),
                {vchNo, ctx.CompanyCode, ctx.YearCode});
        db.exec(QStringLiteral("DELETE FROM Acc_Voucher WHERE VchNo = ? AND CompanyCode = ? AND Yearcode = ?"),
                {vchNo, ctx.CompanyCode, ctx.YearCode});
    }
    unit.commit();
    return true;
}

std::optional<OPBill> Load_OPBill(qint32 billNo) {
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    QSqlQuery row = db.exec(
        QStringLiteral("SELECT b.Billno, b.Billdate, b.TotalAmt, b.Discounttype, b.Discount, b.DiscountAmount, "
                       "b.NetAmount, b.AmountRecvd, b.PayType, b.Cheque_Cardno, b.OtherDetails, b.Remarks, b.Vchno, "
                       "b.DueRecvd, b.Patientcode, p.Patientname, p.Age, p.Gender, b.Doctorcode, d.Doctorname "
                       "FROM OP_Billing b LEFT JOIN Gen_Patient p ON p.Patientcode = b.Patientcode "
                       "LEFT JOIN Gen_Doctor d ON d.Doctorcode = b.Doctorcode "
                       "WHERE b.Billno = ? AND b.CompanyCode = ? AND b.Yearcode = ?"),
        {billNo, ctx.CompanyCode, ctx.YearCode});
    if (!row.next())
        return std::nullopt;
    OPBill bill;
    bill.billNo = row.value(QStringLiteral("Billno")).toInt();
    bill.billDate = row.value(QStringLiteral("Billdate")).toDate();
    bill.totalAmt = Money::fromVariant(row.value(QStringLiteral("TotalAmt")));
    if (!row.value(QStringLiteral("Discounttype")).isNull())
        bill.discountType = qint16(row.value(QStringLiteral("Discounttype")).toInt());
    bill.discountPercent = Money::fromVariant(row.value(QStringLiteral("Discount")));
    bill.discountAmount = Money::fromVariant(row.value(QStringLiteral("DiscountAmount")));
    bill.netAmount = Money::fromVariant(row.value(QStringLiteral("NetAmount")));
    bill.amountRecvd = Money::fromVariant(row.value(QStringLiteral("AmountRecvd")));
    bill.payType = qint16(row.value(QStringLiteral("PayType")).toInt());
    bill.chequeCardNo = textOf(row.value(QStringLiteral("Cheque_Cardno")));
    bill.otherDetails = textOf(row.value(QStringLiteral("OtherDetails")));
    bill.remarks = textOf(row.value(QStringLiteral("Remarks")));
    bill.vchNo = row.value(QStringLiteral("Vchno")).toInt();
    bill.dueRecvd = Money::fromVariant(row.value(QStringLiteral("DueRecvd")));
    bill.patientCode = row.value(QStringLiteral("Patientcode")).toInt();
    bill.patientName = textOf(row.value(QStringLiteral("Patientname")));
    bill.age = textOf(row.value(QStringLiteral("Age")));
    bill.gender = textOf(row.value(QStringLiteral("Gender")));
    bill.doctorCode = row.value(QStringLiteral("Doctorcode")).toInt();
    bill.doctorName = textOf(row.value(QStringLiteral("Doctorname")));

    const db::Database::Statement read = linesRead(billNo);
    QSqlQuery lines = db.exec(read.sql, read.values);
    bill.lines = linesFrom(lines);
    return bill;
}

bool OPBill_HasDues(qint32 billNo, const QDate& billDate, bool activeOnly) {
    QString sql = QStringLiteral("SELECT Entryno FROM OP_BillDueColl WHERE Billno = ? AND Billdate = ? AND "
                                 "Companycode = ?");
    if (activeOnly)
        sql += QStringLiteral(" AND ActiveFlag = 1");
    return Record_Exists(sql, {billNo, billDate, loginContext().CompanyCode});
}

}  // namespace tervian::op
