/*
 * Reads and writes the records kept about outside laboratories (test rates, results received,
 * payments) and the delivery and result status of an invoice. The load functions return plain
 * structures for the windows; the save functions do their work in one transaction and commit last,
 * so a refusal thrown on the way leaves before the commit. Payments are the delicate part: each
 * line also moves the received amount, the due and the balance on its invoice, so a change takes
 * the old lines back before it applies the new ones. The hospital stays' invoices moved on the way
 * are collected and their vouchers posted again just before the commit.
 */
#include "programs/lab/outsidelab/OutsideLabRecords.h"

#include "platform/db/Money.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "programs/lab/invoice/StayVouchers.h"
#include "programs/lab/search/LabPicks.h"
#include "runtime/Conversions.h"
#include "runtime/Errors.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/MasterRows.h"
#include "runtime/Numbering.h"

#include <QSqlQuery>
#include <QVariant>
#include <map>
#include <set>

namespace tervian::lab {

using db::Money;
using runtime::dbConn;
using runtime::loginContext;
using runtime::textOf;

namespace {

// Qt binds a null QString as SQL NULL, so a text never set is turned into an empty one before it
// is written.
QString stored(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

// An amount that is NULL in the database reads as zero, so sums and comparisons need no case of
// their own for it.
Money money(const QVariant& value) { return value.isNull() ? Money() : Money::fromVariant(value); }

QVariant company() { return loginContext().CompanyCode; }

}  // namespace

// Hands out a reference into the shared test pick, not a copy: assigning to the result changes the
// pick for everyone who reads it.
qint32& OtherLabCode() { return testPick().OutsideLabCode; }

// ---- test rates ----

std::vector<OutsideRate> loadOutsideRates(qint32 labCode) {
    // The laboratory is matched in the join and not in the WHERE, so an active test without a rate
    // there still comes back, with an outside rate of zero. In the WHERE it would drop those
    // tests, and no first rate could be entered for them.
    QSqlQuery q = dbConn().exec(
        QStringLiteral("SELECT t.TestCode, t.TestName, t.Rate1, o.TestRate FROM LAB_TestMaster t "
                       "LEFT JOIN Lab_OLTest o ON o.Testcode = t.TestCode AND o.OLabcode = ? "
                       "WHERE t.Activeflag = 1 ORDER BY t.TestName, t.TestCode"),
        {labCode});
    std::vector<OutsideRate> rates;
    while (q.next())
        rates.push_back({q.value(0).toInt(), textOf(q.value(1)), money(q.value(2)), money(q.value(3))});
    return rates;
}

void saveOutsideRates(qint32 labCode, const std::vector<OutsideRate>& rates) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    // The rates whole first: the invoices naming them hold them (and the server makes a
    // change of them take them so).
    unit.lockTable(QStringLiteral("Lab_OLTest"));
    // The laboratory and each test given a rate are held to the commit; one removed
    // meanwhile refuses the save, named.
    runtime::requireMasterRow(unit, QStringLiteral("LAB_OtherLab"), QStringLiteral("OLabcode"), labCode);
    // Only the tests about to get a rate are checked against the catalogue. A line whose rate is
    // being cleared needs no catalogue row, so the rate of a removed test can still be taken out.
    QList<QPair<qint32, QString>> given;
    for (const OutsideRate& rate : rates)
        if (rate.testCode > 0 && rate.outsideRate > Money())
            given.append({rate.testCode, rate.testName});
    runtime::requireMasterRows(unit, QStringLiteral("LAB_TestMaster"), QStringLiteral("TestCode"), given,
                               QStringLiteral("sprDetails"));
    // Each test's rate is replaced by delete and insert, which covers a new, a changed and a
    // cleared rate alike. A rate of zero or less just removes the row; a test not in the list
    // keeps the rate it has.
    for (const OutsideRate& rate : rates) {
        if (rate.testCode <= 0)
            continue;
        db.exec(QStringLiteral("DELETE FROM Lab_OLTest WHERE OLabcode = ? AND Testcode = ?"), {labCode, rate.testCode});
        if (rate.outsideRate > Money())
            db.exec(QStringLiteral("INSERT INTO Lab_OLTest (OLabcode, Testcode, TestRate) VALUES (?, ?, ?)"),
                    {labCode, rate.testCode, rate.outsideRate.toVariant()});
    }
    unit.commit();
}

// ---- results received ----

std::vector<PendingResult> loadPendingResults(qint32 labCode) {
    // Invoices of all companies are listed, so each row carries its own company and year. The
    // marking below finds its invoice by them and not by the login.
    QSqlQuery q = dbConn().exec(
        QStringLiteral("SELECT CompanyCode, Yearcode, InvoiceNo, PatientName, InvoiceDate FROM LABInvoice "
                       "WHERE LabCode = ? AND Activeflag = 1 AND COALESCE(IsResultRec, 0) = 0 "
                       "ORDER BY InvoiceDate, Yearcode, InvoiceNo, CompanyCode"),
        {labCode});
    std::vector<PendingResult> rows;
    while (q.next())
        rows.push_back({qint16(q.value(0).toInt()), qint16(q.value(1).toInt()), q.value(2).toInt(), textOf(q.value(3)),
                        q.value(4).toDate()});
    return rows;
}

// Marks the whole list in one transaction and returns the number of invoices changed. An invoice
// that is no longer there adds nothing to the count and does not stop the others.
int markResultsReceived(const std::vector<std::pair<PendingResult, QDate>>& received) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    int marked = 0;
    for (const auto& [invoice, date] : received)
        marked += db.execute(QStringLiteral("UPDATE LABInvoice SET IsResultRec = 1, Resultdate = ? "
                                            "WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ?"),
                             {date, invoice.companyCode, invoice.yearCode, invoice.invoiceNo});
    unit.commit();
    return marked;
}

