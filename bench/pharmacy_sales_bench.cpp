// The pharmacy counter: a sales bill of five lines saved with its picks, and the drug
// list refilled at every keystroke, over a pharmacy of 30,000 drugs in 100,000 batches.
// A bill holds each of its five batches as the counter picks it (the free units read
// again under the batch's lock), then saves in one transaction: the bill's lock and
// number, the header with voucher 0, its five batches locked, the five lines numbered
// over the whole table, each batch checked and lowered, its holds dropped, then last its "Sales" voucher of two
// lines (the voucher table's lock, the number over the whole table, the header and the
// lines in one statement) and the voucher's number in the bill. The
// suite goes through HoldRecords and Save_NewSale, the bare engine through the same
// statements in the same round trips (counted before the rounds, on PostgreSQL), in
// alternated rounds. The drug list is the counter's stock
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
#include <cmath>
#include <cstdio>
#include <set>
#include <vector>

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
        line.vat = Money::fromPaise(500);  // the drugs' tax row: VAT 5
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
        // The save drops the bill's holds itself, as the window then knows.
        Save_NewSale(s, reservation);
    }
    return bench::perSecond(count, timer);
}

// The records' statements in the records' round trips, each the connection's own prepared
// statement: the reservation's number moved on and read with the commit (PostgreSQL;
// SQLite reads it with the series' lock and stores it with the commit); each pick's batch taken with the clock, the lapsed holds dropped with the read
// of its free units, the hold written with the commit; the bill numbered with the clock,
// the lines' table, their next code and the batches taken together, then the bill, its
// lines, each batch read and lowered and the holds dropped in one batch, the voucher
// numbered with the bill's row taken, and the voucher with the commit.
struct BareSale {
    explicit BareSale(db::Database& db)
        : db(db),
          serial(QStringLiteral("SELECT Currentvalue FROM Phma_Serialkey WHERE Yearcode = ? AND Formid = ?")),
          pickable(db, "SELECT s.Qty, (SELECT SUM(h.qty) FROM tmp_stock h WHERE h.StockCode = "
                       "s.StockCode AND h.Heldat >= ?), (SELECT COUNT(*) FROM tmp_stock o WHERE "
                       "o.StockCode = s.StockCode AND o.System = ?) FROM Phtr_Stock s WHERE "
                       "s.StockCode = ?"),
          maxSale(bench::largestNumberSql(db, "Phtr_Sales", "SalesCode", true)),
          maxLine(bench::largestNumberSql(db, "Phtr_SalesDtl", "SalesDtlCode", false)),
          voucher(db, true) {}

