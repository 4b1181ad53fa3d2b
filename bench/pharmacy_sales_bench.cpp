// The pharmacy counter: a sales bill of five lines saved with its picks, and the drug
// list refilled at every keystroke, over a pharmacy of 30,000 drugs in 100,000 batches.
// A bill holds each of its five batches as the counter picks it (the free units read
// again under the batch's lock), then saves in one transaction: the bill's lock and
// number, the header with voucher 0, its five batches locked, the five lines numbered
// over the whole table, each batch checked and lowered, its holds dropped, then last its "Sales" voucher of two
// lines (the voucher table's lock, the number over the whole table, the header and the
// lines in one statement) and the voucher's number in the bill. The
// suite goes through HoldRecords and Save_NewSale, the bare engine through the same
// statements prepared once, in alternated rounds. The drug list is the counter's stock
// look-up: the drugs in stock whose name begins with the typed text, first page only.
// Each ratio's goal is 0.5 or more.
//
//   tervian-bench-pharmacy-sales [--bills N] [--keystrokes K]
//
// PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BenchSupport.h"
#include "platform/db/Transaction.h"
#include "programs/pharmacy/sales/HoldRecords.h"
#include "programs/pharmacy/sales/SalesRecords.h"
#include "programs/pharmacy/documents/StockRecords.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>
#include <set>

using namespace tervian;
using namespace tervian::pharma;
using db::Money;