// ---- payments ----

std::vector<PaymentLine> loadLabDues(qint32 labCode) {
    QSqlQuery q = dbConn().exec(
        QStringLiteral("SELECT i.InvoiceNo, i.InvoiceDate, i.Netamount, COALESCE(i.Rcvdamount, 0), i.DueAmount, "
                       "i.Yearcode FROM LABInvoice i WHERE i.LabCode = ? AND %1 > 0 AND %2 AND i.Activeflag = 1 "
                       "ORDER BY i.InvoiceDate DESC, i.Yearcode DESC, i.InvoiceNo DESC, i.CompanyCode")
            .arg(db::MoneySql::paise(QStringLiteral("i.DueAmount")), owedInvoiceSql(QStringLiteral("i"))),
        {labCode});
    std::vector<PaymentLine> lines;
    while (q.next()) {
        PaymentLine line;
        line.invoiceNo = q.value(0).toInt();
        line.invoiceDate = q.value(1).toDate();
        // The paid figure here is what was received from the laboratory alone; the patient's due
        // receipts are not part of it.
        line.netAmount = money(q.value(2));
        line.paidAmount = money(q.value(3));
        line.balance = money(q.value(4));
        line.invoiceYear = qint16(q.value(5).toInt());
        // An invoice paid in full by the laboratory is left out even if a due is still stored on
        // it: with a net of 500 and 500 received the line is dropped.
        if (line.netAmount != line.paidAmount)
            lines.push_back(line);
    }
    return lines;
}

// This number is only a forecast and reserves nothing. The save asks for the number again, so the
// stored one can be higher if another payment came first.
qint32 nextPaymentNo() { return runtime::Get_MaxNo(QStringLiteral("Lab_PaymentMaster"), QStringLiteral("Paymentno"), 1); }

