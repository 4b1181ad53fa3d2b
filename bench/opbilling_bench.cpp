// Saving an out-patient bill: three service lines, a discount and its receipt voucher
// (header and three lines), one transaction each, as the bill form's Save does it. Both
// sides run the same statements: the bill table's lock and the bill number from the top
// of its key with the lines' services locked and read from the charges master, the bill
// with voucher 0 and its lines, then last the voucher table's lock,
// the voucher number from the top of its key, the voucher and its lines (one statement)
// and the voucher's number in the bill. Then the day's corrections: each bill opened
// (header with patient and doctor, lines with their services), changed (its second line
// doubled) and written back in one transaction (the bill's row taken for update with its
// stored lines and the lines' services read under their lock, then the header written, giving back
// its saved date and voucher, the test for dues collected on it, the lines replaced,
// then the voucher table's lock, the voucher's header and lines), and at last deleted in
// one transaction (the bill's row taken for update, its date and voucher read, the test
// for dues, lines and header, then the voucher table's lock, voucher lines and voucher
// removed). The suite goes through Save_NewOPBill, Load_OPBill, Update_OPBill
// and Delete_OPBill, the bare engine through the engine's own prepared statements in the
// suite's round trips (compared on PostgreSQL), each side on its own bills, in
// alternated rounds. Each ratio's goal is 0.5 or more.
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
        l.lineAmount = rate.timesQuantity(nos).value_or(Money());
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
    bench::seedDayMasters(db);
    db.exec(QStringLiteral("INSERT INTO Gen_Charges (Chargescode, ChargesDesc, ChargesType, Chargesnature, "
                           "ChargesAmount) VALUES (1, 'CONSULTATION', 'Fixed', 'OP', 300), "
                           "(2, 'NEBULISATION', 'Hourly', 'Both', 10.50), (3, 'ECG', 'Input', 'Both', 0)"));
    db.exec(QStringLiteral("INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, Patientcode, TotalAmt, "
                           "NetAmount, AmountRecvd, Activeflag, Vchno) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT 1, 0, i, ?, i % 500 + 1, 300, 300, 300, 1, i FROM n"),
            {earlier, QDate::currentDate().addDays(-200)});
}

// Each side's saved bills, and how far its edits and deletions have gone through them.
struct Saved {
    std::vector<qint32> bills;
    size_t edited = 0;
    size_t deleted = 0;
    qint32 take(size_t& cursor) {
        if (cursor >= bills.size())
            throw std::runtime_error("no saved bill left");
        return bills[cursor++];
    }
};

// The correction made to a bill: its second line taken twice as often.
void correct(OPBillLine& line) {
    line.noOfTimes = line.noOfTimes + line.noOfTimes;
    line.lineAmount = line.lineAmount + line.lineAmount;
}

double recordsRate(int bills, Saved& saved) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < bills; ++i) {
        OPBill b = bill(i);
        saved.bills.push_back(Save_NewOPBill(b));
    }
    return bench::perSecond(bills, timer);
}

double recordsEditRate(int bills, Saved& saved) {
    return bench::timedRate(bills, [&](int) {
        std::optional<OPBill> b = Load_OPBill(saved.take(saved.edited));
        if (!b || b->lines.size() != 3)
            throw std::runtime_error("the bill was not found");
        correct(b->lines[1]);
        if (!Update_OPBill(*b))
            throw std::runtime_error("the bill was not written back");
    });
}

double recordsDeleteRate(int bills, Saved& saved) {
    return bench::timedRate(bills, [&](int) { Delete_OPBill(saved.take(saved.deleted)); });
}

// The bill's row as the suite's Save_OPBill writes it; binds the company, year, number,
// date, patient, doctor, total, discount percentage and amount, net, received, payment
// type, cheque, other details, remarks, shift, working date, voucher, user and day.
const char* const InsertBillSql =
    "INSERT INTO OP_Billing (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Doctorcode, TotalAmt, Discount, "
    "DiscountAmount, NetAmount, AmountRecvd, DueRecvd, PayType, Cheque_Cardno, OtherDetails, Remarks, Activeflag, "
    "Shift, Shiftdate, Vchno, Createdby, Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 1, ?, "
    "?, ?, ?, ?)";
const char* const LinesHead = "INSERT INTO OP_Billingdtl (Companycode, Yearcode, Billno, Billdate, Sno, Chargescode, "
                              "Chargestype, Chargesamt, Nooftimes, LineAmount, MinAmount) VALUES ";
