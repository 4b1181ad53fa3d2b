// An in-patient's final bill: a 60-day stay of 100 documents over four bed periods
// gathered as the final bill window gathers it, then saved with its lines and journal
// in one transaction, as its Save does: the stay's row taken for update, the bills'
// lock and number, the tests for a live bill and the stay's ledger, the bill with
// voucher 0 and its lines, then last the journal (the voucher table's lock, its number,
// header and lines in one statement) and its number in the bill. Printed beside the
// bare engine reading the same rows and writing the same rows with prepared statements
// in the same run; the ratio must stay at 0.5 or more. Each side makes its bill
// inactive again afterwards, so the stay is billed afresh every round.
//
//   tervian-bench-finalbill [--bills N]
//
// PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BenchSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "programs/ip/finalbill/FinalBillRecords.h"
#include "runtime/StartUp.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlRecord>

using namespace tervian;
using namespace tervian::ip;
using bench::prepared;
using bench::runBound;
using db::Money;

namespace {

const QString Stay = QStringLiteral("1/1-2");
const QDateTime Admitted(QDate(2024, 4, 1), QTime(9, 30));
const QDateTime Now = Admitted.addDays(60);

void generate(db::Database& db) {
    db.exec(QStringLiteral("INSERT INTO Acc_Ledger (Ledgercode, Ledgername, Groupcode) VALUES (100, 'Stay 1', 27)"));
    db.exec(QStringLiteral("INSERT INTO Gen_Patient (Patientcode, Patientname, Activeflag) VALUES (1, 'A', 1)"));
    db.exec(QStringLiteral("INSERT INTO IP_Admission (CompanyCode, Yearcode, Admission_No, IPNo, PatientCode, DOA, "
                           "AdmissionStatus, Ledgercode) VALUES (1, 1, 1, ?, 1, ?, 1, 100)"),
            {Stay, Admitted});
    db.exec(QStringLiteral("INSERT INTO IP_Wardsetup (Wardcode, Wardname) VALUES (1, 'GENERAL')"));
    for (int bed = 1; bed <= 4; ++bed)
        db.exec(QStringLiteral("INSERT INTO IP_BedSetup (Bedcode, Bednumber, Wardcode, Bed_Charge, Dr_Charge, "
                               "Nursing_Charge, Service_Charge, Amenities_Charge) VALUES (?, ?, 1, 500, 100, 50, 25, 10)"),
                {bed, QStringLiteral("G%1").arg(bed)});
    for (int p = 0; p < 4; ++p)
        db.exec(QStringLiteral("INSERT INTO IP_BedTransfer (CompanyCode, Yearcode, Entryno, IPno, Tr_FromDate, "
                               "Tr_ToDate, Bedcode, OccupiedStatus, AdmissionStatus, Activeflag) "
                               "VALUES (1, 1, ?, ?, ?, ?, ?, ?, 1, 1)"),
                {p + 1, Stay, Admitted.addDays(15 * p), p == 3 ? QVariant() : QVariant(Admitted.addDays(15 * p + 15)),
                 p + 1, p == 3 ? 1 : 0});
    for (int i = 1; i <= 30; ++i) {
        const QDate day = Admitted.date().addDays(2 * i - 1);
        db.exec(QStringLiteral("INSERT INTO IP_Receipt (CompanyCode, Yearcode, ReceiptNo, Receiptdate, Patientcode, "
                               "Paytype, Amount, IPno, Activeflag) VALUES (1, 1, ?, ?, 1, 'Cash', 1000, ?, 1)"),
                {i, day, Stay});
        db.exec(QStringLiteral("INSERT INTO IP_Charges (CompanyCode, Yearcode, Billno, Billdate, Patientcode, TotalAmt, "
                               "IPno, Activeflag) VALUES (1, 1, ?, ?, 1, 250, ?, 1)"),
                {i, day, Stay});
        db.exec(QStringLiteral("INSERT INTO IP_Chargesdtl (Companycode, Yearcode, Billno, Billdate, Sno, Chargescode, "
                               "LineAmount) VALUES (1, 1, ?, ?, 1, 1, 250)"),
                {i, day});
    }
    for (int i = 1; i <= 20; ++i) {
        const QDate day = Admitted.date().addDays(3 * i);
        db.exec(QStringLiteral("INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, IPno, NetAmt, "
                               "AmountReceived, DueReceived, Active, Billdate) VALUES (1, 1, ?, 'IP', ?, 800, 200, 0, 1, ?)"),
                {i, Stay, QDateTime(day, QTime(11, 0))});
        db.exec(QStringLiteral("INSERT INTO LABInvoice (CompanyCode, Yearcode, InvoiceNo, InvoiceDate, Patienttype, "
                               "Ipno, Netamount, Rcvdamount, DueAmount, duepayment, Activeflag) "
                               "VALUES (1, 1, ?, ?, 'IP', ?, 600, 300, 300, 100, 1)"),
                {i, day, Stay});
    }
}

FinalBill gathered() {
    FinalBill bill;
    bill.patientCode = 1;
    bill.bedCode = 4;
    bill.ipNo = Stay;
    bill.admittedAt = Admitted;
    bill.lines = gatherStay(Stay, true, GatheringHost::FinalBill, Now);
    return bill;
}

double recordsRate(db::Database& db, int bills, int* lines) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < bills; ++i) {
        FinalBill bill = gathered();
        *lines = int(bill.lines.size());
        Save_NewFinalBill(bill);
        db.exec(QStringLiteral("UPDATE IP_FinalBill SET Activeflag = 0 WHERE IPno = ? AND Activeflag = 1"), {Stay});
    }
    return bench::perSecond(bills, timer);
}