namespace {

// Adds a payment line's amount to its invoice's received amount and takes it from its
// due and its balance, on the row it changes: only while the invoice is the payment's
// laboratory's and what it owes as a whole (its net less everything received at the
// invoice, from the laboratory and by due receipts) and its balance cover the amount. An
// invoice without a balance of its own (written before the due collection kept one)
// keeps none. Compared to the paisa, as the due receipts compare it. False when the
// invoice did not take it.
using Touched = std::set<std::pair<qint16, qint32>>;  // the stays' invoices a payment moved: year, number

// The stays' invoices among them post their vouchers again, as the save's last work.
void repostStays(const Touched& invoices) {
    // The set holds an invoice once, so one that is both taken back and paid again in the same
    // change is posted once, from its final figures.
    for (const auto& [year, invoice] : invoices)
        repostInvoiceOfStay(year, invoice);
}

// Notes the invoice a statement changed (its RETURNING row) when it is a stay's. True
// when the statement changed a row.
bool noteStay(QSqlQuery& changed, qint16 year, qint32 invoiceNo, Touched& touched) {
    // The RETURNING clause yields a row only for a changed invoice, so no row means that the
    // statement's conditions were not met.
    if (!changed.next())
        return false;
    // Both are needed: the patient type IP and a stay number that is not blank.
    if (textOf(changed.value(0)).trimmed() == QLatin1String("IP") && !textOf(changed.value(1)).trimmed().isEmpty())
        touched.insert({year, invoiceNo});
    return true;
}

// The checks stand in the WHERE of the update itself, so no other change can slip between check
// and payment. With a net of 1000, 300 received and 200 by due receipts, 500 is owed: paying 500
// gives 800 received, while 500.01 is 50001 paise against 50000 and changes no row. A NULL balance
// passes its check and stays NULL, as NULL less an amount is NULL. The amount is bound three times
// as money for the new figures and twice in paise for the checks.
bool payInvoice(db::Database& db, qint32 labCode, const PaymentLine& line, Touched& touched) {
    using db::MoneySql::paise;
    using db::MoneySql::toPaisa;
    // Stored to the paisa and compared in whole paise (SQLite keeps these as doubles).
    QSqlQuery changed = db.exec(
        QStringLiteral("UPDATE LABInvoice SET Rcvdamount = %1, DueAmount = %2, BillDue = %3 "
                       "WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ? AND LabCode = ? "
                       "AND (BillDue IS NULL OR %4 >= ?) AND %5 >= ? RETURNING Patienttype, Ipno")
            .arg(toPaisa(QStringLiteral("COALESCE(Rcvdamount, 0) + CAST(? AS NUMERIC(18,2))")),
                 toPaisa(QStringLiteral("COALESCE(DueAmount, 0) - CAST(? AS NUMERIC(18,2))")),
                 toPaisa(QStringLiteral("BillDue - CAST(? AS NUMERIC(18,2))")), paise(QStringLiteral("BillDue")),
                 paise(QStringLiteral("COALESCE(Netamount, 0) - COALESCE(Rcvdamount, 0) - COALESCE(duepayment, 0)"))),
        {line.payAmount.toVariant(), line.payAmount.toVariant(), line.payAmount.toVariant(), company(),
         line.invoiceYear, line.invoiceNo, labCode, qint64(line.payAmount.paise()), qint64(line.payAmount.paise())});
    return noteStay(changed, line.invoiceYear, line.invoiceNo, touched);
}

// Takes the stored lines of the payment back from their invoices, each only while its
// invoice still holds the amount among what it received.
void takeBack(db::Database& db, qint32 paymentNo, qint32 paymentId, Touched& touched) {
    QSqlQuery q = db.exec(QStringLiteral("SELECT Invoiceno, RefLabInvoiceYearCode, Amountpaid FROM Lab_PaymentDetail "
                                         "WHERE Paymentno = ? AND Paymentid = ? ORDER BY Sno"),
                          {paymentNo, paymentId});
    // The lines are read to the end before the first invoice is changed, so the query is finished
    // with when the updates begin.
    std::vector<std::tuple<qint32, qint16, Money>> lines;
    while (q.next())
        lines.emplace_back(q.value(0).toInt(), qint16(q.value(1).toInt()), money(q.value(2)));
    // The reverse of payInvoice: a line of 200 on an invoice with 800 received and 100 due leaves
    // 600 received and 300 due. The laboratory is not compared here, since the amount goes back to
    // the invoice it was stored against.
    for (const auto& [invoice, year, amount] : lines) {
        QSqlQuery changed = db.exec(
            QStringLiteral("UPDATE LABInvoice SET Rcvdamount = %1, DueAmount = %2, BillDue = %3 "
                           "WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ? AND %4 >= ? "
                           "RETURNING Patienttype, Ipno")
                .arg(db::MoneySql::toPaisa(QStringLiteral("COALESCE(Rcvdamount, 0) - CAST(? AS NUMERIC(18,2))")),
                     db::MoneySql::toPaisa(QStringLiteral("COALESCE(DueAmount, 0) + CAST(? AS NUMERIC(18,2))")),
                     db::MoneySql::toPaisa(QStringLiteral("BillDue + CAST(? AS NUMERIC(18,2))")),
                     db::MoneySql::paise(QStringLiteral("COALESCE(Rcvdamount, 0)"))),
            {amount.toVariant(), amount.toVariant(), amount.toVariant(), company(), year, invoice,
             qint64(amount.paise())});
        // An invoice that is gone, or holds less than the amount, refuses the whole change.
        // Skipping it would drop the payment line while its amount stayed on the invoice.
        if (!noteStay(changed, year, invoice, touched))
            throw db::SaveRefused(invoiceChanged(invoice));
    }
}

// Writes the lines with an amount and applies them, each checked on its invoice's row
// as it is changed (within the transaction, after any take-back). The shown figures of a
// line (its net, paid and balance) are not the payment's: only the invoice and the
// amount are taken from the caller.
void writeLines(db::Database& db, const Payment& payment, Touched& touched) {
    // Counts the lines written, not the lines given: amounts of 100, 0 and 50 are stored as
    // numbers 1 and 2.
    qint16 sno = 0;
    for (const PaymentLine& line : payment.lines) {
        if (line.payAmount.isZero())
            continue;
        // This has to come before payInvoice. A negative amount would pass both of its "at least"
        // checks and raise the invoice's due instead of lowering it.
        if (line.payAmount < Money())
            throw db::SaveRefused(PayNegative);
        // If an invoice appears twice, the second line is checked against what the first one left,
        // so the two together cannot exceed what is owed.
        if (!payInvoice(db, payment.labCode, line, touched))
            throw db::SaveRefused(PayAboveBalance);
        ++sno;
        // The invoice number goes into the detail as text, which is why loadPayment casts the
        // invoice's number to text in its join.
        db.exec(QStringLiteral("INSERT INTO Lab_PaymentDetail (Companycode, Yearcode, Paymentno, Paymentid, Sno, "
                               "Entryno, Invoiceno, Amountpaid, RefLabInvoiceYearCode) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {company(), loginContext().YearCode, payment.paymentNo, payment.paymentId, sno, line.entryNo,
                 QString::number(line.invoiceNo), line.payAmount.toVariant(), line.invoiceYear});
    }
}

// The payment's total: the sum of its lines, whatever total the caller shows.
Money totalOf(const Payment& payment) {
    // The sum is put in the header before the lines are checked. A negative line counted here does
    // no harm, as writeLines refuses it before the commit.
    Money total;
    for (const PaymentLine& line : payment.lines)
        total += line.payAmount;
    return total;
}

// The payment's laboratory must be there; its row is held to the commit, so a removal at
// another counter waits for the payment or goes first and refuses it, naming it.
void refuseMissingLab(db::Transaction& unit, const Payment& payment) {
    runtime::requireMasterRow(unit, QStringLiteral("LAB_OtherLab"), QStringLiteral("OLabcode"), payment.labCode,
                              QStringLiteral("txtSuppliername"), payment.labName);
}

}  // namespace

