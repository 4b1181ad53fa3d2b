// Saving an out-patient bill: three service lines, a discount and its receipt voucher
// (header and three lines), one transaction each, as the bill form's Save does it
// (bill and voucher numbers under the table locks, the figures worked out from the
// lines, the voucher checked to balance). Printed beside the bare engine writing the
// same rows with the same locked numbering and prepared statements in the same run;
// the ratio is the records code's own cost and must stay at 0.5 or more.
//
//   tervian-bench-opbilling [--bills N] [--earlier E]
//
// The database first holds E earlier bills of the year. PostgreSQL runs when
// TERVIAN_TEST_PG_HOST/PORT/USER name a server (./test and bench/run-numbering start one).

#include "platform/db/Database.h"
#include "platform/db/Transaction.h"
#include "programs/op/billing/OPBillRecords.h"
#include "runtime/Dates.h"
#include "runtime/LoginContext.h"
#include "bench/BenchSupport.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>

using namespace tervian;
using namespace tervian::op;
using db::Money;

namespace {

struct Options {
    int bills = 2000;
    int earlier = 20000;
};

OPBill bill(int i) {
    OPBill b;
    b.billDate = QDate::currentDate();
    b.patientCode = 1 + i % 500;
    b.doctorCode = 1;
    const auto line = [](qint32 code, const char* type, Money rate, Money nos) {
        OPBillLine l;
        l.chargesCode = code;
        l.chargesType = QString::fromLatin1(type);
        l.chargesAmt = rate;
        l.noOfTimes = nos;
        l.lineAmount = rate.times(nos.toDouble());
        return l;
    };
    b.lines = {line(1, "FIXED", Money::fromPaise(30000), Money::fromPaise(100)),
               line(2, "HOURLY", Money::fromPaise(1050), Money::fromPaise(200)),
               line(3, "INPUT", Money::fromPaise(0), Money::fromPaise(100))};
    b.lines[2].lineAmount = Money::fromPaise(15050);
    b.discountAmount = Money::fromPaise(5000);
    b.amountRecvd = Money::fromPaise(40000);
    b.remarks = QStringLiteral("");
    return b;
}

void generate(db::Database& db, int earlier) {
    db.exec(QStringLiteral("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, "
                           "ChargesAmount) VALUES (1, 'CONSULTATION', 'Fixed', 'OP', 300), "
                           "(2, 'NEBULISATION', 'Hourly', 'Both', 10.50), (3, 'ECG', 'Input', 'Both', 0)"));
    db.exec(QStringLiteral("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, Patientcode, TotalAmt, "
                           "NetAmount, AmountRecvd, Activeflag, Vchno) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT 1, 0, i, ?, i % 500 + 1, 300, 300, 300, 1, i FROM n"),
            {earlier, QDate::currentDate().addDays(-200)});
}

double recordsRate(int bills) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < bills; ++i) {
        OPBill b = bill(i);
        Save_NewOPBill(b);
    }
    return bills * 1000.0 / std::max<qint64>(1, timer.elapsed());
}

