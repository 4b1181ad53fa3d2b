#include "programs/ip/receipts/ReceiptRecords.h"

#include "platform/db/SaveOutcome.h"
#include "platform/db/Transaction.h"
#include "shared/accounts/StayAccount.h"
#include "runtime/Errors.h"
#include "runtime/Conversions.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"
#include "runtime/Vouchers.h"
#include "shared/masters/EntryFields.h"
#include "shared/registration/RegistrationPrint.h"

#include <QSqlQuery>

namespace tervian::ip {

using namespace tervian::runtime;
using db::Money;
namespace StayAccounts = accounts::StayAccounts;

namespace {

QString stored(const QString& text) { return masters::storedText(text); }

bool isCash(const QString& payType) { return payType.trimmed().toUpper() == QLatin1String("CASH"); }

// The ledger debited, worked out inside the save's transaction: cash, or for another pay
// type the accounts' bank ledger, held to the commit (cash when there is none, as the
// window has told). The caller's receiptLedger is not read; it is set to the one posted to.
void takeDebitLedger(db::Transaction& unit, IPReceipt& receipt) {
    receipt.receiptLedger = isCash(receipt.payType) ? Ledger::Cash : Hold_BankLedger(unit).value_or(Ledger::Cash);
}

qint32 requireLedger(const QString& ipNo) {
    const qint32 ledger = StayAccounts::ledgerOf(ipNo);
    if (ledger <= 0)
        throw db::SaveRefused(StayAccounts::NoLedger);
    return ledger;
}

// A receipt's row: its number, company and year.
const QString ReceiptKey = QStringLiteral("ReceiptNo = ? AND CompanyCode = ? AND Yearcode = ?");

std::vector<VoucherLine> voucherLines(const IPReceipt& receipt) {
    return {VoucherLine::debitTo(receipt.receiptLedger, receipt.amount),
            VoucherLine::creditTo(receipt.ledgerCode, receipt.amount)};
}

}  // namespace

QString receiptNarration(const IPReceipt& r) {
    return QStringLiteral("Receipt Entry no. -: ") + QString::number(r.receiptNo) + QStringLiteral("-") + r.payType +
           QStringLiteral(",") + r.cardChequeNo + QStringLiteral(",") + r.issuedBy + QStringLiteral(",") + r.remarks;
}

QString changedReceiptNarration(const IPReceipt& r) {
    return QStringLiteral("IP Receipt Entry no. -: ") + QString::number(r.receiptNo) + QStringLiteral("-") +
           QStringLiteral("IPNo. ") + r.ipNo.trimmed() + QStringLiteral(",") + r.payType + QStringLiteral(",") +
           r.cardChequeNo + QStringLiteral(",") + r.issuedBy + QStringLiteral(",") + r.remarks;
}

QString receiptRefusal(const IPReceipt& r) {
    if (!ReceiptAmounts.holds(r.amount))
        return InvalidAmount;
    if (r.payType.trimmed().isEmpty())
        return QStringLiteral(" Enter payment type ");
    if (r.payType == ReceiptPayTypes.at(1)) {
        if (r.cardChequeNo.trimmed().isEmpty())
            return QStringLiteral("Enter Cheque Number ");
        if (r.chequeDate.trimmed().isEmpty())
            return QStringLiteral("Enter Cheque Date ");
        if (r.issuedBy.trimmed().isEmpty())
            return QStringLiteral("Enter Issued By ");
    }
    return {};
}

namespace {

// A receipt refused as the window refuses it, at the amount for its amount.
void refuseUnless(const IPReceipt& receipt) {
    const QString why = receiptRefusal(receipt);
    if (!why.isEmpty())
        throw db::SaveRefused(why, why == InvalidAmount ? ReceiptFields::Amount : QString());
}

// The new receipt of the stay its caller met, under the number it took with the numbering
// lock of IP_Receipt.
PostedVoucher saveReceipt(IPReceipt& receipt, qint32 receiptNo, const StayAccounts::StayParties& stay) {
    const LoginContext& ctx = loginContext();
    receipt.ledgerCode = stay.ledgerCode;
    receipt.patientCode = stay.patientCode;
    receipt.receiptNo = receiptNo;
    receipt.yearCode = ctx.YearCode;
    if (!receipt.receiptDate.isValid())
        receipt.receiptDate = QDate::currentDate();
    receipt.vchNo = 0;  // given with the voucher, the save's last work
    // The receipt's row needs no answer: it goes with the voucher, on PostgreSQL in the
    // commit's round trip.
    std::vector<db::Database::Statement> row{
        {QStringLiteral("INSERT INTO IP_Receipt (CompanyCode, Yearcode, ReceiptNo, Receiptdate, Patientcode, Paytype, "
                        "Amount, IPno, Card_Chequeno, Chequedate, Issuedby, Remarks, Activeflag, Shift, Shiftdate, "
                        "Vchno, Createdby, Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)"),
         {ctx.CompanyCode, ctx.YearCode, receiptNo, receipt.receiptDate, receipt.patientCode, stored(receipt.payType),
          receipt.amount.toVariant(), stored(receipt.ipNo), stored(receipt.cardChequeNo.trimmed()),
          stored(receipt.chequeDate.trimmed()), stored(receipt.issuedBy.trimmed()), stored(receipt.remarks),
          ctx.ShiftCode, shiftDate(), receipt.vchNo, ctx.UserCode, QDate::currentDate()}}};
    const PostedVoucher voucher = Post_DocumentVoucher({ctx.CompanyCode, ctx.YearCode, QStringLiteral("Receipt"),
                                                        receiptNarration(receipt), receipt.amount, voucherLines(receipt)},
                                                       {QStringLiteral("IP_Receipt"), QStringLiteral("Vchno"), ReceiptKey,
                                                        {receiptNo, ctx.CompanyCode, ctx.YearCode}},
                                                       std::move(row));
    return voucher;
}

// The row of the stay's patient (of its first admission row), held until the commit: a
// row when it is there.
db::Database::Statement stayPatientHold(const db::Transaction& unit, const QString& ipNo) {
    return unit.rowLock(QStringLiteral("Gen_Patient"),
                        QStringLiteral("Patientcode = (SELECT PatientCode FROM IP_Admission WHERE IPNo = ? ORDER BY "
                                       "Yearcode, Admission_No")
                            + dbConn().dialect().limit(1) + QStringLiteral(")"),
                        {ipNo}, db::Transaction::RowLock::Share);
}

}  // namespace

qint32 Save_NewIPReceipt(IPReceipt& receipt) {
    refuseUnless(receipt);
    db::Database& db = dbConn();
    db::Transaction unit(db);
    receipt.ipNo = receipt.ipNo.trimmed();
    // With the transaction's start, in one round trip: the stay met (StayAccounts::
    // postingReads: its row shared, its live final bill, its ledger and patient) and its
    // patient's row held, for the receipt is the stay's patient's: a patient removed
    // meanwhile at another counter is refused, not stored under a code that names no one (a
    // changed receipt keeps the patient it was saved with). A cash receipt takes the
    // receipts' numbering lock with their largest number in the same round trip, after
    // them: the server takes it once it has the stay's row, so the series is not held while
    // the save waits for it. Any other pay type holds the bank ledger first (its own round
    // trip), then numbers.
    std::vector<db::Database::Statement> reads = StayAccounts::postingReads(unit, receipt.ipNo);
    reads.push_back(stayPatientHold(unit, receipt.ipNo));
    const bool numberedWithTheStay = isCash(receipt.payType);
    if (numberedWithTheStay)
        for (db::Database::Statement& taking : maxNoTaking(QStringLiteral("IP_Receipt"), QStringLiteral("ReceiptNo"), 0))
            reads.push_back(std::move(taking));
    std::vector<QSqlQuery> met = db.execTogether(reads);
    const StayAccounts::StayParties stay = StayAccounts::postableStayFrom(met, 0);
    if (stay.patientCode > 0 && !met[StayAccounts::PostingReadCount].next())
        throw db::SaveRefused(removedMasterText(QStringLiteral("Gen_Patient"), receipt.patientName),
                              ReceiptFields::Patient);
    takeDebitLedger(unit, receipt);
    const qint32 number = numberedWithTheStay
                              ? maxNoTaken(met.back())
                              : Get_MaxNo(QStringLiteral("IP_Receipt"), QStringLiteral("ReceiptNo"), 0);
    const PostedVoucher voucher = saveReceipt(receipt, number, stay);
    unit.commit();
    receipt.vchNo = voucher.number();
    return number;
}

bool Update_IPReceipt(IPReceipt& receipt) {
    refuseUnless(receipt);
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const LoginContext& ctx = loginContext();
    const qint16 year = receipt.yearCode ? receipt.yearCode : ctx.YearCode;
    const QVariantList key{receipt.receiptNo, ctx.CompanyCode, year};
    // The row is written first: it stays held against a delete at another counter, and a
    // receipt deleted meanwhile changes no row and is not written at all.
    const QDate today = QDate::currentDate();
    if (db.execute(QStringLiteral("UPDATE IP_Receipt SET Amount = ?, Paytype = ?, Card_Chequeno = ?, Chequedate = ?, "
                                  "Issuedby = ?, Remarks = ?, Modifiedby = ?, Modifieddt = ? WHERE ") + ReceiptKey,
                   QVariantList{receipt.amount.toVariant(), stored(receipt.payType),
                                stored(receipt.cardChequeNo.trimmed()), stored(receipt.chequeDate.trimmed()),
                                stored(receipt.issuedBy.trimmed()), stored(receipt.remarks), ctx.UserCode, today}
                       + key)
        == 0)
        return false;
    QSqlQuery saved = db.exec(QStringLiteral("SELECT IPno, Vchno FROM IP_Receipt WHERE ") + ReceiptKey, key);
    if (!saved.next())
        return false;
    receipt.ipNo = textOf(saved.value(0)).trimmed();
    receipt.vchNo = saved.value(1).toInt();
    receipt.yearCode = year;
    StayAccounts::refuseClosedStay(receipt.ipNo);
    if (receipt.vchNo > 0) {
        receipt.ledgerCode = requireLedger(receipt.ipNo);
        takeDebitLedger(unit, receipt);
        // The voucher stays in the receipt's own year, which need not be the login's: a
        // receipt of last year changed today keeps its voucher where it was.
        lockVoucherTable();
        db.exec(QStringLiteral("UPDATE Acc_Voucher SET Narration = ?, Amount = ?, Modifiedby = ?, Modifieddt = ? "
                               "WHERE VchNo = ? AND CompanyCode = ? AND Yearcode = ?"),
                {changedReceiptNarration(receipt), receipt.amount.toVariant(), ctx.UserCode, today, receipt.vchNo,
                 ctx.CompanyCode, year});
        Repost_VoucherLines(ctx.CompanyCode, year, receipt.vchNo, voucherLines(receipt));
    }
    unit.commit();
    return true;
}

bool Delete_IPReceipt(qint32 receiptNo, qint16 yearCode) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const qint16 company = loginContext().CompanyCode;
    const QVariantList key{receiptNo, company, yearCode};
    // A receipt's stay and voucher never change once saved; the row's delete comes before
    // the checks, so a receipt removed meanwhile at another counter leaves nothing to do.
    QSqlQuery saved = db.exec(QStringLiteral("SELECT IPno, Vchno FROM IP_Receipt WHERE ") + ReceiptKey, key);
    if (!saved.next())
        return false;
    const QString ipNo = textOf(saved.value(0));
    const qint32 vchNo = saved.value(1).toInt();
    if (db.execute(QStringLiteral("DELETE FROM IP_Receipt WHERE ") + ReceiptKey, key) == 0)
        return false;
    StayAccounts::refuseClosedStay(ipNo);
    if (vchNo > 0) {
        lockVoucherTable();
        db.exec(QStringLiteral("DELETE FROM Acc_Voucherdtl WHERE Vchno = ? AND Companycode = ? AND Yearcode = ?"),
                {vchNo, company, yearCode});
        db.exec(QStringLiteral("DELETE FROM Acc_Voucher WHERE VchNo = ? AND CompanyCode = ? AND Yearcode = ?"),
                {vchNo, company, yearCode});
    }
    unit.commit();
    return true;
}

