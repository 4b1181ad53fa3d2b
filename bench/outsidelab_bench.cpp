// The outside laboratories' desk: results coming back and payments made to the
// laboratories, over a year of invoices sent to 40 laboratories.
// Results received: the laboratory's pending invoices listed, then the first five marked
// received in one transaction. A payment: the laboratory's invoices with an amount due
// listed, then in one transaction the payment's number from the top of its key under the
// table's lock, its header with the key the database gives it, and three lines, each
// after reading what its invoice still owes, with the amount moved on the invoice. Both
// sides run those statements, the suite through OutsideLabRecords, the bare engine
// through the same statements in the same round trips (each the connection's own
// prepared statement), each round on laboratories of its own, in alternated rounds.
// Each ratio's goal is 0.5 or more.
//
//   tervian-bench-outsidelab [--operations N] [--invoices-a-lab I]
//
// PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BenchSupport.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "programs/lab/outsidelab/OutsideLabRecords.h"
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

constexpr int Labs = 40;
constexpr int Marked = 5;
constexpr int PaidLines = 3;
int nextLab = 0;  // the laboratories take turns, so each operation finds work left

int labOfTurn() { return 1 + nextLab++ % Labs; }

void generate(db::Database& db, int invoicesALab) {
    db::Transaction unit(db);
    for (int l = 1; l <= Labs; ++l)
        db.exec(QStringLiteral("INSERT INTO LAB_OtherLab (OLabcode, OLabname) VALUES (?, ?)"),
                {l, QStringLiteral("OUTSIDE LAB %1").arg(l)});
    db.exec(QStringLiteral("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, "
                           "PatientName, LabCode, Netamount, Rcvdamount, DueAmount, BillDue, IsResultRec, Activeflag) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT 1, 1, i, i, ?, 'PATIENT ' || i, i % ? + 1, 1000, 0, 1000, 1000, 0, 1 FROM n"),
            {invoicesALab * Labs, QDate::currentDate().addDays(-30), Labs});
    unit.commit();
    db.exec(QStringLiteral("ANALYZE"));
}

struct Rates2 {
    double results = 0;
    double payments = 0;
};

Rates2 recordsRates(int count) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        const std::vector<PendingResult> pending = loadPendingResults(labOfTurn());
        std::vector<std::pair<PendingResult, QDate>> received;
        for (size_t k = 0; k < pending.size() && k < size_t(Marked); ++k)
            received.emplace_back(pending[k], QDate::currentDate());
        if (markResultsReceived(received) != Marked)
            throw std::runtime_error("results were not marked");
    }
    Rates2 r;
    r.results = bench::perSecond(count, timer);
    timer.restart();
    for (int i = 0; i < count; ++i) {
        Payment p;
        p.labCode = labOfTurn();
        p.paymentDate = QDate::currentDate();
        p.lines = loadLabDues(p.labCode);
        if (p.lines.size() < size_t(PaidLines))
            throw std::runtime_error("no dues left");
        p.lines.resize(PaidLines);
        for (PaymentLine& l : p.lines) {
            l.payAmount = Money::fromPaise(10000);
            p.totalAmount += l.payAmount;
        }
        p.billCount = PaidLines;
        savePayment(p);
    }
    r.payments = bench::perSecond(count, timer);
    return r;
}

