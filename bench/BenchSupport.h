#pragma once

#include "runtime/Dates.h"
#include "runtime/LoginContext.h"
#include "runtime/Numbering.h"
#include "runtime/StartUp.h"
#include "runtime/Vouchers.h"
#include "testing/TestDatabase.h"

#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <limits>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// What the rate benchmarks share: the command-line options, the two engines in turn and
// the comparison with the bare engine doing the same work.
namespace tervian::bench {

// Prints one figure beside its goal as bench/run collects it,
//   RESULT <name> <value> <unit> goal <op><goal> PASS|MISS
// (op is one of >=, >, <=, <); true when the figure meets the goal. A figure that is not a
// number misses.
// In the smoke run of ./test (TERVIAN_BENCH_SMOKE, bench/run-smoke) a benchmark runs a few
// operations on a loaded machine: its timings mean nothing there and are printed but not
// judged; a figure that is not a number and a condition ("ok") still fail it.
inline bool smokeRun() { return qEnvironmentVariableIsSet("TERVIAN_BENCH_SMOKE"); }

inline bool result(const QString& name, double value, const char* unit, const char* op, double goal) {
    if (smokeRun() && std::strcmp(unit, "ok") != 0) {
        std::printf("RESULT %s %.3f %s goal %s%g SMOKE\n", qPrintable(name), value, unit, op, goal);
        std::fflush(stdout);
        return std::isfinite(value);
    }
    bool pass = false;
    if (std::isfinite(value)) {
        if (!std::strcmp(op, ">="))
            pass = value >= goal;
        else if (!std::strcmp(op, ">"))
            pass = value > goal;
        else if (!std::strcmp(op, "<="))
            pass = value <= goal;
        else if (!std::strcmp(op, "<"))
            pass = value < goal;
    }
    std::printf("RESULT %s %.*f %s goal %s%g %s\n", qPrintable(name), std::fabs(value) < 10 ? 3 : 1, value, unit, op,
                goal, pass ? "PASS" : "MISS");
    std::fflush(stdout);
    return pass;
}

// A condition beside the figures (both sides listed the same rows, the books balance),
// printed as a figure of 1 when it holds and 0 when it does not.
inline bool holds(const QString& name, bool holding) { return result(name, holding ? 1 : 0, "ok", ">=", 1); }

// Gathers a run's figures: the exit code is 0 only when every one met its goal.
class Results {
public:
    bool check(const QString& name, double value, const char* unit, const char* op, double goal) {
        const bool pass = result(name, value, unit, op, goal);
        missed_ = missed_ || !pass;
        return pass;
    }
    // A condition that is not a figure (the books balance, both sides listed the same rows).
    bool require(const QString& name, bool holding) { return check(name, holding ? 1 : 0, "ok", ">=", 1); }
    bool passed() const { return !missed_; }
    int exitCode() const { return missed_ ? 1 : 0; }

private:
    bool missed_ = false;
};

// The statement the suite's numbering reads a series' largest number with: the first row
// from the top of the column's key, within the company and year or over the whole table.
inline QString largestNumberSql(db::Database& db, const char* table, const char* column, bool perYear) {
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL").arg(QLatin1String(column), QLatin1String(table));
    if (perYear)
        sql += QStringLiteral(" AND CompanyCode = ? AND Yearcode = ?");
    return sql + QStringLiteral(" ORDER BY %1 DESC").arg(QLatin1String(column)) + db.dialect().limit(1);
}

// The suite's statement taking the next number of a laboratory series: the year's counter
// row of Lab_Serialkey moved past the largest number the series' table holds, under the
// row's lock, in one round trip. Binds the company and year twice, then the year and the
// series; the number is the row it returns.
inline QString labSeriesTakeSql(db::Database& db, const char* table, const char* column) {
    const QString largest = QStringLiteral("COALESCE((%1), 0)").arg(largestNumberSql(db, table, column, true));
    const QString current = QStringLiteral("COALESCE(Currentvalue, 0)");
    return QStringLiteral("UPDATE Lab_Serialkey SET Currentvalue = CASE WHEN %1 > %2 THEN %1 + 1 ELSE %2 + 1 END "
                          "WHERE Yearcode = ? AND Formid = ? RETURNING Currentvalue")
        .arg(largest, current);
}

// The doctor and the department a working day's saves name, as a real day has them (the
// saves check the masters they name, and refuse one that is not there).
inline void seedDayMasters(db::Database& db) {
    db.exec(QStringLiteral("INSERT INTO Gen_DrDept (DrDeptcode, DrDeptname) VALUES (1, 'GENERAL MEDICINE')"));
    db.exec(QStringLiteral("INSERT INTO Gen_Doctor (Doctorcode, Doctorname) VALUES (1, 'DOCTOR 1')"));
}

// Patients 1 to `count`, registered (in the default area the first start makes), for the
// saves that name them.
inline void seedPatients(db::Database& db, int count) {
    runtime::Create_DefaultMasters();
    db.exec(QStringLiteral("INSERT INTO Gen_Patient (Patientcode, Patientname, Activeflag) "
                           "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                           "SELECT i, 'PATIENT ' || i, 1 FROM n"),
            {count});
}

// The whole number given as "--name N" on the command line, else the fallback.
inline int option(const QStringList& args, const char* name, int fallback) {
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String(name))
            return args[i + 1].toInt();
    return fallback;
}

// Runs the benchmark on SQLite, then on PostgreSQL when a server is named
// (TERVIAN_TEST_PG_HOST/PORT/USER); the exit code is 0 when every run met its goal. A run
// that fails is told and counts as a miss; the other engine still runs.
inline int onBothEngines(const std::function<bool(const char*)>& run) {
    const auto guarded = [&](const char* engine) {
        try {
            return run(engine);
        } catch (const std::exception& e) {
            std::printf("%-10s failed: %s\n", engine, e.what());
            std::fflush(stdout);
            runtime::loginContext().DbConn.reset();
            return false;
        }
    };
    bool ok = true;
    qputenv("TERVIAN_TEST_ENGINE", "sqlite");
    ok = guarded("sqlite") && ok;
    if (tervian::testing::postgresConfigured()) {
        qputenv("TERVIAN_TEST_ENGINE", "postgres");
        ok = guarded("postgres") && ok;
    } else {
        std::printf("postgres   skipped: no server (TERVIAN_TEST_PG_HOST/PORT/USER)\n");
    }
    return ok ? 0 : 1;
}

// Runs one operation on each side twice and, on PostgreSQL, prints the round trips each
// made to the server the second time (the first prepares the connection's statements);
// throws when they differ, as the bare side must send what the suite sends (a statement
// through the Qt driver's own handle is not counted: such a side is not compared).
inline void sameRoundTrips(db::Database& db, const char* engine, const char* what,
                           const std::function<void()>& records, const std::function<void()>& bare) {
    records();
    bare();
    const qint64 beforeRecords = db.roundTrips();
    records();
    const qint64 beforeBare = db.roundTrips();
    bare();
    if (db.engine() != db::Engine::Postgres)
        return;
    const qint64 ours = beforeBare - beforeRecords;
    const qint64 theirs = db.roundTrips() - beforeBare;
    std::printf("%-10s round trips of %s: records %lld, bare engine %lld\n", engine, what, ours, theirs);
    std::fflush(stdout);
    if (ours != theirs)
        throw std::runtime_error(std::string("the bare side makes other round trips than the suite for ") + what);
}

// Throws unless the bare side's hand-written statement is the very text the suite sends
// where the suite gives its statement out (a read it shares with other code): the bare
// side keeps writing its SQL by hand, and this holds it to the suite's as that changes.
inline void sameStatement(const char* what, const QString& bare, const QString& suite) {
    if (bare != suite)
        throw std::runtime_error(std::string("the bare side's statement differs from the suite's for ") + what + ":\n  "
                                 + bare.toStdString() + "\n  " + suite.toStdString());
}

// The middle of the figures measured (the upper middle of an even count); not a number
// for none, so that a figure over an empty sample misses its goal.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? std::numeric_limits<double>::quiet_NaN() : values[values.size() / 2];
}

