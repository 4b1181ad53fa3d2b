// Saving a laboratory invoice: five test lines and a new patient, one transaction each,
// as the invoice form's Save does it. Both sides run the same statements in the same round
// trips: the lock of Gen_Patient, the read of the top of its key and the invoice number
// taken from the series' counter row (one statement, which moves the counter on) in one
// round trip, then the invoice and its lines, the patient and its code in the invoice
// with the commit. The suite goes through saveNewInvoice, the bare engine through the same
// statements on the connection, in alternated rounds; the ratio's goal is 0.5 or more.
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
    const QString takeNumber = bench::labSeriesTakeSql(db, "LABInvoice", "InvoiceNo");
    const QString largestPatient = bench::largestNumberSql(db, "Gen_Patient", "Patientcode", false);
    const QString insertPatient = QStringLiteral(
        "INSERT INTO Gen_Patient (Patientcode, Titlecode, Patientname, Age, Gender, Street, Areacode, Phoneno, "
        "Mobileno, Activeflag, Createdby, Createddt, Modifiedby, Modifieddt, MaritalStatus, IsFree) "
        "VALUES (?, 0, ?, ?, ?, '', 0, '', '', 1, 1, ?, 1, ?, '0', 0)");
    const QString insertHeader = QStringLiteral(
        "INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, SortInvoiceNo, InvoiceDate, Salutation, PatientID, "
        "PatientName, PatientAGE, PatientSex, DoctorName, TotalAmount, Netamount, Rcvdamount, DueAmount, BillDue, "
        "ChequeAmt, Activeflag, isNewpatient, Createdby, CreatedDate) "
        "VALUES (1, 1, ?, ?, ?, 'Dr.', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, 'Y', '3', ?)");
    const QString linesHead = QStringLiteral(
        "INSERT INTO labInvoiceDtl (CompanyCode, YearCode, InvoiceNo, Testcode, TestRate, Quantity, Amount, SampleNo, "
        "DeptNo, ProfileNo, Activeflag, IsResultEntered, IsReady, Invoice_line_no, profilerate, Rate1, rate2, "
        "createuser, createdate) VALUES ");
    const QString lineValues = QStringLiteral("(1, 1, ?, ?, ?, 1, ?, 1, 1, 0, 1, 0, 0, ?, 0, ?, 0, '3', ?)");
    const QString invoicePatient =
        QStringLiteral("UPDATE LABInvoice SET PatientID = ? WHERE CompanyCode = ? AND Yearcode = ? AND InvoiceNo = ?");
    const QDate today = QDate::currentDate();
    const QString lockPatient = db.dialect().lockTable(QStringLiteral("Gen_Patient"));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        const Invoice inv = invoice(i);
        db::Transaction unit(db);
        // As the records send them: the patient table's lock, the read of its largest code
        // and the invoice's number together; the invoice, its lines, the patient and the
        // invoice's reference to it with the commit.
        std::vector<db::Database::Statement> numbered;
        if (!lockPatient.isEmpty())
            numbered.push_back({lockPatient, {}});
        numbered.push_back({largestPatient, {}});
        numbered.push_back({takeNumber, {1, 1, 1, 1, 1, 101}});
        std::vector<QSqlQuery> read = db.execTogether(numbered);
        QSqlQuery& largest = read[read.size() - 2];
        const int patient = (largest.next() ? largest.value(0).toInt() : 0) + 1;
        if (!read.back().next())
            throw std::runtime_error("the invoice series has no row");
        const int no = read.back().value(0).toInt();
        read.clear();
        Money total;
        for (const InvoiceLine& l : inv.lines)
            total += l.TestRate;
        const Money due = total - inv.Rcvdamount;
        std::vector<db::Database::Statement> rows{
            {insertHeader,
             {no, no, today, 0, inv.PatientName, inv.PatientAGE, inv.PatientSex, inv.DoctorName, total.toVariant(),
              total.toVariant(), inv.Rcvdamount.toVariant(), due.toVariant(), due.toVariant(),
              inv.Rcvdamount.toVariant(), today}}};
        std::vector<QVariantList> lines;
        int lineNo = 0;
        for (const InvoiceLine& l : inv.lines)
            lines.push_back({no, l.Testcode, l.TestRate.toVariant(), l.TestRate.toVariant(), ++lineNo,
                             l.Rate1.toVariant(), today});
        db::Database::addRows(rows, linesHead, lineValues, lines);
        rows.push_back({insertPatient, {patient, inv.PatientName, inv.PatientAGE, inv.PatientSex, today, today}});
        rows.push_back({invoicePatient, {patient, 1, 1, no}});
        db.sendWithNext(rows);
        unit.commit();
    }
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
