// An in-patient's final bill: a 60-day stay of 100 documents over four bed periods
// gathered as the final bill window gathers it, then saved with its lines and journal
// in one transaction, as its Save does: the stay's row taken for update with every read
// of the stay (the test for a live bill, its ledger, patient and bed held, its documents
// gathered again), the bills' lock and number with the patient's out-patient dues, then
// last the bill with voucher 0, its lines and the journal (the voucher table's lock, its
// number, header and lines) and its number in the bill. Printed beside the
// bare engine reading the same rows and writing the same rows on the engine's own
// prepared statements, in the suite's round trips (compared on PostgreSQL), in the same
// run: its lines built with the window's texts, built again under the stay's row and
// compared with those shown, and its last bill's rows held equal to the suite's. The
// ratio must stay at 0.5 or more. Each side makes its bill
// inactive again afterwards, so the stay is billed afresh every round.
//
//   tervian-bench-finalbill [--bills N]
//
// PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BareGathering.h"
#include "bench/BenchSupport.h"
#include "platform/db/Database.h"
#include "platform/db/Money.h"
#include "platform/db/Transaction.h"
#include "programs/ip/finalbill/FinalBillRecords.h"
#include "runtime/StartUp.h"
#include "shared/masters/AmountText.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlRecord>
#include <array>

using namespace tervian;
using namespace tervian::ip;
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
    bill.gathered = StayGathering{true, Now, bill.lines};  // as the window saves it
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

// A bed period's days as the bill counts them: whole days, and half a day for 2 to 12
// hours left over, a whole one for 13 or more.
Money bareBedDays(const QDateTime& from, const QDateTime& to) {
    const qint64 hours = QDateTime(from.date(), QTime(from.time().hour(), 0))
                             .secsTo(QDateTime(to.date(), QTime(to.time().hour(), 0)))
                         / 3600;
    if (hours <= 0)
        return {};
    const qint64 rest = hours % 24;
    return Money::fromPaise(50 * (2 * (hours / 24) + (rest >= 13 ? 2 : rest > 1 ? 1 : 0)));
}