// Operations a second over the time the timer has run, to the nanosecond.
inline double perSecond(int count, const QElapsedTimer& timer) {
    return count * 1e9 / double(std::max<qint64>(1, timer.nsecsElapsed()));
}

// Runs one operation the given number of times; operations a second.
inline double timedRate(int count, const std::function<void(int)>& one) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i)
        one(i);
    return perSecond(count, timer);
}

// Runs both sides the given rounds in turn, each round the other first, so that neither
// profits from a warmer cache or a shorter table.
inline void inTurns(int rounds, const std::function<void()>& ours, const std::function<void()>& theirs) {
    for (int i = 0; i < rounds; ++i) {
        (i % 2 == 0 ? ours : theirs)();
        (i % 2 == 0 ? theirs : ours)();
    }
}

// Documents per second through the suite's records code and through the bare engine, and
// each round's ratio of the two where the sides took turns.
struct Rates {
    double records = 0;
    double bare = 0;
    std::vector<double> rounds;
    // The median of the rounds' ratios where there are rounds: the two sides of a round ran
    // back to back, so a slow spell of the disk or the host weighs on both of them alike.
    double ratio() const {
        if (!rounds.empty())
            return median(rounds);
        return bare > 0 ? records / bare : 0;
    }
};

// Each side runs the given rounds over its share of the count, the two taking turns and
// each round the other first, so that neither profits from a warmer cache or a shorter
// table; each rate is the median of its rounds, so one slow round does not decide it.
inline Rates alternatedRates(int count, const std::function<double(int)>& records,
                             const std::function<double(int)>& bare, int rounds = 5) {
    rounds = std::max(1, rounds);
    const int part = std::max(1, count / rounds);
    std::vector<double> ours, theirs;
    inTurns(rounds, [&] { ours.push_back(records(part)); }, [&] { theirs.push_back(bare(part)); });
    Rates r;
    r.records = median(ours);
    r.bare = median(theirs);
    for (std::size_t i = 0; i < ours.size(); ++i)
        r.rounds.push_back(theirs[i] > 0 ? ours[i] / theirs[i] : 0);
    return r;
}