    QString lockOf(const char* table) const { return db.dialect().lockTable(QString::fromLatin1(table)); }
    qint32 drawReservation() {
        db::Transaction unit(db);
        if (db.keepsForNextTrip()) {
            // PostgreSQL: the series moved on and read with the commit, as the records draw it.
            db::Database::Answer drawn = db.sendWithNextAnswering(
                {{QStringLiteral("INSERT INTO Phma_Serialkey (Yearcode, Formid, Currentvalue) VALUES (?, ?, 1) ON "
                                 "CONFLICT (Yearcode, Formid) DO UPDATE SET Currentvalue = "
                                 "COALESCE(Phma_Serialkey.Currentvalue, 0) + 1 WHERE Phma_Serialkey.Currentvalue IS "
                                 "NULL OR Phma_Serialkey.Currentvalue < ? RETURNING Currentvalue"),
                  {1, 101, 2147483647}}},
                0);
            unit.commit();
            return drawn.value().toInt();
        }
        std::vector<db::Database::Statement> read;
        if (const QString lock = lockOf("Phma_Serialkey"); !lock.isEmpty())
            read.push_back({lock, {}});
        read.push_back({serial, {1, 101}});
        QSqlQuery current = std::move(db.execTogether(read).back());
        const qint32 number = current.next() ? current.value(0).toInt() + 1 : 1;
        current.finish();
        db.sendWithNext({{QStringLiteral("UPDATE Phma_Serialkey SET Currentvalue = ? WHERE Yearcode = ? AND Formid = ?"),
                          {number, 1, 101}}});
        unit.commit();
        return number;
    }
    void pick(qint32 reservation, qint32 stockCode) {
        db::Transaction unit(db);
        std::vector<db::Database::Statement> first = StockRecords::batchLock(unit, {stockCode});
        first.push_back({StockRecords::clockStatement(), {}});
        std::vector<QSqlQuery> taken = db.execTogether(first);
        const qint64 at = StockRecords::secondsOf(taken.back());
        const qint64 since = at - StockRecords::HoldLapseSeconds;
        db.sendWithNext({{QStringLiteral("DELETE FROM tmp_stock WHERE StockCode = ? AND Heldat < ? AND System <> ?"),
                          {stockCode, since, reservation}}});
        QSqlQuery& free = pickable.run({since, reservation, stockCode});
        if (!free.next() || free.value(0).toLongLong() - free.value(1).toLongLong() < 1 || free.value(2).toInt() != 0)
            throw std::runtime_error("no stock");
        free.finish();
        db.sendWithNext(
            {{QStringLiteral("INSERT INTO tmp_stock (System, StockCode, Itemcode, qty, Heldat) VALUES (?, ?, ?, ?, ?)"),
              {reservation, stockCode, itemOf(stockCode), 1, at}},
             {QStringLiteral("UPDATE tmp_stock SET Heldat = ? WHERE System = ? AND Heldat >= ?"),
              {at, reservation, since}}});
        unit.commit();
    }
    void save(int i, qint32 reservation) {
        const QDate today = QDate::currentDate();
        const Money total = Money::fromPaise(1000 * LinesEach);
        db::Transaction unit(db);
        // The bills' lock, their largest number and the clock together.
        std::vector<db::Database::Statement> numbered;
        if (const QString lock = lockOf("Phtr_Sales"); !lock.isEmpty())
            numbered.push_back({lock, {}});
        numbered.push_back({maxSale, {1, 1}});
        numbered.push_back({StockRecords::clockStatement(), {}});
        std::vector<QSqlQuery> read = db.execTogether(numbered);
        QSqlQuery& largestSale = read[read.size() - 2];
        const int number = largestSale.next() ? largestSale.value(0).toInt() + 1 : 1;
        const qint64 since = StockRecords::secondsOf(read.back()) - StockRecords::HoldLapseSeconds;
        // The lines' table, their next code and the bill's batches together.
        std::set<qint32> batches;
        for (int l = 0; l < LinesEach; ++l)
            batches.insert(stockOf(i, l));
        std::vector<db::Database::Statement> held;
        if (const QString lock = lockOf("Phtr_SalesDtl"); !lock.isEmpty())
            held.push_back({lock, {}});
        const size_t largest = held.size();
        held.push_back({maxLine, {}});
        for (db::Database::Statement& lock : StockRecords::batchLock(unit, batches))
            held.push_back(std::move(lock));
        // The batches' facts read under their locks, as the suite reads every fact of a
        // line it stores.
        QStringList marks;
        QVariantList codes;
        for (const qint32 stockCode : batches) {
            marks << QStringLiteral("?");
            codes << stockCode;
        }
        held.push_back({QStringLiteral("SELECT s.StockCode, s.Itemcode, i.Itemname, s.Batch, s.MRP, s.Expirydate, "
                                       "t.TaxPercentage FROM Phtr_Stock s LEFT JOIN Phma_Item i ON i.Itemcode = "
                                       "s.Itemcode LEFT JOIN Phma_Tax t ON t.Taxcode = i.Taxcode WHERE s.StockCode IN (%1)")
                            .arg(marks.join(QStringLiteral(", "))),
                        codes});
        std::vector<QSqlQuery> taken = db.execTogether(held);
        int code = taken[largest].next() ? taken[largest].value(0).toInt() + 1 : 1;
        int facts = 0;
        for (QSqlQuery& fact = taken.back(); fact.next();)
            facts += fact.value(0).toInt() > 0 ? 1 : 0;
        if (facts != int(batches.size()))
            throw std::runtime_error("a batch is gone");
        // The bill, its lines, each batch read and lowered, the holds dropped: one batch.
        const QVariant amount = total.toVariant();
        const QVariant zero = Money().toVariant();
        // The bill's serial first, the serials before it dropped after, as the suite's bill.
        std::vector<db::Database::Statement> batch{
            {newSerialStatement(), {}},
            {newSaleStatement(),
             {1, 1, number, QStringLiteral(""), 0, QStringLiteral("WALK IN"), QStringLiteral(""), QStringLiteral(""),
              QStringLiteral(""), amount, amount, zero, zero, QStringLiteral(""), zero, QStringLiteral(""), amount, 3,
              1, 0}},
            {oldSerialsStatement(), {}}};
        const Money mrp = Money::fromPaise(1000);
        const Money vat = Money::fromPaise(1250);
        std::vector<QVariantList> lines;
        for (int l = 0; l < LinesEach; ++l) {
            const qint32 stockCode = stockOf(i, l);
            lines.push_back({1, 1, code++, number, itemOf(stockCode), QStringLiteral("B%1").arg(stockCode), 1,
                             mrp.toVariant(), mrp.toVariant(), vat.toVariant(), vatOf(mrp, vat).toVariant(),
                             today.addYears(2), stockCode, QStringLiteral("1")});
        }
        addSaleLines(batch, lines);
        const size_t firstStock = batch.size();
        for (const qint32 stockCode : batches)
            StockRecords::addTakeUnits(batch, stockCode, 1, reservation, since);
        batch.push_back({releaseHoldsStatement(), {reservation}});
        std::vector<QSqlQuery> done = db.execTogether(batch);
        for (size_t read = firstStock; read < firstStock + 2 * batches.size(); read += 2)
            if (!done[read].next() || done[read].value(0).toLongLong() - done[read].value(1).toLongLong() < 1)
                throw std::runtime_error("no stock");
        // As Post_DocumentVoucher sends it (BareVoucher::postTogether): on PostgreSQL the
        // lock, the number, the voucher and the number stored in the bill with the commit;
        // elsewhere the lock with the number and the bill's row taken first.
        const QString billKey = QStringLiteral("SalesCode = ? AND Yearcode = ? AND Companycode = ?");
        voucher.postTogether({}, 1, 1, QStringLiteral("Sales"), saleNarration(number), total,
                             {runtime::VoucherLine::debitTo(8, total), runtime::VoucherLine::creditTo(37, total)},
                             today, 1,
                             {QStringLiteral("UPDATE Phtr_Sales SET Vchno = ? WHERE ") + billKey, {number, 1, 1}},
                             {unit.rowLock(QStringLiteral("Phtr_Sales"), billKey, {number, 1, 1},
                                           db::Transaction::RowLock::Write)});
        unit.commit();
    }

    db::Database& db;
    const QString serial;
    bench::BareStatement pickable;
    const QString maxSale, maxLine;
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
        // The rows taken as the list keeps them (code, name, whole units), as the suite's are.
        struct Listed {
            int code;
            QString name;
            qint64 units;
        };
        std::vector<Listed> rows;
        while (list.next())
            rows.push_back({list.value(0).toInt(), list.value(1).toString(), std::llround(list.value(2).toDouble())});
        if (rows.empty())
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
    bench::sameRoundTrips(
        db, name, "a bill", [&] { recordsRate(next++, 1); }, [&] { bareRate(bare, next++, 1); });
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
