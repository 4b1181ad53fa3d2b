// The out-patient due collection, taken at the counter many times a day: the bill's due
// read as the window reads a bill picked in its search (OPBill_Due: the bill with its
// patient's name, what it still owes and its serial), then the collection saved in one
// transaction as the form's Save does it. Both sides run the same statements in the same
// round trips (bench::sameRoundTrips): the collections' lock with the entry number from
// the top of its key over the whole table, the bill's patient held, the bill's DueRecvd
// moved (stored to the paisa) only while the bill still owes the amount (compared in
// whole paise), the collection row with voucher 0 and the bill's serial, then last the
// voucher table's lock, the voucher number from the top of its key within the year, the
// receipt voucher (cash debit, ledger 13 credit; its lines in one statement) and its
// number in the collection row. The suite goes through
// OPBill_Due and Save_NewOPDue (as the form's Save does), the bare engine through statements prepared
// once; each side collects on bills of its own, in alternated rounds. The ratio's goal
// is 0.5 or more.
//
//   tervian-bench-opdue [--collections N] [--bills B]
//
// The database holds B bills of the day, bill i of patient i, each owing 500.00. PostgreSQL runs when
// TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BenchSupport.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "programs/op/billing/OPDueRecords.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/Vouchers.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

using namespace tervian;
using namespace tervian::op;
using db::Money;

namespace {

const Money Collected = Money::fromPaise(10500);

int nextBill = 1;
constexpr qint16 BillYear = 1;  // the year of every bill generated

void generate(db::Database& db, int bills) {
    bench::seedDayMasters(db);
    bench::seedPatients(db, bills);  // bill i is patient i's
    db.exec(QStringLiteral("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Doctorcode, "
                           "TotalAmt, NetAmount, AmountRecvd, DueRecvd, Activeflag, Vchno) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT 1, 1, i, ?, i, 1, 800, 800, 300, 0, 1, 0 FROM n"),
            {bills, QDate::currentDate()});
    db.exec(db.engine() == db::Engine::Sqlite ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE OP_Billing"));
}

OPDueEntry collectionOn(int bill) {
    OPDueEntry e;
    e.billNo = bill;
    e.billDate = QDate::currentDate();
    e.patientCode = bill;
    e.recvAmount = Collected;
    return e;
}

double recordsRate(db::Database&, int count) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        OPDueEntry e = collectionOn(nextBill++);
        // The bill as the window reads it once picked, and the entry made of what it shows.
        const std::optional<OPBillOwing> bill = OPBill_Due(e.billNo, BillYear);
        if (!bill || bill->due < e.recvAmount)
            throw std::runtime_error("the bill does not owe the collection");
        e.billDate = bill->billDate;
        e.patientCode = bill->patientCode;
        e.patientName = bill->patientName;
        e.billSerial = bill->billSerial;
        Save_NewOPDue(e);
    }
    return bench::perSecond(count, timer);
}