// Prints the engine's line ("<what>/s  records …  bare engine …  ratio …") and the ratio's
// RESULT line named "<figure>.<engine>.ratio"; true when the ratio reaches the goal.
inline bool reportRates(const char* engine, const char* what, const Rates& r, double goal, const char* figure) {
    const double ratio = r.ratio();
    std::printf("%-10s %s/s  records %8.1f   bare engine %8.1f   ratio %.2f\n", engine, what, r.records, r.bare, ratio);
    return result(QStringLiteral("%1.%2.ratio").arg(QLatin1String(figure), QLatin1String(engine)), ratio, "x", ">=",
                  goal);
}

// Signs user 1 in to company 1 of the year on today's first shift, on a connection of the
// fresh database; the login context keeps it until the run resets DbConn.
inline db::Database& signIn(tervian::testing::FreshDatabase& fresh, qint16 yearCode) {
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.DbConn = fresh.connect();
    ctx.UserCode = 1;
    ctx.CompanyCode = 1;
    ctx.YearCode = yearCode;
    ctx.ShiftCode = 1;
    ctx.ShiftDate = runtime::dateText(QDate::currentDate());
    return *ctx.DbConn;
}

// A statement of the bare side, prepared once on the engine's own handle.
inline QSqlQuery prepared(db::Database& db, const QString& sql) {
    QSqlQuery q(db.handle());
    if (!q.prepare(sql))
        throw std::runtime_error(q.lastError().text().toStdString());
    return q;
}

inline QSqlQuery prepared(db::Database& db, const char* sql) { return prepared(db, QString::fromLatin1(sql)); }