// The same rows read and written straight against the engine, on its own prepared
// statements, in the suite's round trips: the stay's reads; then in the save the stay's
// row taken with every read and hold of the stay, the bills' lock with the number, the
// patient's out-patient bills shared and their dues, and the bill, its lines, the journal
// and its number in the bill with the commit (on SQLite the voucher table's lock with
// the journal's number and the hold of the bill's row before).
double bareRate(db::Database& db, int bills) {
    const bool postgres = db.engine() == db::Engine::Postgres;
    // The window's gathering, read by hand as the suite reads it.
    bench::BareGatheringReads gathering(db, Stay);
    // What the stay's invoices without a voucher leave owed, which the journal carries.
    const QString unpostedSql = bench::checkedUnpostedLabSql();
    const QString share = postgres ? QStringLiteral(" FOR SHARE") : QString();
    const QString stayTaking = QStringLiteral("SELECT 1 FROM IP_Admission WHERE IPNo = ?")
                               + (postgres ? QStringLiteral(" FOR UPDATE") : QString());
    const QString bedInUse = QStringLiteral("SELECT Bedcode FROM IP_BedTransfer WHERE IPno = ? AND OccupiedStatus = 1 "
                                            "ORDER BY Tr_FromDate DESC, Entryno DESC");
    const QString shareOPBills = QStringLiteral("SELECT 1 FROM OP_Billing WHERE PatientCode = ?") + share;
    bench::BareVoucher voucher(db, false);
    const QString billKey = QStringLiteral(" WHERE Billno = ? AND CompanyCode = ? AND Yearcode = ? AND IPno = ?");
    const QString largestBill = bench::largestNumberSql(db, "IP_FinalBill", "Billno", true);
    const QString lockBill = db.dialect().lockTable(QStringLiteral("IP_FinalBill"));
    const QDate today = QDate::currentDate();
    // Every row of the stay read, its dates as dates, and a line kept per row with the text
    // the bill grid shows and the print prints: a bed period's heading and its five
    // charges, a receipt, and each document's amounts. Built from the six reads' results
    // (in the gathering's order) as the window builds them, and again by the save from the
    // reads under the stay's row, which must give the very lines shown.
    struct Line {
        QDateTime at;
        QString text;
        Money due, received;
        int kind = -2;
        bool operator==(const Line&) const = default;
    };
    static const char* const chargeLabels[] = {"Bed Charges ", "Dr. Charge ", "Nursing Charge ", "Service_Charge ",
                                               "Amenities Charge "};
    const QString minutes = QStringLiteral("dd/MM/yyyy hh:mm");
    const auto linesOf = [&](const std::array<QSqlQuery*, 6>& result) {
        std::vector<Line> lines;
        QSqlQuery& admission = *result[0];
        const bool current = admission.next() && admission.value(0).toInt() == 1;
        admission.finish();
        QSqlQuery& period = *result[1];
        while (period.next()) {
            const QDateTime from = period.value(0).toDateTime();
            const QDateTime to = period.value(1).isNull() && current ? Now : period.value(1).toDateTime();
            const Money dayCount = bareBedDays(from, to);
            lines.push_back({to,
                             period.value(3).toString() + QStringLiteral(" / ") + period.value(2).toString()
                                 + QStringLiteral(" From : ") + from.toString(minutes) + QStringLiteral(" To: ")
                                 + to.toString(minutes),
                             {}, {}, -1});
            const QString days = masters::plainAmountText(dayCount);
            for (int c = 4; c < 9; ++c) {
                const Money rate = Money::fromVariant(period.value(c));
                lines.push_back({to,
                                 QLatin1String(chargeLabels[c - 4]) + masters::plainAmountText(rate)
                                     + QStringLiteral("/day : x ") + days + QStringLiteral(" Days"),
                                 rate.timesQuantity(dayCount).value_or(Money()), {}, -1});
            }
        }
        period.finish();
        QSqlQuery& receipt = *result[2];
        while (receipt.next())
            lines.push_back({receipt.value(0).toDateTime(),
                             QStringLiteral("Amount Received, Ref. Receipt no. : ") + receipt.value(1).toString(), {},
                             Money::fromVariant(receipt.value(2)), -1});
        receipt.finish();
        QSqlQuery& bill = *result[3];
        while (bill.next())
            lines.push_back({bill.value(1).toDateTime(),
                             QStringLiteral("Service Charges, Details refer Bill no.: ") + bill.value(0).toString(),
                             Money::fromVariant(bill.value(2)), {}});
        bill.finish();
        QSqlQuery& sale = *result[4];
        while (sale.next()) {
            // Due what the patient keeps of the bill (what stays paid, and what is still
            // owed), received all that was paid on it.
            const Money paid = Money::fromVariant(sale.value(4)) + Money::fromVariant(sale.value(5));
            const Money kept = paid - Money::fromVariant(sale.value(6));
            const Money stillOwed = Money::fromVariant(sale.value(2)) - Money::fromVariant(sale.value(3)) - kept;
            lines.push_back({sale.value(0).toDateTime(),
                             QStringLiteral("Pharmacy : Details refer Bill no.: ") + sale.value(1).toString(),
                             kept + std::max(stillOwed, Money()), paid});
        }
        sale.finish();
        QSqlQuery& invoice = *result[5];
        while (invoice.next())
            lines.push_back({invoice.value(0).toDateTime(), LabLineText + invoice.value(1).toString(),
                             Money::fromVariant(invoice.value(2)),
                             Money::fromVariant(invoice.value(3)) + Money::fromVariant(invoice.value(4))});
        invoice.finish();
        return lines;
    };
    const auto gather = [&] {
        gathering.send(Stay);
        std::array<QSqlQuery*, 6> result;
        for (size_t r = 0; r < result.size(); ++r)
            result[r] = &gathering.result(r);
        return linesOf(result);
    };
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < bills; ++i) {
        std::vector<Line> lines = gather();
        Money total, received, journal;
        for (const Line& l : lines) {
            total += l.due;
            received += l.received;
            if (l.kind == -1)
                journal += l.due;
        }

        db::Transaction unit(db);
        // The stay's row taken and, in the same round trip, every read of it: the test for a
        // live bill, the stay's patient and ledger, its bed in use, the ledger's, patient's
        // and bed's rows held to the commit, the laboratory's unposted balance and the stay
        // gathered again, as the save reads them.
        std::vector<db::Database::Statement> reads{
            {stayTaking, {Stay}},
            {QStringLiteral("SELECT 1 FROM IP_FinalBill WHERE IPno = ? AND Activeflag = 1"), {Stay}},
            {QStringLiteral("SELECT PatientCode, DOA, COALESCE(IsCompany, 0), Ledgercode FROM IP_Admission "
                            "WHERE IPNo = ? ORDER BY Yearcode, Admission_No"),
             {Stay}},
            {bedInUse, {Stay}},
            {QStringLiteral("SELECT 1 FROM Acc_Ledger WHERE Ledgercode = (SELECT Ledgercode FROM IP_Admission WHERE "
                            "IPNo = ? ORDER BY Yearcode, Admission_No LIMIT 1)")
                 + share,
             {Stay}},
            {QStringLiteral("SELECT 1 FROM Gen_Patient WHERE Patientcode = (SELECT PatientCode FROM IP_Admission "
                            "WHERE IPNo = ? ORDER BY Yearcode, Admission_No LIMIT 1)")
                 + share,
             {Stay}},
            {QStringLiteral("SELECT 1 FROM IP_BedSetup WHERE Bedcode = COALESCE((") + bedInUse
                 + QStringLiteral(" LIMIT 1), ?)") + share,
             {Stay, 4}},
            {unpostedSql, {Stay}}};
        for (const QString& read : gathering.sql)
            reads.push_back({read, {Stay}});
        std::vector<QSqlQuery> read = db.execTogether(reads);
        if (read[1].next())
            throw std::runtime_error("the stay is billed already");
        const int ledgerCode = read[2].next() ? read[2].value(3).toInt() : 0;
        const int bed = read[3].next() ? read[3].value(0).toInt() : 0;
        if (ledgerCode <= 0 || !read[4].next() || !read[5].next() || (bed > 0 && !read[6].next()))
            throw std::runtime_error("the stay's ledger, patient or bed is gone");
        while (read[7].next())
            journal += Money::fromVariant(read[7].value(0)) - Money::fromVariant(read[7].value(1))
                       - Money::fromVariant(read[7].value(2));
        // Gathered again under the stay's row: the lines built again must be those shown.
        std::array<QSqlQuery*, 6> again;
        for (size_t r = 0; r < again.size(); ++r)
            again[r] = &read[8 + r];
        if (linesOf(again) != lines)
            throw std::runtime_error("the stay's lines changed");
        // The bills' lock with the number, the patient's out-patient bills shared and their
        // dues, in one round trip, as Get_MaxNo sends them with the save's reads.
        std::vector<db::Database::Statement> numbering;
        if (!lockBill.isEmpty())
            numbering.push_back({lockBill, {}});
        numbering.push_back({largestBill, {1, 1}});
        numbering.push_back({shareOPBills, {1}});
        numbering.push_back({QStringLiteral("SELECT SUM(NetAmount), SUM(AmountRecvd), SUM(DueRecvd) FROM OP_Billing "
                                            "WHERE PatientCode = ? AND Activeflag = 1"),
                             {1}});
        std::vector<QSqlQuery> numbered = db.execTogether(numbering);
        QSqlQuery& largest = numbered[numbered.size() - 3];
        const int billNo = (largest.next() ? largest.value(0).toInt() : 0) + 1;
        QSqlQuery& dues = numbered.back();
        if (dues.next() && Money::fromVariant(dues.value(0)) > Money::fromVariant(dues.value(1)))
            throw std::runtime_error("the patient owes on out-patient bills");
        std::vector<db::Database::Statement> batch{
            {QStringLiteral("INSERT INTO IP_FinalBill (CompanyCode, Yearcode, Billno, Billdate, Patientcode, Bedcode, "
                            "IPno, DOA, AdmissionStatus, BillAmount, ReceivedAmt, Remarks, Activeflag, Shift, "
                            "Shiftdate, Vchno1, Createdby, Createddt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, 1, "
                            "?, ?, ?, ?, ?)"),
             {1, 1, billNo, today, 1, 4, Stay, Admitted, total.toVariant(), received.toVariant(), QStringLiteral(""), 1,
              today, 0, 1, today}}};
        std::vector<QVariantList> rows;
        int sno = 0;
        for (const Line& l : lines)
            rows.push_back({1, 1, billNo, today, ++sno, l.at, 0, l.text, l.due.toVariant(), l.received.toVariant(),
                            l.kind});
        db::Database::addRows(batch,
                              QStringLiteral("INSERT INTO IP_FinalBilldtl (Companycode, Yearcode, Billno, Billdate, "
                                             "Sno, Transdate, Chargescode, Description, LineAmountDue, LineAmountRec, "
                                             "LineKind) VALUES "),
                              QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), rows);
        // As Post_DocumentVoucher sends it (BareVoucher::postTogether), the bill's row and
        // lines ahead of it: on PostgreSQL the lock, the number, the voucher and the number
        // stored in the bill with the commit; elsewhere the lock with the number and the
        // hold of the bill's row first.
        voucher.postTogether(std::move(batch), 1, 1, QStringLiteral("Journal"), finalBillNarration(billNo, total - received, QString()),
                             journal,
                             {runtime::VoucherLine::debitTo(ledgerCode, journal),
                              runtime::VoucherLine::creditTo(14, journal)},
                             today, 1, {QStringLiteral("UPDATE IP_FinalBill SET Vchno1 = ?") + billKey, {billNo, 1, 1, Stay}},
                             {{QStringLiteral("SELECT 1 FROM IP_FinalBill") + billKey
                                   + (postgres ? QStringLiteral(" FOR NO KEY UPDATE") : QString()),
                               {billNo, 1, 1, Stay}}});
        unit.commit();
        db.exec(QStringLiteral("UPDATE IP_FinalBill SET Activeflag = 0 WHERE IPno = ? AND Activeflag = 1"), {Stay});
    }
    return bench::perSecond(bills, timer);
}

