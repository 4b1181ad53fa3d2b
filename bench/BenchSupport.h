#pragma once

#include "runtime/Dates.h"
#include "runtime/LoginContext.h"
#include "testing/TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

// What the rate benchmarks share: the command-line options, the two engines in turn and
// the comparison with the bare engine doing the same work.
namespace tervian::bench {

// The whole number given as "--name N" on the command line, else the fallback.
inline int option(const QStringList& args, const char* name, int fallback) {
    for (int i = 1; i + 1 < args.size(); ++i)
        if (args[i] == QLatin1String(name))
            return args[i + 1].toInt();
    return fallback;
}

// Runs the benchmark on SQLite, then on PostgreSQL when a server is named
// (TERVIAN_TEST_PG_HOST/PORT/USER); the exit code is 0 when every run met its goal.
inline int onBothEngines(const std::function<bool(const char*)>& run) {
    bool ok = true;
    qputenv("TERVIAN_TEST_ENGINE", "sqlite");
    ok = run("sqlite") && ok;
    if (tervian::testing::postgresConfigured()) {
        qputenv("TERVIAN_TEST_ENGINE", "postgres");
        ok = run("postgres") && ok;
    } else {
        std::printf("postgres   skipped: no server (TERVIAN_TEST_PG_HOST/PORT/USER)\n");
    }
    return ok ? 0 : 1;
}

// The middle of the figures measured (the upper middle of an even count); 0 for none.
inline double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

// Documents per second through the suite's records code and through the bare engine.
struct Rates {
    double records = 0;
    double bare = 0;
    double ratio() const { return bare > 0 ? records / bare : 0; }
};

// Each side runs twice over half the count, the two taking turns, so that neither profits
// from a warmer cache or a shorter table.
inline Rates alternatedRates(int count, const std::function<double(int)>& records,
                             const std::function<double(int)>& bare) {
    const int half = std::max(1, count / 2);
    Rates r;
    r.records = records(half);
    r.bare = bare(half);
    r.records = (r.records + records(half)) / 2;
    r.bare = (r.bare + bare(half)) / 2;
    return r;
}

// Prints the engine's line ("<what>/s  records …  bare engine …  ratio …"); true when the
// ratio reaches the goal.
inline bool reportRates(const char* engine, const char* what, const Rates& r, double goal) {
    const double ratio = r.ratio();
    std::printf("%-10s %s/s  records %8.1f   bare engine %8.1f   ratio %.2f %s\n", engine, what, r.records, r.bare,
                ratio, ratio >= goal ? "" : qPrintable(QStringLiteral("(below %1)").arg(goal, 0, 'f', 1)));
    std::fflush(stdout);
    return ratio >= goal;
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
inline QSqlQuery prepared(db::Database& db, const char* sql) {
    QSqlQuery q(db.handle());
    if (!q.prepare(QString::fromLatin1(sql)))
        throw std::runtime_error(q.lastError().text().toStdString());
    return q;
}

// Runs a prepared statement with its values bound in order.
inline void runBound(QSqlQuery& q, const QVariantList& values) {
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw std::runtime_error(q.lastError().text().toStdString());
}

}  // namespace tervian::bench
