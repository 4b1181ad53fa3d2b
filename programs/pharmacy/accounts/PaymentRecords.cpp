#include "programs/pharmacy/accounts/PaymentRecords.h"

#include "platform/db/Transaction.h"
#include "programs/pharmacy/purchases/PurchaseRecords.h"
#include "programs/pharmacy/documents/DocumentRecords.h"
#include "programs/pharmacy/shell/PharmaRoutines.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"
#include "shared/masters/EntryFields.h"

#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <tuple>
#include <utility>

namespace tervian::pharma {

using namespace tervian::runtime;
using db::Money;

namespace {

const QString Header = QStringLiteral("Phtr_Paymentmaster");
const QString Lines = QStringLiteral("Phtr_PaymentDetail");

QString stored(const QString& text) { return masters::storedText(text); }

// The figures of the bills of a derived table b (Billno, Kind, Yearcode, ...): what the
// active payments other than one paid on each, and what its active returns took back.
// Binds the company, the year and number of the payment left out, and the company again.
const QString SettledColumns = QStringLiteral(
    "COALESCE((SELECT SUM(d.Amountpaid) FROM Phtr_PaymentDetail d JOIN Phtr_Paymentmaster m ON "
    "m.Companycode = d.Companycode AND m.Yearcode = d.Yearcode AND m.Paymentno = d.Paymentno "
    "WHERE d.Companycode = ? AND d.Purchaseno = b.Billno AND d.RefPurchaseYearCode = b.Yearcode "
    "AND (CASE WHEN d.Ptype = 'PO' THEN 'PO' ELSE 'Direct' END) = b.Kind AND m.Activeflag = 1 "
    "AND NOT (m.Yearcode = ? AND m.Paymentno = ?)), 0) AS Paid, "
    "COALESCE((SELECT SUM(COALESCE(r.Settledvalue, r.Returnvalue)) FROM Phtr_PurchaseReturnMaster r "
    "WHERE r.Companycode = ? "
    "AND r.Purchaseno = b.Billno AND r.RefPurchaseYearCode = b.Yearcode AND r.Activeflag = 1 "
    "AND ((b.Kind = 'PO' AND r.Ptype = 'PO') OR (b.Kind = 'Direct' AND r.Ptype IN ('Direct', '')))), 0) AS Returned");

QVariantList settledValues(qint32 exceptPaymentNo) {
    const LoginContext& ctx = loginContext();
    return {ctx.CompanyCode, ctx.YearCode, exceptPaymentNo, ctx.CompanyCode};
}

// Reads rows of Billno, Kind, Invoiceno, Invoicedt, Netamount, Yearcode, Paid, Returned
// and, when given, the amount paid now.
std::vector<PaymentBill> readBills(QSqlQuery& rows, bool withAmount) {
    std::vector<PaymentBill> bills;
    while (rows.next()) {
        PaymentBill b;
        b.billNo = rows.value(0).toInt();
        b.kind = billKindOf(textOf(rows.value(1)));
        b.invoiceNo = textOf(rows.value(2));
        b.invoiceDate = rows.value(3).toDate();
        b.netAmount = storedAmount(rows.value(4));
        b.yearCode = static_cast<qint16>(rows.value(5).toInt());
        b.paid = storedAmount(rows.value(6));
        b.returned = storedAmount(rows.value(7));
        if (withAmount)
            b.amount = storedAmount(rows.value(8));
        bills.push_back(b);
    }
    return bills;
}

// Every active credit bill of the supplier in the login's company, of every year, with
// what settled it, newest invoice first (the bill's kind, year and number last, so the
// order is the same every time).
std::vector<PaymentBill> supplierBills(qint32 supplierCode, qint32 exceptPaymentNo) {
    const qint16 company = loginContext().CompanyCode;
    QSqlQuery rows = dbConn().exec(
        QStringLiteral("SELECT b.Billno, b.Kind, b.Invoiceno, b.Invoicedt, b.Netamount, b.Yearcode, ") +
            SettledColumns +
            QStringLiteral(" FROM (SELECT Purchaseno AS Billno, 'Direct' AS Kind, Invoiceno, Invoicedt, Netamount, "
                           "Yearcode FROM Phtr_PurchaseMaster WHERE Companycode = ? AND Suppliercode = ? AND "
                           "Paystatus = 1 AND Activeflag = 1 "
                           "UNION ALL SELECT POPurchaseno, 'PO', Invoiceno, Invoicedt, Netamount, Yearcode FROM "
                           "Phtr_POPurchaseMaster WHERE Companycode = ? AND Suppliercode = ? AND Paystatus = 1 AND "
                           "Activeflag = 1) b "
                           "ORDER BY b.Invoicedt DESC, b.Kind, b.Yearcode DESC, b.Billno DESC"),
        settledValues(exceptPaymentNo) + QVariantList{company, supplierCode, company, supplierCode});
    return readBills(rows, false);
}

// The ledger of the supplier; refused when the supplier is not there or has no ledger. Its
// row is held to the commit, as the bank's is, so a removal at another counter waits for
// the payment or goes first and refuses it here.
qint32 supplierLedgerOf(db::Transaction& unit, qint32 supplierCode) {
    unit.lockRows(QStringLiteral("Phma_Supplier"), QStringLiteral("Suppliercode = ?"), {supplierCode},
                  db::Transaction::RowLock::Share);
    QSqlQuery supplier =
        dbConn().exec(QStringLiteral("SELECT Ledgercode FROM Phma_Supplier WHERE Suppliercode = ?"), {supplierCode});
    if (!supplier.next())
        throw db::SaveRefused("Invalid supplier");
    const qint32 ledger = supplier.value(0).toInt();
    if (ledger <= 0)
        throw db::SaveRefused("The supplier has no ledger account, Please check");
    return ledger;
}

// The ledger the payment is paid from: cash, or the bank's own, or for a bank without
// one the accounts' bank ledger (runtime::Find_BankLedger), else cash, as the window
// told before the save; never a ledger the caller names. The bank's row is held to the
// commit, so a removal
// of the bank at another counter waits for the payment and then sees it (and is refused),
// or goes first and the payment is refused here.
qint32 creditLedgerOf(db::Transaction& unit, const SupplierPayment& p) {
    if (!p.isCheque())
        return Ledger::Cash;
    if (p.bankCode > 0)
        unit.lockRows(QStringLiteral("Phma_Bank"), QStringLiteral("Bankcode = ?"), {p.bankCode},
                      db::Transaction::RowLock::Share);
    QSqlQuery bank =
        dbConn().exec(QStringLiteral("SELECT Ledgercode FROM Phma_Bank WHERE Bankcode = ?"), {p.bankCode});
    if (p.bankCode <= 0 || !bank.next())
        throw db::SaveRefused("Invalid bank details");
    const qint32 own = bank.value(0).toInt();
    bank.finish();
    const qint32 ledger = own > 0 ? own : Find_BankLedger().value_or(Ledger::Cash);
    // The ledger the voucher credits is held until the commit as well: one removed at
    // another counter meanwhile is refused in words, not posted to.
    if (ledger != Ledger::Cash)
        requireMasterRow(unit, QStringLiteral("Acc_Ledger"), QStringLiteral("Ledgercode"), ledger);
    return ledger;
}

// Takes the rows of the bills the payment pays, lowest first: a change or removal of a
// bill, or a return against it, holds its table and is waited for, and they in turn wait
// for the payment, so the bill's figures, payments and returns read next are final.
void lockBills(db::Transaction& unit, const SupplierPayment& p) {
    std::vector<const PaymentBill*> paid;
    for (const PaymentBill& line : p.lines)
        if (!line.amount.isZero())
            paid.push_back(&line);
    std::sort(paid.begin(), paid.end(), [](const PaymentBill* a, const PaymentBill* b) {
        return std::tuple(a->kind, a->yearCode, a->billNo) < std::tuple(b->kind, b->yearCode, b->billNo);
    });
    const qint16 company = loginContext().CompanyCode;
    // A bill removed at another counter meanwhile is told as removed.
    for (const PaymentBill* bill : paid) {
        const bool order = bill->kind == OrderBill;
        const QString table = order ? QStringLiteral("Phtr_POPurchaseMaster") : QStringLiteral("Phtr_PurchaseMaster");
        const QString key = order ? QStringLiteral("Companycode = ? AND Yearcode = ? AND POPurchaseno = ?")
                                  : QStringLiteral("Companycode = ? AND Yearcode = ? AND Purchaseno = ?");
        if (!unit.lockRows(table, key, {company, bill->yearCode, bill->billNo}, db::Transaction::RowLock::Share))
            throw db::SaveRefused(
                QStringLiteral("Invoice %1 is no longer open for payment (the purchase was removed at another counter "
                               "meanwhile), Please check")
                    .arg(bill->invoiceNo.trimmed()));
    }
}

// The amounts of the payment against the bills as they stand under the lock: a bill no
// longer open, or one whose balance is now below what the payment's lines on it come to
// together, refuses the payment. The lines take the bills' figures of now.
void checkAgainstBills(db::Transaction& unit, SupplierPayment& p, qint32 exceptPaymentNo) {
    lockBills(unit, p);
    const std::vector<PaymentBill> bills = supplierBills(p.supplierCode, exceptPaymentNo);
    std::map<std::tuple<QString, qint16, qint32>, Money> paidNow;
    for (const PaymentBill& line : p.lines)
        paidNow[{line.kind, line.yearCode, line.billNo}] += line.amount;
    for (PaymentBill& line : p.lines) {
        if (line.amount.isZero())
            continue;
        const auto bill = std::find_if(bills.begin(), bills.end(), [&](const PaymentBill& b) { return b.sameBill(line); });
        if (bill == bills.end())
            throw db::SaveRefused(QStringLiteral("Invoice %1 is no longer open for payment, Please check")
                                     .arg(line.invoiceNo.trimmed())
                                     );
        if (paidNow[{line.kind, line.yearCode, line.billNo}] > bill->balance())
            throw db::SaveRefused(QStringLiteral("Invoice %1 has only %2 left to pay now, Please check")
                                     .arg(bill->invoiceNo.trimmed(), bill->balance().toString())
                                     );
        const Money amount = line.amount;
        line = *bill;
        line.amount = amount;
    }
}

// The checks every save and change makes before it takes a lock; cash clears the bank.
void checkPayment(SupplierPayment& p) {
    for (const PaymentBill& line : p.lines)
        if (line.amount < Money())
            throw db::SaveRefused("Pay amount should not be less than zero");
    std::vector<Money> amounts;
    for (const PaymentBill& line : p.lines)
        amounts.push_back(line.amount);
    if (!Money::sum(amounts))
        throw db::SaveRefused(Money::totalTooLargeMessage());
    if (!(p.total() > Money()))
        throw db::SaveRefused("Paid amount should be greater than zero");
    if (p.supplierCode <= 0)
        throw db::SaveRefused("Invalid supplier");
    if (!p.isCheque()) {
        p.payMode = PayMode::Cash;
        p.bankCode = 0;
        p.chequeNo.clear();
    } else if (p.chequeNo.trimmed().isEmpty()) {
        throw db::SaveRefused("Cheque No is Empty");
    }
}

void insertLines(const SupplierPayment& p) {
    const LoginContext& ctx = loginContext();
    qint32 sno = 0;
    for (const PaymentBill& line : p.lines) {
        if (line.amount.isZero())
            continue;
        dbConn().exec(QStringLiteral("INSERT INTO Phtr_PaymentDetail (Companycode, Yearcode, Paymentno, Sno, "
                                     "Purchaseno, Amountpaid, Ptype, RefPurchaseYearCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {ctx.CompanyCode, ctx.YearCode, p.paymentNo, ++sno, line.billNo, line.amount.toVariant(),
                       billKindOf(line.kind), line.yearCode});
    }
}

// Takes the locks of a stored payment (headers, lines) and reads its voucher number;
// nothing when it is not there.
std::optional<qint32> lockStored(db::Transaction& unit, qint32 paymentNo) {
    unit.lockTable(Header);
    unit.lockTable(Lines);
    const LoginContext& ctx = loginContext();
    QSqlQuery saved = dbConn().exec(QStringLiteral("SELECT Vchno FROM Phtr_Paymentmaster WHERE Companycode = ? AND "
                                                   "Yearcode = ? AND Paymentno = ?"),
                                    {ctx.CompanyCode, ctx.YearCode, paymentNo});
    if (!saved.next())
        return std::nullopt;
    return saved.value(0).toInt();
}

// Posts the "Payment" voucher of the payment of the login's year, whose header is
// written, and stores its number there.
qint32 postVoucher(const SupplierPayment& p, Money total, std::vector<VoucherLine> lines) {
    const LoginContext& ctx = loginContext();
    Voucher voucher = pharmaVoucher(QStringLiteral("Payment"), paymentNarration(p, p.paymentNo), total);
    voucher.lines = std::move(lines);
    return Post_DocumentVoucher(voucher, {Header, QStringLiteral("Vchno"),
                                          QStringLiteral("Companycode = ? AND Yearcode = ? AND Paymentno = ?"),
                                          {ctx.CompanyCode, ctx.YearCode, p.paymentNo}}).number();
}

void deleteLines(qint32 paymentNo) {
    const LoginContext& ctx = loginContext();
    dbConn().exec(
        QStringLiteral("DELETE FROM Phtr_PaymentDetail WHERE Companycode = ? AND Yearcode = ? AND Paymentno = ?"),
        {ctx.CompanyCode, ctx.YearCode, paymentNo});
}

}  // namespace

QString billKindOf(const QString& storedKind) { return storedKind.trimmed() == OrderBill ? OrderBill : DirectBill; }

Money SupplierPayment::total() const {
    Money sum;
    for (const PaymentBill& line : lines)
        sum += line.amount;
    return sum;
}

QString paymentNarration(const SupplierPayment& p, qint32 paymentNo) {
    const QString tail = QStringLiteral(" Payment entry # ") + QString::number(paymentNo);
    if (p.isCheque())
        return QStringLiteral("Supplier Payment entry : Cheque/DD ") + p.chequeNo + QLatin1Char(' ') + p.remarks + tail;
    return QStringLiteral("Supplier Payment entry : ") + p.remarks + tail;
}

std::vector<VoucherLine> paymentVoucherLines(Money total, qint32 supplierLedger, qint32 creditLedger) {
    return {VoucherLine::debitTo(supplierLedger, total), VoucherLine::creditTo(creditLedger, total)};
}

std::vector<PaymentBill> openBills(qint32 supplierCode, qint32 exceptPaymentNo) {
    std::vector<PaymentBill> bills = supplierBills(supplierCode, exceptPaymentNo);
    // A bill stays listed while its payments leave something of its net amount; what its
    // returns took back shows in its balance only.
    std::erase_if(bills, [](const PaymentBill& b) { return (b.netAmount - b.paid).isZero(); });
    return bills;
}

bool supplierNamed(qint32 supplierCode, const QString& name) {
    db::Database& db = dbConn();
    return db
        .exec(QStringLiteral("SELECT 1 FROM Phma_Supplier WHERE Suppliercode = ? AND ")
                  + db.dialect().equalsIgnoringCase(QStringLiteral("Suppliername")),
              {supplierCode, name.trimmed()})
        .next();
}

qint32 nextPaymentNo() { return Get_MaxNo(Header, QStringLiteral("Paymentno"), 0); }

qint32 Save_NewPayment(SupplierPayment& p) {
    checkPayment(p);
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    unit.lockTable(Header);
    unit.lockTable(Lines);
    const qint32 debitLedger = supplierLedgerOf(unit, p.supplierCode);
    const qint32 creditLedger = creditLedgerOf(unit, p);
    checkAgainstBills(unit, p, 0);
    p.paymentNo = nextPaymentNo();
    const Money total = p.total();
    db.exec(QStringLiteral("INSERT INTO Phtr_Paymentmaster (Companycode, Yearcode, Paymentno, Paymentdt, Suppliercode, "
                           "Paymode, Bankcode, TotalAmount, Chequeno, Noofbillset, Chequedt, Remarks, Activeflag, Vchno, "
                           "Createdby, Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 0, ?, ?)"),
            {ctx.CompanyCode, ctx.YearCode, p.paymentNo, p.paymentDate, p.supplierCode, p.payMode, p.bankCode,
             total.toVariant(), stored(p.chequeNo), p.billsListed, p.chequeDate, stored(p.remarks), documentCreator(),
             QDate::currentDate()});
    insertLines(p);
    p.vchNo = postVoucher(p, total, paymentVoucherLines(total, debitLedger, creditLedger));
    unit.commit();
    return p.paymentNo;
}

bool Update_Payment(SupplierPayment& p) {
    checkPayment(p);
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    const std::optional<qint32> vchNo = lockStored(unit, p.paymentNo);
    if (!vchNo)
        return false;
    p.vchNo = *vchNo;
    const qint32 debitLedger = supplierLedgerOf(unit, p.supplierCode);
    const qint32 creditLedger = creditLedgerOf(unit, p);
    checkAgainstBills(unit, p, p.paymentNo);
    const Money total = p.total();
    db.exec(QStringLiteral("UPDATE Phtr_Paymentmaster SET Suppliercode = ?, Paymode = ?, Bankcode = ?, TotalAmount = ?, "
                           "Chequeno = ?, Noofbillset = ?, Chequedt = ?, Remarks = ?, Modifiedby = ?, Modifieddt = ? "
                           "WHERE Companycode = ? AND Yearcode = ? AND Paymentno = ?"),
            {p.supplierCode, p.payMode, p.bankCode, total.toVariant(), stored(p.chequeNo), p.billsListed, p.chequeDate,
             stored(p.remarks), documentCreator(), QDate::currentDate(), ctx.CompanyCode, ctx.YearCode, p.paymentNo});
    deleteLines(p.paymentNo);
    insertLines(p);
    const std::vector<VoucherLine> lines = paymentVoucherLines(total, debitLedger, creditLedger);
    if (p.vchNo > 0) {
        Update_DocumentVoucher(ctx.CompanyCode, ctx.YearCode, p.vchNo, paymentNarration(p, p.paymentNo), total, lines);
    } else {
        // A payment stored without its voucher gets one now, so the books follow it.
        p.vchNo = postVoucher(p, total, lines);
    }
    unit.commit();
    return true;
}

bool Delete_Payment(qint32 paymentNo) {
    db::Database& db = dbConn();
    const LoginContext& ctx = loginContext();
    db::Transaction unit(db);
    const std::optional<qint32> vchNo = lockStored(unit, paymentNo);
    if (!vchNo)
        return false;
    deleteLines(paymentNo);
    db.exec(QStringLiteral("DELETE FROM Phtr_Paymentmaster WHERE Companycode = ? AND Yearcode = ? AND Paymentno = ?"),
            {ctx.CompanyCode, ctx.YearCode, paymentNo});
    Delete_DocumentVoucher(ctx.CompanyCode, ctx.YearCode, *vchNo);
    unit.commit();
    return true;
}

std::optional<SupplierPayment> Load_Payment(qint32 paymentNo) {
    const LoginContext& ctx = loginContext();
    QSqlQuery row = dbConn().exec(
        QStringLiteral("SELECT Paymentdt, Suppliercode, Paymode, Bankcode, Chequeno, Noofbillset, Chequedt, Remarks, "
                       "Vchno FROM Phtr_Paymentmaster WHERE Companycode = ? AND Yearcode = ? AND Paymentno = ? AND "
                       "Activeflag = 1"),
        {ctx.CompanyCode, ctx.YearCode, paymentNo});
    if (!row.next())
        return std::nullopt;
    SupplierPayment p;
    p.paymentNo = paymentNo;
    p.paymentDate = row.value(0).toDate();
    p.supplierCode = row.value(1).toInt();
    p.payMode = row.value(2).toInt() == PayMode::Cash ? PayMode::Cash : PayMode::Cheque;
    p.bankCode = row.value(3).toInt();
    p.chequeNo = textOf(row.value(4));
    p.billsListed = row.value(5).toInt();
    p.chequeDate = row.value(6).toDate();
    p.remarks = textOf(row.value(7));
    p.vchNo = row.value(8).toInt();
    // Each line with its own bill, direct or against an order, as that bill stands now.
    QSqlQuery lines = dbConn().exec(
        QStringLiteral("SELECT b.Billno, b.Kind, b.Invoiceno, b.Invoicedt, b.Netamount, b.Yearcode, ") +
            SettledColumns +
            QStringLiteral(", b.Amountpaid FROM (SELECT l.Sno, l.Purchaseno AS Billno, "
                           "CASE WHEN l.Ptype = 'PO' THEN 'PO' ELSE 'Direct' END AS Kind, "
                           "COALESCE(dp.Invoiceno, op.Invoiceno, '') AS Invoiceno, "
                           "COALESCE(dp.Invoicedt, op.Invoicedt) AS Invoicedt, "
                           "COALESCE(dp.Netamount, op.Netamount, 0) AS Netamount, l.RefPurchaseYearCode AS Yearcode, "
                           "l.Amountpaid FROM Phtr_PaymentDetail l "
                           "LEFT JOIN Phtr_PurchaseMaster dp ON l.Ptype <> 'PO' AND dp.Companycode = l.Companycode "
                           "AND dp.Yearcode = l.RefPurchaseYearCode AND dp.Purchaseno = l.Purchaseno "
                           "LEFT JOIN Phtr_POPurchaseMaster op ON l.Ptype = 'PO' AND op.Companycode = l.Companycode "
                           "AND op.Yearcode = l.RefPurchaseYearCode AND op.POPurchaseno = l.Purchaseno "
                           "WHERE l.Companycode = ? AND l.Yearcode = ? AND l.Paymentno = ?) b ORDER BY b.Sno"),
        settledValues(paymentNo) + QVariantList{ctx.CompanyCode, ctx.YearCode, paymentNo});
    p.lines = readBills(lines, true);
    return p;
}

}  // namespace tervian::pharma