double bareRate(db::Database& db, int count) {
    using db::MoneySql::paise;
    using db::MoneySql::toPaisa;
    // The bill by its number, date and patient within the company, and its serial when it
    // has one (bound twice: 0 matches a bill saved without one).
    const QString bill = QStringLiteral("Billno = ? AND Billdate = ? AND Patientcode = ? AND CompanyCode = ? AND "
                                        "Activeflag = 1 AND (CAST(? AS BIGINT) = 0 OR BillSerial = ?)");
    const QString owing = QStringLiteral("COALESCE(NetAmount, 0) - COALESCE(AmountRecvd, 0) - COALESCE(DueRecvd, 0)");
    // The picked bill by its number and year within the company, with its patient's name,
    // while it owes a paisa or more.
    const QString owingOP =
        QStringLiteral("COALESCE(OP.NetAmount, 0) - COALESCE(OP.AmountRecvd, 0) - COALESCE(OP.DueRecvd, 0)");
    const QString picked = QStringLiteral("SELECT OP.Billno, OP.Billdate, OP.Patientcode, Pat.Patientname, %1, "
                                          "COALESCE(OP.BillSerial, 0) FROM OP_Billing OP INNER JOIN Gen_Patient Pat ON "
                                          "Pat.Patientcode = OP.Patientcode WHERE OP.Billno = ? AND OP.Yearcode = ? AND "
                                          "OP.CompanyCode = ? AND OP.Activeflag = 1 AND %2 > 0")
                               .arg(owingOP, paise(owingOP));
    bench::sameStatement("the picked bill's due", picked, opBillDueStatement());
    bench::BareStatement due(db, picked);
    const QString largestEntry = bench::largestNumberSql(db, "OP_BillDueColl", "Entryno", false);
    // DueRecvd moved, stored to the paisa, only while what the bill owes covers the
    // amount, compared in whole paise.
    bench::BareStatement move(
        db, QStringLiteral("UPDATE OP_Billing SET DueRecvd = %1 WHERE ")
                    .arg(toPaisa(QStringLiteral("COALESCE(DueRecvd, 0) + CAST(? AS NUMERIC(18,2))")))
                + bill
                + QStringLiteral(" AND %1 >= %2").arg(paise(owing), paise(QStringLiteral("CAST(? AS NUMERIC(18,2))"))));
    bench::BareVoucher voucher(db, false);
    const QString entryVoucher = QStringLiteral("UPDATE OP_BillDueColl SET Vchno = ? WHERE Entryno = ?");
    bench::BareStatement insertEntry(
        db, "INSERT INTO OP_BillDueColl (Companycode, Yearcode, Entryno, Entrydate, Billno, Billdate, PatientCode, "
            "RecvAmount, Paymode, Chequeno, Chequedt, Bankname, ActiveFlag, Shift, Shiftdate, Remarks, Createdby, "
            "Createddt, Vchno, BillSerial) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, ?)");
    const QString lockEntries = db.dialect().lockTable(QStringLiteral("OP_BillDueColl"));
    const QDate today = QDate::currentDate();
    const QString none = QStringLiteral("");
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        OPDueEntry e = collectionOn(nextBill++);
        QSqlQuery& owed = due.run({e.billNo, BillYear, 1});
        if (!owed.next() || Money::fromVariant(owed.value(4)) < e.recvAmount)
            throw std::runtime_error("the bill does not owe the collection");
        e.billDate = owed.value(1).toDate();
        e.patientCode = owed.value(2).toInt();
        e.patientName = owed.value(3).toString();
        e.billSerial = owed.value(5).toLongLong();
        owed.finish();
        const QVariantList billValues{e.billNo, e.billDate, e.patientCode, 1, e.billSerial, e.billSerial};
        const QVariant amount = e.recvAmount.toVariant();

        db::Transaction unit(db);
        // The entries' lock and their largest number together, then the bill's patient
        // held to the commit, as the suite's save holds it.
        const int entryNo = bench::lockedNext(db, lockEntries, largestEntry, {});
        if (!unit.lockRows(QStringLiteral("Gen_Patient"), QStringLiteral("Patientcode = ?"), {e.patientCode},
                           db::Transaction::RowLock::Share))
            throw std::runtime_error("the bill's patient is not there");
        if (move.run(QVariantList{amount} + billValues + QVariantList{amount}).numRowsAffected() != 1)
            throw std::runtime_error("the bill no longer owes the collection");
        insertEntry.run({1, 1, entryNo, today, e.billNo, e.billDate, e.patientCode, amount, e.paymode, none, none,
                         none, 1, today, none, 1, today, 0, e.billSerial});
        // As Post_DocumentVoucher sends it (BareVoucher::postTogether): on PostgreSQL the
        // lock, the number, the voucher and the number stored in the document with the commit.
        voucher.postTogether({}, 1, 1, QStringLiteral("Receipt"), dueReceiptNarration(entryNo, e.billNo),
                             e.recvAmount,
                             {runtime::VoucherLine::debitTo(e.receiptLedger, e.recvAmount),
                              runtime::VoucherLine::creditTo(runtime::Ledger::OPBillIncome, e.recvAmount)},
                             today, 1, {entryVoucher, {entryNo}});
        unit.commit();
    }
    return bench::perSecond(count, timer);
}

bool runEngine(const char* name, int collections, int bills) {
    tervian::testing::FreshDatabase fresh;
    db::Database& db = bench::signIn(fresh, 1);
    nextBill = 1;
    const int total = std::max(bills, collections + 4);  // four more for the round trips' check
    generate(db, total);
    bench::sameRoundTrips(
        db, name, "a due collection", [&] { recordsRate(db, 1); }, [&] { bareRate(db, 1); });
    const bench::Rates rates = bench::alternatedRates(
        collections, [&](int n) { return recordsRate(db, n); }, [&](int n) { return bareRate(db, n); });

    // Every collection took 105.00 off a bill of its own and nothing else changed; each
    // has its own receipt voucher of that amount whose debits and credits both make it.
    const int saved = db.scalar(QStringLiteral("SELECT COUNT(*) FROM OP_BillDueColl")).toInt();
    const int settled = db.scalar(QStringLiteral("SELECT COUNT(*) FROM OP_Billing WHERE DueRecvd = 105")).toInt();
    const int untouched = db.scalar(QStringLiteral("SELECT COUNT(*) FROM OP_Billing WHERE DueRecvd = 0")).toInt();
    const int balanced = db.scalar(QStringLiteral(
        "SELECT COUNT(*) FROM OP_BillDueColl d JOIN Acc_Voucher v ON v.VchNo = d.Vchno AND v.CompanyCode = "
        "d.Companycode AND v.Yearcode = d.Yearcode WHERE v.Amount = d.RecvAmount "
        "AND (SELECT SUM(l.Debit) FROM Acc_Voucherdtl l WHERE l.Vchno = v.VchNo AND l.Companycode = v.CompanyCode "
        "AND l.Yearcode = v.Yearcode) = d.RecvAmount "
        "AND (SELECT SUM(l.Credit) FROM Acc_Voucherdtl l WHERE l.Vchno = v.VchNo AND l.Companycode = v.CompanyCode "
        "AND l.Yearcode = v.Yearcode) = d.RecvAmount")).toInt();
    const int vouchers = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Acc_Voucher")).toInt();
    const bool books = bench::holds(QStringLiteral("opdue.%1.books").arg(QLatin1String(name)),
                                    saved > 0 && saved == settled && settled + untouched == total
                                        && balanced == saved && vouchers == saved);
    runtime::loginContext().DbConn.reset();
    return bench::reportRates(name, "due collections", rates, 0.5, "opdue") && books;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int collections = bench::option(app.arguments(), "--collections", 2000);
    const int bills = bench::option(app.arguments(), "--bills", 50000);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, collections, bills); });
}