// Looks in the three places that name a laboratory: its test rates, the invoices and the payments.
// Invoices count whatever their company and whether active or not.
bool otherLabReferenced(qint32 code) {
    return runtime::Record_Exists(QStringLiteral("SELECT OLabcode FROM Lab_OLTest WHERE OLabcode = ?"), {code})
        || runtime::Record_Exists(QStringLiteral("SELECT InvoiceNo FROM LABInvoice WHERE LabCode = ?"), {code})
        || runtime::Record_Exists(QStringLiteral("SELECT Paymentid FROM Lab_PaymentMaster WHERE OLabcode = ?"), {code});
}

// Asks whether this code still belongs to this name. The typed name is trimmed and put in upper
// case, and the stored one goes through the database's own case key, so "city lab" matches "City
// Lab".
bool labNamed(qint32 labCode, const QString& name) {
    return dbConn()
        .exec(QStringLiteral("SELECT OLabcode FROM LAB_OtherLab WHERE OLabcode = ? AND ")
                  + db::Dialect::caseKey(QStringLiteral("OLabname")) + QStringLiteral(" = ?"),
              {labCode, name.trimmed().toUpper()})
        .next();
}

bool labExists(qint32 labCode) {
    return runtime::Record_Exists(QStringLiteral("SELECT OLabcode FROM LAB_OtherLab WHERE OLabcode = ?"), {labCode});
}

void savePayment(Payment& payment) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    // The work is done on a copy. A refusal leaves the caller's payment as it was, without a
    // number or key that was never stored.
    Payment saving = payment;
    saving.companyCode = qint16(loginContext().CompanyCode);
    saving.yearCode = qint16(loginContext().YearCode);
    saving.paymentNo = runtime::Get_MaxNo(QStringLiteral("Lab_PaymentMaster"), QStringLiteral("Paymentno"), 1);
    saving.totalAmount = totalOf(saving);
    refuseMissingLab(unit, saving);
    const QDate today = QDate::currentDate();
    // The header goes in before the lines because the database hands out its key here, and each
    // detail line carries that key.
    saving.paymentId =
        db.insertReturningKey(
              QStringLiteral("INSERT INTO Lab_PaymentMaster (Companycode, Yearcode, Paymentno, Paymentdt, OLabcode, "
                             "Paymode, TotalAmount, Chequeno, Noofbillset, Chequedt, Remarks, Activeflag, Createdby, "
                             "Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)"),
              {saving.companyCode, saving.yearCode, saving.paymentNo, saving.paymentDate, saving.labCode,
               saving.payMode, saving.totalAmount.toVariant(), stored(saving.chequeNo), saving.billCount,
               saving.chequeDate, stored(saving.remarks), stored(labContext().CreatedByText), today},
              QStringLiteral("Paymentid"))
            .toInt();
    Touched touched;
    writeLines(db, saving, touched);
    repostStays(touched);
    unit.commit();
    // Only after the commit does the caller learn the number, the key and the total that were
    // stored.
    payment.companyCode = saving.companyCode;
    payment.yearCode = saving.yearCode;
    payment.paymentNo = saving.paymentNo;
    payment.paymentId = saving.paymentId;
    payment.totalAmount = saving.totalAmount;
}