// A saved bill as rows of text: its own figures, its lines and its journal with the
// journal's lines, so that a bill of the suite and one of the bare side can be held equal.
QStringList storedBill(db::Database& db, int billNo) {
    QStringList rows;
    const auto add = [&](const QString& sql, const QVariantList& values) {
        QSqlQuery q = db.exec(sql, values);
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < q.record().count(); ++c)
                cells << q.value(c).toString();
            rows << cells.join(QLatin1Char('|'));
        }
    };
    add(QStringLiteral("SELECT Patientcode, Bedcode, IPno, BillAmount, ReceivedAmt FROM IP_FinalBill WHERE Billno = ?"),
        {billNo});
    add(QStringLiteral("SELECT Sno, Transdate, Chargescode, Description, LineAmountDue, LineAmountRec, LineKind FROM "
                       "IP_FinalBilldtl WHERE Billno = ? ORDER BY Sno"),
        {billNo});
    add(QStringLiteral("SELECT v.Vchtype, v.Amount, l.Sno, l.Ledgercode, l.Linetype, l.Debit, l.Credit FROM IP_FinalBill b "
                       "INNER JOIN Acc_Voucher v ON v.VchNo = b.Vchno1 AND v.CompanyCode = b.CompanyCode AND "
                       "v.Yearcode = b.Yearcode INNER JOIN Acc_Voucherdtl l ON l.Vchno = v.VchNo AND "
                       "l.Companycode = v.CompanyCode AND l.Yearcode = v.Yearcode WHERE b.Billno = ? ORDER BY l.Sno"),
        {billNo});
    return rows;
}