namespace {

constexpr int Drugs = 30000;
constexpr int Batches = 100000;
constexpr int LinesEach = 5;
const QStringList Typed{QStringLiteral("D"), QStringLiteral("D1"), QStringLiteral("D12"), QStringLiteral("D123"),
                        QStringLiteral("D1234")};

void generate(db::Database& db) {
    db.exec(QStringLiteral("INSERT INTO Phma_Tax (Taxcode, TaxDescription, TaxPercentage) VALUES (1, 'VAT 5', 5)"));
    db.exec(QStringLiteral("INSERT INTO Phma_Item (Itemcode, Itemname, Taxcode, Rack, Shelf, Box) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT i, 'D' || CAST(i AS VARCHAR(10)), 1, 'R', 'S', 'B' FROM n"),
            {Drugs});
    db.exec(QStringLiteral("INSERT INTO Phtr_Stock (YearCode, Companycode, Itemcode, Batch, Qty, MRP, Expirydate) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT 1, 1, 1 + (i - 1) % ?, 'B' || CAST(i AS VARCHAR(10)), 1000000, 10, ? FROM n"),
            {Batches, Drugs, QDate::currentDate().addYears(2)});
}

qint32 stockOf(int bill, int line) { return 1 + (bill * LinesEach + line) % Batches; }
qint32 itemOf(qint32 stockCode) { return 1 + (stockCode - 1) % Drugs; }

PharmaSale bill(int i) {
    PharmaSale s;
    s.patientName = QStringLiteral("WALK IN");
    s.patientTypeCode = 3;
    for (int l = 0; l < LinesEach; ++l) {
        SaleLine line;
        line.stockCode = stockOf(i, l);
        line.itemCode = itemOf(line.stockCode);
        line.batch = QStringLiteral("B%1").arg(line.stockCode);
        line.qty = 1;
        line.mrp = line.amount = Money::fromPaise(1000);
        line.vat = Money::fromPaise(1250);
        line.vatAmount = vatOf(line.amount, line.vat);
        line.expiryDate = QDate::currentDate().addYears(2);
        s.lines.push_back(line);
    }
    s.totalAmt = s.netAmt = s.amountReceived = Money::fromPaise(1000 * LinesEach);
    return s;
}

double recordsRate(int first, int count) {
    QElapsedTimer timer;
    timer.start();
    for (int i = first; i < first + count; ++i) {
        PharmaSale s = bill(i);
        qint32 reservation = 0;
        for (const SaleLine& line : s.lines)
            if (HoldRecords::tmpStockUpdation(reservation, line.stockCode, line.itemCode, line.qty) != line.qty)
                throw std::runtime_error("a pick was not held");
        Save_NewSale(s, reservation);
        HoldRecords::tmpStockCancel(reservation);
    }
    return bench::perSecond(count, timer);
}

// The statements the records run, prepared once.
struct BareSale {
    explicit BareSale(db::Database& db)
        : db(db),
          clock(bench::prepared(db, "SELECT CURRENT_TIMESTAMP")),
          serial(bench::prepared(db, "SELECT Currentvalue FROM Phma_Serialkey WHERE Yearcode = ? AND Formid = ?")),
          serialUpdate(bench::prepared(db, "UPDATE Phma_Serialkey SET Currentvalue = ? WHERE Yearcode = ? AND Formid = ?")),
          batch(bench::preparedBatchLock(db, 1)),
          batches(bench::preparedBatchLock(db, LinesEach)),
          dropLapsed(bench::prepared(db, "DELETE FROM tmp_stock WHERE StockCode = ? AND Heldat < ? AND System <> ?")),
          pickable(bench::prepared(db, "SELECT s.Qty, (SELECT SUM(h.qty) FROM tmp_stock h WHERE h.StockCode = "
                                       "s.StockCode AND h.Heldat >= ?), (SELECT COUNT(*) FROM tmp_stock o WHERE "
                                       "o.StockCode = s.StockCode AND o.System = ?) FROM Phtr_Stock s WHERE "
                                       "s.StockCode = ?")),
          free(bench::prepared(db, "SELECT s.Qty, (SELECT SUM(h.qty) FROM tmp_stock h WHERE h.StockCode = s.StockCode "
                                   "AND h.System <> ? AND h.Heldat >= ?) FROM Phtr_Stock s WHERE s.StockCode = ?")),
          hold(bench::prepared(db, "INSERT INTO tmp_stock (System, StockCode, Itemcode, qty, Heldat) VALUES (?, ?, ?, ?, ?)")),
          renew(bench::prepared(db, "UPDATE tmp_stock SET Heldat = ? WHERE System = ? AND Heldat >= ?")),
          maxSale(bench::preparedLargest(db, "Phtr_Sales", "SalesCode", true)),
          maxLine(bench::preparedLargest(db, "Phtr_SalesDtl", "SalesDtlCode", false)),
          header(bench::prepared(db, "INSERT INTO Phtr_Sales (Companycode, Yearcode, SalesCode, Patienttype, PatientCode, "
                                     "PatientName, IPno, DoctorName, Address, TotalAmt, NetAmt, DueAmt, DisPrcnt, "
                                     "DisType, DicountAmount, SalesType, AmountReceived, PatientTypeCode, Billflag, "
                                     "Billdate, Createdby, Createddt, Active, DueReceived, Vchno) VALUES (?, ?, ?, "
                                     "'General', 0, 'WALK IN', '', '', '', ?, ?, 0, 0, 'Rs.', 0, 'Cash', ?, 3, 1, "
                                     "CURRENT_TIMESTAMP, 1, CURRENT_TIMESTAMP, 1, 0, ?)")),
          line(db, "INSERT INTO Phtr_SalesDtl (Companycode, Yearcode, SalesDtlCode, SalesCode, ItemCode, Batch, Qty, "
                   "MRP, Amount, VAT, VATAmount, ExpiryDate, StockCode, Createdby, Createddt, Activeflag) VALUES ",
               "(?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?, ?, '1', CURRENT_TIMESTAMP, 1)"),
          take(bench::prepared(db, "UPDATE Phtr_Stock SET Qty = Qty - ? WHERE StockCode = ?")),
          release(bench::prepared(db, "DELETE FROM tmp_stock WHERE System = ?")),
          billVoucher(bench::prepared(db, "UPDATE Phtr_Sales SET Vchno = ? WHERE SalesCode = ? AND Yearcode = ? AND "
                                          "Companycode = ?")),
          voucher(db, true) {}