// The old lines are taken back before the new ones are checked, so the payment's own amount is
// free again. Raising a line from 300 to 500 on an invoice that still owes 200 works: the
// take-back makes it owe 500, and 500 is then covered. The number and key stay, and the total is
// summed anew from the lines.
void updatePayment(const Payment& payment) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    refuseMissingLab(unit, payment);
    const int changed = db.execute(
        QStringLiteral("UPDATE Lab_PaymentMaster SET Paymentdt = ?, OLabcode = ?, Paymode = ?, TotalAmount = ?, "
                       "Chequeno = ?, Noofbillset = ?, Chequedt = ?, Remarks = ?, Modifiedby = ?, Modifieddt = ? "
                       "WHERE Paymentno = ? AND Paymentid = ?"),
        {payment.paymentDate, payment.labCode, payment.payMode, totalOf(payment).toVariant(),
         stored(payment.chequeNo), payment.billCount, payment.chequeDate, stored(payment.remarks),
         stored(labContext().CreatedByText), QDate::currentDate(), payment.paymentNo, payment.paymentId});
    // No header row means the payment was removed meanwhile. Leaving here keeps its invoices
    // untouched, as the removal has already given the amounts back.
    if (changed == 0)
        throw db::SaveRefused(PaymentRemoved);
    Touched touched;
    // The take-back reads the stored detail lines, so it has to run before they are deleted.
    takeBack(db, payment.paymentNo, payment.paymentId, touched);
    db.exec(QStringLiteral("DELETE FROM Lab_PaymentDetail WHERE Paymentno = ? AND Paymentid = ?"),
            {payment.paymentNo, payment.paymentId});
    writeLines(db, payment, touched);
    repostStays(touched);
    unit.commit();
}

// Gives the amounts back to the invoices, then deletes the lines and the header. False means that
// nothing was committed because the header was not there.
bool deletePayment(qint32 paymentNo, qint32 paymentId) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    // The header's row is held first: a second counter removing or changing the payment
    // meanwhile waits, then finds it gone and takes nothing back twice.
    if (!unit.lockRows(QStringLiteral("Lab_PaymentMaster"), QStringLiteral("Paymentno = ? AND Paymentid = ?"),
                       {paymentNo, paymentId}, db::Transaction::RowLock::Update))
        return false;
    Touched touched;
    // As in an update, the amounts go back first, while the detail lines still say which invoice
    // received what.
    takeBack(db, paymentNo, paymentId, touched);
    db.exec(QStringLiteral("DELETE FROM Lab_PaymentDetail WHERE Paymentno = ? AND Paymentid = ?"), {paymentNo, paymentId});
    // Exactly one header must go. On any other count the function leaves before the commit, with
    // the vouchers not yet posted.
    if (db.execute(QStringLiteral("DELETE FROM Lab_PaymentMaster WHERE Paymentno = ? AND Paymentid = ?"),
                   {paymentNo, paymentId})
        != 1)
        return false;
    repostStays(touched);
    unit.commit();
    return true;
}

