// The laboratory's due receipt, taken at the counter many times a day: the invoice
// looked up by its number (the due collection shows what it still owes), then the
// receipt saved in one transaction. Both sides run the same statements: the invoice's
// columns read, the receipt number taken from the series' counter row in one statement,
// the receipt row, the invoice's due columns moved only while the stored due covers the
// receipt, and the counter set. The suite goes through loadInvoiceDue and
// saveDueReceipt, the bare engine through statements prepared once; each side takes a
// receipt on an invoice of its own, in alternated rounds. The ratio's goal is 0.5 or more.
//
//   tervian-bench-lab-due [--receipts N] [--invoices I]
//
// The database holds I invoices of the year, each owing 500.00. PostgreSQL runs when
// TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BenchSupport.h"
#include "platform/db/Transaction.h"
#include "programs/lab/dues/DueRecords.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

using namespace tervian;
using namespace tervian::lab;
using db::Money;

namespace {

int nextInvoice = 1;

void generate(db::Database& db, int invoices) {
    db.exec(QStringLiteral("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, "
                           "PatientID, Salutation1, PatientName, PatientAGE, PatientSex, Phone, MobileNo, DoctorName, "
                           "TotalAmount, Netamount, Rcvdamount, DueAmount, BillDue, duepayment, dueconcession, "
                           "Activeflag) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT 1, 1, i, i, ?, i, 'Mr.', 'PATIENT ' || i, '40', 'Male', '', '9840012345', 'DR RAO', "
                           "800, 800, 300, 500, 500, 0, 0, 1 FROM n"),
            {invoices, QDate::currentDate()});
    db.exec(QStringLiteral("INSERT INTO Lab_Serialkey (Yearcode, Formid, Currentvalue) VALUES (1, ?, 0)"),
            {DueReceiptSeries});
    db.exec(db.engine() == db::Engine::Sqlite ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE LABInvoice"));
}

DueReceipt receiptFor(const InvoiceDue& due) {
    DueReceipt r;
    r.RefLabInvoiceYearCode = due.YearCode;
    r.EntryDate = QDate::currentDate();
    r.InvoiceNo = due.InvoiceNo;
    r.InvoiceDate = due.InvoiceDate;
    r.DueAmount = due.billdue;
    r.Rcvdamount = Money::fromPaise(10000);
    r.totalConcession = Money::fromPaise(500);
    return r;
}

double recordsRate(int count) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        const std::optional<InvoiceDue> due = loadInvoiceDue(nextInvoice++, 1);
        if (!due)
            throw std::runtime_error("no such invoice");
        DueReceipt r = receiptFor(*due);
        saveDueReceipt(r);
    }
    return bench::perSecond(count, timer);
}