const char* const LineValues = "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
const char* const VoucherLinesHead =
    "INSERT INTO Acc_Voucherdtl (Companycode, Yearcode, Vchno, Sno, Ledgercode, Linetype, Debit, Credit) VALUES ";

// The bill's lines as rows of the lines' insert, numbered from 1.
std::vector<QVariantList> lineRows(qint32 billNo, const QDate& billDate, const std::vector<OPBillLine>& lines) {
    std::vector<QVariantList> rows;
    int sno = 0;
    for (const OPBillLine& l : lines)
        rows.push_back({1, 1, billNo, billDate, ++sno, l.chargesCode, l.chargesType, l.chargesAmt.toVariant(),
                        l.noOfTimes.toVariant(), l.lineAmount.toVariant(), l.minAmount.toVariant()});
    return rows;
}

// The share lock on the bill's services in the charges master and their read, as the
// suite sends them with another statement of its save.
std::vector<db::Database::Statement> serviceReads(db::Database& db) {
    const QString among = QStringLiteral("Chargescode IN (?, ?, ?)");
    const QVariantList codes{1, 2, 3};
    return {{QStringLiteral("SELECT 1 FROM Gen_Charges WHERE ") + among + QStringLiteral(" ORDER BY Chargescode") +
                 (db.engine() == db::Engine::Postgres ? QStringLiteral(" FOR SHARE") : QString()),
             codes},
            {QStringLiteral("SELECT Chargescode, ChargesDesc, Chargestype, Chargesamount, MinRange, MaxRange FROM "
                            "Gen_Charges WHERE ") +
                 among,
             codes}};
}

// Reads each row of the statements' results.
void readAll(std::vector<QSqlQuery>& results) {
    for (QSqlQuery& q : results) {
        while (q.next())
            q.value(0);
        q.finish();
    }
}

// The statements of a bill's correction and removal, on the engine's own prepared
// statements, sent as the suite sends them.
struct BareCorrections {
    explicit BareCorrections(db::Database& db)
        : db(db),
          takeBillSql(QStringLiteral("SELECT 1 FROM OP_Billing WHERE Billno = ? AND CompanyCode = ? AND Yearcode = ?")
                      + (db.engine() == db::Engine::Postgres ? QStringLiteral(" FOR UPDATE") : QString())),
          header(db, "SELECT b.Billno, b.Billdate, b.TotalAmt, b.Discounttype, b.Discount, b.DiscountAmount, "
                     "b.NetAmount, b.AmountRecvd, b.PayType, b.Cheque_Cardno, b.OtherDetails, b.Remarks, b.Vchno, "
                     "b.DueRecvd, b.Patientcode, p.Patientname, p.Age, p.Gender, b.Doctorcode, d.Doctorname "
                     "FROM OP_Billing b LEFT JOIN Gen_Patient p ON p.Patientcode = b.Patientcode "
                     "LEFT JOIN Gen_Doctor d ON d.Doctorcode = b.Doctorcode "
                     "WHERE b.Billno = ? AND b.CompanyCode = ? AND b.Yearcode = ?"),
          lines(db, "SELECT l.Sno, l.Chargescode, l.Chargestype, l.Chargesamt, l.Nooftimes, "
                    "l.LineAmount, l.MinAmount, c.ChargesDesc FROM OP_Billingdtl l "
                    "LEFT JOIN Gen_Charges c ON c.Chargescode = l.Chargescode "
                    "WHERE l.Billno = ? AND l.Companycode = ? AND l.Yearcode = ? ORDER BY l.Sno"),
          saved(db, "SELECT Billdate, Vchno FROM OP_Billing WHERE Billno = ? AND CompanyCode = ? AND Yearcode = ?"),
          dues(db, "SELECT Entryno FROM OP_BillDueColl WHERE Billno = ? AND Billdate = ? AND Companycode = ?"),
          liveDues(db, "SELECT Entryno FROM OP_BillDueColl WHERE Billno = ? AND Billdate = ? AND Companycode = ? AND "
                       "ActiveFlag = 1"),
          updateBill(db, "UPDATE OP_Billing SET TotalAmt = ?, Discount = ?, NetAmount = ?, AmountRecvd = ?, "
                         "PayType = ?, Cheque_Cardno = ?, OtherDetails = ?, Remarks = ?, DiscountAmount = ?, "
                         "Modifiedby = ?, Modifieddt = ? WHERE Billno = ? AND CompanyCode = ? AND Yearcode = ? "
                         "RETURNING Billdate, Vchno"),
          takeBill(db, takeBillSql),
          deleteLines(db, "DELETE FROM OP_Billingdtl WHERE Billno = ? AND Companycode = ? AND Yearcode = ?"),
          updateVoucher(db, "UPDATE Acc_Voucher SET Narration = ?, Amount = ?, Modifiedby = ?, Modifieddt = ? "
                            "WHERE VchNo = ? AND CompanyCode = ? AND Yearcode = ?"),
          deleteVoucherLines(db, "DELETE FROM Acc_Voucherdtl WHERE Vchno = ? AND Companycode = ? AND Yearcode = ?"),
          deleteBill(db, "DELETE FROM OP_Billing WHERE Billno = ? AND CompanyCode = ? AND Yearcode = ?"),
          deleteVoucher(db, "DELETE FROM Acc_Voucher WHERE VchNo = ? AND CompanyCode = ? AND Yearcode = ?"),
          lockVouchers(db.dialect().lockTable(QStringLiteral("Acc_Voucher"))) {}