    qint64 now() {
        bench::runBound(clock, {});
        clock.next();
        const QVariant value = clock.value(0);
        clock.finish();
        return value.toDateTime().toSecsSinceEpoch();
    }
    void lock(const char* table) {
        const QString sql = db.dialect().lockTable(QString::fromLatin1(table));
        if (!sql.isEmpty())
            db.exec(sql);
    }
    qint32 drawReservation() {
        db::Transaction unit(db);
        lock("Phma_Serialkey");
        bench::runBound(serial, {1, 101});
        const qint32 number = serial.next() ? serial.value(0).toInt() + 1 : 1;
        serial.finish();
        bench::runBound(serialUpdate, {number, 1, 101});
        unit.commit();
        return number;
    }
    void pick(qint32 reservation, qint32 stockCode) {
        db::Transaction unit(db);
        bench::gaveRow(batch, {stockCode});
        const qint64 at = now();
        bench::runBound(dropLapsed, {stockCode, at - StockRecords::HoldLapseSeconds, reservation});
        bench::runBound(pickable, {at - StockRecords::HoldLapseSeconds, reservation, stockCode});
        if (!pickable.next() || pickable.value(0).toLongLong() - pickable.value(1).toLongLong() < 1 ||
            pickable.value(2).toInt() != 0)
            throw std::runtime_error("no stock");
        pickable.finish();
        bench::runBound(hold, {reservation, stockCode, itemOf(stockCode), 1, at});
        bench::runBound(renew, {at, reservation, at - StockRecords::HoldLapseSeconds});
        unit.commit();
    }
    void save(int i, qint32 reservation) {
        const QDate today = QDate::currentDate();
        const Money total = Money::fromPaise(1000 * LinesEach);
        const QString amount = total.toString();
        db::Transaction unit(db);
        lock("Phtr_Sales");
        bench::runBound(maxSale, {1, 1});
        const int number = maxSale.next() ? maxSale.value(0).toInt() + 1 : 1;
        maxSale.finish();
        bench::runBound(header, {1, 1, number, amount, amount, amount, 0});
        lock("Phtr_SalesDtl");
        std::set<qint32> taken;
        for (int l = 0; l < LinesEach; ++l)
            taken.insert(stockOf(i, l));
        bench::gaveRow(batches, QVariantList(taken.begin(), taken.end()));
        bench::runBound(maxLine, {});
        int code = maxLine.next() ? maxLine.value(0).toInt() + 1 : 1;
        maxLine.finish();
        for (int l = 0; l < LinesEach; ++l) {
            const qint32 stockCode = stockOf(i, l);
            line.add({1, 1, code++, number, itemOf(stockCode), QStringLiteral("B%1").arg(stockCode),
                      QStringLiteral("10.00"), QStringLiteral("10.00"), QStringLiteral("12.50"), QStringLiteral("1.25"),
                      today.addYears(2), stockCode});
        }
        line.write();
        const qint64 at = now();
        for (int l = 0; l < LinesEach; ++l) {
            const qint32 stockCode = stockOf(i, l);
            bench::runBound(free, {reservation, at - StockRecords::HoldLapseSeconds, stockCode});
            if (!free.next() || free.value(0).toLongLong() - free.value(1).toLongLong() < 1)
                throw std::runtime_error("no stock");
            free.finish();
            bench::runBound(take, {1, stockCode});
        }
        bench::runBound(release, {reservation});
        // As Post_DocumentVoucher sends it: the lock with the number, then the voucher
        // and the number stored in the document together.
        voucher.postTogether({}, 1, 1, QStringLiteral("Sales"),
                             QStringLiteral("Sales Entry - Bill Number : %1").arg(number), total,
                             {runtime::VoucherLine::debitTo(8, total), runtime::VoucherLine::creditTo(37, total)},
                             today, 1, {billVoucher.lastQuery(), {number, 1, 1}});
        unit.commit();
    }