bool runEngine(const char* name, int bills) {
    tervian::testing::FreshDatabase fresh;
    db::Database& db = bench::signIn(fresh, 1);
    runtime::Create_DefaultMasters();
    generate(db);
    int lines = 0;
    bench::sameRoundTrips(
        db, name, "a final bill", [&] { recordsRate(db, 1, &lines); }, [&] { bareRate(db, 1); });
    // The last two bills, the suite's and the bare side's, store the same rows.
    const int lastBill = db.scalar(QStringLiteral("SELECT MAX(Billno) FROM IP_FinalBill")).toInt();
    const QStringList ours = storedBill(db, lastBill - 1);
    const bool sameRows = ours.size() == 1 + 124 + 2 && ours == storedBill(db, lastBill);
    if (!sameRows)
        std::printf("%-10s the bare side stores other rows than the suite's bill\n", name);
    const bench::Rates rates = bench::alternatedRates(
        bills, [&](int n) { return recordsRate(db, n, &lines); }, [&](int n) { return bareRate(db, n); });
    runtime::loginContext().DbConn.reset();
    const bool ok = bench::reportRates(name, "60-day final bills gathered and saved", rates, 0.5, "finalbill");
    if (lines != 24 + 100)
        std::printf("%-10s gathered %d lines, expected %d\n", name, lines, 24 + 100);
    return bench::holds(QStringLiteral("finalbill.%1.lines").arg(QLatin1String(name)), lines == 124 && sameRows) && ok;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int bills = bench::option(app.arguments(), "--bills", 200);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, bills); });
}
