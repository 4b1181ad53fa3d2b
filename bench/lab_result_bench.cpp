// Saving a laboratory result entry of twenty lines with the marks on its invoice lines,
// one transaction each, as the result entry form's Save does it. Both sides run the same
// statements in the same round trips (counted before the rounds, on PostgreSQL): with the
// transaction's start the report settings' method type read, the invoice's lines taken
// for update and read with their tests (each line the entry results must wait for it)
// and the entry number taken from the series' counter row in one statement (which moves
// the counter on); then the entry, each invoice line marked and its result line, sent
// with the commit. The suite goes through saveNewResultEntry,
// the bare engine through the same statements on the connection, in alternated rounds;
// the ratio's goal is 0.5 or more.
//
//   tervian-bench-lab-result [--entries N]
//
// PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BareResultEntry.h"
#include "bench/BenchSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "programs/lab/results/ResultRecords.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QSqlQuery>
#include <cstdio>

using namespace tervian;
using namespace tervian::lab;

namespace {

constexpr int Lines = 20;
int nextInvoice = 1;

ResultEntry entryFor(int invoiceNo) {
    ResultEntry e;
    e.EntryDate = QDate::currentDate();
    e.InvoiceNo = invoiceNo;
    e.InvoiceYearCode = 1;
    e.LabInchargeID = 199;
    for (int t = 1; t <= Lines; ++t) {
        ResultLine l;
        l.InvoiceLineNo = t;
        l.Testcode = t;
        l.SampleNo = 1;
        l.ValueEntered = QString::number(100 + t);
        l.SlNo = t;
        l.Remarkss = QStringLiteral("70 - 110 mg/dl");
        e.lines.append(l);
    }
    return e;
}

void generate(db::Database& db, int invoices) {
    db::Transaction unit(db);
    db.exec(QStringLiteral("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'BIOCHEMISTRY', 1)"));
    db.exec(QStringLiteral("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')"));
    for (int t = 1; t <= Lines; ++t)
        db.exec(QStringLiteral("INSERT INTO LAB_TestMaster (TestCode, TestName, DeptNo, SampleNo, Activeflag, "
                               "InputType) VALUES (?, ?, 1, 1, 1, 'Only Numbers')"),
                {t, QStringLiteral("TEST %1").arg(t)});
    for (int i = 1; i <= invoices; ++i) {
        db.exec(QStringLiteral("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, "
                               "Activeflag) VALUES (1, 1, ?, ?, 1)"),
                {i, i});
        for (int t = 1; t <= Lines; ++t)
            db.exec(QStringLiteral("INSERT INTO labInvoiceDtl (CompanyCode, YearCode, InvoiceNo, Testcode, "
                                   "Activeflag, IsResultEntered, Invoice_line_no) VALUES (1, 1, ?, ?, 1, 0, ?)"),
                    {i, t, t});
    }
    unit.commit();
}

double recordsRate(int count) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        ResultEntry e = entryFor(nextInvoice++);
        saveNewResultEntry(e);
    }
    return bench::perSecond(count, timer);
}

double bareRate(db::Database& db, int count) {
    // The method-type switch, the invoice's lines taken and the number in one round trip.
    bench::BareResultOpening opening(db);
    // The writes in the save's own texts, every value bound as the save binds it (the
    // company, year, user and sample come from the session and the entry, never the text).
    const QString insertHeader = QStringLiteral(
        "INSERT INTO lab_ResultEntry (CompanyCode, Yearcode, RefLabInvoiceYearCode, EntryNo, EntryDate, InvoiceNo, "
        "LabInchargeID, LabInchargeName, Activeflag, MethodTypeRequired, CreatedBy, CreatedDate, ModifiedBy, "
        "ModifiedDate) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)");
    const QString markLine = QStringLiteral(
        "UPDATE labInvoiceDtl SET IsResultEntered = 1, modifyuser = ?, modifydate = ? WHERE CompanyCode = ? AND "
        "YearCode = ? AND InvoiceNo = ? AND Testcode = ? AND Invoice_line_no = ? AND COALESCE(IsResultEntered, 0) <> 1");
    const QString insertLine = QStringLiteral(
        "INSERT INTO lab_ResultEntryDtl (Companycode, Yearcode, EntryNo, invoiceno, invoice_line_no, Testcode, "
        "SampleNo, PropertyNo, ValueEntered, SlNo, Remarkss) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const QString user = labContext().CreatedByText;
    const int company = 1, year = 1;
    const QDate today = QDate::currentDate();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        const ResultEntry e = entryFor(nextInvoice++);
        db::Transaction unit(db);
        const bench::BareResultOpening::Opened opened = opening.open(e, 1, 1);
        const int no = opened.entryNo, methodType = opened.methodType;
        // The entry, each invoice line marked and its result line: with the commit.
        std::vector<db::Database::Statement> writes{
            {insertHeader, {company, year, e.InvoiceYearCode, no, e.EntryDate, e.InvoiceNo, e.LabInchargeID,
                            QStringLiteral(" "), methodType, user, today, user, today}}};
        for (const ResultLine& l : e.lines) {
            writes.push_back({markLine, {user, today, company, e.InvoiceYearCode, e.InvoiceNo, l.Testcode,
                                         l.InvoiceLineNo}});
            writes.push_back({insertLine, {company, year, no, e.InvoiceNo, l.InvoiceLineNo, l.Testcode, l.SampleNo,
                                           l.PropertyNo, l.ValueEntered, l.SlNo, l.Remarkss}});
        }
        db.sendWithNext(writes);
        unit.commit();
    }
    return bench::perSecond(count, timer);
}

bool runEngine(const char* name, int entries) {
    tervian::testing::FreshDatabase fresh;
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.DbConn = fresh.connect();
    ctx.UserCode = 1;
    ctx.CompanyCode = 1;
    ctx.YearCode = 1;
    resetLabContext();
    labContext().CreatedByText = QStringLiteral("3");
    registerResultQueries();
    db::Database& db = *ctx.DbConn;
    nextInvoice = 1;
    // Each side runs twice over half the count, so every entry has an invoice of its own,
    // and twice more for the count of round trips.
    generate(db, 2 * std::max(1, entries / 2) * 2 + 4);
    db.exec(QStringLiteral("INSERT INTO Lab_Serialkey (Yearcode, Formid, Currentvalue) VALUES (1, 107, 0)"));
    bench::BareResultOpening(db).check();
    bench::sameRoundTrips(
        db, name, "an entry", [] { recordsRate(1); }, [&] { bareRate(db, 1); });
    const bench::Rates rates = bench::alternatedRates(
        entries, [&](int n) { return recordsRate(n); }, [&](int n) { return bareRate(db, n); });
    ctx.DbConn.reset();
    return bench::reportRates(name, "result entries of 20 lines", rates, 0.5, "lab-result");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int entries = bench::option(app.arguments(), "--entries", 1000);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, entries); });
}