Rates2 bareRates(db::Database& db, int count) {
    const bool sqlite = db.engine() == db::Engine::Sqlite;
    bench::BareStatement pending(db, "SELECT CompanyCode, Yearcode, InvoiceNo, PatientName, InvoiceDate FROM LABInvoice "
                                     "WHERE LabCode = ? AND Activeflag = 1 AND COALESCE(IsResultRec, 0) = 0 "
                                     "ORDER BY InvoiceDate, Yearcode, InvoiceNo, CompanyCode");
    bench::BareStatement mark(db, "UPDATE LABInvoice SET IsResultRec = 1, Resultdate = ? WHERE CompanyCode = ? AND "
                                  "Yearcode = ? AND InvoiceNo = ?");
    // The payment's statements as the suite sends them: the dues listed; in the transaction
    // the table's lock and its largest number together, the laboratory held, the header
    // returning its key, then for each line the amount moved on the invoice (only where it
    // owes it) and the line.
    // Owed as every list and save of the laboratory counts it (lab::owedInvoiceSql), both
    // dues compared in whole paise.
    bench::BareStatement dues(
        db, QStringLiteral("SELECT i.InvoiceNo, i.InvoiceDate, i.Netamount, COALESCE(i.Rcvdamount, 0), i.DueAmount, "
                           "i.Yearcode FROM LABInvoice i WHERE i.LabCode = ? AND %1 > 0 AND %2 AND i.Activeflag = 1 "
                           "ORDER BY i.InvoiceDate DESC, i.Yearcode DESC, i.InvoiceNo DESC, i.CompanyCode")
                .arg(db::MoneySql::paise(QStringLiteral("i.DueAmount")), owedInvoiceSql(QStringLiteral("i"))));
    const QString largest = bench::largestNumberSql(db, "Lab_PaymentMaster", "Paymentno", true);
    bench::BareStatement header(
        db, QStringLiteral("INSERT INTO Lab_PaymentMaster (Companycode, Yearcode, Paymentno, Paymentdt, OLabcode, "
                           "Paymode, TotalAmount, Chequeno, Noofbillset, Chequedt, Remarks, Activeflag, Createdby, "
                           "Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?)")
                + (sqlite ? QString() : db.dialect().returningKey(QStringLiteral("Paymentid"))));
    bench::BareStatement lastKey(db, "SELECT last_insert_rowid()");
    bench::BareStatement line(db, "INSERT INTO Lab_PaymentDetail (Companycode, Yearcode, Paymentno, Paymentid, Sno, "
                                  "Entryno, Invoiceno, Amountpaid, RefLabInvoiceYearCode) VALUES (?, ?, ?, ?, ?, ?, ?, "
                                  "?, ?)");
    // The amount moved on the invoice only while it is the laboratory's and owes it, as a
    // whole and on its balance, each column stored to the paisa and compared in whole
    // paise: the suite's own statement, judged by the row it returns (a stay's invoice
    // would post its stay's voucher again; these are no stay's).
    using db::MoneySql::paise;
    using db::MoneySql::toPaisa;
    bench::BareStatement apply(
        db, QStringLiteral("UPDATE LABInvoice SET Rcvdamount = %1, DueAmount = %2, BillDue = %3 "
                           "WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ? AND LabCode = ? "
                           "AND (BillDue IS NULL OR %4 >= ?) AND %5 >= ? RETURNING Patienttype, Ipno")
                .arg(toPaisa(QStringLiteral("COALESCE(Rcvdamount, 0) + CAST(? AS NUMERIC(18,2))")),
                     toPaisa(QStringLiteral("COALESCE(DueAmount, 0) - CAST(? AS NUMERIC(18,2))")),
                     toPaisa(QStringLiteral("BillDue - CAST(? AS NUMERIC(18,2))")), paise(QStringLiteral("BillDue")),
                     paise(QStringLiteral("COALESCE(Netamount, 0) - COALESCE(Rcvdamount, 0) - COALESCE(duepayment, 0)"))));
    const QString lockPayments = db.dialect().lockTable(QStringLiteral("Lab_PaymentMaster"));
    bench::BareStatement labRow(db, "SELECT 1 FROM LAB_OtherLab WHERE OLabcode = ?");
    const QDate today = QDate::currentDate();
    const QVariant noDate = QVariant(QMetaType(QMetaType::QDate));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        QSqlQuery& waiting = pending.run({labOfTurn()});
        std::vector<std::pair<int, int>> invoices;  // year, number
        while (waiting.next())
            if (!waiting.value(3).toString().isEmpty() && waiting.value(4).toDate().isValid())
                invoices.emplace_back(waiting.value(1).toInt(), waiting.value(2).toInt());
        waiting.finish();
        if (invoices.size() < size_t(Marked))
            throw std::runtime_error("no results pending");
        db::Transaction unit(db);
        for (int k = 0; k < Marked; ++k)
            mark.run({today, 1, invoices[size_t(k)].first, invoices[size_t(k)].second});
        unit.commit();
    }
    Rates2 r;
    r.results = bench::perSecond(count, timer);
    timer.restart();
    for (int i = 0; i < count; ++i) {
        const int lab = labOfTurn();
        QSqlQuery& listed = dues.run({lab});
        // Each row taken whole, as the payment window lists it: number, date, net, received,
        // balance and year.
        struct Due {
            int number, year;
            QDate date;
            Money net, received, balance;
        };
        std::vector<Due> open;
        while (listed.next()) {
            Due due{listed.value(0).toInt(), listed.value(5).toInt(), listed.value(1).toDate(),
                    Money::fromVariant(listed.value(2)), Money::fromVariant(listed.value(3)),
                    Money::fromVariant(listed.value(4))};
            if (due.net != due.received)
                open.push_back(due);
        }
        listed.finish();
        if (open.size() < size_t(PaidLines))
            throw std::runtime_error("no dues left");
        const Money pay = Money::fromPaise(10000);
        db::Transaction unit(db);
        std::vector<db::Database::Statement> numbering;
        if (!lockPayments.isEmpty())
            numbering.push_back({lockPayments, {}});
        numbering.push_back({largest, {1, 1}});
        QSqlQuery top = std::move(db.execTogether(numbering).back());
        const int number = (top.next() ? top.value(0).toInt() : 0) + 1;
        top.finish();
        // The payment's laboratory held to the commit, as the suite's save checks it: its
        // table shared, as every save naming an outside laboratory shares it.
        if (!sqlite)
            db.shareWithNext(QStringLiteral("LAB_OtherLab"));
        QSqlQuery& there = labRow.run({lab});
        if (!there.next())
            throw std::runtime_error("the laboratory is not there");
        there.finish();
        QSqlQuery& added = header.run({1, 1, number, today, lab, 2, Money::fromPaise(10000 * PaidLines).toVariant(),
                                       QStringLiteral(""), PaidLines, noDate, QStringLiteral(""), QStringLiteral("3"),
                                       today});
        int id = 0;
        if (sqlite) {
            QSqlQuery& key = lastKey.run({});
            key.next();
            id = key.value(0).toInt();
            key.finish();
        } else {
            added.next();
            id = added.value(0).toInt();
        }
        added.finish();
        for (int k = 0; k < PaidLines; ++k) {
            const Due& d = open[size_t(k)];
            QSqlQuery& moved = apply.run({pay.toVariant(), pay.toVariant(), pay.toVariant(), 1, d.year, d.number, lab,
                                          qint64(pay.paise()), qint64(pay.paise())});
            if (!moved.next() || moved.value(0).toString().trimmed() == QLatin1String("IP"))
                throw std::runtime_error("the invoice owes less, or is a stay's");
            moved.finish();
            line.run({1, 1, number, id, k + 1, 0, QString::number(d.number), pay.toVariant(), d.year});
        }
        unit.commit();
    }
    r.payments = bench::perSecond(count, timer);
    return r;
}

