// Saving a laboratory invoice: five test lines and a new patient, one transaction each,
// as the invoice form's Save does it. Both sides run the same statements in the same round
// trips (bench::sameRoundTrips; bench::BareWalkInInvoice, which the hospital day's bare
// counters use too): the catalogue's rows of the tests held and read; on PostgreSQL with
// whether the series has its row, then with the commit the lock of Gen_Patient, the
// patient's code and the invoice number kept by the server and the rows reading them;
// elsewhere the lock, the top of Gen_Patient's key and the invoice number taken from the
// series' counter row with the catalogue's facts in one round trip, then the patient,
// the invoice and its lines with the commit. The suite goes through saveNewInvoice, the
// bare engine through the same statements on the connection, in alternated rounds; the
// ratio's goal is 0.5 or more.
//
//   tervian-bench-lab-invoice [--invoices N]
//
// PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "programs/lab/invoice/InvoiceRecords.h"
#include "shared/lab/LabRoutines.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "bench/BareLabInvoice.h"
#include "bench/BenchSupport.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

using namespace tervian;
using namespace tervian::lab;
using db::Money;

namespace {

// The catalogue's rate of test t, at which the invoices bill it.
Money testRate(int t) { return Money::fromPaise(10000 + t * 50); }

Invoice invoice(int i) {
    Invoice inv;
    inv.InvoiceDate = QDate::currentDate();
    inv.InvoiceResultDate = QDate::currentDate();
    inv.PatientName = QStringLiteral("PATIENT %1").arg(i);
    inv.PatientAGE = QStringLiteral("40");
    inv.PatientSex = QStringLiteral("Male");
    inv.DoctorName = QStringLiteral("DR RAO");
    inv.SavePatient = true;
    inv.Rcvdamount = Money::fromPaise(20000);
    for (int t = 1; t <= 5; ++t) {
        InvoiceLine l;
        l.Testcode = t;
        l.DeptNo = 1;
        l.SampleNo = 1;
        l.TestRate = testRate(t);
        l.Rate1 = l.TestRate;
        inv.lines.append(l);
    }
    return inv;
}

void generate(db::Database& db) {
    runtime::Create_DefaultMasters();
    db.exec(QStringLiteral("INSERT INTO LAB_depart (DeptCode, DeptName, DeptType) VALUES (1, 'BIOCHEMISTRY', 1)"));
    db.exec(QStringLiteral("INSERT INTO LAB_SAMPLE (SampleCode, SampleName) VALUES (1, 'BLOOD')"));
    for (int t = 1; t <= 5; ++t)
        db.exec(QStringLiteral("INSERT INTO LAB_TestMaster (TestCode, TestName, Rate1, Rate2, DeptNo, SampleNo, "
                               "Activeflag) VALUES (?, ?, ?, ?, 1, 1, 1)"),
                {t, QStringLiteral("TEST %1").arg(t), testRate(t).toVariant(), testRate(t).toVariant()});
}

double recordsRate(int count) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        Invoice inv = invoice(i);
        saveNewInvoice(inv);
    }
    return bench::perSecond(count, timer);
}

double bareRate(db::Database& db, int count) {
    bench::BareWalkInInvoice walkIn(db);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i)
        walkIn.save(invoice(i));
    return bench::perSecond(count, timer);
}

bool runEngine(const char* name, int invoices) {
    tervian::testing::FreshDatabase fresh;
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.DbConn = fresh.connect();
    ctx.UserCode = 1;
    ctx.CompanyCode = 1;
    ctx.YearCode = 1;
    resetLabContext();
    labContext().CreatedByText = QStringLiteral("3");
    db::Database& db = *ctx.DbConn;
    generate(db);
    db.exec(QStringLiteral("INSERT INTO Lab_Serialkey (Yearcode, Formid, Currentvalue) VALUES (1, 101, 0)"));
    bench::sameRoundTrips(
        db, name, "an invoice with a new patient", [] { recordsRate(1); }, [&] { bareRate(db, 1); });
    const bench::Rates rates = bench::alternatedRates(
        invoices, [&](int n) { return recordsRate(n); }, [&](int n) { return bareRate(db, n); });
    ctx.DbConn.reset();
    return bench::reportRates(name, "invoices with a new patient", rates, 0.5, "lab-invoice");
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int invoices = bench::option(app.arguments(), "--invoices", 2000);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, invoices); });
}