// The suite's read of a series' largest number (see largestNumberSql), prepared; a year's
// series binds the company, then the year.
inline QSqlQuery preparedLargest(db::Database& db, const char* table, const char* column, bool perYear) {
    return prepared(db, largestNumberSql(db, table, column, perYear));
}

// Runs a prepared statement with its values bound in order.
inline void runBound(QSqlQuery& q, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

// The registration's check, in its number's round trip, that a new patient's picked
// blood group, occupation, doctor and department are there (the suite's own statement).
// Binds the four codes in that order; each column of its row is a count.
inline const char* const PickedMastersSql =
    "SELECT (SELECT COUNT(*) FROM Gen_BloodGroup WHERE BloodGroupcode = ?), "
    "(SELECT COUNT(*) FROM Gen_Occupation WHERE Occupationcode = ?), "
    "(SELECT COUNT(*) FROM Gen_Doctor WHERE Doctorcode = ?), "
    "(SELECT COUNT(*) FROM Gen_DrDept WHERE DrDeptcode = ?)";

// True when every count of the check's row is above 0.
inline bool mastersThere(QSqlQuery& there) {
    if (!there.next())
        return false;
    for (int i = 0; i < 4; ++i)
        if (there.value(i).toInt() <= 0)
            return false;
    return true;
}

// A statement of the bare side as the engine takes it fastest: on SQLite prepared once on
// the driver's handle; on PostgreSQL the connection's own prepared statement, its values
// bound beside it (the Qt driver would write them into the text of an EXECUTE each time).
class BareStatement {
public:
    BareStatement(db::Database& db, QString sql) : db_(db), sql_(std::move(sql)) {
        if (db.engine() == db::Engine::Sqlite)
            query_ = prepared(db, sql_);
    }
    BareStatement(db::Database& db, const char* sql) : BareStatement(db, QString::fromLatin1(sql)) {}
    // Runs it with the values bound in order; its result until the next run.
    QSqlQuery& run(const QVariantList& values) {
        if (db_.engine() == db::Engine::Postgres)
            query_ = db_.exec(sql_, values);
        else
            runBound(query_, values);
        return query_;
    }

private:
    db::Database& db_;
    QString sql_;
    QSqlQuery query_;
};

// The suite's read of a series' largest number (see largestNumberSql) as a bare
// statement; a year's series binds the company, then the year.
inline BareStatement bareLargest(db::Database& db, const char* table, const char* column, bool perYear) {
    return BareStatement(db, largestNumberSql(db, table, column, perYear));
}

// The number after the largest one the statement reads (1 for none).
inline int nextAfter(BareStatement& largest, const QVariantList& values) {
    QSqlQuery& q = largest.run(values);
    const int next = (q.next() ? q.value(0).toInt() : 0) + 1;
    q.finish();
    return next;
}

// The number after a series' largest one (1 for none) as a save inside its transaction
// takes it: the table's lock, where the engine takes one, and the read of the largest
// number (see largestNumberSql, bound with `values`) in one round trip.
inline int lockedNext(db::Database& db, const QString& lock, const QString& largest, const QVariantList& values) {
    std::vector<db::Database::Statement> taking;
    if (!lock.isEmpty())
        taking.push_back({lock, {}});
    taking.push_back({largest, values});
    QSqlQuery read = std::move(db.execTogether(taking).back());
    return (read.next() ? read.value(0).toInt() : 0) + 1;
}

// Runs a bare statement and tells whether it gave a row.
inline bool gaveRow(BareStatement& statement, const QVariantList& values) {
    QSqlQuery& q = statement.run(values);
    const bool found = q.next();
    q.finish();
    return found;
}

// A stay's admission row as the suite's stay checks lock it inside a save: shared by a
// charge, a receipt or a pharmacy bill of the stay, taken for update by its final bill.
// PostgreSQL locks the row; SQLite, one writer at a time, only reads it. Binds the IP number.
inline QSqlQuery preparedStayLock(db::Database& db, bool forUpdate) {
    QString sql = QStringLiteral("SELECT 1 FROM IP_Admission WHERE IPNo = ?");
    if (db.engine() == db::Engine::Postgres)
        sql += forUpdate ? QStringLiteral(" FOR UPDATE") : QStringLiteral(" FOR SHARE");
    return prepared(db, sql);
}

// preparedStayLock's lock as a bare statement. Binds the IP number.
inline BareStatement bareStayLock(db::Database& db, bool forUpdate) {
    const QString lock = forUpdate ? QStringLiteral(" FOR UPDATE") : QStringLiteral(" FOR SHARE");
    return BareStatement(db, QStringLiteral("SELECT 1 FROM IP_Admission WHERE IPNo = ?")
                                 + (db.engine() == db::Engine::Postgres ? lock : QString()));
}

// The batches a pharmacy pick, sale or return takes as the suite's stock locks do: the
// given number of Phtr_Stock rows by StockCode, lowest first, for writing (PostgreSQL;
// SQLite only reads them). Binds that many stock codes, in rising order.
inline QSqlQuery preparedBatchLock(db::Database& db, int batches) {
    QStringList marks;
    for (int i = 0; i < batches; ++i)
        marks << QStringLiteral("?");
    QString sql = QStringLiteral("SELECT 1 FROM Phtr_Stock WHERE StockCode IN (%1) ORDER BY StockCode")
                      .arg(marks.join(QStringLiteral(", ")));
    if (db.engine() == db::Engine::Postgres)
        sql += QStringLiteral(" FOR NO KEY UPDATE");
    return prepared(db, sql);
}

// A document's lines written as the suite's Database::insertRows writes them: as many
// rows to a statement as stay within 900 bound values, each statement's shape prepared
// once (a BareStatement). add() each row's values, then write() them (which starts the next document).
class BareRows {
public:
    BareRows(db::Database& db, const char* insertHead, const char* rowValues)
        : db_(db), head_(QString::fromLatin1(insertHead)), row_(QString::fromLatin1(rowValues)),
          perRow_(std::max<qsizetype>(1, row_.count(QLatin1Char('?')))) {}
    void add(const QVariantList& values) { rows_.push_back(values); }
    void write() {
        const size_t each = size_t(std::max<qsizetype>(1, 900 / perRow_));
        for (size_t first = 0; first < rows_.size(); first += each) {
            const size_t count = std::min(rows_.size() - first, each);
            auto found = statements_.find(count);
            if (found == statements_.end()) {
                QStringList rows;
                for (size_t i = 0; i < count; ++i)
                    rows << row_;
                found = statements_.try_emplace(count, db_, head_ + rows.join(QStringLiteral(", "))).first;
            }
            QVariantList values;
            for (size_t i = first; i < first + count; ++i)
                values += rows_[i];
            found->second.run(values);
        }
        rows_.clear();
    }

private:
    db::Database& db_;
    QString head_, row_;
    qsizetype perRow_;
    std::vector<QVariantList> rows_;
    std::map<size_t, BareStatement> statements_;  // on PostgreSQL the connection's own, counted
};

// Runs a prepared query and tells whether it gave a row.
inline bool gaveRow(QSqlQuery& q, const QVariantList& values) {
    runBound(q, values);
    const bool found = q.next();
    q.finish();
    return found;
}

// A voucher as the suite writes it, the last work of its save: the voucher table locked,
// its number read (within the company and year, or over the whole table), the header,
// then every line in one statement, and the number stored in the save's own row.
class BareVoucher {
public:
    BareVoucher(db::Database& db, bool wholeTable)
        : db_(db),
          wholeTable_(wholeTable),
          lock_(db.dialect().lockTable(QStringLiteral("Acc_Voucher"))),
          largestSql_(largestNumberSql(db, "Acc_Voucher", "VchNo", !wholeTable)) {}

    // The voucher table taken, as a change or a delete takes it just before its voucher
    // statements (postTogether takes it itself).
    void lock() {
        if (!lock_.isEmpty())
            db_.exec(lock_);
    }

    // A voucher as the suite's Post_DocumentVoucher sends it, with the number then stored in
    // the document's row by `into` (its first value the number, then its values). In a
    // save on PostgreSQL everything goes with the save's commit, which must follow: `before`
    // (the save's own statements still to go), the voucher table's lock, the next number
    // kept by the server, the header, the lines and `into`, each reading the kept number.
    // Elsewhere `before`, the lock and the read of the number go together, with `after`
    // (the document's row taken), then the rest with the commit.
    void postTogether(std::vector<db::Database::Statement> before, int company, int year, const QString& type,
                      const QString& narration, db::Money amount, const std::vector<runtime::VoucherLine>& lines,
                      const QDate& date, int user, db::Database::Statement into,
                      const std::vector<db::Database::Statement>& after = {}) {
        std::vector<db::Database::Statement> batch = std::move(before);
        if (!lock_.isEmpty())
            batch.push_back({lock_, {}});
        const QVariantList yearValues = wholeTable_ ? QVariantList{} : QVariantList{company, year};
        QVariant vchNo;
        QString number = QStringLiteral("?");
        if (db_.keepsForNextTrip()) {
            // The number kept by the server under the setting's name, bound as the suite
            // binds it, and the document's row taking it in a statement that fails unless
            // it found exactly one row, as the suite's does.
            batch.push_back(runtime::keepingNext({largestSql_, yearValues}, KeptVoucherNo));
            number = runtime::keptNumber(KeptVoucherNo);
            into.sql.replace(into.sql.indexOf(QLatin1Char('?')), 1, number);
            into.sql = QStringLiteral("WITH stored AS (%1 RETURNING 1) SELECT CASE WHEN COUNT(*) = 1 THEN 1 ELSE "
                                      "CAST(CAST(COUNT(*) AS TEXT) || ? AS INTEGER) END FROM stored")
                           .arg(into.sql);
            into.values.append(QStringLiteral(" rows: the document of the voucher was not found."));
        } else {
            batch.push_back({largestSql_, yearValues});
            batch.insert(batch.end(), after.begin(), after.end());
            std::vector<QSqlQuery> read = db_.execTogether(batch);
            batch.clear();
            QSqlQuery& largest = read[read.size() - 1 - after.size()];
            vchNo = (largest.next() ? largest.value(0).toInt() : 0) + 1;
            into.values.prepend(vchNo);
        }
        const auto withNumber = [&](QVariantList values) {
            if (vchNo.isValid())
                values.insert(2, vchNo);
            return values;
        };
        batch.push_back({QString::fromLatin1(HeaderSql).arg(number),
                         withNumber({company, year, date, type, narration, amount.toVariant(), user,
                                     QDate::currentDate()})});
        std::vector<QVariantList> rows;
        int sno = 0;
        for (const runtime::VoucherLine& l : lines)
            rows.push_back(withNumber({company, year, ++sno, l.ledgerCode, l.lineType, l.debit.toVariant(),
                                       l.credit.toVariant()}));
        db::Database::addRows(batch, QString::fromLatin1(LinesHead), QStringLiteral("(?, ?, %1, ?, ?, ?, ?, ?)").arg(number),
                              rows);
        batch.push_back(std::move(into));
        db_.sendWithNext(batch);
    }

private:
    static inline const QString KeptVoucherNo = QStringLiteral("tervian.vchno");
    static constexpr const char* HeaderSql =
        "INSERT INTO Acc_Voucher (CompanyCode, Yearcode, VchNo, Vchdate, Vchtype, Narration, IssysPosted, Amount, "
        "Activeflag, Createdby, Createddt) VALUES (?, ?, %1, ?, ?, ?, 1, ?, 1, ?, ?)";
    static constexpr const char* LinesHead =
        "INSERT INTO Acc_Voucherdtl (Companycode, Yearcode, Vchno, Sno, Ledgercode, Linetype, Debit, Credit) VALUES ";

    db::Database& db_;
    bool wholeTable_;
    QString lock_;
    QString largestSql_;
};

}  // namespace tervian::bench