    void edit(qint32 billNo) {
        const QDate today = QDate::currentDate();
        QSqlQuery& head = header.run({billNo, 1, 1});
        if (!head.next())
            throw std::runtime_error("the bill was not found");
        qsizetype width = 0;
        for (int c = 0; c < 20; ++c)
            width += head.value(c).toString().size();
        const Money discount = Money::fromVariant(head.value(5));
        const Money received = Money::fromVariant(head.value(7));
        head.finish();
        QSqlQuery& rows = lines.run({billNo, 1, 1});
        std::vector<OPBillLine> read;
        while (rows.next()) {
            OPBillLine l;
            l.chargesCode = rows.value(1).toInt();
            l.chargesType = rows.value(2).toString();
            l.chargesAmt = Money::fromVariant(rows.value(3));
            l.noOfTimes = Money::fromVariant(rows.value(4));
            l.lineAmount = Money::fromVariant(rows.value(5));
            l.minAmount = Money::fromVariant(rows.value(6));
            width += rows.value(7).toString().size();
            read.push_back(l);
        }
        rows.finish();
        if (read.size() != 3 || width < 0)
            throw std::runtime_error("the bill's lines were not found");
        correct(read[1]);
        Money total;
        for (const OPBillLine& l : read)
            total += l.lineAmount;
        const Money net = total - discount;
        const Money amount = received + discount;

        db::Transaction unit(db);
        // The bill's row for update, its stored lines and the services under their lock.
        std::vector<db::Database::Statement> reads{
            {takeBillSql, {billNo, 1, 1}},
            {QStringLiteral("SELECT l.Chargescode, l.Chargestype, l.Chargesamt, l.Nooftimes, l.LineAmount, "
                            "l.MinAmount, c.ChargesDesc FROM OP_Billingdtl l LEFT JOIN Gen_Charges c ON "
                            "c.Chargescode = l.Chargescode WHERE l.Billno = ? AND l.Companycode = ? AND "
                            "l.Yearcode = ? ORDER BY l.Sno"),
             {billNo, 1, 1}}};
        for (db::Database::Statement& read : serviceReads(db))
            reads.push_back(std::move(read));
        std::vector<QSqlQuery> held = db.execTogether(reads);
        readAll(held);
        const auto [billDate, vchNo] =
            savedBill(updateBill.run({total.toVariant(), Money().toVariant(), net.toVariant(), received.toVariant(), 0,
                                      QStringLiteral(""), QStringLiteral(""), QStringLiteral(""), discount.toVariant(),
                                      1, today, billNo, 1, 1}));
        refuseDues(dues, billNo, billDate);
        deleteLines.run({billNo, 1, 1});
        std::vector<db::Database::Statement> written;
        db::Database::addRows(written, QString::fromLatin1(LinesHead), QString::fromLatin1(LineValues),
                              lineRows(billNo, billDate, read));
        db.execTogether(written);
        if (vchNo > 0) {
            if (!lockVouchers.isEmpty())
                db.exec(lockVouchers);
            updateVoucher.run({receiptNarration(billNo), amount.toVariant(), 1, today, vchNo, 1, 1});
            // The voucher's old lines out and the new ones in, together as the suite reposts them.
            std::vector<db::Database::Statement> repost{
                {QStringLiteral("DELETE FROM Acc_Voucherdtl WHERE Vchno = ? AND Companycode = ? AND Yearcode = ?"),
                 {vchNo, 1, 1}}};
            std::vector<QVariantList> voucherRows;
            int sno = 0;
            for (const runtime::VoucherLine& l :
                 {runtime::VoucherLine::debitTo(8, received), runtime::VoucherLine::debitTo(11, discount),
                  runtime::VoucherLine::creditTo(13, amount)})
                voucherRows.push_back(
                    {1, 1, vchNo, ++sno, l.ledgerCode, l.lineType, l.debit.toVariant(), l.credit.toVariant()});
            db::Database::addRows(repost, QString::fromLatin1(VoucherLinesHead),
                                  QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?)"), voucherRows);
            db.execTogether(repost);
        }
        unit.commit();
    }

