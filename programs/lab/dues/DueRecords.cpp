#include "programs/lab/dues/DueRecords.h"

#include "programs/lab/invoice/InvoiceRecords.h"
#include "programs/lab/invoice/StayVouchers.h"

#include "platform/db/AmountRange.h"
#include "platform/db/Transaction.h"
#include "runtime/Conversions.h"
#include "shared/lab/LabNumbering.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"

#include <QSqlQuery>

namespace tervian::lab {

using db::Money;
using runtime::dbConn;
using runtime::loginContext;
using runtime::textOf;

namespace {

// A text as stored: '' for an empty or blank box, never NULL.
QString stored(const QString& text) { return text.trimmed().isEmpty() ? QStringLiteral("") : text; }

QVariant dateOrNull(const QDate& date) { return date.isValid() ? QVariant(date) : QVariant(QMetaType(QMetaType::QDate)); }

const QString InvoiceColumns = QStringLiteral(
    "i.InvoiceNo, i.Yearcode, i.InvoiceDate, i.PatientID, i.Salutation1, i.PatientName, i.PatientAGE, i.PatientSex, "
    "i.Phone, i.MobileNo, i.DoctorName, i.BillDue");

// Reads the invoice columns from the query, starting at column 0.
InvoiceDue invoiceOf(const QSqlQuery& q) {
    InvoiceDue inv;
    inv.InvoiceNo = q.value(0).toInt();
    inv.YearCode = qint16(q.value(1).toInt());
    inv.InvoiceDate = q.value(2).toDate();
    inv.PatientID = q.value(3).toInt();
    inv.Salutation1 = textOf(q.value(4));
    inv.PatientName = textOf(q.value(5));
    inv.PatientAGE = textOf(q.value(6));
    inv.PatientSex = textOf(q.value(7));
    inv.Phone = textOf(q.value(8));
    inv.MobileNo = textOf(q.value(9));
    inv.DoctorName = textOf(q.value(10));
    inv.billdue = Money::fromVariant(q.value(11));
    return inv;
}

// What an invoice still owes, as the whole of its money: its net less what was received
// at the invoice (with what its outside laboratory paid) and by due receipts. Every
// save that collects on an invoice checks this on the row it holds, not only its own
// column, so a due receipt sees an outside laboratory's payment and the other way round.
// Compared in whole paise with the amount's paise bound twice: SQLite keeps the sums of
// earlier changes as doubles, which may lie a hair below the due and refuse taking all
// of it.
QString owingCovers() {
    return QStringLiteral("%1 >= ? AND %2 >= ?")
        .arg(db::MoneySql::paise(QStringLiteral("COALESCE(BillDue, 0)")),
             db::MoneySql::paise(QStringLiteral("COALESCE(Netamount, 0) - COALESCE(Rcvdamount, 0) - "
                                                "COALESCE(duepayment, 0)")));
}

// Moves the invoice's due columns by a receipt's amounts: sign -1 for a new receipt,
// +1 for one taken back. A new receipt applies only while what the invoice owes covers
// it, one taken back only while the invoice's dues still hold its amounts. The invoice's
// due amount moves with its balance, so both tell what is owed; each column is stored
// to the paisa, so a due settled to the paisa is 0 on SQLite too, never 2.8e-14.
int moveInvoice(qint16 invoiceYear, qint32 invoiceNo, Money received, Money concession, int sign) {
    using db::MoneySql::paise;
    const Money taken = received + concession;
    const Money billdue = sign < 0 ? -taken : taken;
    const Money payments = sign < 0 ? received : -received;
    const Money concessions = sign < 0 ? concession : -concession;
    const Money net = sign < 0 ? -concession : concession;
    QStringList moved;
    for (const char* column : {"BillDue", "DueAmount", "duepayment", "dueconcession", "Netamount"})
        moved << QStringLiteral("%1 = %2").arg(QLatin1String(column),
                                               db::MoneySql::toPaisa(QStringLiteral("COALESCE(%1, 0) + CAST(? AS "
                                                                                    "NUMERIC(18,2))")
                                                                         .arg(QLatin1String(column))));
    QString sql = QStringLiteral("UPDATE LABInvoice SET %1 WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ?")
                      .arg(moved.join(QStringLiteral(", ")));
    QVariantList values{billdue.toVariant(), billdue.toVariant(), payments.toVariant(), concessions.toVariant(),
                        net.toVariant(),     loginContext().CompanyCode, invoiceYear, invoiceNo};
    if (sign < 0) {
        sql += QStringLiteral(" AND ") + owingCovers();
        values << qint64(taken.paise()) << qint64(taken.paise());
    } else {
        sql += QStringLiteral(" AND %1 >= ? AND %2 >= ?")
                   .arg(paise(QStringLiteral("COALESCE(duepayment, 0)")),
                        paise(QStringLiteral("COALESCE(dueconcession, 0)")));
        values << qint64(received.paise()) << qint64(concession.paise());
    }
    return dbConn().execute(sql, values);
}

// What a receipt finds of its invoice under the invoice's row lock.
struct HeldInvoice {
    QString patientType;
    QString ipNo;
    QDate invoiceDate;
    Money owing;  // the lesser of its balance and its whole (owingCovers)
    qint32 vchNo = 0;  // its voucher on the stay; 0 for one saved before the stays' vouchers
};

// The invoice's row, taken for the receipt's change of it; nothing when it is gone.
std::optional<HeldInvoice> takeInvoice(db::Transaction& unit, qint16 invoiceYear, qint32 invoiceNo) {
    const QString key = QStringLiteral("CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ?");
    const QVariantList values{loginContext().CompanyCode, invoiceYear, invoiceNo};
    std::vector<QSqlQuery> taken = dbConn().execTogether(
        {unit.rowLock(QStringLiteral("LABInvoice"), key, values, db::Transaction::RowLock::Update),
         {QStringLiteral("SELECT Patienttype, Ipno, InvoiceDate, COALESCE(BillDue, 0), COALESCE(Netamount, 0) - "
                         "COALESCE(Rcvdamount, 0) - COALESCE(duepayment, 0), COALESCE(Vchno, 0) FROM LABInvoice WHERE ") + key,
          values}});
    QSqlQuery& row = taken.back();
    if (!row.next())
        return std::nullopt;
    const Money balance = Money::fromVariant(row.value(3));
    const Money whole = Money::fromVariant(row.value(4));
    return HeldInvoice{textOf(row.value(0)), textOf(row.value(1)), row.value(2).toDate(),
                       balance < whole ? balance : whole, row.value(5).toInt()};
}

// An in-patient's invoice whose stay is finally billed takes no receipt, nor loses one.
void refuseBilledStayOf(qint16 invoiceYear, qint32 invoiceNo) {
    QSqlQuery q = dbConn().exec(QStringLiteral("SELECT Patienttype, Ipno FROM LABInvoice WHERE CompanyCode = ? AND "
                                               "Yearcode = ? AND InvoiceNo = ?"),
                                {loginContext().CompanyCode, invoiceYear, invoiceNo});
    if (q.next())
        refuseBilledStay(textOf(q.value(0)), textOf(q.value(1)));
}

}  // namespace

Money balanceAfter(const DueReceipt& r) { return r.DueAmount - (r.Rcvdamount + r.totalConcession); }

DueCheck checkDueReceipt(const DueReceipt& r) {
    using namespace DueMessages;
    if (r.DueAmount == Money())
        return {NoDue, QStringLiteral("txtconcession")};
    // Each amount within what its box shows, at the box, in the form's order.
    if (QString why = db::BoxAmounts.refusal(r.totalConcession, QStringLiteral("Concession")); !why.isEmpty())
        return {why, QStringLiteral("txtconcession")};
    if (r.totalConcession == Money() && r.Rcvdamount == Money())
        return {NothingEntered, QStringLiteral("txtconcession")};
    if (r.DueAmount < r.totalConcession)
        return {ConcessionAboveDue, QStringLiteral("txtconcession")};
    if (QString why = db::BoxAmounts.refusal(r.Rcvdamount, QStringLiteral("Received Amount")); !why.isEmpty())
        return {why, QStringLiteral("txtRecdAmt")};
    if (balanceAfter(r) < Money())
        return {ReceivedAboveDue, QStringLiteral("txtRecdAmt")};
    if (r.payMode == QLatin1String("Cheque") && r.ChequeNo.trimmed().isEmpty())
        return {NoChequeNo, QStringLiteral("txtChequeNo")};
    return {};
}

std::optional<InvoiceDue> loadInvoiceDue(qint32 invoiceNo, qint16 yearCode) {
    QSqlQuery q = dbConn().exec(QStringLiteral("SELECT %1 FROM LABInvoice i "
                                               "WHERE i.CompanyCode = ? AND i.Yearcode = ? AND i.InvoiceNo = ?")
                                    .arg(InvoiceColumns),
                                {loginContext().CompanyCode, yearCode, invoiceNo});
    if (!q.next())
        return std::nullopt;
    return invoiceOf(q);
}

std::optional<ShownReceipt> loadDueReceipt(qint32 invoiceNo, qint32 entryNo, qint16 receiptYear) {
    QSqlQuery q = dbConn().exec(
        QStringLiteral("SELECT %1, d.EntryNo, d.Yearcode, d.RefLabInvoiceYearCode, d.EntryDate, d.InvoiceDate, "
                       "d.DueAmount, d.totalConcession, d.Rcvdamount, d.BillDue, d.payMode, d.ChequeNo, d.ChequeDate, "
                       "d.CreditCardNo FROM LABDUEENTY d "
                       "INNER JOIN LABInvoice i ON i.CompanyCode = d.CompanyCode "
                       "AND i.Yearcode = d.RefLabInvoiceYearCode AND i.InvoiceNo = d.InvoiceNo "
                       "WHERE d.CompanyCode = ? AND d.Yearcode = ? AND d.EntryNo = ? AND d.InvoiceNo = ?")
            .arg(InvoiceColumns),
        {loginContext().CompanyCode, receiptYear, entryNo, invoiceNo});
    if (!q.next())
        return std::nullopt;
    ShownReceipt shown;
    shown.invoice = invoiceOf(q);
    DueReceipt& r = shown.receipt;
    int c = 12;
    r.EntryNo = q.value(c++).toInt();
    r.Yearcode = qint16(q.value(c++).toInt());
    r.RefLabInvoiceYearCode = qint16(q.value(c++).toInt());
    r.EntryDate = q.value(c++).toDate();
    r.InvoiceDate = q.value(c++).toDate();
    r.DueAmount = Money::fromVariant(q.value(c++));
    r.totalConcession = Money::fromVariant(q.value(c++));
    r.Rcvdamount = Money::fromVariant(q.value(c++));
    r.BillDue = Money::fromVariant(q.value(c++));
    r.payMode = textOf(q.value(c++));
    r.ChequeNo = textOf(q.value(c++));
    r.ChequeDate = q.value(c++).toDate();
    r.CreditCardNo = textOf(q.value(c++));
    r.InvoiceNo = shown.invoice.InvoiceNo;
    return shown;
}

void saveDueReceipt(DueReceipt& receipt) {
    db::Database& db = dbConn();
    const runtime::LoginContext& ctx = loginContext();
    const QString by = labContext().CreatedByText;
    const QDate today = QDate::currentDate();
    // The caller chooses the invoice, the amounts, the mode and the dates of the receipt;
    // the invoice's date and what it owes are the invoice's, read under its lock.
    DueReceipt work = receipt;
    work.Yearcode = ctx.YearCode;

    db::Transaction save(db);
    work.EntryNo = Take_SerialKey(DueReceiptSeries);
    const std::optional<HeldInvoice> held = takeInvoice(save, work.RefLabInvoiceYearCode, work.InvoiceNo);
    if (!held)
        throw DueRefused(DueMessages::InvoiceRemoved);
    refuseBilledStay(held->patientType, held->ipNo);
    const qint32 stayLedger = stayLedgerOf(held->patientType, held->ipNo);
    work.InvoiceDate = held->invoiceDate;
    work.DueAmount = held->owing;
    work.BillDue = balanceAfter(work);
    if (const DueCheck check = checkDueReceipt(work); !check.message.isEmpty())
        throw DueRefused(check.message == DueMessages::NoDue ? DueMessages::NothingOwed : check.message, check.field);
    db.exec(QStringLiteral("INSERT INTO LABDUEENTY (CompanyCode, Yearcode, RefLabInvoiceYearCode, EntryNo, EntryDate, "
                           "InvoiceNo, InvoiceDate, DueAmount, totalConcession, Rcvdamount, BillDue, payMode, ChequeNo, "
                           "ChequeDate, ChequeAmt, CreditCardNo, CCBankName, Activeflag, Createdby, CreatedDate, "
                           "ModifiedBy, ModifiedDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '-', 1, "
                           "?, ?, ?, ?)"),
            {ctx.CompanyCode, work.Yearcode, work.RefLabInvoiceYearCode, work.EntryNo, dateOrNull(work.EntryDate),
             work.InvoiceNo, dateOrNull(work.InvoiceDate), work.DueAmount.toVariant(),
             work.totalConcession.toVariant(), work.Rcvdamount.toVariant(), work.BillDue.toVariant(),
             stored(work.payMode), stored(work.ChequeNo), dateOrNull(work.ChequeDate), work.Rcvdamount.toVariant(),
             stored(work.CreditCardNo), by, today, by, today});
    if (moveInvoice(work.RefLabInvoiceYearCode, work.InvoiceNo, work.Rcvdamount, work.totalConcession, -1) != 1)
        throw DueRefused(DueMessages::ReceivedAboveDue);
    Update_SerialKey(DueReceiptSeries, work.EntryNo);
    // A receipt on a stay's invoice moves what it took off the stay, as the save's last work;
    // one on an invoice saved before the stays' vouchers posts none, as the invoice did not:
    // the final bill's journal carries what the invoice then leaves owed.
    if (stayLedger > 0 && held->vchNo > 0)
        runtime::Post_DocumentVoucher(
            {ctx.CompanyCode, work.Yearcode, QStringLiteral("Receipt"),
             dueReceiptNarration(work.EntryNo, work.InvoiceNo, held->ipNo), work.Rcvdamount + work.totalConcession,
             dueReceiptVoucherLines(stayLedger, work.Rcvdamount, work.totalConcession)},
            {QStringLiteral("LABDUEENTY"), QStringLiteral("Vchno"),
             QStringLiteral("CompanyCode = ? AND Yearcode = ? AND EntryNo = ?"),
             {ctx.CompanyCode, work.Yearcode, work.EntryNo}});
    save.commit();
    receipt = work;
}

bool deleteDueReceipt(qint32 entryNo, qint16 receiptYear) {
    db::Database& db = dbConn();
    const qint16 company = loginContext().CompanyCode;
    db::Transaction unit(db);
    // The receipt's row is held to the commit: a second counter removing it meanwhile
    // waits, then finds it gone and gives nothing back to the invoice.
    const QString key = QStringLiteral("CompanyCode = ? AND Yearcode = ? AND EntryNo = ?");
    const QVariantList values{company, receiptYear, entryNo};
    std::vector<QSqlQuery> taken = db.execTogether(
        {unit.rowLock(QStringLiteral("LABDUEENTY"), key, values, db::Transaction::RowLock::Update),
         {QStringLiteral("SELECT InvoiceNo, RefLabInvoiceYearCode, Rcvdamount, totalConcession, Vchno FROM LABDUEENTY "
                         "WHERE ")
              + key,
          values}});
    QSqlQuery& q = taken.back();
    if (!q.next())
        return false;
    const qint32 invoiceNo = q.value(0).toInt();
    const qint16 invoiceYear = qint16(q.value(1).toInt());
    const Money received = Money::fromVariant(q.value(2));
    const Money concession = Money::fromVariant(q.value(3));
    const qint32 vchNo = q.value(4).toInt();
    q.finish();
    refuseBilledStayOf(invoiceYear, invoiceNo);
    if (db.execute(QStringLiteral("DELETE FROM LABDUEENTY WHERE ") + key, values) != 1)
        return false;
    if (moveInvoice(invoiceYear, invoiceNo, received, concession, +1) != 1)
        throw DueRefused(DueMessages::ChangedMeanwhile);
    removeStayVoucher(company, receiptYear, vchNo);
    unit.commit();
    return true;
}

}  // namespace tervian::lab
