// The laboratory's due receipt, taken at the counter many times a day: the invoice
// looked up by its number (the due collection shows what it still owes), then the
// receipt saved in one transaction. Both sides run the same statements in the same
// round trips (bench::sameRoundTrips): the invoice's columns read, the receipt number
// taken from the series' counter row in one statement, the invoice's row taken with what
// it owes read beside it, the receipt row, the invoice's due columns moved (each stored
// to the paisa) only while what it owes covers the receipt (compared in whole paise),
// and the counter set. The suite goes through loadInvoiceDue and saveDueReceipt, the
// bare engine through statements prepared once; each side takes a receipt on an invoice
// of its own, in alternated rounds. The ratio's goal is 0.5 or more.
//
//   tervian-bench-lab-due [--receipts N] [--invoices I]
//
// The database holds I invoices of the year, each owing 500.00. PostgreSQL runs when
// TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BenchSupport.h"
#include "platform/db/Money.h"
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
    using db::MoneySql::paise;
    using db::MoneySql::toPaisa;
    const bool postgres = db.engine() == db::Engine::Postgres;
    bench::BareStatement invoice(
        db, "SELECT i.InvoiceNo, i.Yearcode, i.InvoiceDate, i.PatientID, i.Salutation1, i.PatientName, i.PatientAGE, "
            "i.PatientSex, i.Phone, i.MobileNo, i.DoctorName, i.BillDue FROM LABInvoice i "
            "WHERE i.CompanyCode = ? AND i.Yearcode = ? AND i.InvoiceNo = ?");
    bench::BareStatement take(db, bench::labSeriesTakeSql(db, "LABDUEENTY", "EntryNo"));
    // The invoice's row taken for the receipt's change, and what it owes read, in one
    // round trip: the lesser of its balance and its whole.
    const QString invoiceKey = QStringLiteral(" FROM LABInvoice WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ?");
    const QString lockInvoice =
        QStringLiteral("SELECT 1") + invoiceKey + (postgres ? QStringLiteral(" FOR UPDATE") : QString());
    const QString heldInvoice =
        QStringLiteral("SELECT Patienttype, Ipno, InvoiceDate, COALESCE(BillDue, 0), COALESCE(Netamount, 0) - "
                       "COALESCE(Rcvdamount, 0) - COALESCE(duepayment, 0), COALESCE(Vchno, 0)")
        + invoiceKey;
    bench::BareStatement insert(
        db, "INSERT INTO LABDUEENTY (CompanyCode, Yearcode, RefLabInvoiceYearCode, EntryNo, EntryDate, InvoiceNo, "
            "InvoiceDate, DueAmount, totalConcession, Rcvdamount, BillDue, payMode, ChequeNo, ChequeDate, ChequeAmt, "
            "CreditCardNo, CCBankName, Activeflag, Createdby, CreatedDate, ModifiedBy, ModifiedDate) VALUES (?, ?, ?, "
            "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '-', 1, ?, ?, ?, ?)");
    // The invoice's due columns moved, each stored to the paisa, only while what it owes
    // as a balance and as a whole covers the receipt, compared in whole paise.
    QStringList moved;
    for (const char* column : {"BillDue", "DueAmount", "duepayment", "dueconcession", "Netamount"})
        moved << QStringLiteral("%1 = %2").arg(
            QLatin1String(column),
            toPaisa(QStringLiteral("COALESCE(%1, 0) + CAST(? AS NUMERIC(18,2))").arg(QLatin1String(column))));
    bench::BareStatement move(
        db, QStringLiteral("UPDATE LABInvoice SET %1 WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ? AND "
                           "%2 >= ? AND %3 >= ?")
                .arg(moved.join(QStringLiteral(", ")), paise(QStringLiteral("COALESCE(BillDue, 0)")),
                     paise(QStringLiteral("COALESCE(Netamount, 0) - COALESCE(Rcvdamount, 0) - "
                                          "COALESCE(duepayment, 0)"))));
    bench::BareStatement setCounter(db, "UPDATE Lab_Serialkey SET Currentvalue = ? WHERE Yearcode = ? AND "
                                        "Formid = ?");
    const QDate today = QDate::currentDate();
    const QVariant noDate = QVariant(QMetaType(QMetaType::QDate));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        QSqlQuery& found = invoice.run({1, 1, nextInvoice++});
        if (!found.next())
            throw std::runtime_error("no such invoice");
        InvoiceDue due;
        due.InvoiceNo = found.value(0).toInt();
        due.YearCode = qint16(found.value(1).toInt());
        due.InvoiceDate = found.value(2).toDate();
        qsizetype width = 0;
        for (int c = 3; c < 11; ++c)
            width += found.value(c).toString().size();
        due.billdue = Money::fromVariant(found.value(11));
        found.finish();
        DueReceipt r = receiptFor(due);
        const Money taken = r.Rcvdamount + r.totalConcession;

        db::Transaction unit(db);
        QSqlQuery& number = take.run({1, 1, 1, 1, 1, DueReceiptSeries});
        if (!number.next() || width < 0)
            throw std::runtime_error("the receipt series has no row");
        const int entry = number.value(0).toInt();
        number.finish();
        const QVariantList key{1, r.RefLabInvoiceYearCode, r.InvoiceNo};
        QSqlQuery held = std::move(db.execTogether({{lockInvoice, key}, {heldInvoice, key}}).back());
        if (!held.next() || held.value(0).toString().trimmed() == QLatin1String("IP"))
            throw std::runtime_error("the invoice is gone, or is a stay's");
        const Money balance = Money::fromVariant(held.value(3));
        const Money whole = Money::fromVariant(held.value(4));
        r.InvoiceDate = held.value(2).toDate();
        r.DueAmount = std::min(balance, whole);
        held.finish();
        const Money left = r.DueAmount - taken;
        if (left < Money())
            throw std::runtime_error("the receipt is above the due");
        insert.run({1, 1, r.RefLabInvoiceYearCode, entry, r.EntryDate, r.InvoiceNo, r.InvoiceDate,
                    r.DueAmount.toVariant(), r.totalConcession.toVariant(), r.Rcvdamount.toVariant(), left.toVariant(),
                    r.payMode, QStringLiteral(""), noDate, r.Rcvdamount.toVariant(), QStringLiteral(""),
                    QStringLiteral("3"), today, QStringLiteral("3"), today});
        if (move.run({(-taken).toVariant(), (-taken).toVariant(), r.Rcvdamount.toVariant(),
                      r.totalConcession.toVariant(), (-r.totalConcession).toVariant(), 1, r.RefLabInvoiceYearCode,
                      r.InvoiceNo, qint64(taken.paise()), qint64(taken.paise())})
                .numRowsAffected()
            != 1)
            throw std::runtime_error("the invoice no longer owes the receipt");
        setCounter.run({entry, 1, DueReceiptSeries});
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
    // Four invoices more for the round trips' check, two receipts on each side.
    const int generated = std::max(invoices, receipts) + 4;
    generate(db, generated);
    bench::sameRoundTrips(
        db, name, "a due receipt", [] { recordsRate(1); }, [&] { bareRate(db, 1); });
    const bench::Rates rates = bench::alternatedRates(
        receipts, [&](int n) { return recordsRate(n); }, [&](int n) { return bareRate(db, n); });
    // Every receipt took 105.00 off an invoice of its own, and nothing else changed.
    const int receiptsSaved = db.scalar(QStringLiteral("SELECT COUNT(*) FROM LABDUEENTY")).toInt();
    const int settled = db.scalar(QStringLiteral("SELECT COUNT(*) FROM LABInvoice WHERE BillDue = 395")).toInt();
    const int untouched = db.scalar(QStringLiteral("SELECT COUNT(*) FROM LABInvoice WHERE BillDue = 500")).toInt();
    const bool books = bench::holds(QStringLiteral("lab-due.%1.books").arg(QLatin1String(name)),
                                    receiptsSaved == settled && settled + untouched == generated);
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