    void remove(qint32 billNo) {
        db::Transaction unit(db);
        bench::gaveRow(takeBill, {billNo, 1, 1});
        const auto [billDate, vchNo] = savedBill(saved.run({billNo, 1, 1}));
        refuseDues(liveDues, billNo, billDate);
        deleteLines.run({billNo, 1, 1});
        deleteBill.run({billNo, 1, 1});
        if (vchNo > 0) {
            if (!lockVouchers.isEmpty())
                db.exec(lockVouchers);
            deleteVoucherLines.run({vchNo, 1, 1});
            deleteVoucher.run({vchNo, 1, 1});
        }
        unit.commit();
    }

    // The saved bill's date and voucher, from the statement that has just read them.
    static std::pair<QDate, int> savedBill(QSqlQuery& q) {
        if (!q.next())
            throw std::runtime_error("the bill is gone");
        const std::pair<QDate, int> read{q.value(0).toDate(), q.value(1).toInt()};
        q.finish();
        return read;
    }
    static void refuseDues(bench::BareStatement& dues, qint32 billNo, const QDate& billDate) {
        if (bench::gaveRow(dues, {billNo, billDate, 1}))
            throw std::runtime_error("dues were collected on the bill");
    }

    db::Database& db;
    QString takeBillSql;
    bench::BareStatement header, lines, saved, dues, liveDues, updateBill, takeBill, deleteLines, updateVoucher,
        deleteVoucherLines, deleteBill, deleteVoucher;
    QString lockVouchers;
};

double bareEditRate(db::Database& db, int bills, Saved& saved) {
    BareCorrections bare(db);
    return bench::timedRate(bills, [&](int) { bare.edit(saved.take(saved.edited)); });
}

double bareDeleteRate(db::Database& db, int bills, Saved& saved) {
    BareCorrections bare(db);
    return bench::timedRate(bills, [&](int) { bare.remove(saved.take(saved.deleted)); });
}