// The header is joined to its laboratory for the name, so a payment is found only while its
// laboratory exists.
std::optional<Payment> loadPayment(qint32 paymentNo, qint32 paymentId) {
    db::Database& db = dbConn();
    QSqlQuery h = db.exec(
        QStringLiteral("SELECT p.Companycode, p.Yearcode, p.Paymentno, p.Paymentid, p.Paymentdt, p.OLabcode, o.OLabname, "
                       "p.Paymode, p.TotalAmount, p.Chequeno, p.Chequedt, p.Noofbillset, p.Remarks "
                       "FROM Lab_PaymentMaster p INNER JOIN LAB_OtherLab o ON o.OLabcode = p.OLabcode "
                       "WHERE p.Paymentno = ? AND p.Paymentid = ?"),
        {paymentNo, paymentId});
    if (!h.next())
        return std::nullopt;
    Payment p;
    p.companyCode = qint16(h.value(0).toInt());
    p.yearCode = qint16(h.value(1).toInt());
    p.paymentNo = h.value(2).toInt();
    p.paymentId = h.value(3).toInt();
    p.paymentDate = h.value(4).toDate();
    p.labCode = h.value(5).toInt();
    p.labName = textOf(h.value(6));
    p.payMode = qint16(h.value(7).toInt());
    p.totalAmount = money(h.value(8));
    p.chequeNo = textOf(h.value(9)).trimmed();
    p.chequeDate = h.value(10).toDate();
    p.billCount = qint32(h.value(11).toDouble());
    p.remarks = textOf(h.value(12));
    // The invoice's date, net and due are read as they stand now; only the entry number, the year
    // and the amount come from the payment itself.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT d.Entryno, i.InvoiceNo, d.RefLabInvoiceYearCode, i.InvoiceDate, i.Netamount, "
                       "i.DueAmount, d.Amountpaid FROM Lab_PaymentDetail d "
                       "INNER JOIN LABInvoice i ON CAST(i.InvoiceNo AS VARCHAR(20)) = d.Invoiceno "
                       "AND i.Yearcode = d.RefLabInvoiceYearCode AND i.CompanyCode = d.Companycode "
                       "WHERE d.Paymentno = ? AND d.Paymentid = ? ORDER BY d.Sno"),
        {paymentNo, paymentId});
    while (q.next()) {
        PaymentLine line;
        line.entryNo = q.value(0).toInt();
        line.invoiceNo = q.value(1).toInt();
        line.invoiceYear = qint16(q.value(2).toInt());
        line.invoiceDate = q.value(3).toDate();
        line.netAmount = money(q.value(4));
        line.balance = money(q.value(5));
        // The due already has this payment taken off, so the paid figure includes it. With a net
        // of 1000, a due of 300 and 200 on this line, paid shows 700, of which 200 are this
        // payment's.
        line.paidAmount = line.netAmount - line.balance;
        line.payAmount = money(q.value(6));
        p.lines.push_back(line);
    }
    return p;
}

// ---- result delivery ----

std::optional<DeliveryInvoice> loadDelivery(qint32 invoiceNo, qint16 invoiceYear) {
    // A delivery already stored is returned as it was saved. Only when there is none are lines
    // proposed from the invoice's tests, and the saved flag tells the caller which of the two it
    // got.
    db::Database& db = dbConn();
    QSqlQuery h = db.exec(QStringLiteral("SELECT InvoiceDate, PatientName FROM LABInvoice "
                                         "WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ?"),
                          {company(), invoiceYear, invoiceNo});
    if (!h.next())
        return std::nullopt;
    DeliveryInvoice invoice;
    invoice.invoiceNo = invoiceNo;
    invoice.invoiceYear = invoiceYear;
    invoice.invoiceDate = h.value(0).toDate();
    invoice.patientName = textOf(h.value(1));
    QSqlQuery saved = db.exec(
        QStringLiteral("SELECT TestCode, TestName, DeliveryDate, IsDelivered, ReceivedBy, GivenBy FROM LAB_DELIVERYDTL "
                       "WHERE CompanyCode = ? AND RefInvoiceYearCode = ? AND InvoiceNo = ? ORDER BY TestCode, TestName"),
        {company(), invoiceYear, QString::number(invoiceNo)});
    while (saved.next())
        invoice.lines.push_back({saved.value(0).toInt(), textOf(saved.value(1)), textOf(saved.value(2)),
                                 saved.value(3).toInt() == 1, textOf(saved.value(4)), textOf(saved.value(5))});
    invoice.saved = !invoice.lines.empty();
    // Once a delivery is stored, the invoice's current tests are not consulted.
    if (invoice.saved)
        return invoice;
    QSqlQuery tests = db.exec(QStringLiteral("SELECT l.Testcode, t.TestName FROM labInvoiceDtl l "
                                             "INNER JOIN LAB_TestMaster t ON t.TestCode = l.Testcode "
                                             "WHERE l.CompanyCode = ? AND l.YearCode = ? AND l.InvoiceNo = ? "
                                             "ORDER BY l.Invoice_line_no"),
                              {company(), invoiceYear, invoiceNo});
    // The delivery date is kept as text, day first with leading zeros, so the fifth of March
    // begins with 05/03.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    // A proposed line starts as not delivered, dated today and with both names empty, in the order
    // of the invoice's lines.
    while (tests.next())
        invoice.lines.push_back({tests.value(0).toInt(), textOf(tests.value(1)), today, false, {}, {}});
    return invoice;
}

namespace {

// Finds the lines by the invoice's own year and not by the year they were entered in, so a
// delivery entered in a later year is found too. The number is bound as text, the way saveDelivery
// writes it.
void removeDelivery(db::Database& db, qint32 invoiceNo, qint16 invoiceYear) {
    db.exec(QStringLiteral("DELETE FROM LAB_DELIVERYDTL WHERE CompanyCode = ? AND RefInvoiceYearCode = ? AND InvoiceNo = ?"),
            {company(), invoiceYear, QString::number(invoiceNo)});
}

}  // namespace

