#include "programs/op/billing/OPBillRecords.h"

#include "platform/db/Transaction.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Vouchers.h"

#include <QSqlQuery>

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

// A bill paid in cash (or on credit) posts its receipt to the cash ledger, whatever ledger
// its caller names; a card or cheque to the bank ledger the window took.
void settleReceiptLedger(OPBill& bill) {
    if (bill.payType != PayCard && bill.payType != PayChequeDD)
        bill.receiptLedger = Ledger::Cash;
}

void refuseUnless(const OPBill& bill) {
    const QString why = billRefusal(bill);
    if (!why.isEmpty())
        throw db::SaveRefused(why);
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
    settleReceiptLedger(bill);
    // A total beyond the range stays 0 here; billRefusal refuses the bill for it.
    bill.totalAmt = fnCalcTotal(savedLineAmounts(bill)).value_or(Money());
    const NetFigures figures = fnCalcNet(bill.totalAmt, bill.discountPercent, bill.discountAmount, bill.amountRecvd);
    bill.discountAmount = figures.discountAmount;
    bill.netAmount = figures.net;
}

QString billRefusal(const OPBill& bill) {
    int lineNo = 0;
    for (const OPBillLine& line : bill.lines) {
        if (line.chargesCode <= 0)
            continue;
        ++lineNo;
        if (line.lineAmount < Money())
            return QStringLiteral("Line %1: the amount must not be negative").arg(lineNo);
    }
    if (!fnCalcTotal(savedLineAmounts(bill)))
        return Money::totalTooLargeMessage();
    if (bill.discountPercent < Money() || bill.discountPercent > Money::fromPaise(10000))
        return QStringLiteral("Discount should be between 0 and 100");
    if (bill.discountAmount < Money() || bill.discountAmount > bill.totalAmt)
        return QStringLiteral("Discount Amount should not exceed Total Amount");
    if (bill.amountRecvd < Money())
        return QStringLiteral("Enter valid Amount Recvd");
    if (bill.amountRecvd > bill.netAmount)
        return QStringLiteral("Amount Recvd should not exceed Net Amount");
    return {};
}

QString receiptNarration(qint32 billNo) {
    return QStringLiteral("OP Collection Entry - Bill Number : ") + QString::number(billNo);
}

namespace {

// The new bill under the number its caller took with the numbering lock: the bill and its
// lines, then, as its last work, its receipt voucher, whose number the bill's row is given
// (read it after the commit). The figures are worked out from the lines.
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
    const qint32 number = Get_MaxNo(QStringLiteral("OP_Billing"), QStringLiteral("Billno"), 0);
    const PostedVoucher voucher = saveBill(bill, number);
    unit.commit();
    bill.vchNo = voucher.number();
    return number;
}

bool Update_OPBill(OPBill& bill) {
    settleFigures(bill);
    refuseUnless(bill);
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const LoginContext& ctx = loginContext();
    const QDate today = QDate::currentDate();
    // The bill's row is written first: a due collected on it at the same moment, or its
    // removal, then waits for this save or is waited for, and the dues read below are
    // those committed before. The saved row decides what stays: its date and voucher.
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

    // A line keeps its service code even if the service has left the master meanwhile.
    QSqlQuery lines = db.exec(
        QStringLiteral("SELECT l.Sno, l.Chargescode, l.Chargestype, l.Chargesamt, l.Nooftimes, l.LineAmount, "
                       "l.MinAmount, c.ChargesDesc FROM OP_Billingdtl l "
                       "LEFT JOIN Gen_Charges c ON c.Chargescode = l.Chargescode "
                       "WHERE l.Billno = ? AND l.Companycode = ? AND l.Yearcode = ? ORDER BY l.Sno"),
        {billNo, ctx.CompanyCode, ctx.YearCode});
    while (lines.next()) {
        OPBillLine line;
        line.chargesCode = lines.value(QStringLiteral("Chargescode")).toInt();
        line.chargesType = textOf(lines.value(QStringLiteral("Chargestype")));
        line.chargesAmt = Money::fromVariant(lines.value(QStringLiteral("Chargesamt")));
        line.noOfTimes = Money::fromVariant(lines.value(QStringLiteral("Nooftimes")));
        line.lineAmount = Money::fromVariant(lines.value(QStringLiteral("LineAmount")));
        line.minAmount = Money::fromVariant(lines.value(QStringLiteral("MinAmount")));
        line.chargesDesc = textOf(lines.value(QStringLiteral("ChargesDesc")));
        bill.lines.push_back(line);
    }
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