// The same rows read and written straight against the engine, statements prepared once.
double bareRate(db::Database& db, int bills) {
    QSqlQuery periods = prepared(db,
        "SELECT t.Tr_FromDate, t.Tr_ToDate, b.Bednumber, w.Wardname, b.Bed_Charge, b.Dr_Charge, b.Nursing_Charge, "
        "b.Service_Charge, b.Amenities_Charge FROM IP_BedTransfer t INNER JOIN IP_BedSetup b ON b.Bedcode = t.Bedcode "
        "INNER JOIN IP_Wardsetup w ON w.Wardcode = b.Wardcode WHERE t.IPno = ? AND t.Activeflag = 1 "
        "ORDER BY t.Tr_FromDate");
    QSqlQuery receipts = prepared(db, "SELECT Receiptdate, ReceiptNo, Amount FROM IP_Receipt WHERE IPno = ? AND "
                                      "Activeflag = 1");
    QSqlQuery charges = prepared(db,
        "SELECT h.Billno, h.Billdate, SUM(l.LineAmount) FROM IP_Charges h INNER JOIN IP_Chargesdtl l ON "
        "l.Companycode = h.CompanyCode AND l.Yearcode = h.Yearcode AND l.Billno = h.Billno WHERE h.IPno = ? AND "
        "h.Activeflag = 1 GROUP BY h.Yearcode, h.Billno, h.Billdate ORDER BY h.Billno");
    QSqlQuery sales = prepared(db,
        "SELECT s.Billdate, s.SalesCode, s.NetAmt, (SELECT SUM(r.Returnvalue) FROM Phtr_SalesReturnMaster r WHERE "
        "r.Salescode = s.SalesCode AND r.SalesRefYearCode = s.Yearcode), s.AmountReceived, s.DueReceived "
        "FROM Phtr_Sales s WHERE s.Patienttype = 'IP' AND s.IPno = ? AND s.Active = 1");
    QSqlQuery invoices = prepared(db,
        "SELECT InvoiceDate, InvoiceNo, Netamount, Rcvdamount, duepayment FROM LABInvoice WHERE Patienttype = 'IP' "
        "AND Ipno = ? AND Activeflag = 1 AND DueAmount > 0");
    QSqlQuery maxBill = bench::preparedLargest(db, "IP_FinalBill", "Billno", true);
    QSqlQuery takeStay = bench::preparedStayLock(db, true);
    QSqlQuery live = prepared(db, "SELECT 1 FROM IP_FinalBill WHERE IPno = ? AND Activeflag = 1");
    QSqlQuery ledger = prepared(db, "SELECT Ledgercode FROM IP_Admission WHERE IPNo = ?");
    bench::BareVoucher voucher(db, false);
    QSqlQuery billVoucher = prepared(
        db, "UPDATE IP_FinalBill SET Vchno1 = ? WHERE Billno = ? AND CompanyCode = ? AND Yearcode = ? AND IPno = ?");
    QSqlQuery insertBill = prepared(db,
        "INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Bedcode, IPno, DOA, "
        "AdmissionStatus, BillAmount, ReceivedAmt, Remarks, Activeflag, Shift, Shiftdate, Vchno1, Createdby, Createddt) "
        "VALUES (1, 1, ?, ?, 1, 4, ?, ?, 1, ?, ?, '', 1, 1, ?, ?, 1, ?)");
    bench::BareRows insertLine(db,
                               "INSERT INTO IP_FinalBilldtl (Companycode, Yearcode, Billno, Billdate, Sno, Transdate, "
                               "Chargescode, Description, LineAmountDue, LineAmountRec, LineKind) VALUES ",
                               "(1, 1, ?, ?, ?, ?, 0, ?, ?, ?, -1)");
    const auto next = [&](QSqlQuery& q) {
        runBound(q, {1, 1});
        q.next();
        const int n = q.value(0).toInt() + 1;
        q.finish();
        return n;
    };
    const QString lockBill = db.dialect().lockTable(QStringLiteral("IP_FinalBill"));
    const QDate today = QDate::currentDate();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < bills; ++i) {
        // Every row of the stay read, its dates as dates, and a line kept per row.
        struct Line {
            QDateTime at;
            QString text;
            double due = 0, received = 0;
        };
        std::vector<Line> lines;
        for (QSqlQuery* q : {&periods, &receipts, &charges, &sales, &invoices}) {
            runBound(*q, {Stay});
            const int columns = q->record().count();
            while (q->next()) {
                Line l;
                l.at = q->value(0).toDateTime();
                l.text = QStringLiteral("Line ") + q->value(1).toString();
                for (int c = 2; c < columns; ++c)
                    l.due += q->value(c).toDouble();
                const int copies = q == &periods ? 6 : 1;
                for (int k = 0; k < copies; ++k)
                    lines.push_back(l);
            }
            q->finish();
        }
        Money total;
        for (const Line& l : lines)
            total += Money::fromDouble(l.due);
        db::Transaction unit(db);
        bench::gaveRow(takeStay, {Stay});
        if (!lockBill.isEmpty())
            db.exec(lockBill);
        const int billNo = next(maxBill);
        if (bench::gaveRow(live, {Stay}))
            throw std::runtime_error("the stay is billed already");
        runBound(ledger, {Stay});
        ledger.next();
        const int ledgerCode = ledger.value(0).toInt();
        ledger.finish();
        runBound(insertBill, {billNo, today, Stay, Admitted, total.toVariant(), Money().toVariant(), today, 0, today});
        int sno = 0;
        for (const Line& l : lines)
            insertLine.add({billNo, today, ++sno, l.at, l.text, Money::fromDouble(l.due).toVariant(),
                            Money::fromDouble(l.received).toVariant()});
        insertLine.write();
        // As Post_DocumentVoucher sends it: the lock with the number, then the voucher
        // and the number stored in the document together.
        voucher.postTogether({}, 1, 1, QStringLiteral("Journal"), finalBillNarration(billNo, total, QString()),
                             total,
                             {runtime::VoucherLine::debitTo(ledgerCode, total),
                              runtime::VoucherLine::creditTo(14, total)},
                             today, 1, {billVoucher.lastQuery(), {billNo, 1, 1, Stay}});
        unit.commit();
        db.exec(QStringLiteral("UPDATE IP_FinalBill SET Activeflag = 0 WHERE IPno = ? AND Activeflag = 1"), {Stay});
    }
    return bench::perSecond(bills, timer);
}

bool runEngine(const char* name, int bills) {
    tervian::testing::FreshDatabase fresh;
    db::Database& db = bench::signIn(fresh, 1);
    runtime::Create_DefaultMasters();
    generate(db);
    int lines = 0;
    const bench::Rates rates = bench::alternatedRates(
        bills, [&](int n) { return recordsRate(db, n, &lines); }, [&](int n) { return bareRate(db, n); });
    runtime::loginContext().DbConn.reset();
    const bool ok = bench::reportRates(name, "60-day final bills gathered and saved", rates, 0.5, "finalbill");
    if (lines != 24 + 100)
        std::printf("%-10s gathered %d lines, expected %d\n", name, lines, 24 + 100);
    return bench::holds(QStringLiteral("finalbill.%1.lines").arg(QLatin1String(name)), lines == 124) && ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int bills = bench::option(app.arguments(), "--bills", 200);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, bills); });
}
