// An in-patient's account: saving a service charge bill (two lines) with its journal
// voucher, one transaction each as the charge form's Save does it (the stay's row shared,
// its final bill looked for, the doctor held and the stay's kind read; the services shared
// and read with the bills' lock and number; the bill with voucher 0 and its lines, then
// last the voucher and its number in the bill, with the commit), and gathering the
// running bill of a 60-day stay of 300 documents (receipts, charge bills, pharmacy
// sales, laboratory invoices) over four bed periods, as the bill status shows it.
// Each is printed beside the bare engine doing the same work with prepared statements
// in the same run; the ratio must stay at 0.5 or more.
//
//   tervian-bench-ipcharges [--bills N] [--gatherings G]
//
// PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BareGathering.h"
#include "bench/BenchSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "programs/ip/billstatus/ChargeGathering.h"
#include "programs/ip/charges/ChargeRecords.h"
#include "runtime/Dates.h"
#include "runtime/LoginContext.h"
#include "runtime/StartUp.h"
#include "shared/masters/EntryTexts.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>

using namespace tervian;
using namespace tervian::ip;
using db::Money;

namespace {

struct Options {
    int bills = 2000;
    int gatherings = 200;
};

const QString BusyStay = QStringLiteral("1/1-2");  // the 60-day stay gathered
const QString BillStay = QStringLiteral("2/1-2");  // the stay the bills are saved on
const QDateTime Admitted(QDate(2024, 4, 1), QTime(9, 30));

IPCharge bill() {
    IPCharge b;
    b.billDate = QDate::currentDate();
    b.patientCode = 2;
    b.doctorCode = 1;
    b.ipNo = BillStay;
    IPChargeLine a, c;
    a.chargesCode = 1;
    a.chargesType = QStringLiteral("FIXED");
    a.chargesAmt = Money::fromPaise(10000);
    a.noOfTimes = Money::fromPaise(250);
    a.lineAmount = Money::fromPaise(25000);
    c.chargesCode = 2;
    c.chargesType = QStringLiteral("INPUT");
    c.lineAmount = Money::fromPaise(7525);
    b.lines = {a, c};
    return b;
}

void generate(db::Database& db) {
    bench::seedDayMasters(db);
    db.exec(QStringLiteral("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (100, 'Stay 1', 27), "
                           "(101, 'Stay 2', 27)"));
    db.exec(QStringLiteral("INSERT INTO Gen_Patient (Patientcode, Patientname, Activeflag) VALUES (1, 'A', 1), "
                           "(2, 'B', 1)"));
    db.exec(QStringLiteral("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, "
                           "ChargesAmount) VALUES (1, 'DRESSING', 'Fixed', 'IP', 100), (2, 'PROCEDURE', 'Input', 'IP', 0)"));
    db.exec(QStringLiteral("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, DOA, "
                           "AdmissionStatus, Ledgercode) VALUES (1, 1, 1, ?, 1, ?, 1, 100), (1, 1, 2, ?, 2, ?, 1, 101)"),
            {BusyStay, Admitted, BillStay, Admitted});
    db.exec(QStringLiteral("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')"));
    for (int bed = 1; bed <= 4; ++bed)
        db.exec(QStringLiteral("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode, Bed_Charge, Dr_Charge, "
                               "Nursing_Charge, Service_Charge, Amenities_Charge) VALUES (?, ?, 1, 500, 100, 50, 25, 10)"),
                {bed, QStringLiteral("G%1").arg(bed)});
    // Four bed periods of 15 days; the last still open.
    for (int p = 0; p < 4; ++p)
        db.exec(QStringLiteral("INSERT INTO IP_BedTransfer (CompanyCode, Yearcode, Entryno, IPno, Tr_FromDate, "
                               "Tr_ToDate, Bedcode, OccupiedStatus, AdmissionStatus, Activeflag) "
                               "VALUES (1, 1, ?, ?, ?, ?, ?, ?, 1, 1)"),
                {p + 1, BusyStay, Admitted.addDays(15 * p), p == 3 ? QVariant() : QVariant(Admitted.addDays(15 * p + 15)),
                 p + 1, p == 3 ? 1 : 0});
    // 300 documents: 100 receipts, 100 charge bills of two lines, 50 sales, 50 invoices.
    for (int i = 1; i <= 100; ++i) {
        const QDate day = Admitted.date().addDays(i % 60);
        db.exec(QStringLiteral("INSERT INTO IP_Receipt (CompanyCode, Yearcode, ReceiptNo, Receiptdate, Patientcode, "
                               "Paytype, Amount, IPno, Activeflag) VALUES (1, 1, ?, ?, 1, 'Cash', 1000, ?, 1)"),
                {i, day, BusyStay});
        db.exec(QStringLiteral("INSERT INTO IP_Charges (CompanyCode, Yearcode, Billno, Billdate, Patientcode, TotalAmt, "
                               "IPno, Activeflag) VALUES (1, 1, ?, ?, 1, 325.25, ?, 1)"),
                {i, day, BusyStay});
        db.exec(QStringLiteral("INSERT INTO IP_Chargesdtl (Companycode, Yearcode, Billno, Billdate, Sno, Chargescode, "
                               "LineAmount) VALUES (1, 1, ?, ?, 1, 1, 250), (1, 1, ?, ?, 2, 2, 75.25)"),
                {i, day, i, day});
    }
    for (int i = 1; i <= 50; ++i) {
        const QDate day = Admitted.date().addDays(i);
        db.exec(QStringLiteral("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, IPno, NetAmt, "
                               "AmountReceived, DueReceived, Active, Billdate) VALUES (1, 1, ?, 'IP', ?, 800, 200, 0, 1, ?)"),
                {i, BusyStay, QDateTime(day, QTime(11, 0))});
        db.exec(QStringLiteral("INSERT INTO Phtr_SalesReturnMaster (Companycode, Yearcode, Returnno, Salescode, "
                               "SalesRefYearCode, Returnvalue) VALUES (1, 1, ?, ?, 1, 50)"),
                {i, i});
        db.exec(QStringLiteral("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, InvoiceDate, Patienttype, "
                               "Ipno, Netamount, Rcvdamount, DueAmount, duepayment, Activeflag) "
                               "VALUES (1, 1, ?, ?, 'IP', ?, 600, 300, 300, 100, 1)"),
                {i, day, BusyStay});
    }
}

double recordsBillRate(int bills) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < bills; ++i) {
        IPCharge b = bill();
        Save_NewIPCharge(b);
    }
    return bench::perSecond(bills, timer);
}