std::optional<IPReceipt> Load_IPReceipt(qint32 receiptNo, qint16 yearCode) {
    db::Database& db = dbConn();
    QSqlQuery row = db.exec(
        QStringLiteral("SELECT r.ReceiptNo, r.Receiptdate, r.Patientcode, r.Paytype, r.Amount, r.IPno, "
                       "r.Card_Chequeno, r.Chequedate, r.Issuedby, r.Remarks, r.Vchno, ")
                           + registration::patientNameSql(QStringLiteral("p"))
                           + QStringLiteral(" AS Patientname, p.Age, "
                       "p.Gender FROM IP_Receipt r LEFT JOIN Gen_Patient p ON p.Patientcode = r.Patientcode "
                       "WHERE r.ReceiptNo = ? AND r.CompanyCode = ? AND r.Yearcode = ?"),
        {receiptNo, loginContext().CompanyCode, yearCode});
    if (!row.next())
        return std::nullopt;
    IPReceipt r;
    r.receiptNo = row.value(0).toInt();
    r.yearCode = yearCode;
    r.receiptDate = row.value(1).toDate();
    r.patientCode = row.value(2).toInt();
    r.payType = textOf(row.value(3));
    r.amount = Money::fromVariant(row.value(4));
    r.ipNo = textOf(row.value(5)).trimmed();
    r.cardChequeNo = textOf(row.value(6));
    r.chequeDate = textOf(row.value(7));
    r.issuedBy = textOf(row.value(8));
    r.remarks = textOf(row.value(9));
    r.vchNo = row.value(10).toInt();
    r.patientName = textOf(row.value(11));
    r.age = textOf(row.value(12));
    r.gender = textOf(row.value(13));
    // The receipt's own stay, not whichever stay the patient is in now.
    QSqlQuery stay = db.exec(QStringLiteral("SELECT a.Ledgercode, a.DOA, d.Doctorname FROM IP_Admission a "
                                            "LEFT JOIN Gen_Doctor d ON d.Doctorcode = a.Doctorcode WHERE a.IPNo = ? "
                                            "ORDER BY a.Yearcode, a.Admission_No"),
                             {r.ipNo});
    if (stay.next()) {
        r.ledgerCode = stay.value(0).toInt();
        r.admittedAt = stay.value(1).toDateTime();
        r.doctorName = textOf(stay.value(2));
    }
    return r;
}

}  // namespace tervian::ip