// The same rows written straight against the engine, in the suite's round trips: the bill
// table's lock with the read of its number; the bill and its lines with the voucher
// table's lock, the voucher's number and the hold of the bill's row; the voucher, its
// lines and its number in the bill with the commit.
double bareRate(db::Database& db, int bills, Saved& saved) {
    bench::BareVoucher voucher(db, false);
    const QString largestBill = bench::largestNumberSql(db, "OP_Billing", "Billno", true);
    const QString lockBill = db.dialect().lockTable(QStringLiteral("OP_Billing"));
    const QString holdBill = QStringLiteral("SELECT 1 FROM OP_Billing WHERE Billno = ? AND CompanyCode = ? AND "
                                            "Yearcode = ?")
                             + (db.engine() == db::Engine::Postgres ? QStringLiteral(" FOR NO KEY UPDATE") : QString());
    const QDate today = QDate::currentDate();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < bills; ++i) {
        const OPBill b = bill(i);
        db::Transaction unit(db);
        std::vector<db::Database::Statement> taking;
        if (!lockBill.isEmpty())
            taking.push_back({lockBill, {}});
        taking.push_back({largestBill, {1, 1}});
        for (db::Database::Statement& read : serviceReads(db))
            taking.push_back(std::move(read));
        std::vector<QSqlQuery> taken = db.execTogether(taking);
        QSqlQuery& largest = taken[taking.size() - 3];
        const int billNo = (largest.next() ? largest.value(0).toInt() : 0) + 1;
        readAll(taken);
        Money total;
        for (const OPBillLine& l : b.lines)
            total += l.lineAmount;
        const Money net = total - b.discountAmount;
        const Money amount = b.amountRecvd + b.discountAmount;
        std::vector<db::Database::Statement> rows{
            {QString::fromLatin1(InsertBillSql),
             {1, 1, billNo, today, b.patientCode, b.doctorCode, total.toVariant(), Money().toVariant(),
              b.discountAmount.toVariant(), net.toVariant(), b.amountRecvd.toVariant(), b.payType, b.chequeCardNo,
              b.otherDetails, b.remarks, 1, today, 0, 1, today}}};
        db::Database::addRows(rows, QString::fromLatin1(LinesHead), QString::fromLatin1(LineValues),
                              lineRows(billNo, today, b.lines));
        voucher.postTogether(std::move(rows), 1, 1, QStringLiteral("Receipt"), receiptNarration(billNo), amount,
                             {runtime::VoucherLine::debitTo(8, b.amountRecvd),
                              runtime::VoucherLine::debitTo(11, b.discountAmount),
                              runtime::VoucherLine::creditTo(13, amount)},
                             today, 1,
                             {QStringLiteral("UPDATE OP_Billing SET Vchno = ? WHERE Billno = ? AND CompanyCode = ? AND "
                                             "Yearcode = ?"),
                              {billNo, 1, 1}},
                             {{holdBill, {billNo, 1, 1}}});
        unit.commit();
        saved.bills.push_back(billNo);
    }
    return bench::perSecond(bills, timer);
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

    Saved ours, bare;
    // Each comparison of round trips takes two bills of each side.
    bench::sameRoundTrips(
        db, name, "a bill with its voucher", [&] { recordsRate(1, ours); }, [&] { bareRate(db, 1, bare); });
    const bench::Rates rates = bench::alternatedRates(
        o.bills, [&](int n) { return recordsRate(n, ours); }, [&](int n) { return bareRate(db, n, bare); });
    const int corrections = int(std::min(ours.bills.size(), bare.bills.size())) - 2;
    bench::sameRoundTrips(
        db, name, "a bill's correction", [&] { recordsEditRate(1, ours); }, [&] { bareEditRate(db, 1, bare); });
    const bench::Rates edits = bench::alternatedRates(
        corrections, [&](int n) { return recordsEditRate(n, ours); }, [&](int n) { return bareEditRate(db, n, bare); });
    const int edited = int(ours.edited);
    const Money editedTotal = Money::fromVariant(
        db.scalar(QStringLiteral("SELECT SUM(TotalAmt) FROM OP_Billing WHERE CompanyCode = 1 AND Yearcode = 1 AND Billno IN (?, ?)"),
                  {ours.bills.front(), bare.bills.front()}));
    bench::sameRoundTrips(
        db, name, "a bill's removal", [&] { recordsDeleteRate(1, ours); }, [&] { bareDeleteRate(db, 1, bare); });
    const bench::Rates deletions = bench::alternatedRates(
        corrections, [&](int n) { return recordsDeleteRate(n, ours); },
        [&](int n) { return bareDeleteRate(db, n, bare); });
    // Both sides' corrections gave the same bills; what was deleted left no line or voucher behind.
    const bool books = bench::holds(
        QStringLiteral("opbilling.%1.books").arg(QLatin1String(name)),
        edited > 0 && editedTotal == Money::fromPaise(2 * 49250)
            && db.scalar(QStringLiteral("SELECT COUNT(*) FROM Acc_Voucher v WHERE NOT EXISTS (SELECT 1 FROM OP_Billing "
                                        "b WHERE b.Vchno = v.VchNo AND b.CompanyCode = v.CompanyCode AND b.Yearcode = "
                                        "v.Yearcode) AND v.Vchtype = 'Receipt' AND v.Narration LIKE 'OP Collection%'"))
                       .toInt()
                   == 0);
    ctx.DbConn.reset();
    const bool saving = bench::reportRates(name, "bills with voucher", rates, 0.5, "opbilling");
    const bool editing = bench::reportRates(name, "bills opened, corrected and written back", edits, 0.5,
                                            "opbilling.edit");
    const bool deleting = bench::reportRates(name, "bills deleted", deletions, 0.5, "opbilling.delete");
    return saving && editing && deleting && books;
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
