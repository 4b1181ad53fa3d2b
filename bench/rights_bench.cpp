// The rights question every menu item and button asks: Get_UserRights over the rights of
// 100 users on 300 forms (some forms kept under two modules), every user asking for every
// form, printed beside the bare engine running the select of the right's column that picks
// the running module's row, with a statement prepared once. The figure is bare time / our time; it must stay at 0.5 or
// above (at most twice the bare engine). Runs on SQLite, and on PostgreSQL when
// TERVIAN_TEST_PG_HOST/PORT/USER name a server.
//
//   tervian-bench-rights [--users N] [--forms N] [--repeat R]

#include "bench/BenchSupport.h"
#include "runtime/LoginContext.h"
#include "runtime/Rights.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace tervian;

namespace {

constexpr double MinimumRatio = 0.5;

QString formName(int form) { return QStringLiteral("frmBench%1").arg(form, 3, 10, QLatin1Char('0')); }

// Forms spread over the six modules; every tenth one kept under a second module too.
void generateRights(db::Database& db, int users, int forms) {
    const int modules[] = {2, 3, 4, 5, 8, 9};
    db.exec(QStringLiteral("BEGIN"));
    for (int f = 1; f <= forms; ++f) {
        const int module = modules[f % 6];
        db.exec(QStringLiteral("INSERT INTO FORMMASTER (FormCode, FormName, FormDescription, ModuleType) "
                               "VALUES (?, ?, ?, ?)"),
                {f, formName(f), QStringLiteral("Bench Form %1").arg(f), module});
        if (f % 10 == 0)
            db.exec(QStringLiteral("INSERT INTO FORMMASTER (FormCode, FormName, FormDescription, ModuleType) "
                                   "VALUES (?, ?, ?, ?)"),
                    {forms + f, formName(f), QStringLiteral("Bench Form %1 again").arg(f), modules[(f + 1) % 6]});
    }
    db.exec(QStringLiteral(
        "INSERT INTO FORMRIGHTS (UserCode, FormCode, DataFormName, DataAccess, DataSave, DataUpdate, DataDelete, "
        "ModuleCode) SELECT u.Usercode, f.FormCode, f.FormName, CASE WHEN (u.Usercode + f.FormCode) % 3 = 0 THEN 0 "
        "ELSE 1 END, 1, 0, 0, f.ModuleType FROM FORMMASTER f CROSS JOIN Adm_user u WHERE u.Usercode > 1"));
    db.exec(QStringLiteral("COMMIT"));
}

struct Figures {
    double oursMs = 0;
    double bareMs = 0;
    long granted = 0;
    long bareGranted = 0;
};

// Ours and the bare select take turns user by user, so a change of the machine's load
// falls on both alike.
Figures measure(db::Database& db, int users, int forms, int repeat) {
    std::vector<double> ours, bare;
    Figures figures;
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.ModuleCode = 3;
    QSqlQuery query(db.handle());
    query.setForwardOnly(true);
    // The suite's question: a form kept under several modules has a row a module, and the
    // running program's row decides (else the lowest form code's), so the bare select picks
    // that row as well.
    query.prepare(QStringLiteral("SELECT DataAccess FROM FORMRIGHTS WHERE UserCode = ? AND UPPER(DataFormName) = UPPER(?) "
                                 "ORDER BY CASE WHEN ModuleCode = ? THEN 0 ELSE 1 END, COALESCE(FormCode, 2147483647)")
                  + db.dialect().limit(1));
    for (int r = 0; r < repeat; ++r) {
        double oursNs = 0;
        double bareNs = 0;
        long granted = 0;
        long bareGranted = 0;
        for (int u = 2; u <= users + 1; ++u) {
            QElapsedTimer timer;
            timer.start();
            ctx.UserCode = u;
            for (int f = 1; f <= forms; ++f)
                granted += runtime::Get_UserRights(formName(f), runtime::RightAccess) ? 1 : 0;
            oursNs += double(timer.nsecsElapsed());

            timer.restart();
            for (int f = 1; f <= forms; ++f) {
                query.bindValue(0, u);
                query.bindValue(1, formName(f));
                query.bindValue(2, ctx.ModuleCode);
                query.exec();
                bareGranted += query.next() && query.value(0).toInt() == 1 ? 1 : 0;
                query.finish();
            }
            bareNs += double(timer.nsecsElapsed());
        }
        ours.push_back(oursNs / 1e6);
        bare.push_back(bareNs / 1e6);
        figures.granted = granted;
        figures.bareGranted = bareGranted;
    }
    figures.oursMs = bench::median(ours);
    figures.bareMs = bench::median(bare);
    return figures;
}

bool runOn(db::Engine engine, int users, int forms, int repeat) {
    qputenv("TERVIAN_TEST_ENGINE", engine == db::Engine::Sqlite ? "sqlite" : "postgres");
    runtime::resetLoginContext();
    tervian::testing::FreshDatabase fresh;
    runtime::LoginContext& ctx = runtime::loginContext();
    ctx.DbConn = fresh.connect();
    db::Database& db = *ctx.DbConn;
    db.exec(QStringLiteral("BEGIN"));
    for (int u = 1; u <= users + 1; ++u)
        db.exec(QStringLiteral("INSERT INTO Adm_user (Usercode, Username, Loginname, Activeflag) VALUES (?, ?, ?, 1)"),
                {u, QStringLiteral("USER %1").arg(u), QStringLiteral("user%1").arg(u)});
    db.exec(QStringLiteral("COMMIT"));
    generateRights(db, users, forms);
    db.exec(engine == db::Engine::Sqlite ? QStringLiteral("ANALYZE") : QStringLiteral("ANALYZE FORMRIGHTS"));

    const Figures f = measure(db, users, forms, repeat);
    const long questions = long(users) * forms;
    const double ratio = f.oursMs > 0 ? f.bareMs / f.oursMs : 0.0;
    std::printf("%-10s %9ld %12.1f %12.1f %9.2f %9.1f %7.2f\n",
                engine == db::Engine::Sqlite ? "SQLite" : "PostgreSQL", questions, f.oursMs, f.bareMs,
                f.oursMs * 1000.0 / double(questions), f.bareMs * 1000.0 / double(questions), ratio);
    if (f.granted != f.bareGranted)
        std::printf("  the answers differ: %ld granted, the bare select %ld\n", f.granted, f.bareGranted);
    runtime::resetLoginContext();
    const QString name = QStringLiteral("rights.%1").arg(engine == db::Engine::Sqlite ? "sqlite" : "postgres");
    const bool same = bench::holds(name + QStringLiteral(".answers"), f.granted == f.bareGranted);
    return bench::result(name + QStringLiteral(".ratio"), ratio, "x", ">=", MinimumRatio) && same;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int users = 100;
    int forms = 300;
    int repeat = 5;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == QLatin1String("--users"))
            users = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--forms"))
            forms = qMax(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--repeat"))
            repeat = qMax(1, args[i + 1].toInt());
    }
    std::printf("rights questions: %d users x %d forms, median of %d runs\n", users, forms, repeat);
    std::printf("%-10s %9s %12s %12s %9s %9s %7s\n", "engine", "questions", "ours ms", "bare ms", "ours us",
                "bare us", "ratio");
    bool ok = runOn(db::Engine::Sqlite, users, forms, repeat);
    if (tervian::testing::postgresConfigured())
        ok = runOn(db::Engine::Postgres, users, forms, repeat) && ok;
    std::printf("ratio at least %.1f on every engine: %s\n", MinimumRatio, ok ? "yes" : "NO");
    return ok ? 0 : 1;
}