// Replaces the invoice's whole delivery with the given lines. An empty list therefore removes what
// was stored.
void saveDelivery(qint32 invoiceNo, qint16 invoiceYear, const std::vector<DeliveryLine>& lines) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    if (!db.exec(QStringLiteral("SELECT InvoiceNo FROM LABInvoice WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ?"),
                 {company(), invoiceYear, invoiceNo})
             .next())
        throw db::SaveRefused(DeliveryInvoiceRemoved);
    // The invoice's tests and their names as the catalogue holds them.
    std::map<qint32, QString> tests;
    QSqlQuery onInvoice = db.exec(QStringLiteral("SELECT l.Testcode, t.TestName FROM labInvoiceDtl l "
                                                 "LEFT JOIN LAB_TestMaster t ON t.TestCode = l.Testcode "
                                                 "WHERE l.CompanyCode = ? AND l.YearCode = ? AND l.InvoiceNo = ?"),
                                  {company(), invoiceYear, invoiceNo});
    // Keyed by test code, so a test that is on the invoice twice is held once. The outer join
    // keeps a test that has left the catalogue, with an empty name; it still counts as being on
    // the invoice.
    while (onInvoice.next())
        tests[onInvoice.value(0).toInt()] = textOf(onInvoice.value(1)).trimmed();
    // The old lines go before the new ones are checked. A refusal in the loop leaves before the
    // commit, so this removal is not committed either.
    removeDelivery(db, invoiceNo, invoiceYear);
    for (const DeliveryLine& line : lines) {
        const auto test = tests.find(line.testCode);
        if (test == tests.end())
            throw db::SaveRefused(deliveryTestNotOnInvoice(line.testName, invoiceNo));
        // The catalogue's name wins over the one on the line; the line's own name is used only
        // where the catalogue gives none.
        const QString testName = test->second.isEmpty() ? line.testName.trimmed() : test->second;
        // Two years are stored: YearCode is the year of the login making the entry,
        // RefInvoiceYearCode the year of the invoice. All the lookups here go by the second.
        db.exec(QStringLiteral("INSERT INTO LAB_DELIVERYDTL (InvoiceNo, TestCode, TestName, DeliveryDate, IsDelivered, "
                               "ReceivedBy, GivenBy, YearCode, CompanyCode, RefInvoiceYearCode) "
                               "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {QString::number(invoiceNo), line.testCode, stored(testName),
                 stored(line.deliveryDate.trimmed()), line.delivered ? 1 : 0, stored(line.receivedBy.trimmed()),
                 stored(line.givenBy.trimmed()), loginContext().YearCode, company(), invoiceYear});
    }
    unit.commit();
}

// Succeeds also when nothing was stored. The next loadDelivery then proposes the lines from the
// invoice's tests again.
void deleteDelivery(qint32 invoiceNo, qint16 invoiceYear) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    removeDelivery(db, invoiceNo, invoiceYear);
    unit.commit();
}

// ---- result status ----

