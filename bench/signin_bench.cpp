// Signing in, as every counter does at the start of each shift: the active users whose
// login name matches the typed one in capitals, the typed password verified against the
// stored Argon2id form, the user's right to the program's module, and the settings'
// discount switch read. Both sides run the same statements and the same verification,
// the suite through findSignInUser and completeSignIn, the bare engine through
// statements prepared once and the hash library directly; 300 users, each sign-in a
// user of its own, the two sides in alternated rounds. Goals: the ratio 0.5 or more, and
// a sign-in in under a second (the hash's cost is the point of it).
//
//   tervian-bench-signin [--signins N]
//
// PostgreSQL runs when TERVIAN_TEST_PG_HOST/PORT/USER name a server.

#include "bench/BenchSupport.h"
#include "platform/db/Transaction.h"
#include "runtime/LoginContext.h"
#include "runtime/Password.h"
#include "runtime/SignIn.h"
#include "testing/TestDatabase.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>
#include <sodium.h>

using namespace tervian;

namespace {

constexpr int Users = 300;
constexpr int Module = 2;
const QString Password = QStringLiteral("counter shift secret");

QString loginOf(int user) { return QStringLiteral("clerk%1").arg(user); }

void generate(db::Database& db) {
    // One stored form for all: hashing 300 passwords would be the generation's whole cost.
    const QString stored = runtime::Encode_Password(Password);
    db::Transaction unit(db);
    for (int u = 2; u <= Users + 1; ++u) {
        db.exec(QStringLiteral("INSERT INTO Adm_user (Usercode, Username, Loginname, Password, Usertype, Activeflag) "
                               "VALUES (?, ?, ?, ?, 2, 1)"),
                {u, QStringLiteral("CLERK %1").arg(u), loginOf(u), stored});
        db.exec(QStringLiteral("INSERT INTO Adm_userModule (UserCode, ModuleCode, Activeflag) VALUES (?, ?, 1)"),
                {u, Module});
    }
    if (db.scalar(QStringLiteral("SELECT COUNT(*) FROM SETTINGS")).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO SETTINGS (DiscountRequired) VALUES ('1')"));
    unit.commit();
}

double recordsRate(int count, int& user) {
    runtime::SignInConfig config;
    config.moduleCode = Module;
    config.readsDiscount = true;
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        const int u = 2 + user++ % Users;
        const std::optional<runtime::SignedInUser> found = runtime::findSignInUser(loginOf(u).toUpper(), Password,
                                                                                   Module);
        if (!found || found->userCode != u)
            throw std::runtime_error("the clerk was refused");
        runtime::completeSignIn(*found, 1, QDate::currentDate(), config);
    }
    return bench::perSecond(count, timer);
}

double bareRate(db::Database& db, int count, int& user) {
    QSqlQuery users = bench::prepared(db, "SELECT Usercode, Username, Loginname, Password, Usertype FROM Adm_user "
                                          "WHERE UPPER(Loginname) = UPPER(?) AND Activeflag = 1 ORDER BY Usercode");
    QSqlQuery active = bench::prepared(db, "SELECT COUNT(*) FROM Adm_user WHERE Usercode = ? AND Activeflag = 1");
    QSqlQuery module = bench::prepared(db, "SELECT COUNT(*) FROM Adm_UserModule WHERE UserCode = ? AND ModuleCode = ? "
                                           "AND Activeflag = 1");
    QSqlQuery discount = bench::prepared(db, "SELECT DiscountRequired FROM SETTINGS");
    const QByteArray typed = Password.toUtf8();
    const auto count0 = [](QSqlQuery& q) {
        const int n = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        return n;
    };
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < count; ++i) {
        const int u = 2 + user++ % Users;
        bench::runBound(users, {loginOf(u).toUpper()});
        int found = 0;
        while (users.next()) {
            const QByteArray stored = users.value(3).toString().trimmed().toLatin1();
            if (crypto_pwhash_str_verify(stored.constData(), typed.constData(),
                                         static_cast<unsigned long long>(typed.size()))
                != 0)
                continue;
            const int code = users.value(0).toInt();
            bench::runBound(active, {code});
            if (count0(active) == 0)
                continue;
            bench::runBound(module, {code, Module});
            if (count0(module) == 0)
                continue;
            found = code;
            break;
        }
        users.finish();
        if (found != u)
            throw std::runtime_error("the clerk was refused");
        bench::runBound(discount, {});
        if (!discount.next() || discount.value(0).toString().trimmed().toInt() < 0)
            throw std::runtime_error("no settings");
        discount.finish();
    }
    return bench::perSecond(count, timer);
}

bool runEngine(const char* name, int signins) {
    tervian::testing::FreshDatabase fresh;
    db::Database& db = bench::signIn(fresh, 1);
    generate(db);
    int user = 0;
    const bench::Rates rates = bench::alternatedRates(
        signins, [&](int n) { return recordsRate(n, user); }, [&](int n) { return bareRate(db, n, user); });
    runtime::loginContext().DbConn.reset();
    const bool fast = bench::result(QStringLiteral("signin.%1.ms").arg(QLatin1String(name)),
                                    rates.records > 0 ? 1000.0 / rates.records : 0, "ms", "<", 1000);
    return bench::reportRates(name, "sign-ins", rates, 0.5, "signin") && fast;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (sodium_init() < 0)
        return 1;
    const int signins = bench::option(app.arguments(), "--signins", 50);
    return bench::onBothEngines([&](const char* name) { return runEngine(name, signins); });
}