bool runEngine(const char* name, int operations, int invoicesALab) {
    tervian::testing::FreshDatabase fresh;
    db::Database& db = bench::signIn(fresh, 1);
    resetLabContext();
    labContext().CreatedByText = QStringLiteral("3");
    nextLab = 0;
    generate(db, std::max(invoicesALab, 2 * operations * Marked / Labs + Marked));
    bench::sameRoundTrips(
        db, name, "results received and a payment", [] { recordsRates(1); }, [&] { bareRates(db, 1); });
    std::vector<double> ourResults, ourPayments, bareResults, barePayments;
    bench::inTurns(
        5,
        [&] {
            const Rates2 r = recordsRates(std::max(1, operations / 5));
            ourResults.push_back(r.results);
            ourPayments.push_back(r.payments);
        },
        [&] {
            const Rates2 r = bareRates(db, std::max(1, operations / 5));
            bareResults.push_back(r.results);
            barePayments.push_back(r.payments);
        });
    // What was paid is what the invoices received, and each invoice still adds up.
    const Money paid = Money::fromVariant(db.scalar(QStringLiteral("SELECT SUM(Amountpaid) FROM Lab_PaymentDetail")));
    const Money received = Money::fromVariant(db.scalar(QStringLiteral("SELECT SUM(Rcvdamount) FROM LABInvoice")));
    const bool books = bench::holds(
        QStringLiteral("outsidelab.%1.books").arg(QLatin1String(name)),
        paid == received && !paid.isZero()
            && db.scalar(QStringLiteral("SELECT COUNT(*) FROM LABInvoice WHERE Rcvdamount + DueAmount <> 1000")).toInt()
                   == 0);
    runtime::loginContext().DbConn.reset();
    const bool results = bench::reportRates(name, "results received (5 invoices)",
                                            {bench::median(ourResults), bench::median(bareResults)}, 0.5,
                                            "outsidelab.results");
    const bool payments = bench::reportRates(name, "payments (3 invoices)",
                                             {bench::median(ourPayments), bench::median(barePayments)}, 0.5,
                                             "outsidelab.payments");
    return results && payments && books;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int operations = bench::option(app.arguments(), "--operations", 500);
    const int invoicesALab = bench::option(app.arguments(), "--invoices-a-lab", 250);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, operations, invoicesALab); });
}