double bareRate(db::Database& db, int count) {
    QSqlQuery invoice = bench::prepared(
        db, "SELECT i.InvoiceNo, i.Yearcode, i.InvoiceDate, i.PatientID, i.Salutation1, i.PatientName, i.PatientAGE, "
            "i.PatientSex, i.Phone, i.MobileNo, i.DoctorName, i.BillDue FROM LABInvoice i "
            "WHERE i.CompanyCode = ? AND i.Yearcode = ? AND i.InvoiceNo = ?");
    QSqlQuery take = bench::prepared(db, bench::labSeriesTakeSql(db, "LABDUEENTY", "EntryNo"));
    QSqlQuery insert = bench::prepared(
        db, "INSERT INTO LABDUEENTY (CompanyCode, Yearcode, RefLabInvoiceYearCode, EntryNo, EntryDate, InvoiceNo, "
            "InvoiceDate, DueAmount, totalConcession, Rcvdamount, BillDue, payMode, ChequeNo, ChequeDate, ChequeAmt, "
            "CreditCardNo, CCBankName, Activeflag, Createdby, CreatedDate, ModifiedBy, ModifiedDate) VALUES (?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '-', 1, ?, ?, ?, ?)");
    QSqlQuery move = bench::prepared(
        db, "UPDATE LABInvoice SET BillDue = COALESCE(BillDue, 0) + CAST(? AS NUMERIC(18,2)), "
            "duepayment = COALESCE(duepayment, 0) + CAST(? AS NUMERIC(18,2)), "
            "dueconcession = COALESCE(dueconcession, 0) + CAST(? AS NUMERIC(18,2)), "
            "Netamount = COALESCE(Netamount, 0) + CAST(? AS NUMERIC(18,2)) "
            "WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ? "
            "AND COALESCE(BillDue, 0) >= CAST(? AS NUMERIC(18,2))");
    QSqlQuery setCounter = bench::prepared(db, "UPDATE Lab_Serialkey SET Currentvalue = ? WHERE Yearcode = ? AND "
                                               "Formid = ?");
    const QDate today = QDate::currentDate();
    const QVariant noDate = QVariant(QMetaType(QMetaType::QDate));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        bench::runBound(invoice, {1, 1, nextInvoice++});
        if (!invoice.next())
            throw std::runtime_error("no such invoice");
        InvoiceDue due;
        due.InvoiceNo = invoice.value(0).toInt();
        due.YearCode = qint16(invoice.value(1).toInt());
        due.InvoiceDate = invoice.value(2).toDate();
        qsizetype width = 0;
        for (int c = 3; c < 11; ++c)
            width += invoice.value(c).toString().size();
        due.billdue = Money::fromVariant(invoice.value(11));
        invoice.finish();
        const DueReceipt r = receiptFor(due);
        const Money taken = r.Rcvdamount + r.totalConcession;
        const Money left = r.DueAmount - taken;

        db::Transaction unit(db);
        bench::runBound(take, {1, 1, 1, 1, 1, DueReceiptSeries});
        if (!take.next() || width < 0)
            throw std::runtime_error("the receipt series has no row");
        const int entry = take.value(0).toInt();
        take.finish();
        bench::runBound(insert, {1, 1, r.RefLabInvoiceYearCode, entry, r.EntryDate, r.InvoiceNo, r.InvoiceDate,
                                 r.DueAmount.toVariant(), r.totalConcession.toVariant(), r.Rcvdamount.toVariant(),
                                 left.toVariant(), r.payMode, QStringLiteral(""), noDate, r.Rcvdamount.toVariant(),
                                 QStringLiteral(""), QStringLiteral("3"), today, QStringLiteral("3"), today});
        bench::runBound(move, {(-taken).toVariant(), r.Rcvdamount.toVariant(), r.totalConcession.toVariant(),
                               (-r.totalConcession).toVariant(), 1, r.RefLabInvoiceYearCode, r.InvoiceNo,
                               taken.toVariant()});
        if (move.numRowsAffected() != 1)
            throw std::runtime_error("the invoice no longer owes the receipt");
        bench::runBound(setCounter, {entry, 1, DueReceiptSeries});
        unit.commit();
    }
    return bench::perSecond(count, timer);
}

bool runEngine(const char* name, int receipts, int invoices) {
    tervian::testing::FreshDatabase fresh;
    db::Database& db = bench::signIn(fresh, 1);
    resetLabContext();
    labContext().CreatedByText = QStringLiteral("3");
    nextInvoice = 1;
    generate(db, std::max(invoices, receipts));
    const bench::Rates rates = bench::alternatedRates(
        receipts, [&](int n) { return recordsRate(n); }, [&](int n) { return bareRate(db, n); });
    // Every receipt took 105.00 off an invoice of its own, and nothing else changed.
    const int receiptsSaved = db.scalar(QStringLiteral("SELECT COUNT(*) FROM LABDUEENTY")).toInt();
    const int settled = db.scalar(QStringLiteral("SELECT COUNT(*) FROM LABInvoice WHERE BillDue = 395")).toInt();
    const int untouched = db.scalar(QStringLiteral("SELECT COUNT(*) FROM LABInvoice WHERE BillDue = 500")).toInt();
    const bool books = bench::holds(QStringLiteral("lab-due.%1.books").arg(QLatin1String(name)),
                                    receiptsSaved == settled && settled + untouched == std::max(invoices, receipts));
    runtime::loginContext().DbConn.reset();
    return bench::reportRates(name, "due receipts", rates, 0.5, "lab-due") && books;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int receipts = bench::option(app.arguments(), "--receipts", 2000);
    const int invoices = bench::option(app.arguments(), "--invoices", 50000);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, receipts, invoices); });
}