// The same rows written straight against the engine in the round trips the save sends
// them: the stay's row shared, its final bill looked for, its ledger, the doctor held (its
// table shared, as every save naming a doctor shares it) and the stay's kind in one; the
// services shared and read, then the bills' lock with their largest number in the next;
// the bill, its lines in one statement and the voucher as Post_DocumentVoucher sends it,
// all with the commit. Each statement is the connection's own prepared statement.
double bareBillRate(db::Database& db, int bills) {
    const QString maxBill = bench::largestNumberSql(db, "IP_Charges", "Billno", true);
    QString stayLock = QStringLiteral("SELECT 1 FROM IP_Admission WHERE IPNo = ?");
    if (db.engine() == db::Engine::Postgres)
        stayLock += QStringLiteral(" FOR SHARE");
    const bool postgres = db.engine() == db::Engine::Postgres;
    const QString ledgerSql = QStringLiteral("SELECT Ledgercode, PatientCode FROM IP_Admission WHERE IPNo = ? "
                                             "ORDER BY Yearcode, Admission_No");
    const QString insured = QStringLiteral("SELECT COALESCE(IsCompany, 0) FROM IP_Admission WHERE IPNo = ? "
                                           "ORDER BY Yearcode, Admission_No");
    const QString doctorThere = QStringLiteral("SELECT 1 FROM Gen_Doctor WHERE Doctorcode = ?");
    const QString services = QStringLiteral("SELECT ChargesCode, ChargesDesc, Chargestype, Chargesamount, MinRange, "
                                            "MaxRange FROM Gen_Charges WHERE ChargesCode IN (?,?) ORDER BY ChargesCode");
    const QString finalBillSql = QStringLiteral("SELECT 1 FROM IP_FinalBill WHERE IPno = ? AND Activeflag = 1");
    bench::BareVoucher voucher(db, false);
    // The bill and its lines in the save's own texts, every value bound as the save binds
    // it (the company, year, shift and user come from the session, never the text).
    const QString insertBill = QStringLiteral(
        "INSERT INTO IP_Charges (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Doctorcode, TotalAmt, IPno, "
        "Remarks, Activeflag, Shift, Shiftdate, Vchno, Createdby, Createddt) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)");
    const QString insertLines = QStringLiteral(
        "INSERT INTO IP_Chargesdtl (Companycode, Yearcode, Billno, Billdate, Sno, Chargescode, Chargestype, Chargesamt, "
        "Nooftimes, LineAmount, MinAmount) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?), (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    const int company = 1, year = 1, shift = 1, user = 1;
    const QDate today = QDate::currentDate();
    const QString lockBill = db.dialect().lockTable(QStringLiteral("IP_Charges"));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < bills; ++i) {
        const IPCharge b = bill();
        if (b.lines.size() != 2)
            throw std::runtime_error("the bare side writes a bill of two lines");
        db::Transaction unit(db);
        if (postgres)
            db.shareWithNext(QStringLiteral("Gen_Doctor"));
        std::vector<QSqlQuery> met = db.execTogether({{stayLock, {b.ipNo}},
                                                      {finalBillSql, {b.ipNo}},
                                                      {ledgerSql, {b.ipNo}},
                                                      {doctorThere, {b.doctorCode}},
                                                      {insured, {b.ipNo}}});
        if (met[1].next())
            throw std::runtime_error("the stay's final bill is made");
        const int ledgerCode = met[2].next() ? met[2].value(0).toInt() : 0;
        if (!met[3].next())
            throw std::runtime_error("the doctor is gone");
        if (met[4].next() && met[4].value(0).toInt() == 1)
            throw std::runtime_error("the stay is a company's");
        if (postgres)
            db.shareWithNext(QStringLiteral("Gen_Charges"));
        std::vector<db::Database::Statement> numbering{{services, {b.lines[0].chargesCode, b.lines[1].chargesCode}}};
        if (!lockBill.isEmpty())
            numbering.push_back({lockBill, {}});
        numbering.push_back({maxBill, {1, 1}});
        std::vector<QSqlQuery> numbered = db.execTogether(numbering);
        int priced = 0;
        while (numbered.front().next())
            priced += Money::fromVariant(numbered.front().value(3)) >= Money() ? 1 : 0;
        if (priced != 2)
            throw std::runtime_error("a service is gone");
        QSqlQuery& largest = numbered.back();
        const int billNo = (largest.next() ? largest.value(0).toInt() : 0) + 1;
        Money total;
        for (const IPChargeLine& l : b.lines)
            total += l.lineAmount;
        QVariantList rows;
        int sno = 0;
        for (const IPChargeLine& l : b.lines)
            rows += QVariantList{company,
                                 year,
                                 billNo,
                                 b.billDate,
                                 ++sno,
                                 l.chargesCode,
                                 l.chargesType,
                                 l.chargesAmt.toVariant(),
                                 l.noOfTimes.toVariant(),
                                 l.lineAmount.toVariant(),
                                 l.minAmount.toVariant()};
        // The bill and its lines go first, then the voucher as Post_DocumentVoucher sends it
        // (BareVoucher::postTogether): on PostgreSQL all of it with the commit.
        voucher.postTogether({{insertBill, {company, year, billNo, b.billDate, b.patientCode, b.doctorCode, total.toVariant(), b.ipNo,
                               masters::storedText(b.remarks), shift, today, 0, user, today}},
                              {insertLines, rows}},
                             1, 1, QStringLiteral("Journal"), chargeNarration(billNo, b.ipNo, b.remarks), total,
                             {runtime::VoucherLine::debitTo(ledgerCode, total),
                              runtime::VoucherLine::creditTo(14, total)},
                             today, 1,
                             {QStringLiteral("UPDATE IP_Charges SET Vchno = ? WHERE Billno = ? AND CompanyCode = ? "
                                             "AND Yearcode = ?"),
                              {billNo, 1, 1}});
        unit.commit();
    }
    return bench::perSecond(bills, timer);
}

