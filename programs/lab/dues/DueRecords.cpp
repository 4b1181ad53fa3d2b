#include "programs/lab/dues/DueRecords.h"

#include "programs/lab/invoice/InvoiceRecords.h"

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

// Moves the invoice's due columns by a receipt's amounts: sign -1 for a new receipt,
// +1 for one taken back. A new receipt applies only while the stored due covers it.
int moveInvoice(qint16 invoiceYear, qint32 invoiceNo, Money received, Money concession, int sign) {
    const Money taken = received + concession;
    const Money billdue = sign < 0 ? -taken : taken;
    const Money payments = sign < 0 ? received : -received;
    const Money concessions = sign < 0 ? concession : -concession;
    const Money net = sign < 0 ? -concession : concession;
    QString sql = QStringLiteral(
        "UPDATE LABInvoice SET BillDue = COALESCE(BillDue, 0) + CAST(? AS NUMERIC(18,2)), "
        "duepayment = COALESCE(duepayment, 0) + CAST(? AS NUMERIC(18,2)), "
        "dueconcession = COALESCE(dueconcession, 0) + CAST(? AS NUMERIC(18,2)), "
        "Netamount = COALESCE(Netamount, 0) + CAST(? AS NUMERIC(18,2)) "
        "WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ?");
    QVariantList values{billdue.toVariant(),        payments.toVariant(), concessions.toVariant(),
                        net.toVariant(),            loginContext().CompanyCode, invoiceYear,
                        invoiceNo};
    if (sign < 0) {
        // Read where it is changed: two counters cannot together take more than the due.
        // Compared to the paisa: SQLite keeps the sums of earlier changes as doubles,
        // which may lie a hair below the due and refuse taking all of it.
        sql += QStringLiteral(" AND ROUND(COALESCE(BillDue, 0), 2) >= CAST(? AS NUMERIC(18,2))");
        values << taken.toVariant();
    }
    return dbConn().execute(sql, values);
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
    if (r.totalConcession == Money() && r.Rcvdamount == Money())
        return {NothingEntered, QStringLiteral("txtconcession")};
    if (r.DueAmount < r.totalConcession)
        return {ConcessionAboveDue, QStringLiteral("txtconcession")};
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
    DueReceipt work = receipt;
    work.BillDue = balanceAfter(work);
    work.Yearcode = ctx.YearCode;

    db::Transaction save(db);
    work.EntryNo = Take_SerialKey(DueReceiptSeries);
    refuseBilledStayOf(work.RefLabInvoiceYearCode, work.InvoiceNo);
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
    save.commit();
    receipt = work;
}

bool deleteDueReceipt(qint32 entryNo, qint16 receiptYear) {
    db::Database& db = dbConn();
    const qint16 company = loginContext().CompanyCode;
    db::Transaction unit(db);
    QSqlQuery q = db.exec(QStringLiteral("SELECT InvoiceNo, RefLabInvoiceYearCode, Rcvdamount, totalConcession "
                                         "FROM LABDUEENTY WHERE CompanyCode = ? AND Yearcode = ? AND EntryNo = ?"),
                          {company, receiptYear, entryNo});
    if (!q.next())
        return false;
    const qint32 invoiceNo = q.value(0).toInt();
    const qint16 invoiceYear = qint16(q.value(1).toInt());
    const Money received = Money::fromVariant(q.value(2));
    const Money concession = Money::fromVariant(q.value(3));
    q.finish();
    refuseBilledStayOf(invoiceYear, invoiceNo);
    db.exec(QStringLiteral("DELETE FROM LABDUEENTY WHERE CompanyCode = ? AND Yearcode = ? AND EntryNo = ?"),
            {company, receiptYear, entryNo});
    moveInvoice(invoiceYear, invoiceNo, received, concession, +1);
    unit.commit();
    return true;
}

}  // namespace tervian::lab