// The same rows written straight against the engine, statements prepared once.
double bareRate(db::Database& db, int bills) {
    QSqlDatabase handle = db.handle();
    const auto prepare = [&](const char* sql) {
        QSqlQuery q(handle);
        if (!q.prepare(QString::fromLatin1(sql)))
            throw std::runtime_error(q.lastError().text().toStdString());
        return q;
    };
    QSqlQuery maxBill = prepare("SELECT MAX(Billno) FROM OP_Billing WHERE Yearcode = ? AND Companycode = ?");
    QSqlQuery maxVoucher = prepare("SELECT MAX(VchNo) FROM Acc_Voucher WHERE Yearcode = ? AND Companycode = ?");
    QSqlQuery insertVoucher = prepare(
        "INSERT INTO Acc_Voucher (CompanyCode, Yearcode, VchNo, Vchdate, Vchtype, Narration, IssysPosted, Amount, "
        "Activeflag, Createdby, Createddt) VALUES (1, 1, ?, ?, 'Receipt', ?, 1, ?, 1, 1, ?)");
    QSqlQuery insertVoucherLine = prepare(
        "INSERT INTO Acc_Voucherdtl (Companycode, Yearcode, Vchno, Sno, Ledgercode, Linetype, Debit, Credit) "
        "VALUES (1, 1, ?, ?, ?, ?, ?, ?)");
    QSqlQuery insertBill = prepare(
        "INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Doctorcode, TotalAmt, Discount, "
        "DiscountAmount, NetAmount, AmountRecvd, DueRecvd, PayType, Cheque_Cardno, OtherDetails, Remarks, Activeflag, "
        "Shift, Shiftdate, Vchno, Createdby, Createddt) VALUES (1, 1, ?, ?, ?, 1, ?, 0, ?, ?, ?, 0, 0, '', '', '', 1, "
        "1, ?, ?, 1, ?)");
    QSqlQuery insertLine = prepare(
        "INSERT INTO OP_Billingdtl (Companycode, Yearcode, Billno, Billdate, Sno, Chargescode, Chargestype, Chargesamt, "
        "Nooftimes, LineAmount, MinAmount) VALUES (1, 1, ?, ?, ?, ?, ?, ?, ?, ?, 0)");
    const auto run = [](QSqlQuery& q, const QVariantList& values) {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        if (!q.exec())
            throw std::runtime_error(q.lastError().text().toStdString());
    };
    const auto next = [&](QSqlQuery& q) {
        run(q, {1, 1});
        q.next();
        const int n = q.value(0).toInt() + 1;
        q.finish();
        return n;
    };
    const QDate today = QDate::currentDate();
    const QString lockBill = db.dialect().lockTable(QStringLiteral("OP_Billing"));
    const QString lockVoucher = db.dialect().lockTable(QStringLiteral("Acc_Voucher"));
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < bills; ++i) {
        const OPBill b = bill(i);
        db::Transaction unit(db);
        if (!lockBill.isEmpty())
            db.exec(lockBill);
        const int billNo = next(maxBill);
        if (!lockVoucher.isEmpty())
            db.exec(lockVoucher);
        const int vchNo = next(maxVoucher);
        Money total;
        for (const OPBillLine& l : b.lines)
            total += l.lineAmount;
        const Money net = total - b.discountAmount;
        const Money amount = b.amountRecvd + b.discountAmount;
        run(insertVoucher, {vchNo, today, QStringLiteral("OP Collection Entry - Bill Number : %1").arg(billNo),
                            amount.toVariant(), today});
        run(insertVoucherLine, {vchNo, 1, 8, QStringLiteral("Dr."), b.amountRecvd.toVariant(), Money().toVariant()});
        run(insertVoucherLine, {vchNo, 2, 11, QStringLiteral("Dr."), b.discountAmount.toVariant(), Money().toVariant()});
        run(insertVoucherLine, {vchNo, 3, 13, QStringLiteral("Cr."), Money().toVariant(), amount.toVariant()});
        run(insertBill, {billNo, today, b.patientCode, total.toVariant(), b.discountAmount.toVariant(), net.toVariant(),
                         b.amountRecvd.toVariant(), today, vchNo, today});
        int sno = 0;
        for (const OPBillLine& l : b.lines)
            run(insertLine, {billNo, today, ++sno, l.chargesCode, l.chargesType, l.chargesAmt.toVariant(),
                             l.noOfTimes.toVariant(), l.lineAmount.toVariant()});
        unit.commit();
    }
    return bills * 1000.0 / std::max<qint64>(1, timer.elapsed());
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
    generate(db, o.earlier);

    const bench::Rates rates = bench::alternatedRates(
        o.bills, [&](int n) { return recordsRate(n); }, [&](int n) { return bareRate(db, n); });
    ctx.DbConn.reset();
    return bench::reportRates(name, "bills with voucher", rates, 0.5);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    Options o;
    const QStringList args = app.arguments();
    o.bills = bench::option(args, "--bills", o.bills);
    o.earlier = bench::option(args, "--earlier", o.earlier);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, o); });
}