double recordsGatherRate(int gatherings, int* lines) {
    const QDateTime now = Admitted.addDays(60);
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < gatherings; ++i)
        *lines = int(gatherStay(BusyStay, true, GatheringHost::BillStatus, now).size());
    return bench::perSecond(gatherings, timer);
}

// The same rows read straight from the engine, every value read and added up: the
// gathering's statements in its order (the stay's state, the bed periods, then the
// receipts, charge bills, sales with their returns' shares and invoices; held to the
// window's by bench::checkedGatheringSql), each the connection's own prepared statement,
// sent together as the window sends them (BareGatheringReads::send).
double bareGatherRate(db::Database& db, int gatherings) {
    bench::BareGatheringReads g(db, BusyStay);
    // Each value is read as what it is, as the gathering reads it: "d" a date, "t" a text,
    // "n" a number.
    const char* const reads[] = {"nd", "ddttnnnnn", "dtn", "tdn", "dtnnnnn", "dtnnn"};
    QElapsedTimer timer;
    timer.start();
    double sum = 0;
    qint64 seconds = 0;
    qsizetype letters = 0;
    for (int i = 0; i < gatherings; ++i) {
        g.send(BusyStay);  // the six reads as the window's gathering sends them
        for (size_t r = 0; r < std::size(reads); ++r) {
            const char* const kinds = reads[r];
            QSqlQuery& q = g.result(r);
            while (q.next())
                for (int c = 0; kinds[c] != 0; ++c) {
                    switch (kinds[c]) {
                    case 'd': {
                        // Its day and time as read, with no turn through the local zone's rules.
                        const QDateTime at = q.value(c).toDateTime();
                        seconds += at.date().toJulianDay() + at.time().msecsSinceStartOfDay();
                        break;
                    }
                    case 't': letters += q.value(c).toString().size(); break;
                    default: sum += q.value(c).toDouble(); break;
                    }
                }
            q.finish();
        }
    }
    if (sum < 0 || seconds < 0 || letters < 0)
        std::printf("%f %lld %lld\n", sum, seconds, qint64(letters));
    return bench::perSecond(gatherings, timer);
}