std::optional<ResultStatus> loadResultStatus(qint32 invoiceNo, qint16 invoiceYear) {
    // Three queries build the status: the invoice's header and amounts, a summary of its result
    // entries, and a line for each test and result value. Only a missing invoice gives none; one
    // without results still comes back with its tests.
    db::Database& db = dbConn();
    QSqlQuery h = db.exec(
        QStringLiteral("SELECT i.PatientName, i.PatientAGE, i.PatientSex, i.InvoiceDate, i.DoctorName, i.TotalAmount, "
                       "i.BillDue, COALESCE(i.Rcvdamount, 0) + COALESCE(i.duepayment, 0), i.totalConcession, "
                       "i.OtherCharge, i.Activeflag FROM LABInvoice i "
                       "WHERE i.CompanyCode = ? AND i.Yearcode = ? AND i.InvoiceNo = ?"),
        {company(), invoiceYear, invoiceNo});
    if (!h.next())
        return std::nullopt;
    ResultStatus s;
    s.invoiceNo = invoiceNo;
    s.invoiceYear = invoiceYear;
    s.patientName = textOf(h.value(0));
    s.age = textOf(h.value(1));
    s.sex = textOf(h.value(2));
    s.invoiceDate = h.value(3).toDate();
    s.doctorName = textOf(h.value(4));
    s.total = money(h.value(5));
    s.due = money(h.value(6));
    // Received joins what the laboratory paid and what due receipts brought in, unlike the paid
    // figure of loadLabDues.
    s.received = money(h.value(7));
    s.discount = money(h.value(8));
    s.otherCharges = money(h.value(9));
    s.active = h.value(10).toInt() != 0;

    // The invoice's result entries: those naming its year, or made in its year.
    const QString entryOfInvoice =
        QStringLiteral("e.CompanyCode = ? AND e.InvoiceNo = ? AND COALESCE(e.RefLabInvoiceYearCode, e.Yearcode) = ?");
    // The aggregates return a row even without any entry: the date is then null and the flag 0, so
    // not delivered. With several entries the latest date counts, and one marked entry is enough
    // for delivered.
    QSqlQuery e = db.exec(QStringLiteral("SELECT MAX(e.EntryDate), MAX(COALESCE(e.Isprinted, 0)) FROM lab_ResultEntry e "
                                         "WHERE ")
                              + entryOfInvoice,
                          {company(), invoiceNo, invoiceYear});
    if (e.next()) {
        s.resultDate = e.value(0).toDate();
        s.delivered = e.value(1).toInt() == 1;
    }
    // The entry condition is used inside a join here, so its three values (company, number, year)
    // are bound first, followed by those of the WHERE in the order company, year, number. The
    // outer joins keep a test without results as a single line, while a test with several
    // properties gives a line for each.
    QSqlQuery q = db.exec(
        QStringLiteral("SELECT DISTINCT l.Invoice_line_no, t.TestName, COALESCE(l.IsResultEntered, 0), "
                       "COALESCE(d.PropertyNo, 0), p.propertyname, d.ValueEntered, t.issubtest, t.uom, p.uom, d.Remarkss "
                       "FROM labInvoiceDtl l INNER JOIN LAB_TestMaster t ON t.TestCode = l.Testcode "
                       "LEFT JOIN lab_ResultEntry e ON ")
            + entryOfInvoice
            + QStringLiteral(" LEFT JOIN lab_ResultEntryDtl d ON d.Companycode = e.CompanyCode AND d.Yearcode = e.Yearcode "
                             "AND d.EntryNo = e.EntryNo AND d.Testcode = l.Testcode "
                             "LEFT JOIN LAB_SubTest p ON p.testcode = l.Testcode AND p.propertycode = d.PropertyNo "
                             "WHERE l.CompanyCode = ? AND l.YearCode = ? AND l.InvoiceNo = ? "
                             "ORDER BY l.Invoice_line_no, COALESCE(d.PropertyNo, 0), p.propertyname, d.ValueEntered"),
        {company(), invoiceNo, invoiceYear, company(), invoiceYear, invoiceNo});
    while (q.next()) {
        ResultStatusLine line;
        line.lineNo = q.value(0).toInt();
        line.testName = textOf(q.value(1));
        // The status comes from the flag on the invoice line, not from whether a value was found.
        line.status = q.value(2).toInt() == 1 ? QStringLiteral("Entered") : QStringLiteral("NOT ENTERED");
        const int property = q.value(3).toInt();
        line.property = property > 0 ? textOf(q.value(4)) : QStringLiteral(" ");
        // A test whose issubtest is 0 or NULL shows its own unit; the others take the unit of the
        // property.
        const QString unit = (q.value(6).toInt() == 0 ? textOf(q.value(7)) : textOf(q.value(8))).left(50);
        // Value and unit are joined by a space, as in "5.4 mg/dl". With neither, the text is two
        // spaces and not empty.
        line.result = textOf(q.value(5)).left(6000) + QLatin1Char(' ') + (unit.isEmpty() ? QStringLiteral(" ") : unit);
        const QString remarks = textOf(q.value(9));
        // Remarks serve as the range only up to ten characters: "70 - 110" has eight and is shown,
        // while a longer text is left out whole, not cut.
        line.range = remarks.size() <= 10 ? remarks : QString();
        s.lines.push_back(line);
    }
    return s;
}

// Sets the flag on every result entry of the invoice. loadResultStatus takes the highest flag
// among them, so clearing only some would still read as delivered. Returns the number of entries
// changed, which is 0 for an invoice without results.
int storeDelivered(qint32 invoiceNo, qint16 invoiceYear, bool delivered) {
    db::Database& db = dbConn();
    db::Transaction unit(db);
    const int changed = db.execute(
        QStringLiteral("UPDATE lab_ResultEntry SET Isprinted = ?, ModifiedBy = ?, ModifiedDate = ? "
                       "WHERE CompanyCode = ? AND InvoiceNo = ? AND COALESCE(RefLabInvoiceYearCode, Yearcode) = ?"),
        {delivered ? 1 : 0, stored(labContext().CreatedByText), QDate::currentDate(), company(), invoiceNo,
         invoiceYear});
    unit.commit();
    return changed;
}

}  // namespace tervian::lab
