#include "programs/op/billing/OPDueRecords.h"

#include "platform/db/Money.h"
#include "platform/db/SaveOutcome.h"
#include "platform/db/Transaction.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"
#include "runtime/Vouchers.h"

#include <QSqlQuery>

namespace tervian::op {

using namespace tervian::runtime;
using db::Money;

namespace {

// Empty text is stored as '', never NULL.
QString stored(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

// The bill a due entry records: number, date and patient within the company, and its
// serial when it has one (bound twice: 0 matches a bill saved without one).
const QString BillOfEntry = QStringLiteral(
    "Billno = ? AND Billdate = ? AND Patientcode = ? AND CompanyCode = ? AND Activeflag = 1 AND "
    "(CAST(? AS BIGINT) = 0 OR BillSerial = ?)");

QVariantList billOfEntry(const OPDueEntry& entry, const QVariant& company) {
    return {entry.billNo, entry.billDate, entry.patientCode, company, entry.billSerial, entry.billSerial};
}

}  // namespace

QString overCollectionMessage() { return QStringLiteral("Received amount should not be greater than due amount "); }

QString billRemovedMessage() {
    return QStringLiteral("This bill was removed or changed at another counter meanwhile: pick it again. Nothing was "
                          "saved.");
}

QString dueReceiptNarration(qint32 entryNo, qint32 billNo) {
    return QStringLiteral("OP Due Collection Entry - Entry Number : %1 - Bill Number : %2").arg(entryNo).arg(billNo);
}

QString opBillDueStatement() {
    const QString owing =
        QStringLiteral("COALESCE(OP.NetAmount, 0) - COALESCE(OP.AmountRecvd, 0) - COALESCE(OP.DueRecvd, 0)");
    return QStringLiteral("SELECT OP.Billno, OP.Billdate, OP.Patientcode, Pat.Patientname, %1, "
                          "COALESCE(OP.BillSerial, 0) FROM OP_Billing OP INNER JOIN Gen_Patient Pat ON Pat.Patientcode "
                          "= OP.Patientcode WHERE OP.Billno = ? AND OP.Yearcode = ? AND OP.CompanyCode = ? AND "
                          "OP.Activeflag = 1 AND %2 > 0")
        .arg(owing, db::MoneySql::paise(owing));
}

std::optional<OPBillOwing> OPBill_Due(qint32 billNo, qint16 yearCode) {
    QSqlQuery q = dbConn().exec(opBillDueStatement(), {billNo, yearCode, loginContext().CompanyCode});
    if (!q.next())
        return std::nullopt;
    OPBillOwing bill;
    bill.billNo = q.value(0).toInt();
    bill.billDate = q.value(1).toDate();
    bill.patientCode = q.value(2).toInt();
    bill.patientName = textOf(q.value(3));
    bill.due = Money::fromVariant(q.value(4));
    bill.billSerial = q.value(5).toLongLong();
    return bill;
}

qint64 OPBill_Serial(qint32 billNo, qint16 yearCode) {
    return dbConn()
        .scalar(QStringLiteral("SELECT COALESCE(BillSerial, 0) FROM OP_Billing WHERE Billno = ? AND Yearcode = ? AND "
                               "CompanyCode = ? AND Activeflag = 1"),
                {billNo, yearCode, loginContext().CompanyCode})
        .toLongLong();
}

qint32 Save_NewOPDue(OPDueEntry& entry) {
    if (!DueAmounts.holds(entry.recvAmount))
        throw db::SaveRefused(QStringLiteral("Enter valid received amount "), OPDueFields::Amount);
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const LoginContext& ctx = loginContext();
    // A cheque goes to the bank ledger, held to the commit (cash when there is none), a
    // collection in cash to the cash ledger, whatever ledger its caller names.
    entry.receiptLedger = entry.paymode == QLatin1String("Cheque") ? Hold_BankLedger(unit).value_or(Ledger::Cash)
                                                                   : Ledger::Cash;
    // Numbered first, as every collection and removal takes the entries before the bill's row.
    const qint32 entryNo = Get_MaxNo(QStringLiteral("OP_BillDueColl"), QStringLiteral("Entryno"), WholeTable);
    // The bill's patient is held to the commit: one removed at another counter is refused
    // rather than stored as a code no patient has.
    if (entry.patientCode > 0)
        requireMasterRow(unit, QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode"), entry.patientCode,
                         OPDueFields::Patient, entry.patientName);
    // The due is read where it is changed: one statement adds the amount only while the
    // bill still owes it, so two counters cannot together collect more than the due.
    const int added = db.execute(
        QStringLiteral("UPDATE OP_Billing SET DueRecvd = %1 WHERE ")
                .arg(db::MoneySql::toPaisa(QStringLiteral("COALESCE(DueRecvd, 0) + CAST(? AS NUMERIC(18,2))")))
            + BillOfEntry
            + QStringLiteral(" AND %1 >= %2")
                  .arg(db::MoneySql::paise(
                           QStringLiteral("COALESCE(NetAmount, 0) - COALESCE(AmountRecvd, 0) - COALESCE(DueRecvd, 0)")),
                       db::MoneySql::paise(QStringLiteral("CAST(? AS NUMERIC(18,2))"))),
        QVariantList{entry.recvAmount.toVariant()} + billOfEntry(entry, ctx.CompanyCode)
            + QVariantList{entry.recvAmount.toVariant()});
    if (added != 1) {
        // Nothing owed covers the amount, or there is no such bill now: the bill's row
        // (its number, date, patient and serial, active) is read in the same transaction.
        if (!db.exec(QStringLiteral("SELECT 1 FROM OP_Billing WHERE ") + BillOfEntry,
                     billOfEntry(entry, ctx.CompanyCode))
                 .next())
            throw db::SaveRefused(billRemovedMessage(), OPDueFields::Bill);
        throw db::SaveRefused(overCollectionMessage(), OPDueFields::Amount);
    }

    const QDate today = QDate::currentDate();
    entry.entryNo = entryNo;
    entry.entryDate = today;
    entry.yearCode = ctx.YearCode;
    entry.vchNo = 0;
    db.exec(QStringLiteral("INSERT INTO OP_BillDueColl (Companycode, Yearcode, Entryno, Entrydate, Billno, Billdate, "
                           "PatientCode, RecvAmount, Paymode, Chequeno, Chequedt, Bankname, ActiveFlag, Shift, "
                           "Shiftdate, Remarks, Createdby, Createddt, Vchno, BillSerial) VALUES (?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)"),
            {ctx.CompanyCode, ctx.YearCode, entryNo, today, entry.billNo, entry.billDate, entry.patientCode,
             entry.recvAmount.toVariant(), stored(entry.paymode), stored(entry.chequeNo), stored(entry.chequeDate),
             stored(entry.bankName), ctx.ShiftCode, shiftDate(), stored(entry.remarks), ctx.UserCode, today, entry.vchNo,
             entry.billSerial});
    const PostedVoucher voucher =
        Post_DocumentVoucher({ctx.CompanyCode, ctx.YearCode, QStringLiteral("Receipt"),
                              dueReceiptNarration(entryNo, entry.billNo), entry.recvAmount,
                              {VoucherLine::debitTo(entry.receiptLedger, entry.recvAmount),
                               VoucherLine::creditTo(Ledger::OPBillIncome, entry.recvAmount)}},
                             {QStringLiteral("OP_BillDueColl"), QStringLiteral("Vchno"), QStringLiteral("Entryno = ?"),
                              {entryNo}});
    unit.commit();
    entry.vchNo = voucher.number();
    return entryNo;
}

bool Delete_OPDue(qint32 entryNo) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    // The entry goes first and tells what it held: a second counter removing it at the
    // same moment waits here and then finds nothing, so its amount is given back once,
    // and the entry is taken before the bill's row as a collection takes them.
    QSqlQuery removed = db.exec(QStringLiteral("DELETE FROM OP_BillDueColl WHERE Entryno = ? RETURNING Companycode, "
                                               "Yearcode, Billno, Billdate, PatientCode, RecvAmount, Vchno, "
                                               "COALESCE(BillSerial, 0)"),
                                {entryNo});
    if (!removed.next()) {
        unit.commit();  // nothing was written: a caller's transaction stays good
        return false;
    }
    // The bill and the voucher are those of the entry's company and year.
    const QVariant company = removed.value(0);
    const QVariant year = removed.value(1);
    const qint32 vchNo = removed.value(6).toInt();
    // Given back to the entry's own bill: by its serial when it has one.
    const qint64 serial = removed.value(7).toLongLong();
    db.exec(QStringLiteral("UPDATE OP_Billing SET DueRecvd = %1 WHERE Billno = ? AND Billdate = ? AND Patientcode = ? "
                           "AND CompanyCode = ? AND (CAST(? AS BIGINT) = 0 OR BillSerial = ?)")
                .arg(db::MoneySql::toPaisa(QStringLiteral("COALESCE(DueRecvd, 0) - CAST(? AS NUMERIC(18,2))"))),
            {Money::fromVariant(removed.value(5)).toVariant(), removed.value(2), removed.value(3).toDate(),
             removed.value(4), company, serial, serial});
    if (vchNo > 0) {
        lockVoucherTable();
        db.exec(QStringLiteral("DELETE FROM Acc_Voucherdtl WHERE Vchno = ? AND Companycode = ? AND Yearcode = ?"),
                {vchNo, company, year});
        db.exec(QStringLiteral("DELETE FROM Acc_Voucher WHERE VchNo = ? AND CompanyCode = ? AND Yearcode = ?"),
                {vchNo, company, year});
    }
    unit.commit();
    return true;
}

std::optional<OPDueEntry> Load_OPDue(qint32 entryNo) {
    QSqlQuery q = dbConn().exec(
        QStringLiteral("SELECT d.Entryno, d.Entrydate, d.Yearcode, d.Billno, d.Billdate, d.PatientCode, d.RecvAmount, "
                       "d.Paymode, d.Chequeno, d.Chequedt, d.Bankname, d.Remarks, d.Vchno, p.Patientname "
                       "FROM OP_BillDueColl d LEFT JOIN Gen_Patient p ON p.Patientcode = d.PatientCode "
                       "WHERE d.Entryno = ?"),
        {entryNo});
    if (!q.next())
        return std::nullopt;
    OPDueEntry entry;
    entry.entryNo = q.value(0).toInt();
    entry.entryDate = q.value(1).toDate();
    entry.yearCode = qint16(q.value(2).toInt());
    entry.billNo = q.value(3).toInt();
    entry.billDate = q.value(4).toDate();
    entry.patientCode = q.value(5).toInt();
    entry.recvAmount = Money::fromVariant(q.value(6));
    entry.paymode = textOf(q.value(7));
    entry.chequeNo = textOf(q.value(8));
    entry.chequeDate = textOf(q.value(9));
    entry.bankName = textOf(q.value(10));
    entry.remarks = textOf(q.value(11));
    entry.vchNo = q.value(12).toInt();
    entry.patientName = textOf(q.value(13));
    return entry;
}

}  // namespace tervian::op