bool runEngine(const char* name, const Options& o) {
    tervian::testing::FreshDatabase fresh;
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.DbConn = fresh.connect();
    ctx.UserCode = 1;
    ctx.CompanyCode = 1;
    ctx.YearCode = 1;
    ctx.ShiftCode = 1;
    ctx.ShiftDate = runtime::dateText(QDate::currentDate());
    db::Database& db = *ctx.DbConn;
    runtime::Create_DefaultMasters();
    generate(db);

    int lines = 0;
    bench::sameRoundTrips(
        db, name, "a gathering", [&] { recordsGatherRate(1, &lines); }, [&] { bareGatherRate(db, 1); });
    const bench::Rates gathering = bench::alternatedRates(
        o.gatherings, [&](int n) { return recordsGatherRate(n, &lines); }, [&](int n) { return bareGatherRate(db, n); });
    bench::sameRoundTrips(
        db, name, "a charge bill", [&] { recordsBillRate(1); }, [&] { bareBillRate(db, 1); });
    const bench::Rates saving = bench::alternatedRates(
        o.bills, [&](int n) { return recordsBillRate(n); }, [&](int n) { return bareBillRate(db, n); });
    ctx.DbConn.reset();
    const bool billsOk = bench::reportRates(name, "charge bills with voucher", saving, 0.5, "ipcharges.save");
    const bool gatherOk = bench::reportRates(name, "60-day stays gathered (300 documents)", gathering, 0.5, "ipcharges.gather");
    if (lines != 24 + 300)
        std::printf("%-10s gathered %d lines, expected %d\n", name, lines, 24 + 300);
    return bench::holds(QStringLiteral("ipcharges.%1.lines").arg(QLatin1String(name)), lines == 324) && billsOk
           && gatherOk;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
    o.bills = bench::option(args, "--bills", o.bills);
    o.gatherings = bench::option(args, "--gatherings", o.gatherings);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, o); });
}