    db::Database& db;
    QSqlQuery clock, serial, serialUpdate, batch, batches, dropLapsed, pickable, free, hold, renew, maxSale, maxLine, header;
    bench::BareRows line;
    QSqlQuery take,
        release, billVoucher;
    bench::BareVoucher voucher;
};

double bareRate(BareSale& bare, int first, int count) {
    QElapsedTimer timer;
    timer.start();
    for (int i = first; i < first + count; ++i) {
        const qint32 reservation = bare.drawReservation();
        for (int l = 0; l < LinesEach; ++l)
            bare.pick(reservation, stockOf(i, l));
        bare.save(i, reservation);
    }
    return bench::perSecond(count, timer);
}

double listRate(int keystrokes) {
    QElapsedTimer timer;
    timer.start();
    for (int k = 0; k < keystrokes; ++k)
        if (HoldRecords::FetchDrugList(Typed[k % Typed.size()]).empty())
            throw std::runtime_error("no drug listed");
    return bench::perSecond(keystrokes, timer);
}

double bareListRate(db::Database& db, int keystrokes) {
    const db::Condition sample = db.dialect().startsWith(QStringLiteral("i.Itemname"), QStringLiteral("D1"));
    QSqlQuery list = bench::prepared(
        db, QStringLiteral("SELECT i.Itemcode, i.Itemname, %4 FROM Phma_Item i WHERE %1 AND %4 > 0 ORDER BY %2, "
                           "i.Itemcode %3")
                .arg(sample.sql, db::Dialect::caseKey(QStringLiteral("i.Itemname")), db.dialect().limit(200),
                     QStringLiteral("(SELECT SUM(s.Qty) FROM Phtr_Stock s WHERE s.Itemcode = i.Itemcode)")));
    QElapsedTimer timer;
    timer.start();
    for (int k = 0; k < keystrokes; ++k) {
        const QString typed = Typed[k % Typed.size()];
        bench::runBound(list, {typed, typed + QString::fromUcs4(U"\U0010FFFF")});
        int rows = 0;
        while (list.next())
            ++rows;
        if (rows == 0)
            throw std::runtime_error("no drug listed");
    }
    return bench::perSecond(keystrokes, timer);
}

bool runEngine(const char* name, int bills, int keystrokes) {
    tervian::testing::FreshDatabase fresh;
    db::Database& db = bench::signIn(fresh, 1);
    generate(db);
    BareSale bare(db);
    int next = 0;
    const bench::Rates sales = bench::alternatedRates(
        bills,
        [&](int n) {
            const double rate = recordsRate(next, n);
            next += n;
            return rate;
        },
        [&](int n) {
            const double rate = bareRate(bare, next, n);
            next += n;
            return rate;
        });
    const bench::Rates lists = bench::alternatedRates(
        keystrokes, [&](int n) { return listRate(n); }, [&](int n) { return bareListRate(db, n); });

    // Every bill has its five lines, every line lowered its batch by one, no number
    // twice, every voucher balanced and no hold left.
    const int saved = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Phtr_Sales")).toInt();
    const int lines = db.scalar(QStringLiteral("SELECT COUNT(*) FROM Phtr_SalesDtl")).toInt();
    const qint64 sold = db.scalar(QStringLiteral("SELECT SUM(1000000 - Qty) FROM Phtr_Stock")).toLongLong();
    const int numbers = db.scalar(QStringLiteral("SELECT COUNT(DISTINCT SalesCode) FROM Phtr_Sales")).toInt();
    const int unbalanced = db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT Vchno FROM Acc_Voucherdtl GROUP BY "
                                                    "Vchno HAVING SUM(Debit) <> SUM(Credit)) x")).toInt();
    const int held = db.scalar(QStringLiteral("SELECT COUNT(*) FROM tmp_stock")).toInt();
    const bool books = bench::holds(QStringLiteral("pharmacy_sales.%1.books").arg(QLatin1String(name)),
                                    saved > 0 && lines == LinesEach * saved && sold == lines && numbers == saved &&
                                        unbalanced == 0 && held == 0);
    runtime::loginContext().DbConn.reset();
    const bool salesOk = bench::reportRates(name, "bills", sales, 0.5, "pharmacy_sales.bill");
    const bool listOk = bench::reportRates(name, "drug lists", lists, 0.5, "pharmacy_sales.druglist");
    return salesOk && listOk && books;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int bills = bench::option(app.arguments(), "--bills", 500);
    const int keystrokes = bench::option(app.arguments(), "--keystrokes", 1000);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, bills, keystrokes); });
}
